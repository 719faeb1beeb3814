// Reading life data: usable rows, censoring columns and values, cases with counts, censoring
// kinds and the checks with their messages; lung read through its status column and fitted
// agrees with survreg.
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_reading.h"
#include "support/missing.h"
#include "tests/stats/reliability/life_test_data.h"
#include "tests/support/storage_fixture.h"
#include "worksheet/access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace {

LifeColumn numeric(std::vector<double> values) {
    LifeColumn c;
    c.numbers = std::move(values);
    return c;
}

LifeColumn text(std::vector<std::string> values, INT4 width) {
    LifeColumn c;
    c.text = true;
    c.width = width;
    c.texts = std::move(values);
    return c;
}

struct Read {
    bool ok = false;
    LifeProblemData data;
    std::string text;
};

Read read(const LifeProblemColumns& in, INT4 distribution = LIFE_WEIBULL, bool nonparametric = false) {
    Read r;
    mClearMessages();
    mClearPendingOutput();
    r.ok = mReadLifeProblem(in, distribution, nonparametric, r.data);
    for (const OutputLine& line : mGetPendingOutput())
        r.text += line.text + "\n";
    EXPECT_EQ(r.ok, mGetErrorCount() == 0) << r.text;
    mClearMessages();
    mClearPendingOutput();
    return r;
}

TEST(LifeReading, LungThroughItsStatusColumnFitsAsSurvreg) {
    const LifeColumn time = numeric(kLungTime);
    std::vector<double> status;
    for (double d : kLungDied)
        status.push_back(d == 1 ? 2.0 : 1.0);
    const LifeColumn censor = numeric(status);
    LifeProblemColumns in;
    in.start = &time;
    in.censoring.column = &censor;
    in.censoring.valueGiven = true;
    in.censoring.value = 1.0;
    const Read r = read(in);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.data.counts.uncensored, 165.0);
    EXPECT_EQ(r.data.counts.right, 63.0);
    EXPECT_EQ(r.data.counts.total, 228.0);
    EXPECT_NEAR(r.data.counts.fractionCensored, 63.0 / 228.0, 1e-15);
    // equal rows are merged: fewer cases than rows, the same total count
    EXPECT_LT(r.data.fit.cases.size(), 228u);
    std::vector<double> theta;
    LifeFitResult fit;
    LifeLocationScaleModel model(r.data.fit, LIFE_WEIBULL, false);
    theta = lifetest::crudeStart(r.data.fit, LIFE_WEIBULL);
    LifeFitOptions options;
    options.llTolerance = options.parameterTolerance = 1e-10;
    LifeDamping damping;
    ASSERT_TRUE(mLifeMaxLikelihood(model, options, damping, theta, fit));
    EXPECT_NEAR(theta[0], 6.03490391023, 1e-8);
    EXPECT_NEAR(theta[1], 0.759393601124, 1e-8);
    EXPECT_NEAR(fit.L, -1153.85118809, 1e-6);
    // without a censoring value the first level (1) is the censoring value: the same data
    in.censoring.valueGiven = false;
    EXPECT_EQ(read(in).data.counts.right, 63.0);
}

