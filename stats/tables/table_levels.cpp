#include "stats/tables/table_levels.h"

#include "services/number_format.h"
#include "services/output_line.h"

#include <cmath>

namespace {

constexpr double kLowest = -10000.0;
constexpr double kHighest = 10000.0;
constexpr double kTableLevelsTolerance = 0.09;
// Beyond this size a value is kept as it is instead of being rounded to a 32-bit whole number.
constexpr double kLargestRounded = 2147000000.0;

} // namespace

TableLevelCheck mCheckTableLevels(const std::vector<double>& values) {
    TableLevelCheck check;
    for (const double v : values) {
        if (v < kLowest - kTableLevelsTolerance || v > kHighest + kTableLevelsTolerance)
            check.outOfRange = true;
        const double whole = std::fabs(v) > kLargestRounded ? v : std::round(v);
        if (std::fabs(v - whole) > kTableLevelsTolerance)
            check.notWhole = true;
        if (check.levels.empty() || check.levels.back() != whole)
            check.levels.push_back(whole);
    }
    return check;
}

bool mReportTableLevelCheck(const TableLevelCheck& check, INT4 column, INT4 dimension) {
    if (check.outOfRange) {
        mLinePutText(" * ERROR * Values of variable ");
        mLinePutInteger(column, 3);
        mLinePutText(",  dimension");
        mLinePutInteger(dimension, 3);
        mLineEndAsError();
        mLinePutText("           not all in range");
        mLinePutFixed(kLowest, 9, 0);
        mLinePutText("  to");
        mLinePutFixed(kHighest, 8, 0);
        mLineEndAsError();
    }
    if (check.notWhole) {
        mLinePutText(" * ERROR * Values of variable");
        mLinePutInteger(column, 3);
        mLinePutText(",  dimension");
        mLinePutInteger(dimension, 3);
        mLinePutText(" not all integer");
        mLineEndAsError();
    }
    return !check.outOfRange && !check.notWhole;
}
