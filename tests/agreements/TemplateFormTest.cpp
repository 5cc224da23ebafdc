/*
 * Drives the template form as an operator would and checks the result in three places: the rows of
 * its list, the counter's tables and the requests that the counter recorded. Each test changes the
 * data with SQL, opens the form and then works its controls through the clerk. A dialog is
 * scripted with Expect before the press that brings it up, so the script is written above the
 * button that starts it, and nested dialogs follow in the order they appear. Faults are likewise
 * injected before the request they are meant to hit.
 */
#include "agreements/ClsAgree.h"
#include "data/ClsProdArg.h"
#include "support/TemplateDesk.h"

#include <QCheckBox>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

namespace {

// Adding, modifying and deleting all go out under this one function number, so a test that counts
// or fails it covers whichever of the three its press triggers.
constexpr int kMaintain = 148200;
constexpr int kQuery = 148201;
constexpr const char* kWithFile = demo::kProductTemplate;
constexpr const char* kWithoutFile = demo::kTrustTemplate;
constexpr const char* kInactive = demo::kInactiveTemplate;
// Columns count from zero in the row as the list shows it. The tests also use bare positions: 0 is
// the template number, 1 the title, 4 the product code, 6 the version and 8 the active state.
constexpr int kColumnTa = 3;
constexpr int kColumnUploaded = 9;
constexpr int kColumnSubType = 12;

class TemplateForm : public TemplateDeskTest {
protected:
    void Open() { Desk::Open("FrmAgreeModel"); }

    // Searches the list as it stands at the call, so a row held from before a change does not
    // follow it. An unknown number gives an empty list, which the delete tests compare against,
    // and value() on that list gives an empty string instead of failing.
    QStringList RowOf(const QString& number)
    {
        for (const QStringList& row : clerk.Rows("lvModel")) {
            if (row.value(0) == number)
                return row;
        }
        return {};
    }

    // Gives the position that SelectRow needs. It throws for an unknown number, so that a test
    // stops there and does not go on to select a wrong row. The position holds only for the
    // current order of the list.
    int IndexOf(const QString& number)
    {
        const QList<QStringList> rows = clerk.Rows("lvModel");
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].value(0) == number)
                return i;
        }
        throw std::runtime_error("not listed");
    }
};

TEST_F(TemplateForm, OpensWithTheOfferedFiltersAndListsEveryTemplate)
{
    Open();
    const QStringList types = clerk.Items("HcmbExchType");
    EXPECT_THAT(types, Contains("C01|证券理财"));
    // No offered type may begin with F or H; the streamed type names the offender when the check
    // fails.
    for (const QString& type : types)
        EXPECT_FALSE(type.startsWith('F') || type.startsWith('H')) << type;
    EXPECT_THAT(clerk.Items("hcmbTaNo"), ElementsAre("CS1|澜石资管", "XT1|嘉禾信托", "YH1|青川理财"));
    EXPECT_THAT(clerk.Items("hcmbProdCode"), SizeIs(6));

    const SentRequest search = counter.Last(kQuery);
    // With no filter set, the fields do not share one blank value: the number goes out as a single
    // space, the account type as an empty string and the active flag as one NUL character, which
    // is a string of length one and not an empty one.
    EXPECT_EQ(search.Text("agree_model_no"), " ");
    EXPECT_EQ(search.Text("acct_exch_type"), "");
    EXPECT_EQ(search.Text("active_flag"), QString(QChar(0)));
    EXPECT_EQ(search.Text("action_in"), "0");

    // The ten templates listed here are the base for later counts: eleven after one is added, nine
    // after one is deleted.
    EXPECT_THAT(clerk.Rows("lvModel"), SizeIs(10));
    clerk.Screenshot("form");
    // Compares all 13 cells, so a column that is added, dropped or moved shows up here before the
    // tests that address cells by position mislead.
    EXPECT_EQ(RowOf(kWithFile),
              QStringList({kWithFile, "澜石稳盈1号产品购买协议", "证券理财", "澜石证券资产管理有限公司",
                           "CS1001", "产品购买协议", "1", "是", "启用", "已上传", "20261203", "", ""}));
    EXPECT_EQ(RowOf(demo::kFundTemplate).value(kColumnTa), "远岚基金管理有限公司");
    EXPECT_EQ(RowOf("2026120100000001").value(kColumnTa), "");
    EXPECT_EQ(RowOf(kWithoutFile).value(kColumnUploaded), "未上传");
    EXPECT_EQ(RowOf("2026120500000009").value(kColumnSubType), "现金管理");
    EXPECT_EQ(RowOf(kInactive).value(8), "不启用");
}

