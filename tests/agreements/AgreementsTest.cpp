#include "agreements/AgreementClientForm.h"
#include "agreements/ClsAgree.h"
#include "controls/ListView.h"
#include "support/Desk.h"
#include "support/Records.h"
#include "tools/Tools.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kSign = 148202;
constexpr int kQuery = 148203;
constexpr int kCorrect = 148204;
constexpr int kCancel = 148205;
constexpr int kReview = 121000;
constexpr int kNoSuchAgreement = 145090;

class Agreements : public FormTest {
protected:
    /// Loads the first page of kIndividual's agreements.
    bool LoadFirstPage(char signStatus = ' ', const QString& subType = {})
    {
        return list.Load({.client_id = demo::kIndividual.id,
                          .fund_account = demo::kIndividual.account,
                          .sign_status = signStatus,
                          .position_str = " ",
                          .agree_sub_type = subType});
    }

    bool LoadNextPage()
    {
        return list.Load({.client_id = demo::kIndividual.id,
                          .fund_account = demo::kIndividual.account,
                          .position_str = list.Position(),
                          .next_page = true});
    }

    /// Further signed agreements of kIndividual's first account.
    void AddAgreements(int count)
    {
        counter.Sql(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)
            INSERT INTO agreements (agreement_id, client_id, fund_account, acct_exch_type, agree_model_no,
                                    agree_type, sign_date, init_date, branch_no)
            SELECT printf('20261220%08d', i), '80001', '100001', 'Z01', '2026120500000008', '3', 20261220,
                   20261220, 8
            FROM n)",
                    {{"count", count}});
    }

    QString Stored(const QString& column, const QString& agreementId)
    {
        return counter
            .Column(QString("SELECT %1 FROM agreements WHERE agreement_id = :id").arg(column),
                    {{"id", agreementId}})
            .value(0);
    }

    TAgreementList list{form.Session()};
};

