#include "support/Desk.h"

#include "data/ClsExchOf.h"

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kOpenFundHeader = "op_branch_no I=8, operator_no S18=8001, op_password S10=demo8001, "
                                        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, ";

/// The demo counter's named companies, before the numbered ones.
constexpr int kNamedCompanies = 3;
constexpr int kAllCompanies = kNamedCompanies + 320;

QStringList Items(const TZq08ComboBox& items)
{
    QStringList texts;
    for (int i = 0; i < items.count(); ++i)
        texts.append(items.itemText(i));
    return texts;
}

class FundCompanies : public FormTest {
protected:
    /// Built when the test has set up what the counter answers.
    TExchArgOf& Reference(bool skipConfig = false)
    {
        reference_ = std::make_unique<TExchArgOf>(form.Session(), skipConfig);
        return *reference_;
    }

    TZq08ComboBox items{nullptr};

private:
    std::unique_ptr<TExchArgOf> reference_;
};

TEST_F(FundCompanies, LoadsItsTablesWhenMadeAndCarriesNoUserType)
{
    TExchArgOf& reference = Reference();
    EXPECT_THAT(counter.Functions(), ElementsAre(113003, 113054, 113076));
    EXPECT_EQ(counter.Last(113003).Dump(),
              QString(kOpenFundHeader) + "function_id I=113003, menu_id I=621899, fund_company S4=");
    EXPECT_EQ(
        counter.Last(113054).Dump(),
        QString(kOpenFundHeader) +
            "menu_id I=621899, function_id I=113054, fund_company S4=, company_name S64=, ta_code S24=");
    EXPECT_EQ(
        counter.Last(113076).Dump(),
        QString(kOpenFundHeader) +
            "function_id I=113076, menu_id I=621899, fund_company S4=, fund_code S6=, fund_status S1=\\0");

    ASSERT_EQ(reference.OfstkConfig().Count(), 4);
    const TOfstkConfig& config = reference.OfstkConfig().At(3);
    EXPECT_EQ(config.fund_code, "980001");
    EXPECT_EQ(config.fund_status, '4');
    EXPECT_EQ(config.en_allow_busin, "024");

    // As the forms use it: the companies are asked for once more.
    reference.LoadFundCompanies();
    EXPECT_THAT(counter.Functions(), ElementsAre(113003, 113054, 113076, 113003));
    EXPECT_EQ(reference.Companies().size(), kAllCompanies);

    counter.ForgetRequests();
    Reference(true);
    EXPECT_THAT(counter.Functions(), ElementsAre(113003, 113054));
}

TEST_F(FundCompanies, TheTablesHoldEveryCompanyOfTheAnswer)
{
    TExchArgOf& reference = Reference();
    ASSERT_EQ(reference.Companies().size(), kAllCompanies);
    ASSERT_EQ(reference.CompanyTaCodes().size(), kAllCompanies);
    EXPECT_EQ(reference.Companies().back().fund_company, "420");
    EXPECT_EQ(reference.GetCompanyName("420"), "滨江第420基金管理有限公司");
    reference.FillCompanies(items);
    EXPECT_EQ(items.count(), kAllCompanies);
    EXPECT_THAT(Items(items).mid(0, kNamedCompanies),
                ElementsAre("01|青禾基金管理有限公司", "22|远岚基金管理有限公司", "98|鸿億基金管理有限公司"));

    const TExcharg1& company = reference.Companies().at(2);
    EXPECT_EQ(company.companysimple_name, "鸿億基金");
    EXPECT_EQ(company.agency_no, "098");
    EXPECT_EQ(company.account_len, 12);
    EXPECT_EQ(company.init_date, 20261229);
    EXPECT_EQ(company.dividend_flag, '1');
    EXPECT_EQ(company.address, "滨江市東城大道9号");
}

TEST_F(FundCompanies, BlanksAroundACodeMatterOnlyToFindCompanyName)
{
    TExchArgOf& reference = Reference();
    const TExcharg1* company = reference.GetFundCompany(" 22 ");
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->company_name, "远岚基金管理有限公司");
    EXPECT_EQ(reference.GetCompanyName(" 22 "), "远岚基金管理有限公司");
    EXPECT_EQ(reference.FindCompanyName(" 22 "), "");
    EXPECT_EQ(reference.FindCompanyName("22"), "远岚基金管理有限公司");

    EXPECT_EQ(reference.GetFundCompany("77"), nullptr);
    EXPECT_EQ(reference.GetCompanyName(" 77"), " 77");
    EXPECT_EQ(reference.FindCompanyName("77"), "");
}

