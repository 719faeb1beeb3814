#include "data/format/delimited_fields.h"

#include "command/data_window_calls.h"
#include "services/output_line.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cstring>

void mNextDelimitedField(std::string_view line, char delimiter, INT4& p, INT4& first, INT4& last) {
    const INT4 length = static_cast<INT4>(line.size());
    first = p + 1;
    INT4 q = first;
    while (q <= length && line[static_cast<std::size_t>(q - 1)] != delimiter)
        ++q;
    last = q - 1;
    p = q;
}

void mTrimField(std::string_view line, const INT4& mode, INT4& first, INT4& last) {
    if (last < first)
        return;
    INT4 m = mode;
    if (m < 1 || m > 3) {
        mPutInternalError("IOUTIL  ", "475800");
        m = 3;
    }
    const INT4 length = static_cast<INT4>(line.size());
    auto blank = [&](INT4 q) { return q < 1 || q > length || line[static_cast<std::size_t>(q - 1)] == ' '; };
    if (m != 2)
        while (first <= last && blank(first))
            ++first;
    if (m != 1)
        while (last >= first && blank(last))
            --last;
}

void mCopyCellRuns(CellStore& store, CellIndex sourceCell, INT4 sourceCells, CellIndex targetCell,
                   INT4 targetCells, INT4 rowCount) {
    const INT4 common = std::min(sourceCells, targetCells);
    // Rows are copied from the end when the target lies above the source, so that a wider copy
    // in place never overwrites a row it has still to read.
    const bool backwards = targetCell > sourceCell || (targetCell == sourceCell && targetCells > sourceCells);
    for (INT4 k = 0; k < rowCount; ++k) {
        const INT4 row = backwards ? rowCount - 1 - k : k;
        const CellIndex from = sourceCell + row * sourceCells;
        const CellIndex to = targetCell + row * targetCells;
        std::memmove(store.at(to), store.at(from), static_cast<std::size_t>(std::max(common, 0)) * 8);
        for (INT4 c = common; c < targetCells; ++c)
            std::memset(store.text(to + c), ' ', 8);
    }
}

bool mAllocReadColumns(const std::vector<ReadColumnSlot>& table) {
    for (const ReadColumnSlot& slot : table) {
        const bool ok =
            slot.text ? mAllocateAlphaColumn(slot.column, 1, 1) : mAllocateColumn(slot.column, 1, 0, 0);
        if (!ok)
            return false;
        mClearColumnChangeMark(slot.column);
    }
    return true;
}
