#include "stats/tables/cross_tabulation.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "command/argument_values.h"
#include "command/command_help.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "host/sys/cpu.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "stats/tables/table_error.h"
#include "stats/tables/table_levels.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <span>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace nonparametric;

CmTableCommand g_TableCommand;

namespace {

// The most cells (combinations of the classification variables' levels) one table prints.
constexpr double kMostTableCells = 1000000;

CmTableCommand& T = g_TableCommand;

constexpr INT4 kMaxItems = 25;
constexpr INT4 kMaxClassVars = 10;
constexpr INT4 kCrossTabulationMaxSubcommandLines = 10000;
constexpr INT4 kMaxDeviceWidth = 131;
constexpr INT4 TITLE_TABULATED = 29052;
constexpr INT4 kAll = -2;          // the margin position of a variable
constexpr INT4 kMissingLevel = -1; // the level "Missing"

enum ItemCode : INT4 {
    COUNT = 1,
    ROW_PERCENT = 2,
    COLUMN_PERCENT = 3,
    TOTAL_PERCENT = 4,
    EXPECTED = 5,
    RESIDUAL = 6,
    NMISS = 7,
    NONMISSING = 8,
    SORTED_DATA = 9,
    DATA = 10,
    MEAN = 11,
    MEDIAN = 12,
    MINIMUM = 13,
    MAXIMUM = 14,
    SUM = 15,
    SUM_SQ = 16,
    STDEV = 17,
    VARIANCE = 18,
    PROPORTION = 19,
};

const char* statisticName(INT4 code) {
    static const char* const kNames[] = {
        "",        "Count", "% of Row", "% of Col", "% of Tbl", "Exp Freq",   "St Resid",
        "Nmiss",   "N",     "Data",     "Data",     "Mean",     "Median",     "Minimum",
        "Maximum", "Sum",   "Sum Sq",   "StDev",    "Variance", "Proportion", "Missing"};
    if (code < 0)
        code = PROPORTION;
    return code >= 1 && code <= 20 ? kNames[code] : "";
}

bool isDataItem(const CmTableItem& item) {
    return item.i4Code == SORTED_DATA || item.i4Code == DATA;
}

// ---- the reader ----

// The extremes of a column's numbers, whether all are whole, and the whole numbers within a
// short range either side of the first marked as they are met (the distinct numbers of the usual
// factor are known after this one pass).
struct ColumnScan {
    double lo = 0.0, hi = 0.0, largest = 0.0;
    bool whole = true, any = false;
    bool windowed = true;   // every number lies within the window: seen marks them
    double base = 0.0;      // the number of seen[0]
    std::vector<char> seen; // by number - base
    INT4 missing = 0;       // cells holding the missing value
};

// The scan of the usual factor, whole numbers within the window about the first: each number's
// place in the window is found once, and shows at once whether it is whole and within; the
// extremes are the first and last places marked. False (nothing found) for any other column:
// one holding no number, a number not whole or outside the window, a not-a-number or a negative
// zero; scanColumn then reads it.
[[gnu::noinline]] bool scanWindowedColumn(std::span<const double> cells, double range, ColumnScan& scan) {
    const double* const x = cells.data();
    const std::size_t n = cells.size();
    std::size_t first = 0;
    while (first < n && x[first] == kMissingValue)
        ++first;
    if (first == n || !(std::fabs(x[first]) < 0x1p31))
        return false;
    const double base = x[first] - range;
    const int64_t window = static_cast<int64_t>(2.0 * range);
    // one mark more, at the window's end, where the missing cells of a pair below mark
    std::vector<char> marks(static_cast<std::size_t>(window) + 1, 0);
    char* const seen = marks.data();
    INT4 missing = static_cast<INT4>(first);
    std::size_t i = first;
#if defined(__SSE2__)
    // Two cells at a time: a cell is the missing value, or base + a place within the window
    // (its place, taken as a 32-bit whole number and back, is the same number). A negative zero
    // or any other cell ends the scan.
    {
        const __m128d vMissing = _mm_set1_pd(kMissingValue), vBase = _mm_set1_pd(base),
                      vWindow = _mm_set1_pd(static_cast<double>(window)), zero = _mm_setzero_pd();
        const __m128i vEnd = _mm_set1_epi32(static_cast<int>(window));
        for (; i + 2 <= n; i += 2) {
            const __m128d v = _mm_loadu_pd(x + i);
            const __m128d gone = _mm_cmpeq_pd(v, vMissing);
            const __m128d d = _mm_sub_pd(v, vBase);
            const __m128d within = _mm_and_pd(_mm_cmpge_pd(d, zero), _mm_cmplt_pd(d, vWindow));
            const __m128i place = _mm_cvttpd_epi32(d);
            const __m128d whole = _mm_cmpeq_pd(_mm_cvtepi32_pd(place), d);
            const __m128d ok = _mm_or_pd(gone, _mm_and_pd(within, whole));
            const int negativeZero = _mm_movemask_pd(_mm_cmpeq_pd(v, zero)) & _mm_movemask_pd(v);
            if (_mm_movemask_pd(ok) != 3 || negativeZero != 0)
                return false;
            const int goneMask = _mm_movemask_pd(gone);
            missing += (goneMask & 1) + (goneMask >> 1);
            // a missing cell marks the spare place at the window's end
            const __m128i goneLanes = _mm_shuffle_epi32(_mm_castpd_si128(gone), 0x08);
            const __m128i at =
                _mm_or_si128(_mm_and_si128(goneLanes, vEnd), _mm_andnot_si128(goneLanes, place));
            seen[_mm_cvtsi128_si32(at)] = 1;
            seen[_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0x01))] = 1;
        }
    }
#endif
    for (; i < n; ++i) {
        const double v = x[i];
        if (v == kMissingValue) {
            ++missing;
            continue;
        }
        // within the window a number is base + its place exactly (a not-a-number fails the test)
        const double d = v - base;
        const int64_t place = d >= 0.0 && d < 0x1p31 ? static_cast<int64_t>(d) : -1;
        if (place < 0 || place >= window || static_cast<double>(place) != d ||
            std::bit_cast<uint64_t>(v) == 0x8000000000000000ULL)
            return false;
        seen[place] = 1;
    }
    marks.pop_back();
    int64_t low = 0, high = window - 1;
    while (low < window && seen[low] == 0)
        ++low;
    if (low == window)
        return false;
    while (seen[high] == 0)
        --high;
    scan.lo = base + static_cast<double>(low);
    scan.hi = base + static_cast<double>(high);
    if (!(std::fabs(scan.lo) < 0x1p31 && std::fabs(scan.hi) < 0x1p31))
        return false;
    scan.any = true;
    scan.largest = std::max(std::fabs(scan.lo), std::fabs(scan.hi));
    scan.whole = true;
    scan.windowed = true;
    scan.base = base;
    scan.seen = std::move(marks);
    scan.missing = missing;
    return true;
}

// False when the column holds a not-a-number or a negative zero.
bool scanColumn(std::span<const double> cells, double range, ColumnScan& scan) {
    if (scanWindowedColumn(cells, range, scan))
        return true;
    scan = ColumnScan{};
    const double window = 2.0 * range;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, largest = 0.0, base = 0.0;
    bool whole = true, windowed = true;
    char* seen = nullptr;
    INT4 missing = 0;
    for (double x : cells) {
        if (std::isnan(x) || (x == 0.0 && std::signbit(x)))
            return false;
        if (!(x < kMissingValue)) {
            ++missing;
            continue;
        }
        const double a = std::fabs(x);
        largest = std::max(largest, a);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (!whole)
            continue;
        whole = a < 0x1p31 && x == static_cast<double>(static_cast<int64_t>(x));
        if (!whole || !windowed)
            continue;
        if (seen == nullptr) {
            base = x - range;
            scan.seen.assign(static_cast<std::size_t>(window), 0);
            seen = scan.seen.data();
        }
        const double d = x - base;
        windowed = d >= 0.0 && d < window;
        if (windowed)
            seen[static_cast<int64_t>(d)] = 1;
    }
    scan.any = lo <= hi;
    scan.lo = scan.any ? lo : 0.0;
    scan.hi = scan.any ? hi : 0.0;
    scan.largest = largest;
    scan.whole = whole;
    scan.windowed = windowed;
    scan.base = base;
    scan.missing = missing;
    return true;
}

// The narrow window of the pairs of two columns: the numbers base .. base + kPairWindow - 1 about
// each column's first number, the missing value at place kPairWindow.
constexpr int64_t kPairWindow = 256;
constexpr std::size_t kPairPlaces = kPairWindow + 1;

#if defined(__x86_64__)
// The places of four cells of a column in the pair window from lowest (the missing value's is the
// window's end) in at; false for a cell of neither kind or a negative zero.
__attribute__((target("avx2"), always_inline)) inline bool pairPlacesWide(const double* cells, double lowest,
                                                                          __m128i& at) {
    const __m256d vMissing = _mm256_set1_pd(kMissingValue), zero = _mm256_setzero_pd(),
                  vWindow = _mm256_set1_pd(static_cast<double>(kPairWindow));
    const __m256d v = _mm256_loadu_pd(cells);
    const __m256d gone = _mm256_cmp_pd(v, vMissing, _CMP_EQ_OQ);
    const __m256d d = _mm256_sub_pd(v, _mm256_set1_pd(lowest));
    const __m256d within =
        _mm256_and_pd(_mm256_cmp_pd(d, zero, _CMP_GE_OQ), _mm256_cmp_pd(d, vWindow, _CMP_LT_OQ));
    const __m128i place = _mm256_cvttpd_epi32(d);
    const __m256d whole = _mm256_cmp_pd(_mm256_cvtepi32_pd(place), d, _CMP_EQ_OQ);
    const __m256d ok = _mm256_or_pd(gone, _mm256_and_pd(within, whole));
    const __m128i goneLanes = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(gone), _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7)));
    at = _mm_blendv_epi8(place, _mm_set1_epi32(static_cast<int>(kPairWindow)), goneLanes);
    const int negativeZero = _mm256_movemask_pd(_mm256_cmp_pd(v, zero, _CMP_EQ_OQ)) & _mm256_movemask_pd(v);
    return _mm256_movemask_pd(ok) == 15 && negativeZero == 0;
}

// Four rows at a time of the pair loop below, for processors with 256-bit registers: the same
// places and counts. Returns the rows taken (a multiple of 4), or -1 at a cell of neither kind.
__attribute__((target("avx2"))) int64_t countPairsWide(const double* const x[2], std::size_t n,
                                                       const double base[2], uint32_t* count) {
    const __m128i vPlaces = _mm_set1_epi32(static_cast<int>(kPairPlaces));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(x[0] + i + 128), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(x[1] + i + 128), _MM_HINT_T0);
        __m128i first, second;
        const bool okFirst = pairPlacesWide(x[0] + i, base[0], first);
        const bool okSecond = pairPlacesWide(x[1] + i, base[1], second);
        if (!(okFirst && okSecond))
            return -1;
        alignas(16) uint32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_add_epi32(_mm_mullo_epi32(first, vPlaces), second));
        ++count[at[0]];
        ++count[at[1]];
        ++count[at[2]];
        ++count[at[3]];
    }
    return static_cast<int64_t>(i);
}
#endif

