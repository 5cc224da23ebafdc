#include "counter/BusiFormReview.h"

#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "tools/Tools.h"

#include <QFile>

#include <dlfcn.h>
#include <optional>

namespace {

using namespace field;

constexpr int kReviewFunction = 121000;
constexpr char kAskOnly = '0';
constexpr char kSubmit = '1';

// The values of audit_action.
constexpr const char* kNotReviewed = "0";
constexpr const char* kFaceReviewed = "2";
constexpr const char* kPreCheck = "4";

/// The beginning of the review request: each field carries the named parameter of its name.
constexpr FieldDef kReviewedValues[] = {
    kOpBranchNo,
    kOperatorNo,
    kUserType,
    kMenuId,
    kFunctionId,
    kBranchNo,
    Str("money_type", 3),
    Int("risk_level"),
    kAuditAction,
    Str("fund_account", 18),
    Str("client_id", 18),
    Int("client_group"),
    Int("room_code"),
    Str("stock_account", 15),
    Str("exchange_type", 4),
    Str("stock_code", 6),
    Float("stock_price", 3),
    Float("occur_amount", 2),
    Float("occur_balance", 2),
    Int("pre_serial_no"),
    Float("asset", 2),
    Float("market_value", 2),
};

struct FaceReview {
    std::optional<int> processId = 0; ///< none when the counter named it by no number
    QString processIdText;
    QString supervisor;
};

/// From a text such as "需要临柜复核[process_id=17,operator=9001]".
FaceReview ParseFaceReview(const QString& errorInfo)
{
    FaceReview review;
    int equalsSigns = 0;
    qsizetype valueStart = 0;
    for (qsizetype i = 0; i < errorInfo.size(); ++i) {
        if (errorInfo[i] == '=') {
            ++equalsSigns;
            valueStart = i + 1;
        } else if (equalsSigns == 1 && errorInfo[i] == ',') {
            review.processIdText = errorInfo.mid(valueStart, i - valueStart);
            review.processId = TryStrToInt(review.processIdText);
        } else if (equalsSigns == 2 && errorInfo[i] == ']') {
            review.supervisor = errorInfo.mid(valueStart, i - valueStart);
        }
    }
    return review;
}

/// From a text that ends as in "[audit_level=2]"; -1 for any other.
int MissingReviewLevel(const QString& errorInfo)
{
    const qsizetype equalsSign = errorInfo.lastIndexOf('=');
    QString level = equalsSign < 0 ? QString() : errorInfo.mid(equalsSign + 1);
    level.chop(1);
    return StrToIntDef(level, -1);
}

} // namespace

QString GetModuleName()
{
    Dl_info module{};
    dladdr(reinterpret_cast<void*>(&GetModuleName), &module);
    return ExtractFileName(QFile::decodeName(module.dli_fname));
}

TCounterReview::TCounterReview(TCounterSession& session, ISupervisorPrompt* supervisor)
    : session_(session), supervisor_(supervisor), moduleName_(GetModuleName())
{}

int TCounterReview::CheckAudit(int functionNo, bool showError, bool showLevelMsg)
{
    session_.RequireIdle();
    if (NeedsClientEvaluation(functionNo))
        pendingRatingFunction_ = functionNo;
    auto* auditionList = session_.FindService<IAuditionList>();
    if (!auditionList || !auditionList->NeedsReview(functionNo))
        return 0;

    bool faceReviewed = session_.GetFieldValue("audit_action", 'S').toString().startsWith(kFaceReviewed);
    session_.SetFieldValue("function_id", functionNo);
    int result = AskReview(showError);
    if (result == kFaceReviewNeeded && AskSupervisor()) {
        faceReviewed = true;
        session_.SetFieldValue("audit_action", kFaceReviewed);
        result = AskReview(showError);
    }
    if (result == kReviewPending)
        result = SubmitBackOfficeReview(functionNo, faceReviewed, showError, showLevelMsg);
    return result;
}

int TCounterReview::AskReview(bool showError)
{
    const int result = SendAuditRequest(kAskOnly);
    if (showError && result != 0 && result != kFaceReviewNeeded && result != kReviewPending)
        session_.ShowErrorInfo();
    return result;
}

bool TCounterReview::AskSupervisor()
{
    const Row answer = session_.Answer().First();
    const FaceReview review = ParseFaceReview(Trim(answer.Text("error_info")));
    if (!review.processId) {
        // No supervisor can approve a review that the counter cannot find.
        answer.ShowRefusal("error_info", review.processIdText, "整数");
        return false;
    }
    return supervisor_ && supervisor_->AskSupervisor(review.supervisor, *review.processId);
}

