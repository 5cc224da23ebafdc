#include "support/Desk.h"

#include "formats/Paths.h"

#include <QFile>
#include <QScreen>
#include <QTabWidget>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kDialog = "客户信息查看";
constexpr const char* kIni = "Data\\zudodoz20.ini";

class ClientProperty : public FormTest {
protected:
    /// As a client loader leaves the form once the operator has named the client.
    void Take(const QString& clientId, const QString& fundAccount)
    {
        clerk.Type("hedInputContent", clientId.isEmpty() ? fundAccount : clientId);
        form.SetClientId(clientId);
        form.SetFundAccount(fundAccount);
        form.SetClientPropertyLevel(1);
    }

    void Take(const demo::Client& client) { Take(client.id, client.account); }

    /// The titles of the tabs that the dialog shows.
    QStringList Tabs() const
    {
        const auto* pages = clerk.Find<QTabWidget>("rzpgcProperty");
        QStringList shown;
        for (int i = 0; pages->isVisible() && i < pages->count(); ++i) {
            if (pages->isTabVisible(i))
                shown.append(pages->tabText(i));
        }
        return shown;
    }

    bool ConfirmationShown() const { return clerk.Find("hbtArchiveConfirm")->isVisible(); }

    /// Centred on the screen, of a size that the operator cannot change, with only a close box.
    void ExpectFixedAndCentred() const
    {
        const QWidget* dialog = clerk.Surface();
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        for (const Qt::WindowType box :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            EXPECT_FALSE(flags.testFlag(box)) << box;
        const QPoint offCentre =
            dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
    }

    QString ImageModule() const { return desktop.ExecutableFolder() + "Biz\\c_maplund.dll"; }
};

TEST_F(ClientProperty, F5ListsTheDeputiesOfEveryAccountInTheSmallerDialog)
{
    counter.Sql("INSERT INTO deputies (fund_account, deputy_name, id_no, id_kind, deputy_rights, end_date, "
                "phonecode) VALUES ('100001', '钱文东', 'E12345678', '1', '3', 20270630, '000-5550103')");
    Take(demo::kIndividual);
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(Tabs(), ElementsAre("代理人信息"));
            EXPECT_FALSE(ConfirmationShown());
            // The whole window, frame included.
            EXPECT_EQ(clerk.Surface()->frameGeometry().size(), QSize(553, 312));
            ExpectFixedAndCentred();
            EXPECT_THAT(clerk.Items("HcbbDeputy"),
                        ElementsAre("100001|代理人:张慧敏", "100001|代理人:钱文东", "100002|代理人:陆天成"));
            EXPECT_EQ(clerk.Text("lblFund_acct"), "100001");
            EXPECT_EQ(clerk.Text("lblDeputy_name"), "张慧敏");
            EXPECT_EQ(clerk.Text("lblDeputy_id_kind"), "身份证");
            EXPECT_EQ(clerk.Text("lblDeputy_id_no"), "990101198209090201");
            EXPECT_EQ(clerk.Text("lblDeputy_rights"), "委托,查询");
            EXPECT_EQ(clerk.Text("lblend_date"), "20301231");
            EXPECT_EQ(clerk.Text("lblDeputy_phonecode"), "000-5550101");
        })
        .Then([&] { clerk.Choose("HcbbDeputy", "100001|代理人:钱文东"); })
        .Then([&] {
            EXPECT_EQ(clerk.Text("lblDeputy_name"), "钱文东");
            EXPECT_EQ(clerk.Text("lblDeputy_id_kind"), "护照");
            EXPECT_EQ(clerk.Text("lblDeputy_rights"), "存取款");
            EXPECT_EQ(clerk.Text("lblend_date"), "20270630");
        })
        .Key(Qt::Key_Escape);
    clerk.Key(Qt::Key_F5);

    EXPECT_THAT(counter.Functions(), ElementsAre(143014, 141004, 141004));
    EXPECT_EQ(
        counter.Last(143014).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=143014, "
        "branch_no I=0, audit_action S1=0, client_id S18=80001");
    EXPECT_EQ(
        counter.Last(141004).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=141004, "
        "branch_no I=0, fund_account S18=100002, deputy_status S1= , id_kind S1= , id_no S40=");
}

TEST_F(ClientProperty, AFundAccountWithoutClientNumberShowsTheDeputiesOfThatAccount)
{
    Take("", demo::kSecondAccount);
    clerk.Expect(kDialog)
        .Then([&] { EXPECT_THAT(clerk.Items("HcbbDeputy"), ElementsAre("100002|代理人:陆天成")); })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F5);
    EXPECT_THAT(counter.Functions(), ElementsAre(141004));
}

