// Compound worksheet files seen cell by cell: what merging one into the current worksheet and
// previewing it need, without opening it as a worksheet of its own.
#pragma once
#include "host/storage/storage.h"
#include "io/io_types.h"

// Feeds the columns of the worksheet file in `storage` to `read` as value records, the way the
// conversion library feeds a foreign file: the size first (at most 1024 columns; at most 100
// rows unless the conversion merges), then each column's name (row 0) and cells. Each column's
// record is found and read on its own; a column without a record passes as an empty column with
// an empty name. `reportIgnored` shows the note about constants and matrices that are not
// carried over. False when the extent cannot be read, or when the conversion failed before any
// column held data.
bool mConvertWorksheetFile(host::Storage* storage, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS& options,
                           bool reportIgnored);
