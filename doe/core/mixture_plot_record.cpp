#include "doe/core/mixture_plot_record.h"
#include "doe/core/record_fields.h"

#include <algorithm>
#include <cstring>

namespace {

enum : std::size_t {
    KIND = 0,
    REFERENCE = 4,
    DIRECTION = 8,
    PLOT_UNITS = 12,
    LABELS = 16,
    LEVELS_OPTION = 20,
    PROCESS_HOLD_CHOICE = 24,
    COMPONENT_HOLD_CHOICE = 28,
    REFIT_UNITS = 32,
    RESPONSE = 36,
    AXES = 38,
    EDGE_COLOR = 44,
    SURFACE_COLOR = 46,
    PROCESS_HOLDS = 48,
    PROCESS_SLOT = 88,
    MAX_PROCESS = 7,
    COMPONENT_HOLDS = 664,
    MAX_COMPONENTS = 50,
    LIMITS = 1064,
    AMOUNT_HOLD = 1112,
    GRID = 1120,
    REFERENCE_TEXT = 1128,
    LEVELS_TEXT = 1640,
    TITLE = 2152,
    PLOT_TEXT_SIZE = 512,
    CHOSEN = 2664,
    DEFAULTS = 2668,
    SINGLE_TRIPLET = 2672,
    SINGLE_PAIR = 2676,
    ALL_PAIRS = 2680,
    ALL_TRIPLETS = 2684,
    INCLUDE_PROCESS = 2688,
    INCLUDE_AMOUNT = 2692,
    GRID_FLAG = 2696,
    POINTS = 2700,
    ONE_LINE_TYPE = 2704,
    ONE_COLOR = 2708,
    LIMIT_FLAGS = 2712,
    PLOT_RESPONSE_COUNT = 2736,
    PLOT_RESPONSES = 2740,
    PLOT_MAX_RESPONSES = 10,
    LOWER = 2784,
    UPPER = 2864,
    PLOT_PSEUDO = 2944,
    PROPORTION = 2948,
    ALL_LEVELS = 2952,
    ALL_AMOUNTS = 2956,
    FOUR = 2960,
    FOURTH = 2964,
};

using namespace doe_record;

// The text, cut to fit with its terminating zero; the bytes after the zero are kept.
void putTextKeepingRest(CmDOEBlock& b, std::size_t at, const std::string& text, std::size_t most) {
    const std::size_t n = std::min(text.size(), most);
    std::memcpy(b.data() + at, text.data(), n);
    b[at + n] = 0;
}

bool flag(const CmDOEBlock& b, std::size_t at) {
    return getI4(b, at) != 0;
}

} // namespace

