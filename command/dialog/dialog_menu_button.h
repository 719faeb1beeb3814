// The menu buttons of generated dialogs, drawn by the dialog itself: the face in the button
// colour, the label right-aligned against a drop arrow at the right edge with its first character
// underlined (Alt and that letter press the button), and a raised frame, sunken while its menu is
// up. Pressing the button pops up its items below it; item i sends command 15000 + i to the box.
#pragma once
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <string>

// The arrow bitmap a menu button shows: "DrpLisFd" while pressed, "DrpLisFc" when focused, else
// "DrpLisUp".
const char* mMenuButtonBitmapName(bool focused, bool pressed);
// Draws a menu button's face into `rect` of `surface`.
void mPaintMenuButtonFace(host::gdi::Surface& surface, const host::Rect& rect, const std::string& label,
                          bool focused, bool pressed);
// Draws the menu button `button` of the open box (its client area at the surface's origin).
void mPaintMenuButton(host::WindowId button, host::gdi::Surface& surface);
