#include "stats/anova/oneway.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/column_moments.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "command/argument_values.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "graph/types/group_plots.h"
#include "graph/types/residual_graphs.h"
#include "host/sys/cpu.h"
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
#include "stats/anova/oneway_comparisons.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"
#include "worksheet/temp_columns.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace aovtext;

OneWayState g_OneWayState;

void mResetOneWayState() {
    g_OneWayState = OneWayState{};
}

namespace {

OneWayState& St = g_OneWayState;

constexpr INT4 kOneWayLines = 5000;
constexpr INT4 kUnstackedLines = 10000;
constexpr INT4 kTextControlLength = 120;

constexpr char kOnewayWords[] = "TUKEFISHDUNNMCB GDOTGBOXGHISGNORGFITGORDGVAR";
constexpr INT4 kCodes[] = {111, 111, 11218, 1211, 0, 0, 0, 0, 0, 0, 1920};
constexpr INT4 kWordCount = 11;
static_assert(sizeof kOnewayWords - 1 == 4 * kWordCount);
enum : INT4 {
    KW_TUKE = 4,
    KW_FISH,
    KW_DUNN,
    KW_MCB,
    KW_GDOT,
    KW_GBOX,
    KW_GHIS,
    KW_GNOR,
    KW_GFIT,
    KW_GORD,
    KW_GVAR
};

constexpr char kUnstackedWords[] = "GDOTGBOX";
constexpr INT4 kUnstackedCodes[] = {0, 0};

INT4 onewayRowsOf(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}
INT4 offsetOf(INT4 column) {
    return mGetVarOffsetByRef(COLUMN_VARIABLE, column);
}

// The rate of a subcommand as a fraction; false (after the error line) when it is out of range.
bool takeRate(double given, double& rate) {
    const double r = given >= 1.0 ? given / 100.0 : given;
    if (r > 0.5 || r < 0.001) {
        mPutErrorLine(39, "Error rate must be between 0.1% and 50%");
        return false;
    }
    rate = r;
    return true;
}

// The rate argument of TUKE and FISH: none gives 0.05.
void rateSubcommand(double& rate, INT4& flag) {
    const double given = mGetArgCount() >= 1 ? mGetArgReal(1) : 0.05;
    if (mGetErrorCount() > 0)
        return;
    if (takeRate(given, rate))
        flag = 1;
}

enum class FactorKind { Numeric, DateTime, Text };

FactorKind factorKind(INT4 factor) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, factor) > 0)
        return FactorKind::Text;
    if (mGetVarFormatClass(COLUMN_VARIABLE, factor) == 3)
        return FactorKind::DateTime;
    return FactorKind::Numeric;
}

void dunnettSubcommand() {
    const INT4 count = mGetArgCount();
    double rate = 0.05;
    if (count == 2) {
        if (mIsTextArgument(1) == 1) {
            mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
            return;
        }
        rate = mGetArgReal(1);
        if (mGetErrorCount() > 0)
            return;
    }
    const INT4 n = count;
    const FactorKind kind = factorKind(St.i4Factor);
    if (mIsTextArgument(n) != 1) {
        if (kind == FactorKind::Text) {
            mPutErrorLine(35, "Dunnett control level must be text.");
            return;
        }
        const double value = mGetArgReal(n);
        if (mGetErrorCount() > 0)
            return;
        if (value == kMissingValue) {
            mPutErrorLine(44, "Missing value not allowed for control level.");
            return;
        }
        St.dControlValue = value;
        St.i4ControlTextRef = 0;
    } else if (kind == FactorKind::DateTime) {
        double value = kMissingValue;
        if (mParseTimeArgument(n, value) != 1 || value == kMissingValue) {
            mPutErrorLine(24, "Invalid date/time value.");
            return;
        }
        St.dControlValue = value;
        St.i4ControlTextRef = 0;
    } else if (kind == FactorKind::Text) {
        const INT4 ref = mGetTextArgumentRef(n);
        std::vector<char> text(kTextControlLength, ' ');
        INT4 used = 0;
        mCopyTextRef(ref, kTextControlLength, text.data(), used);
        if (text[0] == ' ') {
            mPutErrorLine(44, "Missing value not allowed for control level.");
            return;
        }
        St.i4ControlTextRef = ref;
        St.controlText.assign(text.begin(), text.begin() + std::max<INT4>(used, 1));
    } else {
        mPutErrorLine(38, "Dunnett control level must be numeric.");
        return;
    }
    if (takeRate(rate, St.dDunnettRate))
        St.bDunnett = 1;
}

void mcbSubcommand() {
    double rate = 0.05, indicator = 0.0;
    if (mGetArgCount() >= 2) {
        rate = mGetArgReal(1);
        indicator = mGetArgReal(2);
    } else {
        indicator = mGetArgReal(1);
    }
    if (mGetErrorCount() > 0)
        return;
    double fraction = 0.05;
    if (!takeRate(rate, fraction))
        return;
    const INT4 best = static_cast<INT4>(std::lround(indicator));
    if (best != -1 && best != 1) {
        mPutErrorLine(30, "Best indicator must be -1 or 1");
        return;
    }
    St.dMcbRate = fraction;
    St.i4Best = best;
    St.bMcb = 1;
}

void graphVarsSubcommand() {
    const INT4 count = mGetArgCount();
    std::vector<INT4> columns;
    for (INT4 n = 1; n <= count; ++n) {
        const INT4 column = mGetArgId(n);
        if (onewayRowsOf(column) != St.i4RowCt) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
        columns.push_back(column);
    }
    St.graphVars = columns;
    St.bGraphVars = 1;
}

SubcommandStep takeOnewayKeyword(const SubcommandLine& line) {
    switch (line.keyword) {
    case KW_TUKE:
        rateSubcommand(St.dTukeyRate, St.bTukey);
        break;
    case KW_FISH:
        rateSubcommand(St.dFisherRate, St.bFisher);
        break;
    case KW_DUNN:
        dunnettSubcommand();
        break;
    case KW_MCB:
        mcbSubcommand();
        break;
    case KW_GDOT:
        St.bGraphDot = 1;
        break;
    case KW_GBOX:
        St.bGraphBox = 1;
        break;
    case KW_GHIS:
        St.mAskGraph(ResidualGraphKind::Histogram);
        break;
    case KW_GNOR:
        St.mAskGraph(ResidualGraphKind::Normal);
        break;
    case KW_GFIT:
        St.mAskGraph(ResidualGraphKind::VersusFits);
        break;
    case KW_GORD:
        St.mAskGraph(ResidualGraphKind::VersusOrder);
        break;
    case KW_GVAR:
        if (St.mNeedResiduals())
            graphVarsSubcommand();
        break;
    default:
        St.bCommandAbort = 1;
        return SubcommandStep::Stop;
    }
    if (mGetErrorCount() > 0) {
        // at the keyboard the user types the subcommand again (after seeing why it was refused);
        // elsewhere reading stops
        if (mInputAtInteractiveTerminal()) {
            mFlushMessagesKeepState();
            return SubcommandStep::ReadOn;
        }
        return SubcommandStep::Stop;
    }
    return SubcommandStep::Next;
}

