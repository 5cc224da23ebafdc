#include "verification/CrossBranchRules.h"

#include "counter/CounterSession.h"
#include "formats/IniFile.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "verification/VerificationState.h"

namespace {

constexpr int kCheckPassword = 120000;
constexpr int kOperatorRights = 120038;
constexpr int kMenuRights = 120054;
constexpr int kMenuFunctions = 120150;
constexpr int kBranchZone = 110103;
constexpr int kClientAgreements = 143322;

constexpr char kCrossBranchRight = 'Z';
constexpr char kNoPasswordRight = 'b';
constexpr char kTransBranchAgreement = 't';

using namespace field;

constexpr FieldDef kRightsHeader[] = {kOperatorNo,   kOpBranchNo, kUserType, kOpPassword15, kOpStation255,
                                      kOpEntrustWay, kBranchNo,   kMenuId,   kFunctionId,   kAuditAction};
constexpr FieldDef kZoneHeader[] = {kOperatorNo,   kOpBranchNo, kUserType, kOpPassword15, kOpStation255,
                                    kOpEntrustWay, kBranchNo,   kMenuId,   kFunctionId,   Int("action_in")};

int BranchZone(TCounterSession& session, int branchNo, bool& answered)
{
    Request request(session, kBranchZone, kZoneHeader);
    request.Set("branch_no", branchNo).Set("function_id", 0).Set("action_in", 0);
    if (request.Send({.showError = true, .timeout = 10000}) != 0)
        return 0;
    answered = true;
    const AnswerRows rows = session.Answer();
    return rows.IsEmpty() ? 0 : rows.First().Int("branch_zone");
}

bool MenuRights(TCounterSession& session, int menuId, int functionNo, int opBranch, char rightsType)
{
    static constexpr FieldDef kHeader[] = {kOperatorNo,   kOpBranchNo,   kUserType,   kOpStation64,
                                           kOpEntrustWay, kOpPassword15, kAuditAction};
    const TRCommonInfo& info = session.CommonInfo();
    Request request(session, kMenuRights, kHeader);
    request.Set("op_branch_no", opBranch)
        .Set("audit_action", " ")
        .Int("op_menu_id", menuId)
        .Str("rights_type", 1, CharText(rightsType))
        .Char("rights_kind", '0')
        .Char("order_type", '0')
        .Str("user_id", 18, info.OperCode)
        .Int("branch_no", info.ClientBranchNo)
        .Int("menu_id", info.MenuID)
        .Int("function_id", kMenuRights);
    if (request.Send({.showError = true}) != 0)
        return false;
    for (const Row& row : session.Answer()) {
        if (row.Int("function_id") == functionNo)
            return true;
    }
    return false;
}

} // namespace

QString PasswordKindText(char kind)
{
    switch (kind) {
    case '1':
        return "资金密码";
    case '2':
        return "交易密码";
    case '3':
        return "查询密码";
    default:
        return {};
    }
}

bool IsCrossBranchFunction(TCounterSession& session, int functionNo)
{
    const QString flags = session.CommonInfo().Functions.GetFunctionFlags(functionNo);
    return flags.size() >= 2 && flags[1] == '1';
}

ZoneAnswer CheckBranchZone(TCounterSession& session, int clientBranch)
{
    bool operatorAnswered = false;
    bool clientAnswered = false;
    const int operatorZone = BranchZone(session, session.CommonInfo().BranchNo, operatorAnswered);
    const int clientZone = BranchZone(session, clientBranch, clientAnswered);
    if (!operatorAnswered || !clientAnswered)
        return ZoneAnswer::Unknown;
    return operatorZone != 0 && operatorZone == clientZone ? ZoneAnswer::Same : ZoneAnswer::Other;
}

bool CheckMenuRightsA(TCounterSession& session, int menuId, int functionNo)
{
    return MenuRights(session, menuId, functionNo, session.CommonInfo().ClientBranchNo, ' ');
}

bool CheckMenuRightsB(TCounterSession& session, int menuId, int functionNo)
{
    return MenuRights(session, menuId, functionNo, session.CommonInfo().BranchNo, '1');
}

