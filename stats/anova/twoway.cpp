#include "stats/anova/twoway.h"

#include "base/missing_value.h"
#include "columns/levels.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/level_intervals.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/temp_columns.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace aovtext;

TwoWayState g_TwoWayState;

namespace {

constexpr INT4 kTwowayMaxLines = 10000;
constexpr char kTwowayWords[] = "ADDIMEANGHISGNORGFITGORDGVAR";
constexpr INT4 kTwowayCodes[] = {0, 11220, 0, 0, 0, 0, 1920};
constexpr INT4 kTwowayWordCount = 7;
static_assert(sizeof kTwowayWords - 1 == 4 * kTwowayWordCount);
enum : INT4 { TWAY_ADDI = 4, TWAY_MEAN, TWAY_GHIS, TWAY_GNOR, TWAY_GFIT, TWAY_GORD, TWAY_GVAR };

INT4 twowayRowsOf(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}
INT4 twowayOffsetOf(INT4 column) {
    return mGetVarOffsetByRef(COLUMN_VARIABLE, column);
}

// A line that failed: from a file the command cannot be completed; at the keyboard the next line
// is read.
SubcommandStep failedLine() {
    if (mInputAtInteractiveTerminal())
        return SubcommandStep::ReadOn;
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    g_TwoWayState.bCommandAbort = 1;
    return SubcommandStep::Stop;
}

SubcommandStep takeTwowayKeyword(const SubcommandLine& line) {
    switch (line.keyword) {
    case TWAY_ADDI:
        g_TwoWayState.bAdditive = 1;
        break;
    case TWAY_MEAN: {
        bool meansA = false, meansB = false;
        for (INT4 n = 1; n <= mGetArgCount(); ++n) {
            const INT4 column = mGetArgId(n);
            if (column == g_TwoWayState.i4FactorA) {
                meansA = true;
            } else if (column == g_TwoWayState.i4FactorB) {
                meansB = true;
            } else {
                mPutErrorLine(18, "Illegal subcommand");
                if (mInputAtInteractiveTerminal())
                    mClearMessages(); // the error line is shown; the line may be typed again
                return failedLine();
            }
        }
        g_TwoWayState.bMeansA |= meansA ? 1 : 0;
        g_TwoWayState.bMeansB |= meansB ? 1 : 0;
        break;
    }
    case TWAY_GHIS:
        g_TwoWayState.mAskGraph(ResidualGraphKind::Histogram);
        break;
    case TWAY_GNOR:
        g_TwoWayState.mAskGraph(ResidualGraphKind::Normal);
        break;
    case TWAY_GFIT:
        g_TwoWayState.mAskGraph(ResidualGraphKind::VersusFits);
        break;
    case TWAY_GORD:
        g_TwoWayState.mAskGraph(ResidualGraphKind::VersusOrder);
        break;
    case TWAY_GVAR: {
        if (!g_TwoWayState.mNeedResiduals())
            break;
        std::vector<INT4> columns;
        const INT4 rows = twowayRowsOf(g_TwoWayState.i4Response);
        for (INT4 n = 1; n <= mGetArgCount(); ++n) {
            const INT4 column = mGetArgId(n);
            if (twowayRowsOf(column) != rows) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
                return mInputAtInteractiveTerminal() ? (mFlushMessagesKeepState(), SubcommandStep::ReadOn)
                                                     : SubcommandStep::Stop;
            }
            columns.push_back(column);
        }
        g_TwoWayState.graphVars = columns;
        g_TwoWayState.bGraphVars = 1;
        break;
    }
    default:
        g_TwoWayState.bCommandAbort = 1;
        return SubcommandStep::Stop;
    }
    return SubcommandStep::Next;
}

