#include "forms/BusiForm.h"

#include "dialogs/UFaceAudit.h"
#include "formats/Errors.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"

#include <QCoreApplication>

TBusiForm::~TBusiForm()
{
    ReleaseHotKeys();
}

void TBusiForm::InitForm()
{
    TAppForm::InitForm();
    auto* auditionList = FindService<IAuditionList>();
    if (!auditionList || auditionList->Count() <= 0) {
        const QString reason = "FunctionList*.xml文件缺少或已经损坏,不允许执行业务模块";
        ShowMessageBox(reason, "警告!", box::kIconInformation);
        CloseForm();
        throw SilentAbort(reason);
    }

    InitBusiFields();
    RegisterHotKeys();
    setupInfo_ = GetCommonInfo();
    client_.SetClientPropertyLevel(0);
}

void TBusiForm::CloseForm()
{
    if (std::exchange(closing_, true))
        return;
    WhenHandlersReturn(this, [this] {
        SendFormMessage(message::kClose, 0, 0);
        if (ILayoutForm* layout = GetLayoutForm())
            layout->FormClosed();
    });
}

void TBusiForm::ProcessOneMessage(QWidget* window)
{
    if (window)
        QCoreApplication::sendPostedEvents(window);
    else
        ProcessMessages();
}

bool TBusiForm::AskSupervisor(const QString& supervisorCode, int processId)
{
    return TfrmFaceAudit(Session(), this, supervisorCode, processId).ShowModal();
}
