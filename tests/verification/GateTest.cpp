/*
 * Runs the check of a client's identity from end to end: a business form calls the gate, the gate
 * asks the counter, and boxes or dialogs come up which a scripted clerk answers. The clerk's steps
 * are laid down before the call, because the call returns only after the dialogs have closed. What
 * was proven stays in a state shared between checks, so the fixture clears it, and several tests
 * look at what a second check may take over from the first. Counter tables, station settings and
 * injected failures set the scene, and the requests sent show how far a check went.
 */
#include "support/Desk.h"

#include "data/ClsFund.h"
#include "platform/Guard.h"
#include "standin/desktop/CardReaderMenu.h"
#include "verification/ClsIDCardReader.h"
#include "verification/VerificationGate.h"
#include "verification/VerificationState.h"
#include "verification/passwdpop.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// The function being checked. Its row in the functions table sets the password kind and the
// cross-branch flags, which several tests change.
constexpr int kSign = 148202;
constexpr const char* kDialog = "客户身份验证";
// A string of one null character, which is not the same as an empty string.
const QString kNoBank(QChar(0));

class Gate : public FormTest {
protected:
    // The state outlives a single check, so a client proven in an earlier test would otherwise
    // count as proven here.
    Gate() { Verification() = {}; }

    // Loads the account first, so the client is named by the fund and the account argument stays
    // blank. Tests that pass a null fund give the account in that place instead, and the gate has
    // to look the client up itself.
    bool Check(const demo::Client& client)
    {
        EXPECT_TRUE(fund.QueryByInput('1', "1", kNoBank, client.account, true));
        return CheckClientBusiness(form, form.hedInputContent, kSign, &fund, " ", 0);
    }

    void LayCard(const QString& card) { standin::LayCard(desktop.ExecutableFolder(), card); }
    /// Lays a demo card that bears another identity number.
    void LayCard(const QString& card, const QString& idNo)
    {
        const QString folder = desktop.ExecutableFolder() + "Reader/";
        QByteArray content = ReadFile(folder + "Cards/" + card);
        // Moves past the five characters of "IdNo=" to the number, which is then replaced up to
        // the end of its line. The card file must have such a line, or the search has no valid
        // start.
        const qsizetype start = content.indexOf("IdNo=") + 5;
        content.replace(start, content.indexOf('\n', start) - start, idNo.toLatin1());
        WriteFile(folder + "card.ini", content);
    }
    QStringList ScanRecords()
    {
        return counter.Column("SELECT client_id || ':' || image_no FROM scan_records");
    }

    /// What the identity dialog on the screen has found so far.
    static const TIdentityFound& Found()
    {
        // Looks for the dialog among the top-level windows and skips a hidden one, which may
        // belong to a check that is over. The reference leads into the dialog, so it may be used
        // only from a clerk's step while the dialog is up.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (const auto* dialog = dynamic_cast<TframeQPASS*>(window); dialog && dialog->isVisible())
                return dialog->Found();
        }
        throw std::runtime_error("no identity dialog on the screen");
    }

    TFund fund{form.Session(), form.ClientContext()};
};

TEST_F(Gate, AClientOfTheOperatorsOwnBranchPassesWithoutTheDialog)
{
    // Client and operator both belong to branch 8, so neither the password check (120000) nor the
    // zone query (110103) may be sent.
    EXPECT_TRUE(Check(demo::kIndividual));
    EXPECT_THAT(counter.Functions(), Not(Contains(120000)));
    EXPECT_THAT(counter.Functions(), Not(Contains(110103)));
}

TEST_F(Gate, TheVisitorsPasswordAndArchivedPhotoProveHerAndOnlyOkEndsTheCheck)
{
    // The two boxes expected further down come up during the first password entry, inside the
    // dialog. They are dealt with before the dialog's next step runs.
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(clerk.Items("hcmbjudgetype"), ElementsAre("0|密码校验", "1|第二代身份证读卡"));
            clerk.Screenshot("identity-dialog-cross-branch");
        })
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", "654321")
        .Then([&] { EXPECT_EQ(Found().CheckState, TCheckState::NotVerified); })
        .Enter("hedPassword", demo::kPassword)
        .Then([&] {
            // The name appears once the password has been accepted; for a client who is not proven
            // the label stays empty.
            EXPECT_EQ(clerk.Text("lblClientName"), demo::kVisitor.name);
            EXPECT_TRUE(Found().PhotoOk);
        })
        .Press("btnOk");
    // A wrong password: the counter refuses it, the operator may go on without one, and declines.
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").No();

    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_EQ(counter.Last(120000).Text("fund_account"), demo::kVisitor.account);
    EXPECT_EQ(counter.Last(120000).Text("password_type"), "2");
    // Looks through the requests of the whole check, not just the password request, for the
    // password as typed.
    for (const SentRequest& request : counter.Requests())
        EXPECT_THAT(request.Dump(), Not(HasText(demo::kPassword))) << request.Dump();
}

// The way is typed and taken with Enter as on every other field: that leads to the password, and no empty
// password goes to the counter.
TEST_F(Gate, TheWayTakenWithEnterLeadsToThePasswordAndSendsNone)
{
    clerk.Expect(kDialog)
        .Then([&] {
            clerk.Find("hcmbjudgetype")->setFocus();
            clerk.TypeKeys("0");
            clerk.Key(Qt::Key_Return);
            EXPECT_EQ(clerk.Focused(), "hedPassword");
            EXPECT_THAT(counter.Functions(), Not(Contains(120000)));
        })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
}

