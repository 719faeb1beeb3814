#include "app/windows/session_search_dialogs.h"

#include "app/windows/application_object.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/session_view.h"
#include "base/assert.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "session/line_store.h"

#include <algorithm>

using namespace host;

namespace {

struct DialogState {
    WindowId find = 0;
    WindowId replace = 0;
    bool newSearch = true;   // the next search starts from the caret again
    bool matchFound = false; // the Replace dialog's current match
};

DialogState g_dialogs;
SessionSearchSettings g_settings;

std::string searchEditText(WindowId dialog, UINT4 id) {
    return windowTitle(childById(dialog, id));
}

// The dialog's values as the search options of the session.
void takeValues(WindowId dialog, std::string& text) {
    CmSession::FindOptions& o = mSessionView().findOptions();
    text = searchEditText(dialog, IDC_SEARCH_TEXT);
    o.matchCase = isChecked(dialog, IDC_SEARCH_MATCH_CASE);
    o.down = isChecked(dialog, IDC_SEARCH_DOWN);
    g_settings.wholeWords = isChecked(dialog, IDC_SEARCH_WHOLE_WORDS);
}

void restartSearch() {
    mSessionView().mStartSearch();
    g_dialogs.newSearch = true;
    g_dialogs.matchFound = false;
}

void repaintView() {
    if (CmSessionView* view = mGetSessionView(); view && view->surface())
        mSessionView().mPaint();
}

// One search with the dialog's text; a search that finds nothing more says so and starts again.
bool searchOnce(const std::string& text) {
    CmSession& s = mSessionView();
    CmSession::FindOptions& o = s.findOptions();
    const std::string kept = o.text;
    o.text = text;
    o.newSearch = g_dialogs.newSearch;
    const bool found = s.mFindNextWithOptions();
    g_dialogs.newSearch = o.newSearch;
    if (g_dialogs.replace != 0)
        o.text = kept; // the Replace dialog keeps its own find text
    repaintView();
    return found;
}

void destroyDialog(WindowId& dialog) {
    const WindowId w = dialog;
    dialog = 0;
    if (isWindow(w))
        destroyWindow(w);
}

void notEditable() {
    mMessageBox(STR_SESSION_NOT_EDITABLE, "KESTRIX", MB_OK);
}

void fillOptions(WindowId dialog) {
    const CmSession::FindOptions& o = mSessionView().findOptions();
    setCheck(dialog, IDC_SEARCH_MATCH_CASE, o.matchCase);
    setCheck(dialog, IDC_SEARCH_WHOLE_WORDS, g_settings.wholeWords);
    setCheck(dialog, o.down ? IDC_SEARCH_DOWN : IDC_SEARCH_UP, true);
}

void addOptionControls(WindowId dialog) {
    addControl(dialog, ControlKind::CheckBox, IDC_SEARCH_MATCH_CASE, "Match &case");
    WindowId whole = addControl(dialog, ControlKind::CheckBox, IDC_SEARCH_WHOLE_WORDS, "&Whole words only");
    showWindow(whole, false);
    addControl(dialog, ControlKind::Static, 0, "Direction");
    WindowId up = addControl(dialog, ControlKind::RadioButton, IDC_SEARCH_UP, "&Up");
    setWindowStyle(up, windowStyle(up) | WS_GROUP);
    addControl(dialog, ControlKind::RadioButton, IDC_SEARCH_DOWN, "&Down");
}

bool isOptionControl(UINT4 id) {
    return id == IDC_SEARCH_MATCH_CASE || id == IDC_SEARCH_WHOLE_WORDS || id == IDC_SEARCH_UP ||
           id == IDC_SEARCH_DOWN;
}

LRESULT findProc(const Message& m) {
    if (m.message != WM_COMMAND || m.window != g_dialogs.find)
        return defWindowProc(m);
    const UINT4 id = m.wParam & 0xFFFF, code = (m.wParam >> 16) & 0xFFFF;
    CmSession& s = mSessionView();
    std::string text;
    if (id == IDC_SEARCH_TEXT && code == EN_CHANGE) {
        s.mRestoreSearchSelection();
        restartSearch();
    } else if (isOptionControl(id)) {
        restartSearch();
    } else if (id == 1) { // Find Next
        takeValues(m.window, text);
        s.findOptions().text = text;
        searchOnce(text);
    } else if (id == IDC_SEARCH_REPLACE) {
        if (s.mOutputReadOnly(2) != 0) {
            notEditable();
            return 0;
        }
        takeValues(m.window, text);
        s.findOptions().text = text;
        g_settings.replaceFindText = text;
        g_settings.replacement.clear();
        destroyDialog(g_dialogs.find);
        mOpenSessionReplaceDialog();
    } else if (id == 2) { // Close
        takeValues(m.window, text);
        s.mRestoreSearchSelection();
        destroyDialog(g_dialogs.find);
        repaintView();
    }
    return 0;
}

LRESULT replaceProc(const Message& m) {
    if (m.message != WM_COMMAND || m.window != g_dialogs.replace)
        return defWindowProc(m);
    const UINT4 id = m.wParam & 0xFFFF, code = (m.wParam >> 16) & 0xFFFF;
    CmSession& s = mSessionView();
    std::string text;
    if ((id == IDC_SEARCH_TEXT || id == IDC_SEARCH_REPLACEMENT) && code == EN_CHANGE) {
        restartSearch();
        return 0;
    }
    if (isOptionControl(id)) {
        restartSearch();
        return 0;
    }
    takeValues(m.window, text);
    const std::string replacement = searchEditText(m.window, IDC_SEARCH_REPLACEMENT);
    const bool matchCase = s.findOptions().matchCase;
    if (id == 1) {
        g_dialogs.matchFound = searchOnce(text);
    } else if (id == IDC_SEARCH_REPLACE) {
        if (!g_dialogs.matchFound && !(g_dialogs.matchFound = searchOnce(text)))
            return 0;
        if (!s.mReplaceMatch(text, replacement, matchCase)) {
            repaintView();
            return 0;
        }
        g_dialogs.matchFound = searchOnce(text);
        g_dialogs.newSearch = false;
        s.mFreeUndo();
    } else if (id == IDC_SEARCH_REPLACE_ALL) {
        const INT4 line = s.currentLine(), column = s.caretColumn(), row = s.caretRow();
        if (!g_dialogs.matchFound && !(g_dialogs.matchFound = searchOnce(text))) {
            s.mRestoreCaret(line, row, column);
            repaintView();
            return 0;
        }
        // Each replacement is searched past; the search ends where it started.
        CmSession::FindOptions& o = s.findOptions();
        const std::string kept = o.text;
        while (g_dialogs.matchFound) {
            if (!s.mReplaceMatch(text, replacement, matchCase))
                break;
            s.mFreeUndo();
            o.text = text;
            o.newSearch = false;
            g_dialogs.matchFound = s.mFindNext(text, matchCase, o.down ? 'F' : 'B', false);
        }
        o.text = kept;
        s.mRestoreCaret(line, row, column);
        restartSearch();
        repaintView();
    } else if (id == 2) {
        g_settings.replaceFindText = text;
        g_settings.replacement = replacement;
        s.mRestoreSearchSelection();
        destroyDialog(g_dialogs.replace);
        repaintView();
    }
    return 0;
}

WindowId sessionFrame() {
    CmSessionView* view = mGetSessionView();
    return view && view->frame() ? view->frame()->window() : 0;
}

} // namespace

