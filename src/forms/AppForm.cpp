/*
 * Sets a form up inside its host: session values and host services are gathered into commonInfo_,
 * a help key is registered, and the host's UI service is applied. HostInit drives this through
 * InitForm and LoadCommonInfo, and a failure there disables the form. The menu number doubles as
 * the hot key's id, which ties registration, HostHotKey and the release in the destructor
 * together.
 */
#include "forms/AppForm.h"

#include "counter/CounterSession.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "tools/Tools.h"

namespace {

constexpr std::uint8_t kHelpKeyFlag = 2;

// A key without a value reads as empty text, so the fallback also covers missing session values.
char FirstCharOr(const QString& text, char fallback)
{
    return text.isEmpty() ? fallback : FirstChar(text);
}

/// The layout form's name is "M" and the menu number.
int MenuIdOf(ILayoutForm* layout)
{
    // "M1203" gives 1203; without a layout form or control the number is 0.
    const QWidget* control = layout ? layout->GetLayoutControl() : nullptr;
    return control ? StrToIntDef(control->objectName().mid(1), 0) : 0;
}

} // namespace

TAppForm::~TAppForm()
{
    ReleaseHotKey(helpHotKeyId_);
}

IHostObject* TAppForm::ContainerServices::GetService(const QString& name)
{
    // The registry is asked for at each call, and a form without one gives null.
    IServiceRegistry* services = form_.GetServices();
    return services ? services->GetService(name) : nullptr;
}

// Relies on RaiseMissingService not returning, since the pointer is dereferenced right after it.
INamedValues& TAppForm::RequireValues(const char* name)
{
    auto* values = FindService<INamedValues>(name);
    if (!values)
        RaiseMissingService(name);
    return *values;
}

int TAppForm::ShowMessageBox(const QString& text, const QString& caption, int flags)
{
    return MsgBox(text, caption, flags);
}

void TAppForm::OpenBizLayoutFormByID(int id, void* parameter)
{
    // Without an opener the call does nothing, and the caller is not told.
    if (auto* opener = FindService<ILayoutOpener>())
        opener->OpenLayout(id, parameter);
}

void TAppForm::HostInit()
{
    TBizFormBase::HostInit();
    try {
        InitForm();
    } catch (...) {
        // A form that is only half set up must not be worked with.
        setEnabled(false);
        throw;
    }
}

void TAppForm::InitForm()
{
    LoadCommonInfo();
}

void TAppForm::LoadCommonInfo()
{
    // Raises before commonInfo_ is touched when the personal data is missing.
    INamedValues& personalData = RequireValues(INamedValues::kPersonalData);
    const auto text = [&](const char* key) { return personalData.GetValue(key).toString(); };
    const auto number = [&](const char* key) { return StrToIntDef(text(key), 0); };

    TRCommonInfo& info = commonInfo_;
    info.BranchNo = number("BranchNo");
    info.MenuID = MenuIdOf(GetLayoutForm());
    info.OperCode = text("OperCode");
    info.OperName = text("OperName");
    info.Password = text("Password");
    info.Mac = text("mac");
    info.OperatorKind = FirstCharOr(text("OperatorKind"), '0');
    info.ClientInput = FirstCharOr(text("ClientInput"), '0');
    info.MainBranchNo = number("MainBranchNo");
    info.Dictionary = GetDictionary();
    info.BusinessList = GetBusinessList();
    info.BranchList = GetBranchList();
    info.Functions = GetFunctions();
    info.LoginType = FirstCharOr(text("LoginType"), '1');
    // A missing kNamedVar service raises here, before the hot key is registered.
    info.AppDir = RequireValues(INamedValues::kNamedVar).GetValue("AppDir").toString();
    info.SysID = number("SysID");
    info.OperNodeID = number("OperNodeID");
    info.MainBranchName = text("MainBranchName");

    // HostHotKey compares against this id, so it is kept before the key is registered.
    helpHotKeyId_ = info.MenuID;
    RegisterHotKey(helpHotKeyId_, virtual_key::kF1, kHelpKeyFlag);
}

void TAppForm::HostHotKey(int id)
{
    TBizFormBase::HostHotKey(id);
    if (id != helpHotKeyId_)
        return;
    if (auto* help = FindService<IOnLineHelp>())
        help->ShowHelp(commonInfo_.MenuID, nullptr);
}

// Missing services are no error here, unlike in LoadCommonInfo. The dictionary passed on is the
// one LoadCommonInfo stored, while ClientInput is read from the host again.
void TAppForm::HostApplyUI()
{
    TBizFormBase::HostApplyUI();
    INamedValues* personalData = GetPersonalData();
    auto* uiManage = FindService<IUIManage>();
    if (!personalData || !uiManage)
        return;
    uiManage->Apply(FirstChar(personalData->GetValue("ClientInput").toString()),
                    commonInfo_.Dictionary.Host());
    uiManage->ApplyToForm(nullptr);
}
