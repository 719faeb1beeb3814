// The new numbers of one column, gathered where the column's new block will go: in cells taken at
// the top of the cell store as the values come. Once complete they become the column's block
// where they lie, so a long column read from data lines (SET, INSERT) is never held twice.
//
// The cells are taken in steps that double, each committed as it is taken; nothing else may be
// put above them meanwhile. Should something be put there all the same, or the store have no room
// for the next step, the values go on in a heap array and are copied into the column at the end,
// which then needs the same room in the store that it always needed. The cells still taken go
// back when the object goes (unless something stands above them: then at the end of the command).
#pragma once
#include "worksheet/cell_store.h"

#include <vector>

class StagedColumn {
public:
    StagedColumn() = default;
    ~StagedColumn();
    StagedColumn(const StagedColumn&) = delete;
    StagedColumn& operator=(const StagedColumn&) = delete;

    INT4 size() const { return count_; }
    // Value i (from 0) of those gathered.
    double value(INT4 i) const {
        return inStore_ ? g_CellStore.real(base_ + 1 + i) : heap_[static_cast<std::size_t>(i)];
    }
    void push(double v) {
        if (inStore_ && count_ < taken_)
            g_CellStore.setReal(base_ + 1 + count_++, v);
        else
            pushSlowly(v);
    }
    // Appends rows firstRow .. firstRow+count-1 of numeric column `column` (rows that INSERT keeps).
    void appendRows(INT4 column, INT4 firstRow, INT4 count);
    // Keeps the first n values.
    void cut(INT4 n);
    // True while the values lie in the store.
    bool inStore() const { return inStore_; }
    // The store top before the first cell was taken (meaningful while inStore()).
    INT4 base() const { return base_; }

    // Makes the values the numbers of column `column`: a fresh block of size() rows, as
    // mAllocateColumn(column, size(), 0, 0) gives it. False, with the allocator's message and the
    // column as it was, when the worksheet has no room. The object holds nothing afterwards.
    bool storeAsColumn(INT4 column);

private:
    void pushSlowly(double v);
    // Takes at least `cells` more cells above those taken; false when the store cannot.
    bool grow(INT4 cells);
    // Moves the values to the heap and gives the cells back.
    void leaveStore();
    void release();

    CellIndex base_ = 0; // the values are at cells base_ + 1 ...
    INT4 taken_ = 0;     // cells taken above base_
    INT4 count_ = 0;
    bool inStore_ = true;
    std::vector<double> heap_;
};
