#include "stats/basic/mssd.h"

#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "stats/basic/basic_support.h"
#include "worksheet/engine_words.h"

#include <string>
#include <vector>

namespace {

constexpr double kTiny = 1e-12;
constexpr INT4 kMostNamesListed = 10;

struct Format {
    INT4 integerDigits = 1, decimals = 9;
};

Format formatOf(double r) {
    Format f;
    if (r >= kTiny)
        mFormatNumberEngine(r, 3, f.integerDigits, f.decimals);
    return f;
}

bool atInteractiveReader() {
    return mInputAtInteractiveTerminal();
}

} // namespace

double mMeanSquareSuccessiveDifference(const double* values, INT4 n) {
    long double sum = 0.0L;
    INT4 differences = 0, present = 0;
    for (INT4 i = 0; i < n; ++i) {
        if (values[i] == kMissingValue)
            continue;
        ++present;
        if (i > 0 && values[i - 1] != kMissingValue) {
            const long double d = static_cast<long double>(values[i]) - values[i - 1];
            sum += d * d;
            ++differences;
        }
    }
    if (present < 2 || differences == 0)
        return kMissingValue;
    return static_cast<double>(sum / (2 * differences));
}

void mReportInsufficientData(const INT4* columns, INT4 count, bool storing) {
    if (count == 0)
        return;
    std::vector<INT4> empty, short_;
    for (INT4 i = 0; i < count; ++i)
        (mGetRCRowCtByRef(COLUMN_VARIABLE, columns[i]) < 1 ? empty : short_).push_back(columns[i]);
    auto list = [](const std::vector<INT4>& cols) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i == static_cast<std::size_t>(kMostNamesListed)) {
                mLinePutText(",...,");
                break;
            }
            mLinePutText(i == 0 ? " " : ", ");
            mLinePutText(mVariableName(COLUMN_VARIABLE, cols[i]));
        }
    };
    if (!short_.empty()) {
        mLinePutText(short_.size() == 1 ? " Insufficient data in column" : " Insufficient data in columns");
        list(short_);
        mLineEnd();
    }
    if (!empty.empty()) {
        mLinePutText(empty.size() == 1 ? " Insufficient data in column" : " Insufficient data in columns");
        list(empty);
        mLinePutText(empty.size() == 1 ? " empty" : " columns empty");
        mLineEnd();
    }
    if (storing) {
        mLinePutText(" * NOTE *  No results stored");
        mLineEnd();
    }
}

INT4 mExecMSSD(CellStore& store) {
    const INT4 n = mGetArgCount();
    INT4 columns = 0;
    while (columns < n && mGetArgKind(columns + 1) == ARG_COLUMN)
        ++columns;
    bool ok = n > 0;
    if (!ok) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
    } else if (columns == 0 || (n != columns && n != 2 * columns)) {
        mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
        ok = false;
    } else {
        for (INT4 i = columns + 1; i <= n && ok; ++i)
            if (mGetArgKind(i) != ARG_CONSTANT) {
                mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
                ok = false;
            }
    }
    if (!ok) {
        if (!atInteractiveReader())
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return 0;
    }
    const bool storing = n == 2 * columns;
    std::vector<INT4> withResult, without;
    std::vector<double> results;
    for (INT4 i = 1; i <= columns; ++i) {
        const INT4 column = mGetArgId(i);
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        std::vector<double> values(static_cast<std::size_t>(std::max(rows, 0)));
        for (INT4 r = 1; r <= rows; ++r)
            values[static_cast<std::size_t>(r - 1)] = store.real(offset + r);
        const double r = mMeanSquareSuccessiveDifference(values.data(), rows);
        if (storing)
            mSetConstantByRef(mGetArgId(columns + i), r);
        if (r == kMissingValue) {
            without.push_back(column);
        } else {
            withResult.push_back(column);
            results.push_back(r);
        }
    }
    if (!storing) {
        mEchoPendingCommand();
        if (withResult.size() == 1) {
            const Format f = formatOf(results[0]);
            mLineEnd();
            mLinePutText("MSSD for ");
            mLinePutText(mVariableName(COLUMN_VARIABLE, withResult[0]));
            mLinePutText(" = ");
            if (results[0] >= kTiny)
                mLinePutFixed(results[0], f.integerDigits + f.decimals + 1, f.decimals);
            else
                mLinePutFixed(results[0], 10, 9);
            mLineEnd();
        } else if (withResult.size() > 1) {
            mLinePageControl(static_cast<INT4>(withResult.size()) + 2);
            mLineEnd();
            mLinePutText(" Column          MSSD");
            mLineEnd();
            for (std::size_t i = 0; i < withResult.size(); ++i) {
                mLinePutVarName(COLUMN_VARIABLE, withResult[i], 0, 8, 0);
                mLinePutFixed(results[i], 12, formatOf(results[i]).decimals);
                mLineEnd();
            }
        }
    }
    mReportInsufficientData(without.data(), static_cast<INT4>(without.size()), storing && !without.empty());
    if (storing && withResult.empty() && !atInteractiveReader())
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    return 0;
}
