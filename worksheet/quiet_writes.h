// Quiet writes: the turns of a macro's loop that show nothing write their numbers straight into
// stored constants and into the cells of numeric columns. What the ordinary stores tell of each
// write (the project manager's values, a variable's change mark and its column's data notice,
// the column's count of missing values) is told once per variable by `end`, with what the
// variable holds then, so that the worksheet ends as the ordinary stores would have left it.
//
// Nothing may allocate, move or erase a variable between the handing out of a cell and `end`:
// the cells are addresses in the variables' own buffers and in the cell store.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"
#include "worksheet/var_storage.h"

#include <cstddef>
#include <cstring>
#include <deque>

// A stored constant to write: `value` is its number; `written` tells `end` to store it.
struct CmQuietConstant {
    INT4 number = 0;
    double* value = nullptr;
    bool written = false;

    void set(double v) {
        *value = v;
        written = true;
    }
};

class CmQuietWrites;

// Rows 1 to `rows` of a numeric column, read and (when handed out for writing) written in place.
struct CmQuietColumn {
    CmQuietWrites* owner = nullptr;
    INT4 number = 0;
    std::byte* cells = nullptr; // row 1
    INT4 rows = 0;
    bool writable = false;
    INT4 missingChange = 0; // missing values written less those overwritten
    bool written = false;

    // Row `row` into `v`; false for a row that is not in the column.
    bool get(INT4 row, double& v) const {
        if (row < 1 || row > rows)
            return false;
        std::memcpy(&v, cells + (static_cast<std::size_t>(row) - 1) * sizeof(double), sizeof v);
        return true;
    }
    // Row `row` takes `v`, the column growing to it when it lies past the end; false, and nothing
    // written, when the ordinary store must write it: a row it cannot grow to here, or a value too
    // large for the data there or in its place (which leaves the column's count of missing values
    // to be counted again).
    bool set(INT4 row, double v);
};

class CmQuietWrites {
public:
    CmQuietWrites() = default;
    CmQuietWrites(const CmQuietWrites&) = delete;
    CmQuietWrites& operator=(const CmQuietWrites&) = delete;
    ~CmQuietWrites() { end(); }

    // The number a constant holds, to read; null when it holds none (text, empty, no constant).
    const double* constantValue(INT4 constant) const;
    // A constant to write; null unless it holds a number shown in the fixed style (one a store
    // set before), the only kind whose ordinary store gives it nothing but the new value.
    CmQuietConstant* constant(INT4 constant);
    // A column to write in place; null unless it is a numeric column with rows of the current
    // worksheet in the cell store, its count of missing values known and its changes noticed,
    // with nothing left above the store's settled blocks.
    CmQuietColumn* column(INT4 column);
    // A column to read in place; null unless it is a numeric column of the current worksheet in
    // the cell store.
    const CmQuietColumn* columnToRead(INT4 column);
    // Tells what was written, once per variable, and forgets the cells handed out.
    void end();
    // Whether a column grew (the end of the command then checks the store).
    bool grew() const { return grew_; }

private:
    friend struct CmQuietColumn;
    // Lengthens `column` to `rows` rows as the ordinary store of a row past its end does (new
    // rows missing), when the store has room for it; every column's cells are looked up again,
    // since the store may have moved them.
    bool grow(CmQuietColumn& column, INT4 rows);
    CmQuietColumn* find(INT4 column);
    std::deque<CmQuietConstant> constants_;
    std::deque<CmQuietColumn> columns_;
    bool grew_ = false;
};
