#include "graph/regions/tick_results.h"

TickSideResult g_TickResults[2][2];
double g_TickTextHeight = 0.0;

void mResetTickResults() {
    for (auto& axis : g_TickResults)
        for (TickSideResult& side : axis)
            side = TickSideResult{};
    g_TickTextHeight = 0.0;
}
