// ONEWAY end to end in a session: the table, the comparisons and the stored columns against R
// (anova(lm()), TukeyHSD's intervals with the column-minus-row sign, the many-to-one points of
// an independent quadrature for Dunnett and MCB, qt for Fisher), the level labels under a row subset, and
// the edge cases of the data.
#include "anova_session.h"

#include "base/missing_value.h"
#include "graph/types/residual_graphs.h"
#include "stats/anova/oneway.h"
#include "worksheet/access.h"
#include "worksheet/row_set.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace ksxtest;

namespace {

// R's PlantGrowth: weight by group (ctrl, trt1, trt2).
const std::vector<double> kWeight = {4.17, 5.58, 5.18, 6.11, 4.5,  4.61, 5.17, 4.53, 5.33, 5.14,
                                     4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69,
                                     6.31, 5.12, 5.54, 5.5,  5.37, 5.29, 4.92, 6.15, 5.8,  5.26};
const std::vector<double> kGroup = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                    2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
const double kGroupMean[] = {5.032, 4.661, 5.526};

class OneWayCommandTest : public AnovaSessionTest {
protected:
    void SetUp() override {
        AnovaSessionTest::SetUp();
        setColumn(1, kWeight);
        setColumn(2, kGroup);
    }
};

// A row of a printed interval table: its first 8 characters and the numbers after them.
struct PrintedRow {
    const char* section;
    const char* label;
    std::vector<double> values;
    double tolerance;
};

TEST_F(OneWayCommandTest, TableComparisonsAndStorageAgreeWithR) {
    const auto out = run({"ONEWAY C1 C2 C3 C4;", "TUKEY;", "FISHER;", "DUNNETT 1;", "MCB 0.05 1."});
    // anova(lm(weight ~ group)): SS 3.76634 and 10.49209, F 4.846088, P 0.01591
    const std::vector<double> factorRow = valuesAfter(out, "Source", "C2 ", 8);
    ASSERT_EQ(factorRow.size(), 5u);
    EXPECT_NEAR(factorRow[1], 3.76634, 5E-4);
    EXPECT_NEAR(factorRow[2], 1.88317, 5E-4);
    EXPECT_NEAR(factorRow[3], 4.846088, 5E-3);
    EXPECT_NEAR(factorRow[4], 0.0159100, 5E-4);
    const std::vector<double> errorRow = valuesAfter(out, "Source", "Error", 8);
    ASSERT_EQ(errorRow.size(), 3u);
    EXPECT_NEAR(errorRow[1], 10.49209, 5E-4);
    EXPECT_NEAR(errorRow[2], 0.3885959, 5E-4);

    // Intervals printed with 4 decimals. Tukey: TukeyHSD's, q = qtukey(0.95, 3, 27) = 3.506426,
    // the interval of (column level mean) - (row level mean); Fisher: round(qt(0.975, 27), 3);
    // Dunnett: the two-sided many-to-one point for df 27 and correlation 1/2, 2.333412.
    const std::vector<PrintedRow> rows = {
        {"Tukey's", "       2", {-0.3202160514}, 5.1E-5},
        {"Tukey's", "       3", {-1.1852160514, -1.5562160514}, 5.1E-5},
        {"Fisher's", "       2", {-0.2010598604}, 5.1E-5},
        {"Fisher's", "       3", {-1.0660598604, -1.4370598604}, 5.1E-5},
        {"Dunnett's", "2       ", {-1.0215122241, -0.371, 0.2795122241}, 5.1E-5},
        {"Dunnett's", "3       ", {-0.1565122241, 0.494, 1.1445122241}, 5.1E-5},
    };
    for (const PrintedRow& row : rows) {
        SCOPED_TRACE(std::string(row.section) + " [" + row.label + "]");
        const std::vector<double> printed = valuesAfter(out, row.section, row.label, 8);
        ASSERT_GE(printed.size(), row.values.size());
        for (std::size_t i = 0; i < row.values.size(); ++i)
            EXPECT_NEAR(printed[i], row.values[i], row.tolerance);
    }
    // the upper limits on the line under the lower ones
    const int tukey = findLine(out, "       3", findLine(out, "Tukey's"));
    ASSERT_GE(tukey, 0);
    const std::vector<double> uppers = numbers(out[static_cast<std::size_t>(tukey) + 1], 8);
    ASSERT_EQ(uppers.size(), 2u);
    EXPECT_NEAR(uppers[0], 0.1972160514, 5.1E-5);
    EXPECT_NEAR(uppers[1], -0.1737839486, 5.1E-5);
    EXPECT_EQ(valuesAfter(out, "Tukey's", "Critical value", 16), std::vector<double>{3.51});
    EXPECT_EQ(valuesAfter(out, "Fisher's", "Critical value", 16), std::vector<double>{2.052});
    // ptukey(qt(0.975, 27) sqrt(2), 3, 27, lower.tail = FALSE) = 0.1192534
    EXPECT_EQ(valuesAfter(out, "Fisher's", "    Family error rate", 23), std::vector<double>{0.119});
    // 2 (1 - pt(qtukey(0.95, 3, 27) / sqrt(2), 27)) = 0.01969551
    EXPECT_EQ(valuesAfter(out, "Tukey's", "Individual error rate", 23), std::vector<double>{0.0197});
    // the one-sided many-to-one point for df 27 and correlation 1/2: 1.997420
    EXPECT_EQ(valuesAfter(out, "Hsu's", "Critical value", 16), std::vector<double>{2.00});
    // MCB: upper limits never below 0, lower limits never above 0
    for (const char* label : {"1       ", "2       ", "3       "}) {
        const std::vector<double> mcb = valuesAfter(out, "Hsu's", label, 8);
        ASSERT_EQ(mcb.size(), 3u) << label;
        EXPECT_LE(mcb[0], 0.0);
        EXPECT_GE(mcb[2], 0.0);
    }

    // residuals in C3, fits in C4
    const std::vector<double> resid = column(3), fits = column(4);
    ASSERT_EQ(resid.size(), kWeight.size());
    for (std::size_t r = 0; r < kWeight.size(); ++r) {
        const double mean = kGroupMean[static_cast<int>(kGroup[r]) - 1];
        EXPECT_NEAR(fits[r], mean, 1E-12);
        EXPECT_NEAR(resid[r], kWeight[r] - mean, 1E-12);
    }
}

TEST_F(OneWayCommandTest, ResidualsOnlyWithThreeColumnsAndTemporaryColumnsGoAway) {
    run({"ONEWAY C1 C2 C3"});
    const std::vector<double> resid = column(3);
    ASSERT_EQ(resid.size(), kWeight.size());
    EXPECT_NEAR(resid[0], 4.17 - 5.032, 1E-12);
    const INT4 before = mGetRCRowCtByRef(3, 2000);
    EXPECT_EQ(before, 0);
    mClearResidualGraphs();
    run({"ONEWAY C1 C2;", "GFIT;", "GHIST;", "GNORMAL;", "GORDER;", "GVAR C2."});
    EXPECT_EQ(mGetRCRowCtByRef(3, 2000), 0);
    EXPECT_EQ(mGetRCRowCtByRef(3, 2001), 0);
    // the graphs saw the residuals (and the fits) while they were there
    const auto& graphs = mResidualGraphs();
    ASSERT_EQ(graphs.size(), 5u);
    EXPECT_EQ(graphs[0].request.graph, RESIDUAL_HISTOGRAM);
    EXPECT_EQ(graphs[1].request.graph, RESIDUAL_NORMAL);
    EXPECT_EQ(graphs[2].request.graph, RESIDUAL_VS_FITS);
    EXPECT_EQ(graphs[3].request.graph, RESIDUAL_VS_ORDER);
    EXPECT_EQ(graphs[4].request.graph, RESIDUAL_VS_VARIABLE);
    ASSERT_EQ(graphs[2].against.size(), kWeight.size());
    EXPECT_NEAR(graphs[2].against[0], 5.032, 1E-12);
    EXPECT_NEAR(graphs[0].residuals[0], 4.17 - 5.032, 1E-12);
    // with no error variation the normal plot gives way to a note
    mClearResidualGraphs();
    setColumn(5, {1, 1, 2, 2, 3, 3});
    setColumn(6, {1, 1, 2, 2, 3, 3});
    const auto out = run({"ONEWAY C5 C6;", "GNORMAL."});
    EXPECT_NE(findLine(out, "* NOTE * Cannot perform the Normal Score plot with MSE=0"), -1);
    EXPECT_TRUE(mResidualGraphs().empty());
}

// Levels whose rows the row mask removes are not levels of the analysis; every label stays with
// the level it names, and the Dunnett control is found among the remaining levels.
TEST_F(OneWayCommandTest, LabelsStayWithTheirLevelsUnderARowSubset) {
    setTextColumn(5, {"a", "a", "a", "b", "b", "b", "c", "c", "c"});
    setColumn(6, {1, 2, 3, 10, 11, 13, 20, 22, 23});
    // rows of level "a" left out
    mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags({0, 0, 0, 1, 1, 1, 1, 1, 1});
    const auto out = run({"ONEWAY C6 C5;", "DUNNETT \"c\"."});
    const int b = findLine(out, "b  ");
    const int c = findLine(out, "c  ");
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    EXPECT_EQ(findLine(out, "a  "), -1);
    EXPECT_NEAR(numbers(out[static_cast<std::size_t>(b)], 8)[1], 11.3333, 1E-3);
    EXPECT_NEAR(numbers(out[static_cast<std::size_t>(c)], 8)[1], 21.6667, 1E-3);
    EXPECT_NE(findLine(out, "Control = level (c) of C5"), -1);
    // treatment b minus control c
    const std::vector<double> dunnett = valuesAfter(out, "Dunnett's", "b  ", 8);
    ASSERT_EQ(dunnett.size(), 3u);
    EXPECT_NEAR(dunnett[1], 11.333333 - 21.666667, 1E-3);
    // the same with a numeric factor: levels 2 and 3 keep their own values as labels
    setColumn(7, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    const auto numeric = run({"ONEWAY C6 C7;", "DUNNETT 3."});
    EXPECT_NE(findLine(numeric, "2           3    11.333"), -1);
    EXPECT_NE(findLine(numeric, "Control = level (3) of C7"), -1);
    EXPECT_EQ(findLine(numeric, "1           3"), -1);
}

TEST_F(OneWayCommandTest, DataEdgeCases) {
    // one distinct level among the rows with a response
    setColumn(3, {1, 2, 3, 4});
    setColumn(4, {7, 7, 7, 8});
    setColumn(5, {1, 2, 3, kMissingValue});
    auto out = run({"ONEWAY C3 C4"});
    EXPECT_NE(findLine(out, "One-way"), -1);
    out = run({"ONEWAY C5 C4"});
    EXPECT_NE(findLine(out, "* ERROR * A subscript column has only one distinct value"), -1);
    EXPECT_EQ(findLine(out, "Analysis of Variance"), -1);

    // one observation per level among the used rows: no error degrees of freedom
    setColumn(6, {1, 2, 3, kMissingValue});
    setColumn(7, {1, 2, 3, 3});
    out = run({"ONEWAY C6 C7"});
    const std::vector<double> error = valuesAfter(out, "Source", "Error", 8);
    ASSERT_EQ(error.size(), 3u);
    EXPECT_EQ(error[0], 0.0);
    EXPECT_TRUE(std::isnan(error[2]));
    EXPECT_TRUE(std::isnan(valuesAfter(out, "Source", "C7 ", 8)[3]));
    EXPECT_EQ(findLine(out, "Level       N"), -1);
}

// Degrees of freedom of six digits (more than 10^5 rows) widen their column: the heading and the
// numbers of every row stay under one another.
TEST_F(OneWayCommandTest, SixDigitDegreesOfFreedomKeepTheTableAligned) {
    std::vector<double> y, g;
    for (INT4 r = 0; r < 100010; ++r) {
        y.push_back(static_cast<double>(r * 7919 % 1000) / 100.0);
        g.push_back(1 + r % 10);
    }
    setColumn(5, y);
    setColumn(6, g);
    const auto out = run({"ONEWAY C5 C6"});
    const int heading = findLine(out, "Source");
    ASSERT_NE(heading, -1);
    const std::string& head = out[static_cast<std::size_t>(heading)];
    const std::size_t df = head.find("DF") + 2, ss = head.find("SS") + 2;
    ASSERT_EQ(head.find("Source"), 0u);
    for (const char* row : {"C6 ", "Error", "Total"}) {
        const int at = findLine(out, row, heading);
        ASSERT_NE(at, -1) << row;
        const std::string& line = out[static_cast<std::size_t>(at)];
        SCOPED_TRACE(head + "\n" + line);
        ASSERT_GE(line.size(), ss);
        // each number ends where its heading ends
        EXPECT_NE(line[df - 1], ' ');
        EXPECT_EQ(line[df], ' ');
        EXPECT_NE(line[ss - 1], ' ');
        EXPECT_TRUE(ss == line.size() || line[ss] == ' ');
    }
    EXPECT_EQ(valuesAfter(out, "Source", "Error", 8).at(0), 100000.0);
    EXPECT_EQ(valuesAfter(out, "Source", "Total", 8).at(0), 100009.0);
}

// A numeric factor of whole numbers (levels found by value) and factors of other numbers (levels
// searched for: not whole, or whole over a wide range) give one analysis: the same table and the
// same level lines but for the labels, over more rows than one block of the level sums.
TEST_F(OneWayCommandTest, WholeNumberFactorsAndOtherFactorsGiveOneAnalysis) {
    std::vector<double> y, whole, fractional, wide;
    uint64_t x = 20261216;
    for (int r = 0; r < 9000; ++r) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const int level = 1 + static_cast<int>((x >> 33) % 5);
        const bool gone = r % 997 == 3;
        y.push_back(r % 641 == 7 ? kMissingValue
                                 : 10.0 + level + static_cast<double>((x >> 20) % 1000) / 250.0);
        whole.push_back(gone ? kMissingValue : level);
        fractional.push_back(gone ? kMissingValue : level + 0.25);
        wide.push_back(gone ? kMissingValue : level * 100000.0);
    }
    setColumn(1, y);
    setColumn(2, whole);
    setColumn(3, fractional);
    setColumn(4, wide);
    // the lines from "Source" to the pooled standard deviation, the factor's name and the level
    // labels (the first 8 characters of a level line) left out
    auto analysis = [this](const std::string& factor) {
        const auto out = run({"ONEWAY C1 " + factor});
        std::vector<std::string> lines;
        const int from = findLine(out, "Source");
        const int to = findLine(out, "Pooled StDev");
        EXPECT_GE(from, 0);
        EXPECT_GT(to, from);
        for (int i = from; i <= to && from >= 0; ++i) {
            std::string line = out[static_cast<std::size_t>(i)];
            if (line.rfind(factor, 0) == 0)
                line = "factor" + line.substr(factor.size());
            const bool level = !line.empty() && line[0] != ' ' && line.rfind("Level", 0) != 0 &&
                               line.rfind("Source", 0) != 0 && line.rfind("Error", 0) != 0 &&
                               line.rfind("Total", 0) != 0 && line.rfind("factor", 0) != 0 &&
                               line.rfind("Pooled", 0) != 0;
            lines.push_back(level && line.size() > 8 ? line.substr(8) : line);
        }
        return lines;
    };
    const std::vector<std::string> byValue = analysis("C2");
    ASSERT_GT(byValue.size(), 10u);
    EXPECT_EQ(analysis("C3"), byValue);
    EXPECT_EQ(analysis("C4"), byValue);
}

// A whole-number factor over every row is read in one pass (its levels, its extremes and the
// response's mean found together); stored residuals, a row subset or a factor value that is not
// whole (in a row without a response) take the general path. Both print the same lines to the last
// digit; one response value throughout still gives the column's note.
TEST_F(OneWayCommandTest, OnePassAndGeneralPathPrintTheSame) {
    std::vector<double> y, factor, odd, same;
    uint64_t x = 4242;
    for (int r = 0; r < 9000; ++r) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const double level = -3.0 + static_cast<double>((x >> 33) % 7) * 10.0;
        const bool noResponse = r % 611 == 5;
        y.push_back(noResponse ? kMissingValue : 0.001 * static_cast<double>((x >> 17) % 100000) - 7.5);
        factor.push_back(r % 503 == 2 ? kMissingValue : level);
        odd.push_back(noResponse && r > 8000 ? level + 0.5 : factor.back());
        same.push_back(noResponse ? kMissingValue : 2.5);
    }
    setColumn(1, y);
    setColumn(2, factor);
    setColumn(3, odd);
    setColumn(4, same);
    auto analysis = [this](const std::vector<std::string>& commands) {
        const auto out = run(commands);
        const int from = findLine(out, "Source");
        const int to = findLine(out, "Pooled StDev");
        EXPECT_GE(from, 0);
        EXPECT_GT(to, from);
        std::vector<std::string> lines;
        for (int i = from; i <= to && from >= 0; ++i)
            lines.push_back(out[static_cast<std::size_t>(i)]);
        return lines;
    };
    const std::vector<std::string> onePass = analysis({"ONEWAY C1 C2"});
    ASSERT_GT(onePass.size(), 10u);
    EXPECT_EQ(analysis({"ONEWAY C1 C2 C5"}), onePass);
    // the value 0.5 (in a row without a response) gives the factor's labels a decimal: the
    // lines after the labels are the same
    const std::vector<std::string> general = analysis({"ONEWAY C1 C3"});
    ASSERT_EQ(general.size(), onePass.size());
    for (std::size_t i = 0; i < general.size(); ++i)
        EXPECT_EQ(general[i].substr(std::min<std::size_t>(8, general[i].size())),
                  onePass[i].substr(std::min<std::size_t>(8, onePass[i].size())));
    EXPECT_EQ(general[7].substr(0, 8), "-3.0    ");