TEST_F(Gate, EnterInAHurryAfterAWrongPasswordDoesNotWaiveIt)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", "654321")
        .Then([&] {
            EXPECT_EQ(Found().CheckState, TCheckState::NotVerified);
            EXPECT_NE(Found().NoPasswordChoice, TNoPasswordChoice::Used);
        })
        .Press("btnCancel");
    clerk.Expect("客户密码错误").Key(Qt::Key_Return);
    // Return takes the default button, so that button must decline: a clerk who presses Enter
    // through both boxes must not use the no-password right by accident.
    clerk.Expect("您有无密码操作权限，要使用吗?").Key(Qt::Key_Return);
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, CancelEscapeAndTheCloseBoxRefuseEvenAVerifiedClient)
{
    // Proves the client by password before leaving, so a refusal afterwards can come only from the
    // way the dialog was left.
    const auto verifiedThen = [&](std::function<void()> leave) {
        clerk.Expect(kDialog)
            .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
            .Enter("hedPassword", demo::kPassword)
            .Then(leave);
    };
    verifiedThen([&] { clerk.Press("btnCancel"); });
    EXPECT_FALSE(Check(demo::kVisitor));
    EXPECT_TRUE(Verification().Cancelled);

    verifiedThen([&] { clerk.Key(Qt::Key_Escape); });
    EXPECT_FALSE(Check(demo::kVisitor));

    verifiedThen([&] { clerk.Surface()->close(); });
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, DecliningTheNoPasswordRightAcrossBranchesProvesNothing)
{
    // OK with nothing proven shows the portrait message and leaves the dialog open, which is why
    // Cancel has to follow. The blank VerifiedKind is the sign for no proof at all.
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", "000000")
        .Then([&] { EXPECT_EQ(Found().VerifiedKind, ' '); })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").No();
    clerk.Expect("客户头像校验失败，请双击拍照采集！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
    EXPECT_EQ(Verification().VerifiedKind, ' ');
}

TEST_F(Gate, NothingProvenForOneClientServesTheNext)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));

    // The second client gets a dialog with nothing carried over from the first: no password, no
    // confirmed card, no passed check.
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_EQ(Found().VerifiedPassword, "");
            EXPECT_FALSE(Found().CardConfirmed);
            EXPECT_EQ(Found().CheckState, TCheckState::NotVerified);
        })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect("客户头像校验失败，请双击拍照采集！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitingInstitution));
}

TEST_F(Gate, AListedBranchOfAnotherZoneNeedsNoDialog)
{
    // Puts branch 12 on the list of the operator's branch. Being listed spares the dialog just
    // where the zones differ, so the zones are still asked for.
    counter.Sql("UPDATE branches SET listed = 1 WHERE branch_no = 12");
    EXPECT_TRUE(Check(demo::kFromOtherZone));
    EXPECT_THAT(counter.Functions(), Contains(110103));
    EXPECT_THAT(counter.Requests(120000), IsEmpty());
}

TEST_F(Gate, AZoneThatCannotBeAskedDoesNotSpareTheCheck)
{
    // The operator's branch lists the visitor's, so that another zone would spare the check.
    counter.Sql("UPDATE branches SET listed = 1 WHERE branch_no = 9");
    // Four failed requests are enough to reach the rule on common zones as well, so the check ends
    // in a refusal. In the next test a single one fails, and the dialog still comes.
    counter.Fail(110103, Fault::CounterError, 4);
    clerk.Expect(QString::number(CounterProbe::kInjectedError)).Dismiss();
    clerk.Whenever(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("客户与操作员所属营业部不在一个区域").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, AZoneOfEitherBranchThatCannotBeAskedDoesNotSpareTheDialog)
{
    counter.Sql("UPDATE branches SET listed = 1 WHERE branch_no = 9");
    // The operator's branch is asked first, then the client's; only one of the two fails.
    for (const int failing : {0, 1}) {
        // The last argument lets that many requests through before the failure: 0 hits the query
        // for the operator's branch, 1 the one for the client's.
        counter.Fail(110103, Fault::CounterError, 1, failing);
        clerk.Expect(CounterProbe::kInjectedText).Dismiss();
        clerk.Expect(kDialog).Press("btnCancel");
        EXPECT_FALSE(Check(demo::kVisitor)) << failing;
        // Called in the loop, so that a box missing in the first round is noticed there and not
        // answered by the second.
        clerk.CheckAllCame();
    }
}

TEST_F(Gate, AZoneThatIsNoNumberIsTheCountersErrorAndSparesNothing)
{
    counter.Sql("UPDATE branches SET listed = 1 WHERE branch_no = 9");
    // One value is no number at all; the other consists of digits but exceeds a 32-bit integer,
    // whose largest value is 2147483647.
    for (const QString zone : {"zz", "99999999999"}) {
        counter.Answer(110103, standin::Table::Of({{"branch_zone", zone}}));
        clerk.Expect("功能110103的应答字段branch_zone的值“" + zone + "”不是有效的整数").Dismiss();
        // The faulty field is raised as an exception that leaves the check; RunGuarded turns it
        // into the box expected above and returns false.
        EXPECT_FALSE(RunGuarded([&] { Check(demo::kVisitor); }));
        clerk.CheckAllCame();
    }
    EXPECT_THAT(counter.Requests(120000), IsEmpty());
}

TEST_F(Gate, ThePasswordPromptTakesTheClientOnTheOperatorsNoPasswordRight)
{
    const auto ask = [&] {
        TPasswordCheckResult result;
        AskClientPassword(form, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
        return result;
    };
    clerk.Expect(kPasswordPrompt).Enter("hedPassword", "000000");
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").Yes();
    const TPasswordCheckResult used = ask();
    // CheckState tells how the prompt ended: '0' for a password that the counter accepted, '1' for
    // the no-password right, '2' for a function that needs no password. Where the right was
    // offered, NoPasswordChoice is '0' for used and '1' for declined.
    EXPECT_EQ(used.CheckState, '1');
    EXPECT_EQ(used.NoPasswordChoice, '0');
    EXPECT_TRUE(used.Passed());

    clerk.Expect(kPasswordPrompt).Enter("hedPassword", "000000");
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").No();
    const TPasswordCheckResult declined = ask();
    EXPECT_EQ(declined.NoPasswordChoice, '1');
    EXPECT_FALSE(declined.Passed());
}

TEST_F(Gate, TheCardOfTheClientProvesHerAndTheReaderFilesIt)
{
    LayCard("1-visitor.ini");
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            // The dialog polls the reader on a timer, so the card is there some time after the way
            // was chosen and has to be waited for.
            clerk.WaitUntil([&] { return Found().CardConfirmed; });
            EXPECT_EQ(clerk.Text("lblIdName"), demo::kVisitor.name);
            EXPECT_EQ(clerk.Text("lblEnd"), "2040.01.01");
        })
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_THAT(counter.Column("SELECT client_id || ':' || id_no FROM uploaded_cards"),
                ElementsAre("90001:990101198607110124"));

    const QString table = desktop.ExecutableFolder() + "Cards/990101198607110124/990101198607110124.dbf";
    // An independent library reads the table, which checks the format and the encoding too. The
    // photo digest is 32 characters long, as an MD5 in hexadecimal is.
    const QString read = RunPython(R"(
import sys, dbfread
for record in dbfread.DBF(sys.argv[1], encoding='gbk'):
    print(record['name'], record['id_end'], len(record['photomd5']) == 32, record['front'].endswith('_1.jpg'))
)",
                                   {table});
    EXPECT_EQ(read.trimmed(), "李思源 20400101 True True");
}

