/*
 * Drives the agreement correction form through a simulated clerk and checks what the form shows,
 * what it sends to the counter and what ends up in the agreements table. A test plants rows if it
 * needs them, takes a client, which fills lvAgree, selects a row, which fills the entry fields,
 * then edits and presses hbtnSave. Dialogs are announced with clerk.Expect before the step that
 * raises them, so that order has to be kept. The results are read back from the recorded requests,
 * from the database and from the printed proof file.
 */
#include "formats/Gbk.h"
#include "support/Desk.h"
#include "support/Records.h"
#include "tools/Tools.h"

#include <QTemporaryDir>
#include <QTreeWidget>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// Function number of the request that carries a correction. Tests look for it to prove that a
// refused save sent nothing.
constexpr int kCorrect = 148204;
// Shown on saving when no usable agreement is chosen: either no row is selected, or the selected
// row has an account type that the form does not offer.
constexpr const char* kChooseAgreement = "请选择客户电子协议！";

class Correction : public DeskTest {
protected:
    Correction()
    {
        // The member `form` is initialised before this body runs, so the form is already open when
        // the setting is written.
        SetIni("Trade\\uservouc.ini", "VOUC_AGREE_UPDATE", "SHOW", "0");
        // Whenever answers this window each time it appears, so the tests need no Expect for it
        // and do not fail where it stays away.
        clerk.Whenever("服务评价器").Press("btnLevel1");
    }

    /// A signed agreement of kIndividual's first account; `values` sets columns of its own.
    void AddAgreement(const QString& id, const QString& values)
    {
        // The defaults make a row that the form will list: sign_status 0 is the status its query
        // asks for, and client and account are those of kIndividual.
        counter.Sql(
            "INSERT INTO agreements (agreement_id, client_id, fund_account, sdc_account, acct_exch_type, "
            "agree_model_no, agree_type, sub_risk_flag, risk_level, csfc_begin_date, csfc_end_date, "
            "sign_status, sign_date, init_date, branch_no, remark) "
            "VALUES (:id, '80001', '100001', '100001', 'Z01', :model, '3', 'a', 3, 20261220, 20271220, "
            "'0', 20261220, 20261220, 8, '')",
            {{"id", id}, {"model", demo::kSignatureTemplate}});
        // `values` goes into the statement as it is, so it must be a valid SET list with its own
        // quotes. It runs after the insert and so overrides the defaults. An empty one is skipped,
        // since SET without a column is no valid SQL.
        if (!values.isEmpty())
            counter.Sql("UPDATE agreements SET " + values + " WHERE agreement_id = :id", {{"id", id}});
    }

    // `columns` may be any SQL expression, so several columns can be joined with || and compared
    // as one string. An id without a row gives an empty string.
    QString Stored(const QString& columns, const QString& id)
    {
        return counter.Column("SELECT " + columns + " FROM agreements WHERE agreement_id = :id", {{"id", id}})
            .value(0);
    }

    // Announces the two dialogs of a successful correction in the order they come: the success
    // message, then the question for the output file. Call it before saving; the file at the
    // returned path is there only afterwards.
    QString ExpectProof()
    {
        clerk.Expect("电子协议补签成功!").Dismiss();
        clerk.Expect("输出到文件:").Enter("edtFileName", proofs.filePath("proof.txt"));
        return proofs.filePath("proof.txt");
    }

    // The state after a finished correction: nothing of the old client is left, and the focus is
    // back in the input, ready for the next one.
    void ExpectCleared()
    {
        EXPECT_EQ(clerk.Text("hedInputContent"), "");
        EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
        EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
        EXPECT_EQ(clerk.Text("hcmbExchType"), "");
        EXPECT_EQ(clerk.Focused(), "hedInputContent");
    }

    // Opened while the fixture is built, so each test starts with the form on screen. The
    // reference belongs to this first opening; tests that close and reopen the form go on through
    // `clerk`.
    TBusiForm& form = Open("FrmAgreementUpdate");
    QTemporaryDir proofs;
};

/// The headings of a list view.
QStringList Headings(const QTreeWidget& list)
{
    QStringList headings;
    for (int i = 0; i < list.columnCount(); ++i)
        headings.append(list.headerItem()->text(i));
    return headings;
}

