// Blocks of the session: copying, cutting, deleting and pasting the selection through the
// clipboard (plain text, the session's own block that keeps font ids and title lines, and rich
// text), inserting a multi-line block at the caret, the column-block paste, and Undo.
#include "base/assert.h"
#include "host/bytes/little_endian.h"
#include "host/clipboard/clipboard.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr unsigned char kTitleBit = 0x80;
std::atomic<INT4> g_nextViewNumber{1};

void putBlockWord(std::string& out, std::size_t at, INT4 value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<UINT4>(value) >> (8 * i)) & 0xFF);
}

INT4 wordAt(const std::string& bytes, std::size_t at) {
    return host::le::getI32(bytes.data() + at);
}

// The lines of a text separated by CR LF (a CR or LF alone is an ordinary character).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}

} // namespace

UINT4 CmSession::mGetPrivateFormat() {
    if (m_privateFormat == 0)
        m_privateFormat =
            host::clipboard::registerFormat("DIDI-CB Format# " + std::to_string(g_nextViewNumber++));
    return m_privateFormat;
}

void CmSession::clipboardBlock(INT4 kind, const std::vector<std::pair<INT4, INT4>>& ranges, INT4 firstColumn,
                               INT4 lastColumn, std::string& block, std::string& plain) const {
    std::string fonts, attributes;
    std::size_t fullLengths = 0;
    plain.clear();
    bool firstPiece = true;
    for (const auto& [first, last] : ranges) {
        for (INT4 i = first; i <= last && i < lineCount(); ++i) {
            const SessionLine& l = m_lines[static_cast<std::size_t>(i)];
            const INT4 length = static_cast<INT4>(l.text.size());
            INT4 from = 0, to = length;
            if (kind == SELECT_COLUMNS) {
                from = std::min(firstColumn, length);
                to = std::clamp(lastColumn, from, length);
            } else if (kind == SELECT_STREAM) {
                if (i == first)
                    from = std::min(firstColumn, length);
                if (i == last)
                    to = std::clamp(lastColumn, from, length);
            }
            if (!firstPiece)
                plain += "\r\n";
            firstPiece = false;
            plain.append(l.text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
            fonts.push_back(static_cast<char>(l.font));
            attributes.push_back(
                static_cast<char>(((l.attribute & LINE_TITLE) ? kTitleBit : 0) | (l.paragraph & 0x7F)));
            fullLengths += l.text.size() + 2;
        }
    }
    const auto n = static_cast<INT4>(fonts.size());
    const std::size_t fontsAt = 21 + fullLengths;
    block.assign(fontsAt + 2 * fonts.size(), '\0');
    putBlockWord(block, 0, kind);
    putBlockWord(block, 4, n);
    putBlockWord(block, 8, 20);
    putBlockWord(block, 12, static_cast<INT4>(fontsAt));
    putBlockWord(block, 16, static_cast<INT4>(fontsAt + fonts.size()));
    std::copy(plain.begin(), plain.end(), block.begin() + 20);
    std::copy(fonts.begin(), fonts.end(), block.begin() + static_cast<std::ptrdiff_t>(fontsAt));
    std::copy(attributes.begin(), attributes.end(),
              block.begin() + static_cast<std::ptrdiff_t>(fontsAt + fonts.size()));
}

void CmSession::mCopySelection(INT4 command) {
    if (command == 48702) {
        if (mNormaliseSelection())
            mDeleteSelection(true);
        return;
    }
    if (!mNormaliseSelection())
        return;
    const SessionSelection s = m_selection;
    std::string block, plain;
    clipboardBlock(s.mode, {{s.firstLine, s.lastLine}}, s.firstColumn, s.lastColumn, block, plain);
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, plain);
    host::clipboard::setData(mGetPrivateFormat(), block);
    mWriteRtf(2, std::string());
    if (command == 57635)
        mDeleteSelection(true);
}

void CmSession::mCopySections(const std::vector<std::pair<INT4, INT4>>& ranges) {
    std::string block, plain;
    clipboardBlock(SELECT_LINES, ranges, 0, 0, block, plain);
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, plain);
    host::clipboard::setData(mGetPrivateFormat(), block);
    mWriteRtfRanges(2, ranges);
    mClearSelection();
}

