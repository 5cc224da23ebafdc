#include "support/Desk.h"
#include "support/Session.h"

#include "data/ClsProdArg.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

QStringList Items(const TZq08ComboBox& items)
{
    QStringList texts;
    for (int i = 0; i < items.count(); ++i)
        texts.append(items.itemText(i));
    return texts;
}

standin::Table TaRows(const QList<QStringList>& rows)
{
    standin::Table table{.columns = {"prodta_no", "prod_type", "ta_name", "ta_shortname", "ta_status",
                                     "agency_no", "ta_ctrlstr", "init_date"}};
    for (const QStringList& row : rows)
        table.rows.append({row[0], row[1], "TA" + row[0], row[2], row[3], "", row[4], 20261229});
    return table;
}

/// A control string whose character 43 is the one given.
QString Control(char flag)
{
    return QString(42, '0') + flag + QString(21, '0');
}

class ProductLists : public FormTest {
protected:
    TProdArgList tas{form.Session()};
    TProdCodeList products{form.Session()};
    TZq08ComboBox items{nullptr};
};

/// TAs of the counter's answer alone.
class TaAnswers : public SessionTest {
protected:
    TProdArgList tas{session};
    TZq08ComboBox items{nullptr};
};

TEST_F(TaAnswers, TheProductTypeIsTheFirstCharacterOfTheTas)
{
    counter.Answer(161101, TaRows({{"T1", "5", "a", "1", ""},
                                   {"T2", "52", "b", "1", ""},
                                   {"T3", "", "c", "1", ""},
                                   {"T4", "2", "d", "1", ""}}));
    const auto loaded = [&](char prodType) {
        tas.Load(prodType);
        QStringList numbers;
        for (const TProdArg& ta : tas)
            numbers.append(ta.prodta_no);
        return numbers;
    };
    EXPECT_THAT(loaded(' '), ElementsAre("T1", "T2", "T3", "T4"));
    EXPECT_THAT(loaded('5'), ElementsAre("T1", "T2"));
    EXPECT_EQ(tas.At(1).prod_type, '5');
    EXPECT_THAT(loaded('4'), IsEmpty());
}

TEST_F(TaAnswers, ARowThatCannotBeReadLeavesNoneOfTheAnswerListed)
{
    standin::Table answer = TaRows({{"T1", "5", "a", "1", ""}, {"T2", "5", "b", "1", ""}});
    answer.rows[1][7] = "zz";
    counter.Answer(161101, answer);
    clerk.Expect("功能161101的应答字段init_date的值“zz”不是有效的整数").Dismiss();
    EXPECT_THROW(tas.Load(' '), AnswerFault);
    EXPECT_TRUE(tas.IsEmpty());
    EXPECT_EQ(tas.FindByTaNo("T1"), nullptr);
    tas.AddActiveTa(items, "T1");
    EXPECT_THAT(Items(items), IsEmpty());
}

TEST_F(TaAnswers, OfTwoTasOfOneNumberTheFirstThatQualifiesIsOffered)
{
    counter.Answer(161101, TaRows({{"T1", "5", "closed", "0", Control('0')},
                                   {"T1", "5", "barred", "1", Control('1')},
                                   {"T1", "5", "open", "1", Control('0')},
                                   {"T1", "5", "again", "1", Control('0')},
                                   {"T2", "5", "short", "1", QString(42, '0')}}));
    tas.Load(' ');
    tas.AddActiveTa(items, "T1");
    tas.AddActiveTa(items, "T2");
    EXPECT_THAT(Items(items), ElementsAre("T1|open"));
    EXPECT_EQ(items.itemData(0).value<TProdArg*>(), &tas.At(2));
    EXPECT_EQ(tas.FindByTaNo("T1"), &tas.At(0));
}

TEST_F(TaAnswers, AnotherLoadReplacesWhatTheLookupsFind)
{
    counter.Answer(161101,
                   TaRows({{"T1", "5", "old", "1", Control('0')}, {"T2", "5", "gone", "1", Control('0')}}));
    tas.Load(' ');
    counter.Answer(
        161101, TaRows({{" T3 ", "5", "blanks", "1", Control('0')}, {"T1", "5", "new", "1", Control('0')}}));
    tas.Load(' ');

    EXPECT_EQ(tas.FindByTaNo("T2"), nullptr);
    EXPECT_EQ(tas.FindByTaNo("T1"), &tas.At(1));
    EXPECT_EQ(tas.FindByTaNo("T3"), nullptr);
    // Blanks stand aside on both sides.
    for (const char* number : {"T1", "T2", "T3", "  T3"})
        tas.AddActiveTa(items, number);
    EXPECT_THAT(Items(items), ElementsAre("T1|new", "T3|blanks", "  T3|blanks"));
    EXPECT_EQ(items.itemData(1).value<TProdArg*>(), &tas.At(0));
}

