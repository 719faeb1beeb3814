// The design points of the response-surface regression's pure error: rows whose factor settings
// (and block) agree form one point. A row belongs to the first point, in the order the points
// first appear, whose first row agrees with it in every setting to a relative 1e-12.
#pragma once
#include "base/types.h"
#include "doe/surface/rs_rows.h"

#include <vector>

// Gives each row of `keys` its point's index (0-based, in order of first appearance) in `point`
// and returns the number of points. Rows that agree exactly are grouped after one radix sort of
// their first settings; the scan of every row against every point found so far runs only when two rows that
// are equal in the settings before one have different values of it within the relative tolerance
// of each other, where agreement is no longer the same as equality.
INT4 mRsDesignPoints(const RsRows& keys, std::vector<INT4>& point);

// The plain way: every row compared with the first row of every point found before it.
INT4 mRsDesignPointsByScan(const RsRows& keys, std::vector<INT4>& point);
