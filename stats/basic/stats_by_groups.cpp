#include "stats/basic/stats_by_groups.h"

#include "base/cmstring.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"
#include "worksheet/grouping.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr INT4 kStatsByGroupsMaxSubcommandLines = 30000;
constexpr INT4 kLongestLabel = 80;
constexpr char kStatsByGroupsWords[] =
    "MEANSUMSMINIMAXISTDEN   NMISCOUNSSQ MEDIPROPQONEQTHRSKEWKURTRANGIQRAVARISEMECUMNPERC"
    "CUMPMSSDBY  NOEMMISSGLABGIDSGVALEXPA";
enum Keyword : INT4 {
    MEAN,
    SUMS,
    MINI,
    MAXI,
    STDE,
    N,
    NMIS,
    COUN,
    SSQ,
    MEDI,
    PROP,
    QONE,
    QTHR,
    SKEW,
    KURT,
    RANG,
    IQRA,
    VARI,
    SEME,
    CUMN,
    PERC,
    CUMP,
    MSSD,
    BY,
    NOEM,
    MISS,
    GLAB,
    GIDS,
    GVAL,
    EXPA,
    KEYWORD_COUNT
};
constexpr INT4 kStorage = 11920;
constexpr INT4 kStatsByGroupsCodes[KEYWORD_COUNT] = {
    kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage,
    kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage, kStorage,
    kStorage, kStorage, kStorage, -4,       0,        0,        kStorage, kStorage, kStorage, 0};

bool perResponse(INT4 k) {
    switch (k) {
    case MEAN:
    case SUMS:
    case MINI:
    case MAXI:
    case STDE:
    case SSQ:
    case MEDI:
    case QONE:
    case QTHR:
    case SKEW:
    case KURT:
    case RANG:
    case IQRA:
    case VARI:
    case SEME:
        return true;
    default:
        return false;
    }
}

struct StatsState {
    bool aborted = false;
    std::vector<INT4> responses;
    INT4 length = 0;
    std::array<std::vector<INT4>, KEYWORD_COUNT> storage{};
    bool requested = false;
    std::vector<INT4> by;
    bool includeEmpty = true, useMissingBy = false, expand = false;
};
StatsState g_stats;

std::vector<INT4> argumentColumns() {
    std::vector<INT4> columns;
    for (INT4 i = 1; i <= mGetArgCount(); ++i)
        columns.push_back(mGetArgId(i));
    return columns;
}

// The storage columns of the current subcommand; false (after the error line) when their number
// is not `expected` (below 1: any number).
bool readStorageList(INT4 expected, std::vector<INT4>& list) {
    std::vector<INT4> columns = argumentColumns();
    if (expected >= 1 && static_cast<INT4>(columns.size()) != expected) {
        mLinePutText("* ERROR * " +
                     mFormatMessagePlaceholders(mStringText(MSG_SPECIFY_SO_MANY_COLUMNS_FOR_STORAGE),
                                                {int64_t{expected}}));
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    list = std::move(columns);
    g_stats.requested = true;
    return true;
}

bool readBy() {
    StatsState& s = g_stats;
    std::vector<INT4> columns = argumentColumns();
    for (const INT4 c : columns) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (s.length == 0)
            s.length = rows;
        if (rows != s.length) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    s.by = std::move(columns);
    return true;
}

// A keyword line; false when the line is refused.
bool takeKeyword(INT4 k) {
    StatsState& s = g_stats;
    const INT4 r = static_cast<INT4>(s.responses.size());
    if (perResponse(k)) {
        if (r == 0) {
            mPutErrorText(mStringText(MSG_NOT_VALID_WITHOUT_RESPONSE_VARIABLES));
            return false;
        }
        return readStorageList(r, s.storage[static_cast<std::size_t>(k)]);
    }
    switch (k) {
    case N:
    case NMIS:
    case COUN:
    case CUMN:
    case PERC:
    case CUMP:
        return readStorageList(std::max(r, 1), s.storage[static_cast<std::size_t>(k)]);
    case MSSD:
        return readStorageList(r, s.storage[static_cast<std::size_t>(k)]);
    case PROP:
        mPutErrorText(mStringText(MSG_SUBCOMMAND_NOT_YET_IMPLEMENTED));
        return false;
    case BY:
        return readBy();
    case NOEM:
        s.includeEmpty = false;
        return true;
    case MISS:
        s.useMissingBy = true;
        return true;
    case EXPA:
        s.expand = true;
        return true;
    case GLAB:
    case GIDS:
    case GVAL:
        return readStorageList(0, s.storage[static_cast<std::size_t>(k)]);
    default:
        return true;
    }
}

void statsByGroupsReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kStatsByGroupsWords,
        .codes = kStatsByGroupsCodes,
        .count = KEYWORD_COUNT,
        .maxLines = kStatsByGroupsMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](SubcommandLine& line) {
                if (takeKeyword(line.entry() - 1))
                    return SubcommandStep::Next;
                if (mRetypeAtKeyboard(line))
                    return SubcommandStep::ReadOn;
                if (mGetErrorCount() == 0)
                    mQueueMessage(0, ERROR_MSG);
                return SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted)
        g_stats.aborted = true;
}