TEST_F(Gate, AStrangersCardIsNoProofAndADamagedOneNoCrash)
{
    LayCard("5-damaged.ini");
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            // The upload shows that the damaged card has been read. If the stranger's card were
            // laid earlier, the damaged one could be replaced without ever having been tried.
            clerk.WaitUntil([&] { return !counter.Requests(143053).isEmpty(); });
            LayCard("3-stranger.ini");
            clerk.WaitUntil([&] { return clerk.Text("lblIdName") == "陈默"; });
            EXPECT_EQ(clerk.Text("lblCheck_Message"), "读卡姓名、身份证号与客户开户全称、身份证号不一致！");
        })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect("读卡姓名、身份证号与客户开户全称、身份证号不一致！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, AnInstitutionProvesByItsLicenceAndACapturedPhotoIsRegistered)
{
    // Of the three entries the empty one passes in silence, the second brings the one box expected
    // below, and the third matches. The photo can be captured after that, as the client is then
    // proven.
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "2"); })
        .Enter("hedidno", "")
        .Enter("hedidno", "91990101MA0000009Z")
        .Enter("hedidno", "91990101MA0000002Y")
        .Then([&] { clerk.DoubleClick("imgClientTmpRead"); })
        .Then([&] { clerk.Screenshot("identity-dialog-institution"); })
        .Press("btnOk");
    clerk.Expect("营业执照校验失败：输入的证件代码与系统内客户的证件号不一致").Dismiss();
    EXPECT_TRUE(Check(demo::kVisitingInstitution));
    // An institution's photo is registered as image 81, a person's as 80.
    EXPECT_THAT(ScanRecords(), ElementsAre("90002:81"));
}

TEST_F(Gate, ASecondPasswordPromptOfTheSameMenuIsSpared)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    ASSERT_TRUE(Check(demo::kVisitor));
    TPasswordCheckResult result;
    // No script is laid down for a prompt here: the password taken in the dialog under the same
    // menu answers, along with its kind, '2'.
    AskClientPassword(form, kSign, demo::kVisitor.id, demo::kVisitor.account, 0, "", result);
    EXPECT_EQ(result.CheckState, '0');
    EXPECT_EQ(result.PasswordKind, '2');
    EXPECT_TRUE(result.Passed());
}

