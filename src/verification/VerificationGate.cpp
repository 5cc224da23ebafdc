#include "verification/VerificationGate.h"

#include "controls/IDEdit.h"
#include "data/ClsClientInfo.h"
#include "data/ClsFund.h"
#include "formats/Errors.h"
#include "formats/IniFile.h"
#include "formats/Text.h"
#include "forms/BusiForm.h"
#include "platform/Boxes.h"
#include "tools/Tools.h"
#include "verification/ClasOpenScan.h"
#include "verification/CrossBranchRules.h"
#include "verification/ImgEdit.h"
#include "verification/VerificationState.h"
#include "verification/passwdpop.h"

namespace {

constexpr int kRiskList = 143943;
constexpr int kProhibited = 152304;
constexpr int kUploadCard = 143053;

constexpr int kRiskListConfig = 14021;
constexpr int kCrossBranchNameConfig = 1400;
constexpr int kOnlyRightConfig = 1402;
constexpr int kForcePasswordConfig = 1403;
constexpr int kAgreementBlocksConfig = 1405;

constexpr int kFundAccountMenu = 140601;
constexpr int kCompareCardMenu = 142743;
const QList<int> kPasswordMenus = {140216, 140217, 140901, 140902};

constexpr const char* kDefaultCrossBranchName = "澜汇谷";
constexpr const char* kCrLf = "\n\r";

QString ClientNumberOf(TBusiForm& form, TFund* fund, const QString& fundAccountText, bool& loaded)
{
    loaded = true;
    if (fund && !IsBlank(fund->Info().client_id))
        return fund->Info().client_id;
    TClientInfo client(form.Session(), form.ClientContext());
    loaded = client.LoadClientInfo(fundAccountText, {}, false, false, false);
    return client.client_id;
}

/// What the station sets for the cross-branch check, in its "Data\OpenAcctConfig_acct.ini".
struct StationSettings {
    /// Whether a photo is needed: the first character for institutions, the second for individuals; '0' none.
    QString OrganScan;
    bool NormFundAcctCommProc = true;
    bool CompareCard = true;

    explicit StationSettings(const TRCommonInfo& info)
    {
        const IniFile settings(info.AppDir + "Data\\OpenAcctConfig_acct.ini");
        OrganScan = Trim(settings.ReadString("DefaulValue", "OrganScan", "11"));
        NormFundAcctCommProc = Trim(settings.ReadString("DefaulValue", "IsNormFundAcctCommProc", "1")) == "1";
        CompareCard = !(Trim(settings.ReadString("DefaulValue", "IsIdCardDifferent", "1")) == "0" &&
                        info.MenuID == kCompareCardMenu);
    }
};

/// Everything that one cross-branch check works with, from its start to its end.
struct CrossBranchCheck {
    TBusiForm& form;
    TZq08IDEdit* idEdit;
    int functionNo;
    TFund* fund;
    QString fundAccountText;
    int clientBranch;

    const StationSettings settings{form.GetCommonInfo()};
    TClientInfo client{form.Session(), form.ClientContext()};
    TSysConfigList config{form.Session()};
    TFund account{form.Session(), form.ClientContext()};
    std::unique_ptr<TOpenScanList> images;
    TVerificationState& state = Verification();
    TIdentityQuestion question{.Mode = TVerificationMode::CrossBranch, .CompareCard = settings.CompareCard};
    QString fundAccount;
    int branch = 0;

    QString Name() const { return state.CrossBranchDisplayName; }
    bool Refuse(const QString& text, const QString& caption = "警告", int icon = box::kIconWarning) const
    {
        MsgBox(text, caption, icon);
        return false;
    }

    /// Nothing that was proven for another client, or another menu, stands.
    void Start()
    {
        state.ResultMenuId = form.GetCommonInfo().MenuID;
        state.Keep(TIdentityFound{});
    }

