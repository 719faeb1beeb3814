#include "stats/basic/arithmetic.h"

#include "command/argument_values.h"
#include "command/session_loop.h"
#include "data/matrix/matrix_commands.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/basic/basic_support.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <vector>

namespace {

constexpr INT4 kMostArguments = 50;

// An input: a column (its offset) or one value for every row.
struct ArithmeticInput {
    bool column = false;
    INT4 offset = 0;
    double value = 0.0;
    double at(INT4 r) const { return column ? g_CellStore.real(offset + r) : value; }
};

double apply(INT4 op, double v, double w) {
    switch (op) {
    case ARITH_SUBTRACT:
        return w - v;
    case ARITH_DIVIDE:
        if (w == 0.0) {
            mQueueMessage(MSG_DIVISION_BY_ZERO, NOTE_MSG);
            return kMissingValue;
        }
        return v / w;
    case ARITH_RAISE:
        return mSafePower(v, w);
    case ARITH_MULTIPLY:
    case ARITH_MULTIPLY_ALT:
        return v * w;
    case ARITH_ADD:
        return v + w;
    case ARITH_MINIMUM:
        return std::min(v, w);
    default:
        return std::max(v, w);
    }
}

} // namespace

INT4 mExecArithmetic(INT4 op, CellStore& store) {
    const INT4 n = mGetArgCount();
    if (n > kMostArguments || (n > 3 && op <= ARITH_RAISE)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    if (n < 3) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n; ++i)
        if (mGetArgKind(i) == ARG_MATRIX) {
            mMatrixArithmetic(op, store);
            return 0;
        }
    mEchoPendingCommand();
    std::vector<ArithmeticInput> inputs;
    INT4 length = 0;
    bool anyColumn = false;
    for (INT4 i = 1; i < n; ++i) {
        ArithmeticInput in;
        if (mGetArgKind(i) == ARG_COLUMN) {
            const INT4 column = mGetArgId(i);
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            if (rows < 1) {
                mQueueMessage(MSG_NO_DATA, ERROR_MSG);
                return 0;
            }
            if (anyColumn && rows != length)
                mQueueMessage(MSG_UNEQUAL_LENGTHS, NOTE_MSG);
            length = anyColumn ? std::min(length, rows) : rows;
            anyColumn = true;
            in.column = true;
            in.offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        } else {
            in.value = mGetArgReal(i);
        }
        inputs.push_back(in);
    }
    if (mGetErrorCount() > 0)
        return 0;
    if (!anyColumn)
        length = 1;
    const INT4 resultKind = mGetArgKind(n), resultId = mGetArgId(n);
    if (!(resultKind == ARG_COLUMN || (resultKind == ARG_CONSTANT && length == 1))) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return 0;
    }
    std::vector<double> result(static_cast<std::size_t>(length));
    for (INT4 r = 1; r <= length; ++r) {
        double v = inputs[0].at(r);
        for (std::size_t i = 1; i < inputs.size() && v != kMissingValue; ++i) {
            const double w = inputs[i].at(r);
            v = w == kMissingValue ? kMissingValue : apply(op, v, w);
        }
        result[static_cast<std::size_t>(r - 1)] = v;
    }
    if (resultKind == ARG_COLUMN) {
        if (!mStoreColumn(resultId, result.data(), length))
            return 0;
    } else {
        mSetConstantByRef(resultId, result[0]);
    }
    if (length <= 1) {
        mLinePutText("    Answer = ");
        mLinePutFixed(result[0], 0, 4);
        mLineEnd();
    }
    return 0;
}
