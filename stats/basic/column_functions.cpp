#include "stats/basic/column_functions.h"

#include "columns/column_moments.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/basic/basic_support.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTangentPole = 2e-5;

// The cosine with the guard of the sine: |x| above 823549 gives the missing value and note 26.
double safeCos(double x) {
    if (!(std::fabs(x) <= 823549.0)) {
        mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
        return kMissingValue;
    }
    return std::cos(x);
}

} // namespace

double mArcCosine(double x) {
    if (std::fabs(x) > 1.0)
        return kMissingValue;
    if (x == 0.0)
        return std::numbers::pi / 2;
    if (std::fabs(x) == 1.0)
        return x > 0.0 ? 0.0 : std::numbers::pi;
    double y = x * x, c = x, scale = 1.0;
    for (int i = 0; i < 3 && y > 0.5; ++i) {
        c = 2 * y - 1;
        y = c * c;
        scale *= 2;
    }
    const double r = std::fabs(std::atan(std::sqrt(1 - y) / c)) / scale;
    return x >= 0.0 ? r : std::numbers::pi - r;
}

double mApplyFunction(INT4 op, double x, double zero) {
    switch (op) {
    case FUNC_SIN:
        return mSafeSin(x);
    case FUNC_COS:
        return safeCos(x);
    case FUNC_TAN: {
        const double c = safeCos(x);
        const double s = mSafeSin(x);
        if (c == kMissingValue || s == kMissingValue)
            return kMissingValue;
        if (std::fabs(c) <= kTangentPole) {
            mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
            return kMissingValue;
        }
        return s / c;
    }
    case FUNC_ASIN:
        if (x * x <= 0.5)
            return std::atan(x / std::sqrt(1 - x * x));
        return std::fabs(x) > 1.0 ? kMissingValue : std::numbers::pi / 2 - mArcCosine(x);
    case FUNC_ACOS:
        if (std::fabs(x) > 1.0) {
            mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
            return kMissingValue;
        }
        return mArcCosine(x);
    case FUNC_ATAN:
        return std::atan(x);
    case FUNC_SQRT:
        return mSafeSqrt(x);
    case FUNC_EXP:
        return mSafeExp(x);
    case FUNC_EXP_NEGATIVE:
        return mSafeExp(-x);
    case FUNC_LN:
        return mSafeLn(x);
    case FUNC_LOG10:
        return mSafeLog10(x);
    case FUNC_ANTILOG:
        return mSafePower(10.0, x);
    case FUNC_ABS:
        return std::fabs(x);
    case FUNC_ROUND:
        return std::round(x);
    case FUNC_SIGNS:
        return x < -zero ? -1.0 : x > zero ? 1.0 : 0.0;
    default:
        return x;
    }
}

INT4 mExecColumnFunction(INT4 op, CellStore& store) {
    const INT4 n = mGetArgCount();
    const INT4 fewest = op == FUNC_SIGNS ? 1 : 2;
    if (n < fewest) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    if (n > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    const INT4 kind = mGetArgKind(1), id = mGetArgId(1);
    if (kind == ARG_MATRIX) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return 0;
    }
    INT4 rows = 1;
    double constant = 0.0;
    if (kind == ARG_COLUMN) {
        rows = mGetRCRowCtByRef(COLUMN_VARIABLE, id);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
    } else {
        constant = mGetArgReal(1);
        if (mCommandFailed())
            return 0;
    }
    const INT4 resultKind = n == 2 ? mGetArgKind(2) : 0, resultId = n == 2 ? mGetArgId(2) : 0;
    if (n == 2) {
        const bool oneRowColumn =
            resultKind == ARG_COLUMN && mGetRCRowCtByRef(COLUMN_VARIABLE, resultId) <= 1;
        if (kind == ARG_COLUMN && rows > 1 && resultKind != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        if (rows == 1 && resultKind != ARG_CONSTANT && resultKind != ARG_COLUMN) {
            mQueueMessage(kind == ARG_COLUMN ? MSG_COLUMN_EXPECTED : MSG_INVALID_STORAGE, ERROR_MSG);
            return 0;
        }
        if (kind != ARG_COLUMN && resultKind == ARG_COLUMN && !oneRowColumn) {
            mQueueMessage(MSG_INVALID_STORAGE, ERROR_MSG);
            return 0;
        }
    }
    double zero = 0.0;
    INT4 negative = 0, zeros = 0, positive = 0;
    if (op == FUNC_SIGNS) {
        if (kind == ARG_COLUMN) {
            double mean = kMissingValue, sd = kMissingValue;
            mColumnMeanStdDev(id, 0, mean, sd, store);
            if (sd == 0.0 || sd == kMissingValue) {
                zero = mean == kMissingValue ? 0.0 : 1e-14 * std::fabs(mean);
                mClearMessages();
            } else {
                zero = 1e-14 * (std::fabs(mean) + sd);
            }
        } else {
            zero = 1e-14 * (std::fabs(constant) + 1);
        }
    }
    std::vector<double> result(static_cast<std::size_t>(rows), kMissingValue);
    INT4 computed = 0;
    for (INT4 r = 1; r <= rows; ++r) {
        const double x = kind == ARG_COLUMN ? mColumnValue(id, r) : constant;
        if (x == kMissingValue)
            continue;
        if (computed++ == 0)
            mEchoPendingCommand();
        const double y = mApplyFunction(op, x, zero);
        result[static_cast<std::size_t>(r - 1)] = y;
        if (op == FUNC_SIGNS && (kind != ARG_COLUMN || mIsRowInMask(r) != 0))
            (y < 0 ? negative : y > 0 ? positive : zeros) += 1;
    }
    if (n == 2) {
        if (resultKind == ARG_CONSTANT)
            mSetConstantByRef(resultId, result.back());
        else if (!mStoreColumn(resultId, result.data(), rows))
            return 0;
    }
    if (op == FUNC_SIGNS) {
        mLineSkip(1);
        mLinePutInteger(negative, 7);
        mLinePutText("  Negative values");
        mLinePutInteger(zeros, 7);
        mLinePutText("  Zero values");
        mLinePutInteger(positive, 7);
        mLinePutText("  Positive values");
        mLineEnd();
        mLineEnd();
    }
    if (computed == 1) {
        mLinePutText("    Answer = ");
        mLinePutFixed(result.back(), 0, 4);
        mLineEnd();
    }
    return 0;
}
