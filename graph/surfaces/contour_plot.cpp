#include "graph/surfaces/contour_plot.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "graph/elements/legends.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/frame_geometry.h"
#include "graph/kit/graph_type_messages.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/regions/frame_inputs.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/contour_colours.h"
#include "graph/surfaces/contour_keywords.h"
#include "graph/surfaces/contour_mesh.h"
#include "graph/surfaces/contour_smooth.h"
#include "graph/surfaces/mesh_interpolation.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/types/request_drawers.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

ContourGraphMesh g_mesh;
// Whether the graph's bands (an AREA element) show the levels: the lines then keep the element's
// own colour, drawn over the bands.
bool g_bandsShown = false;

// Whether the current element gives line colours, or fill types or colours, of its own.
bool ownLineColours() {
    return g_GraphDraw.attrs.lineColor.count > 0;
}
bool ownFill() {
    return g_GraphDraw.attrs.fillType.count > 0 || g_GraphDraw.attrs.fillColor.count > 0;
}

// Level k of n lines in the ramp's colour, when neither the element nor the mixture plot gives
// one and no bands show the levels.
void rampLineColour(std::size_t k, std::size_t n) {
    if (!ownLineColours() && !g_bandsShown)
        mSetLineColorValue(mRampColourText(mContourRampColour(k, n, true)));
}

// Band g of n solid in the ramp's colour, when the element gives no fill of its own.
void rampBandColour(std::size_t g, std::size_t n) {
    mSetFillStyle(1, 0);
    mSetFaceColorValue(mRampColourText(mContourRampColour(g, n, false)));
}

std::vector<double> contourColumnOf(const GraphDimensionResult& d) {
    std::vector<double> v;
    for (INT4 r = 1; r <= d.rows; ++r)
        v.push_back(d.offset > 0 ? g_CellStore.real(d.offset + r) : kMissingValue);
    return v;
}

// The crossing of the level on the edge from (xa, ya, za) to (xb, yb, zb).
std::pair<double, double> crossing(double xa, double ya, double za, double xb, double yb, double zb,
                                   double level) {
    const double t = (level - za) / (zb - za);
    return {xa + t * (xb - xa), ya + t * (yb - ya)};
}

// Whether the lines of a mixture contour plot over process variables take the mixture plot's
// level colours: when no element gives colours of its own.
bool mixtureLevelColors() {
    return mIsMixtureProcessContour() && g_GraphDraw.attrs.lineColor.count == 0;
}

// The contour lines of every drawn level, in the attributes of the level's group.
void drawLines(const ContourGrid& grid, const std::vector<double>& levels, std::size_t drawn) {
    const std::vector<std::vector<ContourLine>> traced = mTraceSmoothContourLevels(
        grid, std::vector<double>(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(drawn)));
    for (std::size_t k = 0; k < drawn && mGetErrorCount() == 0; ++k) {
        mOpenDrawingSegment("Connect" + std::to_string(k + 1));
        INT4 changed = 0;
        mSelectLineAttrs(static_cast<INT4>(k + 1), 1, changed, g_CellStore);
        if (mixtureLevelColors())
            mSetLineColorIndex(mMixtureLevelColor(k));
        else
            rampLineColour(k, drawn);
        for (const ContourLine& line : traced[k]) {
            std::vector<double> xs(line.x.size()), ys(line.y.size());
            for (std::size_t i = 0; i < xs.size(); ++i) {
                xs[i] = mTickPosition(1, line.x[i]);
                ys[i] = mTickPosition(2, line.y[i]);
            }
            mDrawConnectLine(static_cast<INT4>(xs.size()), xs.data(), ys.data());
        }
        mCloseDrawingSegment();
    }
}

