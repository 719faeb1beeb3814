#include "stats/cluster/dendrogram_drawing.h"

#include "base/missing_value.h"
#include "command/token_scanner.h"
#include "graph/elements/annotation.h"
#include "graph/elements/tick_marks.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_file_commands.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "services/ksx_message.h"
#include "stats/cluster/cluster_command_support.h"
#include "stats/cluster/dendrogram_steps.h"
#include "stats/cluster/dendrogram_subcommands.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

constexpr INT4 kDendrogramRecord = 40;

bool errorsPending() {
    return mGetErrorCount() > 0;
}

// What every graph of one dendrogram shares.
struct Drawing {
    INT4 kind = 1;
    double h = 0.0, dmax = 0.0;
    double yHigh = 1.0;
    std::vector<INT4> columns;
    const DendrogramWork* work = nullptr;
    const DendrogramGraph* graph = nullptr;
};

// A label source of the graph engine for the texts: an integer list of their stored texts.
// 0 when the store refused.
INT4 storeLabelSource(const std::vector<std::string>& texts) {
    INT4 list = 0;
    mAllocWorkArea(static_cast<INT4>(texts.size()) + 1, WORK_INTEGER, list);
    if (list <= 0)
        return 0;
    g_CellStore.setInteger(list, static_cast<INT4>(texts.size()));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        INT4 ref = 0;
        mStoreTextAsWords(texts[k], false, '"', ref);
        if (ref <= 0)
            return 0;
        g_CellStore.setInteger(list + static_cast<INT4>(k) + 1, ref);
    }
    return list;
}

// A value list (values in the cells after the index); 0 when the store refused.
INT4 storePositions(const std::vector<double>& values) {
    INT4 list = 0;
    mAllocWorkArea(static_cast<INT4>(values.size()) + 1, WORK_REAL, list);
    if (list <= 0)
        return 0;
    g_CellStore.setReal(list, static_cast<double>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k)
        g_CellStore.setReal(list + static_cast<INT4>(k) + 1, values[k]);
    return list;
}

// Draws one tick element on `axis` at the positions, labelled by the texts, with the base text
// size scaled by `size` for the while.
void drawLabelledTicks(INT4 axis, const std::vector<double>& positions, const std::vector<std::string>& texts,
                       double size) {
    const INT4 list = storePositions(positions), source = storeLabelSource(texts);
    if (list <= 0 || source <= 0)
        return;
    TickElementState& t = g_GraphDraw.tick;
    t = TickElementState{};
    t.axis = axis;
    t.majorLength = t.minorLength = kMissingValue;
    t.positionCount = static_cast<INT4>(positions.size());
    t.positionList = list;
    GraphAttrState& attrs = g_GraphDraw.attrs;
    INT4 width = 0;
    for (const std::string& text : texts)
        width = std::max(width, static_cast<INT4>(text.size()));
    attrs.source[0] = source;
    attrs.source[1] = static_cast<INT4>(texts.size());
    attrs.source[2] = width;
    const double base = g_GraphDraw.defaults.textHeight;
    g_GraphDraw.defaults.textHeight = base * size;
    mDrawTicks();
    g_GraphDraw.defaults.textHeight = base;
}

// The branches of one part (group above 0) or of the tree above the cut (group 0).
void drawBranches(const Drawing& d, const std::vector<DendrogramLine>& lines, INT4 group) {
    mOpenNumberedSegment("Object/Data", "Dend");
    mSetClipRegion();
    mSetLineColor(1);
    if (group > 0) {
        INT4 changed = 0;
        mSelectLineAttrs(group, 1, changed, g_CellStore);
    }
    const double* area = g_DataArea; // x1, y1, x2, y2
    for (const DendrogramLine& l : lines) {
        const double x[2] = {mLinearInterpolate(l.x1, d.graph->xLow, d.graph->xHigh, area[0], area[2]),
                             mLinearInterpolate(l.x2, d.graph->xLow, d.graph->xHigh, area[0], area[2])};
        const double y[2] = {mLinearInterpolate(l.y1, 0.0, d.yHigh, area[1], area[3]),
                             mLinearInterpolate(l.y2, 0.0, d.yHigh, area[1], area[3])};
        mDrawConnectLine(2, x, y);
    }
    mCloseDrawingSegment();
    // the ticks that follow draw in the plain line attributes, not in the group's
    g_KitState.line = g_KitState.lineSets[0];
    mResetCachedLineAttrs();
}

