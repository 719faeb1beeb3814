// Reports of failed file operations in the session.
#pragma once
#include "base/types.h"

// Ends the current output line as an error line, shows the text of the failure (as an error
// line, or in a message box when the application asks for boxes) and raises the error state.
// `status` is the system's error number; `kind` is the operation (|kind| - 1: 0 reading,
// 1 writing; the line engine passes 2 for a failed write). A missing file (or a full disk) is
// "Invalid file name or out of disk space." when writing and "Requested file or device does not
// exist." when reading; another system error is named by its class; a file that is there
// already or a name that cannot be a file's gets its run-time text; any other number is shown
// as unrecognized.
void mReportIoError(const INT4& status, const INT4& kind);
