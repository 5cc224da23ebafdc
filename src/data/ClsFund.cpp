/*
 * Turns what an operator typed into the current client and fund account, loads an account's
 * details and offers a client's accounts for choice. A lookup normalises the input by a configured
 * length, asks the counter, reads the whole answer and only then writes it to this object and to
 * the client context. A failed lookup clears the context but not the object. Lookup and details
 * share one record, each writing only its own fields. The list of accounts uses the session's
 * channel directly instead of the common send path.
 */
#include "data/ClsFund.h"

#include "controls/IDEdit.h"
#include "counter/ClientContext.h"
#include "counter/CounterSession.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "tools/Tools.h"

#include <QScopeGuard>

namespace {

// Given both to the packet and to the send call; the wait for the answer is kSubAccountWait.
constexpr int kSubAccountSendTimeout = 5000;
constexpr int kSubAccountWait = 2000;

using namespace field;
constexpr FieldDef kLookupHeader[] = {kOpBranchNo,  kOperatorNo,   kUserType, kOpPassword10,
                                      kOpStation64, kOpEntrustWay, kMenuId,   kFunctionId};
constexpr FieldDef kDetailsHeader[] = {kOpBranchNo,   kOperatorNo, kUserType,  kOpStation64,
                                       kOpEntrustWay, kMenuId,     kFunctionId};

// What LoadFundAccount writes. company_no is not among these fields, so the value of the last
// lookup outlives a load of details. A lenient number that cannot be read takes its fallback, or 0
// where none is given, instead of spoiling the whole answer: organ_audit_date becomes 29991231,
// finstat_settle_id 0.
constexpr RecordField<TFundAccountInfo> kDetailsFields[] = {
    RECORD_FIELD(TFundAccountInfo, branch_no),
    RECORD_FIELD(TFundAccountInfo, client_id),
    RECORD_FIELD(TFundAccountInfo, fund_account),
    RECORD_FIELD(TFundAccountInfo, fund_card),
    RECORD_FIELD(TFundAccountInfo, main_flag),
    RECORD_FIELD(TFundAccountInfo, risk_level),
    RECORD_FIELD(TFundAccountInfo, risk_enddate),
    RECORD_FIELD(TFundAccountInfo, client_group),
    RECORD_FIELD(TFundAccountInfo, room_code),
    RECORD_FIELD(TFundAccountInfo, asset_prop),
    RECORD_FIELD(TFundAccountInfo, fare_kind_str),
    RECORD_FIELD(TFundAccountInfo, discount_model),
    RECORD_FIELD(TFundAccountInfo, en_entrust_way),
    RECORD_FIELD(TFundAccountInfo, client_rights),
    RECORD_FIELD(TFundAccountInfo, restriction),
    RECORD_FIELD(TFundAccountInfo, profit_flag),
    RECORD_FIELD(TFundAccountInfo, open_date),
    RECORD_FIELD(TFundAccountInfo, cancel_date),
    RECORD_FIELD(TFundAccountInfo, fundacct_status),
    RECORD_FIELD(TFundAccountInfo, organ_audit_date, .lenient = true, .fallback = 29991231),
    RECORD_FIELD(TFundAccountInfo, product_flag),
    RECORD_FIELD(TFundAccountInfo, remark),
    RECORD_FIELD(TFundAccountInfo, en_ext_rights),
    RECORD_FIELD(TFundAccountInfo, finstat_settle_id, .lenient = true),
    RECORD_FIELD(TFundAccountInfo, cost_center),
};

// What a lookup writes. The other details keep their earlier values until LoadFundAccount runs.
constexpr RecordField<TFundAccountInfo> kLookupFields[] = {
    RECORD_FIELD(TFundAccountInfo, asset_prop),
    RECORD_FIELD(TFundAccountInfo, restriction),
    RECORD_FIELD(TFundAccountInfo, branch_no),
    RECORD_FIELD(TFundAccountInfo, client_id),
    RECORD_FIELD(TFundAccountInfo, company_no, .lenient = true),
};

/// The holder accounts of these exchanges are looked up in a way of their own.
bool IsFuturesExchange(const QString& exchange)
{
    return exchange == "F1" || exchange == "F2" || exchange == "F3" || exchange == "F4";
}

/// Which content the counter is to search. The bank way names the bank instead.
QVariant ContentType(char way, const QString& exchange)
{
    // 'A' is listed because QueryByInput may have turned '5' into it before asking. With exchange
    // "2", way '1' gives "2", way '3' gives "0" and way '4' gives no value.
    switch (way) {
    case '1':
    case '2':
    case '5':
    case 'A':
        return exchange;
    case '4':
        return kNoValue;
    default:
        return "0";
    }
}

int DigitOrZero(QStringView text, qsizetype index)
{
    // An index past the end counts as 0, like a character that is no digit: of "3x", index 0 gives
    // 3, and indexes 1 and 2 give 0.
    return index < text.size() && text[index].isDigit() ? text[index].digitValue() : 0;
}

} // namespace

