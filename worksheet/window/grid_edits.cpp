#include "worksheet/window/grid_edits.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "base/printf_format.h"
#include "messages/message_ids.h"
#include "worksheet/access.h"
#include "worksheet/data_window_access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <vector>

namespace {

constexpr INT4 kTextCellSize = 81; // 80 characters and the terminator

bool noWorksheet(std::string& message) {
    if (mGetCurrentWorksheet() != nullptr)
        return false;
    message = CmString(STR_GRID_NO_WORKSHEET).str();
    return true;
}

void columnChanged(INT4 column) {
    mDataWindowAfterChange(column);
    mMarkDataWindowColumn(column);
}

std::string textCell(INT4 column, INT4 row) {
    char buffer[kTextCellSize] = {};
    mGetAlphaCell(column, row, 0, buffer, kTextCellSize);
    return buffer;
}

// Opens `count` empty cells at `row` of one column; a column that ends above `row` is left alone.
bool insertInColumn(INT4 column, INT4 row, INT4 count) {
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    if (row > rows || count <= 0)
        return true;
    if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) {
        std::vector<std::string> below;
        below.reserve(static_cast<std::size_t>(rows - row + 1));
        for (INT4 r = row; r <= rows; ++r)
            below.push_back(textCell(column, r));
        // The new rows come blank; the texts below are written again further down.
        if (!mResizeAlphaCol(column, rows + count, -1))
            return false;
        for (INT4 r = row; r < row + count; ++r)
            if (!mSetAlphaCell(column, r, ""))
                return false;
        for (std::size_t k = 0; k < below.size(); ++k)
            if (!mSetAlphaCell(column, row + count + static_cast<INT4>(k), below[k].c_str()))
                return false;
    } else {
        std::vector<double> cells(static_cast<std::size_t>(count), kMissingValue);
        cells.reserve(static_cast<std::size_t>(rows - row + 1 + count));
        for (INT4 r = row; r <= rows; ++r)
            cells.push_back(mGetNumericCell(column, r));
        if (!mSetNumericCells(column, row, static_cast<INT4>(cells.size()), cells.data()))
            return false;
    }
    columnChanged(column);
    return true;
}

bool insertInColumns(const std::vector<INT4>& columns, INT4 row, INT4 count, std::string& message) {
    // The room is checked before any column changes, so that a refusal leaves the worksheet whole.
    int64_t cells = 0;
    for (INT4 column : columns)
        if (mGetRCRowCt(COLUMN_VARIABLE, column) >= row)
            cells += int64_t{mGetRCRowCt(COLUMN_VARIABLE, column) + count} *
                     std::max<INT4>(mGetRCCellsPerRow(COLUMN_VARIABLE, column), 1);
    if (!mGetWorkBook().mFitsInMemory(cells * 8)) {
        message = CmString(STR_GRID_NO_ROOM_FOR_CELLS).str();
        return false;
    }
    for (INT4 column : columns)
        if (!insertInColumn(column, row, count)) {
            message = CmString(STR_GRID_NO_ROOM_FOR_CELLS).str();
            return false;
        }
    return true;
}

} // namespace

bool mInsertGridCells(INT4 firstColumn, INT4 lastColumn, INT4 row, INT4 count, std::string& message) {
    if (noWorksheet(message))
        return false;
    firstColumn = std::max<INT4>(firstColumn, 1);
    lastColumn = std::min<INT4>(lastColumn, kColumnLimit);
    if (row < 1 || count < 1 || firstColumn > lastColumn)
        return true;
    std::vector<INT4> columns;
    for (INT4 column = firstColumn; column <= lastColumn; ++column)
        columns.push_back(column);
    return insertInColumns(columns, row, count, message);
}