TEST_F(Agreements, SigningRecordsTheAgreementAndKeepsItsSerialNumber)
{
    clerk.Expect("电子协议已签署成功!").Dismiss();
    ASSERT_EQ(list.AddAndSign(SignatureAgreement(form.Session()), "签署协议：电子签名约定书"), 0);

    ASSERT_EQ(list.Count(), 1);
    const TAgreement& signed_ = list.GetAgreement(0);
    const QStringList journal = counter.Column(
        "SELECT serial_no || ' ' || business_flag || ' ' || agreement_id FROM agreement_journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0].section(' ', 0, 0).toInt(), signed_.serial_no);
    EXPECT_GT(signed_.serial_no, 0);
    const QString agreementId = journal[0].section(' ', 2);
    EXPECT_EQ(journal[0].section(' ', 1, 1), "1507");
    EXPECT_EQ(signed_.op_remark, "电子协议" + agreementId + "签署");

    EXPECT_EQ(
        counter.Last(kSign).Values(kSignFields),
        "client_id=80001, fund_account=100001, sdc_account=100001, acct_exch_type=Z01, prod_code=, "
        "agree_type=3, agree_sub_type=, trans_account=, agency_no=, remark=珅字号备注, sub_risk_flag=a, "
        "risk_level=3, csfc_begin_date=20261229, csfc_end_date=20271229, "
        "agree_model_no=2026120500000008, prodta_no=");
    // Only the review sees the operation text.
    EXPECT_EQ(counter.Last(kReview).Text("op_content"), "签署协议：电子签名约定书");
    EXPECT_EQ(Stored("sign_status || csfc_end_date || remark", agreementId), "020271229珅字号备注");
}

TEST_F(Agreements, ARefusedSigningIsReturnedAndLeavesTheUnsignedAgreementListed)
{
    TAgreement agreement = SignatureAgreement(form.Session());
    agreement.agree_model_no = demo::kInactiveTemplate;
    clerk.Expect("145083").Dismiss();
    EXPECT_EQ(list.AddAndSign(agreement, "签署"), 145083);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetAgreement(0).serial_no, 0);

    // Another client's fund account is never signed for.
    agreement = SignatureAgreement(form.Session());
    agreement.fund_account = demo::kInstitution.account;
    clerk.Expect("144001").Dismiss();
    EXPECT_NE(list.AddAndSign(agreement, "签署"), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THAT(counter.Column("SELECT agreement_id FROM agreements WHERE fund_account = '100003'"),
                IsEmpty());
    EXPECT_THAT(counter.Column("SELECT serial_no FROM agreement_journal"), IsEmpty());
}

TEST_F(Agreements, ListsAClientsAgreementsWithTheirValues)
{
    ASSERT_TRUE(LoadFirstPage());
    ASSERT_EQ(list.Count(), 2);
    const TAgreement& first = list.GetAgreement(0);
    EXPECT_EQ(first.agreement_id, demo::kSignedAgreement);
    EXPECT_EQ(first.sign_status, '0');
    EXPECT_EQ(first.agree_type, '3');
    EXPECT_EQ(first.sub_risk_flag, 'a');
    EXPECT_EQ(first.csfc_end_date, 20271210);
    EXPECT_EQ(first.sign_date, 20261210);
    EXPECT_EQ(first.branch_no, 8);
    EXPECT_EQ(first.remark, "柜台签署");
    EXPECT_EQ(list.GetAgreement(1).prod_code, "510300");
    EXPECT_EQ(list.GetAgreement(1).sign_status, '1');
    EXPECT_TRUE(list.IsLastPage());
    EXPECT_EQ(counter.Last(kQuery).Values(kAgreementQueryFields),
              "menu_id=621899, action_in, agreement_id=, client_id=80001, fund_account=100001, sdc_account=, "
              "agree_model_no=, "
              "acct_exch_type=, agree_type= , begin_date=0, end_date=0, sign_status= , position_str= , "
              "request_num=100, en_branch_no=, init_date, serial_no");

    // The sub-type does not reach the counter.
    ASSERT_TRUE(LoadFirstPage('0', "03"));
    EXPECT_EQ(list.Count(), 1);

    counter.Sql("UPDATE agreements SET sign_status = '1'");
    EXPECT_FALSE(LoadFirstPage('0'));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.IsLastPage());
}

TEST_F(Agreements, PagesFollowEachOtherUntilAShortOne)
{
    AddAgreements(198); // with the two of the demo: 100, 100, 0
    ASSERT_TRUE(LoadFirstPage());
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.GetAgreement(0).agreement_id, demo::kSignedAgreement);
    EXPECT_FALSE(list.IsLastPage());

    ASSERT_TRUE(LoadNextPage());
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.GetAgreement(99).agreement_id, "2026122000000198");
    EXPECT_FALSE(list.IsLastPage()); // a full page may still be the last

    // A failed page keeps the paging.
    const QString position = list.Position();
    counter.Fail(kQuery, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    EXPECT_FALSE(LoadNextPage());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.IsLastPage());
    EXPECT_EQ(list.Position(), position);

    EXPECT_FALSE(LoadNextPage());
    EXPECT_TRUE(list.IsLastPage());

    counter.ForgetRequests();
    EXPECT_FALSE(LoadNextPage());
    EXPECT_THAT(counter.Requests(kQuery), IsEmpty());

    // A first page starts again.
    ASSERT_TRUE(LoadFirstPage());
    EXPECT_EQ(list.Count(), 100);
    EXPECT_FALSE(list.IsLastPage());
}

TEST_F(Agreements, NinetyNineRowsAreTheLastPage)
{
    AddAgreements(97);
    ASSERT_TRUE(LoadFirstPage());
    EXPECT_EQ(list.Count(), 99);
    EXPECT_TRUE(list.IsLastPage());
}

