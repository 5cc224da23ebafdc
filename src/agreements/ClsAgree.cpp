/*
 * Moves agreement templates and signed agreements between memory and the counter, and template
 * files to and from the file store. A request for either record calls InitBusiFields, writes
 * members into the session's named parameters through one of the field tables, runs
 * ExecAgreementFlow, where 0 is success, and reads the answer's rows back through another table.
 * Parameters and answer sit in the one shared session, so the steps of one request must not be
 * mixed with those of another. The lists empty themselves before a load and turn an unreadable row
 * into a failed load. Free functions classify account types and look up what the counter offers.
 */
#include "agreements/ClsAgree.h"

#include "counter/AgreementFlow.h"
#include "counter/CounterSession.h"
#include "counter/Parameters.h"
#include "data/ClsSysConfig.h"
#include "filestore/UFileMgr.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "tools/Filemd5.h"
#include "tools/Tools.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

using namespace agreement_function;

// The number of the system setting that ReadExemptTypes asks for; the text below it stands in when
// the setting cannot be had.
constexpr int kExemptTypesConfig = 2073;
constexpr const char* kExemptTypesDefault = "GS";

constexpr int kSubsystemQuery = 110127;
constexpr int kProductSubsystem = 15;
constexpr int kCompanyFundQuery = 113007;
constexpr int kCompanyFundQueryNew = 160600;
constexpr int kCompanyFundRequestNum = 500;

/// The system-node version whose counter keeps no fund products.
constexpr const char* kVersionWithoutFunds = "20";

// Where en_other_flag of 113007, counted from 1, marks a fund that may be signed for; 160600 marks it with
// a '7' anywhere.
constexpr int kSignableFlag = 8;
constexpr int kSignableFlagAlternative = 46;
constexpr QChar kSignableMark = '7';

// What is read from a template row, by Load and Reload alike. A member left out here keeps its old
// or default value after a read, even if the counter sends it.
constexpr RecordField<TAgreeModel> kModelFields[] = {
    RECORD_FIELD(TAgreeModel, agree_type),     RECORD_FIELD(TAgreeModel, active_flag),
    RECORD_FIELD(TAgreeModel, need_risk_flag), RECORD_FIELD(TAgreeModel, update_date),
    RECORD_FIELD(TAgreeModel, agree_model_no), RECORD_FIELD(TAgreeModel, file_path),
    RECORD_FIELD(TAgreeModel, bull_title),     RECORD_FIELD(TAgreeModel, file_md5),
    RECORD_FIELD(TAgreeModel, acct_exch_type), RECORD_FIELD(TAgreeModel, prodta_no),
    RECORD_FIELD(TAgreeModel, version),        RECORD_FIELD(TAgreeModel, as_name),
    RECORD_FIELD(TAgreeModel, prod_code),      RECORD_FIELD(TAgreeModel, home_page),
    RECORD_FIELD(TAgreeModel, agree_sub_type),
};

// Lets a folder be joined to a name by plain appending: "docs" becomes "docs/", and "docs/" stays.
// An empty folder becomes "/", so DownloadFile tests for an empty one before calling this.
QString WithFinalSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

/// "yyyymmddhhnnsszzz" of now and the local file's extension. Two uploads within one millisecond would
/// overwrite each other's file, so a name never repeats an earlier one: the later upload takes the next
/// millisecond.
QString NewStoredFileName(const QString& localFile)
{
    // Static, so that the last name given is remembered between calls.
    static qint64 lastNamed = 0;
    // With 1000 as the last value and the clock still at 1000, this gives max(1000, 1001) = 1001.
    // A clock that was set back is handled the same way: the values go on rising by one until the
    // clock has caught up.
    lastNamed = std::max(QDateTime::currentMSecsSinceEpoch(), lastNamed + 1);
    return QDateTime::fromMSecsSinceEpoch(lastNamed).toString("yyyyMMddhhmmsszzz") +
           ExtractFileExt(localFile);
}

// Position counts from 1. The length is tested first, so a text too short for the position counts
// as unmarked: position 8 needs at least 8 characters and reads index 7.
bool FlagAt(const QString& flags, int position)
{
    return flags.size() >= position && flags[position - 1] == '1';
}

