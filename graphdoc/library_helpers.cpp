#include "graphdoc/library_helpers.h"

#include "host/app/application.h"
#include "host/vm/vm.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

#include <array>

namespace ged {

namespace {

constexpr uint32_t kYieldInterval = 100; // ms between two drains
constexpr std::size_t kMaxCallbacks = 10;

struct PumpState {
    std::array<YieldCallback, kMaxCallbacks> callbacks{};
    std::size_t count = 0;
    bool draining = false;
    bool drainedOnce = false;
    uint32_t lastDrain = 0;
};

PumpState& libraryPrefs() {
    static PumpState p;
    return p;
}

// The client of the main frame, 0 when the program has none.
host::WindowId mdiClient() {
    const host::app::Application* app = host::app::theApp();
    return app != nullptr && app->mainFrame() != nullptr ? app->mainFrame()->mdiClient() : 0;
}

} // namespace

bool mRegisterYieldCallback(YieldCallback callback) {
    PumpState& p = libraryPrefs();
    if (callback == nullptr || p.count == kMaxCallbacks)
        return false;
    p.callbacks[p.count++] = callback;
    return true;
}

bool mInGraphYield() {
    return libraryPrefs().draining;
}

void mGraphYield() {
    PumpState& p = libraryPrefs();
    if (p.draining)
        return;
    const uint32_t now = host::tickCount();
    if (p.drainedOnce && now - p.lastDrain < kYieldInterval)
        return;
    p.drainedOnce = true;
    p.lastDrain = now;
    p.draining = true;
    host::Message message;
    while (host::peekMessage(message, true)) {
        if (message.message == host::WM_QUIT) {
            // The loop that waits for it must still see it.
            host::postQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        host::dispatchMessage(message);
    }
    p.draining = false;
    for (std::size_t i = 0; i < p.count; ++i)
        p.callbacks[i](1);
}

int mRunGraphDialog(host::WindowId dialog) {
    // The main window stands for the thread's top-level windows: the model keeps no other ones
    // that a graph dialog could be opened over.
    const host::WindowId main = host::mainWindow();
    const bool disabled = main != 0 && main != dialog && host::isWindowEnabled(main);
    if (disabled)
        host::enableWindow(main, false);
    const int result = host::runModalDialog(dialog);
    if (disabled && host::isWindow(main))
        host::enableWindow(main, true);
    if (const host::WindowId client = mdiClient()) {
        if (const host::WindowId child = host::activeMdiChild(client))
            host::setFocus(child);
    }
    return result;
}

void mActivateGraphFrame(host::WindowId view) {
    host::WindowId frame = view;
    while (frame != 0 && host::windowKind(frame) != host::WindowKind::MdiChild)
        frame = host::parentWindow(frame);
    if (frame != 0)
        host::activateMdiChild(frame);
}

bool mIsActiveWindowInThread() {
    return host::activeWindow() != 0;
}

uint64_t mGetFreeSpace() {
    const double bytes = host::vm::availableMemoryBytes();
    return bytes > 0 ? static_cast<uint64_t>(bytes) : 0;
}

UINT4 mGetFreeResources(UINT4) {
    return 100;
}

void mResetLibraryHelpers() {
    libraryPrefs() = PumpState{};
}

} // namespace ged
