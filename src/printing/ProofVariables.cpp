/*
 * Fills the voucher variables that the proofs have in common. BeginProofVariables has to run
 * before SetOperationVariables: it empties the engine and stamps the header with the operator,
 * whose number the second call then prints. Both write to the caller's header as well as to the
 * engine. Numbers that were never set print as 0, while dates that were never set print as
 * nothing.
 */
#include "printing/ProofVariables.h"

#include "counter/CommonInfo.h"
#include "formats/Text.h"
#include "printing/Autoprt.h"
#include "tools/Tools.h"

#include <QLocale>

namespace {

QChar DateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The first separator in the system's short format is taken, so "dd.MM.yy" gives a dot; a
    // format with none of the three gives a slash.
    const auto found =
        std::find_if(format.begin(), format.end(), [](QChar c) { return QString("/-.").contains(c); });
    return found != format.end() ? *found : QChar('/');
}

} // namespace

QString ProofDate(int date)
{
    if (date == 0)
        return {};
    // The padding keeps year, month and day at fixed positions for the cuts below.
    const QString digits = QString::number(date).rightJustified(8, '0');
    const QChar separator = DateSeparator();
    return digits.left(4) + separator + digits.mid(4, 2) + separator + digits.mid(6, 2);
}

QString ProofTime(int time)
{
    // 90507 is padded to "090507" and becomes "09:05:07". 0 would print as midnight, so callers
    // test for it first.
    const QString digits = QString::number(time).rightJustified(6, '0');
    return digits.left(2) + ':' + digits.mid(2, 2) + ':' + digits.mid(4, 2);
}

void BeginProofVariables(TAutoPrt& engine, const TRCommonInfo& context, TProofHeader& header)
{
    header.operator_no = context.OperCode;
    header.local_date = GetCurrDate();
    header.local_time = GetCurrTime();
    const auto set = [&](const char* name, const QString& value) { engine.SetValue(name, value); };
    // Must stay ahead of the first set, or the values set here would be lost.
    engine.ClearValue({});

    const QString date = header.local_date == 0
                             ? QString()
                             : ProofDate(header.curr_date != 0 ? header.curr_date : GetCurrDate());
    set("date", date);
    set("today", date);
    if (header.local_time != 0) {
        // Without a counter time, a local 93000 gives "09:30:00" here, while curr_time below stays
        // empty and so shows that the counter gave none.
        const QString time = ProofTime(header.curr_time != 0 ? header.curr_time : header.local_time);
        set("time", time);
        set("current_time", time);
    }
    set("curr_date", ProofDate(header.curr_date));
    set("curr_time", header.curr_time == 0 ? QString() : ProofTime(header.curr_time));
    set("init_date", ProofDate(header.init_date));
}

void SetOperationVariables(TAutoPrt& engine, const TDictionaryService& dictionary, TProofHeader& header)
{
    const auto set = [&](const char* name, const QString& value) { engine.SetValue(name, value); };
    const auto number = [&](const char* name, int value) { set(name, QString::number(value)); };

    number("serial_no", header.serial_no);
    number("op_branch_no", header.op_branch_no);
    set("op_branch_name", dictionary.GetCaptionOfInt("op_branch_no", header.op_branch_no));
    number("branch_no", header.branch_no);
    // Kept in the header so that the proof's data holds the name that was printed.
    header.branch_name = dictionary.GetCaptionOfInt("branch_no", header.branch_no);
    set("branch_name", header.branch_name);
    set("operator_no", header.operator_no);
    set("op_station", header.op_station);
    set("op_entrust_way", Trim(dictionary.GetCaptions("entrust_way", header.op_entrust_way)));
    number("business_flag", header.business_flag);
    set("fund_account", header.fund_account);
    set("client_name", header.client_name);
    set("client_id", header.client_id);
    set("id_kind", dictionary.GetCaption("id_kind", header.id_kind));
    set("id_no", header.id_no);
    set("client_status", dictionary.GetCaption("client_status", header.client_status));
}