    // the levels 100 times as far apart: past the narrow window of the one pass, within its
    // short range
    std::vector<double> apart;
    for (const double v : factor)
        apart.push_back(v == kMissingValue ? v : v * 100.0);
    setColumn(7, apart);
    const std::vector<std::string> wide = analysis({"ONEWAY C1 C7"});
    ASSERT_EQ(wide.size(), onePass.size());
    for (std::size_t i = 0; i < wide.size(); ++i)
        EXPECT_EQ(wide[i].substr(std::min<std::size_t>(8, wide[i].size())),
                  onePass[i].substr(std::min<std::size_t>(8, onePass[i].size())));
    EXPECT_EQ(wide[7].substr(0, 8), "-300    ");

    const auto identical = run({"ONEWAY C4 C2"});
    const auto identicalGeneral = run({"ONEWAY C4 C2 C6"});
    EXPECT_EQ(identical, identicalGeneral);
}

// The whole-number factor's one pass handles rows four at a time and, row by row, a group that
// holds a value it cannot place (a far value in a row without a response) and the last rows: it
// prints what the general path prints (stored residuals take that path), to the last digit.
TEST_F(OneWayCommandTest, OnePassTakesOddGroupsAndTheLastRowsAsTheGeneralPath) {
    std::vector<double> y, factor;
    uint64_t x = 99;
    for (int r = 0; r < 10007; ++r) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const bool noResponse = r % 97 == 13 || r == 10005;
        y.push_back(noResponse ? kMissingValue : 40.0 + 0.001 * static_cast<double>((x >> 20) % 20000));
        double level = 1.0 + static_cast<double>((x >> 40) % 12);
        if (r % 389 == 7)
            level = kMissingValue;
        else if (noResponse && r % 2 == 1)
            level = 5000.0; // whole but far away: no response, so not used
        factor.push_back(level);
    }
    setColumn(1, y);
    setColumn(2, factor);
    auto table = [this](const std::string& command) {
        const auto out = run({command});
        const int from = findLine(out, "Source");
        EXPECT_GE(from, 0);
        return std::vector<std::string>(out.begin() + std::max(from, 0), out.end());
    };
    const std::vector<std::string> onePass = table("ONEWAY C1 C2");
    ASSERT_GT(onePass.size(), 20u);
    EXPECT_EQ(table("ONEWAY C1 C2 C5"), onePass);
}

