// Process services: thread identity, the fatal exit and where standard input comes from.
#pragma once
#include <cstdint>
#include <cstdio>

namespace host {

// Numeric identifier of the calling thread (the kernel's thread id).
uint32_t currentThreadId();

// Ends the process at once with the given exit code, running no destructors or handlers.
[[noreturn]] void fatalExit(int code);

// True when the process's standard input is a terminal device (which shows what is typed),
// false for a file or a pipe.
bool standardInputIsTerminal();
// The same of standard output and standard error.
bool standardOutputIsTerminal();
bool standardErrorIsTerminal();

// True when standard output is a pipe or a socket (`| tee log.txt`): what goes there may come
// back to the terminal through the program that reads it.
bool standardOutputIsPipe();
// Waits, at most `milliseconds`, until the program reading standard output's pipe has taken in
// what was written to it (and a moment for it to show it), so that the terminal shows it before
// what the program writes to the terminal itself next.
void waitForStandardOutputRead(int milliseconds);

// The process's controlling terminal opened for writing ("/dev/tty"), null when it has none: where
// a line is edited while standard output goes to a file or a pipe.
std::FILE* openControllingTerminal();

// True when standard input is a script: a file, a pipe or a socket it was redirected from
// (`ksx13 < job.ksx`, `make_commands | ksx13`). A terminal or a device such as /dev/null (what a
// desktop's launcher gives) is none.
bool standardInputIsScript();

// Makes a write past the process's file-size limit fail with EFBIG instead of ending the process
// with the file-size signal; the signal is only noted (fileSizeLimitReached).
void ignoreFileSizeLimitSignal();
// True when a write went past the process's file-size limit (ulimit -f) since the last call with
// `clear`; a full device gives the same EFBIG-like failure without it. `clear` forgets it.
bool fileSizeLimitReached(bool clear);

} // namespace host
