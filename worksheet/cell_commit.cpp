#include "worksheet/cell_commit.h"

#include "host/vm/vm.h"

#include <algorithm>

namespace {

struct CommitBudget {
    bool firstCall = true;
    double fraction = 0.0;
    double available = 0.0;
    double inUse = -1.0; // memory of the open worksheets; negative while unknown
    double assumedAvailable = -1.0;
};

CommitBudget g_budget;

// One past the highest cell committed since the last decommit: above it nothing needs to be
// given back, so the end of a command does not ask the system for nothing.
int64_t g_committedEnd = 0;

// Data held by the open worksheets. Until the set of open worksheets keeps its data outside the
// store there is nothing to count here; what this run committed is charged by mCommitCells.
double measureMemoryInUse() {
    return 0.0;
}

bool withinBudget(CellIndex count, bool charge) {
    if (g_budget.firstCall) {
        g_budget.firstCall = false;
        g_budget.fraction = mGetFreeMemoryFraction() + 0.1;
        g_budget.available =
            g_budget.assumedAvailable >= 0.0 ? g_budget.assumedAvailable : host::vm::availableMemoryBytes();
    }
    if (count <= 1)
        return true;
    if (g_budget.inUse < 0.0)
        g_budget.inUse = measureMemoryInUse();
    const double request = 16.0 * count;
    const double limit = g_budget.available * g_budget.fraction;
    if (request + g_budget.inUse >= limit) {
        g_budget.inUse = measureMemoryInUse();
        if (request + g_budget.inUse >= limit) {
            g_budget.inUse = -1.0;
            return false;
        }
    }
    if (charge)
        g_budget.inUse += request;
    return true;
}

bool commit(CellIndex position, CellIndex count, bool charge) {
    if (count < 0 || position < 0)
        return false;
    if (!withinBudget(count, charge))
        return false;
    if (count == 0)
        return true;
    // A range outside the reservation is refused: its cells could not be written.
    const int64_t end = static_cast<int64_t>(position) + count;
    if (end > g_CellStore.reservedCells())
        return false;
    if (end <= g_CellStore.committedPrefix())
        return true;
    // A range a little above the prefix is committed from the prefix on, so that the prefix
    // keeps growing: the guard zone is committed upper half first, and the cells just above it
    // would otherwise go to the system at every request.
    const int64_t prefix = g_CellStore.committedPrefix();
    const int64_t first = position > prefix && position - prefix <= kGuardCells ? prefix : position;
    if (!host::vm::commit(g_CellStore.base(), static_cast<std::size_t>(first) * 8,
                          static_cast<std::size_t>(end - first) * 8))
        return false;
    g_committedEnd = std::max(g_committedEnd, end);
    if (first <= prefix) {
        const int64_t page = static_cast<int64_t>(host::vm::pageSize());
        const int64_t endBytes = (end * 8 + page - 1) / page * page;
        g_CellStore.setCommittedPrefix(std::min<int64_t>(endBytes / 8, g_CellStore.reservedCells()));
    }
    return true;
}

} // namespace

bool mCommitCells(CellIndex position, CellIndex count) {
    return commit(position, count, true);
}

bool mCheckCommitCells(CellIndex position, CellIndex count) {
    return commit(position, count, false);
}

INT4 mDecommitAboveTop(const CellStoreState& state) {
    g_budget.inUse = -1.0;
    if (g_CellStore.base() == nullptr)
        return 0;
    const std::size_t page = host::vm::pageSize();
    const std::size_t usedEnd = (static_cast<std::size_t>(state.top) + 1) * 8;
    const std::size_t first = page * (usedEnd / page + 1);
    const std::size_t storeEnd = static_cast<std::size_t>(g_CellStore.reservedCells()) * 8;
    if (first<storeEnd&& static_cast<std::size_t>(g_committedEnd) * 8> first) {
        host::vm::decommit(g_CellStore.base(), first, storeEnd - first);
        g_committedEnd = static_cast<int64_t>(first / 8);
        g_CellStore.setCommittedPrefix(std::min<int64_t>(g_CellStore.committedPrefix(), first / 8));
    }
    return 0;
}

namespace {
INT4 g_freeMemoryPercent = 50;
}

double mGetFreeMemoryFraction() {
    // A percentage outside 10..100 (which the preferences dialog cannot produce) is taken at the
    // nearest end, so the store never claims more than half of the available memory.
    return std::clamp<INT4>(g_freeMemoryPercent, 10, 100) / 200.0;
}

void mSetFreeMemoryPercent(INT4 percent) {
    g_freeMemoryPercent = percent;
}

void mResetCommitBudget(double assumedAvailableBytes) {
    g_budget = CommitBudget{};
    g_budget.assumedAvailable = assumedAvailableBytes;
}
