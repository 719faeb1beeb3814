// The print dialog: the user chooses a printer (and whether to print the selection only), or
// cancels. It is answered by the installed provider: the window front end, a test, or a
// command that prints to a PDF file; with none installed the dialog is cancelled.
#pragma once
#include "host/gdi/surface.h"

#include <functional>
#include <memory>

namespace host::gdi {

struct PrintChoice {
    std::unique_ptr<PrintDevice> device; // null: cancelled
    bool selectionOnly = false;
};

// `selectionAllowed`: whether "Selection" may be chosen (something is selected).
using PrintDialogProvider = std::function<PrintChoice(bool selectionAllowed)>;
void setPrintDialogProvider(PrintDialogProvider provider);
PrintChoice showPrintDialog(bool selectionAllowed);

} // namespace host::gdi
