// The engine's output line. Engine routines report internal inconsistencies here; the lines
// produced wait in the pending output until the session takes them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A line of output with whether it is forced (shown whatever the detail level).
struct OutputLine {
    std::string text;
    bool forced = false;
};

// Internal-error report of an engine module: writes the forced line
// "* ASSERTION FAILED IN MODULE <module> AT LINE <label>" (module of 8 characters, label of 6)
// and queues message 63 with severity 4. The caller goes on with its computation.
void mPutInternalError(std::string_view module, std::string_view label);

// The lines written and not yet taken by the session, oldest first.
const std::vector<OutputLine> &mGetPendingOutput();
// Drops the pending lines (session start; tests).
void mClearPendingOutput();