TFund::TFund(TCounterSession& session, TClientContext& client)
    : session_(session), client_(client), config_(session)
{}

bool TFund::QueryByInput(char way, const QString& exchange, const QString& bankNo, const QString& content,
                         bool showError)
{
    // GetAccountPadLength sends a request of its own through the same session, so it is finished
    // before the lookup's request is built. It yields 0 when the setting cannot be had.
    const QString normalised =
        NormalizeAccountInput(config_.GetAccountPadLength(), content, exchange.left(1), way);
    // Changed only after the input was normalised, which still needs the way the operator chose.
    // Way '5' with exchange "F2" is normalised as '5' with "F", then sent as 'A' with content type
    // "F2".
    if (way == '5' && IsFuturesExchange(exchange))
        way = 'A';

    Request request(session_, 144029, kLookupHeader);
    request.Set("op_password", kNoValue)
        .Int("action_in", kNoValue)
        .Char("input_content", way)
        .Char("check_type", '0')
        .Str("bank_no", 4, way == '4' ? bankNo : "0")
        .Str("content_type", 6, ContentType(way, exchange))
        .Str("account_content", 255, normalised)
        .Int("branch_no", session_.CommonInfo().BranchNo);
    // An answer without a row names no account either.
    if (request.Send({.showError = showError}) != 0 || session_.Answer().IsEmpty()) {
        // Without this the rest of the program would go on working with the client found before.
        ClearClient();
        return false;
    }

    // An answer that cannot be read must not leave the previous client current.
    auto unreadable = qScopeGuard([this] { ClearClient(); });
    // All values go into locals first, so one that raises leaves the members untouched while the
    // guard clears the client.
    const Row row = session_.Answer().First();
    // Starts as a copy because ReadInto sets just the fields of kLookupFields; a fresh record
    // would wipe the other details.
    TFundAccountInfo info = info_;
    ReadInto(info, row, kLookupFields);
    const QString fundAccount = row.Text("fund_account");
    const int sysNode = row.Int("sysnode_id");
    const QString sysnodeVersion = row.Text("sysnode_version");
    const QString infoStr = row.Text("info_str");
    unreadable.dismiss();

    info_ = info;
    fundAccount_ = fundAccount;
    sysnodeVersion_ = sysnodeVersion;
    client_.SetClientAssetProp(info_.asset_prop);
    client_.SetClientBranch(info_.branch_no);
    client_.SetClientSysNode(sysNode);
    client_.SetFundAccount(fundAccount_);
    client_.SetClientId(info_.client_id);
    // The first character of info_str is the level, the second tells whether there are notices:
    // "31" means level 3 with notices, "3" means level 3 without.
    client_.SetClientPropertyLevel(DigitOrZero(infoStr, 0));

    auto* popups = session_.FindService<IPopupMsg>();
    // Comes last, since ShowNotices sends a request whose answer takes the place of the lookup's
    // in the session. Without a popup service the notices are skipped and the lookup still
    // succeeds.
    if (DigitOrZero(infoStr, 1) > 0 && popups)
        ShowNotices(*popups);
    return true;
}

void TFund::ClearClient()
{
    // Resets the context only. FundAccount(), SysnodeVersion() and Info() still return what the
    // last successful calls left.
    client_.SetFundAccount("");
    client_.SetClientBranch(0);
    client_.SetClientId("");
    client_.SetClientPropertyLevel(0);
    client_.SetClientAssetProp('0');
}

