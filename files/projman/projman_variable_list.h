// What the Columns, Constants and Matrices folders need from above the file layer: printing the
// current worksheet's data window (the application's Print Window of a worksheet).
#pragma once

#include <functional>

// Prints the current worksheet's data window; false when nothing was printed. Installed at
// start-up; without a hook nothing is printed.
void mSetProjManPrintWorksheetHook(std::function<bool()> hook);
bool mProjManPrintWorksheet();
