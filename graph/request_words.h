// Word access to the records, graph records and value lists of a graph request in the cell
// store: word k of the thing at index x is cell x + 1 + k, integers stored as reals and read
// back by truncation toward zero.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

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
// The values of a value list read in place: value k (from 1) of a list as the store holds it, or
// of a running list (mStoreRunningList).
class RequestValues {
public:
    RequestValues(INT4 list, const CellStore& store);
    double operator()(INT4 k) const { return running_ ? first_ + (k - 1) : store_->real(list_ + k); }
    bool running() const { return running_; }

private:
    const CellStore* store_;
    INT4 list_;
    bool running_ = false;
    double first_ = 0; // the first value of a running list
};
// An integer list of the n entries on the work stack (count in the list's own slot); 0 when refused.
INT4 mStoreIntegerList(const INT4& n, const INT4* values, CellStore& store);