// Read from each row of an agreement query. position_str has to be among them, since
// TAgreementList::Load takes the paging position from it; serial_no and op_remark are not, as they
// come from the answer to an operation in Send.
constexpr RecordField<TAgreement> kAgreementFields[] = {
    RECORD_FIELD(TAgreement, init_date),       RECORD_FIELD(TAgreement, branch_no),
    RECORD_FIELD(TAgreement, sign_date),       RECORD_FIELD(TAgreement, risk_level),
    RECORD_FIELD(TAgreement, csfc_begin_date), RECORD_FIELD(TAgreement, csfc_end_date),
    RECORD_FIELD(TAgreement, agreement_id),    RECORD_FIELD(TAgreement, client_id),
    RECORD_FIELD(TAgreement, fund_account),    RECORD_FIELD(TAgreement, sdc_account),
    RECORD_FIELD(TAgreement, agree_model_no),  RECORD_FIELD(TAgreement, acct_exch_type),
    RECORD_FIELD(TAgreement, prodta_no),       RECORD_FIELD(TAgreement, prod_code),
    RECORD_FIELD(TAgreement, agree_sub_type),  RECORD_FIELD(TAgreement, trans_account),
    RECORD_FIELD(TAgreement, agency_no),       RECORD_FIELD(TAgreement, remark),
    RECORD_FIELD(TAgreement, position_str),    RECORD_FIELD(TAgreement, agree_type),
    RECORD_FIELD(TAgreement, sign_status),     RECORD_FIELD(TAgreement, sub_risk_flag),
};

// What each request sends. The counter's layout gives the order; a list gives only the values.

constexpr ParamField<TAgreeModel> kModelParams[] = {
    PARAM_FIELD(TAgreeModel, agree_model_no), PARAM_FIELD(TAgreeModel, bull_title),
    PARAM_FIELD(TAgreeModel, acct_exch_type), PARAM_FIELD(TAgreeModel, prodta_no),
    PARAM_FIELD(TAgreeModel, active_flag),    PARAM_FIELD(TAgreeModel, version),
    PARAM_FIELD(TAgreeModel, file_path),      PARAM_FIELD(TAgreeModel, as_name),
    PARAM_FIELD(TAgreeModel, agree_type),     PARAM_FIELD(TAgreeModel, file_md5),
    PARAM_FIELD(TAgreeModel, need_risk_flag), PARAM_FIELD(TAgreeModel, prod_code),
    PARAM_FIELD(TAgreeModel, home_page),      PARAM_FIELD(TAgreeModel, agree_sub_type),
};

// The query's action travels as action_in, the same parameter that Save uses for its own action.
// The meaning depends on the function sent: 1 adds a template there, but here asks for those that
// a client may sign.
constexpr ParamField<TAgreeModelQuery> kModelQueryParams[] = {
    PARAM_FIELD(TAgreeModelQuery, agree_model_no), PARAM_FIELD(TAgreeModelQuery, acct_exch_type),
    PARAM_FIELD(TAgreeModelQuery, active_flag),    PARAM_FIELD(TAgreeModelQuery, agree_type),
    PARAM_FIELD(TAgreeModelQuery, prodta_no),      PARAM_FIELD(TAgreeModelQuery, prod_code),
    {"action_in", &TAgreeModelQuery::action},      PARAM_FIELD(TAgreeModelQuery, agree_sub_type),
};

/// Reading one template again asks by its number alone.
constexpr ParamField<TAgreeModelQuery> kModelReloadParams[] = {
    PARAM_FIELD(TAgreeModelQuery, agree_model_no),
    PARAM_FIELD(TAgreeModelQuery, acct_exch_type),
    PARAM_FIELD(TAgreeModelQuery, active_flag),
    PARAM_FIELD(TAgreeModelQuery, agree_type),
};

