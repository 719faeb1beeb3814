// Editing the session at the caret: where the text may change, typing, Backspace, Delete, Tab,
// Enter, splitting and joining lines, the undo record of each edit, and the cursor commands.
#include "host/gdi/surface.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/yield_loop.h"
#include "session/line_store.h"
#include "worksheet/data_window_access.h"

#include <algorithm>

namespace {

constexpr INT4 kLastColumn = CmSession::kMaxTypingLength - 1; // 132

bool isBlank(char c) {
    return c == ' ';
}

} // namespace

void CmSession::beep() const {
    if (m_surface)
        m_surface->beep(host::MB_ICONINFORMATION);
    else
        host::messageBeep(host::MB_ICONINFORMATION);
}

INT4 CmSession::promptIndex() const {
    if (!m_commandsEnabled)
        return -1;
    if (!m_promptStale && m_promptLine >= 0 && m_promptLine < lineCount() &&
        (m_lines[static_cast<std::size_t>(m_promptLine)].attribute & LINE_PROMPT))
        return m_promptLine;
    for (INT4 i = lineCount() - 1; i >= 0; --i)
        if (m_lines[static_cast<std::size_t>(i)].attribute & LINE_PROMPT)
            return i;
    return -1;
}

bool CmSession::mSelectionTouchesPrompt() const {
    const INT4 prompt = promptIndex();
    if (m_selection.mode == SELECT_NONE || prompt < 0)
        return false;
    const INT4 first = std::min(m_selection.firstLine, m_selection.lastLine);
    const INT4 last = std::max(m_selection.firstLine, m_selection.lastLine);
    const INT4 firstColumn =
        m_selection.firstLine <= m_selection.lastLine ? m_selection.firstColumn : m_selection.lastColumn;
    return (first < prompt && last >= prompt) || (first == prompt && firstColumn < m_promptLength);
}

bool CmSession::mCanEditAtCaret() const {
    return !mSelectionTouchesPrompt() && mCanEditAt(m_currentLine, m_caretColumn);
}

INT4 CmSession::mPositionOf(INT4 line, INT4 column) const {
    line = std::clamp(line, 0, lineCount() - 1);
    INT4 position = 0;
    for (INT4 i = 0; i < line; ++i)
        position += static_cast<INT4>(m_lines[static_cast<std::size_t>(i)].text.size()) + 1;
    const INT4 length = static_cast<INT4>(m_lines[static_cast<std::size_t>(line)].text.size());
    return position + std::clamp(column, 0, length);
}

std::pair<INT4, INT4> CmSession::mLineColumnOf(INT4 position) const {
    for (INT4 i = 0; i < lineCount(); ++i) {
        const INT4 length = static_cast<INT4>(m_lines[static_cast<std::size_t>(i)].text.size());
        if (position <= length)
            return {i, std::max(position, 0)};
        position -= length + 1;
    }
    return {lineCount() - 1, static_cast<INT4>(m_lines.back().text.size())};
}

