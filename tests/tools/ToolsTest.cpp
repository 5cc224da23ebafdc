/*
 * Checks the helpers for text, amounts, account numbers and dates against tables of inputs and
 * expected results, then the two owning lists. The helper cases share no state, so each stands
 * alone. The list tests follow ownership through destructors that write to a log, so their results
 * hang on the order in which scopes end.
 */
#include "tools/Tools.h"
#include "support/Testing.h"
#include "tools/ClsSafeList.h"

#include <QDate>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Fields count from 1: "a|b|c" with 2 gives "b", while 0, a number past the last field and an
// empty text give an empty string. A search over encoded bytes would take the second half of 珅 for
// a separator, and 王 would no longer be field 2.
TEST(Tools, CutTextsByCharacterNeverByByte)
{
    // The second byte of 珅 is that of '|'.
    const struct {
        QString text;
        int n;
        QString field;
    } fields[] = {
        {"a|b|c", 2, "b"},  {"a|b|c", 3, "c"},  {"a|b|c", 4, ""}, {"a|b|c", 0, ""},
        {"珅|王", 1, "珅"}, {"珅|王", 2, "王"}, {"a||c", 2, ""},  {"", 1, ""},
    };
    for (const auto& [text, n, field] : fields)
        EXPECT_EQ(GetDelimitedField(text, '|', n), field) << text << n;

    EXPECT_EQ(SubStrBefore("珅|王", '|'), "珅");
    EXPECT_EQ(SubStrAfter("珅|王", '|'), "王");
    EXPECT_EQ(SubStrBefore("abc", '|'), "");
    EXPECT_EQ(SubStrAfter("abc", '|'), "");
    EXPECT_EQ(TrimLeftSpaces("  a b \t"), "a b \t");
    EXPECT_EQ(TrimLeftSpaces("\t a"), "\t a");
    EXPECT_EQ(FirstChar(u""), '\0');
    EXPECT_EQ(FirstChar(u"xy"), 'x');
    EXPECT_EQ(VarToStrZ(QString("ab") + QChar::Null + "cd"), "ab");
    EXPECT_EQ(VarToStrZ(12), "12");
}

TEST(Tools, PadToAWidthInBytes)
{
    EXPECT_EQ(PadLeft("123", '0', 6), "000123");
    EXPECT_EQ(PadLeft("123", '0', 2), "12");
    EXPECT_EQ(PadRight("123", ' ', 5), "123  ");
    // The width counts encoded bytes, two for each of these characters: 王珅 takes 4 of the 6, which
    // leaves two blanks.
    EXPECT_EQ(PadRight("王珅", ' ', 6), "王珅  ");
    // A cut that would split a character leaves it out, and fills its place.
    EXPECT_EQ(PadLeft("王珅", '*', 3), "*王");
    // The leading blank does not count toward the width: three zeros go before " 12", which makes
    // six characters.
    EXPECT_EQ(PadLeftStr(" 12", "0", 5), "000 12");
    EXPECT_EQ(PadLeftStr("123456", "0", 5), "123456");
    EXPECT_EQ(RepeatStr(3, "ab"), "ababab");
    EXPECT_EQ(RepeatStr(-1, "ab"), "");
    EXPECT_EQ(StrToFloatDef("1.5", 7), 1.5);
    EXPECT_EQ(StrToFloatDef("1,5", 7), 7);
    EXPECT_EQ(StrToFloatDef("", 7), 7);
    EXPECT_EQ(StrToFloatDef("inf", 7), 7);
}

