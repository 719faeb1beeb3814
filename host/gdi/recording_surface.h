// A surface that records what is drawn on it, with fixed-pitch metrics that depend only on the
// font's height: tests run window code against it and read back what it did.
#pragma once
#include "host/gdi/bitmap.h"
#include "host/gdi/surface.h"

#include <map>
#include <string>
#include <vector>

namespace host::gdi {

class RecordingSurface : public Surface {
public:
    // A client area of `width` x `height` pixels at 96 pixels per inch.
    RecordingSurface(int32_t width = 640, int32_t height = 480);

    int32_t pixelsPerInchX() const override { return 96; }
    int32_t pixelsPerInchY() const override { return 96; }
    Rect clientRect() const override { return {0, 0, m_width, m_height}; }
    void resize(int32_t width, int32_t height);

    // The faces it knows: "Courier New", "Lucida Console" (fixed pitch, modern), "Arial"
    // (swiss), "Times New Roman" (roman), with character set 0.
    FontFamily findFontFamily(const std::string& face) const override;
    FontHandle createFont(const FontSpec& spec) override;
    void deleteFont(FontHandle font) override;
    // Height h: ascent 4h/5 (rounded down), every character h/2 wide (at least 1), no leading.
    bool textMetrics(FontHandle font, TextMetrics& out) const override;
    int32_t charWidth(FontHandle font, unsigned char ch) const override;

    void drawText(int32_t x, int32_t y, const std::string& text, FontHandle font, Colour ink,
                  Colour background) override;
    void fillRect(const Rect& r, Colour colour) override;
    // Logged as "bitmap X,Y WxH transparent RRGGBB-as-hex" and drawn into the canvas.
    void drawTransparentBitmap(int32_t x, int32_t y, const Bitmap& bitmap, Colour transparent) override;
    void invalidate(const Rect* r) override;
    void setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) override;
    void setScroll(ScrollBar bar, int32_t position, int32_t minimum, int32_t maximum) override;
    void beep(uint32_t type) override;

    // One line per call, e.g. "text 0,16 f1 'abc'", "invalidate all", "beep 64".
    const std::vector<std::string>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    int32_t liveFonts() const { return static_cast<int32_t>(m_fonts.size()); }
    const FontSpec* font(FontHandle handle) const;

    struct Caret {
        int32_t x = 0, y = 0, width = 0, height = 0;
        bool visible = false;
    };
    const Caret& caret() const { return m_caret; }

    // The pixels bitmaps are drawn into: the client area's size, white until drawn on (made on
    // first use, so surfaces that never draw bitmaps hold no pixels).
    Bitmap& canvas();

private:
    int32_t m_width, m_height;
    std::map<FontHandle, FontSpec> m_fonts;
    FontHandle m_nextFont = 1;
    std::vector<std::string> m_log;
    Caret m_caret;
    Bitmap m_canvas;
};

} // namespace host::gdi
