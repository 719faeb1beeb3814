#include "worksheet/var_storage.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "worksheet/cell_commit.h"
#include "worksheet/display_format.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void storageInternalError(const char* label) {
    mPutInternalError("BOOK    ", label);
}

void queueStorageMessage(INT4 id) {
    mQueueMessage(id, ERROR_MSG);
}

CmVariable* storedVariable(INT4 kind, INT4 number) {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mFindVariable(number, kind) : nullptr;
}

// The command changes a variable of the worksheet: unless it is one of its temporary columns,
// the user's break no longer stops it (services/user_break.h).
void noteVariableStoring(INT4 kind, INT4 number) {
    if (mIsStoring() || !mBreakCatcherActive())
        return;
    const CmVariable* variable = storedVariable(kind, number);
    if (variable != nullptr && !variable->mIsTemporary())
        mBeginStoring();
}

CmVariable* getVariable(INT4 kind, INT4 number) {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetVariable(number, kind) : nullptr;
}

INT4 cellsPerRowOfWidth(INT4 width) {
    return width > 0 ? (width - 1) / 8 + 1 : 1;
}

// True when `cells` new cells fit above the top and their memory is committed; otherwise
// queues message 96, 29 or 114 and changes nothing.
bool roomAtTop(int64_t cells) {
    const int64_t top = g_CellStoreState.top;
    if (top + cells >= kCellLimit) {
        queueStorageMessage(MSG_WORKSHEET_TOO_LARGE);
        return false;
    }
    if (top + cells > g_CellStoreState.size) {
        queueStorageMessage(MSG_NO_STORAGE_SPACE);
        return false;
    }
    if (cells > 0 && !mCommitCells(g_CellStoreState.top, static_cast<CellIndex>(cells))) {
        queueStorageMessage(MSG_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

// Gives the descriptor a new block of `cells` cells at the top (room checked before).
void takeTopBlock(CmVariableData& data, INT4 cells, INT4 cols) {
    data.mSetOffset(g_CellStoreState.top);
    data.mSetColCt(cols);
    data.mSetCellCt(cells);
    g_CellStoreState.top += cells;
}

void raiseLargestRowCount(INT4 rows) {
    g_EngineConstants.largestRowCount = std::max(g_EngineConstants.largestRowCount, rows);
}

// Text width 0 makes a text column numeric again: its value orders go and its display class
// becomes fixed unless it is exponential or date/time.
void makeNumeric(CmVariable& variable) {
    CmVariableData& data = variable.cmVarData;
    const bool wasText = data.mGetTextWidth() > 0;
    data.mSetTextWidth(0);
    if (!wasText || variable.cmVarId.mGeteVariable() != COLUMN_VARIABLE)
        return;
    data.mClearOrders(false);
    const INT4 displayClass = variable.mGetFormat() != nullptr ? variable.mGetFormatClass() : CLASS_NONE;
    if (displayClass != CLASS_EXPONENTIAL && displayClass != CLASS_DATETIME)
        variable.mSetFormatKind(CLASS_FIXED);
}

// How a numeric request of `cells` cells is met.
enum class Grant { Refused, Keep, GrowAtTop, New };

// With the fresh-block switch 0 the present block is kept when it holds the cells, and a block
// that ends at the store top grows in place (so that lengthening the last block, as appending
// row by row does, copies nothing). Otherwise a new block comes from the top.
Grant grantBlock(const CmVariableData& data, int64_t cells, INT4 fresh) {
    const INT4 offset = data.mGetStoreOffset();
    const INT4 size = data.mGetSize();
    if (fresh == 0 && size >= cells)
        return Grant::Keep;
    if (fresh == 0 && offset != 0 && int64_t{offset} + size == g_CellStoreState.top)
        return roomAtTop(cells - size) ? Grant::GrowAtTop : Grant::Refused;
    return roomAtTop(cells) ? Grant::New : Grant::Refused;
}

// Steps shared by column and matrix allocation once the request is granted.
void allocateNumericBlock(CmVariable& variable, Grant grant, INT4 cells, INT4 cols, INT4 rows, INT4 fresh) {
    CmVariableData& data = variable.cmVarData;
    const INT4 kind = variable.cmVarId.mGeteVariable();
    const INT4 number = variable.cmVarId.mGetNumber();
    const INT4 grown = cells - data.mGetSize();
    mReleaseVarStorage(kind, number, cells, fresh, 1);
    data.mSetMissingCt(-1);
    makeNumeric(variable);
    raiseLargestRowCount(rows);
    if (grant == Grant::New) {
        takeTopBlock(data, cells, cols);
    } else {
        if (grant == Grant::GrowAtTop) {
            if (g_CellStoreState.mark == g_CellStoreState.top)
                g_CellStoreState.mark += grown;
            g_CellStoreState.top += grown;
        }
        data.mSetColCt(cols);
        data.mSetCellCt(cells);
    }
    if (cells == 0)
        data.mSetOffset(0);
}

} // namespace

VarStorage mGetVarStorage(INT4 kind, INT4 number) {
    VarStorage s;
    const CmVariable* variable = storedVariable(kind, number);
    if (variable == nullptr)
        return s;
    const CmVariableData& data = variable->cmVarData;
    s.offset = data.mGetStoreOffset();
    data.mGetCounts(s.cells, s.cols, s.width, s.missing);
    return s;
}

INT4 mGetCellsPerRow(const INT4& kind, const INT4& number) {
    if (kind == CONSTANT_VARIABLE || kind == MATRIX_VARIABLE)
        return 1;
    if (kind != COLUMN_VARIABLE)
        return 0;
    return cellsPerRowOfWidth(mGetVarStorage(kind, number).width);
}

void mCellsForChars(const INT4& n, INT4& cells, INT4& remainder) {
    cells = (n - 1) / 8 + 1;
    remainder = (n - 1) % 8;
}

INT4 mElementIndex(const INT4& offset, const INT4& rows, const INT4& row, const INT4& col) {
    return offset + row + rows * (col - 1);
}

void mReleaseVarStorage(const INT4& kind, const INT4& number, const INT4& newCells, const INT4&,
                        const INT4& mode) {
    CellStoreState& state = g_CellStoreState;
    if (kind == kMacroAreaKind) {
        if (mode == 1 && number >= 1 && number <= MacroAreaTable::kMaxAreas && g_MacroAreas.size[number] != 0)
            storageInternalError("405900");
        if (state.mark == state.top)
            state.mark += newCells;
        return;
    }
    if (mGetVarStorage(kind, number).offset == 0 && state.mark == state.top)
        state.mark += newCells;
}

void mAllocColumnStorage(const INT4& rows, const INT4& column, const INT4& flags, const INT4& fresh,
                         CellStore&) {
    if (rows < 0) {
        queueStorageMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    if (column < 1 || column > kMaxColumns)
        storageInternalError("011200");
    if (mGetSevereErrorCount() > 0)
        return;
    CmVariable* variable = getVariable(COLUMN_VARIABLE, column);
    if (variable == nullptr)
        return;
    noteVariableStoring(COLUMN_VARIABLE, column);
    const Grant grant = grantBlock(variable->cmVarData, rows, fresh);
    if (grant == Grant::Refused)
        return;
    const bool hadCells = variable->cmVarData.mGetSize() > 0;
    // The reset comes only now, so that a refused request leaves the column as it was.
    if ((flags & ALLOC_KEEP_FORMAT) == 0)
        variable->mReset();
    allocateNumericBlock(*variable, grant, rows, 1, rows, fresh);
    if (rows > 0 || hadCells)
        mNoteVarChanged(COLUMN_VARIABLE, column);
    if (rows > 0 && (flags & ALLOC_NO_NOTICE) == 0)
        g_pCurrentWorksheet->mNoteColumnDataChanged(column);
}

bool mMakeColumnStorage(INT4 rows, INT4 column, INT4 flags, INT4 fresh) {
    const INT4 severe = mGetSevereErrorCount();
    mAllocColumnStorage(rows, column, flags, fresh, g_CellStore);
    const CmVariable* variable =
        mGetSevereErrorCount() == severe ? getVariable(COLUMN_VARIABLE, column) : nullptr;
    return variable != nullptr && variable->cmVarData.mGetRowCt() == rows;
}

void mAllocMatrixStorage(const INT4& rows, const INT4& cols, const INT4& matrix, const INT4& reserved,
                         const INT4& fresh, CellStore&) {
    if (reserved != 0)
        storageInternalError("020900");
    if (mGetErrorCount() > 0)
        return;
    const int64_t cells = int64_t{rows} * cols;
    if (cells >= kCellLimit) {
        storageInternalError("021100");
        return;
    }
    if ((rows <= 0 || cols <= 0) && !(rows == 0 && cols == 0)) {
        storageInternalError("021200");
        return;
    }
    noteVariableStoring(MATRIX_VARIABLE, matrix);
    if (matrix < 1 || matrix > kMaxMatrices) {
        storageInternalError("021300");
        return;
    }
    CmVariable* variable = getVariable(MATRIX_VARIABLE, matrix);
    if (variable == nullptr)
        return;
    const Grant grant = grantBlock(variable->cmVarData, cells, fresh);
    if (grant == Grant::Refused)
        return;
    const bool hadCells = variable->cmVarData.mGetSize() > 0;
    allocateNumericBlock(*variable, grant, static_cast<INT4>(cells), cols, rows, fresh);
    if (cells > 0 || hadCells)
        mNoteVarChanged(MATRIX_VARIABLE, matrix);
}

void mAllocTextColumnStorage(const INT4& rows, const INT4& width, const INT4& column, CellStore&) {
    if (column < 1 || column > kMaxColumns) {
        storageInternalError("178000");
        return;
    }
    if (rows < 0 || width < 1 || width > 80) {
        storageInternalError("178100");
        return;
    }
    const int64_t cells = int64_t{rows} * cellsPerRowOfWidth(width);
    CmVariable* variable = getVariable(COLUMN_VARIABLE, column);
    if (variable == nullptr || (rows > 0 && !roomAtTop(cells)))
        return;
    noteVariableStoring(COLUMN_VARIABLE, column);
    CmVariableData& data = variable->cmVarData;
    const bool hadCells = data.mGetSize() > 0;
    mReleaseVarStorage(COLUMN_VARIABLE, column, static_cast<INT4>(cells), 1, 1);
    data.mSetMissingCt(-1);
    if (rows == 0) {
        data.mSetTextWidth(0);
        data.mSetOffset(0);
        data.mSetColCt(0);
        data.mSetCellCt(0);
        if (hadCells)
            mNoteVarChanged(COLUMN_VARIABLE, column);
        return;
    }
    data.mSetTextWidth(width);
    variable->mSetFormatKind(CLASS_TEXT);
    takeTopBlock(data, static_cast<INT4>(cells), 1);
    mNoteVarChanged(COLUMN_VARIABLE, column);
}

void mPlaceColumnStorage(const INT4& rows, const INT4& column, const INT4& location) {
    if (rows < 0) {
        queueStorageMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    if (column < 1 || column > kMaxColumns) {
        storageInternalError("065000");
        return;
    }
    if (location != 0 && location < kGuardCells) {
        storageInternalError("065100");
        return;
    }
    CmVariable* variable = getVariable(COLUMN_VARIABLE, column);
    if (variable == nullptr)
        return;
    noteVariableStoring(COLUMN_VARIABLE, column);
    CmVariableData& data = variable->cmVarData;
    const int64_t cells64 = int64_t{rows} * cellsPerRowOfWidth(data.mGetTextWidth());
    if (cells64 >= kCellLimit) {
        queueStorageMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    const INT4 cells = static_cast<INT4>(cells64);
    const INT4 present = data.mGetStoreOffset();
    const bool hadCells = data.mGetSize() > 0;
    const INT4 offset = rows == 0 ? 0 : location != 0 ? location : present;
    if (present == 0) {
        if (offset == 0 && rows > 0) {
            storageInternalError("065869");
            return;
        }
        if (offset != 0 && offset < g_CellStoreState.mark) {
            storageInternalError("065874");
            return;
        }
        if (offset != 0 && offset == g_CellStoreState.mark)
            g_CellStoreState.mark += cells;
    }
    data.mSetOffset(cells == 0 ? 0 : offset);
    data.mSetColCt(1);
    data.mSetCellCt(cells);
    g_CellStoreState.top =
        static_cast<INT4>(std::max<int64_t>(g_CellStoreState.top, int64_t{offset} + cells));
    if (data.mGetTextWidth() <= 0)
        data.mSetMissingCt(-1);
    if (rows > 0 || hadCells)
        mNoteVarChanged(COLUMN_VARIABLE, column);
}

namespace {

// Drops the data of a variable that has an object; false for a kind without storage.
bool dropData(CmVariable& variable, INT4 kind, INT4 number) {
    CellStore& store = g_CellStore;
    switch (kind) {
    case CONSTANT_VARIABLE:
        variable.cmVarData.mSetEmptyConstant();
        mNoteVarChanged(kind, number);
        return true;
    case COLUMN_VARIABLE:
        mAllocColumnStorage(0, number, 0, 0, store);
        return true;
    case MATRIX_VARIABLE:
        mAllocMatrixStorage(0, 0, number, 0, 0, store);
        return true;
    default:
        return false;
    }
}

} // namespace

void mDropVariable(const INT4& kind, const INT4& number) {
    CmVariable* variable = storedVariable(kind, number);
    if (variable == nullptr)
        return;
    noteVariableStoring(kind, number);
    if (!variable->mGetName(true).IsEmpty()) {
        variable->mSetNameUnchecked(CmString());
        mNoteVarChanged(kind, number);
    }
    if (!dropData(*variable, kind, number)) {
        storageInternalError("356900");
        return;
    }
    if (!variable->mIsTemporary())
        g_pCurrentWorksheet->mDeleteVariable(kind, number);
}

void mDropVariableData(const INT4& kind, const INT4& number) {
    noteVariableStoring(kind, number);
    CmVariable* variable = storedVariable(kind, number);
    if (variable != nullptr && !dropData(*variable, kind, number))
        storageInternalError("361000");
}

void mInsertRowsInPlace(const INT4* columns, const INT4& count, const INT4& row, const INT4& rows,
                        CellStore& store) {
    if (int64_t{count} * rows > g_CellStoreState.size)
        storageInternalError("196900");
    if (mGetErrorCount() > 0)
        return;
    if (row < 0 || rows < 0 || count < 0 || (count > 0 && columns == nullptr)) {
        storageInternalError("197200");
        return;
    }
    for (INT4 i = 0; i < count; ++i)
        noteVariableStoring(COLUMN_VARIABLE, columns[i]);
    struct Listed {
        INT4 column, offset, perRow, insertAt;
    };
    std::vector<Listed> listed;
    int64_t total = 0;
    for (INT4 i = 0; i < count; ++i) {
        const INT4 column = columns[i];
        if (column < 1 || column > kMaxColumns) {
            storageInternalError("197600");
            return;
        }
        const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
        const INT4 perRow = cellsPerRowOfWidth(s.width);
        const INT4 rowCount = s.offset == 0 ? 0 : s.cells / perRow;
        const bool listedTwice =
            std::any_of(listed.begin(), listed.end(), [column](const auto& l) { return l.column == column; });
        if (rowCount == 0 || rowCount < row || listedTwice) {
            storageInternalError("197600");
            return;
        }
        listed.push_back({column, s.offset, perRow, s.offset + row * perRow + 1});
        total += int64_t{rows} * perRow;
    }
    if (listed.empty() || total == 0)
        return;
    if (!roomAtTop(total))
        return;
    // The shift of old cell x is k times the cells per row of every listed column whose insertion
    // point lies at or below x. Cells move region by region from the highest down; every block
    // whose first cell lies in a region moves with it.
    std::sort(listed.begin(), listed.end(),
              [](const Listed& a, const Listed& b) { return a.insertAt < b.insertAt; });
    std::vector<int64_t> shiftFrom(listed.size()); // shift of the region starting at listed[i]
    int64_t shift = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        shift += int64_t{rows} * listed[i].perRow;
        shiftFrom[i] = shift;
    }
    const auto shiftOf = [&](int64_t cell, INT4 except) {
        int64_t s = 0;
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i].insertAt <= cell && listed[i].column != except)
                s += int64_t{rows} * listed[i].perRow;
        return s;
    };
    // New offsets, computed from the old layout before anything moves.
    struct Moved {
        CmVariableData* data;
        INT4 offset;
    };
    std::vector<Moved> moved;
    for (INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        const INT4 limit = kind == COLUMN_VARIABLE ? kMaxColumns : kMaxMatrices;
        for (INT4 n = 1; n <= limit; ++n) {
            CmVariable* variable = storedVariable(kind, n);
            if (variable == nullptr || variable->cmVarData.mGetStoreOffset() == 0)
                continue;
            const INT4 offset = variable->cmVarData.mGetStoreOffset();
            const INT4 self = kind == COLUMN_VARIABLE ? n : 0;
            const int64_t by = shiftOf(int64_t{offset} + 1, self);
            if (by != 0)
                moved.push_back({&variable->cmVarData, static_cast<INT4>(offset + by)});
        }
    }
    std::vector<INT4> macroOffsets;
    for (INT4 a = 1; a <= MacroAreaTable::kMaxAreas; ++a) {
        const INT4 slot = g_MacroAreas.offset[a];
        const int64_t by = g_MacroAreas.size[a] != 0 ? shiftOf(int64_t{slot / 2} + 1, 0) : 0;
        macroOffsets.push_back(static_cast<INT4>(slot + 2 * by));
    }
    int64_t end = int64_t{g_CellStoreState.top} + 1;
    for (size_t i = listed.size(); i-- > 0;) {
        const int64_t from = listed[i].insertAt;
        if (from > end) {
            storageInternalError("201500");
            return;
        }
        if (end > from)
            std::memmove(store.at(static_cast<CellIndex>(from + shiftFrom[i])),
                         store.at(static_cast<CellIndex>(from)), static_cast<size_t>(end - from) * 8);
        end = from;
    }
    for (const Moved& m : moved)
        m.data->mSetOffset(m.offset);
    for (INT4 a = 1; a <= MacroAreaTable::kMaxAreas; ++a)
        g_MacroAreas.offset[a] = macroOffsets[static_cast<size_t>(a) - 1];
    for (const Listed& l : listed) {
        CmVariableData& data = storedVariable(COLUMN_VARIABLE, l.column)->cmVarData;
        data.mSetCellCt(data.mGetSize() + rows * l.perRow);
        mNoteVarChanged(COLUMN_VARIABLE, l.column);
    }
    g_CellStoreState.top += static_cast<INT4>(total);
}

void mDeleteRowsInPlace(const INT4& column, const INT4& row, const INT4& rows, CellStore& store) {
    noteVariableStoring(COLUMN_VARIABLE, column);
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    const INT4 perRow = cellsPerRowOfWidth(s.width);
    const INT4 rowCount = s.offset == 0 ? 0 : s.cells / perRow;
    if (row < 0 || row > rowCount || rows < 0) {
        storageInternalError("208200");
        return;
    }
    const int64_t firstKept = int64_t{row} + rows + 1;
    if (firstKept > rowCount)
        return;
    const int64_t keptCells = (rowCount - firstKept + 1) * perRow;
    std::memmove(store.at(static_cast<CellIndex>(s.offset + int64_t{row} * perRow + 1)),
                 store.at(static_cast<CellIndex>(s.offset + (firstKept - 1) * perRow + 1)),
                 static_cast<size_t>(keptCells) * 8);
}

namespace {

// The value truncated toward zero, held to the range of a 32-bit integer (NaN gives 0).
INT4 truncatedInteger(double v) {
    if (!(v == v))
        return 0;
    return static_cast<INT4>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

} // namespace

void mStoreValues(const INT4& mode, const INT4& count, const INT4& offset, const double* values,
                  CellStore& store) {
    for (INT4 i = 1; i <= count; ++i) {
        if (mode == 1)
            store.setInteger(offset + i, truncatedInteger(values[i - 1]));
        else if (mode == 2)
            store.setReal(offset + i, values[i - 1]);
    }
}

void mStoreIntegersAsColumn(const INT4& column, const INT4& count, const INT4* values, CellStore& store) {
    mAllocColumnStorage(count, column, 0, 1, store);
    if (mGetErrorCount() > 0)
        return;
    const INT4 offset = mGetVarStorage(COLUMN_VARIABLE, column).offset;
    for (INT4 r = 1; r <= count; ++r)
        store.setReal(offset + r, static_cast<double>(values[r - 1]));
}

void mStoreCellsAsColumn(const INT4& column, const INT4& count, const double* values, CellStore& store) {
    mAllocColumnStorage(count, column, 0, 1, store);
    if (mGetErrorCount() > 0)
        return;
    const INT4 offset = mGetVarStorage(COLUMN_VARIABLE, column).offset;
    for (INT4 r = 1; r <= count; ++r)
        store.setReal(offset + r, values[r - 1]);
}

void mClearColumnCells(const INT4& column, CellStore& store) {
    noteVariableStoring(COLUMN_VARIABLE, column);
    const VarStorage s = mGetVarStorage(COLUMN_VARIABLE, column);
    if (s.offset == 0)
        return;
    for (INT4 cell = s.offset + 1; cell <= s.offset + s.cells; ++cell) {
        if (s.width > 0)
            std::memset(store.text(cell), ' ', 8);
        else
            store.setReal(cell, kMissingValue);
    }
}

INT4 mIsCellMissing(const INT4& offset, const INT4& row, const INT4& width, const CellStore& store) {
    if (width <= 0)
        return mIsMissingNumber(store.real(offset + row)) ? 1 : 0;
    const INT4 perRow = cellsPerRowOfWidth(width);
    const char* first = store.text(offset + (row - 1) * perRow + 1);
    const INT4 chars = std::min(width, perRow * 8);
    for (INT4 i = 0; i < chars; ++i)
        if (first[i] != ' ' && first[i] != '\0')
            return 0;
    return 1;
}
