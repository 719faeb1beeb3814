// The output state: the settings and counters of the output line engine, shared with the
// session loop, the command reader and the output file.
#pragma once
#include "base/types.h"

struct OutputState {
    INT4 iDetailLevel = 2; // BRIEF: 0 to 6; 0 writes no line
    INT4 bForceLine = 0;
    INT4 bAlsoTerminal = 1;
    INT4 iInputUnit = 5; // unit the commands are read from
    INT4 iTerminalInputUnit = 5;
    INT4 iOutputUnit = 6;
    INT4 iTerminalUnit = 6;
    INT4 bOutputStopped = 0;
    INT4 bInteractive = 1;
    INT4 iPageLength = 0;
    INT4 iBatchHeight = 60;
    INT4 iScreenHeight = 0;
    INT4 iFileHeight = 60;
    INT4 iPageNumber = 1;
    INT4 iPageLines = 1;
    INT4 iScreenLines = 1;
    INT4 iFileLines = 1;
    INT4 iOutputWidth = 79;
    INT4 iRestoredOutputWidth = 79; // the width the output-file layer puts back
    INT4 bEchoToSession = 1;
    INT4 bCollectErrors = 0;
};

extern OutputState g_OutputState;

// The session is interactive and its input comes from the terminal: a refused subcommand or a
// question can then be put to the user.
inline bool mInputAtInteractiveTerminal() {
    return g_OutputState.bInteractive != 0 && g_OutputState.iInputUnit == g_OutputState.iTerminalInputUnit;
}
