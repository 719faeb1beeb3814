// The application object as the windows, the preferences and the session see it: the document
// templates, the views opened at start-up, the editor menus, the session-running flag, and what
// these rooms ask of the rooms above them (the session's command prompt and frame commands, the
// preferences, the start-up's print mode, floating-point handler, add-ins and main timer). The
// start-up makes the one application object (app/startup/app_object.h), which answers them; it
// exists before any window is made, so a window always finds it.
#pragma once
#include "base/types.h"
#include "host/app/application.h"
#include "host/win/window.h"

#include <string>

// View kinds, numbered as the toolbar layout numbers the active window.
enum : int { kViewSession = 0, kViewProjMan = 6, kViewWorksheet = 3, kViewGraph = 5, kViewReport = 7 };

// Kinds of window that placement knows (app/preferences/pref_window_layout.h).
enum : INT4 { kPlaceSession = 0, kPlaceData = 3, kPlaceFrame = 4, kPlaceProjMan = 6 };

class CMainFrame;

class CmApplication : public host::app::Application {
public:
    // Registers the templates, creates the main frame and opens the session, project manager,
    // report and first worksheet documents; false when the main frame cannot be made.
    virtual bool mCreateWindows() = 0;
    // Opens one more worksheet window (visible); its view becomes the worksheet view.
    virtual host::app::View* mOpenWorksheetWindow() = 0;
    // Opens a graph window.
    virtual host::app::View* mOpenGraphWindow() = 0;

    host::app::DocTemplate* m_pSessionTemplate = nullptr;
    host::app::DocTemplate* m_pProjManTemplate = nullptr;
    host::app::DocTemplate* m_pReportTemplate = nullptr;
    host::app::DocTemplate* m_pGraphTemplate = nullptr;
    host::app::DocTemplate* m_pWorksheetTemplate = nullptr;
    host::app::View* m_pSessionView = nullptr;
    host::app::View* m_pProjManView = nullptr;
    host::app::View* m_pReportView = nullptr;
    host::app::View* m_pWorksheetView = nullptr;
    bool m_bSessionRunning = false;

    // The editor menus: session 5209, worksheet 5205, graph 5206, no editing 5208, report 5242.
    host::MenuHandle mGetSessionMenu() const { return m_menus[0]; }
    host::MenuHandle mGetWorksheetMenu() const { return m_menus[1]; }
    host::MenuHandle mGetGraphMenu() const { return m_menus[2]; }
    host::MenuHandle mGetNoEditMenu() const { return m_menus[3]; }
    host::MenuHandle mGetReportMenu() const { return m_menus[4]; }

    // The main frame's menu and toolbar commands (the session's command routing), set up as the
    // frame is made.
    virtual void mSetupFrameCommands(CMainFrame& frame) = 0;
    // Shows `text` in the command prompt as prompt `id` (5909 Undo, 5911 Redo).
    virtual void mSetPromptText(const std::string& text, UINT4 id) = 0;
    // Runs add-in menu command `id`; false when no add-in has it.
    virtual bool mDispatchAddInCommand(UINT4 id) = 0;
    // Installs the floating-point error handler (the first wait for input does).
    virtual void mInstallFloatingPointHandler() = 0;
    // Whether the program was started to print files (/p, /pt): its windows stay hidden.
    virtual bool mIsPrintMode() = 0;
    // Opens the browser on `address`; false when none could be started.
    virtual bool mLaunchBrowser(const std::string& address) = 0;
    // Starts the main window's timer, once per run (the session loop's first round).
    virtual void mStartMainTimer() = 0;
    // Whether the engine may restart now (not while the current graph is in layout mode).
    virtual bool mConfirmEngineRestart() = 0;

    // The preferences the windows read: whether the File menu lists recent files, whether the
    // current worksheet's dialogs list its hidden columns, and the placement saved for window kind
    // `kind`.
    virtual bool mShowRecentFiles() = 0;
    virtual bool mUseAllColumns() = 0;
    virtual void mSetUseAllColumns(bool on) = 0;
    virtual bool mSavedWindowPlacement(int kind, host::Rect& rect) = 0;

protected:
    host::MenuHandle m_menus[5] = {};
};

// The application object, or null before the start-up made it.
inline CmApplication* mGetApplication() {
    return dynamic_cast<CmApplication*>(host::app::theApp());
}
// The main frame of the program, or null.
CMainFrame* mGetMainFrame();
// The update handler that leaves an item as it is.
inline void mIgnoreCmdUI(host::app::CommandUI*) {}
// The menu bar of the main window, or 0 without one.
host::MenuHandle mGetMainMenu();
// The last dialog command run from the menus; -1 when none.
inline INT4& mLastDialogCommand() {
    static INT4 last = -1;
    return last;
}
// Shows `text` in the command prompt as prompt `id`; nothing before the application object exists.
inline void mSetCommandPromptText(const std::string& text, UINT4 id) {
    if (CmApplication* app = mGetApplication())
        app->mSetPromptText(text, id);
}
