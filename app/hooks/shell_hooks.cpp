#include "app/hooks/hook_groups.h"

#include "app/preferences/pref_window_layout.h"
#include "app/preferences/preference_pages.h"
#include "app/session/app_shell.h"
#include "app/session/command_prompt.h"
#include "app/session/leave_question.h"
#include "app/session/window_session.h"
#include "app/windows/application_object.h"
#include "app/windows/command_line_editor.h"
#include "app/windows/menus.h"
#include "app/windows/print_mode.h"
#include "app/windows/quasi_modal.h"
#include "app/windows/session_view.h"
#include "app/windows/window_frames.h"
#include "command/dialog/dialog_run.h"
#include "command/dialog/dialog_save_prompt.h"
#include "command/session_activation.h"
#include "command/session_loop.h"
#include "data/odbc/odbc_query_dialog.h"
#include "dde/dde_manager.h"
#include "files/conversion/foreign_read.h"
#include "files/dialogs/file_prompt.h"
#include "files/file_manager.h"
#include "files/odbc/odbc_import.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_notify.h"
#include "files/projman/report_view.h"
#include "files/worksheet_file/flat_form.h"
#include "files/worksheet_open_save.h"
#include "files/workspace/window_parts.h"
#include "files/workspace/workspace.h"
#include "services/run_state.h"
#include "session/history.h"
#include "session/line_store.h"
#include "session/overflow_file.h"
#include "session/session_output.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/worksheet.h"

void mInstallShellHooks() {
    // The save-changes prompt saves the worksheet and names the project through the file layer:
    // queued as a SAVE command, or at once (`saveArg` 1) when the worksheet goes away right after
    // the question (a queued SAVE would then save whatever worksheet is current by the time it runs).
    CmSavePromptHooks prompts;
    prompts.saveWorksheetAs = [](int saveArg) {
        bool cancelled = false;
        if (mSaveWorksheetAs(nullptr, saveArg == 1, &cancelled))
            return CmSaveOutcome::saved;
        return cancelled ? CmSaveOutcome::cancelled : CmSaveOutcome::failed;
    };
    prompts.projectFileName = [] { return mGetWorkSpace().mGetFileName(); };
    mSetSavePromptHooks(std::move(prompts));
    // Printing the session shows the print abort window and stops when it is cancelled.
    mSetSessionPrintHooks({[](const std::string& text) { mStartAbort(text); }, &mEndAbort, &mAbortProc});
    // A worksheet writes and reads its old flat form through the file layer.
    mSetFlatFormHooks(mWriteFlatForm, mReadFlatForm);
    // A project keeps the session window's placement.
    CmPartWindowHooks parts;
    parts.sessionView = []() -> host::WindowId {
        const CmSessionView* view = mGetSessionView();
        return view != nullptr ? view->window() : 0;
    };
    // Placements are kept inside the main window's client area as the windows show it.
    parts.clientArea = [](host::Rect& area) { return mToldDataWindowArea(area); };
    mSetPartWindowHooks(std::move(parts));
    // The command feed waits for input in the application's message loop.
    mSetInputWaitLoop(mWaitInMessageLoop);
    // Leaving or restarting the session offers unsaved work for saving when someone can answer.
    mSetGiveUpSessionHook(&mConfirmGivingUpSession);
    // RESTART starts a new, empty project, as NEW; PROJECT does.
    mSetRestartProjectHook(&mCloseCurrentProject);
    // The session loop makes the preferences effective, and reads them again at RESTART.
    // Applying them places the child windows in their saved z-order and sets where new graph
    // windows open; after a RESTART (which ends and loads them first) the main windows are placed
    // again as well.
    mSetPreferenceMessageHook([](INT4 message) {
        static bool restarting = false;
        mPrefRootCallback(message, mGetPrefStore(), nullptr);
        if (message == PREF_END)
            restarting = true;
        if (message == PREF_APPLY) {
            if (restarting)
                mPlaceMainWindowsAgain();
            restarting = false;
            mRestoreWindowZOrder();
            mLoadGraphWindowPlacement();
        }
    });
    // A full session window asks for its overflow file with the Save Session As prompt.
    mSetOverflowFilePrompt(mPromptSessionFileName);
    // The ODBC import runs the data layer's connection and query dialogs.
    mSetODBCDialogs(mRunODBCQueryDialog, mRunODBCConnectionDialog);
    // The history list keeps the open project's saved state.
    mSetProjectSavedStateHooks({
        [] { return g_pWorkSpace != nullptr && g_pWorkSpace->mIsSaved(); },
        [] {
            if (g_pWorkSpace != nullptr)
                g_pWorkSpace->mSetSavedState(false);
        },
    });
    // The report's edits mark the project changed while the application runs.
    CmReportViewHooks report;
    report.running = [] {
        const CmApplication* app = mGetApplication();
        return app != nullptr && app->m_bSessionRunning;
    };
    report.commandPrompt = [](const std::string& text, UINT4 id) { mCommandPrompt().mSetText(text, id); };
    mSetReportViewHooks(std::move(report));
    // The project manager's session commands and label edits wait for the session.
    mSetProjManCommandAllowedHook([] { return mIsKsxCommandAllowed(); });
    // Print Worksheet prints the current worksheet as the data window's Print Window does; the
    // data windows are placed in the area the windows measure.
    mSetPrintWorksheetHook(&mPrintDataWindow);
    mSetFrameAreaHook(&mDataWindowArea);
    // A new worksheet's window brought to the top makes the menus and commands the data window's.
    mSetDataWindowActivatedHook([] { mActivateModelFrame(kViewWorksheet); });
    // The project manager's History list opens the Command Line Editor; its Session item brings
    // the session window's frame to the front, its worksheet items the data windows' frame.
    mSetSessionSectionAddedHook(&mProjManNotifySessionChanged);
    mSetProjManCommandLineEditorHook([](const std::string& text) { return mRunCommandLineEditor(text); });
    mSetProjManSessionFrameSource([]() -> UINT4 {
        const CmApplication* app = mGetApplication();
        return app != nullptr && app->m_pSessionView != nullptr && app->m_pSessionView->frame() != nullptr
                   ? app->m_pSessionView->frame()->window()
                   : 0u;
    });
    mSetProjManDataFrameSource(&mDataWindowsFrame);
    // Generated dialogs offer hidden columns as the current worksheet's dialog-box choice says.
    mSetUseAllColumnsHook(&mCurrentWorksheetUsesAllColumns);
    // The engine brings the session window forward (an error, a cancelled command file, a
    // command that reads lines).
    mSetSessionWindowActivator(&mActivateSessionFrame);
    // The session loop's first round starts the main window's timer, which wakes the input wait.
    mSetStartupTimerHook([] {
        if (CmApplication* app = mGetApplication())
            app->mStartMainTimer();
    });
    // The windows stay drawn while a large block of data from another program is taken in.
    mSetDataProgressHook(&mRepaintWindows);
    // The project file keeps the project manager's settings, report and related documents.
    mInstallProjManHooks();
    // A worksheet kept in a project is merged and previewed through the project file's reader.
    mSetProjectWorksheetReader(&CmWorkSpace::mReadWorksheetFromProject);
}
