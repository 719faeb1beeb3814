// The row set and the current worksheet's row mask.
#include "worksheet/row_mask.h"
#include "worksheet/row_set.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

namespace {

TEST(RowSet, BuiltFromCountsAndFlags) {
    const CmRowSet none(33, true);
    EXPECT_EQ(none.mGetLength(), 33);
    for (INT4 r : {1, 32, 33})
        EXPECT_FALSE(none.mContains(r)) << r;
    EXPECT_TRUE(none.mContains(34));
    const CmRowSet all(33, false);
    EXPECT_TRUE(all.mContains(1) && all.mContains(33));
    EXPECT_TRUE(CmRowSet().mContains(1));

    CmRowSet set;
    const double flags[] = {1, 0, -0.5, 0};
    set.mSetFromFlags(2, nullptr, flags, 4);
    EXPECT_EQ(set.mGetLength(), 4);
    EXPECT_TRUE(set.mContains(1) && set.mContains(3) && set.mContains(5));
    EXPECT_FALSE(set.mContains(2) || set.mContains(4));
    set.mSetFromFlags(std::vector<INT4>{0, 7});
    EXPECT_FALSE(set.mContains(1));
    EXPECT_TRUE(set.mContains(2) && set.mContains(3));
    set.mSetRow(1, true);
    set.mSetRow(9, false); // beyond the set: left alone
    EXPECT_TRUE(set.mContains(1) && set.mContains(9));
}

TEST(RowSet, LengtheningExcludesTheNewRows) {
    CmRowSet set(5, false);
    set.mSetBits(39, true); // row 40
    EXPECT_EQ(set.mGetLength(), 40);
    EXPECT_TRUE(set.mContains(5));
    for (INT4 r : {6, 32, 33, 39})
        EXPECT_FALSE(set.mContains(r)) << r;
    EXPECT_TRUE(set.mContains(40) && set.mContains(41));
    CmRowSet copy = set;
    set.mClear();
    EXPECT_TRUE(set.mContains(6));
    EXPECT_FALSE(copy.mContains(6));
}

class RowMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        mAddWorksheet(1);
    }
    void TearDown() override { mDeleteWorkBook(); }
};

TEST_F(RowMaskTest, MaskOfTheCurrentWorksheet) {
    for (INT4 r : {1, 100})
        EXPECT_EQ(mIsRowInMask(r), 1);
    EXPECT_EQ(mCountRowsInMask(10), 10);
    std::vector<INT4> flags(40, 1);
    flags[2] = flags[34] = 0;
    g_pCurrentWorksheet->mGetRowSet().mSetFromFlags(flags);
    for (INT4 r : {3, 35})
        EXPECT_EQ(mIsRowInMask(r), 0) << r;
    for (INT4 r : {1, 36, 41})
        EXPECT_EQ(mIsRowInMask(r), 1) << r;
    EXPECT_EQ(mCountRowsInMask(10), 9);
    EXPECT_EQ(mCountRowsInMask(50), 48);
    INT4 done = 0;
    mClearRowMask(done);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mIsRowInMask(3), 1);
    EXPECT_EQ(mCountRowsInMask(50), 50);
}

TEST(RowSet, RowsBelowOneAreOutsideAndCopiesAreDeep) {
    CmRowSet set(3, false);
    for (INT4 r : {0, -1, -40})
        EXPECT_FALSE(set.mContains(r)) << r;
    set.mSetRow(0, true); // ignored
    set.mSetRow(-5, false);
    EXPECT_TRUE(set.mContains(1) && set.mContains(3));
    CmRowSet assigned;
    assigned = set;
    set.mSetRow(2, false);
    EXPECT_TRUE(assigned.mContains(2));
    assigned = CmRowSet(); // an empty source gives an empty set
    EXPECT_EQ(assigned.mGetLength(), 0);
    EXPECT_TRUE(assigned.mContains(2));
    const CmRowSet zero(0, true); // built from a count of 0: excludes nothing
    EXPECT_TRUE(zero.mContains(1));
}

// Row masks of different shapes, each with its admitted rows and counts.
TEST_F(RowMaskTest, MaskShapesAndCounts) {
    struct Case {
        const char* name;
        std::vector<INT4> flags;
        std::vector<INT4> rows;     // rows asked for
        std::vector<INT4> admitted; // mIsRowInMask of each
        INT4 countOf;               // n for mCountRowsInMask
        INT4 count;
    };
    const Case cases[] = {
        {"empty", {}, {1, 2, 1000}, {1, 1, 1}, 7, 7},
        {"all excluded, one word", {0, 0, 0}, {1, 3, 4}, {0, 0, 1}, 5, 2},
        {"word boundary", std::vector<INT4>(64, 1), {32, 33, 64, 65}, {1, 1, 1, 1}, 64, 64},
        {"n below the mask", {1, 0, 1, 0, 1, 0}, {2, 4, 6, 7}, {0, 0, 0, 1}, 3, 2},
        {"n zero", {0, 1}, {1, 2}, {0, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        g_pCurrentWorksheet->mGetRowSet().mSetFromFlags(c.flags);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(mIsRowInMask(c.rows[i]), c.admitted[i]) << c.name << " row " << c.rows[i];
        EXPECT_EQ(mCountRowsInMask(c.countOf), c.count) << c.name;
    }
    // A boundary bit: row 33 alone excluded from 64 rows.
    std::vector<INT4> flags(64, 1);
    flags[32] = 0;
    g_pCurrentWorksheet->mGetRowSet().mSetFromFlags(flags);
    EXPECT_EQ(mIsRowInMask(32), 1);
    EXPECT_EQ(mIsRowInMask(33), 0);
    EXPECT_EQ(mCountRowsInMask(100), 99);
}

TEST(RowMaskWithoutWorksheet, AdmitsEveryRow) {
    mDeleteWorkBook();
    EXPECT_EQ(mIsRowInMask(5), 1);
    EXPECT_EQ(mCountRowsInMask(5), 5);
    INT4 done = 0;
    mClearRowMask(done);
    EXPECT_EQ(done, 1);
}

} // namespace