TEST_F(Correction, CorrectsTheSelectedAgreementPrintsTheProofAndWaitsForTheNext)
{
    clerk.Screenshot("correction-waiting");
    // Other tests pick cells by these positions, counted from 0: 2 is the exchange type, 3 the
    // account, 4 the product code, 6 the template and 11 the last one.
    const QStringList headings{"协议编号", "签署日期",   "交易类别", "权益账号", "产品代码", "协议类型",
                               "协议模板", "风险揭示书", "开始日期", "结束日期", "备注",     "协议子类"};
    EXPECT_EQ(Headings(*clerk.Find<QTreeWidget>("lvAgree")), headings);
    TakeClient(demo::kIndividual);
    // Dates from 0 to 29999999 leave the period open, and sign_status=0 keeps out cancelled
    // agreements. request_num=100 is the limit that a later test meets with more rows.
    EXPECT_EQ(counter.Last(148203).Values(kAgreementQueryFields),
              "menu_id=621803, action_in, agreement_id= , client_id=80001, fund_account=100001, "
              "sdc_account= , agree_model_no= , acct_exch_type= , agree_type= , begin_date=0, "
              "end_date=29999999, sign_status=0, position_str= , request_num=100, en_branch_no= , "
              "init_date, serial_no");
    // The cancelled agreement is not listed.
    EXPECT_THAT(clerk.Rows("lvAgree"),
                ElementsAre(QStringList({demo::kSignedAgreement, "20261210", "资产账户", "100001", " ",
                                         "电子签名约定书", "电子签名约定书", "已签署电子版", "20261210",
                                         "20271210", "柜台签署", ""})));
    // The list is filled but no row is selected yet, so saving ends with the message.
    clerk.Expect(kChooseAgreement).Dismiss();
    clerk.Press("hbtnSave");

    clerk.SelectRow("lvAgree", 0);
    EXPECT_EQ(clerk.Text("hcmbExchType"), "Z01|资产账户");
    EXPECT_EQ(clerk.Text("hcmbHolder"), "100001");
    EXPECT_EQ(clerk.Text("hcmbAgreeType"), "3|电子签名约定书");
    EXPECT_EQ(clerk.Text("hcmbModel"), "电子签名约定书");
    EXPECT_EQ(clerk.Text("hcmbRisk"), "a|已签署电子版");
    EXPECT_EQ(clerk.Text("hedRemark"), "柜台签署");
    // The template is known, so it can be downloaded, but it cannot be changed. Only the risk
    // disclosure, the two dates and the remark are open to correction.
    EXPECT_TRUE(clerk.Find("BtnDownload")->isEnabled());
    EXPECT_FALSE(clerk.Find("hcmbModel")->isEnabled());

    clerk.Choose("hcmbRisk", "b");
    // A leap day, which has to come through as 20280229 both in the request and in the stored row.
    clerk.Find<TDateEdit>("dtpEnddate")->SetDate({2028, 2, 29});
    clerk.Enter("hedRemark", "客户补正");
    clerk.Screenshot("correction-selected");
    desktop.resize(1400, 900);
    clerk.Settle();
    clerk.Screenshot("correction-enlarged");
    const QString proof = ExpectProof();
    clerk.Press("hbtnSave");
    // Unchanged values are sent along with the changed ones: risk_level 3 and begin date 20261210
    // come from the selected row; b, 20280229 and the remark come from the edits above.
    EXPECT_EQ(counter.Last(kCorrect).Values({"menu_id", "client_id", "fund_account", "sdc_account",
                                             "agreement_id", "sub_risk_flag", "risk_level", "csfc_begin_date",
                                             "csfc_end_date", "remark"}),
              "menu_id=621803, client_id=80001, fund_account=100001, sdc_account=100001, agreement_id=" +
                  QString(demo::kSignedAgreement) +
                  ", sub_risk_flag=b, risk_level=3, csfc_begin_date=20261210, csfc_end_date=20280229, "
                  "remark=客户补正");

    // Read the joined string as b, 3, 20261210, 20280229, the remark and 0. The last 0 is
    // sign_status, which a correction leaves as it was.
    EXPECT_EQ(
        Stored("sub_risk_flag || risk_level || csfc_begin_date || csfc_end_date || remark || sign_status",
               demo::kSignedAgreement),
        "b32026121020280229客户补正0");
    // The log text names the risk choice by its label, so b appears as 已签署纸质版.
    EXPECT_EQ(counter.Requests(121000).last().Text("op_content"),
              "电子协议补签，客户号：80001  客户姓名：张明远  资产账号：100001  账户类别：  账户类别：  "
              "签署协议：电子签名约定书 是否签署风险揭示书：已签署纸质版 ");
    // The journal row with flag 1508 belongs to this correction. Finding its serial number in the
    // printed file ties the proof to what was booked.
    const QString serial =
        counter.Column("SELECT serial_no FROM agreement_journal WHERE business_flag = 1508").value(0);
    // The proof file is in GBK and must be converted before it can be compared with the literals
    // here.
    EXPECT_THAT(FromGbk(ReadFile(proof)), HasText(serial));
    ExpectCleared();
}

