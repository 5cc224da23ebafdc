#include "host/BusiForm.h"

#include "formats/Errors.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopedValueRollback>

#include <algorithm>

#include <dlfcn.h>

namespace {

constexpr int kDefaultTimeout = 6000;
constexpr int kWaitSlice = 5000;

QString FailureText(const QString& what, const IK7Comm& comm)
{
    return what + "\n\r错  误  号:" + QString::number(comm.ErrorNo()) + "\n\r错误信息:" + comm.ErrorText();
}

} // namespace

TBusiForm::~TBusiForm()
{
    ReleaseHotKeys();
}

void TBusiForm::InitForm()
{
    TAppForm::InitForm();
    popupMsg_ = FindService<IPopupMsg>();
    auditionList_ = FindService<IAuditionList>();
    if (!auditionList_ || auditionList_->Count() <= 0) {
        const QString reason = "FunctionList*.xml文件缺少或已经损坏,不允许执行业务模块";
        ShowMessageBox(reason, "警告!", box::kIconInformation);
        CloseForm();
        throw SilentAbort(reason);
    }

    InitBusiFields();
    moduleName_ = GetModuleName();
    RegisterHotKeys();
    setupInfo_ = GetCommonInfo();
    clientPropertyLevel_ = 0;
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

void TBusiForm::RequireIdle() const
{
    if (waiting_)
        throw SilentAbort("上一个请求尚未结束");
}

void TBusiForm::InitBusiFields()
{
    RequireIdle();
    const TRCommonInfo info = GetCommonInfo();
    fields_.clear();
    for (const char* name : {"user_type", "op_branch_no", "operator_no", "op_password", "op_station",
                             "op_entrust_way", "menu_id", "branch_no", "audit_action"}) {
        SetFieldValue(name, HeaderValue(name, info, 0));
    }
    SetFieldValue("branch_no", info.BusinessBranchNo());
    SetFieldValue("sysnode_id", info.SysID);
}

void TBusiForm::SetFieldValue(const QString& name, const QVariant& value)
{
    const QString trimmed = Trim(name);
    const auto field = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const TFieldByValue& f) { return f.FieldName == trimmed; });
    if (field == fields_.end())
        fields_.push_back({trimmed, value});
    else
        field->Value = value;
}

QVariant TBusiForm::GetFieldValue(const QString& name, char kind) const
{
    for (const TFieldByValue& field : fields_) {
        if (field.FieldName == name)
            return field.Value;
    }
    return kind == 'S' ? "" : "0";
}

TBiz2Packer& TBusiForm::BeginRequest()
{
    RequireIdle();
    answered_ = false;
    TBiz2Packer& packer = GetBiz2Packer();
    packer.BeginPack();
    return packer;
}

Request TBusiForm::PackCommonHeader(int functionNo)
{
    using namespace field;
    static constexpr FieldDef kHeader[] = {kOpBranchNo, kOperatorNo, kUserType, kOpStation64,  kOpEntrustWay,
                                           kMenuId,     kFunctionId, kBranchNo, kOpPassword15, kAuditAction};
    Request request(*this, functionNo, kHeader);
    request.Set("function_id", kNoValue).Set("branch_no", GetCommonInfo().BusinessBranchNo());
    return request;
}

int TBusiForm::CallFunction(int functionNo, const SendOptions& options)
{
    RequireIdle();
    int branchNo = 0;
    int sysNode = options.sysNode;
    if (options.fill) {
        if (GetFieldValue("function_id", 'I').toInt() == 0)
            SetFieldValue("function_id", functionNo);
        branchNo = FillPacketFromFields();
        if (sysNode == 0)
            sysNode = GetFieldValue("sysnode_id", 'I').toInt();
    }
    Address(branchNo != 0 ? branchNo : GetCommonInfo().BranchNo, functionNo, sysNode);
    return SendAndReceive(options.timeout, options.showError);
}

