// A table of a generated dialog shown in a Qt dialog: a drawing area of the table's size on which
// the program paints the table (header, cells, the cell being edited with its caret), with the
// table's scroll bars where the program has them; keys, mouse, scroll bars and focus go back to the
// program, which then paints the table again. Tab goes through the dialog's key handling.
#pragma once
#include "host/front/front_end.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace host::qt {

// What the dialog does around the table's taking the focus (the focus arriving or a press):
// `before` hands the states of the dialog's other controls to the model, so that the field the
// focus leaves is checked on the text it now shows; `after` shows what the model changed then
// (a refused field taking the focus back, controls turned on or off).
struct DialogTableHooks {
    std::function<void()> before, after;
};

// The drawing area of table `control` (its id and size) of `dialog`, a child of `parent`.
QWidget* createDialogTable(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                           const front::ControlSpec& control, DialogTableHooks hooks = {});
// Paints the table again from the model (after the model changed it, e.g. a button's action).
void refreshDialogTable(QWidget* table);
// The rows of a shown dialog table as the model now holds them (its cells' texts, " | " between
// them), as the dialogs file lists them when the dialog opens; empty for another widget.
QStringList dialogTableRows(QWidget* table);
// Opens the list of a drop-down cell of table `id` of `dialog` (WindowFrontEnd's
// openDialogTableList): a list window over the others, below the cell (above it when the screen
// has no room below), as wide as the cell or its longest item. Up, Down, Page Up, Page Down,
// Home, End and a letter move the highlight; Enter, F4, Alt+Up, Alt+Down or a click on an item
// choose; Esc or a click outside dismiss it. The choice goes to the model and the table is
// painted again. False when the table is not shown.
bool openDialogTableList(uint32_t dialog, uint32_t id, const QRect& cell, const QStringList& items,
                         int selection);
// The open list of a drop-down cell (the active popup), or null.
QWidget* openTableList();

} // namespace host::qt
