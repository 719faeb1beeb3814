#include "stats/eda/resistant_smooth.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "session/output_functions.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/eda_compute.h"
#include "stats/eda/eda_support.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <vector>

namespace {

constexpr INT4 kResistantSmoothMaxSubcommandLines = 10000;
constexpr char kResistantSmoothWords[] = "SMOO";
constexpr INT4 kResistantSmoothCodes[] = {1114};

struct SmoothSettings {
    INT4 data = 0, rough = 0, smooth = 0;
    INT4 smoother = SMOOTHER_4253H;
    bool abort = false;
};
SmoothSettings ResistantSmoothS;

SubcommandStep takeResistantSmoothKeyword(SubcommandLine&) {
    const INT4 k = mGetArgInteger(1);
    if (k == 3)
        ResistantSmoothS.smoother = SMOOTHER_3RSSH;
    else if (k == 4253)
        ResistantSmoothS.smoother = SMOOTHER_4253H;
    else
        eda::line(" * Error in subcommand - ignored");
    return SubcommandStep::Next;
}

} // namespace

INT4 mReadResistantSmooth(CellStore&) {
    ResistantSmoothS = SmoothSettings{};
    mSetSeverityLevel(3);
    if (mGetArgCount() != 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        ResistantSmoothS.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(1, 3)) {
        ResistantSmoothS.abort = true;
        return 0;
    }
    ResistantSmoothS.data = mGetArgId(1);
    ResistantSmoothS.rough = mGetArgId(2);
    ResistantSmoothS.smooth = mGetArgId(3);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end =
        eda::readSubcommands(kResistantSmoothWords, kResistantSmoothCodes, 1,
                             kResistantSmoothMaxSubcommandLines, takeResistantSmoothKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        ResistantSmoothS.abort = true;
    return 0;
}

INT4 mExecResistantSmooth(CellStore&) {
    if (ResistantSmoothS.abort || mGetErrorCount() > 0)
        return 0;
    INT4 start = 2, width = std::min<INT4>(mGetOutputWidth(), 130);
    mBeginCharDisplay(start, width);
    if (eda::refuseTextColumn(ResistantSmoothS.data))
        return 0;
    const std::vector<double> y = eda::columnValues(ResistantSmoothS.data);
    const std::size_t m = static_cast<std::size_t>(
        std::count_if(y.begin(), y.end(), [](double v) { return v != kMissingValue; }));
    if (m < 7) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    // missing values only before and after the sequence
    std::size_t first = 0;
    while (y[first] == kMissingValue)
        ++first;
    const std::vector<double> sequence(y.begin() + static_cast<std::ptrdiff_t>(first),
                                       y.begin() + static_cast<std::ptrdiff_t>(first + m));
    if (std::find(sequence.begin(), sequence.end(), kMissingValue) != sequence.end()) {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        return 0;
    }
    std::vector<double> smooth, rough;
    mSmoothTwice(sequence, ResistantSmoothS.smoother, smooth, rough);
    std::vector<double> roughColumn(y.size(), kMissingValue), smoothColumn(y.size(), kMissingValue);
    std::copy(rough.begin(), rough.end(), roughColumn.begin() + static_cast<std::ptrdiff_t>(first));
    std::copy(smooth.begin(), smooth.end(), smoothColumn.begin() + static_cast<std::ptrdiff_t>(first));
    const INT4 n = static_cast<INT4>(y.size());
    if (mStoreColumn(ResistantSmoothS.rough, roughColumn.data(), n))
        mStoreColumn(ResistantSmoothS.smooth, smoothColumn.data(), n);
    return 0;
}
