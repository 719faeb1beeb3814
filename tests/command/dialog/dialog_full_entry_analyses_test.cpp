// The analysis dialogs of the Stat menu (tables, multivariate methods, regression models, life data,
// control charts) filled in every field of their sub-dialogs: the command text OK queues is the one
// a user would type for the same choices, and it runs without an error.
#include "full_entry_fixture.h"

namespace {

using ksxtest::FullCase;

// The shared worksheet with what the analyses need besides: C7 prior communalities of four
// variables, C8 loadings of three variables on one factor, C9 frequencies (all 1),
// C44 counts of a supplementary row or column of three, C45 C46 a two by two table, C23 a three-level factor,
// C24 and C25 names of points and categories, C26-C29 indicator columns of two two-level variables, M1 a
// correlation matrix of three variables.
class AnalysisDialogTest : public ksxtest::DialogFullEntryTest {
protected:
    void SetUp() override {
        DialogFullEntryTest::SetUp();
        const double priors[] = {0.5, 0.4, 0.6, 0.3};
        const double loadings[] = {0.8, 0.7, 0.6};
        for (int row = 1; row <= 4; ++row)
            mSetNumericCell(7, row, priors[row - 1]);
        for (int row = 1; row <= 3; ++row)
            mSetNumericCell(8, row, loadings[row - 1]);
        for (int row = 1; row <= 12; ++row) {
            mSetNumericCell(9, row, 1.0);
            mSetNumericCell(23, row, (row - 1) % 3 + 1);
            // Indicators of C4 (C26, C27) and of C23 being 1 or not (C28, C29).
            mSetNumericCell(26, row, row % 2 == 1 ? 1.0 : 0.0);
            mSetNumericCell(27, row, row % 2 == 1 ? 0.0 : 1.0);
            mSetNumericCell(28, row, (row - 1) % 3 == 0 ? 1.0 : 0.0);
            mSetNumericCell(29, row, (row - 1) % 3 == 0 ? 0.0 : 1.0);
        }
        const double supplementary[] = {2, 5, 3};
        for (int row = 1; row <= 3; ++row)
            mSetNumericCell(44, row, supplementary[row - 1]);
        const double table[2][2] = {{5, 8}, {7, 3}};
        for (int row = 1; row <= 2; ++row) {
            mSetNumericCell(45, row, table[row - 1][0]);
            mSetNumericCell(46, row, table[row - 1][1]);
        }
        mAllocateAlphaColumn(24, 1, 8);
        mSetAlphaCell(24, 1, "extra");
        const char* categories[] = {"low", "mid", "high", "odd", "even"};
        mAllocateAlphaColumn(25, 5, 8);
        for (INT4 row = 1; row <= 5; ++row)
            mSetAlphaCell(25, row, categories[row - 1]);
        const double correlations[3][3] = {{1.0, 0.5, 0.4}, {0.5, 1.0, 0.3}, {0.4, 0.3, 1.0}};
        ASSERT_TRUE(mAllocateMatrix(1, 3, 3, 0));
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= 3; ++col)
                mSetNumericMatrixCell(1, row, col, correlations[row - 1][col - 1]);
    }
    void TearDown() override {
        DialogFullEntryTest::TearDown();
        // A dendrogram of each of three final clusters goes to its own numbered file.
        std::error_code ignored;
        for (const char* name : {"kclus001.gph", "kclus002.gph", "kclus003.gph"})
            std::filesystem::remove(name, ignored);
    }
};

