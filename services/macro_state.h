// What the rest of the engine sees of the macro layer: the macro level, the switches that the
// executor reads, and the storage areas that a running macro keeps in the cell store.
#pragma once
#include "base/types.h"

// 1 while a local macro runs, 2 for a global one; -99 when no macro runs.
extern INT4 g_iMacroLevel;

// True while the engine runs a local macro: commands and subcommands not allowed there are
// refused, and ranges are mapped through the macro's own names.
inline bool mIsLocalMacroRunning() {
    return g_iMacroLevel == 1;
}

struct MacroSwitches {
    INT4 errorSwitch = 0; // 1: run the error-free routines after compile errors, go on after errors
    INT4 startNotice = 0; // 1: write "* Starts execution ..." when a macro starts
    INT4 lineTrace = 0;   // 1: hand every new statement line to the trace routine
    INT4 debugLevel = 0;  // above 7: the compiler lists every routine's records
};

extern MacroSwitches g_MacroSwitches;

// The running macro's areas in the cell store; sizes and offsets count 32-bit slots.
struct MacroAreaTable {
    static constexpr INT4 kMaxAreas = 200;
    INT4 count = 0;
    INT4 size[kMaxAreas + 1] = {};   // by area number from 1
    INT4 offset[kMaxAreas + 1] = {}; // by area number from 1
};

extern MacroAreaTable g_MacroAreas;

// Start values of the macro layer's words (session start; tests).
void mResetMacroState();