TEST_F(ClientProperty, AClientWithoutDeputiesOrWhoseQueryFailsLeavesTheListEmpty)
{
    counter.Fail(141004, Fault::CounterError, 1, 1);
    Take(demo::kIndividual);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(clerk.Items("HcbbDeputy"), ElementsAre("100001|代理人:张慧敏"));
            // The tab is loaded once, whatever came of it.
            clerk.Find<QTabWidget>("rzpgcProperty")->setCurrentIndex(1);
            clerk.Find<QTabWidget>("rzpgcProperty")->setCurrentIndex(0);
        })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F5);
    EXPECT_THAT(counter.Functions(), ElementsAre(143014, 141004, 141004));

    Take(demo::kInstitution);
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(clerk.Items("HcbbDeputy"), IsEmpty());
            EXPECT_EQ(clerk.Text("lblDeputy_name"), "");
        })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F5);
}

TEST_F(ClientProperty, F6ShowsTheClientFileAndRecordsTheConfirmation)
{
    Take(demo::kVisitingInstitution);
    form.SetClientBranch(9);
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(Tabs(), ElementsAre("客户档案"));
            EXPECT_TRUE(ConfirmationShown());
            EXPECT_EQ(clerk.Surface()->size(), QSize(665, 527));
            ExpectFixedAndCentred();
            EXPECT_EQ(clerk.Text("lb2"), "客户全称:");
            EXPECT_EQ(clerk.Text("lbFullName"), "西岭贸易有限公司");
            EXPECT_EQ(clerk.Text("lbClientID"), "90002");
            EXPECT_EQ(clerk.Text("lbOrganFlag"), "机构");
            EXPECT_EQ(clerk.Text("lbStatus"), "正常");
            EXPECT_EQ(clerk.Text("lbIdKind"), "营业执照");
            EXPECT_EQ(clerk.Text("lbIDNo"), "91990101MA0000002Y");
            EXPECT_EQ(clerk.Text("lbIDBeginDate"), "20200101");
            EXPECT_EQ(clerk.Text("lbIDEndDate"), "20400101");
        })
        .Press("hbtArchiveConfirm")
        .Press("hbtOK");
    clerk.Expect("客户身份信息确认，流水号[").Then([&] {
        const QString serialNo = counter.Column("SELECT log_serial_no FROM operator_log").value(0);
        EXPECT_THAT(clerk.Seen().last(), HasText("客户身份信息确认，流水号[" + serialNo + "]！"));
        clerk.Key(Qt::Key_Return);
    });
    clerk.Key(Qt::Key_F6);

    EXPECT_THAT(counter.Functions(), ElementsAre(143011, 120068));
    EXPECT_EQ(
        counter.Last(143011).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S10=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=143011, menu_id I=621899, "
        "fund_account S18=200002, client_id S18=90002, branch_no I=9");
    EXPECT_EQ(
        counter.Last(120068).Dump(),
        "operator_no S18=8001, op_branch_no I=8, branch_no I=9, op_station S255=02-00-5E-10-00-08, "
        "service_no I=0, function_id I=120068, operator_action S1=F, client_id S18=90002, "
        "fund_account S18=, trade_account S15=, oper_code S18=, business_flag I=7007, "
        "occur_amount F2=0.00, occur_balance F2=0.00, join_date I=0, join_serial_no I=0, "
        "op_remark S2000=客户影像身份确认, curr_date I=0, curr_time I=0, init_date I=0, money_type S3=, "
        "receipt_flag S1=0");
    EXPECT_EQ(counter.Waits().value(0), 5000);
    EXPECT_THAT(counter.Column("SELECT client_id || ' ' || business_flag FROM operator_log"),
                ElementsAre("90002 7007"));
}

