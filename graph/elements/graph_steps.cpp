#include "graph/elements/graph_steps.h"

#include "graph/elements/annotation.h"
#include "graph/elements/layout_subcommands.h"
#include "graph/elements/matrix_panels.h"
#include "graph/elements/symbols.h"
#include "graph/elements/tick_marks.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "worksheet/cell_store.h"

namespace {

INT4 stepCountRecords(INT4 code) {
    return static_cast<INT4>(mFindRecordsByCode(&code, 1, g_CellStore).size());
}

// The record of the code given last is the one that counts.
void loadLastRecord(INT4 code) {
    const std::vector<FoundRecord> found = mFindRecordsByCode(&code, 1, g_CellStore);
    if (!found.empty())
        mLoadRecordAttributes(code, found.back().record, g_CellStore);
}

void selectFillAttributes(INT4 group) {
    INT4 changed = 0;
    mSelectFillAttrs(group, 1, changed, g_CellStore);
}

void readAspect(INT4& ignored, INT4& abort) {
    mReadAspectSubcmd(ignored, abort, g_CellStore);
}

} // namespace

void mInstallGraphRecordSteps() {
    g_GraphLayoutSteps.readAspect = readAspect;
    g_GraphLayoutSteps.pageAnnotation = mDrawLayoutAnnotation;
    g_GraphLayoutSteps.readLayoutSubcommands = mReadLayoutSubcommands;
    g_GraphLayoutSteps.countRecords = stepCountRecords;
    g_GraphLayoutSteps.loadLastRecord = loadLastRecord;
    g_GraphLayoutSteps.resetFillAndLine = mResetFillAndLineState;
    g_GraphLayoutSteps.selectFillAttributes = selectFillAttributes;
    g_GraphLayoutSteps.clearRequestState = mClearGraphRequestState;
    g_GraphLayoutSteps.resetPerGraphState = mInitGraphState;
    g_GraphLayoutSteps.axisScales = mSetupGraphScales;
    g_FrameSteps.drawTicks = mDrawTicks;
    g_GraphLayoutSteps.fitMatrixPanel = mFitMatrixPanel;
    g_GraphLayoutSteps.startFigureLegend = [] { g_SymbolLegendGroups = {}; };
}
