#include "stats/eda/stem_increment.h"

#include "base/missing_value.h"
#include "columns/engine_utilities.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/eda/hinges.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSteps[] = {1.0, 2.0, 5.0, 10.0};
constexpr INT4 kStepCount = 4;
constexpr INT4 kFewestLines = 3, kMostLines = 18;
constexpr INT4 kTooManyLines = 50;
constexpr double kIncrementShrink = 0.99999;
constexpr double kIncrementGrowth = 1.1;
constexpr double kLargestStem = 2147000000.0;

// The stem count of width w over lo..hi; kTooManyLines when a stem number would overflow.
INT4 stemCount(double w, double lo, double hi) {
    if (std::fabs(hi / w) > kLargestStem || std::fabs(lo / w) > kLargestStem)
        return kTooManyLines;
    return mTruncateFuzzy(hi / w) - mTruncateFuzzy(lo / w) + 1;
}

} // namespace

void mChooseStemIncrement(const INT4& column, double& increment, const INT4& incrementGiven, const INT4& trim,
                          double& power, double& multiplier, INT4& lines, double& low, double& high,
                          const INT4& lowGiven, const INT4& highGiven, double* work, INT4& rows,
                          CellStore& store, INT4*) {
    rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    INT4 missing = mGetRCMissingCtByRef(COLUMN_VARIABLE, column);
    if (missing < 0) {
        UpdateMissingByRef(column);
        missing = mGetRCMissingCtByRef(COLUMN_VARIABLE, column);
    }
    const INT4 present = rows - missing;
    if (present <= 0)
        return;
    if (incrementGiven != 0 && !(increment > 0.0)) {
        lines = 0;
        power = multiplier = 0.0;
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return;
    }

    double lo = 0.0, hi = 0.0;
    if (present > 2 && trim == 1) {
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        INT4 k = 0;
        for (INT4 r = 1; r <= rows; ++r)
            if (const double x = store.real(offset + r); x != kMissingValue)
                work[k++] = x;
        double median = 0.0, lowerHinge = 0.0, upperHinge = 0.0, step = 0.0;
        INT4 lowerRank = 0, upperRank = 0;
        mHingesAndAdjacentValues(work, k, median, lowerHinge, upperHinge, lo, hi, lowerRank, upperRank, step);
    } else {
        mVariableMinMax(column, lo, hi, store);
    }
    if (lowGiven == 0)
        low = lo;
    if (highGiven == 0)
        high = hi;

    INT4 wanted = static_cast<INT4>(std::lround(10.0 * std::log10(static_cast<double>(rows))));
    wanted = std::clamp(wanted, kFewestLines, kMostLines);
    // All values alike: a range within 1e-4 of the low end, or within 1e-9 (of the values'
    // size when below 1, so that values of about 1e-12 that differ are not taken as alike).
    const double u = std::fabs(low) * 0.0001;
    const double alike = 1e-9 * std::min(1.0, std::max(std::fabs(low), std::fabs(high)));
    if (low + u + alike >= high) {
        high = low + 1 + u;
        wanted = 1;
    }

    double step = 0.0;
    if (incrementGiven == 0) {
        mNiceStep(high, low, kSteps, kStepCount, wanted, 1, lines, multiplier, power, step);
        return;
    }
    increment *= kIncrementShrink;
    bool warned = false;
    for (;;) {
        INT4 single = 0;
        mNiceStep(increment, 0.0, kSteps, kStepCount, 1, 1, single, multiplier, power, step);
        lines = stemCount(multiplier * power, low, high);
        if (lines < kTooManyLines)
            return;
        if (!warned) {
            mLineEnd();
            mLinePutText("* INCREMENT specified was too small");
            mLineEnd();
            warned = true;
        }
        increment *= kIncrementGrowth * kIncrementShrink;
    }
}
