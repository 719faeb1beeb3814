// The frames' side of the windows beyond typing into them (the front end's FrameModelAccess):
// closing one graph window, the main frame's shortcut keys from the data and graph windows, the
// data window's minimised state and its exchange of cell blocks as tab-separated text, the
// session window's context menu, help shown in the help window, and the program's clock, which
// moves with real time while the windows wait so that the program's timers fire.
#pragma once
#include "host/front/front_end.h"

#include "host/win/accel.h"
#include "host/win/window.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The frames' operations for the front end; `inputCame` is called when one queued something
// for the waiting loop. Installs the context-menu responder and the help viewer, which show
// through `frontEnd`.
host::front::FrameModelAccess* mOpenWindowFrames(host::front::WindowFrontEnd& frontEnd,
                                                 std::function<void()> inputCame);
// The area data windows are placed in: what the windows last told, else the main frame's MDI
// client (the shell installs it as the worksheet frames' area).
host::Rect mDataWindowArea();
// The area the windows on the screen place data windows in (the main window's client area), as
// they last told it; false when they told none.
bool mToldDataWindowArea(host::Rect& area);
// Removes the responder and the viewer (the windows are closing).
void mCloseWindowFrames();
// The windows on the screen inside the main window as the Window menu lists them (the session
// window, the project manager, then the others from the front one back): the titles they show
// and the place of the active one (-1: none); false when no windows are shown.
bool mScreenWindows(std::vector<std::string>& titles, int& active);
// Makes window `index` of that list the active one on the screen; false when there is none.
bool mActivateScreenWindow(std::size_t index);
// Processes the windows' events until `done` holds or one of the program's timers is due,
// moving the program's clock with real time meanwhile; true when a timer is due.
bool mPumpWindows(host::front::WindowFrontEnd& frontEnd, const std::function<bool()>& done);

// The command of the first of `tables` (0: skipped) that binds `key` with exactly these
// modifiers held; 0 when none does.
uint32_t mAcceleratorCommand(std::initializer_list<host::AccelHandle> tables, uint32_t key, bool shift,
                             bool control, bool alt);
// Asks the windows to bring the session window to the front and give it the focus (restored
// when minimised); each request raises the number the windows compare with the last they did.
void mRequestSessionWindowActivation();
uint32_t mSessionWindowActivations();
// Asks the windows to show `frame` (a graph's frame, made the model's active MDI child) in front
// of the others as the active window.
void mRequestFrameToFront(host::WindowId frame);
// Makes the frame of the session's view (kViewSession) or of the data windows' view
// (kViewWorksheet) the model's active MDI child when the user acts in the real window of that
// kind (the windows show the frames themselves; nothing goes back to them).
void mActivateModelFrame(int kind);
// The frame of the data windows' view: the data window in front of the others stands in the
// main window's stack of windows there (0 when there is none).
host::WindowId mDataWindowsFrame();
// Brings the session window forward: its frame restored when minimised and made the active MDI
// child, and the windows asked to do the same on the screen. Nothing without a main window.
void mActivateSessionFrame();
// The box that refuses typing or pasting into a data window while a command reads data lines.
void mRefuseGridInputWhileReading();