// The pairs of places of the rows of two columns of equal length whose numbers are whole and lie
// within the narrow window about each one's first (the usual table of two factors), counted in
// one pass over both; the scans of the two columns follow from them. False (nothing counted) for
// other columns: a column with no number, a number not whole or outside its window, a number
// above the missing value, a not-a-number or a negative zero.
[[gnu::noinline]] bool countPairs(std::span<const double> a, std::span<const double> b, ColumnScan scans[2]) {
    const std::size_t n = a.size();
    if (b.size() != n)
        return false;
    const double* const x[2] = {a.data(), b.data()};
    double base[2];
    for (int k = 0; k < 2; ++k) {
        std::size_t first = 0;
        while (first < n && x[k][first] == kMissingValue)
            ++first;
        if (first == n || !(std::fabs(x[k][first]) < 0x1p30))
            return false;
        base[k] = x[k][first] - static_cast<double>(kPairWindow / 2);
    }
    std::vector<uint32_t>& counts = T.pairCounts;
    counts.assign(kPairPlaces * kPairPlaces, 0);
    uint32_t* const count = counts.data();
    // a cell's place: the missing value's is the window's end; false for a cell of neither kind
    auto placeOf = [](double v, double lowest, int64_t& place) {
        if (v == kMissingValue) {
            place = kPairWindow;
            return true;
        }
        const double d = v - lowest;
        place = d >= 0.0 && d < static_cast<double>(kPairWindow) ? static_cast<int64_t>(d) : -1;
        return place >= 0 && static_cast<double>(place) == d &&
               std::bit_cast<uint64_t>(v) != 0x8000000000000000ULL;
    };
    std::size_t i = 0;
#if defined(__x86_64__)
    if (host::hasWideVectorRegisters()) {
        const int64_t taken = countPairsWide(x, n, base, count);
        if (taken < 0) {
            counts.clear();
            return false;
        }
        i = static_cast<std::size_t>(taken);
    }
#endif
#if defined(__SSE2__)
    // Two rows at a time, the cells of each column side by side: a cell is the missing value or
    // its column's base + a place within the window (the place taken as a 32-bit whole number and
    // back is the same number).
    {
        const __m128d vMissing = _mm_set1_pd(kMissingValue), zero = _mm_setzero_pd(),
                      vWindow = _mm_set1_pd(static_cast<double>(kPairWindow));
        const __m128i vEnd = _mm_set1_epi32(static_cast<int>(kPairWindow));
        auto places = [&](const double* cells, double lowest, __m128i& at) {
            const __m128d v = _mm_loadu_pd(cells);
            const __m128d gone = _mm_cmpeq_pd(v, vMissing);
            const __m128d d = _mm_sub_pd(v, _mm_set1_pd(lowest));
            const __m128d within = _mm_and_pd(_mm_cmpge_pd(d, zero), _mm_cmplt_pd(d, vWindow));
            const __m128i place = _mm_cvttpd_epi32(d);
            const __m128d whole = _mm_cmpeq_pd(_mm_cvtepi32_pd(place), d);
            const __m128d ok = _mm_or_pd(gone, _mm_and_pd(within, whole));
            const __m128i goneLanes = _mm_shuffle_epi32(_mm_castpd_si128(gone), 0x08);
            at = _mm_or_si128(_mm_and_si128(goneLanes, vEnd), _mm_andnot_si128(goneLanes, place));
            const int negativeZero = _mm_movemask_pd(_mm_cmpeq_pd(v, zero)) & _mm_movemask_pd(v);
            return _mm_movemask_pd(ok) == 3 && negativeZero == 0;
        };
        for (; i + 2 <= n; i += 2) {
            __m128i first, second;
            const bool okFirst = places(x[0] + i, base[0], first);
            const bool okSecond = places(x[1] + i, base[1], second);
            if (!(okFirst && okSecond)) {
                counts.clear();
                return false;
            }
            // the two rows' places in the two low lanes
            auto at = [](__m128i p, __m128i q) {
                return static_cast<std::size_t>(_mm_cvtsi128_si32(p)) * kPairPlaces +
                       static_cast<std::size_t>(_mm_cvtsi128_si32(q));
            };
            ++count[at(first, second)];
            ++count[at(_mm_shuffle_epi32(first, 0x01), _mm_shuffle_epi32(second, 0x01))];
        }
    }
#endif
    for (; i < n; ++i) {
        int64_t p = 0, q = 0;
        if (!placeOf(x[0][i], base[0], p) || !placeOf(x[1][i], base[1], q)) {
            counts.clear();
            return false;
        }
        ++count[static_cast<std::size_t>(p) * kPairPlaces + static_cast<std::size_t>(q)];
    }
    // each column's scan from the counts of its places
    for (int k = 0; k < 2; ++k) {
        std::vector<uint32_t> total(kPairPlaces, 0);
        for (std::size_t p = 0; p < kPairPlaces; ++p)
            for (std::size_t q = 0; q < kPairPlaces; ++q)
                total[k == 0 ? p : q] += count[p * kPairPlaces + q];
        ColumnScan& scan = scans[k];
        scan.seen.assign(static_cast<std::size_t>(kPairWindow), 0);
        int64_t low = -1, high = -1;
        for (int64_t place = 0; place < kPairWindow; ++place)
            if (total[static_cast<std::size_t>(place)] != 0) {
                scan.seen[static_cast<std::size_t>(place)] = 1;
                low = low < 0 ? place : low;
                high = place;
            }
        scan.any = true;
        scan.lo = base[k] + static_cast<double>(low);
        scan.hi = base[k] + static_cast<double>(high);
        scan.largest = std::max(std::fabs(scan.lo), std::fabs(scan.hi));
        scan.whole = true;
        scan.windowed = true;
        scan.base = base[k];
        scan.missing = static_cast<INT4>(total[kPairWindow]);
    }
    T.pairBase[0] = base[0];
    T.pairBase[1] = base[1];
    return true;
}

// A numeric classification column coded from its cells as one block: the distinct numbers are
// sorted once, grouped into levels as codeColumn groups them, and each row finds its number among
// them. False (nothing coded) when the column is not such a block or holds a value that the
// general coding orders by its position in the column (a not-a-number or a negative zero).
bool codeNumericColumn(INT4 column, CmTableClassVar& v, const ColumnScan* scanned = nullptr) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0 || offset == 0 || rows <= 0)
        return false;
    // read in place: nothing below adds storage until the codes are taken
    const std::span<const double> cells(reinterpret_cast<const double*>(g_CellStore.at(offset + 1)),
                                        static_cast<std::size_t>(rows));
    // Whole numbers within a short range (the usual factor) are counted in a table by value.
    constexpr double kShortRange = 65536.0;
    ColumnScan scan;
    if (scanned != nullptr)
        scan = *scanned;
    else if (!scanColumn(cells, kShortRange, scan))
        return false;
    const double lo = scan.lo, hi = scan.hi, largest = scan.largest, base = scan.base;
    const bool whole = scan.whole, any = scan.any, windowed = scan.windowed;
    const std::vector<char>& seen = scan.seen;
    const bool table = whole && any && hi - lo < kShortRange;
    std::vector<INT4> slot; // by value - lo: the index among the distinct numbers, or -1
    std::vector<double> distinct;
    if (table) {
        slot.assign(static_cast<std::size_t>(hi - lo) + 1, -1);
        if (windowed) {
            const std::size_t from = static_cast<std::size_t>(lo - base);
            for (std::size_t i = 0; i < slot.size(); ++i)
                if (seen[from + i] != 0)
                    slot[i] = 0;
        } else {
            for (double x : cells)
                if (x < kMissingValue)
                    slot[static_cast<std::size_t>(static_cast<int64_t>(x - lo))] = 0;
        }
        for (std::size_t i = 0; i < slot.size(); ++i)
            if (slot[i] == 0) {
                slot[i] = static_cast<INT4>(distinct.size());
                distinct.push_back(lo + static_cast<double>(i));
            }
    } else {
        // The distinct numbers, kept sorted while they are few; a column of many distinct
        // numbers is sorted whole.
        constexpr std::size_t kFew = 512;
        bool many = false;
        for (double x : cells) {
            if (!(x < kMissingValue) || many)
                continue;
            const auto at = std::lower_bound(distinct.begin(), distinct.end(), x);
            if (at == distinct.end() || *at != x) {
                distinct.insert(at, x);
                many = distinct.size() > kFew;
            }
        }
        if (many) {
            distinct.clear();
            for (double x : cells)
                if (x < kMissingValue)
                    distinct.push_back(x);
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        }
    }
    const double tol = 1e-14 * largest;
    auto cell = [](double x) {
        CellValue c;
        c.number = x;
        return c;
    };
    std::vector<CellValue> levels;
    for (double x : distinct)
        if (levels.empty() || !sameValue(levels.back(), cell(x), tol))
            levels.push_back(cell(x));
    // The code of each distinct number, found as the general coding finds a row's.
    std::vector<INT4> codeOf(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const CellValue c = cell(distinct[i]);
        const auto at =
            std::lower_bound(levels.begin(), levels.end(), c, [&](const CellValue& a, const CellValue& b) {
                return cellLess(a, b) && !sameValue(a, b, tol);
            });
        codeOf[i] = static_cast<INT4>(at - levels.begin());
    }
    v.i4Column = column;
    if (table) {
        // the code of each value by its place in the range: the rows' codes are made from the
        // cells when they are wanted (a table of counts alone counts from the cells)
        for (std::size_t i = 0; i < slot.size(); ++i)
            if (slot[i] >= 0)
                slot[i] = codeOf[static_cast<std::size_t>(slot[i])];
        v.codes.clear();
        v.codesPending = true;
        v.i4Offset = offset;
        v.dLowest = lo;
        v.slot = std::move(slot);
        v.i4PendingMissing = scan.missing;
    } else {
        v.codes.assign(static_cast<std::size_t>(rows), -1);
        for (std::size_t r = 0; r < cells.size(); ++r) {
            if (!(cells[r] < kMissingValue))
                continue;
            const auto at = std::lower_bound(distinct.begin(), distinct.end(), cells[r]);
            v.codes[r] = codeOf[static_cast<std::size_t>(at - distinct.begin())];
        }
    }
    v.labels.clear();
    for (const CellValue& c : levels)
        v.labels.push_back(cellLabel(column, c));
    v.labelWidth = mDistinctTextWidth(v.labels, 8);
    return true;
}

// A classification column coded by the indexes of its sorted distinct values.
bool codeColumn(INT4 column, CmTableClassVar& v, const ColumnScan* scanned = nullptr) {
    if (codeNumericColumn(column, v, scanned))
        return true;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    v.i4Column = column;
    std::vector<CellValue> cells;
    for (INT4 r = 1; r <= rows; ++r)
        cells.push_back(cellValue(column, r));
    std::vector<CellValue> distinct;
    for (const CellValue& c : cells)
        if (!c.missing())
            distinct.push_back(c);
    std::stable_sort(distinct.begin(), distinct.end(), cellLess);
    const double tol = columnTolerance(column);
    std::vector<CellValue> levels;
    for (const CellValue& c : distinct)
        if (levels.empty() || !sameValue(levels.back(), c, tol))
            levels.push_back(c);
    v.labels.clear();
    for (const CellValue& c : levels)
        v.labels.push_back(cellLabel(column, c));
    v.labelWidth = mDistinctTextWidth(v.labels, 8);
    v.codes.assign(static_cast<std::size_t>(rows), -1);
    for (INT4 r = 0; r < rows; ++r) {
        const CellValue& c = cells[static_cast<std::size_t>(r)];
        if (c.missing())
            continue;
        const auto at =
            std::lower_bound(levels.begin(), levels.end(), c, [&](const CellValue& a, const CellValue& b) {
                return cellLess(a, b) && !sameValue(a, b, tol);
            });
        v.codes[static_cast<std::size_t>(r)] = static_cast<INT4>(at - levels.begin());
    }
    // A text column lists its values in its value order (worksheet order or the user's list).
    std::vector<INT4> firstRow(levels.size(), 0);
    for (INT4 r = rows - 1; r >= 0; --r)
        if (const INT4 code = v.codes[static_cast<std::size_t>(r)]; code >= 0)
            firstRow[static_cast<std::size_t>(code)] = r + 1;
    const std::vector<INT4> order = mIndexesInValueOrder(column, firstRow, g_CellStore);
    if (!std::is_sorted(order.begin(), order.end())) {
        std::vector<INT4> placeOf(order.size());
        std::vector<std::string> labels(order.size());
        for (std::size_t p = 0; p < order.size(); ++p) {
            placeOf[static_cast<std::size_t>(order[p])] = static_cast<INT4>(p);
            labels[p] = std::move(v.labels[static_cast<std::size_t>(order[p])]);
        }
        v.labels = std::move(labels);
        for (INT4& code : v.codes)
            if (code >= 0)
                code = placeOf[static_cast<std::size_t>(code)];
    }
    return true;
}

INT4 classIndexOf(INT4 column) {
    for (std::size_t i = 0; i < T.ClassVars.size(); ++i)
        if (T.ClassVars[i].i4Column == column)
            return static_cast<INT4>(i);
    return -1;
}

void refuse() {
    mPutErrorLine(mStringText(MSG_ERROR_IN_SUBCOMMAND_IGNORED));
    mClearMessages();
}

