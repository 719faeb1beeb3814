// Word access to the records, graph records and value lists of a graph request in the cell
// store: word k of the thing at index x is cell x + 1 + k, integers stored as reals and read
// back by truncation toward zero.
#pragma once
#include "base/types.h"

class CellStore;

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
// An integer list of the n entries on the work stack (count in the list's own slot); 0 when refused.
INT4 mStoreIntegerList(const INT4& n, const INT4* values, CellStore& store);
