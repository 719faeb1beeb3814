#include "stats/correspondence/ca_reading.h"

#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "worksheet/engine_words.h"

namespace {

constexpr INT4 kCaReadingMaxSubcommandLines = 5000;

} // namespace

std::vector<INT4> mArgumentColumns() {
    std::vector<INT4> list;
    for (INT4 a = 1; a <= mGetArgCount(); ++a)
        list.push_back(mGetArgId(a));
    return list;
}

bool mReadCorrespondenceCommand(INT4 minArguments, std::vector<INT4>& inputs, const char* words,
                                const INT4* codes, INT4 count, SubcommandStep (*take)(SubcommandLine&)) {
    mSetSeverityLevel(3);
    if (mGetArgCount() < minArguments) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return false;
    }
    for (INT4 a = 1; a <= mGetArgCount(); ++a)
        if (mGetArgKind(a) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
    inputs = mArgumentColumns();
    if (mAreSubcommands() == 0)
        return true;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = kCaReadingMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .refusedMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .outOfLinesMessage = MSG_COLUMN_EXPECTED,
        .onKeyword = take,
    });
    return end == SubcommandEnd::Finished;
}
