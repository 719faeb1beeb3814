// Descriptive statistics, one-way analysis of variance, regression and the Graph menu's dialogs
// filled in every field, their sub-dialogs' too: the command text OK queues is the one a user would
// type for the same choices, and it runs at the session prompt without an error.
#include "full_entry_fixture.h"

#include "command/dialog/table_attributes.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_saved.h"
#include "host/win/msgbox.h"

#include <tuple>

namespace {

using ksxtest::DialogFullEntryTest;
using ksxtest::FullCase;

// The graph files the cases save, one name per graph so that no case is asked to replace a file (a
// matrix plot's panels count as graphs: its file is numbered after the last of them).
class GraphDialogEntryTest : public DialogFullEntryTest {
public:
    void TearDown() override {
        std::error_code ignored;
        for (const char* name : {"kmatrix.gph", "kmatr009.gph", "kscatter.gph", "kcontour.gph", "kplot.gph",
                                 "ktsplot.gph", "kchart.gph"})
            std::filesystem::remove(name, ignored);
        mDeleteSavedTableFiles();
        DialogFullEntryTest::TearDown();
    }
    // A table cell typed before the main box's entries: the table element, column, row and text.
    using Cell = std::tuple<int, int, uint32_t, std::string>;
    // Runs one case of a dialog with tables, the table cells typed before the main box's entries.
    void runTableCase(const FullCase& c, const std::vector<Cell>& cells) {
        runCase(c, {.beforeEntry = [&cells] {
                    for (const auto& [element, column, row, text] : cells) {
                        CmPushedTable pushed(mFindTable(element));
                        EXPECT_TRUE(mSetCellText(column, text, false, row)) << text;
                    }
                }});
    }
};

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
     {{{3, "C1"}, {5, "C3 C2"}}, {}, {}},
     {{12, {{{18, "C4"}, {20, "5 2"}, {22, "90"}, {28, "0.0001"}}, {23, 24, 25, 26, 29}, {}}},
      {13, {{}, {33, 34, 35, 37, 38}, {{32, 3}}}},
      {14, {{{48, "C3"}}, {43, 44, 45, 46}, {{41, 2}}}},
      {11, {{}, {51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62}, {}}}},
     "REGRESS C1 2 C3 C2;\n  CONSTANT;\n  WEIGHTS C4;\n  PREDICT 5 2;\n  CONFIDENCE 90;\n  PFITS 'PFIT2';\n"
     "  PSDFITS 'PSDF2';\n  CLIMITS 'CLIM2'-'CLIM3';\n  PLIMITS 'PLIM2'-'PLIM3';\n  TOLERANCE 0.0001;\n"
     "  BRIEF 2;\n  VIF;\n  DW;\n  PRESS;\n  PURE;\n  XLOF;\n  RTYPE 3;\n  GHISTOGRAM;\n  GNORMAL;\n  "
     "GFITS;\n"
     "  GORDER;\n  GVARIABLES C3;\n  RESIDUALS 'RESI2';\n  SRESIDUALS 'SRES2';\n  TRESIDUALS 'TRES2';\n"
     "  HI 'HI2';\n  COOKD 'COOK2';\n  DFITS 'DFIT2';\n  FITS 'FITS2';\n  COEFFICIENTS 'COEF2';\n"
     "  SECOEFFICIENTS 'SECO2';\n  MSE 'MSE2';\n  XPXINV 'XPXI2';\n  RMATRIX 'RMAT2'.\n"},
    // No constant; the confidence level and the prediction storage need new observations.
    {3,
     {{{3, "C1"}, {5, "C3"}}, {6}, {}},
     {{12, {{{22, "90"}}, {23}, {}}}, {13, {{}, {}, {{32, 0}}}}},
     "REGRESS C1 1 C3;\n  NOCONSTANT.\n"},
};

TEST_F(DialogFullEntryTest, StatDialogsWriteWhatAUserWouldType) {
    runCases(kStatCases);
}

