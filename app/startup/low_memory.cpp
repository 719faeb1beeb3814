#include "app/startup/low_memory.h"

#include "host/sys/process.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

constexpr std::size_t kReserveBytes = 100000;
constexpr const char* kClipboardText = "LowMem\n";
constexpr uint32_t kHelpButton = 10135;

constexpr const char* kDialogText =
    "Insufficient memory to complete operation. Kestrix ran out of memory and was unable to recover.\n\n"
    "Close other applications to reduce memory and then press Retry. If this error continues you may "
    "need to exit Kestrix and restart your system.";
constexpr const char* kAbortWarning =
    "If you select Abort, Kestrix will terminate and you may lose work you have not saved.";

void* g_reserve = nullptr;
char* g_clipboardBlock = nullptr;
bool g_installed = false;
std::new_handler g_previousHandler = nullptr;

void newHandler() {
    if (mOutOfMemoryHandler() == 0)
        throw std::bad_alloc();
}

host::LRESULT memoryErrorDialogProc(const host::Message& m) {
    if (m.message == host::WM_COMMAND) {
        const auto id = static_cast<int>(m.wParam & 0xFFFF);
        if (id == MEMORY_ERROR_RETRY || id == MEMORY_ERROR_ABORT || id == static_cast<int>(kHelpButton))
            host::endDialog(m.window, id);
        return 1;
    }
    return m.message == host::WM_INITDIALOG ? 1 : 0;
}

// Shows the dialog to whoever acts on dialogs; 0 when no one can.
int askUser() {
    if (!host::hasDialogResponder())
        return 0;
    const host::WindowId dialog =
        host::createDialog(host::activeWindow(), "MEMORYERRORDLG", "Kestrix", memoryErrorDialogProc);
    host::addControl(dialog, host::ControlKind::Static, 0xFFFF, kDialogText);
    host::addControl(dialog, host::ControlKind::Static, 0xFFFF, kAbortWarning);
    host::addControl(dialog, host::ControlKind::Button, MEMORY_ERROR_RETRY, "Retry");
    host::addControl(dialog, host::ControlKind::Button, MEMORY_ERROR_ABORT, "Abort");
    const int answer = host::runModalDialog(dialog);
    return answer == MEMORY_ERROR_RETRY || answer == MEMORY_ERROR_ABORT ? answer : 0;
}

} // namespace

void mInitLowMemory() {
    if (g_reserve == nullptr)
        g_reserve = std::calloc(1, kReserveBytes);
    if (g_clipboardBlock == nullptr) {
        g_clipboardBlock = static_cast<char*>(std::calloc(1, 10));
        if (g_clipboardBlock != nullptr)
            std::snprintf(g_clipboardBlock, 10, "%s", kClipboardText);
    }
    if (!g_installed) {
        g_previousHandler = std::set_new_handler(newHandler);
        g_installed = true;
    }
}

void mFreeLowMemory() {
    std::free(g_reserve);
    g_reserve = nullptr;
    std::free(g_clipboardBlock);
    g_clipboardBlock = nullptr;
    if (g_installed) {
        std::set_new_handler(g_previousHandler);
        g_previousHandler = nullptr;
        g_installed = false;
    }
}

int mOutOfMemoryHandler() {
    if (g_reserve != nullptr) {
        // The reserve makes room for the failed allocation and for what follows it.
        std::free(g_reserve);
        g_reserve = nullptr;
        return 1;
    }
    if (g_clipboardBlock != nullptr) {
        // There is no system clipboard to hand the block to yet: it is only given back.
        std::free(g_clipboardBlock);
        g_clipboardBlock = nullptr;
    }
    const int answer = askUser();
    if (answer == MEMORY_ERROR_ABORT) {
        std::fprintf(stderr, "%s\n", kDialogText);
        host::fatalExit(-1);
    }
    return answer == MEMORY_ERROR_RETRY ? 1 : 0;
}

void mNewExceptionHandler() {
    throw std::runtime_error("mNewExceptionHandler was called");
}

bool mHoldsLowMemoryReserve() {
    return g_reserve != nullptr;
}
