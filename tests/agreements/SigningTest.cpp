#include "agreements/AgreementClientForm.h"
#include "agreements/ClsAgree.h"
#include "controls/DateEdit.h"
#include "formats/Gbk.h"
#include "printing/Devices.h"
#include "support/Desk.h"
#include "support/Records.h"
#include "tools/Tools.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::UnorderedElementsAre;

namespace {

// The function number of a signing request. Many tests prove a refusal by finding no request of
// this number, which is stricter than finding no new row: the form must stop before it asks the
// counter.
constexpr int kSign = 148202;

// Opens the signing form for each test and keeps a folder for the files it writes. The client
// kIndividual already holds one signed agreement of the signature template, so signing it again
// brings up the duplicate question. Tests that want no such question take kInstitution, who starts
// with none.
class Signing : public DeskTest {
protected:
    // The form is already open when this body runs, because the member initializers below come
    // first. The settings written here therefore have to reach the form after its opening.
    Signing()
    {
        SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
        // A standing answer, unlike the one-time Expect: a test that prints a proof gets the
        // rating window afterwards and need not script it.
        clerk.Whenever("服务评价器").Press("btnLevel1");
    }

    /// The electronic-signature agreement for the own fund account.
    void ChooseSignature()
    {
        clerk.Choose("hcmbExchType", "Z01");
        clerk.Choose("hcmbAgreeType", "3");
        clerk.Choose("hcmbModel", "电子签名约定书");
    }

    /// The proof is printed to a file, which this gives.
    QString ExpectProof()
    {
        // Both answers are only queued here, in the order in which the dialogs come up. The file
        // does not exist until the caller has pressed the save button, so the returned path can be
        // read only after that.
        clerk.Expect("电子协议已签署成功!").Dismiss();
        clerk.Expect("输出到文件:").Enter("edtFileName", proofs.filePath("proof.txt"));
        return proofs.filePath("proof.txt");
    }

    /// What the counter holds of the client's signed agreements, in the order of signing.
    QStringList Signed(const demo::Client& client, const QString& columns = "agree_model_no")
    {
        // The column text is pasted into the statement because a bound value cannot stand for a
        // column. A caller can so pass an expression that joins several columns with || and
        // compare a whole row as one string. The client number is bound as usual. Agreements whose
        // status is no longer '0' are left out.
        return counter.Column(QString("SELECT %1 FROM agreements WHERE client_id = :c AND sign_status = '0' "
                                      "ORDER BY rowid")
                                  .arg(columns),
                              {{"c", client.id}});
    }

    /// The form that waits for a client.
    void ExpectCleared()
    {
        // An emptied entry is more than an empty input: the name, the account type and the
        // template list must be gone too, so that nothing chosen for one client is left for the
        // next. The focus has to be back in the input, ready for typing.
        EXPECT_EQ(clerk.Text("hedInputContent"), "");
        EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
        EXPECT_EQ(clerk.Text("hcmbExchType"), "");
        EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());
        EXPECT_EQ(clerk.Focused(), "hedInputContent");
    }

    /// While the client rates, the wait window hides no field of the form.
    void ExpectWaitWindowClearOfTheFields() const
    {
        // The wait window is looked up among the top-level windows by its object name, and must be
        // visible, since a hidden window of that name would prove nothing.
        const auto shown = [](const QWidget* widget) { return widget->isVisible(); };
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto wait = std::find_if(windows.begin(), windows.end(), [&](const QWidget* window) {
            return window->objectName() == "frmWaitQuery" && shown(window);
        });
        // Stops this helper before the end iterator is dereferenced. An ASSERT leaves only the
        // function it stands in, so the calling test goes on with the failure recorded.
        ASSERT_NE(wait, windows.end());
        // The frame geometry takes in the title bar and borders and is in screen coordinates. Each
        // field's corner is therefore mapped to the screen before the two rectangles are compared.
        const QRect banner = (*wait)->frameGeometry();
        for (const QWidget* field : form.findChildren<QWidget*>()) {
            // Only visible line edits and combo boxes in the form's own window count. The banner
            // may cover labels and buttons without failing the test.
            const bool input = qobject_cast<const QLineEdit*>(field) || qobject_cast<const QComboBox*>(field);
            if (input && shown(field) && field->window() == form.window()) {
                EXPECT_FALSE(banner.intersects({field->mapToGlobal(QPoint()), field->size()}))
                    << field->objectName();
            }
        }
    }

    // Initialized before the constructor body and before the folder below. The reference does not
    // own the form.
    TBusiForm& form = Open("FrmAgreeSign");
    QTemporaryDir proofs;
};

// The full course of a signing: the client is taken, a duplicate is confirmed, the agreement
// signed, the proof printed, the client asked to rate, and the form emptied. The dialogs are
// queued in just that order.
TEST_F(Signing, SignsForTheTakenClientPrintsTheProofAndWaitsForTheNext)
{
    clerk.Screenshot("waiting");
    TakeClient(demo::kIndividual);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), demo::kIndividual.name);
    EXPECT_EQ(clerk.Text("lbid_kindValue"), "身份证");
    EXPECT_EQ(clerk.Text("lbrisk_levelValue"), "稳健型");
    EXPECT_EQ(clerk.Text("lbrisk_enddateValue"), "20991231");

    ChooseSignature();
    clerk.Choose("hcmbRisk", "a");
    clerk.Enter("hedRemark", "客户本人签署");
    clerk.Screenshot("chosen");
    QString duplicateCheck;
    // The query is read while the question is still on the screen, so what is compared is the last
    // 148203 request at that moment and not one sent later in the signing.
    clerk.Expect("该客户已签署此协议,是否要重复签署？")
        .Then([&] { duplicateCheck = counter.Last(148203).Values(kAgreementQueryFields); })
        .Yes();
    const QString proof = ExpectProof();
    // Takes the place of the fixture's standing answer this once, because the geometry can be
    // checked only while the rating window is up.
    clerk.Expect("服务评价器").Then([&] { ExpectWaitWindowClearOfTheFields(); }).Press("btnLevel1");
    clerk.Press("hbtnSave");
    // The check asks for agreements in status 0 of this client, account, template, account type
    // and agreement type. The whole field list is compared, so a filter that is added, lost or
    // renamed shows up here.
    EXPECT_EQ(duplicateCheck,
              "menu_id=621802, action_in, agreement_id=, client_id=80001, fund_account=100001, "
              "sdc_account=, agree_model_no=" +
                  QString(demo::kSignatureTemplate) +
                  ", acct_exch_type=Z01, agree_type=3, begin_date=0, end_date=0, sign_status=0, "
                  "position_str=, request_num=100, en_branch_no=, init_date, serial_no");

    const QString today = QString::number(GetCurrDate());
    const QString yearLater = QString::number(DateToInt(QDate::currentDate().addYears(1)));
    // The columns are joined without separators. The second row reads: template number, 100001 as
    // sdc_account, 100001 as trans_account, risk flag a, level 3, begin today, end a year later,
    // remark. The first row is the agreement held from the start; it has 100001 only once, so one
    // of its two account columns is empty.
    EXPECT_THAT(Signed(demo::kIndividual,
                       "agree_model_no || sdc_account || trans_account || sub_risk_flag || "
                       "risk_level || csfc_begin_date || csfc_end_date || remark"),
                ElementsAre(QString(demo::kSignatureTemplate) + "100001a32026121020271210柜台签署",
                            QString(demo::kSignatureTemplate) + "100001100001a3" + today + yearLater +
                                "客户本人签署"));
    // The review request carries the operation as readable text. It is compared to the last blank,
    // and the risk choice "a" must appear in it as 已签署电子版.
    const SentRequest review = counter.Requests(121000).last();
    EXPECT_EQ(review.Text("op_content"),
              "证券理财账户开户，客户号：80001  客户姓名：张明远  资产账号：100001  账户类别：  "
              "账户类别：  签署协议：电子签名约定书 是否签署风险揭示书：已签署电子版 ");
    // The highest serial number in the journal is that of the signing just made. The proof must
    // carry this number, and as the file is written in GBK it is converted before the search.
    const QString serial = counter.Column("SELECT max(serial_no) FROM agreement_journal").value(0);
    EXPECT_THAT(FromGbk(ReadFile(proof)), HasText(serial));
    EXPECT_THAT(FromGbk(ReadFile(proof)), HasText(demo::kIndividual.name));
    ExpectCleared();
}