std::string objectNumber(INT4 object) {
    return std::to_string(object);
}

// The leaf labels of leaves first..last of a graph of m leaves; returns the y of the leaves'
// axis title.
// The width and height of a text in figure units at `size` times the base text size.
void textBox(const std::string& text, double size, double& width, double& height) {
    const double base = g_GraphDraw.defaults.textHeight;
    g_GraphDraw.defaults.textHeight = base * size;
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(text, static_cast<INT4>(text.size()), extents);
    g_GraphDraw.defaults.textHeight = base;
    width = extents[0] * (g_ClipFractions[1] - g_ClipFractions[0]) / 2.0;
    height = extents[1] * (g_ClipFractions[3] - g_ClipFractions[2]) / 2.0;
}

// The size of the leaf labels: the style's, made smaller where the widest label and a blank's room
// beside it would not fit between two leaves, so that every leaf keeps its label, but not below
// 0.4 of the base size (smaller would not be read; the tick drawer then labels every other leaf).
double fittedLeafSize(const Drawing& d, const std::vector<std::string>& texts, double size) {
    const double span = d.graph->xHigh - d.graph->xLow;
    if (texts.empty() || !(span > 0.0))
        return size;
    // (the data area lies in the window's -1..1 coordinates, the text boxes in figure units 0..1)
    const double spacing = (g_DataArea[2] - g_DataArea[0]) / 2.0 / span;
    double needed = 0.0;
    for (const std::string& text : texts) {
        double width = 0.0, height = 0.0;
        textBox(text, size, width, height);
        needed = std::max(needed, width + 0.4 * height);
    }
    return needed > spacing && needed > 0.0 ? std::max(size * 0.95 * spacing / needed, std::min(size, 0.4))
                                            : size;
}

// The size of leaf numbers turned to read upwards: the style's, made smaller where a number's
// height would not fit between two leaves.
double turnedLeafSize(const Drawing& d, double size) {
    const double span = d.graph->xHigh - d.graph->xLow;
    if (!(span > 0.0))
        return size;
    const double spacing = (g_DataArea[2] - g_DataArea[0]) / 2.0 / span;
    double width = 0.0, height = 0.0;
    textBox("0", 1.0, width, height);
    return height > 0.0 ? std::min(size, 0.8 * spacing / height) : size;
}

