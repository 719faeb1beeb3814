#include "doe/factorial/fdesign.h"

#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "doe/core/design_command_flags.h"
#include "doe/core/design_matrix.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kFdesignMaxSubcommandLines = 5000;
constexpr double kRunLimit = 2147000000.0;

struct FDesignState {
    INT4 abort = 0;
    std::vector<INT4> levelCounts;
    INT4 replicates = 1;
    INT4 blocked = 0;
    std::vector<DesignLevel> levels; // one per level, factor by factor
    std::vector<INT4> xmatrix;
    INT4 stdOrderCol = 0, runOrderCol = 0;
    double seed = 0.0;
};
FDesignState D;

INT4 levelTotal() {
    INT4 t = 0;
    for (INT4 c : D.levelCounts)
        t += c;
    return t;
}

SubcommandStep fail(SubcommandLine& line) {
    line.ended = 1;
    if (mInputAtInteractiveTerminal()) {
        mFlushMessagesKeepState();
        mSetErrorCount(0);
        return SubcommandStep::ReadOn;
    }
    D.abort = 1;
    if (line.last != 0) {
        mLinePutText("* ERROR * " + mStringText(MSG_COMPLETION_OF_COMPUTATION_IS_IMPOSSIBLE));
        mLineEndAsError();
        mClearMessages();
    }
    return SubcommandStep::Stop;
}

SubcommandStep takeFdesignKeyword(SubcommandLine& line) {
    const INT4 count = g_StatementState.iArgCount;
    const INT4 factors = static_cast<INT4>(D.levelCounts.size());
    switch (line.entry()) {
    case 1: // BLOCKS
        D.blocked = 1;
        if (!D.xmatrix.empty()) {
            mPutErrorLine(mStringText(MSG_NO_COLUMN_SPECIFIED_FOR_STORING_BLOCKS));
            return fail(line);
        }
        break;
    case 2: { // REPLICATES
        const INT4 r = static_cast<INT4>(std::lround(mGetArgReal(1)));
        if (r <= 0) {
            mPutErrorLine(mStringText(MSG_NUMBER_OF_REPS_MUST_BE_POSITIVE));
            return fail(line);
        }
        D.replicates = r;
        break;
    }
    case 3: { // LEVELS
        if (count != levelTotal()) {
            mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_FACTOR_LEVELS_SPECIFIED));
            return fail(line);
        }
        std::vector<DesignLevel> values;
        if (!mReadDesignLevelValues(values))
            return fail(line);
        std::size_t at = 0;
        for (INT4 f = 0; f < factors; ++f) {
            const INT4 n = D.levelCounts[static_cast<std::size_t>(f)];
            for (INT4 j = 1; j < n; ++j)
                if (values[at + static_cast<std::size_t>(j)].text != values[at].text) {
                    mPutErrorLine("Mixed numerical and text levels");
                    mLinePutText("* ERROR * " + mStringText(MSG_COMPLETION_OF_COMPUTATION_IS_IMPOSSIBLE));
                    mLineEndAsError();
                    D.abort = 1;
                    return SubcommandStep::Stop;
                }
            at += static_cast<std::size_t>(n);
        }
        D.levels = values;
        break;
    }
    case 4: // RANDOMIZE
        D.seed = count >= 1 ? mGetArgReal(1) : -1.0;
        if (D.seed == 0.0)
            D.seed = -1.0;
        break;
    case 5: // SORD
        D.stdOrderCol = mGetArgId(1);
        D.runOrderCol = mGetArgId(2);
        break;
    case 6: // XMATRIX
        if (count != factors + D.blocked) {
            mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_COLUMNS_TO_STORE_MATRIX));
            return fail(line);
        }
        D.xmatrix.clear();
        for (INT4 i = 1; i <= count; ++i)
            D.xmatrix.push_back(mGetArgId(i));
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

void printSummary(INT4 n, INT4 base) {
    mLineEnd();
    mLinePutText("General Factorial Design");
    mLineEnd();
    mLineEnd();
    mLinePutText("Factors:");
    mLinePutInteger(static_cast<INT4>(D.levelCounts.size()), 4);
    mLinePutText("     Factor Levels:");
    for (std::size_t f = 0; f < D.levelCounts.size(); ++f) {
        if (f > 0)
            mLinePutListSeparator();
        mLinePutText(" ");
        mLinePutInteger(D.levelCounts[f], 0);
    }
    mLineEnd();
    mLinePutText("Runs:");
    mLinePutInteger(n, 7);
    mLinePutText("     Replicates:");
    mLinePutInteger(n / base, 5);
    if (D.blocked != 0)
        mLinePutText(", blocked on replicates");
    mLineEnd();
    mLineEnd();
}

} // namespace

std::vector<std::vector<INT4>> mBuildFDesignPoints(const std::vector<INT4>& levelCounts) {
    INT4 base = 1;
    for (INT4 c : levelCounts)
        base *= c;
    std::vector<std::vector<INT4>> rows(static_cast<std::size_t>(base),
                                        std::vector<INT4>(levelCounts.size(), 1));
    INT4 f = base;
    for (std::size_t i = 0; i < levelCounts.size(); ++i) {
        const INT4 l = f / levelCounts[i];
        for (INT4 m = 1; m <= base; ++m)
            rows[static_cast<std::size_t>(m - 1)][i] = ((m - 1) % f) / l + 1;
        f = l;
    }
    return rows;
}

