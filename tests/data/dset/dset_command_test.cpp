// Date/time sequences of DSET against reference values computed with R (day numbers from
// 30 December 1899; month steps from the start each time, the day kept or cut to the month's
// last day). R's own seq(by = "month") lets 31 January run over into March; the system keeps
// to the month, so the month tables were computed in R from the first days of the months.
#include "data/dset/dset_command.h"

#include "app/startup/engine_reset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Interval units of the date/time service.
enum : INT4 { YEAR = 1, QUARTER = 2, MONTH = 4, WEEK = 7, DAY = 9, HOUR = 10, MINUTE = 11, HUNDREDTH = 13 };

struct SequenceCase {
    const char* name;
    double start, end;
    INT4 unit;
    double amount;
    std::vector<double> expected;
};

class DsetSequence : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(DsetSequence, MatchesReferenceTables) {
    const SequenceCase cases[] = {
        // months from 31 January 2001 to 30 June 2001: each month's last day
        {"months at month ends", 36922, 37072, MONTH, 1, {36922, 36950, 36981, 37011, 37042, 37072}},
        // leap year: 31 January 2000 gives 29 February 2000
        {"months in a leap year", 36556, 36646, MONTH, 1, {36556, 36585, 36616, 36646}},
        // quarters from 30 November 2001: 28 February, 30 May, 30 August, 30 November 2002
        {"quarters", 37225, 37590, QUARTER, 1, {37225, 37315, 37406, 37498, 37590}},
        // years from 29 February 2000: 28 February in common years, 29 February 2004
        {"years from a leap day", 36585, 38046, YEAR, 1, {36585, 36950, 37315, 37680, 38046}},
        {"days over a leap day", 36583, 36587, DAY, 1, {36583, 36584, 36585, 36586, 36587}},
        {"weeks over a year end", 36514, 36545, WEEK, 1, {36514, 36521, 36528, 36535, 36542}},
        {"six hours over midnight", 36892.75, 36893.5, HOUR, 6, {36892.75, 36893.0, 36893.25, 36893.5}},
        {"minutes over midnight",
         36960.998611111107,
         36961.000694444447,
         MINUTE,
         1,
         {36960.998611111107, 36960.999305555553, 36961.0, 36961.000694444447}},
        {"hundredths",
         36892,
         36892.000011574077,
         HUNDREDTH,
         25,
         {36892.0, 36892.000002893517, 36892.000005787035, 36892.000008680552, 36892.000011574077}},
        {"two-day steps that stop before the end", 36583, 36588, DAY, 2, {36583, 36585, 36587}},
        {"start equal to the end", 36583, 36583, DAY, 1, {36583}},
    };
    for (const SequenceCase& c : cases) {
        const std::vector<double> rows = mDateSequence(c.start, c.end, c.unit, c.amount, {}, 1, 1);
        ASSERT_EQ(rows.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i], c.expected[i], 1e-9) << c.name << " row " << i + 1;
    }
}

TEST_F(DsetSequence, RepeatsOfTheListAndOfEachValue) {
    EXPECT_EQ(mDateSequence(0, 0, DAY, 1, {10, 20}, 2, 3),
              (std::vector<double>{10, 10, 10, 20, 20, 20, 10, 10, 10, 20, 20, 20}));
    EXPECT_EQ(mDateSequence(36583, 36584, DAY, 1, {}, 2, 1),
              (std::vector<double>{36583, 36584, 36583, 36584}));
    EXPECT_TRUE(mDateSequence(0, 0, DAY, 1, {10}, 0, 1).empty());
    EXPECT_TRUE(mDateSequence(0, 0, DAY, 1, {10}, 1, -2).empty());
    EXPECT_TRUE(mDateSequence(0, 0, DAY, 1, {10}, 2000000000, 2000000000).empty());
}

} // namespace