TEST_F(Agreements, CorrectionAndCancellationChangeOnlyASignedAgreementOfTheClient)
{
    ASSERT_TRUE(LoadFirstPage('0'));
    TAgreement& agreement = list.GetAgreement(0);
    const auto refused = [&](const std::function<void(TAgreement&)>& change) {
        TAgreement other = agreement;
        change(other);
        other.remark = "不应记录";
        clerk.Expect(QString::number(kNoSuchAgreement)).Dismiss();
        clerk.Expect(QString::number(kNoSuchAgreement)).Dismiss();
        EXPECT_EQ(other.Correct("补签"), kNoSuchAgreement);
        EXPECT_EQ(other.Cancel("取消"), kNoSuchAgreement);
    };
    refused([](TAgreement& a) { a.agreement_id = "2026999900000000"; });
    refused([](TAgreement& a) { a.client_id = demo::kInstitution.id; });
    refused([](TAgreement& a) { a.fund_account = demo::kSecondAccount; });
    refused([](TAgreement& a) { a.agreement_id = demo::kCancelledAgreement; });

    agreement.csfc_begin_date = 20270101;
    agreement.csfc_end_date = 20280101;
    agreement.risk_level = 4;
    agreement.sub_risk_flag = 'b';
    agreement.remark = "补签";
    clerk.Expect("电子协议补签成功!").Dismiss();
    ASSERT_EQ(agreement.Correct("补签协议"), 0);
    EXPECT_EQ(Stored("csfc_begin_date || csfc_end_date || risk_level || sub_risk_flag || remark",
                     demo::kSignedAgreement),
              "20270101202801014b补签");
    EXPECT_EQ(counter.Last(kCorrect).Values({"agreement_id", "sub_risk_flag", "risk_level", "csfc_begin_date",
                                             "csfc_end_date", "remark"}),
              "agreement_id=" + QString(demo::kSignedAgreement) +
                  ", sub_risk_flag=b, risk_level=4, csfc_begin_date=20270101, csfc_end_date=20280101, "
                  "remark=补签");
    const int corrected = agreement.serial_no;

    agreement.remark = "客户要求取消";
    clerk.Expect("电子协议已取消成功!").Dismiss();
    ASSERT_EQ(agreement.Cancel("取消协议"), 0);
    EXPECT_GT(agreement.serial_no, corrected);
    EXPECT_EQ(Stored("sign_status || remark", demo::kSignedAgreement), "1客户要求取消");
    EXPECT_EQ(counter.Last(kReview).Text("op_content"), "取消协议");
    refused([](TAgreement&) {});

    EXPECT_THAT(counter.Column("SELECT remark FROM agreements WHERE remark = '不应记录'"), IsEmpty());
    EXPECT_THAT(counter.Column("SELECT business_flag FROM agreement_journal ORDER BY serial_no"),
                ElementsAre("1508", "1509"));
}

TEST_F(Agreements, AValueNotOfItsKindIsTheCountersErrorAndKeepsNothingOfTheAnswer)
{
    AddAgreements(3);
    ASSERT_TRUE(LoadFirstPage());
    counter.Sql("UPDATE agreements SET risk_level = 'zz' WHERE agreement_id = :id",
                {{"id", demo::kSignedAgreement}});
    clerk.Expect("功能148203的应答字段risk_level的值“zz”不是有效的整数").Dismiss();
    EXPECT_FALSE(LoadFirstPage());
    EXPECT_TRUE(list.IsEmpty());

    // The counter signed, but its answer cannot be read: no success is told.
    counter.Answer(kSign, standin::Table::Of({{"serial_no", "99999999999"}, {"op_remark", "签署"}}));
    clerk.Expect("功能148202的应答字段serial_no的值“99999999999”不是有效的整数").Dismiss();
    EXPECT_EQ(list.AddAndSign(SignatureAgreement(form.Session()), "签署"), kAnswerUnreadable);
    EXPECT_EQ(list.GetAgreement(0).serial_no, 0);
    EXPECT_EQ(list.GetAgreement(0).op_remark, "");
}

