#include "app/windows/command_line_editor.h"

#include "host/win/accel.h"

#include "base/assert.h"
#include "command/command_feed.h"
#include "files/projman/projman_commands.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "session/line_store.h"
#include "worksheet/engine_words.h"

#include <vector>

namespace {

constexpr uint32_t kEditControl = 5199;
bool g_enterSubmits = false;
std::string g_editorText;
// The text the dialog ended with (read before the dialog window goes).
std::string g_dialogText;

std::vector<std::string> splitAtLineFeeds(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Whether Enter (with Ctrl held or not) submits the editor's text.
bool enterSubmits(bool ctrl) {
    return ctrl != g_enterSubmits;
}

std::string editText(host::WindowId dialog) {
    return host::windowTitle(host::childById(dialog, kEditControl));
}

// The Submit button: each line longer than a command line may be is shown in its own box, and
// the dialog stays open when there was one.
bool linesFit(const std::string& text) {
    std::string format;
    if (!host::loadString(STR_COMMAND_LINE_TOO_LONG, format))
        format = "%s";
    bool fit = true;
    for (const std::string& line : splitAtLineFeeds(text)) {
        if (static_cast<INT4>(line.size()) <= mGetCommandLineWidthE())
            continue;
        fit = false;
        std::string message = format;
        const std::size_t at = message.find("%s");
        if (at != std::string::npos)
            message.replace(at, 2, line);
        host::showMessageBox(0, message, "KESTRIX", host::MB_OK);
    }
    return fit;
}

host::LRESULT editorProc(const host::Message& m) {
    // F3 in the editor empties its text (the system menu's "Clear Commands" item); the key is
    // kept, so that the dialog shows the empty field.
    if (m.message == host::WM_KEYDOWN && m.wParam == host::VK_F3) {
        mCommandEditorClear(m.window);
        return 1;
    }
    // Enter in the field (the second parameter 1 with Ctrl held): kept when it submits; else
    // the field inserts the line end where the caret is.
    if (m.message == host::WM_KEYDOWN && m.wParam == host::VK_RETURN) {
        if (!enterSubmits(m.lParam != 0))
            return 0;
        g_dialogText = editText(m.window);
        host::endDialog(m.window, host::IDOK);
        return 1;
    }
    if (m.message == host::WM_COMMAND) {
        const auto id = static_cast<uint32_t>(m.wParam & 0xFFFF);
        if (id == host::IDOK) {
            const std::string text = editText(m.window);
            if (linesFit(text)) {
                g_dialogText = text;
                host::endDialog(m.window, host::IDOK);
            }
        } else if (id == host::IDCANCEL) {
            host::endDialog(m.window, host::IDCANCEL);
        }
    }
    return 0;
}

} // namespace

INT4 mCommandEditorEnterSubmits(INT4 code) {
    if (code == 0 || code == 1)
        g_enterSubmits = code == 1;
    else if (code == 3)
        g_enterSubmits = !g_enterSubmits;
    return g_enterSubmits ? 1 : 0;
}

std::string& mEditorText() {
    return g_editorText;
}

std::string mExtractPromptedCommands(const std::string& text) {
    std::string out;
    for (const std::string& line : splitAtLineFeeds(text)) {
        const INT4 prompt = mPromptLength(line);
        if (prompt > 0)
            out += line.substr(static_cast<std::size_t>(prompt)) + "\n";
    }
    return out;
}

std::string mToCrLfLines(const std::string& text) {
    std::string out;
    for (const std::string& line : splitAtLineFeeds(text))
        out += line + "\r\n";
    return out;
}

bool mCommandEditorEnter(host::WindowId dialog, bool ctrl) {
    const host::WindowId edit = host::childById(dialog, kEditControl);
    if (enterSubmits(ctrl)) {
        // Submitting with Enter takes the text as it is, without the length check.
        g_dialogText = host::windowTitle(edit);
        host::endDialog(dialog, host::IDOK);
        return true;
    }
    host::setWindowText(edit, host::windowTitle(edit) + "\r\n");
    return false;
}

void mCommandEditorClear(host::WindowId dialog) {
    host::setWindowText(host::childById(dialog, kEditControl), "");
}

bool mRunCommandLineEditor(const std::string& text) {
    const host::WindowId dialog =
        host::createDialog(host::mainWindow(), "5227", "Command Line Editor", editorProc);
    const host::WindowId edit = host::addControl(dialog, host::ControlKind::Edit, kEditControl, text);
    host::setWindowStyle(edit, host::windowStyle(edit) | host::ES_MULTILINE | host::ES_AUTOHSCROLL |
                                   host::ES_WANTRETURN);
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "&Submit Commands");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    g_dialogText.clear();
    if (host::runModalDialog(dialog) != host::IDOK)
        return false;
    g_editorText = g_dialogText;
    mSessionView().mClearSelection();
    mSubmitCommandText(g_editorText);
    return true;
}

bool mOpenCommandLineEditor() {
    CmSession& session = mSessionView();
    std::string history;
    if (session.mNormaliseSelection())
        g_editorText = mToCrLfLines(mExtractPromptedCommands(session.mPlainText()));
    else if (mProjManSelectedHistoryText(history))
        g_editorText = history;
    const host::WindowId focus = host::focusWindow();
    const bool submitted = mRunCommandLineEditor(g_editorText);
    if (focus != 0 && host::isWindow(focus))
        host::setFocus(focus);
    return submitted;
}
