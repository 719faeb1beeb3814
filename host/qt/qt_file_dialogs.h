// The file dialogs and the print dialog: Qt's own dialogs (not the desktop's, so that the
// program's extra controls fit in and a refused name keeps the dialog open).
#pragma once
#include "host/front/front_end.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace host::qt {

// Qt's name filter of a type: its description, then its patterns in parentheses.
QString nameFilter(const std::string& description, const std::string& patterns);

// Shows the file dialog until the program accepts a file (true) or the user cancels. With
// `script` the dialog is shown without a modal run and handed to it, which acts on it as a user
// does; a dialog it leaves open is cancelled.
bool runFileDialog(QWidget* parent, const front::FileDialogSpec& spec, front::FileDialogEvents& events,
                   const std::function<void(QFileDialog&)>& script = nullptr);

// Shows the print dialog; true with `choice` set when the user pressed Print.
bool runPrintDialog(QWidget* parent, bool selectionAllowed, front::PrintDialogChoice& choice);

} // namespace host::qt
