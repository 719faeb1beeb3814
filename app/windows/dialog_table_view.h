// The tables of generated dialogs as the window front end shows them: a table widget of a dialog
// becomes a control of kind kDialogTableKind, painted on the module's canvas, and the user's
// keys, clicks, scroll bars and focus reach the widget and its edit box as window messages.
#pragma once
#include "host/front/front_end.h"
#include "host/win/window.h"

// Fills `control` for `child` when it is a dialog table widget; false otherwise.
bool mDialogTableControl(host::WindowId child, host::front::ControlSpec& control);
void mPaintDialogTable(host::WindowId dialog, uint32_t id, host::front::Canvas& canvas);
void mDialogTableInput(host::WindowId dialog, uint32_t id, const host::front::ViewInput& input);
// The widget's scroll bars as they stand, and the cursor over (x, y) (0: the arrow, else the
// program's cursor resource) after the pointer moved there.
std::vector<host::front::WindowModelAccess::TableScrollBar> mDialogTableScrollBars(host::WindowId dialog,
                                                                                   uint32_t id);
uint32_t mDialogTableCursor(host::WindowId dialog, uint32_t id, int32_t x, int32_t y);
// Tab (Shift+Tab with `back`) in the table: the edit box passes it on and the dialog's key
// handling sees it; true when the focus is to move on, false when the dialog kept the key.
bool mDialogTableTab(host::WindowId dialog, uint32_t id, bool back);
