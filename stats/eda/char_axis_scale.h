// Shared routines of the character graphs: the scale of one axis in print positions, rounding to
// a multiple, the stable index sort of the plotted points and the centring of a text.
#pragma once
#include "base/types.h"

#include <string_view>

// Scales one axis of `positions` print positions over minimum..maximum: the increment (data
// units per position; 0 or less chooses one), the reference value of position index 0 and the
// first and last position indexes. With `startGiven` the axis uses only the positions it needs
// and `positions` returns their count.
void mChooseCharAxisScale(const INT4& startGiven, const double& minimum, double& maximum, INT4& positions,
                          double& increment, double& reference, INT4& low, INT4& high);
// round(x/unit + 1e-14) * unit, halves away from zero.
double mRoundToMultiple(const double& x, const double& unit);
// Stable sort of the 1-based `index` (n entries) by keys[index - 1]; `work` holds n integers.
void mMergeSortIndex(const double* keys, INT4* index, INT4* work, const INT4& n);
// Where a text of `length` characters centred over first..last starts, and how much of it shows.
void mCentreTextSpan(std::string_view text, const INT4& length, const INT4& first, const INT4& last,
                     const bool& vertical, INT4& start, INT4& shown);