// Adds the items, or writes the item-limit line and adds none.
void addItems(const std::vector<CmTableItem>& items) {
    if (static_cast<INT4>(T.Items.size() + items.size()) > kMaxItems) {
        mLinePutText(" * Only ");
        mLinePutInteger(kMaxItems, 4);
        mLinePutText(" items can be printed per cell");
        mLineEnd();
        return;
    }
    T.Items.insert(T.Items.end(), items.begin(), items.end());
}

std::vector<CmTableItem> perColumn(INT4 code, INT4 decimals, INT4 first = 1) {
    std::vector<CmTableItem> items;
    for (INT4 i = first; i <= g_StatementState.iArgCount; ++i)
        items.push_back(CmTableItem{mGetArgId(i), code, decimals});
    return items;
}

bool layoutIsOneByOne() {
    return T.dLayoutRows > 0.9 && T.dLayoutRows < 1.1 && T.dLayoutColumns > 0.9 && T.dLayoutColumns < 1.1;
}

SubcommandStep takeTableKeyword(const SubcommandLine& line) {
    const INT4 count = g_StatementState.iArgCount;
    switch (line.entry()) {
    case 1:
    case 28:
        addItems(perColumn(MEAN, -1));
        break;
    case 2:
        addItems(perColumn(MEDIAN, -1));
        break;
    case 3:
        addItems(perColumn(SUM, -1));
        break;
    case 4:
    case 24:
        addItems(perColumn(MINIMUM, -1));
        break;
    case 5:
    case 25:
        addItems(perColumn(MAXIMUM, -1));
        break;
    case 6:
    case 26:
    case 27:
        addItems(perColumn(STDEV, -1));
        break;
    case 7:
        addItems(perColumn(DATA, -1));
        break;
    case 23:
        addItems(perColumn(SORTED_DATA, -1));
        break;
    case 29:
        addItems(perColumn(NONMISSING, 0));
        break;
    case 10: {
        std::vector<CmTableItem> items;
        for (INT4 i = 1; i <= count; ++i) {
            items.push_back(CmTableItem{mGetArgId(i), NONMISSING, 0});
            items.push_back(CmTableItem{mGetArgId(i), MEAN, -1});
            items.push_back(CmTableItem{mGetArgId(i), STDEV, -1});
        }
        addItems(items);
        break;
    }
    case 8:
    case 9: {
        std::vector<CmTableItem> items;
        for (INT4 i = 1; i <= count; ++i) {
            const INT4 column = mGetArgId(i);
            const INT4 k = classIndexOf(column);
            if (k >= 0)
                T.ClassVars[static_cast<std::size_t>(k)].bShowMissing = 1;
            else if (static_cast<INT4>(T.Items.size() + items.size()) < kMaxItems)
                items.push_back(CmTableItem{column, NMISS, 0});
        }
        T.Items.insert(T.Items.end(), items.begin(), items.end());
        break;
    }
    case 11: {
        if (count < 1 || mGetArgKind(1) > ARG_CONSTANT) {
            refuse();
            break;
        }
        const double k1 = mGetArgReal(1);
        double k2 = k1;
        INT4 first = 2;
        if (count >= 2 && mGetArgKind(2) <= ARG_CONSTANT) {
            k2 = mGetArgReal(2);
            first = 3;
        }
        if (k1 >= kMissingValue || k2 >= kMissingValue) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            T.failed = true;
            return SubcommandStep::Stop;
        }
        if (k2 < k1 || first > count) {
            refuse();
            break;
        }
        const INT4 set = static_cast<INT4>(T.PropRanges.size()) + 1;
        const std::vector<CmTableItem> items = perColumn(-(2 * set - 1), 4, first);
        const std::size_t before = T.Items.size();
        addItems(items);
        if (T.Items.size() != before) {
            const double lower = k1 - 1e-12 * k1;
            T.PropRanges.emplace_back(lower, k2 + 1e-12 * lower);
            T.PropGiven.emplace_back(k1, k2);
        }
        break;
    }
    case 12:
        addItems({CmTableItem{0, COUNT, 0}});
        break;
    case 13:
        addItems({CmTableItem{0, ROW_PERCENT, 2}});
        break;
    case 14:
        addItems({CmTableItem{0, COLUMN_PERCENT, 2}});
        break;
    case 15:
        addItems({CmTableItem{0, TOTAL_PERCENT, 2}});
        break;
    case 16:
    case 21:
        mLinePutText(" * This subcommand not yet implemented");
        mLineEnd();
        break;
    case 17: {
        const INT4 k = count >= 1 ? static_cast<INT4>(std::lround(mGetArgReal(1))) : 1;
        if (!layoutIsOneByOne() || k > 3 || k < 1) {
            refuse();
            break;
        }
        std::vector<CmTableItem> items = {CmTableItem{0, COUNT, 0}};
        if (k >= 2)
            items.push_back(CmTableItem{0, EXPECTED, 2});
        if (k == 3)
            items.push_back(CmTableItem{0, RESIDUAL, 2});
        T.bChiSquare = 1;
        addItems(items);
        break;
    }
    case 18:
        T.bMargins = 0;
        break;
    case 19: {
        std::vector<INT4> named;
        for (INT4 i = 1; i <= count; ++i) {
            const INT4 k = classIndexOf(mGetArgId(i));
            if (k < 0) {
                named.clear();
                break;
            }
            named.push_back(k);
        }
        if (named.empty() && count > 0) {
            refuse();
            break;
        }
        T.bMargins = 0;
        for (INT4 k : named)
            T.ClassVars[static_cast<std::size_t>(k)].bAllFlag = 1;
        break;
    }
    case 20: {
        if (mGetErrorCount() > 0)
            break;
        const INT4 column = mGetArgId(1);
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) < 1) {
            refuse();
            break;
        }
        T.bFreq = 1;
        T.i4FreqColumn = column;
        break;
    }
    case 22: {
        const INT4 k1 = static_cast<INT4>(std::lround(mGetArgReal(1)));
        const INT4 k2 = count >= 2 ? static_cast<INT4>(std::lround(mGetArgReal(2))) : 0;
        const bool third = count >= 3;
        const INT4 k3 = third ? static_cast<INT4>(std::lround(mGetArgReal(3))) : 0;
        const INT4 classes = static_cast<INT4>(T.ClassVars.size());
        if (count < 2 || k2 > 2 || k1 + k2 <= 0 || k1 + k2 > classes || (third && k2 != 0) || k3 > 1 ||
            (T.bChiSquare != 0 && (k1 != 1 || k2 != 1))) {
            refuse();
            break;
        }
        T.dLayoutRows = k1;
        T.dLayoutColumns = k3 == 1 ? 0.5 : k2;
        break;
    }
    default:
        break;
    }
    return SubcommandStep::Next;
}

// ---- the model of one table ----

struct Position {
    INT4 level; // a level (from 0), kMissingLevel or kAll
};

double itemValueAt(INT4 column, INT4 row) {
    return cellValue(column, row + 1).number;
}

// A row's place for one variable: its level, kMissingLevel for the level "Missing", or -3 when the
// row is in no cell.
// The cells of a column of the table, rows 1.. at [0..].
const double* tableCells(INT4 offset) {
    return reinterpret_cast<const double*>(g_CellStore.at(offset + 1));
}

// The code of a cell of a column whose codes are pending: slot[x - lowest], -1 when missing (or,
// should the column have changed since its scan, for a number the scan did not see).
INT4 pendingCode(const CmTableClassVar& v, double x) {
    const double d = x - v.dLowest;
    return x < kMissingValue && d >= 0.0 && d < static_cast<double>(v.slot.size())
               ? v.slot[static_cast<std::size_t>(d)]
               : -1;
}

// Makes the codes of the rows of a variable whose codes are pending.
void makeCodes(const CmTableClassVar& v) {
    if (!v.codesPending)
        return;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, v.i4Column);
    const double* cells = tableCells(v.i4Offset);
    v.codes.resize(static_cast<std::size_t>(std::max(rows, 0)));
    for (INT4 r = 0; r < rows; ++r) {
        mBreakPoint();
        v.codes[static_cast<std::size_t>(r)] = pendingCode(v, cells[r]);
    }
    v.codesPending = false;
}

INT4 placeOf(const CmTableClassVar& v, INT4 row) {
    if (v.codesPending)
        makeCodes(v);
    const INT4 code = v.codes[static_cast<std::size_t>(row)];
    if (code >= 0)
        return code;
    return v.bShowMissing != 0 ? kMissingLevel : -3;
}

// The rows of the run with their weights: rows in no cell are left out.
struct TableData {
    // The weight of each row (0 leaves the row out) with a FREQ column or a row mask that leaves
    // rows out. Without either (unitWeights) none is stored: a row weighs 1 when it is in a cell
    // of every classification variable, else 0.
    std::vector<double> weights;
    bool unitWeights = false;
    std::size_t rows = 0;
    // Every weight is a whole number and their total is exact: sums of weights are the same in
    // any order, so that counts may be summed by place rather than row by row.
    bool wholeWeights = false;
    double largestWeight = 1.0; // the largest weight, 1 at least

    std::size_t size() const { return rows; }
    double weight(std::size_t row) const {
        if (!unitWeights)
            return weights[row];
        for (const CmTableClassVar& v : T.ClassVars)
            if (placeOf(v, static_cast<INT4>(row)) == -3)
                return 0.0;
        return 1.0;
    }
};

bool matches(const CmTableClassVar& v, INT4 row, INT4 level) {
    const INT4 place = placeOf(v, row);
    if (place == -3)
        return false;
    if (level == kAll)
        return place != kMissingLevel;
    return place == level;
}

// The statistics of one item over a set of rows.
struct Accumulated {
    double n = 0.0, count = 0.0, nonmissing = 0.0, missing = 0.0, sum = 0.0, sumSq = 0.0, inRange = 0.0;
    double minimum = kMissingValue, maximum = kMissingValue;
    std::vector<double> values, weights;
};

Accumulated accumulate(const CmTableItem& item, const std::vector<INT4>& rows, const TableData& data) {
    Accumulated a;
    for (INT4 r : rows) {
        mBreakPoint();
        const double w = data.weight(static_cast<std::size_t>(r));
        if (item.i4Column == 0) {
            a.n += w;
            continue;
        }
        const double v = itemValueAt(item.i4Column, r);
        if (v >= kMissingValue) {
            a.missing += 1.0;
            continue;
        }
        a.n += w;
        a.nonmissing += 1.0;
        a.sum += v * w;
        a.sumSq += v * v * w;
        a.minimum = a.minimum >= kMissingValue ? v : std::min(a.minimum, v);
        a.maximum = a.maximum >= kMissingValue ? v : std::max(a.maximum, v);
        a.values.push_back(v);
        a.weights.push_back(w);
        if (item.i4Code < 0) {
            const auto& range = T.PropRanges[static_cast<std::size_t>((-item.i4Code + 1) / 2 - 1)];
            if (range.first <= v && v <= range.second)
                a.inRange += w;
        }
    }
    return a;
}

// A printed column: a level of the column variable within a group (a level of the outer column
// variable, kNoGroup without one), encoded in one number.
constexpr INT4 kNoGroup = -3;
constexpr INT4 kColumnCode = 100000;
INT4 columnKey(INT4 group, INT4 level) {
    return group == kNoGroup ? level : (group + 3) * kColumnCode + (level + 3);
}

struct TableBlock {
    const CmTableClassVar* rowVar = nullptr;
    const CmTableClassVar* colVar = nullptr;
    const CmTableClassVar* outerColVar = nullptr;
    std::vector<INT4> rowLevels; // shown row positions (levels, kMissingLevel, kAll)
    std::vector<INT4> columns;   // shown column keys
    std::vector<INT4> baseRows;  // rows of the block (the control and outer row levels)
    std::vector<INT4> allRows;   // rows of the table over all outer row levels
    // The block is every row of weight above 0 (no control or outer row variable), whose list
    // is made only when the rows of a cell are wanted; baseRows is not used.
    bool everyWeightedRow = false;
    const TableData* data = nullptr;

