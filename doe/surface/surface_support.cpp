#include "doe/surface/surface_support.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "doe/core/design_matrix.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>

bool mReadSurfaceFactorCount(INT4& factors, INT4 least, INT4 most, std::string_view outOfRange, INT4& abort) {
    const INT4 count = g_StatementState.iArgCount;
    if (count != 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        abort = 1;
        return false;
    }
    if (mGetArgKind(1) == ARG_COLUMN || mGetArgKind(1) == ARG_MATRIX) {
        mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
        abort = 1;
        return false;
    }
    const double v = mGetArgReal(1);
    if (mGetErrorCount() > 0)
        return false;
    factors = static_cast<INT4>(std::lround(v));
    if (factors < least || factors > most) {
        mPutErrorLine(outOfRange);
        return false;
    }
    return true;
}

void mReadSurfaceSubcommands(const char* words, const INT4* codes, INT4 count,
                             const std::function<SubcommandStep(SubcommandLine&)>& onKeyword, INT4& abort) {
    if (mAreSubcommands() == 0)
        return;
    constexpr INT4 kMaxSubcommandLines = 5000;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = kMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = onKeyword,
    });
    if (end != SubcommandEnd::Finished)
        abort = 1;
}

INT4 mReadSurfaceBrief() {
    INT4 n = mGetArgInteger(1);
    if (n == 0)
        g_StatementState.iTitleId = 0;
    if (n > 3) {
        mLinePutText("* NOTE * The largest legal BRIEF value is 3");
        mLineEnd();
        mLinePutText("         Your input is changed to default 2");
        mLineEnd();
        n = 2;
    }
    return std::clamp<INT4>(n, 0, 6);
}

bool mBeginSurfaceRun(INT4 abort, INT4 brief, const SurfaceLevels& levels, INT4 factors,
                      std::vector<double>& low, std::vector<double>& high, bool checkOrder) {
    if (abort != 0 || mGetErrorCount() > 0)
        return false;
    if (brief > 0)
        mImportantOutput();
    return mResolveSurfaceLevels(levels, factors, low, high, checkOrder);
}

void mPrintSurfaceDataMatrix(const std::vector<std::vector<double>>& rows, INT4 factors, bool blocked,
                             bool randomized, INT4 letterGap, const std::function<void(double)>& putValue) {
    mLinePageControl(static_cast<INT4>(rows.size()) + 4);
    mLinePutText("Data Matrix");
    if (randomized)
        mLinePutText(" (randomized)");
    mLineEnd();
    mLineEnd();
    mLinePutText("  Run");
    if (blocked)
        mLinePutText(" Block");
    for (INT4 f = 1; f <= factors; ++f) {
        mLineSkip(letterGap);
        mLinePutChar(static_cast<char>('A' + f - 1));
    }
    mLineEnd();
    const std::size_t first = blocked ? 1 : 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        mLinePutInteger(static_cast<INT4>(r + 1), 5);
        if (blocked) {
            mLinePutInteger(static_cast<INT4>(rows[r][0]), 4);
            mLineSkip(2);
        }
        for (INT4 f = 0; f < factors; ++f)
            putValue(rows[r][first + static_cast<std::size_t>(f)]);
        mLineEnd();
    }
    mLineEnd();
}

SubcommandStep surfaceFailure(SubcommandLine& line, INT4& abort, bool remaining) {
    line.ended = 1;
    if (mInputAtInteractiveTerminal()) {
        mFlushMessagesKeepState();
        mSetErrorCount(0);
        return SubcommandStep::ReadOn;
    }
    if (remaining) {
        mLinePutText("          Remaining subcommands ignored");
        mLineEnd();
    }
    abort = 1;
    if (line.last != 0) {
        mClearMessages();
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    }
    return SubcommandStep::Stop;
}

