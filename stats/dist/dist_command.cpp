// The command entry of CDF, PDF, INVCDF and RANDOM: the reader of the main line and the
// distribution subcommands, the parameter checks and the executor.
#include "stats/dist/dist_command.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr INT4 kMaxArguments = 100;
constexpr INT4 kDistCommandMaxSubcommandLines = 100;
constexpr double kIntegerLimit = 2147000000.0;
// The largest Poisson mean: every count with a printable probability (within 50 standard
// deviations of the mean) stays a whole number of the engine's integer range.
constexpr double kLargestPoissonMean = 2.0E9;

// The distribution words and the argument patterns their subcommand lines must follow.
constexpr char kDistCommandWords[] =
    "BETACAUCCHISLAPLEXPOEXTRF   GAMMLAMBLOGILOGNNORMSTUDT   UNIFWEIBBINODISCINTEPOISBTRIBERNHYPE";
constexpr INT4 kDistCommandCodes[] = {2218, 218,  1218, 218,  118,  218,  2318, 2218, 1318, 218,  218, 218,
                                      1218, 1218, 218,  2218, 2218, 2228, 2214, 1118, 1118, 1118, 3315};
constexpr INT4 kDistCommandWordCount = 23;
static_assert(sizeof kDistCommandWords - 1 == 4 * kDistCommandWordCount);

DistCommandState& DistCommandSt = g_DistCommandState;
DistParameters& P = g_DistParameters;

void stop() {
    DistCommandSt.stopFlag = 1;
}

void distCommandFail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    stop();
}

void distCommandErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    stop();
}

bool commandIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

INT4 codeOfCommand() {
    if (commandIs("PDF "))
        return DIST_DENSITY;
    if (commandIs("INVC"))
        return DIST_INVERSE;
    if (commandIs("RAND"))
        return DIST_RANDOM;
    return DIST_CUMULATIVE;
}

// ---- main line ----

// The kind checks of value pairs (steps of the main line with two or more arguments).
void checkValuePairs(INT4 pairs) {
    for (INT4 i = 1; i <= pairs; ++i) {
        const INT4 in = mGetArgKind(i), out = mGetArgKind(pairs + i);
        if (in > ARG_COLUMN || out > ARG_COLUMN) {
            distCommandFail(MSG_CONSTANT_EXPECTED);
            return;
        }
        bool ok = true;
        if (in <= ARG_CONSTANT) {
            ok = pairs > 1 ? out == ARG_CONSTANT : out == ARG_CONSTANT || out == ARG_COLUMN;
        } else if (pairs > 1 || mGetRCRowCtByRef(ARG_COLUMN, mGetArgId(i)) > 1) {
            ok = out == ARG_COLUMN;
        } else {
            ok = out == ARG_CONSTANT || out == ARG_COLUMN;
        }
        if (!ok) {
            distCommandFail(MSG_ILLEGAL_SEQUENCE);
            return;
        }
    }
}

void checkRandomArguments(INT4 k) {
    if (mGetArgKind(1) > ARG_CONSTANT) {
        distCommandFail(MSG_ILLEGAL_ARGUMENT);
        return;
    }
    const INT4 before = mGetErrorCount();
    const double rows = std::round(mGetArgReal(1));
    if (mGetErrorCount() > before || !(rows >= 1.0) || rows > kIntegerLimit) {
        distCommandFail(MSG_ILLEGAL_ARGUMENT);
        return;
    }
    for (INT4 i = 2; i <= k; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            distCommandFail(MSG_ILLEGAL_SEQUENCE);
            return;
        }
    }
}

void pushArgumentAreas(INT4 k) {
    mAllocWorkArea(k, WORK_INTEGER, DistCommandSt.argumentIds);
    mAllocWorkArea(k, WORK_REAL, DistCommandSt.argumentValues);
    mAllocWorkArea(k, WORK_INTEGER, DistCommandSt.argumentKinds);
    if (mGetErrorCount() > 0) {
        stop();
        return;
    }
    for (INT4 i = 1; i <= k; ++i) {
        const INT4 kind = mGetArgKind(i);
        INT4 id = mGetArgId(i);
        double value = mGetArgNumber(i);
        if (DistCommandSt.commandCode == DIST_RANDOM && i == 1) {
            value = std::round(mGetArgReal(1));
            id = static_cast<INT4>(value);
        }
        g_CellStore.setInteger(DistCommandSt.argumentKinds + i - 1, kind);
        g_CellStore.setInteger(DistCommandSt.argumentIds + i - 1, id);
        g_CellStore.setReal(DistCommandSt.argumentValues + i - 1, value);
    }
}

