#include "formats/Gbk.h"
#include "support/Desk.h"
#include "support/Records.h"
#include "tools/Tools.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kCancel = 148205;

/// A signed agreement of kIndividual's first account, of the account type, TA and product.
void AddAgreement(Desk& desk, const QString& id, const QString& type, const QString& ta,
                  const QString& product)
{
    desk.counter.Sql(
        "INSERT INTO agreements (agreement_id, client_id, fund_account, sdc_account, acct_exch_type, "
        "prodta_no, "
        "prod_code, agree_model_no, agree_type, sub_risk_flag, risk_level, csfc_begin_date, csfc_end_date, "
        "sign_status, sign_date, init_date, branch_no, remark) "
        "VALUES (:id, '80001', '100001', 'X0001', :type, :ta, :product, '2026120300000004', '1', 'a', 3, "
        "20261220, "
        "20271220, '0', 20261220, 20261220, 8, '')",
        {{"id", id}, {"type", type}, {"ta", ta}, {"product", product}});
}

class Cancellation : public DeskTest {
protected:
    Cancellation()
    {
        SetIni("Trade\\uservouc.ini", "VOUC_AGREE_CANCEL", "SHOW", "0");
        clerk.Whenever("服务评价器").Press("btnLevel1");
    }

    QString SignStatus(const QString& id)
    {
        return counter
            .Column("SELECT sign_status || remark FROM agreements WHERE agreement_id = :id", {{"id", id}})
            .value(0);
    }

    TBusiForm& form = Open("FrmAgreementCancel");
    QTemporaryDir proofs;
};

TEST_F(Cancellation, CancelsTheSelectedAgreementWithTheRemarkOnly)
{
    TakeClient(demo::kIndividual);
    EXPECT_EQ(counter.Last(148203).Values(kAgreementQueryFields),
              "menu_id=621804, action_in, agreement_id= , client_id=80001, fund_account=100001, "
              "sdc_account= , agree_model_no= , acct_exch_type= , agree_type= , begin_date=0, "
              "end_date=29999999, sign_status=0, position_str= , request_num=100, en_branch_no= , "
              "init_date, serial_no");
    EXPECT_THAT(clerk.Rows("lvAgree"),
                ElementsAre(QStringList({demo::kSignedAgreement, "20261210", "资产账户", " ", "100001", " ",
                                         "电子签名约定书", "电子签名约定书", "已签署电子版", "20261210",
                                         "20271210", "柜台签署", ""})));
    clerk.SelectRow("lvAgree", 0);
    EXPECT_EQ(clerk.Text("hcmbModel"), "电子签名约定书");
    for (const char* control : {"hcmbExchType", "hcmbModel", "hcmbRisk", "DtpBegindate", "dtpEnddate"})
        EXPECT_FALSE(clerk.Find(control)->isEnabled()) << control;
    clerk.Enter("hedRemark", "客户要求取消");
    clerk.Screenshot("cancellation-selected");

    clerk.Expect("电子协议已取消成功!").Dismiss();
    clerk.Expect("输出到文件:").Enter("edtFileName", proofs.filePath("proof.txt"));
    clerk.Press("hbtnSave");

    EXPECT_EQ(SignStatus(demo::kSignedAgreement), "1客户要求取消");
    EXPECT_EQ(counter.Requests(kCancel).size(), 1);
    EXPECT_EQ(
        counter.Last(kCancel).Values({"client_id", "fund_account", "sdc_account", "agreement_id", "remark"}),
        "client_id=80001, fund_account=100001, sdc_account=100001, agreement_id=" +
            QString(demo::kSignedAgreement) + ", remark=客户要求取消");
    EXPECT_THAT(counter.Requests(121000).last().Text("op_content"),
                HasText("电子协议平台签署取消，客户号：80001"));
    const QString serial =
        counter.Column("SELECT serial_no FROM agreement_journal WHERE business_flag = 1509").value(0);
    EXPECT_THAT(FromGbk(ReadFile(proofs.filePath("proof.txt"))), HasText(serial));

    // The form waits for the next client.
    EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
    EXPECT_EQ(clerk.Focused(), "hedInputContent");
    clerk.Expect(kNoClient).Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_EQ(counter.Requests(kCancel).size(), 1);
}

