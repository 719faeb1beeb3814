#include "dde/dde_events.h"

#include "dde/dde_server.h"

#include <deque>

namespace {

bool g_started = false;
std::deque<std::function<void()>> g_transactions;

} // namespace

void mDDEStart() {
    g_started = true;
    // Conversations with other programs start with the exchange, when a session bus is there.
    mDDEStartExchange();
}

void mDDEStop() {
    g_started = false;
    g_transactions.clear();
    mDDEResetExchange();
}

bool mIsDDEStarted() {
    return g_started;
}

void mDDEQueueTransaction(std::function<void()> transaction) {
    if (g_started && transaction)
        g_transactions.push_back(std::move(transaction));
}

INT4 mDDEProcessEvents() {
    INT4 count = 0;
    while (g_started && !g_transactions.empty()) {
        std::function<void()> next = std::move(g_transactions.front());
        g_transactions.pop_front();
        next();
        ++count;
    }
    // The conversations with other programs: one turn of their pump.
    if (g_started && mDDEPump())
        ++count;
    return count;
}
