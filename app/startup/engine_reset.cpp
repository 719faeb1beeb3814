#include "app/startup/engine_reset.h"

#include "app/windows/command_line_editor.h"

#include "app/layer_hooks.h"
#include "app/session/app_shell.h"
#include "app/session/leave_question.h"
#include "app/session/main_utilities.h"
#include "app/startup/app_startup.h"
#include "app/windows/platform_helpers.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/command_feed.h"
#include "command/command_files.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_saved.h"
#include "command/dialog/table_widget.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_work_objects.h"
#include "command/subcommand_reader.h"
#include "data/manip/copy_command.h"
#include "data/sort/sort_command.h"
#include "data/typechange/type_change.h"
#include "dde/dde_links.h"
#include "dde/dde_server.h"
#include "doe/core/design_command_flags.h"
#include "doe/core/design_temp_column.h"
#include "files/dialogs/data_find_dialogs.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_tree.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"
#include "files/workspace/workspace.h"
#include "graph/elements/annotation.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/graph_kit_reset.h"
#include "graph/elements/legends.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/symbols.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/types/histogram.h"
#include "graph/types/residual_graphs.h"
#include "graph/types/sample_graph_requests.h"
#include "graph/types/ts_plot.h"
#include "host/clipboard/clipboard.h"
#include "host/sys/disk_names.h"
#include "numeric/combination_enumerator.h"
#include "numeric/dist_command_state.h"
#include "numeric/linear_model.h"
#include "services/at_once_reports.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/output_units.h"
#include "services/pref_column_width.h"
#include "services/random.h"
#include "services/session_control.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "services/test_defaults.h"
#include "services/user_break.h"
#include "services/yield_loop.h"
#include "session/history.h"
#include "session/line_store.h"
#include "stats/basic/describe.h"
#include "stats/basic/simple/two_sample.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_storage.h"
#include "stats/regression/regress_state.h"
#include "worksheet/brushed_rows.h"
#include "worksheet/cell_commit.h"
#include "worksheet/cell_store_sizing.h"
#include "worksheet/data_window_access.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_words.h"
#include "worksheet/time_value.h"
#include "worksheet/truetype_fonts.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

void mResetEngineState(CellIndex storeSize) {
    mInstallLayerHooks();
    mResetMessageCollector();
    mResetAtOnceReports();
    mSetSessionLink(nullptr);
    mResetAppShell();
    // No command line was given yet: windows made next are not placed hidden for print mode.
    mResetStartupState();
    mForgetExitConfirmation();
    mResetCommandFeed();
    mResetSessionView();
    mResetBrushedRows();
    mDeleteWorkBook();
    mResetWorksheetFrames();
    mClearPendingOutput();
    mDetachAllOutputUnits();
    mResetCommandFiles();
    mLineReset();
    mResetYieldLoop();
    mResetEngineSupport();
    mResetUserBreak();
    mResetStatementState();
    // no keyword list of a command that ended is still open, and no BY groups remain
    mResetSubcommandReader();
    mResetEngineConstants();
    mResetEngineWords();
    mResetTimeState();
    // A session's exit frees the font table; a fresh process has the faces the program ships.
    mBuildTrueTypeTable();
    mClearArgs();
    // No file name was typed or given yet.
    host::forgetOriginalNames();
    g_VariableStoreCalls = kCellStoreCalls;
    mResetMacroState();
    mInitTestDefaults();
    mResetFitTolerances();
    mResetModelTerms();
    mResetGlmState();
    mResetDistCommandState();
    mResetCombinationEnumerator();
    mResetDescribeState();
    // every element, list and setting of the last graph goes; closing the requests then sets up
    // the first graph's state
    mResetGraphDrawState();
    mResetGraphRequests();
    mResetTypeChangeState();
    // A fresh project object, as the program has one from its start.
    mDeleteWorkSpace();
    mGetWorkSpace();
    mProjManSetExists(false);
    mResetProjManTree();
    mResetReportDoc();
    mResetRelatedDocs();
    mResetFileManager();
    mResetFileCommands();
    mForgetDataFindDialogs();
    mResetHistory();
    mCommandEditorEnterSubmits(0);
    mEditorText().clear();
    mResetDialogMemory();
    // A fresh process's clipboard is empty: a window session would otherwise offer what an
    // earlier one copied to other programs as soon as it waits.
    host::clipboard::empty();
    mDeleteSavedTableFiles();
    mFreeTableBook();
    mBeginTableBook(nullptr);
    mResetTableWidgets();
    mDDEResetLinks();
    // The links and the advise loops of other programs end with the worksheets they served.
    mDDERestart();
    mResetSortCommandState();
    mResetCopyState();
    mResetMessageInserts();
    mResetDataWindowSettings();
    mResetPrefColumnWidth();
    mResetNewDataWindowSettings();
    mResetTwoSampleSettings();
    mResetRegressState();
    mClearResidualGraphs();
    mClearSampleGraphs();
    mResetGraphKit();
    mResetGraphTypeRoutines();
    mResetMixturePlotState();
    mSetDesignTempColumn(0);
    mSetLastSystemError(0); // a system error no report read
    mResetDesignCommandFlags();
    mResetHistogramSettings();
    mResetLegendSettings();
    mResetSymbolSettings();
    mResetPlotJitter();
    mResetGraphFrame();
    mResetTsPlotState();
    mResetAnnotationState();
    g_OutputState = OutputState{};
    g_SessionControl = SessionControl{};
    g_RandomState = RandomState{};
    mResetCommitBudget();
    mResetCDLCheckState();
    mResetMacroNames();
    mResetMacroObjects();
    if (g_CellStore.base() == nullptr)
        mSizeCellStore();
    const CellIndex usable = g_CellStore.reservedCells() - 8;
    mSetCellStoreSize(storeSize > 0 ? std::min(storeSize, usable) : usable);
    CellStoreState empty;
    empty.top = 0;
    mDecommitAboveTop(empty);
    mInitCellStore(g_CellStore);
}