bool HasCrossBranchRight(TCounterSession& session, int branch)
{
    TVerificationState& state = Verification();
    if (state.OperatorRights == TVerificationState::kRightsNotLoaded) {
        Request request(session, kOperatorRights, kRightsHeader);
        request.Set("branch_no", branch)
            .Set("function_id", 0)
            .Str("user_id", 18, session.CommonInfo().OperCode);
        if (request.Send({.showError = true, .timeout = 10000}) == 0) {
            const AnswerRows rows = session.Answer();
            state.OperatorRights = rows.IsEmpty() ? QString() : rows.First().Text("operator_rights");
        }
    }
    return state.OperatorRights.contains(kCrossBranchRight);
}

bool OperRightCheck(TCounterSession& session)
{
    static constexpr FieldDef kHeader[] = {kOpBranchNo,   kOperatorNo, kUserType, kOpPassword10, kOpStation64,
                                           kOpEntrustWay, kFunctionId, kMenuId,   kBranchNo};
    const TRCommonInfo& info = session.CommonInfo();
    Request request(session, kOperatorRights, kHeader);
    request.Set("branch_no", info.ClientBranchNo).Str("user_id", 18, info.OperCode);
    if (request.Send({.showError = true}) != 0)
        return false;
    const AnswerRows rows = session.Answer();
    return !rows.IsEmpty() && rows.First().Text("operator_rights").contains(kNoPasswordRight);
}

bool CheckMenuFunctions(TCounterSession& session)
{
    QString menuFunctions;
    Request request(session, kMenuFunctions, kZoneHeader);
    request.Set("function_id", 0).Set("action_in", 0);
    if (request.Send({.showError = true, .timeout = 10000}) == 0) {
        const AnswerRows rows = session.Answer();
        if (rows.IsEmpty())
            return true;
        for (const Row& row : rows)
            menuFunctions += row.Text("function_id") + ":" + row.Text("function_name") + "\n\r";
    }
    return MsgBox("该菜单下存在未启用" + Verification().CrossBranchDisplayName + "的功能,是否继续操作？\n\r" +
                      menuFunctions,
                  "警告", box::kYesNo | box::kIconWarning | box::kDefaultSecond) == box::kAnswerYes;
}

bool HasTransBranchAgreement(TCounterSession& session, const QString& clientId)
{
    session.InitBusiFields();
    session.SetFieldValue("client_id", clientId);
    Request request(session, kClientAgreements, header::kStandard);
    request.Str("client_id", 18, clientId);
    if (request.Send({.showError = true, .timeout = 5000}) != 0)
        return false;
    for (const Row& row : session.Answer()) {
        if (row.Text("agree_type").startsWith(kTransBranchAgreement))
            return true;
    }
    return false;
}

bool CheckTransBranchAgreement(TCounterSession& session, const QString& clientId, bool agreementBlocks)
{
    const IniFile settings(session.CommonInfo().AppDir + "Data\\zudodoz20.ini");
    if (!settings.Exists())
        return false;
    if (settings.ReadString("SUB_PUBLIC", "CLIENT_TRANSBRANCH_AGREEMENT_SIGNED", "1") != "1")
        return true;
    if (HasTransBranchAgreement(session, clientId))
        return true;
    if (agreementBlocks) {
        MsgBox("该客户未签署《澜汇谷业务约定书》，不允许通办！", "警告", box::kIconWarning);
        return false;
    }
    return MsgBox("该客户未签署《澜汇谷业务约定书》，是否继续操作？", "提示!",
                  box::kYesNo | box::kDefaultSecond) == box::kAnswerYes;
}

bool CheckClientPassword(TCounterSession& session, const TIdentityQuestion& question, const QString& password)
{
    static constexpr FieldDef kHeader[] = {kOpBranchNo,   kOperatorNo, kUserType, kOpStation64,
                                           kOpEntrustWay, kFunctionId, kMenuId,   kBranchNo};
    Request request(session, kCheckPassword, kHeader);
    request.Set("branch_no", session.CommonInfo().ClientBranchNo)
        .Str("user_id", 18, question.VerifyClientId)
        .Str("op_station_name", 20, "")
        .Str("fund_account", 18, question.VerifyFundAccount)
        .Str("password", 15, password)
        .Str("password_type", 1, CharText(question.PasswordKind));
    return request.Send({.showError = true}) == 0;
}

bool HasProhibitMark(const QString& restriction)
{
    return restriction.contains('Z');
}

bool DocumentScanNotRequired(const QString& organScan, char organFlag)
{
    const int at = organFlag == '0' ? 1 : 0;
    return organScan.size() > at && organScan[at] == '0';
}
