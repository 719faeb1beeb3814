// Who listens to the worksheet data model's change notices, and what a restart of the engine
// asks of the session and the shell.
#include "app/hooks/hook_groups.h"

#include "app/restart_confirm.h"
#include "command/session_loop.h"
#include "command/session_reset.h"
#include "dde/dde_exchange.h"
#include "files/projman/projman_notify.h"
#include "graph/brushing_reset.h"
#include "graph/graph_doc.h"
#include "worksheet/change_notices.h"
#include "worksheet/store_bridge.h"

void mInstallWorksheetListeners() {
    // Each listener is added once however often this runs.
    mAddChangeListener(&mDDEOnChangeNotice, nullptr, mChangeKindBit(CmChangeKind::ColumnData));
    mAddChangeListener(
        &mProjManOnChangeNotice, nullptr,
        mChangeKindBit(CmChangeKind::Folders) | mChangeKindBit(CmChangeKind::WorksheetEdited) |
            mChangeKindBit(CmChangeKind::WorksheetRenamed) | mChangeKindBit(CmChangeKind::WorksheetAdded) |
            mChangeKindBit(CmChangeKind::WorksheetRemoved) | mChangeKindBit(CmChangeKind::CurrentWorksheet));
    mAddChangeListener(&CmGraphDoc::mOnChangeNotice, nullptr, mChangeKindBit(CmChangeKind::GraphsRetitled));
    mAddChangeListener(&mBrushingOnChangeNotice, nullptr, mChangeKindBit(CmChangeKind::VariablesReset));

    mSetEngineRestartHooks({.mayRestart = &mConfirmEngineRestart,
                            .resetSession = &mResetSession,
                            .afterRestart = &mAfterRestart});
}
