// Word access to the records, graph records and value lists of a graph request in the cell
// store: word k of the thing at index x is cell x + 1 + k, integers stored as reals and read
// back by truncation toward zero.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <cstdint>

double mRequestReal(const INT4& index, const INT4& word, const CellStore& store);
INT4 mRequestWord(const INT4& index, const INT4& word, const CellStore& store);
void mSetRequestWord(const INT4& index, const INT4& word, const double& value, CellStore& store);
// While it lives, an error that an earlier step of the command counted does not make the work
// stack refuse the request's storage: a command that reported a user error for one column still
// draws the graphs of the others. Errors counted meanwhile are added to the earlier ones.
class RequestStoragePause {
public:
    RequestStoragePause();
    ~RequestStoragePause();
    RequestStoragePause(const RequestStoragePause&) = delete;
    RequestStoragePause& operator=(const RequestStoragePause&) = delete;

private:
    INT4 errors_;
};

// A copy of values(0..n-1) as a value list on the work stack (count in the list's own cell);
// 0 when the store refuses.
INT4 mStoreValueList(const INT4& n, const double* values, CellStore& store);
// A value list of n cells on the work stack (count in the list's own cell) whose values the
// caller writes in place; 0 when the store refuses.
INT4 mReserveValueList(const INT4& n, CellStore& store);
// A value list of the values first, first + 1, first + 2, ... (a chart's point numbers), which
// take no room: its own cell holds -1 and its one value cell `first`. Read its values through
// RequestValues; 0 when the store refuses.
INT4 mStoreRunningList(const double& first, CellStore& store);
// A value list that reads the values of the value list `base` at the n points whose flag
// (`flagged(k)`, k from 0) is `keep`, and absent values at the others (a control chart's passed
// and failed points on its data line), which take a bit a point: its own cell holds -2, then
// `base`, `keep` and the flags 64 a cell. Read its values through RequestValues; 0 when the
// store refuses.
template <class Flagged>
INT4 mStoreMaskedList(INT4 base, INT4 n, bool keep, const Flagged& flagged, CellStore& store);
// The values of a value list read in place: value k (from 1) of a list as the store holds it, of
// a running list (mStoreRunningList) or of a masked list (mStoreMaskedList).
class RequestValues {
public:
    RequestValues(INT4 list, const CellStore& store);
    double operator()(INT4 k) const {
        switch (kind_) {
        case Kind::Running:
            return first_ + (k - 1);
        case Kind::Masked: {
            const auto bit = static_cast<std::uint64_t>(k - 1);
            const bool flagged =
                ((store_->bits(flags_ + static_cast<INT4>(bit / 64)) >> (bit % 64)) & 1u) != 0;
            return flagged == keep_ ? store_->real(list_ + k) : kMissingValue;
        }
        default:
            return store_->real(list_ + k);
        }
    }
    bool running() const { return kind_ == Kind::Running; }

private:
    enum class Kind { Plain, Running, Masked };
    const CellStore* store_;
    INT4 list_; // the list, or a masked list's base
    Kind kind_ = Kind::Plain;
    double first_ = 0; // the first value of a running list
    INT4 flags_ = 0;   // the first cell of a masked list's flags
    bool keep_ = false;
};
INT4 mReserveMaskedList(INT4 base, INT4 n, bool keep, CellStore& store);
template <class Flagged>
INT4 mStoreMaskedList(INT4 base, INT4 n, bool keep, const Flagged& flagged, CellStore& store) {
    const INT4 list = mReserveMaskedList(base, n, keep, store);
    if (list <= 0)
        return 0;
    std::uint64_t word = 0;
    INT4 cell = list + 3;
    for (INT4 k = 0; k < n; ++k) {
        if (flagged(k))
            word |= std::uint64_t{1} << (k % 64);
        if (k % 64 == 63 || k + 1 == n) {
            store.setBits(cell++, word);
            word = 0;
        }
    }
    return list;
}
// An integer list of the n entries on the work stack (count in the list's own slot); 0 when refused.
INT4 mStoreIntegerList(const INT4& n, const INT4* values, CellStore& store);
