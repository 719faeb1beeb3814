#include "worksheet/time_pattern_width.h"

INT4 mGetPackedPatternWidth(const UINT4 pattern[3]) {
    (void)pattern;
    return 0;
}
