#include "doe/factorial/pbdesign.h"

#include "host/sys/disk_names.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "doe/catalogue/design_catalogue.h"
#include "doe/core/design_command_flags.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr INT4 kPbdesignMaxSubcommandLines = 5000;

struct PBDesignState {
    INT4 bAbort = 0;
    INT4 factors = 0, runs = 0, reps = 1, centerTotal = 0;
    std::vector<DesignLevel> levels;
    std::vector<INT4> xmatrix;
    INT4 stdOrderCol = 0, runOrderCol = 0, ctPtCol = 0;
    double randomBase = 0.0;
};
PBDesignState P;

char pbLetter(INT4 f) { // from 1
    if (f <= 8)
        return static_cast<char>('A' + f - 1);
    if (f <= 25)
        return static_cast<char>('A' + f);
    return static_cast<char>('a' + f - 26);
}

SubcommandStep failed(SubcommandLine& line) {
    line.ended = 1;
    if (mInputAtInteractiveTerminal()) {
        mClearMessages();
        return SubcommandStep::ReadOn;
    }
    P.bAbort = 1;
    if (line.last != 0) {
        mClearMessages();
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    }
    return SubcommandStep::Stop;
}

SubcommandStep takePbdesignKeyword(SubcommandLine& line) {
    const INT4 count = g_StatementState.iArgCount;
    auto integer = [](INT4& target) {
        const INT4 errors = mGetErrorCount();
        const INT4 v = mGetArgInteger(1);
        if (mGetErrorCount() == errors)
            target = v;
    };
    switch (line.entry()) {
    case 1: // BLOCK
        mLinePutText("No blocking in PBDES");
        mLineEnd();
        break;
    case 2: // REPS
    case 8: // REPLICATES
        integer(P.reps);
        break;
    case 3: // CENTER
        integer(P.centerTotal);
        break;
    case 4: // LEVELS
        if (!mReadDesignLevels(P.levels)) {
            P.levels.clear();
            return failed(line);
        }
        break;
    case 5: // RANDOMIZE
        P.randomBase = count >= 1 ? mGetArgReal(1) : -1.0;
        if (P.randomBase == 0.0)
            P.randomBase = -1.0;
        break;
    case 6: // XMATRIX
        P.xmatrix.clear();
        for (INT4 i = 1; i <= count; ++i)
            P.xmatrix.push_back(mGetArgId(i));
        break;
    case 9: // TERM
        mLinePutText("Subcommand not implemented");
        mLineEnd();
        break;
    case 10: // SORD
        P.stdOrderCol = mGetArgId(1);
        P.runOrderCol = mGetArgId(2);
        break;
    case 11: // CTPT
        P.ctPtCol = mGetArgId(1);
        break;
    default: // FORM
        break;
    }
    return SubcommandStep::Next;
}

void printDesign(const DesignMatrix& m, INT4 centreTotal, bool randomized) {
    mLinePageControl(m.rows() + 9);
    mLineEnd();
    mLinePutText("Plackett-Burman Design");
    mLineEnd();
    mLineEnd();
    mLinePutText("Factors:");
    mLinePutInteger(P.factors, 4);
    mLineSkip(4);
    mLinePutText("Replicates:      ");
    mLinePutInteger(P.reps, 6);
    mLineSkip(4);
    mLinePutText("Design:");
    mLinePutInteger(P.runs, 4);
    mLineEnd();
    mLinePutText("Runs:");
    mLinePutInteger(m.rows(), 7);
    mLineSkip(4);
    mLinePutText("Center pts (total):");
    mLinePutInteger(centreTotal, 4);
    mLineEnd();
    mLineEnd();
    mLinePutText("Data Matrix");
    if (randomized)
        mLinePutText(" (randomized)");
    mLineEnd();
    const INT4 width = g_OutputState.iOutputWidth;
    INT4 first = 1;
    while (first <= P.factors) {
        INT4 last = first;
        while (last + 1 <= P.factors && 8 + 3 * (last + 1 - first) <= width)
            ++last;
        mLineEnd();
        mLinePutText("  Run");
        for (INT4 f = first; f <= last; ++f) {
            mLineSkip(2);
            mLinePutChar(pbLetter(f));
        }
        mLineEnd();
        for (INT4 r = 1; r <= m.rows(); ++r) {
            mLinePutInteger(r, 5);
            for (INT4 f = first; f <= last; ++f) {
                const INT4 v = m.at(r, f);
                if (v > 0)
                    mLinePutText("  +");
                else if (v < 0)
                    mLinePutText("  -");
                else
                    mLinePutInteger(0, 3);
            }
            mLineEnd();
        }
        first = last + 1;
    }
    mLineEnd();
}

} // namespace

