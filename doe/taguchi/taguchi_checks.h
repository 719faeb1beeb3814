// Checks of what the user types for a Taguchi design's signal factor: level values given one by
// one or as ascending ranges start:end or start:end/step (1:3 is 1 2 3, 0:1/0.25 is 0 0.25 0.5
// 0.75 1). Each failure gives the number of the message that explains it.
#pragma once
#include "base/types.h"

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

} // namespace taguchi