// Inserts the codes of the used rows into the ascending list of distinct codes; false (with the
// message or error line) when the codes cannot be analysed. usedCodes, when given, holds every
// code of the used rows (each at least once): the rows are then not read, unless the row mask
// leaves some of them out.
bool collectLevelCodes(const std::vector<double>& codes, const double* response, INT4 rows,
                       std::vector<INT4>& levels, const std::vector<INT4>* usedCodes = nullptr) {
    // codes lie within +-10000: a table of the codes seen, read in ascending order at the end
    constexpr INT4 kLargestCode = 10000;
    std::vector<char> seen(2 * kLargestCode + 1, 0);
    const bool everyRow = mCountRowsInMask(rows) == rows;
    const bool byCode = everyRow && usedCodes != nullptr;
    const INT4 count = byCode ? static_cast<INT4>(usedCodes->size()) : rows;
    for (INT4 r = 1; r <= count; ++r) {
        const double c =
            byCode ? (*usedCodes)[static_cast<std::size_t>(r - 1)] : codes[static_cast<std::size_t>(r)];
        if (!byCode &&
            (c == kMissingValue || response[r - 1] == kMissingValue || (!everyRow && mIsRowInMask(r) == 0)))
            continue;
        const double nearest = std::round(c);
        if (c > 10000.5 || c < -10000.5 || std::fabs(c - nearest) > 0.0009) {
            mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
            return false;
        }
        seen[static_cast<std::size_t>(static_cast<INT4>(nearest) + kLargestCode)] = 1;
    }
    levels.clear();
    for (INT4 code = -kLargestCode; code <= kLargestCode; ++code)
        if (seen[static_cast<std::size_t>(code + kLargestCode)] != 0)
            levels.push_back(code);
    if (levels.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    if (levels.size() == 1) {
        mPutErrorLine(46, "A subscript column has only one distinct value");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    return true;
}

// The response values of a column, rows 1..rows.
std::vector<double> columnValues(INT4 column, INT4 rows) {
    std::vector<double> values(static_cast<std::size_t>(std::max(rows, 0)));
    if (rows > 0)
        g_CellStore.copyReals(offsetOf(column) + 1, rows, values.data());
    return values;
}

// Writes fits and then residuals of the used rows (the missing value elsewhere).
void storeFitsResiduals(const double* response, const std::vector<double>& codes, INT4 rows,
                        const std::vector<double>& centredMeans, const std::vector<INT4>& levels,
                        double grandMean) {
    const INT4 residOffset = offsetOf(St.i4ResidColumn);
    const INT4 fitsOffset = St.i4FitsColumn != 0 ? offsetOf(St.i4FitsColumn) : residOffset;
    for (INT4 r = 1; r <= rows; ++r) {
        double fit = kMissingValue, resid = kMissingValue;
        const double c = codes[static_cast<std::size_t>(r)];
        const double y = response[r - 1];
        if (mIsRowInMask(r) != 0 && c != kMissingValue && y != kMissingValue) {
            const auto at = std::lower_bound(levels.begin(), levels.end(), static_cast<INT4>(std::lround(c)));
            if (at == levels.end() || *at != static_cast<INT4>(std::lround(c))) {
                mPutInternalError("AOV12", "014000");
                return;
            }
            fit = centredMeans[static_cast<std::size_t>(at - levels.begin())] + grandMean;
            resid = y - fit;
        }
        g_CellStore.setReal(fitsOffset + r, fit);
        g_CellStore.setReal(residOffset + r, resid);
    }
}

// The error line of a Dunnett control that is none of the factor's levels.
INT4 notALevel() {
    mLinePutText("* ERROR * " + mStringText(MSG_CONTROL_LEVEL_FOR_DUNNETT_IS_NOT_A_LEVEL));
    mLineEndAsError();
    mQueueMessage(0, ERROR_MSG);
    return 0;
}

// The level number of the Dunnett control in the factor's level table; 0 after the error line
// when it is none of the levels.
INT4 controlLevelNumber(INT4 levelTable) {
    INT4 level = -1;
    if (levelTable != 0 && St.i4ControlTextRef != 0)
        mFindLevel(1, St.controlText.data(), static_cast<INT4>(St.controlText.size()), level, levelTable,
                   g_CellStore);
    else if (levelTable != 0)
        mFindLevel(1, St.dControlValue, level, levelTable, g_CellStore);
    return level >= 1 ? level : notALevel();
}

// The position (from 1) of the control's level among the levels of the rows in use (a row subset
// may leave it out); 0 after the error line when it is not there.
INT4 controlPosition(INT4 level, const std::vector<INT4>& levels) {
    const auto at = std::lower_bound(levels.begin(), levels.end(), level);
    if (at != levels.end() && *at == level)
        return static_cast<INT4>(at - levels.begin()) + 1;
    return notALevel();
}

// The cells of a numeric column in the cell store, rows 1..rows at [0..rows-1]. Taken afresh
// after anything that may add storage (a level table), which moves the cells.
const double* cellsOf(INT4 column) {
    return reinterpret_cast<const double*>(g_CellStore.at(offsetOf(column) + 1));
}

// The distinct values of a numeric factor of whole numbers near one another (the usual factor),
// found by value: slot[value - base] is the value's number among the distinct values in their
// order of first appearance (-1: no used row has it).
struct WholeFactor {
    double base = 0.0;
    std::vector<INT4> slot;
};

// The first row of each distinct value of the used rows (response and factor both present) of a
// factor of whole numbers within a short range either side of the first; false (nothing found)
// for other factors.
bool wholeFactorValues(INT4 factor, INT4 response, INT4 rows, std::vector<INT4>& firstRows,
                       WholeFactor& whole) {
    constexpr double kReach = 65536.0;
    const double* x = cellsOf(factor);
    const double* y = cellsOf(response);
    for (INT4 r = 0; r < rows; ++r) {
        const double v = x[r];
        if (y[r] == kMissingValue || v == kMissingValue)
            continue;
        if (!(std::fabs(v) < 0x1p31) || v != static_cast<double>(static_cast<int64_t>(v))) {
            firstRows.clear();
            return false;
        }
        if (whole.slot.empty()) {
            whole.base = v - kReach;
            whole.slot.assign(static_cast<std::size_t>(2.0 * kReach), -1);
        }
        const double d = v - whole.base;
        if (!(d >= 0.0 && d < 2.0 * kReach)) {
            firstRows.clear();
            return false;
        }
        INT4& j = whole.slot[static_cast<std::size_t>(static_cast<int64_t>(d))];
        if (j < 0) {
            j = static_cast<INT4>(firstRows.size());
            firstRows.push_back(r + 1);
        }
    }
    return true;
}

// What one pass over a numeric factor and the response finds (every row in the row mask): the
// distinct values of the used rows (response and factor both present), as wholeFactorValues
// finds them; the factor's extremes over all its rows, for its level table and its display
// format; and the sum and count of the responses present, added in row order as the column mean
// adds them, with their extremes.
struct FactorPass {
    WholeFactor whole;
    std::vector<INT4> firstRows;
    CmColumnExtremes extremes;
    double responseSum = 0.0, responseLow = 0.0, responseHigh = 0.0;
    INT4 responseCount = 0;
    // With fewer than kNotUsed distinct values, each row's value's number among them in a byte
    // (kNotUsed for a row not used): the sums then read these and not the factor's cells.
    static constexpr uint8_t kNotUsed = 255;
    std::unique_ptr<uint8_t[]> numbers;
    bool numbered = false;
    // the byte that stands for each distinct value (in the order of firstRows) in numbers
    std::vector<uint8_t> codeOf;
};

// False (the general path then reads the columns) unless every factor value present is a whole
// number and those of the used rows lie within `reach` either side of the first (at most 65536).
// Kept out of line: its loop keeps its sums in registers.
[[gnu::noinline]] bool scanFactorAndResponse(INT4 factor, INT4 response, INT4 rows, double reach,
                                             FactorPass& pass) {
    const double kReach = reach;
    const int64_t kWindow = 2 * static_cast<int64_t>(kReach);
    const double* const x = cellsOf(factor);
    const double* const y = cellsOf(response);
    const double xmiss = mGetConstsXMiss();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double sum = 0.0, yLow = kInfinity, yHigh = -kInfinity, xLow = kInfinity, xHigh = -kInfinity;
    INT4 count = 0;
    WholeFactor& whole = pass.whole;
    // the first factor value of a used row sets the window
    INT4 first = 0;
    while (first < rows && (x[first] == kMissingValue || y[first] == kMissingValue))
        ++first;
    if (first < rows && std::fabs(x[first]) < 0x1p31)
        whole.base = x[first] - kReach;
    // by place in the window: the value's number among those found (in the order of their first
    // used rows), -1 for none; one place more at the end, where the rows that are not used go
    std::vector<INT4> slot(static_cast<std::size_t>(kWindow) + 1, -1);
    slot.back() = FactorPass::kNotUsed;
    const double base = whole.base;
    pass.numbers.reset(new uint8_t[static_cast<std::size_t>(std::max(rows, 1))]);
    uint8_t* const numbers = pass.numbers.get();
    // the number of the value at a place (a new value gets the next, its row kept)
    auto numberAt = [&slot, &pass](std::size_t place, INT4 row) {
        INT4 j = slot[place];
        if (j < 0) {
            j = static_cast<INT4>(pass.firstRows.size());
            slot[place] = j;
            pass.firstRows.push_back(row);
        }
        return static_cast<uint8_t>(j);
    };
    INT4 r = 0;
#if defined(__SSE2__)
    // Two rows at a time while every factor value present lies within the window; the responses
    // present are added one after the other as below.
    if (first < rows) {
        const __m128d vMissing = _mm_set1_pd(kMissingValue), vXmiss = _mm_set1_pd(xmiss),
                      vBase = _mm_set1_pd(base), vWindow = _mm_set1_pd(static_cast<double>(kWindow)),
                      zero = _mm_setzero_pd(), vInfinity = _mm_set1_pd(kInfinity),
                      vNegativeInfinity = _mm_set1_pd(-kInfinity), negativeZero = _mm_set1_pd(-0.0);
        const __m128i vSpare = _mm_set1_epi32(static_cast<int>(kWindow));
        __m128d yLows = vInfinity, yHighs = vNegativeInfinity, xLows = vInfinity, xHighs = vNegativeInfinity;
        for (; r + 2 <= rows; r += 2) {
            const __m128d v = _mm_loadu_pd(x + r), w = _mm_loadu_pd(y + r);
            const __m128d xGone = _mm_cmpeq_pd(v, vMissing);
            const __m128d d = _mm_sub_pd(v, vBase);
            const __m128d within = _mm_and_pd(_mm_cmpge_pd(d, zero), _mm_cmplt_pd(d, vWindow));
            const __m128i place = _mm_cvttpd_epi32(d);
            const __m128d inPlace = _mm_and_pd(within, _mm_cmpeq_pd(_mm_cvtepi32_pd(place), d));
            if (_mm_movemask_pd(_mm_or_pd(xGone, inPlace)) != 3)
                break; // the rows from here one by one
            const __m128d present = _mm_cmplt_pd(w, vXmiss);
            // a response not present adds -0, which leaves the sum as it is
            const __m128d added = _mm_or_pd(_mm_and_pd(present, w), _mm_andnot_pd(present, negativeZero));
            sum += _mm_cvtsd_f64(added);
            sum += _mm_cvtsd_f64(_mm_unpackhi_pd(added, added));
            const int presentMask = _mm_movemask_pd(present);
            count += (presentMask & 1) + (presentMask >> 1);
            yLows = _mm_min_pd(yLows, _mm_or_pd(_mm_and_pd(present, w), _mm_andnot_pd(present, vInfinity)));
            yHighs = _mm_max_pd(yHighs,
                                _mm_or_pd(_mm_and_pd(present, w), _mm_andnot_pd(present, vNegativeInfinity)));
            xLows = _mm_min_pd(xLows, _mm_or_pd(_mm_andnot_pd(xGone, v), _mm_and_pd(xGone, vInfinity)));
            xHighs =
                _mm_max_pd(xHighs, _mm_or_pd(_mm_andnot_pd(xGone, v), _mm_and_pd(xGone, vNegativeInfinity)));
            // a used row (factor and response both there) marks its value's place
            const __m128d unused = _mm_or_pd(xGone, _mm_cmpeq_pd(w, vMissing));
            const __m128i unusedLanes = _mm_shuffle_epi32(_mm_castpd_si128(unused), 0x08);
            const __m128i at =
                _mm_or_si128(_mm_and_si128(unusedLanes, vSpare), _mm_andnot_si128(unusedLanes, place));
            numbers[r] = numberAt(static_cast<std::size_t>(_mm_cvtsi128_si32(at)), r + 1);
            numbers[r + 1] =
                numberAt(static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0x01))), r + 2);
        }
        double lanes[2];
        _mm_storeu_pd(lanes, yLows);
        yLow = std::min(lanes[0], lanes[1]);
        _mm_storeu_pd(lanes, yHighs);
        yHigh = std::max(lanes[0], lanes[1]);
        _mm_storeu_pd(lanes, xLows);
        xLow = std::min(lanes[0], lanes[1]);
        _mm_storeu_pd(lanes, xHighs);
        xHigh = std::max(lanes[0], lanes[1]);
    }