TEST_F(Correction, ATemplateWithoutANumberIsNotOffered)
{
    EXPECT_THAT(clerk.Items("hcmbModel"), Contains("电子签名约定书"));
    // The check above shows that the template was offered before its number was blanked. The form
    // is then closed and opened again, so that it fills the combo from the changed table.
    counter.Sql("UPDATE agree_models SET agree_model_no = '' WHERE agree_model_no = :n",
                {{"n", demo::kSignatureTemplate}});
    desktop.ClosePages();
    Open("FrmAgreementUpdate");
    EXPECT_THAT(clerk.Items("hcmbModel"), Not(Contains("电子签名约定书")));
}

TEST_F(Correction, NothingIsSentForAClientWhoIsNotTaken)
{
    // Entering the account raises the password prompt at once, so the refusal has to be announced
    // first. Without the password no client is taken and no agreements are listed.
    clerk.Expect(kPasswordPrompt).Press("btnCancel");
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
    clerk.Expect(kNoClient).Dismiss();
    clerk.Press("hbtnSave");

    // Another input typed: the agreement shown went with the client.
    TakeClient(demo::kIndividual);
    clerk.SelectRow("lvAgree", 0);
    // Type leaves the new input unconfirmed. The list and the fields are emptied straight away,
    // while the password prompt comes only when the button is pressed. This keeps an agreement of
    // one client from being corrected under the input of another.
    clerk.Type("hedInputContent", demo::kInstitution.account);
    EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
    EXPECT_EQ(clerk.Text("hcmbExchType"), "");
    clerk.Expect(kPasswordPrompt).Press("btnCancel");
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kCorrect), IsEmpty());
}

TEST_F(Correction, AnExchangeAccountShowsItsEtfCodeAndNeedsTheRiskDisclosure)
{
    AddAgreement("2026122000000201",
                 "acct_exch_type = 'A01', sdc_account = 'A990000001', prod_code = '510300', "
                 "agree_type = '2', agree_model_no = '2026120100000001'");
    TakeClient(demo::kIndividual);
    // Asserted because the following lines read row 1, which exists only if the planted agreement
    // is listed.
    ASSERT_EQ(clerk.Rows("lvAgree").size(), 2);
    EXPECT_EQ(clerk.Rows("lvAgree")[1].mid(2, 3), QStringList({"上海A股", "A990000001", "510300"}));
    clerk.SelectRow("lvAgree", 1);
    // For an exchange account hedEtfCode takes the place of the product combo. It shows the code
    // but stays disabled, as the code is not open to correction.
    EXPECT_FALSE(clerk.Find("hcmbProdCode")->isVisible());
    EXPECT_TRUE(clerk.Find("hedEtfCode")->isVisible());
    EXPECT_FALSE(clerk.Find("hedEtfCode")->isEnabled());
    EXPECT_EQ(clerk.Text("hedEtfCode"), "510300");

    // Risk choice 0 is refused for this agreement. The entry survives each refusal, so the test
    // corrects one value at a time and tries again.
    clerk.Choose("hcmbRisk", "0");
    clerk.Expect("要求客户签署风险揭示书").Dismiss();
    clerk.Press("hbtnSave");
    clerk.Choose("hcmbRisk", "a");
    // The agreement begins on 20261220, so this end date is one day too early. The focus is then
    // put on the begin date.
    clerk.Find<TDateEdit>("dtpEnddate")->SetDate({2026, 12, 19});
    clerk.Expect("开始日期不能大于结束日期!").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kCorrect), IsEmpty());
    EXPECT_EQ(clerk.Focused(), "DtpBegindate");

    // The same day for both will do.
    clerk.Find<TDateEdit>("dtpEnddate")->SetDate({2026, 12, 20});
    ExpectProof();
    clerk.Press("hbtnSave");
    EXPECT_EQ(Stored("csfc_end_date", "2026122000000201"), "20261220");
    // The log text has no product part for an exchange account, although the form showed an ETF
    // code.
    EXPECT_THAT(counter.Requests(121000).last().Text("op_content"), testing::Not(HasText("产品代码")));
    // Leaving the exchange account shows the product combo again.
    TakeClient(demo::kIndividual);
    // Row 0 is the asset account agreement, which uses the ordinary product combo.
    clerk.SelectRow("lvAgree", 0);
    EXPECT_TRUE(clerk.Find("hcmbProdCode")->isVisible());
}