TEST(LifeReading, RowsCountsAndKinds) {
    // frequencies 2.4 and 2.6 count 2 and 3; a 0 frequency and a missing time drop their rows
    const LifeColumn t = numeric({5, 5, 7, M, 9});
    const LifeColumn f = numeric({2.4, 2.6, 0, 1, 1});
    LifeProblemColumns in;
    in.start = &t;
    in.frequency = &f;
    Read r = read(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.usableRows, (std::vector<INT4>{1, 2, 5}));
    ASSERT_EQ(r.data.fit.cases.size(), 2u);
    EXPECT_EQ(r.data.fit.cases[0].count, 5);
    EXPECT_EQ(r.data.fit.cases[0].row, 1);
    EXPECT_NEAR(r.data.fit.cases[0].start, std::log(5.0), 1e-15);

    // failure censoring at 3 leaves 2 uncensored observations
    const LifeColumn u = numeric({4, 1, 3, 2, 5});
    LifeProblemColumns fc;
    fc.start = &u;
    fc.censoring.failureCensored = true;
    fc.censoring.failures = 3;
    r = read(fc, LIFE_NORMAL);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.counts.uncensored, 2.0);
    EXPECT_EQ(r.data.counts.right, 3.0);
    // ... also when one case holds them all
    const LifeColumn same = numeric({4});
    const LifeColumn five = numeric({5});
    fc.start = &same;
    fc.frequency = &five;
    r = read(fc, LIFE_NORMAL);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.counts.uncensored, 2.0);
    EXPECT_EQ(r.data.counts.right, 3.0);

    // time censoring: times at or above 3 are right censored
    LifeProblemColumns tc;
    tc.start = &u;
    tc.censoring.timeCensored = true;
    tc.censoring.time = 3;
    r = read(tc);
    EXPECT_EQ(r.data.counts.right, 3.0);

    // start/end: both missing dropped, one missing left or right censored, equal within 1e-12
    // exact
    const LifeColumn s = numeric({M, 2, M, 5, 1});
    const LifeColumn e = numeric({3, M, M, 5 + 1e-14, 4});
    LifeProblemColumns se;
    se.start = &s;
    se.end = &e;
    r = read(se);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.data.usableRows.size(), 4u);
    EXPECT_EQ(r.data.counts.left, 1.0);
    EXPECT_EQ(r.data.counts.right, 1.0);
    EXPECT_EQ(r.data.counts.interval, 1.0);
    EXPECT_EQ(r.data.counts.uncensored, 1.0);

    // a right-censored 0 is allowed on a log scale (at the floor); an exact 0 is not
    const LifeColumn z = numeric({0, 3});
    const LifeColumn zc = numeric({1, 0});
    LifeProblemColumns zero;
    zero.start = &z;
    zero.censoring.column = &zc;
    zero.censoring.valueGiven = true;
    zero.censoring.value = 1;
    r = read(zero);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_NEAR(r.data.fit.cases[0].start, std::log(1e-52), 1e-9);
    zero.censoring.value = 0;
    r = read(zero);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text.find("* ERROR * Uncensored and left censored values must be > 0\n"
                          "          for this distribution."),
              std::string::npos)
        << r.text;

    // a text censoring value matches its level; a single level that is not the value censors nothing
    const LifeColumn tt = numeric({1, 2, 3});
    const LifeColumn tx = text({"R", "F", "R"}, 4);
    LifeProblemColumns txt;
    txt.start = &tt;
    txt.censoring.column = &tx;
    txt.censoring.valueGiven = txt.censoring.valueText = true;
    txt.censoring.text = "R   ";
    r = read(txt);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.data.counts.right, 2.0);
    const LifeColumn one = numeric({7, 7, 7});
    LifeProblemColumns single;
    single.start = &tt;
    single.censoring.column = &one;
    single.censoring.valueGiven = true;
    single.censoring.value = 1;
    r = read(single);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.data.counts.uncensored, 3.0);
}

