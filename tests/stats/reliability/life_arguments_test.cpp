// Argument readers of the life-data subcommands: confidence levels, percents, one column or
// constants, repeated columns and column lengths.
#include "services/command_args.h"
#include "services/statement_state.h"
#include "stats/reliability/life_arguments.h"
#include "tests/support/storage_fixture.h"

#include <cmath>

namespace {

struct Arg {
    INT4 kind;
    INT4 id;
    double number;
};

class LifeArguments : public ksxtest::StorageTest {
protected:
    static void args(const std::vector<Arg>& list) {
        mResetMessageCollector();
        mClearArgs();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const INT4 n = static_cast<INT4>(i) + 1;
            mSetArgKind(n, list[i].kind);
            mSetArgId(n, list[i].id);
            mSetArgNumber(n, list[i].number);
        }
        g_StatementState.iArgCount = static_cast<INT4>(list.size());
        mClearPendingOutput();
    }
};

TEST_F(LifeArguments, ConfidenceLevelAsPercentOrProbability) {
    double level = 0.0, z = 0.0;
    args({{ARG_NUMBER, 0, 0.9}});
    ASSERT_TRUE(mReadConfidenceLevel(level, z));
    EXPECT_NEAR(level, 90.0, 1e-12);
    EXPECT_NEAR(z, 1.6448536269514722, 1e-9);
    args({{ARG_NUMBER, 0, 90.0}});
    ASSERT_TRUE(mReadConfidenceLevel(level, z));
    EXPECT_NEAR(level, 90.0, 1e-12);
    for (double bad : {100.0, 0.0}) {
        args({{ARG_NUMBER, 0, bad}});
        EXPECT_FALSE(mReadConfidenceLevel(level, z)) << bad;
        EXPECT_GT(mGetErrorCount(), 0);
    }
}

TEST_F(LifeArguments, PercentsFromConstantsOrOneColumn) {
    std::vector<double> p;
    args({{ARG_NUMBER, 0, 1}, {ARG_NUMBER, 0, 5}, {ARG_NUMBER, 0, 50}, {ARG_NUMBER, 0, 0.5}});
    ASSERT_TRUE(mReadPercents(p));
    EXPECT_EQ(p, (std::vector<double>{0.01, 0.05, 0.5, 0.005}));
    numericColumn(1, {10, 90});
    numericColumn(2, {20});
    args({{ARG_COLUMN, 1, 0}});
    ASSERT_TRUE(mReadPercents(p));
    EXPECT_EQ(p, (std::vector<double>{0.1, 0.9}));
    args({{ARG_COLUMN, 1, 0}, {ARG_COLUMN, 2, 0}});
    EXPECT_FALSE(mReadPercents(p));
    args({{ARG_NUMBER, 0, 5}, {ARG_COLUMN, 2, 0}});
    EXPECT_FALSE(mReadPercents(p));
    args({{ARG_NUMBER, 0, 100}});
    EXPECT_FALSE(mReadPercents(p));
}

TEST_F(LifeArguments, ColumnListsAndLengths) {
    std::vector<INT4> columns, rows, widths;
    args({{ARG_COLUMN, 1, 0}, {ARG_COLUMN, 2, 0}, {ARG_COLUMN, 1, 0}});
    EXPECT_FALSE(mReadColumnIds(columns));
    EXPECT_TRUE(queued(23));
    mResetMessageCollector(); // an error refuses new storage
    numericColumn(1, {1, 2, 3});
    numericColumn(2, {1, 2});
    args({{ARG_COLUMN, 1, 0}, {ARG_COLUMN, 2, 0}});
    ASSERT_TRUE(mReadColumnIds(columns));
    EXPECT_TRUE(mColumnListInfo(columns, false, rows, widths));
    EXPECT_EQ(rows, (std::vector<INT4>{3, 2}));
    EXPECT_FALSE(mColumnListInfo(columns, true, rows, widths));
    EXPECT_TRUE(queued(14));
}

} // namespace