// ---- subcommands ----

void keepSubcommandArguments() {
    const INT4 count = g_StatementState.iArgCount;
    DistCommandSt.subcommandArgCount = count;
    DistCommandSt.subcommandKinds.assign(static_cast<std::size_t>(count), 0);
    DistCommandSt.subcommandIds.assign(static_cast<std::size_t>(count), 0);
    DistCommandSt.subcommandNumbers.assign(static_cast<std::size_t>(count), 0.0);
    for (INT4 j = 1; j <= count; ++j) {
        DistCommandSt.subcommandKinds[j - 1] = mGetArgKind(j);
        DistCommandSt.subcommandIds[j - 1] = mGetArgId(j);
        DistCommandSt.subcommandNumbers[j - 1] = mGetArgNumber(j);
    }
}

void restoreSubcommandArguments() {
    const INT4 count = DistCommandSt.subcommandArgCount;
    for (INT4 j = 1; j <= count; ++j) {
        mSetArgKind(j, DistCommandSt.subcommandKinds[j - 1]);
        mSetArgId(j, DistCommandSt.subcommandIds[j - 1]);
        mSetArgNumber(j, DistCommandSt.subcommandNumbers[j - 1]);
    }
    g_StatementState.iArgCount = count;
}

// A distribution line that the command refuses.
bool refusedLine(INT4 dist, INT4 count) {
    if (dist == DIST_UNIFORM && count == 1)
        return true;
    return (dist == DIST_BERNOULLI_TRIALS || dist == DIST_BERNOULLI) &&
           DistCommandSt.commandCode != DIST_RANDOM;
}

// After a rejected line: at the keyboard the user may type the subcommand again; elsewhere the
// command stops. True when the reader goes on.
bool afterRejectedLine(INT4 message) {
    stop();
    if (mInputAtInteractiveTerminal())
        return true;
    mQueueMessage(message, ERROR_MSG);
    return false;
}

void readSubcommands() {
    INT4 accepted = 0;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kDistCommandWords,
        .codes = kDistCommandCodes,
        .count = kDistCommandWordCount,
        .maxLines = kDistCommandMaxSubcommandLines,
        .helpEndsAtListEnd = true,
        .onRefused = [](const SubcommandLine&) { return afterRejectedLine(0); },
        .onKeyword =
            [&accepted](const SubcommandLine& line) {
                const INT4 dist = line.entry();
                const INT4 count = g_StatementState.iArgCount;
                if (refusedLine(dist, count)) {
                    mPutErrorLine(44, " * Subcommand in error -- subcommand ignored");
                    return afterRejectedLine(MSG_COMPUTATION_IMPOSSIBLE) ? SubcommandStep::ReadOn
                                                                         : SubcommandStep::Stop;
                }
                DistCommandSt.distribution = dist;
                DistCommandSt.stopFlag = 0;
                keepSubcommandArguments();
                ++accepted;
                return SubcommandStep::Next;
            },
    });
    switch (end) {
    case SubcommandEnd::Aborted:
    case SubcommandEnd::HelpAtEnd:
        stop();
        return;
    case SubcommandEnd::Refused:
    case SubcommandEnd::Stopped:
        return;
    case SubcommandEnd::Finished:
    case SubcommandEnd::OutOfLines:
        break;
    }
    if (DistCommandSt.stopFlag != 0)
        return;
    if (DistCommandSt.argumentCount <= 0 &&
        !(DistCommandSt.distribution >= DIST_BINOMIAL && DistCommandSt.distribution <= DIST_BERNOULLI)) {
        distCommandErrorLine(mStringText(MSG_NO_ARGUMENTS_ON_MAIN_COMMAND_LINE));
        return;
    }
    if (accepted > 1) {
        mLinePutText("Invalid sequence of subcommands; all except last subcommand ignored");
        mLineEnd();
    }
}

// ---- parameters ----

// Argument j as a real; the missing value is out of range.
bool real(INT4 j, double& value) {
    const INT4 before = mGetErrorCount();
    value = mGetArgReal(j);
    if (mGetErrorCount() > before) {
        stop();
        return false;
    }
    if (std::fabs(value - kMissingValue) <= kDistEps) {
        distCommandErrorLine(mStringText(MSG_SUBCOMMAND_PARAMETER_OUT_OF_RANGE));
        return false;
    }
    return true;
}

bool integer(INT4 j, INT4& value) {
    const INT4 before = mGetErrorCount();
    value = mGetArgInteger(j);
    if (mGetErrorCount() > before) {
        stop();
        return false;
    }
    return true;
}

