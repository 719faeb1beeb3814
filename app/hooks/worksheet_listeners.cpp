// Who listens to the worksheet data model's change notices, what a restart of the engine asks of
// the session and the shell, and how the data window stores a typed cell.
#include "app/hooks/hook_groups.h"

#include "app/windows/application_object.h"
#include "command/session_loop.h"
#include "command/session_reset.h"
#include "data/entry/grid_entry.h"
#include "dde/dde_exchange.h"
#include "files/projman/projman_notify.h"
#include "graph/files/brushing_reset.h"
#include "graphdoc/graph_doc.h"
#include "host/win/msgbox.h"
#include "services/yield_loop.h"
#include "worksheet/change_notices.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/column_changes.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"

void mInstallWorksheetListeners() {
    // Each listener is added once however often this runs.
    mAddChangeListener(&mDDEOnChangeNotice, nullptr, mChangeKindBit(CmChangeKind::ColumnData));
    mAddChangeListener(
        &mProjManOnChangeNotice, nullptr,
        mChangeKindBit(CmChangeKind::Folders) | mChangeKindBit(CmChangeKind::ConstantValue) |
            mChangeKindBit(CmChangeKind::WorksheetEdited) | mChangeKindBit(CmChangeKind::WorksheetRenamed) |
            mChangeKindBit(CmChangeKind::WorksheetAdded) | mChangeKindBit(CmChangeKind::WorksheetRemoved) |
            mChangeKindBit(CmChangeKind::CurrentWorksheet));
    mAddChangeListener(&CmGraphDoc::mOnChangeNotice, nullptr, mChangeKindBit(CmChangeKind::GraphsRetitled));
    mAddChangeListener(&mBrushingOnChangeNotice, nullptr, mChangeKindBit(CmChangeKind::VariablesReset));
    mAddChangeListener(&mGridOnChangeNotice, nullptr, mGridChangeKinds());

    // A value typed into a cell goes through the checks of SET; a refused one is explained in a
    // message box (answered by the window in use, or at the console).
    mSetGridEntryHook(&mEnterGridCell);
    mSetGridRefusalHook([](const std::string& message) {
        host::showMessageBox(0, message, "Data Window", host::MB_OK | host::MB_ICONEXCLAMATION);
    });

    // A command that yields goes on with the worksheet it was working on, whatever window the
    // user activated meanwhile.
    mSetYieldKeeper({.remember = [] { return reinterpret_cast<std::uintptr_t>(g_pCurrentWorksheet); },
                     .restore =
                         [](std::uintptr_t token) {
                             mGetWorkBook().mRestoreAfterYield(reinterpret_cast<const CmWorksheet*>(token));
                         }});

    // Without the application object (no windows, no graph in layout mode) the engine may restart.
    mSetEngineRestartHooks({.mayRestart =
                                [] {
                                    CmApplication* app = mGetApplication();
                                    return app == nullptr || app->mConfirmEngineRestart();
                                },
                            .resetSession = &mResetSession,
                            .afterRestart = &mAfterRestart});
}
