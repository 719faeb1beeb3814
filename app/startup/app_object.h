// The application object: the five document templates (session, project manager, report, graph,
// worksheet), the main frame, the editor menus, the documents and views opened at start-up, and
// the shell's program-wide state (session-running flag, last-dialog command).
#pragma once
#include "base/types.h"
#include "host/app/application.h"

#include <memory>

// View kinds, numbered as the toolbar layout numbers the active window.
enum : int { kViewSession = 0, kViewProjMan = 6, kViewWorksheet = 3, kViewGraph = 5, kViewReport = 7 };

class CMainFrame;

class CmApplication : public host::app::Application {
public:
    CmApplication();
    ~CmApplication() override;

    // Registers the templates, creates the main frame and opens the session, project manager,
    // report and first worksheet documents; false when the main frame cannot be made.
    bool mCreateWindows();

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

    // Opens one more worksheet window (visible); its view becomes the worksheet view.
    host::app::View* mOpenWorksheetWindow();
    // Opens a graph window.
    host::app::View* mOpenGraphWindow();

private:
    host::MenuHandle m_menus[5] = {};
};

// The application object, or null before mCreateApplication.
CmApplication* mGetApplication();
CmApplication& mCreateApplication();
// The main frame of the program, or null.
CMainFrame* mGetMainFrame();
// The update handler that leaves an item as it is.
void mIgnoreCmdUI(host::app::CommandUI* ui);
// The menu bar of the main window, or 0 without one.
host::MenuHandle mGetMainMenu();

// Posts the private message that closes the main window (the session has ended).
void mPostCloseMain();
// Once per run: starts timer 500 of the main window (every 500 ms), whose ticks wake the input
// wait; when the timer cannot be made, one WM_TIMER with id 500 is posted instead.
void mStartMainTimer();
inline constexpr UINT4 kMainTimerId = 500, kMainTimerPeriod = 500;
// Every worksheet document whose title holds " ***" (the current worksheet's mark) gets the title
// cut before it, as its title and as the text of its first view's window.
void mClearWorksheetTitleMarks();

// The last dialog command run from the menus; -1 when none.
INT4& mLastDialogCommand();

// Destroys the application object and every window, and resets the shell's state (links to the
// engine, menu and status-bar state, last dialog). For tests.
void mResetAppWindows();