bool CmSession::mDeleteSelection(bool recordUndo) {
    if (!mNormaliseSelection())
        return true;
    SessionSelection& s = m_selection;
    const INT4 prompt = promptIndex();
    if (prompt >= 0 && s.firstLine == prompt && s.firstColumn < m_promptLength)
        return false; // the prompt itself is never deleted
    if (mSelectionTouchesPrompt() && s.firstLine < prompt) {
        s.lastLine = prompt - 1;
        s.lastColumn = static_cast<INT4>(m_lines[static_cast<std::size_t>(s.lastLine)].text.size());
    }
    const SessionSelection cut = s;
    mClearSelection();
    if (cut.mode == SELECT_LINES)
        deleteLinesBlock(cut.firstLine, cut.lastLine, recordUndo);
    else if (cut.mode == SELECT_COLUMNS) {
        m_selection = cut;
        deleteColumnBlock();
        mClearSelection();
    } else
        deleteCharacters(cut.firstLine, cut.firstColumn, cut.lastLine, cut.lastColumn, recordUndo);
    return true;
}

void CmSession::deleteLinesBlock(INT4 first, INT4 last, bool recordUndo) {
    if (lineCount() <= 1)
        return;
    if (recordUndo)
        mRecordUndo(first, 0, last, static_cast<INT4>(m_lines[static_cast<std::size_t>(last)].text.size()),
                    'D', true);
    deleteLines(first, last - first + 1);
    m_currentLine = std::min(first, lineCount() - 1);
    m_caretColumn = 0;
}

void CmSession::deleteColumnBlock() {
    const SessionSelection& s = m_selection;
    for (INT4 i = s.firstLine; i <= s.lastLine; ++i) {
        SessionLine& l = m_lines[static_cast<std::size_t>(i)];
        const INT4 length = static_cast<INT4>(l.text.size());
        const INT4 from = std::min(s.firstColumn, length);
        const INT4 to = std::clamp(s.lastColumn, from, length);
        l.text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        if (l.text.empty())
            l.section.reset();
    }
    m_currentLine = s.firstLine;
    m_caretColumn = s.firstColumn;
}

void CmSession::deleteCharacters(INT4 firstLine, INT4 firstColumn, INT4 lastLine, INT4 lastColumn,
                                 bool recordUndo) {
    if (recordUndo)
        mRecordUndo(firstLine, firstColumn, lastLine, lastColumn, 'D');
    SessionLine& head = m_lines[static_cast<std::size_t>(firstLine)];
    const INT4 headLength = static_cast<INT4>(head.text.size());
    firstColumn = std::clamp(firstColumn, 0, headLength);
    if (firstLine == lastLine) {
        const INT4 to = std::clamp(lastColumn, firstColumn, headLength);
        head.text.erase(static_cast<std::size_t>(firstColumn), static_cast<std::size_t>(to - firstColumn));
        if (head.text.empty())
            head.section.reset();
    } else {
        const std::string& tailText = m_lines[static_cast<std::size_t>(lastLine)].text;
        const INT4 from = std::clamp(lastColumn, 0, static_cast<INT4>(tailText.size()));
        head.text = head.text.substr(0, static_cast<std::size_t>(firstColumn)) +
                    tailText.substr(static_cast<std::size_t>(from));
        deleteLines(firstLine + 1, lastLine - firstLine);
    }
    m_currentLine = firstLine;
    m_caretColumn = firstColumn;
    if (m_currentLine < m_firstShown || m_currentLine >= m_firstShown + m_visibleRows)
        m_firstShown = std::max(m_currentLine - m_visibleRows / 2, 0);
}

std::size_t CmSession::mStripPastedPrompts(std::string& text) {
    static const char* const kPrompts[] = {"%KSX > ", "%SUBC> ", "%CONT> ", "%STOR> ", "%DATA> ",
                                           "KSX > ",  "SUBC> ",  "CONT> ",  "STOR> ",  "DATA> "};
    for (;;) {
        bool removed = false;
        for (const char* prompt : kPrompts) {
            const std::size_t at = text.find(prompt);
            if (at != std::string::npos) {
                text.erase(at, std::char_traits<char>::length(prompt));
                removed = true;
                break;
            }
        }
        if (!removed)
            return text.size();
    }
}

