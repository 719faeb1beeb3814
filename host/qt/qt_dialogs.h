// Message boxes and the model's modal dialogs as Qt dialogs.
#pragma once
#include "host/front/front_end.h"

#include <functional>

class QDialog;
class QWidget;

namespace host::qt {

// The box's answer by the ID values of host/win/msgbox.h.
int runMessageBox(QWidget* parent, const front::MessageBoxSpec& box);

// Shows the dialog's controls in their declared order (a run of buttons side by side, every
// other control on a row of its own; each widget named "control" and its id) until the model
// ends it; true when the model ended it. `shown`, when given, is called once the dialog runs.
bool runModelDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                    const front::DialogSpec& spec, const std::function<void(QDialog&)>& shown = nullptr);

} // namespace host::qt
