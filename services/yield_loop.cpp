#include "services/yield_loop.h"

#include <chrono>

namespace {

constexpr UINT4 kPumpIntervalMs = 100;

struct YieldState {
    bool enabled = true;
    UINT4 lastPump = 0; // tick count (ms) of the last pump
    bool pumpedOnce = false;
    bool inYield = false;
    bool commandRunning = false;
};

YieldState g_yield;
MessagePump g_pump = nullptr;
YieldKeeper g_keeper;

// Milliseconds of a monotonic clock, wrapping like a 32-bit tick counter.
UINT4 tickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<UINT4>(ms.count());
}

} // namespace

void mYieldLoop() {
    if (!g_yield.enabled || g_pump == nullptr)
        return;
    const UINT4 now = tickCount();
    // The unsigned difference stays right across the counter's wrap-around.
    if (g_yield.pumpedOnce && now - g_yield.lastPump < kPumpIntervalMs)
        return;
    g_yield.lastPump = now;
    g_yield.pumpedOnce = true;
    const std::uintptr_t kept = g_keeper.remember != nullptr ? g_keeper.remember() : 0;
    // A pump inside a message that a pump dispatches leaves the restoring to the outer one.
    const bool outer = !g_yield.inYield;
    g_yield.inYield = true;
    g_pump();
    if (outer) {
        g_yield.inYield = false;
        if (g_keeper.restore != nullptr)
            g_keeper.restore(kept);
    }
}

bool mInYieldLoop() {
    return g_yield.inYield;
}

void mSetYieldEnabled(const INT4& flag) {
    g_yield.enabled = flag != 0;
}

bool mIsYieldEnabled() {
    return g_yield.enabled;
}

void mSetCommandRunning() {
    g_yield.commandRunning = true;
}

void mClearCommandRunning() {
    g_yield.commandRunning = false;
}

bool mIsCommandRunning() {
    return g_yield.commandRunning;
}

void mSetMessagePump(MessagePump pump) {
    g_pump = pump;
}

void mSetYieldKeeper(YieldKeeper keeper) {
    g_keeper = keeper;
}

void mResetYieldLoop() {
    g_yield = YieldState{};
}
