// The time-scale subcommands of a time series plot: INDEX; CALENDAR and CLOCK, whose
// sub-subcommands name the scale's units with their start values (DAY, MONTH, QUARTER, YEAR;
// SECOND, MINUTE, HOUR, DAY) and the INCREMENT of the innermost unit; STAMP with a column of
// time stamps. The last of them given sets the scale; a refused one leaves the scale as it was.
#pragma once
#include "base/types.h"

// Their words, in the order the command's keyword list takes them.
inline constexpr INT4 kTimeScaleKeywordCount = 4;
extern const char kTimeScaleKeywordWords[kTimeScaleKeywordCount][5];
extern const INT4 kTimeScaleKeywordCodes[kTimeScaleKeywordCount];

// Reads the subcommand at `position` (1 INDEX, 2 CALENDAR, 3 CLOCK, 4 STAMP) of the line just
// read into g_TsTimeScale.
void mApplyTimeScaleKeyword(const INT4& position, INT4& ignored, INT4& abort);
