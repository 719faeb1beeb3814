// A pop-up of colour swatches or pictures (the graph editor's colour menu and the attribute
// palette's line, arrow, fill and marker menus): its swatch and picture entries shown as small
// buttons in columns (a new column at each entry that begins one; a separator between pictures
// as a rule), its text entries ("Custom:", "Other...") below them. A click on a button chooses
// its command; a picture's button carries the entry's name as its tooltip and accessible name.
#pragma once
#include "host/front/front_end.h"

#include <functional>

class QMenu;
class QWidget;

namespace host::qt {

// Whether any entry is drawn as a swatch or a picture.
bool hasSwatches(const std::vector<front::MenuEntry>& items);
// Shows the menu at the pointer and returns the command chosen, 0 when it was dismissed.
// `shown`, when given, is called with the open menu (each swatch button is named "swatch" and its
// command id, each picture button "picture" and its command id).
uint32_t showSwatchMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                        QWidget* parent, const std::function<void(QMenu&)>& shown = nullptr);

} // namespace host::qt