void mParseFDesign(INT4&) {
    mSetSeverityLevel(3);
    mSetErrorCount(0);
    D = FDesignState{};
    const INT4 count = g_StatementState.iArgCount;
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        D.abort = 1;
        return;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) == ARG_COLUMN || mGetArgKind(i) == ARG_MATRIX) {
            mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
            D.abort = 1;
            return;
        }
        if (mGetArgKind(i) == ARG_NUMBER && mGetArgNumber(i) == kTextArgumentMarker) {
            mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
            D.abort = 1;
            return;
        }
        const INT4 levels = static_cast<INT4>(std::lround(mGetArgReal(i)));
        if (mGetErrorCount() > 0)
            return;
        if (levels < 2) {
            mPutErrorLine(mStringText(MSG_FACTORS_MUST_HAVE_AT_LEAST_2_LEVELS));
            return;
        }
        D.levelCounts.push_back(levels);
    }
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "BLOCREPLLEVERANDSORDXMAT";
    static constexpr INT4 kCodes[] = {0, 1111, 11958, 116, 2220, 11920};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 6,
        .maxLines = kFdesignMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeFdesignKeyword,
    });
    if (end != SubcommandEnd::Finished)
        D.abort = 1;
}

void mExecFDesign(INT4&) {
    if (D.abort != 0 || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    const INT4 factors = static_cast<INT4>(D.levelCounts.size());
    const INT4 designColumns = factors + D.blocked;
    const double limit = kRunLimit / D.replicates / designColumns;
    double base = 1.0;
    for (INT4 c : D.levelCounts) {
        if (base > limit / c) {
            mPutErrorLine(mStringText(MSG_TOO_MANY_RUNS));
            return;
        }
        base *= c;
    }
    const double total = base * D.replicates;
    if (total > kRunLimit) {
        mPutErrorLine(mStringText(MSG_INSUFFICIENT_STORAGE_SPACE));
        return;
    }
    const INT4 B = static_cast<INT4>(base), n = static_cast<INT4>(total);
    const auto points = mBuildFDesignPoints(D.levelCounts);
    std::vector<std::vector<INT4>> rows;
    std::vector<INT4> blockOf;
    for (INT4 h = 1; h <= D.replicates; ++h)
        for (const auto& p : points) {
            rows.push_back(p);
            blockOf.push_back(h);
        }
    mEchoPendingCommand();
    printSummary(n, B);
    const bool randomized = D.seed != 0.0;
    std::vector<INT4> order(static_cast<std::size_t>(n) + 1, 0);
    if (randomized) {
        const bool withinReplicates = D.blocked != 0 && D.replicates > 1;
        const auto p =
            mRandomRowOrder(withinReplicates ? blockOf : std::vector<INT4>{}, n, D.seed, BLOCKS_IN_ORDER);
        std::vector<std::vector<INT4>> shuffled;
        std::vector<INT4> shuffledBlocks;
        for (INT4 i = 1; i <= n; ++i) {
            shuffled.push_back(rows[static_cast<std::size_t>(p[static_cast<std::size_t>(i)] - 1)]);
            shuffledBlocks.push_back(blockOf[static_cast<std::size_t>(p[static_cast<std::size_t>(i)] - 1)]);
        }
        rows = shuffled;
        blockOf = shuffledBlocks;
        order = p;
    }
    if (!D.xmatrix.empty()) {
        std::size_t column = 0;
        if (D.blocked != 0) {
            std::vector<double> v(blockOf.begin(), blockOf.end());
            if (!mStoreDesignColumn(D.xmatrix[column++], v))
                return;
        }
        std::size_t firstLevel = 0;
        for (INT4 f = 0; f < factors; ++f, ++column) {
            const INT4 count = D.levelCounts[static_cast<std::size_t>(f)];
            const bool given = !D.levels.empty();
            const bool words = given && D.levels[firstLevel].text;
            if (words) {
                std::vector<std::string> values, order;
                for (INT4 j = 0; j < count; ++j)
                    order.push_back(D.levels[firstLevel + static_cast<std::size_t>(j)].word);
                for (const auto& row : rows)
                    values.push_back(order[static_cast<std::size_t>(row[static_cast<std::size_t>(f)] - 1)]);
                if (!mStoreDesignTextColumn(D.xmatrix[column], values, order))
                    return;
            } else {
                std::vector<double> values;
                for (const auto& row : rows) {
                    const INT4 index = row[static_cast<std::size_t>(f)];
                    values.push_back(given ? D.levels[firstLevel + static_cast<std::size_t>(index - 1)].number
                                           : index);
                }
                if (!mStoreDesignColumn(D.xmatrix[column], values))
                    return;
            }
            firstLevel += static_cast<std::size_t>(count);
        }
    }
    if (mStoreOrderColumns(D.stdOrderCol, D.runOrderCol, n, randomized, order))
        mStoreDefaultBlocksColumn(n);
}
