#include "graph/requests/ts_plot_checks.h"

#include "graph/requests/frame_subcommands.h"
#include "graph/requests/time_series_ticks.h"
#include "messages/message_ids.h"

#include <cmath>

TimeSeriesPlotState g_TimeSeriesPlot;

TsPlotScaleState g_TsPlotScale;

namespace {

// The value axis of the plot: direction 2, or 1 in a transposed plot.
bool valueAxis(INT4 direction) {
    return (direction == 2 && g_FrameSettings.transposed == 0) ||
           (direction == 1 && g_FrameSettings.transposed != 0);
}

} // namespace

void mCheckTsPlotDirection(INT4& direction, INT4& message) {
    message = 0;
    if (direction < 0 || valueAxis(direction))
        return;
    const INT4 levels = g_TsPlotScale.levels;
    if (direction == 11 && levels <= 1) {
        direction = 1;
        return;
    }
    const bool known = direction == 1 || direction == 2 || (direction >= 11 && direction <= 13);
    if (!known || (direction == 1 && levels > 1) || (direction >= 11 && levels <= 1) ||
        (direction == 13 && levels < 3))
        message = MSG_ILLEGAL_ARGUMENT;
}

void mCheckTsPlotTickPositions(const INT4& direction, const double* positions, const INT4& count,
                               INT4& message) {
    message = 0;
    if (valueAxis(direction))
        return;
    for (INT4 k = 0; k < count; ++k)
        if (std::fabs(positions[k] - std::nearbyint(positions[k])) > 0.01) {
            message = MSG_NON_INTEGER_VALUE;
            return;
        }
    for (INT4 k = 1; k < count; ++k)
        if (positions[k] < positions[k - 1]) {
            message = MSG_CATEGORICAL_TICKS_ASCENDING;
            return;
        }
    // a column as direction names index positions when the plot has no time stamps: rows from 1
    if (direction < 0 && g_TsTimeScale.kind != TS_SCALE_STAMP)
        for (INT4 k = 0; k < count; ++k)
            if (positions[k] < 1) {
                message = MSG_TICK_POSITION_BELOW_ONE;
                return;
            }
}