const FullCase kGraphCases[] = {
    // Dotplot: groups, one scale, its increment, start and end.
    {65,
     {{{6, "C1 C3"}, {8, "C2"}, {11, "1"}, {13, "0 10"}}, {9}, {}},
     {},
     "DOTPLOT C1 C3;\n  BY C2;\n  SAME;\n  INCREMENT 1;\n  START 0 10.\n"},
    // Chart: a function of Y by the categories of X, clusters with their gap, stacks, the scale,
    // the order of the bars, every data display and the annotation and frame boxes.
    {67,
     {{{6, "C1"}, {8, "C2"}, {11, "C4"}, {13, "0.5"}, {15, "C3"}},
      {16, 17, 19, 20, 21, 22, 23},
      {{9, 1}, {18, 2}}},
     {{24,
       {{{29, "Means"},
         {31, "By plant"},
         {33, "0.5 0.9 \"note\""},
         {35, "0.1 0.1 0.2 0.2"},
         {37, "0 0 0.1 0 0.1 0.1"},
         {39, "0.5 0.5"},
         {41, "Chart"}}}},
      {25,
       {{{47, "0 5 10"},
         {51, "5"},
         {53, "0"},
         {55, "10"},
         {57, "0 1 0 1"},
         {59, "0.1 0.9 0.1 0.9"},
         {66, "kchart.gph"}},
        {64},
        {{45, 2}, {46, 1}, {49, 2}, {50, 1}, {52, 1}, {54, 1}, {60, 1}, {61, 2}, {62, 1}}}}},
     "CHART MEAN(C1)*C2;\n  TRANSPOSE;\n  CLUSTER C4 0.5;\n  STACK C3;\n  PERCENT;\n  CUMULATIVE;\n"
     "  DECREASING;\n  BAR;\n  SYMBOL;\n  CONNECT;\n  PROJECT;\n  AREA;\n  TITLE \"Means\";\n"
     "  FOOTNOTE \"By plant\";\n  TEXT 0.5 0.9 \"note\";\n  LINE 0.1 0.1 0.2 0.2;\n  POLYGON 0 0 0.1 0 0.1 "
     "0.1;\n"
     "  MARKER 0.5 0.5;\n  WTITLE \"Chart\";\n  AXIS 2;\n  TICK 2 0 5 10;\n  GRID 2;\n  REFERENCE 2 5;\n"
     "  MINIMUM 2 0;\n  MAXIMUM 2 10;\n  FIGURE 0 1 0 1;\n  DATA 0.1 0.9 0.1 0.9;\n  FRAME;\n  NOLEGEND;\n"
     "  OVERLAY;\n  GSAVE \"kchart.gph\".\n"},
    // The first function (the sum, which is also the values themselves) is the default.
    {67, {{{6, "C1"}, {8, "C2"}}, {}, {}}, {}, "CHART SUM(C1)*C2.\n"},
    {67, {{{6, "C1"}, {8, "C2"}}, {}, {{9, 7}, {18, 1}}}, {}, "CHART COUNT(C1)*C2;\n  INCREASING.\n"},
    // Matrix plot: half matrix, diagonal and every annotation.
    {66,
     {{{6, "C1 C3 C2"}}, {}, {{7, 2}, {8, 1}}},
     {{9, {{{13, "Pairs"}, {15, "All rows"}, {17, "Matrix"}, {19, "kmatrix.gph"}}, {}, {}}}},
     "MATRIXPLOT C1 C3 C2;\n  LL;\n  DIAGONAL;\n  TITLE \"Pairs\";\n  FOOTNOTE \"All rows\";\n"
     "  WTITLE \"Matrix\";\n  GSAVE \"kmatrix.gph\".\n"},
    {66, {{{6, "C1 C3"}}, {}, {{7, 1}, {8, 2}}}, {}, "MATRIXPLOT C1 C3;\n  FULL;\n  BOUNDARY.\n"},
    {66, {{{6, "C1 C3"}}, {}, {{7, 3}}}, {}, "MATRIXPLOT C1 C3;\n  UR.\n"},
    // The character plots' scales.
    {335,
     {{{7, "C1"}, {9, "C3"}, {11, "C2"}}, {}, {}},
     {{12, {{{16, "2"}, {18, "0 12"}, {20, "1"}, {22, "0 8"}}, {}, {}}}},
     "GStd.\nLPLOT C1 C3 C2;\n  XINCREMENT 2;\n  XSTART 0 12;\n  YINCREMENT 1;\n  YSTART 0 8.\nGPro.\n"},
    {336,
     {{{7, "C1 C3 C3 C1"}}, {}, {}},
     {{8, {{{12, "2"}, {14, "0"}, {16, "2"}, {18, "0 10"}}, {}, {}}}},
     "GStd.\nMPLOT C1 C3 C3 C1;\n  XINCREMENT 2;\n  XSTART 0;\n  YINCREMENT 2;\n  YSTART 0 10.\nGPro.\n"},
    {337,
     {{{7, "C1"}, {9, "C3"}, {11, "C2"}}, {}, {}},
     {{12, {{{16, "1"}, {22, "2"}}, {}, {}}}},
     "GStd.\nTPLOT C1 C3 C2;\n  XINCREMENT 1;\n  YSTART 2.\nGPro.\n"},
    // Multiple time series: the period, the time origins, the time and data scales.
    {338,
     {{{7, "C1 C3"}, {9, "4"}}, {}, {}},
     {{10, {{{14, "1 C1 3 C3"}, {16, "1 12"}, {18, "2"}, {20, "0 10"}, {22, "2"}}, {}, {}}}},
     "GStd.\nMTSPLOT 4 C1 C3;\n  ORIGIN 1 C1 3 C3;\n  TSTART 1 12;\n  TINCREMENT 2;\n  START 0 10;\n  "
     "INCREMENT 2.\nGPro.\n"},
    // 3D scatter plot: groups of symbols and project lines, jitter, the view off its defaults (the
    // up direction left at its default is not written), the title and the file.
    {332,
     {{{6, "C1"}, {8, "C3"}, {10, "C2"}, {12, "C4"}, {14, "C4"}, {16, "0.1 0.1 0"}}, {11, 13, 15}, {}},
     {{20,
       {{{24, "-3 2 1"},
         {26, "0.1 0 0"},
         {28, "0 0 1"},
         {30, "5 5"},
         {36, "2 2 1"},
         {38, "Cloud"},
         {40, "kscatter.gph"}},
        {},
        {{31, 1}, {33, 1}}}}},
     "PLTX C1*C3*C2;\n  SYMBOL C4;\n  PROJECT C4;\n  JITTER 0.1 0.1 0;\n  VPOSITION -3 2 1;\n  VTARGET 0.1 0 "
     "0;\n"
     "  VFIELD 5 5;\n  VPROJECTION 1;\n  VBOX 1;\n  VASPECT 2 2 1;\n  TITLE \"Cloud\";\n  GSAVE "
     "\"kscatter.gph\".\n"},
    {332,
     {{{6, "C1"}, {8, "C3"}, {10, "C2"}}, {}, {}},
     {{20, {{}, {34}, {}}}},
     "PLTX C1*C3*C2;\n  VASPECT.\n"},
    // 3D surface: the surface, a light, irregular points on a mesh, the view.
    {333,
     {{{6, "C1"}, {8, "C3"}, {10, "C2"}, {12, "C4"}, {14, "C4"}, {17, "1 1 1"}}, {11, 13, 15}, {}},
     {{20, {{{29, "0"}, {31, "10"}, {37, "1 2 3"}}, {28}, {}}},
      {21, {{{41, "-3 2 1"}, {55, "Surface"}}, {}, {{48, 1}}}}},
     "SURFACE C1*C3*C2;\n  SYMBOL C4;\n  PROJECT C4;\n  SURFACE;\n  LIGHT 1 1 1;\n  IRREGULAR 0;\n  NMESH 1 "
     "10;\n"
     "  MESH 2 1 2 3;\n  VPOSITION -3 2 1;\n  VPROJECTION 1;\n  TITLE \"Surface\".\n"},
    {333,
     {{{6, "C1"}, {8, "C3"}, {10, "C2"}}, {}, {}},
     {{20, {{}, {27}, {}}}},
     "SURFACE C1*C3*C2;\n  REGULAR.\n"},
    // Contour plot: levels, lines and areas, the mesh, every annotation.
    {334,
     {{{6, "C1"}, {8, "C3"}, {10, "C2"}, {14, "4 5 6 7"}}, {15, 16}, {}},
     {{17, {{{26, "0"}, {28, "8"}, {30, "8"}}, {25}, {}}},
      {18, {{{38, "Contours"}, {40, "Plant A"}, {42, "kcontour.gph"}}, {}, {}}}},
     "CONTOUR C1*C3*C2;\n  LEVELS 4 5 6 7;\n  CONNECT;\n  AREA;\n  IRREGULAR 0;\n  NMESH 1 8;\n  NMESH 2 8;\n"
     "  TITLE \"Contours\";\n  FOOTNOTE \"Plant A\";\n  GSAVE \"kcontour.gph\".\n"},
    {334,
     {{{6, "C1"}, {8, "C3"}, {10, "C2"}, {12, "5"}}, {}, {}},
     {{17, {{{32, "1 2 3"}}, {24}, {}}}},
     "CONTOUR C1*C3*C2;\n  NLEVELS 5;\n  REGULAR;\n  MESH 1 1 2 3.\n"},
};