TEST_F(Gate, ThePasswordPromptAsksOnceAndKeepsNothingOnCancel)
{
    ASSERT_TRUE(fund.QueryByInput('1', "1", kNoBank, demo::kIndividual.account, true));
    clerk.Expect("请输资产账号100001的交易密码:  ")
        .Then([&] { clerk.Screenshot("identity-dialog-password"); })
        .Enter("hedPassword", demo::kPassword);
    TPasswordCheckResult result;
    AskClientPassword(form, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
    EXPECT_EQ(result.CheckState, '0');
    // As the counter took it, in the encoder's form.
    EXPECT_EQ(result.Password.size(), 11);
    EXPECT_NE(result.Password, demo::kPassword);

    clerk.Expect("请输资产账号100001的交易密码:  ").Press("btnCancel");
    // Takes the result already filled by the first prompt, so the empty Password below shows that
    // giving up clears it and does not just leave a fresh object untouched.
    AskClientPassword(form, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
    EXPECT_FALSE(result.Passed());
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.Password, "");
}

// The close box gives the prompt up as 取消 does; only the three kinds name their word in the title.
TEST_F(Gate, ThePasswordPromptNamesItsKindAndClosingItCancels)
{
    const std::pair<const char*, QString> kinds[] = {
        {"1", "请输资产账号100001的资金密码:  "},
        {"3", "请输资产账号100001的查询密码:  "},
        {"4", "请输资产账号100001"},
    };
    for (const auto& [kind, title] : kinds) {
        counter.Sql("UPDATE functions SET password_kind = :kind WHERE function_no = 148202",
                    {{"kind", kind}});
        // The text expected is the beginning that the three titles share; the script then compares
        // the whole title. The title is copied by an init capture, because a lambda could not
        // capture a structured binding directly before C++20.
        clerk.Expect("请输资产账号100001").Then([&, title = title] {
            EXPECT_EQ(clerk.Surface()->windowTitle(), title);
            clerk.Surface()->close();
        });
        TPasswordCheckResult result;
        AskClientPassword(form, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
        EXPECT_TRUE(result.Cancelled) << kind;
        EXPECT_FALSE(result.Passed()) << kind;
        EXPECT_EQ(result.Password, "") << kind;
    }
}

} // namespace

namespace {

TEST_F(Gate, WhereCardAndPasswordAreForcedTheCardAloneDoesNotDo)
{
    // Makes card and password both compulsory. There is no way left to choose, so the selector is
    // hidden and the dialog starts on the reader by itself.
    counter.Sql("UPDATE sys_config SET char_config = '1' WHERE config_no = 1403");
    LayCard(demo::kVisitorCard);
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_FALSE(clerk.Find("hcmbjudgetype")->isVisible());
            clerk.WaitUntil([&] { return Found().CardConfirmed; });
        })
        .Press("btnOk")
        .Then([&] { EXPECT_EQ(clerk.Focused(), "hedPassword"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_EQ(Verification().VerifiedKind, '2');
}

TEST_F(Gate, ABlankDocumentNumberNeverMatchesABlankOneOnFile)
{
    // Both document numbers and the identity number are blanked, so a plain comparison with an
    // empty entry would succeed on any of the three.
    counter.Sql("UPDATE organs SET organ_code = '', business_licence = '' WHERE client_id = '90002'");
    counter.Sql("UPDATE clients SET id_no = '' WHERE client_id = '90002'");
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "2"); })
        .Press("btnOk")
        .Then([&] { EXPECT_EQ(Found().CheckState, TCheckState::NotVerified); })
        .Press("btnCancel");
    clerk.Expect("营业执照校验失败：输入的证件代码与系统内客户的证件号不一致").Dismiss();
    clerk.Expect("客户头像校验失败，请双击拍照采集！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitingInstitution));
}

TEST_F(Gate, ACapturedPhotoStandsUntilItIsRegistered)
{
    // There are three chances to lose the first photo: the capture itself, a capture with the
    // scanner offline, and the archive's photo that a proven password brings. The number
    // registered ends in -1, the first scan.
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Then([&] { clerk.DoubleClick("imgClientTmpRead"); })
        .Then([&] { WriteFile(StationFile("Scanner/offline"), ""); })
        // A capture that fails keeps the first; a second password does not fetch the archive's over it.
        .Then([&] { clerk.DoubleClick("imgClientTmpRead"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_THAT(counter.Column("SELECT scanimage_id FROM scan_records"), ElementsAre("SC90001-80-1"));
}

TEST_F(Gate, APhotoCapturedInACancelledDialogIsNeverRegistered)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Then([&] {
            // Space on the focused picture captures a photo just as a double click does.
            // Registration waits for OK, so Cancel leaves no record.
            clerk.Find("imgClientTmpRead")->setFocus();
            clerk.Key(Qt::Key_Space);
            EXPECT_TRUE(Found().PhotoCaptured);
        })
        .Press("btnCancel");
    EXPECT_FALSE(Check(demo::kVisitor));
    EXPECT_THAT(ScanRecords(), IsEmpty());
}

TEST_F(Gate, TheCardTimerDoesNotFireInsideItsOwnBox)
{
    LayCard(demo::kDisconnectingCard);
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] { clerk.WaitUntil([&] { return clerk.Seen().size() > 1; }); })
        .Press("btnCancel");
    clerk.Expect("设备连接错误")
        .Then([&] {
            // Holds the box open long enough for further turns of the timer. Only one such box is
            // expected, so a second read begun behind it would show up as an extra.
            QTest::qWait(2500);
            // The card goes before the box closes, or the next poll would run into the same error.
            standin::TakeCardOff(desktop.ExecutableFolder());
        })
        .Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, TheRiskListStopsOrAsksAndAnAnswerWithoutErrorPasses)
{
    // Replaces the client's row, so each call sees exactly one entry. Error 0 passes whatever the
    // flag says; error 1 stops the business with flag '0' and asks the operator with flag '1'.
    const auto listed = [&](int errorId, char passFlag) {
        counter.Sql("DELETE FROM suspected_risks");
        counter.Sql("INSERT INTO suspected_risks VALUES ('80001', :id, :flag, '涉嫌冒用身份')",
                    {{"id", errorId}, {"flag", QString(passFlag)}});
        return Check(demo::kIndividual);
    };
    EXPECT_TRUE(listed(0, '0'));
    clerk.Expect("【疑似风险名单】客户禁止该业务，原因如下：\n涉嫌冒用身份").Dismiss();
    EXPECT_FALSE(listed(1, '0'));
    clerk.Expect("【疑似风险名单】请确认以下信息：\n涉嫌冒用身份\n是否继续？").No();
    EXPECT_FALSE(listed(1, '1'));
    clerk.Expect("【疑似风险名单】请确认以下信息：").Yes();
    EXPECT_TRUE(listed(1, '1'));

    // A list that cannot answer does not stop the business.
    counter.Fail(143943, Fault::Unanswered);
    clerk.Whenever("线路故障演练").Dismiss();
    EXPECT_TRUE(Check(demo::kIndividual));
    // With the list switched off the request must not be sent at all, which is more than the
    // answer being ignored.
    counter.Sql("UPDATE sys_config SET char_config = '0' WHERE config_no = 14021");
    counter.ForgetRequests();
    EXPECT_TRUE(Check(demo::kIndividual));
    EXPECT_THAT(counter.Requests(143943), IsEmpty());
}

TEST_F(Gate, AClientRecordThatCannotBeLoadedShowsOnlyTheGatesOwnMessage)
{
    // The risk list, for a client whose number the gate must look up first.
    counter.Fail(143011, Fault::CounterError);
    clerk.Expect("客户信息获取失败！").Dismiss();
    EXPECT_FALSE(CheckClientBusiness(form, nullptr, kSign, nullptr, demo::kIndividual.account, 0));
    clerk.CheckAllCame();

    // The cross-branch check.
    counter.Sql("UPDATE sys_config SET char_config = '0' WHERE config_no = 14021");
    counter.Fail(143011, Fault::CounterError);
    clerk.Expect("客户信息获取失败！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
    clerk.CheckAllCame();

    // An institution whose details cannot be loaded is still asked to prove itself.
    counter.Fail(143022, Fault::CounterError);
    clerk.Expect(kDialog).Press("btnCancel");
    EXPECT_FALSE(Check(demo::kVisitingInstitution));
    EXPECT_THAT(counter.Functions(), Contains(143022));
}

TEST_F(Gate, EveryBarringReasonStandsInOneBoxAndOutweighsAQuestion)
{
    // Two reasons with flag '0' bar the business and one with '1' only asks. The two are joined in
    // a single box, and the question is left out as long as a barring reason stands.
    counter.Sql("INSERT INTO prohibited_business VALUES ('80001', 148202, '0', '账户已冻结'), "
                "('80001', 148202, '0', '证件已过期'), ('80001', 148202, '1', '请核对联系方式')");
    clerk.Expect("客户禁止该业务，原因如下：\n账户已冻结\n证件已过期").Dismiss();
    EXPECT_FALSE(Check(demo::kIndividual));

    counter.Sql("DELETE FROM prohibited_business WHERE pass_flag = '0'");
    clerk.Expect("请确认以下信息：\n请核对联系方式\n是否继续？").Yes();
    EXPECT_TRUE(Check(demo::kIndividual));

    // What cannot be asked does not stop the business.
    counter.Fail(152304, Fault::CounterError);
    EXPECT_TRUE(Check(demo::kIndividual));
}

TEST_F(Gate, WhereOnlyTheRightDecidesItIsAskedOnceForTheModulesLife)
{
    // With this setting the operator's right alone decides across branches, and the dialog is left
    // out.
    counter.Sql("UPDATE sys_config SET char_config = '1' WHERE config_no = 1402");
    EXPECT_TRUE(Check(demo::kVisitor));
    // The right is withdrawn on the counter, yet the second check passes: the first answer has
    // been kept, which the single request of 120038 confirms.
    counter.Sql("UPDATE operator_rights SET operator_rights = ''");
    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_EQ(counter.Requests(120038).size(), 1);
    EXPECT_THAT(counter.Requests(120000), IsEmpty());
}

TEST_F(Gate, AFunctionWithoutPasswordAsksNone)
{
    ASSERT_TRUE(fund.QueryByInput('1', "1", kNoBank, demo::kIndividual.account, true));
    TPasswordCheckResult result;
    // No clerk script is laid down, so a prompt coming up here would go unanswered.
    AskClientPassword(form, 148203, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
    EXPECT_EQ(result.CheckState, '2');
    EXPECT_TRUE(result.Passed());
}

} // namespace

namespace {

TEST_F(Gate, EachRequestOfACrossBranchCheckHasItsOwnLayout)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    ASSERT_TRUE(Check(demo::kVisitor));

    // There are two layouts with nearly the same fields. This one begins with op_branch_no and
    // puts menu_id before the function; the other begins with operator_no and sends branch_no
    // ahead of menu_id. They cannot share one prefix, as the dump is compared in order.
    const QString header =
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, ";
    const QString rightsHeader =
        "operator_no S18=8001, op_branch_no I=8, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, ";
    // The newest request of each function is compared. For 110103, sent once for each branch, that
    // is the one about the client's branch 9.
    const std::pair<int, QString> expected[] = {
        {143943, header + "function_id I=148202, branch_no I=8, audit_action S1=0, client_id S18=90001"},
        // The last zone asked is the client's.
        {110103, rightsHeader + "branch_no I=9, menu_id I=621899, function_id I=0, action_in I=0"},
        {120038, rightsHeader +
                     "branch_no I=8, menu_id I=621899, function_id I=0, audit_action S1=0, user_id S18=8001"},
        {120150, rightsHeader + "branch_no I=8, menu_id I=621899, function_id I=0, action_in I=0"},
        {143322, header + "function_id I=143322, branch_no I=8, audit_action S1=0, client_id S18=90001"},
        // The password as the encoder makes it, never as typed.
        {120000,
         "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_station S64=02-00-5E-10-00-08, "
         "op_entrust_way S1=4, function_id I=120000, menu_id I=621899, branch_no I=9, user_id S18=90001, "
         "op_station_name S20=, fund_account S18=200001, password S15=5cc2c65fe38, password_type S1=2"},
        {703034, header + "function_id I=703034, branch_no I=8, audit_action S1=0, client_id S18=90001"},
        {152304, header + "function_id I=152304, branch_no I=8, audit_action S1=0, function_no I=148202, "
                          "client_id S18=90001, fund_account S18= , field_name S255=, field_value S4000="},
    };
    for (const auto& [functionNo, dump] : expected)
        EXPECT_EQ(counter.Last(functionNo).Dump(), dump) << functionNo;
}

} // namespace

namespace {

TEST_F(Gate, EachCrossBranchRuleRefusesWithItsReasonAndNoDialog)
{
    // change sets up one broken rule and undo puts the tables back, because the cases run one
    // after another on the same data. question marks a box that asks; declining it must refuse the
    // business just as a plain message does.
    struct Case {
        QStringList change;
        QStringList undo;
        QString box;
        bool question = false;
    };
    // The last two cases differ only in setting 1405: with '0' a missing agreement is a question
    // to the operator, with '1' a refusal. In the case of the operator's right it is the Z in 'Zb'
    // that is taken away.
    const Case cases[] = {
        {{"UPDATE functions SET flags = '10' WHERE function_no = 148202"},
         {"UPDATE functions SET flags = '11' WHERE function_no = 148202"},
         "该业务[function_id:148202]不允许通办！"},
        {{"INSERT INTO menu_disabled_functions VALUES (621899, 148205, '电子协议取消')"},
         {"DELETE FROM menu_disabled_functions"},
         "该菜单下存在未启用通办的功能,是否继续操作？\n148205:电子协议取消",
         true},
        {{"UPDATE branches SET branch_zone = 0 WHERE branch_no = 9"},
         {"UPDATE branches SET branch_zone = 1 WHERE branch_no = 9"},
         "客户与操作员所属营业部不在一个区域，不允许通办！"},
        {{"UPDATE operator_rights SET operator_rights = 'b'"},
         {"UPDATE operator_rights SET operator_rights = 'Zb'"},
         "该操作员没有通办权限！"},
        {{"UPDATE fund_accounts SET restriction = 'Z' WHERE fund_account = '200001'"},
         {"UPDATE fund_accounts SET restriction = '' WHERE fund_account = '200001'"},
         "该客户禁止通办！"},
        {{"DELETE FROM signed_agreement_types"},
         {"INSERT INTO signed_agreement_types VALUES ('90001', 't')"},
         "该客户未签署《澜汇谷业务约定书》，是否继续操作？",
         true},
        {{"DELETE FROM signed_agreement_types",
          "UPDATE sys_config SET char_config = '1' WHERE config_no = 1405"},
         {"INSERT INTO signed_agreement_types VALUES ('90001', 't')",
          "UPDATE sys_config SET char_config = '0' WHERE config_no = 1405"},
         "该客户未签署《澜汇谷业务约定书》，不允许通办！"},
    };
    for (const Case& test : cases) {
        // Clears what the previous case left in the shared state, so that the refusal belongs to
        // this rule.
        Verification() = {};
        for (const QString& sql : test.change)
            counter.Sql(sql);
        Clerk::Script& box = clerk.Expect(test.box);
        test.question ? box.No() : box.Dismiss();
        EXPECT_FALSE(Check(demo::kVisitor)) << test.box;
        for (const QString& sql : test.undo)
            counter.Sql(sql);
    }
    EXPECT_THAT(counter.Requests(120000), IsEmpty());

    // Without the station's settings the agreement cannot be vouched for, and nothing is said.
    ASSERT_TRUE(QFile::remove(StationFile("Data\\zudodoz20.ini")));
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, WhereTheStationBarsTheFundAccountMenuNothingOfTheDialogIsAsked)
{
    SetIni("Data\\OpenAcctConfig_acct.ini", "DefaulValue", "IsNormFundAcctCommProc", "0");
    // Opens a form under another menu number, to which the station's setting applies.
    TBusiForm& menuForm = Dock(140601);
    clerk.Expect("该菜单不允许通办！").Dismiss();
    EXPECT_FALSE(CheckClientBusiness(menuForm, nullptr, kSign, nullptr, demo::kVisitor.account, 0));
    QStringList configs;
    for (const SentRequest& request : counter.Requests(110006))
        configs.append(request.Text("config_no"));
    // 1335 is the setting for the password length, needed when the dialog is built. Its absence
    // shows that the refusal came before that.
    EXPECT_THAT(configs, Not(Contains("1335")));
}

TEST_F(Gate, ARenewedCardProvesTheClientAndSaysTheEndDateDiffers)
{
    LayCard(demo::kRenewedVisitorCard);
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            clerk.WaitUntil([&] { return Found().CardConfirmed; });
            // The name and number agree, so the card is confirmed; the end date, 2046 on this
            // card, is merely pointed out, in the label and once more as a box at OK.
            EXPECT_EQ(clerk.Text("lblCheck_Message"), "读卡身份证有效期与客户开户身份证有效期不一致！");
            clerk.Screenshot("identity-dialog-card");
        })
        .Press("btnOk");
    clerk.Expect("读卡身份证有效期与客户开户身份证有效期不一致！").Dismiss();
    EXPECT_TRUE(Check(demo::kVisitor));
}

