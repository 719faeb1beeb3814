#include "command/argument_values.h"

#include "command/command_args.h"
#include "command/ksx_message.h"
#include "command/statement_state.h"
#include "worksheet/cell_store.h"

#include <cmath>

namespace {

constexpr INT4 kMsgTooFew = 8;         // "%2!d! is too few arguments."
constexpr INT4 kMsgNotConstant = 16;   // "Argument is a column or matrix, but a constant was expected."
constexpr INT4 kMsgMissingData = 50;   // "Improper use of missing data ..."
constexpr INT4 kMsgUndefined = 52;     // "Undefined constant."
constexpr INT4 kMsgNotInteger = 57;    // "Constant must be an integer."
constexpr INT4 kMsgTooLarge = 64;      // "One or more arguments too large."
constexpr INT4 kMsgTooSmall = 65;      // "One or more arguments too small."
constexpr double kIntegerLimit = 2147000000.0;

} // namespace

double mGetArgReal(const INT4 &n) {
    if (n > g_StatementState.iArgCount || n < 1) {
        mQueueMessage(kMsgTooFew, ERROR_MSG);
        return 0.0;
    }
    switch (mGetArgKind(n)) {
    case ARG_CONSTANT:
        // Stored constants live in the worksheet, which holds none yet.
        if (mGetSevereErrorCount() == 0)
            mQueueMessage(kMsgUndefined, ERROR_MSG);
        return 0.0;
    case ARG_COLUMN:
    case ARG_MATRIX:
        mQueueMessage(kMsgNotConstant, ERROR_MSG);
        return 0.0;
    default:
        return mGetArgNumber(n);
    }
}

INT4 mGetArgInteger(const INT4 &n) {
    const INT4 before = mGetErrorCount();
    const double value = mGetArgReal(n);
    if (mGetErrorCount() > before)
        return 0;
    if (value == kMissingValue) {
        mQueueMessage(kMsgMissingData, ERROR_MSG);
        return 0;
    }
    if (value > kIntegerLimit) {
        mQueueMessage(kMsgTooLarge, ERROR_MSG);
        return 0;
    }
    if (value < -kIntegerLimit) {
        mQueueMessage(kMsgTooSmall, ERROR_MSG);
        return 0;
    }
    const double nearest = std::floor(value + 0.5);
    if (std::fabs(value - nearest) > 0.01) {
        mQueueMessage(kMsgNotInteger, ERROR_MSG);
        return 0;
    }
    return static_cast<INT4>(nearest);
}