// The levels of a factor over the rows where it is present: level number (from 1) per row, the
// missing value elsewhere; the level count and table.
void factorLevels(INT4 factor, INT4 rows, std::vector<double>& number, INT4& count, INT4& table) {
    number.assign(static_cast<std::size_t>(rows) + 1, kMissingValue);
    const bool text = mGetRCCharCtByRef(COLUMN_VARIABLE, factor) > 0;
    const INT4 offset = twowayOffsetOf(factor);
    std::vector<INT4> present;
    for (INT4 r = 1; r <= rows; ++r) {
        bool here = true;
        if (text) {
            INT4 blank = 0;
            mCompareTextRowWithBlank(factor, r, blank, g_CellStore);
            here = blank != 0;
        } else {
            here = g_CellStore.real(offset + r) != kMissingValue;
        }
        if (here)
            present.push_back(r);
    }
    count = 0;
    table = 0;
    if (present.empty())
        return;
    std::vector<INT4> levelOf(present.size(), 1);
    const INT4 one = 1;
    mGetLevels(offset, static_cast<INT4>(present.size()), factor, one, present.data(), one, one,
               levelOf.data(), count, table, g_CellStore);
    for (std::size_t i = 0; i < present.size(); ++i)
        number[static_cast<std::size_t>(present[i])] = levelOf[i];
}

struct Layout {
    INT4 a = 0, b = 0, n = 0;
    INT4 errorDf = 0;
    double mse = kMissingValue;
};

void printTable(double SSE, double SSA, double SSB, double SST, double SSAB, Layout& L) {
    const INT4 a = L.a, b = L.b, n = L.n;
    // one empty line after the title (the title's own), as elsewhere
    writeLine("Analysis of Variance for " + fullName(g_TwoWayState.i4Response));
    writeLine("Source        DF        SS        MS        F        P");
    const INT4 dfA = a - 1, dfB = b - 1, dfAB = (a - 1) * (b - 1);
    const bool pooled = g_TwoWayState.bAdditive != 0 || n == 1;
    INT4 dfE = (n - 1) * a * b;
    if (g_TwoWayState.bAdditive != 0 && n > 1)
        dfE += dfAB;
    if (n == 1)
        dfE = dfAB;
    const double errorSS = SSE + (pooled ? SSAB : 0.0);
    const double mse = dfE > 0 ? errorSS / dfE : kMissingValue;
    L.errorDf = dfE;
    L.mse = mse;
    const INT4 d = std::min({7, decimalsAt(SST, 7), decimalsAt(mse, 3)});
    auto row = [&](const std::string& label, INT4 df, double ss) {
        const double ms = df > 0 ? ss / df : kMissingValue;
        const double f = mse > 0.0 && mse < kMissingValue && ms < kMissingValue ? ms / mse : kMissingValue;
        const double p = f < kMissingValue ? mFUpperTail(df, dfE, f) : kMissingValue;
        writeLine(labelAndCount(label, df, 5) + " " + nonzero(ss, 9, d) + " " + nonzero(ms, 9, d) + "  " +
                  fixed(f, 7, 2) + fixed(p, 9, 3));
    };
    row(name8(g_TwoWayState.i4FactorA) + "   ", dfA, SSA);
    row(name8(g_TwoWayState.i4FactorB) + "   ", dfB, SSB);
    if (!pooled)
        row("Interaction", dfAB, SSAB);
    writeLine(labelAndCount("Error      ", dfE, 5) + " " + nonzero(errorSS, 9, d) + " " + nonzero(mse, 9, d));
    writeLine(labelAndCount("Total      ", a * b * n - 1, 5) + " " + nonzero(SST, 9, d));
    emptyLine();
}