double drawLeafLabels(const Drawing& d, INT4 first, INT4 last, INT4 m) {
    const bool names = d.kind == 2 && !d.columns.empty();
    const LeafLabelStyle style = mLeafLabelStyle(d.kind, m, names);
    if (!style.labels)
        return style.titleY;
    std::vector<double> positions;
    std::vector<std::string> texts;
    for (INT4 r = first; r <= last; ++r) {
        const INT4 object = d.work->at(r, 1);
        positions.push_back(r);
        if (style.names && object >= 1 && static_cast<std::size_t>(object) <= d.columns.size())
            texts.push_back(mColumnNameField(d.columns[static_cast<std::size_t>(object - 1)], 0));
        else
            texts.push_back(objectNumber(object));
    }
    mResetTextAttrs();
    GraphAttrState& attrs = g_GraphDraw.attrs;
    if (style.alignment[0] != -9) {
        attrs.alignment[0] = static_cast<INT4>(std::lround(style.alignment[0]));
        attrs.alignment[1] = static_cast<INT4>(std::lround(style.alignment[1]));
    }
    if (style.offset != 0.0) {
        attrs.offset[0] = 0.0;
        attrs.offset[1] = style.offset * g_GraphDraw.defaults.textHeight;
    }
    const INT4 modeH = g_KitState.textModeH, modeV = g_KitState.textModeV;
    const double size = style.names ? style.size : fittedLeafSize(d, texts, style.size);
    const double turned = style.names ? 0.0 : turnedLeafSize(d, style.size);
    if (turned > size) {
        // leaves too close for their numbers side by side: the numbers read upwards, each ending
        // under its leaf, every leaf keeping its own
        mResetTextAttrs();
        const double angle = g_KitState.textAngle * std::numbers::pi / 180.0;
        attrs.direction[0] = 0.0;
        attrs.direction[1] = 1.0;
        attrs.alignment[0] = 1;
        attrs.alignment[1] = 0;
        drawLabelledTicks(1, positions, texts, turned);
        mSetTextAngle(-std::sin(angle), std::cos(angle));
        mSetPendingTextMode(modeH, modeV);
        mResetTextAttrs();
        return style.titleY;
    }
    if (style.pendingMode)
        mSetPendingTextMode(1, 0);
    drawLabelledTicks(1, positions, texts, size);
    mSetPendingTextMode(modeH, modeV);
    mResetTextAttrs();
    return style.titleY;
}

