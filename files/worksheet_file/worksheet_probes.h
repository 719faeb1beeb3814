// Parts of a compound worksheet file read without opening it as a worksheet: its description
// texts (for a file's description box) and the extent of its data. Each opens the storage's
// "Worksheet" stream for reading, exclusively, and releases it before returning.
#pragma once
#include "base/types.h"
#include "host/storage/storage.h"
#include "io/io_types.h"

// The Creator, Date(s) and Comments texts of the description record go into `description` (the
// title is dropped; the other fields are left alone). 0, 1 when the file has no description
// record, or the failing result of the storage, the finder or the record.
host::HRESULT mReadWorksheetFileDescription(host::Storage* storage, CmDescriptionInfo& description);

// The extent record's highest column, rows, highest constant and highest matrix (the cell count
// is dropped). 0, 1 when the file has no extent record, or the failing result of the storage,
// the finder or the record.
host::HRESULT mReadWorksheetFileExtent(host::Storage* storage, INT4& lastColumn, INT4& rows,
                                       INT4& lastConstant, INT4& lastMatrix);

// The "Worksheet" stream of `storage` opened for reading with exclusive sharing into `stream`.
host::HRESULT mOpenWorksheetStreamForReading(host::Storage* storage, CmIStream& stream);