TEST_F(GraphDialogEntryTest, GraphDialogsWriteWhatAUserWouldType) {
    runCases(kGraphCases);
}

// Plot: the graph table's Y and X, its options, every annotation and frame entry.
TEST_F(GraphDialogEntryTest, PlotWritesItsTablesAndEveryBox) {
    const FullCase full = {
        4,
        {},
        {{7, {{{21, "1 2"}}, {18, 19}, {}}},
         {8,
          {{{27, "Heights"},
            {29, "Two samples"},
            {31, "0.5 0.9 \"note\""},
            {33, "0.1 0.1 0.2 0.2"},
            {35, "0 0 0.1 0 0.1 0.1"},
            {37, "0.5 0.5"},
            {39, "Plot"}}}},
         {9,
          {{{45, "0 5 10"},
            {49, "4"},
            {51, "0"},
            {53, "10"},
            {55, "0 1 0 1"},
            {57, "0.1 0.9 0.1 0.9"},
            {64, "kplot.gph"}},
           {62},
           {{43, 1}, {44, 0}, {47, 2}, {48, 1}, {50, 0}, {52, 0}, {58, 2}, {59, 1}, {60, 2}}}}},
        "PLOT C1*C3;\n  TRANSPOSE;\n  Symbol;\n  NOJITTER;\n  LOWESS;\n  ASPECT 1 2;\n  TITLE \"Heights\";\n"
        "  FOOTNOTE \"Two samples\";\n  TEXT 0.5 0.9 \"note\";\n  LINE 0.1 0.1 0.2 0.2;\n"
        "  POLYGON 0 0 0.1 0 0.1 0.1;\n  MARKER 0.5 0.5;\n  WTITLE \"Plot\";\n  AXIS 1;\n  TICK 1 0 5 10;\n"
        "  GRID 2;\n  REFERENCE 2 4;\n  MINIMUM 1 0;\n  MAXIMUM 1 10;\n  FIGURE 0 1 0 1;\n"
        "  DATA 0.1 0.9 0.1 0.9;\n  NOFRAME;\n  LEGEND;\n  NOOVERLAY;\n  GSAVE \"kplot.gph\".\n"};
    runTableCase(full, {{3, 1, 1, "C1"}, {3, 2, 1, "C3"}});
    runTableCase({4, {}, {{7, {{{23, "0.1 0.2"}}, {}, {}}}}, "PLOT C1*C3;\n  Symbol;\n  JITTER 0.1 0.2.\n"},
                 {{3, 1, 1, "C1"}, {3, 2, 1, "C3"}});
}

