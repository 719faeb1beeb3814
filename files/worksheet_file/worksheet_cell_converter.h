// Compound worksheet files seen cell by cell: what merging one into the current worksheet and
// previewing it need, without opening it as a worksheet of its own.
#pragma once
#include "io/io_types.h"

// Feeds every column of the worksheet file at `path` to `read` as value records (the size
// first), the way the conversion library feeds a foreign file. `reportIgnored` shows the note
// about constants and matrices that are not carried over.
bool mConvertWorksheetFile(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS& options,
                           bool reportIgnored);
