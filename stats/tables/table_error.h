// The cross-tabulation module's error report: a run-time error of the table code, named by a
// three-letter code and a label.
#pragma once
#include "base/types.h"

#include <string_view>

// Writes " *** System error in tab", the code, " statement. " and the label, then raises the
// command's error state with severity 4: message 63 for a system error; for the layouts too
// wide for the device ("PR1" 130, "PR2" 40, "PR3" 10) the error line "Device line too short for
// this layout". The caller stops when a severe error is pending.
void mReportTableError(std::string_view code, const INT4& label);
