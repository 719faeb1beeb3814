#include "host/gdi/print_dialog.h"

#include "host/gdi/pdf_printer.h"

namespace host::gdi {

namespace {

PrintDialogProvider g_provider;
DefaultPrinterProvider g_defaultPrinter;

} // namespace

void setPrintDialogProvider(PrintDialogProvider provider) {
    g_provider = std::move(provider);
}

PrintChoice showPrintDialog(bool selectionAllowed) {
    if (!g_provider)
        return {};
    PrintChoice choice = g_provider(selectionAllowed);
    if (!selectionAllowed)
        choice.selectionOnly = false;
    return choice;
}

void setDefaultPrinterProvider(DefaultPrinterProvider provider) {
    g_defaultPrinter = std::move(provider);
}

std::unique_ptr<PrintDevice> defaultPrinter(const std::string& documentName) {
    if (g_defaultPrinter)
        return g_defaultPrinter(documentName);
    return std::make_unique<PdfPrinter>(documentName + ".pdf");
}

} // namespace host::gdi
