// The frame of a 1-2-3 family worksheet file (1-2-3 WKS, Quattro Pro WQ1): the BOF record of the
// format's version, its range record filled in once the cells are written, the cell records and
// the EOF record, built in memory and put in place of the file in one step.
#pragma once
#include "io/excel/sheet_limits.h"
#include "io/io_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kio {

struct WksFamilySheet {
    uint16_t version = 0; // the BOF record's version word
    SheetLimits limits;   // the format's column and row limits
    // The range record holds the lowest column and row written as well as the highest; otherwise
    // its low corner stays 0.
    bool lowCorner = false;
    // Appends the record of a cell within the limits; false when its kind is not written.
    std::function<bool(std::string& out, const _DATATYPE& cell)> writeCell;
};

// Writes the sheet of the cells the write callback gives to `path`: 0, or the error code of the
// callback or of the file.
INT2 writeWksFamilySheet(const char* path, EFILE_WRITE_FN write, INT4 user, WksFamilySheet sheet);

} // namespace kio
