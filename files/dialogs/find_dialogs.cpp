#include "files/dialogs/find_dialogs.h"

#include "host/win/dialog.h"

#include <map>

namespace {

struct FindDialogsBinding {
    CmFindReplaceObject* object = nullptr;
    bool replace = false;
};

std::map<host::WindowId, FindDialogsBinding>& bindings() {
    static std::map<host::WindowId, FindDialogsBinding> b;
    return b;
}

host::WindowId s_active = 0;

host::LRESULT findReplaceProc(const host::Message& m, bool replace) {
    auto& bound = bindings();
    if (m.message == host::WM_INITDIALOG) {
        auto* object = reinterpret_cast<CmFindReplaceObject*>(m.lParam);
        if (object == nullptr) {
            host::destroyWindow(m.window);
            return 0;
        }
        bound[m.window] = FindDialogsBinding{object, replace};
        s_active = m.window;
        return 1;
    }
    const auto it = bound.find(m.window);
    if (it == bound.end())
        return 0;
    if (m.message == host::WM_DESTROY) {
        bound.erase(it);
        if (s_active == m.window)
            s_active = 0;
        return 0;
    }
    // Whatever reaches the dialog makes it the one the worksheet window routes to.
    s_active = m.window;
    if (m.message == host::WM_COMMAND) {
        it->second.object->mOnCommand(m.window, static_cast<uint32_t>(m.wParam & 0xFFFF),
                                      static_cast<uint32_t>((m.wParam >> 16) & 0xFFFF));
        return 1;
    }
    return 0;
}

} // namespace

host::LRESULT mFindDialogProc(const host::Message& message) {
    return findReplaceProc(message, false);
}

host::LRESULT mReplaceDialogProc(const host::Message& message) {
    return findReplaceProc(message, true);
}

host::WindowId mActiveFindDialog() {
    return s_active != 0 && host::isWindow(s_active) ? s_active : 0;
}

CmFindReplaceObject* mActiveFindObject() {
    const auto it = bindings().find(mActiveFindDialog());
    return it == bindings().end() ? nullptr : it->second.object;
}

void mCloseFindDialog() {
    const host::WindowId dialog = mActiveFindDialog();
    if (dialog != 0)
        host::destroyWindow(dialog);
    bindings().clear();
    s_active = 0;
}
