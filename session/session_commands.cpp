// The session view's menu commands: Edit (Undo, Delete, Clear, Copy, Cut, Paste, Select All),
// saving and printing the window, and the Editor menu's switches, fonts and command moves.
#include "host/clipboard/clipboard.h"
#include "host/gdi/print_dialog.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/run_state.h"
#include "session/line_store.h"

namespace {

std::string text(uint32_t id) {
    std::string s;
    host::loadString(id, s);
    return s;
}

} // namespace

void CmSession::mApplyFont(INT4 font) {
    if (font < 0 || font >= kFontSlots)
        return;
    INT4 first = m_currentLine, last = m_currentLine;
    if (m_selection.mode != SELECT_NONE) {
        first = std::min(m_selection.firstLine, m_selection.lastLine);
        last = std::max(m_selection.firstLine, m_selection.lastLine);
    }
    for (INT4 i = first; i <= last && i < lineCount(); ++i)
        mSetLineFont(i, font);
}

bool CmSession::mUpdateCommand(UINT4 id, CommandState& state) const {
    const bool selection = m_selection.mode != SELECT_NONE;
    state = CommandState{};
    switch (id) {
    case 57643:
        state.enabled = m_undo.kind != 0;
        state.text = text(state.enabled ? STR_MENU_UNDO : STR_MENU_CANT_UNDO);
        return true;
    case 48702:
    case 57632:
    case 57635:
        state.enabled = selection && mCanEditAtCaret();
        state.text = text(id == 48702 ? STR_MENU_DELETE : id == 57632 ? STR_MENU_CLEAR : STR_MENU_CUT);
        return true;
    case 57634:
        state.enabled = selection;
        state.text = text(STR_MENU_COPY);
        return true;
    case 57637:
        state.enabled = host::clipboard::hasData(host::clipboard::CF_TEXT);
        state.text = text(STR_MENU_PASTE);
        return true;
    case 57642:
        state.enabled = true;
        state.text = text(STR_MENU_SELECT_ALL);
        return true;
    case 41015:
        state.enabled = true;
        state.text = text(STR_MENU_SAVE_SESSION);
        return true;
    case 41020:
        state.enabled = true;
        state.text = text(STR_MENU_PRINT_SESSION);
        return true;
    case 46110:
        state.enabled = true;
        state.checked = m_commandsEnabled;
        return true;
    case 46073:
        state.enabled = !m_findOptions.text.empty();
        return true;
    case 46115:
        state.enabled = true;
        state.checked = !m_outputReadOnly;
        return true;
    case 46100:
    case 46105:
    case 46130:
    case 46135:
    case 46140:
    case 46145:
    case 46150:
    case 46155:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}

bool CmSession::mDoCommand(UINT4 id) {
    switch (id) {
    case 57643:
        // A paste that replaced a selection is undone whole: the pasted text goes and the text it
        // replaced comes back.
        mUndo();
        return true;
    case 48702:
    case 57632:
    case 57635:
        if (!mCanEditAtCaret()) {
            beep();
            return true;
        }
        mCopySelection(id == 57635 ? 57635 : 48702);
        return true;
    case 57634:
        mCopySelection(57634);
        return true;
    case 57637:
        if ((!m_commandsEnabled && m_outputReadOnly)) {
            beep();
            return true;
        }
        if (!mCanEditAtCaret()) {
            mClearSelection();
            mGoToEnd();
        }
        mPaste(false);
        return true;
    case 57642:
        m_selection = {SELECT_STREAM, 0, lineCount() - 1, 0, static_cast<INT4>(m_lines.back().text.size()),
                       false};
        // The whole text is drawn again, now selected.
        mRequestPaint(16);
        return true;
    case 41015:
        mSaveAs();
        return true;
    case 41020: {
        host::gdi::PrintChoice choice = host::gdi::showPrintDialog(m_selection.mode != SELECT_NONE);
        if (choice.device)
            mPrintWindow(choice.device.get(), choice.selectionOnly, choice.copies);
        return true;
    }
    case 46110:
        mSwitchCommands(!m_commandsEnabled);
        return true;
    case 46073:
        mFindNextCommand();
        return true;
    case 46115:
        mOutputReadOnly(3);
        return true;
    case 46100:
    case 46105:
        mCursorCommand(static_cast<INT4>(id), false);
        return true;
    case 46130:
    case 46135:
    case 46140:
        mChooseFont(id);
        return true;
    case 46145:
    case 46150:
    case 46155:
        mApplyFont(static_cast<INT4>(id - 46145) / 5);
        return true;
    default:
        return false;
    }
}