#endif
    for (; r < rows; ++r) {
        const double v = x[r], w = y[r];
        const bool present = w < xmiss;
        sum += present ? w : -0.0;
        count += present ? 1 : 0;
        yLow = present && w < yLow ? w : yLow;
        yHigh = present && w > yHigh ? w : yHigh;
        numbers[r] = FactorPass::kNotUsed;
        if (v == kMissingValue)
            continue;
        if (!(std::fabs(v) < 0x1p31) || v != static_cast<double>(static_cast<int64_t>(v)))
            return false;
        xLow = v < xLow ? v : xLow;
        xHigh = v > xHigh ? v : xHigh;
        numbers[r] = FactorPass::kNotUsed;
        if (w == kMissingValue)
            continue;
        const double d = v - base;
        if (!(d >= 0.0 && d < static_cast<double>(kWindow)))
            return false;
        numbers[r] = numberAt(static_cast<std::size_t>(d), r + 1);
    }
    slot.pop_back();
    pass.numbered = pass.firstRows.size() < FactorPass::kNotUsed;
    for (std::size_t i = 0; pass.numbered && i < pass.firstRows.size(); ++i)
        pass.codeOf.push_back(static_cast<uint8_t>(i));
    if (!pass.firstRows.empty())
        whole.slot = std::move(slot);
    if (!(std::fabs(xLow) < 0x1p31 && std::fabs(xHigh) < 0x1p31) && xLow <= xHigh)
        return false;
    pass.extremes.whole = true;
    if (xLow <= xHigh) {
        pass.extremes.lo = xLow;
        pass.extremes.hi = xHigh;
    }
    pass.responseSum = sum;
    pass.responseCount = count;
    pass.responseLow = yLow;
    pass.responseHigh = yHigh;
    return true;
}

// The one pass over a factor of whole numbers close together and the response: each row's code
// is the place of its factor value in a window of 255 whole numbers from the first used row's
// value less 127 (kNotUsed for a row whose factor or response is missing), so the sums that
// follow read a byte per row and not the factor's cells. Besides the codes, the pass finds what
// scanFactorAndResponse finds. False (the wider pass is tried then) for a factor value that is
// not whole or a used row's value outside the window.
constexpr INT4 kNarrowReach = 127;
constexpr double kNarrowPlaces = 2.0 * kNarrowReach + 1.0; // 255: the codes 0 to 254

struct NarrowScan {
    const double* x = nullptr;
    const double* y = nullptr;
    double base = 0.0, xmiss = 0.0;
    uint8_t* codes = nullptr;
    uint8_t* seen = nullptr; // 256 bytes: 1 for a code given to a used row
    double sum = 0.0, yLow = 0.0, yHigh = 0.0, xLow = 0.0, xHigh = 0.0;
    INT4 count = 0;

    // One row, as the vector loop takes it; false when the pass cannot go on.
    bool row(INT4 r) {
        const double v = x[r], w = y[r];
        const bool present = w < xmiss;
        sum += present ? w : -0.0;
        count += present ? 1 : 0;
        yLow = present && w < yLow ? w : yLow;
        yHigh = present && w > yHigh ? w : yHigh;
        codes[r] = FactorPass::kNotUsed;
        if (v == kMissingValue)
            return true;
        if (!(std::fabs(v) < 0x1p31) || v != static_cast<double>(static_cast<int64_t>(v)))
            return false;
        xLow = v < xLow ? v : xLow;
        xHigh = v > xHigh ? v : xHigh;
        if (w == kMissingValue)
            return true;
        const double d = v - base;
        if (!(d >= 0.0 && d < kNarrowPlaces))
            return false;
        const auto code = static_cast<uint8_t>(d);
        codes[r] = code;
        seen[code] = 1;
        return true;
    }
};

