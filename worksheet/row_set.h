// The row set: a set of row numbers kept as one bit per row in 32-bit words. Every worksheet
// holds one as its row mask. A set covers rows 1 to n; rows above n are always in it, so an empty
// set excludes nothing.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <vector>

class CmRowSet {
public:
    CmRowSet() = default;
    // n rows: every row in the set when `noneIn` is false, none when it is true.
    CmRowSet(INT4 n, bool noneIn) { reset(n, noneIn ? 0u : ~0u); }

    // Replaces the set by one of `count` rows; row i is in it when flag i is not 0: the integer
    // flags when kind is 1, the double flags otherwise.
    void mSetFromFlags(INT4 kind, const INT4* intFlags, const double* realFlags, INT4 count) {
        reset(count, 0u);
        for (INT4 i = 0; i < rowCount_; ++i)
            mSetRow(i + 1, kind == 1 ? intFlags[i] != 0 : realFlags[i] != 0.0);
    }
    void mSetFromFlags(const std::vector<INT4>& flags) {
        mSetFromFlags(1, flags.data(), nullptr, static_cast<INT4>(flags.size()));
    }
    // True when row r is above the rows the set covers or its bit is set; rows below 1 are not in it.
    bool mContains(INT4 r) const { return r > rowCount_ || (r >= 1 && bit(r - 1)); }
    // Sets or clears the bit of row r (1 to n; other rows are left alone).
    void mSetRow(INT4 r, bool in) {
        if (r < 1 || r > rowCount_)
            return;
        const std::size_t i = static_cast<std::size_t>(r - 1);
        const UINT4 m = 1u << (i % 32);
        words_[i / 32] = in ? words_[i / 32] | m : words_[i / 32] & ~m;
    }

    // The number of rows the set covers (0: it excludes nothing).
    INT4 mGetLength() const { return rowCount_; }
    // The bit of row index+1.
    bool mGetBits(INT4 index) const { return index >= 0 && index < rowCount_ && bit(index); }
    // Sets the bit of row index+1, lengthening the set (new rows excluded) as needed.
    void mSetBits(INT4 index, bool on) {
        if (index < 0)
            return;
        if (index >= rowCount_)
            grow(index + 1);
        mSetRow(index + 1, on);
    }
    // Frees the bits: every row is in the set again.
    void mClear() {
        words_.clear();
        rowCount_ = 0;
    }
    bool mIncludes(INT4 row) const { return mContains(row); }

private:
    bool bit(INT4 index) const {
        const std::size_t i = static_cast<std::size_t>(index);
        return ((words_[i / 32] >> (i % 32)) & 1u) != 0;
    }
    void reset(INT4 n, UINT4 fill) {
        rowCount_ = n > 0 ? n : 0;
        words_.assign(static_cast<std::size_t>(rowCount_ > 0 ? (rowCount_ - 1) / 32 + 1 : 1), fill);
    }
    // Covers rows up to n; the added rows are outside the set.
    void grow(INT4 n) {
        const INT4 old = rowCount_;
        words_.resize(static_cast<std::size_t>((n - 1) / 32 + 1), 0u);
        rowCount_ = n;
        for (INT4 r = old + 1; r <= n && (r - 1) % 32 != 0; ++r)
            mSetRow(r, false);
    }

    std::vector<UINT4> words_;
    INT4 rowCount_ = 0;
};