// A wrong password is not the end when the operator holds the right to act without one: the error
// is followed by an offer, and Yes takes the client.
// EnterInAHurryNeitherWaivesTheClientsPasswordNorSignsAgain covers the other answer.
TEST_F(Signing, TheOperatorsNoPasswordRightTakesTheClientWithoutHisPassword)
{
    clerk.Expect(kPasswordPrompt).Enter("hedPassword", "000000");
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").Yes();
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), demo::kIndividual.name);
}

TEST_F(Signing, AnIntegerTheCounterCannotGiveIsItsErrorAndTakesOrSignsNothing)
{
    // One value is no number at all; the other consists of digits but, at 99,999,999,999, lies
    // beyond the 2,147,483,647 that a 32-bit integer can hold. Both must be reported with
    // function, field and value rather than become 0 or a cut-off number.
    for (const QString value : {"zz", "99999999999"}) {
        // The second round must not find the requests that the first one sent when it took the
        // client, or the check for no 120000 request would fail.
        counter.ForgetRequests();
        // In the client lookup: no client, not even a password prompt.
        counter.Sql("UPDATE fund_accounts SET branch_no = :v WHERE fund_account = :a",
                    {{"v", value}, {"a", demo::kIndividual.account}});
        clerk.Expect("功能144029的应答字段branch_no的值“" + value + "”不是有效的整数").Dismiss();
        clerk.Enter("hedInputContent", demo::kIndividual.account);
        EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
        EXPECT_THAT(counter.Requests(120000), IsEmpty());
        // The branch number is put right before the second half, which needs the client taken.
        counter.Sql("UPDATE fund_accounts SET branch_no = 8 WHERE fund_account = :a",
                    {{"a", demo::kIndividual.account}});

        // In the template list: none is offered, and nothing can be signed.
        counter.Sql("UPDATE agree_models SET update_date = :v WHERE agree_model_no = :n",
                    {{"v", value}, {"n", demo::kSignatureTemplate}});
        TakeClient(demo::kIndividual);
        clerk.Choose("hcmbExchType", "Z01");
        // Queued between the two choices because the template list is asked for when the agreement
        // type is chosen, not when the account type is.
        clerk.Expect("功能148201的应答字段update_date的值“" + value + "”不是有效的整数").Dismiss();
        clerk.Choose("hcmbAgreeType", "3");
        EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());
        clerk.Expect("请选择对应的电子协议模板!").Dismiss();
        clerk.Press("hbtnSave");
        EXPECT_THAT(counter.Requests(kSign), IsEmpty());
        // Makes sure that both messages really came up. Without it, a message that never appeared
        // could go unnoticed until a later step.
        clerk.CheckAllCame();
        counter.Sql("UPDATE agree_models SET update_date = 20261205 WHERE agree_model_no = :n",
                    {{"n", demo::kSignatureTemplate}});
        // With a client on the form this button empties it and leaves it open, so the next round
        // starts from a blank entry. On an empty form the same button closes it.
        clerk.Press("hbtnClose");
    }
}

TEST_F(Signing, AFieldTheCounterLeavesOutIsItsErrorAndTakesNoClient)
{
    struct Case {
        int functionNo;
        const char* field;
    };
    // The fields come from two different answers of the client lookup. The last one belongs to the
    // rating, so the lookup must also fail as a whole when the client's own data arrived complete.
    for (const Case c :
         {Case{143011, "client_status"}, Case{144032, "client_rights"}, Case{143011, "corp_risk_level"}}) {
        counter.Withhold(c.functionNo, c.field);
        clerk.Expect(QString("功能%1的应答中没有字段%2").arg(c.functionNo).arg(c.field)).Dismiss();
        clerk.Enter("hedInputContent", demo::kIndividual.account);
        clerk.CheckAllCame();
        // Both labels must be empty: an answer that lacks a field may not leave a half-filled
        // client on the form.
        EXPECT_EQ(clerk.Text("lbclient_nameValue"), "") << c.field;
        EXPECT_EQ(clerk.Text("lbrisk_levelValue"), "") << c.field;
        // Ends the withholding, so that the refusal below comes from the missing client and not
        // from the disturbed answer.
        counter.Heal();

        // Not taken, the client cannot be signed for.
        clerk.Expect(kNoClient).Dismiss();
        clerk.Press("hbtnSave");
        EXPECT_THAT(counter.Requests(kSign), IsEmpty());
        clerk.Press("hbtnClose");
    }
}

// An answer that names no client takes none, and says so.
TEST_F(Signing, AClientQueryAnsweredWithoutARowSaysSoAndTakesNoClient)
{
    // Without a field name the record itself is withheld, not one field of it. The message differs
    // accordingly: no record, instead of no such field.
    counter.Withhold(143011);
    clerk.Expect("功能143011的应答中没有记录，未取到客户信息").Dismiss();
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    clerk.CheckAllCame();
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
    counter.Heal();

    clerk.Expect(kNoClient).Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
}

