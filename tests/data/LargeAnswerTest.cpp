#include "support/Desk.h"

#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "data/ClsStkHolder.h"
#include "data/clsSecumAcct.h"

#include <QElapsedTimer>

#include <limits>

namespace {

constexpr int kRows = 10000;

class LargeAnswers : public FormTest {
protected:
    /// Has the function answer with so many copies of the first row of the table.
    void AnswerWithCopies(int functionNo, const QString& table, int rows)
    {
        counter.Answer(functionNo, counter.Sql(QString("WITH RECURSIVE copies(n) AS (SELECT 1 UNION ALL "
                                                       "SELECT n + 1 FROM copies WHERE n < :rows) "
                                                       "SELECT t.* FROM copies, (SELECT * FROM %1 LIMIT 1) t")
                                                   .arg(table),
                                               {{"rows", rows}}));
    }

    /// The milliseconds that the load of an answer of so many rows takes, the better of two, so that a moment
    /// of a busy machine does not count; it must load them all.
    qint64 Time(int functionNo, const QString& table, int rows, const std::function<int()>& load)
    {
        AnswerWithCopies(functionNo, table, rows);
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 2; ++run) {
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(load(), rows) << functionNo;
            best = std::min(best, timer.elapsed());
        }
        return best;
    }
};

TEST_F(LargeAnswers, LoadInTimeLinearInTheirSize)
{
    TProdArgList tas(form.Session());
    TProdCodeList products(form);
    TSecumAccountList secumAccounts(form.Session());
    TExchArgOf companies(form.Session(), false);
    TStkAccount openFundAccount(form.Session());
    TStkHolder holder(form.Session());

    struct Case {
        int functionNo;
        const char* table;
        std::function<int()> load;
    };
    const Case cases[] = {
        {161101, "product_tas", [&] { return tas.Load(' '), tas.Count(); }},
        {161103, "products", [&] { return products.Load(' ', " "), products.Count(); }},
        {159400, "secum_accounts",
         [&] {
             secumAccounts.Load({.fund_account = demo::kIndividual.account});
             return secumAccounts.Count();
         }},
        {113003, "fund_companies",
         [&] { return companies.LoadFundCompanies(), static_cast<int>(companies.Companies().size()); }},
        {151008, "open_fund_accounts",
         [&] {
             openFundAccount.Load(demo::kIndividual.account, "", "");
             return static_cast<int>(openFundAccount.Rows().size());
         }},
        {150050, "stock_holders",
         [&] {
             return holder.Query(demo::kIndividual.account, '1', "", ' ', " ", 0), holder.Accounts().Count();
         }},
    };
    for (const Case& c : cases) {
        const qint64 quarter = std::max<qint64>(Time(c.functionNo, c.table, kRows / 4, c.load), 1);
        const qint64 whole = Time(c.functionNo, c.table, kRows, c.load);
        // Four times the rows take about four times as long; a search through the rows would take sixteen.
        EXPECT_LT(whole, 8 * quarter) << c.functionNo << ": " << quarter << " ms, then " << whole << " ms";
        RecordProperty(std::to_string(c.functionNo), std::to_string(whole));
    }
}

} // namespace
