// Inserting and removing positions of a kind of variable: every variable from a start number up
// to the last position that matters moves by a count, keeping its data, name and settings, and
// the positions left behind are emptied. For columns the data window's widths move along.
#include "base/assert.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {
INT4 shiftLimitOf(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? kConstantLimit : kind == COLUMN_VARIABLE ? kColumnLimit : kMatrixLimit;
}

// The last position in use, found from the variables themselves: the used range is only brought
// up to date while the worksheet is current.
INT4 lastInUse(const CmWorksheet& worksheet, INT4 kind) {
    for (INT4 n = worksheet.mGetSlotCount(kind); n >= 1; --n) {
        const CmVariable* variable = worksheet.mFindVariable(n, kind);
        if (variable != nullptr && variable->mIsInUse())
            return n;
    }
    return 0;
}
} // namespace

void CmWorksheet::moveVariable(INT4 kind, INT4 from, INT4 to) {
    if (mFindVariable(from, kind) == nullptr && mFindVariable(to, kind) == nullptr)
        return;
    if (kind == COLUMN_VARIABLE && pView != nullptr)
        pView->mSetColumnWidth(to, pView->mGetColumnWidth(from), false);
    CmVariable* moved = mTakeVariable(kind, from).release();
    if (moved == nullptr)
        moved = newVariable(kind, from, hOwner).release();
    mDeleteVariable(kind, to);
    mSetVariable(to, moved, kind);
    if (CmWorkFormat* format = moved->mGetFormat())
        format->mSetFlagB(true);
    mNoteVarChangedC(kind, to);
}

void CmWorksheet::emptyPosition(INT4 kind, INT4 position) {
    const bool held = mFindVariable(position, kind) != nullptr;
    mDeleteVariable(kind, position);
    if (held)
        mNoteVarChangedC(kind, position);
    if (kind == COLUMN_VARIABLE && pView != nullptr) {
        if (held)
            pView->mSetColumnWidth(position, pView->mGetStandardWidth(), false);
        else
            pView->mResetColumn(position);
        pView->mShowColumns(position, position, false);
    }
}

bool CmWorksheet::mShift(INT4 kind, INT4 start, INT4 count) {
    const INT4 limit = shiftLimitOf(kind);
    if (slotsOf(kind) == nullptr || start < 1 || start > limit) {
        mAssert("( 1 <= i4StartID ) && ( i4StartID <= i4VariableCt)", __FILE__, __LINE__);
        return true;
    }
    const INT4 last = lastInUse(*this, kind);
    const INT4 high = kind == COLUMN_VARIABLE ? std::max(last, i4LastFormattedColumn) : last;
    if (count > 0 && high >= start) {
        // Nothing may be pushed past the kind's limit: the shift is refused instead.
        if (last + count > limit || high + count > limit) {
            mAssert("i4LastColWithData + i4ShiftCt <= i4VariableCt", __FILE__, __LINE__);
            return true;
        }
        if (kind == COLUMN_VARIABLE && i4LastFormattedColumn >= start)
            ++i4LastFormattedColumn;
        for (INT4 s = high; s >= start; --s)
            moveVariable(kind, s, s + count);
        for (INT4 p = start; p < start + count; ++p)
            emptyPosition(kind, p);
    } else if (count < 0 && high >= start + count) {
        if (start + count < 1) {
            mAssert("1 <= i4StartID + i4ShiftCt", __FILE__, __LINE__);
            return true;
        }
        if (kind == COLUMN_VARIABLE && i4LastFormattedColumn > start)
            i4LastFormattedColumn = std::max(i4LastFormattedColumn - 1, 0);
        for (INT4 s = start; s <= high; ++s)
            moveVariable(kind, s, s + count);
        for (INT4 p = high + count + 1; p <= high; ++p)
            emptyPosition(kind, p);
    }
    mUpdateUsedRange();
    mRecomputeLongest();
    return true;
}

void CmWorksheet::mRemoveVariableRange(INT4 kind, INT4 first, INT4 last) {
    for (INT4 n = first; n <= last; ++n)
        mDeleteVariable(kind, n);
    const INT4 after = std::max(first, last) + 1;
    if (after <= shiftLimitOf(kind))
        mShift(kind, after, -(std::abs(last - first) + 1));
}

void CmWorksheet::mInsertVariablePositions(INT4 kind, INT4 after, INT4 count) {
    mShift(kind, after + 1, count);
}

bool CmWorksheet::mCanShiftVariables(INT4 kind, INT4 count) const {
    return count + lastInUse(*this, kind) <= shiftLimitOf(kind);
}
