// Context menus: the model's pop-up shown as a menu at the pointer (or where the window that asked
// for it places it), its entries' states asked of the model as the menu opens, as the menu bar's
// are.
#pragma once
#include "host/front/front_end.h"

#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

namespace host::qt {

// An entry's state: as the menu holds it when its owner answers it, else the model's.
front::CommandState entryState(front::WindowModelAccess& model, const front::MenuEntry& entry);

// Where the next context menu opens (screen coordinates) instead of at the pointer: a menu asked
// for from the keyboard opens by what it is about. Cleared with std::nullopt once the request is
// over, whether a menu opened or not.
void setPopupAnchor(std::optional<QPoint> anchor);
std::optional<QPoint> popupAnchor();

// Shows the menu at `at` on the screen (at the pointer when not given) and returns the command
// chosen, 0 when it was dismissed.
uint32_t showPopupMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                       QWidget* parent, const std::optional<QPoint>& at = std::nullopt);

// The entries as a test log writes them: "POPUP A | B | -" with a disabled entry in brackets and
// a checked one after "*", a colour swatch as "#RRGGBB"; the access-key marks and accelerator
// hints left out.
QString describePopupMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items);

// The plain text of an entry ("&Rename\tF2" is "Rename").
QString plainMenuText(const std::string& text);

// The command of the first entry (searched into sub-menus) whose plain text is `text`, 0 when
// none is or it is disabled.
uint32_t popupCommand(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                      const QString& text);

} // namespace host::qt
