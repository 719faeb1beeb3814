// The Simplex command: the runs of a mixture design shown on the triangle of three of its
// components. Each run is placed at the barycentric point of its three plotted components'
// proportions (their values divided by their sum): the first component at the top vertex, the
// second at the lower left, the third at the lower right. With more than three components only
// the runs on the plotted slice are shown: those whose other components are at their held
// settings (their lowest values, CLOW, or highest, CHIGH). SINGLE picks the three components,
// ALLTRIPLETS draws every triple; PROPORTION and PSEUDO name the units in the title; LABEL writes
// each point's row number or the value of a label column beside it. LOWER, UPPER and LINEAR bound
// the components (in the design's amounts, divided by the first TOTAL, 1 when none is given): the
// outline of the region they leave on the plotted triangle is drawn when it cuts the triangle;
// GRID draws grid lines; with more than three components the held settings are listed beside
// the triangle unless NOHLEGEND is given. PROCESS names the design's process variables and AMOUNT
// its amount column: only the runs at the held settings show (FLOW, FHIGH or FHOLD -1 and 1 for
// the process variables, the lowest amount or AHOLD's), and the legend lists them; CHOLD holds the
// other components at given values; MINIMUM k v shows only the part of the triangle where plotted
// component k is at least v, as a smaller triangle whose vertices and sides carry their values.
#pragma once
#include "base/types.h"

#include <array>
#include <string>
#include <vector>

class CellStore;

// The plane point of proportions (a, b, c) of the top, lower-left and lower-right vertices:
// x = c + a / 2, y = a sqrt(3) / 2 after a, b and c are divided by their sum.
void mSimplexCoordinates(double a, double b, double c, double& x, double& y);
// The box (left, bottom, right, top; figure units) that the triangle fills inside the data area
// `area` (figure units) of a figure `width` by `height` on the page, both in units of equal
// length: the largest equilateral triangle that fits, centred; its base spans the box's width.
// A page or figure without extent leaves the whole area.
void mSimplexTriangleBox(const double area[4], double width, double height, double box[4]);
// The triple (components from 0) of graph g (from 1) of the all-triplets plot of q components.
void mSimplexTriple(INT4 q, INT4 g, INT4 triple[3]);

// A hold legend's column (figure units): its lines are written from the left edge x downwards,
// the first 0.75 line heights below the top; `lineHeight` is 1.25 times the text's height and
// `margin` 1.25 times the width of "W". Its frame runs from half a margin left of x (x / 10 when
// that is negative) to a margin right of the widest line's right end (0.995 at most), and from
// the top to half a line height below the last line; no frame when its left edge lies past the
// figure.
struct LegendColumnFrame {
    bool drawn = false;
    double left = 0, right = 0, top = 0, bottom = 0;
};
LegendColumnFrame mLegendColumnFrame(double x, double lastY, double margin, double lineHeight,
                                     double widestRight, double top);
// Draws the frame of a legend column (in the kit's line colour, filled with the graph's fill
// colour), unless errors are pending; gives the frame drawn.
LegendColumnFrame mDrawLegendColumnFrame(double x, double lastY, double margin, double lineHeight,
                                         double widestRight, double top);
// Writes `lines` as one framed hold-legend column at 0.9 of the graph's text size, left edge x
// and top `top` (figure units), in the segment that is open. When the column would end past the
// figure's right edge, the text is made smaller (down to half its size) and then the column is
// moved left, so that it ends inside the figure. Gives the frame.
LegendColumnFrame mDrawHoldLegendColumn(double x, double top, const std::vector<std::string>& lines);
// The frame of the last hold legend drawn (tests).
const LegendColumnFrame& mLastHoldLegendFrame();

// The points the last graph drew (tests): their plane coordinates and rows (from 1), and the
// plotted triple.
struct SimplexPlotPoints {
    std::vector<double> x, y;
    std::vector<INT4> rows;
    // The label drawn beside each point (empty: none), when LABEL was given.
    std::vector<std::string> labels;
    INT4 units = 1; // 1 amounts, 2 proportions, 3 pseudocomponents
    INT4 triple[3] = {0, 1, 2};
    INT4 graphs = 0;
    // The outline of the constrained region (proportions of the plotted triple, in order; empty
    // when the region is the whole triangle) and the lines of the hold legend.
    std::vector<std::array<double, 3>> region;
    std::vector<std::string> legend;
    // The plotted part of the triangle: each plotted component's lowest share of the three.
    double lo[3] = {0, 0, 0};
    // The box of the triangle in the figure (left, bottom, right, top).
    double box[4] = {0, 0, 1, 1};
};
const SimplexPlotPoints& mLastSimplexPlotPoints();

// The keywords of the command after the graph-level ones, and their use.
inline constexpr INT4 kSimplexKeywordCount = 21;
extern const char kSimplexKeywordWords[kSimplexKeywordCount][5];
extern const INT4 kSimplexKeywordCodes[kSimplexKeywordCount];
void mApplySimplexKeyword(const INT4& position, INT4& ignored, INT4& abort);

void mExecSimplexDesignPlotCommand(CellStore& store);