TEST_F(Correction, AGoneTemplateAStoredNonDateAndARiskNotOfferedAreKeptAsTheyAre)
{
    // Three stored values that the controls cannot show: a template number that matches no
    // template, an end date in month 13 and a risk flag that the combo does not offer.
    AddAgreement("2026122000000202", "agree_model_no = '2026010100000099', csfc_end_date = 20261399, "
                                     "sub_risk_flag = '1', remark = '旧协议'");
    TakeClient(demo::kIndividual);
    // The template cell stays empty, and the later cells keep their columns.
    EXPECT_EQ(clerk.Rows("lvAgree")[1].mid(6),
              QStringList({"", "已签署", "20261220", "20261399", "旧协议", ""}));
    clerk.SelectRow("lvAgree", 1);
    EXPECT_EQ(clerk.Text("hcmbModel"), "");
    EXPECT_FALSE(clerk.Find("BtnDownload")->isEnabled());
    // The list has a name for flag 1, but the combo has no such item and stays empty. Saving must
    // not take that for a new choice.
    EXPECT_EQ(clerk.Text("hcmbRisk"), "");
    EXPECT_FALSE(clerk.Find<TDateEdit>("dtpEnddate")->Date().isValid());

    clerk.Find<TDateEdit>("DtpBegindate")->SetDate({2026, 12, 21});
    ExpectProof();
    clerk.Press("hbtnSave");
    // Only the begin date was changed. The string reads 1, 20261221, 20261399: the flag and the
    // impossible end date are stored as before, not replaced by the empty controls.
    EXPECT_EQ(Stored("sub_risk_flag || csfc_begin_date || csfc_end_date", "2026122000000202"),
              "12026122120261399");
}

TEST_F(Correction, ProductAccountsShowTheirTaAndProducts)
{
    // B22 stands under number 22, whose product names come from the funds; C01 stands under CS1,
    // whose names come from the TA's products.
    AddAgreement("2026122000000203",
                 "acct_exch_type = 'B22', sdc_account = '220000000101', prodta_no = '22', "
                 "prod_code = '220001', agree_type = '1', agree_model_no = '2026120200000003'");
    AddAgreement("2026122000000204",
                 "acct_exch_type = 'C01', sdc_account = 'CS1000000001', prodta_no = 'CS1', "
                 "prod_code = 'CS1001', agree_type = '1', agree_model_no = '2026120300000004'");
    TakeClient(demo::kIndividual);
    const QList<QStringList> rows = clerk.Rows("lvAgree");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][4], "远岚价值精选");
    EXPECT_EQ(rows[2][4], "澜石稳盈1号集合资产管理计划");

    // A fund company that is no TA offers only its funds.
    clerk.SelectRow("lvAgree", 1);
    EXPECT_EQ(clerk.Text("HcmbTaNo"), "22|远岚基金");
    EXPECT_THAT(clerk.Items("hcmbProdCode"), ElementsAre("220001|远岚价值精选"));
    EXPECT_EQ(clerk.Text("hcmbProdCode"), "220001|远岚价值精选");

    clerk.SelectRow("lvAgree", 2);
    EXPECT_EQ(clerk.Text("HcmbTaNo"), "CS1|澜石证券资产管理有限公司");
    EXPECT_THAT(clerk.Items("hcmbProdCode"),
                ElementsAre("CS1001|澜石稳盈1号集合资产管理计划", "CS1002|澜石季季红集合资产管理计划"));
    EXPECT_EQ(clerk.Text("hcmbProdCode"), "CS1001|澜石稳盈1号集合资产管理计划");
    clerk.Screenshot("correction-product");
    ExpectProof();
    clerk.Press("hbtnSave");
    // The product part repeats the whole combo text and then the code in brackets, followed by the
    // TA's number and name.
    EXPECT_THAT(counter.Requests(121000).last().Text("op_content"),
                HasText("产品代码：CS1001|澜石稳盈1号集合资产管理计划[CS1001]产品TA编号：CS1  "
                        "产品TA名称：澜石证券资产管理有限公司  "));
}

