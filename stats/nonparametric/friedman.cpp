#include "stats/nonparametric/friedman.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

using namespace nonparametric;

namespace {

constexpr INT4 TITLE_FRIEDMAN = 29017;
constexpr INT4 kFriedmanMaxSubcommandLines = 5000;

struct FriedmanState {
    bool abort = false;
    INT4 response = 0, treatment = 0, block = 0, residuals = 0, fits = 0;
    INT4 order = 0; // INCR 1, DECR -1: accepted, not used
};
FriedmanState g_friedman;

void layoutError(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
}

double responseValue(INT4 row) {
    return cellValue(g_friedman.response, row).number;
}

} // namespace

double mMedianOfValues(const double* values, INT4 n) {
    std::vector<double> v;
    for (INT4 i = 0; i < n; ++i)
        if (values[i] < kMissingValue)
            v.push_back(values[i]);
    std::sort(v.begin(), v.end());
    return sortedMedian(v);
}

FriedmanResult mFriedmanStatistics(const std::vector<std::vector<double>>& y, double tol) {
    FriedmanResult f;
    const INT4 k = static_cast<INT4>(y.size());
    const INT4 b = static_cast<INT4>(y.front().size());
    f.rankSums.assign(static_cast<std::size_t>(k), b);
    for (INT4 j = 0; j < b; ++j) {
        for (INT4 s = 0; s < k; ++s) {
            for (INT4 t = s + 1; t < k; ++t) {
                const double x = y[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)];
                const double z = y[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
                const double e = 1e-12 * std::fabs(x) + tol;
                if (z > x + e) {
                    f.rankSums[static_cast<std::size_t>(t)] += 1.0;
                } else if (z < x - e) {
                    f.rankSums[static_cast<std::size_t>(s)] += 1.0;
                } else {
                    f.rankSums[static_cast<std::size_t>(s)] += 0.5;
                    f.rankSums[static_cast<std::size_t>(t)] += 0.5;
                }
            }
        }
    }
    const double kk = k, bb = b;
    double sum = 0.0;
    for (double r : f.rankSums)
        sum += (r / bb - (kk + 1.0) / 2.0) * (r / bb - (kk + 1.0) / 2.0);
    f.s = 12.0 * bb / (kk * (kk + 1.0)) * sum;
    // ties within blocks: runs of values within the tolerance of the run's first value
    double T = 0.0;
    bool ties = false;
    for (INT4 j = 0; j < b; ++j) {
        std::vector<double> block;
        for (INT4 t = 0; t < k; ++t)
            block.push_back(y[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)]);
        std::sort(block.begin(), block.end());
        for (std::size_t i = 0; i < block.size();) {
            std::size_t e = i + 1;
            while (e < block.size() && block[e] <= block[i] + 1e-12 * std::fabs(block[i]) + tol)
                ++e;
            const double g = static_cast<double>(e - i);
            ties = ties || g > 1.0;
            T += g * g * g;
            i = e;
        }
    }
    if (ties) {
        const double D = bb * kk * (kk + 1.0) - (T - bb * kk) / (kk - 1.0);
        if (D > 0.1)
            f.sAdjusted = 12.0 * bb * bb * sum / D;
    }
    // effects from the medians of pairwise differences
    std::vector<std::vector<double>> d(static_cast<std::size_t>(k),
                                       std::vector<double>(static_cast<std::size_t>(k)));
    std::vector<double> diff(static_cast<std::size_t>(b));
    for (INT4 s = 0; s < k; ++s) {
        for (INT4 t = s + 1; t < k; ++t) {
            for (INT4 j = 0; j < b; ++j)
                diff[static_cast<std::size_t>(j)] =
                    y[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] -
                    y[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)];
            const double m = mMedianOfValues(diff.data(), b);
            d[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)] = m;
            d[static_cast<std::size_t>(t)][static_cast<std::size_t>(s)] = -m;
        }
    }
    for (INT4 s = 0; s < k; ++s) {
        const auto& row = d[static_cast<std::size_t>(s)];
        f.effects.push_back(std::accumulate(row.begin(), row.end(), 0.0) / kk);
    }
    std::vector<double> column(static_cast<std::size_t>(k));
    for (INT4 j = 0; j < b; ++j) {
        for (INT4 t = 0; t < k; ++t)
            column[static_cast<std::size_t>(t)] =
                y[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] -
                f.effects[static_cast<std::size_t>(t)];
        f.blocks.push_back(mMedianOfValues(column.data(), k));
    }
    f.grandMedian = mMedianOfValues(f.blocks.data(), b);
    return f;
}