// Has no agreement_id, by which Correct and Cancel name an agreement that already exists.
constexpr ParamField<TAgreement> kSignParams[] = {
    PARAM_FIELD(TAgreement, client_id),       PARAM_FIELD(TAgreement, fund_account),
    PARAM_FIELD(TAgreement, sdc_account),     PARAM_FIELD(TAgreement, acct_exch_type),
    PARAM_FIELD(TAgreement, agree_model_no),  PARAM_FIELD(TAgreement, prod_code),
    PARAM_FIELD(TAgreement, agree_sub_type),  PARAM_FIELD(TAgreement, trans_account),
    PARAM_FIELD(TAgreement, agency_no),       PARAM_FIELD(TAgreement, remark),
    PARAM_FIELD(TAgreement, prodta_no),       PARAM_FIELD(TAgreement, agree_type),
    PARAM_FIELD(TAgreement, sub_risk_flag),   PARAM_FIELD(TAgreement, risk_level),
    PARAM_FIELD(TAgreement, csfc_begin_date), PARAM_FIELD(TAgreement, csfc_end_date),
};

// Template number, account type and product are not sent, so a change to those members never
// reaches the counter through Correct.
constexpr ParamField<TAgreement> kCorrectParams[] = {
    PARAM_FIELD(TAgreement, client_id),       PARAM_FIELD(TAgreement, fund_account),
    PARAM_FIELD(TAgreement, sdc_account),     PARAM_FIELD(TAgreement, agreement_id),
    PARAM_FIELD(TAgreement, remark),          PARAM_FIELD(TAgreement, risk_level),
    PARAM_FIELD(TAgreement, csfc_begin_date), PARAM_FIELD(TAgreement, csfc_end_date),
    PARAM_FIELD(TAgreement, sub_risk_flag),
};

// Apart from what identifies the agreement, only the remark goes along.
constexpr ParamField<TAgreement> kCancelParams[] = {
    PARAM_FIELD(TAgreement, agreement_id), PARAM_FIELD(TAgreement, client_id),
    PARAM_FIELD(TAgreement, fund_account), PARAM_FIELD(TAgreement, sdc_account),
    PARAM_FIELD(TAgreement, remark),
};

// position_str is the caller's, taken from the query as it stands; Load does not fill in its own
// position_. next_page is not sent: it only steers Load.
constexpr ParamField<TAgreementQuery> kAgreementQueryParams[] = {
    PARAM_FIELD(TAgreementQuery, agreement_id),   PARAM_FIELD(TAgreementQuery, client_id),
    PARAM_FIELD(TAgreementQuery, fund_account),   PARAM_FIELD(TAgreementQuery, sdc_account),
    PARAM_FIELD(TAgreementQuery, agree_model_no), PARAM_FIELD(TAgreementQuery, acct_exch_type),
    PARAM_FIELD(TAgreementQuery, position_str),   PARAM_FIELD(TAgreementQuery, en_branch_no),
    PARAM_FIELD(TAgreementQuery, agree_sub_type), PARAM_FIELD(TAgreementQuery, agree_type),
    PARAM_FIELD(TAgreementQuery, sign_status),    PARAM_FIELD(TAgreementQuery, begin_date),
    PARAM_FIELD(TAgreementQuery, end_date),
};

} // namespace

// One counter function serves all three actions and action_in tells them apart, so a delete sends
// the whole template as an add does.
bool TAgreeModel::Save(int action)
{
    SetSaveParams(action);
    return ExecAgreementFlow(Session(), kMaintainTemplate, true, true) == 0;
}

// Const, since it changes only the session. The values are written after InitBusiFields, as in the
// other agreement requests.
void TAgreeModel::SetSaveParams(int action) const
{
    TCounterSession& session = Session();
    session.InitBusiFields();
    session.SetFieldValue("action_in", action);
    WriteParams(session, *this, kModelParams);
}

bool TAgreeModel::Add()
{
    if (!Save(kAdd))
        return false;
    // The template is already stored at this point. An answer without rows is therefore still a
    // success, but agree_model_no stays as it was, and a caller that needs the number should ask
    // HasNumber.
    const AnswerRows answer = Session().Answer();
    if (!answer.IsEmpty())
        agree_model_no = answer.First().Text("agree_model_no");
    return true;
}

bool TAgreeModel::Reload()
{
    TCounterSession& session = Session();
    session.InitBusiFields();
    // The other three parameters carry the query's blank defaults, which mean any, so an inactive
    // template is found as well.
    WriteParams(session, TAgreeModelQuery{.agree_model_no = agree_model_no}, kModelReloadParams);
    if (ExecAgreementFlow(session, kQueryTemplates, true, true) != 0 || session.Answer().IsEmpty())
        return false;
    try {
        ReadInto(*this, session.Answer().First(), kModelFields);
    } catch (const AnswerFault&) {
        return false;
    }
    return true;
}

