#include "dde/dde_dialog_position.h"

#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ini_values.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kKeys = {"left", "top", "right", "bottom"};

} // namespace

std::string CmDlgPosition::section() const {
    std::string prefix;
    if (!host::loadString(STR_DLG_POSITION_PREFIX, prefix) || prefix.empty())
        prefix = "Position Of";
    std::string title = host::windowTitle(m_window);
    if (title.size() > 127)
        title.resize(127);
    return prefix + " " + title;
}

void CmDlgPosition::mRestore(host::WindowId window) {
    m_window = window;
    host::setDialogKeepsPlace(window, true);
    const std::string name = section();
    std::array<INT4, 4> value{};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const std::string text = host::readProfileString(name, kKeys[i], "0", mIniFileName(), 32);
        if (!mParseIniLong(text, value[i]))
            value[i] = 0;
    }
    if (value[0] == 0 && value[1] == 0 && value[2] == 0 && value[3] == 0)
        return;
    const host::Rect kept{value[0], value[1], value[2], value[3]};
    const host::Rect screen = host::screenRect();
    const bool onScreen = kept.right > kept.left && kept.bottom > kept.top && kept.left < screen.right &&
                          kept.right > screen.left && kept.top < screen.bottom && kept.bottom > screen.top;
    if (onScreen)
        host::moveWindow(window, kept);
}

void CmDlgPosition::mSave() {
    if (m_window == 0 || !host::isWindow(m_window))
        return;
    const host::Rect place = host::windowRect(m_window);
    const std::string name = section();
    const std::array<INT4, 4> value{place.left, place.top, place.right, place.bottom};
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        host::writeProfileString(name, kKeys[i], std::to_string(value[i]), mIniFileName());
}