TEST_F(FundCompanies, ACompanyWithoutCodeTakesAnEntryButGivesNoItem)
{
    counter.Sql(
        "UPDATE fund_companies SET fund_company = '', agency_no = '012345鸿億' WHERE fund_company = '98'");
    TExchArgOf& reference = Reference();
    EXPECT_EQ(reference.Companies().size(), kAllCompanies);
    reference.FillCompanies(items);
    EXPECT_EQ(items.count(), kAllCompanies - 1);
    // agency_no has room for nine bytes, and a character is never split.
    EXPECT_EQ(reference.Companies().at(2).agency_no, "012345鸿");
}

TEST_F(FundCompanies, AFailedReloadKeepsWhatWasLoaded)
{
    TExchArgOf& reference = Reference();
    clerk.Whenever(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(113003, Fault::CounterError);
    counter.Fail(113054, Fault::CounterError);
    counter.Fail(113076, Fault::CounterError);
    reference.LoadFundCompanies();
    reference.LoadCompanyTaCodes();
    reference.LoadOfstkConfig();
    EXPECT_EQ(reference.Companies().size(), kAllCompanies);
    EXPECT_EQ(reference.CompanyTaCodes().size(), kAllCompanies);
    EXPECT_EQ(reference.OfstkConfig().Count(), 4);

    counter.Sql("DELETE FROM open_fund_config");
    counter.Sql("DELETE FROM fund_companies WHERE length(fund_company) = 3");
    reference.LoadFundCompanies();
    reference.LoadOfstkConfig();
    EXPECT_EQ(reference.Companies().size(), kNamedCompanies);
    EXPECT_EQ(reference.GetFundCompany("420"), nullptr);
    EXPECT_EQ(reference.OfstkConfig().Count(), 0);
}

TEST_F(FundCompanies, AClientsCompaniesAreOneItemForEachAccount)
{
    TExchArgOf& reference = Reference();
    items.addItem("earlier");
    reference.FillClientCompanies(items, demo::kIndividual.account, " ", ' ', ' ');
    EXPECT_EQ(
        counter.Last(151008).Dump(),
        QString(kOpenFundHeader) +
            "menu_id I=621899, function_id I=151008, action_in I=99, branch_no I=0, stock_account S15=, "
            "fund_company S4=, fund_account S18=100001, id_kind S1= , id_no S32= ");
    EXPECT_THAT(Items(items),
                ElementsAre("22|远岚基金管理有限公司", "22|远岚基金管理有限公司", "01|青禾基金管理有限公司"));

    reference.FillClientCompanies(items, demo::kFrozen.account, " ", ' ', ' ');
    EXPECT_THAT(Items(items), ElementsAre("22|远岚基金管理有限公司"));
    reference.FillClientCompanies(items, demo::kFrozen.account, " ", ' ', '0');
    EXPECT_THAT(Items(items), IsEmpty());
}

TEST_F(FundCompanies, ACompanyUnknownToTheTaCodesIsShownByItsCode)
{
    counter.Sql("INSERT INTO open_fund_accounts (fund_company, stock_account, fund_account, holder_status) "
                "VALUES (' 77 ', '770000000001', :account, ' 0 '), ('', '000000000001', :account, '0')",
                {{"account", demo::kSecondAccount}});
    Reference().FillClientCompanies(items, demo::kSecondAccount, " ", ' ', '0');
    EXPECT_THAT(Items(items), ElementsAre("77|77"));
}

TEST_F(FundCompanies, AFailedClientQueryLeavesTheItems)
{
    TExchArgOf& reference = Reference();
    items.addItem("earlier");
    clerk.Expect("数据包发送失败").Dismiss();
    counter.Fail(151008, Fault::NotSent);
    reference.FillClientCompanies(items, demo::kIndividual.account, " ", ' ', ' ');
    EXPECT_THAT(Items(items), ElementsAre("earlier"));

    reference.FillClientCompanies(items, demo::kVisitor.account, " ", ' ', ' ');
    EXPECT_THAT(Items(items), IsEmpty());
}

} // namespace
