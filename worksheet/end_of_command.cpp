#include "worksheet/end_of_command.h"

#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_commit.h"
#include "worksheet/engine_words.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kNearMissing = 1.234E30; // left alone in constants

// The name field of 8 characters of a variable, without trailing blanks.
std::string nameField(const CmVariable& variable) {
    CmString name;
    variable.mFormatName(8, name, 0, 0);
    std::string text = name.str();
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void writeNote(const std::string& before, const std::string& after) {
    mLinePutText(before);
    mLinePutFixed(kBigValue, 7, 0);
    mLinePutText(after);
    mLineEndAsError();
}

void checkGuardZone(CellStore& store) {
    // The untouched zone compares equal to a block of markers at once; only a damaged one is
    // looked at cell by cell.
    static const std::vector<uint64_t> intact(static_cast<std::size_t>(kGuardCells), kEmptyMarkerBits);
    if (store.base() != nullptr && std::memcmp(store.at(1), intact.data(),
                                               static_cast<std::size_t>(kGuardCells) * sizeof(uint64_t)) == 0)
        return;
    for (CellIndex cell = 1; cell <= kGuardCells; ++cell) {
        if (store.bits(cell) != kEmptyMarkerBits) {
            mPutInternalError("BOOK    ", "089200");
            store.setBits(cell, kEmptyMarkerBits);
        }
    }
}

void convertLargeConstants() {
    // Only the numbers the worksheet has slots for can hold a variable.
    const INT4 last = std::min<INT4>(kMaxConstants, g_pCurrentWorksheet->mGetSlotCount(CONSTANT_VARIABLE));
    for (INT4 k = 1; k <= last; ++k) {
        CmVariable* variable = g_pCurrentWorksheet->mFindVariable(k, CONSTANT_VARIABLE);
        if (variable == nullptr || variable->cmVarData.mGetTextWidth() != 0)
            continue;
        const double v = variable->cmVarData.mGetNumeric(1, 1);
        if (v < kBigValue || v == kMissingValue || v == kNearMissing)
            continue;
        mSetConstant(k, kMissingValue);
        writeNote(" * NOTE *  Value larger than ",
                  " in constant " + nameField(*variable) + " converted to missing");
    }
}

void countColumnMissing() {
    const INT4 last = std::min<INT4>(kMaxColumns, g_pCurrentWorksheet->mGetSlotCount(COLUMN_VARIABLE));
    for (INT4 c = 1; c <= last; ++c) {
        CmVariable* variable = g_pCurrentWorksheet->mFindVariable(c, COLUMN_VARIABLE);
        if (variable == nullptr || variable->cmVarData.mGetMissingCt(false) >= 0)
            continue;
        mNoteLargeValuesConverted(c, UpdateMissing(c));
    }
}

struct Block {
    int64_t offset;
    INT4 cells;
    CmVariableData* data; // null for a macro area
    INT4 area;
};

} // namespace

void mNoteLargeValuesConverted(INT4 column, INT4 converted) {
    const CmVariable* variable = g_pCurrentWorksheet != nullptr
                                     ? g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE)
                                     : nullptr;
    if (converted == 0 || variable == nullptr)
        return;
    mLinePutText(" * NOTE * ");
    mLinePutInteger(converted, 0);
    writeNote(" values larger than ", " in column " + nameField(*variable) + " converted to missing");
}

void mCompactCellStoreEx(CellStore& store, const INT4& mode) {
    std::vector<Block> blocks;
    if (mode != 1 && g_pCurrentWorksheet != nullptr) {
        for (INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE}) {
            const INT4 limit = std::min<INT4>(kind == COLUMN_VARIABLE ? kMaxColumns : kMaxMatrices,
                                              g_pCurrentWorksheet->mGetSlotCount(kind));
            for (INT4 n = 1; n <= limit; ++n) {
                CmVariable* variable = g_pCurrentWorksheet->mFindVariable(n, kind);
                if (variable == nullptr)
                    continue;
                CmVariableData& data = variable->cmVarData;
                if (data.mGetSize() != 0 && data.mGetStoreOffset() >= kGuardCells)
                    blocks.push_back({data.mGetStoreOffset(), data.mGetSize(), &data, 0});
            }
        }
    }
    for (INT4 a = 1; a <= MacroAreaTable::kMaxAreas; ++a) {
        const INT4 slots = g_MacroAreas.size[a];
        if (slots / 2 != 0 && g_MacroAreas.offset[a] / 2 >= kGuardCells)
            blocks.push_back({g_MacroAreas.offset[a] / 2, std::abs((slots + 1) / 2), nullptr, a});
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.offset < b.offset; });
    int64_t top = kGuardCells;
    for (const Block& b : blocks) {
        if (b.offset != top) {
            std::memmove(store.at(static_cast<CellIndex>(top + 1)),
                         store.at(static_cast<CellIndex>(b.offset + 1)), static_cast<size_t>(b.cells) * 8);
            if (b.data != nullptr)
                b.data->mSetOffset(static_cast<INT4>(top));
            else
                g_MacroAreas.offset[b.area] = static_cast<INT4>(2 * top);
        }
        top += b.cells;
    }
    g_CellStoreState.top = static_cast<INT4>(top);
    g_CellStoreState.mark = g_CellStoreState.top;
    mDecommitAboveTop(g_CellStoreState);
}

void mCompactCellStore(CellStore& store) {
    mCompactCellStoreEx(store, 0);
}

void mCheckCellStoreAfterCommand(CellStore& store, const INT4&) {
    if (mSessionPromptsForInput()) {
        // Commands of the session's own input start clean, typed or piped in as a script (one
        // failed command does not stop the next); exec files and macros keep a failed state.
        mSetSevereErrorCount(0);
        mSetErrorCount(0);
        mSetMessageContext(0);
    }
    checkGuardZone(store);
    if (g_pCurrentWorksheet != nullptr) {
        convertLargeConstants();
        countColumnMissing();
        mUpdateCurrentUsedRange();
    }
    mSetReaderMode(0);
    mLineReset();
    mCompactCellStore(store);
}
