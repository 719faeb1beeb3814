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

bool mMatrixTicksExcluded(const INT4& axis, const INT4& side) {
    const MatrixPlotState& m = g_MatrixPlot;
    const INT4 r = m.row, c = m.column, R = m.rows, C = m.columns;
    if (axis == 1 && ((side == 1 && r != R) || (side == 2 && r != 1)))
        return true;
    if (axis == 2 && ((side == 1 && c != 1) || (side == 2 && c != C)))
        return true;
    if (m.oneList == 0 || m.diagonal != 1 || (m.half != 2 && m.half != 3))
        return false;
    const bool corner = (r == 1 && c == 1) || (r == R && c == C);
    if (m.half == 2)
        return (corner && side == 1) || (r == 1 && c == C);
    return (corner && side == 2) || (r == R && c == 1);
}

namespace {
// Whether panel (row, column) is part of the matrix: inside the grid and not across the diagonal
// of a half matrix of one list.
bool panelInMatrix(INT4 row, INT4 column) {
    const MatrixPlotState& m = g_MatrixPlot;
    if (row < 1 || column < 1 || row > m.rows || column > m.columns)
        return false;
    return !(m.oneList != 0 && ((m.half == 2 && column > row) || (m.half == 3 && column < row)));
}
} // namespace

bool mMatrixPanelAtEdge(const INT4& axis, const INT4& side) {
    const MatrixPlotState& m = g_MatrixPlot;
    // the first axis's labels stand below (low side) or above the panel, the second axis's left
    // (low side) or right of it
    const INT4 dr = axis == 1 ? (side == 1 ? 1 : -1) : 0;
    const INT4 dc = axis == 2 ? (side == 1 ? -1 : 1) : 0;
    for (INT4 r = m.row + dr, c = m.column + dc; r >= 1 && r <= m.rows && c >= 1 && c <= m.columns;
         r += dr, c += dc)
        if (panelInMatrix(r, c))
            return false;
    return true;
}

INT4 mMatrixFrameSide(const INT4&) {
    // the low side: the scales and names stand below the bottom row and left of the first
    // column, where the figure leaves room for them
    return 1;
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
    // the grid fills the matrix's outer frame; each panel keeps a small gap to its neighbours
    double frame[4];
    mMatrixOuterFrame(frame);
    const double x1 = frame[0], x2 = frame[1], y1 = frame[2], y2 = frame[3], gap = 0.01;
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

void mMatrixOuterFrame(double frame[4]) {
    const MatrixPlotState& m = g_MatrixPlot;
    const bool given =
        m.frame[0] >= 0 && m.frame[1] > m.frame[0] && m.frame[2] >= 0 && m.frame[3] > m.frame[2];
    if (given) {
        std::copy(m.frame, m.frame + 4, frame);
        return;
    }
    // under the bottom row, once measured: its tick marks, the labels' gap, the labels, the names'
    // gap, a line of names and a little air at the picture's edge
    const double below = m.labelReach < 0 ? 0.0
                                          : std::max(0.01, 0.02 * m.panelScale) + g_GraphDraw.tick.labelGap +
                                                m.labelReach + kMatrixNameGap + m.nameHeight + 0.01;
    frame[0] = kGridLeft;
    frame[1] = kGridRight;
    frame[2] = std::max(kGridBottom, below);
    frame[3] = kGridTop;
}

void mFitMatrixPanel() {
    mMatrixLabelReach();
    mPlaceMatrixPanel();
}

double mMatrixLabelReach() {
    MatrixPlotState& m = g_MatrixPlot;
    if (m.labelReach < 0)
        m.labelReach = mMatrixScaleLabelReach(m.nameHeight);
    return m.labelReach;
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