    INT4 groupOf(INT4 c) const { return outerColVar == nullptr ? kNoGroup : c / kColumnCode - 3; }
    INT4 levelOf(INT4 c) const { return outerColVar == nullptr ? c : c % kColumnCode - 3; }
    INT4 withLevel(INT4 c, INT4 level) const { return columnKey(groupOf(c), level); }
    bool inMissing(INT4 c) const { return levelOf(c) == kMissingLevel || groupOf(c) == kMissingLevel; }
    bool inMargin(INT4 c) const { return levelOf(c) == kAll; }
    // A margin of the column variable. A table without one prints its cells in the "all"
    // column position, which is the cell itself and keeps its value list.
    bool inColumnMargin(INT4 c) const { return (colVar != nullptr || outerColVar != nullptr) && inMargin(c); }

    // The rows of a position, in row order. The rows are put into their cells once; a position
    // gathers the cells it covers (a margin: every level but "Missing").
    const std::vector<INT4>& rowsAt(INT4 r, INT4 c, bool overAllRows = false) const {
        const auto key = std::make_tuple(r, c, overAllRows);
        const auto found = positions_.find(key);
        if (found != positions_.end())
            return found->second;
        auto& cells = overAllRows ? allCells_ : cells_;
        if (cells.empty()) {
            // Places run from -3 on: a dense table of the cells' lists finds a row's cell without
            // a search of the map (the map gets the same lists).
            auto span = [](const CmTableClassVar* v) {
                return v != nullptr ? static_cast<std::size_t>(v->labels.size()) + 3 : std::size_t{1};
            };
            const std::size_t rs = span(rowVar), cs = span(colVar), gs = span(outerColVar);
            std::vector<std::vector<INT4>*> dense(rs * cs * gs <= (std::size_t{1} << 20) ? rs * cs * gs : 0,
                                                  nullptr);
            for (INT4 row : overAllRows ? allRows : blockRows()) {
                mBreakPoint();
                const INT4 rp = rowVar != nullptr ? placeOf(*rowVar, row) : 0;
                const INT4 cp = colVar != nullptr ? placeOf(*colVar, row) : 0;
                const INT4 gp = outerColVar != nullptr ? placeOf(*outerColVar, row) : kNoGroup;
                if (dense.empty()) {
                    cells[std::make_tuple(rp, gp, cp)].push_back(row);
                    continue;
                }
                const std::size_t at = (static_cast<std::size_t>(rowVar != nullptr ? rp + 3 : 0) * gs +
                                        static_cast<std::size_t>(outerColVar != nullptr ? gp + 3 : 0)) *
                                           cs +
                                       static_cast<std::size_t>(colVar != nullptr ? cp + 3 : 0);
                std::vector<INT4>*& list = dense[at];
                if (list == nullptr)
                    list = &cells[std::make_tuple(rp, gp, cp)];
                list->push_back(row);
            }
        }
        auto covers = [](INT4 want, INT4 have) {
            return want == kAll ? have != kMissingLevel : want == have;
        };
        std::vector<INT4> rows;
        const INT4 level = levelOf(c), group = groupOf(c);
        std::size_t pieces = 0;
        for (const auto& [place, list] : cells) {
            const auto [rp, gp, cp] = place;
            if ((rowVar == nullptr || covers(r, rp)) && (colVar == nullptr || covers(level, cp)) &&
                (outerColVar == nullptr || covers(group, gp))) {
                rows.insert(rows.end(), list.begin(), list.end());
                ++pieces;
            }
        }
        if (pieces > 1) {
            // The cells' row lists are disjoint and each in row order: marking the rows puts
            // them in order in one pass, as sorting them would.
            const INT4 highest = *std::max_element(rows.begin(), rows.end());
            std::vector<char> marked(static_cast<std::size_t>(std::max(highest, 0)) + 1, 0);
            bool duplicate = false;
            for (INT4 row : rows) {
                if (row < 0 || marked[static_cast<std::size_t>(row)]) {
                    duplicate = true;
                    break;
                }
                marked[static_cast<std::size_t>(row)] = 1;
            }
            if (duplicate) {
                std::sort(rows.begin(), rows.end());
            } else {
                rows.clear();
                for (std::size_t row = 0; row < marked.size(); ++row)
                    if (marked[row])
                        rows.push_back(static_cast<INT4>(row));
            }
        }
        return positions_[key] = std::move(rows);
    }
    double n(const CmTableItem& item, INT4 r, INT4 c, bool overAllRows = false) const {
        if (counted(item))
            return countAt(r, c, overAllRows);
        return accumulate(item, rowsAt(r, c, overAllRows), *data).n;
    }
    // A count of rows (no item column) that the places' sums of weights give.
    bool counted(const CmTableItem& item) const {
        return item.i4Column == 0 && data->wholeWeights && placeCount() <= kMostPlaces;
    }
    // The sum of the weights of the rows of a position: a counting pass puts the weight of each
    // row into its place (its row, outer column and column places), and a position adds up the
    // places it covers (a margin: every level but "Missing").
    double countAt(INT4 r, INT4 c, bool overAllRows) const {
        std::vector<double>& places = overAllRows ? allCounts_ : counts_;
        const std::size_t rs = span(rowVar), cs = span(colVar), gs = span(outerColVar);
        auto at = [&](std::size_t rp, std::size_t gp, std::size_t cp) { return (rp * gs + gp) * cs + cp; };
        auto place = [](const CmTableClassVar* v, INT4 row) {
            return v != nullptr ? static_cast<std::size_t>(placeOf(*v, row) + 3) : std::size_t{0};
        };
        if (places.empty()) {
            places.assign(rs * cs * gs, 0.0);
            auto count = [&](INT4 row) {
                places[at(place(rowVar, row), place(outerColVar, row), place(colVar, row))] +=
                    data->weight(static_cast<std::size_t>(row));
            };
            if (everyWeightedRow && !overAllRows && data->unitWeights) {
                countEveryRow(places);
            } else if (everyWeightedRow && !overAllRows) {
                for (std::size_t row = 0; row < data->size(); ++row) {
                    mBreakPoint();
                    if (data->weight(row) > 0.0)
                        count(static_cast<INT4>(row));
                }
            } else {
                for (INT4 row : overAllRows ? allRows : baseRows) {
                    mBreakPoint();
                    count(row);
                }
            }
        }
        // The places (from -3 on) that a wanted position covers, as the stretch [first, end) less
        // the place `skip`: one place for a level, every place but "Missing" for a margin. Only
        // those are visited, in the order of the places, so that a cell costs one look and a
        // margin one pass along its variable (a pass over the whole table a cell made a table of
        // 5000 by 300 levels take minutes).
        struct Covered {
            std::size_t first = 0, end = 0, skip = std::numeric_limits<std::size_t>::max();
        };
        auto covered = [](const CmTableClassVar* v, INT4 want, std::size_t span) {
            Covered k;
            if (v == nullptr) {
                k.end = span;
            } else if (want == kAll) {
                k.end = span;
                k.skip = static_cast<std::size_t>(kMissingLevel + 3);
            } else if (want + 3 >= 0 && static_cast<std::size_t>(want + 3) < span) {
                k.first = static_cast<std::size_t>(want + 3);
                k.end = k.first + 1;
            }
            return k;
        };
        const Covered rows = covered(rowVar, r, rs), groups = covered(outerColVar, groupOf(c), gs),
                      columns = covered(colVar, levelOf(c), cs);
        double sum = 0.0;
        for (std::size_t rp = rows.first; rp < rows.end; ++rp) {
            if (rp == rows.skip)
                continue;
            for (std::size_t gp = groups.first; gp < groups.end; ++gp) {
                if (gp == groups.skip)
                    continue;
                for (std::size_t cp = columns.first; cp < columns.end; ++cp)
                    if (cp != columns.skip)
                        sum += places[at(rp, gp, cp)];
            }
        }
        return sum;
    }

private:
    const std::vector<INT4>& blockRows() const {
        if (!everyWeightedRow)
            return baseRows;
        if (everyRow_.empty())
            for (std::size_t row = 0; row < data->size(); ++row)
                if (data->weight(row) > 0.0)
                    everyRow_.push_back(static_cast<INT4>(row));
        return everyRow_;
    }
    // The counts of the places of every row of weight 1 (no FREQ column, no row mask, no control or
    // outer row variable: the block's variables are all the classification variables). Every
    // row is counted by its places, a row in no cell at the place 0 (-3) of a variable, and those
    // places are emptied after: counted in whole numbers, as the sums of the weights 1 are.
    void countEveryRow(std::vector<double>& places) const {
        const std::size_t cs = span(colVar), gs = span(outerColVar);
        std::vector<uint32_t> counts(places.size(), 0);
        const std::size_t rows = data->size();
        if (rowVar != nullptr && colVar != nullptr && outerColVar == nullptr && rowVar->codesPending &&
            colVar->codesPending && !T.pairCounts.empty() && T.ClassVars.size() == 2 &&
            rowVar == &T.ClassVars[0] && colVar == &T.ClassVars[1]) {
            countFromPairs(*rowVar, *colVar, counts.data());
        } else if (rowVar != nullptr && colVar != nullptr && outerColVar == nullptr && rowVar->codesPending &&
                   colVar->codesPending) {
            countFromCells(*rowVar, *colVar, rows, counts.data());
        } else {
            for (const CmTableClassVar* v : {rowVar, colVar, outerColVar})
                if (v != nullptr)
                    makeCodes(*v);
            countFromCodes(rows, counts.data());
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::size_t cp = i % cs, gp = i / cs % gs, rp = i / cs / gs;
            const bool noCell = (colVar != nullptr && cp == 0) || (outerColVar != nullptr && gp == 0) ||
                                (rowVar != nullptr && rp == 0);
            places[i] = noCell ? 0.0 : static_cast<double>(counts[i]);
        }
    }
    // The places of the rows from the counts of the pairs of their values' places in the narrow
    // windows (the rows' variable first).
    void countFromPairs(const CmTableClassVar& r, const CmTableClassVar& c, uint32_t* counts) const {
        const std::size_t cs = span(colVar);
        auto places = [](const CmTableClassVar& v, double base) {
            std::vector<std::size_t> p(kPairPlaces, 0);
            for (int64_t place = 0; place < kPairWindow; ++place) {
                const double d = base + static_cast<double>(place) - v.dLowest;
                if (d >= 0.0 && d < static_cast<double>(v.slot.size())) {
                    const INT4 code = v.slot[static_cast<std::size_t>(d)];
                    p[static_cast<std::size_t>(place)] = code >= 0 ? static_cast<std::size_t>(code) + 3 : 0;
                }
            }
            p[kPairWindow] = v.bShowMissing != 0 ? 2 : 0;
            return p;
        };
        const std::vector<std::size_t> rowPlaces = places(r, T.pairBase[0]),
                                       colPlaces = places(c, T.pairBase[1]);
        for (std::size_t p = 0; p < kPairPlaces; ++p)
            for (std::size_t q = 0; q < kPairPlaces; ++q)
                counts[rowPlaces[p] * cs + colPlaces[q]] += T.pairCounts[p * kPairPlaces + q];
    }
    // The two variables' places of every row counted from their cells (codes pending): a row's
    // place is that of its code (code + 3), of "Missing" (2) or of no cell (0).
    void countFromCells(const CmTableClassVar& r, const CmTableClassVar& c, std::size_t rows,
                        uint32_t* counts) const {
        const std::size_t cs = span(colVar);
        const double* rowCells = tableCells(r.i4Offset);
        const double* colCells = tableCells(c.i4Offset);
        // a cell's place by number - lowest: its code + 3
        auto places = [](const CmTableClassVar& v) {
            std::vector<uint32_t> p(v.slot.size());
            for (std::size_t i = 0; i < p.size(); ++i)
                p[i] = v.slot[i] >= 0 ? static_cast<uint32_t>(v.slot[i] + 3) : 0;
            return p;
        };
        const std::vector<uint32_t> rowPlaces = places(r), colPlaces = places(c);
        const uint32_t rowMissing = r.bShowMissing != 0 ? 2 : 0, colMissing = c.bShowMissing != 0 ? 2 : 0;
        const double rowLowest = r.dLowest, colLowest = c.dLowest;
        // (a number the scan did not see, should the column have changed since, is in no cell)
        const double rowSpan = static_cast<double>(rowPlaces.size()),
                     colSpan = static_cast<double>(colPlaces.size());
        for (std::size_t row = 0; row < rows; ++row) {
            mBreakPoint();
            const double x = rowCells[row] - rowLowest, y = colCells[row] - colLowest;
            const uint32_t rp = !(rowCells[row] < kMissingValue) ? rowMissing
                                : x >= 0.0 && x < rowSpan        ? rowPlaces[static_cast<std::size_t>(x)]
                                                                 : 0;
            const uint32_t cp = !(colCells[row] < kMissingValue) ? colMissing
                                : y >= 0.0 && y < colSpan        ? colPlaces[static_cast<std::size_t>(y)]
                                                                 : 0;
            ++counts[rp * cs + cp];
        }
    }
    void countFromCodes(std::size_t rows, uint32_t* counts) const {
        const std::size_t cs = span(colVar), gs = span(outerColVar);
        // a code's place: code + 3 for a level, 2 for "Missing", 0 for no cell
        auto codesOf = [](const CmTableClassVar* v) { return v != nullptr ? v->codes.data() : nullptr; };
        auto missingOf = [](const CmTableClassVar* v) {
            return v != nullptr && v->bShowMissing != 0 ? 2 : 0;
        };
        const INT4* const rowCodes = codesOf(rowVar);
        const INT4* const groupCodes = codesOf(outerColVar);
        const INT4* const colCodes = codesOf(colVar);
        const int rowMissing = missingOf(rowVar), groupMissing = missingOf(outerColVar),
                  colMissing = missingOf(colVar);
        auto place = [](const INT4* codes, int missing, std::size_t row) -> std::size_t {
            if (codes == nullptr)
                return 0;
            const INT4 code = codes[row];
            return static_cast<std::size_t>(code >= 0 ? code + 3 : missing);
        };
        if (rowCodes != nullptr && colCodes != nullptr && groupCodes == nullptr) {
            // the usual table of two variables
            for (std::size_t row = 0; row < rows; ++row) {
                mBreakPoint();
                ++counts[place(rowCodes, rowMissing, row) * cs + place(colCodes, colMissing, row)];
            }
        } else {
            for (std::size_t row = 0; row < rows; ++row) {
                mBreakPoint();
                ++counts[(place(rowCodes, rowMissing, row) * gs + place(groupCodes, groupMissing, row)) * cs +
                         place(colCodes, colMissing, row)];
            }
        }
    }
    static constexpr std::size_t kMostPlaces = std::size_t{1} << 20;
    static std::size_t span(const CmTableClassVar* v) {
        return v != nullptr ? static_cast<std::size_t>(v->labels.size()) + 3 : std::size_t{1};
    }
    std::size_t placeCount() const { return span(rowVar) * span(colVar) * span(outerColVar); }

