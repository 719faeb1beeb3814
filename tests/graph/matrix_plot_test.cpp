// The matrix plot's list rewriting and the placing of its panels in the grid.
#include "graph/types/matrix_plot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MatrixPlotList, PlainListsBecomeTheMatrixOfTheList) {
    struct Case {
        const char* text;
        INT4 message;
        const char* rewritten;
    };
    for (const Case& c : {
             Case{"MATRIXPLOT C1-C4", 0, "MATRIXPLOT (C1-C4)"},
             Case{"MATRIXPLOT C1-C4;", 0, "MATRIXPLOT (C1-C4);"},
             Case{"matrixplot c1 c2.", 0, "matrixplot (c1 c2)."},
             Case{"MATRIXPLOT C1-C4   ", 0, "MATRIXPLOT (C1-C4)"},
             Case{"MATRIXPLOT (C1-C3)", 138, "MATRIXPLOT (C1-C3)"},
             Case{"MATRIXPLOT (C1-C3)*(C4 C5)", 0, "MATRIXPLOT (C1-C3)*(C4 C5)"},
             Case{"MATRIXPLOT C1*C2", 0, "MATRIXPLOT C1*C2"},
             Case{"MATRIXPLOT (C1-C3", 0, "MATRIXPLOT (C1-C3"}, // the parser reports it
             Case{"MATRIXPLOT 'A(1)' C2", 0, "MATRIXPLOT ('A(1)' C2)"},
             Case{"MATRIXPLOT", 144, "MATRIXPLOT"},
             Case{"MATRIXPLOT ;", 144, "MATRIXPLOT ;"},
             Case{"", 144, ""},
         }) {
        std::string text = c.text;
        EXPECT_EQ(mRewriteMatrixPlotList(text), c.message) << c.text;
        EXPECT_EQ(text, std::string(c.rewritten)) << c.text;
    }
}

TEST(MatrixPlotList, PanelsFillTheGridRowByRow) {
    struct Case {
        INT4 u, columns, row, column;
    };
    for (const Case& c :
         {Case{1, 3, 1, 1}, Case{3, 3, 1, 3}, Case{4, 3, 2, 1}, Case{6, 3, 2, 3}, Case{2, 1, 2, 1}}) {
        INT4 row = 0, column = 0;
        mMatrixPanelPosition(c.u, c.columns, row, column);
        EXPECT_EQ(row, c.row) << c.u;
        EXPECT_EQ(column, c.column) << c.u;
    }
}

TEST(MatrixPlotList, ContinuationLinesTakeTheMarksPlace) {
    struct Case {
        const char* text;
        std::size_t mark;
        const char* next;
        const char* joined;
    };
    const std::size_t none = std::string::npos;
    for (const Case& c : {
             Case{"MATRIXPLOT C1 &", 14, "  C2 C3  ", "MATRIXPLOT C1 C2 C3"},
             Case{"MATRIXPLOT C1&", 13, "C2", "MATRIXPLOT C1 C2"},
             Case{"MATRIXPLOT C1 ++", 14, "C2;", "MATRIXPLOT C1 C2;"},
             Case{"MATRIXPLOT C1 & C9", 14, "C2", "MATRIXPLOT C1 C2"},
             Case{"MATRIXPLOT 'A&B' C2 &", 20, "C3", "MATRIXPLOT 'A&B' C2 C3"},
             Case{"MATRIXPLOT C1 &", 14, "   ", "MATRIXPLOT C1 "},
             Case{"MATRIXPLOT C1 C2", none, "", "MATRIXPLOT C1 C2"},
             Case{"MATRIXPLOT 'A++' C2", none, "", "MATRIXPLOT 'A++' C2"},
             Case{"MATRIXPLOT C1 +", none, "", "MATRIXPLOT C1 +"},
         }) {
        std::string text = c.text;
        const std::size_t mark = mFindMatrixContinuation(text);
        EXPECT_EQ(mark, c.mark) << c.text;
        if (mark != none)
            mSpliceMatrixContinuation(text, mark, c.next);
        EXPECT_EQ(text, std::string(c.joined)) << c.text;
    }
}