TEST_F(TemplateForm, WithoutTheProductSubsystemOffersNoProductAccountTypes)
{
    // Both statements must run before Open, since the form is opened only once and its filters are
    // checked as they were filled then.
    counter.Sql("DELETE FROM subsystems WHERE subsys_id = 15");
    counter.Sql(
        "INSERT INTO product_tas (prodta_no, prod_type, ta_name, ta_shortname, ta_status, ta_ctrlstr) "
        "VALUES ('5', '5', '五号资管', '五号', '1', hex(zeroblob(32)))");
    Open();
    for (const QString& type : clerk.Items("HcmbExchType"))
        EXPECT_FALSE(type.startsWith('C')) << type;
    // A listed D template shows its TA number, as there is no product TA to name it.
    EXPECT_EQ(RowOf(kWithoutFile).value(kColumnTa), "XT1");
    // The TA was stored as the single character 5 but is offered with a leading space, so a number
    // of one character is shown two wide.
    EXPECT_THAT(clerk.Items("hcmbTaNo"), Contains(" 5|五号"));
}

TEST_F(TemplateForm, TheAccountTypeDecidesTheTaAndProductFilters)
{
    Open();
    // B01 leaves a single TA, so the form chooses it and locks the combo, and the product filter
    // shrinks from six entries to that company's two.
    clerk.Choose("HcmbExchType", "B01");
    EXPECT_THAT(clerk.Items("hcmbTaNo"), ElementsAre("01|青禾基金管理有限公司"));
    EXPECT_FALSE(clerk.Find("hcmbTaNo")->isEnabled());
    EXPECT_EQ(clerk.Text("hcmbTaNo"), "01|青禾基金管理有限公司");
    EXPECT_THAT(clerk.Items("hcmbProdCode"), ElementsAre("010001|青禾成长混合", "010002|青禾货币A"));
    EXPECT_THAT(counter.Functions(), Contains(113007));

    clerk.Press("BtnSearch");
    EXPECT_THAT(clerk.Rows("lvModel"), SizeIs(1));
    // The chosen TA must reach the query, not just the combo; it is the number before the bar that
    // is sent.
    EXPECT_EQ(counter.Last(kQuery).Text("prodta_no"), "01");

    // Another kind keeps what the operator may still change, but not the company that no one can take back.
    clerk.Choose("HcmbExchType", "S01");
    EXPECT_THAT(clerk.Items("hcmbTaNo"), IsEmpty());
    // The search is repeated because only a new request shows whether 01, which the form had
    // chosen by itself under B01, was really dropped. Trim lets a value made of blanks count as
    // unset.
    clerk.Press("BtnSearch");
    EXPECT_EQ(Trim(counter.Last(kQuery).Text("prodta_no")), "");

    for (const char* type : {"Z01", "A01"}) {
        clerk.Choose("HcmbExchType", type);
        EXPECT_THAT(clerk.Items("hcmbTaNo"), IsEmpty()) << type;
        EXPECT_THAT(clerk.Items("hcmbProdCode"), IsEmpty()) << type;
        EXPECT_FALSE(clerk.Find("hcmbTaNo")->isEnabled()) << type;
        EXPECT_FALSE(clerk.Find("hcmbProdCode")->isEnabled()) << type;
    }

    // Coming from A01, where both filters were disabled, this shows that the lock is lifted again
    // once a type with products is chosen.
    clerk.Choose("HcmbExchType", "D01");
    EXPECT_THAT(clerk.Items("hcmbTaNo"), SizeIs(5));
    EXPECT_TRUE(clerk.Find("hcmbProdCode")->isEnabled());
}

