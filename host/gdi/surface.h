// The drawing surface: what a window or a printer offers to code that paints text. Fonts are
// made on a surface and known by a handle; text metrics and character widths come from the
// surface, so that layout is the same whether a window, a test's recording surface or the PDF
// printer is behind it. Colours are 0x00BBGGRR values.
#pragma once
#include <cstdint>
#include <string>

namespace host::gdi {

using Colour = uint32_t;
using FontHandle = int32_t; // 0: no font

// Style bits of a font (the session's font table uses the same bits).
enum : unsigned char {
    FONT_UNDERLINE = 0x01,
    FONT_BOLD = 0x02,
    FONT_ITALIC = 0x04,
    FONT_STRIKEOUT = 0x08,
};

struct FontSpec {
    std::string face;
    int32_t pixelHeight = 0; // the character height in the surface's units
    unsigned char style = 0;
    unsigned char charset = 0;
    unsigned char pitchAndFamily = 0;
};

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t externalLeading = 0;
    int32_t averageWidth = 0;
    int32_t overhang = 0;
    int32_t internalLeading = 0; // the part of the height above the character height (accents)
};

// What enumerating a face's families reports: the first font's character set and its pitch and
// family byte; `found` false when no family matched (character set 255, pitch and family 0).
struct FontFamily {
    bool found = false;
    unsigned char charset = 255;
    unsigned char pitchAndFamily = 0;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

enum class ScrollBar { Horizontal, Vertical };

struct Bitmap;

class Surface {
public:
    virtual ~Surface() = default;

    virtual int32_t pixelsPerInchX() const = 0;
    virtual int32_t pixelsPerInchY() const = 0;
    virtual Rect clientRect() const = 0;

    virtual FontFamily findFontFamily(const std::string& face) const = 0;
    virtual FontHandle createFont(const FontSpec& spec) = 0;
    virtual void deleteFont(FontHandle font) = 0;
    virtual bool textMetrics(FontHandle font, TextMetrics& out) const = 0;
    virtual int32_t charWidth(FontHandle font, unsigned char ch) const = 0;

    virtual void drawText(int32_t x, int32_t y, const std::string& text, FontHandle font, Colour ink,
                          Colour background) = 0;
    virtual void fillRect(const Rect& r, Colour colour) = 0;
    // Draws a bitmap with its top-left pixel at (x, y); pixels of the `transparent` colour leave
    // what is below unchanged. By default each row's runs of one other colour are filled.
    virtual void drawTransparentBitmap(int32_t x, int32_t y, const Bitmap& bitmap, Colour transparent);

    // Window services; a printer ignores them.
    virtual void invalidate(const Rect* r) = 0; // null: the whole client area
    virtual void setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) = 0;
    virtual void setScroll(ScrollBar bar, int32_t position, int32_t minimum, int32_t maximum) = 0;
    virtual void beep(uint32_t type) = 0;

    // The width of `text` in `font` (the sum of the character widths).
    int32_t textWidth(FontHandle font, const std::string& text) const;
};

// A printer: a surface whose drawing goes to pages of a print job.
class PrintDevice : public Surface {
public:
    // The physical page and the offset of the printable area, in device units.
    virtual int32_t pageWidth() const = 0;
    virtual int32_t pageHeight() const = 0;
    virtual int32_t offsetX() const = 0;
    virtual int32_t offsetY() const = 0;

    // The file the job is written to; "" when it goes to a printer.
    virtual std::string outputFile() const { return {}; }

    virtual bool startDoc(const std::string& name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    // Ends the job; false when its output could not be completed.
    virtual bool endDoc() = 0;
    virtual void abortDoc() = 0;

    void invalidate(const Rect*) override {}
    void setCaret(int32_t, int32_t, int32_t, int32_t, bool) override {}
    void setScroll(ScrollBar, int32_t, int32_t, int32_t) override {}
    void beep(uint32_t) override {}
    Rect clientRect() const override { return {0, 0, pageWidth(), pageHeight()}; }
};

} // namespace host::gdi
