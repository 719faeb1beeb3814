// Descriptive statistics, one-way analysis of variance, regression and the Graph menu's dialogs
// filled in every field, their sub-dialogs' too: the command text OK queues is the one a user would
// type for the same choices, and it runs at the session prompt without an error.
#include "full_entry_fixture.h"

namespace {

using ksxtest::DialogFullEntryTest;
using ksxtest::FullCase;

const FullCase kStatCases[] = {
    // Display Descriptive Statistics: the By variable, every graph and both options.
    {1,
     {{{3, "C1 C3"}, {5, "C2"}}, {}, {}},
     {{8, {{}, {11, 12, 13, 14}, {}}}, {9, {{{20, "2"}, {22, "5"}}, {}, {}}}},
     "DESCRIBE C1 C3;\n  BY C2;\n  DECIMALS 2;\n  MAXIMUM 5;\n  GHISTOGRAM;\n  GNHIST;\n  GDOTPLOT;\n"
     "  GBOXPLOT.\n"},
    // The options' defaults (automatic decimals, at most 100 levels) write nothing.
    {1, {{{3, "C1"}}, {}, {}}, {{9, {}}}, "DESCRIBE C1.\n"},
    // One-way: stored residuals and fits, the four comparisons with their rates, every graph.
    {2,
     {{{3, "C1"}, {5, "C2"}}, {6, 11}, {}},
     {{9, {{{15, "10"}, {17, "1"}, {19, "10"}, {21, "2"}, {23, "10"}}, {14, 16, 18, 22}, {{24, 1}}}},
      {10, {{{35, "C3"}}, {27, 28, 30, 31, 32, 33}, {}}}},
     "ONEWAY C1 C2 'RESI1' 'FITS1';\n  TUKEY 10;\n  FISHER 1;\n  DUNNETT 10 2;\n  MCB 10 -1;\n  GDOTPLOT;\n"
     "  GBOXPLOT;\n  GHISTOGRAM;\n  GNORMAL;\n  GFITS;\n  GORDER;\n  GVARIABLES C3.\n"},
    // The comparisons' default rate (5%) is not written; the control level is; fits need residuals.
    {2,
     {{{3, "C1"}, {5, "C2"}}, {11}, {}},
     {{9, {{{21, "1"}}, {14, 18, 22}, {}}}},
     "ONEWAY C1 C2;\n  TUKEY;\n  DUNNETT 1;\n  MCB 1.\n"},
    // Regression: every option, result, graph and storage (the one-way case stored RESI1, FITS1).
    {3,
     {{{3, "C1"}, {5, "C3 C2"}}, {}, {{6, 1}}},
     {{12, {{{18, "C4"}, {20, "5 2"}, {22, "90"}, {28, "0.0001"}}, {23, 24, 25, 26}, {}}},
      {13, {{}, {32, 33, 34, 36, 37}, {{31, 3}}}},
      {14, {{{47, "C3"}}, {42, 43, 44, 45}, {{40, 2}}}},
      {11, {{}, {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61}, {}}}},
     "REGRESS C1 2 C3 C2;\n  CONSTANT;\n  WEIGHTS C4;\n  PREDICT 5 2;\n  CONFIDENCE 90;\n  PFITS 'PFIT2';\n"
     "  PSDFITS 'PSDF2';\n  CLIMITS 'CLIM2'-'CLIM3';\n  PLIMITS 'PLIM2'-'PLIM3';\n  TOLERANCE 0.0001;\n"
     "  BRIEF 2;\n  VIF;\n  DW;\n  PRESS;\n  PURE;\n  XLOF;\n  RTYPE 3;\n  GHISTOGRAM;\n  GNORMAL;\n  "
     "GFITS;\n"
     "  GORDER;\n  GVARIABLES C3;\n  RESIDUALS 'RESI2';\n  SRESIDUALS 'SRES2';\n  TRESIDUALS 'TRES2';\n"
     "  HI 'HI2';\n  COOKD 'COOK2';\n  DFITS 'DFIT2';\n  FITS 'FITS2';\n  COEFFICIENTS 'COEF2';\n"
     "  SECOEFFICIENTS 'SECO2';\n  MSE 'MSE2';\n  XPXINV 'XPXI2';\n  RMATRIX 'RMAT2'.\n"},
    // No constant; the confidence level and the prediction storage need new observations.
    {3,
     {{{3, "C1"}, {5, "C3"}}, {}, {{6, 2}}},
     {{12, {{{22, "90"}}, {23}, {}}}, {13, {{}, {}, {{31, 0}}}}},
     "REGRESS C1 1 C3;\n  NOCONSTANT.\n"},
};

TEST_F(DialogFullEntryTest, StatDialogsWriteWhatAUserWouldType) {
    runCases(kStatCases);
}

} // namespace
