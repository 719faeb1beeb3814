// DESC: the statistics against R (mean, median, sd, quantile type 6, and the trimmed mean that
// drops the 5% rounded half up at each end), the selection of order statistics, and the
// command's table through a session.
#include "basic_session.h"
#include "support/missing.h"

#include "stats/basic/describe.h"
#include "stats/basic/order_statistics.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ksxtest {
namespace {

constexpr double kM = kMissingValue;

struct ReferenceSet {
    const char* name;
    std::vector<double> data; // NA for a missing value
    int n, missing;
    double mean, median, trimmed, sd, minimum, maximum, q1, q3;
};

// Computed once with R 4 (mean, median, sd, quantile(type = 6)).
const std::vector<ReferenceSet> kReference = {
    {"one_to_ten",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     10,
     0,
     5.5,
     5.5,
     5.5,
     3.0276503540974917,
     1,
     10,
     2.75,
     8.25},
    {"ties",
     {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4},
     20,
     0,
     4.8499999999999996,
     4.5,
     4.833333333333333,
     2.7003898354048617,
     1,
     9,
     3,
     7.75},
    {"with_missing",
     {2.5, NA, 3.7, 1.2, NA, 8.8, 4.4, 4.4, 0.3, 7.1, 6.6, 2.2},
     10,
     2,
     4.1200000000000001,
     4.0500000000000007,
     4.0125000000000002,
     2.7222539680688622,
     0.29999999999999999,
     8.8000000000000007,
     1.9500000000000002,
     6.7249999999999996},
    {"n_one", {42.5}, 1, 0, 42.5, 42.5, 42.5, kM, 42.5, 42.5, kM, kM},
    {"n_two", {3, 8}, 2, 0, 5.5, 5.5, 5.5, 3.5355339059327378, 3, 8, kM, kM},
    {"constant", {7.25, 7.25, 7.25, 7.25, 7.25, 7.25}, 6, 0, 7.25, 7.25, 7.25, 0, 7.25, 7.25, 7.25, 7.25},
    {"n_three",
     {10, -4, 2.5},
     3,
     0,
     2.8333333333333335,
     2.5,
     2.8333333333333335,
     7.0059498523279009,
     -4,
     10,
     -4,
     10},
    {"wide",
     {1e-3, 250, 3.5e4, -17, 0.25, 88, 1e5, 12, 9.75, -3.5e3, 42},
     11,
     0,
     11989.545545454546,
     12,
     3931.666777777778,
     31074.235806972283,
     -3500,
     100000,
     0.001,
     250},
};

std::vector<double> squaresTo30() {
    std::vector<double> v;
    for (int i = 1; i <= 30; ++i)
        v.push_back(static_cast<double>(i) * i);
    return v;
}

std::vector<double> sines29() {
    std::vector<double> v;
    for (int i = 1; i <= 29; ++i)
        v.push_back(std::sin(static_cast<double>(i)) * 100);
    return v;
}

void expectNear(double expected, double actual, const char* what, const char* set) {
    if (expected == kM) {
        EXPECT_EQ(actual, kM) << what << " of " << set;
        return;
    }
    EXPECT_NEAR(actual, expected, 1e-13 * std::max(1.0, std::fabs(expected))) << what << " of " << set;
}

void checkAgainstR(const ReferenceSet& ref) {
    std::vector<double> present;
    for (const double x : ref.data)
        if (x != NA)
            present.push_back(x);
    const DescribeRecord r = mDescribeValues(present.data(), static_cast<INT4>(present.size()), ref.missing);
    EXPECT_EQ(r[DESC_N - 1], ref.n) << ref.name;
    EXPECT_EQ(r[DESC_N_MISSING - 1], ref.missing) << ref.name;
    expectNear(ref.mean, r[DESC_MEAN - 1], "mean", ref.name);
    expectNear(ref.median, r[DESC_MEDIAN - 1], "median", ref.name);
    expectNear(ref.trimmed, r[DESC_TRIMMED_MEAN - 1], "trimmed mean", ref.name);
    expectNear(ref.sd, r[DESC_STDEV - 1], "sd", ref.name);
    expectNear(ref.sd == kM ? kM : ref.sd / std::sqrt(static_cast<double>(ref.n)), r[DESC_SE_MEAN - 1],
               "se mean", ref.name);
    expectNear(ref.minimum, r[DESC_MINIMUM - 1], "minimum", ref.name);
    expectNear(ref.maximum, r[DESC_MAXIMUM - 1], "maximum", ref.name);
    expectNear(ref.q1, r[DESC_Q1 - 1], "Q1", ref.name);
    expectNear(ref.q3, r[DESC_Q3 - 1], "Q3", ref.name);
}

TEST(DescribeStatistics, AgreeWithR) {
    for (const ReferenceSet& ref : kReference)
        checkAgainstR(ref);
    // 30 values trim two at each end, 29 values one
    checkAgainstR({"squares_30", squaresTo30(), 30, 0, 315.16666666666669, 240.5, 296.5, 281.25937021427984,
                   1, 900, 60.25, 540.75});
    checkAgainstR({"odd_29", sines29(), 29, 0, 4.3726964840168057, 14.112000805986721, 4.7313512267433584,
                   71.975632138824224, -99.999020655070353, 99.060735569487036, -70.731056549232179,
                   79.960704450782941});
}

TEST(DescribeStatistics, NoValuesLeaveEverythingMissing) {
    const DescribeRecord r = mDescribeValues(nullptr, 0, 4);
    EXPECT_EQ(r[DESC_N - 1], 0);
    EXPECT_EQ(r[DESC_N_MISSING - 1], 4);
    EXPECT_EQ(r[DESC_DECIMALS - 1], 2);
    for (INT4 place = DESC_MEAN; place <= DESC_Q3; ++place)
        EXPECT_EQ(r[static_cast<std::size_t>(place - 1)], kM) << place;
}

TEST(DescribeStatistics, DecimalsFollowTheData) {
    struct Case {
        std::vector<double> values;
        INT4 decimals;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3}, // SE 0.957 at 3 digits
        {{7.25, 7.25, 7.25}, 4},              // sd 0: the mean at 5 digits, 7.2500
        {{1000, 2000, 3000}, 0},              // SE 577 at 3 digits
        {{0.001234, 0.002345, 0.003456}, 5},  // capped at 5
    };
    for (Case& c : cases) {
        const DescribeRecord r = mDescribeValues(c.values.data(), static_cast<INT4>(c.values.size()));
        EXPECT_EQ(r[DESC_DECIMALS - 1], c.decimals) << c.values[0];
    }
    std::vector<double> fixed = {1.5, 2.5, 3.5};
    EXPECT_EQ(mDescribeValues(fixed.data(), 3, 0, 0)[DESC_DECIMALS - 1], 0);
}