// Ticks only on the matrix's edges; with a half matrix of one list and its diagonal named, the
// corner panels lose the side toward the names and the empty corner loses all.
TEST(MatrixPlotFrame, TicksStayOnTheMatrixEdges) {
    struct Case {
        INT4 half, diagonal, row, column, axis, side;
        bool excluded;
    };
    for (const Case& c : {
             Case{1, 0, 3, 2, 1, 1, false}, // bottom row, low side
             Case{1, 0, 2, 2, 1, 1, true},  // middle panel
             Case{1, 0, 2, 2, 2, 1, true},
             Case{1, 0, 1, 2, 1, 2, false}, // top row, high side
             Case{1, 0, 3, 2, 1, 2, true},
             Case{1, 0, 2, 1, 2, 1, false}, // first column, low side
             Case{1, 0, 2, 3, 2, 2, false}, // last column, high side
             Case{1, 0, 2, 3, 2, 1, true},
             Case{2, 1, 1, 1, 2, 1, true}, // LL with DIAG: the top-left corner's low side
             Case{2, 1, 3, 3, 1, 1, true}, // and the bottom-right corner's
             Case{2, 1, 1, 3, 2, 2, true}, // the empty top-right corner: all
             Case{2, 1, 3, 1, 1, 1, false},
             Case{2, 0, 1, 1, 2, 1, false}, // LL without DIAG keeps them
             Case{3, 1, 1, 1, 1, 2, true},  // UR with DIAG: the corners' high side
             Case{3, 1, 3, 1, 2, 1, true},  // the empty bottom-left corner
             Case{3, 1, 1, 3, 2, 2, false},
         }) {
        mResetMatrixPlotState();
        g_MatrixPlot.rows = g_MatrixPlot.columns = 3;
        g_MatrixPlot.oneList = 1;
        g_MatrixPlot.half = c.half;
        g_MatrixPlot.diagonal = c.diagonal;
        g_MatrixPlot.row = c.row;
        g_MatrixPlot.column = c.column;
        EXPECT_EQ(mMatrixTicksExcluded(c.axis, c.side), c.excluded)
            << c.half << c.diagonal << " panel " << c.row << "," << c.column << " axis " << c.axis << " side "
            << c.side;
    }
    mResetMatrixPlotState();
}

// FULL, LL and UR choose the half; DIAG and BOUN what stands on the diagonal.
TEST(MatrixPlotFrame, KeywordsSetTheMatrixChoices) {
    mResetMatrixPlotState();
    EXPECT_EQ(g_MatrixPlot.half, 1);
    mApplyMatrixKeyword(2);
    EXPECT_EQ(g_MatrixPlot.half, 2);
    mApplyMatrixKeyword(3);
    EXPECT_EQ(g_MatrixPlot.half, 3);
    mApplyMatrixKeyword(1);
    EXPECT_EQ(g_MatrixPlot.half, 1);
    mApplyMatrixKeyword(4);
    EXPECT_EQ(g_MatrixPlot.diagonal, 1);
    mApplyMatrixKeyword(5);
    EXPECT_EQ(g_MatrixPlot.diagonal, 2);
    mResetMatrixPlotState();
    EXPECT_EQ(g_MatrixPlot.diagonal, 0);
}

// Reference labels stand only in the panel nearest the matrix's edge on their side; a half matrix
// of one list leaves its other half out, so a panel on the diagonal can be that panel.
TEST(MatrixPlotFrame, ReferenceLabelsOnlyInThePanelsAtTheEdge) {
    struct Case {
        INT4 half, row, column, axis, side;
        bool atEdge;
    };
    for (const Case& c : {
             Case{1, 3, 2, 1, 1, true},                             // bottom row, labels below
             Case{1, 2, 2, 1, 1, false},                            // a panel below it
             Case{1, 1, 2, 1, 2, true},                             // top row, labels above
             Case{1, 2, 2, 1, 2, false}, Case{1, 2, 1, 2, 1, true}, // first column, labels left
             Case{1, 2, 2, 2, 1, false}, Case{1, 2, 3, 2, 2, true}, // last column, labels right
             Case{2, 1, 1, 1, 2, true}, // LL: the top-left panel is the top of its column
             Case{2, 2, 2, 2, 2, true}, // LL: nothing right of the diagonal
             Case{2, 2, 1, 2, 2, false}, Case{3, 2, 2, 1, 1, true}, // UR: nothing below the diagonal
             Case{3, 2, 3, 1, 1, false}, Case{3, 2, 2, 2, 1, true}, // UR: nothing left of the diagonal
         }) {
        mResetMatrixPlotState();
        g_MatrixPlot.rows = g_MatrixPlot.columns = 3;
        g_MatrixPlot.oneList = 1;
        g_MatrixPlot.half = c.half;
        g_MatrixPlot.row = c.row;
        g_MatrixPlot.column = c.column;
        EXPECT_EQ(mMatrixPanelAtEdge(c.axis, c.side), c.atEdge)
            << c.half << " panel " << c.row << "," << c.column << " axis " << c.axis << " side " << c.side;
    }
    mResetMatrixPlotState();
}

} // namespace