// One missing field discards the list instead of offering templates with a guessed value for it.
// As no template can then be chosen, saving stops at the template check and no signing is sent.
TEST_F(Signing, ATemplateListWithoutAFieldOffersNoTemplate)
{
    TakeClient(demo::kIndividual);
    counter.Withhold(148201, "need_risk_flag");
    clerk.Choose("hcmbExchType", "Z01");
    clerk.Expect("功能148201的应答中没有字段need_risk_flag").Dismiss();
    clerk.Choose("hcmbAgreeType", "3");
    EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());
    clerk.Expect("请选择对应的电子协议模板!").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
}

// The number is set to a single blank, which has to count as empty. Two barriers are tested: the
// form does not list such a template, and the agreement object refuses it.
TEST_F(Signing, ATemplateWithoutANumberIsNotOfferedNorSigned)
{
    counter.Sql("UPDATE agree_models SET agree_model_no = ' ' WHERE agree_model_no = :n",
                {{"n", demo::kSignatureTemplate}});
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "Z01");
    clerk.Choose("hcmbAgreeType", "3");
    EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());

    // The form offers no way to this case any more, so the agreement is built by hand and signed
    // without it.
    TAgreement agreement(form.Session());
    agreement.client_id = demo::kIndividual.id;
    agreement.fund_account = demo::kIndividual.account;
    agreement.acct_exch_type = "Z01";
    agreement.agree_type = '3';
    clerk.Expect("电子协议模板编号为空，不允许签署！").Dismiss();
    // A refusal is told by a negative result; 0 means signed.
    EXPECT_LT(agreement.Sign("签署"), 0);
    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
    // The agreement held from the start keeps its old template number, since only the template
    // table was changed.
    EXPECT_THAT(Signed(demo::kIndividual), ElementsAre(demo::kSignatureTemplate));
}

TEST_F(Signing, NothingIsSentForAClientWhoIsNotTaken)
{
    // The password prompt cancelled.
    clerk.Expect(kPasswordPrompt).Press("btnCancel");
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
    // An account type can be chosen without a client, but no account is listed for it.
    clerk.Choose("hcmbExchType", "Z01");
    EXPECT_THAT(clerk.Items("hcmbHolder"), IsEmpty());
    clerk.Expect(kNoClient).Dismiss();
    clerk.Press("hbtnSave");

    // Taken, and then another input typed: the choices went with the client, and the confirming button
    // validates the new input first.
    TakeClient(demo::kIndividual);
    ChooseSignature();
    // Type only changes the text and does not confirm it, as Enter would. That alone must drop the
    // client taken before, so that the old choices cannot be signed under the new input.
    clerk.Type("hedInputContent", demo::kInstitution.account);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
    EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());
    // Pressing save confirms the new input first and so brings up the password prompt. When that
    // is cancelled, the save must go no further.
    clerk.Expect(kPasswordPrompt).Press("btnCancel");
    clerk.Press("hbtnSave");

    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
    EXPECT_EQ(Signed(demo::kIndividual).size(), 1);
}

TEST_F(Signing, RefusesAClientWhoMayNotSign)
{
    struct Case {
        demo::Client client;
        const char* message;
    };
    // Three refusals with their own texts: an account number that is not found, a frozen client,
    // and a client without the right to sign electronically.
    for (const Case& c : {Case{{"", "999999", ""}, "账户不存在"}, Case{demo::kFrozen, "此客户号已冻结"},
                          Case{demo::kWithoutSignatureRight, "客户未开通电子签名权限！"}}) {
        clerk.Expect(c.message).Dismiss();
        clerk.Enter("hedInputContent", c.client.account);
        EXPECT_EQ(clerk.Text("lbclient_nameValue"), "") << c.message;
        // The refused input is still in the field, so the button empties the form instead of
        // closing it, and the next case can use it.
        clerk.Press("hbtnClose");
        EXPECT_EQ(clerk.Text("hedInputContent"), "");
    }
    // 'F' counts as '0' where the branch so configures.
    counter.Sql("UPDATE sys_config SET char_config = '1' WHERE config_no = 1113");
    // The row was changed with the form already open. The setting must therefore be read when a
    // client is taken, not once at opening.
    TakeClient(demo::kStatusF);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), demo::kStatusF.name);
}

TEST_F(Signing, AnExchangeAccountTakesTheTypedEtfCodeAndTheRiskDisclosure)
{
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "A01");
    // The virtual account is not offered.
    EXPECT_THAT(clerk.Items("hcmbHolder"), ElementsAre("A990000001"));
    clerk.Choose("hcmbAgreeType", "2");
    clerk.Enter("hedEtfCode", "510300");
    clerk.Choose("hcmbModel", "上海A股ETF风险揭示书");
    // The choice "0" is not enough for this template: the save is refused before anything is sent.
    // The entry stays, so a change to "a" alone makes the next save go through.
    clerk.Choose("hcmbRisk", "0");
    clerk.Expect("要求客户签署风险揭示书").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kSign), IsEmpty());

    clerk.Choose("hcmbRisk", "a");
    ExpectProof();
    clerk.Press("hbtnSave");
    // The blanks belong to the expectation: agency_no and remark go out as one space, while
    // agree_sub_type and prodta_no go out empty. The exchange account stands in both sdc_account
    // and trans_account.
    EXPECT_EQ(counter.Last(kSign).Values(kSignFields),
              "client_id=80001, fund_account=100001, sdc_account=A990000001, acct_exch_type=A01, "
              "prod_code=510300, agree_type=2, agree_sub_type=, trans_account=A990000001, agency_no= , "
              "remark= , sub_risk_flag=a, risk_level=3, csfc_begin_date=" +
                  QString::number(GetCurrDate()) +
                  ", csfc_end_date=" + QString::number(DateToInt(QDate::currentDate().addYears(1))) +
                  ", agree_model_no=2026120100000001, prodta_no=");
}

