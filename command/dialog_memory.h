// The dialog memory of the generated dialogs: the file holding the dialogs' last entries and
// the temporary files of the graph dialogs' last settings.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// The file holding the dialogs' last entries; empty when none is in use.
extern std::string g_DialogMemoryFile;
// One entry per graph dialog: 0, or the number of the temporary file of its last settings.
extern std::array<uint16_t, 500> g_GraphDialogTable;

// Forgets the dialog memory (engine reset).
void mResetDialogMemory();