TEST_F(Gate, ThePhotoRuleFollowsTheStationAndThePasswordLengthTheCounter)
{
    // Without archived images there is no photo to compare, and OK would bring the portrait
    // message. The station's OrganScan setting lifts that demand here, so no such box is expected.
    counter.Sql("DELETE FROM client_images");
    counter.Sql("INSERT INTO sys_config (config_no, branch_no, int_config) VALUES (1335, 0, 20)");
    SetIni("Data\\OpenAcctConfig_acct.ini", "DefaulValue", "OrganScan", "10");
    // The counter's 20 is not taken over as it stands: the edit allows 13 bytes.
    clerk.Expect(kDialog)
        .Then([&] { EXPECT_EQ(clerk.Find<TZq08PasswordEdit>("hedPassword")->MaxBytes(), 13); })
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
}

TEST_F(Gate, ACardOfFifteenDigitsIsNotFiledButTheAccountStillLoads)
{
    TZq08IDEdit& edit = *form.hedInputContent;
    // The last of the edit's modes is the one that reads an identity card.
    edit.SetMode(static_cast<int>(TZq08IDEdit::Modes().size()) - 1);
    edit.SetCardReader(
        [] { return IdCardData{.name = "张明远", .gender = "男", .idNo = "990101800315001"}; });
    edit.setFocus();
    clerk.Key(Qt::Key_Return);
    ASSERT_TRUE(edit.CardData());
    ASSERT_TRUE(fund.QueryByInput('1', "1", kNoBank, demo::kIndividual.account, true));
    counter.ForgetRequests();

    // An old fifteen-digit number keeps the card from being uploaded but is no reason to refuse
    // the entry: the account is still queried (144032).
    EXPECT_TRUE(CheckIdCardEntry(form, edit, fund));
    EXPECT_THAT(counter.Requests(143053), IsEmpty());
    EXPECT_EQ(counter.Last(144032).Text("fund_account"), demo::kIndividual.account);
}

} // namespace

