/*
 * Fills a list view from one bar-separated row and checks its texts and the record attached to it.
 */
#include "support/Desk.h"

#include "controls/ListView.h"

namespace {

TEST(ListView, AddsAListRowPieceByPieceWithItsBlanks)
{
    TZq08ListView list(nullptr);
    list.SetColumns({{"代码"}, {"名称"}, {"备注"}});
    int record = 7;
    // Four pieces for three columns: the empty third and the surplus fourth are both kept.
    const QTreeWidgetItem* row = AddListItem(list, "01| 现金 管理 ||x", QVariant::fromValue(&record));
    EXPECT_EQ(row->text(0), "01");
    EXPECT_EQ(row->text(1), " 现金 管理 ");
    EXPECT_EQ(row->text(2), "");
    EXPECT_EQ(row->text(3), "x");
    list.setCurrentItem(list.topLevelItem(0));
    EXPECT_EQ(list.SelectedObject<int>(), &record);
}

} // namespace
