// The tables of generated dialogs as the window front end shows them: a table widget of a dialog
// becomes a control of kind kDialogTableKind, painted on the module's canvas, and the user's
// keys, clicks and focus reach the widget and its edit box as window messages.
#pragma once
#include "host/front/front_end.h"
#include "host/win/window.h"

// Fills `control` for `child` when it is a dialog table widget; false otherwise.
bool mDialogTableControl(host::WindowId child, host::front::ControlSpec& control);
void mPaintDialogTable(host::WindowId dialog, uint32_t id, host::front::Canvas& canvas);
void mDialogTableInput(host::WindowId dialog, uint32_t id, const host::front::ViewInput& input);
