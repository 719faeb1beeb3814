#include "graph/elements/matrix_panels.h"

#include "graph/elements/tick_labels.h"
#include "graph/kit/region_state.h"
#include "graph/requests/graph_state.h"

#include <algorithm>

MatrixPlotState g_MatrixPlot;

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
