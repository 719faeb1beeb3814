#include "graph/types/matrix_plot.h"

#include "graph/elements/annotation.h"
#include "graph/elements/tick_labels.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_state.h"
#include "graph/types/request_drawers.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>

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

std::size_t mFindMatrixContinuation(const std::string& text) {
    std::size_t mark = std::string::npos;
    outsideQuotes(text, [&](std::size_t i, char c) {
        if (mark != std::string::npos)
            return;
        if (c == '&' || (c == '+' && i + 1 < text.size() && text[i + 1] == '+'))
            mark = i;
    });
    return mark;
}

void mSpliceMatrixContinuation(std::string& text, const std::size_t& mark, const std::string& next) {
    text.resize(std::min(mark, text.size()));
    const std::size_t first = next.find_first_not_of(' ');
    const std::size_t last = next.find_last_not_of(' ');
    if (first == std::string::npos)
        return;
    if (!text.empty() && text.back() != ' ')
        text += ' ';
    text += next.substr(first, last - first + 1);
}

const char kMatrixKeywordWords[kMatrixKeywordCount][5] = {"FULL", "LL  ", "UR  ", "DIAG", "BOUN"};

void mApplyMatrixKeyword(const INT4& position) {
    MatrixPlotState& m = g_MatrixPlot;
    if (position >= 1 && position <= 3)
        m.half = position;
    else if (position == 4)
        m.diagonal = 1;
    else if (position == 5)
        m.diagonal = 2;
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

void mDrawMatrixPlot(const GraphDimensionResult dimensions[3]) {
    if (g_GraphCount != mMatrixPanelCount()) {
        mPutInternalError("GMODRV  ", "572000");
        return;
    }
    g_MatrixPlot.rows = g_MatrixPlotRows;
    g_MatrixPlot.columns = g_MatrixPlotColumns;
    mMatrixPanelPosition(g_GraphNumber, g_MatrixPlotColumns, g_MatrixPlot.row, g_MatrixPlot.column);
    g_MatrixPlotPhase = g_GraphNumber <= 1 ? 0 : 1;
    if (g_GraphNumber <= 1)
        g_MatrixPlot.nameScale = -1; // measured again at the new matrix's first name
    g_MatrixPlot.present.resize(static_cast<std::size_t>(g_GraphCount), 0);
    // a half matrix of one list leaves out the panels on the other side of the diagonal
    const MatrixPlotState& m = g_MatrixPlot;
    if (m.oneList != 0 && ((m.half == 2 && m.column > m.row) || (m.half == 3 && m.column < m.row)))
        return;
    mPlaceMatrixPanel();
    g_MatrixPlot.present[static_cast<std::size_t>(g_GraphNumber - 1)] = 1;
    // a variable against itself says nothing: the diagonal of a matrix of one list keeps its
    // frame (the edge panels carry the scales) and draws no points
    if (mMatrixPanelOnDiagonal())
        mDrawRequestGraph(DRAWER_PLOT, dimensions, [](const GraphDimensionResult*) {});
    else
        mDrawRequestGraph(DRAWER_PLOT, dimensions);
    // the figure of a panel before the last stays open until the matrix is finished: close it,
    // so that the next panel's figure stands beside it
    if (g_GraphNumber < g_GraphCount && mGetErrorCount() == 0)
        mCloseDrawingSegment();
}

bool mMatrixPanelOnDiagonal() {
    const MatrixPlotState& m = g_MatrixPlot;
    return m.oneList != 0 && m.row == m.column;
}

void mFinishMatrixPlot() {
    // the annotation and the figure's own boxes belong to the whole matrix: its outer frame is
    // the data region now, and they are clipped to the figure (or the page)
    double frame[4];
    mMatrixOuterFrame(frame);
    g_DataRegion[0] = frame[0];
    g_DataRegion[3] = frame[1];
    g_DataRegion[1] = frame[2];
    g_DataRegion[4] = frame[3];
    if (g_ViewInFigure != 0) {
        double rect[4] = {g_FigureRegion[0], g_FigureRegion[3], g_FigureRegion[1], g_FigureRegion[4]};
        mRegisterClipRegion(rect, 1, g_FigureClipRegion);
    } else {
        g_FigureClipRegion = 1;
    }
    g_MatrixPlotPhase = 2;
    mDrawAnnotations();
    mCreateGraphSegments();
    mResetMatrixPlotState();
}
