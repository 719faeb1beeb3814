// Message boxes and the model's modal and modeless dialogs as Qt dialogs.
#pragma once
#include "host/front/front_end.h"

#include <functional>

class QDialog;
class QWidget;

namespace host::qt {

// The box's answer by the ID values of host/win/msgbox.h.
int runMessageBox(QWidget* parent, const front::MessageBoxSpec& box);
// The front end tells each message box it shows, so that a dialog knows when one came between
// the press of a button and its release (the box then takes the click, as on the window system).
void noteMessageBox();

// Shows the dialog's controls in their declared order (a run of buttons side by side, every
// other control on a row of its own; each widget named "control" and its id) until the model
// ends it; true when the model ended it. `shown`, when given, is called once the dialog runs.
bool runModelDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                    const front::DialogSpec& spec, const std::function<void(QDialog&)>& shown = nullptr);

// A modeless dialog of the model, made from `spec` (as runModelDialog lays it out) and shown over
// `parent` without a modal run. Its presses go to the model, after which the model's controls are
// applied again; its close box and Escape act as its Cancel button. When the model ends it the
// dialog is hidden and emits finished(); the caller owns it (and deletes it with deleteLater).
QDialog* createModelessDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                              const front::DialogSpec& spec);
// A modeless dialog made by createModelessDialog shows what the program changed in its controls
// meanwhile (the lines of a list it keeps up to date, a label's text).
void refreshModelessDialog(QDialog* dialog);

} // namespace host::qt
