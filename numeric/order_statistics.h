// Order statistics: the values that the ascending sort of a set of numbers would put at a few
// places, found without sorting or moving the numbers.
//
// The numbers are counted into even intervals between their least and greatest, which keeps
// their order (a number in a lower interval is never greater than one in a higher interval); only
// the numbers of the intervals that hold the wanted places are then taken, and selected among
// themselves the same way. A few passes over the numbers, whatever their order, instead of the
// rearranging of a selection in place.
#pragma once

#include <cstddef>
#include <span>

// out[k] = the value at place ranks[k] (from 0) of values sorted ascending, for every k; ranks
// ascend (a place may come more than once) and lie below values.size(). The values are read only. Where they
// hold a NaN the places are those a selection in a copy gives.
void mOrderStatistics(std::span<const double> values, std::span<const std::size_t> ranks, double* out);