// The filled bands below, between and above the drawn levels, band g in the fill of group g.
void drawBands(const ContourGrid& grid, const std::vector<double>& levels, std::size_t drawn) {
    const std::vector<double> cut(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(drawn));
    const auto bands = mTraceSmoothContourBands(grid, cut);
    for (std::size_t g = 0; g < bands.size() && mGetErrorCount() == 0; ++g) {
        mOpenDrawingSegment("Area" + std::to_string(g + 1));
        // each band's segment gets its own attributes, whatever the last one sent
        mResetCachedAttrs();
        mResetCachedLineAttrs();
        INT4 changed = 0;
        const bool own = ownFill();
        mSelectFillAttrs(static_cast<INT4>(g + 1), 1, changed, g_CellStore);
        // the pieces of a band are edged in its own colour, so that no seam shows between them;
        // the lines are the CONNECT element's
        mGrSetVisibility(GrText("edges = on"));
        mGrSetEdgePattern(GrText(mLinePatternText(1)));
        if (!own) {
            // without TYPE or COLOR the bands are solid, in the ramp's order from low to high
            rampBandColour(g, bands.size());
            const std::string colour = mRampColourText(mContourRampColour(g, bands.size(), false));
            mGrSetColor(GrText("edges = " + colour));
        } else {
            mSetGeometryColor("edges", g_KitState.face.color);
        }
        for (const ContourPolygon& p : bands[g]) {
            std::vector<double> xs(p.x.size()), ys(p.y.size());
            for (std::size_t i = 0; i < xs.size(); ++i) {
                xs[i] = mTickPosition(1, p.x[i]);
                ys[i] = mTickPosition(2, p.y[i]);
            }
            mDrawArea(static_cast<INT4>(xs.size()), xs.data(), ys.data());
        }
        // (a solid face edged in its own colour is kept solid)
        if (!own)
            mGrSetFacePattern(GrText("solid"));
        mCloseDrawingSegment();
    }
}

// The decimals (at most 6) that write a value whole.
int decimalsOf(double value) {
    int decimals = 0;
    for (double scaled = std::fabs(value);
         decimals < 6 && scaled > 0 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled);
         scaled *= 10)
        ++decimals;
    return decimals;
}

// The levels written with the decimals their step needs, or more where a level has more of its
// own (given levels 95.5 100.25 110.125: 110.125, not 110.12), all with as many.
std::vector<std::string> levelTexts(const std::vector<double>& levels, std::size_t count) {
    double step = 0;
    for (std::size_t k = 1; k < count; ++k)
        step = step == 0 ? levels[k] - levels[k - 1] : std::min(step, levels[k] - levels[k - 1]);
    int decimals = decimalsOf(step);
    for (std::size_t k = 0; k < count; ++k)
        decimals = std::max(decimals, decimalsOf(levels[k]));
    std::vector<std::string> out;
    for (std::size_t k = 0; k < count; ++k) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, levels[k]);
        out.emplace_back(buffer);
    }
    return out;
}

// The legend of one element: for the lines an entry per level, its line and its value; for the
// bands a box per band in its fill, the levels between the boxes.
void drawContourLegend(bool area, const std::vector<double>& levels, std::size_t drawn) {
    if (mShouldDrawText() == 0 || drawn == 0 || mGetErrorCount() > 0)
        return;
    const std::vector<std::string> texts = levelTexts(levels, drawn);
    LegendColumn column;
    column.text = true;
    // the bands' boxes stand one above the other with each level written where its two bands
    // meet (the last box has no text of its own)
    column.texts = texts;
    if (area)
        column.texts.emplace_back();
    const std::vector<LegendColumn> values = {column};
    const INT4 kind = area ? LEGEND_BOX : LEGEND_LINE;
    // the entries read across, whatever the axis labels did
    double* direction = g_GraphDraw.attrs.direction;
    const double saved[2] = {direction[0], direction[1]};
    direction[0] = 1.0;
    direction[1] = 0.0;
    const INT4 count = static_cast<INT4>(column.texts.size());
    mOpenNumberedSegment("Region/Legend", "Contour");
    const GrKey legendKey = mGrSegmentKey(GrText("."));
    LegendPositions table;
    mPlaceTextLines(kind, values, table);
    mCloseDrawingSegment();
    const bool own = ownFill();
    for (INT4 g = 1; g <= count && mGetErrorCount() == 0; ++g) {
        mGrOpenSegmentByKey(legendKey);
        mOpenNumberedSegment(".", "Group");
        mResetCachedAttrs();
        mResetCachedLineAttrs();
        INT4 changed = 0;
        if (area) {
            mSelectFillAttrs(g, 1, changed, g_CellStore);
            if (!own)
                rampBandColour(static_cast<std::size_t>(g - 1), static_cast<std::size_t>(count));
        } else {
            mSelectLineAttrs(g, 1, changed, g_CellStore);
            if (mixtureLevelColors())
                mSetLineColorIndex(mMixtureLevelColor(static_cast<std::size_t>(g - 1)));
            else
                rampLineColour(static_cast<std::size_t>(g - 1), static_cast<std::size_t>(count));
        }
        mPlaceTextBlock(kind, g, area ? count : count + 1, "", values, table);
        mCloseDrawingSegment();
        mCloseDrawingSegment();
    }
    direction[0] = saved[0];
    direction[1] = saved[1];
    // the legend's box keeps the frame's colour
    if (mixtureLevelColors())
        mSetLineColorIndex(1);
}