#if defined(__x86_64__)
// Four rows at a time; a group with a factor value that is not a whole number within the window
// (and not missing) is taken row by row. The responses present are added one after the other, in
// row order, as the column mean adds them; the extremes are those of the rows one by one.
__attribute__((target("avx2"))) bool narrowScanWide(NarrowScan& s, INT4 rows, INT4& done) {
    const __m256d vMissing = _mm256_set1_pd(kMissingValue), vXmiss = _mm256_set1_pd(s.xmiss),
                  vBase = _mm256_set1_pd(s.base), vPlaces = _mm256_set1_pd(kNarrowPlaces),
                  vLowest = _mm256_set1_pd(-0x1p31), zero = _mm256_setzero_pd(),
                  vInfinity = _mm256_set1_pd(std::numeric_limits<double>::infinity()),
                  vNegativeInfinity = _mm256_set1_pd(-std::numeric_limits<double>::infinity()),
                  negativeZero = _mm256_set1_pd(-0.0);
    const __m256i highHalves = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
    const __m128i vNotUsed = _mm_set1_epi32(FactorPass::kNotUsed);
    const __m128i lowBytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    __m256d yLows = vInfinity, yHighs = vNegativeInfinity, xLows = vInfinity, xHighs = vNegativeInfinity;
    double sum = s.sum;
    INT4 count = s.count;
    INT4 r = 0;
    for (; r + 4 <= rows; r += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(s.x + r + 128), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(s.y + r + 128), _MM_HINT_T0);
        const __m256d v = _mm256_loadu_pd(s.x + r), w = _mm256_loadu_pd(s.y + r);
        const __m256d xGone = _mm256_cmp_pd(v, vMissing, _CMP_EQ_OQ);
        const __m128i whole32 = _mm256_cvttpd_epi32(v);
        const __m256d whole = _mm256_and_pd(_mm256_cmp_pd(_mm256_cvtepi32_pd(whole32), v, _CMP_EQ_OQ),
                                            _mm256_cmp_pd(v, vLowest, _CMP_GT_OQ));
        const __m256d d = _mm256_sub_pd(v, vBase);
        const __m256d within =
            _mm256_and_pd(_mm256_cmp_pd(d, zero, _CMP_GE_OQ), _mm256_cmp_pd(d, vPlaces, _CMP_LT_OQ));
        if (_mm256_movemask_pd(_mm256_or_pd(xGone, _mm256_and_pd(whole, within))) != 15) {
            s.sum = sum;
            s.count = count;
            for (INT4 i = r; i < r + 4; ++i)
                if (!s.row(i)) {
                    done = i;
                    return false;
                }
            sum = s.sum;
            count = s.count;
            continue;
        }
        const __m256d present = _mm256_cmp_pd(w, vXmiss, _CMP_LT_OQ);
        // a response not present adds -0, which leaves the sum as it is
        const __m256d added = _mm256_blendv_pd(negativeZero, w, present);
        const __m128d low = _mm256_castpd256_pd128(added), high = _mm256_extractf128_pd(added, 1);
        sum += _mm_cvtsd_f64(low);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
        sum += _mm_cvtsd_f64(high);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
        count += std::popcount(static_cast<unsigned>(_mm256_movemask_pd(present)));
        yLows = _mm256_min_pd(yLows, _mm256_blendv_pd(vInfinity, w, present));
        yHighs = _mm256_max_pd(yHighs, _mm256_blendv_pd(vNegativeInfinity, w, present));
        xLows = _mm256_min_pd(xLows, _mm256_blendv_pd(v, vInfinity, xGone));
        xHighs = _mm256_max_pd(xHighs, _mm256_blendv_pd(v, vNegativeInfinity, xGone));
        // a used row (factor and response both there) gets its value's place
        const __m256d unused = _mm256_or_pd(xGone, _mm256_cmp_pd(w, vMissing, _CMP_EQ_OQ));
        const __m128i unused32 =
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(unused), highHalves));
        const __m128i places = _mm_blendv_epi8(_mm256_cvttpd_epi32(d), vNotUsed, unused32);
        const uint32_t four = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(places, lowBytes)));
        std::memcpy(s.codes + r, &four, sizeof four);
        s.seen[four & 0xFF] = 1;
        s.seen[(four >> 8) & 0xFF] = 1;
        s.seen[(four >> 16) & 0xFF] = 1;
        s.seen[four >> 24] = 1;
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, yLows);
    s.yLow = std::min(s.yLow, std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3])));
    _mm256_storeu_pd(lanes, yHighs);
    s.yHigh = std::max(s.yHigh, std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3])));
    _mm256_storeu_pd(lanes, xLows);
    s.xLow = std::min(s.xLow, std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3])));
    _mm256_storeu_pd(lanes, xHighs);
    s.xHigh = std::max(s.xHigh, std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3])));
    s.sum = sum;
    s.count = count;
    done = r;
    return true;
}
#endif

bool scanNarrowWindow(INT4 factor, INT4 response, INT4 rows, FactorPass& pass) {
    NarrowScan s;
    s.x = cellsOf(factor);
    s.y = cellsOf(response);
    s.xmiss = mGetConstsXMiss();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    s.yLow = kInfinity;
    s.yHigh = -kInfinity;
    s.xLow = kInfinity;
    s.xHigh = -kInfinity;
    // the first factor value of a used row sets the window: a whole number
    INT4 first = 0;
    while (first < rows && (s.x[first] == kMissingValue || s.y[first] == kMissingValue))
        ++first;
    if (first < rows) {
        const double v = s.x[first];
        if (!(std::fabs(v) < 0x1p31) || v != static_cast<double>(static_cast<int64_t>(v)))
            return false;
        s.base = v - kNarrowReach;
    }
    pass.numbers.reset(new uint8_t[static_cast<std::size_t>(std::max(rows, 1))]);
    uint8_t seen[256] = {};
    s.codes = pass.numbers.get();
    s.seen = seen;
    INT4 r = 0;
#if defined(__x86_64__)
    if (host::hasWideVectorRegisters() && !narrowScanWide(s, rows, r))
        return false;
#endif
    for (; r < rows; ++r)
        if (!s.row(r))
            return false;
    // the first used row of each code, in row order
    const INT4 distinct = static_cast<INT4>(std::count(seen, seen + FactorPass::kNotUsed, 1));
    uint8_t found[256] = {};
    for (INT4 i = first; i < rows && static_cast<INT4>(pass.firstRows.size()) < distinct; ++i) {
        const uint8_t code = s.codes[i];
        if (code == FactorPass::kNotUsed || found[code] != 0)
            continue;
        found[code] = 1;
        pass.firstRows.push_back(i + 1);
        pass.codeOf.push_back(code);
    }
    pass.numbered = true;
    if (!(std::fabs(s.xLow) < 0x1p31 && std::fabs(s.xHigh) < 0x1p31) && s.xLow <= s.xHigh)
        return false;
    pass.extremes.whole = true;
    if (s.xLow <= s.xHigh) {
        pass.extremes.lo = s.xLow;
        pass.extremes.hi = s.xHigh;
    }
    pass.responseSum = s.sum;
    pass.responseCount = s.count;
    pass.responseLow = s.yLow;
    pass.responseHigh = s.yHigh;
    return true;
}

// The one pass: the usual factor's values lie close together, and a narrow window (the value's
// place in it is its code) is tried first; then the short range of wholeFactorValues.
bool scanOneWayColumns(INT4 factor, INT4 response, INT4 rows, FactorPass& pass) {
    if (scanNarrowWindow(factor, response, rows, pass))
        return true;
    pass = FactorPass{};
    return scanFactorAndResponse(factor, response, rows, 65536.0, pass);
}

