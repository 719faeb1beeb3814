// The session's font table and the per-line font and paragraph ids.
#include "host/gdi/font_dialog.h"
#include "host/gdi/surface.h"
#include "session/line_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::string SessionFontEntry::faceName() const {
    return std::string(face.data(), strnlen(face.data(), 31));
}

void SessionFontEntry::setFaceName(const std::string& name) {
    face.fill('\0');
    std::memcpy(face.data(), name.data(), std::min<std::size_t>(name.size(), 31));
}

void CmSession::releaseFont(SessionFontEntry& e) {
    if (e.font && e.fontSurface)
        e.fontSurface->deleteFont(e.font);
    e.font = 0;
    e.fontSurface = nullptr;
}

bool CmSession::mStartEditor(host::gdi::Surface* surface) {
    m_surface = surface;
    bool ok = true;
    for (INT4 id = 0; id < m_fontCount; ++id)
        if (m_fonts[static_cast<std::size_t>(id)].inUse && !mCreateFont(surface, id))
            ok = false;
    return ok;
}

bool CmSession::mSetFont(INT4 id, const std::string& face, INT4 pointSize, unsigned char style) {
    if (id < 0 || id >= kFontSlots)
        return false;
    SessionFontEntry& e = m_fonts[static_cast<std::size_t>(id)];
    releaseFont(e);
    e.setFaceName(face);
    e.pointSize = pointSize;
    e.style = style;
    e.textColour = m_textColour;
    e.background = m_background;
    e.inUse = 1;
    m_fontCount = std::max(m_fontCount, id + 1);
    return mCreateFont(m_surface, id);
}

unsigned char CmSession::mFindFontCharset(const host::gdi::Surface* surface, const std::string& face,
                                          unsigned char& pitchAndFamily) const {
    pitchAndFamily = 0;
    if (!surface)
        return 255;
    const host::gdi::FontFamily family = surface->findFontFamily(face);
    pitchAndFamily = family.found ? family.pitchAndFamily : 0;
    return family.found ? family.charset : 255;
}

bool CmSession::mCreateFont(host::gdi::Surface* surface, INT4 id) {
    if (id < 0 || id >= kFontSlots)
        return false;
    SessionFontEntry& e = m_fonts[static_cast<std::size_t>(id)];
    if (e.style & SESSION_FONT_NO_FONT)
        return true;
    releaseFont(e);
    if (!surface) // no window yet: the entry is kept and its font made when the editor starts
        return true;
    const INT4 height = e.pointSize * surface->pixelsPerInchY() / 72;
    const bool script = (e.style & (SESSION_FONT_SUPERSCRIPT | SESSION_FONT_SUBSCRIPT)) != 0;
    host::gdi::FontSpec spec;
    spec.face = e.faceName();
    spec.pixelHeight = script ? height / 2 : height;
    spec.style = e.style & 0x0F;
    spec.charset = mFindFontCharset(surface, spec.face, spec.pitchAndFamily);
    e.font = surface->createFont(spec);
    e.fontSurface = surface;
    host::gdi::TextMetrics metrics;
    if (!e.font || !surface->textMetrics(e.font, metrics) || metrics.ascent == 0) {
        releaseFont(e);
        return false;
    }
    for (int ch = 0; ch < 256; ++ch)
        e.widths[static_cast<std::size_t>(ch)] =
            surface->charWidth(e.font, static_cast<unsigned char>(ch)) - metrics.overhang;
    if (!script || metrics.height == 0) {
        e.lineHeight = metrics.height;
        e.ascent = metrics.ascent;
    } else {
        // The line keeps the full height; the raised or lowered text sits inside it.
        const double r = static_cast<double>(height) / metrics.height;
        e.lineHeight = height;
        e.ascent = (e.style & SESSION_FONT_SUPERSCRIPT)
                       ? static_cast<INT4>(std::ceil(r * metrics.ascent))
                       : static_cast<INT4>(std::floor(r * metrics.ascent - metrics.height * (r - 1)));
    }
    return true;
}

void CmSession::mCreateAllFonts(host::gdi::Surface* surface) {
    for (INT4 id = 0; id < m_fontCount; ++id)
        if (m_fonts[static_cast<std::size_t>(id)].inUse)
            mCreateFont(surface, id);
}

void CmSession::mClearFontEntry(INT4 id) {
    if (id < 0 || id >= kFontSlots)
        return;
    SessionFontEntry& e = m_fonts[static_cast<std::size_t>(id)];
    e.pointSize = 0;
    e.style = 0;
    e.spare[0] = e.spare[1] = 0;
    e.inUse = 0;
    releaseFont(e);
    e.face.fill('\0');
}

