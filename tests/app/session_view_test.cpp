// The session window as a window of the application, driven by messages: its document, frame
// and view, the commands routed from the main frame, keys through the view's accelerator table,
// mouse selection with the drag loop, wheel and scroll bars, the repaint timer, the context menu
// and the close that only minimises.
#include "app/windows/menus.h"
#include "host/clipboard/clipboard.h"
#include "host/cursor/cursor.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "services/engine_support.h"
#include "session_view_fixture.h"

#include <algorithm>
#include <string>

using namespace host;

namespace {

TEST_F(SessionViewTest, DocumentFrameAndViewOfTheSessionTemplate) {
    EXPECT_NE(dynamic_cast<CmSessionDoc*>(view->document()), nullptr);
    auto* frame = dynamic_cast<CmSessionFrame*>(view->frame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(view->document()->title(), "Session");
    EXPECT_EQ(view->kindTag(), kViewSession);
    EXPECT_NE(windowStyle(view->window()) & 0x00200000u, 0u); // the vertical scroll bar
    // Closing the frame or the view only minimises the window.
    sendMessage(frame->window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(isWindow(frame->window()));
    EXPECT_EQ(showState(frame->window()), ShowState::Minimized);
    setShowState(frame->window(), ShowState::Normal);
    sendMessage(view->window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(showState(frame->window()), ShowState::Minimized);
    // The icon's popup: Save and Print of the session window.
    setShowState(frame->window(), ShowState::Normal);
    frame->mOnSystemIconRightClick(30, 40);
    EXPECT_EQ(frame->m_trackedX, 30);
    EXPECT_TRUE(mIsSessionActive());
    EXPECT_TRUE(state(41015).enabled);
    EXPECT_EQ(state(41020).text.value_or(""), "&Print Session Window...\tCtrl+P");
}

TEST_F(SessionViewTest, ActivationSwitchesTheAcceleratorTableTheInputPumpUses) {
    const AccelHandle session = g_hSessionAccel;
    EXPECT_NE(session, 0u);
    EXPECT_NE(session, mGetMainAcctable());
    activate(app->m_pProjManView);
    EXPECT_EQ(g_hSessionAccel, mGetMainAcctable());
    activate(view);
    EXPECT_EQ(g_hSessionAccel, session);
}

TEST_F(SessionViewTest, EditAndEditorCommandsRouteFromTheMainFrame) {
    // Undo before any edit.
    host::app::CommandUI undo = state(57643);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text.value_or(""), "Can't &Undo");
    // The output switch: checked exactly when editable; twice back to where it was.
    EXPECT_EQ(state(46115).check, 1);
    frame()->onCmdMsg(46115, host::app::CmdCode::Command, nullptr);
    EXPECT_EQ(state(46115).check, 0);
    app->routeCommand(46115);
    EXPECT_EQ(state(46115).check, 1);
    // Typing, then Undo is offered; Select All and Copy.
    type("abc");
    EXPECT_TRUE(state(57643).enabled);
    EXPECT_FALSE(state(57634).enabled);
    app->routeCommand(57642);
    EXPECT_EQ(session().selection().mode, SELECT_STREAM);
    EXPECT_TRUE(state(57634).enabled);
    EXPECT_EQ(state(57634).text.value_or(""), "&Copy\tCtrl+C");
    // Paste before the application runs only beeps.
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, std::string("pasted\0", 7));
    app->m_bSessionRunning = false;
    const INT4 lines = session().lineCount();
    const std::string before = session().line(lines - 1).text;
    app->routeCommand(57637);
    EXPECT_EQ(session().line(lines - 1).text, before);
    app->m_bSessionRunning = true;
    // With another window active (the project manager) the session no longer answers its Editor
    // items.
    activate(app->m_pProjManView);
    EXPECT_FALSE(state(46115).enabled);
    EXPECT_EQ(state(46115).check, 0);
}

TEST_F(SessionViewTest, KeysThroughTheViewsAcceleratorTable) {
    fill();
    session().mSetLineFont(3, 1); // a title line
    session().mSetLineFont(12, 1);
    key(0x24, {VK_CONTROL}); // Ctrl+Home
    EXPECT_EQ(session().currentLine(), 0);
    key(VK_F2);
    EXPECT_EQ(session().currentLine(), 3);
    key(VK_F2);
    EXPECT_EQ(session().currentLine(), 12);
    key(VK_F2, {VK_MENU}); // Alt+F2: back up
    EXPECT_EQ(session().currentLine(), 3);
    // Shift with a caret key extends a stream selection; a plain key ends it.
    key(0x28, {VK_SHIFT});
    key(0x28, {VK_SHIFT});
    EXPECT_EQ(session().selection().mode, SELECT_STREAM);
    EXPECT_EQ(session().selection().firstLine, 3);
    EXPECT_EQ(session().selection().lastLine, 5);
    key(0x28);
    EXPECT_EQ(session().selection().mode, SELECT_NONE);
    EXPECT_EQ(session().currentLine(), 6);
    // End and characters typed there.
    key(0x23);
    EXPECT_EQ(session().caretColumn(), 6);
    type("!");
    EXPECT_EQ(session().line(6).text, "line 6!");
    // Ctrl+Break sets the user break.
    g_bUserBreak = 0;
    key(VK_CANCEL);
    EXPECT_NE(g_bUserBreak, 0);
    g_bUserBreak = 0;
}

TEST_F(SessionViewTest, MouseSelectionStreamColumnAndClick) {
    fill();
    // Rows are 12 pixels from y = 6, characters 6 pixels from x = 6.
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, point(6 + 6 * 1, 6 + 12 * 1 + 2));
    EXPECT_EQ(captureWindow(), view->window());
    sendMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(6 + 6 * 4, 6 + 12 * 2 + 2));
    sendMessage(view->window(), WM_LBUTTONUP, 0, point(6 + 6 * 4, 6 + 12 * 2 + 2));
    EXPECT_EQ(captureWindow(), 0u);
    SessionSelection s = session().selection();
    EXPECT_EQ(s.mode, SELECT_STREAM);
    EXPECT_EQ(s.firstLine, 1);
    EXPECT_EQ(s.firstColumn, 1);
    EXPECT_EQ(s.lastLine, 2);
    EXPECT_EQ(s.lastColumn, 4);
    // With Alt held the drag makes a column block.
    setKeyDown(VK_MENU, true);
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, point(6, 6));
    sendMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(6 + 6 * 3, 6 + 12 * 3));
    sendMessage(view->window(), WM_LBUTTONUP, 0, point(6 + 6 * 3, 6 + 12 * 3));
    setKeyDown(VK_MENU, false);
    EXPECT_EQ(session().selection().mode, SELECT_COLUMNS);
    // A click without moving leaves no selection; Shift+click then extends from the caret.
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, point(6 + 6 * 2, 6));
    sendMessage(view->window(), WM_LBUTTONUP, 0, point(6 + 6 * 2, 6));
    EXPECT_EQ(session().selection().mode, SELECT_NONE);
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, point(6 + 6 * 5, 6 + 12));
    sendMessage(view->window(), WM_LBUTTONUP, 0, point(6 + 6 * 5, 6 + 12));
    s = session().selection();
    EXPECT_EQ(s.mode, SELECT_STREAM);
    EXPECT_EQ(s.firstLine, 0);
    EXPECT_EQ(s.firstColumn, 2);
    EXPECT_EQ(s.lastLine, 1);
    EXPECT_EQ(s.lastColumn, 5);
    // A double click selects the word and the blanks after it.
    sendMessage(view->window(), WM_LBUTTONDBLCLK, 0, point(6 + 6 * 1, 6 + 12 * 4));
    s = session().selection();
    EXPECT_EQ(s.firstLine, 4);
    EXPECT_EQ(s.firstColumn, 0);
    EXPECT_EQ(s.lastColumn, 5);
}