// The level (from 1) of the factor value of every row whose response and factor are both present
// in codes(row) (the missing value elsewhere), and the factor's level table; false on an error.
bool levelCodes(INT4 factor, INT4 response, INT4 rows, std::vector<double>& codes, INT4& levelCount,
                INT4& levelTable, std::vector<INT4>& usedCodes) {
    const INT4 offset = offsetOf(factor);
    const INT4 one = 1;
    levelCount = 0;
    levelTable = 0;
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, factor) > 0) {
        codes.assign(static_cast<std::size_t>(rows) + 1, kMissingValue);
        std::vector<INT4> listed;
        const double* y = cellsOf(response);
        for (INT4 r = 1; r <= rows; ++r) {
            INT4 blank = 0;
            if (y[r - 1] != kMissingValue)
                mCompareTextRowWithBlank(factor, r, blank, g_CellStore);
            if (blank != 0)
                listed.push_back(r);
        }
        if (listed.empty())
            return true;
        const INT4 used = static_cast<INT4>(listed.size());
        std::vector<INT4> levelOf(listed.size(), 1);
        mGetLevels(offset, used, factor, one, listed.data(), one, one, levelOf.data(), levelCount, levelTable,
                   g_CellStore);
        if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
            return false;
        for (INT4 i = 0; i < used; ++i)
            codes[static_cast<std::size_t>(listed[static_cast<std::size_t>(i)])] =
                levelOf[static_cast<std::size_t>(i)];
        return true;
    }
    // The levels of a numeric factor depend only on its distinct values: the level table is built
    // from one row per distinct value, and every row takes the level of its value. A factor has
    // few distinct values as a rule: they are looked up among the first ones found before the
    // hash table is asked. codes(row) holds the value's number among the distinct ones meanwhile.
    constexpr std::size_t kScanned = 16;
    std::unordered_map<uint64_t, INT4> distinct;
    std::vector<uint64_t> firstKeys;
    std::vector<INT4> firstRows;
    WholeFactor wholeValues;
    const bool whole = wholeFactorValues(factor, response, rows, firstRows, wholeValues);
    // the codes of a whole-number factor are written once, row by row, at the end
    if (!whole || firstRows.empty())
        codes.assign(static_cast<std::size_t>(rows) + 1, kMissingValue);
    const double* y = cellsOf(response);
    for (INT4 r = 1; r <= rows && !whole; ++r) {
        const double x = g_CellStore.real(offset + r);
        if (y[r - 1] == kMissingValue || x == kMissingValue)
            continue;
        const uint64_t key = std::bit_cast<uint64_t>(x == 0.0 ? 0.0 : x);
        std::size_t j = 0;
        while (j < firstKeys.size() && firstKeys[j] != key)
            ++j;
        if (j == firstKeys.size()) {
            j = firstRows.size();
            if (firstKeys.size() < kScanned) {
                firstKeys.push_back(key);
                firstRows.push_back(r);
            } else {
                const auto [at, fresh] = distinct.try_emplace(key, static_cast<INT4>(j));
                if (fresh)
                    firstRows.push_back(r);
                j = static_cast<std::size_t>(at->second);
            }
        }
        codes[static_cast<std::size_t>(r)] = static_cast<double>(j);
    }
    if (firstRows.empty())
        return true;
    const INT4 count = static_cast<INT4>(firstRows.size());
    std::vector<INT4> levelOfDistinct(firstRows.size(), 1);
    mGetLevels(offset, count, factor, one, firstRows.data(), one, one, levelOfDistinct.data(), levelCount,
               levelTable, g_CellStore);
    if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
        return false;
    usedCodes = levelOfDistinct;
    if (whole) {
        // the level of each used row's value, by its place (the level table moved the cells)
        const double* x = cellsOf(factor);
        y = cellsOf(response);
        codes.clear();
        codes.reserve(static_cast<std::size_t>(rows) + 1);
        codes.push_back(kMissingValue);
        for (INT4 r = 0; r < rows; ++r) {
            if (y[r] == kMissingValue || x[r] == kMissingValue) {
                codes.push_back(kMissingValue);
                continue;
            }
            const INT4 j =
                wholeValues.slot[static_cast<std::size_t>(static_cast<int64_t>(x[r] - wholeValues.base))];
            codes.push_back(levelOfDistinct[static_cast<std::size_t>(j)]);
        }
        return true;
    }
    for (INT4 r = 1; r <= rows; ++r) {
        double& c = codes[static_cast<std::size_t>(r)];
        if (c != kMissingValue)
            c = levelOfDistinct[static_cast<std::size_t>(c)];
    }
    return true;
}

// Stores a level's extended sums as S and Q. Q is the mean's share S*S/n and the spread about the
// level's mean, each rounded to a double once: the error sum of squares takes the same share
// away again, so that a level of equal values (or of one value) adds exactly 0 to it.
void storeLevelSums(long double sum, long double square, INT4 count, double& S, double& Q) {
    S = static_cast<double>(sum);
    if (count <= 0) {
        Q = static_cast<double>(square);
        return;
    }
    const long double spread = std::max(0.0L, square - sum * sum / count);
    Q = S * S / count + static_cast<double>(spread);
}

// Adds run j of responses (begin[j] to end[j], in row order) to the extended sums of level j,
// for j < count, two levels side by side: each level's sums still take its rows in order, without
// a store and load of the extended sums for every row.
void addLevelRuns(const double* const* begin, const double* const* end, std::size_t count, double grandMean,
                  long double* sums, long double* squares) {
    std::size_t j = 0;
    for (; j + 1 < count; j += 2) {
        const double* a = begin[j];
        const double* b = begin[j + 1];
        const double* const endA = end[j];
        const double* const endB = end[j + 1];
        long double sumA = sums[j], squareA = squares[j], sumB = sums[j + 1], squareB = squares[j + 1];
        for (; a < endA && b < endB; ++a, ++b) {
            const long double dA = static_cast<long double>(*a) - grandMean;
            const long double dB = static_cast<long double>(*b) - grandMean;
            sumA += dA;
            squareA += dA * dA;
            sumB += dB;
            squareB += dB * dB;
        }
        for (; a < endA; ++a) {
            const long double d = static_cast<long double>(*a) - grandMean;
            sumA += d;
            squareA += d * d;
        }
        for (; b < endB; ++b) {
            const long double d = static_cast<long double>(*b) - grandMean;
            sumB += d;
            squareB += d * d;
        }
        sums[j] = sumA;
        squares[j] = squareA;
        sums[j + 1] = sumB;
        squares[j + 1] = squareB;
    }
    for (; j < count; ++j) {
        long double sum = sums[j], square = squares[j];
        for (const double* a = begin[j]; a < end[j]; ++a) {
            const long double d = static_cast<long double>(*a) - grandMean;
            sum += d;
            square += d * d;
        }
        sums[j] = sum;
        squares[j] = square;
    }
}

// The extended sums of the responses less grandMean, and the counts, of each of k levels, with
// position(r) the level (from 0) of row r (from 0): -1 for a row not used, k for a row whose code
// is no level's (an internal error).
template <typename Position>
void accumulateByLevel(const double* response, INT4 rows, double grandMean, INT4 k, const Position& position,
                       double* S, double* Q, INT4* n) {
    // extended sums: the sums of squares are differences of these
    std::vector<long double> sums(static_cast<std::size_t>(k), 0.0L),
        squares(static_cast<std::size_t>(k), 0.0L);
    std::fill(n, n + k, 0);
    if (k > 64) {
        for (INT4 r = 0; r < rows; ++r) {
            const INT4 j = position(r);
            if (j < 0)
                continue;
            if (j == k) {
                mPutInternalError("AOV12", "005100");
                return;
            }
            const long double d = static_cast<long double>(response[r]) - grandMean;
            sums[static_cast<std::size_t>(j)] += d;
            squares[static_cast<std::size_t>(j)] += d * d;
            ++n[j];
        }
    }
    // Few levels: the rows are taken a block at a time, the position of each row first, then the
    // block's responses grouped by level (in row order within a level) and added to the level's
    // extended sums held in registers. The sums are those of one pass over the rows, without a
    // store and load of the extended sums for every row, and without a copy of the whole column.
    constexpr INT4 kBlock = 4096;
    INT4 at[kBlock];
    double block[kBlock];
    std::vector<INT4> blockCount(static_cast<std::size_t>(k) + 1), next(static_cast<std::size_t>(k) + 1);
    for (INT4 first = 0; first < rows && k <= 64; first += kBlock) {
        const INT4 size = std::min(rows - first, kBlock);
        for (INT4 i = 0; i < size; ++i)
            at[i] = position(first + i);
        std::fill(blockCount.begin(), blockCount.end(), 0);
        for (INT4 i = 0; i < size; ++i) {
            if (at[i] == k) {
                // the rows before it are counted
                for (INT4 j = 0; j < k; ++j)
                    n[j] += blockCount[static_cast<std::size_t>(j) + 1];
                mPutInternalError("AOV12", "005100");
                return;
            }
            if (at[i] >= 0)
                ++blockCount[static_cast<std::size_t>(at[i]) + 1];
        }
        for (INT4 j = 0; j < k; ++j) {
            n[j] += blockCount[static_cast<std::size_t>(j) + 1];
            blockCount[static_cast<std::size_t>(j) + 1] += blockCount[static_cast<std::size_t>(j)];
        }
        std::copy(blockCount.begin(), blockCount.end(), next.begin());
        for (INT4 i = 0; i < size; ++i)
            if (at[i] >= 0)
                block[next[static_cast<std::size_t>(at[i])]++] = response[first + i];
        const double* begins[64];
        const double* ends[64];
        for (INT4 j = 0; j < k; ++j) {
            begins[j] = block + blockCount[static_cast<std::size_t>(j)];
            ends[j] = block + blockCount[static_cast<std::size_t>(j) + 1];
        }
        addLevelRuns(begins, ends, static_cast<std::size_t>(k), grandMean, sums.data(), squares.data());
    }
    for (INT4 j = 0; j < k; ++j)
        storeLevelSums(sums[static_cast<std::size_t>(j)], squares[static_cast<std::size_t>(j)], n[j], S[j],
                       Q[j]);
}

