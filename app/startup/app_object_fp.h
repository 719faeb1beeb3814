// The floating-point error handler of the program: installed by the first wait for input, told
// the sub-code of each floating-point signal. It resets the floating-point state and, for the
// sub-codes the general preferences notice, shows the error once (when the user asked for
// numerical error messages and no error is pending yet) and records the sub-code as the pending
// error, which the engine takes after the command.
#pragma once
#include "base/types.h"

#include <string>

// Installs the handler; when the system refuses, message 1062 is shown and false returned.
bool mInstallFloatingPointHandler();
// Puts back the system's default handling (exit; tests).
void mRemoveFloatingPointHandler();
// What the handler does for `subCode` (129-139; others are unrecognised).
void mOnFloatingPointError(INT4 subCode);
// The message shown for a sub-code: string 838 with the sub-code's text in place of %s.
std::string mFloatingPointErrorText(INT4 subCode);
