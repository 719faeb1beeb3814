// Dialogs of the Calc, Manip and File menus and of the statistics that store and select, filled in
// every field and sub-dialog: the command text OK queues is the one a user would type for the same
// choices, and it runs at the session prompt without an error.
#include "full_entry_fixture.h"

#include "services/variable_kind.h"

namespace {

using ksxtest::DialogFullEntryTest;
using ksxtest::FullCase;

// The base worksheet with two more predictors of twelve rows (C7, C8) and a text column of twelve
// rows (C9).
class DataDialogEntryTest : public DialogFullEntryTest {
public:
    void SetUp() override {
        DialogFullEntryTest::SetUp();
        const double c7[] = {1.0, 2.5, 2.0, 4.0, 3.5, 6.0, 5.0, 4.5, 3.0, 6.5, 7.0, 5.5};
        const double c8[] = {9.0, 3.0, 7.0, 2.0, 8.0, 1.0, 6.0, 4.0, 5.0, 3.5, 2.5, 7.5};
        for (int row = 1; row <= 12; ++row) {
            mSetNumericCell(7, row, c7[row - 1]);
            mSetNumericCell(8, row, c8[row - 1]);
        }
        mAllocateAlphaColumn(9, 12, 4);
        for (INT4 row = 1; row <= 12; ++row)
            mSetAlphaCell(9, row, ("r" + std::to_string(row)).c_str());
    }
};

const FullCase kStoreCases[] = {
    // Store Descriptive Statistics: every statistic, the group storage and the options.
    {311,
     {{{6, "C1 C3"}, {8, "C2"}, {10, "C10 C11"}, {12, "C12 C13"}, {14, "C14 C15"}}, {}, {}},
     {{15,
       {{{21, "C16 C17"},
         {23, "C18 C19"},
         {25, "C20 C21"},
         {27, "C22 C23"},
         {29, "C24 C25"},
         {31, "C26 C27"},
         {33, "C28 C29"},
         {35, "C30 C31"},
         {37, "C32 C33"},
         {39, "C34 C35"},
         {41, "C36 C37"},
         {43, "C38 C39"},
         {45, "C40 C41"},
         {47, "C42 C43"},
         {49, "C44 C45"},
         {51, "C46 C47"},
         {53, "C48 C49"},
         {55, "C50 C51"},
         {57, "C52 C53"}}}},
      {16, {{{61, "C60"}, {63, "C61"}, {65, "C62"}}, {66, 67}, {}}}},
     "STATS C1 C3;\n  BY C2;\n  MEANS C10 C11;\n  SUMS C16 C17;\n  MINIMUMS C18 C19;\n  MAXIMUMS C20 C21;\n"
     "  STDEVS C12 C13;\n  N C14 C15;\n  NMISS C22 C23;\n  COUNTS C24 C25;\n  SSQ C26 C27;\n  MEDIANS C28 "
     "C29;\n"
     "  QONE C30 C31;\n  QTHREE C32 C33;\n  SKEWNESS C34 C35;\n  KURTOSIS C36 C37;\n  RANGE C38 C39;\n"
     "  IQRANGE C40 C41;\n  VARIANCE C42 C43;\n  SEMEAN C44 C45;\n  CUMN C46 C47;\n  PERCENT C48 C49;\n"
     "  CUMPERCENT C50 C51;\n  MSSD C52 C53;\n  NOEMPTY;\n  MISSING;\n  GLABELS C61;\n  GIDS C62;\n"
     "  GVALUES C60.\n"},
    // Counts by group alone, stored on every row.
    {311,
     {{{8, "C4"}}, {}, {}},
     {{15, {{{51, "C70"}}, {}, {}}}, {16, {{}, {68}, {}}}},
     "STATS;\n  BY C4;\n  CUMN C70;\n  EXPAND.\n"},
};

TEST_F(DataDialogEntryTest, StoreDescriptiveStatistics) {
    runCases(kStoreCases);
}

const FullCase kRegressionCases[] = {
    // Stepwise: the predictors forced and entered first, the method and its thresholds, options.
    {300,
     {{{6, "C1"}, {8, "C3 C7 C8"}, {10, "C7"}, {12, "C3"}}, {}, {}},
     {{13, {{{23, "3"}, {25, "2"}}, {}, {}}}, {14, {{{34, "5"}, {36, "2"}, {38, "C8"}}, {40}, {{39, 1}}}}},
     "STEPWISE C1 C3 C7 C8;\n  FORCE C3;\n  ENTER C7;\n  FENTER 3;\n  FREMOVE 2;\n  STEPS 5;\n  BEST 2;\n"
     "  REMOVE C8;\n  CONSTANT;\n  PRESS.\n"},
    {300,
     {{{6, "C1"}, {8, "C3 C7 C8"}}, {}, {}},
     {{13, {{{27, "0.1"}, {29, "0.15"}}, {20}, {}}}, {14, {{}, {}, {{39, 2}}}}},
     "STEPWISE C1 C3 C7 C8;\n  FORWARD;\n  AENTER 0.1;\n  AREMOVE 0.15;\n  NOCONSTANT.\n"},
    {300,
     {{{6, "C1"}, {8, "C3 C7 C8"}}, {}, {}},
     {{13, {{}, {21}, {}}}},
     "STEPWISE C1 C3 C7 C8;\n  BACKWARD.\n"},
};

TEST_F(DataDialogEntryTest, StepwiseRegression) {
    runCases(kRegressionCases, {.answer = "NO\n"});
}

// Writing a text file and reading it back: each layout, the names line, the decimal point, the
// replacement of an existing file, text columns, skipped lines and a row limit.
const FullCase kTextFileCases[] = {
    {340,
     {{{6, "kdata.txt"}, {8, "C1 C9"}}, {12, 15}, {{16, 1}, {17, 1}}},
     {},
     "WRITE \"kdata.txt\" C1 C9;\n  TAB;\n  NONAMES;\n  DECIMAL '.';\n  REPLACE.\n"},
    {343,
     {{{6, "C80 C81"}, {8, "kdata.txt"}, {17, "2"}, {19, "1"}, {21, "2"}}, {12, 15}, {{22, 1}}},
     {},
     "READ C80 C81;\n  FILE 'kdata.txt';\n  NOBS 2;\n  SKIP 1;\n  TAB;\n  NONAMES;\n  ALPHA 2;\n"
     "  DECIMAL '.'.\n"},
    // A user format: the names box is off, so its check writes nothing.
    {340,
     {{{6, "kdata.txt"}, {8, "C1 C3"}, {14, "(F6.2,1X,F6.2)"}}, {13, 15}, {{17, 1}}},
     {},
     "WRITE \"kdata.txt\" C1 C3;\n  FORMAT (F6.2,1X,F6.2);\n  REPLACE.\n"},
    {343,
     {{{6, "C82 C83"}, {8, "kdata.txt"}, {14, "(F6.2,1X,F6.2)"}}, {13}, {}},
     {},
     "READ C82 C83;\n  FILE 'kdata.txt';\n  FORMAT (F6.2,1X,F6.2).\n"},
    {340,
     {{{6, "kdata2.txt"}, {8, "C1"}}, {}, {{16, 2}, {17, 2}}},
     {},
     "WRITE \"kdata2.txt\" C1;\n  DECIMAL ',';\n  NOREPLACE.\n"},
    {343,
     {{{6, "C84"}, {8, "kdata2.txt"}}, {}, {{22, 2}}},
     {},
     "READ C84;\n  FILE 'kdata2.txt';\n  DECIMAL ','.\n"},
};

TEST_F(DataDialogEntryTest, TextFiles) {
    std::error_code ignored;
    std::filesystem::remove("kdata2.txt", ignored);
    runCases(kTextFileCases);
    // What was read back: the skipped line, two rows, the second column as text.
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 80), 2);
    EXPECT_DOUBLE_EQ(mGetNumericCell(80, 1), 4.0);
    EXPECT_EQ(mIsRCVarAlpha(COLUMN_VARIABLE, 81), 1);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 82), 12);
    EXPECT_DOUBLE_EQ(mGetNumericCell(83, 12), 4.4);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 84), 12);
    EXPECT_DOUBLE_EQ(mGetNumericCell(84, 3), 5.2);
    for (const char* name : {"kdata.txt", "kdata2.txt"})
        std::filesystem::remove(name, ignored);
}

