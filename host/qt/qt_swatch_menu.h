// A pop-up of colour swatches (the graph editor's colour menu): its swatch entries shown as
// small coloured buttons in columns (a new column at each entry that begins one), its text
// entries ("Custom:") below them. A click on a swatch chooses its command.
#pragma once
#include "host/front/front_end.h"

#include <functional>

class QMenu;
class QWidget;

namespace host::qt {

// Whether any entry is drawn as a swatch.
bool hasSwatches(const std::vector<front::MenuEntry>& items);
// Shows the menu at the pointer and returns the command chosen, 0 when it was dismissed.
// `shown`, when given, is called with the open menu (each swatch button is named "swatch" and its
// command id).
uint32_t showSwatchMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                        QWidget* parent, const std::function<void(QMenu&)>& shown = nullptr);

} // namespace host::qt