// The steps are ordered so that the members change last: a refused or failed upload returns before
// file_path and file_md5 are touched. The template on the counter learns of the new file only when
// it is saved afterwards.
bool TAgreeModel::UploadFile(const QString& localFile, const QString& asName, const QString& serverDir)
{
    // QFileInfo gives size 0 for a file that does not exist too, so a wrong path is refused here
    // as well.
    if (QFileInfo(localFile).size() == 0)
        return false;

    const QString folder = WithFinalSlash(serverDir);
    const QString name = NewStoredFileName(localFile);
    // Taken from the local file before it is sent, not from what the store holds.
    const QString digest = GetLocalFileMd5(localFile);
    QString storedPath;
    if (UploadStoreFile(Session(), {.name = asName}, localFile, {folder, name}, storedPath) != 0)
        return false;
    file_md5 = digest;
    file_path = folder + name;
    return true;
}

bool TAgreeModel::DownloadFile(const QString& localFile, const QString& asName,
                               const QString& serverDir) const
{
    // The folder is the one of file_path itself, so the rest is the stored name; a file_path without one
    // is the stored name whole.
    const QString folder = serverDir.isEmpty() ? QString() : WithFinalSlash(serverDir);
    // DownloadStoreFile needs somewhere to put the time; it is not passed on. For serverDir "docs"
    // and file_path "docs/a.pdf" the folder is "docs/", 5 characters, and mid(5) leaves "a.pdf" as
    // the stored name.
    int fileTime = 0;
    return DownloadStoreFile(Session(), {.name = asName}, {folder, file_path.mid(folder.size())}, localFile,
                             fileTime) == 0;
}

QString TAgreeModel::GetFileExt() const
{
    return ExtractFileExt(file_path);
}

bool TAgreeModel::HasNumber() const
{
    return !IsBlank(agree_model_no);
}

QString TAgreeModel::GetLocalFileMd5(const QString& localFile)
{
    return MD5DigestToHex(GetFileMD5(localFile));
}

// Unlike TAgreementList::Load, gives true for an answer without rows, so false means a failure and
// an empty list with true means that nothing matched.
bool TAgreeModelList::Load(const TAgreeModelQuery& query)
{
    Clear();
    session_.InitBusiFields();
    WriteParams(session_, query, kModelQueryParams);
    if (ExecAgreementFlow(session_, kQueryTemplates, true, true) != 0)
        return false;

    try {
        for (const Row& row : session_.Answer()) {
            TAgreeModel model(session_);
            ReadInto(model, row, kModelFields);
            Add(std::move(model));
        }
    } catch (const AnswerFault&) {
        // Part of the templates would pass for all of them.
        Clear();
        return false;
    }
    return true;
}

TAgreeModel* TAgreeModelList::FindByModelNo(const QString& modelNo) const
{
    return Find([&](const TAgreeModel& model) { return model.agree_model_no == modelNo; });
}

// The counter goes first: if it refuses, the template stays listed and the list still agrees with
// it. Remove comes last because the pointer found above refers to the listed template and must not
// be used afterwards.
bool TAgreeModelList::DeleteModel(const QString& modelNo)
{
    TAgreeModel* model = FindByModelNo(modelNo);
    if (!model) {
        MsgBox("电子协议模板不存在！", "警告!", box::kOk);
        return false;
    }
    if (!model->Delete()) {
        MsgBox("电子协议模板删除失败！", "警告!", box::kOk);
        return false;
    }
    Remove(model);
    return true;
}

// Any flag but '0' counts as active, also the '\0' of a template that was never filled. A template
// is kept from matching itself by its number, so one without a number yet is compared with every
// numbered one. TA and product are trimmed, which makes " " and "" the same; the other fields must
// be equal exactly.
bool TAgreeModelList::HasActiveDuplicate(const TAgreeModel& model) const
{
    if (model.active_flag == '0')
        return false;
    return Find([&](const TAgreeModel& other) {
               return other.active_flag != '0' && other.agree_type == model.agree_type &&
                      other.agree_sub_type == model.agree_sub_type &&
                      other.agree_model_no != model.agree_model_no &&
                      other.acct_exch_type == model.acct_exch_type &&
                      Trim(other.prodta_no) == Trim(model.prodta_no) &&
                      Trim(other.prod_code) == Trim(model.prod_code);
           }) != nullptr;
}

