// LET statements run against a workspace of vectors: the language, the evaluation rules, the
// function library (against values computed with R) and the error report.
#include "app/startup/engine_reset.h"
#include "data/let/let_eval_internal.h"
#include "data/let/let_language.h"
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "support/missing.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {

class LetTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    // Runs a statement; `more` are its continuation lines.
    bool let(const std::string& text, std::deque<std::string> more = {}) {
        mClearPendingOutput();
        mClearMessages();
        LetSource source;
        source.firstLine = text;
        source.conditionColumn = 20;
        auto lines = std::make_shared<std::deque<std::string>>(std::move(more));
        std::string last = text;
        source.nextLine = [lines, &last](std::string& line) {
            if (lines->empty())
                return false;
            line = lines->front();
            last = line;
            lines->pop_front();
            return true;
        };
        LetReportContext context;
        context.echo = [&last] { mCapturedSessionLink().lines.push_back({"KSX > " + last, true}); };
        return mRunLetText(source, ws, context);
    }
    std::vector<std::string> output() const {
        std::vector<std::string> out;
        for (const OutputLine& l : mGetPendingOutput())
            out.push_back(l.text);
        return out;
    }
    std::vector<double> col(INT4 n) const { return ws.column(n).numbers; }
    double k(INT4 n) const { return ws.constant(n).number; }
    // The codes of the problems listed in the report ("*** ..." lines), by their texts.
    bool reported(const std::string& text) const {
        for (const std::string& l : output())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    LetMemoryWorkspace ws;
};

void expectValues(const std::vector<double>& got, const std::vector<double>& want, double tol = 1E-13) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == M)
            EXPECT_EQ(got[i], M) << "row " << i + 1;
        else
            EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::fabs(want[i]))) << "row " << i + 1;
    }
}

// A function of a column gives, row by row, the very value it gives of that row's value alone:
// missing values, the edges of each function's domain and both zeros.
TEST_F(LetTest, ElementFunctionsOfAColumnAreThoseOfEachValue) {
    const std::vector<double> values = {M, 0.0, -0.0, -1, 2.5, 90, 86, 85.9, -86, -86.5, -100, 1e-300, 7e5};
    for (const char* fn : {"EXPO", "LOGE", "ABSO", "SQRT", "LOGTEN", "SIN"}) {
        SCOPED_TRACE(fn);
        ws.setNumbers(1, values);
        let(std::string("LET C2 = ") + fn + "(C1)");
        const std::vector<double> got = col(2);
        ASSERT_EQ(got.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            ws.setNumbers(3, {values[i]});
            let(std::string("LET K1 = ") + fn + "(C3(1))");
            EXPECT_EQ(std::bit_cast<uint64_t>(got[i]), std::bit_cast<uint64_t>(k(1))) << "row " << i + 1;
        }
    }
}

