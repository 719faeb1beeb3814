// Reports of failed file operations in the session.
#pragma once
#include "base/types.h"

// Ends the current output line as an error line, writes the text of the failure as an error line
// and raises the error state. `status` is the system's error number; `kind` is the operation
// (|kind| - 1: 0 reading, 1 writing; the line engine passes 2 for a failed write). A missing file
// (or a full disk) is "Invalid file name or out of disk space." when writing and "Requested file
// or device does not exist." when reading; another system error is named by its class; anything
// else gets the run-time text of its status.
void mReportIoError(const INT4& status, const INT4& kind);