// Argument j as a shape or degrees of freedom, at least 1.0E-12.
bool positive(INT4 j, double& value) {
    if (!real(j, value))
        return false;
    if (value < kDistEps) {
        distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
        return false;
    }
    return true;
}

// A probability strictly between 0 and 1.
bool probability(INT4 j, double& value) {
    if (!real(j, value))
        return false;
    if (value <= 0.0) {
        distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
        return false;
    }
    if (value >= 1.0) {
        distCommandFail(MSG_ARGUMENTS_TOO_LARGE);
        return false;
    }
    return true;
}

// The noncentrality as argument j, accepted by the cumulative and inverse commands only.
bool noncentrality(INT4 j, bool chiSquareOrF) {
    if (DistCommandSt.commandCode != DIST_CUMULATIVE && DistCommandSt.commandCode != DIST_INVERSE) {
        distCommandFail(MSG_TOO_MANY_ARGUMENTS);
        return false;
    }
    if (!real(j, P.E))
        return false;
    if (chiSquareOrF) {
        if (P.E < 0.0) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
        if (P.E > 2.0 * kIntegerLimit) {
            distCommandFail(MSG_ARGUMENTS_TOO_LARGE);
            return false;
        }
    } else if (std::fabs(P.E) > std::sqrt(2.0 * kIntegerLimit)) {
        distCommandFail(MSG_ARGUMENTS_TOO_LARGE);
        return false;
    }
    return true;
}

// Location and scale from arguments first..count; a single one is the scale when scaleOnly.
bool locationScale(INT4 first, INT4 count, bool scaleOnly) {
    const INT4 left = count - first + 1;
    if (left >= 2) {
        if (!real(first + 1, P.D))
            return false;
        if (P.D < kDistEps) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
        return real(first, P.C);
    }
    if (left == 1) {
        if (!scaleOnly)
            return real(first, P.C);
        if (!real(first, P.D))
            return false;
        P.C = 0.0;
        if (P.D < kDistEps) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
    }
    return true;
}

bool readUniformEnds(INT4 count) {
    if (count < 2)
        return true;
    double a = 0.0, b = 0.0;
    if (!real(1, a) || !real(2, b))
        return false;
    if (std::fabs(a - b) < kDistEps) {
        distCommandErrorLine(mStringText(MSG_SUBCOMMAND_PARAMETER_OUT_OF_RANGE));
        return false;
    }
    P.C = std::min(a, b);
    P.D = std::fabs(a - b);
    return true;
}

// True when column `column` is one of the main line's output columns.
bool isOutputColumn(INT4 column) {
    const INT4 k = DistCommandSt.argumentCount;
    const INT4 first = DistCommandSt.commandCode == DIST_RANDOM ? 2 : DistCommandSt.valuePairCount + 1;
    if (DistCommandSt.commandCode != DIST_RANDOM && DistCommandSt.valuePairCount <= 0)
        return false;
    for (INT4 i = first; i <= k; ++i)
        if (g_CellStore.integer(DistCommandSt.argumentKinds + i - 1) == ARG_COLUMN &&
            g_CellStore.integer(DistCommandSt.argumentIds + i - 1) == column)
            return true;
    return false;
}

bool readTwoColumns() {
    const INT4 values = mGetArgId(1), probs = mGetArgId(2);
    const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, values);
    if (rows <= 1) {
        distCommandFail(MSG_NOT_ENOUGH_DATA);
        return false;
    }
    const INT4 probRows = mGetRCRowCtByRef(ARG_COLUMN, probs);
    const INT4 valuesAt = mGetVarOffsetByRef(ARG_COLUMN, values);
    const INT4 probsAt = mGetVarOffsetByRef(ARG_COLUMN, probs);
    for (INT4 r = 1; r <= rows; ++r)
        if (g_CellStore.real(valuesAt + r) >= kMissingValue) {
            distCommandErrorLine(mStringText(MSG_SUBCOMMAND_PARAMETER_OUT_OF_RANGE));
            return false;
        }
    for (INT4 r = 1; r <= probRows; ++r)
        if (g_CellStore.real(probsAt + r) >= kMissingValue) {
            distCommandErrorLine(mStringText(MSG_SUBCOMMAND_PARAMETER_OUT_OF_RANGE));
            return false;
        }
    if (rows != probRows) {
        distCommandFail(MSG_UNEQUAL_LENGTHS);
        return false;
    }
    double sum = 0.0;
    for (INT4 r = 1; r <= rows; ++r) {
        const double q = g_CellStore.real(probsAt + r);
        if (q < 0.0) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
        if (q > 1.0 - kDistEps) {
            distCommandFail(MSG_ARGUMENTS_TOO_LARGE);
            return false;
        }
        sum += q;
    }
    if (DistCommandSt.commandCode != DIST_RANDOM && !(sum > 0.99995 && sum < 1.00005)) {
        distCommandErrorLine(mStringText(MSG_SUBCOMMAND_PARAMETER_OUT_OF_RANGE));
        return false;
    }
    if (isOutputColumn(values) || isOutputColumn(probs)) {
        distCommandFail(MSG_ILLEGAL_SEQUENCE);
        return false;
    }
    P.valuesColumn = values;
    P.probsColumn = probs;
    return true;
}

