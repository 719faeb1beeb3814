#include "host/front/canvas_surface.h"

#include "host/gdi/font_objects.h"
#include "host/text/cp1252.h"

namespace host::front {

gdi::Rect CanvasSurface::clientRect() const {
    int32_t width = 0, height = 0;
    m_canvas.clientSize(width, height);
    return {0, 0, width, height};
}

gdi::FontFamily CanvasSurface::findFontFamily(const std::string& face) const {
    bool fixedPitch = false;
    if (!m_canvas.fontFamily(face, fixedPitch))
        return {};
    return {true, gdi::ANSI_CHARSET,
            static_cast<unsigned char>(fixedPitch ? (gdi::FIXED_PITCH | gdi::FF_MODERN)
                                                  : (gdi::VARIABLE_PITCH | gdi::FF_SWISS))};
}

gdi::FontHandle CanvasSurface::createFont(const gdi::FontSpec& spec) {
    if (spec.pixelHeight <= 0)
        return 0;
    return m_canvas.createFont(cp1252ToUtf8(spec.face), spec.pixelHeight, spec.style);
}

void CanvasSurface::deleteFont(gdi::FontHandle font) {
    if (font == 0)
        return;
    m_widths.erase(font);
    m_canvas.deleteFont(font);
}

bool CanvasSurface::textMetrics(gdi::FontHandle font, gdi::TextMetrics& out) const {
    CanvasFontMetrics metrics;
    if (font == 0 || !m_canvas.fontMetrics(font, metrics))
        return false;
    out = {};
    out.height = metrics.height;
    out.ascent = metrics.ascent;
    out.externalLeading = metrics.externalLeading;
    out.averageWidth = metrics.averageWidth;
    out.internalLeading = metrics.internalLeading;
    return true;
}

int32_t CanvasSurface::charWidth(gdi::FontHandle font, unsigned char ch) const {
    if (font == 0)
        return 0;
    auto [it, added] = m_widths.try_emplace(font);
    if (added)
        it->second.fill(-1);
    int32_t& width = it->second[ch];
    if (width < 0)
        width = m_canvas.charWidth(font, cp1252ToUtf8(std::string(1, static_cast<char>(ch))));
    return width;
}

void CanvasSurface::drawText(int32_t x, int32_t y, const std::string& text, gdi::FontHandle font,
                             gdi::Colour ink, gdi::Colour background) {
    if (font != 0 && !text.empty())
        m_canvas.drawText(x, y, cp1252ToUtf8(text), font, ink, background);
}

void CanvasSurface::fillRect(const gdi::Rect& r, gdi::Colour colour) {
    m_canvas.fillRect(r.left, r.top, r.right, r.bottom, colour);
}

void CanvasSurface::invalidate(const gdi::Rect* r) {
    if (r == nullptr)
        m_canvas.invalidate(true, 0, 0, 0, 0);
    else
        m_canvas.invalidate(false, r->left, r->top, r->right, r->bottom);
}

void CanvasSurface::setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) {
    m_canvas.setCaret(x, y, width, height, visible);
}

void CanvasSurface::setScroll(gdi::ScrollBar bar, int32_t position, int32_t minimum, int32_t maximum) {
    m_canvas.setScroll(bar == gdi::ScrollBar::Vertical, position, minimum, maximum);
}

void CanvasSurface::beep(uint32_t) {
    m_canvas.beep();
}

} // namespace host::front
