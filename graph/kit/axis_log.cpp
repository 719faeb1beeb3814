#include "graph/kit/axis_log.h"

#include "base/missing_value.h"
#include "services/output_line.h"

#include <cmath>

double mCheckedLog10(const double& value) {
    if (!(value > 0.0) || value >= kMissingValue) {
        mPutErrorLine("Invalid coordinate value with logscale");
        return kMissingValue;
    }
    return std::log10(value);
}
