#include "host/gdi/recording_surface.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace host::gdi {

namespace {

struct KnownFace {
    const char* name;
    unsigned char pitchAndFamily;
};

constexpr KnownFace kKnownFaces[] = {
    {"Courier New", 0x31},
    {"Lucida Console", 0x31},
    {"Arial", 0x22},
    {"Times New Roman", 0x12},
};

} // namespace

RecordingSurface::RecordingSurface(int32_t width, int32_t height) : m_width(width), m_height(height) {}

void RecordingSurface::resize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
}

FontFamily RecordingSurface::findFontFamily(const std::string& face) const {
    for (const KnownFace& k : kKnownFaces)
        if (strcasecmp(k.name, face.c_str()) == 0)
            return {true, 0, k.pitchAndFamily};
    return {};
}

FontHandle RecordingSurface::createFont(const FontSpec& spec) {
    if (spec.pixelHeight <= 0)
        return 0;
    const FontHandle handle = m_nextFont++;
    m_fonts[handle] = spec;
    return handle;
}

void RecordingSurface::deleteFont(FontHandle font) {
    m_fonts.erase(font);
}

const FontSpec* RecordingSurface::font(FontHandle handle) const {
    const auto it = m_fonts.find(handle);
    return it == m_fonts.end() ? nullptr : &it->second;
}

bool RecordingSurface::textMetrics(FontHandle font, TextMetrics& out) const {
    const FontSpec* spec = this->font(font);
    if (!spec)
        return false;
    const int32_t h = spec->pixelHeight;
    out = {h, h * 4 / 5, 0, std::max<int32_t>(1, h / 2), 0};
    return true;
}

int32_t RecordingSurface::charWidth(FontHandle font, unsigned char) const {
    const FontSpec* spec = this->font(font);
    return spec ? std::max<int32_t>(1, spec->pixelHeight / 2) : 0;
}

void RecordingSurface::drawText(int32_t x, int32_t y, const std::string& text, FontHandle font, Colour,
                                Colour) {
    m_log.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " f" + std::to_string(font) +
                    " '" + text + "'");
}

void RecordingSurface::fillRect(const Rect& r, Colour) {
    m_log.push_back("fill " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                    std::to_string(r.right) + "," + std::to_string(r.bottom));
}

void RecordingSurface::drawTransparentBitmap(int32_t x, int32_t y, const Bitmap& bitmap, Colour transparent) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06x", static_cast<unsigned>(transparent & 0x00FFFFFF));
    m_log.push_back("bitmap " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) + " transparent " +
                    colour);
    drawTransparent(canvas(), x, y, bitmap, transparent);
}

Bitmap& RecordingSurface::canvas() {
    if (m_canvas.width != m_width || m_canvas.height != m_height)
        m_canvas = Bitmap(m_width, m_height);
    return m_canvas;
}

void RecordingSurface::invalidate(const Rect* r) {
    if (!r)
        m_log.push_back("invalidate all");
    else
        m_log.push_back("invalidate " + std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                        std::to_string(r->right) + "," + std::to_string(r->bottom));
}

void RecordingSurface::setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) {
    m_caret = {x, y, width, height, visible};
}

void RecordingSurface::setScroll(ScrollBar bar, int32_t position, int32_t minimum, int32_t maximum) {
    m_log.push_back(std::string("scroll ") + (bar == ScrollBar::Vertical ? "V " : "H ") +
                    std::to_string(position) + " " + std::to_string(minimum) + ".." +
                    std::to_string(maximum));
}

void RecordingSurface::beep(uint32_t type) {
    m_log.push_back("beep " + std::to_string(type));
}

} // namespace host::gdi
