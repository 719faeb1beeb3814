// Macro error reports: every routine of the macro processor reports a user error by a numbered
// macro error code. The report writes the code's message as an error line of the session output
// ("** ERROR ** " and the message), records the severity in the macro error state and counts the
// code. Arguments by reference; text as address and length.
#pragma once
#include "base/types.h"

#include <string_view>

struct MacroErrorState {
    INT4 currentSeverity = 0; // severity of the last report; steps test "greater than 2"
    INT4 highestSeverity = 0; // highest severity since the state was cleared
    INT4 counts[61] = {};     // reports of each code 1..60
};

extern MacroErrorState g_MacroErrors;

// Writes the message of `code` with the caller's text (where: 0 main command, 1 subcommand, for
// the codes that name the line), records the severity and counts the code. Code 0 records the
// severity only.
void mMacroReportError(const INT4& code, const INT4& where, const INT4& severity, std::string_view text);
// Clears the error state (start of a macro invocation; tests).
void mResetMacroErrors();