// Follows one template from the dialog into the table, the file store and the list. Three windows
// come up during the single press of BtnNew: the settings, the file chooser that BtnUpload opens,
// and the message about the upload.
TEST_F(TemplateForm, AddsATemplateThroughTheSettingsDialog)
{
    Open();
    clerk.Expect("电子协议模板增加")
        .Then([&] {
            EXPECT_EQ(clerk.Text("hedAsName"), demo::kTemplateStore);
            EXPECT_EQ(clerk.Text("hedUploadDir"), "/home/morvask/AgreeModel/");
            EXPECT_EQ(clerk.Text("BtnUpload"), "上传文件");
            clerk.Enter("hedTitle", "季季红产品购买协议");
            // Entering a value moves the focus to the next field, here from title to version and
            // then to the agreement type.
            EXPECT_EQ(clerk.Focused(), "hedVesion");
            clerk.Enter("hedVesion", "1");
            EXPECT_EQ(clerk.Focused(), "hcmbAgreeType");
            clerk.Choose("hcmbAgreeType", "1");
            clerk.Choose("HcmbExchType", "C01");
            clerk.Choose("HcmbTaNo", "CS1");
            // The products are read after type and TA are chosen, because they depend on both. The
            // first entry carries no code and stands before the TA's own products.
            EXPECT_EQ(clerk.Items("HcmbProdcode"), QStringList({"默认", "CS1001|澜石稳盈1号集合资产管理计划",
                                                                "CS1002|澜石季季红集合资产管理计划"}));
            clerk.Choose("HcmbProdcode", "CS1002");
            clerk.Find<QCheckBox>("ChkActiveFlag")->setChecked(true);
            clerk.Screenshot("settings-add");
        })
        .Press("BtnUpload")
        .Press("btnOK");
    // The argument is evaluated while the script is being written, so the local file already
    // exists when BtnNew starts the dialog.
    clerk.Expect("打开").ChooseFile(local.File("季季红.pdf", "季季红协议正文"));
    clerk.Expect("电子协议模板文件已上传成功!").Dismiss();
    clerk.Press("BtnNew");

    // The test does not know the new number beforehand. Ordering by rowid puts the newest row
    // last, and its number is the key for the checks that follow.
    const QStringList rows = counter.Column("SELECT agree_model_no FROM agree_models ORDER BY rowid");
    ASSERT_THAT(rows, SizeIs(11));
    const QString number = rows.last();
    EXPECT_EQ(Stored(number, "prod_code"), "CS1002");
    EXPECT_EQ(Stored(number, "active_flag"), "1");
    EXPECT_EQ(Stored(number, "file_md5"), TAgreeModel::GetLocalFileMd5(local.filePath("季季红.pdf")));
    // The stored path begins with a slash, so it is joined to FileStore without a separator, as in
    // FileStore/home/morvask/AgreeModel/.
    EXPECT_EQ(ReadFile(desktop.ExecutableFolder() + "FileStore" + Stored(number, "file_path")),
              "季季红协议正文");
    EXPECT_EQ(clerk.Rows("lvModel").last().mid(0, 2), QStringList({number, "季季红产品购买协议"}));
}

// Cancel has two meanings in the add dialog: with a title typed it clears the input and stays
// open, with an empty title it closes. The first half uploads a file, clears, and then saves
// without uploading again.
TEST_F(TemplateForm, ClearingTheInputDropsTheUploadedFileAndAnEmptyTitleCloses)
{
    Open();
    clerk.Expect("电子协议模板增加")
        .Enter("hedTitle", "作废的标题")
        .Press("BtnUpload")
        .Press("btnCancel")
        .Then([&] {
            EXPECT_EQ(clerk.Text("hedTitle"), "");
            EXPECT_EQ(clerk.Text("hedAsName"), demo::kTemplateStore);
            EXPECT_FALSE(clerk.Find("BtnUpload")->isEnabled());
            clerk.Enter("hedTitle", "新的标题");
            clerk.Choose("hcmbAgreeType", "3");
            clerk.Choose("HcmbExchType", "Z01");
        })
        .Press("btnOK");
    clerk.Expect("打开").ChooseFile(local.File("旧.doc", "旧正文"));
    clerk.Expect("电子协议模板文件已上传成功!").Dismiss();
    clerk.Press("BtnNew");
    const QString number = counter.Column("SELECT agree_model_no FROM agree_models ORDER BY rowid").last();
    EXPECT_EQ(Stored(number, "bull_title"), "新的标题");
    // The file did reach the counter before the clearing, so an empty path and checksum show that
    // the saved template no longer refers to it.
    EXPECT_EQ(Stored(number, "file_path"), "");
    EXPECT_EQ(Stored(number, "file_md5"), "");

    // Cancelled with an empty title, the dialog closes and nothing is listed.
    clerk.Expect("电子协议模板增加").Press("btnCancel");
    // The template added above has already sent a maintenance request. Without forgetting it, the
    // check for no such request would fail.
    counter.ForgetRequests();
    clerk.Press("BtnNew");
    EXPECT_THAT(clerk.Rows("lvModel"), SizeIs(11));
    EXPECT_THAT(counter.Requests(kMaintain), IsEmpty());
}

