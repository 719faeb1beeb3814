// Reports of the engine's failed file operations: either the system's last error, taken as an
// error class, or the run-time input/output status code, shown as one text in the session (or
// in a message box when the application asks for boxes).
#pragma once
#include "base/types.h"

#include <string>

// Status 0 reports the system error; any other status reports the run-time status code.
void mReportFileStatus(const INT4& status, const INT4& nameFlag);
// Reports the last system error; the error class it reported, or 0 when there was none.
INT4 mReportSystemFileError(const INT4& nameFlag);
// Reports the run-time status code (or, first, a pending system error, whose class it returns).
INT4 mReportRunTimeFileError(const INT4& status, const INT4& nameFlag);
// Shows the text of an error number that has no text of its own, with the number.
void mShowUnrecognizedFileError(const INT4& number);
// Shows a finished text: in a message box when boxes are asked for, else as an error line.
void mShowFileErrorText(const std::string& text);

// The error class (0 to 35) of a C run-time error number, by its meaning, never by its number:
// no space or a missing file 2 (disk full, shown as a missing file or full disk), a path through
// something that is not a folder 3 (path not found), too many open files 4, refused 5 (access
// denied), a read-only file system 19 (write protected), an input/output failure 31 (general
// failure), a file in use 32 (sharing violation), a lock 33; 0 for any other.
INT4 mErrorClassOfErrno(int number);
// The text of an error class (empty for a class without one).
std::string mErrorClassText(INT4 errorClass);

// Where the last system error class comes from (it is cleared by reading it); by default none.
using SystemErrorClassSource = INT4 (*)();
void mSetSystemErrorClassSource(SystemErrorClassSource source);
// Whether failures are shown in message boxes; by default they are not.
using ErrorBoxQuery = bool (*)();
void mSetErrorBoxQuery(ErrorBoxQuery query);
