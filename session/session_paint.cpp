// Painting the session on the window's surface, row by row from the first shown line, with the
// selection highlighted; a cache of the pieces drawn skips those that have not changed.
#include "host/gdi/surface.h"
#include "session/line_store.h"

#include <algorithm>

namespace {

constexpr std::size_t kPaintCacheSize = 200;
constexpr INT4 kWholeLine = 9999;

} // namespace

INT4 CmSession::mLineHeight(INT4 line, INT4& ascent) const {
    const SessionFontEntry* font = &m_fonts[0];
    if (line >= 0 && line < lineCount()) {
        const SessionLine& l = m_lines[static_cast<std::size_t>(line)];
        if (l.kind != 0xFFFF) {
            ascent = 0;
            return 0;
        }
        if (l.font < m_fontCount && m_fonts[l.font].lineHeight > 0)
            font = &m_fonts[l.font];
    }
    ascent = font->ascent;
    return font->lineHeight > 0 ? font->lineHeight : m_lineHeight;
}

bool CmSession::isDoubleSpaced(INT4 line) const {
    if (line < 0 || line >= lineCount())
        return false;
    const std::size_t paragraph = m_lines[static_cast<std::size_t>(line)].paragraph;
    return paragraph < m_paragraphs.size() && (m_paragraphs[paragraph].flags & PARA_DOUBLE_SPACE);
}

INT4 CmSession::rowStep(INT4 line) const {
    INT4 ascent = 0;
    INT4 height = line < lineCount() ? mLineHeight(line, ascent) : m_lineHeight;
    if (height <= 0)
        height = m_lineHeight;
    return isDoubleSpaced(line) ? 2 * height : height;
}

INT4 CmSession::mColumnX(INT4 column, INT4 line, INT4 mode) const {
    if (line < 0 || line >= lineCount())
        return 0;
    const SessionLine& l = m_lines[static_cast<std::size_t>(line)];
    if (l.text.empty())
        return 0;
    const SessionFontEntry& font = m_fonts[static_cast<std::size_t>(l.font < m_fontCount ? l.font : 0)];
    const auto width = [&](INT4 c) {
        const unsigned char ch = c < static_cast<INT4>(l.text.size())
                                     ? static_cast<unsigned char>(l.text[static_cast<std::size_t>(c)])
                                     : ' ';
        return font.widths[ch];
    };
    INT4 x = 0;
    for (INT4 c = 0; c < column; ++c)
        x += width(c);
    if (mode == 1)
        x += width(column) / 2;
    return x;
}

void CmSession::drawPiece(const std::string& text, INT4 x, INT4 top, INT4 height, INT4 font, bool highlight,
                          INT4& right) {
    const SessionFontEntry& entry = m_fonts[static_cast<std::size_t>(font < m_fontCount ? font : 0)];
    INT4 width = 0;
    for (const char c : text)
        width += entry.widths[static_cast<unsigned char>(c)];
    right = x + width;
    if (text.empty())
        return;
    const UINT4 ink = highlight ? (~m_textColour & 0xFFFFFF) : m_textColour;
    const UINT4 paper = highlight ? (~m_background & 0xFFFFFF) : m_background;
    const PaintPiece piece{text, x, top, right, top + height, ink, paper, font};
    if (m_paintCacheValid) {
        for (const PaintPiece& p : m_paintCache)
            if (p.text == piece.text && p.x == x && p.y == top && p.right == right &&
                p.bottom == piece.bottom && p.ink == ink && p.paper == paper && p.font == font)
                return; // unchanged since it was drawn
    }
    std::erase_if(m_paintCache, [&](const PaintPiece& p) {
        return p.x < right && x < p.right && p.y < piece.bottom && top < p.bottom;
    });
    if (m_paintCache.size() < kPaintCacheSize)
        m_paintCache.push_back(piece);
    m_surface->fillRect({x, top, right, top + height}, paper);
    m_surface->drawText(x, top, text, entry.font, ink, paper);
}