TEST_F(SessionViewTest, DraggingPastTheWindowScrollsByDistance) {
    fill(60);
    session().mGoToLine(40);
    sendMessage(view->window(), WM_SIZE, 0, 0);
    const INT4 first = session().firstShownLine();
    // More than 30 pixels above the window: 10 lines a pass; the loop reads the queued moves.
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, point(12, 30));
    postMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(12, -40));
    postMessage(view->window(), WM_LBUTTONUP, 0, point(12, -40));
    sendMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(12, -40));
    EXPECT_EQ(captureWindow(), 0u);
    EXPECT_EQ(session().firstShownLine(), first - 20);
    EXPECT_EQ(session().selection().mode, SELECT_STREAM);
    // The selection runs from where the button went down to the line the text scrolled to.
    const SessionSelection s = session().selection();
    EXPECT_EQ(std::min(s.firstLine, s.lastLine), session().currentLine());
    EXPECT_EQ(std::max(s.firstLine, s.lastLine), first + 2);
    // Between 10 and 30 pixels below: one line a pass.
    const INT4 now = session().firstShownLine();
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, point(12, 30));
    postMessage(view->window(), WM_LBUTTONUP, 0, point(12, 120));
    sendMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(12, 120));
    EXPECT_EQ(session().firstShownLine(), now + 1);
    // Within 10 pixels: a line only every 5,001st pass.
    const INT4 slow = session().firstShownLine();
    sendMessage(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, point(12, 30));
    for (int i = 0; i < 2 * kSlowDragPasses; ++i)
        postMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(12, -5));
    postMessage(view->window(), WM_LBUTTONUP, 0, point(12, -5));
    sendMessage(view->window(), WM_MOUSEMOVE, MK_LBUTTON, point(12, -5));
    EXPECT_GE(slow - session().firstShownLine(), 2);
    EXPECT_LE(slow - session().firstShownLine(), 3);
}