    mutable std::vector<INT4> everyRow_; // the rows of weight above 0, made when wanted
    mutable std::vector<double> counts_, allCounts_;
    mutable std::map<std::tuple<INT4, INT4, INT4>, std::vector<INT4>> cells_, allCells_;
    mutable std::map<std::tuple<INT4, INT4, bool>, std::vector<INT4>> positions_;
};

// The value of an item at a position of the block; the missing value prints "--".
double itemValue(const TableBlock& b, const CmTableItem& item, INT4 r, INT4 c) {
    Accumulated a;
    if (b.counted(item))
        a.n = b.countAt(r, c, false);
    else
        a = accumulate(item, b.rowsAt(r, c), *b.data);
    const INT4 code = item.i4Code;
    const bool missingLevel = r == kMissingLevel || b.inMissing(c);
    if (missingLevel && code >= ROW_PERCENT && code <= RESIDUAL)
        return kMissingValue;
    if (a.n == 0.0 && code != COUNT && code != EXPECTED && code != RESIDUAL && code != NMISS &&
        code != NONMISSING)
        return kMissingValue;
    auto ratio = [&](double total) { return total != 0.0 ? 100.0 * a.n / total : kMissingValue; };
    switch (code) {
    case COUNT:
        return a.n;
    case ROW_PERCENT:
        return ratio(b.n(item, r, b.withLevel(c, kAll)));
    case COLUMN_PERCENT:
        return ratio(b.n(item, kAll, c, !b.allRows.empty()));
    case TOTAL_PERCENT:
        return ratio(b.n(item, kAll, b.withLevel(c, kAll)));
    case EXPECTED:
    case RESIDUAL: {
        const double grand = b.n(item, kAll, b.withLevel(c, kAll));
        if (grand == 0.0)
            return kMissingValue;
        const double e = b.n(item, r, b.withLevel(c, kAll)) * b.n(item, kAll, c) / grand;
        if (code == EXPECTED)
            return e;
        if (e == 0.0 || r == kAll || b.inMargin(c))
            return kMissingValue;
        return (a.n - e) / std::sqrt(e);
    }
    case NMISS:
        return a.missing;
    case NONMISSING:
        return T.bFreq != 0 ? a.n : a.nonmissing;
    case MEAN:
        return a.sum / a.n;
    case MEDIAN:
        if (r == kAll || b.inColumnMargin(c))
            return kMissingValue;
        return mTableMedian(0.5, a.values, a.weights);
    case MINIMUM:
        return a.minimum;
    case MAXIMUM:
        return a.maximum;
    case SUM:
        return a.sum;
    case SUM_SQ:
        return a.sumSq;
    case STDEV:
    case VARIANCE: {
        if (a.n < 2.0)
            return kMissingValue;
        const double ss = std::max(a.sumSq - a.sum * a.sum / a.n, 0.0);
        return code == STDEV ? std::sqrt(ss / (a.n - 1.0)) : ss / (a.n - 1.0);
    }
    default:
        return code < 0 ? a.inRange / a.n : kMissingValue;
    }
}

// ---- the line image ----

INT4 deviceWidth() {
    return std::min(mGetOutputWidthE(), kMaxDeviceWidth);
}

class TableLine {
public:
    TableLine() : text_(static_cast<std::size_t>(kMaxDeviceWidth), ' ') {}
    // Copies text to position p (from 1); false after the table error when it does not fit.
    bool put(INT4 p, const std::string& text) {
        if (p + static_cast<INT4>(text.size()) - 1 > deviceWidth()) {
            mReportTableError("LNE", 200);
            return false;
        }
        text_.replace(static_cast<std::size_t>(p - 1), text.size(), text);
        return true;
    }
    void write() {
        std::size_t last = text_.find_last_not_of(' ');
        mLinePutChar(' ');
        if (last != std::string::npos)
            mLinePutTrimmed(text_, static_cast<INT4>(last + 1));
        mLineEnd();
        text_.assign(static_cast<std::size_t>(kMaxDeviceWidth), ' ');
    }
    void blank(INT4 n = 1) {
        for (INT4 i = 0; i < n; ++i)
            write();
    }

private:
    std::string text_;
};

// A level's label, right-justified in the variable's label width (8 characters, or wider where
// two labels would print alike at 8).
std::string levelLabel(const CmTableClassVar& v, INT4 level) {
    const std::size_t pad = static_cast<std::size_t>(std::max(v.labelWidth, 8) - 8);
    if (level == kAll)
        return std::string(pad, ' ') + "     All";
    if (level == kMissingLevel)
        return std::string(pad, ' ') + " Missing";
    return fitField(v.labels[static_cast<std::size_t>(level)], std::max(v.labelWidth, 8), true);
}

// The label moved to start at position 1 (a single digit keeps one blank before it).
std::string leftLabel(const CmTableClassVar& v, INT4 level) {
    const std::string label = levelLabel(v, level);
    const std::size_t first = label.find_first_not_of(' ');
    std::string text = first == std::string::npos ? std::string() : label.substr(first);
    if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0])))
        text = " " + text;
    return text;
}

// A value of a column's statistic that its decimals would show as 0 (a mean of 2.5E-8 with the
// six decimals the data allow) gets figures of its own (own set); counts, percents, expected
// counts and residuals keep their fixed decimals.
std::string cellText(double value, INT4 decimals, bool own = false) {
    if (value >= kMissingValue)
        return "     -- ";
    std::string field(8, ' ');
    if (own)
        mNonzeroField(value, 8, decimals, field.data());
    else
        mShownFixedField(value, 8, decimals, field.data());
    return field;
}

// Whether the item is a statistic (or the values) of a column, on the column's own scale.
bool onDataScale(const CmTableItem& item) {
    return item.i4Column != 0 && item.i4Code >= SORTED_DATA && item.i4Code <= VARIANCE;
}

// A column's name as the tables show it: cut to 8 characters, or whole (up to 31) where it
// stands on a line of its own, as in the headings.
std::string variableName(INT4 column, bool whole = false) {
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, whole ? PUTVAR_LONG : 0);
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

// "in range " lower " to " upper, with 0 decimals when both are whole numbers, else 2.
std::string rangeText(INT4 set) {
    const auto& given = T.PropGiven[static_cast<std::size_t>(set - 1)];
    const bool whole = given.first == std::round(given.first) && given.second == std::round(given.second);
    auto number = [&](double x) {
        std::string f(8, ' ');
        mLinePutFormatted(x, 8, whole ? 0 : 2, f.data());
        const std::size_t first = f.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : f.substr(first);
    };
    return "in range " + number(given.first) + " to " + number(given.second);
}

INT4 itemDecimals(const CmTableItem& item) {
    return item.i4Code == NMISS ? 0 : item.i4Decimals;
}

std::string itemText(double value, const CmTableItem& item) {
    return cellText(value, itemDecimals(item), onDataScale(item));
}

// The chosen decimals of the items that take them from the data.
void chooseItemDecimals() {
    for (CmTableItem& item : T.Items) {
        if (item.i4Decimals != -1)
            continue;
        if (item.i4Code < 0) {
            item.i4Decimals = 4;
        } else if (item.i4Code == COUNT) {
            item.i4Decimals = 0;
        } else if (item.i4Column == 0) {
            item.i4Decimals = 2;
        } else {
            std::vector<double> values;
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, item.i4Column);
            for (INT4 r = 1; r <= rows; ++r) {
                mBreakPoint();
                const double v = cellValue(item.i4Column, r).number;
                if (v < kMissingValue)
                    values.push_back(v);
            }
            item.i4Decimals = mDecimalsForValues(values);
        }
    }
}

// The values of a data item's cell, one per printed line.
std::vector<std::pair<double, double>> dataValues(const TableBlock& b, const CmTableItem& item, INT4 r,
                                                  INT4 c) {
    if (r == kAll || b.inColumnMargin(c))
        return {};
    const Accumulated a = accumulate(item, b.rowsAt(r, c), *b.data);
    std::vector<std::pair<double, double>> v;
    for (std::size_t i = 0; i < a.values.size(); ++i)
        v.emplace_back(a.values[i], a.weights[i]);
    if (item.i4Code == SORTED_DATA)
        std::stable_sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return v;
}

INT4 frequencyDigits(const TableData& data) {
    return std::max(static_cast<INT4>(std::floor(std::log10(data.largestWeight))) + 1, 1);
}

std::string dataText(const std::pair<double, double>& value, INT4 decimals, INT4 digits) {
    std::string text = cellText(value.first, decimals, true);
    if (T.bFreq != 0) {
        std::string f(static_cast<std::size_t>(digits), ' ');
        mLinePutFormatted(value.second, digits, 0, f.data());
        text += " (" + f + ")";
    }
    return text;
}

// Whether a value of the items fills all 8 columns of its field in some cell of the block
// (0.028148 with 6 decimals): the first value column then stands one further from the row labels,
// so that a label never runs into the number after it (row 7 and mean 0.028148 read 70.028148).
bool fillsValueField(const TableBlock& b, const std::vector<const CmTableItem*>& items,
                     const std::vector<INT4>& columns, INT4 digits) {
    const auto full = [](const std::string& text) { return !text.empty() && text[0] != ' '; };
    for (INT4 r : b.rowLevels)
        for (const CmTableItem* item : items)
            for (INT4 c : columns) {
                if (isDataItem(*item)) {
                    for (const auto& value : dataValues(b, *item, r, c))
                        if (full(dataText(value, itemDecimals(*item), digits)))
                            return true;
                } else if (full(itemText(itemValue(b, *item, r, c), *item))) {
                    return true;
                }
            }
    return false;
}

// A row position's label; none without a row variable.
std::string rowLabel(const TableBlock& b, INT4 r) {
    return b.rowVar != nullptr ? leftLabel(*b.rowVar, r) : std::string();
}

