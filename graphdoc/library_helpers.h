// Small services of the graph document library that its other parts share: the message pump of
// long graph work, the modal dialog runner, activating a graph's frame, and the library's copies
// of the host's memory questions.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <cstdint>

namespace ged {

// Drains the thread's waiting messages at most every 100 ms (of the message clock) and then calls
// every registered callback with 1. Returns at once while a drain is running.
void mGraphYield();
// A callback of the pump; at most ten are kept (false when the table is full).
using YieldCallback = void (*)(INT4 value);
bool mRegisterYieldCallback(YieldCallback callback);
// Whether the pump is draining now.
bool mInGraphYield();

// Runs `dialog` modally with every enabled top-level window of the thread disabled meanwhile, then
// enables them again and gives the focus to the active graph or document window, if any. The
// dialog's result.
int mRunGraphDialog(host::WindowId dialog);

// Makes the MDI frame that holds `view` (or `view` itself when it is a frame) the active child.
void mActivateGraphFrame(host::WindowId view);
// Whether the active window belongs to this thread (the engine's one thread: any active window).
bool mIsActiveWindowInThread();

// The library's own copies of the host's memory questions: free virtual memory in bytes, and the
// free resources of a kind, always 100.
uint64_t mGetFreeSpace();
UINT4 mGetFreeResources(UINT4 kind);

// Forgets the pump's callbacks and clock (tests).
void mResetLibraryHelpers();

} // namespace ged