void drawHeightAxis(const Drawing& d) {
    const std::vector<std::string> texts =
        mDendrogramHeightLabels(d.h, d.dmax, g_DendrogramSettings.axisMode);
    double size = 1.0;
    for (const std::string& text : texts)
        if (text.size() > 1 && text[1] != ' ')
            size *= 0.9;
    // drawn without the blanks that lead the formatted values (they would widen the labels' boxes
    // past the picture's left edge)
    std::vector<std::string> shown;
    for (const std::string& text : texts)
        shown.push_back(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    mResetTextAttrs();
    drawLabelledTicks(2, {0.0, 0.33 * d.h, 0.67 * d.h, d.h}, shown, size);
}

// The width of a text in figure units in the current text settings.
double textWidth(const std::string& text) {
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(text, static_cast<INT4>(text.size()), extents);
    return extents[0] * (g_ClipFractions[1] - g_ClipFractions[0]) / 2.0;
}

void drawTitles(const Drawing& d, double titleY) {
    const DendrogramSettings& s = g_DendrogramSettings;
    const double base = g_GraphDraw.defaults.textHeight;
    if (s.titleGiven && !s.title.empty()) {
        const INT4 source = storeLabelSource({s.title});
        if (source > 0) {
            mResetTextAttrs();
            g_GraphDraw.title = TitleElementState{};
            g_GraphDraw.title.reference = source;
            g_GraphDraw.title.count = 1;
            g_GraphDraw.title.length = static_cast<INT4>(s.title.size());
            g_Annotation.titleLine = 0.941941;
            mDrawPlotTitles(ANNOT_TITLE);
        }
    }
    mOpenNumberedSegment("Object/Frame/Axis", "Dend");
    mApplyClipping(g_FigureClipRegion);
    mResetTextAttrs();
    mSetTextColor(1);
    mSetTextSize(1.25 * base);
    const std::string leaves = d.kind == 1 ? "Observations" : "Variables";
    mDrawTextAt(0.5375 - textWidth(leaves) / 2.0, titleY, leaves, static_cast<INT4>(leaves.size()));
    const INT4 modeH = g_KitState.textModeH, modeV = g_KitState.textModeV;
    mSetPendingTextMode(-1, 0);
    const std::string height = s.axisMode == 2 ? "Distance" : "Similarity";
    mDrawTextAt(0.01, 0.85, height, static_cast<INT4>(height.size()));
    mSetPendingTextMode(modeH, modeV);
    mCloseDrawingSegment();
}

void drawClusterNumber(INT4 group) {
    const std::string text = mDendrogramClusterLabel(group);
    mOpenNumberedSegment("Object/Frame/Clustnum", "Dend");
    mApplyClipping(g_FigureClipRegion);
    mSetTextColor(1);
    mSetTextSize(0.9 * g_GraphDraw.defaults.textHeight);
    mDrawTextAt(0.03, 0.03, text, static_cast<INT4>(text.size()));
    mCloseDrawingSegment();
}

// The records of the request: the regions of every graph and the line attributes of the parts.
void buildRecords() {
    mBeginRequestRecords();
    mAddRegionRecord(GREC_DATA_REGION, 0.125, 0.95, 0.2, 0.8);
    const DendrogramSettings& s = g_DendrogramSettings;
    mAddTwoWordRecord(kDendrogramRecord, 0, 0);
    const INT4 record = g_GraphRequest.lastRecord;
    const std::vector<double>* lists[3] = {&s.lineTypes, &s.lineColors, &s.lineSizes};
    for (INT4 k = 0; k < 3; ++k)
        if (!lists[k]->empty())
            mAddValueListItem(record, 103 + k, static_cast<INT4>(lists[k]->size()), lists[k]->data(),
                              g_CellStore);
}

void loadLineAttributes() {
    const INT4 codes[] = {kDendrogramRecord};
    for (const FoundRecord& f : mFindRecordsByCode(codes, 1, g_CellStore))
        mLoadRecordAttributes(kDendrogramRecord, f.record, g_CellStore);
}

void setSaveRequest() {
    const DendrogramSettings& s = g_DendrogramSettings;
    if (!s.save)
        return;
    GraphSaveSettings& g = g_GraphSaveSettings;
    g.format = FORMAT_KGF;
    g.replace = 0;
    g.nameGiven = s.saveNameGiven ? 1 : 0;
    g.name = s.saveName;
    g_GsaveFileName = s.saveName;
    g_GraphSaveMode = 1;
}

void drawGraph(Drawing& d, INT4 pageMode) {
    const DendrogramGraph& g = *d.graph;
    mResetTickResults();
    std::snprintf(g_AxisScaleState.graphType, sizeof g_AxisScaleState.graphType, "%s", "DEND");
    mSetupGraphLayout();
    if (errorsPending())
        return;
    g_AxisScaleMin[0] = g.xLow;
    g_AxisScaleMax[0] = g.xHigh;
    g_AxisScaleMin[1] = 0.0;
    g_AxisScaleMax[1] = d.yHigh;
    double titleY = 0.1;
    for (const DendrogramPart& p : g.parts) {
        loadLineAttributes();
        drawBranches(d, p.lines, p.group);
        mResetLineLists();
        const INT4 m = pageMode == 2 ? p.last - p.first + 1 : d.work->n;
        titleY = drawLeafLabels(d, p.first, p.last, m);
        if (errorsPending())
            return;
    }
    if (!g.above.empty())
        drawBranches(d, g.above, 0);
    drawHeightAxis(d);
    drawTitles(d, titleY);
    if (pageMode == 2 && !g.parts.empty())
        drawClusterNumber(g.parts.front().group);
    mCreateGraphSegments();
}

} // namespace

std::vector<std::string> mDendrogramHeightLabels(double h, double dmax, INT4 axisMode) {
    std::vector<std::string> labels;
    for (INT4 t = 0; t <= 3; ++t) {
        const double height = h * t / 3.0;
        const double value = axisMode == 2 || !(dmax > 0.0) ? height : 100.0 * (1.0 - height / dmax);
        char field[64];
        std::snprintf(field, sizeof field, "%8.2f", value);
        labels.emplace_back(field);
    }
    return labels;
}

std::string mDendrogramClusterLabel(INT4 g) {
    std::string label = "Cluster   ";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%-2d", g);
    label[8] = digits[0];
    label[9] = digits[1] == '\0' ? ' ' : digits[1];
    return label;
}

