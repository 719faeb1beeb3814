// The output state: the settings and counters of the output line engine, shared with the
// session loop, the command reader and the output file.
#pragma once
#include "base/types.h"
#include "services/ask_yes_no.h"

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

// ---- Who is at the keyboard ----
// Every decision that depends on whether a person types the session's input is made from the
// four tests below and from nothing else: not from the kind of the program's standard input
// (the console's standard input is the terminal input unit whether it is a terminal or a pipe;
// whether a person types it is the console's one setting, mSetTypedQuestionsAnswered), and not
// from copies of the comparisons elsewhere.
//
// The terminal input unit is the session's keyboard: the lines typed in the session window, or
// the lines of the console's standard input. Exec files, macro files and data files are other
// units.

// The session is interactive: on at start, off after BATCH, on again after TSHARE. On its own
// it decides what does not depend on where the current line comes from: paging and the
// "Continue? " question, which output height OH sets, the "Remaining commands will not be
// executed" line of a batch session, the data a data-entry command keeps after an error.
inline bool mSessionIsInteractive() {
    return g_OutputState.bInteractive != 0;
}
inline void mSetSessionInteractive(bool interactive) {
    g_OutputState.bInteractive = interactive ? 1 : 0;
}

// The current input unit is the terminal input unit (no exec, macro or data file supplies the
// lines). On its own it decides where the next line is read from, the journal and the history,
// and, with a batch session, the end of input and the echo of a batch session.
inline bool mInputAtTerminal() {
    return g_OutputState.iInputUnit == g_OutputState.iTerminalInputUnit;
}

// The session prompts for its input: it is interactive and its input is the terminal input
// unit. Then the prompts "KSX > ", "CONT> ", "SUBC> " and "DATA> " are written, the echo of a
// command is not kept together with the lines before it, a command read that finds no line waits
// for the next one, and every statement starts with a clean error state. It holds at the console whether
// standard input is a terminal or a pipe, so that a script's session reads as the same lines typed.
inline bool mSessionPromptsForInput() {
    return mSessionIsInteractive() && mInputAtTerminal();
}

// Input at an interactive terminal: the session prompts for its input and a person types it,
// who sees each line asked for and can type a refused line again (mAreTypedQuestionsAnswered:
// the session window, a terminal, or a console told that its input holds the replies). Then and
// only then a refused subcommand is ignored and may be typed again at "SUBC> " (elsewhere the
// remaining subcommands are skipped and the command fails); a refused data line is typed again
// and data-entry help and questions about the data are put; an unknown command is reported in its
// short form and the following lines are not skipped; and a failed scan asks for no continuation
// line. A script piped into the console is read by the rules of an exec file for all of these: it
// cannot type anything again.
inline bool mInputAtInteractiveTerminal() {
    return mSessionPromptsForInput() && mAreTypedQuestionsAnswered();
}
