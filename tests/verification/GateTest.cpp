#include "support/Desk.h"

#include "data/ClsFund.h"
#include "standin/desktop/CardReaderMenu.h"
#include "verification/VerificationGate.h"
#include "verification/VerificationState.h"

#include <QTest>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr int kSign = 148202;
constexpr const char* kDialog = "客户身份验证";
const QString kNoBank(QChar(0));

class Gate : public FormTest {
protected:
    Gate() { Verification() = {}; }

    bool Check(const demo::Client& client)
    {
        EXPECT_TRUE(fund.QueryByInput('1', "1", kNoBank, client.account, true));
        return CheckClientBusiness(form, form.hedInputContent, kSign, &fund, " ", 0);
    }

    void LayCard(const QString& card) { standin::LayCard(desktop.ExecutableFolder(), card); }
    QStringList ScanRecords()
    {
        return counter.Column("SELECT client_id || ':' || image_no FROM scan_records");
    }

    TFund fund{form};
};

TEST_F(Gate, AClientOfTheOperatorsOwnBranchPassesWithoutTheDialog)
{
    EXPECT_TRUE(Check(demo::kIndividual));
    EXPECT_THAT(counter.Functions(), Not(Contains(120000)));
    EXPECT_THAT(counter.Functions(), Not(Contains(110103)));
}

TEST_F(Gate, TheVisitorsPasswordAndArchivedPhotoProveHerAndOnlyOkEndsTheCheck)
{
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(clerk.Items("hcmbjudgetype"), ElementsAre("0|密码校验", "1|第二代身份证读卡"));
            clerk.Screenshot("identity-dialog-cross-branch");
        })
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", "654321")
        .Then([&] { EXPECT_EQ(Verification().CheckState, '1'); })
        .Enter("hedPassword", demo::kPassword)
        .Then([&] {
            EXPECT_EQ(clerk.Text("lblClientName"), demo::kVisitor.name);
            EXPECT_TRUE(Verification().PhotoOk);
        })
        .Press("btnOk");
    // A wrong password: the counter refuses it, the operator may go on without one, and declines.
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").No();

    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_EQ(counter.Last(120000).Text("fund_account"), demo::kVisitor.account);
    EXPECT_EQ(counter.Last(120000).Text("password_type"), "2");
    for (const SentRequest& request : counter.Requests())
        EXPECT_THAT(request.Dump(), Not(HasText(demo::kPassword))) << request.Dump();
}

TEST_F(Gate, CancelEscapeAndTheCloseBoxRefuseEvenAVerifiedClient)
{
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
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", "000000")
        .Then([&] { EXPECT_EQ(Verification().VerifiedKind, ' '); })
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

    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_EQ(Verification().VerifiedPassword, "");
            EXPECT_FALSE(Verification().CardConfirmed);
            EXPECT_EQ(Verification().CheckState, '1');
        })
        .Press("btnOk")
        .Press("btnCancel");
    clerk.Expect("客户头像校验失败，请双击拍照采集！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitingInstitution));
}

TEST_F(Gate, AZoneThatCannotBeAskedDoesNotSpareTheCheck)
{
    // The operator's branch lists the visitor's, so that another zone would spare the check.
    counter.Sql("UPDATE branches SET listed = 1 WHERE branch_no = 9");
    counter.Fail(110103, Fault::CounterError, 4);
    clerk.Expect(QString::number(CounterProbe::kInjectedError)).Dismiss();
    clerk.Whenever(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("客户与操作员所属营业部不在一个区域").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, TheCardOfTheClientProvesHerAndTheReaderFilesIt)
{
    LayCard("1-visitor.ini");
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "1"); })
        .Then([&] {
            clerk.WaitUntil([&] { return Verification().CardConfirmed; });
            EXPECT_EQ(clerk.Text("lblIdName"), demo::kVisitor.name);
            EXPECT_EQ(clerk.Text("lblEnd"), "2040.01.01");
        })
        .Press("btnOk");
    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_THAT(counter.Column("SELECT client_id || ':' || id_no FROM uploaded_cards"),
                ElementsAre("90001:990101198607110124"));

    const QString table = desktop.ExecutableFolder() + "Cards/990101198607110124/990101198607110124.dbf";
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
    AskClientPassword(form, kSign, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
    EXPECT_FALSE(result.Passed());
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.Password, "");
}

} // namespace

