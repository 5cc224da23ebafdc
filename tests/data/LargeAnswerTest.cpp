#include "support/Desk.h"

#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "data/ClsStkHolder.h"
#include "data/clsSecumAcct.h"

#include <cstdint>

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

    /// The work that the load of an answer of so many rows does: the reads of the answer and the items that
    /// the lists visit. It must load them all.
    std::int64_t Work(int functionNo, const QString& table, int rows, const std::function<int()>& load)
    {
        AnswerWithCopies(functionNo, table, rows);
        const std::int64_t before = Done();
        EXPECT_EQ(load(), rows) << functionNo;
        return Done() - before;
    }

private:
    std::int64_t Done()
    {
        return desktop.Pool().Reads() + TSafeList<TProdArg>::Visits() + TSafeList<TProdCode>::Visits() +
               TSafeList<TSecumAccount>::Visits() + TSafeList<TOfstkConfig>::Visits() +
               TSafeList<TStkAccountRec>::Visits();
    }
};

TEST_F(LargeAnswers, LoadWithWorkLinearInTheirSize)
{
    TProdArgList tas(form.Session());
    TProdCodeList products(form.Session());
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
        const std::int64_t quarter = Work(c.functionNo, c.table, kRows / 4, c.load);
        const std::int64_t whole = Work(c.functionNo, c.table, kRows, c.load);
        ExpectWorkLinear(quarter, whole, kRows / 4, std::to_string(c.functionNo));
        RecordProperty(std::to_string(c.functionNo), std::to_string(whole));
    }
}

} // namespace
