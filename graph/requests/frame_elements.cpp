#include "graph/requests/frame_elements.h"

#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/kit/range_error.h"
#include "graph/kit/region_state.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/subcommand_args.h"
#include "graph/requests/ts_plot_checks.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <vector>

namespace {

void ignore(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

bool failed(const INT4& ignored) {
    return ignored != 0 || mGetErrorCount() > 0;
}

void frameElementRecord(INT4 code, const std::vector<double>& body, const std::vector<LevelTable>& tables,
                        CellStore& store) {
    mOpenSubcmdRecord(code, body.data(), static_cast<INT4>(body.size()), store);
    mReadKeywordLevel(tables);
    mCloseSubcmdRecord(store);
    if (g_TimeSeriesPlotFlag != 0 && (code == GREC_AXIS || code == GREC_TICKS))
        g_FrameSettings.timeSeriesFrameElement = 1;
}

// Positions after the direction (TICK, REFERENCE): count (0 none), base.
bool positions(double out[3], INT4& ignored, INT4& abort, CellStore& store) {
    mReadSubcmdArgs(1, 1, SUBC_VALUES_REAL, -1.001e18, 1, -1, 3, out, ignored, abort, store);
    return !failed(ignored);
}

std::vector<double> listOf(const double out[3], const CellStore& store) {
    std::vector<double> v;
    const INT4 n = static_cast<INT4>(out[0]), base = static_cast<INT4>(out[1]);
    for (INT4 k = 1; k <= n; ++k)
        v.push_back(store.real(base + k));
    return v;
}

// TICK's own words: NUMB NMAJ NMIN ORIE LENG.
LevelTable tickWords(INT4 direction) {
    const bool categorical = mIsCategoricalDirection(direction, true);
    return {"NUMBNMAJNMINORIELENG",
            {1215, 1115, 1115, 1216, 1212},
            [categorical](INT4 p, INT4& ignored, INT4& abort) {
                const INT4 count = mGetNumberOfArgs();
                if (p < 1 || p > 5) {
                    mPutInternalError("GFREAD  ", "189000");
                    p = 1;
                }
                if (p <= 3) {
                    INT4 major = 0, minor = 0;
                    mReadTickCounts(p == 1   ? TICK_NUMB
                                    : p == 2 ? TICK_NMAJ
                                             : TICK_NMIN,
                                    categorical ? 1 : 0, major, minor, ignored, abort);
                    if (ignored == 0) {
                        const double item[3] = {286, static_cast<double>(major), static_cast<double>(minor)};
                        mAddSubcmdValue(item, 3, g_CellStore);
                    }
                    return;
                }
                const double first = mGetArgReal(1);
                if (p == 4) {
                    const double second = count >= 2 ? mGetArgReal(2) : first;
                    if (first >= 4 || second >= 4) {
                        ignore(MSG_ARGUMENTS_TOO_LARGE, ignored, abort);
                        return;
                    }
                    const double item[3] = {288, first, second};
                    mAddSubcmdValue(item, 3, g_CellStore);
                    return;
                }
                const double second = count >= 2 ? mGetArgReal(2) : first * 0.5;
                if (first > 1 + 1e-12 || second > 1 + 1e-12) {
                    ignore(MSG_ARGUMENTS_TOO_LARGE, ignored, abort);
                    return;
                }
                const double item[3] = {281, first, second};
                mAddSubcmdValue(item, 3, g_CellStore);
            }};
}

} // namespace

bool mIsCategoricalDirection(INT4 direction, bool counts) {
    const FrameSettings& f = g_FrameSettings;
    if (direction < 0) {
        for (INT4 a = 0; a < 2; ++a)
            if (f.categorical[a] != 0 && f.categoryColumn[a] == -direction)
                return true;
        return false;
    }
    if (f.transposed == 0) {
        if (counts && direction >= 11 && direction <= 13)
            return true;
        return (direction == 1 && f.categorical[0] != 0) || (direction == 2 && f.categorical[1] != 0);
    }
    return (direction == 1 && f.categorical[1] != 0) || (direction == 2 && f.categorical[0] != 0);
}

bool mReadFrameDirection(INT4& direction, INT4& ignored, INT4& abort, CellStore& store) {
    mReadDirectionArg(1, direction, ignored, abort, store);
    if (ignored != 0)
        return false;
    if (g_MatrixPlotMode != 0 && direction < 0) {
        ignore(MSG_MATRIX_PLOT_COLUMN_DIRECTION, ignored, abort);
        return false;
    }
    if (g_FrameSettings.transposed != 0 && (direction == 1 || direction == 2))
        direction = 3 - direction;
    if (g_TimeSeriesPlotFlag != 0) {
        INT4 message = 0;
        mCheckTsPlotDirection(direction, message);
        if (message != 0) {
            ignore(message, ignored, abort);
            return false;
        }
    }
    return true;
}

void mReadAxisSubcmd(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    INT4 direction = 0;
    mCheckAxisEnds(ignored, abort);
    if (ignored != 0 || !mReadFrameDirection(direction, ignored, abort, store))
        return;
    const bool ends = mGetNumberOfArgs() == 3;
    frameElementRecord(GREC_AXIS,
                       {static_cast<double>(direction), ends ? mGetArgReal(2) : kMissingValue,
                        ends ? mGetArgReal(3) : kMissingValue},
                       {mLineAttrTable(1, 1), mLabelAttrTable(1), mTextAttrTable(1), mSideTable()}, store);
}

void mReadTickSubcmd(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    INT4 direction = 0;
    if (!mReadFrameDirection(direction, ignored, abort, store))
        return;
    double out[3] = {0, 0, 0};
    if (!positions(out, ignored, abort, store))
        return;
    const std::vector<double> at = listOf(out, store);
    if (g_TimeSeriesPlotFlag != 0 && !at.empty()) {
        INT4 message = 0;
        mCheckTsPlotTickPositions(direction, at.data(), static_cast<INT4>(at.size()), message);
        if (message != 0) {
            ignore(message, ignored, abort);
            return;
        }
    }
    if (mIsCategoricalDirection(direction, false)) {
        for (const double v : at)
            if (std::fabs(v - std::nearbyint(v)) > 0.01) {
                ignore(MSG_NON_INTEGER_VALUE, ignored, abort);
                return;
            }
        for (std::size_t k = 1; k < at.size(); ++k)
            if (at[k] < at[k - 1]) {
                ignore(MSG_CATEGORICAL_TICKS_ASCENDING, ignored, abort);
                return;
            }
    }
    frameElementRecord(
        GREC_TICKS, {static_cast<double>(direction), at.empty() ? -1.0 : out[0], out[1]},
        {mLineAttrTable(2, 2), mLabelAttrTable(-1), mTextAttrTable(1), mSideTable(), tickWords(direction)},
        store);
}

void mReadGridSubcmd(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    INT4 direction = 0;
    if (mReadFrameDirection(direction, ignored, abort, store))
        frameElementRecord(GREC_GRID, {static_cast<double>(direction)}, {mLineAttrTable(2, 2), mSideTable()},
                           store);
}

void mReadReferenceSubcmd(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    INT4 direction = 0;
    if (!mReadFrameDirection(direction, ignored, abort, store))
        return;
    if (g_TimeSeriesPlotFlag != 0 && direction < 0) {
        // a column direction must be the data along the time axis of one of the graphs
        bool timeAxis = false;
        for (INT4 g = 1; g <= g_GraphCount && !timeAxis; ++g) {
            GraphDimensionResult d[3];
            mGetRequestGraph(g, d, store);
            timeAxis = d[g_FrameSettings.transposed != 0 ? 0 : 1].variable == -direction;
        }
        if (!timeAxis) {
            mReportRangeError(2, 1, 2, 1);
            ignore(0, ignored, abort);
            return;
        }
    }
    double out[3] = {0, 0, 0};
    if (!positions(out, ignored, abort, store))
        return;
    frameElementRecord(GREC_REFERENCE, {static_cast<double>(direction), out[0], out[1]},
                       {mLineAttrTable(1, 1), mLabelAttrTable(-1), mTextAttrTable(1), mSideTable()}, store);
}

void mReadXYSameLevel(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    g_FrameSettings.xySame = 1;
    if (mReadKeywordLevel({mXYLimitsTable()}) == LevelEnd::Aborted)
        abort = 1;
}