LeafLabelStyle mLeafLabelStyle(INT4 kind, INT4 m, bool namesAvailable) {
    LeafLabelStyle s;
    if (m > 80) {
        s.labels = false;
        s.titleY = 0.15;
        return s;
    }
    if (m >= 40) {
        s.size = 0.42 + 0.33 * (80 - m) / 40.0;
        s.offset = -0.3 * s.size;
        s.alignment[0] = 0.0;
        s.alignment[1] = 1.0;
        s.titleY = 0.08;
        return s;
    }
    if (kind != 2) {
        s.size = m > 15 ? 0.75 : 1.0;
        return s;
    }
    s.names = namesAvailable;
    if (m < 6)
        return s;
    s.size = 0.75;
    if (m <= 8)
        return s;
    s.pendingMode = true;
    s.titleY = 0.03;
    s.alignment[0] = 1.0;
    s.alignment[1] = 0.8;
    if (m >= 26) {
        s.size = 0.6;
        s.alignment[1] = 0.85;
    }
    return s;
}

void mDrawDendrogram(INT4 kind, INT4 n, INT4 linkage, const Agglomeration& a, double dmax,
                     const std::vector<INT4>& columns) {
    if (n < 2 || errorsPending())
        return;
    // the step matrix takes n * n cells of the store
    if (!mClusterWorkFits(static_cast<double>(n) * n))
        return;
    Drawing d;
    d.kind = kind;
    d.h = mDendrogramHeight(linkage, a);
    d.yHigh = d.h + 0.05 * d.h;
    if (!(d.yHigh > 0.0))
        d.yHigh = 1.0; // every merge at level 0: the axis still needs a span
    d.dmax = dmax;
    d.columns = columns;
    DendrogramWork work;
    if (!mInitDendrogramWork(n, a, work) || errorsPending())
        return;
    const INT4 pageMode = g_DendrogramSettings.pageMode;
    const std::vector<DendrogramGraph> graphs = mPlanDendrogramGraphs(work, a.k, pageMode);
    d.work = &work;
    mOpenGraphRequest(-1);
    if (!g_GraphRequest.open || errorsPending()) {
        mCloseGraphRequest();
        return;
    }
    // one graph record per graph, over the leaf positions, for the engine's graph loop
    std::vector<double> xs, ys(static_cast<std::size_t>(n), 0.0);
    for (INT4 r = 1; r <= n; ++r)
        xs.push_back(r);
    const INT4 x = mStoreTempColumn(xs.data(), n), y = mStoreTempColumn(ys.data(), n);
    if (x <= 0 || y <= 0 || errorsPending()) {
        mCloseGraphRequest();
        return;
    }
    mResetGraphRequest();
    g_GraphRequest.lastGraph = 0;
    for (std::size_t i = 0; i < graphs.size(); ++i)
        mAddGraphToRequest(g_GraphRequest.lastGraph, x, y, mGetVarOffsetByRef(COLUMN_VARIABLE, x),
                           mGetVarOffsetByRef(COLUMN_VARIABLE, y), n, 0, 0, g_CellStore);
    buildRecords();
    setSaveRequest();
    const INT4 savedNumber = g_GraphNumber, savedCount = g_GraphCount;
    g_SkipAxisScales = 1;
    for (std::size_t i = 0; i < graphs.size() && !errorsPending(); ++i) {
        g_GraphNumber = static_cast<INT4>(i) + 1;
        d.graph = &graphs[i];
        drawGraph(d, a.k > 1 ? pageMode : 1);
    }
    g_SkipAxisScales = 0;
    g_GraphNumber = savedNumber;
    g_GraphCount = savedCount;
    if (errorsPending())
        mCancelCurrentGraph();
    g_GraphSaveMode = 0;
    mCloseGraphRequest();
}
