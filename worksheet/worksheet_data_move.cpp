// Moving a worksheet's data between the cell store and its variable objects, the used ranges of
// the three kinds and the length of the longest column.
//
// While a worksheet is current, the engine writes its variables' cells in the store and marks
// each variable it changes. Moving out copies the marked variables into their objects; moving
// in places every variable in the store again. Before the worksheet is written to a file, the
// numeric columns that the writer reads in the store are left there, still marked. No data moves
// while the yield loop runs: a command is computing and the engine's offsets must stay valid.
#include "worksheet/worksheet.h"

#include "services/yield_loop.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"

#include <algorithm>

namespace {
// mCanMoveData: nesting depth, and the worksheet whose data stayed in the store while the yield
// loop ran.
INT4 s_moveNesting = 0;
CmWorksheet* s_pendingMoveOut = nullptr;
} // namespace

bool CmWorksheet::mCanMoveData() {
    ++s_moveNesting;
    bool answer = true;
    if (!mInYieldLoop()) {
        CmWorksheet* pending = s_pendingMoveOut;
        s_pendingMoveOut = nullptr;
        if (pending != nullptr && s_moveNesting == 1 && pending != this)
            pending->mMoveOutOfStore();
    } else {
        if (s_pendingMoveOut == nullptr) {
            CmWorksheet* previous = mGetPrevCurrentWorksheet();
            s_pendingMoveOut = previous != nullptr ? previous : mGetCurrentWorksheet();
        }
        answer = false;
    }
    --s_moveNesting;
    return answer;
}

void mForgetPendingMoveOut(const CmWorksheet* worksheet) {
    if (s_pendingMoveOut == worksheet || worksheet == nullptr)
        s_pendingMoveOut = nullptr;
}

bool CmWorksheet::moveOutKind(INT4 kind, bool& allCopied, bool forWriting) {
    const INT4 limit = kind == COLUMN_VARIABLE   ? kColumnLimit
                       : kind == MATRIX_VARIABLE ? kMatrixLimit
                                                 : kConstantLimit;
    for (INT4 n = 1; n <= limit; ++n) {
        bool* mark = markOf(kind, n);
        if (!*mark)
            continue;
        CmVariable* variable = mFindVariable(n, kind);
        if (kind == CONSTANT_VARIABLE) {
            // Every constant loses its mark, copied or not.
            *mark = false;
            if (variable != nullptr && !variable->mIsTemporary() &&
                !variable->cmVarData.mMoveOutOfStore(kind, n))
                return false;
            continue;
        }
        if (variable == nullptr)
            continue; // keeps its mark
        if (variable->mIsTemporary()) {
            *mark = false;
            continue;
        }
        if (!variable->mGetAvailable()) {
            allCopied = false;
            continue;
        }
        CmVariableData& data = variable->cmVarData;
        if (forWriting && kind == COLUMN_VARIABLE && !data.mOwnsBuffers() &&
            data.mGeteDataType() == NUMERIC_DATA) {
            data.mSettleStoreCells();
            allCopied = false; // keeps its mark
            continue;
        }
        if (!data.mMoveOutOfStore(kind, n))
            return false; // the marks of the variables not yet copied stay set
        *mark = false;
    }
    return true;
}

bool CmWorksheet::mMoveOutOfStore() {
    return moveOut(false);
}

bool CmWorksheet::mMoveOutOfStoreForWriting() {
    return moveOut(true);
}

bool CmWorksheet::moveOut(bool forWriting) {
    if (!bAnyMark || !mCanMoveData())
        return true;
    if (bLongestStale)
        mRecomputeLongest();
    i4LongestLength = i4PublishedLongest;
    for (CmUsedRange& range : usedRanges_) {
        range.first = range.firstSaved;
        range.last = range.lastSaved;
    }
    bool allCopied = true;
    for (INT4 kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
        if (!moveOutKind(kind, allCopied, forWriting))
            return false;
    }
    if (allCopied && mCanMoveData())
        bAnyMark = false;
    return true;
}

