#include "graph/regions/time_axis.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "graph/kit/region_state.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "messages/message_ids.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>

INT4 mFindTimeScaleUnit(const double* data, const INT4& count, const UINT4* pattern, double& origin,
                        double& span) {
    // detecting the series loads the column's pattern as the current one: the caller's comes back
    UINT4 saved[3] = {0, 0, 0};
    mGetTimeFormatBits(saved[0], saved[1], saved[2]);
    // a column without a pattern of its own shows the current one
    const bool own = pattern != nullptr && (pattern[0] != 0 || pattern[1] != 0 || pattern[2] != 0);
    const INT4 unit = mDetectTimeSeries(data, count, own ? pattern : saved, origin, span);
    mSetTimeFormatBits(saved[0], saved[1], saved[2]);
    if (unit >= TIME_YEAR && unit <= TIME_HUNDREDTHS)
        return unit;
    // a pattern without elements: days from the smallest value
    double high = origin;
    for (INT4 i = 0; i < count; ++i)
        if (data[i] != kMissingValue)
            high = std::max(high, data[i]);
    span = high - origin;
    return TIME_DAY;
}

double mTimeUnitsFromOrigin(double value, INT4 unit, double origin) {
    if (value == kMissingValue || origin == kMissingValue)
        return kMissingValue;
    const auto at = [&](double k) {
        double t = 0;
        mAddTimeInterval(k, unit, origin, t);
        return t;
    };
    // whole steps bracketing the value (the steps grow monotonically), then the part of the last
    const double direction = value >= origin ? 1.0 : -1.0;
    double inside = 0, outside = direction;
    for (INT4 i = 0; i < 64 && direction * (at(outside) - value) <= 0; ++i) {
        inside = outside;
        outside *= 2;
    }
    while (std::fabs(outside - inside) > 1) {
        const double middle = std::trunc((inside + outside) / 2);
        (direction * (at(middle) - value) <= 0 ? inside : outside) = middle;
    }
    const double a = at(inside), b = at(outside);
    return b != a ? inside + (outside - inside) * (value - a) / (b - a) : inside;
}

bool mIsDateTimeColumn(INT4 variable) {
    return variable > 0 && mGetVarFormatClass(COLUMN_VARIABLE, variable) == CLASS_DATETIME;
}

INT4 mDateTimeSlot(INT4 axis) {
    if (axis < 1 || axis > 2)
        return -1;
    return g_ScaleGraphFields.timeVariable[axis - 1] > 0 ? axis - 1 : -1;
}

std::string mFormatLikeColumn(INT4 variable, double value) {
    char text[80];
    const INT4 length = mFormatValueAsColumn(variable, value, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(std::clamp<INT4>(length, 0, sizeof text - 1)));
}

void mCheckSameWithDateTime() {
    GraphKeywordSettings& k = g_GraphKeywordSettings;
    if (g_GraphNumber != 1 ||
        (g_FrameSettings.xySame == 0 && g_AxisScaleState.xySame == 0 && k.sharedAxes == 0))
        return;
    bool dateTime = false;
    for (INT4 g = 1; g <= g_GraphCount && !dateTime; ++g) {
        GraphDimensionResult dims[3];
        mGetRequestGraph(g, dims, g_CellStore);
        dateTime = mIsDateTimeColumn(dims[0].variable) || mIsDateTimeColumn(dims[1].variable);
    }
    if (!dateTime)
        return;
    g_FrameSettings.xySame = 0;
    g_AxisScaleState.xySame = 0;
    k.sharedAxes = 0;
    if (g_OverlayMode != 0) {
        g_OverlayMode = 0;
        mLinePutText(std::string("* NOTE * ") +
                     mStringText(MSG_NOTE_OVERLAY_NOT_ALLOWED_WITH_DATE_TIME_DATA));
    } else {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_SAME_AND_XYSAME_NOT_ALLOWED_WITH_DATE));
    }
    mLineEndAsError();
}