    bool FindAccount()
    {
        if (fund && idEdit) {
            if (idEdit->InputWay() == TZq08IDEdit::ClientNumber ||
                idEdit->InputWay() == TZq08IDEdit::IdNumber) {
                if (!fund->QueryByInput('1', idEdit->GetExchange(), "", idEdit->ResolvedAccount(), true))
                    return false;
            }
            fundAccount = fund->FundAccount();
            branch = fund->Info().branch_no;
        } else {
            fundAccount = Trim(fundAccountText);
            branch = clientBranch;
            if (branch == 0) {
                TFund lookup(form.Session(), form.ClientContext());
                if (lookup.QueryByInput('1', "1", "", fundAccount, true))
                    branch = lookup.Info().branch_no;
            }
        }
        if (IsBlank(fundAccount))
            return Refuse("未取到客户资产账号，不允许操作！");
        return true;
    }

    /// A client of a listed branch may need no check at all.
    bool NeedsNoCheck()
    {
        const TRCommonInfo info = form.GetCommonInfo();
        const QString listed = "," + info.BranchList.GetBranchNoList() + ",";
        if (!listed.contains("," + QString::number(branch) + ","))
            return false;
        return branch == info.BranchNo || !IsCrossBranchFunction(form.Session(), functionNo) ||
               CheckBranchZone(form.Session(), branch) == ZoneAnswer::Other ||
               CheckMenuRightsA(form.Session(), info.MenuID, functionNo) ||
               CheckMenuRightsB(form.Session(), info.MenuID, functionNo);
    }

    void ReadNames()
    {
        if (!IsBlank(state.CrossBranchName))
            return;
        state.CrossBranchName = kDefaultCrossBranchName;
        config.GetStrConfig(kCrossBranchNameConfig, state.CrossBranchName);
        state.CrossBranchDisplayName =
            IsBlank(state.CrossBranchName) ? kDefaultCrossBranchName : state.CrossBranchName;
    }

    /// Some branches leave the whole decision to the operator's cross-branch right.
    std::optional<bool> OnlyRightDecides()
    {
        if (state.OnlyCrossBranchRight == '\0' || state.OnlyCrossBranchRight == ' ') {
            state.OnlyCrossBranchRight = '0';
            config.GetCharConfig(kOnlyRightConfig, state.OnlyCrossBranchRight);
        }
        if (state.OnlyCrossBranchRight != '1')
            return std::nullopt;
        if (HasCrossBranchRight(form.Session(), form.GetCommonInfo().BranchNo))
            return true;
        return Refuse("该操作员没有" + Name() + "权限！");
    }

    void SetMode()
    {
        char forcePassword = '0';
        config.GetCharConfig(kForcePasswordConfig, forcePassword);
        question.ForcePassword = forcePassword == '1';
        question.PasswordBoxOn = true;

        const TRCommonInfo info = form.GetCommonInfo();
        const int rightsBranch =
            info.ClientBranchNo != 0 || clientBranch == 0 ? info.ClientBranchNo : clientBranch;
        question.PasswordKind = info.Functions.GetFunctionRight(functionNo, info.OperCode, rightsBranch);
        if (question.ForcePassword) {
            question.PasswordKind = '2';
        } else if (question.PasswordKind == '0') {
            question.PasswordKind = '2';
            question.PasswordBoxOn = false;
        }
    }

    void TakeCardFromEdit()
    {
        if (!idEdit || !idEdit->CardData() || Trim(idEdit->CardData()->idNo).size() != 18)
            return;
        const IdCardData& data = *idEdit->CardData();
        TIdCard& card = question.Card.emplace();
        card.Name = data.name;
        card.Gender = GenderCode(data.gender);
        card.Nation = data.nation;
        card.Birthday = data.birthday;
        card.Address = data.address;
        card.IdNo = data.idNo;
        card.BeginDate = data.beginDate;
        card.EndDate = data.endDate;
        card.LongTerm = data.endDate == TIdCard::kNoEnd;
        card.IssuingAuthority = data.issuingAuthority;
        card.Photo = data.photo;
    }