namespace {

TEST_F(Gate, UnderTheEditPasswordMenuThePromptCarriesItsTextAndTheBoxItsOwnForm)
{
    TBusiForm& menuForm = Dock(142702);
    TFund menuFund(menuForm.Session(), menuForm.ClientContext());
    ASSERT_TRUE(menuFund.QueryByInput('1', "1", kNoBank, demo::kIndividual.account, true));
    // The text handed to the prompt stands in the title between the account and the password kind;
    // other calls leave it empty.
    clerk.Expect("请输资产账号100001 买入的交易密码:  ").Enter("hedPassword", demo::kPassword);
    TPasswordCheckResult result;
    AskClientPassword(menuForm, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "买入", result);
    EXPECT_TRUE(result.Passed());
    EXPECT_EQ(counter.Last(120000).Text("password"), demo::kPassword);
}

} // namespace

namespace {

TEST_F(Gate, UnderTheMenuForAChangedCardAnyCardWillDoAndAPhotoProves)
{
    // With this setting, menu 142743 takes a card that differs from the client's data as
    // confirmed, since the change of card is its very business.
    SetIni("Data\\OpenAcctConfig_acct.ini", "DefaulValue", "IsIdCardDifferent", "0");
    TBusiForm& menuForm = Dock(142743);
    TFund menuFund(menuForm.Session(), menuForm.ClientContext());
    ASSERT_TRUE(menuFund.QueryByInput('1', "1", kNoBank, demo::kVisitor.account, true));
    LayCard(demo::kStrangersCard);
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            clerk.WaitUntil([&] { return clerk.Text("lblIdName") == "陈默"; });
            EXPECT_TRUE(Found().CardConfirmed);
            EXPECT_EQ(clerk.Text("lblCheck_Message"), "读卡器信息获取成功！");
        })
        .Then([&] { clerk.DoubleClick("imgClientTmpRead"); })
        .Press("btnOk");
    EXPECT_TRUE(CheckClientBusiness(menuForm, nullptr, kSign, nullptr, demo::kVisitor.account, 0));
    EXPECT_THAT(ScanRecords(), ElementsAre("90001:80"));
}

} // namespace

