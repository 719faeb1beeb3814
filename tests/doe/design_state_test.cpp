// The working copies of the design records, the design-command flags and the remembered designs.
#include "support/storage_fixture.h"

#include "doe/core/design_state.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

using namespace ksxtest;

namespace {

using DesignStateTest = StorageTest;

TEST_F(DesignStateTest, WorkingCopiesPointAtTheWorksheetsRecords) {
    CmDOEObj& doe = mGetCurrentWorksheet()->mGetDesign();
    doe.designBlock.assign(CmDOEObj::kDesignBlockSize, 0);
    ASSERT_TRUE(mPointWorkingCopiesAtWorksheet());
    EXPECT_EQ(mWorkingCopies().design, &doe.designBlock);
    EXPECT_EQ(mWorkingCopies().custom, nullptr); // no custom design
    EXPECT_EQ(mWorkingCopies().analysis, &doe.analysis.block);
    (*mWorkingCopies().design)[0] = 7;
    EXPECT_EQ(doe.designBlock[0], 7);
    mResetWorkingCopies();
    EXPECT_EQ(mWorkingCopies().design, nullptr);
    EXPECT_EQ(mWorkingCopies().termNames, nullptr);
}

TEST_F(DesignStateTest, FlagsAndRememberedDesigns) {
    mSetTermListPending(true);
    EXPECT_TRUE(mIsTermListPending());
    mSetTermListPending(false);
    EXPECT_FALSE(mIsTermListPending());
    mSetPlotTempFlag(2, true);
    mSetPlotTempFlag(7, true); // no such kind: ignored
    EXPECT_TRUE(mPlotTempFlag(2));
    EXPECT_FALSE(mPlotTempFlag(7));
    mClearPlotTempFlags();
    EXPECT_FALSE(mPlotTempFlag(2));

    mForgetLastDesigns();
    EXPECT_EQ(mLastDesign(1), nullptr);
    mRememberLastDesign(1, CmDOEBlock{1, 2, 3});
    ASSERT_NE(mLastDesign(1), nullptr);
    EXPECT_EQ(mLastDesign(1)->size(), static_cast<std::size_t>(CmDOEObj::kDesignBlockSize));
    EXPECT_EQ((*mLastDesign(1))[2], 3);
    EXPECT_EQ(mLastDesign(0), nullptr);
    EXPECT_EQ(mLastDesign(3), nullptr);
    mForgetLastDesigns();
    EXPECT_EQ(mLastDesign(1), nullptr);
}

} // namespace
