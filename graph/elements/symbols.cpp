#include "graph/elements/symbols.h"

#include "base/missing_value.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cstring>
#include <map>

SymbolSettings g_SymbolSettings;

namespace {

bool symbolCommandIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

double mapValue(double v, const double range[2], double a, double b) {
    const double span = range[1] - range[0];
    return span != 0.0 ? a + (v - range[0]) / span * (b - a) : (a + b) / 2;
}

double mappedX(double x) {
    return mapValue(x, g_SymbolSettings.xRange, g_DataArea[0], g_DataArea[2]);
}

double mappedY(double y) {
    return mapValue(y, g_SymbolSettings.yRange, g_DataArea[1], g_DataArea[3]);
}

// The group key of a point: its values in every grouping column; false when one is missing.
struct GroupKey {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool operator<(const GroupKey& o) const {
        return numbers != o.numbers ? numbers < o.numbers : texts < o.texts;
    }
};

bool keyOf(const std::vector<GroupingColumn>& columns, std::size_t point, GroupKey& key) {
    for (const GroupingColumn& c : columns) {
        if (c.text) {
            key.texts.push_back(point < c.texts.size() ? c.texts[point] : std::string());
            key.numbers.push_back(point < c.ranks.size() ? c.ranks[point] : 0.0);
        } else {
            const double v = point < c.numbers.size() ? c.numbers[point] : kMissingValue;
            if (v == kMissingValue)
                return false;
            key.numbers.push_back(v);
            key.texts.emplace_back();
        }
    }
    return true;
}

// True when the element's symbols are texts: the settings ask for them, or TYPE gave texts.
bool textSymbols() {
    return g_SymbolSettings.textSymbols != 0 || g_GraphDraw.symbol.typeKind == 1;
}

// The text symbol of attribute index `index`: TYPE's texts taken in turn (cyclically), else the
// settings' character.
std::string symbolTextOf(INT4 index) {
    const SymbolElementState& s = g_GraphDraw.symbol;
    if (s.typeKind != 1 || s.typeSource[0] == 0)
        return g_SymbolSettings.symbolText;
    constexpr INT4 kField = 120;
    char field[kField];
    INT4 trimmed = 0;
    mGetLabelText(s.typeSource[0], std::max<INT4>(index, 1), 1, field, kField, trimmed, g_CellStore);
    return std::string(field, static_cast<std::size_t>(std::clamp<INT4>(trimmed, 0, kField)));
}

// The legend key of a text-symbol group: its text (a blank for an empty one, which draws nothing).
std::string legendSymbol(INT4 group) {
    const std::string symbol = symbolTextOf(group);
    return symbol.empty() ? std::string(" ") : symbol;
}

// True when every point of the element gets the same marker attributes: a group's points, or
// attribute lists of one value at most.
bool sameMarkerAttrs(INT4 attributeIndex) {
    const GraphAttrState& a = g_GraphDraw.attrs;
    return attributeIndex > 0 ||
           (a.markerType.count <= 1 && a.markerColor.count <= 1 && a.markerSize.count <= 1);
}

// The markers of the points `which` as one marker list in the open segment, when they all look
// alike: each present point inside the data region, with its row. False (nothing drawn) when they
// do not, or when they draw no marker.
bool drawMarkerList(const SymbolPoints& p, const std::vector<std::size_t>& which, INT4 attributeIndex,
                    INT4& marked) {
    const std::size_t points = std::min(p.x.size(), p.y.size());
    if (points < static_cast<std::size_t>(std::max<INT4>(g_MarkerListFrom, 1)) || textSymbols() ||
        !sameMarkerAttrs(attributeIndex))
        return false;
    INT4 changed = 0;
    mSelectSymbolAttrs(attributeIndex > 0 ? attributeIndex : 1, 1, changed, g_CellStore);
    if (g_GraphDraw.current.markerType == 0)
        return false;
    INT4 drawn = 0;
    mDrawMarkerList(which.size(), [&](std::size_t k, double& x, double& y, INT4& row) {
        const std::size_t i = which[k];
        const double px = p.x[i], py = p.y[i];
        if (px == kMissingValue || py == kMissingValue || !mIsInsideDataRegion(px, py))
            return false;
        x = mappedX(px);
        y = mappedY(py);
        row = i < p.rows.size() ? p.rows[i] : static_cast<INT4>(i) + 1;
        ++drawn;
        return true;
    });
    marked = drawn;
    return true;
}

// The point segments of the points `which`: each is drawn when it is present and inside the data
// region (as one marker list when they look alike). Returns the number drawn with a marker.
INT4 drawPoints(const SymbolPoints& p, const std::vector<std::size_t>& which, INT4 attributeIndex) {
    INT4 marked = 0;
    if (mCheckGraphInterrupt() != 0)
        return 0;
    if (drawMarkerList(p, which, attributeIndex, marked))
        return marked;
    const bool text = textSymbols();
    for (const std::size_t i : which) {
        if (mCheckGraphInterrupt() != 0)
            break;
        mOpenDrawingSegment("");
        INT4 changed = 0;
        const INT4 index = attributeIndex > 0 ? attributeIndex : static_cast<INT4>(i) + 1;
        if (text)
            mSelectTextAttrs(index, 1, changed, g_CellStore);
        else
            mSelectSymbolAttrs(index, 1, changed, g_CellStore);
        const double x = p.x[i], y = p.y[i];
        if (x != kMissingValue && y != kMissingValue && mIsInsideDataRegion(x, y)) {
            const double fx = mappedX(x);
            const double fy = mappedY(y);
            mSetPointRow(i < p.rows.size() ? p.rows[i] : static_cast<INT4>(i) + 1);
            if (text) {
                const std::string symbol = symbolTextOf(index);
                if (!symbol.empty())
                    mDrawTextAt(fx, fy, symbol, static_cast<INT4>(symbol.size()));
            } else {
                mDrawMarker(1, &fx, &fy);
                if (g_GraphDraw.current.markerType != 0)
                    ++marked;
            }
        }
        mCloseDrawingSegment();
    }
    return marked;
}

GrKey openSegmentKey() {
    return mGrSegmentKey(GrText("."));
}

} // namespace

