/*
 * Tests the lists behind the ETF forms directly: TEtfCodeList holds either the codes of an
 * exchange or those a client has signed, and TStockList supplies the names. A query sends one
 * request and replaces what the list held, so a lookup speaks for the latest query only. After a
 * failed query the list must be empty, never left with earlier rows. The last test joins the lists
 * in the way the signing form does and measures the work.
 */
#include "agreements/ClsEtfCode.h"
#include "support/Desk.h"

#include <cstdint>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// In the demo data: Shanghai gives its ETF codes with names, Shenzhen without; kIndividual has signed two
// Shanghai codes, one of them no longer an ETF code, and all of Shenzhen.
constexpr const char* kShanghai = "1";
constexpr const char* kShenzhen = "2";

// Gives exchange:code:name for each entry, so a code without a name ends in a colon, as in
// 2:159901:.
QStringList CodesOf(const TEtfCodeList& list)
{
    QStringList codes;
    for (const TEtfCode& code : list)
        codes.append(code.exchange_type + ':' + code.stock_code + ':' + code.stock_name);
    return codes;
}

class EtfCodes : public FormTest {
protected:
    // Both lists work over the session of the form, which the base class has set up before these
    // members are built.
    TStockList stocks{form.Session()};
    TEtfCodeList codes{form.Session()};
};

TEST_F(EtfCodes, StocksOfAnExchangeComeInOrderAndAreFoundByCode)
{
    stocks.Query(kShenzhen);
    EXPECT_EQ(
        counter.Last(112028).Dump(),
        "op_branch_no I=8, operator_no S18=8001, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=112028, menu_id I=621899, "
        "exchange_type S4=2");
    ASSERT_EQ(stocks.Count(), 5);
    const TStock& second = stocks.At(1);
    EXPECT_EQ(second.exchange_type, '2');
    EXPECT_EQ(second.stock_type, "T");
    EXPECT_EQ(second.stock_code, "159901");
    EXPECT_EQ(second.stock_name, "远岚深证100ETF");

    // The blanks around the code asked for are ignored. An unknown code gives an empty list, so
    // first() may only be used after the size has been checked, as here.
    ASSERT_EQ(stocks.WithCode(" 159915 ").size(), 1);
    EXPECT_EQ(stocks.WithCode("159915").first()->stock_name, "青禾创业板ETF");
    EXPECT_THAT(stocks.WithCode("159949"), IsEmpty());
    EXPECT_THAT(stocks.WithCode("510050"), IsEmpty()) << "a stock of the other exchange";
}

TEST_F(EtfCodes, TheCodesOfAnExchangeAreAskedForOnTheBusinessDate)
{
    EXPECT_TRUE(codes.QueryByExchange(kShanghai));
    const SentRequest sent = counter.Last(112123);
    EXPECT_EQ(sent.Dump(),
              "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
              "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, "
              "function_id I=112123, branch_no I=8, audit_action S1, init_date I=" +
                  QDate::currentDate().toString("yyyyMMdd") + ", exchange_type S4=1, action_in I=99");
    EXPECT_EQ(sent.timeout, 5000);
    EXPECT_THAT(CodesOf(codes),
                ElementsAre("1:510050:青禾上证50ETF", "1:510300:远岚沪深300ETF", "1:512880:青禾证券ETF"));

    // The second query on the same list: the Shanghai codes are gone, not added to.
    EXPECT_TRUE(codes.QueryByExchange(kShenzhen));
    EXPECT_THAT(CodesOf(codes), ElementsAre("2:159901:", "2:159915:", "2:159919:", "2:159949:"));

    // An exchange without codes still counts as a successful query; only the list tells that there
    // are none.
    EXPECT_TRUE(codes.QueryByExchange("3")) << "an exchange without ETF codes";
    EXPECT_TRUE(codes.IsEmpty());
}

TEST_F(EtfCodes, TheSignedCodesAreTheClientsOnThatExchange)
{
    EXPECT_TRUE(codes.QuerySigned(demo::kIndividual.account, kShanghai));
    EXPECT_EQ(
        counter.Last(150877).Dump(),
        "op_branch_no I=8, operator_no S18=8001, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=150877, menu_id I=621899, "
        "exchange_type S4=1, en_stock_code S2000= , fund_account S18=100001");
    EXPECT_THAT(CodesOf(codes), ElementsAre("1:510300:", "1:510990:"));
    EXPECT_FALSE(codes.Contains(TEtfCodeList::kAllCodes));

    EXPECT_TRUE(codes.QuerySigned(demo::kIndividual.account, kShenzhen));
    EXPECT_TRUE(codes.Contains(TEtfCodeList::kAllCodes));

    // Here no rows means false, other than with QueryByExchange. The list is emptied too, so the !
    // found just before is no longer in it.
    EXPECT_FALSE(codes.QuerySigned(demo::kInstitution.account, kShanghai));
    EXPECT_TRUE(codes.IsEmpty());
}

