#include "files/projman/projman_notify.h"

#include <array>
#include <cstddef>

namespace {
bool s_exists = false;
std::array<INT4, 16> s_hints{};

void sendHint(INT4 hint) {
    if (s_exists)
        ++s_hints[static_cast<std::size_t>(hint)];
}
} // namespace

void mProjManRefreshFolders() {
    sendHint(15);
}

INT4 mProjManHintCount(INT4 hint) {
    return hint >= 0 && hint < static_cast<INT4>(s_hints.size()) ? s_hints[static_cast<std::size_t>(hint)]
                                                                 : 0;
}

void mProjManResetHintCounts() {
    s_hints.fill(0);
}

bool mProjManExists() {
    return s_exists;
}

void mProjManSetExists(bool exists) {
    s_exists = exists;
}
