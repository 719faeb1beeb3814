#include "stats/control_charts/chart_settings.h"

#include "base/missing_value.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/test_defaults.h"

ControlChartSettings g_ControlChartSettings;

void mResetControlChartSettings(INT4 kind, bool graphics) {
    ControlChartSettings& s = g_ControlChartSettings;
    s = ControlChartSettings{};
    s.kind = kind;
    s.graphics = graphics;
    for (int i = 0; i < 8; ++i)
        s.K[i] = g_DefaultTestParameters[i];
    s.upperBound = s.lowerBound = kMissingValue;
    s.lambda = kMissingValue;
    s.width = g_OutputState.iOutputWidth - 25;
    s.height = g_SessionControl.iGraphHeight;
}
