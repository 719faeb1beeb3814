// Numbers written and read in the fixed English form ("C" locale: full stop as decimal point, no
// grouping) whatever the user's locale, for stored texts such as preference values.
#pragma once
#include <string>

namespace zul {

// printf "%.*f".
std::string formatFixed(double value, int decimals);
// printf "%.*g" (precision 0 counts as 1).
std::string formatGeneral(double value, int precision);
// strtod of the "C" locale: skips leading white space, reads the longest number it can; 0 when
// there is none. `end` (optional) receives the first character not read.
double parseLeadingDouble(const char* text, const char** end = nullptr);
// strtoll in base 10 of the "C" locale, saturated at the 64-bit range.
long long parseLeadingInteger(const char* text, const char** end = nullptr);

} // namespace zul