void mResetSymbolSettings() {
    g_SymbolSettings = SymbolSettings{};
}

INT4 mDefaultMarkerSet() {
    if (symbolCommandIs("TSPL"))
        return 2;
    if (symbolCommandIs("MATR"))
        return g_MatrixPlotRows > 10 || g_MatrixPlotColumns > 10 ? 4 : 3;
    return 1;
}

bool mIsInsideDataRegion(const double& x, const double& y) {
    if (g_ClipOn == 0)
        return true;
    const SymbolSettings& s = g_SymbolSettings;
    const auto inside = [](double v, const double r[2]) {
        return v >= std::min(r[0], r[1]) && v <= std::max(r[0], r[1]);
    };
    return inside(x, s.xRange) && inside(y, s.yRange);
}

INT4 mGroupPosition(const double& value, const std::vector<double>& list) {
    if (list.empty())
        return 1;
    const auto at = std::find(list.begin(), list.end(), value);
    return static_cast<INT4>(at - list.begin()) + 1;
}

void mFormGroups(const std::vector<GroupingColumn>& columns, std::vector<INT4>& pointGroup,
                 std::vector<LegendColumn>& groupValues) {
    std::size_t points = 0;
    for (const GroupingColumn& c : columns)
        points = std::max(points, c.text ? c.texts.size() : c.numbers.size());
    std::map<GroupKey, INT4> groups;
    std::vector<GroupKey> keys(points);
    std::vector<bool> complete(points, false);
    for (std::size_t i = 0; i < points; ++i) {
        complete[i] = keyOf(columns, i, keys[i]);
        if (complete[i])
            groups.emplace(keys[i], 0);
    }
    INT4 number = 0;
    groupValues.assign(columns.size(), LegendColumn{});
    for (std::size_t c = 0; c < columns.size(); ++c)
        groupValues[c].text = columns[c].text;
    for (auto& [key, n] : groups) {
        n = ++number;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].text)
                groupValues[c].texts.push_back(key.texts[c]);
            else
                groupValues[c].numbers.push_back(key.numbers[c]);
        }
    }
    pointGroup.assign(points, 0);
    for (std::size_t i = 0; i < points; ++i)
        if (complete[i])
            pointGroup[i] = groups[keys[i]];
}

void mSetPointRow(const INT4& row) {
    if (g_GraphDraw.current.markerType != 0)
        mGrSetUserValue(row);
}

void mRaiseBrushRows(const INT4& rows) {
    mGrOpenSegment(GrText("?Picture"));
    INT4 held = 0;
    mGetIntUserOption("BrushRows", held);
    mSetIntUserOption("BrushRows", std::max(held, rows));
    mGrCloseSegment();
}

void mMarkBrushable(const INT4& rows, const INT4& groups) {
    mSetIntUserOption("CanBrush", 1);
    mRaiseBrushRows(rows);
    mSetIntUserOption("BrushSetup", 0);
    mSetIntUserOption("Grouping", groups > 0 ? 1 : 0);
}

void mTakeGroupSymbolLists() {
    GraphAttrState& a = g_GraphDraw.attrs;
    const SymbolElementState& s = g_GraphDraw.symbol;
    if (s.typeKind == 0)
        a.markerType = s.type;
    a.markerColor = s.color;
    a.markerSize = s.size;
}

