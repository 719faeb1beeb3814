// Dialogs filled in every field, their sub-dialogs' too: the command text OK queues is the one a
// user would type for the same choices, and it runs at the session prompt without an error.
#include "full_entry_fixture.h"

namespace {

using ksxtest::DialogFullEntryTest;
using ksxtest::FullCase;

const FullCase kFullEntryCases[] = {
    {63,
     {{{6, "C1 C3"}, {11, "0:10/2"}}, {8, 14, 15}, {{7, 1}, {9, 2}}},
     {{18,
       {{{23, "Heights"},
         {25, "Two samples"},
         {27, "0.5 0.9 \"note\""},
         {29, "0.1 0.1 0.2 0.2"},
         {31, "0 0 0.1 0 0.1 0.1"},
         {33, "0.5 0.5"},
         {35, "Histograms"}}}},
      {19,
       {{{41, "0 5 10"},
         {45, "1 2"},
         {47, "0"},
         {49, "10"},
         {51, "0 1 0 1"},
         {53, "0.1 0.9 0.1 0.9"},
         {60, "kfull.gph"}},
        {58},
        {{39, 1}, {40, 0}, {43, 2}, {44, 1}, {46, 0}, {48, 0}, {54, 1}, {55, 2}, {56, 3}}}}},
     "HISTOGRAM C1 C3;\n  TRANSPOSE;\n  PERCENT;\n  CUMULATIVE;\n  CUTPOINTS 0:10/2;\n  SYMBOL;\n"
     "  CONNECT;\n  TITLE \"Heights\";\n  FOOTNOTE \"Two samples\";\n  TEXT 0.5 0.9 \"note\";\n"
     "  LINE 0.1 0.1 0.2 0.2;\n  POLYGON 0 0 0.1 0 0.1 0.1;\n  MARKER 0.5 0.5;\n  WTITLE \"Histograms\";\n"
     "  AXIS 1;\n  TICK 1 0 5 10;\n  GRID 2;\n  REFERENCE 2 1 2;\n  MINIMUM 1 0;\n  MAXIMUM 1 10;\n"
     "  FIGURE 0 1 0 1;\n  DATA 0.1 0.9 0.1 0.9;\n  FRAME;\n  NOLEGEND;\n  NOOVERLAY;\n  SAME;\n"
     "  GSAVE \"kfull.gph\".\n"},
    // The defaults write nothing: the scale stays Frequency, the intervals automatic.
    {63, {{{6, "C1"}}, {13}, {}}, {}, "HISTOGRAM C1;\n  BAR.\n"},
    {63,
     {{{6, "C1"}, {11, "4"}}, {17}, {{7, 2}, {9, 3}}},
     {},
     "HISTOGRAM C1;\n  DENSITY;\n  NINTERVAL 4;\n  AREA.\n"},
    {63, {{{6, "C1"}, {11, "2:8"}}, {16}, {{9, 1}}}, {}, "HISTOGRAM C1;\n  MIDPOINTS 2:8;\n  PROJECT.\n"},
    {64,
     {{{6, "C1 C3"}, {8, "C2"}}, {}, {}},
     {{9, {{{14, "By group"}}, {}, {}}}, {10, {{}, {}, {{46, 2}, {47, 3}}}}},
     "BOXPLOT C1 C3*C2;\n  TITLE \"By group\";\n  NOLEGEND;\n  NOOVERLAY;\n  SAME.\n"},
    {64, {{{6, "C1"}}, {}, {}}, {{10, {{}, {49}, {}}}}, "BOXPLOT C1;\n  TRANSPOSE.\n"},
    {71,
     {{{6, "C1 C3"}, {8, "C10 C11"}, {10, "C2 C1"}, {12, "C2"}}, {13, 14}, {}},
     {},
     "SORT C1 C3 C10 C11;\n  BY C2 C1;\n  DESCENDING C2;\n  NOCASE;\n  ASCII.\n"},
    // Distribution Analysis: censoring columns and value, actuarial intervals, every option.
    {74,
     {{{6, "C1"}, {8, "C2"}, {14, "10 2"}}, {}, {{11, 1}, {12, 1}}},
     {{15, {{{27, "C4"}, {29, "2"}}, {24}, {}}},
      {16, {{{39, "30"}, {41, "C5"}, {43, "90"}, {45, "5 8"}}, {}, {{46, 3}}}},
      {17, {{}, {49, 50, 51}, {}}},
      {18, {{}, {54, 55}, {}}}},
     "LTEST C1;\n  FREQUENCY C2;\n  NORMAL;\n  CENSOR C4;\n  CVALUE 2;\n  MLE;\n  ITERATIONS 30;\n  STARTING "
     "C5;\n"
     "  CONFIDENCE 90;\n  BRIEF 2;\n  PARAMETERS 'PARA1';\n  LOGLIKELIHOOD 'LOGL1';\n  NMETHOD 2 10 2;\n"
     "  TIME 5 8;\n  SPLOT;\n  HPLOT;\n  PPLOT.\n"},
    // Least squares takes no iterations: the box is off and writes nothing. The nonparametric
    // method shown (Kaplan-Meier, Turnbull) is written though it is the first choice.
    {74,
     {{{6, "C1"}, {10, "C4"}}, {}, {{11, 4}}},
     {{15, {{{30, "9"}}, {25}, {}}}, {16, {{{39, "30"}}, {37}, {}}}},
     "LTEST C1;\n  BY C4;\n  EXPONENTIAL;\n  UPTIME 9;\n  LSXY;\n  KM.\n"},
    {74,
     {{{6, "C1 C3"}}, {}, {{11, 2}}},
     {{15, {{{31, "10"}}, {26}, {}}}},
     "LTEST C1 C3;\n  LOGISTIC;\n  UPFAIL 10;\n  MLE;\n  KM.\n"},
    {314,
     {{{6, "C3"}, {8, "C1"}}, {}, {{14, 3}}},
     {{15, {{{29, "99"}, {31, "5"}}, {}, {}}}, {16, {{}, {35}, {}}}, {17, {{}, {40}, {}}}},
     // The first case stored PARA1 already.
     "LTAB C3 C1;\n  LLOGISTIC;\n  MLE;\n  CONFIDENCE 99;\n  PARAMETERS 'PARA2';\n  TURNBULL;\n  TIME 5;\n  "
     "PPLOT.\n"},
    // Individuals chart: historical parameters (so no Box-Cox), stages from a column and the
    // values that begin them, omitted subgroups, sigma limits, the display.
    {43,
     {{{6, "C1"}, {13, "6"}, {15, "1.5"}, {20, "3"}}, {10, 18}, {}},
     {{21, {{{28, "2 3"}, {30, "1 2 3"}}, {}, {{26, 2}}}},
      {22, {{{34, "Individuals"}, {36, "Plant A"}, {38, "C2"}, {43, "kchart.gph"}}, {39, 40}, {}}},
      {23, {{{47, "1 2"}, {49, "2 9"}, {51, "C2"}, {53, "2"}}, {}, {}}}},
     "ICHART C1;\n  MU 6;\n  SIGMA 1.5;\n  MMR;\n  RSPAN 3;\n  TEST 1 2;\n  DEFTESTS 2 9;\n  HPROCESS C2;\n"
     "  VALUES 2;\n  OMIT 2 3;\n  SLIMITS 1 2 3;\n  STAMP C2;\n  SYMBOL;\n  CONNECT;\n  TITLE "
     "\"Individuals\";\n"
     "  FOOTNOTE \"Plant A\";\n  GSAVE \"kchart.gph\".\n"},
    // Box-Cox turns the historical boxes off: what they hold is not written.
    {43, {{{6, "C1"}, {13, "6"}, {17, "0.5"}}, {11}, {}}, {}, "ICHART C1;\n  BOXCOX 0.5.\n"},
    // Values of stages need their column: without it their box is off.
    {44, {{{6, "C1"}}, {}, {}}, {{9, {{{33, "2"}, {39, "2"}}, {}, {}}}}, "MRCHART C1;\n  TEST 2.\n"},
    {40,
     {{{6, "C1"}, {8, "4"}}, {}, {}},
     {{10, {{}, {29}, {}}}, {11, {{{35, "1"}}, {}, {}}}},
     "XBAR C1 4;\n  TEST 1;\n  NOCHART.\n"},
    {47,
     {{{6, "C2"}, {8, "5"}}, {}, {}},
     {{9, {{{16, "1 2 3 4 5 6 7 8"}}, {}, {{14, 1}}}}},
     "PCHART C2 5;\n  ESTIMATE 1 2 3 4 5 6 7 8.\n"},
    {45, {{{6, "C1"}, {8, "2"}}, {}, {}}, {{10, {{}, {26, 27}, {}}}}, "EWMA C1 2;\n  SYMBOL;\n  CONNECT.\n"},
    {345, {{{6, "C6"}, {8, "C7"}}, {}, {}}, {}, "ATON C6 C7.\n"},
};

TEST_F(DialogFullEntryTest, EveryFieldWritesWhatAUserWouldType) {
    runCases(kFullEntryCases);
}

} // namespace
