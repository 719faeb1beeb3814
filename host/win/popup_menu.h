// Pop-up (context) menus tracked at a screen point. The user's choice comes from the installed
// responder (the window front end, or a test's script); without one the menu is dismissed. A
// chosen command goes to the owner window as WM_COMMAND, as a menu choice does.
#pragma once
#include "host/win/menu.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace host {

// Flags of a tracked pop-up, by the values the system uses.
enum : uint32_t { TPM_LEFTALIGN = 0x0000, TPM_RIGHTBUTTON = 0x0002 };

struct PopupMenuRequest {
    MenuHandle menu = 0;
    std::vector<MenuItem> items; // the pop-up's entries when it was shown
    uint32_t flags = 0;
    int32_t x = 0, y = 0;
    WindowId owner = 0;
};

// Answers a pop-up with the command chosen, 0 for none.
using PopupMenuResponder = std::function<uint32_t(const PopupMenuRequest&)>;
void setPopupMenuResponder(PopupMenuResponder responder);

// Shows the pop-up and returns the command chosen (0 for none); the choice is sent to `owner`.
uint32_t trackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowId owner);
// The pop-ups shown since the last reset, oldest first.
const std::vector<PopupMenuRequest>& shownPopupMenus();

} // namespace host