// The level sums of a byte code per row, as accumulateByLevel finds them: codes[r] is kNotUsed for
// a row not used, else the code of the row's factor value, whose level's position (from 0) is
// at[code] (-1: no level has it, an internal error). With few codes, the rows are taken a block at
// a time and copied into a stretch of their code (in row order), then each code's stretch is added
// to its extended sums, two codes side by side; with more, accumulateByLevel takes them.
void accumulateCoded(const double* response, const uint8_t* codes, INT4 rows, double grandMean, INT4 k,
                     const INT4* at, double* S, double* Q, INT4* n) {
    std::vector<uint8_t> used;
    for (INT4 c = 0; c < FactorPass::kNotUsed; ++c)
        if (at[c] >= 0)
            used.push_back(static_cast<uint8_t>(c));
    constexpr std::size_t kFewCodes = 16;
    std::vector<char> taken(static_cast<std::size_t>(std::max(k, 0)), 0);
    bool onePerLevel = used.size() == static_cast<std::size_t>(k);
    for (std::size_t i = 0; i < used.size() && onePerLevel; ++i) {
        const INT4 p = at[used[i]];
        onePerLevel = p < k && taken[static_cast<std::size_t>(p)] == 0;
        if (onePerLevel)
            taken[static_cast<std::size_t>(p)] = 1;
    }
    if (used.size() > kFewCodes || !onePerLevel) {
        auto position = [codes, at, k](INT4 r) {
            const uint8_t c = codes[r];
            return c == FactorPass::kNotUsed ? -1 : at[c] < 0 ? k : at[c];
        };
        accumulateByLevel(response, rows, grandMean, k, position, S, Q, n);
        return;
    }
    // the stretch of each code: those used, then the rows not used, then codes no level has
    const std::size_t u = used.size(), spare = u, wrong = u + 1;
    uint8_t stretchOf[256];
    std::fill(stretchOf, stretchOf + 256, static_cast<uint8_t>(wrong));
    for (std::size_t i = 0; i < u; ++i)
        stretchOf[used[i]] = static_cast<uint8_t>(i);
    stretchOf[FactorPass::kNotUsed] = static_cast<uint8_t>(spare);
    constexpr INT4 kBlock = 1024;
    const std::unique_ptr<double[]> stretches(new double[(u + 2) * kBlock]);
    double* ends[kFewCodes + 2];
    std::vector<long double> sums(u, 0.0L), squares(u, 0.0L);
    std::vector<INT4> counts(u, 0);
    for (INT4 first = 0; first < rows; first += kBlock) {
        const INT4 size = std::min(rows - first, kBlock);
        for (std::size_t i = 0; i < u + 2; ++i)
            ends[i] = stretches.get() + i * kBlock;
        for (INT4 i = 0; i < size; ++i)
            *ends[stretchOf[codes[first + i]]]++ = response[first + i];
        if (ends[wrong] != stretches.get() + wrong * kBlock) {
            mPutInternalError("AOV12", "005100");
            return;
        }
        const double* begins[kFewCodes];
        for (std::size_t j = 0; j < u; ++j) {
            begins[j] = stretches.get() + j * kBlock;
            counts[j] += static_cast<INT4>(ends[j] - begins[j]);
        }
        addLevelRuns(begins, ends, u, grandMean, sums.data(), squares.data());
    }
    for (std::size_t j = 0; j < u; ++j) {
        const INT4 p = at[used[j]];
        storeLevelSums(sums[j], squares[j], counts[j], S[p], Q[p]);
        n[p] = counts[j];
    }
}