TEST_F(EtfCodes, ACodeIsComparedWithoutTheBlanksAroundWhatIsAskedForButAsItWasAnswered)
{
    // The first row has a blank after the exchange and after the code, and the third has a small
    // letter. The cases below depend on both being kept as answered.
    counter.Answer(150877, {.columns = {"exchange_type", "stock_code"},
                            .rows = {{"1 ", "510050 "}, {"1", "510300"}, {"1", "a510"}}});
    ASSERT_TRUE(codes.QuerySigned(demo::kIndividual.account, kShanghai));

    const std::pair<const char*, bool> cases[] = {
        {"510300", true}, {" 510300 ", true}, {"510050", false}, {"510050 ", false}, {"A510", false},
    };
    // Contains trims its argument but not the stored code. "510050 " is cut to 510050, which does
    // not equal the stored "510050 ", so even the exact answered text is not found. Case counts as
    // well: A510 does not match a510.
    for (const auto& [code, contained] : cases)
        EXPECT_EQ(codes.Contains(code), contained) << '"' << code << '"';

    // Finding one for an exchange takes both sides without their blanks.
    ASSERT_TRUE(codes.Find(" 1", "510050"));
    EXPECT_EQ(codes.Find("1", "510050 ")->stock_code, "510050 ");
    // Find points to the entry inside the list, not to a copy, and gives null when the exchange or
    // the code does not match.
    EXPECT_EQ(codes.Find("1", "510300"), &codes.Get(1));
    EXPECT_FALSE(codes.Find("2", "510300"));
}

TEST_F(EtfCodes, AFailedQueryShowsWhyAndLeavesTheListEmpty)
{
    struct Case {
        int functionNo;
        Fault fault;
        const char* shown;
        /// Whether the query says it has found codes; whether anything of them is left.
        std::function<bool()> query;
        std::function<bool()> anyLeft;
    };
    // Asks in three ways, so that codes left behind in a lookup are noticed even when the list
    // itself is empty.
    const auto anyCode = [&] {
        return !codes.IsEmpty() || codes.Contains("510300") || codes.Find("1", "510300");
    };
    const Case cases[] = {
        {112123, Fault::CounterError, CounterProbe::kInjectedText,
         [&] { return codes.QueryByExchange(kShanghai); }, anyCode},
        {150877, Fault::NotSent, "数据包发送失败",
         [&] { return codes.QuerySigned(demo::kIndividual.account, kShanghai); }, anyCode},
        {112028, Fault::Unanswered, "数据包接收失败",
         [&] { return stocks.Query(kShanghai), !stocks.IsEmpty(); },
         [&] { return !stocks.IsEmpty() || !stocks.WithCode("510300").isEmpty(); }},
    };
    // Each query must succeed first, so that there is something to lose. Only then is the fault
    // set and the same query run again; a list that kept its old rows would still answer.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.query());
        ASSERT_TRUE(c.anyLeft());
        counter.Fail(c.functionNo, c.fault);
        clerk.Expect(c.shown).Dismiss();
        EXPECT_FALSE(c.query()) << c.functionNo;
        EXPECT_FALSE(c.anyLeft()) << c.functionNo;
    }
}

TEST_F(EtfCodes, NamesForTheCodesAreFoundWithWorkLinearInCodesAndStocks)
{
    // The check combo of the signing form, filled as it fills it when the codes come without names. Its work
    // is the reads of the answers and the items that the lists visit, which a busy machine does not change.
    const auto workFor = [&](int codeCount) {
        standin::Table etfCodes{.columns = {"exchange_type", "stock_code", "stock_name"}};
        standin::Table stockRows{.columns = {"exchange_type", "stock_type", "stock_code", "stock_name"}};
        // For 250 codes this makes 2500 stocks, 100000 to 102499, with each one ending in 0 also
        // an ETF code.
        for (int i = 0; i < 10 * codeCount; ++i) {
            const QString code = QString::number(100000 + i);
            if (i % 10 == 0)
                etfCodes.rows.append({kShenzhen, code, ""});
            stockRows.rows.append({kShenzhen, "T", code, "基金" + code});
        }
        // Answers set here replace the demo data for both functions, so the sizes are exactly
        // those of the loop above.
        counter.Answer(112123, etfCodes);
        counter.Answer(112028, stockRows);

        const auto done = [&] {
            return desktop.Pool().Reads() + TSafeList<TEtfCode>::Visits() + TSafeList<TStock>::Visits();
        };
        // Taken after the tables are built, so only the three queries and the joining of their
        // results are counted.
        const std::int64_t before = done();
        TEtfCodeList signedCodes(form.Session());
        signedCodes.QuerySigned(demo::kIndividual.account, kShenzhen);
        codes.QueryByExchange(kShenzhen);
        stocks.Query(kShenzhen);
        QStringList items;
        for (const TEtfCode& code : codes) {
            // On Shenzhen this client has signed only !, which is no single code. Nothing is
            // skipped, and the item count must equal codeCount.
            if (signedCodes.Contains(code.stock_code))
                continue;
            // This lookup runs once for each code. If it went through all the stocks, fourfold
            // input would cost sixteenfold work and the check below would fail.
            for (const TStock* stock : stocks.WithCode(code.stock_code))
                items.append(code.stock_code + '|' + stock->stock_name);
        }
        EXPECT_EQ(items.size(), codeCount);
        return done() - before;
    };
    const std::int64_t small = workFor(250);
    const std::int64_t large = workFor(1000);
    ExpectWorkLinear(small, large, 2500, "stocks of 250 codes");
    RecordProperty("work_for_250_codes_and_2500_stocks", std::to_string(small));
    RecordProperty("work_for_1000_codes_and_10000_stocks", std::to_string(large));
}

} // namespace
