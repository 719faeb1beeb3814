#include "app/preferences/pref_session.h"
#include "app/preferences/pref_values.h"

#include "app/windows/command_line_editor.h"
#include "base/preferences.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "session/line_store.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>

using namespace host;

namespace {

constexpr UINT4 kFaceKeys[3] = {STR_PREF_SESSION_FACE_IO_KEY, STR_PREF_SESSION_FACE_TITLE_KEY,
                                STR_PREF_SESSION_FACE_COMMENT_KEY};
constexpr UINT4 kSizeKeys[3] = {STR_PREF_SESSION_SIZE_IO_KEY, STR_PREF_SESSION_SIZE_TITLE_KEY,
                                STR_PREF_SESSION_SIZE_COMMENT_KEY};
constexpr UINT4 kStyleKeys[3] = {STR_PREF_SESSION_STYLE_IO_KEY, STR_PREF_SESSION_STYLE_TITLE_KEY,
                                 STR_PREF_SESSION_STYLE_COMMENT_KEY};
constexpr INT4 kMinLines = 1000, kMaxLines = 60000;

struct SessionPage {
    SessionPrefs edit;
    bool accepted = false;
    UINT4 dialogPromptColour = 0; // the colour chosen while the dialog is open
};
SessionPage s_sessionPage;

// The session window's current font of a class; the record's own while the window has made none.
SessionFontPref currentFont(INT4 id, const SessionFontPref& fallback) {
    const SessionFontEntry& entry = mSessionView().mGetFont(id);
    if (entry.faceName().empty() || entry.pointSize <= 0)
        return fallback;
    return {entry.faceName(), entry.pointSize, entry.style};
}

void loadSessionPage(ZHANDLE store) {
    const PrefSection section(store, STR_PREF_SESSION_SECTION);
    SessionPrefs p;
    p.lines = section.readLong(STR_PREF_SESSION_LINES_KEY, p.lines);
    const INT4 action = section.readLong(STR_PREF_SESSION_OVERFLOW_KEY, 4);
    const bool append = section.readBool(STR_PREF_SESSION_APPEND_KEY, true);
    p.overflowAction = static_cast<UINT4>(action) | (append ? 0x20u : 0u);
    p.promptColour = static_cast<UINT4>(section.readLong(STR_PREF_SESSION_PROMPT_COLOUR_KEY, 0));
    for (int i = 0; i < 3; ++i) {
        SessionFontPref& f = p.fonts[i];
        f.pointSize = section.readLong(kSizeKeys[i], f.pointSize);
        f.style = section.readLong(kStyleKeys[i], f.style);
        f.face = section.readText(kFaceKeys[i], f.face);
    }
    p.commandsEnabled = section.readBool(STR_PREF_SESSION_SHOW_COMMANDS_KEY, false);
    p.enterSubmits = !section.readBool(STR_PREF_SESSION_CTRL_ENTER_KEY, false);
    p.editorEnterSubmits = !section.readBool(STR_PREF_SESSION_CLE_CTRL_ENTER_KEY, true);
    p.outputReadOnly = section.readBool(STR_PREF_SESSION_READ_ONLY_KEY, false);
    p.saveFonts = section.readBool(STR_PREF_SESSION_SAVE_FONTS_KEY, true);
    mGetSessionPrefs() = p;
    s_sessionPage.edit = p;
}

constexpr uint32_t kSaveToFile = 12047, kAskForName = 12048, kDiscard = 12049, kOverwrite = 12050,
                   kAppend = 12051, kCommandsOff = 12052, kCommandsOn = 12053, kReadOnly = 12054,
                   kCtrlEnter = 12055, kEnter = 12056, kLinesBox = 12057, kSessionSaveFonts = 12058,
                   kEditorCtrlEnter = 12059, kEditorEnter = 12060, kPromptColour = 12046;

void showRecord(WindowId dlg, const SessionPrefs& p) {
    const UINT4 action = p.overflowAction & 0x1F;
    setCheck(dlg, kSaveToFile, action == 2);
    setCheck(dlg, kAskForName, action == 4);
    setCheck(dlg, kDiscard, action != 2 && action != 4);
    const bool append = (p.overflowAction & 0x20) != 0;
    setCheck(dlg, kOverwrite, !append);
    setCheck(dlg, kAppend, append);
    setCheck(dlg, kCommandsOff, !p.commandsEnabled);
    setCheck(dlg, kCommandsOn, p.commandsEnabled);
    setCheck(dlg, kCtrlEnter, !p.enterSubmits);
    setCheck(dlg, kEnter, p.enterSubmits);
    setCheck(dlg, kEditorCtrlEnter, !p.editorEnterSubmits);
    setCheck(dlg, kEditorEnter, p.editorEnterSubmits);
    setCheck(dlg, kSessionSaveFonts, p.saveFonts);
    setCheck(dlg, kReadOnly, p.outputReadOnly);
    setWindowText(childById(dlg, kLinesBox), std::to_string(p.lines));
}

// The number of lines typed in the box; none when the text is not an unsigned integer.
std::optional<UINT4> typedLines(WindowId dlg) {
    const std::string text = windowTitle(childById(dlg, kLinesBox));
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first < last && *first == ' ')
        ++first;
    while (last > first && last[-1] == ' ')
        --last;
    UINT4 value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

bool acceptSessionPage(WindowId dlg) {
    s_sessionPage.accepted = true;
    SessionPrefs& e = s_sessionPage.edit;
    UINT4 action = 1;
    if (isChecked(dlg, kSaveToFile))
        action = 2;
    else if (isChecked(dlg, kAskForName))
        action = 4;
    e.overflowAction = action | (isChecked(dlg, kAppend) ? 0x20u : 0u);
    e.commandsEnabled = isChecked(dlg, kCommandsOn);
    e.enterSubmits = !isChecked(dlg, kCtrlEnter);
    e.editorEnterSubmits = !isChecked(dlg, kEditorCtrlEnter);
    e.saveFonts = isChecked(dlg, kSessionSaveFonts);
    e.outputReadOnly = isChecked(dlg, kReadOnly);
    e.promptColour = s_sessionPage.dialogPromptColour;
    const std::optional<UINT4> lines = typedLines(dlg);
    if (!lines || *lines < static_cast<UINT4>(kMinLines) || *lines > static_cast<UINT4>(kMaxLines)) {
        // said while the dialog is open: a message queued for the session would wait for the
        // next command and fail it
        std::string message;
        host::loadString(MSG_PREF_SESSION_LINES_RANGE, message);
        showMessageBox(dlg, message, "KESTRIX", MB_OK | MB_ICONEXCLAMATION);
        setFocus(childById(dlg, kLinesBox));
        return false;
    }
    e.lines = static_cast<INT4>(*lines);
    mSaveSessionPrefs(mGetPrefStore(), e);
    return true;
}

LRESULT sessionDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        s_sessionPage.dialogPromptColour = mGetSessionPrefs().promptColour;
        showRecord(dlg, s_sessionPage.accepted ? s_sessionPage.edit : mGetSessionPrefs());
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    if (id == IDOK) {
        if (acceptSessionPage(dlg))
            endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    }
    return 0;
}