    bool LoadClient()
    {
        if (!client.LoadClientInfo(fundAccount, {}, false, false, false))
            return Refuse("客户信息获取失败！");
        const bool institution = client.organ_flag == '1' || client.organ_flag == '3';
        if (!institution && client.id_kind != '0')
            question.ForcePassword = false;
        if (institution) {
            question.IsInstitution = true;
            if (client.LoadOrganDetails(fundAccount, {}, false)) {
                question.OrganCode = client.OrganInfo().organ_code;
                question.BusinessLicence = client.OrganInfo().business_licence;
            }
        }
        question.PhotoOk = DocumentScanNotRequired(settings.OrganScan, client.organ_flag);
        return true;
    }

    bool CheckAgreementAndMenu()
    {
        char agreementBlocks = '0';
        config.GetCharConfig(kAgreementBlocksConfig, agreementBlocks);
        if (!CheckTransBranchAgreement(form.Session(), client.client_id, agreementBlocks == '1'))
            return false;
        const bool individual = !question.IsInstitution;
        if (kPasswordMenus.contains(form.GetCommonInfo().MenuID)) {
            question.PasswordMenu = true;
            if (individual && client.id_kind != '0')
                return Refuse("个人户非身份证开户，密码类菜单不允许" + Name() + "！", "提示",
                              box::kIconInformation);
        }
        return true;
    }

    bool CheckCrossBranchRules()
    {
        if (!IsCrossBranchFunction(form.Session(), functionNo))
            return Refuse(QString("该业务[function_id:%1]不允许").arg(functionNo) + Name() + "！");
        if (!CheckMenuFunctions(form.Session()))
            return false;
        if (CheckBranchZone(form.Session(), branch) != ZoneAnswer::Same)
            return Refuse("客户与操作员所属营业部不在一个区域，不允许" + Name() + "！");
        if (!HasCrossBranchRight(form.Session(), form.GetCommonInfo().BranchNo))
            return Refuse("该操作员没有" + Name() + "权限！");
        if (!account.LoadFundAccount(fundAccount, true))
            return false;
        if (HasProhibitMark(account.Info().restriction))
            return Refuse("该客户禁止" + Name() + "！");
        return true;
    }

    bool PreparePhoto()
    {
        images = std::make_unique<TOpenScanList>(form.Session(), &form);
        QString cacheId1;
        QString cacheId2;
        if (!images->GetImageCacheId(client.client_id, cacheId1, cacheId2))
            return false;
        images->SetClient(cacheId1, cacheId2, form.GetCommonInfo().BranchNo, client.client_id);
        question.PhotoImageNo = question.IsInstitution ? "81" : "80";
        return true;
    }

    /// Only OK can end a verification that holds.
    bool AskIdentity()
    {
        question.VerifyClientId = client.client_id;
        question.VerifyFundAccount = fundAccount;
        question.Client = {.client_id = client.client_id,
                           .branch_no = client.branch_no,
                           .id_no = client.id_kind == '0' ? IDNo15To18(client.id_no) : client.id_no,
                           .full_name = client.full_name,
                           .id_kind = client.id_kind,
                           .id_enddate = client.id_enddate};
        TframeQPASS dialog(form);
        dialog.SetImages(std::move(images));
        dialog.Ask(question);
        const bool closedByOk = dialog.ShowModal();
        const TIdentityFound& found = dialog.Found();
        state.Keep(found);
        return closedByOk && found.CheckState == TCheckState::Verified && found.PhotoOk;
    }
};

/// The end of the password prompt's title, such as "的交易密码:  "; nothing for a kind without a word.
QString PasswordPromptEnding(char kind)
{
    const QString word = PasswordKindText(kind);
    return word.isEmpty() ? QString() : "的" + word + ":  ";
}

} // namespace

bool CheckClientBusiness(TBusiForm& form, TZq08IDEdit* idEdit, int functionNo, TFund* fund,
                         const QString& fundAccountText, int clientBranch)
{
    return CheckImageOcx(form) && CheckSuspectedRiskList(form, functionNo, fund, fundAccountText) &&
           CheckCrossBranchClient(form, idEdit, functionNo, fund, fundAccountText, clientBranch) &&
           CheckProhibitedBusiness(form, functionNo, fund, fundAccountText, {}, {});
}