// The cases come in the order of a stable sort of the rows by start time, end time and censoring
// level, equal rows merged: ties of each key, both zeros, negative and missing times, with and
// without end times and a censoring column.
TEST(LifeReading, CasesComeInTheOrderOfAStableSortOfTheirKeys) {
    std::vector<double> starts, ends, censor;
    const double values[] = {3.5, -0.0, 0.0, -2.25, 1e-300, -1e300, 3.5, 7, -2.25, 0.0, M};
    for (int i = 0; i < 300; ++i) {
        const double v = values[(i * 7 + i / 11) % 11];
        starts.push_back(v);
        // ends at or after the start (missing: right censored), or with a missing start
        ends.push_back(i % 5 == 0 ? M : v == M ? 4.0 + i % 2 : v + (i % 3) * 0.5);
        censor.push_back(static_cast<double>((i / 3) % 2 + 1));
    }
    const LifeColumn start = numeric(starts), end = numeric(ends), status = numeric(censor);
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        LifeProblemColumns in;
        in.start = &start;
        in.end = form % 2 == 1 ? &end : nullptr;
        if (form >= 2) {
            in.censoring.column = &status;
            in.censoring.valueGiven = true;
            in.censoring.value = 1;
        }
        const Read r = read(in, LIFE_NORMAL);
        ASSERT_TRUE(r.ok) << r.text;
        const LifeLevels* levels = form >= 2 ? &r.data.levels : nullptr;
        const auto key = [&](INT4 row) {
            const double e = in.end != nullptr ? ends[static_cast<std::size_t>(row - 1)] : 0.0;
            return std::make_tuple(starts[static_cast<std::size_t>(row - 1)], e,
                                   levels != nullptr ? levels->levelOf(status, row) : 0);
        };
        std::vector<INT4> rows = r.data.usableRows;
        std::stable_sort(rows.begin(), rows.end(), [&](INT4 a, INT4 b) { return key(a) < key(b); });
        std::vector<LifeCase> expected;
        ASSERT_TRUE(mBuildLifeCases(in, levels, rows, expected, true));
        const std::vector<LifeCase>& got = r.data.fit.cases;
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(got[k].row, expected[k].row);
            EXPECT_EQ(got[k].count, expected[k].count);
            EXPECT_EQ(got[k].censorLevel, expected[k].censorLevel);
            EXPECT_EQ(std::signbit(got[k].start), std::signbit(expected[k].start));
        }
    }
}

TEST(LifeReading, DataErrorsAreRefusedWithTheirMessages) {
    const LifeColumn t = numeric({1, 2, 3});
    const LifeColumn three = numeric({0, 1, 2});
    const LifeColumn two = numeric({0, 1, 1});
    const LifeColumn words = text({"a", "b", "a"}, 1);
    const LifeColumn allMissing = numeric({M, M, M});
    const LifeColumn negative = numeric({1, -2, 3});
    const LifeColumn s = numeric({5, 1});
    const LifeColumn e = numeric({4, 2});
    struct Case {
        LifeProblemColumns in;
        const char* message;
    };
    std::vector<Case> cases;
    const auto add = [&](const LifeColumn* start, const LifeColumn* end, const LifeColumn* censor, bool given,
                         bool textValue, double value, const char* message) {
        LifeProblemColumns in;
        in.start = start;
        in.end = end;
        in.censoring.column = censor;
        in.censoring.valueGiven = given;
        in.censoring.valueText = textValue;
        in.censoring.value = value;
        in.censoring.text = "x";
        cases.push_back({in, message});
    };
    add(&t, nullptr, &three, true, false, 0, "Use 2 distinct values in censoring column.");
    add(&t, nullptr, &two, true, true, 0, "Censoring value must be same type as censoring columns.");
    add(&t, nullptr, &words, true, false, 1, "Censoring value must be same type as censoring columns.");
    add(&t, nullptr, &two, true, false, 7, "The censoring value does not appear in censoring column.");
    add(&t, nullptr, &two, true, false, M, "The censoring value cannot be a missing value.");
    add(&allMissing, nullptr, nullptr, false, false, 0, "Missing values or 0 frequencies in every row.");
    add(&negative, nullptr, nullptr, false, false, 0, "Data must be >= 0 for this distribution.");
    add(&s, &e, nullptr, false, false, 0, "End values must be > = start values.");
    for (const Case& c : cases) {
        const Read r = read(c.in);
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_NE(r.text.find(std::string("* ERROR * ") + c.message), std::string::npos) << r.text;
    }
    // time censoring at 0 on a log scale
    LifeProblemColumns tc;
    tc.start = &t;
    tc.censoring.timeCensored = true;
    EXPECT_NE(read(tc).text.find("Time censor value must be > 0 for this distribution."), std::string::npos);
    // nonparametric data must not be negative
    LifeProblemColumns np;
    np.start = &negative;
    EXPECT_NE(read(np, LIFE_NORMAL, true).text.find("Data must be >= 0 for nonparametric analysis."),
              std::string::npos);
}