bool showSessionDialog(void* request) {
    const auto* r = static_cast<PrefShowRequest*>(request);
    const WindowId dlg = createDialog(r != nullptr ? r->owner : 0, "SESSIONPREFDIALOG",
                                      "Session Window Preferences", sessionDialogProc);
    addControl(dlg, ControlKind::RadioButton, kSaveToFile, "&Save to file: session.txt");
    addControl(dlg, ControlKind::RadioButton, kAskForName, "&Prompt for file name");
    addControl(dlg, ControlKind::RadioButton, kDiscard, "&Discard contents");
    addControl(dlg, ControlKind::RadioButton, kOverwrite, "Over&write file contents");
    addControl(dlg, ControlKind::RadioButton, kAppend, "&Append to file contents");
    addControl(dlg, ControlKind::RadioButton, kCommandsOff, "D&isable");
    addControl(dlg, ControlKind::RadioButton, kCommandsOn, "&Enable");
    addControl(dlg, ControlKind::RadioButton, kCtrlEnter, "Ctrl+Enter");
    addControl(dlg, ControlKind::RadioButton, kEnter, "Enter");
    addControl(dlg, ControlKind::RadioButton, kEditorCtrlEnter, "Ctrl+Enter");
    addControl(dlg, ControlKind::RadioButton, kEditorEnter, "Enter");
    addControl(dlg, ControlKind::CheckBox, kSessionSaveFonts, "Save Current &Fonts");
    addControl(dlg, ControlKind::CheckBox, kReadOnly, "Output should be &Read-Only");
    // Each pair (the overflow actions a triple) is a group of its own.
    for (const uint32_t first : {kSaveToFile, kOverwrite, kCommandsOff, kCtrlEnter, kEditorCtrlEnter})
        setWindowStyle(childById(dlg, first), WS_GROUP);
    addControl(dlg, ControlKind::Static, 0, "Number of &Lines:");
    addControl(dlg, ControlKind::Edit, kLinesBox, "");
    addControl(dlg, ControlKind::Static, 0, "(1000 to 60000)");
    addControl(dlg, ControlKind::Button, kPromptColour, "Prompt &Color...");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, 12000, "Help");
    return runModalDialog(dlg) == IDOK;
}

} // namespace