TEST(OrderStatistics, SelectedPositionsHoldTheirRanks) {
    std::mt19937 generator(12345);
    for (const int n : {1, 2, 3, 5, 11, 12, 13, 64, 1000, 4097}) {
        for (const int distinct : {2, 7, 1000000}) {
            std::vector<double> values(static_cast<std::size_t>(n));
            for (double& v : values)
                v = static_cast<double>(generator() % static_cast<unsigned>(distinct));
            std::vector<double> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            std::vector<INT4> positions = {1, (n + 3) / 4, (n + 1) / 2, (n + 1) / 2, n - (n + 3) / 4 + 1, n};
            std::sort(positions.begin(), positions.end());
            mSelectOrderStatistics(n, values.data(), static_cast<INT4>(positions.size()), positions.data());
            for (const INT4 p : positions) {
                const std::size_t i = static_cast<std::size_t>(p - 1);
                ASSERT_EQ(values[i], sorted[i]) << "n " << n << " distinct " << distinct << " position " << p;
                for (std::size_t j = 0; j < i; ++j)
                    ASSERT_LE(values[j], values[i]);
                for (std::size_t j = i + 1; j < values.size(); ++j)
                    ASSERT_GE(values[j], values[i]);
            }
        }
    }
}

TEST(OrderStatistics, OrderedAndRepeatedInputs) {
    const INT4 n = 100001;
    std::vector<std::vector<double>> inputs(4);
    for (INT4 i = 0; i < n; ++i) {
        inputs[0].push_back(i);                     // ascending
        inputs[1].push_back(n - i);                 // descending
        inputs[2].push_back(i < n / 2 ? i : n - i); // organ pipe
        inputs[3].push_back(3.5);                   // all equal
    }
    for (std::vector<double>& values : inputs) {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const INT4 positions[] = {1, 5001, 25000, 25001, 50001, 75001, 75002, 95001, n};
        mSelectOrderStatistics(n, values.data(), 9, positions);
        for (const INT4 p : positions)
            EXPECT_EQ(values[static_cast<std::size_t>(p - 1)], sorted[static_cast<std::size_t>(p - 1)]) << p;
    }
}

TEST(OrderStatistics, MedianOfFive) {
    EXPECT_EQ(mMedianOfFive(5, 1, 4, 2, 3), 3);
    EXPECT_EQ(mMedianOfFive(2, 2, 9, 9, 2), 2);
}

// ---- the command ----

class DescribeCommandTest : public BasicSessionTest {};

