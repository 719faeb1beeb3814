// STEP: the reader of the command line and of the subcommand lines (on the first pass after the
// command line, on later passes after " More? (Yes, No, Subcommand, or Help)"), the threshold
// check that ends every reader pass, the executor with its row reader, and the loop of passes.
#include "stats/regression/stepwise.h"
#include "services/variable_kind.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/predictor_count.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "stats/regression/stepwise_engine.h"
#include "stats/regression/stepwise_output.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr INT4 kStepwiseMaxSubcommandLines = 10000;
constexpr INT4 kMaxStepsPerPage = 16;
constexpr INT4 kStepwiseMaxBest = 10;

constexpr char kStepwiseWords[] =
    "FENTFREMSTEPBESTENTEFORCREMOYES Y   SI  S   OUI O   NO  N   NON NOCOCONSFORWBACKAENT"
    "AREMPRES";
constexpr INT4 kStepwiseCodes[] = {1111, 1111, 1116, 1115, 1920, 1920, 1920, -2, -2,   -2,   -2, -2,
                                   -2,   -2,   -2,   -2,   0,    0,    0,    0,  1112, 1112, 0};
constexpr INT4 kStepwiseWordCount = 23;
static_assert(sizeof(kStepwiseWords) - 1 == 4 * kStepwiseWordCount);
static_assert(sizeof(kStepwiseCodes) / sizeof(kStepwiseCodes[0]) == kStepwiseWordCount);

enum StepwiseKeyword : INT4 {
    STEP_FENT = 1,
    STEP_FREM,
    STEP_STEP,
    STEP_BEST,
    STEP_ENTE,
    STEP_FORC,
    STEP_REMO,
    STEP_YES_FIRST,
    STEP_YES_LAST = STEP_YES_FIRST + 5,
    STEP_NO_FIRST,
    STEP_NO_LAST = STEP_NO_FIRST + 2,
    STEP_NOCO,
    STEP_CONS,
    STEP_FORW,
    STEP_BACK,
    STEP_AENT,
    STEP_AREM,
    STEP_PRES,
};

struct StepwiseCommand {
    INT4 response = 0;
    std::vector<INT4> predictors; // worksheet columns of predictors 1..m
    std::vector<INT4> offsets;    // cell-store offsets: predictors, then the response
    // Position 0 belongs to the constant term, position j to predictor j.
    std::vector<INT4> status;
    StepwiseSettings settings;
    StepwiseEngine engine;
    INT4 rows = 0;
};

StepwiseCommand C;

using regline::isMissing;

using regline::forcedLine;

using regline::errorLine;

bool interactiveUse() {
    const OutputState& o = g_OutputState;
    const bool toTerminal = o.iOutputUnit == o.iTerminalUnit || o.bForceLine != 0;
    return o.iDetailLevel > 0 && mInputAtInteractiveTerminal() && toTerminal &&
           mAreSessionCommandsEnabled() != 0;
}

bool readCommandLine() {
    const INT4 count = g_StatementState.iArgCount;
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return false;
    }
    if (mGetArgKind(1) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return false;
    }
    const bool given = regargs::countGiven();
    const INT4 m = count - (given ? 2 : 1);
    if (m < 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return false;
    }
    if (!regargs::statedCountAgrees(m, ERROR_MSG))
        return false;
    C.response = mGetArgId(1);
    for (INT4 j = count - m + 1; j <= count; ++j) {
        if (mGetArgKind(j) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
        C.predictors.push_back(mGetArgId(j));
    }
    C.status.assign(static_cast<std::size_t>(m) + 1, STEP_OUT);
    StepwiseSettings& s = C.settings;
    s.m = m;
    s.constant = g_SessionControl.bFitConstant != 0;
    s.maxStepsPerPage = std::clamp<INT4>((g_OutputState.iOutputWidth - 9) / 9, 1, kMaxStepsPerPage);
    s.stepsPerPage = s.maxStepsPerPage;
    return true;
}