TEST_F(Signing, AProductAccountSendsTheChosenAccountAndTheDefaultProduct)
{
    // Gives the client a second trust account beside the one he has. With a single account the
    // test could not tell the chosen one from the first in the list.
    counter.Sql("INSERT INTO trust_accounts (prodta_no, fund_account, trust_account, trustholder_status) "
                "VALUES ('XT1', '100001', 'XT0000000002', '0')");
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "D01");
    clerk.Choose("HcmbTaNo", demo::kTrustTa);
    EXPECT_THAT(clerk.Items("hcmbHolder"), ElementsAre("XT0000000001", "XT0000000002"));
    clerk.Choose("hcmbHolder", "XT0000000002");
    clerk.Choose("hcmbAgreeType", "2");
    clerk.Choose("hcmbProdCode", "默认");
    clerk.Choose("hcmbModel", "嘉禾安泰信托风险揭示书");
    clerk.Choose("hcmbRisk", "b");
    clerk.Screenshot("trust");
    ExpectProof();
    clerk.Press("hbtnSave");

    const SentRequest sign = counter.Last(kSign);
    EXPECT_EQ(sign.Text("sdc_account"), "XT0000000002");
    EXPECT_EQ(sign.Text("trans_account"), "XT0000000002");
    EXPECT_EQ(sign.Text("prod_code"), "默认");
    EXPECT_EQ(sign.Text("prodta_no"), demo::kTrustTa);
    EXPECT_EQ(sign.Text("agency_no"), "T01");
    // The default product is sent differently in the two requests: the template query gets a
    // single space, while the signing above carries the word 默认 itself.
    EXPECT_EQ(counter.Last(148201).Text("prod_code"), " ");
    // For a product account the review text also names the product and the TA, which the text for
    // a plain fund account leaves out.
    EXPECT_THAT(
        counter.Requests(121000).last().Text("op_content"),
        HasText("账户类别：  产品代码：默认[默认]产品TA编号：XT1  产品TA名称：嘉禾国际信托有限公司  "));
}

TEST_F(Signing, AWealthAccountOpeningNeedsNoAccountAtTheTa)
{
    // The client loses his account at this TA, and a template is turned into type 'o', the one
    // type tried here that can be signed without such an account.
    counter.Sql("DELETE FROM secum_accounts WHERE fund_account = '100001' AND prodta_no = 'CS1'");
    counter.Sql("UPDATE agree_models SET agree_type = 'o' WHERE agree_model_no = '2026120300000004'");
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "C01");
    clerk.Choose("hcmbAgreeType", "1");
    // With type 1 the missing account is reported as soon as the TA is chosen, and the focus stays
    // on the TA so that another can be picked.
    clerk.Expect("该资产账号下不存在该交易类别的证券理财账号!").Dismiss();
    clerk.Choose("HcmbTaNo", demo::kSecumTa);
    EXPECT_EQ(clerk.Focused(), "HcmbTaNo");

    clerk.Choose("hcmbAgreeType", "o");
    clerk.Choose("HcmbTaNo", demo::kSecumTa);
    // There is no account to choose, so the account list is locked. The signing then sends an
    // empty sdc_account but a single space as trans_account; the agency number of the TA is still
    // filled in.
    EXPECT_FALSE(clerk.Find("hcmbHolder")->isEnabled());
    clerk.Choose("hcmbProdCode", "CS1001");
    clerk.Choose("hcmbModel", "澜石稳盈1号产品购买协议");
    clerk.Choose("hcmbRisk", "a");
    ExpectProof();
    clerk.Press("hbtnSave");
    EXPECT_EQ(counter.Last(kSign).Text("sdc_account"), "");
    EXPECT_EQ(counter.Last(kSign).Text("trans_account"), " ");
    EXPECT_EQ(counter.Last(kSign).Text("agency_no"), "C01");
}

TEST_F(Signing, ATypedAccountAndABankWealthAccountAreSignedFor)
{
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "G01");
    // For this account type the number is typed and not picked from a list. It is sent as both
    // sdc_account and trans_account, and with no TA the agency number is a single space.
    clerk.Enter("hedg01acct", "OTC0001");
    clerk.Choose("hcmbAgreeType", "G");
    clerk.Choose("hcmbModel", "场外账户服务协议");
    ExpectProof();
    clerk.Press("hbtnSave");
    SentRequest sign = counter.Last(kSign);
    EXPECT_EQ(QStringList({sign.Text("sdc_account"), sign.Text("trans_account"), sign.Text("agency_no")}),
              QStringList({"OTC0001", "OTC0001", " "}));

    // The form emptied itself after the first signing, so the client has to be taken again.
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "S01");
    clerk.Choose("HcmbTaNo", demo::kBankWealthTa);
    EXPECT_THAT(clerk.Items("hcmbHolder"), ElementsAre("YH0000000001"));
    clerk.Choose("hcmbAgreeType", "1");
    clerk.Choose("hcmbProdCode", "YH0001");
    clerk.Choose("hcmbModel", "青川天天利购买协议");
    clerk.Choose("hcmbRisk", "a");
    ExpectProof();
    clerk.Press("hbtnSave");
    sign = counter.Last(kSign);
    EXPECT_EQ(QStringList({sign.Text("sdc_account"), sign.Text("trans_account"), sign.Text("agency_no"),
                           sign.Text("prod_code")}),
              QStringList({"YH0000000001", "YH0000000001", "B01", "YH0001"}));
    // One agreement held from the start and the two signed here.
    EXPECT_EQ(Signed(demo::kIndividual).size(), 3);
}

TEST_F(Signing, ChoicesOfAnotherAccountTypeOrTaGoWithIt)
{
    TakeClient(demo::kIndividual);
    ChooseSignature();
    clerk.Choose("hcmbExchType", "G01");
    // The templates listed for the former account type must go, or one of them could be signed for
    // an account it does not belong to. The typed account field takes the place of the account
    // list, and the next change swaps them back.
    EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());
    EXPECT_TRUE(clerk.Find("hedg01acct")->isVisible());
    EXPECT_FALSE(clerk.Find("hcmbHolder")->isVisible());
    clerk.Choose("hcmbExchType", "C01");
    EXPECT_TRUE(clerk.Find("hcmbHolder")->isVisible());

    clerk.Choose("HcmbTaNo", demo::kSecumTa);
    clerk.Choose("hcmbAgreeType", "1");
    clerk.Choose("hcmbProdCode", "CS1001");
    EXPECT_THAT(clerk.Items("hcmbModel"), ElementsAre("澜石稳盈1号产品购买协议"));
    // Another TA makes the chosen product and its templates void, although the account type and
    // agreement type remain as they were.
    clerk.Choose("HcmbTaNo", demo::kTrustTa);
    EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());

    // Without a TA nothing is read of one.
    clerk.Choose("hcmbExchType", "S01");
    clerk.Choose("hcmbAgreeType", "1");
    EXPECT_THAT(clerk.Items("hcmbModel"), IsEmpty());
}