bool isText(INT4 column);

// The level of BY column j in cell g as the column's display format shows it, without blanks
// around it.
std::string levelLabel(const CmGrouping& grouping, INT4 g, INT4 j) {
    const CmGroupColumn& levels = grouping.mGetGroupColumn(j);
    const INT4 index = grouping.mGetValueIndex(g, j);
    std::string text;
    if (isText(g_stats.by[static_cast<std::size_t>(j)])) {
        text = levels.mGetTextValue(index).str();
    } else {
        char buffer[kLongestLabel + 1] = {};
        mFormatValueAsColumn(g_stats.by[static_cast<std::size_t>(j)], levels.mGetNumericValue(index), buffer,
                             sizeof buffer);
        text = buffer;
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool isText(INT4 column) {
    return mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
}

// Whether every BY column has a value at row r (a number not missing, a text not empty).
bool byValuesPresent(INT4 r) {
    for (const INT4 c : g_stats.by) {
        if (isText(c)) {
            if (mGetAlphaCellLength(c, r) <= 0)
                return false;
        } else if (mColumnValue(c, r) == kMissingValue) {
            return false;
        }
    }
    return true;
}

double missingIfEmpty(double value, bool present) {
    return present ? value : kMissingValue;
}

// The formats, value lists and value orders of the BY columns, kept while the level-value
// columns are made and handed to them afterwards; freed in every case.
class SavedByFormats {
public:
    explicit SavedByFormats(const std::vector<INT4>& by) : columns(by) {
        const INT4 n = static_cast<INT4>(columns.size());
        formats = mSaveColumnFormats(columns.data(), n);
        values = mSaveLegalValues(columns.data(), n);
        orders = mSaveValueOrders(columns.data(), n);
    }
    ~SavedByFormats() {
        mFreeColumnFormats(formats);
        mFreeLegalValues(values);
        mFreeValueOrders(orders);
    }
    SavedByFormats(const SavedByFormats&) = delete;
    SavedByFormats& operator=(const SavedByFormats&) = delete;
    void restoreTo(const std::vector<INT4>& targets) const {
        const INT4 n = static_cast<INT4>(targets.size());
        if (formats != nullptr)
            mRestoreColumnFormats(formats, targets.data(), n);
        if (values != nullptr)
            mRestoreLegalValues(values, targets.data(), n);
        if (orders != nullptr)
            mRestoreValueOrders(orders, targets.data(), n);
    }

private:
    std::vector<INT4> columns;
    CmFormatSaveBlock* formats = nullptr;
    CmLegalValuesSaveBlock* values = nullptr;
    CmValueOrderSaveBlock* orders = nullptr;
};

} // namespace

double mSelectKthSmallest(std::vector<double>& values, INT4 lo, INT4 hi, INT4 k) {
    while (lo < hi) {
        const double a = values[static_cast<std::size_t>(lo)],
                     b = values[static_cast<std::size_t>((lo + hi) / 2)],
                     c = values[static_cast<std::size_t>(hi)];
        const double pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        // three blocks: below, equal to and above the pivot
        INT4 below = lo, i = lo, above = hi;
        while (i <= above) {
            double& x = values[static_cast<std::size_t>(i)];
            if (x < pivot)
                std::swap(x, values[static_cast<std::size_t>(below++)]), ++i;
            else if (x > pivot)
                std::swap(x, values[static_cast<std::size_t>(above--)]);
            else
                ++i;
        }
        if (k < below)
            hi = below - 1;
        else if (k > above)
            lo = above + 1;
        else
            return values[static_cast<std::size_t>(k)];
    }
    return values[static_cast<std::size_t>(k)];
}

void mGroupQuartiles(std::vector<double>& v, INT4 n, double& q1, double& median, double& q3, double& iqr) {
    // x(k) for k from 1 and the next value above it: after the selection the values after
    // position k are none smaller, so the next order statistic is their smallest
    auto at = [&](INT4 k) { return mSelectKthSmallest(v, 0, n - 1, k - 1); };
    auto interpolated = [&](double p) {
        const INT4 k = static_cast<INT4>(p);
        const double x = at(k);
        if (k >= n)
            return x;
        const double next = *std::min_element(v.begin() + k, v.begin() + n);
        return x + (next - x) * (p - k);
    };
    const double p1 = (n + 1) / 4.0, p2 = (n + 1) / 2.0, p3 = 3.0 * (n + 1) / 4.0;
    const bool outer = static_cast<INT4>(p1) >= 1;
    q1 = outer ? interpolated(p1) : kMissingValue;
    median = interpolated(p2);
    q3 = outer ? interpolated(p3) : kMissingValue;
    iqr = outer ? q3 - q1 : kMissingValue;
}

CellStatistics mCellStatistics(const std::vector<double>& values, bool moments, bool quartiles) {
    CellStatistics s;
    double mean = 0.0, m2 = 0.0, sum = 0.0, ssq = 0.0, differences = 0.0;
    double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
    INT4 n = 0, missing = 0, pairs = 0;
    std::vector<double> present;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        if (x == kMissingValue) {
            ++missing;
            continue;
        }
        ++n;
        const double d = x - mean;
        mean += d / n;
        m2 += (x - mean) * d;
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        ssq += x * x;
        if (i > 0 && values[i - 1] != kMissingValue) {
            differences += (x - values[i - 1]) * (x - values[i - 1]);
            ++pairs;
        }
        present.push_back(x);
    }
    s.n = n;
    s.nmissing = missing;
    const bool any = n > 0;
    s.mean = missingIfEmpty(mean, any);
    s.sum = missingIfEmpty(sum, any);
    s.minimum = missingIfEmpty(lo, any);
    s.maximum = missingIfEmpty(hi, any);
    s.ssq = missingIfEmpty(ssq, any);
    s.range = missingIfEmpty(hi - lo, any);
    s.variance = n >= 2 ? m2 / (n - 1) : kMissingValue;
    s.mssd = pairs > 0 ? differences / (2.0 * pairs) : kMissingValue;
    s.stdev = s.variance == kMissingValue ? kMissingValue : std::sqrt(s.variance);
    s.semean = s.stdev == kMissingValue ? kMissingValue : s.stdev / std::sqrt(static_cast<double>(n));
    s.skewness = s.kurtosis = kMissingValue;
    if (moments && s.stdev != kMissingValue && s.stdev > 0.0) {
        double z3 = 0.0, z4 = 0.0;
        for (const double x : present) {
            const double z = (x - mean) / s.stdev;
            z3 += z * z * z;
            z4 += z * z * z * z;
        }
        const double N = n;
        if (n > 2)
            s.skewness = N / ((N - 1) * (N - 2)) * z3;
        if (n > 3)
            s.kurtosis = N * (N + 1) / ((N - 1) * (N - 2) * (N - 3)) * z4 -
                         3 * (N - 1) * (N - 1) / ((N - 2) * (N - 3));
    }
    s.median = s.q1 = s.q3 = s.iqr = kMissingValue;
    if (quartiles && n > 0)
        mGroupQuartiles(present, n, s.q1, s.median, s.q3, s.iqr);
    return s;
}

