#include "graph/elements/control_chart_axes.h"

#include "base/missing_value.h"

#include "graph/elements/tick_labels.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "services/ksx_message.h"
#include <cmath>

#include <algorithm>
#include <numbers>

ControlChartAxisState g_ControlChartAxis;
ControlChartAxisLabelHook g_ControlChartAxisLabelHook = nullptr;

namespace {
constexpr INT4 kLabelWidth = 80;
}

void mGetControlChartAxisLabel(const INT4& axis, std::string& text, INT4& length) {
    text.assign(kLabelWidth, ' ');
    length = 0;
    if (g_ControlChartAxisLabelHook != nullptr)
        g_ControlChartAxisLabelHook(axis, text, length);
    if (text.size() != kLabelWidth)
        text.resize(kLabelWidth, ' ');
    length = std::clamp<INT4>(length, 0, kLabelWidth);
}

bool mControlChartLabelsSubgroups() {
    return g_ControlChartAxis.numbering != 0 && g_ControlChartAxis.labelsOn != 0;
}

void mRaiseSubgroupTickLength(const INT4& axis, const INT4& side, const double& major, const double& minor) {
    if (axis != 1 || side == 2 || !mControlChartLabelsSubgroups() || g_ControlChartAxis.captionWritten != 0)
        return;
    double& length = g_ControlChartAxis.rowTickLength;
    if (major != kMissingValue)
        length = std::max(length, major);
    if (minor != kMissingValue)
        length = std::max(length, minor);
}

void mLabelSubgroupRow(const INT4& axis, const INT4& side, double& y) {
    if (axis != 1 || side == 2 || !mControlChartLabelsSubgroups() || g_ControlChartAxis.captionWritten != 0 ||
        mGetErrorCount() > 0)
        return;
    KitState& kit = g_KitState;
    const double angle = kit.textAngle;
    const INT4 h = kit.textModeH, v = kit.textModeV;
    mOpenDrawingSegment("");
    if (angle != 0.0)
        mSetTextAngle(0.0, 1.0);
    mSetPendingTextMode(1, v);
    static constexpr char kCaption[] = "Subgroup";
    mDrawTextAt(g_DataRegion[0] - g_ControlChartAxis.captionOffset, y, kCaption, 8);
    // the next row of the subgroup labels goes one text height further down
    y -= mMeasureTextHeight();
    double low = 0, high = 1;
    mAxisPlacementRange(2, low, high);
    const double y1 = g_DataRegion[1], y2 = g_DataRegion[4];
    if (y2 != y1)
        g_ControlChartAxis.rowPosition = low + (y - y1) * (high - low) / (y2 - y1);
    mCloseDrawingSegment();
    mSetPendingTextMode(h, v);
    if (angle != 0.0) {
        const double r = angle * std::numbers::pi / 180.0;
        // the angle's direction (v, -u) back into the (u, v) pair the kit tool takes
        mSetTextAngle(-std::sin(r), std::cos(r));
    }
    g_ControlChartAxis.captionWritten = 1;
}

void mResetControlChartAxisState() {
    g_ControlChartAxis = ControlChartAxisState{};
}