TEST_F(SessionViewTest, WheelAndScrollBars) {
    fill(60);
    session().mGoToLine(30);
    sendMessage(view->window(), WM_SIZE, 0, 0);
    const INT4 line = session().currentLine(), first = session().firstShownLine();
    // One notch down with 3 lines a notch: the text moves 3 lines under the caret.
    sendMessage(view->window(), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
    EXPECT_EQ(session().currentLine(), line + 3);
    EXPECT_EQ(session().firstShownLine(), first + 3);
    // Line up, and the thumb at 50 percent: line 50 * 61 / 100 + 1 (1-based).
    sendMessage(view->window(), WM_VSCROLL, 0, 0);
    EXPECT_EQ(session().currentLine(), line + 2);
    sendMessage(view->window(), WM_VSCROLL, 4 | (50u << 16), 0);
    EXPECT_EQ(session().currentLine(), 31 - 1);
    // Horizontal: line right moves the caret a column and the origin by that character's width.
    key(0x24);
    sendMessage(view->window(), WM_HSCROLL, 1, 0);
    EXPECT_EQ(session().caretColumn(), 1);
    EXPECT_EQ(session().horizontalOrigin(), 6);
    sendMessage(view->window(), WM_HSCROLL, 0, 0);
    EXPECT_EQ(session().caretColumn(), 0);
    EXPECT_EQ(session().horizontalOrigin(), 0);
}

TEST_F(SessionViewTest, RepaintTimerContextMenuAndFocus) {
    fill(3);
    sendMessage(view->window(), WM_KSX_START_REPAINT_TIMER, 1000, 0);
    surface.clearLog();
    advanceClock(1000);
    Message m;
    ASSERT_TRUE(peekMessage(m, true));
    EXPECT_EQ(m.message, WM_TIMER);
    dispatchMessage(m);
    EXPECT_FALSE(surface.log().empty()); // repainted
    advanceClock(1000);
    EXPECT_FALSE(peekMessage(m, false)); // the timer was killed
    // The context menu from the keyboard: 50 pixels right and below the window's corner.
    const Rect r = windowRect(view->window());
    sendMessage(view->window(), WM_CONTEXTMENU, view->window(), -1);
    EXPECT_EQ(view->m_trackedMenu, 5211u);
    EXPECT_EQ(view->m_trackedX, r.left + 50);
    EXPECT_EQ(view->m_trackedY, r.top + 50);
    // Focus shows the caret; losing it hides it.
    sendMessage(view->window(), WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(surface.caret().visible);
    sendMessage(view->window(), WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(surface.caret().visible);
}

} // namespace
