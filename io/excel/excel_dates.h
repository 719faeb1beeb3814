// How the writers store a date: the number with a date or time format chosen from the pattern
// the date/time object currently holds.
#pragma once
#include "io/io_types.h"

namespace kio {

// The style number (1 to 9) of the date format for `value`: the current pattern's entry in the
// writers' table; when it has none, the pattern chosen by the value, and failing that a style by
// the value (integral: a date, integer part 0: a time, else date and time).
int dateStyleFor(IoDateTime* time, double value);
// The BIFF2 format number of a style (12 to 20).
inline int biff2DateFormat(int style) {
    return style + 11;
}

} // namespace kio
