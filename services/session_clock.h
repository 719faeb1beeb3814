// The session's clock: the time stamps written into files and the session, and the seed that
// the session reset takes for random numbers.
#pragma once

#include <ctime>

// SOURCE_DATE_EPOCH when it is set (reproducible sessions), else the time.
std::time_t mSessionClock();
// The seed that the session reset takes from the clock: seconds since midnight (UTC).
double mClockSeed();
