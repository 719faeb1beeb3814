// The new numbers of a column gathered at the top of the store: they become the column's block
// where they lie, move to the heap (all kept) when something is put above them or the store has
// no room, and leave the store as it was when they are dropped.
#include "support/storage_fixture.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "worksheet/access.h"
#include "worksheet/staged_column.h"

#include <vector>

using namespace ksxtest;

namespace {

using StagedColumnTest = StorageTest;

std::vector<double> numbers(INT4 c) {
    std::vector<double> values;
    for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, c); ++r)
        values.push_back(mGetNumericCell(c, r));
    return values;
}

std::vector<double> ramp(INT4 n) {
    std::vector<double> values;
    for (INT4 i = 0; i < n; ++i)
        values.push_back(i * 0.25);
    return values;
}

// Through several doubling steps the values stay in the store, and the column's block is the
// cells they were gathered in: nothing is copied and the store ends where the column ends.
TEST_F(StagedColumnTest, ValuesBecomeTheColumnWhereTheyLie) {
    numericColumn(1, {5, 6, 7});
    const INT4 before = top();
    const std::vector<double> want = ramp(100000);
    StagedColumn staged;
    for (const double v : want)
        staged.push(v);
    ASSERT_TRUE(staged.inStore());
    EXPECT_EQ(staged.base(), before);
    EXPECT_GE(top(), before + 100000);
    EXPECT_EQ(staged.value(99999), want.back());
    ASSERT_TRUE(staged.storeAsColumn(1));
    EXPECT_EQ(column(1).offset, before);
    EXPECT_EQ(top(), before + 100000);
    EXPECT_EQ(numbers(1), want);
}

// Something put above the gathered cells sends the values to the heap; every value is kept,
// those before and those after, and the block above stays where it is.
TEST_F(StagedColumnTest, BlockPutAboveSendsTheValuesToTheHeap) {
    const INT4 before = top();
    const std::vector<double> want = ramp(10000);
    StagedColumn staged;
    for (INT4 i = 0; i < 5000; ++i)
        staged.push(want[static_cast<std::size_t>(i)]);
    const INT4 taken = top();
    g_CellStoreState.top += 7; // a work area of another routine, left in place
    for (INT4 i = 5000; i < 10000; ++i)
        staged.push(want[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(staged.inStore());
    EXPECT_EQ(staged.value(4999), want[4999]);
    ASSERT_TRUE(staged.storeAsColumn(2));
    EXPECT_EQ(numbers(2), want);
    EXPECT_EQ(column(2).offset, taken + 7);
    EXPECT_GT(column(2).offset, before);
}

// Cut, read back and the rows of a column kept around the new values, as INSERT gathers them.
TEST_F(StagedColumnTest, RowsOfAColumnAndCuts) {
    numericColumn(1, {1, 2, 3, 4});
    StagedColumn staged;
    staged.appendRows(1, 1, 2);
    staged.push(8);
    staged.push(9);
    staged.push(10);
    staged.cut(4);
    staged.cut(7); // longer than what is there: nothing changes
    EXPECT_EQ(staged.size(), 4);
    EXPECT_EQ(staged.value(3), 9);
    staged.appendRows(1, 3, 2);
    ASSERT_TRUE(staged.storeAsColumn(1));
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 2, 8, 9, 3, 4}));
}

// A store too small for the values: they go on in the heap, and storing them is refused as the
// column's own block would be, with the column left as it was.
TEST_F(StagedColumnTest, StoreWithoutRoomRefusesAsTheColumnWould) {
    reset(20000);
    numericColumn(1, {1, 2});
    const INT4 before = top();
    const INT4 room = mGetFreeCellCount();
    {
        StagedColumn staged;
        for (INT4 i = 0; i < room + 10; ++i)
            staged.push(i);
        EXPECT_FALSE(staged.inStore());
        EXPECT_EQ(top(), before);
        EXPECT_EQ(staged.value(room + 9), room + 9);
        EXPECT_FALSE(staged.storeAsColumn(1));
    }
    EXPECT_TRUE(queued(MSG_NO_STORAGE_SPACE));
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 2}));
    EXPECT_EQ(top(), before);
}

// As many values as the store has room for still fit where the column would go: the last
// steps take only what they need.
TEST_F(StagedColumnTest, TheLastStepsTakeOnlyWhatIsNeeded) {
    reset(20000);
    const INT4 room = mGetFreeCellCount();
    StagedColumn staged;
    for (INT4 i = 0; i < room; ++i)
        staged.push(i);
    EXPECT_TRUE(staged.inStore());
    ASSERT_TRUE(staged.storeAsColumn(3));
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 3), room);
    EXPECT_EQ(mGetNumericCell(3, room), room - 1);
}

// Values dropped (a command that fails) give their cells back; with a block above them the
// cells stay until the store is compacted.
TEST_F(StagedColumnTest, DroppedValuesGiveTheirCellsBack) {
    const INT4 before = top();
    {
        StagedColumn staged;
        for (INT4 i = 0; i < 9000; ++i)
            staged.push(i);
    }
    EXPECT_EQ(top(), before);
    INT4 above = 0;
    {
        StagedColumn staged;
        staged.push(1);
        above = top();
        g_CellStoreState.top += 3;
    }
    EXPECT_EQ(top(), above + 3);
}

} // namespace