bool mBuildPlackettBurmanMatrix(INT4 runs, DesignMatrix& out) {
    const std::string path = (std::filesystem::path(host::runtimeFilesDir()) / "KSX13PB.DES").string();
    std::ifstream in(host::diskPath(path));
    if (!in) {
        mPutErrorLine(mFormatMessagePlaceholders(mStringText(MSG_FILE_NOT_FOUND_NAMED), {path}));
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const INT4 first = designcat::plackettBurmanLineNumber(runs);
    const INT4 rowCount = runs == 28 ? 9 : 1;
    const INT4 signs = runs == 40 ? 19 : runs - 1;
    std::vector<std::string> rows;
    for (INT4 i = 0; i < rowCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(first - 1 + i);
        if (first == 0 || at >= lines.size()) {
            mPutErrorLine(mFormatMessagePlaceholders(mStringText(MSG_ERROR_READING_FILE_NAMED), {path}));
            return false;
        }
        std::string row;
        for (INT4 j = 1; j <= signs; ++j) {
            const std::size_t column = static_cast<std::size_t>(2 * j - 1);
            row += column < lines[at].size() && lines[at][column] == '+' ? '+' : '-';
        }
        rows.push_back(row);
    }
    const auto columns = designcat::plackettBurmanColumns(runs, rows);
    if (static_cast<INT4>(columns.size()) != runs - 1) {
        mPutErrorLine(mFormatMessagePlaceholders(mStringText(MSG_ERROR_READING_FILE_NAMED), {path}));
        return false;
    }
    out = DesignMatrix(runs, runs - 1);
    for (INT4 c = 1; c < runs; ++c)
        for (INT4 r = 1; r <= runs; ++r)
            out.at(r, c) = columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)];
    return true;
}

void mParsePBDesign(INT4&) {
    mSetSeverityLevel(3);
    mSetErrorCount(0);
    P = PBDesignState{};
    const INT4 count = g_StatementState.iArgCount;
    auto severe = [](INT4 message) {
        mQueueMessage(message, ERROR_MSG);
        P.bAbort = 1;
    };
    if (count == 0)
        return severe(MSG_TOO_FEW_ARGUMENTS);
    if (count > 2)
        return severe(MSG_ILLEGAL_ARGUMENT_COUNT);
    for (INT4 i = 1; i <= count; ++i)
        if (mGetArgKind(i) == ARG_COLUMN || mGetArgKind(i) == ARG_MATRIX)
            return severe(MSG_CONSTANT_EXPECTED);
    P.factors = static_cast<INT4>(std::lround(mGetArgReal(1)));
    if (count == 2)
        P.runs = static_cast<INT4>(std::lround(mGetArgReal(2)));
    if (mGetErrorCount() > 0)
        return;
    if (P.factors < 2)
        return mPutErrorLine(mStringText(MSG_TOO_FEW_FACTORS_2));
    if (P.factors > 47)
        return mPutErrorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_FACTORS_47));
    if (P.runs == 0)
        P.runs = std::max<INT4>(8, P.factors - P.factors % 4 + 4);
    if (P.runs < 8)
        return mPutErrorLine(mStringText(MSG_MINIMUM_NUMBER_OF_RUNS_8));
    if (P.runs > 48)
        return mPutErrorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_RUNS_48));
    if (P.runs <= P.factors)
        return mPutErrorLine(mStringText(MSG_TOO_FEW_RUNS_2));
    if (P.runs % 4 != 0)
        return mPutErrorLine(mStringText(MSG_NUMBER_OF_RUNS_MUST_BE_A_MULTIPLE_OF_4));
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "BLOCREPSCENTLEVERANDXMATFORMREPLTERMSORDCTPT";
    static constexpr INT4 kCodes[] = {0,    1116, 1116, 11918, 116, 11920, PATTERN_OWN_SCAN,
                                      1116, 1120, 2220, 1120};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 11,
        .maxLines = kPbdesignMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takePbdesignKeyword,
    });
    if (end != SubcommandEnd::Finished)
        P.bAbort = 1;
}

