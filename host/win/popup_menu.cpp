#include "host/win/popup_menu.h"

#include "host/win/common_controls.h"
#include "host/win/message_queue.h"

namespace host {
namespace {

struct Popups {
    PopupMenuResponder responder;
    std::vector<PopupMenuRequest> shown;
};

Popups& popups() {
    static Popups p;
    return p;
}

} // namespace

void setPopupMenuResponder(PopupMenuResponder responder) {
    popups().responder = std::move(responder);
}

uint32_t trackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowId owner) {
    if (!isMenu(menu))
        return 0;
    PopupMenuRequest request{menu, menuItems(menu), flags, x, y, owner};
    popups().shown.push_back(request);
    const uint32_t chosen = popups().responder ? popups().responder(request) : 0;
    if (chosen != 0 && owner != 0)
        sendMessage(owner, WM_COMMAND, chosen, 0);
    return chosen;
}

const std::vector<PopupMenuRequest>& shownPopupMenus() {
    return popups().shown;
}

namespace detail {
void resetPopupMenus() {
    popups() = Popups{};
}
} // namespace detail

} // namespace host