TEST_F(Signing, InReadingOrderTheAgreementTypeComesBeforeWhatItClears)
{
    // Choosing the agreement type empties the typed ETF code and the templates of a product.
    TakeClient(demo::kIndividual);
    // The focus is followed from field to field: account type, agreement type, account, ETF code,
    // template. If the ETF code came before the agreement type, the operator would lose what he
    // had just typed.
    EXPECT_EQ(clerk.Focused(), "hcmbExchType");
    clerk.Choose("hcmbExchType", "A01");
    EXPECT_EQ(clerk.Focused(), "hcmbAgreeType");
    clerk.Choose("hcmbAgreeType", "2");
    EXPECT_EQ(clerk.Focused(), "hcmbHolder");
    clerk.Key(Qt::Key_Return);
    EXPECT_EQ(clerk.Focused(), "hedEtfCode");
    // The keys go to whatever holds the focus, without naming a field, so the code lands in
    // hedEtfCode only if the order is right.
    clerk.TypeKeys("510300");
    clerk.Key(Qt::Key_Return);
    EXPECT_EQ(clerk.Focused(), "hcmbModel");
    EXPECT_THAT(clerk.Items("hcmbModel"), ElementsAre("上海A股ETF风险揭示书"));

    clerk.Find("hcmbExchType")->setFocus();
    clerk.Choose("hcmbExchType", "C01");
    clerk.Choose("hcmbAgreeType", "1");
    // For a product account the TA comes between the agreement type and the account, as the
    // accounts listed depend on it.
    EXPECT_EQ(clerk.Focused(), "HcmbTaNo");
    clerk.Choose("HcmbTaNo", demo::kSecumTa);
    EXPECT_EQ(clerk.Focused(), "hcmbHolder");
    clerk.Key(Qt::Key_Return);
    clerk.Choose("hcmbProdCode", "CS1001");
    EXPECT_EQ(clerk.Focused(), "hcmbModel");
    EXPECT_THAT(clerk.Items("hcmbModel"), ElementsAre("澜石稳盈1号产品购买协议"));
}

TEST_F(Signing, ACounterFailureKeepsTheEntryAndADoubleClickSignsOnce)
{
    TakeClient(demo::kInstitution);
    ChooseSignature();
    // The fault holds for one request: nothing heals the counter, and yet the second attempt goes
    // through.
    counter.Fail(kSign, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("电子协议签署失败!").Dismiss();
    clerk.Press("hbtnSave");
    // After a failure nothing was signed, so the entry is kept and the operator can save again
    // without choosing anew.
    EXPECT_EQ(clerk.Text("hcmbModel"), "电子签名约定书");
    EXPECT_THAT(Signed(demo::kInstitution), IsEmpty());

    ExpectProof();
    // The second click of the pair must neither sign again nor bring up the duplicate question,
    // which is not scripted here.
    clerk.DoubleClick("hbtnSave");
    EXPECT_THAT(Signed(demo::kInstitution), ElementsAre(demo::kSignatureTemplate));
}

TEST_F(Signing, AProofThatFailsStillClearsTheSignedEntry)
{
    TakeClient(demo::kInstitution);
    ChooseSignature();
    clerk.Expect("电子协议已签署成功!").Dismiss();
    // The file name prompt is dismissed, so no proof is made. The agreement is already stored at
    // the counter by then; an entry left on the form would invite a second signing.
    clerk.Expect("输出到文件:").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(Signed(demo::kInstitution), ElementsAre(demo::kSignatureTemplate));
    ExpectCleared();
}

TEST_F(Signing, ASigningAcceptedWithoutASerialNumberSaysSoPrintsNothingAndClears)
{
    TakeClient(demo::kInstitution);
    ChooseSignature();
    // The counter carries out the signing but answers without a record, so the form has no serial
    // number to print. This must not be taken for a failure, since the agreement exists.
    counter.Withhold(kSign);
    counter.ForgetRequests();
    // Windows seen so far. Exactly one more may follow: the message itself, with no file name
    // prompt and no rating window after it.
    const qsizetype before = clerk.Seen().size();
    clerk.Expect("电子协议已签署，柜台未返回流水号，不打印凭证！").Dismiss();
    clerk.Press("hbtnSave");

    EXPECT_EQ(clerk.Seen().size(), before + 1) << clerk.Seen().join(" / ").toStdString();
    EXPECT_THAT(Signed(demo::kInstitution), ElementsAre(demo::kSignatureTemplate));
    EXPECT_THAT(counter.Functions(), Not(Contains(120127)));
    // The signing is the last thing asked of the counter, so neither the proof nor the rating sent
    // a request after it.
    EXPECT_EQ(counter.Functions().last(), kSign);
    ExpectCleared();
}

TEST_F(Signing, ASupervisorApprovesAtTheCounterBeforeTheSigning)
{
    TakeClient(demo::kFaceReviewed);
    ChooseSignature();
    // The approval comes before the success message that ExpectProof queues, since the signing
    // goes out only after the supervisor has given his password.
    clerk.Expect("临柜复核").Enter("hedPassword", demo::kSupervisorPassword).Key(Qt::Key_Return);
    ExpectProof();
    clerk.Press("hbtnSave");
    EXPECT_THAT(Signed(demo::kFaceReviewed), ElementsAre(demo::kSignatureTemplate));
    EXPECT_THAT(counter.Column("SELECT op_content FROM face_reviews"), ElementsAre(HasText("客户号：80009")));
}

TEST_F(Signing, AFurtherReviewLevelEndsWithoutProofAndClears)
{
    TakeClient(demo::kBackOfficeReviewed);
    ChooseSignature();
    // The review by a higher level is still open, so there is no agreement yet and no proof. The
    // form is emptied all the same, unlike after a counter error, where the entry is kept.
    clerk.Expect("本操作需要第2级复核后才能执行！").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_THAT(Signed(demo::kBackOfficeReviewed), IsEmpty());
    ExpectCleared();
}

TEST_F(Signing, NoToTheDuplicateQuestionClearsTheClient)
{
    TakeClient(demo::kIndividual);
    ChooseSignature();
    // Declining the second signing gives up the whole entry, client included, and the agreement
    // held from the start remains the only one.
    clerk.Expect("该客户已签署此协议").No();
    clerk.Press("hbtnSave");
    EXPECT_EQ(Signed(demo::kIndividual).size(), 1);
    ExpectCleared();

    // Cancel on an empty form closes it.
    clerk.Press("hbtnClose");
    // Gives the closing time to finish before the form is looked for.
    clerk.Settle();
    EXPECT_EQ(desktop.findChild<QWidget*>("FrmAgreeSign"), nullptr);
}

TEST_F(Signing, AFundCompanyAccountSignsWithItsTransactionAccountAndAgency)
{
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "B01");
    // The account type already fixes the fund company, so the form fills in the TA itself and
    // locks it.
    EXPECT_EQ(clerk.Text("HcmbTaNo"), "01|青禾基金管理有限公司");
    EXPECT_FALSE(clerk.Find("HcmbTaNo")->isEnabled());
    EXPECT_THAT(clerk.Items("hcmbProdCode"), ElementsAre("默认", "010001|青禾成长混合", "010002|青禾货币A"));
    clerk.Choose("hcmbAgreeType", "o");
    clerk.Choose("hcmbProdCode", "默认");
    clerk.Choose("hcmbModel", "青禾基金开户协议");
    ExpectProof();
    clerk.Press("hbtnSave");

    // The client's companies are asked for by fund account alone.
    EXPECT_EQ(counter.Last(151008).Text("id_kind"), " ");
    EXPECT_EQ(counter.Last(151008).Text("id_no"), " ");
    const SentRequest sign = counter.Last(kSign);
    // Here the two account numbers differ: the fund account at the company goes into sdc_account
    // and the transaction account into trans_account. A mix-up would not show with the account
    // types for which both are the same.
    EXPECT_EQ(sign.Text("sdc_account"), "010000000101");
    EXPECT_EQ(sign.Text("trans_account"), "01T000000101");
    EXPECT_EQ(sign.Text("agency_no"), "001");
    EXPECT_EQ(sign.Text("prodta_no"), demo::kOtherFundCompany);
}