// The requests of ENTER, FORCE and REMOVE; none is applied when any argument is not a predictor.
void applyRequests(INT4 request) {
    std::vector<INT4> indices;
    for (INT4 a = 1; a <= g_StatementState.iArgCount; ++a) {
        const auto at = std::find(C.predictors.begin(), C.predictors.end(), mGetArgId(a));
        if (mGetArgKind(a) != ARG_COLUMN || at == C.predictors.end()) {
            errorLine(mStringText(MSG_ARGUMENT_MUST_BE_A_PREDICTOR));
            mLineSkip(10);
            forcedLine(" Subcommand ignored");
            return;
        }
        indices.push_back(static_cast<INT4>(at - C.predictors.begin()) + 1);
    }
    for (INT4 j : indices)
        mStepwiseSetStatus(request, C.status[static_cast<std::size_t>(j)]);
}

void setAlpha(double& target) {
    const double value = mGetArgNumber(1);
    if (value > 1.0) {
        mQueueMessage(MSG_ARGUMENTS_TOO_LARGE, ERROR_MSG);
        return;
    }
    target = value;
    C.settings.alphaMode = true;
}

SubcommandStep stepwiseApplyKeyword(INT4 keyword) {
    StepwiseSettings& s = C.settings;
    if (keyword >= STEP_YES_FIRST && keyword <= STEP_YES_LAST)
        return SubcommandStep::Finish;
    if (keyword >= STEP_NO_FIRST && keyword <= STEP_NO_LAST) {
        s.done = true;
        return SubcommandStep::Stop;
    }
    switch (keyword) {
    case STEP_FENT:
        s.fEnter = mGetArgNumber(1);
        s.alphaMode = false;
        break;
    case STEP_FREM:
        s.fRemove = mGetArgNumber(1);
        s.alphaMode = false;
        break;
    case STEP_STEP:
        s.stepsPerPage =
            std::clamp<INT4>(static_cast<INT4>(std::lround(mGetArgNumber(1))), 1, s.maxStepsPerPage);
        break;
    case STEP_BEST:
        s.best = std::clamp<INT4>(static_cast<INT4>(std::lround(mGetArgNumber(1))), 0, kStepwiseMaxBest);
        break;
    case STEP_ENTE:
        applyRequests(STEP_ENTER);
        break;
    case STEP_FORC:
        applyRequests(STEP_FORCE);
        break;
    case STEP_REMO:
        applyRequests(STEP_REMOVE);
        break;
    case STEP_NOCO:
    case STEP_CONS:
        if (s.firstPass) {
            s.constant = keyword == STEP_CONS;
        } else {
            errorLine(mStringText(MSG_THAT_SUBCOMMAND_IS_NOT_ALLOWED_IGNORED));
            mClearMessages();
        }
        break;
    case STEP_FORW:
        s.fRemove = 0.0;
        s.alphaRemove = 1.0;
        s.alphaEnter = 0.25;
        s.alphaMode = true;
        break;
    case STEP_BACK:
        s.fEnter = 1.0e18;
        s.alphaEnter = 0.0;
        s.alphaRemove = 0.1;
        s.alphaMode = true;
        for (std::size_t j = 1; j < C.status.size(); ++j)
            mStepwiseSetStatus(STEP_ENTER, C.status[j]);
        break;
    case STEP_AENT:
        setAlpha(s.alphaEnter);
        break;
    case STEP_AREM:
        setAlpha(s.alphaRemove);
        break;
    case STEP_PRES:
        s.press = true;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

void stepwiseReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kStepwiseWords,
        .codes = kStepwiseCodes,
        .count = kStepwiseWordCount,
        .maxLines = kStepwiseMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = [](SubcommandLine& line) { return stepwiseApplyKeyword(line.entry()); },
    });
    if (end == SubcommandEnd::Aborted)
        C.settings.done = true;
}

void putCorrection(std::string_view rule, std::string_view set, double value) {
    forcedLine(rule);
    mLinePutText(set);
    mLinePutFitted(value, 0, 4);
    mLineEndAsError();
}