void CmSession::mDeleteFont(INT4 id) {
    if (id < 0 || id >= kFontSlots)
        return;
    SessionFontEntry& e = m_fonts[static_cast<std::size_t>(id)];
    if (!e.inUse)
        return;
    releaseFont(e);
    mClearFontEntry(id);
}

void CmSession::mSetLineFont(INT4 line, INT4 font) {
    if (line < 0 || line >= lineCount() || font < 0 || font >= kFontSlots)
        return;
    SessionLine& l = m_lines[static_cast<std::size_t>(line)];
    l.font = static_cast<unsigned char>(font);
    if (font == 1)
        l.attribute |= LINE_TITLE;
    else
        l.attribute &= static_cast<unsigned char>(~LINE_TITLE);
}

void CmSession::mSetLineParagraph(INT4 line, INT4 paragraph) {
    if (line < 0 || line >= lineCount() || paragraph < 0 || paragraph > 127)
        return;
    m_lines[static_cast<std::size_t>(line)].paragraph = static_cast<unsigned char>(paragraph);
}

void CmSession::mSetSelection(const SessionSelection& selection) {
    m_selection = selection;
    mNormaliseSelection();
}

bool CmSession::mNormaliseSelection() {
    SessionSelection& s = m_selection;
    if (s.mode == SELECT_NONE)
        return false;
    const INT4 last = lineCount() - 1;
    s.extending = false;
    s.firstLine = std::clamp(s.firstLine, 0, last);
    s.lastLine = std::clamp(s.lastLine, 0, last);
    if (s.mode == SELECT_STREAM) {
        if (s.firstLine == s.lastLine && s.firstColumn == s.lastColumn) {
            m_selection = SessionSelection{};
            return false;
        }
        if (s.firstLine > s.lastLine || (s.firstLine == s.lastLine && s.firstColumn > s.lastColumn)) {
            std::swap(s.firstLine, s.lastLine);
            std::swap(s.firstColumn, s.lastColumn);
        }
        const auto length = [&](INT4 line) {
            return static_cast<INT4>(m_lines[static_cast<std::size_t>(line)].text.size());
        };
        s.firstColumn = std::clamp(s.firstColumn, 0, std::max(length(s.firstLine) - 1, 0));
        s.lastColumn = std::clamp(s.lastColumn, 0, length(s.lastLine));
        return true;
    }
    if (s.mode == SELECT_COLUMNS && s.firstLine == s.lastLine && s.firstColumn == s.lastColumn)
        return false; // a block of one cell stays but selects nothing
    if (s.firstLine > s.lastLine)
        std::swap(s.firstLine, s.lastLine);
    if (s.firstColumn > s.lastColumn)
        std::swap(s.firstColumn, s.lastColumn);
    s.firstColumn = std::max(s.firstColumn, 0);
    s.lastColumn = std::max(s.lastColumn, 0);
    return true;
}

bool CmSession::mChooseFont(UINT4 command) {
    if (command != 46130 && command != 46135 && command != 46140)
        return false;
    const INT4 id = static_cast<INT4>(command - 46130) / 5;
    SessionFontEntry& e = m_fonts[static_cast<std::size_t>(id)];
    host::gdi::FontDialogRequest request;
    request.face = e.faceName();
    request.pointTenths = e.pointSize * 10;
    request.bold = (e.style & SESSION_FONT_BOLD) != 0;
    request.italic = (e.style & SESSION_FONT_ITALIC) != 0;
    request.underline = (e.style & SESSION_FONT_UNDERLINE) != 0;
    request.fixedPitchOnly = id == 0; // the I/O font keeps columns aligned
    const std::optional<host::gdi::FontDialogChoice> choice = host::gdi::showFontDialog(request);
    if (!choice)
        return false;
    e.setFaceName(choice->face);
    e.pointSize = choice->pointTenths / 10;
    e.style = static_cast<unsigned char>(
        (e.style & ~(SESSION_FONT_BOLD | SESSION_FONT_ITALIC | SESSION_FONT_UNDERLINE)) |
        (choice->weight >= 700 ? SESSION_FONT_BOLD : 0) | (choice->italic ? SESSION_FONT_ITALIC : 0) |
        (choice->underline ? SESSION_FONT_UNDERLINE : 0));
    e.inUse = 1;
    mCreateFont(m_surface, id);
    if (id == 0 && m_surface)
        mLayout();
    m_paintCacheValid = false;
    return true;
}