TEST_F(Cancellation, AnArrowKeyChoosesEvenTheOnlyAgreementOfTheList)
{
    TakeClient(demo::kIndividual);
    clerk.Find("lvAgree")->setFocus(Qt::BacktabFocusReason);
    clerk.Key(Qt::Key_Down);
    EXPECT_EQ(clerk.Text("hcmbModel"), "电子签名约定书");
    clerk.Key(Qt::Key_Up);
    EXPECT_EQ(clerk.Text("hcmbModel"), "电子签名约定书");
}

// With the focus the list frames its first row: the first ↓ chooses that one, not the one below it.
TEST_F(Cancellation, TheFirstArrowKeyChoosesTheFramedAgreement)
{
    AddAgreement(*this, "2026122000000304", "C01", "CS1", "CS1001");
    TakeClient(demo::kIndividual);
    ASSERT_NO_FATAL_FAILURE(ChooseTheFirstOfTwoAgreementsByArrows());

    clerk.Expect("电子协议已取消成功!").Dismiss();
    clerk.Expect("输出到文件:").Enter("edtFileName", proofs.filePath("proof.txt"));
    clerk.Press("hbtnSave");
    EXPECT_EQ(SignStatus(demo::kSignedAgreement), "1柜台签署");
    EXPECT_EQ(SignStatus("2026122000000304"), "0");
}

TEST_F(Cancellation, TheListNamesTheTaAndProductByAccountType)
{
    AddAgreement(*this, "2026122000000301", "A01", "", "510300");
    AddAgreement(*this, "2026122000000302", "B22", "22", "220001");
    AddAgreement(*this, "2026122000000303", "C01", "CS1", "CS1001");
    AddAgreement(*this, "2026122000000304", "D01", "XX9", "XX0001");
    AddAgreement(*this, "2026122000000305", "F01", "", "");
    TakeClient(demo::kIndividual);
    QStringList taAndProduct;
    for (const QStringList& row : clerk.Rows("lvAgree"))
        taAndProduct.append(row[3] + "/" + row[5]);
    EXPECT_THAT(taAndProduct,
                ElementsAre(" / ", " / ", "远岚基金/远岚价值精选",
                            "澜石证券资产管理有限公司/澜石稳盈1号集合资产管理计划", "/ ", " / "));

    // A fund company offers only its funds.
    clerk.SelectRow("lvAgree", 2);
    clerk.Screenshot("cancellation-kinds");
    EXPECT_EQ(clerk.Text("HcmbTaNo"), "22|远岚基金");
    EXPECT_EQ(clerk.Text("hcmbProdCode"), "220001|远岚价值精选");
    clerk.SelectRow("lvAgree", 3);
    EXPECT_EQ(clerk.Text("HcmbTaNo"), "CS1|澜石证券资产管理有限公司");
    // A TA that is not known chooses none and offers no products.
    clerk.SelectRow("lvAgree", 4);
    EXPECT_EQ(clerk.Text("HcmbTaNo"), "");
    EXPECT_THAT(clerk.Items("hcmbProdCode"), IsEmpty());

    // An account type that is not offered may still be cancelled.
    clerk.SelectRow("lvAgree", 5);
    clerk.Expect("电子协议已取消成功!").Dismiss();
    clerk.Expect("输出到文件:").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_EQ(SignStatus("2026122000000305"), "1");
}