// Time series plot: a stamp column for the time scale, every annotation and frame entry.
TEST_F(GraphDialogEntryTest, TimeSeriesPlotWritesItsStampAndEveryBox) {
    const FullCase full = {
        5,
        {{}, {17}, {}},
        {{11, {{{56, "C2"}}, {}, {}}},
         {7,
          {{{60, "Series"},
            {62, "Plant A"},
            {64, "0.5 0.9 \"note\""},
            {66, "0.1 0.1 0.2 0.2"},
            {68, "0 0 0.1 0 0.1 0.1"},
            {70, "0.5 0.5"},
            {72, "Time series"}}}},
         {8,
          {{{78, "0 5 10"},
            {82, "6"},
            {84, "0"},
            {86, "10"},
            {88, "0 1 0 1"},
            {90, "0.1 0.9 0.1 0.9"},
            {97, "ktsplot.gph"}},
           {95},
           {{76, 2}, {77, 1}, {80, 2}, {81, 1}, {83, 1}, {85, 1}, {91, 1}, {92, 1}, {93, 3}}}}},
        "TSPLOT C1;\n  TRANSPOSE;\n  STAMP C2;\n  TITLE \"Series\";\n  FOOTNOTE \"Plant A\";\n"
        "  TEXT 0.5 0.9 \"note\";\n  LINE 0.1 0.1 0.2 0.2;\n  POLYGON 0 0 0.1 0 0.1 0.1;\n  MARKER 0.5 0.5;\n"
        "  WTITLE \"Time series\";\n  AXIS 2;\n  TICK 2 0 5 10;\n  GRID 2;\n  REFERENCE 2 6;\n  MINIMUM 2 "
        "0;\n"
        "  MAXIMUM 2 10;\n  FIGURE 0 1 0 1;\n  DATA 0.1 0.9 0.1 0.9;\n  FRAME;\n  LEGEND;\n  NOOVERLAY;\n  "
        "SAME;\n"
        "  GSAVE \"ktsplot.gph\".\n"};
    runTableCase(full, {{3, 1, 1, "C1"}});
    // The stamp column is written only with the Stamp scale.
    runTableCase({5, {}, {{11, {{}, {}, {}}}}, "TSPLOT C1.\n"}, {{3, 1, 1, "C1"}});
}