TEST_F(TemplateForm, TheSubTypeGoesWithTheTypeAndTheProductsWithTheAccountType)
{
    Open();
    clerk.Expect("电子协议模板增加")
        .Then([&] {
            clerk.Choose("hcmbAgreeType", "@");
            EXPECT_TRUE(clerk.Find("cbbagreesubtype")->isEnabled());
            // A subtype is chosen first so that the later check for an empty text shows it was
            // cleared, and not merely never set.
            clerk.Choose("cbbagreesubtype", "01");
            clerk.Choose("hcmbAgreeType", "1");
            EXPECT_FALSE(clerk.Find("cbbagreesubtype")->isEnabled());
            EXPECT_EQ(clerk.Text("cbbagreesubtype"), "");

            clerk.Choose("HcmbExchType", "B01");
            EXPECT_EQ(clerk.Text("HcmbTaNo"), "01|青禾基金管理有限公司");
            EXPECT_FALSE(clerk.Find("HcmbTaNo")->isEnabled());
            // Version 30 of the branch knows the company's funds by 160600.
            EXPECT_EQ(clerk.Items("HcmbProdcode"),
                      QStringList({"默认", "010001|青禾成长混合", "010002|青禾货币A"}));
            // The two funds listed under B01 must not linger: after the switch to D01, with no TA
            // chosen yet, the list is empty even of its default entry.
            clerk.Choose("HcmbExchType", "D01");
            EXPECT_THAT(clerk.Items("HcmbProdcode"), IsEmpty());
            // For A01 the product combo gives way to a field in which the code is typed.
            clerk.Choose("HcmbExchType", "A01");
            EXPECT_TRUE(clerk.Find("hedEtfCode")->isVisible());
            EXPECT_FALSE(clerk.Find("HcmbProdcode")->isVisible());
        })
        .Press("btnCancel");
    clerk.Press("BtnNew");
    EXPECT_THAT(counter.Functions(), Contains(160600));
}

// Runs the same add three times against an active template of the same type and varies the type
// and the configured exemption. A refused add sends no maintenance request; an accepted one sends
// exactly one.
TEST_F(TemplateForm, AnActiveDuplicateIsRefusedUnlessItsTypeIsExempt)
{
    struct Case {
        std::optional<QString> exempt; ///< configuration 2073; none when it cannot be read
        char type;
        bool refused;
    };
    // Type G passes only in the first case, where row 2073 is absent, so an unreadable
    // configuration still exempts G but not type 1. Once a row is stored without G in it, G is
    // refused as well.
    const Case cases[] = {{std::nullopt, 'G', false}, {std::nullopt, '1', true}, {"", 'G', true}};
    for (const Case& c : cases) {
        counter.Sql("DELETE FROM sys_config WHERE config_no = 2073");
        if (c.exempt)
            counter.Sql("INSERT INTO sys_config (config_no, branch_no, str_config) VALUES (2073, 0, :s)",
                        {{"s", *c.exempt}});
        // Gives the existing template the type under test, which makes it the duplicate that the
        // new one collides with.
        counter.Sql("UPDATE agree_models SET agree_type = :t WHERE agree_model_no = '2026120400000006'",
                    {{"t", QString(c.type)}});
        Open();
        // The script is kept by reference so that the refused cases can add their cancels below.
        // The lambda captures the loop's case by reference too, which holds because BtnNew runs it
        // within the same pass.
        Clerk::Script& dialog = clerk.Expect("电子协议模板增加")
                                    .Then([&] {
                                        clerk.Enter("hedTitle", "第二份服务协议");
                                        clerk.Choose("hcmbAgreeType", QString(c.type));
                                        clerk.Choose("HcmbExchType", "G01");
                                        clerk.Find<QCheckBox>("ChkActiveFlag")->setChecked(true);
                                    })
                                    .Press("btnOK");
        if (c.refused) {
            // The dialog stays open; the first cancel clears it, the second closes it.
            dialog.Press("btnCancel").Press("btnCancel");
            clerk.Expect("已启用相同类型模板，请检查后重试！").Dismiss();
        }
        counter.ForgetRequests();
        clerk.Press("BtnNew");
        EXPECT_EQ(counter.Requests(kMaintain).size(), c.refused ? 0 : 1) << c.type;
        // Closing the page lets the next pass open a new form, which meets the changed
        // configuration and template from the start.
        desktop.ClosePages();
    }
}