// The labels of the current outer row levels, written at positions 1, 5, 9, ... of the lines
// that follow, one per line, outermost first.
struct OuterLabels {
    std::vector<std::string> texts;
    std::size_t next = 0;
    void putOn(TableLine& line) {
        if (next < texts.size()) {
            line.put(static_cast<INT4>(4 * next + 1), texts[next]);
            ++next;
        }
    }
};

bool printTwoWayTable(const TableBlock& b, TableLine& line, OuterLabels& outer) {
    const bool withData = std::any_of(T.Items.begin(), T.Items.end(), isDataItem);
    const INT4 digits = frequencyDigits(*b.data);
    const INT4 w = T.bFreq != 0 && withData ? 11 + digits : 8;
    INT4 widest = 1;
    for (INT4 r : b.rowLevels)
        widest = std::max(widest, static_cast<INT4>(rowLabel(b, r).size()));
    const INT4 I = outer.texts.empty() ? 1 : 4 * static_cast<INT4>(outer.texts.size()) + 4;
    std::vector<const CmTableItem*> all;
    for (const CmTableItem& item : T.Items)
        all.push_back(&item);
    // column labels wider than 8 stand over their values' fields, reaching left of them by as much
    const INT4 extra = b.colVar != nullptr ? std::max(b.colVar->labelWidth, 8) - 8 : 0;
    const INT4 p0 =
        I + widest + extra + (b.rowVar != nullptr && fillsValueField(b, all, b.columns, digits) ? 1 : 0);
    // sections of columns that fit the device; 4 more columns between groups
    struct Placed {
        INT4 key, position;
    };
    std::vector<std::vector<Placed>> sections;
    INT4 p = p0;
    INT4 previousGroup = kNoGroup;
    for (INT4 c : b.columns) {
        if (!sections.empty() && b.groupOf(c) != previousGroup)
            p += 4;
        previousGroup = b.groupOf(c);
        if (p + w - 1 > deviceWidth()) {
            if (p == p0) {
                mReportTableError("PR1", 130);
                return false;
            }
            p = p0;
        }
        if (p == p0)
            sections.emplace_back();
        sections.back().push_back(Placed{c, p});
        p += w + 1 + extra;
    }
    for (const std::vector<Placed>& columns : sections) {
        mLinePageControl(static_cast<INT4>(4 + T.Items.size()));
        if (b.outerColVar != nullptr) {
            // the group labels centred over their columns, and a rule under each group
            std::size_t i = 0;
            std::vector<std::pair<INT4, INT4>> spans;
            while (i < columns.size()) {
                std::size_t j = i;
                while (j + 1 < columns.size() && b.groupOf(columns[j + 1].key) == b.groupOf(columns[i].key))
                    ++j;
                const INT4 from = columns[i].position, to = columns[j].position + w - 1;
                std::string label = leftLabel(*b.outerColVar, b.groupOf(columns[i].key));
                if (!label.empty() && label[0] == ' ')
                    label.erase(0, 1);
                const INT4 at = std::max(from, (from + to + 1) / 2 - static_cast<INT4>(label.size()) / 2);
                line.put(at, label);
                spans.emplace_back(from + 3, to);
                i = j + 1;
            }
            outer.putOn(line);
            line.write();
            for (const auto& span : spans)
                if (span.second >= span.first)
                    line.put(span.first,
                             std::string(static_cast<std::size_t>(span.second - span.first + 1), '-'));
            outer.putOn(line);
            line.write();
        }
        for (const Placed& c : columns)
            if (!line.put(c.position - extra, levelLabel(*b.colVar, b.levelOf(c.key)) +
                                                  std::string(static_cast<std::size_t>(w - 8), ' ')))
                return false;
        outer.putOn(line);
        line.write();
        outer.putOn(line);
        line.blank();
        for (INT4 r : b.rowLevels) {
            INT4 lines = 0;
            for (const CmTableItem& item : T.Items) {
                INT4 itemLines = 1;
                if (isDataItem(item))
                    for (const Placed& c : columns)
                        itemLines =
                            std::max(itemLines, static_cast<INT4>(dataValues(b, item, r, c.key).size()));
                lines += itemLines;
            }
            mLinePageControl(lines + (lines > 1 ? 1 : 0));
            bool first = true;
            for (const CmTableItem& item : T.Items) {
                if (isDataItem(item)) {
                    std::vector<std::vector<std::pair<double, double>>> cells;
                    std::size_t most = 1;
                    for (const Placed& c : columns) {
                        cells.push_back(dataValues(b, item, r, c.key));
                        most = std::max(most, cells.back().size());
                    }
                    for (std::size_t k = 0; k < most; ++k) {
                        if (first)
                            line.put(I, rowLabel(b, r));
                        first = false;
                        for (std::size_t j = 0; j < columns.size(); ++j) {
                            if (k < cells[j].size())
                                line.put(columns[j].position,
                                         dataText(cells[j][k], itemDecimals(item), digits));
                            else if (k == 0)
                                line.put(columns[j].position, cellText(kMissingValue, 0));
                        }
                        outer.putOn(line);
                        line.write();
                    }
                    continue;
                }
                if (first)
                    line.put(I, rowLabel(b, r));
                first = false;
                for (const Placed& c : columns)
                    line.put(c.position, itemText(itemValue(b, item, r, c.key), item));
                outer.putOn(line);
                line.write();
            }
            if (lines > 1)
                line.blank();
        }
        if (mGetSevereErrorCount() > 0)
            return false;
        line.blank();
    }
    if (T.bChiSquare != 0) {
        // the count table of the first item, the levels "Missing" left out
        std::vector<std::vector<double>> counts;
        for (INT4 r : b.rowLevels) {
            if (r < 0)
                continue;
            counts.emplace_back();
            for (INT4 c : b.columns)
                if (b.levelOf(c) >= 0)
                    counts.back().push_back(b.n(T.Items.front(), r, c));
        }
        const TableChiSquare chi = mChiSquareTable(counts);
        mLinePageControl(2);
        if (chi.statistic >= 0.0) {
            mLinePutText("Chi-Square = ");
            mLinePutFixed(chi.statistic, 0, 3);
            mLinePutListSeparator();
            mLinePutText(" DF = ");
            mLinePutInteger(chi.df, 0);
            if (chi.below1 == 0) {
                mLinePutListSeparator();
                mLinePutText(" P-Value = ");
                mLinePutFixed(mChiSqUpperTail(chi.df, chi.statistic), 0, 3);
            }
            mLineEnd();
            if (chi.below1 > 0) {
                mLinePutText("* WARNING * ");
                mLinePutInteger(chi.below1, 0);
                mLinePutText(" cells with expected counts less than 1.0");
                mLineEnd();
                mLinePutText("          * Chi-Square approximation probably invalid");
                mLineEnd();
            }
            if (chi.below5 > 0) {
                mLinePutInteger(chi.below5, 0);
                mLinePutText(" cells with expected counts less than 5.0");
                mLineEnd();
            }
            mLineEnd();
        } else {
            mLinePutText(" ***** Cannot compute Chi-Square ");
            mLineEnd();
        }
    }
    return true;
}

void printLegend(TableLine& line) {
    INT4 named = 0;
    for (const CmTableItem& item : T.Items)
        named += item.i4Code != 0 ? 1 : 0;
    mLinePageControl(named + 2);
    line.blank();
    line.put(2, "Cell Contents --");
    line.write();
    // the items' columns by names that tell them apart (8 characters, or more where two would
    // print alike), each ending with its colon before the statistic's name
    std::vector<std::string> names;
    for (const CmTableItem& item : T.Items)
        if (item.i4Code != 0 && item.i4Column != 0)
            names.push_back(variableName(item.i4Column, true));
    const INT4 nameWidth = mDistinctTextWidth(names, 8);
    const INT4 start = std::max(1, 17 - nameWidth);
    INT4 previous = 0;
    for (const CmTableItem& item : T.Items) {
        if (item.i4Code == 0)
            continue;
        if (item.i4Column != 0 && item.i4Column != previous)
            line.put(start, fitField(variableName(item.i4Column, true), nameWidth, true) + ":");
        previous = item.i4Column;
        std::string text = statisticName(item.i4Code);
        if (item.i4Code < 0) {
            text += ' ';
            text += rangeText((-item.i4Code + 1) / 2);
        }
        line.put(std::max(18, start + nameWidth + 1), text);
        line.write();
    }
}

// "(k)" for the k-th proportion note.
std::string noteTag(INT4 note) {
    std::string tag(1, '(');
    tag += std::to_string(note);
    tag += ')';
    return tag;
}

// The proportion notes of a header: one line "(k) Proportion range" for each proportion item
// (a negative code) among `items`, numbered from 1.
void putProportionNotes(TableLine& line, const std::vector<const CmTableItem*>& items) {
    INT4 note = 0;
    for (const CmTableItem* item : items) {
        if (item->i4Code >= 0)
            continue;
        ++note;
        line.put(20, noteTag(note));
        line.put(24, "Proportion");
        line.put(35, rangeText((-item->i4Code + 1) / 2));
        line.write();
    }
}

// The names of the items across a header from `p0`, 9 characters apart; a proportion item names
// its note.
void putStatisticNames(TableLine& line, INT4 p0, const std::vector<const CmTableItem*>& items,
                       INT4 pitch = 9) {
    INT4 note = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        std::string name = statisticName(items[k]->i4Code);
        if (items[k]->i4Code < 0) {
            ++note;
            name = std::string(" See (") + (note <= 9 ? static_cast<char>('0' + note) : '*') + ")";
        }
        line.put(p0 + static_cast<INT4>(k) * pitch, fitField(name, 8, true));
    }
}

