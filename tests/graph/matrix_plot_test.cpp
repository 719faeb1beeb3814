// The matrix plot's list rewriting and the placing of its panels in the grid.
#include "graph/matrix_plot.h"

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

} // namespace