void runOneWay() {
    const INT4 response = St.i4Response;
    const INT4 factor = St.i4Factor;
    const INT4 rows = onewayRowsOf(factor);
    mImportantOutput();

    // A numeric factor of whole numbers over every row, with no fits or residuals to store, is read
    // in one pass for its levels, its extremes and the response's mean, and the sums then come
    // from the columns in place: no code column is made. Two responses at least that are not all
    // one value are wanted, which the column mean would otherwise report.
    FactorPass pass;
    const bool onePass = mGetRCCharCtByRef(COLUMN_VARIABLE, factor) == 0 && St.i4ResidColumn == 0 &&
                         mCountRowsInMask(rows) == rows && scanOneWayColumns(factor, response, rows, pass) &&
                         pass.responseCount >= 2 && pass.responseHigh - pass.responseLow > 1e-100;

    // the level of every row where response and factor are both present
    INT4 levelCount = 0, levelTable = 0;
    std::vector<double> codes;   // rows + 1 (from 1), made by levelCodes
    std::vector<INT4> usedCodes; // of a numeric factor: every code of the used rows
    if (onePass) {
        // the level table from one row of each distinct value
        if (!pass.firstRows.empty()) {
            const INT4 one = 1;
            usedCodes.assign(pass.firstRows.size(), 1);
            mGetLevelsOfExtremes(offsetOf(factor), static_cast<INT4>(pass.firstRows.size()), factor, one,
                                 pass.firstRows.data(), one, one, usedCodes.data(), levelCount, levelTable,
                                 pass.extremes.lo, pass.extremes.hi, g_CellStore);
            if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
                return;
        }
    } else if (!levelCodes(factor, response, rows, codes, levelCount, levelTable, usedCodes)) {
        return;
    }
    INT4 controlLevel = 0;
    if (St.bDunnett != 0) {
        controlLevel = controlLevelNumber(levelTable);
        if (controlLevel == 0)
            return;
    }
    // the responses read in place, the level table made
    const double* y = cellsOf(response);
    std::vector<INT4> levels;
    if (!collectLevelCodes(codes, y, rows, levels,
                           mGetRCCharCtByRef(COLUMN_VARIABLE, factor) > 0 ? nullptr : &usedCodes))
        return;
    INT4 control = 0;
    if (St.bDunnett != 0) {
        // the control's position among the levels of the rows in use
        control = controlPosition(controlLevel, levels);
        if (control == 0)
            return;
    }
    const INT4 k = static_cast<INT4>(levels.size());
    if (rows <= k) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    double m = 0.0, sd = 0.0;
    if (onePass) {
        if (mGetErrorCount() > 0)
            return;
        m = pass.responseSum / pass.responseCount;
    } else {
        mColumnMeanStdDev(response, 1, m, sd, g_CellStore);
        if (mGetErrorCount() > 0)
            return;
    }
    std::vector<double> S(static_cast<std::size_t>(k)), Q(static_cast<std::size_t>(k));
    std::vector<INT4> n(static_cast<std::size_t>(k));
    if (onePass) {
        // each distinct value's position among the levels, each row's by its value
        std::vector<INT4> positionOf(usedCodes.size());
        for (std::size_t i = 0; i < usedCodes.size(); ++i)
            positionOf[i] = static_cast<INT4>(std::lower_bound(levels.begin(), levels.end(), usedCodes[i]) -
                                              levels.begin());
        const double* const x = cellsOf(factor);
        const INT4* const slot = pass.whole.slot.data();
        const INT4* const at = positionOf.data();
        const double base = pass.whole.base;
        if (pass.numbered) {
            INT4 positionOfCode[256];
            std::fill(positionOfCode, positionOfCode + 256, -1);
            for (std::size_t i = 0; i < pass.codeOf.size(); ++i)
                positionOfCode[pass.codeOf[i]] = positionOf[i];
            accumulateCoded(y, pass.numbers.get(), rows, m, k, positionOfCode, S.data(), Q.data(), n.data());
        } else {
            auto position = [x, y, slot, at, base](INT4 r) {
                if (y[r] == kMissingValue || x[r] == kMissingValue)
                    return -1;
                return at[slot[static_cast<int64_t>(x[r] - base)]];
            };
            accumulateByLevel(y, rows, m, k, position, S.data(), Q.data(), n.data());
        }
    } else {
        mOneWayAccumulate(y, codes.data() + 1, rows, m, levels.data(), k, S.data(), Q.data(), n.data());
    }
    if (mGetErrorCount() > 0)
        return;
    double SSE = 0.0, SSB = 0.0, SST = 0.0;
    mOneWaySumsOfSquares(S.data(), Q.data(), n.data(), k, SSE, SSB, SST);
    std::vector<double> means(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i)
        means[static_cast<std::size_t>(i)] = S[static_cast<std::size_t>(i)] / n[static_cast<std::size_t>(i)];

    if (St.i4ResidColumn != 0) {
        mAllocColumnStorage(rows, St.i4ResidColumn, 0, 0, g_CellStore);
        if (St.i4FitsColumn != 0 && mGetSevereErrorCount() == 0)
            mAllocColumnStorage(rows, St.i4FitsColumn, 0, 0, g_CellStore);
        if (mGetSevereErrorCount() > 0 || mGetErrorCount() > 0)
            return;
        // the response may have moved with the new storage
        const std::vector<double> again = columnValues(response, rows);
        storeFitsResiduals(again.data(), codes, rows, means, levels, m);
    }

    mSetTitleTwoLists(29034, &response, 1, &factor, 1);
    mEchoPendingCommand();
    double MSE = 0.0;
    INT4 N = 0;
    mPrintOneWayTable(SSE, SSB, SST, m, n.data(), k, response, factor, MSE, N);
    std::vector<double> lower(static_cast<std::size_t>(k)), upper(static_cast<std::size_t>(k));
    // the labels read the factor's whole column for its format: made once for every table
    CmFieldFormat format;
    if (onePass && levelTable != 0)
        mGetVariableFormat(factor, format, g_CellStore, &pass.extremes);
    const LevelLabels labels = onePass && levelTable != 0 ? LevelLabels(factor, levelTable, format)
                                                          : LevelLabels(factor, levelTable);
    mPrintLevelIntervals(Q.data(), means.data(), n.data(), levels.data(), k, m, MSE, N, lower.data(),
                         upper.data(), 1, levelTable, factor, &labels);
    if (!(MSE < kMissingValue))
        for (INT4 i = 0; i < k; ++i)
            means[static_cast<std::size_t>(i)] += m; // the interval table did not take them
    if (mGetErrorCount() > 0)
        return;

    if (MSE < kMissingValue) {
        const OneWayLevels v{k, n.data(), levels.data(), means.data(), N, MSE, levelTable, factor, &labels};
        if (St.bDunnett != 0 && mGetErrorCount() == 0)
            mPrintDunnettComparisons(St.dDunnettRate, control, v, lower.data(), upper.data());
        if (St.bMcb != 0 && mGetErrorCount() == 0)
            mPrintMcbComparisons(St.dMcbRate, St.i4Best, v, lower.data(), upper.data());
        if (St.bTukey != 0 && mGetErrorCount() == 0)
            mPrintTukeyComparisons(St.dTukeyRate, v);
        if (St.bFisher != 0 && mGetErrorCount() == 0)
            mPrintFisherComparisons(St.dFisherRate, v);
        if (mGetErrorCount() > 0)
            return;
    }

    INT4 plotColumns[2] = {response, factor};
    if (St.bGraphDot != 0) {
        mSetLucidoraGraphId(3001);
        mPlotGroupDotplots(GROUP_PLOT_STACKED, 2, plotColumns, g_CellStore);
    }
    if (St.bGraphBox != 0) {
        mSetLucidoraGraphId(3002);
        mPlotGroupBoxplots(GROUP_PLOT_STACKED, 2, plotColumns, g_CellStore);
    }
    St.mDrawResidualGraphs(St.i4Response, SSE, St.i4FitsColumn, 3003,
                           "* NOTE * Cannot perform the Normal Score plot with MSE=0");
}

} // namespace

// ---- arithmetic ----

void mOneWayAccumulateCodes(const double* response, const uint8_t* codes, INT4 rows, double grandMean,
                            const INT4* at, INT4 k, double* S, double* Q, INT4* n) {
    accumulateCoded(response, codes, rows, grandMean, k, at, S, Q, n);
}

void mOneWayAccumulate(const double* response, const double* codes, INT4 rows, double grandMean,
                       const INT4* levels, INT4 k, double* S, double* Q, INT4* n) {
    // the position of each code in the level list (-1: none)
    const INT4 lowest = k > 0 ? *std::min_element(levels, levels + k) : 0;
    const INT4 highest = k > 0 ? *std::max_element(levels, levels + k) : -1;
    const bool table = static_cast<int64_t>(highest) - lowest < 1000000;
    std::vector<INT4> positionOf(table ? static_cast<std::size_t>(std::max(highest - lowest + 1, 0)) : 0, -1);
    for (INT4 j = k - 1; j >= 0 && table; --j)
        positionOf[static_cast<std::size_t>(levels[j] - lowest)] = j;
    const bool everyRow = mCountRowsInMask(rows) == rows;
    // the position of a row's level: -1 for a row not used, k for a code that is no level's
    auto position = [&](INT4 r) {
        const double c = codes[r];
        if (response[r] == kMissingValue || c == kMissingValue || (!everyRow && mIsRowInMask(r + 1) == 0))
            return -1;
        if (!(std::fabs(c) < 2.0E9))
            return k; // no level has such a code
        const INT4 code = static_cast<INT4>(c >= 0.0 ? c + 0.5 : c - 0.5);
        if (table)
            return code >= lowest && code <= highest &&
                           positionOf[static_cast<std::size_t>(code - lowest)] >= 0
                       ? positionOf[static_cast<std::size_t>(code - lowest)]
                       : k;
        INT4 j = 0;
        while (j < k && levels[j] != code)
            ++j;
        return j;
    };
    accumulateByLevel(response, rows, grandMean, k, position, S, Q, n);
}

void mOneWaySumsOfSquares(const double* S, const double* Q, const INT4* n, INT4 k, double& SSE, double& SSB,
                          double& SST) {
    long double sumQ = 0.0L, sumS = 0.0L, within = 0.0L;
    INT4 N = 0;
    for (INT4 i = 0; i < k; ++i) {
        sumQ += Q[i];
        sumS += S[i];
        // each level's share as its sums were stored (storeLevelSums)
        if (n[i] > 0)
            within += S[i] * S[i] / n[i];
        N += n[i];
    }
    const long double total = N > 0 ? sumQ - sumS * sumS / N : 0.0L;
    const long double error = sumQ - within;
    SST = std::max(0.0, static_cast<double>(total));
    SSE = std::max(0.0, static_cast<double>(error));
    SSB = std::max(0.0, static_cast<double>(total - error));
}

