// The DDE exchange's queue of transactions. Conversations with other programs are not part of the
// program yet; what the exchange receives waits here as transactions until the input wait (or the
// exchange itself) processes them, in the order they came, on the user-interface thread.
#pragma once
#include "base/types.h"

#include <functional>

// Starts and stops the exchange (start-up and shut-down). Stopping drops what is still queued.
void mDDEStart();
void mDDEStop();
bool mIsDDEStarted();

// Queues a transaction; ignored while the exchange is stopped.
void mDDEQueueTransaction(std::function<void()> transaction);
// Runs the queued transactions, those queued while running included; returns how many ran.
INT4 mDDEProcessEvents();