SessionSearchSettings& mSessionSearchSettings() {
    return g_settings;
}

bool mIsSessionSearchDialogOpen() {
    return isWindow(g_dialogs.find) || isWindow(g_dialogs.replace);
}

WindowId mSessionFindDialog() {
    return isWindow(g_dialogs.find) ? g_dialogs.find : 0;
}

WindowId mSessionReplaceDialog() {
    return isWindow(g_dialogs.replace) ? g_dialogs.replace : 0;
}

void mPlaceSearchDialog(WindowId dialog) {
    const WindowId frame = sessionFrame();
    if (frame == 0 || !isWindow(dialog))
        return;
    Rect d = windowRect(dialog);
    const int32_t w = std::max(d.width(), 1), h = std::max(d.height(), 1);
    const Rect f = windowRect(frame);
    int32_t left = f.right, top = f.top;
    if (showState(frame) == ShowState::Maximized) {
        const CmSessionView* view = mGetSessionView();
        const Rect v = view ? windowRect(view->window()) : f;
        left = v.right - w;
        top = v.bottom - h;
    } else {
        // Beside the session window when the client area has room there, else over its right edge.
        const Rect client = windowRect(mGetMDIClientHandle());
        if (left + w > client.right)
            left = client.right - w;
    }
    moveWindow(dialog, {std::max(left, 0), std::max(top, 0), std::max(left, 0) + w, std::max(top, 0) + h});
}

WindowId mOpenSessionFindDialog() {
    if (mIsSessionSearchDialogOpen())
        return 0;
    CmSession& s = mSessionView();
    const WindowId dialog = createDialog(mainWindow(), "5008", "Find in Session Window", findProc);
    if (dialog == 0)
        return 0;
    g_dialogs.find = dialog;
    addControl(dialog, ControlKind::Static, 0, "Fi&nd what:");
    addControl(dialog, ControlKind::Edit, IDC_SEARCH_TEXT, s.findOptions().text);
    addControl(dialog, ControlKind::Button, 1, "&Find Next");
    addControl(dialog, ControlKind::Button, 2, "Close");
    addControl(dialog, ControlKind::Button, IDC_SEARCH_REPLACE, "&Replace...");
    addOptionControls(dialog);
    fillOptions(dialog);
    mPlaceSearchDialog(dialog);
    mLastDialogCommand() = 46120;
    restartSearch();
    return dialog;
}

WindowId mOpenSessionReplaceDialog() {
    if (mIsSessionSearchDialogOpen())
        return 0;
    CmSession& s = mSessionView();
    if (s.mOutputReadOnly(2) != 0) {
        notEditable();
        return 0;
    }
    const WindowId dialog = createDialog(mainWindow(), "5009", "Replace in Session Window", replaceProc);
    if (dialog == 0)
        return 0;
    g_dialogs.replace = dialog;
    addControl(dialog, ControlKind::Static, 0, "Fi&nd what:");
    addControl(dialog, ControlKind::Edit, IDC_SEARCH_TEXT, g_settings.replaceFindText);
    addControl(dialog, ControlKind::Static, 0, "Re&place with:");
    addControl(dialog, ControlKind::Edit, IDC_SEARCH_REPLACEMENT, g_settings.replacement);
    addControl(dialog, ControlKind::Button, 1, "&Find Next");
    addControl(dialog, ControlKind::Button, IDC_SEARCH_REPLACE, "&Replace");
    addControl(dialog, ControlKind::Button, IDC_SEARCH_REPLACE_ALL, "Replace &All");
    addControl(dialog, ControlKind::Button, 2, "Close");
    addOptionControls(dialog);
    fillOptions(dialog);
    mPlaceSearchDialog(dialog);
    mLastDialogCommand() = 46125;
    restartSearch();
    return dialog;
}

void mResetSessionSearchDialogs() {
    destroyDialog(g_dialogs.find);
    destroyDialog(g_dialogs.replace);
    g_dialogs = DialogState{};
    g_settings = SessionSearchSettings{};
}