namespace {

TEST_F(Gate, WhereCardAndPasswordAreForcedTheCardAloneDoesNotDo)
{
    counter.Sql("UPDATE sys_config SET char_config = '1' WHERE config_no = 1403");
    LayCard(demo::kVisitorCard);
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_FALSE(clerk.Find("hcmbjudgetype")->isVisible());
            clerk.WaitUntil([&] { return Verification().CardConfirmed; });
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
    counter.Sql("UPDATE organs SET organ_code = '', business_licence = '' WHERE client_id = '90002'");
    counter.Sql("UPDATE clients SET id_no = '' WHERE client_id = '90002'");
    clerk.Expect(kDialog)
        .Then([&] { clerk.Choose("hcmbjudgetype", "2"); })
        .Press("btnOk")
        .Then([&] { EXPECT_EQ(Verification().CheckState, '1'); })
        .Press("btnCancel");
    clerk.Expect("营业执照校验失败：输入的证件代码与系统内客户的证件号不一致").Dismiss();
    clerk.Expect("客户头像校验失败，请双击拍照采集！").Dismiss();
    EXPECT_FALSE(Check(demo::kVisitingInstitution));
}

TEST_F(Gate, ACapturedPhotoStandsUntilItIsRegistered)
{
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
            clerk.Find("imgClientTmpRead")->setFocus();
            clerk.Key(Qt::Key_Space);
            EXPECT_TRUE(Verification().PhotoCaptured);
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
            QTest::qWait(2500);
            standin::TakeCardOff(desktop.ExecutableFolder());
        })
        .Dismiss();
    EXPECT_FALSE(Check(demo::kVisitor));
}

TEST_F(Gate, TheRiskListStopsOrAsksAndAnAnswerWithoutErrorPasses)
{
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
    counter.Sql("UPDATE sys_config SET char_config = '0' WHERE config_no = 14021");
    counter.ForgetRequests();
    EXPECT_TRUE(Check(demo::kIndividual));
    EXPECT_THAT(counter.Requests(143943), IsEmpty());
}

TEST_F(Gate, EveryBarringReasonStandsInOneBoxAndOutweighsAQuestion)
{
    counter.Sql("INSERT INTO prohibited_business VALUES ('80001', 148202, '0', '账户已冻结'), "
                "('80001', 148202, '0', '证件已过期'), ('80001', 148202, '1', '请核对联系方式')");
    clerk.Expect("客户禁止该业务，原因如下：\n账户已冻结\n证件已过期").Dismiss();
    EXPECT_FALSE(Check(demo::kIndividual));

    counter.Sql("DELETE FROM prohibited_business WHERE pass_flag = '0'");
    clerk.Expect("请确认以下信息：\n请核对联系方式\n是否继续？").Yes();
    EXPECT_TRUE(Check(demo::kIndividual));
}

TEST_F(Gate, WhereOnlyTheRightDecidesItIsAskedOnceForTheModulesLife)
{
    counter.Sql("UPDATE sys_config SET char_config = '1' WHERE config_no = 1402");
    EXPECT_TRUE(Check(demo::kVisitor));
    counter.Sql("UPDATE operator_rights SET operator_rights = ''");
    EXPECT_TRUE(Check(demo::kVisitor));
    EXPECT_EQ(counter.Requests(120038).size(), 1);
    EXPECT_THAT(counter.Requests(120000), IsEmpty());
}

TEST_F(Gate, AFunctionWithoutPasswordAsksNone)
{
    ASSERT_TRUE(fund.QueryByInput('1', "1", kNoBank, demo::kIndividual.account, true));
    TPasswordCheckResult result;
    AskClientPassword(form, 148203, demo::kIndividual.id, demo::kIndividual.account, 0, "", result);
    EXPECT_EQ(result.CheckState, '2');
    EXPECT_TRUE(result.Passed());
}

} // namespace