// The one-way table: the row variable's levels down the side, the items across.
bool printOneWayTable(const TableBlock& b, TableLine& line, OuterLabels& outer) {
    std::vector<const CmTableItem*> shown;
    for (const CmTableItem& item : T.Items)
        if (item.i4Code != ROW_PERCENT && item.i4Code != EXPECTED && item.i4Code != RESIDUAL)
            shown.push_back(&item);
    INT4 widest = 1;
    for (INT4 r : b.rowLevels)
        widest = std::max(widest, static_cast<INT4>(rowLabel(b, r).size()));
    const INT4 I = outer.texts.empty() ? 1 : 4 * static_cast<INT4>(outer.texts.size()) + 4;
    const bool withData = std::any_of(T.Items.begin(), T.Items.end(), isDataItem);
    const INT4 digits = frequencyDigits(*b.data);
    const INT4 p0 = widest + I + (b.rowVar != nullptr && fillsValueField(b, shown, {kAll}, digits) ? 1 : 0);
    INT4 room = deviceWidth() - p0 + 2;
    if (withData && T.bFreq != 0)
        room -= digits + 3;
    // the items' columns by names that tell them apart (8 characters, or more where two would
    // print alike), the items' fields spaced as wide, their values right-justified under them
    std::vector<std::string> names;
    for (const CmTableItem* item : shown)
        if (item->i4Column != 0)
            names.push_back(variableName(item->i4Column, true));
    const INT4 nameWidth = mDistinctTextWidth(names, 8);
    const INT4 extra = nameWidth - 8;
    const INT4 pitch = 9 + extra;
    const INT4 perLine = room / pitch;
    if (perLine < 1) {
        mReportTableError("PR2", 40);
        return false;
    }
    // sections: at most perLine items; a data item ends its section; a section does not end
    // between two items on one column when that can be avoided
    std::vector<std::vector<const CmTableItem*>> sections;
    std::size_t at = 0;
    while (at < shown.size()) {
        std::size_t end = at;
        while (end < shown.size() && end - at < static_cast<std::size_t>(perLine)) {
            ++end;
            if (isDataItem(*shown[end - 1]))
                break;
        }
        if (end < shown.size() && !isDataItem(*shown[end - 1]) &&
            shown[end]->i4Column == shown[end - 1]->i4Column) {
            std::size_t back = end - 1;
            while (back > at && shown[back - 1]->i4Column == shown[end - 1]->i4Column)
                --back;
            if (back > at)
                end = back;
        }
        sections.emplace_back(shown.begin() + static_cast<std::ptrdiff_t>(at),
                              shown.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    for (const auto& section : sections) {
        mLinePageControl(static_cast<INT4>(4 + b.rowLevels.size()));
        putProportionNotes(line, section);
        for (std::size_t k = 0; k < section.size(); ++k)
            if (section[k]->i4Column != 0)
                line.put(p0 + static_cast<INT4>(k) * pitch,
                         fitField(variableName(section[k]->i4Column, extra > 0), nameWidth, true));
        line.write();
        putStatisticNames(line, p0 + extra, section, pitch);
        outer.putOn(line);
        line.write();
        outer.putOn(line);
        line.blank();
        for (INT4 r : b.rowLevels) {
            INT4 lines = 1;
            for (const CmTableItem* item : section)
                if (isDataItem(*item))
                    lines = std::max(lines, static_cast<INT4>(dataValues(b, *item, r, kAll).size()));
            for (INT4 l = 0; l < lines; ++l) {
                if (l == 0)
                    line.put(I, rowLabel(b, r));
                for (std::size_t k = 0; k < section.size(); ++k) {
                    const CmTableItem& item = *section[k];
                    const INT4 col = p0 + extra + static_cast<INT4>(k) * pitch;
                    if (isDataItem(item)) {
                        const auto values = dataValues(b, item, r, kAll);
                        if (static_cast<std::size_t>(l) < values.size())
                            line.put(col, dataText(values[static_cast<std::size_t>(l)], itemDecimals(item),
                                                   digits));
                        else if (l == 0)
                            line.put(col, cellText(kMissingValue, 0));
                    } else if (l == 0) {
                        line.put(col, itemText(itemValue(b, item, r, kAll), item));
                    }
                }
                outer.putOn(line);
                line.write();
            }
        }
        if (mGetSevereErrorCount() > 0)
            return false;
        line.blank();
    }
    return true;
}

// The statistics by variable: under each row level one line per associated variable.
bool printByVariableTable(const TableBlock& b, TableLine& line, OuterLabels& outer) {
    if (std::any_of(T.Items.begin(), T.Items.end(), isDataItem)) {
        mReportTableError("PR3", 133);
        return false;
    }
    // the groups: the leading run on the first item's column, repeated for every later column
    std::size_t width = 0;
    while (width < T.Items.size() && T.Items[width].i4Column == T.Items.front().i4Column)
        ++width;
    INT4 widest = 1;
    for (INT4 r : b.rowLevels)
        widest = std::max(widest, static_cast<INT4>(rowLabel(b, r).size()));
    const INT4 I = outer.texts.empty() ? 1 : 4 * static_cast<INT4>(outer.texts.size()) + 4;
    // the variables' names down the side tell apart names that agree in 8 characters
    std::vector<std::string> names;
    for (const CmTableItem& item : T.Items)
        if (item.i4Column != 0)
            names.push_back(variableName(item.i4Column, true));
    const INT4 nameWidth = mDistinctTextWidth(names, 8);
    // a name that fills its field stands one blank right of the row labels, not against them
    const bool fills = std::any_of(names.begin(), names.end(), [nameWidth](const std::string& n) {
        return static_cast<INT4>(n.size()) >= nameWidth;
    });
    const INT4 p0 = widest + I + nameWidth + 1 + (fills ? 1 : 0);
    const INT4 perLine = (deviceWidth() - p0 + 2) / 9;
    if (perLine < 1) {
        mReportTableError("PR3", 10);
        return false;
    }
    if (static_cast<INT4>(width) > perLine) {
        mReportTableError("PR3", 131);
        return false;
    }
    auto sameItem = [](const CmTableItem& x, const CmTableItem& y) {
        if (x.i4Code < 0 && y.i4Code < 0)
            return T.PropRanges[static_cast<std::size_t>((-x.i4Code + 1) / 2 - 1)] ==
                   T.PropRanges[static_cast<std::size_t>((-y.i4Code + 1) / 2 - 1)];
        return x.i4Code == y.i4Code;
    };
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < T.Items.size(); at += width) {
        if (at + width > T.Items.size()) {
            mReportTableError("PR3", 132);
            return false;
        }
        for (std::size_t k = 0; k < width; ++k) {
            const CmTableItem& item = T.Items[at + k];
            if (item.i4Column != T.Items[at].i4Column || !sameItem(item, T.Items[k])) {
                mReportTableError("PR3", 132);
                return false;
            }
        }
        starts.push_back(at);
    }
    std::vector<const CmTableItem*> firstRow;
    for (std::size_t k = 0; k < width; ++k)
        firstRow.push_back(&T.Items[k]);
    putProportionNotes(line, firstRow);
    putStatisticNames(line, p0, firstRow);
    outer.putOn(line);
    line.write();
    outer.putOn(line);
    line.blank();
    for (INT4 r : b.rowLevels) {
        mLinePageControl(static_cast<INT4>(starts.size()));
        bool first = true;
        for (std::size_t at : starts) {
            if (first)
                line.put(I, rowLabel(b, r));
            first = false;
            if (T.Items[at].i4Column != 0)
                line.put(p0 - nameWidth - 1,
                         fitField(variableName(T.Items[at].i4Column, nameWidth > 8), nameWidth, true));
            for (std::size_t k = 0; k < width; ++k) {
                const CmTableItem& item = T.Items[at + k];
                line.put(p0 + static_cast<INT4>(k) * 9, itemText(itemValue(b, item, r, kAll), item));
            }
            outer.putOn(line);
            line.write();
        }
    }
    if (mGetSevereErrorCount() > 0)
        return false;
    line.blank();
    return true;
}

// The levels of a variable in a table: its levels, the level "Missing" when shown, then "All"
// when its margin is shown (never for a variable with a single level).
std::vector<INT4> levelsOf(const CmTableClassVar& v, bool margin) {
    std::vector<INT4> levels;
    for (INT4 k = 0; k < static_cast<INT4>(v.labels.size()); ++k)
        levels.push_back(k);
    if (v.bShowMissing != 0 && v.i4MissingRows > 0)
        levels.push_back(kMissingLevel);
    if (margin && levels.size() > 1)
        levels.push_back(kAll);
    return levels;
}

// Steps through every combination of the levels (the last varying fastest); false at the end.
bool nextCombination(std::vector<std::size_t>& at, const std::vector<std::vector<INT4>>& levels) {
    for (std::size_t k = levels.size(); k-- > 0;) {
        if (++at[k] < levels[k].size())
            return true;
        at[k] = 0;
    }
    return false;
}

void runTables(const TableData& data) {
    const INT4 classes = static_cast<INT4>(T.ClassVars.size());
    const INT4 rowIndex = static_cast<INT4>(std::lround(T.dLayoutRows)); // from 1; 0 none
    const bool byVariable = T.dLayoutColumns > 0.4 && T.dLayoutColumns < 0.6;
    const INT4 colCount = byVariable ? 0 : static_cast<INT4>(std::lround(T.dLayoutColumns));
    const CmTableClassVar* rows =
        rowIndex >= 1 ? &T.ClassVars[static_cast<std::size_t>(rowIndex - 1)] : nullptr;
    const CmTableClassVar* outerCol =
        colCount == 2 ? &T.ClassVars[static_cast<std::size_t>(rowIndex)] : nullptr;
    const CmTableClassVar* cols =
        colCount >= 1 ? &T.ClassVars[static_cast<std::size_t>(rowIndex + colCount - 1)] : nullptr;
    const INT4 firstControl = rowIndex + colCount;
    const bool anyAll = std::any_of(T.ClassVars.begin(), T.ClassVars.end(),
                                    [](const CmTableClassVar& v) { return v.bAllFlag != 0; });
    const bool defaults = T.bMargins != 0 && !anyAll;
    std::vector<std::vector<INT4>> controlLevels, outerRowLevels;
    for (INT4 k = firstControl; k < classes; ++k)
        controlLevels.push_back(levelsOf(T.ClassVars[static_cast<std::size_t>(k)],
                                         T.ClassVars[static_cast<std::size_t>(k)].bAllFlag != 0));
    for (INT4 k = 0; k < rowIndex - 1; ++k)
        outerRowLevels.push_back(levelsOf(T.ClassVars[static_cast<std::size_t>(k)],
                                          T.ClassVars[static_cast<std::size_t>(k)].bAllFlag != 0));
    const bool outerRows = !outerRowLevels.empty();
    // the row variable's margin row: replaced by a final block "All" with outer row variables
    const bool rowMargin = rows != nullptr && ((defaults && !outerRows) || rows->bAllFlag != 0);
    const bool nestedAll = defaults && outerRows;
    std::vector<INT4> columnKeys;
    if (cols != nullptr) {
        const bool colMargin = (defaults && outerCol == nullptr) || cols->bAllFlag != 0;
        const std::vector<INT4> levels = levelsOf(*cols, colMargin);
        if (outerCol == nullptr) {
            columnKeys = levels;
        } else {
            std::vector<INT4> groups = levelsOf(*outerCol, false);
            if (groups.size() > 1)
                groups.push_back(kAll);
            for (INT4 g : groups)
                for (INT4 c : levels)
                    columnKeys.push_back(columnKey(g, c));
        }
    } else {
        columnKeys = {kAll};
    }
    TableLine line;
    mLinePageControl(4);
    line.blank(4);
    if (std::any_of(controlLevels.begin(), controlLevels.end(), [](const auto& l) { return l.empty(); }) ||
        std::any_of(outerRowLevels.begin(), outerRowLevels.end(), [](const auto& l) { return l.empty(); }))
        return;
    std::vector<std::size_t> controlAt(controlLevels.size(), 0);
    bool firstTable = true;
    do {
        if (!firstTable)
            line.blank();
        firstTable = false;
        mLinePageControl(static_cast<INT4>(controlLevels.size()) + 1);
        for (std::size_t k = 0; k < controlLevels.size(); ++k) {
            const CmTableClassVar& v = T.ClassVars[static_cast<std::size_t>(firstControl) + k];
            line.put(1, "Control:");
            line.put(10,
                     variableName(v.i4Column, true) + " = " + leftLabel(v, controlLevels[k][controlAt[k]]));
            line.write();
        }
        std::string heading;
        if (rowIndex >= 1) {
            heading = "Rows: ";
            for (INT4 k = 0; k < rowIndex; ++k) {
                heading += variableName(T.ClassVars[static_cast<std::size_t>(k)].i4Column, true);
                if (k + 1 < rowIndex)
                    heading += " / ";
            }
        }
        if (cols != nullptr) {
            heading += rowIndex >= 1 ? "     Columns: " : "Columns: ";
            if (outerCol != nullptr)
                heading += variableName(outerCol->i4Column, true) + " / ";
            heading += variableName(cols->i4Column, true);
        }
        line.put(1, heading);
        line.write();
        line.blank();
        // the rows of this table (all of weight above 0 in a table of no control or outer row
        // variable, listed only when wanted), and of each block of outer row levels
        const bool everyWeightedRow = controlLevels.empty() && !outerRows;
        std::vector<INT4> tableRows;
        if (!everyWeightedRow)
            tableRows.reserve(data.size());
        for (std::size_t row = 0; row < data.size() && !everyWeightedRow; ++row) {
            mBreakPoint();
            if (data.weight(row) <= 0.0)
                continue;
            bool in = true;
            for (std::size_t k = 0; k < controlLevels.size() && in; ++k)
                in = matches(T.ClassVars[static_cast<std::size_t>(firstControl) + k], static_cast<INT4>(row),
                             controlLevels[k][controlAt[k]]);
            if (in)
                tableRows.push_back(static_cast<INT4>(row));
        }
        std::vector<std::size_t> outerAt(outerRowLevels.size(), 0);
        bool finalBlock = false;
        while (true) {
            TableBlock b;
            b.data = &data;
            b.rowVar = rows;
            b.colVar = cols;
            b.outerColVar = outerCol;
            b.columns = columnKeys;
            OuterLabels outer;
            if (outerRows)
                b.allRows = tableRows;
            if (finalBlock) {
                b.rowLevels = {kAll};
                for (std::size_t k = 0; k < outerRowLevels.size(); ++k)
                    outer.texts.push_back(leftLabel(T.ClassVars[k], kAll));
                // rows in the level "Missing" of an outer row variable add nothing to "All"
                std::vector<INT4> kept;
                for (INT4 row : tableRows) {
                    mBreakPoint();
                    bool in = true;
                    for (std::size_t k = 0; k < outerRowLevels.size() && in; ++k)
                        in = matches(T.ClassVars[k], row, kAll);
                    if (in)
                        kept.push_back(row);
                }
                b.baseRows = kept;
            } else if (!outerRows) {
                // one block of all the table's rows
                b.rowLevels = rows != nullptr ? levelsOf(*rows, rowMargin) : std::vector<INT4>{kAll};
                b.everyWeightedRow = everyWeightedRow;
                b.baseRows = std::move(tableRows);
            } else {
                b.rowLevels = rows != nullptr ? levelsOf(*rows, rowMargin) : std::vector<INT4>{kAll};
                for (std::size_t k = 0; k < outerRowLevels.size(); ++k)
                    outer.texts.push_back(leftLabel(T.ClassVars[k], outerRowLevels[k][outerAt[k]]));
                for (INT4 row : tableRows) {
                    mBreakPoint();
                    bool in = true;
                    for (std::size_t k = 0; k < outerRowLevels.size() && in; ++k)
                        in = matches(T.ClassVars[k], row, outerRowLevels[k][outerAt[k]]);
                    if (in)
                        b.baseRows.push_back(row);
                }
            }
            const bool ok = cols != nullptr ? printTwoWayTable(b, line, outer)
                            : byVariable    ? printByVariableTable(b, line, outer)
                                            : printOneWayTable(b, line, outer);
            if (!ok || mGetSevereErrorCount() > 0)
                return;
            if (finalBlock || !outerRows)
                break;
            if (!nextCombination(outerAt, outerRowLevels)) {
                if (!nestedAll)
                    break;
                finalBlock = true;
            }
        }
    } while (nextCombination(controlAt, controlLevels));
    if (cols != nullptr)
        printLegend(line);
}

} // namespace