bool CmSession::mInsertBlock(const std::string& text, const std::string* fonts,
                             const std::string* attributes) {
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& source = lines[i];
        std::size_t at = 0;
        bool firstPiece = true;
        do {
            if (i > 0 || !firstPiece) {
                // A new line after the current one takes the rest of the current line.
                if (lineCount() >= m_capacity) {
                    mQueueMessage(MSG_SESSION_MAX_LINES, ERROR_MSG);
                    return false;
                }
                mInsertLines(m_currentLine, 1, 'A');
                SessionLine& cur = current();
                SessionLine& next = m_lines[static_cast<std::size_t>(m_currentLine + 1)];
                next.attribute |= cur.attribute & LINE_FORMER_PROMPT;
                cur.attribute &= static_cast<unsigned char>(~LINE_FORMER_PROMPT);
                const auto caret =
                    std::min<std::size_t>(static_cast<std::size_t>(m_caretColumn), cur.text.size());
                next.text = cur.text.substr(caret);
                next.font = cur.font;
                cur.text.resize(caret);
                ++m_currentLine;
                m_caretColumn = 0;
            }
            firstPiece = false;
            SessionLine& cur = current();
            const INT4 room = std::max<INT4>(kMaxLineWidth - static_cast<INT4>(cur.text.size()) - 1, 0);
            const std::size_t take =
                std::min<std::size_t>(source.size() - at, static_cast<std::size_t>(room));
            const auto caret =
                std::min<std::size_t>(static_cast<std::size_t>(m_caretColumn), cur.text.size());
            cur.text.insert(caret, source, at, take);
            m_caretColumn = static_cast<INT4>(caret + take);
            at += take;
            if (fonts && i < fonts->size()) {
                const auto f = static_cast<unsigned char>((*fonts)[i]);
                cur.font = f <= 2 ? f : 0;
            }
            if (attributes && i < attributes->size()) {
                const auto a = static_cast<unsigned char>((*attributes)[i]);
                cur.attribute = static_cast<unsigned char>((cur.attribute & ~LINE_TITLE) |
                                                           ((a & kTitleBit) ? LINE_TITLE : 0));
                const unsigned char paragraph = a & 0x7F;
                cur.paragraph = paragraph < m_paragraphs.size() ? paragraph : 0;
            }
            if (take == 0 && at < source.size() &&
                cur.text.size() >= static_cast<std::size_t>(kMaxLineWidth - 1) && m_caretColumn == 0)
                return false; // a line that can take nothing (cannot happen with an empty new line)
        } while (at < source.size());
    }
    m_promptStale = true;
    mFindPromptLine();
    return true;
}

bool CmSession::mPasteColumnBlock(const std::string& text, const std::string* fonts) {
    if (mMessageBox(STR_COLUMN_PASTE_NO_UNDO, "KESTRIX", host::MB_YESNO) != host::IDYES)
        return false;
    const std::vector<std::string> pieces = splitLines(text);
    const INT4 column = m_caretColumn;
    INT4 line = m_currentLine;
    for (std::size_t i = 0; i < pieces.size(); ++i, ++line) {
        if (line >= lineCount())
            mInsertLines(lineCount() - 1, 1, 'A');
        SessionLine& l = m_lines[static_cast<std::size_t>(line)];
        if (static_cast<INT4>(l.text.size()) < column)
            l.text.resize(static_cast<std::size_t>(column), ' ');
        l.text.insert(static_cast<std::size_t>(column), pieces[i]);
        if (l.text.size() > static_cast<std::size_t>(kMaxLineWidth))
            l.text.resize(static_cast<std::size_t>(kMaxLineWidth));
        if (fonts && i < fonts->size())
            l.font = static_cast<unsigned char>((*fonts)[i]);
        else if (column == 0 || (l.font < kFontSlots && (m_fonts[l.font].style & SESSION_FONT_NO_FONT)))
            l.font = static_cast<unsigned char>(m_defaultFont);
    }
    mFreeUndo();
    return true;
}

