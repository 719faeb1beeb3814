// Add-in libraries (the C interface they implement is app/startup/addin_interface.h): loaded at
// start-up from the folder the settings name, each adds its menu to the main menu bar, takes
// the command ids 9000-9015 of its items and the arguments of the session command BACK.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CDLCommandBase;

struct AddInSettings {
    std::string folder;             // absolute; empty: no add-ins
    std::vector<std::string> names; // file names in the folder, in load order
};

// Section "AddIns" of the program's settings: "Folder" and "Libraries" (names separated by ";").
AddInSettings mReadAddInSettings();

// Loads the libraries, builds their menus and starts them; true when at least one was loaded. A
// library that is not in the folder is skipped silently; one that fails to load or lacks an
// entry point is reported by a message box and skipped.
bool mLoadAddIns(const AddInSettings& settings);
bool mLoadAddIns();
// Frees every loaded library; the numbering of menu items starts again.
void mUnloadAddIns();
INT4 mAddInCount();
// The command id range of loaded add-in `index` (from 0).
void mGetAddInCommandRange(INT4 index, UINT4& first, UINT4& last);

// Offers a menu command id to the add-ins in load order; true when one handled it.
bool mDispatchAddInCommand(UINT4 id);
// Offers the texts of BACK's arguments to the add-ins in load order; true when one took them.
bool mDispatchBackCommand(const std::vector<std::string>& arguments);
// The executor of BACK in the command-definition layer's table.
bool mExecAddInCommand(CDLCommandBase* command);
