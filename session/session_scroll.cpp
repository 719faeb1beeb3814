// Scrolling the session view: by lines with the caret keeping its row (scroll bar, wheel, a
// drag past the window's edge), to a line, by the scroll bars' thumbs, and the horizontal origin
// that keeps the caret in view.
#include "base/assert.h"
#include "session/line_store.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr INT4 kHorizontalScale = 133; // the horizontal scroll bar's columns
constexpr INT4 kScrollLastColumn = CmSession::kMaxTypingLength - 1;

// a * b / c rounded half away from zero, as the platform's multiply-divide rounds.
INT4 mulDiv(INT4 a, INT4 b, INT4 c) {
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<INT4>((p < 0) != (c < 0) ? -q : q);
}

} // namespace

bool CmSession::mScrollLines(INT4 n, bool up) {
    const INT4 last = lineCount() - 1;
    if (up ? m_currentLine == 0 : m_currentLine == last)
        return false;
    const INT4 row = std::max(m_currentLine - m_firstShown, 0);
    m_currentLine = std::clamp(m_currentLine + (up ? -n : n), 0, last);
    // The text moves under the caret; near the top the first line stays at the top and the
    // caret's row becomes its line number.
    m_firstShown = std::max(m_currentLine - row, 0);
    m_caretColumn = std::min(m_caretColumn, static_cast<INT4>(current().text.size()));
    m_paintCacheValid = false;
    m_paintRequest = 16;
    mUpdateScrollBars();
    return true;
}

void CmSession::mGoToLine(INT4 n) {
    n = std::clamp(n, 1, lineCount());
    m_currentLine = n - 1;
    if (m_currentLine < m_firstShown || m_currentLine >= m_firstShown + m_visibleRows)
        m_firstShown = std::max(n - 1 - m_visibleRows / 2, 0);
    m_caretColumn = std::min(m_caretColumn, static_cast<INT4>(current().text.size()));
    m_paintCacheValid = false;
    m_paintRequest = 16;
}

void CmSession::mRestoreCaret(INT4 line, INT4 row, INT4 column) {
    m_currentLine = std::clamp(line, 0, lineCount() - 1);
    m_firstShown = std::max(m_currentLine - std::max(row, 0), 0);
    m_caretColumn = std::clamp(column, 0, static_cast<INT4>(current().text.size()));
    mClearSelection();
    m_paintCacheValid = false;
    m_paintRequest = 16;
}

void CmSession::mOnVScroll(INT4 code, INT4 position) {
    switch (code) {
    case 0:
    case 1:
        mScrollLines(1, code == 0);
        break;
    case 2:
    case 3:
        mCursorCommand(code == 2 ? 46000 : 46001, false);
        m_paintCacheValid = false;
        break;
    case 4:
        mGoToLine(position * lineCount() / 100 + 1);
        break;
    default:
        break;
    }
}

void CmSession::mOnHScroll(INT4 code, INT4 position) {
    if (m_mouseCaptured)
        return;
    const std::string& t = current().text;
    const INT4 length = static_cast<INT4>(t.size());
    const SessionFontEntry& font =
        m_fonts[static_cast<std::size_t>(current().font < m_fontCount ? current().font : 0)];
    const auto widthAt = [&](INT4 column) {
        const unsigned char ch =
            column < length ? static_cast<unsigned char>(t[static_cast<std::size_t>(column)]) : ' ';
        return std::max(font.widths[ch], 1);
    };
    switch (code) {
    case 0: // line left
        if (m_caretColumn > 0) {
            m_originX = std::max(m_originX - widthAt(m_caretColumn), 0);
            --m_caretColumn;
        }
        break;
    case 1: // line right
        if (m_caretColumn < length && m_caretColumn < kScrollLastColumn) {
            m_originX += widthAt(m_caretColumn);
            ++m_caretColumn;
        }
        break;
    case 2:
        m_caretColumn -= m_widthChars; // kept within the line by painting
        break;
    case 3:
        m_caretColumn += m_widthChars;
        break;
    case 4:
        m_caretColumn = std::min(position * kHorizontalScale / 100, length);
        break;
    default:
        return;
    }
    m_caretColumn = std::clamp(m_caretColumn, 0, std::max(length, 0));
    m_paintCacheValid = false;
    m_paintRequest = 16;
}

void CmSession::mOnWheel(INT4 delta, INT4 wheelLines) {
    if (wheelLines == -1) {
        mCursorCommand(delta > 0 ? 46000 : 46001, false);
        m_paintCacheValid = false;
        return;
    }
    const INT4 n = std::abs(mulDiv(-delta, wheelLines, 120));
    mScrollLines(n, delta > 0);
}

void CmSession::mShowCaretHorizontally() {
    const INT4 x = mColumnX(m_caretColumn, m_currentLine, 0);
    INT4 window = m_widthChars * m_averageWidth - 1;
    if (window <= 0) {
        mAssert("TerWinWidth", __FILE__, __LINE__);
        window = 2;
    }
    if (x >= m_originX && x < m_originX + window)
        return;
    const INT4 half = std::max(window / 2, 1);
    INT4 origin = (std::max(1, x / half) - 1) * half;
    const SessionFontEntry& font =
        m_fonts[static_cast<std::size_t>(current().font < m_fontCount ? current().font : 0)];
    const INT4 blank = std::max(font.widths[static_cast<unsigned char>(' ')], 1);
    origin -= origin % blank;
    m_originX = origin;
    m_paintCacheValid = false;
    m_paintRequest = 16;
}
