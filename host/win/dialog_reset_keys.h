// The messages that every dialog with a Reset Defaults item on its system menu takes the same
// way: help (WM_HELP) shows the dialog's help; that item, and F3 pressed anywhere in the dialog,
// reset it to its defaults.
#pragma once
#include "host/win/accel.h"
#include "host/win/window.h"

#include <cstdint>
#include <optional>

namespace host {

// The result of `m` when it is help, a system command or a key: 1 when it was handled (`help()`
// or `reset()` ran), 0 for another system command or key. Nothing for any other message.
template <typename Help, typename Reset>
std::optional<LRESULT> resettableDialogMessage(const Message& m, uint32_t resetCommand, Help&& help,
                                               Reset&& reset) {
    switch (m.message) {
    case WM_HELP:
        help();
        return 1;
    case WM_SYSCOMMAND:
        if ((m.wParam & 0xFFFF) != resetCommand)
            return 0;
        reset();
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (m.wParam != VK_F3)
            return 0;
        reset();
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace host