namespace {
// A label written level (unturned) whose box would run past the data area, which clips it, moved so
// that it stands whole inside: along, until it ends at the side it ran past (when it is no wider than
// the area), and from above its point to under it (`under`: where a label hanging under the
// point starts) when it would rise past the top, or back above it when it would hang past the
// bottom. `across` and `up` are its text placement pair: -1 starts at its place, 0 is centred on
// it, 1 ends there; -2 stands on its place, 0 is centred on it, 2 hangs from it.
void keepLabelInside(const std::string& label, INT4 across, double under, double& x, double& y, INT4& up) {
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(label, static_cast<INT4>(label.size()), extents);
    const double width = extents[0] * (g_ClipFractions[1] - g_ClipFractions[0]);
    const double height = extents[1] * (g_ClipFractions[3] - g_ClipFractions[2]);
    const double left = x - width * (across == 0 ? 0.5 : across == 1 ? 1.0 : 0.0);
    // the data area, which clips the labels
    const double low = g_DataArea[0], high = g_DataArea[2], bottom = g_DataArea[1], top = g_DataArea[3];
    if (width <= high - low) {
        if (left < low)
            x += low - left;
        else if (left + width > high)
            x -= left + width - high;
    }
    const double above = 2 * y - under; // where a label standing on the point starts
    if (up == -2 && y + height > top && under - height >= bottom) {
        y = under;
        up = 2;
    } else if (up == 2 && y - height < bottom && above + height <= top) {
        y = above;
        up = -2;
    } else if (up == 0 && height <= top - bottom) {
        // centred on its place: along the second axis as along the first
        if (y + height / 2 > top)
            y = top - height / 2;
        else if (y - height / 2 < bottom)
            y = bottom + height / 2;
    }
}
} // namespace

void mDrawDataLabels(const SymbolPoints& points, const std::vector<std::size_t>& which) {
    if (mGetErrorCount() > 0)
        return;
    mSetIntUserOption("IsData", 0);
    const SymbolElementState& s = g_GraphDraw.symbol;
    const GraphDefaultAttrs& d = g_GraphDraw.defaults;
    mSetTextColor(1);
    mSetTextFont(s.labelFont);
    mSetTextColorIndex(s.labelColor);
    const bool sized = s.labelSize > 0 && s.labelSize != kMissingValue;
    mSetTextSize((sized ? s.labelSize : d.textSize) * d.textHeight);
    mSetTextAngle(-s.direction[1], s.direction[0]);
    const bool unset = s.labelAlignment[0] == -9 && s.labelAlignment[1] == -9;
    for (const std::size_t i : which) {
        if (i >= points.labels.size() || points.labels[i].empty() || i >= points.x.size() ||
            i >= points.y.size())
            continue;
        const double x = points.x[i], y = points.y[i];
        if (x == kMissingValue || y == kMissingValue || !mIsInsideDataRegion(x, y))
            continue;
        const std::string& label = points.labels[i];
        const INT4 across = unset ? 0 : s.labelAlignment[0];
        const INT4 up = unset ? -2 : s.labelAlignment[1];
        const double at = mappedX(x) + s.offset[0], atY = mappedY(y) + s.offset[1];
        // a label that starts at its point and would run past the data region's right edge (the
        // largest effect of an effects plot) ends at its point instead, where it fits; its
        // alignment is its own, in a segment of its own
        if (across == -1 && s.direction[0] == 1.0 && s.direction[1] == 0.0) {
            double extents[3] = {0, 0, 0};
            mComputeTextExtent(label, static_cast<INT4>(label.size()), extents);
            const double width = extents[0] * (g_ClipFractions[1] - g_ClipFractions[0]);
            const double before = mappedX(x) - s.offset[0];
            if (at + width > g_DataRegion[3] && before - width >= g_DataRegion[0]) {
                mOpenDrawingSegment("");
                mSetPendingTextMode(1, up);
                mDrawTextAt(before, atY, label, static_cast<INT4>(label.size()));
                mCloseDrawingSegment();
                continue;
            }
        }
        double placeX = at, placeY = atY;
        INT4 placeUp = up;
        // (measuring a text sends the pending placement to the open segment: the labels' own)
        mSetPendingTextMode(across, up);
        if (s.direction[0] == 1.0 && s.direction[1] == 0.0)
            keepLabelInside(label, across, mappedY(y) - s.offset[1], placeX, placeY, placeUp);
        if (placeUp != up) {
            // a label turned to the other side of its point has a placement, and so a segment,
            // of its own
            mOpenDrawingSegment("");
            mSetPendingTextMode(across, placeUp);
            mDrawTextAt(placeX, placeY, label, static_cast<INT4>(label.size()));
            mCloseDrawingSegment();
            mSetPendingTextMode(across, up);
            continue;
        }
        mDrawTextAt(placeX, placeY, label, static_cast<INT4>(label.size()));
    }
}

