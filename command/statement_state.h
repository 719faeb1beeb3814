// The shared state of the statement being read and run: written by the command reader, read
// by the session loop, the dispatcher and the engine accessors.
#pragma once
#include "base/types.h"

struct StatementState {
    char szCommandWord[4] = {' ', ' ', ' ', ' '}; // first four letters of the command, blank padded
    INT4 iCommandGroup = 0;
    INT4 iCommandNumber = 0;
    INT4 iStatementStatus = 0;
    INT4 iArgCount = 0;      // arguments in the argument store
    INT4 bEndOfInput = 0;    // above 0 when the input unit has no more lines
    INT4 iReaderMode = 0;    // 0 while a command line is read
    INT4 iReaderVerdict = 1; // readers set another value to stop their executor
    INT4 iTextArgLength = 0;
    char szRequestText[80] = {}; // the text of the last command, blank padded
};

extern StatementState g_StatementState;

// The command reader's own state.
struct FreeReadState {
    char lineBuffer[2050] = {}; // the current physical line, blank padded; positions from 1
    INT4 lineLength = 160;      // characters of a line that are read and scanned
    INT4 lastNonBlank = 0;
    INT4 scanPosition = 1;                          // next position the argument scanner reads
    char lastCommandWord[4] = {' ', ' ', ' ', ' '}; // word of the last command-mode statement
    INT4 tokenKind = 0;                             // kind of the last scanned token
    double tokenValue = 0.0;                        // numeric value of the last scanned token
    INT4 scanOption = 0;                            // scanner option word
    char fileNameText[260] = {};                    // file-name text of the current command, blank padded
    INT4 fileNameLength = 0;                        // 0 when the command has no file name
    INT4 promptNumber = 0;                          // number of the last prompt written
};

extern FreeReadState g_FreeReadState;

// Puts both records back to their start values (session start; tests).
void mResetStatementState();

// Makes the reader scan `text` (at most 260 characters) instead of the next input line.
void mSetScanText(const char *text, const INT4 &length);