void mReadFriedman() {
    g_friedman = FriedmanState{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 3 || count > 5) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        g_friedman.abort = true;
        return;
    }
    mSetSeverityLevel(4);
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            g_friedman.abort = true;
            return;
        }
    }
    g_friedman.response = mGetArgId(1);
    g_friedman.treatment = mGetArgId(2);
    g_friedman.block = mGetArgId(3);
    g_friedman.residuals = count >= 4 ? mGetArgId(4) : 0;
    g_friedman.fits = count >= 5 ? mGetArgId(5) : 0;
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, g_friedman.response) > 0) {
        mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
        g_friedman.abort = true;
        return;
    }
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "INCRDECR";
    static constexpr INT4 kCodes[] = {0, 0};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 2,
        .maxLines = kFriedmanMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword =
            [](const SubcommandLine& line) {
                g_friedman.order = line.entry() == 1 ? 1 : -1;
                return SubcommandStep::Next;
            },
    });
    if (end != SubcommandEnd::Finished)
        g_friedman.abort = true;
}

void mExecFriedman() {
    const FriedmanState& F = g_friedman;
    if (F.abort || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    const INT4 columns[6] = {COLUMN_VARIABLE, F.response,      COLUMN_VARIABLE,
                             F.treatment,     COLUMN_VARIABLE, F.block};
    INT4 rows = 0;
    mCheckEqualLengths(rows, 3, columns);
    if (mGetErrorCount() > 0)
        return;
    struct Row {
        INT4 row;
        CellValue treatment, block;
        double y;
    };
    std::vector<Row> used;
    for (INT4 r = 1; r <= rows; ++r) {
        if (mIsRowInMask(r) == 0)
            continue;
        Row u{r, cellValue(F.treatment, r), cellValue(F.block, r), responseValue(r)};
        if (u.y >= kMissingValue || u.treatment.missing() || u.block.missing())
            continue;
        used.push_back(u);
    }
    if (used.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    const double tolY = columnTolerance(F.response), tolT = columnTolerance(F.treatment),
                 tolB = columnTolerance(F.block);
    // list T: by treatment, then by block
    std::stable_sort(used.begin(), used.end(),
                     [](const Row& a, const Row& b) { return cellLess(a.block, b.block); });
    std::stable_sort(used.begin(), used.end(),
                     [](const Row& a, const Row& b) { return cellLess(a.treatment, b.treatment); });
    const INT4 N = static_cast<INT4>(used.size());
    INT4 b = 0;
    while (b < N && sameValue(used[0].treatment, used[static_cast<std::size_t>(b)].treatment, tolT)) {
        if (b > 0 && sameValue(used[static_cast<std::size_t>(b - 1)].block,
                               used[static_cast<std::size_t>(b)].block, tolB)) {
            layoutError(mStringText(MSG_MUST_HAVE_ONE_OBSERVATION_PER_CELL));
            return;
        }
        ++b;
    }
    if (b == N) {
        layoutError(mStringText(MSG_ONLY_ONE_TREATMENT_LEVEL));
        return;
    }
    const INT4 k = N / b;
    if (k == 1) {
        layoutError(mStringText(MSG_ONLY_ONE_VALUE_FOR_FIRST_TREATMENT));
        return;
    }
    if (b == 1) {
        layoutError(mStringText(MSG_ONLY_ONE_BLOCK));
        return;
    }
    if (k * b != N) {
        layoutError(mStringText(MSG_MUST_HAVE_ONE_OBSERVATION_PER_CELL));
        return;
    }
    std::vector<std::vector<double>> y(static_cast<std::size_t>(k),
                                       std::vector<double>(static_cast<std::size_t>(b)));
    for (INT4 t = 0; t < k; ++t) {
        for (INT4 j = 0; j < b; ++j) {
            const Row& cell = used[static_cast<std::size_t>(t * b + j)];
            if (!sameValue(used[static_cast<std::size_t>(j)].block, cell.block, tolB) ||
                !sameValue(used[static_cast<std::size_t>(t * b)].treatment, cell.treatment, tolT)) {
                layoutError(mStringText(MSG_MUST_HAVE_ONE_OBSERVATION_PER_CELL));
                return;
            }
            y[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = cell.y;
        }
    }
    const INT4 others[2] = {F.treatment, F.block};
    mSetTitleOneVersusList(TITLE_FRIEDMAN, F.response, others, 2);
    mEchoPendingCommand();
    const FriedmanResult f = mFriedmanStatistics(y, tolY);
    mLineEnd();
    mLinePutText("Friedman test for " + mVariableName(COLUMN_VARIABLE, F.response) + " by " +
                 mVariableName(COLUMN_VARIABLE, F.treatment) + " blocked by " +
                 mVariableName(COLUMN_VARIABLE, F.block));
    mLineEnd();
    mLineEnd();
    auto putS = [&](double s) {
        mLinePutText("S = ");
        mLinePutFixed(s, 0, 2);
        mLinePutText("  DF = ");
        mLinePutInteger(k - 1, 0);
        mLinePutText("  P =");
        mLinePutFixed(mChiSqUpperTail(k - 1, s), 6, 3);
    };
    putS(f.s);
    mLineEnd();
    if (f.sAdjusted >= 0.0) {
        putS(f.sAdjusted);
        mLinePutText(" (adjusted for ties)");
        mLineEnd();
    }
    mLineEnd();
    double largest = 0.0, largestEffect = 0.0;
    for (const auto& t : y)
        for (double v : t)
            largest = std::max(largest, std::fabs(v));
    for (double a : f.effects)
        largestEffect = std::max(largestEffect, std::fabs(a));
    const INT4 decimals =
        std::min({decimalsFor(f.grandMedian, 5), 5, decimalsFor(largest, 7), decimalsFor(largestEffect, 4)});
    // the treatments' labels: 8 characters, or as many more as tell them apart
    std::vector<std::string> labels;
    for (INT4 t = 0; t < k; ++t)
        labels.push_back(cellLabel(F.treatment, used[static_cast<std::size_t>(t * b)].treatment));
    const INT4 labelWidth = mDistinctTextWidth(labels, 8);
    const std::string wider(static_cast<std::size_t>(labelWidth - 8), ' ');
    mLinePageControl(k + 4);
    mLinePutText("                    " + wider + "Est    Sum of");
    mLineEnd();
    mLinePutText(nameField(F.treatment) + wider);
    mLinePutText("      N   Median    Ranks");
    mLineEnd();
    for (INT4 t = 0; t < k; ++t) {
        mLinePutText(fitField(labels[static_cast<std::size_t>(t)], labelWidth, false));
        mLinePutInteger(b, 7);
        mLineSkip(1);
        mLinePutNonzero(f.grandMedian + f.effects[static_cast<std::size_t>(t)], 8, decimals);
        mLineSkip(1);
        mLinePutFixed(f.rankSums[static_cast<std::size_t>(t)], 8, 1);
        mLineEnd();
    }
    mLineEnd();
    mLinePutText("Grand median  = ");
    mLinePutNonzero(f.grandMedian, 8, decimals);
    mLineEnd();
    mLineEnd();
    if (F.residuals == 0)
        return;
    std::vector<double> residuals(static_cast<std::size_t>(rows), kMissingValue), fits(residuals);
    for (INT4 t = 0; t < k; ++t) {
        for (INT4 j = 0; j < b; ++j) {
            const Row& cell = used[static_cast<std::size_t>(t * b + j)];
            const double fit = f.effects[static_cast<std::size_t>(t)] + f.blocks[static_cast<std::size_t>(j)];
            fits[static_cast<std::size_t>(cell.row - 1)] = fit;
            residuals[static_cast<std::size_t>(cell.row - 1)] = cell.y - fit;
        }
    }
    if (mStoreColumn(F.residuals, residuals.data(), rows) && F.fits != 0)
        mStoreColumn(F.fits, fits.data(), rows);
}