TEST_F(Agreements, AnOperationAcceptedWithoutARowIsToldSoAndKeepsNoEarlierSerialNumber)
{
    ASSERT_TRUE(LoadFirstPage('0'));
    TAgreement& agreement = list.GetAgreement(0);
    clerk.Expect("电子协议补签成功!").Dismiss();
    ASSERT_EQ(agreement.Correct("补签"), 0);
    ASSERT_GT(agreement.serial_no, 0);

    counter.Withhold(148205);
    clerk.Expect("电子协议已取消，柜台未返回流水号，不打印凭证！").Dismiss();
    EXPECT_EQ(agreement.Cancel("取消"), 0);
    EXPECT_EQ(agreement.serial_no, 0);
    EXPECT_EQ(agreement.op_remark, "");
    EXPECT_EQ(Stored("sign_status", demo::kSignedAgreement), "1");
}

TEST_F(Agreements, TheSignedAgreementsOfAnAccountAreListedOneRowEach)
{
    AddAgreements(120);
    ASSERT_TRUE(list.LoadSigned(demo::kIndividual.id, demo::kIndividual.account));
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.GetAgreement(0).agreement_id, demo::kSignedAgreement);
    EXPECT_EQ(
        counter.Last(kQuery).Values({"agree_type", "begin_date", "end_date", "sign_status", "position_str"}),
        "agree_type= , begin_date=0, end_date=29999999, sign_status=0, position_str= ");

    TZq08ListView view(nullptr);
    const AgreementColumn columns[] = {
        {"签署日期", 80, [](const TAgreement& a) { return QString::number(a.sign_date); }},
        {"备注", 120, [](const TAgreement& a) { return a.remark; }},
    };
    FillAgreementList(view, list, columns);
    FillAgreementList(view, list, columns);
    ASSERT_EQ(view.topLevelItemCount(), 100);
    EXPECT_EQ(view.headerItem()->text(0), "协议编号");
    EXPECT_EQ(view.headerItem()->text(2), "备注");
    const QTreeWidgetItem* first = view.topLevelItem(0);
    EXPECT_EQ(QStringList({first->text(0), first->text(1), first->text(2)}),
              QStringList({demo::kSignedAgreement, "20261210", "柜台签署"}));
    view.setCurrentItem(view.topLevelItem(1));
    EXPECT_EQ(view.SelectedObject<TAgreement>(), &list.GetAgreement(1));
}

TEST_F(Agreements, TheJournalGivesAnOperationWithItsAgreementForTheProof)
{
    clerk.Expect("电子协议已签署成功!").Dismiss();
    ASSERT_EQ(list.AddAndSign(SignatureAgreement(form.Session()), "签署"), 0);
    const int serial = list.GetAgreement(0).serial_no;

    Request request(form.Session(), kQuery, header::kStandard);
    // Operations are journalled under the counter's business date, which is today.
    request.Int("action_in", 1).Int("init_date", GetCurrDate()).Int("serial_no", serial);
    ASSERT_EQ(request.Send({.showError = true}), 0);
    ASSERT_EQ(form.Answer().Count(), 1);
    const Row row = form.Answer().First();
    EXPECT_EQ(row.Int("business_flag"), 1507);
    EXPECT_EQ(row.Text("operator_no"), demo::kOperator);
    EXPECT_EQ(row.Text("client_id"), demo::kIndividual.id);
    EXPECT_EQ(row.Int("csfc_end_date"), 20271229);
    EXPECT_EQ(row.Int("curr_date"), GetCurrDate());

    request.Set("init_date", DateToInt(QDate::currentDate().addDays(-1)));
    ASSERT_EQ(request.Send({.showError = true}), 0);
    EXPECT_TRUE(form.Answer().IsEmpty());
}

} // namespace