// The mesh's values (x varying fastest, nx of them) with the nodes of a plateau at a level (a node
// and a neighbour along the mesh both equal to the level: integer data at an integer level)
// raised by a quarter of the data's resolution: the level then crosses between the plateau and
// its lower neighbours rather than outlining the plateau's flat cells in stair-step boxes.
std::vector<double> offLevels(const std::vector<double>& z, std::size_t nx,
                              const std::vector<double>& levels) {
    std::vector<double> values;
    for (const double v : z)
        if (v != kMissingValue && std::isfinite(v))
            values.push_back(v);
    std::vector<double> out = z;
    if (values.size() < 2 || nx == 0)
        return out;
    std::sort(values.begin(), values.end());
    const double range = values.back() - values.front();
    if (!(range > 0))
        return out;
    const double tolerance = 1e-9 * range;
    double step = range;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] - values[i - 1] > tolerance)
            step = std::min(step, values[i] - values[i - 1]);
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const auto levelOf = [&](double v) -> const double* {
        if (v == kMissingValue || !std::isfinite(v))
            return nullptr;
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), v - tolerance);
        return at != sorted.end() && std::fabs(*at - v) <= tolerance ? &*at : nullptr;
    };
    const std::size_t ny = z.size() / nx;
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const std::size_t k = j * nx + i;
            const double* level = levelOf(z[k]);
            if (level == nullptr)
                continue;
            const auto same = [&](std::size_t n) { return levelOf(z[n]) == level; };
            const bool plateau = (i > 0 && same(k - 1)) || (i + 1 < nx && same(k + 1)) ||
                                 (j > 0 && same(k - nx)) || (j + 1 < ny && same(k + nx));
            if (plateau)
                out[k] = *level + 0.25 * step;
        }
    return out;
}

void drawContourData(const GraphDimensionResult*) {
    const ContourGraphMesh& m = g_mesh;
    const std::vector<double> z = offLevels(m.z, m.x.size(), m.levels);
    const ContourGrid grid{m.x.data(), m.y.data(), z.data(), static_cast<INT4>(m.x.size()),
                           static_cast<INT4>(m.y.size())};
    // the last level only closes the top band: lines are drawn for the others
    const std::size_t drawn = m.levels.empty() ? 0 : m.levels.size() - 1;
    const INT4 codes[] = {GREC_AREA, GREC_CONNECT};
    const std::vector<FoundRecord> elements = mFindRecordsByCode(codes, 2, g_CellStore);
    // each element in a set of the data segment of its own, then its legend entries (the lines'
    // only when no bands show the levels)
    bool bands = false;
    for (const FoundRecord& f : elements)
        bands = bands || codes[f.which - 1] == GREC_AREA;
    g_bandsShown = bands;
    auto element = [&](bool area) {
        mOpenNumberedSegment("Object/Data/Contour", "set");
        mSetClipRegion();
        if (area)
            drawBands(grid, m.levels, drawn);
        else
            drawLines(grid, m.levels, drawn);
        mCloseDrawingSegment();
        if (area || !bands)
            drawContourLegend(area, m.levels, drawn);
    };
    if (elements.empty())
        element(false);
    for (const FoundRecord& f : elements) {
        if (mGetErrorCount() > 0)
            break;
        const INT4 code = codes[f.which - 1];
        mLoadRecordAttributes(code, f.record, g_CellStore);
        element(code == GREC_AREA);
    }
    // a mixture plot over two process variables lists what it holds below the levels
    if (mIsMixtureProcessContour()) {
        mOpenNumberedSegment("Region/Legend", "Hold Legend");
        mPlaceLegendNoteLines(mMixtureHoldLegend());
        mCloseDrawingSegment();
    }
}

} // namespace