TEST_F(Cancellation, AFailureKeepsTheEntryAndAFailedProofStillClears)
{
    clerk.Expect(kPasswordPrompt).Press("btnCancel");
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    clerk.Expect(kNoClient).Dismiss();
    clerk.Press("hbtnSave");

    TakeClient(demo::kIndividual);
    clerk.SelectRow("lvAgree", 0);
    counter.Fail(kCancel, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("取消客户电子协议失败！").Dismiss();
    clerk.Press("hbtnSave");
    EXPECT_EQ(SignStatus(demo::kSignedAgreement), "0柜台签署");
    EXPECT_EQ(clerk.Rows("lvAgree").size(), 1);

    // A double click cancels once.
    clerk.Expect("电子协议已取消成功!").Dismiss();
    clerk.Expect("输出到文件:").Dismiss();
    clerk.DoubleClick("hbtnSave");
    EXPECT_EQ(SignStatus(demo::kSignedAgreement).left(1), "1");
    EXPECT_EQ(counter.Requests(kCancel).size(), 2);
    EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
    EXPECT_EQ(clerk.Text("hedInputContent"), "");
}

TEST_F(Cancellation, AnUnknownAccountOrAWrongPasswordTakesNoClient)
{
    clerk.Expect("账户不存在").Dismiss();
    clerk.Enter("hedInputContent", "999999");
    clerk.Press("hbtnClose");

    clerk.Expect(kPasswordPrompt).Then([&] { clerk.Type("hedPassword", "654321"); }).Press("btnOk");
    clerk.Expect("客户密码错误").Dismiss();
    clerk.Expect("您有无密码操作权限，要使用吗?").No();
    clerk.Enter("hedInputContent", demo::kIndividual.account);
    EXPECT_THAT(clerk.Rows("lvAgree"), IsEmpty());
    EXPECT_THAT(counter.Requests(148203), IsEmpty());

    clerk.Press("hbtnClose");
    TakeClient(demo::kIndividual);
    EXPECT_EQ(clerk.Rows("lvAgree").size(), 1);
}

TEST(CancellationRules, WithoutTheProductSubsystemNoTaIsNamed)
{
    Desk desk;
    desk.counter.Sql("DELETE FROM subsystems WHERE subsys_id = 15");
    AddAgreement(desk, "2026122000000303", "C01", "CS1", "CS1001");
    desk.Open("FrmAgreementCancel");
    desk.TakeClient(demo::kIndividual);
    EXPECT_EQ(desk.clerk.Rows("lvAgree")[1][3], "");
    desk.clerk.SelectRow("lvAgree", 1);
    EXPECT_THAT(desk.clerk.Items("HcmbTaNo"), IsEmpty());
    EXPECT_THAT(desk.clerk.Items("hcmbProdCode"), IsEmpty());
}

/// Every file of the desk's station, to start another desktop on.
QList<Desk::StationCopy> StationOf(const Desk& desk, const QString& copies)
{
    const QString station = desk.StationFile("");
    QList<Desk::StationCopy> files;
    for (QDirIterator it(station, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString name = it.next().mid(station.size());
        WriteFile(copies + '/' + name, ReadFile(station + name));
        files.append({name, copies + '/' + name});
    }
    return files;
}

TEST(AfterARestart, ASignedAgreementIsCorrectedAndThenCancelled)
{
    const auto noProofs = [](Desk& desk) {
        for (const char* section : {"VOUC_AGREE_SIGN", "VOUC_AGREE_UPDATE", "VOUC_AGREE_CANCEL"})
            desk.SetIni("Trade\\uservouc.ini", section, "SHOW", "3");
        desk.clerk.Whenever("服务评价器").Press("btnLevel1");
    };
    QTemporaryDir copies;
    QList<Desk::StationCopy> station;
    QString signedId;
    {
        Desk first;
        noProofs(first);
        first.Open("FrmAgreeSign");
        first.TakeClient(demo::kInstitution);
        first.clerk.Choose("hcmbExchType", "Z01");
        first.clerk.Choose("hcmbAgreeType", "3");
        first.clerk.Choose("hcmbModel", "电子签名约定书");
        first.clerk.Expect("电子协议已签署成功!").Dismiss();
        first.clerk.Press("hbtnSave");
        signedId =
            first.counter.Column("SELECT agreement_id FROM agreements WHERE client_id = '80002'").value(0);
        ASSERT_FALSE(signedId.isEmpty());
        first.desktop.ClosePages();
        station = StationOf(first, copies.path());
    }

    Desk second(station);
    second.Open("FrmAgreementUpdate");
    second.TakeClient(demo::kInstitution);
    ASSERT_EQ(second.clerk.Rows("lvAgree").size(), 1);
    EXPECT_EQ(second.clerk.Rows("lvAgree")[0][0], signedId);
    second.clerk.SelectRow("lvAgree", 0);
    second.clerk.Enter("hedRemark", "补正备注");
    second.clerk.Expect("电子协议补签成功!").Dismiss();
    second.clerk.Press("hbtnSave");

    second.Open("FrmAgreementCancel");
    second.TakeClient(demo::kInstitution);
    ASSERT_EQ(second.clerk.Rows("lvAgree").size(), 1);
    EXPECT_EQ(second.clerk.Rows("lvAgree")[0][11], "补正备注");
    second.clerk.SelectRow("lvAgree", 0);
    second.clerk.Expect("电子协议已取消成功!").Dismiss();
    second.clerk.Press("hbtnSave");
    EXPECT_EQ(second.counter.Column("SELECT sign_status || remark FROM agreements WHERE agreement_id = :id",
                                    {{"id", signedId}}),
              QStringList({"1补正备注"}));
}

TEST(AgreementProofs, EachOperationPrintsItsOwnTitle)
{
    Desk desk;
    const QTemporaryDir proofs;
    desk.clerk.Whenever("服务评价器").Press("btnLevel1");
    for (const char* section : {"VOUC_AGREE_SIGN", "VOUC_AGREE_UPDATE", "VOUC_AGREE_CANCEL"}) {
        desk.SetIni("Trade\\uservouc.ini", section, "SHOW", "0");
        desk.SetIni("Trade\\uservouc.ini", section, "count", "21");
        desk.SetIni("Trade\\uservouc.ini", section, "L21", "&title(C,44)");
    }
    const auto expectProof = [&](const QString& done, const QString& file) {
        desk.clerk.Expect(done).Dismiss();
        desk.clerk.Expect("输出到文件:").Enter("edtFileName", proofs.filePath(file));
    };

    desk.Open("FrmAgreeSign");
    desk.TakeClient(demo::kInstitution);
    desk.clerk.Choose("hcmbExchType", "Z01");
    desk.clerk.Choose("hcmbAgreeType", "3");
    desk.clerk.Choose("hcmbModel", "电子签名约定书");
    expectProof("电子协议已签署成功!", "sign.txt");
    desk.clerk.Press("hbtnSave");
    for (const char* entry : {"FrmAgreementUpdate", "FrmAgreementCancel"}) {
        desk.Open(entry);
        desk.TakeClient(demo::kInstitution);
        desk.clerk.SelectRow("lvAgree", 0);
        const bool correcting = QString(entry) == "FrmAgreementUpdate";
        expectProof(correcting ? "电子协议补签成功!" : "电子协议已取消成功!", QString(entry) + ".txt");
        desk.clerk.Press("hbtnSave");
    }

    const std::pair<const char*, const char*> printed[] = {
        {"sign.txt", "电子协议签署"},
        {"FrmAgreementUpdate.txt", "电子协议补签"},
        {"FrmAgreementCancel.txt", "电子协议取消"},
    };
    for (const auto& [file, title] : printed) {
        QStringList lines;
        for (QString line : FromGbk(ReadFile(proofs.filePath(file))).split("\r\n"))
            lines.append(line.remove(QRegularExpression("[\\x00-\\x1f]")).trimmed());
        EXPECT_THAT(lines, Contains(QString("【%1】").arg(title))) << file;
        EXPECT_THAT(lines, Contains(QString(title))) << file;
    }
}

} // namespace
