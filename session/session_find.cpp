// Finding and replacing text in the session: a search that walks forward or backward through a
// range of the text (the selection, or everything), wraps once, and ends where it started.
#include "base/assert.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "session/line_store.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void CmSession::mSetCaret(INT4 line, INT4 column) {
    m_currentLine = std::clamp(line, 0, lineCount() - 1);
    m_caretColumn = std::max(column, 0);
}

void CmSession::mStartSearch() {
    SearchState& s = m_search;
    s.startLine = m_currentLine;
    s.startColumn = m_caretColumn;
    s.wrapped = false;
    if (mNormaliseSelection()) {
        s.startSelection = m_selection;
        s.rangeFirstLine = m_selection.firstLine;
        s.rangeLastLine = m_selection.lastLine;
        const bool columns = m_selection.mode != SELECT_LINES;
        s.rangeFirstColumn = columns ? m_selection.firstColumn : 0;
        s.rangeLastColumn =
            columns ? m_selection.lastColumn
                    : static_cast<INT4>(m_lines[static_cast<std::size_t>(s.rangeLastLine)].text.size());
        // A search in a selection starts at its beginning.
        s.startLine = s.rangeFirstLine;
        s.startColumn = s.rangeFirstColumn;
    } else {
        s.startSelection = SessionSelection{};
        s.rangeFirstLine = 0;
        s.rangeFirstColumn = 0;
        s.rangeLastLine = lineCount() - 1;
        s.rangeLastColumn = static_cast<INT4>(m_lines.back().text.size());
    }
    s.line = s.startLine;
    s.column = s.startColumn;
}

INT4 CmSession::mRestoreSearchSelection() {
    if (m_search.startSelection.mode != SELECT_NONE)
        m_selection = m_search.startSelection;
    return m_selection.mode;
}

bool CmSession::mCanEditAt(INT4 line, INT4 column) const {
    const INT4 prompt = promptIndex();
    if (m_outputReadOnly)
        return m_commandsEnabled && prompt >= 0 &&
               (line > prompt || (line == prompt && column >= m_promptLength));
    return !(m_commandsEnabled && line == prompt && column < m_promptLength);
}

bool CmSession::mSearch(const std::string& findText, char direction, bool selectMatch, bool matchCase) {
    SearchState& s = m_search;
    if (findText.empty() || lineCount() == 0)
        return false;
    const std::string needle = matchCase ? findText : lowered(findText);
    const bool forward = direction != 'B' && direction != 'b';
    // Each line is searched once, and the start line a second time (its part before the start)
    // after wrapping; the bound guards against a range that never comes back.
    for (INT4 guard = 0; guard <= lineCount() + 2; ++guard) {
        s.line = std::clamp(s.line, 0, lineCount() - 1);
        const std::string& text = m_lines[static_cast<std::size_t>(s.line)].text;
        const INT4 length = static_cast<INT4>(text.size());
        s.column = std::clamp(s.column, 0, length);
        const bool lastLine = s.wrapped && s.line == s.startLine;
        std::size_t found = std::string::npos;
        INT4 partStart = 0;
        if (forward) {
            INT4 end = length;
            if (lastLine)
                end = std::min(end, s.startColumn + static_cast<INT4>(needle.size()) - 1);
            else if (s.line == s.rangeLastLine)
                end = std::min(end, s.rangeLastColumn);
            partStart = s.column;
            if (end > partStart) {
                std::string part = text.substr(static_cast<std::size_t>(partStart),
                                               static_cast<std::size_t>(end - partStart));
                found = (matchCase ? part : lowered(part)).find(needle);
            }
        } else {
            INT4 begin = 0;
            if (lastLine)
                begin = std::max(begin, s.startColumn);
            else if (s.line == s.rangeFirstLine)
                begin = std::max(begin, s.rangeFirstColumn);
            partStart = begin;
            const INT4 end = std::min(length, s.column + static_cast<INT4>(needle.size()) - 1);
            if (end > begin) {
                std::string part =
                    text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
                found = (matchCase ? part : lowered(part)).rfind(needle);
            }
        }
        if (found != std::string::npos) {
            const INT4 at = partStart + static_cast<INT4>(found);
            m_currentLine = s.line;
            m_caretColumn = at;
            s.column = forward ? std::min(at + 1, length) : std::max(at - 1, 0);
            if (selectMatch)
                m_selection = {SELECT_STREAM, s.line, s.line, at, at + static_cast<INT4>(needle.size()),
                               false};
            return true;
        }
        if (lastLine)
            return false;
        if (forward) {
            if (s.line >= s.rangeLastLine) {
                s.line = s.rangeFirstLine;
                s.column = s.rangeFirstColumn;
                s.wrapped = true;
            } else {
                ++s.line;
                s.column = 0;
            }
        } else {
            if (s.line <= s.rangeFirstLine) {
                s.line = s.rangeLastLine;
                s.column = s.rangeLastColumn;
                s.wrapped = true;
            } else {
                --s.line;
                s.column = static_cast<INT4>(m_lines[static_cast<std::size_t>(s.line)].text.size());
            }
        }
    }
    return false;
}

