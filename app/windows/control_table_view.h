// The table controls of the table widget library ("TableControl" windows, the tables of the
// design dialogs) as the window front end shows them: like the tables of generated dialogs, a
// control of kind kDialogTableKind painted on the module's canvas, the cell being edited drawn
// over it, keys, clicks and scroll bars going to the control and its cell editor as messages.
#pragma once
#include "host/front/front_end.h"
#include "host/win/window.h"

#include <string>
#include <vector>

// Control `id` of `dialog` when it is a table control; 0 otherwise.
host::WindowId mControlTableOf(host::WindowId dialog, uint32_t id);
// When `child` is a table control: its rows, the cells of each separated by " | ", for the
// description of the dialog; false otherwise.
bool mControlTableItems(host::WindowId child, std::vector<std::string>& rows);
void mPaintControlTable(host::WindowId table, host::front::Canvas& canvas);
void mControlTableInput(host::WindowId dialog, host::WindowId table, const host::front::ViewInput& input);
std::vector<host::front::WindowModelAccess::TableScrollBar> mControlTableScrollBars(host::WindowId table);
// Tab (Shift+Tab with `back`) goes through the dialog's key handling, which may move the cell
// cursor and keep the key; true when the focus is to leave the table.
// True while the table's active drop-down cell shows its open list.
bool mControlTableListOpen(host::WindowId table);
// The list the windows showed for the table's active drop-down cell closed on item `index` (-1:
// dismissed); the item goes into the cell.
void mControlTableListChosen(host::WindowId table, int32_t index);
bool mControlTableTab(host::WindowId dialog, host::WindowId table, bool back);
