#include "graph/elements/graph_kit_reset.h"

#include "graph/elements/layout_subcommands.h"
#include "graph/files/brushing.h"
#include "graph/files/graph_file_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/region_state.h"

void mResetGraphKit() {
    mResetGraphWindows();
    mResetGraphFileCommands();
    mResetKitState();
    mResetKitTools();
    mResetGraphLayoutState();
    mResetLayoutSubcommands();
    mResetBrushingState();
}
