#include "worksheet/cell_store_sizing.h"

#include "base/assert.h"
#include "host/vm/vm.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <algorithm>

namespace {

constexpr CellIndex kSmallestStore = 10000; // a request this small is never tried
constexpr CellIndex kSpareCells = 8;        // reserved beyond the usable size

// The most cells the store may reserve: under a limit on the process's address space (ulimit
// -v) half of what is left, so that the rest of the program (files read whole, libraries,
// buffers) still finds room; never fewer than the settings' smallest worksheet. Without a limit
// the reservation costs nothing until it is used.
int64_t addressSpaceCap(int64_t request) {
    double limit = 0, used = 0;
    host::vm::addressSpace(limit, used);
    if (limit <= 0)
        return request;
    const double room = std::max(0.0, limit - used) / 2 / 8;
    const int64_t smallest = std::max<int64_t>(mGetMinWorksheetCells(), kSmallestStore) + kSpareCells;
    return std::min(request, std::max(smallest, static_cast<int64_t>(room)));
}

} // namespace

bool mSizeCellStore(CellIndex requestCells) {
    mReleaseCellStore();
    int64_t request = addressSpaceCap(requestCells);
    while (request > kSmallestStore) {
        void* base = host::vm::reserve(static_cast<std::size_t>(request) * 8);
        if (base != nullptr) {
            g_CellStore.attach(static_cast<std::byte*>(base), static_cast<CellIndex>(request));
            mSetCellStoreSize(static_cast<CellIndex>(request - kSpareCells));
            return true;
        }
        request = static_cast<int64_t>(static_cast<double>(request) * 0.75);
    }
    mMessageBox(MSG_WORKSHEET_ALLOCATION_FAILED, "Kestrix", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

bool mSizeCellStore() {
    return mSizeCellStore(std::max(kCellLimit, mGetMinWorksheetCells()));
}

void mReleaseCellStore() {
    if (g_CellStore.base() != nullptr)
        host::vm::release(g_CellStore.base(), static_cast<std::size_t>(g_CellStore.reservedCells()) * 8);
    g_CellStore.attach(nullptr, 0);
    mSetCellStoreSize(0);
}

namespace {
CellIndex g_minWorksheetCells = 100000;
}

CellIndex mGetMinWorksheetCells() {
    return g_minWorksheetCells;
}

void mSetMinWorksheetCells(CellIndex cells) {
    g_minWorksheetCells = cells;
}
