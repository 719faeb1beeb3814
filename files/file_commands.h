// The session's file commands: RETRIEVE and SAVE of worksheets and projects, NEW, and the
// output file (OUTFILE, NOOUTFILE; PAPER and NOPAPER are refused).
#pragma once
#include "base/types.h"

void mReadRetrieveSave();
void mExecRetrieveSave();
void mReadNewCommand();
void mExecNewCommand();
void mExecOutputFileCommand();
// Entries of the file manager: retrieve in a form, or save in an older form (7 portable,
// 8 flat single, 9 flat double).
void mEngineRetrieveFile(INT4 form, INT4 kind, const char* name, INT4 length);
INT4 mEngineSaveFile(const char* name, INT4 length, INT4 format);

// Forgets the command state (engine reset).
void mResetFileCommands();
