// The floating-point signal: a handler for SIGFPE that is told the exception's sub-code, in the
// numbering the shell's messages use (129 invalid operation, 131 division by zero, 132 overflow,
// 133 underflow, 134 inexact result; any other cause gives 0), and the reset of the floating-point
// environment (exception flags cleared, exceptions masked, round to nearest).
#pragma once

namespace host::sys {

using FloatingPointHandler = void (*)(int subCode);

// Installs `handler` for SIGFPE; false when the system refuses.
bool installFloatingPointHandler(FloatingPointHandler handler);
// Puts back the system's default action for SIGFPE.
void removeFloatingPointHandler();
// The sub-code of a SIGFPE cause (the signal's si_code).
int floatingPointSubCode(int signalCode);
// Raises SIGFPE at once on this thread (sub-code 0: no exception caused it; tests).
void raiseFloatingPointSignal();

void resetFloatingPointUnit();

} // namespace host::sys
