#include "standin/counter/Functions.h"

namespace standin {
namespace {

constexpr int kNoSuchAccount = 144001;
constexpr int kNoCodes = 150801;
constexpr int kNotAnEtfCode = 150802;
constexpr int kSignedAlready = 150803;
constexpr int kNotSigned = 150804;

/// The code of the agreement for all ETF codes of the exchange.
constexpr const char* kAllCodes = "!";

/// The codes of en_stock_code, which comes as the codes joined by commas.
QStringList CodesOf(const Call& call)
{
    QStringList codes = call.Text("en_stock_code").split(',', Qt::SkipEmptyParts);
    for (QString& code : codes)
        code = code.trimmed();
    codes.removeAll(QString());
    if (codes.isEmpty())
        throw Refusal{kNoCodes, "未指定证券代码"};
    return codes;
}

void RequireAccount(const Call& call)
{
    if (!call.Value(
                 "SELECT 1 FROM fund_accounts WHERE fund_account = :fund_account AND client_id = :client_id")
             .isValid())
        throw Refusal{kNoSuchAccount, "该客户没有此资产账号"};
}

bool IsSigned(const Call& call, const QString& code)
{
    return call
        .Value("SELECT 1 FROM etf_agreements WHERE fund_account = :fund_account AND "
               "exchange_type = :exchange_type AND stock_code = :code",
               {{"code", code}})
        .isValid();
}

/// 150875: an agreement for each code, all under one serial number; a code that is no ETF code of the
/// exchange, or that the account has signed already, refuses them all.
Table SignEtfAgreements(Call& call)
{
    RequireAccount(call);
    const QStringList codes = CodesOf(call);
    const int serial = call.NextSerialNo();
    for (const QString& code : codes) {
        if (code != kAllCodes &&
            !call.Value("SELECT 1 FROM etf_codes WHERE exchange_type = :exchange_type AND stock_code = :code",
                        {{"code", code}})
                 .isValid())
            throw Refusal{kNotAnEtfCode, code + "不是该交易类别的ETF代码"};
        if (IsSigned(call, code))
            throw Refusal{kSignedAlready, "客户已签署" + code + "的ETF协议"};
        call.Run(R"(
            INSERT INTO etf_agreements (fund_account, client_id, exchange_type, stock_code, sign_date, serial_no)
            SELECT :fund_account, :client_id, :exchange_type, :code, init_date, :serial FROM sys_args LIMIT 1)",
                 {{"code", code}, {"serial", serial}});
    }
    return Table::Of({{"serial_no", serial}});
}

/// The rows of the exchange of the request, in the order in which they were entered, found through the
/// table's index of exchanges without reading the other exchanges' rows; a blank exchange is every one.
Table OfExchange(const Call& call, const QString& columns, const QString& table)
{
    const QString filter = call.Text("exchange_type").isEmpty() ? "" : "WHERE exchange_type = :exchange_type";
    return call.Run(QString("SELECT %1 FROM %2 %3 ORDER BY rowid").arg(columns, table, filter));
}

/// 150876: the agreements of the codes end; a code that the account has not signed refuses them all.
Table CancelEtfAgreements(Call& call)
{
    RequireAccount(call);
    const QStringList codes = CodesOf(call);
    for (const QString& code : codes) {
        if (!call.Value(R"(
                DELETE FROM etf_agreements
                WHERE fund_account = :fund_account AND exchange_type = :exchange_type AND stock_code = :code
                RETURNING 1)",
                        {{"code", code}})
                 .isValid())
            throw Refusal{kNotSigned, "客户未签署" + code + "的ETF协议"};
    }
    return Table::Of({{"serial_no", call.NextSerialNo()}});
}

} // namespace

// A blank filter is none. Rows come in the order in which they were entered.
void ServeEtfAgreements(Counter& counter)
{
    counter.Serve(112028, [](Call& call) {
        return OfExchange(call, "exchange_type, stock_type, stock_code, stock_name", "stocks");
    });
    counter.Serve(112123, [](Call& call) {
        return OfExchange(call, "exchange_type, stock_code, stock_name", "etf_codes");
    });
    counter.Serve({
        {150877, R"(
            SELECT exchange_type, stock_code, client_id, fund_account, sign_date, serial_no FROM etf_agreements
            WHERE fund_account = :fund_account AND :exchange_type IN ('', exchange_type)
              AND :en_stock_code IN ('', stock_code)
            ORDER BY rowid)"},
    });
    counter.Serve(150875, SignEtfAgreements);
    counter.Serve(150876, CancelEtfAgreements);
}

} // namespace standin