// The means of the k levels of one factor (m observations each) with their 95% intervals.
void printMeans(const std::vector<double>& sums, INT4 m, INT4 table, INT4 factor, double g, const Layout& L) {
    const INT4 k = static_cast<INT4>(sums.size());
    if (!(L.mse < kMissingValue) || L.errorDf < 1)
        return;
    const double sm = std::sqrt(L.mse / m);
    double t = 0.0;
    mTQuantile(0.05, L.errorDf, 2, t);
    double vmin = 0.0, vmax = 0.0;
    for (double s : sums) {
        vmin = std::min(vmin, s / m);
        vmax = std::max(vmax, s / m);
    }
    const double lo = vmin + g - t * sm, hi = vmax + g + t * sm;
    const double M = std::max(-lo, hi);
    const INT4 dec = std::min(decimalsAt(M, 6), std::max(decimalsAt(sm, 2), decimalsAt(M, 3)));
    const INT4 W = std::clamp(g_OutputState.iOutputWidth - 25, 25, 42);
    const ChartScale scale = ChartScale::choose(lo, hi, W);
    const LevelLabels labels(factor, table);
    // labels wider than 8 (levels that print alike in 8) move the means and the chart right
    const INT4 extra = labels.extra();
    const INT4 chartAt = 23 + extra;
    const std::string margin(static_cast<std::size_t>(chartAt), ' ');
    mLinePageControl(k + 4);
    writeLine(margin + "Individual 95% CI");
    writeLine(name8(factor) + std::string(static_cast<std::size_t>(extra), ' ') + "        Mean   " +
              scale.axis());
    for (INT4 i = 0; i < k; ++i) {
        const double mean = sums[static_cast<std::size_t>(i)] / m + g;
        const double lower = mean - t * sm, upper = mean + t * sm;
        if (lower > upper) {
            mPutInternalError("AOV12", "183300");
            return;
        }
        std::string line = labels(i + 1, -1, 0) + "  " + fixed(mean, 10, dec);
        mDrawChartInterval(line, chartAt, scale.position(lower), scale.position(mean), scale.position(upper));
        writeLine(line);
    }
    writeLine(margin + scale.axis());
    std::string ticks;
    const INT4 decimals = decimalsAt(10.0 * scale.step, 2);
    padTo(ticks, scale.offset + 15 + extra);
    for (INT4 i = 0; i < scale.labelCount(); ++i)
        ticks += "  " + fixed(mChartTickValue(scale.first, 10.0 * scale.step, i), 8, decimals);
    writeLine(ticks);
    emptyLine();
}