TEST_F(Signing, TheTemplateFileIsSavedUnderTheChosenNameWithItsExtension)
{
    TakeClient(demo::kIndividual);
    ChooseSignature();
    // A dot of the name's own is no extension; the template's own, in any case, is not added again.
    const std::pair<const char*, const char*> names[] = {
        {"约定书", "约定书.txt"}, {"合同v1.2", "合同v1.2.txt"}, {"合同.TXT", "合同.TXT"}};
    for (const auto& [typed, saved] : names) {
        clerk.Expect("另存为").ChooseFile(proofs.filePath(typed));
        clerk.Expect("电子协议模板文件已下载到" + proofs.filePath(saved)).Dismiss();
        clerk.Press("BtnDownload");
        // The digest covers the content, so a file that is created under the right name but left
        // empty or cut short fails.
        EXPECT_EQ(TAgreeModel::GetLocalFileMd5(proofs.filePath(saved)), "98f8d3a22fadc52bcfb422c2b06032f8");
    }
    // The complete listing also shows that no second copy was left under the name as typed.
    EXPECT_THAT(QDir(proofs.path()).entryList(QDir::Files),
                UnorderedElementsAre("约定书.txt", "合同v1.2.txt", "合同.TXT"));
}

TEST_F(Signing, TheProposedNameOfTheTemplateFileLeadsIntoNoOtherFolder)
{
    counter.Sql("UPDATE agree_models SET bull_title = '../../x' WHERE bull_title = '电子签名约定书'");
    TakeClient(demo::kIndividual);
    clerk.Choose("hcmbExchType", "Z01");
    clerk.Choose("hcmbAgreeType", "3");
    clerk.Choose("hcmbModel", "../../x");
    // The operator goes to a folder and takes the name proposed.
    const QString folder = proofs.filePath("a/b");
    QDir().mkpath(folder);
    clerk.Expect("另存为").Then([&] {
        auto* dialog = static_cast<QFileDialog*>(clerk.Surface());
        const QString proposed = clerk.Text("fileNameEdit");
        // Each pair of dots and each slash has become one underscore: "..", "/", "..", "/" give
        // four, followed by x and the extension of the template.
        EXPECT_EQ(proposed, "____x.txt");
        dialog->setDirectory(folder);
        clerk.Find<QLineEdit>("fileNameEdit")->setText(proposed);
        // QFileDialog declares accept as protected, while it is public in QDialog. The call
        // through the base still reaches the file dialog's own version, as the method is virtual.
        static_cast<QDialog*>(dialog)->accept();
    });
    clerk.Expect("电子协议模板文件已下载到" + folder + "/____x.txt").Dismiss();
    clerk.Press("BtnDownload");
    EXPECT_THAT(QDir(folder).entryList(QDir::Files), ElementsAre("____x.txt"));
    EXPECT_FALSE(QFile::exists(proofs.filePath("x.txt")));
}

TEST_F(Signing, AnEndBeforeTheBeginSignsNothingAndTakesTheOperatorBackToTheBegin)
{
    TakeClient(demo::kIndividual);
    ChooseSignature();
    clerk.Choose("hcmbRisk", "a");
    // The begin stands at today by default, so an end of yesterday is the smallest step that puts
    // the two in the wrong order.
    clerk.Find<TDateEdit>("dtpEnddate")->SetDate(QDate::currentDate().addDays(-1));
    // The message is closed with the Enter key, which must not carry over to the form and set off
    // another save.
    clerk.Expect("开始日期不能大于结束日期!").Key(Qt::Key_Return);
    clerk.Press("hbtnSave");
    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
    EXPECT_EQ(clerk.Focused(), "DtpBegindate");
}

// The questions that give something up take No when the operator only presses Enter.
TEST_F(Signing, EnterInAHurryNeitherWaivesTheClientsPasswordNorSignsAgain)
{
    clerk.Expect(kPasswordPrompt).Then([&] { clerk.Type("hedPassword", "654321"); }).Press("btnOk");
    clerk.Expect("客户密码错误").Key(Qt::Key_Return);
    clerk.Expect("您有无密码操作权限，要使用吗?").Key(Qt::Key_Return);
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
    // The account typed stays in the input although the client was not taken, so the operator can
    // try the password again.
    EXPECT_EQ(clerk.Text("hedInputContent"), demo::kIndividual.account);

    TakeClient(demo::kIndividual);
    ChooseSignature();
    clerk.Choose("hcmbRisk", "a");
    // Enter means No here, with the same outcome as the No button: nothing is signed and the form
    // is emptied.
    clerk.Expect("该客户已签署此协议,是否要重复签署？").Key(Qt::Key_Return);
    clerk.Press("hbtnSave");
    EXPECT_THAT(Signed(demo::kIndividual), SizeIs(1));
    ExpectCleared();
}

