#include "worksheet/cell_store.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_commit.h"

CellStore g_CellStore;
CellStoreState g_CellStoreState;

namespace {

constexpr INT4 kSevere = 4;

CellStoreResetHook g_resetHook = nullptr;

void cellStoreInternalError(const char* label) {
    mPutInternalError("BOOK    ", label);
}

void queueCellStoreMessage(INT4 id) {
    mQueueMessage(id, kSevere);
}

// Cells taken by `count` items of a work area: integers two a cell, reals one a cell, each with
// one spare item. -1 for an unknown mode.
int64_t cellsForItems(INT4 count, INT4 mode) {
    if (mode == WORK_INTEGER)
        return (static_cast<int64_t>(count) + 2) / 2;
    if (mode == WORK_REAL || mode == WORK_REAL_ALT)
        return static_cast<int64_t>(count) + 1;
    return -1;
}

// Cells given back when `count` of `allocated` items are popped; -1 for an unknown mode.
int64_t cellsToRelease(INT4 count, INT4 mode, INT4 allocated) {
    const int64_t n = count, m = allocated;
    switch (mode) {
    case WORK_INTEGER:
        return n == m ? (m + 2) / 2 : (m + 2) / 2 - (m - n + 2) / 2;
    case WORK_REAL:
    case WORK_REAL_ALT:
        return n == m ? n + 1 : n;
    case WORK_CHARS:
        return (n + 7) / 8;
    default:
        return -1;
    }
}

} // namespace

void mAllocWorkArea(const INT4& count, const INT4& mode, INT4& index) {
    if (count < 0) {
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    if (count > kCellLimit - 2) {
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    const int64_t cells = cellsForItems(count, mode);
    if (cells < 0) {
        cellStoreInternalError("036000");
        return;
    }
    const INT4 top = g_CellStoreState.top;
    if (static_cast<int64_t>(kCellLimit) - top < cells) {
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
    } else if (top + cells > g_CellStoreState.size) {
        queueCellStoreMessage(MSG_NO_STORAGE_SPACE);
    } else if (!mCommitCells(top, static_cast<CellIndex>(cells))) {
        queueCellStoreMessage(MSG_NOT_ENOUGH_MEMORY);
    } else {
        index = mode == WORK_INTEGER ? 2 * top + 1 : top + 1;
        g_CellStoreState.top = top + static_cast<INT4>(cells);
    }
}

void mFreeWorkArea(const INT4& count, const INT4& mode, const INT4& allocated) {
    if (mGetErrorCount() != 0)
        cellStoreInternalError("044100");
    if (count < 0) {
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    if (count > allocated)
        cellStoreInternalError("044900");
    const int64_t cells = cellsToRelease(count, mode, allocated);
    if (cells < 0) {
        cellStoreInternalError("047700");
        return;
    }
    g_CellStoreState.top = static_cast<INT4>(g_CellStoreState.top - cells);
    if (g_CellStoreState.top < kGuardCells)
        cellStoreInternalError("048000");
}

void mShrinkWorkArea(const INT4& count, const INT4& mode, const INT4& allocated, const INT4& index) {
    if (mGetErrorCount() != 0)
        cellStoreInternalError("280600");
    if (count < 0) {
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    if (count > allocated)
        cellStoreInternalError("281400");
    if (index <= kGuardCells)
        cellStoreInternalError("281500");
    int64_t end;
    if (mode == WORK_INTEGER)
        end = (static_cast<int64_t>(index) - 1) / 2 + (static_cast<int64_t>(allocated) + 2) / 2;
    else if (mode == WORK_REAL || mode == WORK_REAL_ALT)
        end = static_cast<int64_t>(index) - 1 + allocated + 1;
    else {
        cellStoreInternalError("283700");
        return;
    }
    if (end > g_CellStoreState.top)
        cellStoreInternalError("283900");
    if (end != g_CellStoreState.top)
        return;
    g_CellStoreState.top = static_cast<INT4>(g_CellStoreState.top - cellsToRelease(count, mode, allocated));
    if (g_CellStoreState.top < kGuardCells)
        cellStoreInternalError("287000");
}

void mReserveWorkCells(const INT4& count) {
    if (count < 0) {
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    if (static_cast<int64_t>(g_CellStoreState.size) - g_CellStoreState.top < count)
        queueCellStoreMessage(MSG_NO_STORAGE_SPACE);
    else if (!mCheckCommitCells(g_CellStoreState.top, count))
        queueCellStoreMessage(MSG_NOT_ENOUGH_MEMORY);
}

void mReserveCellsAtBothEnds(const INT4& above, const INT4& atEnd) {
    if (mGetErrorCount() > 0)
        return;
    const INT4 size = g_CellStoreState.size;
    if (above < 0 || atEnd < 0)
        queueCellStoreMessage(MSG_WORKSHEET_TOO_LARGE);
    else if (static_cast<int64_t>(size) - g_CellStoreState.top < static_cast<int64_t>(above) + atEnd)
        queueCellStoreMessage(MSG_NO_STORAGE_SPACE);
    else if (!mCheckCommitCells(g_CellStoreState.top, above) || !mCheckCommitCells(size - atEnd, atEnd))
        queueCellStoreMessage(MSG_NOT_ENOUGH_MEMORY);
}

void mGetCellStoreTop(INT4& top) {
    top = g_CellStoreState.top;
}

void mSetCellStoreTop(const INT4& top) {
    g_CellStoreState.top = top;
}

INT4 mGetFreeCellCount() {
    return g_CellStoreState.size - g_CellStoreState.top;
}

void mSetCellStoreSize(const INT4& size) {
    g_CellStoreState.size = size;
}

INT4 mGetCellStoreSize() {
    return g_CellStoreState.size;
}

void mSetCellStoreResetHook(CellStoreResetHook hook) {
    g_resetHook = hook;
}

void mInitCellStore(CellStore& store) {
    bool usable = true;
    if (!mCheckCommitCells(kGuardCells / 2, kGuardCells / 2)) {
        cellStoreInternalError("317900");
        usable = false;
    }
    if (!mCheckCommitCells(0, kGuardCells / 2)) {
        cellStoreInternalError("318600");
        usable = false;
    }
    // Guard cells whose memory could not be committed are not written: that would fault.
    if (usable) {
        for (CellIndex cell = 1; cell <= kGuardCells; ++cell)
            store.setBits(cell, kEmptyMarkerBits);
    }
    if (g_resetHook != nullptr)
        g_resetHook(store);
    mResetCellStoreTop();
}

void mResetCellStoreTop() {
    g_CellStoreState.top = kGuardCells;
    g_CellStoreState.mark = kGuardCells;
}
