#include "data/manip/concatenate_command.h"

#include "base/resource_text.h"
#include "data/manip/column_values.h"
#include "data/manip/manip_report.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"

void mConcatenateCommand(INT4& result) {
    result = 0;
    const INT4 count = g_StatementState.iArgCount;
    if (count < 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (mGetArgKind(count) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return;
    }
    const INT4 output = mGetArgId(count);
    if (mGetArgKind(1) == ARG_COLUMN && mGetRCRowCtByRef(COLUMN_VARIABLE, mGetArgId(1)) <= 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    std::vector<INT4> inputs;
    INT4 rows = 0;
    INT4 width = 0;
    for (INT4 n = 1; n < count; ++n) {
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
        const INT4 column = mGetArgId(n);
        if (column == output) {
            mManipErrorLine(mStringText(MSG_LAST_COLUMN_MUST_BE_DIFFERENT));
            return;
        }
        if (mIsRCVarAlpha(COLUMN_VARIABLE, column) == 0) {
            mManipErrorLine(mStringText(MSG_EXPECTING_TEXT_DATA));
            return;
        }
        const INT4 length = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (length <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        if (n == 1)
            rows = length;
        else if (length != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
        width += mGetRCCharCtByRef(COLUMN_VARIABLE, column);
        inputs.push_back(column);
    }
    if (width > 80) {
        mQueueMessage(MSG_TEXT_VALUE_TOO_LONG, ERROR_MSG);
        return;
    }
    ColumnValues joined;
    joined.width = width;
    joined.texts.assign(static_cast<std::size_t>(rows), std::string());
    for (const INT4 column : inputs) {
        const ColumnValues part = mReadColumnValues(column);
        for (std::size_t r = 0; r < joined.texts.size(); ++r)
            joined.texts[r] += part.texts[r];
    }
    mWriteColumnValues(output, joined);
}