bool mInsertGridRows(INT4 row, INT4 count, std::string& message) {
    if (noWorksheet(message))
        return false;
    if (row < 1 || count < 1)
        return true;
    std::vector<INT4> columns;
    const INT4 last = mGetRCLastInUse(COLUMN_VARIABLE);
    for (INT4 column = 1; column <= last; ++column)
        if (mGetRCRowCt(COLUMN_VARIABLE, column) >= row)
            columns.push_back(column);
    return insertInColumns(columns, row, count, message);
}

bool mInsertGridColumns(INT4 column, INT4 count, std::string& message) {
    if (noWorksheet(message))
        return false;
    if (column < 1 || column > kColumnLimit || count < 1)
        return true;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    worksheet->mUpdateUsedRange();
    const INT4 last =
        std::max(worksheet->mGetLastInUse(COLUMN_VARIABLE), worksheet->mGetLastFormattedColumn());
    // Nothing at or after the column: the empty columns are there already.
    if (last < column)
        return true;
    if (last + count > kColumnLimit) {
        message = zul::formatPrintf(CmString(STR_GRID_NO_ROOM_FOR_COLUMNS).str(), {std::to_string(count)});
        return false;
    }
    mInsertVarsAfter(COLUMN_VARIABLE, column - 1, count);
    for (INT4 c = column; c <= last + count; ++c)
        columnChanged(c);
    mRedrawDataWindow();
    return true;
}

bool mMoveGridColumns(INT4 first, INT4 last, INT4 before, std::string& message, INT4* movedTo) {
    if (noWorksheet(message))
        return false;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    worksheet->mUpdateUsedRange();
    const INT4 inUse =
        std::max(worksheet->mGetLastInUse(COLUMN_VARIABLE), worksheet->mGetLastFormattedColumn());
    first = std::max<INT4>(first, 1);
    last = std::min<INT4>(last, kColumnLimit);
    if (movedTo != nullptr)
        *movedTo = first;
    if (first > last)
        return true;
    // Past the last column in use: the columns go after it.
    before = std::min(before, std::max(inUse, last) + 1);
    if (before >= first && before <= last + 1) {
        if (before == first || before == last + 1)
            return true; // already there
        message = CmString(STR_GRID_BAD_MOVE).str();
        return false;
    }
    const INT4 count = last - first + 1;
    std::vector<INT4> sources, targets;
    for (INT4 k = 0; k < count; ++k) {
        sources.push_back(first + k);
        // Targets are numbers after the move: moving down, the columns between close up first.
        targets.push_back(before < first ? before + k : before - count + k);
    }
    mMoveColumns(COLUMN_VARIABLE, sources.data(), targets.data(), count);
    if (movedTo != nullptr)
        *movedTo = targets.front();
    const INT4 low = std::min(first, before), high = std::max(last, before);
    for (INT4 c = low; c <= std::min<INT4>(high, kColumnLimit); ++c)
        columnChanged(c);
    mRedrawDataWindow();
    return true;
}

bool mClearGridCells(const CmCellBlock& block, std::string& message) {
    if (noWorksheet(message))
        return false;
    const INT4 left = std::max<INT4>(block.firstColumn, 1),
               right = std::min<INT4>(block.lastColumn, kColumnLimit);
    for (INT4 column = left; column <= right; ++column) {
        const INT4 bottom = std::min(block.lastRow, mGetRCRowCt(COLUMN_VARIABLE, column));
        const INT4 top = std::max<INT4>(block.firstRow, 1);
        if (bottom < top)
            continue;
        bool stored = true;
        if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) {
            for (INT4 r = top; r <= bottom && stored; ++r)
                stored = mSetAlphaCell(column, r, "");
        } else {
            const std::vector<double> missing(static_cast<std::size_t>(bottom - top + 1), kMissingValue);
            stored = mSetNumericCells(column, top, bottom - top + 1, missing.data());
        }
        if (!stored) {
            message = CmString(STR_GRID_NO_ROOM_FOR_CELLS).str();
            return false;
        }
        columnChanged(column);
    }
    return true;
}
