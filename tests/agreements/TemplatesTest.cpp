/*
 * Drives the agreement template model and its list against a counter whose tables and file store
 * the tests can read and change. The fixture fills the list before a test's body runs, so failed
 * loads and deletions are judged against templates already there. Tests compare what a call
 * returned with what the last request carried and what the table or store holds afterwards. Some
 * change a row by SQL behind the list's back, which the list learns only from a later request. The
 * last tests cover helpers: the subsystem check, the fund items and the folder of a server path.
 */
#include "agreements/AgreeModelUpdate.h"
#include "agreements/ClsAgree.h"
#include "support/Desk.h"
#include "support/Records.h"
#include "tools/Filemd5.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One function serves both adding and deleting: the requests checked below carry action_in 1 for
// the add and 3 for the delete.
constexpr int kMaintain = 148200;
constexpr int kQuery = 148201;
constexpr const char* kFolder = "/home/morvask/AgreeModel/";
constexpr const char* kWithFile = demo::kProductTemplate;
constexpr const char* kInactive = demo::kInactiveTemplate;

// The pattern must cover the whole text, so a number with extra characters before or after it does
// not match.
MATCHER_P(Matches, pattern, "")
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(arg).hasMatch();
}

class Templates : public FormTest {
protected:
    // The NUL flag brings inactive templates too, which the tests on kInactive need. The list is a
    // member and so is already built when this body runs.
    Templates() { EXPECT_TRUE(list.LoadByFilter({.active_flag = '\0'})); }

    // Returns the list's own element, not a copy: a change made through it is a change to the
    // list. It throws because ASSERT macros work only in functions that return void, and a null
    // pointer must not be dereferenced.
    TAgreeModel& Listed(const QString& number)
    {
        TAgreeModel* model = list.FindByModelNo(number);
        if (!model)
            throw std::runtime_error("not listed");
        return *model;
    }

    QStringList StoredNumbers() { return counter.Column("SELECT agree_model_no FROM agree_models"); }
    // Nothing is put between the store folder and the path, so the path has to bring its own
    // leading slash.
    QString StoredFile(const QString& path) const { return desktop.ExecutableFolder() + "FileStore" + path; }

    TAgreeModelList list{form.Session()};
    LocalFolder local;
};

TEST_F(Templates, AddSendsEveryFieldAndKeepsTheNewNumber)
{
    TAgreeModel model = ProductTemplate(form.Session(), "珅字号协议");
    model.version = "2";
    model.home_page = "http://a/b";
    ASSERT_TRUE(model.Add());

    // Numbered on the counter's business date, which is today.
    EXPECT_THAT(model.agree_model_no, Matches(QDate::currentDate().toString("yyyyMMdd") + "[0-9]{8}"));
    // agree_model_no goes out empty although the model has a number by now: the number comes into
    // being with the add and is put into the model afterwards.
    EXPECT_EQ(
        counter.Last(kMaintain).Values(kTemplateFields),
        "action_in=1, bull_title=珅字号协议, acct_exch_type=C01, prodta_no=CS1, active_flag=1, version=2, "
        "file_path=, as_name=filesvr, agree_type=1, file_md5=, need_risk_flag=0, agree_model_no=, "
        "prod_code=CS1002, home_page=http://a/b, agree_sub_type=");

    model.bull_title = "改后的标题";
    // Kept aside to prove that Modify and Delete leave the number in the model, and to look up the
    // row by it.
    const QString number = model.agree_model_no;
    ASSERT_TRUE(model.Modify());
    EXPECT_EQ(model.agree_model_no, number);
    EXPECT_EQ(
        counter.Column("SELECT bull_title FROM agree_models WHERE agree_model_no = :n", {{"n", number}}),
        QStringList{"改后的标题"});
    // Only the stored row goes; the model object keeps its values, its number included.
    ASSERT_TRUE(model.Delete());
    EXPECT_EQ(model.agree_model_no, number);
    EXPECT_FALSE(StoredNumbers().contains(number));
}