bool readParameters(INT4 dist, INT4 count) {
    switch (dist) {
    case DIST_BETA:
        return positive(2, P.B) && positive(1, P.A);
    case DIST_CHI_SQUARE:
    case DIST_STUDENT:
    case DIST_T:
        P.E = 0.0;
        if (count == 2 && !noncentrality(2, dist == DIST_CHI_SQUARE))
            return false;
        return positive(1, P.A);
    case DIST_F:
        P.E = 0.0;
        if (count == 3 && !noncentrality(3, true))
            return false;
        return positive(2, P.B) && positive(1, P.A);
    case DIST_GAMMA:
    case DIST_WEIBULL:
        return positive(1, P.A) && locationScale(2, count, true);
    case DIST_LAMBDA:
        return real(1, P.A) && locationScale(2, count, false);
    case DIST_EXPONENTIAL:
        return locationScale(1, count, true);
    case DIST_CAUCHY:
    case DIST_LAPLACE:
    case DIST_EXTREME_VALUE:
    case DIST_LOGISTIC:
    case DIST_NORMAL:
        return locationScale(1, count, false);
    case DIST_LOGNORMAL:
        if (!locationScale(1, count, false))
            return false;
        P.A = P.C;
        P.B = P.D;
        P.C = 0.0;
        P.D = 1.0;
        return true;
    case DIST_UNIFORM:
        return readUniformEnds(count);
    case DIST_BINOMIAL:
        if (!integer(1, P.trials))
            return false;
        if (P.trials <= 0) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
        return probability(2, P.p);
    case DIST_BERNOULLI_TRIALS:
    case DIST_BERNOULLI:
        P.trials = 1;
        return probability(1, P.p);
    case DIST_POISSON:
        if (!real(1, P.mu))
            return false;
        if (P.mu <= 0.0) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
        if (P.mu > kLargestPoissonMean) {
            distCommandFail(MSG_ARGUMENTS_TOO_LARGE);
            return false;
        }
        return true;
    case DIST_INTEGER:
        if (!integer(1, P.low) || !integer(2, P.high))
            return false;
        if (P.low >= P.high) {
            distCommandErrorLine(mStringText(MSG_SUBCOMMAND_PARAMETER_OUT_OF_RANGE));
            return false;
        }
        return true;
    case DIST_HYPERGEOMETRIC:
        if (!integer(1, P.N) || !integer(2, P.M) || !integer(3, P.n))
            return false;
        if (P.N <= 0) {
            distCommandFail(MSG_ARGUMENTS_TOO_SMALL);
            return false;
        }
        if (P.M > P.N || P.n > P.N) {
            distCommandFail(MSG_ILLEGAL_SEQUENCE);
            return false;
        }
        return true;
    case DIST_DISCRETE:
        return readTwoColumns();
    default:
        mPutInternalError("CDF     ", "100100");
        stop();
        return false;
    }
}

// ---- inputs ----

// The usable values of input argument i: false when it holds none.
bool inputUsable(INT4 i) {
    const INT4 kind = g_CellStore.integer(DistCommandSt.argumentKinds + i - 1);
    const INT4 id = g_CellStore.integer(DistCommandSt.argumentIds + i - 1);
    if (kind == ARG_COLUMN) {
        const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, id);
        if (rows <= 0)
            return false;
        const INT4 at = mGetVarOffsetByRef(ARG_COLUMN, id);
        for (INT4 r = 1; r <= rows; ++r)
            if (g_CellStore.real(at + r) < kMissingValue)
                return true;
        return false;
    }
    double value = g_CellStore.real(DistCommandSt.argumentValues + i - 1);
    if (kind == ARG_CONSTANT && mGetConstantByRef(id, value) == 0)
        return false;
    return value > kEmptyMarker && value != kMissingValue;
}

INT4 inputRows(INT4 i) {
    const INT4 kind = g_CellStore.integer(DistCommandSt.argumentKinds + i - 1);
    return kind == ARG_COLUMN
               ? mGetRCRowCtByRef(ARG_COLUMN, g_CellStore.integer(DistCommandSt.argumentIds + i - 1))
               : 1;
}

} // namespace