bool CheckImageOcx(TBusiForm& /*form*/)
{
    try {
        TImgEdit control;
        return true;
    } catch (const std::exception&) {
        MsgBox("没有注册类，请用管理员身份注册OCX控件！", "提示", box::kIconInformation);
        return false;
    }
}

bool CheckSuspectedRiskList(TBusiForm& form, int functionNo, TFund* fund, const QString& fundAccountText)
{
    if (!fund && IsBlank(fundAccountText))
        return true;
    char mode = '0';
    TSysConfigList(form.Session()).GetCharConfig(kRiskListConfig, mode);
    if (mode != '2')
        return true;
    bool loaded = true;
    const QString clientId = ClientNumberOf(form, fund, fundAccountText, loaded);
    if (!loaded) {
        MsgBox("客户信息获取失败！", "警告", box::kIconWarning);
        return false;
    }

    Request request(form.Session(), kRiskList, header::kStandard);
    request.Set("function_id", functionNo).Str("client_id", 18, clientId);
    // The list cannot stop what it cannot answer for.
    if (request.Send({.timeout = 5000}) != 0 || form.Answer().IsEmpty())
        return true;
    const Row row = form.Answer().First();
    if (row.IntOr("error_id", 0) == 0)
        return true;
    const char passFlag = row.Char("pass_flag");
    const QString text = row.Text("error_msg");
    if (passFlag == '0' && !IsBlank(text)) {
        MsgBox("【疑似风险名单】客户禁止该业务，原因如下：" + QString(kCrLf) + text, "错误",
               box::kIconWarning);
        return false;
    }
    if (passFlag == '1' && !IsBlank(text)) {
        return MsgBox("【疑似风险名单】请确认以下信息：" + QString(kCrLf) + text + kCrLf + "是否继续？",
                      "提示", box::kYesNo | box::kIconWarning) == box::kAnswerYes;
    }
    return true;
}

bool CheckCrossBranchClient(TBusiForm& form, TZq08IDEdit* idEdit, int functionNo, TFund* fund,
                            const QString& fundAccountText, int clientBranch)
{
    CrossBranchCheck check{form, idEdit, functionNo, fund, fundAccountText, clientBranch};
    check.Start();
    if (!check.FindAccount())
        return false;
    if (check.NeedsNoCheck())
        return true;
    check.ReadNames();
    if (form.GetCommonInfo().MenuID == kFundAccountMenu && !check.settings.NormFundAcctCommProc)
        return check.Refuse("该菜单不允许" + check.Name() + "！");
    if (const std::optional<bool> decided = check.OnlyRightDecides())
        return *decided;
    check.SetMode();
    check.TakeCardFromEdit();
    return check.LoadClient() && check.CheckAgreementAndMenu() && check.CheckCrossBranchRules() &&
           check.PreparePhoto() && check.AskIdentity();
}

bool CheckProhibitedBusiness(TBusiForm& form, int functionNo, TFund* fund, const QString& fundAccountText,
                             const QString& checkFieldName, const QString& checkFieldValue)
{
    if (!fund && IsBlank(fundAccountText))
        return true;
    Request request(form.Session(), kProhibited, header::kStandard);
    request.Int("function_no", functionNo)
        .Str("client_id", 18, fund ? fund->Info().client_id : QString())
        .Str("fund_account", 18, fundAccountText)
        .Str("field_name", 255, checkFieldName)
        .Str("field_value", 4000, checkFieldValue);
    if (request.Send({.timeout = 5000}) != 0)
        return true;
    QStringList blocking;
    QStringList confirming;
    for (const Row& row : form.Answer()) {
        const char passFlag = row.Char("pass_flag");
        if (passFlag == '0')
            blocking.append(row.Text("return_msg"));
        else if (passFlag == '1')
            confirming.append(row.Text("return_msg"));
    }
    if (const QString text = blocking.join(kCrLf); !IsBlank(text)) {
        MsgBox("客户禁止该业务，原因如下：" + QString(kCrLf) + text, "错误", box::kIconWarning);
        return false;
    }
    if (const QString text = confirming.join(kCrLf); !IsBlank(text)) {
        return MsgBox("请确认以下信息：" + QString(kCrLf) + text + kCrLf + "是否继续？", "错误",
                      box::kYesNo | box::kIconWarning) == box::kAnswerYes;
    }
    return true;
}