TEST_F(TaAnswers, EachTaIsFoundWithWorkLinearInTheirNumber)
{
    // As the template form offers its TAs and the batch names the TA of each row.
    const auto workFor = [&](int count) {
        QList<QStringList> rows;
        for (int i = 0; i < count; ++i)
            rows.append({QString("BQ%1").arg(i, 5, 10, QChar('0')), "4", "理财", "1", Control('0')});
        counter.Answer(161101, TaRows(rows));
        tas.Load(' ');
        items.clear();
        const std::int64_t before = TSafeList<TProdArg>::Visits();
        int found = 0;
        for (TProdArg& ta : tas) {
            found += tas.FindByTaNo(ta.prodta_no) == &ta;
            tas.AddActiveTa(items, ta.prodta_no);
        }
        EXPECT_EQ(found, count);
        EXPECT_EQ(items.count(), count);
        return TSafeList<TProdArg>::Visits() - before;
    };
    const std::int64_t small = workFor(500);
    const std::int64_t large = workFor(2000);
    ExpectWorkLinear(small, large, 500, "TAs found");
    RecordProperty("work_for_500_tas", std::to_string(small));
    RecordProperty("work_for_2000_tas", std::to_string(large));
}

TEST_F(ProductLists, TasGoOutAsFilledFromTheNamedParameters)
{
    form.SetClientBranch(9);
    form.SetFieldValue("prod_type", "2");
    tas.Load('5');

    // The named parameters were reset, and none of them names a filter.
    EXPECT_EQ(
        counter.Last(161101).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=161101, "
        "branch_no I=9, audit_action S1=0, prod_type S1, prodta_no S24");
    ASSERT_EQ(tas.Count(), 3);
    EXPECT_EQ(tas.At(0).prodta_no, demo::kSecumTa);
    EXPECT_EQ(tas.At(0).ta_name, "澜石证券资产管理有限公司");
    EXPECT_EQ(tas.At(0).init_date, 20261229);

    tas.FillStrings(items);
    EXPECT_THAT(Items(items), ElementsAre("CS1|澜石资管", "CS2|北岸资管", "CS3|南湖资管"));
    EXPECT_EQ(items.itemData(2).value<TProdArg*>(), &tas.At(2));
}

TEST_F(ProductLists, OnlyAnActiveTaThatItsControlAllowsIsOffered)
{
    tas.Load(' ');
    for (const char* number : {" CS1 ", demo::kClosedTa, demo::kBarredTa, demo::kTrustTa, "CS9"})
        tas.AddActiveTa(items, number);

    // The number is found blanks aside, but the item shows it as given.
    EXPECT_THAT(Items(items), ElementsAre(" CS1 |澜石资管", "XT1|嘉禾信托"));
    EXPECT_EQ(items.itemData(0).value<TProdArg*>(), tas.FindByTaNo(demo::kSecumTa));
    EXPECT_EQ(tas.FindByTaNo(" CS1"), nullptr);
}

TEST_F(ProductLists, ProductsOfATaReplaceThoseLoadedBefore)
{
    products.Load(' ', " ");
    EXPECT_EQ(products.Count(), 6);
    EXPECT_EQ(
        counter.Last(161103).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=161103, "
        "branch_no I=8, audit_action S1=0, prodta_no S24= , prod_type S1= , prod_code S32= ");
    EXPECT_EQ(counter.Last(161103).timeout, 5000);

    products.Load('4', demo::kBankWealthTa);
    products.FillStrings(items);
    EXPECT_THAT(Items(items), ElementsAre("YH0001|青川天天利", "YH0002|青川月月享"));
    EXPECT_FALSE(items.itemData(0).isValid());
    EXPECT_EQ(products.FindByCode("YH0002"), &products.GetProdCode(1));
    EXPECT_EQ(products.GetProdCode(1).prodta_no, demo::kBankWealthTa);
    EXPECT_EQ(products.GetProdCode(1).prod_type, '4');
    EXPECT_EQ(products.FindByCode("YH0002 "), nullptr);
    EXPECT_THROW(products.GetProdCode(2), Error);
}

TEST_F(ProductLists, AFailedLoadLeavesAListEmpty)
{
    tas.Load(' ');
    products.Load('5', demo::kSecumTa);
    ASSERT_FALSE(tas.IsEmpty());
    ASSERT_FALSE(products.IsEmpty());

    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    clerk.Expect("数据包接收失败").Dismiss();
    counter.Fail(161101, Fault::CounterError);
    counter.Fail(161103, Fault::AnswerLost);
    tas.Load(' ');
    products.Load('5', demo::kSecumTa);
    EXPECT_TRUE(tas.IsEmpty());
    EXPECT_TRUE(products.IsEmpty());
    EXPECT_EQ(tas.FindByTaNo(demo::kSecumTa), nullptr);
    tas.AddActiveTa(items, demo::kSecumTa);
    EXPECT_EQ(items.count(), 0);
}

} // namespace