std::vector<ContourPiece> mContourPieces(const std::vector<double>& mx, const std::vector<double>& my,
                                         const std::vector<double>& z, const double& level) {
    std::vector<ContourPiece> out;
    const std::size_t nx = mx.size(), ny = my.size();
    if (z.size() < nx * ny)
        return out;
    for (std::size_t j = 0; j + 1 < ny; ++j)
        for (std::size_t i = 0; i + 1 < nx; ++i) {
            // corners counterclockwise from the lower left
            const double cx[4] = {mx[i], mx[i + 1], mx[i + 1], mx[i]};
            const double cy[4] = {my[j], my[j], my[j + 1], my[j + 1]};
            const double cz[4] = {z[i + j * nx], z[i + 1 + j * nx], z[i + 1 + (j + 1) * nx],
                                  z[i + (j + 1) * nx]};
            if (std::find(cz, cz + 4, kMissingValue) != cz + 4)
                continue;
            bool above[4];
            for (int c = 0; c < 4; ++c)
                above[c] = cz[c] >= level;
            // the crossings of edges 0 (bottom), 1 (right), 2 (top), 3 (left)
            std::pair<double, double> at[4];
            int edges[4], count = 0;
            for (int e = 0; e < 4; ++e) {
                const int a = e, b = (e + 1) % 4;
                if (above[a] == above[b])
                    continue;
                at[e] = crossing(cx[a], cy[a], cz[a], cx[b], cy[b], cz[b], level);
                edges[count++] = e;
            }
            // a level that only touches a corner gives a piece of no length: none is drawn
            auto piece = [&](int e1, int e2) {
                if (at[e1] != at[e2])
                    out.push_back({at[e1].first, at[e1].second, at[e2].first, at[e2].second});
            };
            if (count == 2) {
                piece(edges[0], edges[1]);
            } else if (count == 4) {
                // a saddle: the centre decides which corners the line cuts off
                const bool centre = (cz[0] + cz[1] + cz[2] + cz[3]) / 4 >= level;
                if (centre == above[0]) {
                    piece(0, 1); // cuts off the lower right corner
                    piece(2, 3); // and the upper left one
                } else {
                    piece(3, 0);
                    piece(1, 2);
                }
            }
        }
    return out;
}

void mDrawContour(const INT4& unordered, const GraphDimensionResult dimensions[3]) {
    (void)unordered; // grid nodes are found by their coordinates whatever the rows' order
    if (mGetErrorCount() > 0)
        return;
    const std::vector<double> xs = contourColumnOf(dimensions[0]), ys = contourColumnOf(dimensions[1]),
                              zs = contourColumnOf(dimensions[2]);
    if (ys.size() != xs.size() || zs.size() != xs.size()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    std::vector<double> x, y, z;
    for (std::size_t r = 0; r < xs.size(); ++r)
        if (xs[r] != kMissingValue && ys[r] != kMissingValue && zs[r] != kMissingValue) {
            x.push_back(xs[r]);
            y.push_back(ys[r]);
            z.push_back(zs[r]);
        }
    if (x.size() < xs.size()) {
        mLinePutText("* NOTE * " + mFormatMessagePlaceholders(mStringText(MSG_NOTE_N_MISSING),
                                                              {static_cast<int64_t>(xs.size() - x.size())}));
        mLineEnd();
    }
    const DistinctPoints p = mAverageDuplicatePoints(x, y, z);
    if (p.x.size() < 3) {
        mQueueMessage(kMsgThreeDistinctPoints, ERROR_MSG);
        return;
    }
    const ContourSettings& s = g_ContourSettings;
    const auto [zmin, zmax] = std::minmax_element(p.z.begin(), p.z.end());
    ContourGraphMesh m;
    m.levels = mChooseContourLevels(*zmin, *zmax, s.levelCount, g_ContourValues.levels);
    MeshRequest request;
    request.regular = s.regular;
    request.count[0] = s.meshCountX;
    request.count[1] = s.meshCountY;
    request.values[0] = g_ContourValues.mesh[0];
    request.values[1] = g_ContourValues.mesh[1];
    request.minimum[0] = request.minimum[1] = request.maximum[0] = request.maximum[1] = kMissingValue;
    if (!mBuildContourMesh(p.x, p.y, request, m.x, m.y))
        return;
    const INT4 nx = static_cast<INT4>(m.x.size()), ny = static_cast<INT4>(m.y.size());
    if (request.regular != 0) {
        std::map<std::pair<double, double>, double> at;
        for (std::size_t k = 0; k < p.x.size(); ++k)
            at[{p.x[k], p.y[k]}] = p.z[k];
        for (INT4 j = 0; j < ny; ++j)
            for (INT4 i = 0; i < nx; ++i)
                m.z.push_back(at[{m.x[static_cast<std::size_t>(i)], m.y[static_cast<std::size_t>(j)]}]);
    } else {
        // Nodes outside the points' hull, which no triangle reaches, take the IRREGULAR value when
        // one is given; otherwise they stay missing and their cells are left undrawn: painting them
        // in the lowest band would show values the data do not have.
        m.z.assign(static_cast<std::size_t>(nx * ny), s.fillValue);
        if (mInterpolateMesh(static_cast<INT4>(p.x.size()), p.x.data(), p.y.data(), p.z.data(), nx, ny,
                             m.x.data(), m.y.data(), m.z.data(), nx) != 0)
            return;
    }
    g_mesh = std::move(m);
    mDrawRequestGraph(DRAWER_PLOT, dimensions, drawContourData);
}

const ContourGraphMesh& mLastContourMesh() {
    return g_mesh;
}