void mExecPBDesign(INT4&) {
    if (P.bAbort != 0 || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    INT4 categorical = 0;
    if (P.centerTotal > 0 && !P.levels.empty()) {
        categorical = mCountCategoricalFactors(P.levels);
        if (categorical == P.factors) {
            mLineEnd();
            mLinePutText("*WARNING* All factors are categorical.");
            mLineEnd();
            mLinePutText("          Centerpoints cannot be ");
            mLinePutText("constructed for this design.");
            mLineEnd();
            P.centerTotal = 0;
            categorical = 0;
        }
    }
    // 2^Q x CENTER, kept from overflowing: any Q above 10 passes the run limit anyway.
    const int64_t centres =
        P.centerTotal > 0 ? (int64_t{1} << std::min<INT4>(categorical, 11)) * P.centerTotal : 0;
    if (int64_t{P.reps} * P.runs + centres > 1000) {
        mPutErrorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_RUNS_1000));
        return;
    }
    if (!P.levels.empty() && static_cast<INT4>(P.levels.size()) != 2 * P.factors) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVELS));
        return;
    }
    if (P.reps < 1) {
        mPutErrorLine(mStringText(MSG_TOO_MANY_FACTORS_FOR_THE_NUMBER_OF_RUNS));
        return;
    }
    const INT4 centreTotal = static_cast<INT4>(centres);
    DesignMatrix base;
    if (!mBuildPlackettBurmanMatrix(P.runs, base))
        return;
    const INT4 n = P.reps * P.runs + centreTotal;
    DesignMatrix m(n, P.runs - 1);
    for (INT4 c = 1; c < P.runs; ++c)
        for (INT4 r = 1; r <= P.runs; ++r)
            m.at(r, c) = base.at(r, c);
    if (P.reps > 1)
        mReplicateDesignRows(m, P.reps, P.runs);
    if (centreTotal > 0)
        mAddCenterPoints(m, 1, false, centreTotal, P.levels, categorical, P.factors);
    std::vector<INT4> order;
    const bool randomized = P.randomBase != 0.0;
    if (randomized)
        mRandomizeRunOrder(m, P.randomBase, false, order);
    mEchoPendingCommand();
    if ((P.runs == 8 && P.factors == 4) || (P.runs == 16 && P.factors >= 5 && P.factors <= 8) ||
        (P.runs == 32 && P.factors >= 6 && P.factors <= 15)) {
        mLineEnd();
        mLinePutText("*WARNING* Some two-way interactions are confounded with main effects");
        mLineEnd();
        mLinePutText("          in this design. A fractional factorial design with the same");
        mLineEnd();
        mLinePutText("          number of factors and runs is available in which main effects");
        mLineEnd();
        mLinePutText("          are not confounded with two-way interactions (Resolution IV).");
        mLineEnd();
        mLineEnd();
    }
    printDesign(m, centreTotal, randomized);
    if (!P.xmatrix.empty() && !mStoreDesignMatrix(m, P.xmatrix, P.levels, false, P.factors))
        return;
    if (!mStoreOrderColumns(P.stdOrderCol, P.runOrderCol, n, randomized, order))
        return;
    if (!mStoreDefaultBlocksColumn(n))
        return;
    if (P.ctPtCol != 0)
        mStoreCenterPointColumn(P.ctPtCol, m, P.factors, P.levels, false);
}