bool UploadIdCardInfo(TBusiForm& form, TZq08IDEdit& idEdit, const QString& clientNumber)
{
    const std::optional<IdCardData>& card = idEdit.CardData();
    if (!card || Trim(card->idNo).size() != 18)
        return true;
    Request request = form.PackCommonHeader(kUploadCard);
    request.Char("id_auth_type", '0')
        .Str("client_id", 18, clientNumber)
        .Str("client_name", 60, card->name)
        .Str("client_gender", 1, CharText(GenderCode(card->gender)))
        .Str("id_nation", 18, card->nation)
        .Char("id_kind", '0')
        .Str("id_no", 40, card->idNo)
        .Int("id_begindate", card->beginDate)
        .Int("id_enddate", card->endDate)
        .Int("birthday", card->birthday)
        .Str("id_address", 255, card->address)
        .Str("remark", 2000, "证件信息由二代证读卡器获取")
        .Char("up_flag", '0')
        .Str("issued_depart", 64, card->issuingAuthority);
    return request.Send({.showError = true}) == 0;
}

bool CheckIdCardEntry(TBusiForm& form, TZq08IDEdit& idEdit, TFund& fund)
{
    if (idEdit.InputWay() != TZq08IDEdit::IdNumber)
        return true;
    return UploadIdCardInfo(form, idEdit, fund.Info().client_id) &&
           fund.LoadFundAccount(fund.FundAccount(), true) &&
           fund.FillSubAccounts(idEdit, fund.Info().client_id);
}

void AskClientPassword(TBusiForm& form, int functionNo, const QString& clientNumber,
                       const QString& fundAccountText, int branch, const QString& promptText,
                       TPasswordCheckResult& result)
{
    TVerificationState& state = Verification();
    const TRCommonInfo info = form.GetCommonInfo();
    const int rightsBranch = info.ClientBranchNo != 0 || branch == 0 ? info.ClientBranchNo : branch;
    const char kind = info.Functions.GetFunctionRight(functionNo, info.OperCode, rightsBranch);
    if (info.MenuID != state.ResultMenuId)
        state.VerifiedKind = ' ';

    // What the cross-branch dialog of this menu verified need not be asked again.
    if (kind != state.VerifiedKind) {
        TIdentityFound found{.VerifiedKind = state.VerifiedKind};
        if (kind == '0') {
            found.CheckState = TCheckState::NoPasswordRequired;
        } else {
            TframeQPASS dialog(form);
            dialog.PreparePasswordPrompt();
            dialog.Ask({.VerifyClientId = clientNumber,
                        .VerifyFundAccount = fundAccountText,
                        .PasswordKind = kind,
                        .VerifiedKind = state.VerifiedKind});
            const QString prompt = info.MenuID == 142702 ? " " + promptText : QString();
            dialog.setWindowTitle("请输资产账号" + fundAccountText + prompt + PasswordPromptEnding(kind));
            const bool accepted = dialog.ShowModal();
            found = dialog.Found();
            found.Cancelled = found.Cancelled || !accepted;
        }
        state.Keep(found);
    }
    result = {.MenuId = state.ResultMenuId,
              .PasswordKind = state.VerifiedKind,
              .Password = state.VerifiedPassword,
              .CheckState = static_cast<char>(state.CheckState),
              .NoPasswordChoice = static_cast<char>(state.NoPasswordChoice),
              .Cancelled = state.Cancelled};
}
