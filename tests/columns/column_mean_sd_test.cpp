// Mean and standard deviation of a worksheet column: missing values skipped, the row mask honoured
// on request, and the messages for too little data. Reference values from R (mean, sd).
#include "support/missing.h"
#include "support/storage_fixture.h"

#include "columns/column_moments.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "worksheet/access.h"

#include <vector>

using namespace ksxtest;

namespace {

class ColumnMeanSd : public StorageTest {
protected:
    // Mean and sd of column c, with the message ids queued by the call.
    void meanSd(INT4 c, INT4 useMask) {
        mResetMessageCollector();
        mColumnMeanStdDev(c, useMask, mean, sd, g_CellStore);
    }
    double mean = 0.0;
    double sd = 0.0;
};

TEST_F(ColumnMeanSd, MatchesReferenceValues) {
    numericColumn(1, {3.1, M, 4.7, 2.2, M, 5.9, 1.0, 8.25, 6.5, M, 7.75, 0.125});
    // Rows 4, 7 and 11 are outside the mask; row 12 lies beyond it and counts.
    CmRowSet& mask = g_pCurrentWorksheet->mGetRowSet();
    for (INT4 row = 1; row <= 11; ++row)
        mask.mSetBits(row - 1, row != 4 && row != 7 && row != 11);
    numericColumn(2, {1e9 + 0.1, 1e9 + 0.3, 1e9 + 0.2, 1e9 + 0.6});
    numericColumn(3, {1, 2, M, 3});

    struct Case {
        INT4 column;
        INT4 useMask;
        double mean;
        double sd;
    };
    const Case cases[] = {
        {1, 0, 4.3916666666666666, 2.9402380855978314},
        {1, 1, 4.7625000000000002, 2.8548095383054890},
        {2, 0, 1.0000000003000000e+09, 2.1602468626806501e-01}, // large mean, small spread
        {3, 0, 2.0, 1.0},
    };
    for (const Case& c : cases) {
        meanSd(c.column, c.useMask);
        EXPECT_NEAR(mean, c.mean, 1e-14 * std::fabs(c.mean)) << c.column << " mask " << c.useMask;
        EXPECT_NEAR(sd, c.sd, 1e-12 * c.sd) << c.column << " mask " << c.useMask;
        EXPECT_FALSE(g_MessageCollector.queued);
    }
}

TEST_F(ColumnMeanSd, TooLittleData) {
    numericColumn(1, {M, M});
    numericColumn(2, {M, 5, M});
    numericColumn(3, {5, 7});
    ASSERT_TRUE(mAllocateAlphaColumn(4, 3, 8));

    meanSd(1, 0);
    EXPECT_EQ(mean, M);
    EXPECT_EQ(sd, M);
    EXPECT_TRUE(queued(3));

    meanSd(2, 0);
    EXPECT_EQ(mean, 5.0);
    EXPECT_EQ(sd, M);
    EXPECT_TRUE(queued(18));
    EXPECT_FALSE(queued(3));

    // The mask leaves one value of two.
    g_pCurrentWorksheet->mGetRowSet().mSetBits(0, true);
    g_pCurrentWorksheet->mGetRowSet().mSetBits(1, false);
    meanSd(3, 1);
    EXPECT_EQ(mean, 5.0);
    EXPECT_TRUE(queued(18));

    meanSd(9, 0); // a column that does not exist
    EXPECT_EQ(mean, M);
    EXPECT_TRUE(queued(3));

    meanSd(4, 0); // text cells are not numbers
    EXPECT_EQ(mean, M);
    EXPECT_TRUE(queued(3));
}

TEST_F(ColumnMeanSd, IdenticalValuesGiveZeroSpreadAndANote) {
    numericColumn(1, {4, 4, M, 4});
    meanSd(1, 0);
    EXPECT_EQ(mean, 4.0);
    EXPECT_EQ(sd, 0.0);
    ASSERT_TRUE(queued(19));
    EXPECT_EQ(g_MessageCollector.find(19)->severity, NOTE_MSG);
    EXPECT_EQ(g_MessageCollector.errorCount, 0);
}

TEST_F(ColumnMeanSd, EarlierErrorLeavesBothMissing) {
    numericColumn(1, {1, 2, 3});
    mResetMessageCollector();
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    mColumnMeanStdDev(1, 0, mean, sd, g_CellStore);
    EXPECT_EQ(mean, M);
    EXPECT_EQ(sd, M);
    EXPECT_FALSE(queued(3));
}

} // namespace
