#include "host/gdi/print_dialog.h"

namespace host::gdi {

namespace {

PrintDialogProvider g_provider;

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

} // namespace host::gdi