int TCounterReview::SubmitBackOfficeReview(int functionNo, bool faceReviewed, bool showError,
                                           bool showLevelMsg)
{
    // The back office is not to be bothered with an operation that the counter would refuse anyway.
    session_.SetFieldValue("audit_action", kPreCheck);
    if (const int refusal = SendAllFields(functionNo); refusal != 0)
        return refusal;

    session_.SetFieldValue("audit_action", faceReviewed ? kFaceReviewed : kNotReviewed);
    const int result = SendAuditRequest(kSubmit);
    if (result == kReviewPending && showLevelMsg) {
        const int level = MissingReviewLevel(Trim(session_.Answer().First().Text("error_info")));
        MsgBox("本操作需要第" + QString::number(level) + "级复核后才能执行！", "警告!",
               box::kIconInformation);
    } else if (result != 0 && result != kReviewPending && showError) {
        session_.ShowErrorInfo();
    }
    return result;
}

/// Packs every named parameter but one as a string field.
void TCounterReview::PackFields(const QString& except)
{
    constexpr int kShortValue = 256;
    constexpr int kLongValue = 2000;
    TBiz2Packer& packer = session_.BeginRequest();
    for (const auto& [name, value] : session_.BusiFields()) {
        if (name != except)
            packer.AddStrField(name, GbkLength(value.toString()) < kShortValue ? kShortValue : kLongValue);
    }
    for (const auto& [name, value] : session_.BusiFields()) {
        if (name != except)
            packer.FieldByName(name).SetValue(value);
    }
    packer.EndPack();
}

int TCounterReview::SendAuditRequest(char auditCheck)
{
    PackFields("op_content");
    const QByteArray businessData(session_.GetBiz2Packer().GetBuffer(),
                                  session_.GetBiz2Packer().GetBufferLength());

    Request request(session_, kReviewFunction, kReviewedValues);
    for (const FieldDef& field : kReviewedValues)
        request.Set(field.name,
                    session_.GetFieldValue(field.name, field.type == FieldDef::String ? 'S' : 'I'));
    request.Char("audit_check", auditCheck)
        .Str("dll_name", 32, moduleName_)
        .Str("op_content", 2000, session_.GetFieldValue("op_content", 'S'))
        .Raw("business_data", static_cast<int>(businessData.size()), businessData)
        .Pack();
    session_.Address(
        {.branchNo = session_.GetFieldValue("branch_no", 'I').toInt(), .functionNo = kReviewFunction});
    return session_.SendAndReceive(0, false);
}

int TCounterReview::SendAllFields(int functionNo)
{
    PackFields({});
    session_.Address({.branchNo = session_.GetFieldValue("branch_no", 'I').toInt(),
                      .functionNo = functionNo,
                      .sysNode = session_.GetFieldValue("sysnode_id", 'I').toInt()});
    return session_.SendAndReceive(0, true);
}

/// Sets a named parameter from each field of the built request. Gives the request's branch, or 0.
int TCounterReview::TakeParametersFrom(const TBiz2Unpacker& built)
{
    int branchNo = 0;
    for (int i = 0; i < built.GetFieldCount(); ++i) {
        const TBiz2Field& field = built.Field(i);
        session_.SetFieldValue(field.GetName(), field.GetValue());
        if (field.GetName() == "branch_no")
            branchNo = field.GetValue().toInt();
    }
    return branchNo;
}

void TCounterReview::Rebuild(const TBiz2Unpacker& built)
{
    TBiz2Packer& packer = session_.BeginRequest();
    packer.CopyLayoutFrom(built);
    for (int i = 0; i < built.GetFieldCount(); ++i)
        packer.FieldByName(built.Field(i).GetName()).SetValue(built.Field(i).GetValue());
    packer.EndPack();
}

int TCounterReview::CallFunctionWithAudit(int functionNo, const AuditOptions& options)
{
    session_.InitBusiFields();
    const int sysNode = options.sysNode != 0 ? options.sysNode : session_.CommonInfo().SysID;

    // The review's own requests need the request builder, so a second reader keeps the caller's request.
    const Borrowed<TBiz2Unpacker> built = session_.Borrow<TBiz2Unpacker>();
    built->Open(session_.GetBiz2Packer().GetBuffer(), session_.GetBiz2Packer().GetBufferLength());
    const int branchNo = TakeParametersFrom(*built);
    session_.SetFieldValue("function_id", functionNo);
    session_.SetFieldValue("sysnode_id", sysNode);
    if (const int refusal = CheckAudit(functionNo, options.showError, options.showLevelMsg); refusal != 0)
        return refusal;

    Rebuild(*built);
    session_.Address({.branchNo = branchNo, .functionNo = functionNo, .sysNode = sysNode});
    return session_.SendAndReceive(options.timeout, options.showError);
}

bool TCounterReview::NeedsClientEvaluation(int functionNo) const
{
    return FirstChar(session_.CommonInfo().Functions.GetFunctionFlags(functionNo)) == '1';
}
