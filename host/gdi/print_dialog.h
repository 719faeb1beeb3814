// The print dialog: the user chooses a printer (and whether to print the selection only), or
// cancels. It is answered by the installed provider: the window front end, a test, or a
// command that prints to a PDF file; with none installed the dialog is cancelled.
#pragma once
#include "host/gdi/surface.h"
#include <cstdint>

#include <functional>
#include <memory>
#include <string>

namespace host::gdi {

struct PrintChoice {
    std::unique_ptr<PrintDevice> device; // null: cancelled
    bool selectionOnly = false;
    int32_t copies = 1; // how many times the job prints its pages
};

// `selectionAllowed`: whether "Selection" may be chosen (something is selected).
using PrintDialogProvider = std::function<PrintChoice(bool selectionAllowed)>;
void setPrintDialogProvider(PrintDialogProvider provider);
PrintChoice showPrintDialog(bool selectionAllowed);

// The printer used without asking (the user's earlier choice, else the default printer), for a
// job named `documentName`. Answered by the installed provider; with none installed (a session
// without a display) it is a PDF printer writing "<documentName>.pdf" in the current folder.
using DefaultPrinterProvider = std::function<std::unique_ptr<PrintDevice>(const std::string& documentName)>;
void setDefaultPrinterProvider(DefaultPrinterProvider provider);
std::unique_ptr<PrintDevice> defaultPrinter(const std::string& documentName);

} // namespace host::gdi
