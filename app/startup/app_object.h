// The application object: the five document templates (session, project manager, report, graph,
// worksheet), the main frame, the editor menus, the documents and views opened at start-up, and
// the shell's program-wide state (session-running flag, last-dialog command).
#pragma once
#include "app/windows/application_object.h"
#include "base/types.h"

// The one application object (app/windows/application_object.h), made anew; it answers what the
// rooms below the start-up ask of the rooms above them.
CmApplication& mCreateApplication();

// Posts the private message that closes the main window (the session has ended).
void mPostCloseMain();
// Once per run: starts timer 500 of the main window (every 500 ms), whose ticks wake the input
// wait; when the timer cannot be made, one WM_TIMER with id 500 is posted instead.
void mStartMainTimer();
inline constexpr UINT4 kMainTimerId = 500, kMainTimerPeriod = 500;
// Every worksheet document whose title holds " ***" (the current worksheet's mark) gets the title
// cut before it, as its title and as the text of its first view's window.
void mClearWorksheetTitleMarks();

// Destroys the application object and every window, and resets the shell's state (links to the
// engine, menu and status-bar state, last dialog). For tests.
void mResetAppWindows();
