// The "General" preference page: how much memory worksheets may take, which floating-point
// exceptions are noticed, the critical-error mode, the memory-pool page size, whether recent
// files are listed, the window active at start and the separator warning; and the start-up
// settings of the worksheet store read once from the same section.
#pragma once
#include "app/preferences/preference_pages.h"
#include "base/types.h"

#include <string>

struct GeneralPrefs {
    bool savePrintSetup = false;
    bool moreNumericalErrorInfo = false;
    std::string indicatorSwitch;
    INT4 poolPageSize = 65535;
    bool showRecentFiles = true;
    bool separatorWarnings = true;
    // TrapFloatInvalidNumber, Denormal, ZeroDivide, Overflow, Underflow, Inexact, Unemulated,
    // SqrtNeg, StackOverflow, StackUnderflow: sub-codes 129-136, 138, 139.
    bool traps[10] = {true, false, true, true, false, false, true, true, true, true};
    INT4 criticalErrorOption = 1;
    INT4 fileMemoryMax = 65535;
    INT4 memoryMgmt = 0;
    bool undoEnabled = false;
    std::string activeWindow = "Data";
    bool operator==(const GeneralPrefs&) const = default;
};

bool mGeneralPrefCallback(PREFMSG message, ZHANDLE store, void* request);

const GeneralPrefs& mGeneralPrefsInEffect();
GeneralPrefs& mGeneralPrefsEdit();
INT4 mGetMaxPercentOfFreeMemory();

// Queries over the values in effect.
bool mGetIndicatorSwitch(INT4 position);
bool mGetMoreNumericalErrorInfo();
bool mIsFloatTrapOn(INT4 subCode);
INT4 mGetCriticalErrorOption();
INT4 mGetPoolPageSize();
bool mGetShowRecentFiles();
std::string mGetActiveWindowName();
bool mGetUndoEnabled();
double mGetFileMemoryFraction();
bool mIsPreloadAlways();
bool mIsPreloadNever();
bool mIsVirtualWorksheetStore();
// Whether optional modules are loaded at start-up on a machine with this much physical memory.
bool mShouldPreloadModules(double physicalBytes);

// Start-up: when mShouldPreloadModules holds, binds the table control for the whole run and
// sets the preloaded flag; answers whether it preloaded. Exit: releases what was preloaded.
bool mPreloadModules(double physicalBytes);
void mUnloadModules();
bool mModulesPreloaded();
// The machine's physical memory in bytes.
double mPhysicalMemoryBytes();

// Read once from the section at start-up (later calls give the kept value).
INT4 mGetNonWorksheetSpace();
// Reads "GetMinWorksheetCells" and hands it to the worksheet store before it is sized.
void mLoadWorksheetStoreSettings();
void mSetWorksheetCellCount(INT4 count);
INT4 mGetWorksheetCellCount();
INT4 mGetWorksheetSizeLimit(INT4 value);

// The working-set limits the program would ask for: "MinWorkingSetSize" and
// "MaxWorkingSetSize", each at least 500000 bytes, `current` when a key is missing or not a
// number; none when "AdjustWorkingSetSizeEnabled" is "False". The system here manages resident
// memory itself, so the limits are only worked out.
struct WorkingSetLimits {
    bool enabled = true;
    double minimum = 0, maximum = 0;
};
WorkingSetLimits mAdjustWorkingSet(double currentMinimum, double currentMaximum);

void mResetGeneralPrefs(); // tests