void CmSession::mPaint() {
    if (!m_surface)
        return;
    if (!m_paintCacheValid)
        m_paintCache.clear();
    m_caretColumn = std::clamp(m_caretColumn, 0, kMaxTypingLength - 1);
    if (!m_mouseCaptured)
        mShowCaretHorizontally();
    // Keep the caret's line among the shown rows.
    if (m_currentLine < m_firstShown)
        m_firstShown = m_currentLine;
    else if (m_currentLine >= m_firstShown + m_visibleRows)
        m_firstShown = m_currentLine - m_visibleRows + 1;
    SessionSelection s = m_selection;
    if (s.mode == SELECT_STREAM &&
        (s.firstLine > s.lastLine || (s.firstLine == s.lastLine && s.firstColumn > s.lastColumn))) {
        std::swap(s.firstLine, s.lastLine);
        std::swap(s.firstColumn, s.lastColumn);
    } else if (s.mode != SELECT_NONE) {
        if (s.firstLine > s.lastLine)
            std::swap(s.firstLine, s.lastLine);
        if (s.firstColumn > s.lastColumn)
            std::swap(s.firstColumn, s.lastColumn);
    }
    const host::gdi::Rect client = m_surface->clientRect();
    const INT4 areaRight = client.right;
    const INT4 areaHeight = client.height() - m_textTop;
    INT4 top = 0;
    for (INT4 row = 0; row < 100; ++row) {
        const INT4 line = m_firstShown + row;
        const bool doubled = isDoubleSpaced(line);
        const INT4 step = rowStep(line);
        const INT4 height = doubled ? step / 2 : step;
        const INT4 next = top + step;
        if (next > areaHeight && row > 0) {
            m_visibleRows = row;
            m_surface->fillRect({client.left, m_textTop + top, areaRight, client.bottom}, m_background);
            break;
        }
        const INT4 y = m_textTop + top;
        if (line >= lineCount()) {
            m_surface->fillRect({client.left, y, areaRight, y + height}, m_background);
            top = next;
            continue;
        }
        const SessionLine& l = m_lines[static_cast<std::size_t>(line)];
        const INT4 length = static_cast<INT4>(l.text.size());
        INT4 from = 0, to = 0; // the selected columns of the line
        if (s.mode == SELECT_LINES && line >= s.firstLine && line <= s.lastLine) {
            to = kWholeLine;
        } else if (s.mode == SELECT_STREAM && line >= s.firstLine && line <= s.lastLine) {
            from = line == s.firstLine ? s.firstColumn : 0;
            to = line == s.lastLine ? s.lastColumn : kWholeLine;
        } else if (s.mode == SELECT_COLUMNS && line >= s.firstLine && line <= s.lastLine) {
            from = s.firstColumn;
            to = s.lastColumn;
        }
        from = std::clamp(from, 0, length);
        to = std::clamp(to, from, length);
        INT4 x = m_textLeft - m_originX;
        // The margin left of the text: characters drawn there while the text was scrolled to
        // the left would otherwise stay once it scrolls back.
        if (x > client.left)
            m_surface->fillRect({client.left, y, std::min(x, areaRight), y + step}, m_background);
        const INT4 textLeft = x;
        drawPiece(l.text.substr(0, static_cast<std::size_t>(from)), x, y, height, l.font, false, x);
        drawPiece(l.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), x, y,
                  height, l.font, true, x);
        drawPiece(l.text.substr(static_cast<std::size_t>(to)), x, y, height, l.font, false, x);
        if (x < areaRight)
            m_surface->fillRect({x, y, areaRight, y + step}, m_background);
        // The second row of a double-spaced line, under its text.
        if (doubled && textLeft < std::min(x, areaRight))
            m_surface->fillRect(
                {std::max(textLeft, client.left), y + height, std::min(x, areaRight), y + step},
                m_background);
        if (line == m_currentLine)
            m_caretRow = row;
        top = next;
    }
    m_paintCacheValid = true;
    m_paintRequest = 16;
    mUpdateCaret();
}

void CmSession::OnDraw() {
    if (!m_surface)
        return;
    mLayout();
    m_paintCacheValid = false;
    mPaint();
}

void CmSession::mUpdateCaret() {
    if (!m_surface)
        return;
    mUpdateScrollBars();
    INT4 ascent = 0;
    const INT4 height = mLineHeight(m_currentLine, ascent);
    INT4 y = m_textTop;
    for (INT4 line = m_firstShown; line < m_currentLine; ++line)
        y += rowStep(line);
    host::gdi::TextMetrics metrics;
    const INT4 width = m_fonts[0].font && m_surface->textMetrics(m_fonts[0].font, metrics)
                           ? std::max(metrics.averageWidth / 4, 1)
                           : 1;
    m_surface->setCaret(m_textLeft - m_originX + mColumnX(m_caretColumn, m_currentLine, 0), y, width, height,
                        true);
}

void CmSession::mUpdateScrollBars() {
    if (!m_surface)
        return;
    const INT4 vertical = lineCount() ? m_currentLine * 100 / lineCount() : 0;
    const INT4 horizontal = m_caretColumn * 100 / kMaxTypingLength;
    if (vertical != m_scrollV) {
        m_scrollV = vertical;
        m_surface->setScroll(host::gdi::ScrollBar::Vertical, vertical, 0, 100);
    }
    if (horizontal != m_scrollH) {
        m_scrollH = horizontal;
        m_surface->setScroll(host::gdi::ScrollBar::Horizontal, horizontal, 0, 100);
    }
}
