// What the processor offers beyond the baseline the program is built for.
#pragma once

namespace host {

// True when the processor has 256-bit vector registers with double-precision arithmetic
// (AVX2); kernels built for them may then be called.
bool hasWideVectorRegisters();

} // namespace host