// ---- entries ----

void mReadDistributionArguments() {
    const INT4 k = g_StatementState.iArgCount;
    DistCommandSt = DistCommandState{};
    DistCommandSt.commandCode = codeOfCommand();
    DistCommandSt.argumentCount = k;
    mSetSeverityLevel(ERROR_MSG);
    const bool semicolon = mLastNonBlankCharacter() == ';';
    if (DistCommandSt.commandCode == DIST_RANDOM && k < 2) {
        distCommandFail(MSG_TOO_FEW_ARGUMENTS);
        return;
    }
    if (k <= 0) {
        if (!semicolon || DistCommandSt.commandCode == DIST_INVERSE) {
            distCommandFail(MSG_TOO_FEW_ARGUMENTS);
            return;
        }
    } else if (DistCommandSt.commandCode == DIST_RANDOM) {
        checkRandomArguments(k);
        DistCommandSt.valuePairCount = k;
    } else if (k > kMaxArguments) {
        distCommandFail(MSG_ILLEGAL_ARGUMENT_COUNT);
    } else if (k == 1) {
        mImportantOutput();
        mSetSeverityLevel(ERROR_GRADE_MSG);
        if (mGetArgKind(1) > ARG_COLUMN)
            distCommandFail(MSG_CONSTANT_EXPECTED);
        DistCommandSt.valuePairCount = 0;
    } else if (k % 2 != 0) {
        distCommandFail(MSG_ILLEGAL_ARGUMENT_COUNT);
    } else {
        DistCommandSt.valuePairCount = k / 2;
        checkValuePairs(DistCommandSt.valuePairCount);
    }
    if (DistCommandSt.stopFlag != 0)
        return;
    if (k > 0)
        pushArgumentAreas(k);
    if (mGetErrorCount() > 0) {
        stop();
        return;
    }
    DistCommandSt.subcommandsGiven = semicolon ? 1 : 0;
    DistCommandSt.distribution = DIST_NORMAL;
}

void mReadDistributionCommand(INT4&) {
    mReadDistributionArguments();
    if (DistCommandSt.stopFlag != 0 || mGetErrorCount() > 0 || DistCommandSt.subcommandsGiven == 0)
        return;
    readSubcommands();
}

void mReadDistributionParameters() {
    P = DistParameters{};
    if (DistCommandSt.subcommandArgCount == 0 && DistCommandSt.distribution == DIST_NORMAL)
        return;
    restoreSubcommandArguments();
    mSetSeverityLevel(ERROR_MSG);
    readParameters(DistCommandSt.distribution, DistCommandSt.subcommandArgCount);
}

void mCheckDistributionInputs(std::vector<INT4>& skip) {
    const INT4 inputs = std::max<INT4>(DistCommandSt.valuePairCount, 1);
    skip.assign(static_cast<std::size_t>(inputs) + 1, 0);
    INT4 skipped = 0;
    int64_t cells = 0;
    for (INT4 i = 1; i <= inputs; ++i) {
        if (!inputUsable(i)) {
            skip[static_cast<std::size_t>(i)] = 1;
            ++skipped;
        } else if (DistCommandSt.valuePairCount > 0) {
            cells += inputRows(i);
        }
    }
    if (skipped == inputs) {
        distCommandFail(MSG_NO_DATA);
        return;
    }
    if (skipped > 0) {
        mLinePutText(" *");
        mLinePutInteger(skipped, 4);
        mLinePutText(" Improper column(s) or constant(s); ");
        mLinePutText("argument(s) skipped");
        mLineEnd();
        mLineEnd();
    }
    const INT4 severe = mGetSevereErrorCount();
    mReserveWorkCells(static_cast<INT4>(std::min<int64_t>(cells, kCellLimit)));
    if (mGetSevereErrorCount() > severe)
        stop();
}

void mExecuteDistributionCommand(INT4&) {
    if (DistCommandSt.stopFlag != 0 || mGetErrorCount() > 0)
        return;
    mReadDistributionParameters();
    if (DistCommandSt.stopFlag != 0)
        return;
    P.once = 0;
    if (DistCommandSt.commandCode == DIST_RANDOM) {
        mGenerateRandomData();
        return;
    }
    std::vector<INT4> skip(2, 0);
    if (DistCommandSt.valuePairCount >= 0) {
        mCheckDistributionInputs(skip);
        if (DistCommandSt.stopFlag != 0)
            return;
    }
    mEvaluateDistribution(skip);
}
