#include "command/dialog/dialog_menu_button.h"

#include "command/dialog/dialog_window.h"
#include "command/dialog/table_widget.h"
#include "worksheet/transparent_bitmap.h"

namespace {

constexpr host::gdi::Colour kMenuButtonFace = 0xC0C0C0, kMenuButtonShadow = 0x808080,
                            kMenuButtonHighlight = 0xFFFFFF, kMenuButtonInk = 0x000000, kWhite = 0xFFFFFF;

void menuButtonHLine(host::gdi::Surface& s, int32_t x0, int32_t x1, int32_t y, host::gdi::Colour c) {
    if (x1 > x0)
        s.fillRect({x0, y, x1, y + 1}, c);
}

void menuButtonVLine(host::gdi::Surface& s, int32_t x, int32_t y0, int32_t y1, host::gdi::Colour c) {
    if (y1 > y0)
        s.fillRect({x, y0, x + 1, y1}, c);
}

void menuButtonEdge(host::gdi::Surface& s, const host::gdi::Rect& r, host::gdi::Colour topLeft,
                    host::gdi::Colour bottomRight) {
    menuButtonHLine(s, r.left, r.right, r.top, topLeft);
    menuButtonVLine(s, r.left, r.top, r.bottom, topLeft);
    menuButtonHLine(s, r.left, r.right, r.bottom - 1, bottomRight);
    menuButtonVLine(s, r.right - 1, r.top, r.bottom, bottomRight);
}

} // namespace

const char* mMenuButtonBitmapName(bool focused, bool pressed) {
    return pressed ? "DrpLisFd" : focused ? "DrpLisFc" : "DrpLisUp";
}

void mPaintMenuButtonFace(host::gdi::Surface& surface, const host::Rect& rect, const std::string& label,
                          bool focused, bool pressed) {
    const host::gdi::Rect r{rect.left, rect.top, rect.right, rect.bottom};
    surface.fillRect(r, kMenuButtonFace);
    // Pressed, the face's contents move one pixel down and to the right.
    const int32_t shift = pressed ? 1 : 0;
    const host::gdi::Bitmap& arrow = mDropButtonBitmap(mMenuButtonBitmapName(focused, pressed));
    const int32_t arrowX = r.right - 2 - arrow.width + shift;
    mDrawTransparentBitmap(surface, arrow, arrowX, r.top + (r.height() - arrow.height) / 2 + shift, kWhite);
    if (!label.empty()) {
        const host::gdi::FontHandle font = surface.createFont({"Arial", 16, 0, 0, 0});
        host::gdi::TextMetrics tm;
        surface.textMetrics(font, tm);
        const int32_t x = arrowX - 2 - surface.textWidth(font, label);
        const int32_t y = r.top + (r.height() - tm.height) / 2 + shift;
        surface.drawText(x, y, label, font, kMenuButtonInk, kMenuButtonFace);
        // The first character is the accelerator letter: a line under it.
        menuButtonHLine(surface, x, x + surface.charWidth(font, static_cast<unsigned char>(label[0])),
                        y + tm.ascent + 1, kMenuButtonInk);
        surface.deleteFont(font);
    }
    if (pressed) {
        menuButtonEdge(surface, r, kMenuButtonShadow, kMenuButtonHighlight);
    } else {
        menuButtonEdge(surface, r, kMenuButtonHighlight, kMenuButtonInk);
        menuButtonEdge(surface, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kMenuButtonHighlight,
                       kMenuButtonShadow);
    }
}

void mPaintMenuButton(host::WindowId button, host::gdi::Surface& surface) {
    const CmDialogRecord* record = mDialogRecord();
    if (record == nullptr || button == 0)
        return;
    const int element = static_cast<int>(host::controlId(button));
    if (element < 0 || element >= record->elementCount() ||
        record->elementWord(element, 0) != kElemMenuButton)
        return;
    const host::Rect w = host::windowRect(button);
    mPaintMenuButtonFace(surface, {0, 0, w.right - w.left, w.bottom - w.top},
                         record->poolText(record->elementWord(element, 7)), host::focusWindow() == button,
                         mPressedMenuButton() == element);
}
