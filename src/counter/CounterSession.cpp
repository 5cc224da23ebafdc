/*
 * Carries requests to the counter one at a time and turns channel trouble into a result code and a
 * box. A caller fills the request builder, or lets CallFunction refill it from the named
 * parameters; Address then sets branch, function and node, and SendAndReceive wraps the body,
 * waits in slices and opens the answer. Messages are processed during the wait, so waiting_ keeps
 * a second request from starting inside the first. answered_ tells Answer and ShowErrorInfo
 * whether the unpacker holds an answer or something else.
 */
#include "counter/CounterSession.h"

#include "counter/BusiFormReview.h"

#include "formats/Errors.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr int kDefaultTimeout = 6000;
constexpr int kWaitSlice = 5000;

QString FailureText(const QString& what, const IK7Comm& comm)
{
    return what + "\n\r错  误  号:" + QString::number(comm.ErrorNo()) + "\n\r错误信息:" + comm.ErrorText();
}

} // namespace

void RaiseMissingService(const char* name)
{
    throw Error(QString("主程序没有提供%1").arg(name));
}

// review_ gets this session while the members declared after it are not yet built, so the
// constructor of TCounterReview may keep the reference but must not call into the session.
TCounterSession::TCounterSession(IServiceRegistry& services, const TRCommonInfo& context,
                                 ISupervisorPrompt* supervisor)
    : services_(services), context_(context), review_(std::make_unique<TCounterReview>(*this, supervisor))
{}

// Defaulted here because the header only declares TCounterReview, and unique_ptr needs the
// complete type to delete it.
TCounterSession::~TCounterSession() = default;

IK7Comm& TCounterSession::GetComm()
{
    if (!comm_)
        comm_ = &RequireService<IK7Comm>();
    return *comm_;
}

IObjectPool& TCounterSession::GetObjectPool()
{
    if (!pool_)
        pool_ = &RequireService<IObjectPool>();
    return *pool_;
}

void TCounterSession::RequireIdle() const
{
    if (waiting_)
        throw SilentAbort("上一个请求尚未结束");
}

void TCounterSession::InitBusiFields()
{
    RequireIdle();
    fields_.clear();
    for (const char* name : {"user_type", "op_branch_no", "operator_no", "op_password", "op_station",
                             "op_entrust_way", "menu_id", "branch_no", "audit_action"}) {
        SetFieldValue(name, HeaderValue(name, context_, 0));
    }
    // Replaces the branch_no that the loop has just set, so this line must stay below the loop.
    SetFieldValue("branch_no", context_.BusinessBranchNo());
    SetFieldValue("sysnode_id", context_.SysID);
}

void TCounterSession::SetFieldValue(const QString& name, const QVariant& value)
{
    // Names are stored without outer blanks, but GetFieldValue compares the name as given, so ask
    // for the trimmed one.
    const QString trimmed = Trim(name);
    const auto field = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const TFieldByValue& f) { return f.FieldName == trimmed; });
    if (field == fields_.end())
        fields_.push_back({trimmed, value});
    else
        field->Value = value;
}

QVariant TCounterSession::GetFieldValue(const QString& name, char kind) const
{
    for (const TFieldByValue& field : fields_) {
        if (field.FieldName == name)
            return field.Value;
    }
    // The text "0" reads as 0 through toInt, which is how callers recognise a time-out, node or
    // function_id that nobody set.
    return kind == 'S' ? "" : "0";
}

TBiz2Packer& TCounterSession::BeginRequest()
{
    RequireIdle();
    answered_ = false;
    TBiz2Packer& packer = GetBiz2Packer();
    packer.BeginPack();
    return packer;
}

Request TCounterSession::PackCommonHeader(int functionNo)
{
    using namespace field;
    static constexpr FieldDef kHeader[] = {kOpBranchNo, kOperatorNo, kUserType, kOpStation64,  kOpEntrustWay,
                                           kMenuId,     kFunctionId, kBranchNo, kOpPassword15, kAuditAction};
    Request request(*this, functionNo, kHeader);
    request.Set("function_id", kNoValue).Set("branch_no", context_.BusinessBranchNo());
    return request;
}

