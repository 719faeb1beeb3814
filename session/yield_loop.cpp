#include "session/yield_loop.h"

void mYieldLoop() {}

bool mInYieldLoop() {
    return false;
}