TEST_F(Templates, ListsInTheCountersOrderAndPassesTheFiltersThrough)
{
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list.GetModel(0).agree_model_no, "2026120100000001");
    const TAgreeModel& withFile = Listed(kWithFile);
    EXPECT_EQ(withFile.file_md5, "303a8eaaa051b8a4a45d3d5437df0de1");
    EXPECT_EQ(withFile.update_date, 20261203);
    EXPECT_EQ(withFile.need_risk_flag, '1');
    EXPECT_EQ(Listed(kInactive).active_flag, '0');
    // This is still the load from the fixture's constructor, since finding a template by number
    // looks only in the loaded list.
    const SentRequest query = counter.Last(kQuery);
    // Filters left unset do not all look alike: five of these fields go out as one blank, while
    // prod_code and agree_sub_type are empty.
    EXPECT_EQ(query.Values(kTemplateQueryFields),
              "agree_model_no= , acct_exch_type= , active_flag=\\0, agree_type= , prodta_no= , prod_code=, "
              "action_in=0, agree_sub_type=");
    // The flag must arrive as one character of value 0. Values prints it as \0, so this line tells
    // it from an empty text and from a backslash followed by a zero.
    EXPECT_EQ(query.Text("active_flag"), QString(QChar(0)));

    ASSERT_TRUE(list.LoadByFilter({.acct_exch_type = "B22", .active_flag = '1'}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetModel(0).prodta_no, "22");

    // A filter that matches nothing is a success with an empty list, unlike the failed load
    // further down, which returns false.
    ASSERT_TRUE(list.LoadByFilter({.acct_exch_type = "F01"}));
    EXPECT_TRUE(list.IsEmpty());

    // Fills the list again after the empty answer; otherwise the check that a failed load empties
    // it would pass without proving anything.
    ASSERT_TRUE(list.LoadByFilter({}));
    counter.Fail(kQuery, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    EXPECT_FALSE(list.LoadByModelNo(kWithFile));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(Templates, AListWhoseAnswerHoldsADateThatIsNoNumberIsLeftEmpty)
{
    // One unreadable row among ten is enough: the load fails as a whole and keeps neither the good
    // rows nor those of the constructor's load.
    counter.Sql("UPDATE agree_models SET update_date = 'zz' WHERE agree_model_no = :n", {{"n", kInactive}});
    clerk.Expect("功能148201的应答字段update_date的值“zz”不是有效的整数").Dismiss();
    EXPECT_FALSE(list.LoadByFilter({}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(Templates, ReloadReadsTheCountersValuesOrLeavesTheTemplateAsItWas)
{
    TAgreeModel& model = Listed(kWithFile);
    model.bull_title = "未保存的标题";
    // A second unsaved change, in a char field, shows that Reload brings back more than the title.
    model.agree_type = 'G';
    ASSERT_TRUE(model.Reload());
    // By its number alone: the three filters of the reload blank, the others without a value.
    EXPECT_EQ(counter.Last(kQuery).Values(kTemplateQueryFields),
              "agree_model_no=" + QString(kWithFile) +
                  ", acct_exch_type= , active_flag= , agree_type= , prodta_no, prod_code, action_in, "
                  "agree_sub_type");
    EXPECT_EQ(model.bull_title, "澜石稳盈1号产品购买协议");
    EXPECT_EQ(model.agree_type, '1');

    // Serves as a marker: if a failed Reload wrote any title into the model, this text would be
    // gone.
    model.bull_title = "未保存的标题";
    // All digits this time, but 99999999999 is beyond the 32-bit maximum of 2147483647, so it is
    // refused just like text.
    counter.Sql("UPDATE agree_models SET update_date = '99999999999' WHERE agree_model_no = :n",
                {{"n", kWithFile}});
    clerk.Expect("功能148201的应答字段update_date的值“99999999999”不是有效的整数").Dismiss();
    EXPECT_FALSE(model.Reload());
    EXPECT_EQ(model.bull_title, "未保存的标题");
    // With the row gone the query finds nothing to read. Reload reports that as a failure too and
    // leaves the marker title standing.
    counter.Sql("DELETE FROM agree_models WHERE agree_model_no = :n", {{"n", kWithFile}});
    EXPECT_FALSE(model.Reload());
    EXPECT_EQ(model.bull_title, "未保存的标题");
}

TEST_F(Templates, FindsANumberOnlyAsItIsWritten)
{
    counter.Sql("UPDATE agree_models SET agree_model_no = 'ab12' WHERE agree_model_no = :n",
                {{"n", kInactive}});
    // The list still holds the old number until it is loaded again.
    ASSERT_TRUE(list.LoadByFilter({}));
    EXPECT_NE(list.FindByModelNo("ab12"), nullptr);
    EXPECT_EQ(list.FindByModelNo("AB12"), nullptr);
}

TEST_F(Templates, DeletesOnTheCounterAndFromTheListOrSaysWhyNot)
{
    // A number that is not in the list is refused on the spot, so no maintenance request goes out.
    clerk.Expect("电子协议模板不存在！").Dismiss();
    EXPECT_FALSE(list.DeleteModel("2026999900000000"));
    EXPECT_THAT(counter.Requests(kMaintain), IsEmpty());

    // The list still has the template but the counter no longer does. The request is therefore
    // sent and refused, which gives the counter's message first and the list's own after it.
    counter.Sql("DELETE FROM agree_models WHERE agree_model_no = :n", {{"n", kInactive}});
    clerk.Expect("145083").Dismiss();
    clerk.Expect("电子协议模板删除失败！").Dismiss();
    EXPECT_FALSE(list.DeleteModel(kInactive));
    // The entry leaves the list only after the counter has agreed, so a refused deletion keeps all
    // ten.
    EXPECT_EQ(list.Count(), 10);

    ASSERT_TRUE(list.DeleteModel(kWithFile));
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.FindByModelNo(kWithFile), nullptr);
    EXPECT_EQ(counter.Last(kMaintain).Text("action_in"), "3");
    EXPECT_FALSE(StoredNumbers().contains(kWithFile));
}

TEST_F(Templates, AnActiveDuplicateIsAnotherActiveTemplateOfTheSameKind)
{
    // Each change is applied to a copy of the kWithFile template, and duplicate is the answer
    // expected for the changed copy.
    struct Case {
        const char* what;
        std::function<void(TAgreeModel&)> change;
        bool duplicate;
    };
    // Every case but the first also changes the number. Without that, a false answer could come
    // from the rule that a template is no duplicate of itself, and would say nothing about the
    // field under test. TA and product are compared without surrounding blanks, so " CS1 " equals
    // CS1, but the account type is compared by case, so c01 differs from C01.
    const Case cases[] = {
        {"itself", [](TAgreeModel&) {}, false},
        {"another number", [](TAgreeModel& m) { m.agree_model_no = "new"; }, true},
        {"blanks around TA and product",
         [](TAgreeModel& m) {
             m.agree_model_no = "new";
             m.prodta_no = " CS1 ";
             m.prod_code = "CS1001 ";
         },
         true},
        {"inactive",
         [](TAgreeModel& m) {
             m.agree_model_no = "new";
             m.active_flag = '0';
         },
         false},
        {"another sub-type",
         [](TAgreeModel& m) {
             m.agree_model_no = "new";
             m.agree_sub_type = "01";
         },
         false},
        {"another product",
         [](TAgreeModel& m) {
             m.agree_model_no = "new";
             m.prod_code = "CS1002";
         },
         false},
        {"another type",
         [](TAgreeModel& m) {
             m.agree_model_no = "new";
             m.agree_type = '2';
         },
         false},
        {"account type in another case",
         [](TAgreeModel& m) {
             m.agree_model_no = "new";
             m.acct_exch_type = "c01";
         },
         false},
    };
    for (const Case& c : cases) {
        // A copy, so that one case does not alter the list for the next.
        TAgreeModel model = Listed(kWithFile);
        c.change(model);
        EXPECT_EQ(list.HasActiveDuplicate(model), c.duplicate) << c.what;
    }

    // A listed template that is not active stands for none.
    Listed(kWithFile).active_flag = '0';
    // Copied from the entry just made inactive, then set active again: the copy alone is active,
    // and the listed one no longer counts against it.
    TAgreeModel model = Listed(kWithFile);
    model.agree_model_no = "new";
    model.active_flag = '1';
    EXPECT_FALSE(list.HasActiveDuplicate(model));
}

TEST_F(Templates, UploadStoresTheFileUnderANameOfItsTimeAndDigestsIt)
{
    // Four characters of three UTF-8 bytes each, 3000 times over, make 36000 bytes.
    const QByteArray content = QByteArray("协议正文").repeated(3000);
    const QString file = local.File("协议.DOC", content);
    TAgreeModel first(form.Session());
    TAgreeModel second(form.Session());
    // A folder without its final slash gets one.
    ASSERT_TRUE(first.UploadFile(file, demo::kTemplateStore, "/home/morvask/AgreeModel"));
    ASSERT_TRUE(second.UploadFile(file, demo::kTemplateStore, kFolder));

    // The stored name has 17 digits and keeps the extension as written, capitals included; nothing
    // of the local name before the dot survives.
    EXPECT_THAT(first.file_path, Matches("/home/morvask/AgreeModel/[0-9]{17}\\.DOC"));
    EXPECT_THAT(second.file_path, Matches("/home/morvask/AgreeModel/[0-9]{17}\\.DOC"));
    // Two uploads of the same file, one right after the other, must still get different names, or
    // the second would replace the first.
    EXPECT_NE(first.file_path, second.file_path);
    // The folder with its final slash is 25 characters long, so position 25 is the first digit of
    // the name, and the first 8 digits are the date.
    EXPECT_EQ(first.file_path.mid(25, 8), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(first.file_md5, MD5DigestToHex(GetFileMD5(file)));
    EXPECT_EQ(ReadFile(StoredFile(first.file_path)), content);
    EXPECT_EQ(first.GetFileExt(), ".DOC");
    EXPECT_EQ(counter.Last(709997).destination, "filesvr#0");
}

TEST_F(Templates, AFailedOrEmptyUploadChangesNeitherPathNorDigest)
{
    TAgreeModel& model = Listed(kWithFile);
    const TAgreeModel before = model;

    // An empty file is turned down before anything is sent, hence no upload request at all.
    EXPECT_FALSE(model.UploadFile(local.File("空.doc", {}), demo::kTemplateStore, kFolder));
    EXPECT_THAT(counter.Requests(709997), IsEmpty());

    counter.Fail(709997, Fault::CounterError);
    EXPECT_FALSE(model.UploadFile(local.File("新.doc", "正文"), demo::kTemplateStore, kFolder));
    // Here the local file does not exist, so there is nothing to read or digest.
    EXPECT_FALSE(model.UploadFile(local.filePath("没有.doc"), demo::kTemplateStore, kFolder));
    EXPECT_EQ(model.file_path, before.file_path);
    EXPECT_EQ(model.file_md5, before.file_md5);
}

TEST_F(Templates, DownloadAsksForTheNameAfterTheFolder)
{
    const TAgreeModel& model = Listed(kWithFile);
    const QString target = local.filePath("下载.txt");
    ASSERT_TRUE(model.DownloadFile(target, demo::kTemplateStore, kFolder));
    EXPECT_EQ(ReadFile(target), ReadFile(StoredFile(model.file_path)));
    EXPECT_EQ(TAgreeModel::GetLocalFileMd5(target), model.file_md5);
    // The name is what remains of file_path once the length of the folder is cut off its front.
    EXPECT_EQ(counter.Last(709999).Text("FileName"), "20261203141208007.txt");

    // A folder longer than that of file_path leaves a name that the store does not have.
    EXPECT_FALSE(model.DownloadFile(target, demo::kTemplateStore, "/home/morvask/AgreeModel/2026"));
    // The folder gets its slash and is then 30 characters long, 5 more than the real one. Cutting
    // by length alone takes 20261 off 20261203141208007.txt and leaves this name.
    EXPECT_EQ(counter.Last(709998).Text("FileName"), "203141208007.txt");

    // A file_path without a folder is the stored name whole.
    TAgreeModel bare = model;
    bare.file_path = "根目录.txt";
    // The slash belongs to StoredFile, which joins without one; file_path itself has none.
    WriteFile(StoredFile("/根目录.txt"), "根目录下的模板");
    // The folder of a bare name is empty and must stay so. Were a slash added to it, one character
    // would be cut and the request would ask for 目录.txt.
    ASSERT_TRUE(bare.DownloadFile(target, demo::kTemplateStore, ExtractServerDir(bare.file_path)));
    EXPECT_EQ(counter.Last(709999).Text("FileName"), "根目录.txt");
    EXPECT_EQ(ReadFile(target), "根目录下的模板");
}

TEST_F(Templates, AskForTheProductSubsystem)
{
    EXPECT_TRUE(HasProductSubsystem(form.Session()));
    EXPECT_EQ(
        counter.Last(110127).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=110127, "
        "subsys_id I=15");
    // The second call has to ask the counter again; an answer remembered from the first would
    // still be true.
    counter.Sql("DELETE FROM subsystems WHERE subsys_id = 15");
    EXPECT_FALSE(HasProductSubsystem(form.Session()));
}

TEST_F(Templates, CompanyFundsComeFromTheFunctionOfTheVersionAndOnlyThoseThatMayBeSigned)
{
    // A functionNo of 0 means that this version must send no request at all.
    struct Case {
        const char* version;
        int functionNo;
        QStringList funds;
    };
    const Case cases[] = {
        {"20", 0, {}},
        {"",
         113007,
         {"010001|青禾成长混合", "010002|青禾货币A"}}, // flag 8, or else flag 46; a short flag has none
        {" 0 ", 113007, {"010001|青禾成长混合", "010002|青禾货币A"}},
        {"11", 160600, {"010001|青禾成长混合", "010002|青禾货币A"}},
    };
    counter.Sql("UPDATE company_funds SET en_busin_flag = '17' WHERE fund_code = '010002'");
    for (const Case& c : cases) {
        // Functions must list the requests of this version only, not those of the cases before it.
        counter.ForgetRequests();
        // The first item is there beforehand to show that funds are appended and nothing is
        // cleared, even for a version without funds.
        QStringList items{"默认"};
        FillCompanyFunds(form.Session(), c.version, " 01 ", items);
        EXPECT_EQ(items, QStringList{"默认"} + c.funds) << c.version;
        EXPECT_EQ(counter.Functions(), c.functionNo ? QList<int>{c.functionNo} : QList<int>{}) << c.version;
    }
    // The company was passed as " 01 " with blanks and reaches the counter as 01.
    EXPECT_THAT(counter.Last(160600).Dump(),
                HasText("function_id I=160600, fund_company S256=01, request_num I=500"));
}

TEST(ServerDir, IsEveryPartButTheLastWithItsSlash)
{
    // The folder is everything up to and including the last slash, taken as written: a// keeps
    // both slashes, and a path without a slash gives an empty folder.
    const std::pair<QString, QString> cases[] = {
        {"/home/morvask/AgreeModel/20261203141208007.txt", "/home/morvask/AgreeModel/"},
        {"x.doc", ""},
        {"", ""},
        {"a//b.doc", "a//"},
        {"/home/a/", "/home/"}, // the last part goes like a file name
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(ExtractServerDir(path), folder) << path;
}

} // namespace