bool CmWorksheet::mMoveIntoStore(bool force) {
    bMovingIn = true;
    const bool due = force || bStoreReload;
    const bool canMove = due && mCanMoveData();
    bool answer = true;
    // A reload of the current worksheet drops its blocks from the store, so every variable is
    // placed again, from objects brought up to date first.
    const bool reload = canMove && !force && g_pCurrentWorksheet == this;
    if (reload && !mMoveOutOfStore())
        answer = false;
    if (canMove && answer) {
        // Whatever the store held for the worksheet that was current before was copied out.
        mCompactCellStoreEx(g_CellStore, 1);
        for (CmUsedRange& range : usedRanges_) {
            range.firstSaved = range.first;
            range.lastSaved = range.last;
        }
        bool placedAny = false;
        for (INT4 kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
            const INT4 limit = kind == COLUMN_VARIABLE   ? kColumnLimit
                               : kind == MATRIX_VARIABLE ? kMatrixLimit
                                                         : kConstantLimit;
            Slots& slots = *slotsOf(kind);
            for (size_t i = 0; answer && i < slots.size(); ++i) {
                const INT4 n = static_cast<INT4>(i) + 1;
                if (CmVariable* variable = slots[i].get()) {
                    if (!variable->cmVarData.mMoveIntoStore(kind, force || reload)) {
                        answer = false;
                        break;
                    }
                    placedAny = true;
                    variable->mSetChanged(false);
                }
                if (n <= limit)
                    *markOf(kind, n) = false;
            }
            if (!answer)
                break;
        }
        if (answer) {
            bAnyMark = false;
            if (placedAny) {
                if (i4LongestLength != -1)
                    publishLongest(i4LongestLength);
                bLongestStale = false;
                mUpdateUsedRange();
                mCompactCellStore(g_CellStore);
            }
        }
    }
    // A refused placement keeps the reload due, so that the next move-in places the data again.
    if (answer && mCanMoveData())
        bStoreReload = false;
    bMovingIn = false;
    return answer;
}

bool CmWorksheet::mSyncObjects() {
    if (!mCanMoveData())
        return false;
    const bool synced = mMoveIntoStore(false) && mMoveOutOfStore();
    if (synced)
        mUpdateUsedRange();
    return synced;
}

void CmWorksheet::mUpdateUsedRange() {
    for (INT4 kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
        INT4 first = kUnusedFirst;
        INT4 last = -1;
        const Slots& slots = *slotsOf(kind);
        for (size_t i = 0; i < slots.size(); ++i) {
            CmVariable* variable = slots[i].get();
            if (variable == nullptr)
                continue;
            const INT4 n = static_cast<INT4>(i) + 1;
            if (kind == COLUMN_VARIABLE && !variable->mIsTemporary() &&
                variable->mGetFormat()->mGetKind() != FORMAT_NONE)
                i4LastFormattedColumn = n;
            CmVariableData& data = variable->cmVarData;
            if (data.mGetMissingCt(false) == -1 && (kind != COLUMN_VARIABLE || variable->mGetAvailable())) {
                INT4 present = 0;
                INT4 missing = 0;
                data.mCountMissing(present, missing, false);
                data.mSetMissingCt(missing);
            }
            if (variable->mIsInUse()) {
                first = std::min(first, n);
                last = std::max(last, n);
            }
        }
        CmUsedRange& range = rangeOf(kind);
        range.first = range.firstSaved = first;
        range.last = range.lastSaved = last;
    }
}

// ---- longest column ----

void CmWorksheet::publishLongest(INT4 length) {
    i4PublishedLongest = length;
    // Only the current worksheet's length is the engine's row capacity.
    if (g_pCurrentWorksheet == this)
        mSetLargestRowCount(length);
}

INT4 CmWorksheet::mGetLongestLength() {
    if (g_pCurrentWorksheet == nullptr)
        return 0;
    const CmWorkBook& book = mGetWorkBook();
    if (book.mMustUseObjects() || g_pCurrentWorksheet != this || book.mIsDataDeferred(this))
        return i4LongestLength;
    if (bLongestStale)
        mRecomputeLongest();
    return i4PublishedLongest;
}

void CmWorksheet::mNoteLength(INT4 length, const CmVariableId& id) {
    if (length > i4LongestLength) {
        i4LongestLength = length;
        cmLongestVariable = id;
        return;
    }
    if (!id.mSameVariable(cmLongestVariable) || length == i4LongestLength)
        return;
    INT4 longest = length;
    for (INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        const CmUsedRange& range = mGetUsedRange(kind);
        for (INT4 n = std::max(range.first, 1); n <= range.last; ++n) {
            if (const CmVariable* variable = mFindVariable(n, kind))
                longest = std::max(longest, variable->cmVarData.mGetRowCt());
        }
    }
    i4LongestLength = longest;
    cmLongestVariable = id;
}

void CmWorksheet::mNoteStoreLength(INT4 length, const CmVariableId& id) {
    if (bLongestStale)
        return;
    if (length > i4PublishedLongest) {
        publishLongest(length);
        cmLongestVariable = id;
    } else if (length < i4PublishedLongest && id.mSameVariable(cmLongestVariable)) {
        bLongestStale = true;
    }
}

void CmWorksheet::mRecomputeLongest() {
    INT4 longest = 0;
    CmVariableId holder;
    for (INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        const CmUsedRange& range = mGetUsedRange(kind);
        for (INT4 n = std::max(range.firstSaved, 1); n <= range.lastSaved; ++n) {
            const CmVariable* variable = mFindVariable(n, kind);
            if (variable != nullptr && variable->cmVarData.mGetRowCt() > longest) {
                longest = variable->cmVarData.mGetRowCt();
                holder = variable->cmVarId;
            }
        }
    }
    cmLongestVariable = holder;
    publishLongest(longest);
    bLongestStale = false;
}
