#include "graph/requests/axis_scale_state.h"

#include "base/missing_value.h"
#include "services/statement_state.h"

#include <cstring>

double g_AxisScaleMin[3] = {0, 0, 0}, g_AxisScaleMax[3] = {1, 1, 1};
double g_AxisRegionMin[3] = {0, 0, 0}, g_AxisRegionMax[3] = {1, 1, 1};
double g_AxisUserMin[3] = {kMissingValue, kMissingValue, kMissingValue};
double g_AxisUserMax[3] = {kMissingValue, kMissingValue, kMissingValue};
AxisScaleState g_AxisScaleState;

void mResetAxisScaleState() {
    g_AxisScaleState = AxisScaleState{};
    for (INT4 a = 0; a < 3; ++a) {
        g_AxisScaleMin[a] = g_AxisRegionMin[a] = 0.0;
        g_AxisScaleMax[a] = g_AxisRegionMax[a] = 1.0;
        g_AxisUserMin[a] = g_AxisUserMax[a] = kMissingValue;
    }
}

bool mGraphTypeIs(const char* code) {
    const char* type =
        g_AxisScaleState.graphType[0] != '\0' ? g_AxisScaleState.graphType : g_StatementState.szCommandWord;
    return std::strncmp(type, code, 4) == 0;
}
