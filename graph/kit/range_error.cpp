#include "graph/kit/range_error.h"

#include "services/output_line.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string real(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

} // namespace

void mReportRangeError(const INT4& mode, const double& low, const double& high, const INT4& inclusive) {
    std::string text = mode == 1 ? "Specify a value between " : "Specify an integer value between ";
    if (mode == 1)
        text += real(low) + " and " + real(high);
    else
        text += std::to_string(std::llround(low)) + " and " + std::to_string(std::llround(high));
    text += inclusive == 1 ? " inclusive." : ".";
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}
