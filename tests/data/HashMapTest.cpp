#include "data/THashMaps.h"

#include "support/Testing.h"

namespace {

TEST(HashMap, KeepsTheFirstValueOfAKeyWhateverItsCase)
{
    THashMap map;
    EXPECT_EQ(map.Get("client_id"), "");
    EXPECT_FALSE(map.ContainsKey("client_id"));

    EXPECT_EQ(map.Put("client_id", "80001"), 0);
    EXPECT_EQ(map.Put("Client_Name", "王珅"), 1);
    EXPECT_EQ(map.Put("CLIENT_ID", "80002"), -1);
    EXPECT_EQ(map.Put("", "empty key"), 2);
    EXPECT_EQ(map.Put("remark", ""), 3);

    EXPECT_EQ(map.Get("Client_ID"), "80001");
    EXPECT_EQ(map.Get("client_name"), "王珅");
    EXPECT_EQ(map.Get(""), "empty key");
    EXPECT_TRUE(map.ContainsKey("REMARK"));
    EXPECT_EQ(map.Get("remark"), "");
    EXPECT_FALSE(map.ContainsKey("client"));
}

TEST(HashMap, IsUsableAgainAfterClear)
{
    THashMap map;
    map.Put("a", "1");
    map.Put("b", "2");
    map.Clear();
    EXPECT_FALSE(map.ContainsKey("a"));
    EXPECT_EQ(map.Put("B", "3"), 0);
    EXPECT_EQ(map.Get("b"), "3");
}

TEST(HashMap, IgnoresCaseAsQtComparesWithoutIt)
{
    // Neither case alone gives these: upper case would make "ß" and "ı" the letters of other keys and keep
    // the Kelvin sign apart from "k"; lower case would keep the final sigma and the micro sign apart from
    // their capitals.
    struct Case {
        const char* stored;
        const char* sought;
        bool found;
    };
    const Case cases[] = {
        {"ΣΟΦΟΣ", "σοφος", true},     {"ς", "Σ", true},
        {"\u212A", "k", true},        {"µ", "Μ", true},
        {"ａｂｃ", "ＡＢＣ", true},   {"\U00010400", "\U00010428", true},
        {"Straße", "STRASSE", false}, {"ı", "I", false},
        {"\u0130", "i", false},       {"王珅", "王珅 ", false},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        const QString sought = QString::fromUtf8(c.sought);
        ASSERT_EQ(stored.compare(sought, Qt::CaseInsensitive) == 0, c.found) << c.stored;
        THashMap map;
        map.Put(stored, "first");
        EXPECT_EQ(map.ContainsKey(sought), c.found) << c.stored << " " << c.sought;
        EXPECT_EQ(map.Get(sought), c.found ? "first" : "") << c.stored << " " << c.sought;
        EXPECT_EQ(map.Put(sought, "second"), c.found ? -1 : 1) << c.stored << " " << c.sought;
        EXPECT_EQ(map.Get(stored), "first") << c.stored;
    }
}

TEST(HashMap, FindsItsKeysWithWorkLinearInTheirNumber)
{
    // The code lookup of a batch import holds every product TA of the counter.
    const auto workFor = [](int count) {
        THashMap map;
        const std::int64_t before = THashMap::Visits();
        for (int i = 0; i < count; ++i)
            map.Put(QString("BQ%1").arg(i, 5, 10, QChar('0')), QString::number(i));
        int found = 0;
        for (int i = 0; i < count; ++i)
            found += map.Get(QString("bq%1").arg(i, 5, 10, QChar('0'))) == QString::number(i);
        EXPECT_EQ(found, count);
        return THashMap::Visits() - before;
    };
    const std::int64_t small = workFor(1000);
    const std::int64_t large = workFor(4000);
    ExpectWorkLinear(small, large, 1000, "keys put and sought");
    RecordProperty("work_for_1000_keys", std::to_string(small));
    RecordProperty("work_for_4000_keys", std::to_string(large));
}

} // namespace
