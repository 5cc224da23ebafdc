#include "support/Desk.h"
#include "support/Session.h"

#include "data/ClsSysConfig.h"
#include "data/ClsSysarg.h"
#include "tools/Tools.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kConfigNo = 4711;
constexpr int kVisitorBranch = 9;

standin::Table ConfigRows(const QList<std::pair<int, QString>>& branchesAndChars)
{
    standin::Table table{.columns = {"branch_no", "char_config", "int_config", "str_config"}};
    for (const auto& [branch, character] : branchesAndChars)
        table.rows.append({branch, character, 0, ""});
    return table;
}

class SysConfig : public FormTest {
protected:
    TSysConfigList config{form.Session()};
};

TEST_F(SysConfig, AsksForOneNumberOfTheOperatorsBranch)
{
    char value = 'x';
    EXPECT_TRUE(config.GetCharConfig(1100, value));
    EXPECT_EQ(value, '1');
    EXPECT_EQ(counter.Last(110006).Dump(),
              "op_branch_no I=8, operator_no S18=8001, op_password S10=demo8001, "
              "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=110006, branch_no I=8, "
              "config_no I=1100, company_type S1=0");
}

TEST_F(SysConfig, TheBranchsOwnRowHoldsOverTheCompanysAndNothingIsKept)
{
    char value = '\0';
    ASSERT_TRUE(config.GetCharConfig(1113, value, kVisitorBranch));
    EXPECT_EQ(value, '1');
    ASSERT_TRUE(config.GetCharConfig(1113, value));
    EXPECT_EQ(value, '0');

    counter.Sql("UPDATE sys_config SET char_config = '1' WHERE config_no = 1113");
    ASSERT_TRUE(config.GetCharConfig(1113, value));
    EXPECT_EQ(value, '1');
    EXPECT_EQ(counter.Requests(110006).size(), 3);
}

TEST_F(SysConfig, ReadsIntegersAndTexts)
{
    counter.Sql("INSERT INTO sys_config (config_no, branch_no, int_config, str_config) VALUES "
                "(:no, 8, 11, '王珅|GS')",
                {{"no", kConfigNo}});
    int number = 0;
    QString text;
    EXPECT_TRUE(config.GetIntConfig(kConfigNo, number));
    EXPECT_TRUE(config.GetStrConfig(kConfigNo, text));
    EXPECT_EQ(number, 11);
    EXPECT_EQ(text, "王珅|GS");

    EXPECT_EQ(config.GetAccountPadLength(), 0);
    counter.Sql("INSERT INTO sys_config (config_no, branch_no, int_config) VALUES (1129, 0, 10)");
    EXPECT_EQ(config.GetAccountPadLength(), 10);
}

TEST_F(SysConfig, TheLongTermCheckAsksWithoutCompanyType)
{
    TSysConfigList withoutCompany(form.Session(), TSysConfigList::CompanyTypeField::Omitted);
    char mode = '\0';
    EXPECT_TRUE(withoutCompany.GetCharConfig(5185, mode));
    EXPECT_EQ(mode, '1');
    EXPECT_EQ(counter.Last(110006).Layout(),
              "op_branch_no I, operator_no S18, op_password S10, op_station S64, op_entrust_way S1, "
              "function_id I, branch_no I, config_no I");
}

/// Configuration values of the counter's answer alone.
class ConfigAnswers : public SessionTest {
protected:
    ConfigAnswers() { counter.Answer(110006, ConfigRows({})); }

    TSysConfigList config{session};
};

TEST_F(ConfigAnswers, ChoosesAmongTheRowsOfAnAnswer)
{
    struct Case {
        QList<std::pair<int, QString>> rows;
        bool found;
        char value;
    };
    const Case cases[] = {
        {{{9, "a"}}, true, 'a'},                     // a single row holds whatever its branch
        {{{8, "a"}, {9, "b"}, {8, "c"}}, true, 'c'}, // the last row of the branch wins
        {{{9, "a"}, {12, "b"}}, false, '-'},         // several rows, none of the branch
        {{{0, "a"}, {12, "b"}}, false, '-'},         // branch 0 of the request is the operator's, not row 0
        {{{8, ""}}, true, '\0'},                     // an empty character
        {{}, false, '-'},
    };
    for (const Case& c : cases) {
        counter.Answer(110006, ConfigRows(c.rows));
        char value = '-';
        EXPECT_EQ(config.GetCharConfig(kConfigNo, value), c.found) << c.rows.size();
        EXPECT_EQ(value, c.value) << c.rows.size();
    }
}

TEST_F(ConfigAnswers, AFailedRequestIsShownAndLeavesTheCallersDefault)
{
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(110006, Fault::CounterError);
    QString text = "GS";
    EXPECT_FALSE(config.GetStrConfig(2073, text));
    EXPECT_EQ(text, "GS");

    char value = '0';
    EXPECT_FALSE(config.GetCharConfig(kConfigNo, value));
    EXPECT_EQ(value, '0');
}

TEST_F(FormTest, SystemArgumentsKeepTheBusinessDateOnceKnown)
{
    TSysArg args(form.Session());
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(110002, Fault::CounterError);
    EXPECT_EQ(args.GetInitDate(), 0);

    counter.Sql("UPDATE sys_args SET company_name = :name", {{"name", QString(40, u'珅')}});
    // The counter's business date is today.
    EXPECT_EQ(args.GetInitDate(), GetCurrDate());
    EXPECT_EQ(args.GetInitDate(), GetCurrDate());
    EXPECT_EQ(counter.Requests(110002).size(), 2);
    EXPECT_EQ(
        counter.Last(110002).Dump(),
        "op_branch_no I=8, operator_no S32=8001, op_password S32=demo8001, op_station S32=02-00-5E-10-00-08, "
        "op_entrust_way S1=4, function_id I=110002");

    const TSysArgInfo& info = args.Load();
    EXPECT_EQ(info.company_name, QString(32, u'珅')); // cut at a character, within 64 bytes
    EXPECT_EQ(info.branch_name, "滨江路营业部");
    EXPECT_EQ(info.sys_status, '0');
    EXPECT_EQ(info.counter_type, '1');

    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(110002, Fault::CounterError);
    EXPECT_EQ(args.Load().company_name, "");
    EXPECT_EQ(args.GetInitDate(), GetCurrDate());
}

} // namespace
