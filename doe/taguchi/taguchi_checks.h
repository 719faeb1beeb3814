// Checks of what the user types for a Taguchi design: factor and signal names, and the signal
// factor's level values given one by one or as ascending ranges start:end or start:end/step (1:3
// is 1 2 3, 0:1/0.25 is 0 0.25 0.5 0.75 1). Each failure gives the number of the message that
// explains it.
#pragma once
#include "base/types.h"
#include "doe/taguchi/taguchi_objects.h"

#include <string>
#include <vector>

namespace taguchi {

// Expands one range item into its values (as texts); 0 on failure with `message` set.
INT4 mExpandLevelRange(const std::string& item, std::vector<std::string>& values, UINT4& message);

// The signal levels of a typed text (ranges expanded), at least `minimum` of them, all numbers,
// and two different when more than one is needed; false with `message` (and, for the minimum,
// `argument`) set.
bool mParseSignalLevels(const std::string& text, INT4 minimum, std::vector<std::string>& levels,
                        UINT4& message, INT4& argument);

// Typed factor names, in factor order: none empty, each a valid variable name, none the same
// (case counts) as an earlier one. False with `bad` the index of the first offending name and
// `message` its message; `message` is 0 for a name that breaks the variable-name rules, whose
// reason the caller shows with the variable-name check.
bool mCheckFactorNames(const std::vector<std::string>& names, INT4& bad, UINT4& message);

// A typed signal factor name: not empty and a valid variable name (`message` 0 as above).
bool mCheckSignalName(const std::string& name, UINT4& message);

// Typed level values, one text per factor in factor order: none empty, each exactly as many items
// (split at blanks) as the factor has levels, and not all of them equal (numerically while they
// are numbers, as texts otherwise). On success each factor's level values become the text, or
// its items each in double quotes when any is not a number, and its column the factor's number.
// False with `bad` the index of the offending factor and `message` its message; the factors
// before it keep what was set.
bool mSetFactorLevelValues(const std::vector<std::string>& texts, std::vector<CmTaguchiFactorRec>& factors,
                           INT4& bad, UINT4& message);

} // namespace taguchi