// The level sums taken a block of rows at a time (few levels) and row by row (many levels), from
// a code column or from a byte per row, are the sums of one pass over the rows, to the last bit.
TEST(OneWayAccumulateTest, SumsAreThoseOfOnePassOverTheRows) {
    for (const INT4 k : {3, 16, 17, 70}) {
        SCOPED_TRACE(k);
        const INT4 rows = 10000;
        std::vector<double> y, codes;
        uint64_t x = 7 + static_cast<uint64_t>(k);
        for (INT4 r = 0; r < rows; ++r) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            codes.push_back(r % 389 == 5 ? kMissingValue : static_cast<double>(2 * (1 + (x >> 33) % k)));
            y.push_back(r % 401 == 9 ? kMissingValue : static_cast<double>(x >> 11) * 0x1.0p-50 - 3.0);
        }
        std::vector<INT4> levels;
        for (INT4 j = 1; j <= k; ++j)
            levels.push_back(2 * j);
        const double mean = 1.0 / 3.0;
        std::vector<long double> sums(static_cast<std::size_t>(k), 0.0L), squares(sums);
        std::vector<INT4> count(static_cast<std::size_t>(k), 0);
        for (INT4 r = 0; r < rows; ++r) {
            const double c = codes[static_cast<std::size_t>(r)], v = y[static_cast<std::size_t>(r)];
            if (c == kMissingValue || v == kMissingValue)
                continue;
            const std::size_t j = static_cast<std::size_t>(c / 2.0) - 1;
            const long double d = static_cast<long double>(v) - mean;
            sums[j] += d;
            squares[j] += d * d;
            ++count[j];
        }
        std::vector<double> S(static_cast<std::size_t>(k)), Q(S);
        std::vector<INT4> n(static_cast<std::size_t>(k));
        auto expectSums = [&]() {
            for (std::size_t j = 0; j < static_cast<std::size_t>(k); ++j) {
                // Q holds the mean's share and the spread about the level's mean, each rounded once
                const double s = static_cast<double>(sums[j]);
                const double q =
                    s * s / count[j] +
                    static_cast<double>(std::max(0.0L, squares[j] - sums[j] * sums[j] / count[j]));
                EXPECT_EQ(std::memcmp(&S[j], &s, sizeof s), 0) << j;
                EXPECT_EQ(std::memcmp(&Q[j], &q, sizeof q), 0) << j;
                EXPECT_EQ(n[j], count[j]) << j;
            }
        };
        mOneWayAccumulate(y.data(), codes.data(), rows, mean, levels.data(), k, S.data(), Q.data(), n.data());
        expectSums();
        // the same with a byte per row, each level's code placed in reverse (a row not used: 255)
        if (k > 254)
            continue;
        std::vector<uint8_t> bytes;
        for (INT4 r = 0; r < rows; ++r) {
            const double c = codes[static_cast<std::size_t>(r)];
            bytes.push_back(c == kMissingValue || y[static_cast<std::size_t>(r)] == kMissingValue
                                ? 255
                                : static_cast<uint8_t>(253 - static_cast<INT4>(c / 2.0)));
        }
        std::vector<INT4> at(256, -1);
        for (INT4 j = 0; j < k; ++j)
            at[static_cast<std::size_t>(253 - (j + 1))] = j;
        std::fill(S.begin(), S.end(), 0.0);
        std::fill(Q.begin(), Q.end(), 0.0);
        mOneWayAccumulateCodes(y.data(), bytes.data(), rows, mean, at.data(), k, S.data(), Q.data(),
                               n.data());
        expectSums();
    }
}

} // namespace