// Only the first letter decides, so Z01 gives Other. A new letter also needs a look at
// IsOfferedAccountType, which judges the same letter by its own rule.
AccountKind KindOfAccount(const QString& acctExchType)
{
    switch (FirstChar(acctExchType)) {
    case 'A':
    case 'G':
        return AccountKind::Etf;
    case 'B':
        return AccountKind::FundCompany;
    case 'C':
    case 'D':
    case 'S':
        return AccountKind::ProductTa;
    default:
        return AccountKind::Other;
    }
}

// A type starting with C gives true only with productSubsystem, F and H give false with or without
// it, and a letter such as S gives true either way.
bool IsOfferedAccountType(const QString& acctExchType, bool productSubsystem)
{
    const char letter = FirstChar(acctExchType);
    return letter != 'F' && letter != 'H' && (productSubsystem || letter != 'C');
}

// The default replaces only a setting that GetStrConfig reports as not read; what it delivers with
// true is returned unchanged.
QString ReadExemptTypes(TCounterSession& session)
{
    QString types;
    if (!TSysConfigList(session).GetStrConfig(kExemptTypesConfig, types))
        types = kExemptTypesDefault;
    return types;
}

// A failed request counts as no subsystem, so a caller that hands the result to
// IsOfferedAccountType then offers no C types.
bool HasProductSubsystem(TCounterSession& session)
{
    Request request(session, kSubsystemQuery, header::kShort);
    request.Int("subsys_id", kProductSubsystem);
    return request.SendWithAudit({.sysNode = 1, .showError = true, .showLevelMsg = true}) == 0 &&
           !session.Answer().IsEmpty();
}

// Appends without clearing, so a caller that refills a list must empty it first. A version without
// funds or a failed request leaves the items as they were.
void FillCompanyFunds(TCounterSession& session, const QString& sysnodeVersion, const QString& fundCompany,
                      QStringList& items)
{
    const QString version = Trim(sysnodeVersion);
    if (version == kVersionWithoutFunds)
        return;
    // An empty version or "0" asks 113007, any other but "20" asks 160600. The same choice must
    // govern how the flags are read below, because the two mark a fund differently.
    const bool older = version.isEmpty() || version == "0";
    const int functionNo = older ? kCompanyFundQuery : kCompanyFundQueryNew;

    Request request(session, functionNo, header::kShort);
    request.Str("fund_company", 256, Trim(fundCompany)).Int("request_num", kCompanyFundRequestNum);
    const AuditOptions options{
        .sysNode = session.CommonInfo().SysID, .showError = true, .showLevelMsg = true};
    if (request.SendWithAudit(options) != 0)
        return;

    for (const Row& row : session.Answer()) {
        const QString flags = row.Text("en_other_flag");
        // For 113007, "00000001" is signable, as its 8th character is '1'. For 160600 the same
        // text is not, as it holds no '7'.
        const bool signable = older ? FlagAt(flags, kSignableFlag) || FlagAt(flags, kSignableFlagAlternative)
                                    : flags.contains(kSignableMark);
        if (signable)
            items.append(row.Text("fund_code") + "|" + row.Text("codesimple_name"));
    }
}

// Gives kRequestFailed for a blank template number before the session's parameters are touched.
int TAgreement::Sign(const QString& operationText)
{
    if (IsBlank(agree_model_no)) {
        MsgBox("电子协议模板编号为空，不允许签署！", "警告!", box::kOk);
        return kRequestFailed;
    }
    Session().InitBusiFields();
    WriteParams(Session(), *this, kSignParams);
    return Send(kSign, operationText,
                {"电子协议已签署成功!", "电子协议已签署，柜台未返回流水号，不打印凭证！"});
}

