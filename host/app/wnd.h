// Window objects: a C++ object bound to a window of the tree, whose virtual windowProc receives
// the window's messages. Objects are owned by the model; when their window is destroyed they are
// kept until the next collection (message handlers may still be running on them).
#pragma once
#include "host/app/cmd_target.h"
#include "host/win/window.h"

#include <memory>

namespace host::app {

class Wnd : public CmdTarget {
public:
    ~Wnd() override;
    WindowId window() const { return window_; }
    // The generation of the window this object was bound to (host/win/window.h).
    uint64_t generation() const { return generation_; }
    // Creates the window for this object; false when the tree refuses it.
    bool createWindowFor(WindowSpec spec);
    virtual LRESULT windowProc(const Message& message);
    // A look at a message of this window or of one inside it before it is dispatched (the
    // application's PreTranslateMessage asks); true when handled, so that it is not dispatched.
    virtual bool PreTranslateMessage(const Message& /*message*/) { return false; }

private:
    WindowId window_ = 0;
    uint64_t generation_ = 0;
};

// Hands an object to the model, which keeps it alive while its window exists.
template <class T, class... Args> T* makeWnd(Args&&... args);
Wnd* adoptWnd(std::unique_ptr<Wnd> wnd);
// The object bound to a window, or null.
Wnd* fromWindow(WindowId window);
// Frees the objects whose windows are gone.
void collectWnds();
void resetWnds(); // tests: frees every object

template <class T, class... Args> T* makeWnd(Args&&... args) {
    return static_cast<T*>(adoptWnd(std::make_unique<T>(std::forward<Args>(args)...)));
}

} // namespace host::app
