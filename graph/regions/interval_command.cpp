#include "graph/regions/interval_command.h"

#include "graph/regions/histogram_bins.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <vector>

namespace {

struct IntervalCommandState {
    std::vector<INT4> inputs;
    INT4 output = 0;
    bool ready = false;
};
IntervalCommandState IntervalSt;

std::vector<double> intervalColumnValues(INT4 column) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(rows > 0 ? rows : 0));
    for (INT4 r = 1; r <= rows; ++r)
        values.push_back(g_CellStore.real(offset + r));
    return values;
}

} // namespace

void mReadIntervalCommand() {
    IntervalSt = IntervalCommandState{};
    const INT4 count = g_StatementState.iArgCount;
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
        const INT4 column = mGetArgId(i);
        if (i == count) {
            IntervalSt.output = column;
            break;
        }
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
            mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
            return;
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        if (mGetRCMissingCtByRef(COLUMN_VARIABLE, column) >= rows) {
            mQueueMessage(MSG_ALL_MISSING, ERROR_MSG);
            return;
        }
        IntervalSt.inputs.push_back(column);
    }
    IntervalSt.ready = true;
}

void mExecIntervalCommand() {
    if (!IntervalSt.ready || mGetErrorCount() > 0)
        return;
    std::vector<std::vector<double>> columns;
    for (const INT4 column : IntervalSt.inputs)
        columns.push_back(intervalColumnValues(column));
    const HistogramIntervals intervals = mChooseHistogramIntervals(columns, 0, 0);
    const INT4 n = static_cast<INT4>(intervals.cuts.size());
    if (!mMakeColumnStorage(n, IntervalSt.output, 0, 1))
        return;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, IntervalSt.output);
    for (INT4 i = 0; i < n; ++i)
        g_CellStore.setReal(offset + i + 1, intervals.cuts[static_cast<std::size_t>(i)]);
}