bool CmSession::mFindNext(std::string findText, bool matchCase, char direction, bool newSearch) {
    if (findText.empty())
        return false;
    if (!matchCase)
        findText = lowered(findText);
    if (newSearch)
        mStartSearch();
    const INT4 caret = m_caretColumn;
    if (mSearch(findText, direction, true, matchCase))
        return true;
    m_currentLine = std::clamp(m_currentLine, 0, lineCount() - 1);
    m_caretColumn = caret;
    mClearSelection();
    return false;
}

bool CmSession::mReplaceMatch(std::string findText, const std::string& replacement, bool matchCase) {
    const INT4 maxWidth = kMaxTypingLength + 2; // the widest line typing and replacing make
    if (!mCanEditAt(m_currentLine, m_caretColumn)) {
        beep();
        mMessageBox(STR_SESSION_NOT_EDITABLE, "KESTRIX", host::MB_OK);
        return false;
    }
    if (!matchCase)
        findText = lowered(findText);
    if (findText.empty())
        return false;
    std::string& text = current().text;
    const auto at = static_cast<std::size_t>(std::min<INT4>(m_caretColumn, static_cast<INT4>(text.size())));
    text.replace(at, std::min(findText.size(), text.size() - at), replacement);
    if (static_cast<INT4>(text.size()) > maxWidth)
        text.resize(static_cast<std::size_t>(maxWidth));
    m_caretColumn = std::clamp(static_cast<INT4>(at + replacement.size()) - 1, 0, maxWidth);
    // The next search continues after the replacement, so a replacement that holds the find text
    // is not found again.
    m_search.column = static_cast<INT4>(at + replacement.size());
    if (m_search.line == m_currentLine && m_search.startLine == m_currentLine &&
        m_search.startColumn > static_cast<INT4>(at))
        m_search.startColumn += static_cast<INT4>(replacement.size()) - static_cast<INT4>(findText.size());
    mClearSelection();
    return true;
}

void CmSession::reportSearchFinished() {
    beep();
    const bool inSelection = m_search.startSelection.mode != SELECT_NONE;
    mMessageBox(inSelection ? STR_FINISHED_SEARCHING_SELECTION : STR_FINISHED_SEARCHING_SESSION, "KESTRIX",
                host::MB_OK);
    mRestoreSearchSelection();
    mStartSearch();
    m_findOptions.newSearch = true;
}

bool CmSession::mFindNextWithOptions() {
    FindOptions& o = m_findOptions;
    const bool found = mFindNext(o.text, o.matchCase, o.down ? 'F' : 'B', o.newSearch);
    o.newSearch = false;
    if (!found && !o.text.empty())
        reportSearchFinished();
    return found;
}

bool CmSession::mFindNextCommand() {
    if (m_findOptions.text.empty())
        return false;
    if (m_selection.mode != SELECT_NONE) {
        m_currentLine = std::max(m_selection.firstLine, m_selection.lastLine);
        m_caretColumn =
            m_selection.firstLine <= m_selection.lastLine ? m_selection.lastColumn : m_selection.firstColumn;
        mClearSelection();
        m_findOptions.newSearch = true;
    }
    return mFindNextWithOptions();
}

INT4 CmSession::mReplaceAll(const std::string& findText, const std::string& replacement, bool matchCase) {
    const INT4 line = m_currentLine, column = m_caretColumn, first = m_firstShown;
    INT4 count = 0;
    if (!mFindNext(findText, matchCase, 'F', true)) {
        reportSearchFinished();
    } else {
        do {
            if (!mReplaceMatch(findText, replacement, matchCase))
                break;
            ++count;
            mFreeUndo();
        } while (mSearch(findText, 'F', true, matchCase));
    }
    m_currentLine = std::clamp(line, 0, lineCount() - 1);
    m_caretColumn = column;
    m_firstShown = first;
    mClearSelection();
    m_paintCacheValid = false;
    return count;
}