bool mSaveSessionPrefs(ZHANDLE store, const SessionPrefs& p) {
    const PrefSection section(store, STR_PREF_SESSION_SECTION);
    bool ok = section.writeLong(STR_PREF_SESSION_OVERFLOW_KEY, static_cast<INT4>(p.overflowAction & 0x1F));
    ok = section.writeBool(STR_PREF_SESSION_APPEND_KEY, (p.overflowAction & 0x20) != 0) && ok;
    ok = section.writeBool(STR_PREF_SESSION_SHOW_COMMANDS_KEY, p.commandsEnabled) && ok;
    ok = section.writeLong(STR_PREF_SESSION_LINES_KEY, p.lines) && ok;
    ok = section.writeBool(STR_PREF_SESSION_CTRL_ENTER_KEY, !p.enterSubmits) && ok;
    ok = section.writeBool(STR_PREF_SESSION_CLE_CTRL_ENTER_KEY, !p.editorEnterSubmits) && ok;
    ok = section.writeBool(STR_PREF_SESSION_SAVE_FONTS_KEY, p.saveFonts) && ok;
    if (p.saveFonts)
        for (int i = 0; i < 3; ++i) {
            const SessionFontPref f = currentFont(i, p.fonts[i]);
            ok = section.writeText(kFaceKeys[i], f.face) && ok;
            ok = section.writeLong(kSizeKeys[i], f.pointSize) && ok;
            ok = section.writeLong(kStyleKeys[i], f.style) && ok;
        }
    ok = section.writeLong(STR_PREF_SESSION_PROMPT_COLOUR_KEY,
                           static_cast<INT4>(mGetSessionPrefs().promptColour)) &&
         ok;
    ok = section.writeBool(STR_PREF_SESSION_READ_ONLY_KEY, p.outputReadOnly) && ok;
    return ok;
}

void mPushSessionPrefs(const SessionPrefs& p, bool chosenInDialog) {
    CmSession& session = mSessionView();
    // The command language is switched only on the user's word in the dialog: a console session
    // (or a scripted one) runs commands whatever the file says, and has no other way in.
    if (chosenInDialog && (session.mEnableCommands(2) != 0) != p.commandsEnabled) {
        session.mSwitchCommands(p.commandsEnabled);
    }
    session.mEnterSubmits(p.enterSubmits ? 1 : 0);
    mCommandEditorEnterSubmits(p.editorEnterSubmits ? 1 : 0);
    for (int i = 0; i < 3; ++i)
        if (!p.fonts[i].face.empty() && p.fonts[i].pointSize > 0)
            session.mSetFont(i, p.fonts[i].face, p.fonts[i].pointSize,
                             static_cast<unsigned char>(p.fonts[i].style));
    session.mOutputReadOnly(p.outputReadOnly ? 1 : 0);
    session.mSetOverflowFlags(p.overflowAction);
    session.mSetLineCapacity(p.lines);
}

bool mSessionPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    switch (message) {
    case PREF_LOAD:
        loadSessionPage(store);
        return true;
    case PREF_SAVE:
        return mSaveSessionPrefs(store, mGetSessionPrefs());
    case PREF_APPLY:
        mGetSessionPrefs() = s_sessionPage.edit;
        mPushSessionPrefs(s_sessionPage.edit, s_sessionPage.accepted);
        s_sessionPage.accepted = false;
        return false;
    case PREF_CANCEL:
    case PREF_RESET:
        s_sessionPage.accepted = false;
        s_sessionPage.edit = mGetSessionPrefs();
        return false;
    case PREF_SHOW:
        return showSessionDialog(request);
    case PREF_END:
        return true;
    }
    return false;
}

SessionPrefs& mSessionPrefsEdit() {
    return s_sessionPage.edit;
}

void mGetSessionPrefs(SessionPrefs& out) {
    out = mGetSessionPrefs();
}

void mCaptureSessionFonts() {
    if (!s_sessionPage.edit.saveFonts)
        return;
    for (int i = 0; i < 3; ++i)
        s_sessionPage.edit.fonts[i] = currentFont(i, s_sessionPage.edit.fonts[i]);
}

void mResetSessionPrefPage() {
    s_sessionPage = SessionPage{};
}
