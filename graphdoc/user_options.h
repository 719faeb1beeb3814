// Named values on the open kit segment (its user options) and the decimal point of reals that
// travel to and from the kit as text: the kit's texts always hold '.', whatever the session
// writes.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>

namespace ged {

// Sets "name = value" on the open segment.
void mSetUserInteger(std::string_view name, INT4 value);
// The option as an integer; 0 when it is missing, empty or not a number.
INT4 mShowUserInteger(std::string_view name);
// Sets "name = value" ("%g", '.' as the decimal point).
void mSetUserReal(std::string_view name, double value);
// The option as a real; 0 when it is missing, empty or not a number.
double mShowUserReal(std::string_view name);

// The first occurrence of the session's decimal character becomes '.'; true when there was one.
bool mToKitDecimal(std::string& text);
// The first '.' becomes the session's decimal character; true when there was one.
bool mToLocaleDecimal(std::string& text);

// A real as the kit takes it ("%g" with '.').
std::string mKitReal(double value);
// The leading real of a kit text ('.' as the decimal point); 0 when there is none.
double mReadKitReal(std::string_view text);

// Opens the driver segment "?driver" (the alias is defined as "/driver" when the kit has none);
// false when it cannot be opened.
bool mOpenKitDriver();

} // namespace ged
