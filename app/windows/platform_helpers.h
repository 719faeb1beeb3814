// Small services of the shell over the window model: the main window and MDI client, which kind
// of window is active, MDI arrangement, scroll forwarding, error classification, the cursor
// choice and the wheel setting.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

namespace host::app {
class View;
}

host::WindowId mGetMainWindowHandle();
host::WindowId mGetMDIClientHandle();
// The active MDI child frame window of the main frame, or 0.
host::WindowId mGetActiveMDIChild();
// The active view of the active MDI child, or null.
host::app::View* mGetActiveView();

// While the session runs, the active child's active view is of that kind.
bool mIsSessionActive();
bool mIsWorksheetActive();
bool mIsGraphActive();
bool mIsProjManActive();
bool mIsFrameActive(const host::app::View* view);
bool mIsActiveChildIconic();
bool mIsActiveChildZoomed();

void mTileWindows(UINT4 option);
void mCascadeWindows();
void mArrangeIcons();

// Sends WM_VSCROLL or WM_HSCROLL with wParam = position * 65536 + code for scroll codes 0-4 and
// 6-8; anything else (the thumb-track code 5 above all) sends nothing and gives 0.
host::LRESULT mForwardScrollMessage(host::WindowId window, UINT4 message, INT4 code, INT4 position,
                                    host::LPARAM lParam);
enum : UINT4 { WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115 };

// The error class of the last system error, which is then cleared: codes 0-35 as they are; disk
// full (39, 112) and invalid name (123) give 2; bad network path (53) gives 3; others 0.
INT4 mGetCriticalErrorInfo();
void mSetLastSystemError(UINT4 code);

// Cursor kinds: 0 and 1 the arrow, 2 and 3 the program's cursors 301 and 302, 4 the busy cursor
// (cursor 102 while the engine set it, else the wait cursor), -1 no change.
void mSetCursorKind(INT4 kind);
void mSetEngineBusyCursor(bool on); // the yield loop's engine-set switch

// Lines scrolled per wheel notch: 3, cached after the first call unless forced.
INT4 mGetWheelScrollLines(bool force);

// Puts the temporary folder (with a trailing separator) before `text`, at most 512 characters.
void mMakeTempPathName(std::string& text);

// Selects `start` to `end` in an edit control; -1 and -1 select the end of the text (its length
// for both). `noScroll` keeps the view where it is (the model has no caret scrolling to do).
void mEditSetSelection(host::WindowId edit, INT4 start, INT4 end, bool noScroll);
// As mEditSetSelection, but the selection is made when the messages queued before it have been
// handled (through the main window's queue; at once without a main window).
void mEditPostSelection(host::WindowId edit, INT4 start, INT4 end, bool noScroll);
// The edit control and the end of its selection, stored where an address is given.
void mEditGetSelection(host::WindowId edit, host::WindowId* window, INT4* selectionEnd);

// The memory the program may still take, in bytes: under a limit of its address space, what the
// limit leaves beside the space in use (never more than the system can give); without one, what
// the system can still give (memory not needed by other programs, plus free swap).
double mGetFreeSpace();
// The same from the figures: the address-space limit (0: none), the space in use and what the
// system can give.
double mFreeSpaceFrom(double addressLimit, double addressUsed, double systemAvailable);

// Always 100: the system keeps no separate resource heaps.
INT4 mGetFreeResources(INT4 kind);

// A temporary file name in the temporary folder: up to three characters of `prefix`, then
// `unique` in hexadecimal, then ".TMP". With `unique` 0 a number is chosen for which no file
// exists and that file is made empty, so that the name stays the caller's. Returns the number
// used (0 when no file could be made).
UINT4 mGetTempFileName(const std::string& prefix, UINT4 unique, std::string& result);
