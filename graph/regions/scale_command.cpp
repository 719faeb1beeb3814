#include "graph/regions/scale_command.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/command_dictionary.h"
#include "command/subcommand_loop.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/interval_command.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"

#include <array>

namespace {

constexpr INT4 kScaleCommandMaxSubcommandLines = 30000;

// What the reader leaves for the executor.
struct ScaleCommandState {
    ScaleSettings settings;
    INT4 logFlag = 0;
    double dataMin = 0.0, dataMax = 0.0;
    // stored constants receiving NTIC, SMIN, SMAX, TMIN, TMAX and TINC (0: none)
    std::array<INT4, 6> store{};
    bool failed = false;
};
ScaleCommandState St;

constexpr char kWords[] = "NMINNMAXMNLSMXLSMNUSMXUSTOLLTOLUNTICSMINSMAXTMINTMAXTINCLOGS";
constexpr INT4 kCodes[] = {1114, 1114, 1111, 1111, 1111, 1111, 1111, 1111,
                           1117, 1117, 1117, 1117, 1117, 1117, 0};
constexpr INT4 kKeywordCount = 15;

// A fraction argument: refused (with the setting unchanged) when it is 1 or more.
void readFraction(double& setting) {
    const double value = mGetArgReal(1);
    if (mGetErrorCount() > 0)
        return;
    if (value >= 1.0) {
        mPutErrorLine(mStringText(MSG_SPECIFY_A_VALUE_STRICTLY_LESS_THAN_1));
        return;
    }
    setting = value;
}

SubcommandStep takeScaleKeyword(const SubcommandLine& line) {
    ScaleSettings& s = St.settings;
    const INT4 entry = line.entry();
    switch (entry) {
    case 1:
        s.NMIN = mGetArgInteger(1);
        break;
    case 2:
        s.NMAX = mGetArgInteger(1);
        break;
    case 3:
        readFraction(s.MNLS);
        break;
    case 4:
        readFraction(s.MXLS);
        break;
    case 5:
        readFraction(s.MNUS);
        break;
    case 6:
        readFraction(s.MXUS);
        break;
    case 7:
        readFraction(s.TOLL);
        break;
    case 8:
        readFraction(s.TOLU);
        break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        St.store[static_cast<std::size_t>(entry - 9)] = mGetArgId(1);
        break;
    case 15:
        St.logFlag = 1;
        break;
    default:
        mPutInternalError("GSCALE", "256800");
        St.failed = true;
        return SubcommandStep::Stop;
    }
    return mGetErrorCount() > 0 ? SubcommandStep::Stop : SubcommandStep::Next;
}

} // namespace

void mReadScaleCommand() {
    St = ScaleCommandState{};
    const INT4 count = g_StatementState.iArgCount;
    if (count > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    St.dataMin = mGetArgReal(1);
    St.dataMax = mGetArgReal(2);
    if (mGetErrorCount() > 0)
        return;
    if (St.dataMin > St.dataMax) {
        mPutErrorLine(mStringText(MSG_SPECIFY_A_MINIMUM_THE_MAXIMUM));
        return;
    }
    if (mLastNonBlankCharacter() != ';')
        return;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = kKeywordCount,
        .maxLines = kScaleCommandMaxSubcommandLines,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .stopRequested = [] { return mGetErrorCount() > 0; },
        .onKeyword = [](SubcommandLine& line) { return takeScaleKeyword(line); },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused)
        St.failed = true;
}

void mExecScaleCommand() {
    if (St.failed || mGetErrorCount() > 0)
        return;
    ScaleSettings& s = St.settings;
    // Fewer than two ticks leave no increment to compute, and margins whose inner span is not
    // positive leave no increment above zero: both are refused like crossed settings.
    if (s.NMIN > s.NMAX || s.MNLS < s.MNUS || s.MXUS < s.MXLS || s.NMIN < 2 || 1.0 + s.MNUS + s.MXLS <= 0.0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    if (St.logFlag == 1 && St.dataMin <= 0.0) {
        mQueueMessage(MSG_OUT_OF_BOUNDS, ERROR_MSG);
        return;
    }
    INT4 ntic = 0;
    double values[6] = {};
    mComputeScale(ntic, values[1], values[2], values[3], values[4], values[5], s.NMIN, s.NMAX, St.logFlag,
                  St.dataMin, St.dataMax, s.MNLS, s.MXLS, s.MNUS, s.MXUS, s.TOLL, s.TOLU, 1e-12);
    values[0] = ntic;
    for (std::size_t i = 0; i < St.store.size(); ++i)
        if (St.store[i] > 0)
            mSetConstantByRef(St.store[i], values[i]);
}
