// The modeless Find and Replace dialogs of the session window, driven through their controls:
// one dialog at a time, searching from the caret, "finished searching" and a fresh start, Replace
// refused on read-only output, Find's Replace... handing over, Replace and Replace All, and where
// a dialog is placed.
#include "app/windows/session_search_dialogs.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "session_view_fixture.h"

using namespace host;

namespace {

class SessionSearchDialogsTest : public SessionViewTest {
protected:
    void setEdit(WindowId dialog, UINT4 id, const std::string& text) {
        setWindowText(childById(dialog, id), text);
        sendMessage(dialog, WM_COMMAND, id | (EN_CHANGE << 16), 0);
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes)
            out.push_back(b.text);
        return out;
    }
};

TEST_F(SessionSearchDialogsTest, FindDialogSearchesAndStartsAgainWhenFinished) {
    fill();
    app->routeCommand(46120);
    const WindowId find = mSessionFindDialog();
    ASSERT_NE(find, 0u);
    EXPECT_EQ(windowTitle(find), "Find in Session Window");
    EXPECT_EQ(mLastDialogCommand(), 46120);
    // While it is open neither dialog opens again, and Find Next is not offered.
    EXPECT_FALSE(state(46120).enabled);
    EXPECT_FALSE(state(46125).enabled);
    EXPECT_FALSE(state(46073).enabled);
    app->routeCommand(46125);
    EXPECT_EQ(mSessionReplaceDialog(), 0u);

    setEdit(find, IDC_SEARCH_TEXT, "LINE 1");
    clickButton(find, 1);
    SessionSelection s = session().selection();
    EXPECT_EQ(s.firstLine, 1); // without match case the capitals find "line 1"
    EXPECT_EQ(s.firstColumn, 0);
    EXPECT_EQ(s.lastColumn, 6);
    clickButton(find, 1);
    EXPECT_EQ(session().selection().firstLine, 10);
    // With match case nothing matches: the box, and the search starts again.
    sendMessage(find, WM_COMMAND, IDC_SEARCH_MATCH_CASE, 0);
    setCheck(find, IDC_SEARCH_MATCH_CASE, true);
    clickButton(find, 1);
    // The search restarted with the match selected, so it searched that selection.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Kestrix has finished searching the selection."});
    // Close keeps the options in the view and Find Next then works from the menu.
    setCheck(find, IDC_SEARCH_MATCH_CASE, false);
    clickButton(find, 2);
    EXPECT_EQ(mSessionFindDialog(), 0u);
    EXPECT_FALSE(isWindow(find));
    EXPECT_TRUE(state(46073).enabled);
    key(0x24, {VK_CONTROL});
    app->routeCommand(46073);
    EXPECT_EQ(session().selection().firstLine, 1);
}

TEST_F(SessionSearchDialogsTest, ReplaceIsRefusedOnReadOnlyOutputAndFindHandsOver) {
    fill(3);
    session().mOutputReadOnly(1);
    app->routeCommand(46125);
    EXPECT_EQ(mSessionReplaceDialog(), 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The Session window is not editable.  Use Editor > Output Editable.  ");
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    // Find's Replace... stays on read-only output, and hands over once the output is editable.
    app->routeCommand(46120);
    const WindowId find = mSessionFindDialog();
    setEdit(find, IDC_SEARCH_TEXT, "line");
    clickButton(find, IDC_SEARCH_REPLACE);
    EXPECT_EQ(mSessionFindDialog(), find);
    session().mOutputReadOnly(0);
    clickButton(find, IDC_SEARCH_REPLACE);
    EXPECT_EQ(mSessionFindDialog(), 0u);
    const WindowId replace = mSessionReplaceDialog();
    ASSERT_NE(replace, 0u);
    EXPECT_EQ(windowTitle(replace), "Replace in Session Window");
    EXPECT_EQ(windowTitle(childById(replace, IDC_SEARCH_TEXT)), "line");
    EXPECT_EQ(windowTitle(childById(replace, IDC_SEARCH_REPLACEMENT)), "");
    EXPECT_EQ(mLastDialogCommand(), 46125);
}

TEST_F(SessionSearchDialogsTest, ReplaceOneThenAllAndTheCaretComesBack) {
    session().mInsertOutput("a cat\nthe cat sat\ndog\n", true);
    key(0x24, {VK_CONTROL});
    app->routeCommand(46125);
    const WindowId replace = mSessionReplaceDialog();
    ASSERT_NE(replace, 0u);
    setEdit(replace, IDC_SEARCH_TEXT, "cat");
    setEdit(replace, IDC_SEARCH_REPLACEMENT, "tiger");
    clickButton(replace, IDC_SEARCH_REPLACE); // searches first, replaces, finds the next
    EXPECT_EQ(session().line(0).text, "a tiger");
    EXPECT_EQ(session().selection().firstLine, 1);
    EXPECT_EQ(session().undoRecord().kind, 0); // replacing leaves nothing to undo
    // Replace All from the start: every match, the caret back where it was.
    key(0x24, {VK_CONTROL});
    key(0x28);
    setEdit(replace, IDC_SEARCH_TEXT, "t");
    setEdit(replace, IDC_SEARCH_REPLACEMENT, "T");
    clickButton(replace, IDC_SEARCH_REPLACE_ALL);
    EXPECT_EQ(session().line(0).text, "a Tiger");
    EXPECT_EQ(session().line(1).text, "The caT saT");
    EXPECT_EQ(session().currentLine(), 1);
    EXPECT_EQ(session().caretColumn(), 0);
    EXPECT_EQ(session().selection().mode, SELECT_NONE);
    // Close keeps the texts for the next opening.
    clickButton(replace, 2);
    app->routeCommand(46125);
    EXPECT_EQ(windowTitle(childById(mSessionReplaceDialog(), IDC_SEARCH_REPLACEMENT)), "T");
}

TEST_F(SessionSearchDialogsTest, DialogIsPlacedBesideOrInsideTheSessionWindow) {
    const WindowId frame = view->frame()->window();
    moveWindow(frame, {0, 0, 400, 300});
    app->routeCommand(46120);
    WindowId find = mSessionFindDialog();
    moveWindow(find, {0, 0, 200, 100});
    mPlaceSearchDialog(find);
    EXPECT_EQ(windowRect(find), (Rect{400, 0, 600, 100}));
    // A maximised session window: the dialog's corner on the view's bottom right corner.
    setShowState(frame, ShowState::Maximized);
    moveWindow(view->window(), {0, 0, 500, 400});
    mPlaceSearchDialog(find);
    EXPECT_EQ(windowRect(find), (Rect{300, 300, 500, 400}));
}

} // namespace
