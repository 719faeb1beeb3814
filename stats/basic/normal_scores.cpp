#include "stats/basic/normal_scores.h"

#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "stats/basic/rank.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable_id.h"

INT4 mNormalScores(CellStore& store) {
    if (mGetArgCount() != 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    mExecRank(store);
    if (mGetSevereErrorCount() > 0)
        return 0;
    const INT4 out = mGetArgId(2);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, out);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, out);
    // The ranked values are exactly the non-missing cells of the result, rows outside the row
    // mask included among the missing ones.
    INT4 n = 0;
    for (INT4 r = 1; r <= rows; ++r)
        n += store.real(offset + r) != kMissingValue ? 1 : 0;
    for (INT4 r = 1; r <= rows; ++r) {
        const double rank = store.real(offset + r);
        if (rank != kMissingValue)
            store.setReal(offset + r, mNormalQuantileChecked((rank - 0.375) / (n + 0.25)));
    }
    return 0;
}