SymbolLegendGroups g_SymbolLegendGroups;

bool mSymbolLegendListsGroups(const std::vector<GroupingColumn>& groups) {
    return !groups.empty() && g_SymbolLegendGroups.figure == g_GraphFigureNumber &&
           g_SymbolLegendGroups.groups == groups;
}

void mDrawSymbolsAndLegend(const INT4& brushable, const SymbolPoints& points) {
    if (mGetErrorCount() > 0)
        return;
    const bool legend = mShouldDrawText() != 0 && !points.groups.empty();
    GrKey legendKey = 0;
    if (legend) {
        g_SymbolLegendGroups = {g_GraphFigureNumber, points.groups};
        mOpenNumberedSegment("Region/Legend", "Symbol");
        legendKey = openSegmentKey();
        mCloseDrawingSegment();
    }
    const bool labels = !points.labels.empty();
    GrKey labelsKey = 0;
    if (labels) {
        // the labels lie in the data's window and clip region
        mOpenNumberedSegment("Object/Data/Labels", "Symbol");
        labelsKey = openSegmentKey();
        mSetClipRegion();
        mCloseDrawingSegment();
    }
    // the labels of the points `which` in the labels segment (in a group segment of their own)
    const auto drawLabels = [&](const std::vector<std::size_t>& which, bool group) {
        if (!labels)
            return;
        mGrOpenSegmentByKey(labelsKey);
        if (group)
            mOpenNumberedSegment(".", "Group");
        mDrawDataLabels(points, which);
        if (group)
            mCloseDrawingSegment();
        mCloseDrawingSegment();
    };
    mOpenNumberedSegment("Object/Data", "Symbol");
    mSetClipRegion();
    mOpenDrawingSegment("Points");
    const bool text = textSymbols();
    if (text)
        mSetTextColor(1);
    else
        mSelectMarkerSet(mDefaultMarkerSet());
    mTakeGroupSymbolLists();
    INT4 marked = 0;
    const INT4 rows = static_cast<INT4>(std::min(points.x.size(), points.y.size()));
    if (points.groups.empty()) {
        std::vector<std::size_t> all;
        all.reserve(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
        for (INT4 i = 0; i < rows; ++i)
            all.push_back(static_cast<std::size_t>(i));
        marked = drawPoints(points, all, 0);
        drawLabels(all, false);
    } else {
        std::vector<INT4> pointGroup;
        std::vector<LegendColumn> values;
        mFormGroups(points.groups, pointGroup, values);
        const GroupSequencesInForce sequences(!text && mSymbolsTakeGroupSequences());
        INT4 groupCount = 0;
        for (const INT4 g : pointGroup)
            groupCount = std::max(groupCount, g);
        LegendPositions table;
        if (legend) {
            mGrOpenSegmentByKey(legendKey);
            mPlaceTextLines(LEGEND_MARKER, values, table);
            mCloseDrawingSegment();
        }
        for (INT4 g = 1; g <= groupCount && mGetErrorCount() == 0; ++g) {
            if (mCheckGraphInterrupt() != 0)
                break;
            std::vector<std::size_t> which;
            for (std::size_t i = 0; i < pointGroup.size() && i < static_cast<std::size_t>(rows); ++i)
                if (pointGroup[i] == g)
                    which.push_back(i);
            mOpenNumberedSegment(".", "Group");
            marked += drawPoints(points, which, g);
            if (legend) {
                mGrOpenSegmentByKey(legendKey);
                mOpenNumberedSegment(".", "Group");
                // the key looks like the group's points: the same set and the same lists
                INT4 changed = 0;
                if (text) {
                    mSetTextColor(1);
                    mSelectTextAttrs(g, 1, changed, g_CellStore);
                } else {
                    mSelectMarkerSet(mDefaultMarkerSet());
                    mSelectSymbolAttrs(g, 1, changed, g_CellStore);
                }
                mPlaceTextBlock(LEGEND_MARKER, g, groupCount, text ? legendSymbol(g) : "", values, table);
                mCloseDrawingSegment();
                mCloseDrawingSegment();
            }
            drawLabels(which, true);
            mCloseDrawingSegment();
        }
    }
    if (marked > 0 && brushable != 0)
        mMarkBrushable(rows, static_cast<INT4>(points.groups.size()));
    mCloseDrawingSegment(); // Points
    mCloseDrawingSegment(); // SymbolN
}

void mDrawSymbolsOnTheScales(const INT4& brushable, const SymbolPoints& points) {
    for (INT4 a = 0; a < 2; ++a) {
        double* range = a == 0 ? g_SymbolSettings.xRange : g_SymbolSettings.yRange;
        range[0] = g_AxisScaleMin[a];
        range[1] = g_AxisScaleMax[a];
    }
    mDrawSymbolsAndLegend(brushable, points);
}
