// The Manage Graphs dialog: the finished graphs by title, and buttons that act on the selected
// ones: open a graph file, close, copy, rename, save, tile, minimise, restore, maximise and
// bring to the front.
#pragma once
#include "base/types.h"

#include <cstdint>

enum : uint32_t {
    kManageList = 1000,
    kManageOpen = 1001,
    kManageClose = 1002,
    kManageCopy = 1003,
    kManageRename = 1004,
    kManageSaveAs = 1005,
    kManageTile = 1006,
    kManageMinimize = 1007,
    kManageRestore = 1008,
    kManageMaximize = 1009,
    kManageFront = 1010,
    kManageHelp = 1011,
    kManageWorksheet = 1012,
    kManageHelpContext = 55426,
};

// Runs the dialog over the main window until Done (or closing it). Starts the graphics first.
void mManageGraphs();