TEST(Tools, WriteAmountsInCapitalNumerals)
{
    // Digits are read in groups of four, and a gap inside a number is bridged by 零: 100010000 is
    // 1, 0001, 0000, hence 壹亿零壹万. 0.004 rounds to nothing and is 零. From 1e13 on, with either
    // sign, the answer is "**".
    const struct {
        double amount;
        const char* text;
    } amounts[] = {
        {0.004, "零"},
        {0.5, "伍角"},
        {-0.5, "负伍角"},
        {0.05, "伍分"},
        {1001, "壹仟零壹元整"},
        {10.05, "壹拾元零伍分"},
        {100000, "壹拾万元整"},
        {1e8, "壹亿元整"},
        {100000001, "壹亿零壹元整"},
        {100010000, "壹亿零壹万元整"},
        {1234567890123.45, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元肆角伍分"},
        {9999999999999.99, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {1e13, "**"},
        {-1e13, "**"},
    };
    for (const auto& [amount, text] : amounts)
        EXPECT_EQ(MoneyToChinese(amount), text) << amount;
}

TEST(Tools, CompleteShortAccountNumbers)
{
    // With way '5' the exchange sets the form: "1" gives A and nine digits, "D" C and nine, "2"
    // ten digits, "H" eight. Eight digits typed under "1" stay as they are.
    const struct {
        int width;
        const char* input;
        const char* exchange;
        char way;
        const char* account;
    } accounts[] = {
        {18, "123", "1", '5', "A000000123"}, {18, "123", "2", '5', "0000000123"},
        {18, "123", "D", '5', "C000000123"}, {18, "123", "H", '5', "00000123"},
        {18, "123", "3", '5', "123"},        {12, " 123 ", "", '2', "000000000123"},
        {7, "123", "", '2', "123"},          {18, "12345678", "1", '5', "12345678"},
        {18, "123", "1", '1', "123"},
    };
    for (const auto& [width, input, exchange, way, account] : accounts)
        EXPECT_EQ(NormalizeAccountInput(width, input, exchange, way), account) << input << exchange << way;
}

TEST(Tools, WidenOldIdentityNumbers)
{
    // "19" goes in after the sixth digit and a check character at the end: 990101 800315 001
    // becomes 990101 19800315 001 0. Other lengths come back unchanged, but fifteen characters
    // with a letter give an empty text.
    EXPECT_EQ(IDNo15To18("990101800315001"), "990101198003150010");
    EXPECT_EQ(IDNo15To18("110105491231002"), "11010519491231002X");
    EXPECT_EQ(IDNo15To18("99010180031500"), "99010180031500");
    EXPECT_EQ(IDNo15To18("990101198003150010"), "990101198003150010");
    EXPECT_EQ(IDNo15To18("99010180031500X"), "");
}

TEST(Tools, DatesTravelAsNumbers)
{
    EXPECT_EQ(DateToInt(QDate(2026, 3, 9)), 20260309);
    EXPECT_EQ(IntToDate(20260309), QDate(2026, 3, 9));
    EXPECT_EQ(IntToDate(GetCurrDate()), QDate::currentDate());
    for (const int number : {0, 20260230, 20261301, 99999999})
        EXPECT_THROW(IntToDate(number), std::exception) << number;
    const int now = GetCurrTime();
    EXPECT_LE(now % 100, 59);
    EXPECT_LE(now / 100 % 100, 59);
    EXPECT_LE(now / 10000, 23);
}

class Tracked {
public:
    explicit Tracked(QStringList& freed, QString name) : freed_(freed), name_(std::move(name)) {}
    ~Tracked() { freed_.append(name_); }
    // A copy or a moved-from object would log the same name a second time.
    Q_DISABLE_COPY_MOVE(Tracked)

private:
    QStringList& freed_;
    QString name_;
};

TEST(OwningList, FreesWhatItHoldsLastFirstAndNothingThatWasTaken)
{
    // Declared first and so destroyed last: the pointer and the list below still write to it when
    // they free their objects.
    QStringList freed;
    std::unique_ptr<Tracked> taken;
    {
        TSafeList<Tracked> list;
        list.Clear();
        for (const char* name : {"a", "b", "c", "d"})
            list.Add(std::make_unique<Tracked>(freed, name));
        taken = list.Extract(&list.At(1));
        list.Delete(0);
        EXPECT_THAT(freed, ElementsAre("a"));
        EXPECT_EQ(list.Count(), 2);
        // b has already left the list, so nothing is found and nothing freed; taken remains its
        // owner.
        EXPECT_EQ(list.Extract(taken.get()), nullptr);
        EXPECT_THROW(list.At(2), std::exception);
    }
    // c and d were left when the scope ended, and the list frees from the back.
    EXPECT_THAT(freed, ElementsAre("a", "d", "c"));
    taken.reset();
    EXPECT_THAT(freed, ElementsAre("a", "d", "c", "b"));
}

TEST(OwningList, KeepsPlainRecordsInOrder)
{
    struct Record {
        int number;
    };
    TMyList<Record> list;
    list.Add({2});
    list.Insert(0, std::make_unique<Record>(Record{1}));
    list.Add({3});
    list.Remove(list.Find([](const Record& record) { return record.number == 2; }));
    std::vector<int> numbers;
    for (const Record& record : list)
        numbers.push_back(record.number);
    EXPECT_THAT(numbers, ElementsAre(1, 3));
    // Two records are left, so index 3 lies beyond even the place after the last.
    EXPECT_THROW(list.Insert(3, std::make_unique<Record>()), std::exception);
}

} // namespace
