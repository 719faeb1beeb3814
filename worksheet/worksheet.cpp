#include "worksheet/worksheet.h"

#include "dde/dde_exchange.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"

#include <algorithm>

CmWorksheet::CmWorksheet(OwnerId owner) : hOwner(owner) {}

CmWorksheet::~CmWorksheet() {
    if (g_pCurrentWorksheet == this)
        g_pCurrentWorksheet = nullptr;
    // The variables leave before the name manager they are registered in.
    vColumns.clear();
    vConstants.clear();
    vMatrices.clear();
}

std::vector<std::unique_ptr<CmVariable>> *CmWorksheet::slotsOf(INT4 kind) {
    switch (kind) {
    case COLUMN_VARIABLE:
        return &vColumns;
    case CONSTANT_VARIABLE:
        return &vConstants;
    case MATRIX_VARIABLE:
        return &vMatrices;
    default:
        return nullptr;
    }
}

const std::vector<std::unique_ptr<CmVariable>> *CmWorksheet::slotsOf(INT4 kind) const {
    return const_cast<CmWorksheet *>(this)->slotsOf(kind);
}

CmVariable *CmWorksheet::mGetVariable(INT4 number, INT4 kind) {
    auto *slots = slotsOf(kind);
    if (slots == nullptr || number < 1)
        return nullptr;
    if (static_cast<size_t>(number) > slots->size())
        slots->resize(static_cast<size_t>(number) + (kind == COLUMN_VARIABLE ? 21 : 0));
    auto &slot = (*slots)[static_cast<size_t>(number) - 1];
    if (!slot) {
        switch (kind) {
        case COLUMN_VARIABLE:
            slot = std::make_unique<CmColumnVariable>(number, hOwner);
            break;
        case CONSTANT_VARIABLE:
            slot = std::make_unique<CmConstantVariable>(number, hOwner);
            break;
        default:
            slot = std::make_unique<CmMatrixVariable>(number, hOwner);
            break;
        }
        slot->cmVarId.mSetAttached(true);
    }
    return slot.get();
}

CmVariable *CmWorksheet::mFindVariable(INT4 number, INT4 kind) const {
    const auto *slots = slotsOf(kind);
    if (slots == nullptr || number < 1 || static_cast<size_t>(number) > slots->size())
        return nullptr;
    return (*slots)[static_cast<size_t>(number) - 1].get();
}

bool CmWorksheet::mSetChanged(bool changed) {
    bChanged = changed;
    return bChanged;
}

void CmWorksheet::mSetChangeMark(INT4 kind, INT4 number) {
    bool *mark = nullptr;
    if (kind == COLUMN_VARIABLE && number >= 1 && number <= 4000)
        mark = &abColumnMarks[static_cast<size_t>(number)];
    else if (kind == MATRIX_VARIABLE && number >= 1 && number <= 100)
        mark = &abMatrixMarks[static_cast<size_t>(number)];
    else if (kind == CONSTANT_VARIABLE && number >= 1 && number <= 1000)
        mark = &abConstantMarks[static_cast<size_t>(number)];
    if (mark == nullptr)
        return;
    *mark = true;
    bAnyMark = true;
}

bool CmWorksheet::mGetChangeMark(INT4 kind, INT4 number) const {
    if (kind == COLUMN_VARIABLE && number >= 1 && number <= 4000)
        return abColumnMarks[static_cast<size_t>(number)];
    if (kind == MATRIX_VARIABLE && number >= 1 && number <= 100)
        return abMatrixMarks[static_cast<size_t>(number)];
    if (kind == CONSTANT_VARIABLE && number >= 1 && number <= 1000)
        return abConstantMarks[static_cast<size_t>(number)];
    return false;
}

void CmWorksheet::mNoteColumnDataChanged(INT4 column) {
    if (CmVariable *variable = mFindVariable(column, COLUMN_VARIABLE))
        variable->mSetChanged(true);
    if (!bMovingIn)
        mDDEMarkColumnChangedIn(column, this);
}

void CmWorksheet::mNoteLength(INT4 length, const CmVariableId &id) {
    if (length > i4LongestLength) {
        i4LongestLength = length;
        cmLongestVariable = id;
        return;
    }
    if (!id.mSameVariable(cmLongestVariable) || length == i4LongestLength)
        return;
    INT4 longest = length;
    for (const auto *slots : {&vColumns, &vMatrices}) {
        for (const auto &variable : *slots) {
            if (variable)
                longest = std::max(longest, variable->cmVarData.mGetRowCt());
        }
    }
    i4LongestLength = longest;
    cmLongestVariable = id;
}

void CmWorksheet::mNoteStoreLength(INT4 length, const CmVariableId &id) {
    mNoteLength(length, id);
}

void CmWorksheet::mRaiseLastFormattedColumn(INT4 column) {
    i4LastFormattedColumn = std::max(i4LastFormattedColumn, column);
}