void mOneWaySsFromSummaries(const double* means, const double* sds, const INT4* n, INT4 k, double& SSE,
                            double& SSB, double& SST) {
    long double N = 0.0L, weighted = 0.0L;
    for (INT4 i = 0; i < k; ++i) {
        N += n[i];
        weighted += static_cast<long double>(n[i]) * means[i];
    }
    const long double g = N > 0 ? weighted / N : 0.0L;
    long double between = 0.0L, error = 0.0L;
    for (INT4 i = 0; i < k; ++i) {
        const long double d = means[i] - g;
        between += n[i] * d * d;
        if (n[i] > 1)
            error += static_cast<long double>(sds[i]) * sds[i] * (n[i] - 1);
    }
    SSB = std::max(0.0, static_cast<double>(between));
    SSE = std::max(0.0, static_cast<double>(error));
    SST = SSB + SSE;
}

void mPrintOneWayTable(double& SSE, double& SSB, double& SST, double grandMean, const INT4* counts, INT4 k,
                       INT4 response, INT4 factor, double& MSE, INT4& N) {
    N = 0;
    for (INT4 i = 0; i < k; ++i)
        N += counts[i];
    mLinePageControl(k + 10);
    writeLine(response != 0 ? "Analysis of Variance for " + fullName(response)
                            : std::string("Analysis of Variance"));
    const INT4 dfB = k - 1, dfE = N - k, dfT = N - 1;
    // The degrees of freedom take 5 places, and more for more rows: the heading and the other
    // columns move with them.
    const INT4 w = std::max<INT4>(5, static_cast<INT4>(std::to_string(std::max(dfT, 0)).size()));
    writeLine("Source  " + std::string(static_cast<std::size_t>(w - 2), ' ') +
              "DF        SS        MS        F        P");
    // Sums of squares at the rounding level of the centred total are 0; the uncentred total
    // (the grand mean's share) would wipe out the spread of responses far from 0.
    (void)grandMean;
    const double tolerance = SST * 1E-24;
    for (double* ss : {&SSE, &SSB, &SST})
        if (*ss <= tolerance)
            *ss = 0.0;
    MSE = dfE > 0 ? SSE / dfE : kMissingValue;
    const double msB = dfB > 0 ? SSB / dfB : kMissingValue;
    const double F = MSE > 0.0 && MSE < kMissingValue && msB < kMissingValue ? msB / MSE : kMissingValue;
    const double P = F < kMissingValue ? mFUpperTail(dfB, dfE, F) : kMissingValue;
    const INT4 d = std::min({7, decimalsAt(SST, 7), decimalsAt(MSE, 3)});
    const std::string label = response != 0 ? name8(factor) : std::string("Factor  ");
    writeLine(label + integer(dfB, w) + " " + nonzero(SSB, 9, d) + " " + nonzero(msB, 9, d) + "  " +
              fixed(F, 7, 2) + fixed(P, 9, 3));
    writeLine("Error   " + integer(dfE, w) + " " + nonzero(SSE, 9, d) + " " + nonzero(MSE, 9, d));
    writeLine("Total   " + integer(dfT, w) + " " + nonzero(SST, 9, d));
}

// ---- commands ----

void mRunOneWayUnstacked(INT4&) {
    mSetSeverityLevel(3);
    const INT4 k = mGetArgCount();
    if (k < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    std::vector<INT4> columns(static_cast<std::size_t>(k)), counts(static_cast<std::size_t>(k));
    std::vector<double> means(static_cast<std::size_t>(k)), sds(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i) {
        if (mGetArgKind(i + 1) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
        columns[static_cast<std::size_t>(i)] = mGetArgId(i + 1);
    }
    for (INT4 i = 0; i < k; ++i) {
        const INT4 column = columns[static_cast<std::size_t>(i)];
        const INT4 rows = onewayRowsOf(column);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        const INT4 offset = offsetOf(column);
        INT4 present = 0;
        for (INT4 r = 1; r <= rows; ++r)
            if (mIsRowInMask(r) != 0 && g_CellStore.real(offset + r) != kMissingValue)
                ++present;
        if (present == 0) {
            mQueueMessage(MSG_ALL_MISSING, ERROR_MSG);
            return;
        }
        counts[static_cast<std::size_t>(i)] = present;
    }
    for (INT4 i = 0; i < k; ++i) {
        mColumnMeanStdDev(columns[static_cast<std::size_t>(i)], 1, means[static_cast<std::size_t>(i)],
                          sds[static_cast<std::size_t>(i)], g_CellStore);
        if (mGetErrorCount() > 0)
            return;
    }
    bool dotplot = false, boxplot = false;
    if (mAreSubcommands() != 0 && mGetErrorCount() > 0) {
        mPutInternalError("AOV12", "066100");
        return;
    }
    if (mAreSubcommands() != 0) {
        bool failed = false;
        const SubcommandEnd end = mRunSubcommandLoop({
            .words = kUnstackedWords,
            .codes = kUnstackedCodes,
            .count = 2,
            .maxLines = kUnstackedLines,
            .refused = RefusedLineRule::ReadOnAtTerminal,
            .onRefused =
                [&](const SubcommandLine& line) {
                    if (mInputAtInteractiveTerminal())
                        return true;
                    if (line.last == -1) {
                        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                        failed = true;
                    } else {
                        // reading stops and the output follows
                        mClearMessages();
                    }
                    return false;
                },
            .onKeyword =
                [&](SubcommandLine& line) {
                    (line.keyword == 4 ? dotplot : boxplot) = true;
                    return SubcommandStep::Next;
                },
        });
        if (end == SubcommandEnd::Aborted || failed)
            return;
    }
    double SSE = 0.0, SSB = 0.0, SST = 0.0;
    mOneWaySsFromSummaries(means.data(), sds.data(), counts.data(), k, SSE, SSB, SST);
    mSetTitleOneList(29004, columns.data(), k);
    mEchoPendingCommand();
    double MSE = 0.0;
    INT4 N = 0;
    mPrintOneWayTable(SSE, SSB, SST, 0.0, counts.data(), k, 0, 0, MSE, N);
    std::vector<double> lower(static_cast<std::size_t>(k)), upper(static_cast<std::size_t>(k));
    mPrintLevelIntervals(sds.data(), means.data(), counts.data(), columns.data(), k, 0.0, MSE, N,
                         lower.data(), upper.data(), 0, 0, 0);
    if (dotplot) {
        mSetLucidoraGraphId(3051);
        mPlotGroupDotplots(GROUP_PLOT_UNSTACKED, k, columns.data(), g_CellStore);
    }
    if (boxplot) {
        mSetLucidoraGraphId(3052);
        mPlotGroupBoxplots(GROUP_PLOT_UNSTACKED, k, columns.data(), g_CellStore);
    }
}

void mReadOneWayCommand(INT4&) {
    mSetSeverityLevel(3);
    St = OneWayState{};
    St.dControlValue = kMissingValue;
    const INT4 count = mGetArgCount();
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    if (count >= 5) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    for (INT4 n = 1; n <= count; ++n)
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
    St.i4Response = mGetArgId(1);
    St.i4Factor = mGetArgId(2);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, St.i4Response) > 0) {
        mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
        return;
    }
    St.mTakeStorageArguments(count, 3);
    const INT4 rows = onewayRowsOf(St.i4Response);
    const INT4 factorRows = onewayRowsOf(St.i4Factor);
    INT4 present = 0;
    const INT4 offset = offsetOf(St.i4Response);
    for (INT4 r = 1; r <= rows && present == 0; ++r)
        present = g_CellStore.real(offset + r) != kMissingValue ? 1 : 0;
    if (rows > 0 && present == 0) {
        mQueueMessage(MSG_ALL_MISSING, ERROR_MSG);
        return;
    }
    if (rows < 1 || factorRows < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (rows != factorRows) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    St.i4RowCt = rows;
    if (mAreSubcommands() == 0)
        return;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kOnewayWords,
        .codes = kCodes,
        .count = kWordCount,
        .maxLines = kOneWayLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .onKeyword = takeOnewayKeyword,
    });
    if (end == SubcommandEnd::Aborted)
        St.bCommandAbort = 1;
    if (St.bCommandAbort != 0 || mGetErrorCount() > 0)
        St.mFreeTemporaryColumns();
}

void mRunOneWayAnova(INT4&) {
    if (St.bCommandAbort == 0 && mGetErrorCount() == 0)
        runOneWay();
    St.mFreeTemporaryColumnsAfterRun();
}