TableChiSquare mChiSquareTable(const std::vector<std::vector<double>>& counts) {
    TableChiSquare result;
    const std::size_t R = counts.size(), C = R > 0 ? counts.front().size() : 0;
    std::vector<double> rowTotal(R, 0.0), colTotal(C, 0.0);
    double grand = 0.0;
    for (std::size_t i = 0; i < R; ++i)
        for (std::size_t j = 0; j < C; ++j) {
            rowTotal[i] += counts[i][j];
            colTotal[j] += counts[i][j];
            grand += counts[i][j];
        }
    const INT4 nr =
        static_cast<INT4>(std::count_if(rowTotal.begin(), rowTotal.end(), [](double t) { return t > 0; }));
    const INT4 nc =
        static_cast<INT4>(std::count_if(colTotal.begin(), colTotal.end(), [](double t) { return t > 0; }));
    result.df = (nr - 1) * (nc - 1);
    if (result.df < 1)
        return result;
    double chi = 0.0;
    for (std::size_t i = 0; i < R; ++i) {
        if (rowTotal[i] <= 0.0)
            continue;
        for (std::size_t j = 0; j < C; ++j) {
            if (colTotal[j] <= 0.0)
                continue;
            const double e = rowTotal[i] * colTotal[j] / grand;
            if (e < 1.0)
                ++result.below1;
            if (e < 5.0)
                ++result.below5;
            chi += (counts[i][j] - e) * (counts[i][j] - e) / e;
        }
    }
    result.statistic = chi;
    return result;
}

double mTableMedian(double fraction, std::vector<double> values, std::vector<double> weights) {
    if (values.empty())
        return kMissingValue;
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    double W = 0.0;
    for (double w : weights)
        W += w;
    const double target = W * fraction;
    const double r = std::trunc(target + 0.5);
    const bool exact = r - 0.09 <= target && target <= r + 0.09;
    double running = 0.0, previous = kMissingValue;
    for (std::size_t k : order) {
        const double v = values[k], w = weights[k];
        if (v >= kMissingValue || w < 0.09)
            continue;
        const double before = running;
        running += w;
        if (!exact && running >= target)
            return v;
        if (exact && running > target + 0.09)
            return before >= target - 0.09 && previous < kMissingValue ? (v + previous) / 2.0 : v;
        previous = v;
    }
    return previous;
}

INT4 mDecimalsForValues(const std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    double mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= static_cast<double>(n);
    double ss = 0.0;
    for (double v : values)
        ss += (v - mean) * (v - mean);
    const double s = n > 1 ? std::sqrt(ss / static_cast<double>(n - 1)) : 0.0;
    const double largest = *std::max_element(values.begin(), values.end());
    const double smallest = *std::min_element(values.begin(), values.end());
    const double x = s + std::fabs(mean), y = std::max(largest, -smallest);
    static constexpr double kX[] = {0.099995, 0.99995, 9.9995, 99.995, 999.95, 9999.5};
    static constexpr double kY[] = {0.999995, 9.99995, 99.9995, 999.995, 9999.95, 99999.5};
    INT4 d1 = 0, d2 = 0;
    for (INT4 i = 0; i < 6; ++i) {
        if (x < kX[i]) {
            d1 = 6 - i;
            break;
        }
    }
    for (INT4 i = 0; i < 6; ++i) {
        if (y < kY[i]) {
            d2 = 6 - i;
            break;
        }
    }
    return std::min({d1, d2, smallest < 0.0 ? 5 : 6});
}

void mReadTableCommand() {
    T = CmTableCommand{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 1 || count > kMaxClassVars) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        T.failed = true;
        return;
    }
    for (INT4 j = 1; j <= count; ++j) {
        if (mGetArgKind(j) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            T.failed = true;
            return;
        }
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, mGetArgId(j)) < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            T.failed = true;
            return;
        }
    }
    // two numeric columns of the usual factors: their pairs counted in one pass
    ColumnScan pairScans[2];
    bool paired = false;
    if (count == 2) {
        auto cellsOf = [](INT4 column) {
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            return mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0 || offset == 0 || rows <= 0
                       ? std::span<const double>()
                       : std::span<const double>(reinterpret_cast<const double*>(g_CellStore.at(offset + 1)),
                                                 static_cast<std::size_t>(rows));
        };
        const std::span<const double> a = cellsOf(mGetArgId(1)), b = cellsOf(mGetArgId(2));
        paired = !a.empty() && !b.empty() && countPairs(a, b, pairScans);
    }
    for (INT4 j = 1; j <= count; ++j) {
        CmTableClassVar v;
        codeColumn(mGetArgId(j), v, paired ? &pairScans[j - 1] : nullptr);
        T.ClassVars.push_back(std::move(v));
    }
    T.dLayoutColumns = count > 1 ? 1.0 : 0.0;
    if (mGetErrorCount() > 0 || mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] =
        "MEANMEDISUMSMINIMAXISTDEDATANMISMISSSTATPROPCOUNROWPCOLPTOTPPERCCHISNOALALL "
        "FREQTITLLAYOORDEMIN MAX STD STANAVERN   ";
    static constexpr INT4 kCodes[] = {1920, 1920, 1920, 1920, 1920, 1920, 1920, 11920, 11920, 1920,
                                      2941, 0,    0,    0,    0,    0,    116,  0,     11920, 1120,
                                      0,    2315, 1920, 1920, 1920, 1920, 1920, 1920,  11920};
    static_assert(sizeof kWords - 1 == 4 * 29 && sizeof kCodes / sizeof kCodes[0] == 29);
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 29,
        .maxLines = kCrossTabulationMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeTableKeyword,
    });
    if (end == SubcommandEnd::Refused) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        T.failed = true;
    } else if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Stopped) {
        T.failed = true;
    }
    // a refused line's error state does not stop the command
    if (!T.failed && mGetSevereErrorCount() == 0) {
        mClearMessages();
        mSetErrorCount(0);
    }
}

void mRunTableCommand() {
    // TABLE stores nothing: the user's break may stop it anywhere.
    const CmBreakableWork breakable;
    mImportantOutput();
    if (T.failed || mGetErrorCount() > 0)
        return;
    if (T.Items.empty())
        T.Items.push_back(CmTableItem{0, COUNT, 0});
    if (std::all_of(T.Items.begin(), T.Items.end(), [](const CmTableItem& item) {
            return item.i4Code == SORTED_DATA || item.i4Code == DATA || item.i4Code == MEDIAN;
        }))
        T.bMargins = 0;
    T.i4RowCount = mGetRCRowCtByRef(COLUMN_VARIABLE, T.ClassVars.front().i4Column);
    std::vector<INT4> columns;
    for (const CmTableClassVar& v : T.ClassVars)
        columns.push_back(v.i4Column);
    for (const CmTableItem& item : T.Items)
        if (item.i4Column != 0)
            columns.push_back(item.i4Column);
    for (INT4 column : columns) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        if (rows != T.i4RowCount) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
    }
    TableData data;
    // the weights of a FREQ column, else 1 for every row (set as the rows are weighed below)
    data.rows = static_cast<std::size_t>(T.i4RowCount);
    if (T.bFreq != 0) {
        data.weights.assign(static_cast<std::size_t>(T.i4RowCount), 1.0);
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, T.i4FreqColumn) != T.i4RowCount) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
        for (INT4 r = 0; r < T.i4RowCount; ++r) {
            const double f = cellValue(T.i4FreqColumn, r + 1).number;
            if (f < kMissingValue && std::fabs(f - std::round(f)) > 0.1) {
                mQueueMessage(MSG_NON_INTEGER_VALUE, ERROR_MSG);
                return;
            }
            data.weights[static_cast<std::size_t>(r)] = f < kMissingValue && f > 0.0 ? f : 0.0;
        }
    }
    // the levels of each classification variable are its codes 1, 2, ...: the range check
    // refuses more than 10000 distinct values
    bool levelsChecked = true;
    for (std::size_t j = 0; j < T.ClassVars.size(); ++j) {
        const CmTableClassVar& v = T.ClassVars[j];
        std::vector<double> codes(v.labels.size());
        std::iota(codes.begin(), codes.end(), 1.0);
        levelsChecked =
            mReportTableLevelCheck(mCheckTableLevels(codes), v.i4Column, static_cast<INT4>(j + 1)) &&
            levelsChecked;
    }
    if (!levelsChecked)
        return;
    // Every combination of the levels is a cell of the printed table: columns of continuous data
    // crossed (200 rows, four columns: 1.6 x 10^9 cells) would print for hours.
    double cells = 1;
    for (const CmTableClassVar& v : T.ClassVars)
        cells *= static_cast<double>(std::max<std::size_t>(v.labels.size(), 1));
    if (cells > kMostTableCells) {
        char count[64];
        std::snprintf(count, sizeof count, "%.0f", cells);
        mQueueMessageArgsUnique(g_MessageCollector, MSG_TABLE_TOO_MANY_CELLS, MSG_TO_SESSION, ERROR_MSG,
                                {std::string_view(count)});
        return;
    }
    // the rows outside the row mask and the rows in no cell take no part
    const bool everyRow = mCountRowsInMask(T.i4RowCount) == T.i4RowCount;
    double total = 0.0;
    data.wholeWeights = true;
    for (CmTableClassVar& v : T.ClassVars) {
        INT4 missing = 0;
        for (const INT4 code : v.codes)
            missing += code < 0 ? 1 : 0;
        v.i4MissingRows = v.codesPending ? v.i4PendingMissing : missing;
    }
    // Without a FREQ column or rows left out by the mask, every weight is 0 or 1 (no more than
    // 2^31 rows: their total is exact) and none is stored.
    data.unitWeights = T.bFreq == 0 && everyRow;
    if (!data.unitWeights && T.bFreq == 0)
        data.weights.reserve(static_cast<std::size_t>(T.i4RowCount));
    for (INT4 r = 0; r < T.i4RowCount && !data.unitWeights; ++r) {
        mBreakPoint();
        bool in = everyRow || mIsRowInMask(r + 1) != 0;
        for (CmTableClassVar& v : T.ClassVars)
            in = in && placeOf(v, r) != -3;
        if (T.bFreq == 0)
            data.weights.push_back(1.0);
        double& w = data.weights[static_cast<std::size_t>(r)];
        if (!in)
            w = 0.0;
        data.wholeWeights = data.wholeWeights && w == std::floor(w);
        data.largestWeight = std::max(data.largestWeight, w);
        total += w;
    }
    data.wholeWeights = data.wholeWeights && total < 0x1p53;
    chooseItemDecimals();
    mSetTitleOneList(TITLE_TABULATED, columns.data(), static_cast<INT4>(T.ClassVars.size()));
    mEchoPendingCommand();
    runTables(data);
}
