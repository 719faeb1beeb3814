// The count of errors reported since the session began. It tells a script's caller whether
// anything failed (the console's exit status), whatever source the commands came from.
#pragma once
#include "base/types.h"

// Errors raised since the count was last cleared: every message and every error state of
// severity 3 or 4 (a refused or failed command, an error line), also when a later step cleared
// the message collector. Warnings and notes do not count. The collector's reset leaves it alone.
INT4 mReportedErrorCount();
void mClearReportedErrorCount();
// Counts one error (the message collector for each error it raises; the console for an error
// box it shows as a line).
void mCountReportedError();
// Sets the count back to `count` when it is lower: the errors counted since were raised by trials
// that the engine withdrew (argument patterns tried in turn until one matches the line).
void mWithdrawReportedErrorsAbove(INT4 count);