void CmSession::mRecordUndo(INT4 firstLine, INT4 firstColumn, INT4 lastLine, INT4 lastColumn, char kind,
                            bool wholeLines) {
    firstLine = std::clamp(firstLine, 0, lineCount() - 1);
    lastLine = std::clamp(lastLine, firstLine, lineCount() - 1);
    m_undo.kind = kind;
    m_undo.start = mPositionOf(firstLine, firstColumn);
    m_undo.end = mPositionOf(lastLine, lastColumn);
    if (kind == 'R')
        return; // a replacement keeps the text it replaced
    m_undo.text.clear();
    m_undo.fonts.clear();
    if (kind != 'D')
        return;
    for (INT4 i = firstLine; i <= lastLine; ++i) {
        const SessionLine& l = m_lines[static_cast<std::size_t>(i)];
        const INT4 length = static_cast<INT4>(l.text.size());
        const INT4 from = i == firstLine ? std::clamp(firstColumn, 0, length) : 0;
        const INT4 to = i == lastLine ? std::clamp(lastColumn, from, length) : length;
        m_undo.text.append(l.text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        if (i < lastLine || wholeLines)
            m_undo.text += "\r\n";
        m_undo.fonts.push_back(static_cast<char>(l.font));
    }
}

void CmSession::mOnChar(unsigned char code, bool ctrl) {
    if (mInYieldLoop()) {
        if (code == 3)
            g_bUserBreak = true;
        else
            mQueueTypeAhead(static_cast<char>(code));
        return;
    }
    switch (code) {
    case 3:
        g_bUserBreak = true;
        break;
    case 8:
        mBackspace();
        break;
    case 9:
        mTab();
        break;
    case 13:
        // A value still being edited in the current worksheet's window is stored first; Enter
        // is ignored when the window refuses it.
        if (!mDataWindowEndCellEdit())
            break;
        if (!m_commandsEnabled && m_outputReadOnly)
            break;
        mKeyEnter(ctrl ? !m_enterSubmits : m_enterSubmits);
        break;
    case 27:
        mClearTypedText();
        break;
    default:
        mTypeChar(static_cast<char>(code));
        break;
    }
}

void CmSession::mTypeChar(char c) {
    if (!m_commandsEnabled && m_outputReadOnly) {
        beep();
        return;
    }
    if (!mCanEditAtCaret()) {
        mClearSelection();
        mGoToEnd();
    }
    if (m_selection.mode == SELECT_STREAM && mNormaliseSelection() && !mDeleteSelection(true)) {
        beep();
        mQueueMessage(MSG_CANNOT_DELETE_PROMPT, ERROR_MSG);
        return;
    }
    const INT4 prompt = promptIndex();
    SessionLine& l = current();
    if ((l.text.empty() && m_currentLine < prompt) || !m_commandsEnabled)
        l.font = 2; // the Comment font
    if (m_commandsEnabled && m_currentLine == prompt && m_caretColumn < m_promptLength) {
        beep();
        return;
    }
    const INT4 length = static_cast<INT4>(l.text.size());
    const auto at = static_cast<std::size_t>(m_caretColumn);
    if (m_insertMode && m_caretColumn < length) {
        if (length >= kMaxTypingLength)
            return;
        l.text.insert(at, 1, c);
    } else {
        if (m_caretColumn >= length)
            l.text.resize(at + 1, ' ');
        l.text[at] = c;
    }
    mRecordUndo(m_currentLine, m_caretColumn, m_currentLine, m_caretColumn + 1, m_insertMode ? 'I' : 'R');
    if (m_caretColumn < kLastColumn)
        ++m_caretColumn;
}

void CmSession::mBackspace() {
    const INT4 prompt = promptIndex();
    if ((!m_commandsEnabled && m_outputReadOnly) || !mCanEditAtCaret() ||
        (m_commandsEnabled && m_currentLine == prompt && m_caretColumn <= m_promptLength)) {
        beep();
        return;
    }
    if (m_selection.mode != SELECT_NONE && mNormaliseSelection()) {
        mDeleteSelection(true);
        return;
    }
    if (m_caretColumn == 0) {
        if (m_currentLine == 0)
            return;
        --m_currentLine;
        m_caretColumn = static_cast<INT4>(current().text.size());
        mJoinLine();
        return;
    }
    SessionLine& l = current();
    if (m_caretColumn > static_cast<INT4>(l.text.size())) {
        --m_caretColumn;
        return;
    }
    mRecordUndo(m_currentLine, m_caretColumn - 1, m_currentLine, m_caretColumn, 'D');
    l.text.erase(static_cast<std::size_t>(m_caretColumn - 1), 1);
    --m_caretColumn;
}

void CmSession::mDeleteChar() {
    if ((!m_commandsEnabled && m_outputReadOnly) || !mCanEditAtCaret()) {
        beep();
        return;
    }
    if (m_selection.mode != SELECT_NONE && mNormaliseSelection()) {
        mDeleteSelection(true);
        return;
    }
    SessionLine& l = current();
    if (m_caretColumn >= static_cast<INT4>(l.text.size())) {
        mJoinLine();
        return;
    }
    mRecordUndo(m_currentLine, m_caretColumn, m_currentLine, m_caretColumn + 1, 'D');
    l.text.erase(static_cast<std::size_t>(m_caretColumn), 1);
}

void CmSession::mTab() {
    if ((!m_commandsEnabled && m_outputReadOnly) || !mCanEditAtCaret()) {
        beep();
        return;
    }
    SessionLine& l = current();
    INT4 length = static_cast<INT4>(l.text.size());
    if (m_insertMode && m_caretColumn < length) {
        // Skip the blanks to the right (to the last column when only blanks follow).
        while (m_caretColumn < length - 1 && isBlank(l.text[static_cast<std::size_t>(m_caretColumn)]))
            ++m_caretColumn;
        const INT4 stop = std::min(kTabWidth * ((m_caretColumn + 1) / kTabWidth + 1) - 1, kLastColumn);
        const INT4 blanks = std::min(stop - m_caretColumn, kMaxTypingLength - 1 - length);
        if (blanks > 0)
            l.text.insert(static_cast<std::size_t>(m_caretColumn), static_cast<std::size_t>(blanks), ' ');
        m_caretColumn = stop;
        return;
    }
    m_caretColumn = std::min(kTabWidth * ((m_caretColumn + 1) / kTabWidth + 1) - 1, kLastColumn);
}

bool CmSession::mKeyEnter(bool submit) {
    if (!m_commandsEnabled && m_outputReadOnly && m_currentLine != lineCount() - 1) {
        beep();
        return false;
    }
    if (!mCanEditAtCaret()) {
        mClearSelection();
        mGoToEnd();
    }
    const INT4 prompt = promptIndex();
    if (submit && m_commandsEnabled && prompt >= 0 && m_currentLine >= prompt) {
        mGoToEnd();
        m_commandReady = true;
        // The submitted line is the session's record now: Undo no longer reaches into it.
        mFreeUndo();
    }
    const std::string& text = current().text;
    const std::size_t first = text.find_first_not_of(' ');
    mSplitLine(first == std::string::npos ? 0 : static_cast<INT4>(first));
    return true;
}

void CmSession::mSplitLine(INT4 indent) {
    if (lineCount() > m_trimAt)
        mHandleOverflow(false);
    const INT4 line = m_currentLine;
    mInsertLines(line, 1, 'A');
    if (m_selection.mode != SELECT_NONE) {
        if (m_selection.firstLine > line)
            ++m_selection.firstLine;
        if (m_selection.lastLine > line)
            ++m_selection.lastLine;
    }
    SessionLine& cur = m_lines[static_cast<std::size_t>(line)];
    SessionLine& next = m_lines[static_cast<std::size_t>(line + 1)];
    const INT4 length = static_cast<INT4>(cur.text.size());
    if (m_caretColumn < length) {
        std::string rest = cur.text.substr(static_cast<std::size_t>(m_caretColumn));
        if (indent + static_cast<INT4>(rest.size()) >= kMaxTypingLength)
            indent = 0;
        next.text = std::string(static_cast<std::size_t>(indent), ' ') + rest;
        if (indent == 0)
            next.section = std::move(cur.section);
        cur.text.resize(static_cast<std::size_t>(m_caretColumn));
    }
    const bool ownFont = cur.font < kFontSlots && !(m_fonts[cur.font].style & SESSION_FONT_NO_FONT);
    next.font = ownFont ? cur.font : static_cast<unsigned char>(m_defaultFont);
    // The new line is not a prompt line: the prompt stays where it was typed.
    next.attribute =
        cur.attribute & static_cast<unsigned char>(~(LINE_PROMPT | LINE_FORMER_PROMPT | LINE_OUTPUT_MARK));
    m_currentLine = line + 1;
    m_caretColumn = 0;
    m_promptStale = true;
    mFindPromptLine();
}

void CmSession::mJoinLine() {
    if (m_currentLine >= lineCount() - 1)
        return;
    if (m_currentLine + 1 == promptIndex()) {
        beep();
        return;
    }
    SessionLine& cur = current();
    const SessionLine& next = m_lines[static_cast<std::size_t>(m_currentLine + 1)];
    if (cur.text.size() + next.text.size() > static_cast<std::size_t>(kMaxTypingLength)) {
        mQueueMessage(MSG_LINE_TOO_LONG_TO_JOIN, ERROR_MSG);
        return;
    }
    const std::size_t first = next.text.find_first_not_of(' ');
    if (first != std::string::npos)
        cur.text += next.text.substr(first);
    cur.font = next.font;
    const INT4 caret = m_caretColumn;
    deleteLines(m_currentLine + 1, 1);
    m_caretColumn = caret;
}

void CmSession::mDeleteLine() {
    const INT4 line = m_currentLine;
    mRecordUndo(line, 0, line, static_cast<INT4>(current().text.size()), 'D', true);
    std::unique_ptr<CmSessionSection> section = std::move(current().section);
    const bool wasLast = line == lineCount() - 1;
    deleteLines(line, 1);
    SessionLine& above = m_lines[static_cast<std::size_t>(std::max(line - 1, 0))];
    if (section && !above.section)
        above.section = std::move(section);
    if (wasLast)
        m_currentLine = lineCount() - 1;
    if (m_selection.mode != SELECT_NONE) {
        if (m_selection.firstLine > line)
            --m_selection.firstLine;
        if (m_selection.lastLine > line)
            --m_selection.lastLine;
    }
    m_caretColumn = std::min(m_caretColumn, static_cast<INT4>(current().text.size()));
}

void CmSession::mShiftSelect(bool shift) {
    if (shift) {
        if (m_selection.mode == SELECT_NONE)
            m_selection = {SELECT_STREAM, m_currentLine, m_currentLine, m_caretColumn, m_caretColumn, true};
        m_selection.extending = true;
    } else {
        mClearSelection();
    }
}

void CmSession::mCursorCommand(INT4 id, bool shift) {
    if (id == 46006) {
        mDeleteChar();
        return;
    }
    if (id == 46082) {
        mKeyEnter(!m_enterSubmits);
        return;
    }
    if (id == 46039) {
        m_insertMode = !m_insertMode;
        return;
    }
    mShiftSelect(shift);
    const INT4 last = lineCount() - 1;
    const auto length = [&](INT4 line) {
        return static_cast<INT4>(m_lines[static_cast<std::size_t>(line)].text.size());
    };
    const INT4 page = std::max(m_visibleRows - 1, 1);
    switch (id) {
    case 46000:
    case 46001: {
        if (lineCount() <= m_visibleRows)
            break;
        const INT4 step = id == 46000 ? -page : page;
        if (id == 46000 && m_firstShown == 0)
            break;
        m_firstShown = std::clamp(m_firstShown + step, 0, std::max(lineCount() - m_visibleRows, 0));
        m_currentLine = std::clamp(m_currentLine + step, 0, last);
        m_caretColumn = std::min(m_caretColumn, length(m_currentLine));
        break;
    }
    case 46002:
    case 46003:
        m_currentLine = std::clamp(m_currentLine + (id == 46002 ? -1 : 1), 0, last);
        m_caretColumn = std::min(m_caretColumn, length(m_currentLine));
        break;
    case 46004:
        if (m_caretColumn > 0)
            --m_caretColumn;
        else if (m_currentLine > 0)
            m_caretColumn = length(--m_currentLine);
        break;
    case 46005:
        if (m_caretColumn < length(m_currentLine) && m_caretColumn < kLastColumn)
            ++m_caretColumn;
        else if (m_currentLine < last) {
            ++m_currentLine;
            m_caretColumn = 0;
        }
        break;
    case 46009: {
        INT4 back = kTabWidth * ((m_caretColumn + 1) / kTabWidth) - 1;
        if (back == m_caretColumn)
            back -= kTabWidth;
        m_caretColumn = std::max(back, 0);
        break;
    }
    case 46010:
        m_caretColumn = 0;
        break;
    case 46011:
        if (length(m_currentLine) > 0)
            m_caretColumn = std::min(length(m_currentLine), kLastColumn);
        break;
    case 46012:
        m_currentLine = 0;
        m_caretColumn = 0;
        break;
    case 46013:
        m_currentLine = last;
        m_caretColumn = length(last);
        break;
    case 46020: { // the first non-blank after a blank
        INT4 line = m_currentLine, column = m_caretColumn;
        bool blankSeen = column >= length(line);
        for (;;) {
            const std::string& t = m_lines[static_cast<std::size_t>(line)].text;
            for (; column < static_cast<INT4>(t.size()); ++column) {
                if (isBlank(t[static_cast<std::size_t>(column)]))
                    blankSeen = true;
                else if (blankSeen)
                    break;
            }
            if (column < static_cast<INT4>(t.size()))
                break;
            if (line == last) {
                column = length(last);
                break;
            }
            ++line;
            column = 0;
            blankSeen = true;
        }
        m_currentLine = line;
        m_caretColumn = column;
        break;
    }
    case 46021: { // the start of the word before the caret
        INT4 line = m_currentLine, column = std::min(m_caretColumn, length(line));
        for (;;) {
            const std::string& t = m_lines[static_cast<std::size_t>(line)].text;
            INT4 c = column - 1;
            while (c >= 0 && isBlank(t[static_cast<std::size_t>(c)]))
                --c;
            if (c >= 0) {
                while (c > 0 && !isBlank(t[static_cast<std::size_t>(c - 1)]))
                    --c;
                column = c;
                break;
            }
            if (line == 0) {
                column = 0;
                break;
            }
            --line;
            column = length(line);
        }
        m_currentLine = line;
        m_caretColumn = column;
        break;
    }
    case 46063:
        m_caretColumn = std::max(m_caretColumn - m_widthChars, 0);
        break;
    case 46064:
        m_caretColumn = std::min(m_caretColumn + m_widthChars, length(m_currentLine));
        break;
    case 46100:
    case 46105: {
        const INT4 step = id == 46100 ? 1 : -1;
        for (INT4 i = m_currentLine + step; i >= 0 && i <= last; i += step) {
            if (m_lines[static_cast<std::size_t>(i)].attribute & LINE_TITLE) {
                m_currentLine = i;
                m_firstShown = i;
                m_caretColumn = 0;
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    if (m_currentLine < m_firstShown)
        m_firstShown = m_currentLine;
    else if (m_currentLine >= m_firstShown + m_visibleRows)
        m_firstShown = m_currentLine - m_visibleRows + 1;
    if (m_selection.extending) {
        m_selection.lastLine = m_currentLine;
        m_selection.lastColumn = m_caretColumn;
    }
}