TEST_F(DescribeCommandTest, RowSubsetCountsNeitherInNNorInNMissing) {
    setColumn(1, {5.5, 100, 3.25, 8, -40, 6.5, 77, 2, 9.5, 4.75, 1.5, NA});
    excludeRows(12, {2, 5, 7, 12});
    const std::string out = joined(run({"DESC C1"}));
    // R on the admitted rows: mean 5.125, median 5.125, sd 2.8284271247461903, Q1 2.3125, Q3 7.625
    EXPECT_NE(out.find("C1                   8          0       5.13       5.13       5.13       2.83"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("C1                1.00       1.50       9.50       2.31       7.63"),
              std::string::npos)
        << out;
}

TEST_F(DescribeCommandTest, RowSubsetAgreesWithR) {
    setColumn(1, {5.5, 100, 3.25, 8, -40, 6.5, 77, 2, 9.5, 4.75, 1.5, NA});
    excludeRows(12, {2, 5, 7, 12});
    std::vector<double> buffer;
    const DescribeRecord r = mDescribeWholeColumn(1, buffer, g_CellStore);
    EXPECT_EQ(r[DESC_N_MISSING - 1], 0);
    // R on the admitted rows c(5.5, 3.25, 8, 6.5, 2, 9.5, 4.75, 1.5)
    const ReferenceSet ref = {"row_subset",       {},  8,   0,      5.125, 5.125, 5.125,
                              2.8284271247461903, 1.5, 9.5, 2.3125, 7.625};
    expectNear(ref.mean, r[DESC_MEAN - 1], "mean", ref.name);
    expectNear(ref.median, r[DESC_MEDIAN - 1], "median", ref.name);
    expectNear(ref.sd, r[DESC_STDEV - 1], "sd", ref.name);
    expectNear(ref.minimum, r[DESC_MINIMUM - 1], "minimum", ref.name);
    expectNear(ref.maximum, r[DESC_MAXIMUM - 1], "maximum", ref.name);
    expectNear(ref.q1, r[DESC_Q1 - 1], "Q1", ref.name);
    expectNear(ref.q3, r[DESC_Q3 - 1], "Q3", ref.name);
}

TEST_F(DescribeCommandTest, ByGroupsWithMissingCodeLast) {
    setColumn(1, {1, 2, 3, 4, 5, 6, 7});
    setColumn(2, {2, 1, 2, 1, NA, 2, 1});
    const std::string out = joined(run({"DESC C1;", "BY C2."}));
    EXPECT_NE(out.find("Variable   C2                N       Mean     Median     TrMean      StDev"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("C1                1          3       4.33       4.00       4.33       2.52"),
              std::string::npos)
        << out;
    // a single value shows with 5 significant digits
    EXPECT_NE(out.find("                  *          1     5.0000     5.0000     5.0000          *"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("                  *          *     5.0000     5.0000          *          *"),
              std::string::npos)
        << out;
}

TEST_F(DescribeCommandTest, TextByColumnShowsItsTexts) {
    setColumn(1, {1, 2, 3, 4, 5});
    ASSERT_TRUE(mAllocateAlphaColumn(2, 5, 4));
    const char* texts[] = {"pear", "fig", "pear", "fig", "kiwi"};
    for (INT4 r = 1; r <= 5; ++r)
        ASSERT_TRUE(mSetAlphaCell(2, r, texts[r - 1]));
    const std::string out = joined(run({"DESC C1;", "BY C2."}));
    // texts stand at the left of their field, in sorted order
    EXPECT_NE(out.find("C1             fig           2       3.00"), std::string::npos) << out;
    EXPECT_NE(out.find("               kiwi          1     5.0000"), std::string::npos) << out;
    EXPECT_NE(out.find("               pear          2       2.00"), std::string::npos) << out;
    EXPECT_TRUE(contains(run({"DESC C2"}), "Expecting numeric data."));
}

TEST_F(DescribeCommandTest, RefusalsAndMessages) {
    struct Case {
        std::vector<std::string> lines;
        const char* expected;
    } cases[] = {
        {{"DESC"}, "too few arguments"},
        {{"DESC K1"}, "a column was expected"},
        // at the keyboard the refused line may be typed again
        {{"DESC C1;", "DECIMALS 7.", "END"}, "Illegal argument"},
        {{"DESC C1;", "BY C3.", "END"}, "Unequal column lengths"},
        {{"DESC C9"}, "Not enough data in column."},
        {{"DESC C1;", "BY C4;", "MAXIMUM 2."}, "Too many levels in BY column"},
    };
    for (const Case& c : cases) {
        setColumn(1, {1, 2, 3, 4});
        setColumn(3, {1, 2});
        setColumn(4, {1, 2, 3, 3});
        const std::string out = joined(run(c.lines));
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.lines[0] << "\n" << out;
    }
}

} // namespace
} // namespace ksxtest
