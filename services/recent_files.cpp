#include "services/recent_files.h"

#include <strings.h>

namespace {

constexpr std::size_t kMaxName = 255;
RecentFileSlots g_inEffect, g_edit;

} // namespace

std::string mAddRecentFile(const char* text, const INT4& length) {
    std::string name(text != nullptr ? text : "",
                     text != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0);
    if (const std::size_t nul = name.find('\0'); nul != std::string::npos)
        name.resize(nul);
    if (name.size() > kMaxName)
        name.resize(kMaxName);
    if (name.empty())
        return g_inEffect[0];
    for (std::string& slot : g_inEffect)
        if (::strcasecmp(slot.c_str(), name.c_str()) == 0)
            slot.clear();
    // Close the gaps, then make room at the top.
    RecentFileSlots packed;
    std::size_t n = 0;
    for (const std::string& slot : g_inEffect)
        if (!slot.empty())
            packed[n++] = slot;
    for (std::size_t i = packed.size() - 1; i > 0; --i)
        packed[i] = packed[i - 1];
    packed[0] = name;
    g_inEffect = packed;
    g_edit = g_inEffect;
    return g_inEffect[0];
}

bool mGetRecentFile(INT4 index, std::string& text, bool raw) {
    if (index < 0 || index >= kRecentFileCount)
        return false;
    const std::string& slot = g_inEffect[static_cast<std::size_t>(index)];
    text.clear();
    for (const char c : slot) {
        text.push_back(c);
        if (c == '&' && !raw)
            text.push_back('&');
    }
    return true;
}

INT4 mGetRecentFileMax() {
    return kRecentFileCount;
}

bool mHasRecentFiles() {
    for (const std::string& slot : g_inEffect)
        if (!slot.empty())
            return true;
    return false;
}

RecentFileSlots& mRecentFilesInEffect() {
    return g_inEffect;
}
RecentFileSlots& mRecentFilesEdit() {
    return g_edit;
}

void mResetRecentFiles() {
    g_inEffect = RecentFileSlots{};
    g_edit = RecentFileSlots{};
}