bool mReadSurfaceLevels(SurfaceLevels& levels, INT4 factors) {
    levels = SurfaceLevels{};
    const INT4 count = g_StatementState.iArgCount;
    if (count == 1) {
        if (mGetArgKind(1) != ARG_COLUMN) {
            mPutErrorLine(mStringText(MSG_ILLEGAL_ARGUMENTS));
            return false;
        }
        levels.column = mGetArgId(1);
        return true;
    }
    if (count != 2 * factors) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVEL_CODES));
        return false;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) == ARG_COLUMN || mGetArgKind(i) == ARG_MATRIX) {
            mPutErrorLine(mStringText(MSG_ILLEGAL_ARGUMENTS));
            levels.values.clear();
            return false;
        }
        levels.values.push_back(mGetArgReal(i));
    }
    return true;
}

bool mReadSurfaceColumns(std::vector<INT4>& columns, INT4 designColumns) {
    columns.clear();
    const INT4 count = g_StatementState.iArgCount;
    if (count != designColumns) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS));
        return false;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mPutErrorLine(mStringText(MSG_ILLEGAL_ARGUMENTS));
            columns.clear();
            return false;
        }
        columns.push_back(mGetArgId(i));
    }
    return true;
}

bool mResolveSurfaceLevels(const SurfaceLevels& levels, INT4 factors, std::vector<double>& low,
                           std::vector<double>& high, bool checkOrder) {
    low.assign(static_cast<std::size_t>(factors), -1.0);
    high.assign(static_cast<std::size_t>(factors), 1.0);
    std::vector<double> values = levels.values;
    if (levels.column != 0) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, levels.column);
        if (rows != 2 * factors) {
            mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVEL_CODES));
            return false;
        }
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, levels.column);
        values.clear();
        for (INT4 r = 1; r <= rows; ++r)
            values.push_back(g_CellStore.real(offset + r));
    }
    if (values.empty())
        return true;
    for (INT4 j = 0; j < factors; ++j) {
        low[static_cast<std::size_t>(j)] = values[static_cast<std::size_t>(2 * j)];
        high[static_cast<std::size_t>(j)] = values[static_cast<std::size_t>(2 * j + 1)];
        if (checkOrder && !(low[static_cast<std::size_t>(j)] < high[static_cast<std::size_t>(j)])) {
            mPutErrorLine(mStringText(MSG_WRONG_VALUES_ON_LEVEL_SUBCOMMAND));
            return false;
        }
    }
    return true;
}

bool mStoreSurfaceColumns(const std::vector<std::vector<double>>& rows, const std::vector<INT4>& columns,
                          bool blocked, const std::vector<double>& low, const std::vector<double>& high,
                          double alpha) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::vector<double> v;
        for (const auto& row : rows) {
            const double x = row[c];
            if (blocked && c == 0) {
                v.push_back(x);
                continue;
            }
            const std::size_t j = blocked ? c - 1 : c;
            const double L = low[j], H = high[j], M = (L + H) / 2.0, R = (H - L) / 2.0;
            if (x == -1.0)
                v.push_back(L);
            else if (x == 1.0)
                v.push_back(H);
            else if (x == 0.0)
                v.push_back(M);
            else if (x == -alpha)
                v.push_back(M - alpha * R);
            else if (x == alpha)
                v.push_back(M + alpha * R);
            else
                v.push_back(M + x * R);
        }
        if (!mStoreDesignColumn(columns[c], v))
            return false;
    }
    return true;
}

std::vector<INT4> mSortRowsByBlock(std::vector<std::vector<double>>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::vector<double>& a, const std::vector<double>& b) { return a[0] < b[0]; });
    std::vector<INT4> blockOf;
    blockOf.reserve(rows.size());
    for (const auto& row : rows)
        blockOf.push_back(static_cast<INT4>(row[0]));
    return blockOf;
}

std::vector<INT4> mShuffleSurfaceRows(std::vector<std::vector<double>>& rows,
                                      const std::vector<INT4>& blockOf, double seed, INT4 mode) {
    const INT4 n = static_cast<INT4>(rows.size());
    const std::vector<INT4> order = mRandomRowOrder(blockOf, n, seed, mode);
    std::vector<std::vector<double>> shuffled;
    shuffled.reserve(rows.size());
    for (INT4 i = 1; i <= n; ++i)
        shuffled.push_back(rows[static_cast<std::size_t>(order[static_cast<std::size_t>(i)] - 1)]);
    rows = std::move(shuffled);
    return order;
}