TEST_F(ClientProperty, AnAnswerLackingAFieldShowsNothingOfItAndAConfirmationWithoutSerialNumberSaysSo)
{
    // Each account's deputies come without a name: none is listed.
    Take(demo::kIndividual);
    counter.Withhold(141004, "deputy_name");
    clerk.Expect("功能141004的应答中没有字段deputy_name").Dismiss();
    clerk.Expect("功能141004的应答中没有字段deputy_name").Dismiss();
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_THAT(clerk.Items("HcbbDeputy"), IsEmpty());
            EXPECT_EQ(clerk.Text("lblFund_acct"), "");
        })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F5);
    clerk.CheckAllCame();
    counter.Heal();

    Take(demo::kVisitingInstitution);
    counter.Withhold(143011, "id_enddate");
    counter.Withhold(120068);
    clerk.Expect("功能143011的应答中没有字段id_enddate").Dismiss();
    clerk.Expect(kDialog)
        .Then([&] {
            for (const char* label : {"lbClientID", "lbFullName", "lbStatus", "lbIDNo", "lbIDEndDate"})
                EXPECT_EQ(clerk.Text(label), "") << label;
        })
        .Press("hbtArchiveConfirm")
        .Press("hbtOK");
    clerk.Expect("客户身份信息确认，柜台未返回流水号！").Dismiss();
    clerk.Key(Qt::Key_F6);
    EXPECT_THAT(counter.Column("SELECT client_id || ' ' || business_flag FROM operator_log"),
                ElementsAre("90002 7007"));
}

TEST_F(ClientProperty, AClientFileWithoutFullNameShowsTheClientName)
{
    counter.Sql("UPDATE clients SET full_name = '' WHERE client_id = '80001'");
    Take(demo::kIndividual);
    clerk.Expect(kDialog)
        .Then([&] {
            EXPECT_EQ(clerk.Text("lb2"), "客户名称:");
            EXPECT_EQ(clerk.Text("lbFullName"), "张明远");
        })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F6);
}

TEST_F(ClientProperty, TheHostsSwitchesHideTabs)
{
    struct Case {
        Qt::Key key;
        const char* deputy;
        const char* file;
        const char* fileType;
        QStringList tabs;
    };
    // "" leaves the key out, which is what a station without these settings has.
    const Case cases[] = {
        {Qt::Key_F5, "", "", "", {"代理人信息"}},
        {Qt::Key_F5, "0", "1", "0", {}},
        {Qt::Key_F6, "", "", "", {}},
        {Qt::Key_F6, "1", "1", "0", {"客户档案"}},
        {Qt::Key_F6, "1", "1", "2", {}},
        {Qt::Key_F6, "1", "0", "0", {}},
    };
    Take(demo::kIndividual);
    for (const Case& c : cases) {
        QFile::remove(StationFile(kIni));
        for (const auto& [key, value] : {std::pair{"CLIENT_PROPERTY_DEPUTY", c.deputy},
                                         {"CLIENT_PROPERTY_FILE", c.file},
                                         {"CLIENT_PROPERTY_FILE_TYPE", c.fileType}}) {
            if (*value)
                SetIni(kIni, "SUB_PUBLIC", key, value);
        }
        clerk.Expect(kDialog)
            .Then([&] {
                EXPECT_EQ(Tabs(), c.tabs) << c.key << c.deputy << c.file << c.fileType;
                EXPECT_EQ(ConfirmationShown(), c.tabs.contains("客户档案"));
            })
            .Press("hbtOK");
        clerk.Key(c.key);
    }
    // Only a page that is shown is loaded.
    EXPECT_THAT(counter.Functions(), ElementsAre(143014, 141004, 141004, 143011));
}

TEST_F(ClientProperty, AnImageModuleThatCannotServeIsReported)
{
    Take(demo::kIndividual);

    // Without one there are no images, and nothing to say.
    QFile::remove(RealPath(ImageModule()));
    clerk.Expect(kDialog).Press("hbtOK");
    clerk.Key(Qt::Key_F6);

    WriteFile(RealPath(ImageModule()), "no library");
    clerk.Expect("载入c_maplund.dll组件(c_maplund.dll)失败!").Dismiss();
    clerk.Expect(kDialog).Press("hbtOK");
    clerk.Key(Qt::Key_F6);

    // The deputies need no images.
    clerk.Expect(kDialog).Press("hbtOK");
    clerk.Key(Qt::Key_F5);

    // A library, but not the one.
    QFile::remove(RealPath(ImageModule()));
    ASSERT_TRUE(QFile::copy(RealPath(desktop.ExecutableFolder() + "vornsec.dll"), RealPath(ImageModule())));
    clerk.Expect("读取图像显示接口失败!").Dismiss();
    clerk.Expect(kDialog).Then([&] { EXPECT_THAT(Tabs(), ElementsAre("客户档案")); }).Press("hbtOK");
    clerk.Key(Qt::Key_F6);
}

} // namespace
