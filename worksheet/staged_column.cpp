#include "worksheet/staged_column.h"

#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_commit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The first step: 32 KB of cells.
constexpr INT4 kFirstStep = 4096;

} // namespace

StagedColumn::~StagedColumn() {
    release();
}

void StagedColumn::release() {
    // Given back only while they are still the top block: whatever was put above them stays.
    if (inStore_ && taken_ > 0 && g_CellStoreState.top == base_ + taken_)
        g_CellStoreState.top = base_;
    taken_ = 0;
}

bool StagedColumn::grow(INT4 cells) {
    if (g_CellStore.base() == nullptr)
        return false;
    const INT4 top = g_CellStoreState.top;
    if (taken_ == 0)
        base_ = top;
    else if (top != base_ + taken_)
        return false;
    // Doubling steps; near the end of the store's room, only what is asked for, so that the values
    // fit wherever the column itself would.
    const int64_t step = std::max<int64_t>({cells, kFirstStep, taken_});
    for (const int64_t n : {step, int64_t{cells}}) {
        if (top + n < kCellLimit && top + n <= g_CellStoreState.size &&
            mCommitCells(top, static_cast<CellIndex>(n))) {
            g_CellStoreState.top = static_cast<INT4>(top + n);
            taken_ += static_cast<INT4>(n);
            return true;
        }
    }
    return false;
}

void StagedColumn::leaveStore() {
    heap_.resize(static_cast<std::size_t>(count_));
    if (count_ > 0)
        g_CellStore.copyReals(base_ + 1, count_, heap_.data());
    release();
    inStore_ = false;
}

void StagedColumn::pushSlowly(double v) {
    if (inStore_ && !grow(1))
        leaveStore();
    if (inStore_) {
        g_CellStore.setReal(base_ + 1 + count_++, v);
        return;
    }
    heap_.push_back(v);
    ++count_;
}

void StagedColumn::appendRows(INT4 column, INT4 firstRow, INT4 count) {
    if (count <= 0)
        return;
    if (inStore_ && count_ + count > taken_ && !grow(count_ + count - taken_))
        leaveStore();
    double* to;
    if (inStore_) {
        to = reinterpret_cast<double*>(g_CellStore.at(base_ + 1 + count_));
    } else {
        heap_.resize(static_cast<std::size_t>(count_) + static_cast<std::size_t>(count));
        to = heap_.data() + count_;
    }
    if (!mGetNumericCells(column, firstRow, count, to))
        std::fill(to, to + count, kMissingValue);
    count_ += count;
}

void StagedColumn::cut(INT4 n) {
    if (n < 0 || n >= count_)
        return;
    count_ = n;
    if (!inStore_)
        heap_.resize(static_cast<std::size_t>(n));
}

bool StagedColumn::storeAsColumn(INT4 column) {
    // Cells with something above them cannot become the column's block: the values move out first.
    if (inStore_ && taken_ > 0 && g_CellStoreState.top != base_ + taken_)
        leaveStore();
    bool stored = false;
    if (inStore_ && taken_ > 0) {
        // The cells go back and come again as the column's new block, which starts at the top.
        g_CellStoreState.top = base_;
        taken_ = 0;
        if (mAllocateColumn(column, count_, 0, 0)) {
            const INT4 offset = mGetVarOffset(COLUMN_VARIABLE, column);
            if (count_ > 0 && offset != base_)
                std::memmove(g_CellStore.at(offset + 1), g_CellStore.at(base_ + 1),
                             static_cast<std::size_t>(count_) * 8);
            stored = true;
        }
    } else if (mAllocateColumn(column, count_, 0, 0)) {
        if (count_ > 0)
            g_CellStore.setReals(mGetVarOffset(COLUMN_VARIABLE, column) + 1, count_, heap_.data());
        stored = true;
    }
    std::vector<double>().swap(heap_);
    count_ = 0;
    inStore_ = false;
    return stored;
}
