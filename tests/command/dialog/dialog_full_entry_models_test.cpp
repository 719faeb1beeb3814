// The dialogs of basic statistics, regression, analysis of variance, nonparametrics and ARIMA
// filled in every field, their sub-dialogs' too: the command text OK queues is the one a user
// would type for the same choices, and it runs at the session prompt without an error.
#include "full_entry_fixture.h"

namespace {

using ksxtest::FullCase;

// The shared worksheet, C7 a column of positive weights, C8 starting
// values, C9 a column of two values and C10 blocks.
class DialogFullEntryModelsTest : public ksxtest::DialogFullEntryTest {
public:
    void SetUp() override {
        DialogFullEntryTest::SetUp();
        const double c7[] = {1, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1};
        for (int row = 1; row <= 12; ++row)
            mSetNumericCell(7, row, c7[row - 1]);
        // C8 starting values of a logistic fit with four coefficients.
        for (int row = 1; row <= 4; ++row)
            mSetNumericCell(8, row, 0.0);
        // C9 two values, events and non-events beside the subscripts of C4.
        const double c9[] = {1, 1, 2, 1, 2, 2, 1, 2, 2, 1, 1, 2};
        for (int row = 1; row <= 12; ++row)
            mSetNumericCell(9, row, c9[row - 1]);
        // C10 blocks of one row for each level of C2.
        for (int row = 1; row <= 12; ++row)
            mSetNumericCell(10, row, (row - 1) % 4 + 1);
    }
};

const FullCase kModelCases[] = {
    // The tests of means: leading constants, options and the graphs of the data.
    {6,
     {{{6, "5"}, {8, "1.5"}, {10, "C1 C3"}}, {}, {}},
     {{11, {{}, {}, {{15, 2}}}}, {12, {{}, {20, 21, 22}, {}}}},
     "ZTEST 5 1.5 C1 C3;\n  ALTERNATIVE 1;\n  GHIST;\n  GDOTPLOT;\n  GBOXPLOT.\n"},
    {7,
     {{{6, "5"}, {8, "C1"}}, {}, {}},
     {{9, {{}, {}, {{13, 1}}}}, {10, {{}, {18, 19, 20}, {}}}},
     "TTEST 5 C1;\n  ALTERNATIVE -1;\n  GHIST;\n  GDOTPLOT;\n  GBOXPLOT.\n"},
    {8,
     {{{6, "90"}, {8, "C1"}}, {}, {}},
     {{9, {{}, {}, {{13, 2}}}}, {10, {{}, {18, 19, 20}, {}}}},
     "TINTERVAL 90 C1;\n  ALTERNATIVE 1;\n  GHIST;\n  GDOTPLOT;\n  GBOXPLOT.\n"},
    {9,
     {{{6, "90"}, {8, "C1"}, {10, "C3"}}, {}, {}},
     {{11, {{{18, "0.5"}}, {16}, {{15, 1}}}}, {12, {{}, {23, 24}, {}}}},
     "TWOSAMPLE 90 C1 C3;\n  ALTERNATIVE -1;\n  POOLED;\n  TEST 0.5;\n  GDOTPLOT;\n  GBOXPLOT.\n"},
    {10,
     {{{6, "90"}, {8, "C1"}, {10, "C4"}}, {}, {}},
     {{11, {{{18, "1"}}, {16}, {{15, 2}}}}, {12, {{}, {23, 24, 25}, {}}}},
     "TWOT 90 C1 C4;\n  ALTERNATIVE 1;\n  POOLED;\n  TEST 1;\n  GHIST;\n  GDOTPLOT;\n  GBOXPLOT.\n"},
    {11,
     {{{6, "C1"}, {8, "C3"}}, {}, {}},
     {{9, {{{13, "90"}, {15, "1"}}, {}, {{17, 2}}}}, {10, {{}, {22, 23, 24}, {}}}},
     "PAIRED C1 C3;\n  CONFIDENCE 90;\n  TEST 1;\n  ALTERNATIVE 1;\n  GHIST;\n  GDOTPLOT;\n"
     "  GBOXPLOT.\n"},
    // Proportions: raw data in columns, stacked, or summarized counts.
    {12,
     {{{8, "C4"}}, {}, {}},
     {{14, {{{18, "90"}, {20, "0.4"}}, {23, 24}, {{22, 2}}}}},
     "PONE C4;\n  CONFIDENCE 90;\n  TEST 0.4;\n  ALTERNATIVE 1;\n  USEZ;\n  REVERSE.\n"},
    // Only the chosen form's fields are written.
    {12, {{{8, "C4"}, {10, "20"}, {12, "7 9"}}, {7}, {}}, {}, "PONE 20 7 9.\n"},
    {13,
     {{{9, "C4 C9"}}, {}, {}},
     {{19, {{{23, "90"}, {25, "0.1"}}, {28, 29}, {{27, 1}}}}},
     "PTWO C4 C9;\n  CONFIDENCE 90;\n  TEST 0.1;\n  ALTERNATIVE -1;\n  POOLED;\n  REVERSE.\n"},
    {13, {{{9, "C4 C9"}, {11, "C9"}, {13, "C4"}}, {7}, {}}, {}, "PTWO C9 C4;\n  STACKED.\n"},
    {13, {{{15, "50 20"}, {17, "60 30"}}, {8}, {}}, {}, "PTWO 50 20 60 30.\n"},
    {14, {{{6, "C1 C3"}}, {7}, {}}, {}, "CORRELATION C1 C3;\n  NOPVALUES.\n"},
    {14, {{{6, "C1 C3 C4"}}, {8}, {}}, {}, "CORRELATION C1 C3 C4 'CORR1'.\n"},
    // General linear model: two responses, every option, comparison and storage.
    {23,
     {{{6, "C1 C3"}, {8, "C2 C4 C2*C4"}}, {}, {}},
     {{14, {{{38, "C7"}, {41, "0.00001"}, {43, "C4 / C2*C4"}}, {44}, {{39, 1}}}},
      {16, {{{73, "C2 C4"}}, {}, {{71, 4}}}},
      {9, {{{30, "C2 C4"}}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32}, {}}},
      {17, {{{84, "C7"}, {82, "C3"}}, {77, 78, 79, 80}, {{76, 1}}}},
      {18, {{{88, "C2"}}, {89, 90, 91}, {}}},
      {15,
       {{{48, "C2"}, {55, "90"}, {57, "C4"}, {64, "99"}, {68, "2"}},
        {50, 51, 52, 53, 59, 60, 61, 62},
        {{66, 2}}}}},
     "GLM C1 C3 = C2 C4 C2*C4;\n  WEIGHTS C7;\n  SSQUARES 1;\n  TOLERANCE 0.00001;\n"
     "  TEST C4 / C2*C4;\n  EMS;\n  BRIEF 3;\n  MEANS C2 C4;\n  RESIDUALS 'RESI1'-'RESI2';\n"
     "  FITS 'FITS1'-'FITS2';\n  SRESIDUALS 'SRES1'-'SRES2';\n  TRESIDUALS 'TRES1'-'TRES2';\n"
     "  COOKD 'COOK1'-'COOK2';\n  DFITS 'DFIT1'-'DFIT2';\n  HI 'HI1';\n"
     "  COEFFICIENTS 'COEF1'-'COEF2';\n  XMATRIX 'XMAT1';\n  INTERACT C2 C4;\n"
     "  SMEANS 'SMEA1'-'SMEA2';\n  SSTDEV 'SSTD1'-'SSTD2';\n  RTYPE 2;\n  GHISTOGRAM;\n  GNORMAL;\n"
     "  GFITS;\n  GORDER C7;\n  GVARIABLES C3;\n  MANOVA C2;\n  SSCP;\n  EIGEN;\n  PARTIAL;\n"
     "  PAIRWISE C2;\n    TUKEY;\n    BONFERRONI;\n    SIDAK;\n    NOTESTS;\n    NOCI;\n"
     "    CONFIDENCE 90;\n  CONTROL C4;\n    DUNNETT;\n    BONFERRONI;\n    SIDAK;\n    NOTESTS;\n"
     "    NOCI;\n    CONFIDENCE 99;\n    ALTERNATIVE 1;\n    LEVELS 2.\n"},
    // The covariates come right after the model, as the command wants them first.
    {23,
     {{{6, "C1"}, {8, "C2"}, {11, "C3"}, {13, "C2"}}, {}, {}},
     {{9, {{}, {20, 21, 22, 23, 24, 25, 26}, {}}}, {18, {{}, {92}, {}}}},
     "GLM C1 = C2;\n  COVARIATES C3;\n  RANDOM C2;\n  RESIDUALS 'RESI3';\n  FITS 'FITS3';\n"
     "  SRESIDUALS 'SRES3';\n  TRESIDUALS 'TRES3';\n  COOKD 'COOK3';\n  DFITS 'DFIT3';\n  HI 'HI3';\n"
     "  NOUNIVARIATE.\n"},
    {22,
     {{{6, "C1"}, {8, "C2 C4 C2*C4"}, {11, "C4"}}, {}, {}},
     {{12, {{{26, "C2 / C2*C4"}}, {23, 24}, {}}},
      {13, {{{30, "C2 C4"}}, {}, {}}},
      {9, {{}, {17, 18}, {}}},
      {14, {{{46, "C3"}}, {41, 42, 43, 44}, {}}}},
     "ANOVA C1 = C2 C4 C2*C4;\n  RANDOM C4;\n  RESTRICT;\n  EMS;\n  TEST C2 / C2*C4;\n  MEANS C2 C4;\n"
     "  RESIDUALS 'RESI4';\n  FITS 'FITS4';\n  GHISTOGRAM;\n  GNORMAL;\n  GFITS;\n  GORDER;\n"
     "  GVARIABLES C3.\n"},
    {22,
     {{{6, "C1 C3"}, {8, "C2 C4"}}, {}, {}},
     {{15, {{{34, "C2"}}, {35, 36, 37, 38}, {}}}},
     "ANOVA C1 C3 = C2 C4;\n  MANOVA C2;\n  SSCP;\n  EIGEN;\n  PARTIAL;\n  NOUNIVARIATE.\n"},
    {21,
     {{{6, "C1"}, {8, "C2"}, {10, "C4"}}, {}, {}},
     {{11, {{{17, "C2 C4"}}, {15}, {}}},
      {12, {{{32, "C3"}}, {27, 28, 29, 30}, {}}},
      {13, {{}, {21, 22}, {}}}},
     "TWOWAY C1 C2 C4 'RESI5' 'FITS5';\n  ADDITIVE;\n  MEANS C2 C4;\n  GHISTOGRAM;\n  GNORMAL;\n"
     "  GFITS;\n  GORDER;\n  GVARIABLES C3.\n"},
    {18,
     {{{6, "C4"}, {8, "C1 C2"}, {10, "C7"}, {12, "C2"}}, {}, {}},
     {{16,
       {{{24, "C2 1"}, {26, "C8"}, {28, "30"}, {30, "0.0001 0.0001"}, {32, "0.00001"}, {34, "3"}},
        {35},
        {{22, 1}}}},
      {17, {{{41, "0.2"}}, {}, {{38, 3}, {39, 3}}}},
      {18, {{}, {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58}, {}}},
      {19, {{}, {61, 62, 63, 64, 65, 66, 67, 68}, {}}}},
     "BLOG C4 = C1 C2;\n  FREQUENCY C7;\n  FACTORS C2;\n  NORMIT;\n  REFERENCE C2 1;\n  STARTING C8;\n"
     "  ITERATIONS 30;\n  CTOLERANCE 0.0001 0.0001;\n  TOLERANCE 0.00001;\n  HOSMER 3;\n  STEP;\n"
     "  BRIEF 2;\n  LRBACKWARD 0.2;\n  COEFFICIENTS 'COEF4';\n  SECOEFFICIENTS 'SECO4';\n"
     "  EPROBABILITY 'EPRO4';\n  XPWX 'XPWX4';\n  LOGLIKELIHOOD 'LOGL4';\n  PRESIDUALS 'PRES4';\n"
     "  SPRESIDUALS 'SPRE4';\n  DRESIDUALS 'DRES4';\n  HI 'HI4';\n  DCHISQUARE 'DCHI4';\n"
     "  DDEVIANCE 'DDEV4';\n  DBETA 'DBET4';\n  DSBETA 'DSBE4';\n  NTRIALS 'NTRI4';\n"
     "  NOCCUR 'NOCC4';\n  GPDC;\n  GPDD;\n  GPDS;\n  GPDB;\n  GHDC;\n  GHDD;\n  GHDS;\n  GHDB.\n"},
    {18,
     {{{6, "C4"}, {8, "C1 C3"}}, {}, {}},
     {{16, {{}, {}, {{22, 2}}}}, {17, {{{41, "0.1 0.15"}}, {}, {{39, 4}}}}},
     "BLOG C4 = C1 C3;\n  GOMPIT;\n  LRSTEPWISE 0.1 0.15.\n"},
    {18,
     {{{6, "C4"}, {8, "C1"}}, {}, {}},
     {{17, {{{41, "0.25"}}, {}, {{39, 2}}}}},
     "BLOG C4 = C1;\n  LRFORWARD 0.25.\n"},
    {18, {{{6, "C4"}, {8, "C1 C3"}}, {}, {}}, {{17, {{}, {}, {{39, 1}}}}}, "BLOG C4 = C1 C3;\n  LRTEST.\n"},
    // Two response columns: what they hold follows the model; without the second nothing is said.
    {18, {{{6, "C4"}, {14, "C9"}, {8, "C1"}}, {}, {{15, 1}}}, {}, "BLOG C4 C9 = C1;\n  SF.\n"},
    {18, {{{6, "C4"}, {8, "C1"}}, {}, {{15, 2}}}, {}, "BLOG C4 = C1.\n"},
    // ARIMA: a seasonal model, its forecasts stored, every graph and the storage of the fit.
    {39,
     {{{6, "1"}, {8, "0"}, {10, "0"}, {12, "C1"}, {15, "1 0 0 4"}}, {13}, {}},
     {{16, {{{24, "C8"}}, {}, {{22, 1}, {25, 3}}}},
      {17, {{{30, "10"}, {32, "3"}, {34, "C11 C12 C13"}}, {28}, {}}},
      {18, {{{45, "C3"}}, {37, 38, 39, 40, 41, 42, 43}, {}}},
      {19, {{}, {47, 48, 49}, {}}}},
     "ARIMA 1 0 0 1 0 0 4 C1 'RESI6' 'FITS6' 'COEF6';\n  CONSTANT;\n  STARTING C8;\n"
     "  FORECAST 10 3 C11 C12 C13;\n  GSERIES;\n  GACF;\n  GPACF;\n  GHISTOGRAM;\n  GNORMAL;\n"
     "  GFITS;\n  GORDER;\n  GVARIABLES C3;\n  BRIEF 2.\n"},
    // Without the seasonal check its orders are not written, nor the origin without forecasts.
    {39,
     {{{6, "0"}, {8, "1"}, {10, "1"}, {12, "C1"}, {15, "1 0 0 4"}}, {}, {}},
     {{16, {{}, {}, {{22, 2}}}}, {17, {{{30, "10"}}, {}, {}}}},
     "ARIMA 0 1 1 C1;\n  NOCONSTANT.\n"},
    {39,
     {{{6, "0"}, {8, "1"}, {10, "1"}, {12, "C1"}}, {}, {}},
     {{17, {{{32, "2"}}, {28}, {}}}},
     "ARIMA 0 1 1 C1;\n  FORECAST 2.\n"},
    // Best subsets, resistant line, median polish, Mood's median test and Friedman.
    {17,
     {{{6, "C1"}, {8, "C3 C4 C7"}, {10, "C3"}}, {}, {}},
     {{11, {{{15, "3"}, {17, "1 2"}}, {19}, {{18, 2}}}}},
     "BREG C1 C3 C4 C7;\n  INCLUDE C3;\n  BEST 3;\n  NVARS 1 2;\n  NOCONSTANT;\n  NOWARN.\n"},
    {17, {{{6, "C1"}, {8, "C3 C4"}}, {}, {}}, {{11, {{}, {}, {{18, 1}}}}}, "BREG C1 C3 C4;\n  CONSTANT.\n"},
    {19,
     {{{6, "C1"}, {8, "C3"}}, {}, {}},
     {{9, {{{14, "20"}}, {}, {{15, 2}}}}, {10, {{}, {17, 18, 19}, {}}}},
     "RLINE C1 C3 'RESI7' 'FITS7' 'COEF7';\n  MAXITER 20;\n  BRIEF 1.\n"},
    {24,
     {{{6, "C1"}, {8, "C2"}, {10, "C4"}}, {}, {}},
     {{11, {{{17, "6"}}, {}, {{15, 1}}}}, {12, {{{23, "K1 C30 C31"}}, {19, 20, 21}, {}}}},
     "MPOLISH C1 C2 C4 'RESI8' 'FITS8';\n  COLUMNS;\n  ITERATIONS 6;\n  EFFECTS K1 C30 C31;\n"
     "  COMPARISON 'COMP8'.\n"},
    {31,
     {{{6, "C1"}, {8, "C2"}}, {}, {}},
     {{9, {{{15, "0.2"}, {18, "0.15"}, {21, "0.1"}, {23, "1"}}, {13, 16, 19}, {}}},
      {10, {{{28, "C32 C33 C34 C35 C36 C37 C38"}}, {25, 26}, {}}}},
     "MOOD C1 C2 'RESI9' 'FITS9';\n  PAIRWISE 0.2;\n  LAYERS 0.15;\n  CONTROL 0.1 1;\n"
     "  CELL C32 C33 C34 C35 C36 C37 C38.\n"},
    // Without their check boxes the error rates and the control level are not written.
    {31,
     {{{6, "C1"}, {8, "C2"}}, {}, {}},
     {{9, {{{15, "0.2"}, {23, "1"}}, {19}, {}}}},
     "MOOD C1 C2;\n  CONTROL 1.\n"},
    {32,
     {{{6, "C1"}, {8, "C2"}, {10, "C10"}}, {}, {}},
     {{11, {{}, {}, {{15, 2}}}}, {12, {{}, {17, 18}, {}}}},
     "FRIEDMAN C1 C2 C10 'RESI10' 'FITS10';\n  DECREASING.\n"},
    {15, {{{6, "C1 C3"}}, {7}, {}}, {}, "COVARIANCE C1 C3 'COVA1'.\n"},
    // The comparisons' default methods: Tukey for pairs, Dunnett against the control.
    {23,
     {{{6, "C1"}, {8, "C2 C4"}}, {}, {}},
     {{15, {{{48, "C2"}, {57, "C4"}}, {}, {}}}},
     "GLM C1 = C2 C4;\n  PAIRWISE C2;\n    TUKEY;\n  CONTROL C4;\n    DUNNETT.\n"},
    {23, {{{6, "C1"}, {8, "C2 C4"}}, {}, {}}, {}, "GLM C1 = C2 C4.\n"},
    // A blank test value or lag is the command's default, written as nothing.
    {6, {{{8, "2"}, {10, "C1"}}, {}, {}}, {}, "ZTEST 2 C1.\n"},
    {7, {{{8, "C1"}}, {}, {}}, {}, "TTEST C1.\n"},
    {25, {{{8, "C1"}}, {}, {}}, {}, "STEST C1.\n"},
    {27, {{{8, "C1"}}, {}, {}}, {}, "WTEST C1.\n"},
    {37, {{{8, "C1"}, {10, "C20"}}, {}, {}}, {}, "DIFFERENCES C1 C20.\n"},
    {38, {{{8, "C1"}, {10, "C21"}}, {}, {}}, {}, "LAG C1 C21.\n"},
};

TEST_F(DialogFullEntryModelsTest, EveryFieldWritesWhatAUserWouldType) {
    runCases(kModelCases);
}

} // namespace