namespace {

TEST_F(Gate, ACardThatTheIdEditReadStandsInTheDialogAtOnce)
{
    // As an agreement form takes a client named by identity card.
    LayCard(demo::kVisitorCard);
    TZq08IDEdit& edit = *form.hedInputContent;
    edit.SetMode(static_cast<int>(TZq08IDEdit::Modes().size()) - 1);
    edit.SetCardReader([&] { return ReadIdCard(form.Session()); });
    // The fund has to be loaded before the card entry is checked against it; if the query fails,
    // the && keeps the check from running on an empty fund.
    edit.OnValidate([&] {
        return fund.QueryByInput(edit.GetWay(), edit.GetExchange(), kNoBank, edit.text(), true) &&
               CheckIdCardEntry(form, edit, fund);
    });
    bool passed = false;
    // passed records the gate's answer, which would otherwise go to the edit alone.
    edit.OnSubAccountValidate(
        [&] { return passed = CheckClientBusiness(form, &edit, kSign, &fund, " ", 0); });

    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_EQ(clerk.Text("lblCheck_Message"), "身份信息校验通过");
            EXPECT_EQ(clerk.Text("lblBegin"), "2020.01.01");
            EXPECT_FALSE(clerk.Find("hcmbjudgetype")->isVisible());
            EXPECT_EQ(clerk.Focused(), "hedPassword");
        })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    edit.setFocus();
    // The first Return reads the card into the edit, the second starts the validation and with it
    // the dialog. The card is taken off between the two, so what the dialog shows can come only
    // from the edit.
    clerk.Key(Qt::Key_Return);
    ASSERT_TRUE(edit.CardData());
    standin::TakeCardOff(desktop.ExecutableFolder());
    clerk.Key(Qt::Key_Return);

    EXPECT_TRUE(passed);
    EXPECT_EQ(edit.ResolvedAccount(), demo::kVisitor.account);
    // One row, although the card passed through both the edit and the dialog.
    EXPECT_THAT(counter.Column("SELECT client_id || ':' || id_no FROM uploaded_cards"),
                ElementsAre("90001:990101198607110124"));
}

} // namespace

namespace {

TEST_F(Gate, UnderAPasswordMenuTheReaderMayCorrectAWrongCardFromTheIdEdit)
{
    ProbeForm& menuForm = Dock(140216);
    TZq08IDEdit& edit = *menuForm.hedInputContent;
    edit.SetMode(static_cast<int>(TZq08IDEdit::Modes().size()) - 1);
    // Hands the edit a stranger's card without using the reader, so the dialog opens on a
    // mismatch.
    edit.SetCardReader(
        [] { return IdCardData{.name = "陈默", .gender = "男", .idNo = "990101199205050033"}; });
    edit.setFocus();
    clerk.Key(Qt::Key_Return);
    ASSERT_TRUE(edit.CardData());

    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_EQ(clerk.Text("lblCheck_Message"), "读卡姓名、身份证号与客户开户全称、身份证号不一致！");
            EXPECT_FALSE(clerk.Find("hedPassword")->isVisible());
            // The mismatch does not end the matter: the dialog goes on polling, and the right card
            // laid now replaces the one from the edit. Under this menu the password edit is
            // hidden, so that card is the whole proof.
            LayCard(demo::kVisitorCard);
            clerk.WaitUntil([&] { return Found().CardConfirmed; });
        })
        .Press("btnOk");
    EXPECT_TRUE(CheckClientBusiness(menuForm, &edit, kSign, nullptr, demo::kVisitor.account, 0));
}

} // namespace

namespace {

TEST_F(Gate, TheCheckLetterOfAnIdentityNumberMatchesInEitherCase)
{
    // The record holds a small x and the card a capital X, the check character that stands for
    // ten; the comparison must treat them as equal.
    counter.Sql("UPDATE clients SET id_no = '99010119860711012x' WHERE client_id = '90001'");
    LayCard(demo::kVisitorCard, "99010119860711012X");
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            clerk.WaitUntil([&] { return clerk.Text("lblIdName") == demo::kVisitor.name; });
            EXPECT_EQ(clerk.Text("lblCheck_Message"), "身份信息校验通过！");
        })
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
}

TEST_F(Gate, ACardLeftOnTheReaderIsFiledOnceAndTheNextCardAsWell)
{
    LayCard(demo::kStrangersCard);
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            clerk.WaitUntil([&] { return clerk.Text("lblIdName") == "陈默"; });
            // The reader goes on asking while the card lies there.
            QTest::qWait(2500);
            // Several polls have passed by now with the same card on the reader, and still there
            // is one upload.
            EXPECT_EQ(counter.Requests(143053).size(), 1);
            LayCard(demo::kVisitorCard);
            clerk.WaitUntil([&] { return Found().CardConfirmed; });
        })
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
    QStringList filed;
    for (const SentRequest& upload : counter.Requests(143053))
        filed.append(upload.Text("client_id") + ":" + upload.Text("id_no"));
    // Both uploads go under the dialog's client, 90001, the stranger's card included; the identity
    // number tells them apart.
    EXPECT_THAT(filed, ElementsAre("90001:990101199005050158", "90001:990101198607110124"));
}

} // namespace

