#include "host/sys/fp_signal.h"

#include <signal.h>

#include <cfenv>

namespace host::sys {
namespace {

FloatingPointHandler g_handler = nullptr;

void onSignal(int, siginfo_t* info, void*) {
    const int cause = info != nullptr ? info->si_code : 0;
    if (g_handler != nullptr)
        g_handler(floatingPointSubCode(cause));
    // An integer division faults again when the handler returns (the instruction is run once
    // more): the default action then ends the program instead of looping here for ever.
    if (cause == FPE_INTDIV || cause == FPE_INTOVF) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(SIGFPE, &action, nullptr);
    }
}

} // namespace

int floatingPointSubCode(int signalCode) {
    switch (signalCode) {
    case FPE_FLTINV:
        return 129;
    case FPE_FLTDIV:
    case FPE_INTDIV:
        return 131;
    case FPE_FLTOVF:
        return 132;
    case FPE_FLTUND:
        return 133;
    case FPE_FLTRES:
        return 134;
    default:
        return 0;
    }
}

bool installFloatingPointHandler(FloatingPointHandler handler) {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGFPE, &action, nullptr) != 0)
        return false;
    g_handler = handler;
    return true;
}

void removeFloatingPointHandler() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
    g_handler = nullptr;
}

void raiseFloatingPointSignal() {
    raise(SIGFPE);
}

void resetFloatingPointUnit() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
}

} // namespace host::sys
