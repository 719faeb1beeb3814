#include "graph/matrix_plot.h"

#include "graph/annotation.h"
#include "graph/graph_list.h"
#include "graph/graph_regions.h"
#include "graph/kit_tools.h"
#include "graph/request_drawers.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

MatrixPlotState g_MatrixPlot;

namespace {

// Positions of the characters of `text` that lie outside single quotes.
template <class F> void outsideQuotes(const std::string& text, F f) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted)
            f(i, text[i]);
    }
}

} // namespace

INT4 mRewriteMatrixPlotList(std::string& text) {
    bool open = false, star = false;
    INT4 depth = 0;
    outsideQuotes(text, [&](std::size_t, char c) {
        if (c == '(') {
            open = true;
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '*') {
            star = true;
        }
    });
    if (open && !star && depth == 0)
        return 138;
    if (open || star)
        return 0;
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos)
        return 144;
    text.resize(last + 1);
    const std::size_t word = text.find_first_of("Mm");
    if (word == std::string::npos)
        return 144;
    const std::size_t blank = text.find(' ', word);
    if (blank == std::string::npos)
        return 144;
    // the list must hold something between the word and a final terminator
    std::size_t end = text.size();
    if (text[end - 1] == ';' || text[end - 1] == '.')
        --end;
    if (text.find_first_not_of(' ', blank) >= end)
        return 144;
    text.insert(end, ")");
    text.insert(blank + 1, "(");
    return 0;
}

void mResetMatrixPlotState() {
    g_MatrixPlot = MatrixPlotState{};
    g_MatrixPlotMode = 0;
    g_MatrixPlotPhase = 0;
}

void mSetupMatrixFromList(const INT4& listCount) {
    g_MatrixPlot.oneList = listCount == 1 ? 1 : 0;
}

INT4 mMatrixPanelCount() {
    return g_MatrixPlotRows * g_MatrixPlotColumns;
}

void mMatrixPanelPosition(const INT4& u, const INT4& columns, INT4& row, INT4& column) {
    row = u / columns + 1;
    column = u % columns;
    if (column == 0) {
        column = columns;
        --row;
    }
}

void mPlaceMatrixPanel() {
    const MatrixPlotState& m = g_MatrixPlot;
    if (m.rows <= 0 || m.columns <= 0)
        return;
    // the grid fills the usual data region; each panel keeps a small gap to its neighbours
    const double x1 = 0.1, x2 = 0.95, y1 = 0.1, y2 = 0.95, gap = 0.01;
    const double w = (x2 - x1) / m.columns, h = (y2 - y1) / m.rows;
    g_DataRegion[0] = x1 + (m.column - 1) * w + gap;
    g_DataRegion[3] = x1 + m.column * w - gap;
    g_DataRegion[4] = y2 - (m.row - 1) * h - gap;
    g_DataRegion[1] = y2 - m.row * h + gap;
    g_MatrixPlot.edges[0] = g_DataRegion[0];
    g_MatrixPlot.edges[1] = g_DataRegion[3];
    g_MatrixPlot.edges[2] = g_DataRegion[1];
    g_MatrixPlot.edges[3] = g_DataRegion[4];
    const double margin = g_DataMargins[0];
    g_DataArea[0] = g_DataRegion[0] + margin;
    g_DataArea[1] = g_DataRegion[1] + margin;
    g_DataArea[2] = g_DataRegion[3] - margin;
    g_DataArea[3] = g_DataRegion[4] - margin;
}

void mDrawMatrixPlot(const GraphDimensionResult dimensions[3]) {
    if (g_GraphCount != mMatrixPanelCount()) {
        mPutInternalError("GMODRV  ", "572000");
        return;
    }
    g_MatrixPlot.rows = g_MatrixPlotRows;
    g_MatrixPlot.columns = g_MatrixPlotColumns;
    mMatrixPanelPosition(g_GraphNumber, g_MatrixPlotColumns, g_MatrixPlot.row, g_MatrixPlot.column);
    g_MatrixPlotPhase = g_GraphNumber <= 1 ? 0 : 1;
    mPlaceMatrixPanel();
    g_MatrixPlot.present.resize(static_cast<std::size_t>(g_GraphCount), 0);
    g_MatrixPlot.present[static_cast<std::size_t>(g_GraphNumber - 1)] = 1;
    mDrawRequestGraph(DRAWER_PLOT, dimensions);
    // the figure of a panel before the last stays open until the matrix is finished: close it,
    // so that the next panel's figure stands beside it
    if (g_GraphNumber < g_GraphCount && mGetErrorCount() == 0)
        mCloseDrawingSegment();
}

void mFinishMatrixPlot() {
    g_MatrixPlotPhase = 2;
    mDrawAnnotations();
    mCreateGraphSegments();
    mResetMatrixPlotState();
}
