// The session's clock: the time stamps written into files and the session, and the seed that
// the session reset takes for random numbers.
#pragma once

#include <ctime>

// SOURCE_DATE_EPOCH when it is set (reproducible sessions), else the time.
std::time_t mSessionClock();
// A file's modification time as the session reports it: 0 when unknown (0 or less), and never
// later than the session clock, so that a reproducible session reports the same time for the
// files it wrote or was given.
std::time_t mSessionFileTime(std::time_t modified);
// The seed that the session reset takes from the clock: seconds since midnight (UTC).
double mClockSeed();