// A modify writes the whole row back, including fields the operator cannot change. The TA ZZ9 is
// in no combo, so a form that read the TA back from its combo would lose it, and the check on
// prodta_no would fail.
TEST_F(TemplateForm, ModifyKeepsTheLockedFieldsAndRewritesTheRow)
{
    // A TA that the combo does not offer stays the template's own.
    counter.Sql("UPDATE agree_models SET prodta_no = 'ZZ9', agree_sub_type = '01', agree_type = '@' "
                "WHERE agree_model_no = :n",
                {{"n", kWithoutFile}});
    Open();
    clerk.SelectRow("lvModel", IndexOf(kWithoutFile));
    clerk.Expect("电子协议模板修改")
        .Then([&] {
            EXPECT_EQ(clerk.Text("hedModelNo"), kWithoutFile);
            EXPECT_EQ(clerk.Text("BtnUpload"), "上传文件");
            EXPECT_EQ(clerk.Text("lbUploadDir"), "上传模板路径");
            EXPECT_FALSE(clerk.Find("HcmbExchType")->isEnabled());
            EXPECT_FALSE(clerk.Find("HcmbTaNo")->isEnabled());
            // The product is shown by its bare code here, without the name that follows the bar in
            // the add dialog.
            EXPECT_EQ(clerk.Text("HcmbProdcode"), "XT0001");
            clerk.Screenshot("settings-modify");
            clerk.Enter("hedTitle", "嘉禾安泰信托风险揭示书（第二版）");
            clerk.Enter("hedVesion", "2");
        })
        .Press("btnOK");
    clerk.Press("BtnMod");

    EXPECT_EQ(Stored(kWithoutFile, "bull_title"), "嘉禾安泰信托风险揭示书（第二版）");
    EXPECT_EQ(Stored(kWithoutFile, "prodta_no"), "ZZ9");
    EXPECT_EQ(Stored(kWithoutFile, "prod_code"), "XT0001");
    EXPECT_EQ(Stored(kWithoutFile, "agree_sub_type"), "01");
    EXPECT_EQ(Stored(kWithoutFile, "acct_exch_type"), "D01");
    const QStringList row = RowOf(kWithoutFile);
    EXPECT_EQ(row.value(1), "嘉禾安泰信托风险揭示书（第二版）");
    EXPECT_EQ(row.value(6), "2");
    EXPECT_EQ(row.value(kColumnSubType), "现金管理");
}

// The typed code shares the product code's column, so changing 510300 to 510500 must appear in
// prod_code and in cell 4 of the list, while the account type stays A01.
TEST_F(TemplateForm, TheEtfCodeOfAModifiedTemplateStaysEditable)
{
    Open();
    clerk.SelectRow("lvModel", IndexOf(demo::kEtfTemplate));
    clerk.Expect("电子协议模板修改")
        .Then([&] {
            EXPECT_FALSE(clerk.Find("HcmbProdcode")->isVisible());
            EXPECT_EQ(clerk.Text("hedEtfCode"), "510300");
        })
        .Enter("hedEtfCode", "510500")
        .Press("btnOK");
    clerk.Press("BtnMod");
    EXPECT_EQ(Stored(demo::kEtfTemplate, "prod_code"), "510500");
    EXPECT_EQ(Stored(demo::kEtfTemplate, "acct_exch_type"), "A01");
    EXPECT_EQ(RowOf(demo::kEtfTemplate).value(4), "510500");
}