void TFund::ShowNotices(IPopupMsg& popups)
{
    const QString clientId = session_.CommonInfo().ClientId;
    Request request(session_, 143033);
    request.Str("client_id", 18, clientId).Int("action_in", 1);
    // Fails silently: the client has been found by now, and missing notices must not change that.
    if (request.Send({.showError = false}) != 0)
        return;

    const TDictionaryService dictionary = session_.GetDictionary();
    QString notices;
    for (const Row& row : session_.Answer()) {
        QString note = row.Text("message_notes");
        if (IsBlank(note)) {
            const char criterion = row.Char("criterion_prop");
            // A notice without text is shown by the caption of its criterion; a criterion that was
            // not sent is looked up as a blank.
            note = dictionary.GetCaption("criterion_prop", criterion != '\0' ? criterion : ' ');
        }
        notices += note + '\r';
    }
    if (!IsBlank(notices))
        popups.ShowNotice("客户公告信息", "客户" + clientId, notices);
}

bool TFund::LoadFundAccount(const QString& fundAccount, bool showError)
{
    Request request(session_, 144032, kDetailsHeader);
    request.Str("fund_account", 18, fundAccount);
    if (request.Send({.showError = showError}) != 0 || session_.Answer().IsEmpty())
        return false;
    // Only info_ changes. FundAccount() and the client context keep naming the account of the last
    // lookup, even when the details of another one are loaded here.
    ReadInto(info_, session_.Answer().First(), kDetailsFields);
    return true;
}

bool TFund::FillSubAccounts(TZq08IDEdit& edit, const QString& clientId)
{
    Request request(session_, 143014, header::kShort);
    request.Int("branch_no", 0).Char("audit_action", '0').Str("client_id", 18, clientId);
    // Leaves the body in the session's packer, from which it is taken below, so no other request
    // may be packed in between.
    request.Pack();

    // This exchange has its own short waits and shows no wait of its own, so it goes beside the send path;
    // its address is set in full rather than left from the session's last request.
    const TRCommonInfo info = session_.CommonInfo();
    TBiz2Packer& packer = session_.GetBiz2Packer();
    TK7CommDataPacker& channel = session_.GetPacker();
    channel.SetBranchNo(info.BranchNo);
    channel.SetFunctionNo(143014);
    channel.SetSysNode(info.SysID);
    channel.SetTimeout(kSubAccountSendTimeout);
    channel.SetBody(packer.GetBuffer(), packer.GetBufferLength());

    IK7Comm& comm = session_.GetComm();
    const int handle =
        comm.Send(channel.GetPackedBuffer(), channel.GetPackedLength(), kSubAccountSendTimeout);
    // Handles count from 1; anything lower means that nothing was sent and there is no answer to
    // wait for.
    if (handle < 1)
        return false;
    const char* buffer = nullptr;
    int length = 0;
    if (comm.Receive(handle, kSubAccountWait, &buffer, &length) != 0)
        return false;

    // A message that does not open holds no answer of this request, whatever the reader held before.
    TK7CommDataUnpacker& message = session_.GetUnpacker();
    TBiz2Unpacker& reader = session_.GetBiz2Unpacker();
    if (!message.Open(buffer, length) || !reader.Open(message.GetBodyBuffer(), message.GetBodyLength()))
        return false;

    const AnswerRows answer(&reader, 143014);
    // The counter refused, and the first row holds the error instead of an account. This case and
    // an empty answer are shown to the operator, whereas a failed send, a failed receive or a
    // message that does not open just returns false.
    if (message.GetReturnCode() != 0) {
        const Row error = answer.First();
        MsgBox("错  误  号:" + error.Text("error_no") + "\n\r" + "错误路径:" + error.Text("error_pathinfo") +
                   "\n\r" + "错误信息:" + error.Text("error_info"),
               "警告", box::kIconWarning);
        return false;
    }
    if (answer.IsEmpty()) {
        MsgBox("该客户号无对应资产账户！", "警告", box::kIconWarning);
        return false;
    }

    // Keeps the counter's order and any duplicates. The edit is reached only on success, so a
    // failure leaves its list alone.
    QStringList accounts;
    for (const Row& row : answer)
        accounts.append(row.Text("fund_account"));
    edit.SetSubAccounts(accounts);
    return true;
}