void runTwoWay() {
    mImportantOutput();
    const INT4 rows = twowayRowsOf(g_TwoWayState.i4Response);
    const INT4 y0 = twowayOffsetOf(g_TwoWayState.i4Response);
    bool anyPresent = false;
    for (INT4 r = 1; r <= rows && !anyPresent; ++r)
        anyPresent = g_CellStore.real(y0 + r) != kMissingValue;
    if (rows > 0 && !anyPresent) {
        mQueueMessage(MSG_ALL_MISSING, ERROR_MSG);
        return;
    }
    if (rows < 1 || twowayRowsOf(g_TwoWayState.i4FactorA) < 1 || twowayRowsOf(g_TwoWayState.i4FactorB) < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (twowayRowsOf(g_TwoWayState.i4FactorA) != rows || twowayRowsOf(g_TwoWayState.i4FactorB) != rows) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    Layout L;
    std::vector<double> numberA, numberB;
    INT4 tableA = 0, tableB = 0;
    factorLevels(g_TwoWayState.i4FactorB, rows, numberB, L.b, tableB);
    factorLevels(g_TwoWayState.i4FactorA, rows, numberA, L.a, tableA);
    if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
        return;
    if (L.a < 2 || L.b < 2) {
        mPutErrorLine(46, "A subscript column has only one distinct value");
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    // The responses are centred by their mean over the rows that enter the sums (every value
    // present and the row admitted by the row mask), so that the sums of the cells add to 0 and
    // the fits and level means need no correction.
    std::vector<double> y(static_cast<std::size_t>(rows));
    g_CellStore.copyReals(y0 + 1, rows, y.data());
    auto used = [&](INT4 r) {
        return y[static_cast<std::size_t>(r - 1)] != kMissingValue &&
               numberA[static_cast<std::size_t>(r)] != kMissingValue &&
               numberB[static_cast<std::size_t>(r)] != kMissingValue && mIsRowInMask(r) != 0;
    };
    long double total = 0.0L;
    INT4 usedCount = 0;
    for (INT4 r = 1; r <= rows; ++r)
        if (used(r)) {
            total += y[static_cast<std::size_t>(r - 1)];
            ++usedCount;
        }
    const double m0 = usedCount > 0 ? static_cast<double>(total / usedCount) : 0.0;

    const INT4 a = L.a, b = L.b;
    const std::size_t cells = static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
    std::vector<double> cellSums(cells, 0.0), cellSquares(cells, 0.0);
    std::vector<INT4> cellCounts(cells, 0);
    {
        std::vector<long double> sums(cells, 0.0L), squares(cells, 0.0L);
        for (INT4 r = 1; r <= rows; ++r) {
            if (!used(r))
                continue;
            const long double d = static_cast<long double>(y[static_cast<std::size_t>(r - 1)]) - m0;
            const INT4 i = static_cast<INT4>(numberA[static_cast<std::size_t>(r)]);
            const INT4 j = static_cast<INT4>(numberB[static_cast<std::size_t>(r)]);
            const std::size_t c = static_cast<std::size_t>((i - 1) * b + (j - 1));
            sums[c] += d;
            squares[c] += d * d;
            ++cellCounts[c];
        }
        for (std::size_t c = 0; c < cells; ++c) {
            cellSums[c] = static_cast<double>(sums[c]);
            cellSquares[c] = static_cast<double>(squares[c]);
        }
    }
    std::vector<double> sumsA, sumsB;
    double SSE = 0.0, SSA = 0.0, SSB = 0.0, SST = 0.0, SSAB = 0.0, adjustment = 0.0;
    if (!mSumsOfSquaresTwoWay(cellSums.data(), cellSquares.data(), cellCounts.data(), a, b, sumsA, sumsB, SSE,
                              SSA, SSB, SST, SSAB, L.n, adjustment))
        return;
    const double g = m0 + adjustment;
    const INT4 n = L.n;

    if (g_TwoWayState.i4ResidColumn != 0) {
        mAllocColumnStorage(rows, g_TwoWayState.i4ResidColumn, 0, 0, g_CellStore);
        if (g_TwoWayState.i4FitsColumn != 0 && mGetSevereErrorCount() == 0)
            mAllocColumnStorage(rows, g_TwoWayState.i4FitsColumn, 0, 0, g_CellStore);
        if (mGetSevereErrorCount() > 0 || mGetErrorCount() > 0)
            return;
    }

    const INT4 factors[2] = {g_TwoWayState.i4FactorA, g_TwoWayState.i4FactorB};
    mSetTitleTwoLists(29060, &g_TwoWayState.i4Response, 1, factors, 2);
    mEchoPendingCommand();
    printTable(SSE, SSA, SSB, SST, SSAB, L);
    if (g_TwoWayState.bMeansA != 0)
        printMeans(sumsA, b * n, tableA, g_TwoWayState.i4FactorA, g, L);
    if (g_TwoWayState.bMeansB != 0)
        printMeans(sumsB, a * n, tableB, g_TwoWayState.i4FactorB, g, L);

    if (g_TwoWayState.i4ResidColumn != 0) {
        const INT4 residAt = twowayOffsetOf(g_TwoWayState.i4ResidColumn);
        const INT4 fitsAt =
            g_TwoWayState.i4FitsColumn != 0 ? twowayOffsetOf(g_TwoWayState.i4FitsColumn) : residAt;
        const bool additive = g_TwoWayState.bAdditive != 0 || n == 1;
        for (INT4 r = 1; r <= rows; ++r) {
            double fit = kMissingValue, resid = kMissingValue;
            const double ia = numberA[static_cast<std::size_t>(r)], jb = numberB[static_cast<std::size_t>(r)];
            if (mIsRowInMask(r) != 0 && ia != kMissingValue && jb != kMissingValue) {
                const INT4 i = static_cast<INT4>(ia), j = static_cast<INT4>(jb);
                fit = additive ? sumsA[static_cast<std::size_t>(i - 1)] / (b * n) +
                                     sumsB[static_cast<std::size_t>(j - 1)] / (a * n) + g
                               : cellSums[static_cast<std::size_t>((i - 1) * b + (j - 1))] / n + g;
                const double yr = y[static_cast<std::size_t>(r - 1)];
                resid = yr != kMissingValue ? yr - fit : kMissingValue;
            }
            g_CellStore.setReal(fitsAt + r, fit);
            g_CellStore.setReal(residAt + r, resid);
        }
    }
    g_TwoWayState.mDrawResidualGraphs(g_TwoWayState.i4Response, L.mse, g_TwoWayState.i4FitsColumn, 3101,
                                      "* Note * Cannot perform the Normal Score plot with MSE=0");
}

} // namespace

bool mSumsOfSquaresTwoWay(const double* cellSums, const double* cellSquares, const INT4* cellCounts, INT4 a,
                          INT4 b, std::vector<double>& sumsA, std::vector<double>& sumsB, double& SSE,
                          double& SSA, double& SSB, double& SST, double& SSAB, INT4& n, double& adjustment) {
    const std::size_t cells = static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
    n = cells > 0 ? cellCounts[0] : 0;
    for (std::size_t c = 0; c < cells; ++c) {
        if (cellCounts[c] == 0) {
            mQueueMessage(MSG_EMPTY_CELL, ERROR_MSG);
            return false;
        }
        if (cellCounts[c] != n) {
            mQueueMessage(MSG_UNBALANCED_DESIGN, ERROR_MSG);
            return false;
        }
    }
    long double T = 0.0L, Q = 0.0L, C = 0.0L;
    for (std::size_t c = 0; c < cells; ++c) {
        T += cellSums[c];
        Q += cellSquares[c];
        C += static_cast<long double>(cellSums[c]) * cellSums[c];
    }
    const long double abn = static_cast<long double>(a) * b * n;
    const long double CF = T * T / abn;
    adjustment = static_cast<double>(T / abn);
    sumsA.assign(static_cast<std::size_t>(a), 0.0);
    sumsB.assign(static_cast<std::size_t>(b), 0.0);
    long double squaredA = 0.0L, squaredB = 0.0L;
    for (INT4 i = 0; i < a; ++i) {
        long double s = 0.0L;
        for (INT4 j = 0; j < b; ++j)
            s += cellSums[static_cast<std::size_t>(i * b + j)];
        sumsA[static_cast<std::size_t>(i)] = static_cast<double>(s);
        squaredA += s * s;
    }
    for (INT4 j = 0; j < b; ++j) {
        long double s = 0.0L;
        for (INT4 i = 0; i < a; ++i)
            s += cellSums[static_cast<std::size_t>(i * b + j)];
        sumsB[static_cast<std::size_t>(j)] = static_cast<double>(s);
        squaredB += s * s;
    }
    const long double sst = Q - CF, sse = Q - C / n;
    const long double ssa = squaredA / (static_cast<long double>(b) * n) - CF;
    const long double ssb = squaredB / (static_cast<long double>(a) * n) - CF;
    const long double ssab = sst - ssa - ssb - sse;
    SST = std::max(0.0, static_cast<double>(sst));
    SSE = std::max(0.0, static_cast<double>(sse));
    SSA = std::max(0.0, static_cast<double>(ssa));
    SSB = std::max(0.0, static_cast<double>(ssb));
    SSAB = std::max(0.0, static_cast<double>(ssab));
    return true;
}

void mReadTwoWayCommand(INT4&) {
    mSetSeverityLevel(3);
    g_TwoWayState = TwoWayState{};
    const INT4 count = mGetArgCount();
    if (count < 3) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        g_TwoWayState.bCommandAbort = 1;
        return;
    }
    if (count >= 6) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        g_TwoWayState.bCommandAbort = 1;
        return;
    }
    for (INT4 n = 1; n <= count; ++n)
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            g_TwoWayState.bCommandAbort = 1;
            return;
        }
    g_TwoWayState.i4Response = mGetArgId(1);
    g_TwoWayState.i4FactorA = mGetArgId(2);
    g_TwoWayState.i4FactorB = mGetArgId(3);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, g_TwoWayState.i4Response) > 0) {
        mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
        g_TwoWayState.bCommandAbort = 1;
        return;
    }
    g_TwoWayState.mTakeStorageArguments(count, 4);
    if (mAreSubcommands() == 0)
        return;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kTwowayWords,
        .codes = kTwowayCodes,
        .count = kTwowayWordCount,
        .maxLines = kTwowayMaxLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeTwowayKeyword,
    });
    if (end == SubcommandEnd::Aborted)
        g_TwoWayState.bCommandAbort = 1;
    if (end == SubcommandEnd::OutOfLines) {
        mPutInternalError("AOV12", "111100");
        g_TwoWayState.bCommandAbort = 1;
    }
    if (g_TwoWayState.bCommandAbort != 0 || mGetErrorCount() > 0)
        g_TwoWayState.mFreeTemporaryColumns();
}

void mRunTwoWayAnova(INT4&) {
    if (g_TwoWayState.bCommandAbort == 0 && mGetErrorCount() == 0)
        runTwoWay();
    g_TwoWayState.mFreeTemporaryColumnsAfterRun();
}
