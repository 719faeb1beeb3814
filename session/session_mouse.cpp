// The view's layout over its surface and mouse selection: a click puts the caret, a drag
// selects a stream of characters (a column block with Alt), Shift extends from the anchor, a
// double click selects a word.
#include "host/gdi/surface.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <algorithm>

namespace {

constexpr INT4 kColumnBlockLimit = 200;

} // namespace

void CmSession::mLayout() {
    const SessionFontEntry& io = m_fonts[0];
    host::gdi::TextMetrics metrics;
    INT4 average = 8;
    m_lineHeight = 16;
    if (m_surface && io.font && m_surface->textMetrics(io.font, metrics)) {
        average = std::max(metrics.averageWidth, 1);
        m_lineHeight = std::max(metrics.height + metrics.externalLeading, 1);
    }
    const host::gdi::Rect client = m_surface ? m_surface->clientRect() : host::gdi::Rect{0, 0, 640, 480};
    m_averageWidth = average;
    m_textLeft = client.left + average;
    m_textTop = client.top + m_lineHeight / 2;
    m_widthChars = std::max(client.width() / average - 1, 1);
    m_visibleRows = std::max(client.height() / m_lineHeight - 1, 1);
}

void CmSession::mHitTest(INT4 x, INT4 y, INT4& line, INT4& column) const {
    // The row: rows take the heights of their lines' fonts, twice that in a double-spaced paragraph.
    INT4 top = 0;
    line = m_firstShown;
    const INT4 wanted = y - m_textTop;
    // Below all rows: the last visible row.
    const INT4 lastRow = std::min(lineCount() - 1, m_firstShown + std::max(m_visibleRows, 1) - 1);
    while (line < lastRow) {
        const INT4 height = rowStep(line);
        if (wanted < top + height)
            break;
        top += height;
        ++line;
    }
    // The column whose character holds x; characters past the end count as blanks.
    const SessionLine& l = m_lines[static_cast<std::size_t>(line)];
    const SessionFontEntry& font = m_fonts[static_cast<std::size_t>(l.font < m_fontCount ? l.font : 0)];
    const INT4 px = m_originX + x - m_textLeft;
    column = 0;
    INT4 left = 0;
    for (; left <= px; ++column) {
        const unsigned char ch = column < static_cast<INT4>(l.text.size())
                                     ? static_cast<unsigned char>(l.text[static_cast<std::size_t>(column)])
                                     : ' ';
        const INT4 w = std::max(font.widths[ch], 1);
        if (px < left + w)
            break;
        left += w;
    }
    column = std::clamp(column, 0, static_cast<INT4>(l.text.size()));
}

void CmSession::mMouseDown(INT4 x, INT4 y, bool shift, bool alt) {
    m_mouseCaptured = true;
    const bool hadSelection = m_selection.mode != SELECT_NONE;
    if (!shift) {
        mClearSelection();
        m_anchor = false;
    }
    INT4 line = 0, column = 0;
    mHitTest(x, y, line, column);
    const INT4 mode = alt ? SELECT_COLUMNS : SELECT_STREAM;
    if (!shift) {
        m_anchor = true;
        m_selection = {mode, line, line, column, column, false};
    } else if (hadSelection && m_anchor) {
        m_selection.lastLine = line;
        m_selection.lastColumn = column;
    } else {
        m_selection = {mode, m_currentLine, line, m_caretColumn, column, false};
        m_anchor = true;
    }
    m_currentLine = line;
    m_caretColumn = column;
}

void CmSession::mMouseMove(INT4 x, INT4 y) {
    if (!m_mouseCaptured)
        return;
    INT4 line = 0, column = 0;
    mHitTest(x, y, line, column);
    if (m_selection.mode == SELECT_COLUMNS &&
        std::abs(line - m_selection.firstLine) + 1 > kColumnBlockLimit) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_COLUMN_BLOCK_TOO_TALL, 0, ERROR_MSG,
                                {kColumnBlockLimit});
        return; // the block keeps its last line
    }
    m_selection.lastLine = line;
    m_selection.lastColumn = column;
    m_currentLine = line;
    m_caretColumn = column;
}

void CmSession::mMouseUp() {
    m_mouseCaptured = false;
    m_selection.extending = false;
    if ((m_selection.mode == SELECT_STREAM || m_selection.mode == SELECT_COLUMNS) &&
        m_selection.firstLine == m_selection.lastLine && m_selection.firstColumn == m_selection.lastColumn)
        mClearSelection();
    mStartSearch();
}

void CmSession::mDoubleClick(INT4 x, INT4 y) {
    INT4 line = 0, column = 0;
    mHitTest(x, y, line, column);
    const std::string& t = m_lines[static_cast<std::size_t>(line)].text;
    const INT4 length = static_cast<INT4>(t.size());
    if (t.find_first_not_of(' ') == std::string::npos)
        return;
    INT4 start = std::min(column, length - 1);
    if (t[static_cast<std::size_t>(start)] == ' ') {
        // On blanks: the last word before the caret, or the first after it.
        INT4 back = start;
        while (back >= 0 && t[static_cast<std::size_t>(back)] == ' ')
            --back;
        if (back >= 0) {
            start = back;
        } else {
            while (start < length && t[static_cast<std::size_t>(start)] == ' ')
                ++start;
        }
    }
    while (start > 0 && t[static_cast<std::size_t>(start - 1)] != ' ')
        --start;
    INT4 end = start;
    while (end < length && t[static_cast<std::size_t>(end)] != ' ')
        ++end;
    while (end < length && t[static_cast<std::size_t>(end)] == ' ')
        ++end;
    m_selection = {SELECT_STREAM, line, line, start, end, false};
    m_currentLine = line;
    m_caretColumn = end;
}