void finalCheck() {
    StepwiseSettings& s = C.settings;
    if (!s.alphaMode && s.fRemove > s.fEnter) {
        s.fRemove = s.fEnter;
        putCorrection(" * FENTER must be > or = fremove", " * FREMOVE set = ", s.fRemove);
    } else if (s.alphaMode && s.alphaEnter > s.alphaRemove) {
        s.alphaRemove = s.alphaEnter;
        putCorrection(" * AREMOVE must be >= AENTER.", " * AREMOVE set = ", s.alphaRemove);
    }
}

void readPass() {
    StepwiseSettings& s = C.settings;
    s.done = false;
    if (s.firstPass) {
        s.interactive = interactiveUse();
        if (!readCommandLine())
            return;
        if (mGetErrorCount() == 0 && mAreSubcommands() != 0)
            stepwiseReadSubcommands();
    } else if (mAreSessionCommandsEnabled() != 0) {
        if (mAreTypedQuestionsAnswered()) {
            mLinePutText(" More? (Yes, No, Subcommand, or Help)");
            mLineEnd();
            stepwiseReadSubcommands();
        } else {
            // Nobody to answer: the remaining pages follow without the question, as in batch use.
            mNoteUnaskedQuestion("More? (Yes, No, Subcommand, or Help)", "Yes", true);
            s.interactive = false;
        }
    }
    if (s.done)
        return;
    finalCheck();
}

bool stepwiseReadRow(INT4 row, std::vector<double>& x) {
    if (mIsRowInMask(row) == 0)
        return false;
    const INT4 c = C.settings.constant ? 1 : 0;
    if (c == 1)
        x[0] = 1.0;
    for (std::size_t j = 0; j < C.offsets.size(); ++j) {
        const double v = g_CellStore.real(C.offsets[j] + row);
        if (isMissing(v))
            return false;
        x[c + j] = v;
    }
    return true;
}

bool checkLengths() {
    C.rows = mGetRCRowCtByRef(COLUMN_VARIABLE, C.response);
    std::vector<INT4> columns = C.predictors;
    columns.push_back(C.response);
    C.offsets.clear();
    for (INT4 column : columns) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_GRADE_MSG);
            return false;
        }
        if (rows != C.rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_GRADE_MSG);
            return false;
        }
        C.offsets.push_back(mGetVarOffsetByRef(COLUMN_VARIABLE, column));
    }
    return true;
}

void execPass() {
    StepwiseSettings& s = C.settings;
    mImportantOutput();
    if (s.firstPass && !checkLengths()) {
        s.done = true;
        return;
    }
    // The engine's status list: the constant's position only when there is a constant.
    const std::size_t skip = s.constant ? 0 : 1;
    s.status.assign(C.status.begin() + static_cast<std::ptrdiff_t>(skip), C.status.end());
    StepwiseCallbacks callbacks{
        .readRow = stepwiseReadRow,
        .header = [](const StepwiseEngine& e,
                     const StepwiseSettings& st) { mStepwisePrintHeader(e, st, C.response, C.predictors); },
        .page = [](const StepwiseEngine& e,
                   const StepwiseSettings& st) { mStepwisePrintPage(e, st, C.predictors); },
        .broken = [] { return mGetUserBreak() != 0; },
    };
    {
        // Stepwise stores nothing: the user's break may stop it anywhere in its steps.
        const CmBreakableWork breakable;
        mStepwiseSelect(callbacks, C.rows, s, C.engine);
    }
    std::copy(s.status.begin(), s.status.end(), C.status.begin() + static_cast<std::ptrdiff_t>(skip));
    if (s.error > 0)
        mQueueMessage(s.error, ERROR_GRADE_MSG);
}

} // namespace

void mRunStepwiseCommand(INT4&) {
    mSetSeverityLevel(3);
    C = StepwiseCommand{};
    C.settings.firstPass = true;
    for (;;) {
        readPass();
        if (C.settings.done || mGetErrorCount() > 0)
            break;
        execPass();
        if (C.settings.done || mGetErrorCount() > 0 || mGetUserBreak() != 0)
            break;
    }
}
