#include "graph/frame_ticks.h"

#include "graph/graph_keywords.h"
#include "graph/graph_regions.h"
#include "graph/graph_request.h"
#include "graph/graph_state.h"
#include "graph/kit_tools.h"
#include "graph/record_loader.h"
#include "graph/tick_marks.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

void mDrawGraphFrame() {
    if (g_GraphKeywordSettings.frameOff == 1 || mGetErrorCount() > 0 ||
        (g_OverlayMode == 1 && g_GraphNumber > 1))
        return;
    for (auto& axis : g_TickResults)
        for (TickSideResult& side : axis)
            side.ticksDrawn = side.labelsDrawn = 0;
    const INT4 code = GREC_TICKS;
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        mLoadRecordAttributes(code, f.record, g_CellStore);
        mDrawTicks();
        if (mGetErrorCount() > 0)
            return;
    }
    if (g_GraphKeywordSettings.frameDefaultsOff != 0)
        return;
    for (INT4 axis = 1; axis <= 2; ++axis) {
        mResetAxisState();
        mResetLineLists();
        mResetTextAttrs();
        TickElementState& t = g_GraphDraw.tick;
        t.side = 1;
        t.axis = axis;
        if (g_TickResults[axis - 1][0].ticksDrawn != 0)
            continue;
        const bool highTicked = g_TickResults[axis - 1][1].ticksDrawn != 0;
        const INT4 lines = g_DrawSwitches.lines;
        if (highTicked) {
            t.noLabels = 1;
            g_DrawSwitches.lines = 0;
        }
        mDrawTicks();
        g_DrawSwitches.lines = lines;
        if (mGetErrorCount() > 0)
            return;
    }
}