TEST_F(TemplateForm, ACancelledModifyThrowsAwayWhatWasTyped)
{
    Open();
    const QStringList before = RowOf(kWithFile);
    // The first pass lets the query after the cancel succeed, the second makes it fail. Both must
    // end with the old values, so the form may not depend on that query to undo what was typed.
    for (const bool reloadFails : {false, true}) {
        // The counter refuses the change, so the dialog stays open with what was typed.
        counter.Fail(kMaintain, Fault::CounterError);
        clerk.SelectRow("lvModel", IndexOf(kWithFile));
        clerk.Expect("电子协议模板修改")
            .Enter("hedTitle", "未保存的标题")
            .Then([&] { clerk.Find<QCheckBox>("ChkActiveFlag")->setChecked(false); })
            .Press("btnOK")
            .Press("btnCancel");
        clerk.Expect(CounterProbe::kInjectedText).Dismiss();
        if (reloadFails) {
            counter.Fail(kQuery, Fault::CounterError);
            clerk.Expect(CounterProbe::kInjectedText).Dismiss();
        }
        clerk.Press("BtnMod");
        EXPECT_EQ(RowOf(kWithFile), before);
        EXPECT_EQ(Stored(kWithFile, "bull_title"), "澜石稳盈1号产品购买协议");

        // What the dialog shows next is the template's own again.
        clerk.Expect("电子协议模板修改")
            .Then([&] {
                EXPECT_EQ(clerk.Text("hedTitle"), "澜石稳盈1号产品购买协议") << reloadFails;
                EXPECT_TRUE(clerk.Find<QCheckBox>("ChkActiveFlag")->isChecked()) << reloadFails;
            })
            .Press("btnCancel");
        clerk.Press("BtnMod");
    }
}

// The title holds a slash and, after C++ escaping, one backslash. Neither can stand in a file
// name, so both become underscores, and the suggested name takes the stored file's extension:
// 稳盈_季季红_合订本.txt.
TEST_F(TemplateForm, DownloadsTheFileUnderTheTitleAsAName)
{
    counter.Sql("UPDATE agree_models SET bull_title = '稳盈/季季红\\合订本' WHERE agree_model_no = :n",
                {{"n", kWithFile}});
    Open();
    // The target is given without an extension, so the saved file and the message must both show
    // the .txt that the form appends.
    const QString target = local.filePath("合订本");
    clerk.SelectRow("lvModel", IndexOf(kWithFile));
    clerk.Expect("电子协议模板修改")
        .Then([&] {
            // One button serves both directions: it downloads when the template has a file and
            // uploads when it has none.
            EXPECT_EQ(clerk.Text("BtnUpload"), "下载文件");
            EXPECT_EQ(clerk.Text("lbUploadDir"), "下载模板路径");
            EXPECT_EQ(clerk.Text("hedUploadDir"), "/home/morvask/AgreeModel/");
            EXPECT_FALSE(clerk.Find("hedUploadDir")->isEnabled());
            clerk.Screenshot("settings-modify-with-file");
        })
        .Press("BtnUpload")
        .Press("btnCancel");
    clerk.Expect("另存为")
        .Then([&] { EXPECT_EQ(clerk.Text("fileNameEdit"), "稳盈_季季红_合订本.txt"); })
        .ChooseFile(target);
    clerk.Expect("电子协议模板文件已下载到" + target + ".txt").Dismiss();
    clerk.Press("BtnMod");
    EXPECT_EQ(ReadFile(target + ".txt"), ReadFile(desktop.ExecutableFolder() +
                                                  "FileStore/home/morvask/AgreeModel/20261203141208007.txt"));
}

TEST_F(TemplateForm, DeletesOnlyAnInactiveTemplateThatTheOperatorConfirms)
{
    Open();
    clerk.SelectRow("lvModel", IndexOf(kWithFile));
    // The question comes first and the refusal for an active template only after Yes, so the two
    // expectations stand in that order.
    clerk.Expect("确定删除该电子协议模板？").Yes();
    clerk.Expect("已启用的模板不能进行删除!").Dismiss();
    clerk.Press("btnDel");

    clerk.SelectRow("lvModel", IndexOf(kInactive));
    clerk.Expect("确定删除该电子协议模板？").No();
    clerk.Press("btnDel");
    // Enter alone keeps it.
    clerk.Expect("确定删除该电子协议模板？").Key(Qt::Key_Return);
    clerk.Press("btnDel");
    // Covers the three presses above together: the active template, the answer No and the Enter
    // key. It has to stand before the confirmed delete, which does send a request.
    EXPECT_THAT(counter.Requests(kMaintain), IsEmpty());

    clerk.Expect("确定删除该电子协议模板？").Yes();
    clerk.Press("btnDel");
    EXPECT_THAT(clerk.Rows("lvModel"), SizeIs(9));
    EXPECT_EQ(RowOf(kInactive), QStringList());
    EXPECT_EQ(Stored(kInactive, "agree_model_no"), "");
}