int TCounterSession::CallFunction(int functionNo, const SendOptions& options)
{
    RequireIdle();
    int branchNo = 0;
    int sysNode = options.sysNode;
    if (options.fill) {
        // A function_id that the caller has set stays in the body; the channel is still addressed
        // with functionNo.
        if (GetFieldValue("function_id", 'I').toInt() == 0)
            SetFieldValue("function_id", functionNo);
        branchNo = FillPacketFromFields();
        if (sysNode == 0)
            sysNode = GetFieldValue("sysnode_id", 'I').toInt();
    }
    // Without fill, or with a branch_no of 0, the request goes to the operator's own branch, not
    // to the client's.
    Address({.branchNo = branchNo != 0 ? branchNo : context_.BranchNo,
             .functionNo = functionNo,
             .sysNode = sysNode});
    return SendAndReceive(options.timeout, options.showError);
}

int TCounterSession::CallFunctionWithAudit(int functionNo, const AuditOptions& options)
{
    return review_->CallFunctionWithAudit(functionNo, options);
}

int TCounterSession::TakePendingRatingFunction()
{
    return review_->TakePendingRatingFunction();
}

/// Packs the built layout again with the values of the named parameters. Gives the branch for the header.
int TCounterSession::FillPacketFromFields()
{
    // The answer unpacker serves to read the layout, so the previous answer is lost here. It must
    // be opened before BeginRequest empties the builder that the layout comes from.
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

void TCounterSession::Address(const ChannelAddress& address)
{
    functionNo_ = address.functionNo;
    TK7CommDataPacker& channel = GetPacker();
    channel.SetBranchNo(address.branchNo);
    channel.SetFunctionNo(address.functionNo);
    channel.SetSysNode(address.sysNode != 0 ? address.sysNode : context_.SysID);
}

int TCounterSession::SendAndReceive(int timeout, bool showError)
{
    RequireIdle();
    answered_ = false;
    channelFailure_.clear();
    // The argument wins, then the "timeout" parameter, then kDefaultTimeout.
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

bool TCounterSession::AwaitAnswer(int handle, int timeout, const char** buffer, int* length)
{
    // Set back on every way out, exceptions included; otherwise RequireIdle would abort all later
    // requests.
    const QScopedValueRollback waiting(waiting_, true);
    // Zero is still a try: a time-out of 6000 gives 6000 / 5000 = 1, so tries 1 and 0 wait up to
    // 10000 together, and a time-out of 4000 still waits one slice of 5000.
    for (int tries = timeout / kWaitSlice; tries >= 0; --tries) {
        if (GetComm().Receive(handle, kWaitSlice, buffer, length) == 0)
            return true;
        ProcessMessages();
    }
    return false;
}

int TCounterSession::OpenAnswer(const char* buffer, int length)
{
    TK7CommDataUnpacker& channel = GetUnpacker();
    if (!channel.Open(buffer, length)) {
        // An answer that cannot be opened must not return 0, which means success, so error number
        // 0 becomes kRequestFailed while the box still shows the 0.
        const int errorNo = channel.GetErrorNo();
        return ReportChannelFailure(errorNo != 0 ? errorNo : kRequestFailed,
                                    QString::number(errorNo) + ':' + channel.GetErrorInfo());
    }
    if (!GetBiz2Unpacker().Open(channel.GetBodyBuffer(), channel.GetBodyLength()))
        return ReportChannelFailure(kRequestFailed, QString::number(kRequestFailed) + ":应答内容无法解析");
    // Set only once both layers are open, and before the return code is looked at, so that a
    // refusal by the counter counts as an answer and its rows can be shown.
    answered_ = true;
    return channel.GetReturnCode();
}

int TCounterSession::ReportChannelFailure(int result, const QString& text)
{
    channelFailure_ = text;
    MsgBox(text, "警告!", box::kIconInformation);
    return result;
}

AnswerRows TCounterSession::Answer()
{
    return AnswerRows(answered_ ? &GetBiz2Unpacker() : nullptr, functionNo_);
}

void TCounterSession::ShowErrorInfo()
{
    if (!answered_)
        return;
    // The box tells of the counter's refusal even when the refusal leaves a part of it out.
    const AnswerRows answer = Answer();
    const auto part = [&](const char* name) {
        return !answer.IsEmpty() && answer.First().Has(name) ? answer.First().Text(name) : QString();
    };
    QString text = "错  误  号:" + part("error_no") + "\n\r";
    auto* commandLine = FindService<ICommandLine>();
    if (commandLine && !commandLine->Text().isEmpty())
        text += "错误路径:" + part("error_pathinfo") + "\n\r";
    MsgBox(text + "错误信息:" + part("error_info"), "警告!", box::kIconInformation);
}
