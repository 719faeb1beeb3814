// The dialog memory of the generated dialogs: the last-entry file holding the value entry each
// dialog was last confirmed with, and the temporary files of the graph dialogs' last settings.
//
// Last-entry file: 500 slots of 4 bytes (slot n: the byte offset of dialog n's entry, 0 for none),
// then per dialog the marker "PSU#1" with two zero bytes, its value entry, and filler up to the
// space reserved for the dialog (2 + 2d bytes plus, per text box, its longest text plus 1; 1025
// without a limit), so that later entries of the dialog are written in place.
#pragma once
#include "base/types.h"
#include "command/dialog/dialog_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kLastEntrySlots = 500;

// The file holding the dialogs' last entries; empty when none is in use.
extern std::string g_DialogMemoryFile;
// One entry per graph dialog: 0, or the number of the temporary file of its last settings.
extern std::array<uint16_t, 500> g_GraphDialogTable;

// Forgets the dialog memory (engine reset), deleting the last-entry file.
void mResetDialogMemory();

// True when the last-entry file can be opened, holds the whole slot table, and every slot is 0
// or points at an entry behind its marker inside the file.
bool mCheckLastValuesFile();
// Deletes the current last-entry file and makes a new one of 500 empty slots; false when it
// cannot be made (the name is then empty).
bool mOpenLastValuesFile();
// Bytes reserved for an entry of `record`'s dialog.
uint32_t mLastEntryReserve(const CmDialogRecord& record);

enum class CmLastEntry {
    Defaults, // no entry (or a dialog number without a slot): open with the defaults
    Stored,   // `entry` holds the dialog's last entry
    Failed,   // the file could not be made or opened ("File not found" shown): do not open
};
// Reads dialog `number`'s last entry. A damaged entry queues the corruption message, makes a new
// empty file and gives Defaults.
CmLastEntry mReadLastEntry(INT4 number, const CmDialogRecord& record, std::vector<uint8_t>& entry);
// Writes dialog `number`'s entry: in place when it has one, else appended with its reserve.
// False when the file could not be opened or written, or its entry was damaged; the file is then
// deleted and forgotten.
bool mWriteLastEntry(INT4 number, const CmDialogRecord& record, const std::vector<uint8_t>& entry);