// Time series plot: the data display table's items, by graph or by groups, and the numbers typed
// into their attribute tables (one per group cycles over the groups).
TEST_F(GraphDialogEntryTest, TimeSeriesPlotWritesItsDataDisplay) {
    enum : int { kSeries = 3, kDisplay = 6, kItem = 1, kTarget = 2, kGroups = 3 };
    // A display row: its item, its grouping column ("" by graph) and the attribute values typed
    // into its attribute table's columns (all rows of a column, or one value per row).
    struct Row {
        std::string item, groups;
        std::vector<std::vector<std::string>> attributes = {};
    };
    struct Case {
        std::vector<Row> rows;
        const char* command;
    };
    const Case cases[] = {
        {{{"Symbol", "C2"}, {"Connect", ""}, {"Project", ""}, {"Area", ""}},
         "TSPLOT C1;\n  Symbol C2;\n  Connect;\n  Project;\n  Area.\n"},
        {{{"Connect", "", {{"2"}, {"4"}, {"2"}}}},
         "TSPLOT C1;\n  Connect;\n    TYPE 2;\n    COLOR 4;\n    SIZE 2.\n"},
        {{{"Symbol", "C4", {{"1", "2"}, {}, {"3"}}}, {"Project", "C4", {{}, {"2", "3"}}}},
         "TSPLOT C1;\n  Symbol C4;\n    TYPE 1 2;\n    SIZE 3;\n  Project C4;\n    COLOR 2 3.\n"},
        {{{"Area", "", {{"1"}, {"5"}, {"2"}}}, {"Connect", ""}},
         "TSPLOT C1;\n  Area;\n    TYPE 1;\n    COLOR 5;\n    ESIZE 2;\n  Connect.\n"},
    };
    for (const Case& c : cases)
        runCase(
            {5, {}, {}, c.command}, {.beforeEntry = [&c] {
                {
                    CmPushedTable pushed(mFindTable(kSeries));
                    EXPECT_TRUE(mSetCellText(1, "C1", false, 1));
                }
                // the last case's rows are kept with the dialog: start from an empty table
                const CmTableHandle display = mFindTable(kDisplay);
                EXPECT_TRUE(mClearTable(display));
                for (uint32_t r = 1; r <= c.rows.size(); ++r) {
                    const Row& row = c.rows[r - 1];
                    {
                        CmPushedTable pushed(display);
                        EXPECT_TRUE(mSetCellText(kItem, row.item, false, r)) << row.item;
                        EXPECT_TRUE(mSetCellText(kTarget, row.groups.empty() ? "Graph" : "Group", false, r));
                        if (!row.groups.empty()) {
                            EXPECT_TRUE(mSetCellText(kGroups, row.groups, false, r));
                        }
                    }
                    if (row.attributes.empty())
                        continue;
                    int box = -1;
                    ASSERT_TRUE(mOpenAttributeTable(display, r, box)) << row.item;
                    CmPushedTable pushed(mFindTable(mTableBookRecord()->boxWord(box, 4) + 3));
                    for (std::size_t k = 0; k < row.attributes.size(); ++k) {
                        const std::vector<std::string>& values = row.attributes[k];
                        const int column = static_cast<int>(k) + 1;
                        if (values.size() == 1) {
                            EXPECT_TRUE(mSetColumnText(column, values[0], true));
                        }
                        for (std::size_t v = 0; values.size() > 1 && v < values.size(); ++v)
                            EXPECT_TRUE(mSetCellText(column, values[v], false, static_cast<uint32_t>(v + 1)));
                    }
                }
            }});
}

