#include "command/dialog_memory.h"

std::string g_DialogMemoryFile;
std::array<uint16_t, 500> g_GraphDialogTable{};

void mResetDialogMemory() {
    g_DialogMemoryFile.clear();
    g_GraphDialogTable.fill(0);
}
