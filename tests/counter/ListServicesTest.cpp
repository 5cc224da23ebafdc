/*
 * Checks the lookups that a form makes through its host: captions of codes, item lists, names of
 * fields, branches and functions, and rights. The recurring rule is that a code for which no
 * useful caption is found is shown as the code itself. The last test withdraws the host's services
 * to see which lookups fall back quietly and which one must fail.
 */
#include "support/Desk.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ListServices : public FormTest {
protected:
    ListServices()
    {
        // A caption that is the code itself, and a blank one, both say nothing.
        counter.Sql("INSERT INTO dictionary VALUES ('entrust_way', '5', '5'), ('entrust_way', '6', ' ')");
    }

    TDictionaryService dictionary = form.GetDictionary();
};

TEST_F(ListServices, ACodeWithoutCaptionIsShownAsTheCode)
{
    EXPECT_EQ(dictionary.GetCaption("id_kind", '0'), "身份证");
    EXPECT_EQ(dictionary.GetCaption("id_kind", 'Z'), "Z");
    EXPECT_EQ(dictionary.GetCaption("no_such_key", '0'), "0");
    EXPECT_EQ(dictionary.GetCaptionOfInt("branch_no", 8), "滨江路营业部");
    EXPECT_EQ(dictionary.GetCaptionOfInt("branch_no", 77), "77");
}

TEST_F(ListServices, SeveralCodesOfAMultiValuedKeyGetTheirKnownCaptions)
{
    // Codes are looked up one character at a time and those without a useful caption are left out:
    // "154" loses its 5, and "6X7" keeps only the caption of 7. If none is left, as with "56X",
    // the codes come back unchanged.
    const struct {
        const char* key;
        const char* codes;
        const char* captions;
    } cases[] = {
        {"entrust_way", "154", "电话委托,柜台委托"},
        {"entrust_way", "6X7", "网上委托"},
        {"entrust_way", "56X", "56X"},
        {"deputy_rights", "1234", "委托,查询,存取款,签署协议"},
        {"deputy_rights", "", ""},
        // Any other key takes the codes as one.
        {"business_flag", "1507", "电子协议签署"},
        {"id_kind", "01", "01"},
    };
    for (const auto& [key, codes, captions] : cases)
        EXPECT_EQ(dictionary.GetCaptions(key, codes), captions) << key << " " << codes;
}

TEST_F(ListServices, ListsAKeysItemsOrOnlyTheAllowedOnes)
{
    EXPECT_THAT(dictionary.FillList("exchange_type"), ElementsAre("1|上海", "2|深圳"));
    EXPECT_THAT(dictionary.FillList("agree_type", "1,G"), ElementsAre("1|产品购买协议", "G|服务协议"));
    // A blank filter is no filter, so the whole list of eight comes back.
    EXPECT_THAT(dictionary.FillList("agree_type", " "), testing::SizeIs(8));
    EXPECT_THAT(dictionary.FillList("no_such_key"), IsEmpty());

    // Appends each unbroken run of the codes to what is already there, by starting position: A,
    // AB, ABC, then B, BC, then C. "AC" is missing because it skips a letter. No codes add
    // nothing, not even a comma.
    QString text = "x";
    ExpandCodes("ABC", text);
    EXPECT_EQ(text, "x,A,AB,ABC,B,BC,C");
    ExpandCodes("", text);
    EXPECT_EQ(text, "x,A,AB,ABC,B,BC,C");
}

TEST_F(ListServices, NamesAndRightsComeFromTheHostAsTheyAre)
{
    EXPECT_EQ(dictionary.GetFieldCaption("client_name"), "客户姓名");
    EXPECT_EQ(dictionary.GetFieldCaption(""), "");
    EXPECT_EQ(form.GetBranchList().GetBranchName(9), "城西营业部");
    // The list holds only branch 8, although the name of branch 9 can be looked up.
    EXPECT_EQ(form.GetBranchList().GetBranchNoList(), "8");
    EXPECT_EQ(form.GetBusinessList().GetBusinessName(1509), "电子协议取消");
    EXPECT_EQ(form.GetFunctions().GetFunctionRight(148202, demo::kOperator, demo::kBranch), '2');
}

TEST_F(ListServices, AFunctionNeedsARatingWhenItsFlagsBeginWithOne)
{
    // Empty flags, like an unknown number, mean that no rating is needed.
    counter.Sql("INSERT INTO functions VALUES (148299, '无标志', '0', '', 0)");
    EXPECT_TRUE(form.NeedsClientEvaluation(148202));
    EXPECT_FALSE(form.NeedsClientEvaluation(148203));
    EXPECT_FALSE(form.NeedsClientEvaluation(148299));
    EXPECT_FALSE(form.NeedsClientEvaluation(999999));
}

TEST_F(ListServices, WithoutTheHostsServicesCodesStandForThemselves)
{
    // The services have to be withdrawn before the dictionary is fetched below; the fixture's own
    // one was obtained earlier.
    for (const char* name : {IDictionary::kName, IBranchList::kName, IFunctions::kName})
        desktop.HostServices().Withdraw(name);
    const TDictionaryService none = form.GetDictionary();
    EXPECT_EQ(none.GetCaption("id_kind", '0'), "0");
    EXPECT_EQ(none.GetCaptions("entrust_way", "14"), "14");
    EXPECT_THAT(none.FillList("exchange_type"), IsEmpty());
    EXPECT_EQ(form.GetBranchList().GetBranchName(8), "");
    // No answer may pass for "no password needed".
    EXPECT_THROW(form.GetFunctions().GetFunctionRight(148202, demo::kOperator, demo::kBranch),
                 std::exception);
}

} // namespace
