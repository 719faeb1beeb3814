// What the program does when an ordinary allocation fails. An emergency reserve, taken at
// start-up, is given back the first time so that the failed allocation (and what the program does
// next) can still succeed; after that the user chooses in the memory error dialog between Retry
// (the allocation is tried again) and Abort (the program ends at once with status -1). When no one
// can answer the dialog (the console, a batch run), the allocation fails with std::bad_alloc: the
// session abandons the running command with the out-of-memory message and goes on.
#pragma once

// Takes the reserve and installs the handler as the standard new handler.
void mInitLowMemory();
// Gives the reserve back and restores the new handler that was there before.
void mFreeLowMemory();
// The handler: non-zero asks for the allocation to be tried again; zero lets it fail.
int mOutOfMemoryHandler();
// A new handler that turns a failed allocation into a text exception, for code that installs it
// around its own work.
[[noreturn]] void mNewExceptionHandler();
// The emergency reserve is held (tests).
bool mHoldsLowMemoryReserve();

// The memory error dialog's buttons.
enum : int { MEMORY_ERROR_RETRY = 4, MEMORY_ERROR_ABORT = 10108 };