INT4 mParseStatsByGroups(CellStore&) {
    if (mGetErrorCount() > 0)
        return 0;
    g_stats = StatsState{};
    StatsState& s = g_stats;
    for (INT4 i = 1; i <= mGetArgCount(); ++i) {
        const INT4 c = mGetArgId(i);
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        if (isText(c)) {
            mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
            return 0;
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
        if (i == 1)
            s.length = rows;
        else if (rows != s.length) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return 0;
        }
        s.responses.push_back(c);
    }
    if (mAreSubcommands() != 0)
        statsByGroupsReadSubcommands();
    return 0;
}

INT4 mExecStatsByGroups(CellStore& store) {
    StatsState& s = g_stats;
    if (s.aborted || mGetErrorCount() > 0)
        return 0;
    if (s.by.empty() && s.responses.empty()) {
        mPutErrorText(mStringText(MSG_SPECIFY_AT_LEAST_ONE_RESPONSE_OR_BY));
        return 0;
    }
    if (!s.requested) {
        mPutErrorText(mStringText(MSG_SPECIFY_AT_LEAST_ONE_STATISTIC_TO));
        return 0;
    }
    const INT4 b = static_cast<INT4>(s.by.size());
    auto& glab = s.storage[GLAB];
    auto& gids = s.storage[GIDS];
    auto& gval = s.storage[GVAL];
    if (b == 0 && (!glab.empty() || !gids.empty() || !gval.empty())) {
        glab.clear();
        gids.clear();
        gval.clear();
        mLinePutText("* NOTE * No grouping information will be stored because");
        mLineEndAsError();
        mLinePutText("       * there are no BY variables.");
        mLineEndAsError();
    }
    for (const auto* list : {&glab, &gids, &gval})
        if (b > 0 && !list->empty() && static_cast<INT4>(list->size()) != b) {
            mLinePutText("* ERROR * When storing grouping information, specify a column");
            mLineEndAsError();
            mLinePutText("        * for each BY variable.");
            mLineEndAsError();
            mQueueMessage(0, ERROR_MSG);
            return 0;
        }
    std::vector<INT4> used;
    for (INT4 r = 1; r <= s.length; ++r)
        if (mIsRowInMask(r) != 0 && (s.useMissingBy || byValuesPresent(r)))
            used.push_back(r);
    if (used.empty()) {
        mPutErrorText(mStringText(MSG_NO_ROWS_TO_USE));
        return 0;
    }
    CmGrouping grouping;
    std::vector<std::vector<INT4>> cells;
    std::vector<INT4> cellGroup; // the grouping's group number of each output cell
    if (b > 0) {
        if (!grouping.mInitialize(s.by, used, false, false))
            return 0;
        for (INT4 g = 0; g < grouping.mGetNumberOfGroups(); ++g) {
            std::vector<INT4> rows;
            grouping.mGetGroupRows(g, rows);
            if (rows.empty() && !s.includeEmpty)
                continue;
            std::sort(rows.begin(), rows.end());
            cells.push_back(std::move(rows));
            cellGroup.push_back(g);
        }
    } else {
        cells.push_back(used);
        cellGroup.push_back(0);
    }
    const INT4 outputRows = s.expand ? s.length : static_cast<INT4>(cells.size());
    const double u = static_cast<double>(used.size());

    // the levels are labelled as the BY columns show them, with their formats brought up to date
    for (const INT4 c : s.by)
        mRefreshChangedColumns(false, c);
    std::unique_ptr<SavedByFormats> saved;
    if (!gval.empty())
        saved = std::make_unique<SavedByFormats>(s.by);
    // storage: numeric columns first, then the grouping columns
    for (INT4 k = 0; k < KEYWORD_COUNT; ++k) {
        if (k == GLAB || k == GVAL)
            continue;
        for (const INT4 c : s.storage[static_cast<std::size_t>(k)]) {
            const std::vector<double> missing(static_cast<std::size_t>(outputRows), kMissingValue);
            if (!mStoreColumn(c, missing.data(), outputRows))
                return 0;
        }
    }
    for (INT4 j = 0; j < static_cast<INT4>(glab.size()); ++j) {
        const INT4 width = std::min<INT4>(kLongestLabel, [&] {
            INT4 widest = 1;
            for (INT4 g : cellGroup)
                widest = std::max<INT4>(widest, static_cast<INT4>(levelLabel(grouping, g, j).size()));
            return widest;
        }());
        mAllocTextColumnStorage(outputRows, width, glab[static_cast<std::size_t>(j)], store);
    }
    for (INT4 j = 0; j < static_cast<INT4>(gval.size()); ++j) {
        const INT4 byColumn = s.by[static_cast<std::size_t>(j)];
        if (isText(byColumn)) {
            mAllocTextColumnStorage(outputRows, mGetRCCharCtByRef(COLUMN_VARIABLE, byColumn),
                                    gval[static_cast<std::size_t>(j)], store);
        } else {
            const std::vector<double> missing(static_cast<std::size_t>(outputRows), kMissingValue);
            if (!mStoreColumn(gval[static_cast<std::size_t>(j)], missing.data(), outputRows))
                return 0;
        }
    }
    if (mGetSevereErrorCount() > 0)
        return 0;

    auto put = [&](INT4 column, INT4 row, double value) {
        store.setReal(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row, value);
    };
    const bool moments = !s.storage[SKEW].empty() || !s.storage[KURT].empty();
    const bool quartiles = !s.storage[MEDI].empty() || !s.storage[QONE].empty() || !s.storage[QTHR].empty() ||
                           !s.storage[IQRA].empty();
    const INT4 responses = std::max<INT4>(static_cast<INT4>(s.responses.size()), 1);
    std::vector<double> cumulative(static_cast<std::size_t>(responses), 0.0);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::vector<INT4>& rows = cells[k];
        std::vector<INT4> targets;
        if (s.expand)
            targets = rows;
        else
            targets.push_back(static_cast<INT4>(k) + 1);
        for (INT4 j = 0; j < responses; ++j) {
            CellStatistics st;
            if (!s.responses.empty()) {
                std::vector<double> values;
                for (const INT4 r : rows)
                    values.push_back(mColumnValue(s.responses[static_cast<std::size_t>(j)], r));
                st = mCellStatistics(values, moments, quartiles);
            } else {
                st = mCellStatistics({}, false, false);
                st.n = static_cast<double>(rows.size());
                st.mssd = kMissingValue;
            }
            double& cum = cumulative[static_cast<std::size_t>(j)];
            cum += st.n;
            const double values[KEYWORD_COUNT] = {
                st.mean,        st.sum,        st.minimum,  st.maximum,
                st.stdev,       st.n,          st.nmissing, double(rows.size()),
                st.ssq,         st.median,     0.0,         st.q1,
                st.q3,          st.skewness,   st.kurtosis, st.range,
                st.iqr,         st.variance,   st.semean,   cum,
                st.n * 100 / u, cum * 100 / u, st.mssd};
            for (INT4 key = 0; key <= MSSD; ++key) {
                const auto& list = s.storage[static_cast<std::size_t>(key)];
                if (j < static_cast<INT4>(list.size()))
                    for (const INT4 t : targets)
                        put(list[static_cast<std::size_t>(j)], t, values[key]);
            }
        }
        for (INT4 j = 0; j < b; ++j) {
            const INT4 g = cellGroup[k];
            for (const INT4 t : targets) {
                if (j < static_cast<INT4>(gids.size()))
                    put(gids[static_cast<std::size_t>(j)], t, grouping.mGetValueIndex(g, j) + 1.0);
                if (j < static_cast<INT4>(glab.size())) {
                    mSetAlphaCell(glab[static_cast<std::size_t>(j)], t, levelLabel(grouping, g, j).c_str());
                }
                if (j < static_cast<INT4>(gval.size())) {
                    const CmGroupColumn& levels = grouping.mGetGroupColumn(j);
                    const INT4 index = grouping.mGetValueIndex(g, j);
                    if (isText(s.by[static_cast<std::size_t>(j)]))
                        mSetAlphaCell(gval[static_cast<std::size_t>(j)], t,
                                      levels.mGetTextValue(index).str().c_str());
                    else
                        put(gval[static_cast<std::size_t>(j)], t, levels.mGetNumericValue(index));
                }
            }
        }
    }
    if (saved)
        saved->restoreTo(gval);
    return 0;
}
