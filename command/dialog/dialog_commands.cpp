#include "command/dialog/dialog_commands.h"

#include "command/command_feed.h"

#include <algorithm>

namespace {

bool g_dialogCommand = false;

} // namespace

INT4 mQueueCommandText(INT4 slot, const std::string& text) {
    if (slot < 0 || slot > 2)
        return 1;
    std::string clean = text;
    clean.erase(std::remove(clean.begin(), clean.end(), '\r'), clean.end());
    if (clean.empty())
        return 0;
    std::optional<std::string>& block = mPendingCommandSlot(slot);
    if (!block)
        block.emplace();
    *block += clean;
    return 0;
}

bool mIsDialogCommand() {
    return g_dialogCommand;
}

void mSetDialogCommand(bool on) {
    g_dialogCommand = on;
}