TEST(SigningRules, TheTemplateFileTakenByItsProposedNameIsNoHiddenFileAndHasTheTemplatesExtension)
{
    // A name on disk takes at most 255 bytes: 83 characters of three bytes and ".txt".
    const std::pair<QString, QString> titles[] = {
        {".profile", "_profile.txt"},
        {"/etc/cron.d/x", "_etc_cron.d_x.txt"},
        {"协议 v1.2", "协议 v1.2.txt"},
        {QString(300, u'合'), QString(83, u'合') + ".txt"},
        {QString(80, u'合') + "ab\tc", QString(80, u'合') + "ab_c.txt"},
    };
    // Why 83 characters: 83 times 3 bytes and 4 for ".txt" make 253, while 84 would make 256 and
    // pass the limit. The last title takes 240 + 4 + 4 = 248 bytes, so it is not shortened and
    // only its tab is replaced. A single dot inside a name stays, a leading one does not.
    for (const auto& [title, name] : titles) {
        Desk desk;
        // Changed before the form opens, on a fresh Desk each time, because the statement finds
        // the template by its original title.
        desk.counter.Sql("UPDATE agree_models SET bull_title = :title WHERE bull_title = '电子签名约定书'",
                         {{"title", title}});
        desk.Open("FrmAgreeSign");
        desk.TakeClient(demo::kIndividual);
        desk.clerk.Choose("hcmbExchType", "Z01");
        desk.clerk.Choose("hcmbAgreeType", "3");
        desk.clerk.Choose("hcmbModel", title);
        const QTemporaryDir folder;
        desk.clerk.Expect("另存为").Then([&] {
            // The operator goes to a folder and takes the name proposed.
            auto* dialog = static_cast<QFileDialog*>(desk.clerk.Surface());
            const QString proposed = desk.clerk.Text("fileNameEdit");
            EXPECT_EQ(proposed, name) << title;
            dialog->setDirectory(folder.path());
            desk.clerk.Find<QLineEdit>("fileNameEdit")->setText(proposed);
            static_cast<QDialog*>(dialog)->accept();
        });
        desk.clerk.Expect("电子协议模板文件已下载到" + folder.filePath(name)).Dismiss();
        desk.clerk.Press("BtnDownload");
        // Hidden files are listed as well. Without that flag a file whose name begins with a dot
        // would be missing from the listing instead of being seen as wrong.
        EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), ElementsAre(name)) << title;
    }
}

// With the value 1 the account type B22 brings a list of TAs and is accepted; with 2 the list
// lacks them and the focus stays on the account type. The row goes in before the form opens.
TEST(SigningRules, FundCompanyAccountsFollowConfiguration213)
{
    struct Case {
        const char* value;
        bool taList;
    };
    for (const Case& c : {Case{"1", true}, Case{"2", false}}) {
        Desk desk;
        desk.counter.Sql(
            "INSERT INTO sys_config (config_no, branch_no, char_config, remark) VALUES (213, 0, :v, '')",
            {{"v", c.value}});
        desk.Open("FrmAgreeSign");
        desk.clerk.Expect(kPasswordPrompt)
            .Then([&] { desk.clerk.Type("hedPassword", demo::kPassword); })
            .Press("btnOk");
        desk.clerk.Enter("hedInputContent", demo::kIndividual.account);
        desk.clerk.Choose("hcmbExchType", "B22");
        EXPECT_EQ(desk.clerk.Items("HcmbTaNo").contains("XT1|嘉禾国际信托有限公司"), c.taList) << c.value;
        // Accepted, the account type passes the focus on to the agreement type.
        EXPECT_EQ(desk.clerk.Focused(), c.taList ? "hcmbAgreeType" : "hcmbExchType") << c.value;
    }
}

TEST_F(Signing, AClientNamedByNumberSignsForTheAccountChosen)
{
    // Each Up key moves the input to another kind of number; two of them lead to the client
    // number, as the label confirms.
    clerk.Key(Qt::Key_Up);
    clerk.Key(Qt::Key_Up);
    EXPECT_EQ(clerk.Text("hlbInput"), "客户编号");
    // A client number can stand for several fund accounts, so one has to be chosen. Down moves to
    // the second, and the password prompt that follows must name that account.
    clerk.Expect("选择资产账号").Key(Qt::Key_Down).Press("btnOk");
    clerk.Expect("请输资产账号100002的交易密码")
        .Then([&] { clerk.Type("hedPassword", demo::kPassword); })
        .Press("btnOk");
    clerk.Enter("hedInputContent", demo::kIndividual.id);
    EXPECT_EQ(clerk.Text("lbfund_accountValue"), demo::kSecondAccount);

    ChooseSignature();
    ExpectProof();
    clerk.Press("hbtnSave");
    EXPECT_EQ(counter.Last(kSign).Text("fund_account"), demo::kSecondAccount);
    // For the account type Z01 the fund account itself is sent as sdc_account, so it too must be
    // the chosen one and not the client's first.
    EXPECT_EQ(counter.Last(kSign).Text("sdc_account"), demo::kSecondAccount);
}

// With the setting 1100 at '0' the rating comes from query 151017. Two clients cover both
// outcomes: one with a rating of level 5, one whose rating row has been deleted.
TEST(SigningRules, WithoutTheClientRatingTheOpenFundRatingIsAsked)
{
    Desk desk;
    desk.SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
    desk.counter.Sql("UPDATE sys_config SET char_config = '0' WHERE config_no = 1100");
    desk.counter.Sql("UPDATE fund_risk_ratings SET risk_level = '5', risk_enddate = 20270630");
    desk.counter.Sql("DELETE FROM fund_risk_ratings WHERE fund_account = :a",
                     {{"a", demo::kInstitution.account}});
    desk.Open("FrmAgreeSign");
    const auto take = [&](const demo::Client& client) {
        desk.clerk.Expect(kPasswordPrompt)
            .Then([&] { desk.clerk.Type("hedPassword", demo::kPassword); })
            .Press("btnOk");
        desk.clerk.Enter("hedInputContent", client.account);
    };

    take(demo::kIndividual);
    EXPECT_EQ(desk.clerk.Text("lbrisk_levelValue"), "激进型");
    EXPECT_EQ(desk.clerk.Text("lbrisk_enddateValue"), "20270630");
    // The query is compared with its field types and widths. Apart from the operator's fields it
    // carries only the fund account.
    EXPECT_EQ(desk.counter.Last(151017).Layout(),
              "op_branch_no I, operator_no S18, user_type S1, op_password S15, op_station S64, "
              "op_entrust_way S1, menu_id I, function_id I, fund_account S18");

    desk.clerk.Press("hbtnClose");
    take(demo::kInstitution);
    // No rating is a valid answer and not an error: the client is taken, the form says so in
    // words, and the date stays empty.
    EXPECT_EQ(desk.clerk.Text("lbrisk_levelValue"), "该客户没有客户风险等级");
    EXPECT_EQ(desk.clerk.Text("lbrisk_enddateValue"), "");
    desk.clerk.Choose("hcmbExchType", "Z01");
    desk.clerk.Choose("hcmbAgreeType", "3");
    desk.clerk.Choose("hcmbModel", "电子签名约定书");
    desk.clerk.Expect("电子协议已签署成功!").Dismiss();
    desk.clerk.Expect("输出到文件:").Dismiss();
    desk.clerk.Press("hbtnSave");
    // The words shown for a missing rating are for the operator alone; the counter is sent level
    // 0.
    EXPECT_EQ(desk.counter.Last(kSign).Text("risk_level"), "0");
}

