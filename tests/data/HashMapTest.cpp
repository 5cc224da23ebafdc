#include "data/THashMaps.h"

#include <gtest/gtest.h>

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

} // namespace