namespace {

TEST_F(Gate, BothDialogsStandFixedInTheMiddleOfTheScreenWithOnlyACloseBox)
{
    const auto placed = [&] {
        QWidget* dialog = clerk.Surface();
        // Equal minimum and maximum sizes are what keep the window from being resized.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
        const QPoint offset =
            dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
        // Two pixels are allowed because the centre of a whole-number rectangle is rounded, once
        // for the window and once for the screen.
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    };
    clerk.Expect(kDialog)
        .Then(placed)
        // A card read must not let the layout loosen the size.
        .Then([&] {
            // The labels filled from the card change the layout's size hints, so the size is
            // measured again after the read.
            LayCard(demo::kStrangersCard);
            clerk.Choose("hcmbjudgetype", "1");
            clerk.WaitUntil([&] { return clerk.Text("lblIdName") == "陈默"; });
            EXPECT_EQ(clerk.Surface()->minimumSize(), clerk.Surface()->maximumSize());
        })
        .Press("btnCancel");
    EXPECT_FALSE(Check(demo::kVisitor));

    clerk.Expect("请输资产账号100001的交易密码:  ").Then(placed).Press("btnCancel");
    TPasswordCheckResult result;
    AskClientPassword(form, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
    EXPECT_TRUE(result.Cancelled);
}

} // namespace

namespace {

constexpr const char* kPhotoRefused = "客户头像校验失败，请双击拍照采集！";

TEST_F(Gate, APasswordProvenUnderOneMenuIsAskedAgainUnderAnother)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Press("btnOk");
    ASSERT_TRUE(Check(demo::kVisitor));

    // Differs from the menu of the fixture's form, 621899, under which the password was proven.
    // The proof belongs to that menu, so a second password request has to go out with the new
    // number.
    constexpr int kOtherMenu = 621898;
    TBusiForm& other = Dock(kOtherMenu);
    clerk.Expect("请输资产账号200001的交易密码:  ").Enter("hedPassword", demo::kPassword);
    TPasswordCheckResult result;
    AskClientPassword(other, kSign, demo::kVisitor.id, demo::kVisitor.account, 0, "", result);
    EXPECT_TRUE(result.Passed());
    ASSERT_EQ(counter.Requests(120000).size(), 2);
    EXPECT_EQ(counter.Last(120000).Text("menu_id"), QString::number(kOtherMenu));
}

// The visitor's name, and a number that is not hers.
constexpr const char* kOtherNumber = "990101198607110132";
constexpr const char* kNumberDiffers = "读卡身份证号与客户开户身份证号不一致！";

TEST_F(Gate, ACardWithTheClientsNameButAnotherNumberProvesNothing)
{
    LayCard(demo::kVisitorCard, kOtherNumber);
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            // Waits for the number and not for the name, as the name on this card is the client's
            // own and would tell nothing about which card was read.
            clerk.WaitUntil([&] { return clerk.Text("lblIdNo") == kOtherNumber; });
            EXPECT_EQ(clerk.Text("lblCheck_Message"), kNumberDiffers);
        })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect(kNumberDiffers).Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, NorDoesItFromTheIdEditWhereNoPasswordIsAsked)
{
    // The card alone would decide.
    counter.Sql("UPDATE functions SET password_kind = '0' WHERE function_no = 148202");
    TZq08IDEdit& edit = *form.hedInputContent;
    edit.SetMode(static_cast<int>(TZq08IDEdit::Modes().size()) - 1);
    edit.SetCardReader(
        [&] { return IdCardData{.name = demo::kVisitor.name, .gender = "女", .idNo = kOtherNumber}; });
    edit.setFocus();
    clerk.Key(Qt::Key_Return);
    ASSERT_TRUE(edit.CardData());
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_EQ(clerk.Text("lblCheck_Message"), kNumberDiffers);
            EXPECT_FALSE(clerk.Find("hedPassword")->isVisible());
            // The client's name is held back until she is proven; a card with her name is not
            // enough to reveal it.
            EXPECT_EQ(clerk.Text("lblClientName"), "");
        })
        .Then([&] { clerk.DoubleClick("imgClientTmpRead"); })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect("客户身份验证未通过，不允许采集头像！").Dismiss();
    clerk.Expect(kPhotoRefused).Dismiss();
    EXPECT_FALSE(CheckClientBusiness(form, &edit, kSign, nullptr, demo::kVisitor.account, 0));
    EXPECT_THAT(ScanRecords(), IsEmpty());
}

TEST_F(Gate, BranchesWithoutAZoneAreInNoZoneTogether)
{
    const auto refused = [&] {
        clerk.Expect("客户与操作员所属营业部不在一个区域，不允许通办！").Dismiss();
        EXPECT_FALSE(Check(demo::kVisitor));
    };
    // Zone 0 stands for no zone. Both branches have it, so a plain comparison would call them
    // equal and let the client through.
    counter.Sql("UPDATE branches SET branch_zone = 0 WHERE branch_no IN (8, 9)");
    refused();
    // An answer with the column but without a row: no zone is known for either branch, and the
    // outcome must be the same.
    counter.Answer(110103, {.columns = {"branch_zone"}});
    refused();
    EXPECT_THAT(counter.Requests(120000), IsEmpty());
}

TEST_F(Gate, APhotoCannotBeCapturedBeforeTheClientIsProven)
{
    clerk.Expect(kDialog)
        .Then([&] { clerk.DoubleClick("imgClientTmpRead"); })
        .Then([&] { EXPECT_FALSE(Found().PhotoCaptured); })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect("客户身份验证未通过，不允许采集头像！").Dismiss();
    clerk.Expect(kPhotoRefused).Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
    EXPECT_THAT(ScanRecords(), IsEmpty());
}

} // namespace