// Every distribution's parameters, for the cumulative probability, its inverse, the probability
// (density) and random data.
const FullCase kDistributionCases[] = {
    // The parameters' defaults are shown, so the dialog writes them.
    {83, {{{6, "C1"}}, {}, {}}, {}, "CDF C1;\n  NORMAL 0 1.\n"},
    {286, {{{6, "5"}, {8, "C96"}}, {}, {}}, {}, "RANDOM 5 C96;\n  EXPONENTIAL 1.\n"},
    {411, {{{6, "C1"}}, {}, {}}, {}, "PDF C1;\n  CAUCHY 0 1.\n"},
    // The noncentral t, chi-square and F, for the cumulative probability and its inverse.
    {250, {{{6, "C1"}, {8, "C95"}, {10, "5"}, {12, "1.5"}}, {}, {}}, {}, "CDF C1 C95;\n  T 5 1.5.\n"},
    {254, {{{6, "0.4"}, {10, "4"}, {12, "2"}}, {}, {}}, {}, "INVCDF 0.4;\n  CHISQUARE 4 2.\n"},
    {256,
     {{{6, "C1"}, {8, "C95"}, {10, "3"}, {12, "12"}, {14, "1"}}, {}, {}},
     {},
     "CDF C1 C95;\n  F 3 12 1.\n"},
    {257, {{{6, "0.4"}, {10, "3"}, {12, "12"}, {14, "1"}}, {}, {}}, {}, "INVCDF 0.4;\n  F 3 12 1.\n"},
    {400, {{{6, "C2"}, {8, "C95"}, {10, "5"}, {12, "8"}}, {}, {}}, {}, "CDF C2 C95;\n  INTEGER 5 8.\n"},
    {401, {{{6, "0.4"}, {8, "C95"}, {10, "5"}, {12, "8"}}, {}, {}}, {}, "INVCDF 0.4 C95;\n  INTEGER 5 8.\n"},
    {402, {{{6, "C2"}, {8, "C95"}, {10, "5"}, {12, "8"}}, {}, {}}, {}, "PDF C2 C95;\n  INTEGER 5 8.\n"},
    {403,
     {{{6, "C2"}, {8, "C95"}, {10, "C91"}, {12, "C92"}}, {}, {}},
     {},
     "CDF C2 C95;\n  DISCRETE C91 C92.\n"},
    {404,
     {{{6, "0.4"}, {8, "C95"}, {10, "C91"}, {12, "C92"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  DISCRETE C91 C92.\n"},
    {405,
     {{{6, "C2"}, {8, "C95"}, {10, "C91"}, {12, "C92"}}, {}, {}},
     {},
     "PDF C2 C95;\n  DISCRETE C91 C92.\n"},
    {406,
     {{{6, "C2"}, {8, "C95"}, {10, "20"}, {12, "8"}, {14, "5"}}, {}, {}},
     {},
     "CDF C2 C95;\n  HYPERGEOMETRIC 20 8 5.\n"},
    {407,
     {{{6, "0.4"}, {8, "C95"}, {10, "20"}, {12, "8"}, {14, "5"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  HYPERGEOMETRIC 20 8 5.\n"},
    {408,
     {{{6, "C2"}, {8, "C95"}, {10, "20"}, {12, "8"}, {14, "5"}}, {}, {}},
     {},
     "PDF C2 C95;\n  HYPERGEOMETRIC 20 8 5.\n"},
    {409, {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}}, {}, "CDF C1 C95;\n  CAUCHY 1.5 2.\n"},
    {410,
     {{{6, "0.4"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  CAUCHY 1.5 2.\n"},
    {411, {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}}, {}, "PDF C1 C95;\n  CAUCHY 1.5 2.\n"},
    {412, {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}}, {}, "CDF C1 C95;\n  LAPLACE 1.5 2.\n"},
    {413,
     {{{6, "0.4"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  LAPLACE 1.5 2.\n"},
    {414, {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}}, {}, "PDF C1 C95;\n  LAPLACE 1.5 2.\n"},
    {415, {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}}, {}, "CDF C1 C95;\n  LOGISTIC 1.5 2.\n"},
    {416,
     {{{6, "0.4"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  LOGISTIC 1.5 2.\n"},
    {417, {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}}, {}, "PDF C1 C95;\n  LOGISTIC 1.5 2.\n"},
    {418,
     {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "CDF C1 C95;\n  EXTREMEVALUE 1.5 2.\n"},
    {419,
     {{{6, "0.4"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  EXTREMEVALUE 1.5 2.\n"},
    {420,
     {{{6, "C1"}, {8, "C95"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "PDF C1 C95;\n  EXTREMEVALUE 1.5 2.\n"},
    {421,
     {{{6, "C1"}, {8, "C95"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}, {}, {}},
     {},
     "CDF C1 C95;\n  LAMBDA 0.14 1.5 2.\n"},
    {422,
     {{{6, "0.4"}, {8, "C95"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}, {}, {}},
     {},
     "INVCDF 0.4 C95;\n  LAMBDA 0.14 1.5 2.\n"},
    {423,
     {{{6, "C1"}, {8, "C95"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}, {}, {}},
     {},
     "PDF C1 C95;\n  LAMBDA 0.14 1.5 2.\n"},
    {424,
     {{{6, "6"}, {8, "C96 C97"}, {10, "5"}, {12, "8"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  INTEGER 5 8.\n"},
    {425,
     {{{6, "6"}, {8, "C96 C97"}, {10, "C91"}, {12, "C92"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  DISCRETE C91 C92.\n"},
    {426,
     {{{6, "6"}, {8, "C96 C97"}, {10, "20"}, {12, "8"}, {14, "5"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  HYPERGEOMETRIC 20 8 5.\n"},
    {427,
     {{{6, "6"}, {8, "C96 C97"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  CAUCHY 1.5 2.\n"},
    {428,
     {{{6, "6"}, {8, "C96 C97"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  LAPLACE 1.5 2.\n"},
    {429,
     {{{6, "6"}, {8, "C96 C97"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  LOGISTIC 1.5 2.\n"},
    {430,
     {{{6, "6"}, {8, "C96 C97"}, {10, "1.5"}, {12, "2"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  EXTREMEVALUE 1.5 2.\n"},
    {431,
     {{{6, "6"}, {8, "C96 C97"}, {10, "0.14"}, {12, "1.5"}, {14, "2"}}, {}, {}},
     {},
     "RANDOM 6 C96 C97;\n  LAMBDA 0.14 1.5 2.\n"},
    {432, {{{6, "6"}, {8, "C96 C97"}, {10, "0.3"}}, {}, {}}, {}, "RANDOM 6 C96 C97;\n  BERNOULLI 0.3.\n"},
};

TEST_F(DataDialogEntryTest, Distributions) {
    // C91 values of a discrete distribution, C92 their probabilities.
    const double c92[] = {0.2, 0.5, 0.3};
    for (int row = 1; row <= 3; ++row) {
        mSetNumericCell(91, row, row);
        mSetNumericCell(92, row, c92[row - 1]);
    }
    runCases(kDistributionCases);
}

// Numbers and dates to text, dates to numbers: the number format, every date/time field.
const FullCase kTypeChangeCases[] = {
    // C98 dates and times made from C97's day numbers.
    {321, {{{6, "C97"}, {8, "C98"}}, {}, {}}, {}, "DATE C97 C98.\n"},
    {93,
     {{{6, "C1"}, {8, "C90"}}, {}, {}},
     {{9, {{{14, "8"}, {16, "6"}, {18, "3"}, {20, "2"}, {22, "none"}}, {}, {}}}},
     "TEXT C1 C90;\n  WIDTH 8;\n  SIGNIFICANT 3;\n  DECIMALS 2;\n  MAXWIDTH 6;\n  MISSING \"none\".\n"},
    {93,
     {{{6, "C98"}, {8, "C91"}}, {}, {}},
     {{10, {{}, {27, 28, 29, 30, 31, 32, 33, 34, 35}, {{26, 2}}}}},
     "TEXT C98 C91;\n  YEAR;\n  TWODIGIT;\n  MONTH;\n  QUARTER;\n  WEEK;\n  WKDAY;\n  DAY;\n  HOUR;\n  "
     "MINUTE;\n"
     "  SECOND;\n  HUNDREDTH.\n"},
    {322,
     {{{6, "C98"}, {8, "C92"}}, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {{9, 1}}},
     {},
     "NUMERIC C98 C92;\n  YEAR;\n  MONTH;\n  DAY;\n  HOUR;\n  MINUTE;\n  SECOND;\n  HUNDREDTH;\n  QUARTER;\n"
     "  WEEK;\n  WKDAY.\n"},
    {322,
     {{{6, "C98"}, {8, "C93"}}, {13}, {{9, 2}}},
     {},
     "NUMERIC C98 C93;\n  YEAR;\n  TWODIGIT;\n  QUARTER.\n"},
};

TEST_F(DataDialogEntryTest, ChangeDataType) {
    mSetNumericCell(97, 1, 45000.25);
    mSetNumericCell(97, 2, 45100.5);
    runCases(kTypeChangeCases);
    char text[32] = {};
    mGetAlphaCell(90, 1, 0, text, sizeof text);
    EXPECT_STREQ(text, "3.10");
    EXPECT_DOUBLE_EQ(mGetNumericCell(93, 1), 231);
}

// Probit analysis: the response's form, every distribution, the fit's controls, the natural
// response rate, the intervals, percents and stresses, every plot and every stored result.
const FullCase kProbitCases[] = {
    {313,
     {{{6, "C4"}, {8, "C1 C2"}, {12, "C2"}}, {}, {{10, 3}}},
     {{15, {{{23, "C2 2"}, {28, "30"}, {34, "1E-10 1E-12"}}, {}, {}}},
      {16, {{{39, "90"}}, {}, {}}},
      {18, {{}, {}, {{56, 2}}}},
      {19, {{}, {61, 62, 63}, {}}}},
     "PROBIT C4 = C1 C2;\n  FACTORS C2;\n  REFERENCE C2 2;\n  LOGIT;\n  ITERATIONS 30;\n"
     "  TOLERANCE 1E-10 1E-12;\n  CONFIDENCE 90;\n  BRIEF 1;\n  LOGLIKELIHOOD 'LOGL1';\n"
     "  COEFFICIENTS 'COEF1';\n  SECOEFFICIENTS 'SECO1'.\n"},
    {313,
     {{{6, "C4"}, {8, "C1"}, {14, "C2"}}, {}, {}},
     {{15, {{{30, "C94"}}, {}, {}}}},
     "PROBIT C4 = C1;\n  FREQUENCY C2;\n  NORMIT;\n  STARTING C94.\n"},
    {313,
     {{{6, "C95 C96"}, {8, "C97"}}, {}, {{9, 1}, {10, 5}}},
     {},
     "PROBIT C95 C96 = C97;\n  ST;\n  WEIBULL.\n"},
    {313,
     {{{6, "C95 C96"}, {8, "C97"}}, {}, {{9, 2}, {10, 4}}},
     {},
     "PROBIT C95 C96 = C97;\n  SF;\n  LLOGISTIC.\n"},
    {313,
     {{{6, "C95 C96"}, {8, "C97"}}, {}, {{9, 3}, {10, 2}}},
     {},
     "PROBIT C95 C96 = C97;\n  FT;\n  LGNT.\n"},
    {313,
     {{{6, "C95 C96"}, {8, "C97"}}, {}, {{9, 1}, {10, 6}}},
     {},
     "PROBIT C95 C96 = C97;\n  ST;\n  EXTV.\n"},
    // Every box filled: the natural response rate estimated from a starting rate, the limits by
    // the normal approximation, stored percentiles and survival probabilities at two stresses.
    {313,
     {{{6, "C95 C96"}, {8, "C97"}}, {}, {{9, 1}, {10, 1}}},
     {{15, {{{25, "0.05"}, {28, "50"}, {32, "1E-5 1E-5"}, {34, "1E-10 1E-12"}}, {26, 35}, {}}},
      {16, {{{39, "90"}, {42, "5 95"}, {44, "2 3"}}, {40}, {}}},
      {17, {{}, {47, 48, 49, 50, 51, 52, 53}, {}}},
      {18, {{{58, "3"}}, {}, {{56, 4}}}},
      {19,
       {{{65, "M1"},
         {67, "C40 C41"},
         {69, "C42"},
         {71, "C43"},
         {73, "C44"},
         {75, "C45"},
         {77, "C46 C47"},
         {79, "C48"},
         {81, "C49"},
         {83, "C50 C51"},
         {85, "C52"},
         {87, "K1"},
         {89, "K2"}},
        {61, 62, 63},
        {}}}},
     "PROBIT C95 C96 = C97;\n  ST;\n  LGNE;\n  SETC 0.05;\n  OPTC;\n  ITERATIONS 50;\n"
     "  CTOLERANCE 1E-5 1E-5;\n  TOLERANCE 1E-10 1E-12;\n  STEP;\n  CONFIDENCE 90;\n"
     "  NAPPROXIMATION;\n  PTIL 5 95;\n  STRESS 2 3;\n  SURVIVAL C49;\n  CLSURVIVAL C50 C51;\n"
     "  SSTRESS C52;\n  HOSMER 3;\n  BRIEF 3;\n  PPLOT;\n  SPLOT;\n  CPLOT;\n  CI;\n  PPEARSON;\n"
     "  PDEVIANCE;\n  PRTG;\n  LOGLIKELIHOOD 'LOGL2';\n  COEFFICIENTS 'COEF2';\n"
     "  SECOEFFICIENTS 'SECO2';\n  VCCO M1;\n  EPROBABILITY C40 C41;\n  PRESIDUALS C42;\n"
     "  DRESIDUALS C43;\n  PERCENTILES C44;\n  SEPERCENTILES C45;\n  CLPERCENTILES C46 C47;\n"
     "  PPERCENTS C48;\n  NATRESPONSE K1;\n  SENATRESPONSE K2.\n"},
    // Survival probabilities are stored only with the stresses they are for.
    {313,
     {{{6, "C95 C96"}, {8, "C97"}}, {}, {{9, 1}}},
     {{19, {{{81, "C49"}, {87, "K1"}}, {}, {}}}},
     "PROBIT C95 C96 = C97;\n  ST;\n  NORMIT;\n  NATRESPONSE K1.\n"},
};

TEST_F(DataDialogEntryTest, ProbitAnalysis) {
    // Starting values (C94); units responding (C95) of those tested (C96) at five doses (C97).
    mSetNumericCell(94, 1, 0.1);
    mSetNumericCell(94, 2, 0.1);
    const double responded[] = {1, 3, 5, 8, 9};
    for (int row = 1; row <= 5; ++row) {
        mSetNumericCell(95, row, responded[row - 1]);
        mSetNumericCell(96, row, 10);
        mSetNumericCell(97, row, row);
    }
    runCases(kProbitCases);
    // The full case's stresses, its percents (the given ones first) and survival probabilities
    // inside their limits; the natural response rate was estimated, so it has a standard error.
    EXPECT_DOUBLE_EQ(mGetNumericCell(52, 1), 2.0);
    EXPECT_DOUBLE_EQ(mGetNumericCell(52, 2), 3.0);
    EXPECT_DOUBLE_EQ(mGetNumericCell(48, 1), 5.0);
    EXPECT_DOUBLE_EQ(mGetNumericCell(48, 2), 95.0);
    for (INT4 row = 1; row <= 2; ++row) {
        EXPECT_LT(mGetNumericCell(50, row), mGetNumericCell(49, row)) << row;
        EXPECT_GT(mGetNumericCell(51, row), mGetNumericCell(49, row)) << row;
    }
    double se = 0.0;
    mGetConstantByRef(2, se);
    EXPECT_GT(se, 0.0);
}

// Rank regression: the scores, the estimate of tau, the fit's controls, the tests, the results
// and every stored column.
const FullCase kRankRegressionCases[] = {
    {312,
     {{{6, "C1"}, {8, "C3 C7"}, {12, "C40"}, {14, "C41"}, {16, "C42"}}, {}, {}},
     {{18,
       {{{24, "0.1"}, {30, "1.96"}, {34, "40 5 2"}, {36, "1E-6 1E-6"}, {38, "C94"}, {40, "M1"}}, {41}, {}}},
      {19, {{}, {48}, {{45, 1}, {47, 3}}}},
      {20, {{{52, "C43"}, {54, "C44"}, {56, "C45"}}, {}, {}}}},
     "RREG C1 2 C3 C7;\n  WILCOXON;\n  WINSOR 0.1;\n  PSEUDO C43;\n  RESIDUALS C40;\n  COEFFICIENTS C42;\n"
     "  FITS C41;\n  SEFITS C44;\n  SECOEFFICIENTS C45;\n  HYPOTHESIS M1;\n  ITERATIONS 40 5 2;\n"
     "  TOLERANCE 1E-6 1E-6;\n  LEHMANN 1.96;\n  STARTING C94;\n  STEP 1;\n  QFORM;\n  NOEQUATION;\n"
     "  DATA 2.\n"},
    // The window estimate: the normal quantile's box is off.
    {312,
     {{{6, "C1"}, {8, "C3"}}, {}, {{17, 1}}},
     {{18, {{{30, "1.96"}, {32, "3.5"}}, {28}, {}}}},
     "RREG C1 1 C3;\n  NORMAL;\n  WINDOW 3.5.\n"},
};

TEST_F(DataDialogEntryTest, RankRegression) {
    // Starting coefficients (C94); M1 tests the second predictor's coefficient.
    const double start[] = {1, 0.5, 0.2};
    for (int row = 1; row <= 3; ++row)
        mSetNumericCell(94, row, start[row - 1]);
    mAllocateMatrix(1, 1, 2, 0);
    mSetNumericMatrixCell(1, 1, 1, 0);
    mSetNumericMatrixCell(1, 1, 2, 1);
    runCases(kRankRegressionCases);
}

// Small dialogs of Calc, Manip and the two-sample tests, every field of each.
const FullCase kSmallCases[] = {
    {68,
     {{{6, "C1 C3"}, {8, "C50 C51"}, {17, "2 1"}, {19, "4"}}, {14}, {}},
     {},
     "CENTER C1 C3 C50 C51;\n  LOCATION 2 1;\n  SCALE 4.\n"},
    {68, {{{6, "C1"}, {8, "C52"}}, {12}, {}}, {}, "CENTER C1 C52;\n  LOCATION.\n"},
    {68, {{{6, "C1"}, {8, "C53"}}, {13}, {}}, {}, "CENTER C1 C53;\n  SCALE.\n"},
    // The values' boxes are off with the range: what they hold is not written.
    {68,
     {{{6, "C1"}, {8, "C54"}, {17, "2"}, {21, "0 10"}}, {15}, {}},
     {},
     "CENTER C1 C54;\n  MINMAX 0 10.\n"},
    {68, {{{6, "C1"}, {8, "C55"}}, {}, {}}, {}, "CENTER C1 C55.\n"},
    {330, {{{6, "C1"}, {8, "C3"}}, {}, {{11, 2}}}, {}, "VTWO C1 C3;\n  ALTERNATIVE 1.\n"},
    {330, {{{6, "C1"}, {8, "C4"}, {10, "90"}}, {12}, {}}, {}, "VTWO C1 C4;\n  STACKED;\n  CONFIDENCE 90.\n"},
    {331,
     {{{6, "C1"}, {8, "C3"}, {11, "C56 C57 C58"}}, {}, {{9, 1}}},
     {},
     "KSTWO C1 C3;\n  ALTERNATIVE -1;\n  ECDF C56 C57 C58.\n"},
    {89, {{{6, "5"}, {8, "C1"}, {10, "C59"}}, {11}, {}}, {}, "SAMPLE 5 C1 C59;\n  REPLACE.\n"},
    {88, {{{6, "C1"}, {8, "C60"}, {10, "1:3"}}, {}, {}}, {}, "COPY C1 C60;\n  USE 1:3.\n"},
    {88, {{{6, "C1"}, {8, "C61"}, {12, "C2 = 1"}}, {}, {}}, {}, "COPY C1 C61;\n  OMIT C2 = 1.\n"},
};

TEST_F(DataDialogEntryTest, SmallDialogs) {
    runCases(kSmallCases);
    EXPECT_DOUBLE_EQ(mGetNumericCell(50, 1), (3.1 - 2) / 4);
    EXPECT_DOUBLE_EQ(mGetNumericCell(54, 1), 0);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 60), 3);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 61), 8);
}

// Stacking, unstacking and splitting, into the worksheet or new ones.
const FullCase kWorksheetCases[] = {
    {72, {{{6, "C1 C3"}, {8, "C62"}, {10, "C63"}}, {}, {}}, {}, "STACK C1 C3 C62;\n  SUBSCRIPTS C63.\n"},
    {87,
     {{{6, "C1"}, {8, "C64 C65 C66"}, {10, "C2"}}, {}, {}},
     {},
     "UNSTACK C1 C64 C65 C66;\n  SUBSCRIPTS C2.\n"},
    // After the last column: the columns' box is off.
    {87,
     {{{6, "C3"}, {8, "C70"}, {10, "C4"}}, {11, 14}, {}},
     {},
     "UNSTACK C3;\n  SUBSCRIPTS C4;\n  VARNAMES;\n  AFTER.\n"},
};
const FullCase kNewWorksheetCases[] = {
    {72, {{{6, "C1 C3"}, {15, "Stacked"}}, {13}, {}}, {}, "STACK C1 C3;\n  NEW;\n  NAME \"Stacked\".\n"},
    {87,
     {{{6, "C1"}, {10, "C2"}, {17, "Unstacked"}}, {15}, {}},
     {},
     "UNSTACK C1;\n  SUBSCRIPTS C2;\n  NEW;\n  NAME \"Unstacked\".\n"},
    {339,
     {{{6, "C4"}, {8, "C1 C3"}}, {9, 12, 13}, {}},
     {},
     "SPLIT;\n  BY C4;\n  COLUMNS C1 C3;\n  NOMATRICES;\n  NOCONSTANTS;\n  MISSINGS.\n"},
    {339, {{{6, "C2"}, {11, "M1"}}, {}, {}}, {}, "SPLIT;\n  BY C2;\n  MATRICES M1.\n"},
};

TEST_F(DataDialogEntryTest, StackUnstackAndSplit) {
    runCases(kWorksheetCases);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 62), 24);
    EXPECT_DOUBLE_EQ(mGetNumericCell(63, 24), 2);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 66), 4);
    // After the last column in use (C66), not in C70.
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 67), 6);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 68), 6);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 70), 0);
}

// Each case starts from the fixture's worksheet: the one before made another one current.
TEST_F(DataDialogEntryTest, StackUnstackAndSplitIntoNewWorksheets) {
    for (const FullCase& c : kNewWorksheetCases) {
        TearDown();
        SetUp();
        mAllocateMatrix(1, 2, 2, 0);
        const FullCase one[] = {c};
        runCases(one);
    }
}

// Recording the session in a file: its options.
const FullCase kRecordCases[] = {
    {323,
     {{{6, "krecord.lis"}, {10, "80"}, {12, "60"}}, {7, 8}, {}},
     {},
     "OUTFILE \"krecord.lis\";\n  NOTERM;\n  OW 80;\n  OH 60;\n  NOECHO.\n"},
    {324, {}, {}, "NOOUTFILE.\n"},
};

TEST_F(DataDialogEntryTest, RecordingTheSession) {
    runCases(kRecordCases);
    EXPECT_TRUE(std::filesystem::exists("krecord.lis"));
    std::error_code ignored;
    std::filesystem::remove("krecord.lis", ignored);
}

// The exploratory displays: rootogram, coded table, condensed plot.
const FullCase kExploratoryCases[] = {
    {307,
     {{{6, "C1"}, {8, "C99"}, {12, "6"}, {14, "2"}}, {}, {}},
     {{15, {{{25, "C74"}, {18, "C71"}, {20, "C72"}, {22, "C73"}}, {}, {}}}},
     "ROOTOGRAM C1 C99;\n  BOUNDARIES C74;\n  DRRS C71;\n  FITTED C72;\n  COUNTS C73;\n  MEAN 6;\n  STDEV "
     "2.\n"},
    {307, {{{10, "C98 C99"}}, {}, {}}, {}, "ROOTOGRAM;\n  FREQUENCIES C98 C99.\n"},
    {308, {{{6, "C1"}, {8, "C2"}, {10, "C4"}}, {}, {{11, 1}}}, {}, "CTABLE C1 C2 C4;\n  MAXIMUM.\n"},
    {308, {{{6, "C1"}, {8, "C2"}, {10, "C4"}}, {}, {{11, 2}}}, {}, "CTABLE C1 C2 C4;\n  MINIMUM.\n"},
    {308, {{{6, "C1"}, {8, "C2"}, {10, "C4"}}, {}, {}}, {}, "CTABLE C1 C2 C4;\n  EXTREME.\n"},
    {309,
     {{{6, "C1"}, {8, "C3"}, {10, "12"}, {12, "5"}, {14, "0 8"}, {16, "0 10"}}, {}, {}},
     {},
     "CPLOT C1 C3;\n  LINES 12;\n  CHARACTERS 5;\n  XBOUNDS 0 8;\n  YBOUNDS 0 10.\n"},
};

TEST_F(DataDialogEntryTest, ExploratoryDisplays) {
    // Boundaries of five bins (C99) and the counts of six (C98).
    const double counts[] = {1, 3, 5, 2, 1, 0};
    for (int row = 1; row <= 6; ++row)
        mSetNumericCell(98, row, counts[row - 1]);
    for (int row = 1; row <= 5; ++row)
        mSetNumericCell(99, row, 2 * row);
    runCases(kExploratoryCases);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 74), 5);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 73), 6);
}

// Transposing a matrix, or columns into the worksheet or a new one.
const FullCase kTransposeCases[] = {
    {315, {{{6, "M1"}, {8, "M2"}}, {}, {}}, {}, "TRANSPOSE M1 M2.\n"},
    {315,
     {{{6, "C80 C81"}}, {}, {}},
     {{9, {{{14, "C83 C84 C85"}, {16, "C82"}, {18, "C86"}}, {}, {}}}},
     "TRANSPOSE C80 C81;\n  VARNAMES C82;\n  STORE C83 C84 C85;\n  LABELS C86.\n"},
    {315,
     {{{6, "C80 C81"}}, {}, {}},
     {{9, {{{18, "C87"}}, {19}, {}}}},
     "TRANSPOSE C80 C81;\n  LABELS C87;\n  AFTER.\n"},
    {315,
     {{{6, "C80 C81"}}, {}, {}},
     {{9, {{{22, "Turned"}}, {20}, {}}}},
     "TRANSPOSE C80 C81;\n  NEW;\n  NAME \"Turned\".\n"},
};

TEST_F(DataDialogEntryTest, Transpose) {
    // M1 a 2 x 3 matrix; C80, C81 three rows each; C82 the names of the new columns.
    mAllocateMatrix(1, 2, 3, 0);
    mAllocateAlphaColumn(82, 3, 4);
    for (INT4 row = 1; row <= 3; ++row) {
        mSetNumericCell(80, row, row);
        mSetNumericCell(81, row, row + 3);
        mSetAlphaCell(82, row, std::string(1, static_cast<char>('a' + row - 1)).c_str());
    }
    runCases(kTransposeCases);
}

} // namespace