bool CmSession::mPaste(bool plainTextOnly) {
    if (mSelectionTouchesPrompt()) {
        mQueueMessage(MSG_PASTE_OVER_PROMPT, ERROR_MSG);
        return false;
    }
    std::string block, text;
    std::string fonts, attributes;
    INT4 kind = 0;
    bool own = false;
    if (!plainTextOnly && host::clipboard::getData(mGetPrivateFormat(), block) && block.size() >= 20) {
        kind = wordAt(block, 0);
        const INT4 n = wordAt(block, 4);
        const INT4 textAt = wordAt(block, 8);
        const INT4 fontsAt = wordAt(block, 12);
        const INT4 attributesAt = wordAt(block, 16);
        if (n >= 0 && textAt >= 20 && fontsAt > textAt && attributesAt == fontsAt + n &&
            static_cast<std::size_t>(attributesAt) + static_cast<std::size_t>(n) <= block.size()) {
            const std::size_t end = block.find('\0', static_cast<std::size_t>(textAt));
            text = block.substr(static_cast<std::size_t>(textAt),
                                std::min<std::size_t>(end, static_cast<std::size_t>(fontsAt)) -
                                    static_cast<std::size_t>(textAt));
            fonts = block.substr(static_cast<std::size_t>(fontsAt), static_cast<std::size_t>(n));
            attributes = block.substr(static_cast<std::size_t>(attributesAt), static_cast<std::size_t>(n));
            own = true;
        }
    }
    if (!own && !host::clipboard::getData(host::clipboard::CF_TEXT, text)) {
        mQueueMessage(MSG_CLIPBOARD_NO_TEXT, ERROR_MSG);
        return false;
    }
    const INT4 prompt = promptIndex();
    if (prompt < 0 || m_currentLine >= prompt)
        mStripPastedPrompts(text);
    m_caretColumn = std::min(m_caretColumn, static_cast<INT4>(current().text.size()));
    if (mNormaliseSelection()) {
        m_replaceMode = true;
        m_currentLine = m_selection.firstLine;
        m_caretColumn = m_selection.mode == SELECT_LINES ? 0 : m_selection.firstColumn;
        mDeleteSelection(true);
    }
    if (own && kind == SELECT_COLUMNS) {
        mPasteColumnBlock(text, &fonts);
    } else {
        const INT4 startLine = m_currentLine, startColumn = m_caretColumn;
        mInsertBlock(text, own ? &fonts : nullptr, own ? &attributes : nullptr);
        mRecordUndo(startLine, startColumn, m_currentLine, m_caretColumn, m_replaceMode ? 'R' : 'I');
    }
    m_replaceMode = false;
    mClearSelection();
    return true;
}

bool CmSession::mUndo() {
    if (m_undo.kind == 0) {
        mQueueMessage(MSG_UNDO_EMPTY, ERROR_MSG);
        return false;
    }
    const UndoRecord record = m_undo;
    const auto [line, column] = mLineColumnOf(record.start);
    m_currentLine = line;
    m_caretColumn = column;
    mClearSelection();
    if (record.kind == 'D') {
        mInsertBlock(record.text, &record.fonts, nullptr);
        // Undo again deletes the text once more.
        mRecordUndo(line, column, m_currentLine, m_caretColumn, 'I');
        return true;
    }
    const auto [endLine, endColumn] = mLineColumnOf(record.end);
    if (record.kind == 'I') {
        deleteCharacters(line, column, endLine, endColumn, true);
        return true;
    }
    // A replacement: the inserted text goes and the text it replaced comes back.
    deleteCharacters(line, column, endLine, endColumn, false);
    mFreeUndo();
    if (!record.text.empty()) {
        mInsertBlock(record.text, &record.fonts, nullptr);
        mRecordUndo(line, column, m_currentLine, m_caretColumn, 'I');
    }
    return true;
}

void CmSession::mSetLineText(INT4 line, const std::string& text) {
    if (line < 0 || line >= lineCount())
        return;
    std::string& t = m_lines[static_cast<std::size_t>(line)].text;
    t = text.substr(0, static_cast<std::size_t>(kMaxLineWidth));
    m_caretColumn = std::clamp(static_cast<INT4>(t.size()), 0, kMaxLineWidth);
}