TEST_F(TemplateForm, ADeleteThatTheCounterRefusesLeavesTheRowChosen)
{
    Open();
    const int index = IndexOf(kInactive);
    clerk.SelectRow("lvModel", index);
    // The fault hits one request only; the second attempt below succeeds without its being lifted.
    counter.Fail(kMaintain, Fault::CounterError);
    clerk.Expect("确定删除该电子协议模板？").Yes();
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("电子协议模板删除失败！").Dismiss();
    clerk.Press("btnDel");
    // The same position as before shows that the refused delete neither removed nor moved the row,
    // which the second attempt relies on because it selects nothing.
    EXPECT_EQ(IndexOf(kInactive), index);
    EXPECT_EQ(Stored(kInactive, "agree_model_no"), kInactive);
    clerk.Screenshot("refused");

    // The operator tries again at once, without choosing the row anew.
    clerk.Expect("确定删除该电子协议模板？").Yes();
    clerk.Press("btnDel");
    EXPECT_EQ(RowOf(kInactive), QStringList());
    EXPECT_EQ(Stored(kInactive, "agree_model_no"), "");
}

// A failed search leaves no old rows that could pass for its result. This differs from the query
// after a cancelled modify, whose failure leaves the row in place.
TEST_F(TemplateForm, AFailedSearchEmptiesTheList)
{
    Open();
    counter.Fail(kQuery, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Press("BtnSearch");
    EXPECT_THAT(clerk.Rows("lvModel"), IsEmpty());
    // Modify and delete without a row do nothing.
    clerk.Press("BtnMod");
    clerk.Press("btnDel");
}

TEST_F(TemplateForm, OpensWithWorkLinearInTheTas)
{
    // The reads of the answers and the items that the lists visit, which a busy machine does not change.
    const auto done = [&] {
        return desktop.Pool().Reads() + TSafeList<TProdArg>::Visits() + TSafeList<TProdCode>::Visits() +
               TSafeList<TAgreeModel>::Visits();
    };
    const auto workFor = [&](int count) {
        // The second run numbers its TAs from 1 again, so those of the first must go, or the total
        // would not match the count.
        counter.Sql("DELETE FROM product_tas WHERE prodta_no LIKE 'BQ%'");
        counter.Sql(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
            "INSERT INTO product_tas (prodta_no, prod_type, ta_name, ta_shortname, ta_status, ta_ctrlstr) "
            "SELECT printf('BQ%05d', i), '4', '导入理财' || i, '理财' || i, '1', hex(zeroblob(32)) FROM n",
            {{"count", count}});
        // Taken after the inserts and right before Open, so that neither the setup nor the later
        // reading of the combo counts as work.
        const std::int64_t before = done();
        Open();
        const std::int64_t work = done() - before;
        const QStringList offered = clerk.Items("hcmbTaNo");
        // The three TAs present from the start come first, so the first imported one is at index
        // 3. For a count of 250 the last entry reads BQ00250|理财250.
        EXPECT_EQ(offered.size(), count + 3);
        EXPECT_EQ(offered.value(3), "BQ00001|理财1");
        EXPECT_EQ(offered.last(), QString("BQ%1|理财%2").arg(count, 5, 10, QChar('0')).arg(count));
        desktop.ClosePages();
        return work;
    };
    const std::int64_t small = workFor(250);
    const std::int64_t large = workFor(1000);
    // Four times the TAs should cost about four times the work, while a search through the whole
    // list for each TA would cost about sixteen times.
    ExpectWorkLinear(small, large, 250, "opening with 250 TAs");
    RecordProperty("work_for_250_tas", std::to_string(small));
    RecordProperty("work_for_1000_tas", std::to_string(large));
}

} // namespace
