// Process services: thread identity and the fatal exit.
#pragma once
#include <cstdint>

namespace host {

// Numeric identifier of the calling thread (the kernel's thread id).
uint32_t currentThreadId();

// Ends the process at once with the given exit code, running no destructors or handlers.
[[noreturn]] void fatalExit(int code);

} // namespace host