const FullCase kAnalysisCases[] = {
    // Tally: every statistic, the decimals and the storage (values and four statistics).
    {60,
     {{{6, "C2"}, {14, "3"}, {16, "C10-C14"}}, {9, 10, 11, 12}, {}},
     {},
     "TALLY C2;\n  COUNTS;\n  CUMCOUNTS;\n  PERCENTS;\n  CUMPERCENTS;\n  ALL;\n  DECIMALS 3;\n  STORE "
     "C10-C14.\n"},
    // The counts are on and the decimals at 2 unless changed: the plain tally.
    {60, {{{6, "C2 C4"}}, {}, {}}, {}, "TALLY C2 C4;\n  COUNTS.\n"},
    {60, {{{6, "C4"}}, {8, 10}, {}}, {}, "TALLY C4;\n  PERCENTS.\n"},
    // Cross tabulation: frequencies, layout, every cell content, summaries and margins.
    {61,
     {{{6, "C2 C4"}, {8, "C4"}, {10, "1 1"}}, {}, {}},
     {{11, {{}, {17, 18, 19, 20}, {{21, 3}}}},
      {12,
       {{{26, "C1"},
         {28, "C1"},
         {30, "C1"},
         {32, "C1"},
         {34, "C1"},
         {36, "C1"},
         {38, "C3"},
         {40, "C1"},
         {42, "C3"},
         {44, "5 7 C1"},
         {46, "C3"},
         {48, "C1"}},
        {},
        {}}},
      {13, {{{53, "C2"}, {55, "C2"}}, {51}, {}}}},
     "TABLE C2 C4;\n  FREQUENCIES C4;\n  LAYOUT 1 1;\n  COUNTS;\n  ROWPERCENTS;\n  COLPERCENTS;\n"
     "  TOTPERCENTS;\n  CHISQUARE 3;\n  MEANS C1;\n  MEDIANS C1;\n  SUMS C1;\n  MINIMUMS C1;\n"
     "  MAXIMUMS C1;\n  STDEV C1;\n  DATA C3;\n  N C1;\n  NMISS C3;\n  PROPORTION 5 7 C1;\n  STATS C3;\n"
     "  ORDER C1;\n  MISSING C2;\n  NOALL;\n  ALL C2.\n"},
    {61, {{{6, "C2 C4"}}, {}, {}}, {{11, {{}, {}, {{21, 1}}}}}, "TABLE C2 C4;\n  CHISQUARE.\n"},
    // Principal components of the covariance matrix, stored and plotted.
    {51,
     {{{6, "C1 C3"}, {8, "2"}}, {12}, {}},
     {{13, {{}, {17, 18}, {}}}, {14, {{{22, "C10 C11"}, {24, "C12 C13"}}, {}, {}}}},
     "PCA C1 C3;\n  NCOMPONENTS 2;\n  COVARIANCE;\n  COEFFICIENTS C10 C11;\n  SCORES C12 C13;\n  GSCREE;\n"
     "  GSCORES.\n"},
    // Factor analysis by principal components, rotated, with every storage and result option.
    {52,
     {{{6, "C1 C2 C3"}, {8, "2"}}, {}, {{13, 1}}},
     {{17, {{}, {42, 43, 44}, {}}},
      {18,
       {{{48, "C10 C11"}, {50, "C12 C13"}, {52, "C14 C15"}, {54, "M2"}, {56, "C16 M3"}, {58, "M4"}}, {}, {}}},
      {19, {{{63, "0.3"}}, {61}, {{64, 3}}}}},
     "FACTOR C1 C2 C3;\n  NFACTORS 2;\n  VMAX;\n  LOADINGS C10 C11;\n  COEFFICIENTS C12 C13;\n  SCORES C14 "
     "C15;\n"
     "  RESIDUALS M2;\n  EIGEN C16 M3;\n  ROTMATRIX M4;\n  SORT 0.3;\n  BRIEF 2;\n  GSCREE;\n  GSCORES;\n  "
     "GLOADINGS.\n"},
    // Maximum likelihood with its fitting options and an orthomax rotation.
    {52,
     {{{6, "C1 C2 C3 C4"}, {8, "1"}, {15, "0.5"}}, {12}, {}},
     {{16, {{{33, "C7"}, {35, "30"}, {37, "0.01"}, {39, "0.000001"}}, {}, {}}}},
     "FACTOR C1 C2 C3 C4;\n  NFACTORS 1;\n  ML;\n  OMAX 0.5;\n  PRIORS C7;\n  MAXITER 30;\n"
     "  CONVERGENCE 0.01;\n  TOLERANCE 0.000001.\n"},
    // A stored matrix instead of the variables: correlation, or covariance.
    {52, {{{8, "1"}}, {}, {}}, {{16, {{{27, "M1"}}, {}, {}}}}, "FACTOR;\n  NFACTORS 1;\n  CORRELATION M1.\n"},
    {52,
     {{{8, "1"}}, {}, {}},
     {{16, {{{29, "M1"}}, {25}, {}}}},
     "FACTOR;\n  NFACTORS 1;\n  COVARIANCE M1.\n"},
    {52, {{}, {}, {}}, {{16, {{{31, "C8"}}, {}, {}}}}, "FACTOR;\n  INLOADINGS C8.\n"},
    // Discriminant analysis: quadratic, cross validated, priors, prediction and storage.
    {53,
     {{{6, "C4"}, {8, "C1 C3"}}, {12, 13}, {}},
     {{14, {{{19, "0.4 0.6"}, {21, "5 4"}}, {}, {{22, 2}}}}, {15, {{{28, "C10 C11"}}, {}, {}}}},
     "DISCRIMINANT C4 C1 C3;\n  QUADRATIC;\n  PRIORS 0.4 0.6;\n  FITS C10 C11;\n  XVAL;\n  PREDICT 5 4;\n"
     "  BRIEF 1.\n"},
    {53,
     {{{6, "C4"}, {8, "C1 C3"}}, {}, {}},
     {{15, {{{26, "C12 C13"}}, {}, {}}}},
     "DISCRIMINANT C4 C1 C3;\n  LDF C12 C13.\n"},
    // Clustering of observations: every linkage and distance choice is a drop-down item.
    {54,
     {{{6, "C1 C3"}, {16, "3"}}, {9, 13, 19}, {{7, 6}, {8, 3}}},
     {{20, {{{26, "C10"}, {28, "C11-C13"}, {30, "M2"}}, {}, {}}},
      {21, {{}, {}, {{33, 1}}}},
      {22, {{{37, "Clusters"}, {41, "kclus.gph"}}, {}, {{38, 1}, {39, 1}}}}},
     "CLUO C1 C3;\n  WARD;\n  SQEUCLIDEAN;\n  STANDARDIZE;\n  NUMBER 3;\n  MEMBERSHIP C10;\n"
     "  DISTANCES C11-C13;\n  DMATRIX M2;\n  BRIEF 0;\n  DENDROGRAM;\n  TITLE \"Clusters\";\n  MULTIPLE;\n"
     "  YDISTANCE;\n  GSAVE \"kclus.gph\".\n"},
    {54,
     {{{6, "C1 C3"}, {18, "50"}}, {14}, {{7, 1}, {8, 1}}},
     {},
     "CLUO C1 C3;\n  AVERAGE;\n  MANHATTAN;\n  CUT 50.\n"},
    {54, {{{6, "C1 C3"}}, {}, {}}, {}, "CLUO C1 C3.\n"},
    // Clustering of variables.
    {55,
     {{{6, "C1 C2 C3"}, {15, "2"}}, {12, 18}, {{7, 3}, {8, 1}}},
     {{19, {{{25, "M2"}}, {}, {}}}, {20, {{}, {}, {{28, 2}}}}},
     "CLUV C1 C2 C3;\n  COMPLETE;\n  ABSCORRELATION;\n  NUMBER 2;\n  DMATRIX M2;\n  BRIEF 1;\n  "
     "DENDROGRAM.\n"},
    {55, {{{6, "C1 C3"}, {17, "0.5"}}, {13}, {{7, 2}}}, {}, "CLUV C1 C3;\n  CENTROID;\n  CUT 0.5.\n"},
    // K-means from a number of clusters, or from an initial partition column.
    {56,
     {{{6, "C1 C3"}, {8, "2"}}, {11}, {}},
     {{12, {{{17, "C10"}, {19, "C11 C12"}}, {}, {}}}, {13, {{}, {}, {{22, 3}}}}},
     "KMEANS C1 C3;\n  NUMBER 2;\n  STANDARDIZE;\n  MEMBERSHIP C10;\n  DISTANCES C11 C12;\n  BRIEF 2.\n"},
    {56, {{{6, "C1 C3"}, {10, "C4"}}, {}, {}}, {}, "KMEANS C1 C3;\n  INITIAL C4.\n"},
    // Ordinal logistic regression: link, order, reference level, fitting options, results and
    // storage.
    {78,
     {{{6, "C2"}, {8, "C1 C4"}, {10, "C4"}, {12, "C9"}}, {}, {}},
     {{13,
       {{{20, "3 2 1"}, {22, "C4 2"}, {24, "C7"}, {26, "50"}, {28, "0.0000001"}, {30, "0.0001 0.0001"}},
        {31},
        {{18, 1}}}},
      {14, {{}, {35}, {{34, 2}}}},
      {15,
       {{{42, "C10"},
         {44, "C11"},
         {46, "C12-C14"},
         {48, "C15 C16"},
         {50, "C17-C19"},
         {52, "K1"},
         {54, "M2"},
         {56, "C20"}},
        {},
        {}}}},
     "OLOG C2 = C1 C4;\n  FACTORS C4;\n  FREQUENCY C9;\n  NORMIT;\n  ORDER 3 2 1;\n  REFERENCE C4 2;\n"
     "  STARTING C7;\n  ITERATIONS 50;\n  TOLERANCE 0.0000001;\n  CTOLERANCE 0.0001 0.0001;\n  STEP;\n"
     "  BRIEF 1;\n  LRTEST;\n  COEFFICIENTS C10;\n  SECOEFFICIENTS C11;\n  EPROBABILITY C12-C14;\n"
     "  CUMPROBABILITY C15 C16;\n  NOCCUR C17-C19;\n  LOGLIKELIHOOD K1;\n  XPWX M2;\n  NTRIALS C20.\n"},
    {78, {{{6, "C2"}, {8, "C1"}}, {}, {}}, {{13, {{}, {}, {{18, 2}}}}}, "OLOG C2 = C1;\n  GOMPIT.\n"},
    // Selection: the alpha box is on once a method is chosen.
    {78,
     {{{6, "C2"}, {8, "C1 C4"}}, {}, {}},
     {{14, {{{38, "0.2"}}, {}, {{36, 1}}}}},
     "OLOG C2 = C1 C4;\n  LRFORWARD 0.2.\n"},
    {78,
     {{{6, "C2"}, {8, "C1 C4"}}, {}, {}},
     {{14, {{}, {}, {{36, 2}}}}},
     "OLOG C2 = C1 C4;\n  LRBACKWARD.\n"},
    // Nominal logistic regression: the response may be named on the reference line.
    {79,
     {{{6, "C2"}, {8, "C1 C4"}, {10, "C4"}, {12, "C9"}}, {}, {}},
     {{13, {{{19, "C4 2 C2 3"}, {23, "30"}, {25, "0.0000001"}, {27, "0.0001 0.0001"}}, {28}, {}}},
      {14, {{{35, "0.1 0.15"}}, {}, {{31, 4}, {33, 3}}}},
      {15,
       {{{39, "C10"}, {41, "C11"}, {43, "C12-C14"}, {45, "C15-C17"}, {47, "K1"}, {49, "M2"}, {51, "C18"}},
        {},
        {}}}},
     "NLOG C2 = C1 C4;\n  FACTORS C4;\n  FREQUENCY C9;\n  REFERENCE C4 2 C2 3;\n  ITERATIONS 30;\n"
     "  TOLERANCE 0.0000001;\n  CTOLERANCE 0.0001 0.0001;\n  STEP;\n  BRIEF 3;\n  LRSTEPWISE 0.1 0.15;\n"
     "  COEFFICIENTS C10;\n  SECOEFFICIENTS C11;\n  EPROBABILITY C12-C14;\n  NOCCUR C15-C17;\n"
     "  LOGLIKELIHOOD K1;\n  XPWX M2;\n  NTRIALS C18.\n"},
    // Regression with life data: censoring, options, results, storage, plots and the estimates at
    // new predictor values, whose list comes last.
    {82,
     {{{6, "C1"}, {8, "C3 C2"}, {11, "C2"}, {13, "C9"}}, {}, {{9, 3}}},
     {{15, {{{24, "C4"}, {26, "2"}}, {}, {}}},
      {16, {{{30, "C2 3"}, {34, "50"}, {36, "0.0000001"}, {38, "90"}, {40, "0.0001 0.0001"}}, {43}, {}}},
      {17,
       {{{48, "5 2"},
         {50, "50"},
         {52, "C14"},
         {54, "C15"},
         {56, "C16 C17"},
         {58, "6"},
         {60, "C18"},
         {62, "C19 C20"}},
        {},
        {}}},
      {18, {{}, {}, {{65, 3}}}},
      {19,
       {{{69, "C10"},
         {71, "C11"},
         {73, "K1"},
         {75, "C12"},
         {77, "C13"},
         {79, "C50"},
         {81, "C51"},
         {83, "C52"},
         {85, "C53 C54"},
         {87, "M2"}},
        {},
        {}}},
      {20, {{}, {90, 91}, {}}}},
     "LREG C1 = C3 C2;\n  FACTORS C2;\n  FREQUENCY C9;\n  NORMAL;\n  CENSOR C4;\n  CVALUE 2;\n"
     "  REFERENCE C2 3;\n  ITERATIONS 50;\n  TOLERANCE 0.0000001;\n  CONFIDENCE 90;\n"
     "  CTOLERANCE 0.0001 0.0001;\n  STEP;\n  BRIEF 2;\n  COEFFICIENTS C10;\n  SECOEFFICIENTS C11;\n"
     "  LOGLIKELIHOOD K1;\n  RESIDUALS C12;\n  SRESIDUALS C13;\n  ARESIDUALS C50;\n  CSRESIDUALS C51;\n"
     "  DRESIDUALS C52;\n  CLCOEFFICIENTS C53 C54;\n  VCCOEFFICIENTS M2;\n  SPPLOT;\n  EPPLOT;\n"
     "  ESTIMATE 5 2;\n  PTIL 50;\n  PERC C14;\n  SEPE C15;\n  CLPE C16 C17;\n  TIME 6;\n  SURV C18;\n"
     "  CLSU C19 C20.\n"},
    // An accelerating variable, transformed, with the plots of accelerated life testing.
    {82,
     {{{6, "C1"}, {8, "C2"}}, {}, {}},
     {{16, {{}, {}, {{44, 2}}}}, {20, {{}, {92, 93, 94, 95, 96}, {}}}},
     "LREG C1 = C2;\n  ARRHENIUS;\n  RPLOT;\n  AIPP;\n  AFPP;\n  CI;\n  PRTG.\n"},
    {82, {{{6, "C3 C1"}, {8, "C4"}}, {14}, {}}, {}, "LREG C3 C1 = C4;\n  SEND.\n"},
    {82, {{{6, "C1"}, {8, "C3"}}, {}, {}}, {{16, {{{42, "2"}}, {}, {}}}}, "LREG C1 = C3;\n  SETS 2.\n"},
    {82, {{{6, "C1"}, {8, "C3"}}, {}, {{9, 4}}}, {}, "LREG C1 = C3;\n  LGNE.\n"},
    {82, {{{6, "C1"}, {8, "C3"}}, {}, {{9, 7}}}, {}, "LREG C1 = C3;\n  LLOGISTIC.\n"},
    {82, {{{6, "C1"}, {8, "C3"}}, {}, {}}, {{16, {{{32, "C8"}}, {}, {}}}}, "LREG C1 = C3;\n  STARTING C8.\n"},
    {57, {{{6, "C1"}, {8, "C4"}, {10, "1"}}, {11}, {}}, {}, "STEM C1;\n  TRIM;\n  BY C4;\n  INCREMENT 1.\n"},
    {59, {{{6, "C1"}, {8, "C10"}, {10, "C11"}}, {}, {{11, 1}}}, {}, "RSMOOTH C1 C10 C11;\n  SMOOTH 3.\n"},
    {62, {{{6, "C45 C46"}}, {7}, {}}, {}, "CHISQUARE C45 C46;\n  YATES.\n"},
    {75,
     {{{6, "90"}, {8, "1"}, {10, "C1"}}, {}, {{11, 2}}},
     {{12, {{}, {15, 16, 17}, {}}}},
     "ZINTERVAL 90 1 C1;\n  ALTERNATIVE 1;\n  GHIST;\n  GDOTPLOT;\n  GBOXPLOT.\n"},
    {75, {{{8, "1"}, {10, "C1"}}, {}, {{11, 1}}}, {}, "ZINTERVAL 1 C1;\n  ALTERNATIVE -1.\n"},
    // Analysis of covariance with adjusted means, a test and the stored fits and residuals.
    {76,
     {{{6, "C1"}, {8, "C2 C4"}, {10, "C3"}}, {}, {}},
     {{11, {{{16, "C2"}, {18, "C2 / C4"}}, {}, {}}}, {12, {{}, {21, 22}, {}}}},
     "ANCOVA C1 = C2 C4;\n  COVARIATES C3;\n  MEANS C2;\n  TEST C2 / C4;\n  FITS 'FITS1';\n  RESIDUALS "
     "'RESI1'.\n"},
    // Simple correspondence analysis of a three by three table with every option.
    {80,
     {{{6, "C2"}, {8, "C23"}, {13, "C6"}, {15, "C6"}, {17, "2"}}, {}, {}},
     {{18, {{{25, "C44"}, {27, "C24"}, {29, "C44"}, {31, "C24"}}, {}, {}}},
      {19, {{}, {35, 36, 37, 38, 39, 40, 41}, {}}},
      {20, {{{51, "2 1"}}, {44, 45, 46, 47, 48, 49}, {}}},
      {21, {{{55, "C30 C31"}, {57, "C32 C33"}, {59, "C34 C35"}, {61, "C36 C37"}, {63, "C38-C40"}}, {}, {}}}},
     "CA C2 C23;\n  RNAMES C6;\n  CNAMES C6;\n  NCOMPONENTS 2;\n  RSUPPLEMENTARY C44;\n  CSUPPLEMENTARY "
     "C44;\n"
     "  SRNAMES C24;\n  SCNAMES C24;\n  CTABLE;\n  RPROFILES;\n  CPROFILES;\n  EXPECTED;\n  DIFFERENCES;\n"
     "  CHISQUARE;\n  INERTIA;\n  RPCOORDINATES C30 C31;\n  RSCOORDINATES C32 C33;\n  CPCOORDINATES C34 "
     "C35;\n"
     "  CSCOORDINATES C36 C37;\n  SVTB C38-C40;\n  AXES 2 1;\n  SUPPLEMENTARY;\n  RPLOT;\n  CPLOT;\n"
     "  SPLOT;\n  ARPLOT;\n  ACPLOT.\n"},
    {80, {{{6, "C45 C46"}}, {9}, {}}, {}, "CA C45 C46;\n  CONTINGENCY.\n"},
    {80, {{{6, "C2 C4"}, {8, "C23"}}, {10}, {}}, {}, "CA C2 C4 C23;\n  RCROSS.\n"},
    {80, {{{6, "C23"}, {8, "C2 C4"}}, {11}, {}}, {}, "CA C23 C2 C4;\n  CCROSS.\n"},
    // Multiple correspondence analysis of two variables, or of their indicator columns.
    {81,
     {{{6, "C2 C4"}, {9, "C25"}, {11, "2"}}, {}, {}},
     {{12, {{{19, "C23"}, {21, "C6"}}, {}, {}}},
      {13, {{}, {24, 25}, {}}},
      {14, {{{31, "2 1"}}, {28, 29}, {}}},
      {15, {{{35, "C30 C31"}}, {}, {}}}},
     "MCA C2 C4;\n  CNAMES C25;\n  NCOMPONENTS 2;\n  CSUPPLEMENTARY C23;\n  SCNAMES C6;\n  ITABLE;\n  BURT;\n"
     "  COORDINATES C30 C31;\n  AXES 2 1;\n  SUPPLEMENTARY;\n  CPLOT.\n"},
    {81, {{{6, "C26-C29"}}, {7}, {}}, {}, "MCA C26-C29;\n  INDICATOR.\n"},
    // Control charts: the Options box of each chart (element 4 opens it) holds the data laid out
    // across columns, the parameters (estimated, historical, or a Box-Cox transformation, which rule
    // each other out), the estimate of sigma, the spans and weight, and the storage of parameters.
    {40,
     {{{6, "C1"}, {8, "4"}}, {}, {}},
     {{4, {{{52, "6"}, {54, "1.5"}, {59, "3"}, {61, "C10"}}, {49}, {{57, 1}}}}},
     "XBAR C1 4;\n  MU 6;\n  SIGMA 1.5;\n  RBAR;\n  RSPAN 3;\n  PARAMETERS C10.\n"},
    // The Box-Cox transformation turns the historical fields off: what they hold is not written.
    {40,
     {{{6, "C1"}, {8, "4"}}, {}, {}},
     {{4, {{{52, "6"}, {56, "0.5"}}, {50}, {{57, 2}}}}},
     "XBAR C1 4;\n  SBAR;\n  BOXCOX 0.5.\n"},
    {40, {{{6, "C1"}, {8, "1"}}, {}, {}}, {{4, {{}, {}, {{57, 3}}}}}, "XBAR C1 1;\n  MMR.\n"},
    {40, {{}, {}, {}}, {{4, {{{45, "C1 C3"}}, {}, {}}}}, "XBAR;\n  RSUBGROUPS C1 C3.\n"},
    {41,
     {{{6, "C1"}, {8, "4"}}, {}, {}},
     {{4, {{{52, "1.2"}}, {49}, {{55, 1}}}}},
     "RCHART C1 4;\n  SIGMA 1.2;\n  RBAR.\n"},
    {41, {{{6, "C1"}, {8, "4"}}, {}, {}}, {{4, {{{54, "0.5"}}, {50}, {}}}}, "RCHART C1 4;\n  BOXCOX 0.5.\n"},
    {41, {{}, {}, {}}, {{4, {{{45, "C1 C3"}}, {}, {}}}}, "RCHART;\n  RSUBGROUPS C1 C3.\n"},
    {42,
     {{{6, "C1"}, {8, "4"}}, {}, {}},
     {{4, {{{52, "1.2"}}, {49}, {{55, 1}}}}},
     "SCHART C1 4;\n  SIGMA 1.2;\n  SBAR.\n"},
    {42, {{{6, "C1"}, {8, "4"}}, {}, {}}, {{4, {{{54, "0.5"}}, {50}, {}}}}, "SCHART C1 4;\n  BOXCOX 0.5.\n"},
    {42, {{}, {}, {}}, {{4, {{{45, "C1 C3"}}, {}, {}}}}, "SCHART;\n  RSUBGROUPS C1 C3.\n"},
    {44,
     {{{6, "C1"}}, {}, {}},
     {{4, {{{48, "1.5"}, {53, "3"}}, {45}, {{51, 1}}}}},
     "MRCHART C1;\n  SIGMA 1.5;\n  MMR;\n  RSPAN 3.\n"},
    {44, {{{6, "C1"}}, {}, {}}, {{4, {{{50, "0.5"}}, {46}, {}}}}, "MRCHART C1;\n  BOXCOX 0.5.\n"},
    {45,
     {{{6, "C1"}, {8, "2"}}, {}, {}},
     {{4, {{{41, "6"}, {43, "1.5"}, {48, "3"}, {50, "0.3"}}, {38}, {{46, 1}}}}},
     "EWMA C1 2;\n  MU 6;\n  SIGMA 1.5;\n  RBAR;\n  RSPAN 3;\n  WEIGHT 0.3.\n"},
    {45, {{{6, "C1"}, {8, "2"}}, {}, {}}, {{4, {{{45, "0.5"}}, {39}, {}}}}, "EWMA C1 2;\n  BOXCOX 0.5.\n"},
    {45, {{}, {}, {}}, {{4, {{{34, "C1 C3"}}, {}, {{46, 2}}}}}, "EWMA;\n  RSUBGROUPS C1 C3;\n  SBAR.\n"},
    {46,
     {{{6, "C1"}, {8, "1"}}, {}, {}},
     {{4, {{{41, "6"}, {43, "1.5"}, {48, "3"}, {50, "4"}}, {38}, {{46, 3}}}}},
     "MACHART C1 1;\n  MU 6;\n  SIGMA 1.5;\n  MMR;\n  RSPAN 3;\n  SPAN 4.\n"},
    {46, {{{6, "C1"}, {8, "2"}}, {}, {}}, {{4, {{{45, "0.5"}}, {39}, {}}}}, "MACHART C1 2;\n  BOXCOX 0.5.\n"},
    {46, {{}, {}, {}}, {{4, {{{34, "C1 C3"}}, {}, {}}}}, "MACHART;\n  RSUBGROUPS C1 C3.\n"},
    {47,
     {{{6, "C2"}, {8, "5"}}, {}, {}},
     {{4, {{{45, "0.3"}, {47, "C10"}}, {}, {}}}},
     "PCHART C2 5;\n  P 0.3;\n  PARAMETERS C10.\n"},
    {48, {{{6, "C2"}, {8, "5"}}, {}, {}}, {{4, {{{45, "0.3"}}, {}, {}}}}, "NPCHART C2 5;\n  P 0.3.\n"},
    {49, {{{6, "C2"}}, {}, {}}, {{4, {{{44, "2"}}, {}, {}}}}, "CCHART C2;\n  MU 2.\n"},
    {50,
     {{{6, "C2"}, {8, "5"}}, {}, {}},
     {{4, {{{46, "0.4"}, {48, "C10"}}, {}, {}}}},
     "UCHART C2 5;\n  MU 0.4;\n  PARAMETERS C10.\n"},
    // Power and sample size: each family's quantities, its options and the storage of the table.
    {97,
     {{{6, "10 20"}, {8, "0.5"}, {12, "2"}}, {}, {}},
     {{14, {{{19, "0.1"}}, {}, {{20, 2}}}}, {15, {{{24, "C10"}, {26, "C11"}, {28, "C12"}}, {}, {}}}},
     "POWER;\n  ZONE;\n    SAMPLE 10 20;\n    DIFFERENCE 0.5;\n    SIGMA 2;\n    ALPHA 0.1;\n    ALTERNATIVE "
     "1;\n"
     "    SSAMPLE C10;\n    SDIFFERENCE C11;\n    SPOWER C12.\n"},
    {98,
     {{{8, "-1"}, {10, "0.8 0.9"}}, {}, {}},
     {{14, {{}, {}, {{20, 1}}}}},
     "POWER;\n  TONE;\n    DIFFERENCE -1;\n    POWER 0.8 0.9;\n    ALTERNATIVE -1.\n"},
    {99, {{{6, "10"}, {10, "0.8"}}, {}, {}}, {}, "POWER;\n  TTWO;\n    SAMPLE 10;\n    POWER 0.8.\n"},
    {360,
     {{{6, "100"}, {8, "0.6"}, {12, "0.4"}}, {}, {}},
     {{13, {{{18, "0.1"}}, {}, {{19, 2}}}}, {14, {{{23, "C10"}, {25, "C11"}, {27, "C12"}}, {}, {}}}},
     "POWER;\n  PONE;\n    SAMPLE 100;\n    PALTERNATIVE 0.6;\n    PNULL 0.4;\n    ALPHA 0.1;\n"
     "    ALTERNATIVE 1;\n    SSAMPLE C10;\n    SPALTERNATIVE C11;\n    SPOWER C12.\n"},
    // The hypothesized proportion stays at its default 0.5 unless changed: nothing is written.
    {360,
     {{{8, "0.6"}, {10, "0.8"}}, {}, {}},
     {},
     "POWER;\n  PONE;\n    PALTERNATIVE 0.6;\n    POWER 0.8.\n"},
    {361,
     {{{6, "100"}, {8, "0.6"}, {12, "0.4"}}, {}, {}},
     {{14, {{{23, "C10"}, {25, "C11"}, {27, "C12"}}, {}, {}}}},
     "POWER;\n  PTWO;\n    SAMPLE 100;\n    PRONE 0.6;\n    PRTWO 0.4;\n    SSAMPLE C10;\n    SPRONE C11;\n"
     "    SPOWER C12.\n"},
    {362,
     {{{6, "3"}, {8, "5"}, {10, "2"}, {14, "1.5"}}, {}, {}},
     {{15, {{{20, "0.1"}}, {}, {}}}, {16, {{{28, "C10"}, {30, "C11"}, {32, "C12"}}, {}, {}}}},
     "POWER;\n  ONEWAY 3;\n    SAMPLE 5;\n    MAXDIFFERENCE 2;\n    SIGMA 1.5;\n    ALPHA 0.1;\n    SSAMPLE "
     "C10;\n"
     "    SSSQMEANS C11;\n    SPOWER C12.\n"},
    {362,
     {{{6, "3"}, {12, "0.8"}}, {}, {}},
     {{15, {{{22, "2"}}, {}, {}}}},
     "POWER;\n  ONEWAY 3;\n    POWER 0.8;\n    SSQMEANS 2.\n"},
    {362,
     {{{6, "3"}, {8, "5"}}, {}, {}},
     {{15, {{{24, "1 2 3"}}, {}, {}}}},
     "POWER;\n  ONEWAY 3;\n    SAMPLE 5;\n    MEANS 1 2 3.\n"},
    {363,
     {{{6, "3"}, {8, "8"}, {10, "1 2"}, {12, "2"}, {16, "2"}, {18, "1.5"}}, {}, {}},
     {{19, {{{24, "0.1"}, {26, "2"}, {28, "1"}}, {29}, {}}},
      {20, {{{33, "C10"}, {35, "C11"}, {37, "C12"}, {39, "C13"}}, {}, {}}}},
     "POWER;\n  FFDESIGN 3 8;\n    REPLICATES 1 2;\n    EFFECT 2;\n    CPBLOCK 2;\n    SIGMA 1.5;\n    ALPHA "
     "0.1;\n"
     "    BLOCKS 2;\n    OMIT 1;\n    FITC;\n    SREPLICATES C10;\n    SEFFECT C11;\n    SPOWER C12;\n"
     "    SCPBLOCK C13.\n"},
    {364,
     {{{6, "5"}, {8, "8"}, {10, "2"}, {12, "2"}, {16, "0"}}, {}, {}},
     {{19, {{{24, "0.1"}, {26, "1"}}, {27}, {}}},
      {20, {{{31, "C10"}, {33, "C11"}, {35, "C12"}, {37, "C13"}}, {}, {}}}},
     "POWER;\n  PBDESIGN 5 8;\n    REPLICATES 2;\n    EFFECT 2;\n    CPBLOCK 0;\n    ALPHA 0.1;\n    OMIT "
     "1;\n"
     "    FITC;\n    SREPLICATES C10;\n    SEFFECT C11;\n    SPOWER C12;\n    SCPBLOCK C13.\n"},
};

TEST_F(AnalysisDialogTest, DialogsWriteWhatAUserWouldType) {
    runCases(kAnalysisCases);
}

} // namespace