/// Packs the built layout again with the values of the named parameters. Gives the branch for the header.
int TBusiForm::FillPacketFromFields()
{
    TBiz2Unpacker& layout = GetBiz2Unpacker();
    layout.Open(GetBiz2Packer().GetBuffer(), GetBiz2Packer().GetBufferLength());

    TBiz2Packer& packer = BeginRequest();
    packer.CopyLayoutFrom(layout);
    for (int i = 0; i < layout.GetFieldCount(); ++i) {
        const QString name = layout.Field(i).GetName();
        for (const TFieldByValue& field : fields_) {
            if (field.FieldName == name)
                packer.FieldByName(name).SetValue(field.Value);
        }
    }
    packer.EndPack();
    return layout.GetFieldCount() > 0 ? GetFieldValue("branch_no", 'I').toInt() : 0;
}

void TBusiForm::Address(int branchNo, int functionNo, int sysNode)
{
    TK7CommDataPacker& channel = GetPacker();
    channel.SetBranchNo(branchNo);
    channel.SetFunctionNo(functionNo);
    channel.SetSysNode(sysNode != 0 ? sysNode : GetCommonInfo().SysID);
}

int TBusiForm::SendAndReceive(int timeout, bool showError)
{
    RequireIdle();
    answered_ = false;
    channelFailure_.clear();
    if (timeout == 0)
        timeout = GetFieldValue("timeout", 'I').toInt();
    if (timeout == 0)
        timeout = kDefaultTimeout;

    TK7CommDataPacker& channel = GetPacker();
    channel.SetTimeout(timeout);
    channel.SetBody(GetBiz2Packer().GetBuffer(), GetBiz2Packer().GetBufferLength());
    const int handle = GetComm().Send(channel.GetPackedBuffer(), channel.GetPackedLength(), timeout);
    if (handle < 1)
        return ReportChannelFailure(kRequestFailed, FailureText("数据包发送失败", GetComm()));

    const char* buffer = nullptr;
    int length = 0;
    if (!AwaitAnswer(handle, timeout, &buffer, &length))
        return ReportChannelFailure(kRequestFailed, FailureText("数据包接收失败", GetComm()));

    const int result = OpenAnswer(buffer, length);
    if (result != 0 && showError)
        ShowErrorInfo();
    return result;
}

bool TBusiForm::AwaitAnswer(int handle, int timeout, const char** buffer, int* length)
{
    const QScopedValueRollback waiting(waiting_, true);
    for (int tries = timeout / kWaitSlice; tries >= 0; --tries) {
        if (GetComm().Receive(handle, kWaitSlice, buffer, length) == 0)
            return true;
        ProcessOneMessage();
    }
    return false;
}

int TBusiForm::OpenAnswer(const char* buffer, int length)
{
    TK7CommDataUnpacker& channel = GetUnpacker();
    if (!channel.Open(buffer, length)) {
        const int errorNo = channel.GetErrorNo();
        return ReportChannelFailure(errorNo != 0 ? errorNo : kRequestFailed,
                                    QString::number(errorNo) + ':' + channel.GetErrorInfo());
    }
    if (!GetBiz2Unpacker().Open(channel.GetBodyBuffer(), channel.GetBodyLength()))
        return ReportChannelFailure(kRequestFailed, QString::number(kRequestFailed) + ":应答内容无法解析");
    answered_ = true;
    return channel.GetReturnCode();
}

int TBusiForm::ReportChannelFailure(int result, const QString& text)
{
    channelFailure_ = text;
    ShowMessageBox(text, "警告!", box::kIconInformation);
    return result;
}

AnswerRows TBusiForm::Answer()
{
    return AnswerRows(answered_ ? &GetBiz2Unpacker() : nullptr);
}

void TBusiForm::ShowErrorInfo()
{
    if (!answered_)
        return;
    const Row error = Answer().First();
    QString text = "错  误  号:" + error.Text("error_no") + "\n\r";
    auto* commandLine = FindService<ICommandLine>();
    if (commandLine && !commandLine->Text().isEmpty())
        text += "错误路径:" + error.Text("error_pathinfo") + "\n\r";
    ShowMessageBox(text + "错误信息:" + error.Text("error_info"), "警告!", box::kIconInformation);
}

void TBusiForm::ProcessOneMessage(QWidget* window)
{
    if (window)
        QCoreApplication::sendPostedEvents(window);
    else
        ProcessMessages();
}

QString GetModuleName()
{
    Dl_info module{};
    dladdr(reinterpret_cast<void*>(&GetModuleName), &module);
    return ExtractFileName(QFile::decodeName(module.dli_fname));
}
