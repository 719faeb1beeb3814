// The yield loop: lets the user interface handle its pending messages while a long command
// computes. Worksheet code moves no data while the loop dispatches messages.
#pragma once

// Pumps pending window messages when due. There is no window message queue yet, so there is
// nothing to pump.
void mYieldLoop();

// True while the yield loop dispatches messages inside a command.
bool mInYieldLoop();
