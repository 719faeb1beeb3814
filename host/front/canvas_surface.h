// The drawing surface of a window shown by the window front end: host/gdi's surface over the
// module's Canvas. The program's text is Windows-1252; it crosses to the canvas in UTF-8. The
// width of each character of a font is asked once and kept, because layout asks for them often.
#pragma once
#include "host/front/front_end.h"
#include "host/gdi/surface.h"

#include <array>
#include <map>

namespace host::front {

class CanvasSurface : public gdi::Surface {
public:
    explicit CanvasSurface(Canvas& canvas) : m_canvas(canvas) {}

    int32_t pixelsPerInchX() const override { return m_canvas.dotsPerInch(); }
    int32_t pixelsPerInchY() const override { return m_canvas.dotsPerInch(); }
    gdi::Rect clientRect() const override;

    gdi::FontFamily findFontFamily(const std::string& face) const override;
    gdi::FontHandle createFont(const gdi::FontSpec& spec) override;
    void deleteFont(gdi::FontHandle font) override;
    bool textMetrics(gdi::FontHandle font, gdi::TextMetrics& out) const override;
    int32_t charWidth(gdi::FontHandle font, unsigned char ch) const override;

    void drawText(int32_t x, int32_t y, const std::string& text, gdi::FontHandle font, gdi::Colour ink,
                  gdi::Colour background) override;
    void fillRect(const gdi::Rect& r, gdi::Colour colour) override;

    void invalidate(const gdi::Rect* r) override;
    void setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) override;
    void setScroll(gdi::ScrollBar bar, int32_t position, int32_t minimum, int32_t maximum) override;
    void beep(uint32_t type) override;

private:
    Canvas& m_canvas;
    // Per font: the width of each byte, -1 until asked.
    mutable std::map<gdi::FontHandle, std::array<int32_t, 256>> m_widths;
};

} // namespace host::front
