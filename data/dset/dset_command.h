// DSET: a column of dates and times in regular steps (days, weeks, months, quarters, years,
// hours, minutes, seconds or hundredths) from DSTART to DEND, or from a LIST of up to 20
// values; RLIS repeats the whole sequence, RVAL each value.
#pragma once
#include "base/types.h"

#include <vector>

// The rows of a sequence. Without a list: the values start advanced by 0, amount, 2 x amount, ...
// units (each from the start, so month steps follow the calendar) that do not pass the end;
// with a list: the list. The sequence is repeated `listRepeat` times, each value `valueRepeat`
// times in a row. `unit` is the date/time service's interval unit.
std::vector<double> mDateSequence(double start, double end, INT4 unit, double amount,
                                  const std::vector<double>& list, INT4 listRepeat, INT4 valueRepeat);

void mReadDsetCommand(INT4& result);
void mMakeDateTimePattern(INT4& result);
