#include "stats/multivariate/multivariate_support.h"

#include "columns/field_formats.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <string>

void mErrorLine(std::string_view text) {
    mPutErrorLine(text);
}

bool mReadMultivariateSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                                  KeywordResult (*apply)(INT4 keyword), void (*onFailure)()) {
    static KeywordResult (*s_apply)(INT4) = nullptr;
    static bool s_failed = false;
    static INT4 s_errors = 0;
    s_apply = apply;
    s_failed = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = maxLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](const SubcommandLine& line) {
                if (s_failed)
                    return SubcommandStep::Next;
                const KeywordResult result = s_apply(line.keyword);
                if (result == KeywordResult::Accepted)
                    return SubcommandStep::Next;
                if (result == KeywordResult::Refused && mInputAtInteractiveTerminal()) {
                    mClearMessages();
                    return SubcommandStep::ReadOn;
                }
                // The command fails; its remaining subcommand lines are read and passed over
                // (the reader reads no further while an error is counted).
                s_failed = true;
                s_errors = mGetErrorCount();
                mSetErrorCount(0);
                return SubcommandStep::Next;
            },
    });
    if (s_failed) {
        mSetErrorCount(std::max(s_errors, mGetErrorCount()));
        if (onFailure != nullptr)
            onFailure();
        else
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    }
    return end != SubcommandEnd::Aborted && end != SubcommandEnd::OutOfLines;
}

bool mCheckAnalysisColumns(const std::vector<INT4>& columns, INT4& rows) {
    rows = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, columns[i]);
        if (n == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (i == 0) {
            if (n < 2) {
                mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
                return false;
            }
            rows = n;
        } else if (n != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
        if (mIsRCVarAlpha(COLUMN_VARIABLE, columns[i]) != 0) {
            mQueueMessage(MSG_NUMERIC_COLUMN_REQUIRED, ERROR_MSG);
            return false;
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::find(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, columns.end(), columns[i]) !=
            columns.end()) {
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return false;
        }
    return true;
}

INT4 mEigenvalueDecimals(double largest) {
    INT4 integerDigits = 1, decimals = 0;
    mFormatNumberEngine(largest, 5, integerDigits, decimals);
    return std::max<INT4>(0, 5 - std::max<INT4>(1, integerDigits));
}

void mPutComponentHeader(std::string_view prefix, INT4 number) {
    std::string text(prefix);
    text += std::to_string(number);
    mLineSkip(std::max<INT4>(0, 10 - static_cast<INT4>(text.size())));
    mLinePutText(text);
}

void mPutVariableNameField(INT4 column, INT4 width) {
    mLinePutText(mColumnNameAt(column, width, 0));
}

INT4 mVariableNameWidth(const std::vector<INT4>& columns) {
    return mDistinctColumnNameWidth(columns, 8);
}

void mPutCasesUsedLine(INT4 used, INT4 missing) {
    mLinePutInteger(used, 5);
    mLinePutText(" cases used");
    mLinePutInteger(missing, 4);
    mLinePutText(" cases contain missing values");
    mLineEnd();
}
