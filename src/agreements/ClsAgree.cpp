#include "agreements/ClsAgree.h"

#include "host/AgreementFlow.h"
#include "host/BusiForm.h"
#include "host/Filemd5.h"
#include "host/UFileMgr.h"
#include "platform/Boxes.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

using namespace agreement_function;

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

QString WithFinalSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

/// "yyyymmddhhnnsszzz" of now and the local file's extension. Two uploads within one millisecond would
/// overwrite each other's file, so a name never repeats an earlier one: the later upload takes the next
/// millisecond.
QString NewStoredFileName(const QString& localFile)
{
    static qint64 lastNamed = 0;
    lastNamed = std::max(QDateTime::currentMSecsSinceEpoch(), lastNamed + 1);
    return QDateTime::fromMSecsSinceEpoch(lastNamed).toString("yyyyMMddhhmmsszzz") +
           ExtractFileExt(localFile);
}

bool FlagAt(const QString& flags, int position)
{
    return flags.size() >= position && flags[position - 1] == '1';
}

} // namespace

bool TAgreeModel::Save(int action)
{
    TBusiForm& form = Form();
    form.InitBusiFields();
    form.SetFieldValue("action_in", action);
    form.SetFieldValue("agree_model_no", agree_model_no);
    form.SetFieldValue("bull_title", bull_title);
    form.SetFieldValue("acct_exch_type", acct_exch_type);
    form.SetFieldValue("prodta_no", prodta_no);
    form.SetFieldValue("active_flag", CharText(active_flag));
    form.SetFieldValue("version", version);
    form.SetFieldValue("file_path", file_path);
    form.SetFieldValue("as_name", as_name);
    form.SetFieldValue("agree_type", CharText(agree_type));
    form.SetFieldValue("file_md5", file_md5);
    form.SetFieldValue("need_risk_flag", CharText(need_risk_flag));
    form.SetFieldValue("prod_code", prod_code);
    form.SetFieldValue("home_page", home_page);
    form.SetFieldValue("agree_sub_type", agree_sub_type);
    return ExecAgreementFlow(form, kMaintainTemplate, true, true) == 0;
}

bool TAgreeModel::Add()
{
    if (!Save(kAdd))
        return false;
    const AnswerRows answer = Form().Answer();
    if (!answer.IsEmpty())
        agree_model_no = answer.First().Text("agree_model_no");
    return true;
}

bool TAgreeModel::Reload()
{
    TBusiForm& form = Form();
    form.InitBusiFields();
    form.SetFieldValue("agree_model_no", agree_model_no);
    form.SetFieldValue("acct_exch_type", " ");
    form.SetFieldValue("active_flag", " ");
    form.SetFieldValue("agree_type", " ");
    if (ExecAgreementFlow(form, kQueryTemplates, true, true) != 0 || form.Answer().IsEmpty())
        return false;
    ReadInto(*this, form.Answer().First(), kModelFields);
    return true;
}

bool TAgreeModel::UploadFile(const QString& localFile, const QString& asName, const QString& serverDir)
{
    if (QFileInfo(localFile).size() == 0)
        return false;

    const QString folder = WithFinalSlash(serverDir);
    const QString name = NewStoredFileName(localFile);
    const QString digest = GetLocalFileMd5(localFile);
    QString storedPath;
    if (UploadStoreFile(Form(), {.name = asName}, localFile, {folder, name}, storedPath) != 0)
        return false;
    file_md5 = digest;
    file_path = folder + name;
    return true;
}

bool TAgreeModel::DownloadFile(const QString& localFile, const QString& asName,
                               const QString& serverDir) const
{
    // The folder is the one of file_path itself, so the rest is the stored name.
    const QString folder = WithFinalSlash(serverDir);
    int fileTime = 0;
    return DownloadStoreFile(Form(), {.name = asName}, {folder, file_path.mid(folder.size())}, localFile,
                             fileTime) == 0;
}

QString TAgreeModel::GetFileExt() const
{
    return ExtractFileExt(file_path);
}

QString TAgreeModel::GetLocalFileMd5(const QString& localFile)
{
    return MD5DigestToHex(GetFileMD5(localFile));
}

bool TAgreeModelList::Load(const QString& modelNo, const QString& acctExchType, const QString& agreeType,
                           const QString& prodtaNo, char activeFlag, const QString& prodCode, int action,
                           const QString& subType)
{
    Clear();
    form_.InitBusiFields();
    form_.SetFieldValue("agree_model_no", modelNo);
    form_.SetFieldValue("acct_exch_type", acctExchType);
    form_.SetFieldValue("active_flag", CharText(activeFlag));
    form_.SetFieldValue("agree_type", agreeType);
    form_.SetFieldValue("prodta_no", prodtaNo);
    form_.SetFieldValue("prod_code", prodCode);
    form_.SetFieldValue("action_in", action);
    form_.SetFieldValue("agree_sub_type", subType);
    if (ExecAgreementFlow(form_, kQueryTemplates, true, true) != 0)
        return false;

    for (const Row& row : form_.Answer()) {
        TAgreeModel model(form_);
        ReadInto(model, row, kModelFields);
        Add(std::move(model));
    }
    return true;
}

bool TAgreeModelList::LoadByFilter(const QString& acctExchType, const QString& agreeType,
                                   const QString& prodtaNo, char activeFlag, const QString& prodCode,
                                   int action, const QString& subType)
{
    return Load(" ", acctExchType, agreeType, prodtaNo, activeFlag, prodCode, action, subType);
}

bool TAgreeModelList::LoadByModelNo(const QString& modelNo)
{
    return Load(modelNo, " ", " ", " ", ' ', {}, 0, {});
}

TAgreeModel* TAgreeModelList::FindByModelNo(const QString& modelNo) const
{
    return Find([&](const TAgreeModel& model) { return model.agree_model_no == modelNo; });
}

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

bool HasProductSubsystem(TBusiForm& form)
{
    Request request(form, kSubsystemQuery, header::kShort);
    request.Int("subsys_id", kProductSubsystem);
    return request.SendWithAudit({.sysNode = 1, .showError = true, .showLevelMsg = true}) == 0 &&
           !form.Answer().IsEmpty();
}

void FillCompanyFunds(TBusiForm& form, const QString& sysnodeVersion, const QString& fundCompany,
                      QStringList& items)
{
    const QString version = Trim(sysnodeVersion);
    if (version == kVersionWithoutFunds)
        return;
    const bool older = version.isEmpty() || version == "0";
    const int functionNo = older ? kCompanyFundQuery : kCompanyFundQueryNew;

    Request request(form, functionNo, header::kShort);
    request.Str("fund_company", 256, Trim(fundCompany)).Int("request_num", kCompanyFundRequestNum);
    const AuditOptions options{
        .sysNode = form.GetCommonInfo().SysID, .showError = true, .showLevelMsg = true};
    if (request.SendWithAudit(options) != 0)
        return;

    for (const Row& row : form.Answer()) {
        const QString flags = row.Text("en_other_flag");
        const bool signable = older ? FlagAt(flags, kSignableFlag) || FlagAt(flags, kSignableFlagAlternative)
                                    : flags.contains(kSignableMark);
        if (signable)
            items.append(row.Text("fund_code") + "|" + row.Text("codesimple_name"));
    }
}
