#include "graph/requests/request_words.h"

#include "host/vm/vm.h"
#include "services/ksx_message.h"
#include "services/user_break.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>

double mRequestReal(const INT4& index, const INT4& word, const CellStore& store) {
    return store.real(index + 1 + word);
}

INT4 mRequestWord(const INT4& index, const INT4& word, const CellStore& store) {
    const double v = store.real(index + 1 + word);
    if (!(std::fabs(v) < 2147483647.0))
        return 0;
    return static_cast<INT4>(v);
}

void mSetRequestWord(const INT4& index, const INT4& word, const double& value, CellStore& store) {
    store.setReal(index + 1 + word, value);
}

RequestStoragePause::RequestStoragePause() : errors_(mGetErrorCount()) {
    mSetErrorCount(0);
}

RequestStoragePause::~RequestStoragePause() {
    mSetErrorCount(errors_ + mGetErrorCount());
}

INT4 mReserveValueList(const INT4& n, CellStore& store) {
    INT4 list = 0;
    const RequestStoragePause pause;
    mAllocWorkArea(n, WORK_REAL, list);
    if (list <= 0)
        return 0;
    store.setReal(list, n);
    // a long list is written whole by its caller: its fresh pages are given memory in one call
    // rather than a fault a page
    if (n >= 4096)
        host::vm::prefault(store.at(list + 1), static_cast<std::size_t>(n) * sizeof(double));
    return list;
}

INT4 mStoreValueList(const INT4& n, const double* values, CellStore& store) {
    const INT4 list = mReserveValueList(n, store);
    if (list <= 0)
        return 0;
    for (INT4 k = 0; k < n; ++k)
        store.setReal(list + 1 + k, values[k]);
    mBreakPoint(n);
    return list;
}

INT4 mStoreRunningList(const double& first, CellStore& store) {
    INT4 list = 0;
    const RequestStoragePause pause;
    mAllocWorkArea(1, WORK_REAL, list);
    if (list <= 0)
        return 0;
    store.setReal(list, -1);
    store.setReal(list + 1, first);
    return list;
}

INT4 mReserveMaskedList(INT4 base, INT4 n, bool keep, CellStore& store) {
    INT4 list = 0;
    const RequestStoragePause pause;
    mAllocWorkArea(3 + (std::max(n, 0) + 63) / 64, WORK_REAL, list);
    if (list <= 0)
        return 0;
    store.setReal(list, -2);
    store.setReal(list + 1, base);
    store.setReal(list + 2, keep ? 1 : 0);
    return list;
}

RequestValues::RequestValues(INT4 list, const CellStore& store) : store_(&store), list_(list) {
    if (list <= 0)
        return;
    const double mark = store.real(list);
    if (mark == -1) {
        kind_ = Kind::Running;
        first_ = store.real(list + 1);
    } else if (mark == -2) {
        kind_ = Kind::Masked;
        list_ = static_cast<INT4>(store.real(list + 1));
        keep_ = store.real(list + 2) != 0;
        flags_ = list + 3;
    }
}

INT4 mStoreIntegerList(const INT4& n, const INT4* values, CellStore& store) {
    INT4 list = 0;
    const RequestStoragePause pause;
    mAllocWorkArea(n, WORK_INTEGER, list);
    if (list <= 0)
        return 0;
    store.setInteger(list, n);
    for (INT4 k = 0; k < n; ++k)
        store.setInteger(list + 1 + k, values[k]);
    return list;
}
