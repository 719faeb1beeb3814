// The run-time error stack: class code that cannot report an error when it happens (inside a
// DDE transaction, in some file routines) pushes a numeric code here; when it is safe to show
// something, the stack is reported: every pending code, the last pushed first, is shown in its
// own message box with a cause text and an action text.
#pragma once
#include "base/types.h"

// Codes run from 0 to 36.
inline constexpr INT4 kLastRunTimeErrorCode = 36;

// Appends a code; returns the new count.
INT4 mPushRunTimeError(INT4 code);
INT4 mGetRunTimeErrorCount();
// Removes every pending code without showing it.
void mClearRunTimeErrors();
// Shows and removes every pending code, the last pushed first. While the Ctrl key is held a
// code is dropped without a box; a code outside 0..36 raises an assertion and is dropped.
void mReportRunTimeErrors();

// The string ids of the cause and action texts of a code; false for a code outside 0..36.
bool mGetRunTimeErrorTextIds(INT4 code, INT4 &cause, INT4 &action);

// Whether the Ctrl key is held. The window layer installs its key-state query; without one the
// key counts as up.
using CtrlKeyQuery = bool (*)();
void mSetCtrlKeyQuery(CtrlKeyQuery query);
