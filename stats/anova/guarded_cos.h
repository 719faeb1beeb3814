// The guarded cosine of the column and row statistics: never fails, but answers an argument it
// cannot handle with the missing value and a queued note.
#pragma once

// cos(x), x in radians; for |x| > 823549 (the missing value among them) the missing value and
// message 26 with severity 2.
double mGuardedCos(const double& x);
