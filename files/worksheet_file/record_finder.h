// Finding one record in a worksheet stream without reading the worksheet: the record finder
// walks the records from the stream's position, skipping the others by their frames, and stops
// at the first record of the wanted type (and, for variable records, the wanted number).
#pragma once
#include "base/istream.h"
#include "base/types.h"
#include "host/storage/storage.h"

class CmWorksheetRecordFinder {
public:
    // From the current position: 0 when found (the stream is then at the record's first byte), 1
    // when the stream ends first, or the failure of skipping a damaged record. A number of 0 or
    // less takes any record of the type; otherwise the record's first body word (a variable's
    // number) must equal it. Stream failures throw the stream exceptions.
    host::HRESULT mFind(CmIStream* stream, INT4 type, INT4 number);
};