MixPlotRecord mDecodeMixPlotRecord(const CmDOEBlock& record) {
    CmDOEBlock b = record;
    b.resize(kMixPlotRecordSize, 0);
    MixPlotRecord r;
    MixturePlotSettings& s = r.settings;
    s.kind = getI4(b, KIND);
    r.referenceKind = getI4(b, REFERENCE);
    s.reference = r.referenceKind == 1 || r.referenceKind == 2;
    s.traceDirection = getI4(b, DIRECTION);
    s.plotUnits = getI4(b, PLOT_UNITS);
    s.labels = getI4(b, LABELS);
    s.levelsOption = getI4(b, LEVELS_OPTION);
    r.processHoldChoice = getI4(b, PROCESS_HOLD_CHOICE);
    r.componentHoldChoice = getI4(b, COMPONENT_HOLD_CHOICE);
    s.refitUnits = getI4(b, REFIT_UNITS);
    s.response = getU2(b, RESPONSE);
    for (std::size_t a = 0; a < 3; ++a)
        s.axis[a] = getU2(b, AXES + 2 * a);
    s.edgeColor = getU2(b, EDGE_COLOR);
    s.surfaceColor = getU2(b, SURFACE_COLOR);
    s.processHolds.clear();
    for (std::size_t j = 0; j < MAX_PROCESS; ++j)
        s.processHolds.push_back(getF8(b, PROCESS_HOLDS + PROCESS_SLOT * j));
    s.componentHolds.clear();
    for (std::size_t i = 0; i < MAX_COMPONENTS; ++i)
        s.componentHolds.push_back(getF8(b, COMPONENT_HOLDS + 8 * i));
    for (std::size_t a = 0; a < 3; ++a) {
        s.min[a] = getF8(b, LIMITS + 16 * a);
        s.max[a] = getF8(b, LIMITS + 16 * a + 8);
        s.hasMin[a] = flag(b, LIMIT_FLAGS + 8 * a);
        s.hasMax[a] = flag(b, LIMIT_FLAGS + 8 * a + 4);
    }
    s.amountHold = getF8(b, AMOUNT_HOLD);
    s.grid = getF8(b, GRID);
    s.referenceText = getText(b, REFERENCE_TEXT);
    s.levelsText = getText(b, LEVELS_TEXT);
    s.title = getText(b, TITLE);
    r.chosen = flag(b, CHOSEN);
    s.chosen = r.chosen;
    r.defaultsApplied = flag(b, DEFAULTS);
    s.singleTriplet = flag(b, SINGLE_TRIPLET);
    s.singlePair = flag(b, SINGLE_PAIR);
    s.allPairs = flag(b, ALL_PAIRS);
    s.allTriplets = flag(b, ALL_TRIPLETS);
    s.processInPlot = flag(b, INCLUDE_PROCESS) ? 1 : 0;
    s.amountInPlot = flag(b, INCLUDE_AMOUNT);
    s.hasGrid = flag(b, GRID_FLAG);
    s.points = flag(b, POINTS);
    s.oneLineType = flag(b, ONE_LINE_TYPE);
    s.oneColor = flag(b, ONE_COLOR);
    const INT4 count = std::clamp<INT4>(getI4(b, PLOT_RESPONSE_COUNT), 0, PLOT_MAX_RESPONSES);
    for (INT4 k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        s.responses.push_back(getI4(b, PLOT_RESPONSES + 4 * at));
        s.lowerBounds.push_back(getF8(b, LOWER + 8 * at));
        s.upperBounds.push_back(getF8(b, UPPER + 8 * at));
    }
    s.pseudo = flag(b, PLOT_PSEUDO);
    s.proportion = flag(b, PROPORTION);
    s.processForm = flag(b, ALL_LEVELS);
    s.amountForm = flag(b, ALL_AMOUNTS);
    s.fourPlots = flag(b, FOUR);
    s.fourth = getU2(b, FOURTH);
    return r;
}

CmDOEBlock mEncodeMixPlotRecord(const MixPlotRecord& r, const CmDOEBlock& base) {
    CmDOEBlock b = base;
    b.resize(kMixPlotRecordSize, 0);
    const MixturePlotSettings& s = r.settings;
    putI4(b, KIND, s.kind);
    putI4(b, REFERENCE, r.referenceKind);
    putI4(b, DIRECTION, s.traceDirection);
    putI4(b, PLOT_UNITS, s.plotUnits);
    putI4(b, LABELS, s.labels);
    putI4(b, LEVELS_OPTION, s.levelsOption);
    putI4(b, PROCESS_HOLD_CHOICE, r.processHoldChoice);
    putI4(b, COMPONENT_HOLD_CHOICE, r.componentHoldChoice);
    putI4(b, REFIT_UNITS, s.refitUnits);
    putI2(b, RESPONSE, s.response);
    for (std::size_t a = 0; a < 3; ++a)
        putI2(b, AXES + 2 * a, s.axis[a]);
    putI2(b, EDGE_COLOR, s.edgeColor);
    putI2(b, SURFACE_COLOR, s.surfaceColor);
    for (std::size_t j = 0; j < MAX_PROCESS && j < s.processHolds.size(); ++j)
        putF8(b, PROCESS_HOLDS + PROCESS_SLOT * j, s.processHolds[j]);
    for (std::size_t i = 0; i < MAX_COMPONENTS && i < s.componentHolds.size(); ++i)
        putF8(b, COMPONENT_HOLDS + 8 * i, s.componentHolds[i]);
    for (std::size_t a = 0; a < 3; ++a) {
        putF8(b, LIMITS + 16 * a, s.min[a]);
        putF8(b, LIMITS + 16 * a + 8, s.max[a]);
        putI4(b, LIMIT_FLAGS + 8 * a, s.hasMin[a] ? 1 : 0);
        putI4(b, LIMIT_FLAGS + 8 * a + 4, s.hasMax[a] ? 1 : 0);
    }
    putF8(b, AMOUNT_HOLD, s.amountHold);
    putF8(b, GRID, s.grid);
    putTextKeepingRest(b, REFERENCE_TEXT, s.referenceText, 79);
    putTextKeepingRest(b, LEVELS_TEXT, s.levelsText, PLOT_TEXT_SIZE - 1);
    putTextKeepingRest(b, TITLE, s.title, PLOT_TEXT_SIZE - 1);
    putI4(b, CHOSEN, r.chosen ? 1 : 0);
    putI4(b, DEFAULTS, r.defaultsApplied ? 1 : 0);
    putI4(b, SINGLE_TRIPLET, s.singleTriplet ? 1 : 0);
    putI4(b, SINGLE_PAIR, s.singlePair ? 1 : 0);
    putI4(b, ALL_PAIRS, s.allPairs ? 1 : 0);
    putI4(b, ALL_TRIPLETS, s.allTriplets ? 1 : 0);
    putI4(b, INCLUDE_PROCESS, s.processInPlot != 0 ? 1 : 0);
    putI4(b, INCLUDE_AMOUNT, s.amountInPlot ? 1 : 0);
    putI4(b, GRID_FLAG, s.hasGrid ? 1 : 0);
    putI4(b, POINTS, s.points ? 1 : 0);
    putI4(b, ONE_LINE_TYPE, s.oneLineType ? 1 : 0);
    putI4(b, ONE_COLOR, s.oneColor ? 1 : 0);
    const std::size_t count = std::min<std::size_t>(s.responses.size(), PLOT_MAX_RESPONSES);
    putI4(b, PLOT_RESPONSE_COUNT, static_cast<INT4>(count));
    for (std::size_t k = 0; k < count; ++k) {
        putI4(b, PLOT_RESPONSES + 4 * k, s.responses[k]);
        putF8(b, LOWER + 8 * k, k < s.lowerBounds.size() ? s.lowerBounds[k] : 0.0);
        putF8(b, UPPER + 8 * k, k < s.upperBounds.size() ? s.upperBounds[k] : 0.0);
    }
    putI4(b, PLOT_PSEUDO, s.pseudo ? 1 : 0);
    putI4(b, PROPORTION, s.proportion ? 1 : 0);
    putI4(b, ALL_LEVELS, s.processForm ? 1 : 0);
    putI4(b, ALL_AMOUNTS, s.amountForm ? 1 : 0);
    putI4(b, FOUR, s.fourPlots ? 1 : 0);
    putI2(b, FOURTH, s.fourth);
    return b;
}