TEST_F(Correction, AFundCompanyThatIsAlsoATaOffersItsProductsAfterItsFunds)
{
    // Makes company 22 a TA as well, and then gives it a product with the same code as its fund,
    // 220001, so that the code alone no longer tells the two apart.
    counter.Sql("INSERT INTO product_tas (prodta_no, prod_type, ta_name, ta_shortname, ta_status, agency_no, "
                "ta_ctrlstr) VALUES ('22', '5', '远岚基金TA', '远岚TA', '1', 'F22', hex(zeroblob(32)))");
    counter.Sql("INSERT INTO products VALUES ('22', '5', '220001', '远岚价值精选专户')");
    AddAgreement("2026122000000203",
                 "acct_exch_type = 'B22', sdc_account = '220000000101', prodta_no = '22', "
                 "prod_code = '220001', agree_type = '1', agree_model_no = '2026120200000003'");
    // The form knows the TAs from its start.
    clerk.Press("hbtnClose");
    // Lets the closing finish before the form is opened anew.
    clerk.Settle();
    Open("FrmAgreementUpdate");
    TakeClient(demo::kIndividual);
    // A product of that code names the fund by its code.
    EXPECT_EQ(clerk.Rows("lvAgree")[1][4], "220001");
    clerk.SelectRow("lvAgree", 1);
    EXPECT_THAT(clerk.Items("hcmbProdCode"), ElementsAre("220001|远岚价值精选", "220001|远岚价值精选专户"));
    // Two items carry the code 220001. The combo settles on the first, which is the fund, because
    // the funds are put in before the products.
    EXPECT_EQ(clerk.Text("hcmbProdCode"), "220001|远岚价值精选");
}

TEST_F(Correction, IsWorkedByKeyboardAlone)
{
    TakeClient(demo::kIndividual);
    EXPECT_EQ(clerk.Focused(), "lvAgree");
    clerk.Key(Qt::Key_Space);
    EXPECT_EQ(clerk.Text("hcmbExchType"), "Z01|资产账户");
    // Tab steps through the parts of a date first.
    QStringList chain;
    // Records a control only when the focus has moved to another one, so the steps inside a date
    // field count once. On the empty list value(-1) gives an empty string, which lets the first
    // control in.
    while (chain.size() < 6) {
        clerk.Key(Qt::Key_Tab);
        if (chain.value(chain.size() - 1) != clerk.Focused())
            chain.append(clerk.Focused());
    }
    EXPECT_THAT(chain,
                ElementsAre("hcmbRisk", "DtpBegindate", "dtpEnddate", "hedRemark", "hbtnSave", "hbtnClose"));
    // The loop ended on hbtnClose; two steps back lead over hbtnSave to hedRemark. End puts the
    // cursor behind the stored remark, so the typed text is appended to it.
    clerk.Key(Qt::Key_Tab, Qt::ShiftModifier);
    clerk.Key(Qt::Key_Tab, Qt::ShiftModifier);
    clerk.Key(Qt::Key_End);
    clerk.TypeKeys("键盘补正");
    // Enter moves on to "确定", which Enter presses.
    clerk.Key(Qt::Key_Return);
    EXPECT_EQ(clerk.Focused(), "hbtnSave");
    ExpectProof();
    clerk.Key(Qt::Key_Return);
    EXPECT_EQ(Stored("remark", demo::kSignedAgreement), "柜台签署键盘补正");
}

