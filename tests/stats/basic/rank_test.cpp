// Ranks and normal scores against reference values computed with R:
// rank(x, na.last = "keep") and qnorm((rank - 3/8) / (n + 1/4)).
#include "support/missing.h"
#include "support/storage_fixture.h"

#include "services/command_args.h"
#include "services/statement_state.h"
#include "stats/basic/normal_scores.h"
#include "stats/basic/rank.h"
#include "worksheet/access.h"

#include <cmath>
#include <vector>

using namespace ksxtest;

namespace {

class NormalScores : public StorageTest {
protected:
    void columns(INT4 in, INT4 out) {
        mClearArgs();
        mSetArgId(1, in);
        mSetArgKind(1, ARG_COLUMN);
        mSetArgId(2, out);
        mSetArgKind(2, ARG_COLUMN);
        g_StatementState.iArgCount = 2;
    }
    std::vector<double> values(INT4 c) {
        std::vector<double> v;
        for (INT4 r = 1; r <= column(c).cells; ++r)
            v.push_back(g_CellStore.real(column(c).offset + r));
        return v;
    }
};

TEST_F(NormalScores, AgreeWithBlomScoresOfR) {
    struct Case {
        std::vector<double> x, ranks, scores;
    };
    const Case cases[] = {
        {{3, 1, M, 2}, {3, 1, M, 2}, {0.86942377328888598, -0.86942377328888598, M, 0.0}},
        {{10, 20, 20, 30, 5},
         {2, 3.5, 3.5, 5, 1},
         {-0.49720057068155399, 0.24104039388602683, 0.24104039388602683, 1.17976111761186031,
          -1.17976111761186031}},
        {{2, 2, 2, 7, 1, 7},
         {3, 3, 3, 5.5, 1, 5.5},
         {-0.20189347914185091, -0.20189347914185091, -0.20189347914185091, 0.91536508784281390,
          -1.28155156554460081, 0.91536508784281390}},
    };
    for (const Case& c : cases) {
        reset();
        numericColumn(1, {});
        mAllocColumnStorage(static_cast<INT4>(c.x.size()), 1, 0, 1, g_CellStore);
        for (size_t r = 0; r < c.x.size(); ++r)
            g_CellStore.setReal(column(1).offset + static_cast<INT4>(r) + 1, c.x[r]);
        columns(1, 2);
        mExecRank(g_CellStore);
        EXPECT_EQ(values(2), c.ranks);
        columns(1, 3);
        mNormalScores(g_CellStore);
        ASSERT_EQ(mGetSevereErrorCount(), 0);
        const std::vector<double> got = values(3);
        ASSERT_EQ(got.size(), c.scores.size());
        for (size_t r = 0; r < got.size(); ++r)
            EXPECT_NEAR(got[r], c.scores[r], 1e-12 * (1 + std::fabs(c.scores[r]))) << r;
    }
}

TEST_F(NormalScores, RankingIntoTheInputColumnAndNearTies) {
    numericColumn(1, {1.0, 1.0 + 1e-14, 3.0});
    columns(1, 1);
    mExecRank(g_CellStore);
    EXPECT_EQ(values(1), (std::vector<double>{1.5, 1.5, 3.0}));
}

TEST_F(NormalScores, RefusalsAreQueued) {
    numericColumn(1, {M, M});
    columns(1, 2);
    mExecRank(g_CellStore);
    EXPECT_TRUE(queued(3)); // nothing to rank
    reset();
    numericColumn(1, {1, 2});
    columns(1, 2);
    g_StatementState.iArgCount = 3;
    mNormalScores(g_CellStore);
    EXPECT_TRUE(queued(4));
    reset();
    numericColumn(1, {1, 2});
    columns(1, 2);
    mSetArgKind(2, ARG_CONSTANT);
    mExecRank(g_CellStore);
    EXPECT_TRUE(queued(11));
}

} // namespace
