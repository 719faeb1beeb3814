// Ordering a row list by the size of its groups: smaller groups first, ties in group order, rows
// of a group in their given order, the list untouched when the rows cannot be grouped.
#include "support/missing.h"
#include "support/storage_fixture.h"

#include "columns/group_order.h"
#include "worksheet/access.h"

#include <vector>

using namespace ksxtest;

namespace {

class OrderRowsByGroupSize : public StorageTest {
protected:
    static std::vector<INT4> ordered(std::vector<INT4> columns, std::vector<INT4> rows) {
        mOrderRowsByGroupSize(columns.data(), static_cast<INT4>(columns.size()), rows.data(),
                              static_cast<INT4>(rows.size()));
        return rows;
    }
};

TEST_F(OrderRowsByGroupSize, SmallerGroupsFirst) {
    numericColumn(1, {2, 1, 2, 3, 2, 3}); // groups of sizes 1, 3, 2
    numericColumn(2, {7, 7, 5, 5, 9, 9}); // three groups of two
    numericColumn(3, {1, 1, 1, 2, 2, 2});
    numericColumn(4, {M, 4, M, 4, 4, 8}); // the missing value is a group of its own
    ASSERT_TRUE(mAllocateAlphaColumn(5, 6, 8));
    const char* texts[] = {"b", "a", "b", "b", "c", "a"};
    for (INT4 row = 1; row <= 6; ++row)
        ASSERT_TRUE(mSetAlphaCell(5, row, texts[row - 1]));

    struct Case {
        std::vector<INT4> columns;
        std::vector<INT4> rows;
        std::vector<INT4> expected;
    };
    const Case cases[] = {
        {{1}, {1, 2, 3, 4, 5, 6}, {2, 4, 6, 1, 3, 5}},
        {{1}, {6, 5, 4, 3, 2, 1}, {2, 6, 4, 5, 3, 1}}, // rows within a group keep the given order
        {{2}, {1, 2, 3, 4, 5, 6}, {3, 4, 1, 2, 5, 6}}, // equal sizes: value order 5, 7, 9
        {{1}, {1, 3, 4}, {4, 1, 3}},                   // only the listed rows are grouped
        {{3, 1}, {1, 2, 3, 4, 5, 6}, {2, 5, 1, 3, 4, 6}},
        {{4}, {1, 2, 3, 4, 5, 6}, {6, 1, 3, 2, 4, 5}},
        {{5}, {1, 2, 3, 4, 5, 6}, {5, 2, 6, 1, 3, 4}},
        {{1}, {4}, {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ordered(c.columns, c.rows), c.expected) << c.columns.front() << " rows " << c.rows.size();
    EXPECT_FALSE(g_MessageCollector.queued);
}

TEST_F(OrderRowsByGroupSize, UngroupableRowsStayAsTheyWere) {
    numericColumn(1, {1, 2, 2});
    EXPECT_EQ(ordered({}, {3, 1, 2}), (std::vector<INT4>{3, 1, 2}));
    EXPECT_TRUE(ordered({1}, {}).empty());
}

} // namespace
