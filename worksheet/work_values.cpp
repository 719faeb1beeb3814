#include "worksheet/work_values.h"

#include "worksheet/cell_commit.h"

#include <algorithm>
#include <new>

WorkValues::WorkValues(INT4 count, CellStore& store) {
    const INT4 n = std::max<INT4>(count, 1);
    const INT4 top = g_CellStoreState.top;
    if (store.base() != nullptr && n < mGetFreeCellCount() && mCommitCells(top, n)) {
        storeTop_ = top;
        storeEnd_ = top + n;
        g_CellStoreState.top = storeEnd_;
        data_ = reinterpret_cast<double*>(store.at(top + 1));
        return;
    }
    heap_.reset(new (std::nothrow) double[static_cast<std::size_t>(n)]);
    data_ = heap_.get();
}

WorkValues::~WorkValues() {
    // Given back only while it is still the top block: whatever was put above it stays.
    if (storeTop_ >= 0 && g_CellStoreState.top == storeEnd_)
        g_CellStoreState.top = storeTop_;
}
