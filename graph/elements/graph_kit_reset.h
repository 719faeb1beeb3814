#pragma once

// The graph windows, the kit and every kit, region and layout state back to the start.
void mResetGraphKit();
