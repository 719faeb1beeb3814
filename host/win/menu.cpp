#include "host/win/menu.h"

#include "host/win/message_queue.h"

#include <map>

namespace host {
namespace {

struct Menus {
    std::map<MenuHandle, std::vector<MenuItem>> menus;
    std::map<WindowId, MenuHandle> attached;
    std::map<WindowId, int> draws;
    std::map<WindowId, std::pair<uint64_t, MenuHandle>> system; // by window: its generation, menu
    MenuHandle next = 1;
};

Menus& menus() {
    static Menus m;
    return m;
}

std::vector<MenuItem>* itemsOf(MenuHandle menu) {
    auto it = menus().menus.find(menu);
    return it == menus().menus.end() ? nullptr : &it->second;
}

// The item addressed by position or by id (searching popups).
MenuItem* locate(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags) {
    if (byFlags & MF_BYPOSITION) {
        auto* items = itemsOf(menu);
        return items && idOrPosition < items->size() ? &(*items)[idOrPosition] : nullptr;
    }
    MenuHandle owner;
    int position;
    if (!findMenuItem(menu, idOrPosition, owner, position))
        return nullptr;
    return &(*itemsOf(owner))[static_cast<size_t>(position)];
}

bool erase(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, bool destroyPopup) {
    MenuHandle owner = menu;
    int position = static_cast<int>(idOrPosition);
    if (!(byFlags & MF_BYPOSITION) && !findMenuItem(menu, idOrPosition, owner, position))
        return false;
    auto* items = itemsOf(owner);
    if (!items || position < 0 || static_cast<size_t>(position) >= items->size())
        return false;
    MenuHandle popup = (*items)[static_cast<size_t>(position)].popup;
    items->erase(items->begin() + position);
    if (destroyPopup && popup != 0)
        destroyMenu(popup);
    return true;
}

} // namespace

MenuHandle createMenu() {
    MenuHandle h = menus().next++;
    menus().menus[h];
    return h;
}

MenuHandle buildMenu(const MenuTemplate& tmpl) {
    MenuHandle menu = createMenu();
    for (const MenuTemplate& t : tmpl.items) {
        MenuItem item{t.id, t.text, 0, 0};
        if (!t.items.empty()) {
            item.popup = buildMenu(t);
            item.flags = MF_POPUP;
        } else if (t.text.empty() && t.id == 0) {
            item.flags = MF_SEPARATOR;
        }
        appendMenuItem(menu, item);
    }
    return menu;
}

void destroyMenu(MenuHandle menu) {
    auto* items = itemsOf(menu);
    if (!items)
        return;
    std::vector<MenuItem> held = std::move(*items);
    menus().menus.erase(menu);
    for (const MenuItem& item : held)
        if (item.popup != 0)
            destroyMenu(item.popup);
}

bool isMenu(MenuHandle menu) {
    return itemsOf(menu) != nullptr;
}

bool appendMenuItem(MenuHandle menu, const MenuItem& item) {
    auto* items = itemsOf(menu);
    if (!items)
        return false;
    items->push_back(item);
    return true;
}

bool insertMenuItem(MenuHandle menu, int position, const MenuItem& item) {
    auto* items = itemsOf(menu);
    if (!items)
        return false;
    size_t at = position < 0 ? items->size() : std::min(items->size(), static_cast<size_t>(position));
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(at), item);
    return true;
}

bool deleteMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags) {
    return erase(menu, idOrPosition, byFlags, true);
}

bool removeMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags) {
    return erase(menu, idOrPosition, byFlags, false);
}

int menuItemCount(MenuHandle menu) {
    auto* items = itemsOf(menu);
    return items ? static_cast<int>(items->size()) : -1;
}

std::optional<MenuItem> menuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags) {
    if (MenuItem* item = locate(menu, idOrPosition, byFlags))
        return *item;
    return std::nullopt;
}

std::vector<MenuItem> menuItems(MenuHandle menu) {
    auto* items = itemsOf(menu);
    return items ? *items : std::vector<MenuItem>{};
}

MenuHandle subMenu(MenuHandle menu, int position) {
    auto* items = itemsOf(menu);
    if (!items || position < 0 || static_cast<size_t>(position) >= items->size())
        return 0;
    return (*items)[static_cast<size_t>(position)].popup;
}

bool findMenuItem(MenuHandle menu, uint32_t id, MenuHandle& owner, int& position) {
    auto* items = itemsOf(menu);
    if (!items)
        return false;
    for (size_t i = 0; i < items->size(); ++i) {
        const MenuItem& item = (*items)[i];
        if (item.popup == 0 && !item.isSeparator() && item.id == id) {
            owner = menu;
            position = static_cast<int>(i);
            return true;
        }
        if (item.popup != 0 && findMenuItem(item.popup, id, owner, position))
            return true;
    }
    return false;
}

bool setMenuItemText(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, const std::string& text) {
    MenuItem* item = locate(menu, idOrPosition, byFlags);
    if (item)
        item->text = text;
    return item != nullptr;
}

bool enableMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, bool enable) {
    MenuItem* item = locate(menu, idOrPosition, byFlags);
    if (item)
        item->flags = enable ? item->flags & ~(MF_GRAYED | MF_DISABLED) : item->flags | MF_GRAYED;
    return item != nullptr;
}

bool checkMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, bool check, bool radio) {
    MenuItem* item = locate(menu, idOrPosition, byFlags);
    if (!item)
        return false;
    item->flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (check)
        item->flags |= radio ? MF_CHECKED | MFT_RADIOCHECK : uint32_t{MF_CHECKED};
    return true;
}

void setWindowMenu(WindowId window, MenuHandle menu) {
    menus().attached[window] = menu;
}

MenuHandle windowMenu(WindowId window) {
    if (!isWindow(window))
        return 0;
    auto it = menus().attached.find(window);
    return it == menus().attached.end() ? 0 : it->second;
}

MenuHandle systemMenu(WindowId window) {
    if (!isWindow(window))
        return 0;
    // A window id that was used again names a new window: its old menu is gone.
    const uint64_t generation = windowGeneration(window);
    auto it = menus().system.find(window);
    if (it != menus().system.end() && it->second.first == generation && isMenu(it->second.second))
        return it->second.second;
    const MenuHandle menu = createMenu();
    menus().system[window] = {generation, menu};
    return menu;
}

bool chooseSystemMenuItem(WindowId window, uint32_t id) {
    if (!isWindow(window))
        return false;
    auto it = menus().system.find(window);
    if (it == menus().system.end() || it->second.first != windowGeneration(window))
        return false;
    const std::optional<MenuItem> item = menuItem(it->second.second, id, 0);
    if (!item || item->isSeparator() || (item->flags & (MF_GRAYED | MF_DISABLED)) != 0)
        return false;
    sendMessage(window, WM_SYSCOMMAND, id, 0);
    return true;
}

bool drawMenuBar(WindowId window) {
    if (!isWindow(window))
        return false;
    ++menus().draws[window];
    return true;
}

int menuBarDrawCount(WindowId window) {
    auto it = menus().draws.find(window);
    return it == menus().draws.end() ? 0 : it->second;
}

void resetMenus() {
    menus() = Menus{};
}

} // namespace host