void mCopyPlotSettingsOut(const MixturePlotSettings& from, MixturePlotSettings& to) {
    to.levelsOption = from.levelsOption;
    to.levelsText = from.levelsText;
    to.oneLineType = from.oneLineType;
    to.oneColor = from.oneColor;
    for (std::size_t a = 0; a < 2; ++a) {
        to.min[a] = from.min[a];
        to.max[a] = from.max[a];
        to.hasMin[a] = from.hasMin[a];
        to.hasMax[a] = from.hasMax[a];
    }
    to.title = from.title;
    to.edgeColor = from.edgeColor;
    to.surfaceColor = from.surfaceColor;
}

void mCopyPlotSettingsIn(MixturePlotSettings& to, const MixturePlotSettings& from) {
    mCopyPlotSettingsOut(from, to);
}

SurfacePlotSettings mCopyMixPlotToContourPlot(const MixturePlotSettings& from, INT4 kind) {
    SurfacePlotSettings to;
    to.kind = kind;
    to.levelsOption = from.levelsOption;
    to.levelsText = from.levelsText;
    to.oneLineType = from.oneLineType;
    to.oneColor = from.oneColor;
    to.hasXMin = from.hasMin[0];
    to.xMin = from.min[0];
    to.hasXMax = from.hasMax[0];
    to.xMax = from.max[0];
    to.hasYMin = from.hasMin[1];
    to.yMin = from.min[1];
    to.hasYMax = from.hasMax[1];
    to.yMax = from.max[1];
    to.title = from.title;
    to.edgeColor = from.edgeColor;
    to.surfaceColor = from.surfaceColor;
    return to;
}

void mCopyContourPlotToMixPlot(const SurfacePlotSettings& from, MixturePlotSettings& to) {
    to.levelsOption = from.levelsOption;
    to.levelsText = from.levelsText;
    to.oneLineType = from.oneLineType;
    to.oneColor = from.oneColor;
    to.hasMin[0] = from.hasXMin;
    to.min[0] = from.xMin;
    to.hasMax[0] = from.hasXMax;
    to.max[0] = from.xMax;
    to.hasMin[1] = from.hasYMin;
    to.min[1] = from.yMin;
    to.hasMax[1] = from.hasYMax;
    to.max[1] = from.yMax;
    to.title = from.title;
    to.edgeColor = from.edgeColor;
    to.surfaceColor = from.surfaceColor;
}