int TAgreement::Correct(const QString& operationText)
{
    Session().InitBusiFields();
    WriteParams(Session(), *this, kCorrectParams);
    return Send(kCorrect, operationText,
                {"电子协议补签成功!", "电子协议已补签，柜台未返回流水号，不打印凭证！"});
}

int TAgreement::Cancel(const QString& operationText)
{
    Session().InitBusiFields();
    WriteParams(Session(), *this, kCancelParams);
    return Send(kCancel, operationText,
                {"电子协议已取消成功!", "电子协议已取消，柜台未返回流水号，不打印凭证！"});
}

// The functions' layouts have no op_content: only the counter review's own request carries it.
int TAgreement::Send(int functionNo, const QString& operationText, const SuccessTexts& success)
{
    TCounterSession& session = Session();
    // Set here, after the caller has run InitBusiFields and written its own values, so the three
    // operations share this step.
    session.SetFieldValue("op_content", operationText);
    const int result = ExecAgreementFlow(session, functionNo, true, true);
    if (result != 0)
        return result;

    // The counter has done it either way; without a row it names no serial number, which a proof needs.
    const AnswerRows answer = session.Answer();
    if (answer.IsEmpty()) {
        // Nor does the serial number of an earlier operation stand for this one.
        serial_no = 0;
        op_remark.clear();
        MsgBox(success.withoutSerialNo, "提示", box::kIconInformation);
        return 0;
    }
    // Both values are read before serial_no is set, and a fault in either leaves serial_no and
    // op_remark as they were. The result is then kAnswerUnreadable although the send itself gave
    // 0, and no success is shown.
    const Row row = answer.First();
    try {
        const int serialNo = row.Int("serial_no");
        op_remark = row.Text("op_remark");
        serial_no = serialNo;
    } catch (const AnswerFault&) {
        return kAnswerUnreadable;
    }
    InformationDialog(success.numbered);
    return 0;
}

// The list holds one page, not all pages read so far: it is emptied first, even when a next page
// is refused because the last one was already read.
bool TAgreementList::Load(const TAgreementQuery& query)
{
    Clear();
    if (query.next_page && lastPage_)
        return false;
    if (!query.next_page) {
        position_ = " ";
        lastPage_ = false;
    }

    session_.InitBusiFields();
    WriteParams(session_, query, kAgreementQueryParams);
    session_.SetFieldValue("request_num", kPageSize);
    if (ExecAgreementFlow(session_, kQueryAgreements, true, true) != 0)
        return false;

    // Rows are gathered aside first, so that an unreadable one leaves neither part of a page in
    // the list nor a position from the middle of it.
    std::vector<TAgreement> page;
    try {
        for (const Row& row : session_.Answer()) {
            page.emplace_back(session_);
            ReadInto(page.back(), row, kAgreementFields);
        }
    } catch (const AnswerFault&) {
        // As a failed query: the paging stays as it was.
        return false;
    }
    for (TAgreement& agreement : page) {
        // Copied before the move, which may leave the agreement's strings empty. After the loop it
        // is the last row's position; a page without rows keeps the earlier one.
        position_ = agreement.position_str;
        Add(std::move(agreement));
    }
    // 37 rows mean the last page. Exactly 100 do not, so one more page may be asked for; if it
    // comes back empty, this turns true and Load gives false.
    lastPage_ = Count() < kPageSize;
    return !IsEmpty();
}

// next_page keeps its default false, so each call starts again at the first page. The end date
// lies beyond any date in use and begin_date stays 0, so no agreement is left out by date.
bool TAgreementList::LoadSigned(const QString& clientId, const QString& fundAccount)
{
    constexpr int kAnyEndDate = 29999999;
    return Load({.agreement_id = " ",
                 .client_id = clientId,
                 .fund_account = fundAccount,
                 .sdc_account = " ",
                 .agree_model_no = " ",
                 .acct_exch_type = " ",
                 .end_date = kAnyEndDate,
                 .sign_status = '0',
                 .position_str = " ",
                 .en_branch_no = " "});
}

// Signs the listed agreement, not the argument, so the serial number and remark of the answer are
// found in the list afterwards. The agreement is sent through its own session pointer.
int TAgreementList::AddAndSign(TAgreement agreement, const QString& operationText)
{
    return Add(std::move(agreement)).Sign(operationText);
}