// With the focus the list frames its first row: the first ↓ chooses that one, not the one below it.
TEST_F(Correction, TheFirstArrowKeyChoosesTheFramedAgreement)
{
    AddAgreement("2026122000000206",
                 "acct_exch_type = 'C01', sdc_account = 'CS1000000001', prodta_no = 'CS1', "
                 "prod_code = 'CS1001', agree_type = '1', agree_model_no = '2026120300000004'");
    TakeClient(demo::kIndividual);
    // A fatal failure inside the helper only leaves the helper. This wrapper ends the test too, so
    // that nothing is saved for a wrong row.
    ASSERT_NO_FATAL_FAILURE(ChooseTheFirstOfTwoAgreementsByArrows());

    clerk.Type("hedRemark", "第一条");
    ExpectProof();
    clerk.Press("hbtnSave");
    // Only the first row may take the new remark; the planted second one keeps its empty remark.
    EXPECT_EQ(Stored("remark", demo::kSignedAgreement), "第一条");
    EXPECT_EQ(Stored("remark", "2026122000000206"), "");
}

TEST_F(Correction, AnAgreementOfAnAccountTypeNotOfferedIsListedButNotCorrected)
{
    // The list can name account type F01, but hcmbExchType has no item for it. The field stays
    // empty, and saving treats that like no agreement chosen.
    AddAgreement("2026122000000205", "acct_exch_type = 'F01'");
    TakeClient(demo::kIndividual);
    EXPECT_EQ(clerk.Rows("lvAgree")[1][2], "期货");
    clerk.SelectRow("lvAgree", 1);
    EXPECT_EQ(clerk.Text("hcmbExchType"), "");
    clerk.Expect(kChooseAgreement).Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kCorrect), IsEmpty());
}

TEST_F(Correction, OnlyTheFirstHundredAgreementsAreListed)
{
    // Ids run from 2026122100000000 to 2026122100000119, the counter being padded to eight digits.
    // With the agreement the client already has, there are more than the 100 rows asked for.
    for (int i = 0; i < 120; ++i)
        AddAgreement(QString("20261221%1").arg(i, 8, 10, QChar('0')), {});
    TakeClient(demo::kIndividual);
    EXPECT_EQ(clerk.Rows("lvAgree").size(), 100);
}

TEST_F(Correction, AFailureKeepsTheEntryAndAFailedProofOrAFurtherReviewStillClears)
{
    TakeClient(demo::kIndividual);
    clerk.SelectRow("lvAgree", 0);
    clerk.Enter("hedRemark", "第一次");
    // The fault hits the next correction only; the retry below goes through. Two messages follow
    // it, the counter's own text and then the form's.
    counter.Fail(kCorrect, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("客户电子协议补签失败！").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_EQ(clerk.Text("hedRemark"), "第一次");
    EXPECT_EQ(Stored("remark", demo::kSignedAgreement), "柜台签署");

    // A double click corrects once.
    clerk.Expect("电子协议补签成功!").Dismiss();
    // Dismissing the file question gives no proof, but the correction is already booked, so the
    // form clears all the same.
    clerk.Expect("输出到文件:").Dismiss();
    clerk.DoubleClick("hbtnSave");
    EXPECT_EQ(Stored("remark", demo::kSignedAgreement), "第一次");
    // One request failed and one succeeded. A second click that got through would make three.
    EXPECT_EQ(counter.Requests(kCorrect).size(), 2);
    EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
    EXPECT_EQ(clerk.Text("hedInputContent"), "");

    // Hands the agreement to the client whose corrections need a further review, so that there is
    // a row to select.
    counter.Sql("UPDATE agreements SET client_id = '80010', fund_account = '100011' WHERE agreement_id = :id",
                {{"id", demo::kSignedAgreement}});
    TakeClient(demo::kBackOfficeReviewed);
    clerk.SelectRow("lvAgree", 0);
    clerk.Expect("本操作需要第2级复核后才能执行！").Dismiss();
    clerk.Press("hbtnSave");
    // Still the single entry of the double click: a correction that waits for level 2 is not yet
    // in the journal, yet the form clears for the next client.
    EXPECT_THAT(counter.Column("SELECT 1 FROM agreement_journal WHERE business_flag = 1508"),
                testing::SizeIs(1));
    ExpectCleared();
}

} // namespace