// A rating record without its level is not the same as no rating: the former is a faulty answer
// and takes no client, the latter signs with level 0.
TEST(SigningRules, AnOpenFundRatingThatLacksItsLevelTakesNoClient)
{
    Desk desk;
    desk.counter.Sql("UPDATE sys_config SET char_config = '0' WHERE config_no = 1100");
    desk.Open("FrmAgreeSign");
    desk.counter.Withhold(151017, "risk_level");
    desk.clerk.Expect(kPasswordPrompt)
        .Then([&] { desk.clerk.Type("hedPassword", demo::kPassword); })
        .Press("btnOk");
    desk.clerk.Expect("功能151017的应答中没有字段risk_level").Dismiss();
    desk.clerk.Enter("hedInputContent", demo::kIndividual.account);
    EXPECT_EQ(desk.clerk.Text("lbclient_nameValue"), "");
    EXPECT_EQ(desk.clerk.Text("lbrisk_levelValue"), "");

    desk.clerk.Expect(kNoClient).Dismiss();
    desk.clerk.Press("hbtnSave");
    EXPECT_THAT(desk.counter.Requests(kSign), IsEmpty());
}

TEST(SigningRules, WithoutAPrinterOrAReadableOutputModeTheProofEndsAfterSayingSo)
{
    // Stands for a computer without printers: no names, -1 as the index of the default, and no
    // printer when one is opened.
    class NoPrinters : public IPrinterDevices {
        QStringList Names() override { return {}; }
        int DefaultIndex() override { return -1; }
        std::unique_ptr<QPrinter> Open(const QString&) override { return nullptr; }
    };
    // One mode is a digit, the other cannot be read as a number. Either way the operator gets the
    // same single message.
    for (const char* mode : {"0", "X"}) {
        Desk desk;
        SetPrinterDevices(std::make_unique<NoPrinters>());
        desk.SetIni("Trade\\uservouc.ini", "PRINTER", "PRINTMODE", mode);
        desk.SetIni("Trade\\uservouc.ini", "VOUC_AGREE_SIGN", "SHOW", "0");
        desk.Open("FrmAgreeSign");
        desk.TakeClient(demo::kInstitution);
        desk.clerk.Choose("hcmbExchType", "Z01");
        desk.clerk.Choose("hcmbAgreeType", "3");
        desk.clerk.Choose("hcmbModel", "电子签名约定书");
        desk.clerk.Expect("电子协议已签署成功!").Dismiss();
        desk.clerk.Expect("没有安装打印机驱动程序!").Dismiss();
        desk.clerk.Press("hbtnSave");
        // The printer devices are set outside the Desk, so they are taken out again at the end of
        // the round and do not reach later tests.
        SetPrinterDevices(nullptr);

        // Nothing more is shown, and no rating asked for a proof that was not printed.
        EXPECT_EQ(desk.clerk.Seen().size(), 3) << mode << desk.clerk.Seen().join(" / ").toStdString();
        EXPECT_EQ(desk.clerk.Text("hedInputContent"), "") << mode;
        EXPECT_EQ(desk.counter.Column("SELECT count(*) FROM agreements WHERE client_id = :c",
                                      {{"c", demo::kInstitution.id}}),
                  QStringList{"1"})
            << mode;
    }
}

TEST(SigningRules, WithoutTheProductSubsystemThereIsNoProductAccountTypeNorTa)
{
    Desk desk;
    desk.counter.Sql("DELETE FROM subsystems WHERE subsys_id = 15");
    desk.Open("FrmAgreeSign");
    // C01 is missing from the list while the other product types remain. The trust type D01 can
    // still be chosen but has no TA, and 161101 is not even asked.
    EXPECT_THAT(desk.clerk.Items("hcmbExchType"),
                ElementsAre("A01|上海A股", "A02|深圳A股", "B01|青禾基金", "B22|远岚基金", "D01|信托理财",
                            "G01|场外账户", "S01|银行理财", "Z01|资产账户"));
    desk.clerk.Expect(kPasswordPrompt)
        .Then([&] { desk.clerk.Type("hedPassword", demo::kPassword); })
        .Press("btnOk");
    desk.clerk.Enter("hedInputContent", demo::kIndividual.account);
    desk.clerk.Choose("hcmbExchType", "D01");
    EXPECT_THAT(desk.clerk.Items("HcmbTaNo"), IsEmpty());
    EXPECT_THAT(desk.counter.Requests(161101), IsEmpty());
}

TEST(EveryAgreementForm, AsksForTheFundCompaniesOnceMoreAfterMakingTheirReference)
{
    for (const char* entry : {"FrmAgreeModel", "FrmAgreeSign", "FrmAgreementUpdate", "FrmAgreementCancel"}) {
        Desk desk;
        desk.Open(entry);
        QList<int> fundQueries = desk.counter.Functions();
        // Keeps the three fund company queries and drops the rest. The order of those left is
        // unchanged, so the check below covers both their sequence and their number, with 113003
        // asked first and again at the end.
        fundQueries.removeIf([](int f) { return f != 113003 && f != 113054 && f != 113076; });
        EXPECT_THAT(fundQueries, ElementsAre(113003, 113054, 113076, 113003)) << entry;
    }
}

TEST(SigningDates, AYearAfterTheLeapDayIsTheLastOfFebruaryAndAStoredNonDateStays)
{
    // 2029 has no 29 February, so the day falls back to the 28th and does not run over into March.
    // Any other day keeps its number.
    EXPECT_EQ(TAgreementClientForm::OneYearAfter({2028, 2, 29}), QDate(2029, 2, 28));
    EXPECT_EQ(TAgreementClientForm::OneYearAfter({2026, 12, 29}), QDate(2027, 12, 29));

    TDateEdit stored(nullptr);
    TAgreementClientForm::ShowDate(stored, 20261231);
    EXPECT_EQ(stored.Date(), QDate(2026, 12, 31));
    // Dates are stored as year * 10000 + month * 100 + day. 20261399 would be day 99 of month 13,
    // so the control shows no date.
    TAgreementClientForm::ShowDate(stored, 20261399);
    EXPECT_FALSE(stored.Date().isValid());
    // As long as the control holds no valid date, the stored number is returned unchanged, and
    // saving some other field does not overwrite it. Once a date is entered it wins: 1 March 2027
    // gives 20270301.
    EXPECT_EQ(TAgreementClientForm::DateToStore(stored, 20261399), 20261399);
    stored.SetDate({2027, 3, 1});
    EXPECT_EQ(TAgreementClientForm::DateToStore(stored, 20261399), 20270301);
}

} // namespace
