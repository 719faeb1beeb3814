// Menus: menu bars and popups as trees of items (command id, text, state flags, popup), attached
// to windows, and built from templates. Texts are Windows-1252 with "&" marking the access key and
// a tab before the accelerator hint.
#pragma once
#include "host/win/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

using MenuHandle = uint32_t; // 0: no menu

// Item flags, by the values the system uses.
enum : uint32_t {
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_BITMAP = 0x0004, // an item shown as a picture (its owner draws it), named by its text
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MFT_RADIOCHECK = 0x0200,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
};

struct MenuItem {
    uint32_t id = 0;
    std::string text;
    uint32_t flags = 0;
    MenuHandle popup = 0;
    bool isSeparator() const { return flags & MF_SEPARATOR; }
};

// A menu template: a popup when it has children, a separator when its text is empty and id 0.
struct MenuTemplate {
    MenuTemplate() = default;
    MenuTemplate(std::string t, uint32_t i, std::vector<MenuTemplate> children = {})
        : text(std::move(t)), id(i), items(std::move(children)) {}
    std::string text;
    uint32_t id = 0;
    std::vector<MenuTemplate> items;
};

MenuHandle createMenu();
// Builds a menu whose items are the template's items.
MenuHandle buildMenu(const MenuTemplate& tmpl);
// Destroys the menu and its popups.
void destroyMenu(MenuHandle menu);
bool isMenu(MenuHandle menu);

bool appendMenuItem(MenuHandle menu, const MenuItem& item);
// Inserts before `position` (at the end when past it).
bool insertMenuItem(MenuHandle menu, int position, const MenuItem& item);
// Removes the item; deleting also destroys its popup, removing leaves the popup alive.
bool deleteMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags);
bool removeMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags);

int menuItemCount(MenuHandle menu);
// An item by position, or by command id searched through the popups as well.
std::optional<MenuItem> menuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags);
std::vector<MenuItem> menuItems(MenuHandle menu);
MenuHandle subMenu(MenuHandle menu, int position);
// The menu holding command `id` (searching popups) and its position there.
bool findMenuItem(MenuHandle menu, uint32_t id, MenuHandle& owner, int& position);

bool setMenuItemText(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, const std::string& text);
bool enableMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, bool enable);
bool checkMenuItem(MenuHandle menu, uint32_t idOrPosition, uint32_t byFlags, bool check, bool radio = false);

void setWindowMenu(WindowId window, MenuHandle menu);
MenuHandle windowMenu(WindowId window);
// A window's system menu (caption menu): made empty on the first request and kept for the
// window's life (the model offers no standard items such as Move or Close); 0 for no window.
MenuHandle systemMenu(WindowId window);
// Choosing an item of the system menu, as the user does: WM_SYSCOMMAND with the item's id goes to
// the window. False (nothing sent) when the menu has no such item or the item is disabled.
bool chooseSystemMenuItem(WindowId window, uint32_t id);
// Redraws a window's menu bar; the count of redraws shows that it happened.
bool drawMenuBar(WindowId window);
int menuBarDrawCount(WindowId window);

void resetMenus(); // tests
} // namespace host
