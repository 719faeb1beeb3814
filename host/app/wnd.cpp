#include "host/app/wnd.h"

#include "host/win/message_queue.h"

#include <map>
#include <vector>

namespace host::app {
namespace {

struct Objects {
    std::vector<std::unique_ptr<Wnd>> owned;
    std::map<WindowId, Wnd*> byWindow;
};

// Never destroyed: a process ended by exit() from inside the window system (its display gone)
// runs the static destructors while the objects' windows are still open, and an object freed then
// would reach a table already gone. The operating system takes the memory back.
Objects& objects() {
    static Objects* const o = new Objects;
    return *o;
}

} // namespace

Wnd::~Wnd() {
    if (window_ != 0)
        objects().byWindow.erase(window_);
}

bool Wnd::createWindowFor(WindowSpec spec) {
    // The binding is made by the first message (WM_CREATE), so that the object is known to its
    // own creation handler.
    spec.proc = [this](const Message& m) {
        if (window_ == 0) {
            window_ = m.window;
            generation_ = windowGeneration(m.window);
            objects().byWindow[m.window] = this;
        }
        return windowProc(m);
    };
    if (createWindow(spec) != 0)
        return true;
    objects().byWindow.erase(window_);
    window_ = 0;
    return false;
}

LRESULT Wnd::windowProc(const Message& message) {
    return defWindowProc(message);
}

Wnd* adoptWnd(std::unique_ptr<Wnd> wnd) {
    objects().owned.push_back(std::move(wnd));
    return objects().owned.back().get();
}

Wnd* fromWindow(WindowId window) {
    if (!isWindow(window))
        return nullptr;
    auto it = objects().byWindow.find(window);
    return it == objects().byWindow.end() ? nullptr : it->second;
}

void collectWnds() {
    std::erase_if(objects().owned, [](const std::unique_ptr<Wnd>& w) { return !isWindow(w->window()); });
}

void resetWnds() {
    auto held = std::move(objects().owned);
    objects() = Objects{};
    held.clear();
}

} // namespace host::app
