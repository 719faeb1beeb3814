// The line and area shapes that data elements draw in figure units: a line through the points of
// a run, the stepped form of such a line, the filled area between the line and its base, and one
// projection line from each point to its base. The histogram draws its bars' midpoints with these
// and the scatter plot the points of each group.
#pragma once
#include "base/types.h"

#include <vector>

// Step styles of connect lines: the value of a point holds until the next point (1), the next
// value starts at the point (-1), or the step lies midway between the two (0).
enum : INT4 { STEP_NONE = -9, STEP_BEFORE = -1, STEP_MIDWAY = 0, STEP_AFTER = 1 };

// A run of points; x and y of equal length.
struct LinePoints {
    std::vector<double> x, y;
};

// The stepped form of a run along axis 1 (`alongX`) or axis 2; a straight run for STEP_NONE.
LinePoints mSteppedPoints(const LinePoints& run, const INT4& step, bool alongX);
// A connected line through the run (nothing for an empty run).
void mDrawRunLine(const LinePoints& run);
// The area enclosed by the run and its base points: from the first base point along the run to
// the last base point and back (nothing for an empty run).
void mDrawRunArea(const LinePoints& run, const LinePoints& base);
// One two-point line from each base point to its run point.
void mDrawRunProjections(const LinePoints& run, const LinePoints& base);
// An AREA, PROJECT or CONNECT element through the run with its feet on the base points, in the
// element's first fill or line attributes; false (nothing drawn) for any other record code.
bool mDrawRunElement(INT4 code, const LinePoints& run, const LinePoints& base);
