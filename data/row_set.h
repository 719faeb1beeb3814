// The row set of a worksheet (its row mask): the rows that statistics use. A set whose length is
// above 0 is active; rows beyond its length count as included.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <vector>

class CmRowSet {
public:
    // The active length: the number of rows the set covers (0: inactive).
    INT4 mGetLength() const { return static_cast<INT4>(bits_.size()); }
    // The bit of row index+1.
    bool mGetBits(INT4 index) const {
        return index >= 0 && index < mGetLength() && bits_[static_cast<std::size_t>(index)];
    }
    // Sets the bit of row index+1, lengthening the set (new rows excluded) as needed.
    void mSetBits(INT4 index, bool on) {
        if (index < 0)
            return;
        if (index >= mGetLength())
            bits_.resize(static_cast<std::size_t>(index) + 1, false);
        bits_[static_cast<std::size_t>(index)] = on;
    }
    void mClear() { bits_.clear(); }
    // True when row `row` (from 1) counts: beyond the set, or its bit set.
    bool mIncludes(INT4 row) const { return row > mGetLength() || mGetBits(row - 1); }

private:
    std::vector<bool> bits_;
};
