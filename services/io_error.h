// Reports of failed file operations in the session.
#pragma once
#include "base/types.h"

// Ends the current output line as a forced line, writes the file error for the system status
// code `status` as an error line with the system's text, and raises the error state. `kind`
// selects the operation that failed (|kind| - 1); the line engine passes 2 for a failed write.
void mReportIoError(const INT4& status, const INT4& kind);