TEST(LifeReading, ArgumentChecks) {
    INT4 problems = 0;
    mClearMessages();
    EXPECT_TRUE(mCountLifeProblems(1, true, {5, 5, 5, 5, 5, 5}, problems));
    EXPECT_EQ(problems, 3);
    EXPECT_FALSE(mCountLifeProblems(1, true, {5, 5, 5, 5, 5}, problems));
    EXPECT_FALSE(mCountLifeProblems(1, true, {5, 4}, problems));
    EXPECT_FALSE(mCountLifeProblems(0, false, std::vector<INT4>(11, 3), problems));
    EXPECT_TRUE(mCheckStorageCount(0, 2, 1, "PERC"));
    EXPECT_FALSE(mCheckStorageCount(3, 2, 1, "PERC"));
    EXPECT_FALSE(mCheckOneColumnPerProblem(2, true, 2, "censoring"));
    EXPECT_FALSE(mCheckOneColumnPerProblem(1, false, 2, "frequency"));
    EXPECT_FALSE(mCheckColumnLengths({3, 4}, {3, 5}, "Censoring"));
    EXPECT_FALSE(mCheckCensorValueNeedsColumns(true, 0));
    EXPECT_FALSE(mCheckFixedExponential(true, LIFE_EXPONENTIAL, false));
    EXPECT_FALSE(mCheckPositiveTimes(2, {1.0, 0.0}, LIFE_WEIBULL));
    EXPECT_TRUE(mCheckPositiveTimes(2, {1.0, 0.0}, LIFE_NORMAL));
    EXPECT_FALSE(mCheckStartingValues(LIFE_WEIBULL, {{0.0, 10.0}}, false));
    EXPECT_FALSE(mCheckStartingValues(LIFE_NORMAL, {{5.0, -1.0}}, false));
    EXPECT_TRUE(mCheckStartingValues(LIFE_NORMAL, {{-5.0, 1.0}}, false));
    mClearMessages();
    mClearPendingOutput();
}

} // namespace

namespace {

class LifeReadingWorksheet : public ksxtest::StorageTest {};

TEST_F(LifeReadingWorksheet, ColumnsOfTheWorksheetWithATextCensoringColumn) {
    // aml: weeks in C1, "Cens" or "Fail" in C2 (width 4)
    ASSERT_TRUE(mAllocateColumn(1, static_cast<INT4>(kAmlTime.size()), 0, 0));
    ASSERT_TRUE(mAllocateAlphaColumn(2, static_cast<INT4>(kAmlTime.size()), 4));
    for (std::size_t i = 0; i < kAmlTime.size(); ++i) {
        const INT4 r = static_cast<INT4>(i) + 1;
        mSetNumericCell(1, r, kAmlTime[i]);
        mSetAlphaCell(2, r, kAmlStatus[i] == 1 ? "Fail" : "Cens");
    }
    const LifeColumn time = mReadLifeColumn(1);
    const LifeColumn status = mReadLifeColumn(2);
    ASSERT_FALSE(time.text);
    ASSERT_TRUE(status.text);
    EXPECT_EQ(status.width, 4);
    LifeProblemColumns in;
    in.start = &time;
    in.censoring.column = &status;
    in.censoring.valueGiven = true;
    in.censoring.valueText = true;
    in.censoring.text = "Cens";
    const Read r = read(in);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.data.counts.right, 5.0);
    EXPECT_EQ(r.data.counts.uncensored, 18.0);
    // without a value the first text level ("Cens") is the censoring value
    in.censoring.valueGiven = false;
    EXPECT_EQ(read(in).data.counts.right, 5.0);
    LifeLocationScaleModel model(r.data.fit, LIFE_WEIBULL, false);
    std::vector<double> theta = lifetest::crudeStart(r.data.fit, LIFE_WEIBULL);
    LifeFitOptions options;
    LifeDamping damping;
    LifeFitResult fit;
    ASSERT_TRUE(mLifeMaxLikelihood(model, options, damping, theta, fit));
    EXPECT_NEAR(theta[0], 3.64249019411, 1e-6);
    EXPECT_NEAR(fit.L, -83.1786692328, 1e-6);
}

} // namespace
