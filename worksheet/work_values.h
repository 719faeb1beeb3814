// A scratch array of reals for the duration of one computation: a work area on top of the cell
// store where the store has room, a heap array otherwise. Neither is cleared: the caller writes
// every place it reads. The store's pages stay committed from one command to the next until the
// store is compacted, so a computation over millions of values does not pay for a fresh,
// zero-filled buffer of that size on each call.
#pragma once
#include "worksheet/cell_store.h"

#include <memory>

class WorkValues {
public:
    // Room for `count` reals (at least 1); data() is null when neither the store nor the heap
    // has it.
    WorkValues(INT4 count, CellStore& store);
    ~WorkValues();
    WorkValues(const WorkValues&) = delete;
    WorkValues& operator=(const WorkValues&) = delete;

    double* data() const { return data_; }
    // True when the values lie in the store.
    bool inStore() const { return storeTop_ >= 0; }

private:
    double* data_ = nullptr;
    std::unique_ptr<double[]> heap_;
    INT4 storeTop_ = -1; // the store top before the area was taken; -1 on the heap
    INT4 storeEnd_ = 0;  // the store top right after it was taken
};