// Time series plot: a Calendar or Clock scale of each unit combination, with start values for some
// units and the increment of the first, writes the CALENDAR or CLOCK subcommand a user would type.
TEST_F(GraphDialogEntryTest, TimeSeriesPlotWritesItsCalendarAndClockScales) {
    enum : uint32_t { kCalendar = 15, kClock = 16, kCalendarUnits = 18, kClockUnits = 19, kScaleButton = 11 };
    enum : uint32_t { kStart1 = 31, kStart2 = 34, kStart3 = 37, kIncrement = 40 };
    const FullCase cases[] = {
        {5,
         {{}, {kCalendar}, {{kCalendarUnits, 0}}},
         {{kScaleButton, {{{kStart1, "5"}, {kStart2, "3"}, {kStart3, "1990"}, {kIncrement, "2"}}, {}, {}}}},
         "TSPLOT C1;\n  CALENDAR;\n    DAY 5;\n    MONTH 3;\n    YEAR 1990;\n    INCREMENT 2.\n"},
        // units without a start value begin at their first value
        {5,
         {{}, {kCalendar}, {{kCalendarUnits, 2}}},
         {{kScaleButton, {{{kStart2, "1998"}}, {}, {}}}},
         "TSPLOT C1;\n  CALENDAR;\n    QUARTER;\n    YEAR 1998.\n"},
        {5,
         {{}, {kCalendar}, {{kCalendarUnits, 3}}},
         {{kScaleButton, {{{kStart1, "2001"}}, {}, {}}}},
         "TSPLOT C1;\n  CALENDAR;\n    YEAR 2001.\n"},
        {5,
         {{}, {kClock}, {{kClockUnits, 0}}},
         {{kScaleButton, {{{kStart1, "8"}, {kStart2, "30"}, {kStart3, "0"}, {kIncrement, "15"}}, {}, {}}}},
         "TSPLOT C1;\n  CLOCK;\n    HOUR 8;\n    MINUTE 30;\n    SECOND 0;\n    INCREMENT 15.\n"},
        {5, {{}, {kClock}, {{kClockUnits, 2}}}, {}, "TSPLOT C1;\n  CLOCK;\n    HOUR.\n"},
    };
    for (const FullCase& c : cases)
        runTableCase(c, {{3, 1, 1, "C1"}});
}

// The time-scale box follows the unit combination chosen in the main box: choosing another one
// rebuilds its table with a column per unit and its unit fields, and the command takes the units
// of the last choice.
TEST_F(GraphDialogEntryTest, TimeSeriesPlotRebuildsItsTimeScaleTable) {
    struct Seen {
        int columns;
        bool thirdUnitShown;
    };
    std::vector<Seen> seen;
    int shown = 0;
    host::setDialogResponder([&](host::WindowId dialog) {
        if (shown++ == 0) {
            {
                CmPushedTable pushed(mFindTable(3));
                EXPECT_TRUE(mSetCellText(1, "C1", false, 1));
            }
            host::clickButton(dialog, 15);
            for (int choice : {0, 1, 0}) { // Day Month Year, Month Year, Day Month Year
                host::listSetSelection(dialog, 18, choice);
                host::sendMessage(dialog, host::WM_COMMAND, 18, 0);
                host::clickButton(dialog, 11);
            }
        } else {
            const CmTable* table = mTableOf(mFindTable(25));
            seen.push_back({table == nullptr ? -1 : table->columnCt,
                            host::isWindowVisible(host::childById(dialog, 37))});
            if (shown == 3)
                host::setWindowText(host::childById(dialog, 34), "1990");
        }
        host::clickButton(dialog, 1);
    });
    mResetDialogMemory();
    ASSERT_EQ(mRunDialogCommand(5), 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].columns, 4); // the row labels, Day, Month, Year
    EXPECT_TRUE(seen[0].thirdUnitShown);
    EXPECT_EQ(seen[1].columns, 3); // Month, Year
    EXPECT_FALSE(seen[1].thirdUnitShown);
    EXPECT_EQ(seen[2].columns, 4);
    // the start typed for Month Year went with that table: the last choice starts empty
    EXPECT_EQ(mPendingCommandSlot(2).value_or(""),
              "TSPLOT C1;\n  CALENDAR;\n    DAY;\n    MONTH;\n    YEAR.\n");
}

} // namespace
