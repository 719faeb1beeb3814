#include "host/sys/cpu.h"

namespace host {

bool hasWideVectorRegisters() {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

bool hasBitCount() {
#if defined(__x86_64__)
    static const bool count = __builtin_cpu_supports("popcnt");
    return count;
#else
    return false;
#endif
}

} // namespace host