// A comparison of long columns takes its tolerance from the whole columns, whichever rows a
// block of the work holds: the large value of the last row makes values 0.001 apart equal.
TEST_F(LetTest, ComparisonsOfLongColumnsTakeTheWholeColumnsTolerance) {
    const INT4 n = 10000;
    std::vector<double> x(n), y(n);
    for (INT4 i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = i % 97 == 5 ? M : i;
        y[static_cast<std::size_t>(i)] = i + 0.001;
    }
    x.back() = y.back() = 1e12;
    ws.setNumbers(1, x);
    ws.setNumbers(2, y);
    struct Case {
        const char* text;
        double value, missing; // of the rows not missing, and of those missing in C1
    };
    const Case cases[] = {
        {"LET C3 = C1 = C2", 1, 0},  {"LET C3 = C1 <> C2", 0, 1},    {"LET C3 = C1 < C2", 0, M},
        {"LET C3 = C1 >= C2", 1, M}, {"LET C3 = C1 = C1 + 1", 0, 1}, {"LET C3 = C2 > 5E11", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(let(c.text));
        const std::vector<double> got = col(3);
        ASSERT_EQ(got.size(), x.size());
        for (INT4 i = 0; i + 1 < n; ++i)
            ASSERT_EQ(got[static_cast<std::size_t>(i)],
                      x[static_cast<std::size_t>(i)] == M ? c.missing : c.value)
                << "row " << i + 1;
    }
}

TEST_F(LetTest, ArithmeticPrecedenceAndLengths) {
    ws.setNumbers(2, {1, 2, 3, 4, 5});
    ws.setNumbers(3, {10, 20, 30});
    struct Case {
        const char* text;
        std::vector<double> want;
    } cases[] = {
        {"LET C1 = 2 ** 3 ** 2", {64}},
        {"LET C1 = 2 * -3", {-6}},
        {"let c1 = 2 ** (-1)", {0.5}},
        {"LET C1 = -2 ** 2", {-4}},
        {"LET C1 = 1 < 2 < 3", {1}},
        {"LET C1 = 0.1 + 0.2 = 0.3", {1}},
        {"LET C1 = C2 + 1", {2, 3, 4, 5, 6}},
        {"LET C1 = (-8) ** (1/3)", {-2}},
        {"LET C1 = 0 ** 0", {1}},
        {"LET C1 = C2 # a comment", {1, 2, 3, 4, 5}},
        {"LET C1 = 7 - 2 - 1", {4}},
        {"LET C1 = 8 / 2 / 2", {2}},
        {"LET C1 = NOT 0 | 0 & 1", {1}},
        {"LET C1 = C2 GE 3 AND C2 LT 5", {0, 0, 1, 1, 0}},
        {"LET C1 = 1.5E2 + .5", {150.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(let(c.text));
        expectValues(col(1), c.want, 1E-15);
    }
    // Unequal lengths: the shorter length and a warning.
    EXPECT_TRUE(let("LET C1 = C2 + C3"));
    expectValues(col(1), {11, 22, 33});
    EXPECT_TRUE(reported("Unequal column lengths during operation"));
}

TEST_F(LetTest, MissingValuesComparisonsAndDivision) {
    ws.setNumbers(2, {1, M, 3});
    EXPECT_TRUE(let("LET C1 = C2 = '*'"));
    expectValues(col(1), {0, 1, 0});
    EXPECT_TRUE(let("LET C1 = C2 > '*'"));
    expectValues(col(1), {M, M, M});
    EXPECT_TRUE(let("LET C1 = C2 / 0"));
    expectValues(col(1), {M, M, M});
    EXPECT_TRUE(reported("    Missing returned 2 times")); // the missing row gives no message
    EXPECT_TRUE(let("LET C1 = (-8) ** 0.5"));
    expectValues(col(1), {M});
    EXPECT_TRUE(reported("*** Negative values for sqrt, log or ** at A"));
    EXPECT_FALSE(let("LET C1 = 0 ** -1 + 0")); // "-1" after "**" is a minus: code 6
    EXPECT_TRUE(reported("Expecting column, constant, etc. at A"));
    EXPECT_TRUE(let("LET C1 = 0 ** (-1)"));
    expectValues(col(1), {M});
    EXPECT_TRUE(reported("Values out of bounds during operation at J"));
}

// Sums, differences and products: a missing value on either side gives a missing value, on
// columns of odd length (the last row alone), against constants on either side and with the
// result in an operand's own column.
TEST_F(LetTest, ArithmeticWithMissingValues) {
    const std::vector<double> a = {1, M, 3, M, -0.5, 6, 7}, b = {M, 2, M, M, 4, 1e300, 0.25};
    struct Case {
        const char* text;
        std::vector<double> want;
    } cases[] = {
        {"LET C1 = C2 + C3", {M, M, M, M, 3.5, 1e300, 7.25}},
        {"LET C1 = C2 - C3", {M, M, M, M, -4.5, -1e300, 6.75}},
        {"LET C1 = C2 * C3", {M, M, M, M, -2, 6e300, 1.75}},
        {"LET C1 = C2 * 2", {2, M, 6, M, -1, 12, 14}},
        {"LET C1 = 10 - C2", {9, M, 7, M, 10.5, 4, 3}},
        {"LET C1 = C2 + '*'", {M, M, M, M, M, M, M}},
        {"LET C1 = C3 * C2", {M, M, M, M, -2, 6e300, 1.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ws.setNumbers(2, a);
        ws.setNumbers(3, b);
        EXPECT_TRUE(let(c.text));
        expectValues(col(1), c.want);
    }
    ws.setNumbers(2, a);
    ws.setNumbers(3, b);
    EXPECT_TRUE(let("LET C2 = C2 + C3"));
    expectValues(col(2), {M, M, M, M, 3.5, 1e300, 7.25});
}

TEST_F(LetTest, AssignmentTargetsAndSubscripts) {
    ws.setNumbers(1, {1, 2, 3});
    EXPECT_TRUE(let("LET C1(10) = 7"));
    expectValues(col(1), {1, 2, 3, M, M, M, M, M, M, 7});
    ws.setNumbers(1, {1, 2, 3});
    EXPECT_TRUE(let("LET C2 = C1(99)"));
    expectValues(col(2), {M});
    EXPECT_TRUE(let("LET K1 = C1(2) * 10"));
    EXPECT_EQ(k(1), 20);
    EXPECT_TRUE(let("LET K2 = 3"));
    EXPECT_TRUE(let("LET C1(K2) = 9"));
    expectValues(col(1), {1, 2, 9});
    EXPECT_FALSE(let("LET C1(0) = 7"));
    EXPECT_TRUE(reported("Subscript of column at A is illegal."));
    EXPECT_FALSE(let("LET C1(2.5) = 7"));
    EXPECT_FALSE(let("LET K1 = C1"));
    EXPECT_TRUE(reported("Attempt to store a column in a single entry at X"));
    EXPECT_FALSE(let("LET C1(2) = \"abc\""));
    EXPECT_TRUE(reported("Right-hand side of equal sign needs to be NUMERIC"));
    EXPECT_FALSE(let("LET C1(C1) = 1"));
    EXPECT_TRUE(reported("Subscript not a positive integer at X"));
    EXPECT_TRUE(let("LET C5 = 5"));
    expectValues(col(5), {5});
    EXPECT_FALSE(let("LET K1 = C1 = 3")); // three rows into one constant
    ws.setNumbers(1, {3});
    EXPECT_TRUE(let("LET K1 = C1 = 3"));
    EXPECT_EQ(k(1), 1);
}

TEST_F(LetTest, TextValues) {
    EXPECT_TRUE(let("LET C1 = \"ab\"\"c\""));
    EXPECT_EQ(ws.column(1).width, 4);
    EXPECT_EQ(ws.column(1).texts, std::vector<std::string>{"ab\"c"});
    EXPECT_TRUE(let("LET C2 = NUMB(\"12\")"));
    expectValues(col(2), {12});
    EXPECT_FALSE(let("LET C2 = NUMB(12)"));
    EXPECT_TRUE(reported("Function requires a text argument."));
    ws.setTexts(3, {"b", "a", "c"});
    EXPECT_TRUE(let("LET C4 = C3 < \"b\""));
    expectValues(col(4), {0, 1, 0});
    EXPECT_TRUE(let("LET C4 = SORT(C3)"));
    expectValues(col(4), {M, M, M});
    EXPECT_TRUE(reported("Function does not accept a TEXT argument."));
    EXPECT_FALSE(let("LET C4 = C3 + 1"));
    EXPECT_TRUE(reported("Function requires a numerical argument."));
    EXPECT_FALSE(let("LET C4 = C3 | C3"));
    EXPECT_TRUE(reported("Illegal boolean operator for text data"));
    ws.setConstantText(5, "hello");
    EXPECT_TRUE(let("LET C6 = K5"));
    EXPECT_EQ(ws.column(6).texts, std::vector<std::string>{"hello"});
    EXPECT_TRUE(let("LET C6 = CHAR(C7 + 0)") == false);
    ws.setNumbers(7, {1.5, -2.25, 10});
    EXPECT_TRUE(let("LET C6 = CHAR(C7)"));
    EXPECT_EQ(ws.column(6).texts, (std::vector<std::string>{"  1.50", " -2.25", " 10.00"}));
}

// Function values against R: gamma(), lgamma(), pgamma(), rank(), qnorm scores, cumsum(),
// cumprod(), sd(), median().
TEST_F(LetTest, FunctionLibraryAgainstR) {
    ws.setNumbers(1, {0.5, 1.5, 2.25, 5, 7.3, 10.5, 0.1, 3});
    EXPECT_TRUE(let("LET C2 = GAMMA(C1)"));
    expectValues(col(2),
                 {1.7724538509055161, 0.88622692545275805, 1.1330030963193463, 24, 1271.423633663909,
                  1133278.3889487833, 9.5135076986687306, 2},
                 1E-12);
    EXPECT_EQ(col(2)[3], 24.0); // whole arguments give whole values
    ws.setNumbers(1, {0.5, 1.5, 2.25, 5, 7.3, 10.5, -0.5, -2.5, 100});
    EXPECT_TRUE(let("LET C2 = LNGAMMA(C1)"));
    expectValues(col(2),
                 {0.57236494292470008, -0.12078223763524518, 0.12487171489239651, 3.1780538303479458,
                  7.1478925230222492, 13.940625219403763, 1.2655121234846454, -0.056243716497674033,
                  359.1342053695754},
                 1E-12);
    ws.setNumbers(1, {0.5, 1, 2, 5, 10});
    ws.setNumbers(2, {1, 2.5, 3, 4.5, 12});
    EXPECT_TRUE(let("LET C3 = IGAMMA(C1, C2)"));
    expectValues(col(3),
                 {0.39346934028736658, 0.15085496391539036, 0.3233235838169366, 0.64951478767663862,
                  0.30322385369689348},
                 1E-10);
    ws.setNumbers(1, {3.2, 1.1, 4.7, 1.1, 9.0, 2.6});
    EXPECT_TRUE(let("LET C2 = RANK(C1)"));
    expectValues(col(2), {4, 1.5, 5, 1.5, 6, 3});
    EXPECT_TRUE(let("LET C2 = NSCORES(C1)"));
    expectValues(col(2),
                 {0.20189347914185077, -0.91536508784281412, 0.64334540539291685, -0.91536508784281412,
                  1.2815515655446008, -0.20189347914185091},
                 1E-12);
    EXPECT_TRUE(let("LET C2 = PARSUMS(C1)"));
    expectValues(col(2), {3.2, 4.3, 9, 10.1, 19.1, 21.7});
    EXPECT_TRUE(let("LET C2 = PARPRODUCTS(C1)"));
    expectValues(col(2), {3.2, 3.52, 16.544, 18.1984, 163.7856, 425.84256});
    // DSORT is not a spelling of partial products.
    EXPECT_FALSE(let("LET C3 = DSORT(C1)"));
    EXPECT_TRUE(let("LET K1 = STDEV(C1)"));
    EXPECT_NEAR(k(1), 2.9674343576002937, 1E-14);
    EXPECT_TRUE(let("LET K2 = STD(C1)"));
    EXPECT_EQ(k(2), k(1));
    EXPECT_TRUE(let("LET K1 = MEDIAN(C1)"));
    EXPECT_NEAR(k(1), 2.9, 1E-15);
    EXPECT_TRUE(let("LET K1 = FTP(10, 3)"));
    EXPECT_NEAR(k(1), 0.59837604638663988, 1E-15);
}

TEST_F(LetTest, FunctionEdgeCases) {
    struct Case {
        const char* text;
        double want;
    } constants[] = {
        {"LET K1 = MOD(-7, 3)", -1},
        {"LET K1 = MOD(7, -3)", 1},
        {"LET K1 = MOD(7, 0)", M},
        {"LET K1 = ROUND(-2.5)", -2},
        {"LET K1 = ROUND(2.5)", 3},
        {"LET K1 = ROUND(1234, -2)", 1200},
        {"LET K1 = ROUND(2.25, 1)", 2.3},
        {"LET K1 = CEILING(2.1)", 3},
        {"LET K1 = FLOOR(-2.1)", -3},
        {"LET K1 = SIGN(1E-13)", 0},
        {"LET K1 = SIGN(-5)", -1},
        {"LET K1 = GAMMA(5)", 24},
        {"LET K1 = GAMMA(0)", M},
        {"LET K1 = FTP(10, 11)", M},
        {"LET K1 = RRANGE(5)", M},
        {"LET K1 = PI()", 3.141592653589793},
        {"LET K1 = E()", 2.718281828459045},
        {"LET K1 = MISSING()", M},
        {"LET K1 = SQRT(-4)", M},
        {"LET K1 = LOGTEN(1000)", 3},
        {"LET K1 = LOGE(0)", M},
        {"LET K1 = EXPO(-800)", 0},
        {"LET K1 = EXPO(90)", M},
        {"LET K1 = ANTILOG(2)", 100},
        {"LET K1 = ASIN(1)", 1.5707963267948966},
        {"LET K1 = ACOS(0)", 1.5707963267948966},
        {"LET K1 = ASIN(2)", M},
        {"LET K1 = SIN(1E6)", M},
        {"LET K1 = DEGREES(PI())", 180},
        {"LET K1 = RADIANS(180)", 3.141592653589793},
        {"LET K1 = FTC(3)", (std::sqrt(3.0) + 2) / 2},
        {"LET K1 = FTC(2.5)", M},
        {"LET K1 = ABSOLUTE(-3)", 3},
        {"LET K1 = COUNT(C9)", 3},
        {"LET K1 = N(C9)", 2},
        {"LET K1 = NMISS(C9)", 1},
        {"LET K1 = SUM(C9)", 5},
        {"LET K1 = SSQ(C9)", 13},
        {"LET K1 = MAXIMUM(C9)", 3},
        {"LET K1 = MIN(C9)", 2},
        {"LET K1 = MEAN(C9)", 2.5},
        {"LET K1 = DTYPE(C9)", 2},
        {"LET K1 = DTYPE(\"x\")", 0},
        {"LET K1 = DTYPE(C9 / 2)", 1},
        {"LET K1 = RSUM(1, 2, 3)", 6},
        {"LET K1 = RSTDEV(1, 2, 3)", 1},
    };
    ws.setNumbers(9, {2, M, 3});
    for (const Case& c : constants) {
        SCOPED_TRACE(c.text);
        let(c.text);
        if (c.want == M)
            EXPECT_EQ(k(1), M);
        else
            EXPECT_NEAR(k(1), c.want, 1E-14);
    }
    // small results keep their digits below the engine's exponential range: exp(-100),
    // 10^-90, 2^-1000 and the literal 3E-90
    for (auto [text, want] : {std::pair{"LET K1 = EXPO(-100)", 3.720075976020836e-44},
                              {"LET K1 = ANTILOG(-90)", 1e-90},
                              {"LET K1 = 2 ** (-1000)", 9.3326361850321888e-302},
                              {"LET K1 = 3E-90", 3e-90},
                              {"LET K1 = (-2) ** (-999)", -1.8665272370064378e-301}}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(let(text));
        EXPECT_NEAR(k(1), want, 1E-13 * std::fabs(want));
    }
    EXPECT_FALSE(let("LET K1 = MOD(7.5, 2)"));
    EXPECT_TRUE(reported("Arguments of function mod are not both integer"));
    EXPECT_FALSE(let("LET K1 = ROUND(2.3, 1.5)"));
    EXPECT_TRUE(reported("Illegal Argument at X"));
    ws.setNumbers(2, {1, 2});
    EXPECT_FALSE(let("LET K1 = ROUND(3, C2)"));
    EXPECT_TRUE(reported("Illegal column or stored constant at J"));

    struct Columns {
        const char* text;
        std::vector<double> in, want;
    } columns[] = {
        {"LET C2 = RANK(C1)", {3, 1, 3, M}, {2.5, 1, 2.5, M}},
        {"LET C2 = SORT(C1)", {3, M, 1}, {1, 3, M}},
        {"LET C2 = PARS(C1)", {1, M, 2}, {1, M, M}},
        {"LET C2 = LAG(C1)", {5, 6, 7}, {M, 5, 6}},
        {"LET C2 = PARP(C1)", {2, 3, 4}, {2, 6, 24}},
        {"LET C2 = SQRT(C1)", {4, -1, -9, M}, {2, M, M, M}},
    };
    for (const Columns& c : columns) {
        SCOPED_TRACE(c.text);
        ws.setNumbers(1, c.in);
        EXPECT_TRUE(let(c.text));
        expectValues(col(2), c.want);
    }
    EXPECT_TRUE(reported("    Missing returned 2 times"));

    ws.setNumbers(1, {1, 2, 3});
    ws.setNumbers(2, {10, 20, 30, 40, 50});
    EXPECT_TRUE(let("LET C3 = RSUM(C1, C2)"));
    expectValues(col(3), {11, 22, 33, 40, 50});
    EXPECT_TRUE(let("LET C3 = RCOUNT(C1, C2, 1)"));
    expectValues(col(3), {3, 3, 3, 2, 2});
}

TEST_F(LetTest, DatesAndFormats) {
    ws.setNumbers(1, {1, 2});
    ws.column(1).format = LET_FORMAT_DATE;
    EXPECT_TRUE(let("LET C2 = C1"));
    EXPECT_EQ(ws.column(2).formatSource, 1);
    EXPECT_TRUE(let("LET C2 = C1 + 0"));
    EXPECT_EQ(ws.column(2).format, LET_FORMAT_NUMERIC);
    EXPECT_EQ(ws.column(2).formatSource, 0);
    EXPECT_TRUE(let("LET C3 = TODAY()"));
    EXPECT_EQ(ws.column(3).format, LET_FORMAT_DATE);
    EXPECT_TRUE(let("LET C3 = TODAY() + 1"));
    EXPECT_EQ(ws.column(3).format, LET_FORMAT_NUMERIC);
    EXPECT_TRUE(let("LET C4 = DATE(\"1/1/1000\")"));
    EXPECT_NE(col(4)[0], M);
    EXPECT_TRUE(let("LET C4 = DATE(\"hello\")"));
    expectValues(col(4), {M});
    EXPECT_TRUE(reported("Function requires a date/time argument "));
}

TEST_F(LetTest, ConditionsAndNames) {
    ws.setNumbers(1, {1, 3, 5});
    EXPECT_TRUE(let("IF C1 = 3"));
    expectValues(col(20), {0, 1, 0});
    EXPECT_TRUE(let("ELSE IF C1 > 2"));
    expectValues(col(20), {0, 1, 1});
    EXPECT_TRUE(let("WHERE C1 < 2"));
    expectValues(col(20), {1, 0, 0});
    ws.setName(3, 7, "SQRT");
    ws.setNumbers(7, {16});
    EXPECT_TRUE(let("LET C2 = SQRT(C7)"));
    expectValues(col(2), {4});
    EXPECT_TRUE(let("LET C2 = SQRT + 1"));
    expectValues(col(2), {17});
    EXPECT_TRUE(let("LET 'SQRT' = 'SQRT' * 2"));
    expectValues(col(7), {32});
    ws.setName(2, 4, "Rate");
    EXPECT_TRUE(let("LET rate = 0.5"));
    EXPECT_EQ(k(4), 0.5);
    EXPECT_FALSE(let("FOO C1 = 1"));
    EXPECT_EQ(output(), (std::vector<std::string>{"", "* ERROR * Unrecognized command name"}));
}

// The report: echo, marker lines, messages, the closing message.
TEST_F(LetTest, ReportLines) {
    ws.setNumbers(2, {1});
    EXPECT_FALSE(let("LET C1 = C2 +* 3"));
    EXPECT_EQ(output(), (std::vector<std::string>{"KSX > LET C1 = C2 +* 3", "                   A",
                                                  "*** Expecting column, constant, etc. at A", "", "",
                                                  "* ERROR * Completion of computation impossible.", ""}));

    ws.setNumbers(2, {-1, -4, -9});
    EXPECT_TRUE(let("LET C1 = SQRT(C2)"));
    EXPECT_EQ(output(), (std::vector<std::string>{"KSX > LET C1 = SQRT(C2)", "               A",
                                                  "*** Negative values for sqrt, log or ** at A",
                                                  "    Missing returned 3 times", ""}));

    EXPECT_FALSE(let("LET C1 = AA BB CC DD FF GG"));
    const std::vector<std::string> six = output();
    ASSERT_EQ(six.size(), 1u + 1u + 5u * 2u + 3u);
    EXPECT_EQ(six[1], "               X  X  X  X  X");

    EXPECT_FALSE(let("LET C1 = FOO + BAR"));
    EXPECT_EQ(output()[1], "               X");

    EXPECT_FALSE(let("LET C1 = 2 + &", {"  * 3"}));
    EXPECT_EQ(output(), (std::vector<std::string>{
                            "KSX >   * 3", "        A", "*** Expecting column, constant, etc. at A on line 2",
                            "", "", "* ERROR * Completion of computation impossible.", ""}));
}

TEST_F(LetTest, SyntaxErrorCodes) {
    ws.setNumbers(2, {1, 2});
    struct Case {
        const char* text;
        const char* message;
        bool stored;
    } cases[] = {
        {"LET C1 = PI", "Expecting ( at X", false},
        {"LET C1 = PI(1)", "No argument allowed.", false},
        {"LET C1 = +3", "Expecting column, constant, etc. at A", false},
        {"LET C1 = --3", "Expecting column, constant, etc. at A", false},
        {"LET C1 = SQRT C2", "Expecting ( at X", false},
        {"LET C1 = (C2 + 1))", "Extra ) at end of expression deleted", true},
        {"LET C1 = (C2 + 1", "Expecting ) at X", false},
        {"LET C1 = C2 C2", "but found a variable name or id.", false},
        {"LET C1 = 2 3", "Expecting operators like +,-,*,/, etc. at A", false},
        {"LET 3 = C2", "Illegal let command at X", false},
        {"LET C1 C2", "Expecting = at X", false},
        {"LET C1 = \"A#B\"", "Unmatched left quote at I", false},
        {"LET C1 = 'C2", "Unmatched left quote at I", false},
        {"LET C1 = C2 \\ 2", "Illegal symbol at X", false},
        {"LET C1 = C5000", "Illegal column or stored constant at J", false},
        {"LET C1 = 'nobody'", "Undefined label at S", false},
        {"LET C1 = 2E30", "Value too large or string exceeds 80 letters limit", false},
        {"LET C1 = MOD(1)", "Unexpected symbol at X", false},
        {"LET C1 = C3", "Empty column, undefined or illegal stored constant at S", false},
        {"LET C1 = K7", "Empty column, undefined or illegal stored constant at S", false},
        {"LET \"a\" = 1", "Left side of = not a stored constant or column at S", false},
        {"LET M1 = 1", "Illegal symbol at X", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(let(c.text), c.stored);
        EXPECT_TRUE(reported(c.message));
    }
    EXPECT_TRUE(let("LET C1 = (C2 + 1))"));
    expectValues(col(1), {2, 3});
}

// Hostile statements: nothing may crash, every one ends with a report or a result.
TEST_F(LetTest, HostileTextDoesNotCrash) {
    ws.setNumbers(1, {1, 2, 3});
    std::vector<std::string> texts = {
        "LET",
        "LET C1",
        "LET C1 =",
        "LET =",
        "LET C1 = (((((((((((",
        "LET C1 = )))))))",
        "LET C1 = 1" + std::string(5000, '9'),
        "LET C1 = 0." + std::string(5000, '1'),
        "LET C1 = 1E999999999999",
        "LET C1 = " + std::string(300, '-') + "1",
        "LET C1 = \"" + std::string(200, 'x') + "\"",
        "LET C1 = RSUM(" + std::string(150, ',') + ")",
        "LET C1(" + std::string(40, '(') + "1" + std::string(40, ')') + ") = 1",
        "LET C1 = ''",
        "LET C1 = '*",
        "LET C1 = ()",
        "LET C1 = C1(C1(C1(1)))",
        "LET C1 = MOD(,)",
        "LET C1 = A.B.C",
        "LET M1(C1,K1,1) = M2'",
        "LET C1 = DTYPE()",
        "LET C1 = ROUND(1,1,1)",
        "LET C1 = RSUM()",
        "LET C1 = 1 = = 1",
    };
    std::string deep = "LET C1 = ";
    for (int i = 0; i < 5000; ++i)
        deep += "(";
    deep += "1";
    for (int i = 0; i < 5000; ++i)
        deep += ")";
    texts.push_back(deep);
    std::string longSum = "LET C1 = 1";
    while (longSum.size() < 10000)
        longSum += " + C1";
    texts.push_back(longSum);
    std::string nested = "LET C1 = ";
    for (int i = 0; i < 30; ++i)
        nested += "SQRT(";
    nested += "C1";
    for (int i = 0; i < 30; ++i)
        nested += ")";
    texts.push_back(nested);
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.substr(0, 60));
        mResetEngineState();
        let(t);
    }
    mResetEngineState();
    EXPECT_FALSE(let(longSum));
    EXPECT_TRUE(reported("Expression too complicated"));
}

// 80 tokens are accepted, 81 are too many.
TEST_F(LetTest, TokenLimit) {
    std::string text = "LET C1 = 1"; // 4 tokens with the end
    for (int i = 0; i < 38; ++i)
        text += " + 1"; // 80 tokens
    EXPECT_TRUE(let(text));
    expectValues(col(1), {39});
    EXPECT_FALSE(let(text + " + 1"));
    EXPECT_TRUE(reported("Expression too complicated"));
}

} // namespace

namespace {

// Long columns run block by block: the same values and the same counts of problems as whole
// columns, also when the target is one of the operands.
TEST_F(LetTest, BlockwiseRunsMatchWholeColumns) {
    std::vector<double> c1(5000), c2(5000);
    for (std::size_t i = 0; i < c1.size(); ++i) {
        c1[i] = static_cast<double>(i % 7) - 2.0; // two negative values in every seven
        c2[i] = i % 11 == 0 ? M : 0.5 * static_cast<double>(i);
    }
    ws.setNumbers(1, c1);
    ws.setNumbers(2, c2);
    EXPECT_TRUE(let("LET C3 = C1 * C2 + SQRT(C1)"));
    const std::vector<double> result = col(3);
    ASSERT_EQ(result.size(), c1.size());
    INT4 negatives = 0;
    for (std::size_t i = 0; i < c1.size(); ++i) {
        negatives += c1[i] < 0;
        const double want = c1[i] < 0 || c2[i] == M ? M : c1[i] * c2[i] + std::sqrt(c1[i]);
        ASSERT_EQ(result[i], want) << i;
    }
    EXPECT_TRUE(reported("    Missing returned " + std::to_string(negatives) + " times"));
    EXPECT_TRUE(let("LET C1 = C1 + 1"));
    EXPECT_EQ(col(1)[4999], c1[4999] + 1);
    ws.column(2).format = LET_FORMAT_DATE;
    EXPECT_TRUE(let("LET C4 = C2"));
    EXPECT_EQ(ws.column(4).formatSource, 2);
}

// A power with one exponent takes mLetPower's value bit for bit for every base: inside the
// bounds where it skips the logarithm, at them and past them (overflow, underflow, negative
// bases with whole and fractional exponents, zero, missing).
TEST_F(LetTest, PowersOfOneExponentMatchThePowerRule) {
    std::vector<double> bases;
    for (const double size :
         {0.0, 1E-300, 1E-40, 1E-29, 3E-13, 0.2, 1.0, 1.5, 2E12, 2.6E12, 4E12, 1E18, 1E29}) {
        bases.push_back(size);
        bases.push_back(-size);
        bases.push_back(std::nextafter(size, 1E300));
        bases.push_back(-std::nextafter(size, 1E300));
    }
    bases.push_back(M);
    std::vector<double> c1;
    while (c1.size() < 5000)
        c1.insert(c1.end(), bases.begin(), bases.end());
    ws.setNumbers(1, c1);
    for (const char* exponent : {"3", "2", "(-3)", "0.5", "1.5", "(1/3)", "1000", "0.000001", "0"}) {
        SCOPED_TRACE(exponent);
        EXPECT_TRUE(let(std::string("LET C2 = C1 ** ") + exponent));
        EXPECT_TRUE(let(std::string("LET K1 = ") + exponent));
        const double y = k(1);
        const std::vector<double> got = col(2);
        ASSERT_EQ(got.size(), c1.size());
        for (std::size_t i = 0; i < bases.size(); ++i) {
            INT4 code = 0;
            const double want = c1[i] == M ? M : mLetPower(c1[i], y, code);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got[i]), std::bit_cast<std::uint64_t>(want)) << c1[i];
        }
    }
}

} // namespace
