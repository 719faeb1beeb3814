#include "worksheet/variable_data.h"

#include "base/assert.h"
#include "host/sys/cpu.h"
#include "host/vm/vm.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/yield_loop.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

const CmVariableId s_noId;

// The missing test of cells, the same as the end-of-command check's.
bool isMissingCell(double v) {
    return mIsMissingNumber(v);
}

// The missing test of the statistics.
bool skippedByStatistics(double v) {
    return v >= kMissingValue;
}

// std::round (halves away from zero) without the library call for the magnitudes below 2^52
// that the precision search meets: the truncation is exact there, and so is the fraction.
double nearestInteger(double y) {
    if (!(std::fabs(y) < 0x1p52))
        return std::round(y);
    double t = static_cast<double>(static_cast<int64_t>(y));
    const double fraction = y - t;
    if (fraction >= 0.5)
        t += 1.0;
    else if (fraction <= -0.5)
        t -= 1.0;
    return t;
}

#if defined(__x86_64__)
// Kernels with four lanes in one register for processors that have them (see below for what
// they compute). Each lane makes the same comparisons and the same arithmetic in the same order
// as the two-lane code, and what is gathered from the lanes (extremes, whether all cells fit,
// whether any is unusual) does not depend on the order in which the lanes are combined, so the
// results are identical.
bool g_wideAllowed = true;

bool wideVectors() {
    static const bool wide = host::hasWideVectorRegisters();
    return wide && g_wideAllowed;
}

// The extremes of cells 0 .. r-1 folded into lo and hi, for the largest r <= n that is a
// multiple of 8; returns r.
__attribute__((target("avx2"))) INT4 extremesWide(const double* cells, INT4 n, double& lo, double& hi) {
    const __m256d missing = _mm256_set1_pd(kMissingValue);
    const __m256d above = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    const __m256d below = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    // _mm256_min_pd(v, m) is v < m ? v : m, which is std::min(m, v); likewise for the maximum
    __m256d lo0 = _mm256_set1_pd(lo), lo1 = lo0, hi0 = _mm256_set1_pd(hi), hi1 = hi0;
    INT4 r = 0;
    for (; r + 8 <= n; r += 8) {
        const __m256d v0 = _mm256_loadu_pd(cells + r), v1 = _mm256_loadu_pd(cells + r + 4);
        const __m256d skip0 = _mm256_cmp_pd(v0, missing, _CMP_GE_OQ),
                      skip1 = _mm256_cmp_pd(v1, missing, _CMP_GE_OQ);
        lo0 = _mm256_min_pd(_mm256_blendv_pd(v0, above, skip0), lo0);
        hi0 = _mm256_max_pd(_mm256_blendv_pd(v0, below, skip0), hi0);
        lo1 = _mm256_min_pd(_mm256_blendv_pd(v1, above, skip1), lo1);
        hi1 = _mm256_max_pd(_mm256_blendv_pd(v1, below, skip1), hi1);
    }
    double l[8], h[8];
    _mm256_storeu_pd(l, lo0);
    _mm256_storeu_pd(l + 4, lo1);
    _mm256_storeu_pd(h, hi0);
    _mm256_storeu_pd(h + 4, hi1);
    lo = std::min({l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]});
    hi = std::max({h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]});
    return r;
}

// Whether each of cells 0 .. n-1 (n a multiple of 4) is skipped or fits the step, as in
// allFitStep.
__attribute__((target("avx2"))) bool allFitWide(const double* cells, INT4 n, double step, double inverse,
                                                double tolerance, double round, double limit) {
    const __m256d vStep = _mm256_set1_pd(step), vRound = _mm256_set1_pd(round),
                  vLimit = _mm256_set1_pd(limit);
    const __m256d vInverse = _mm256_set1_pd(inverse);
    const __m256d quarter = _mm256_set1_pd(0.25), tol = _mm256_set1_pd(tolerance),
                  relative = _mm256_set1_pd(1E-12);
    const __m256d missing = _mm256_set1_pd(kMissingValue);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m256d ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (INT4 r = 0; r + 4 <= n; r += 4) {
        const __m256d x = _mm256_loadu_pd(cells + r);
        const __m256d y = _mm256_mul_pd(x, vInverse);
        const __m256d k = _mm256_sub_pd(_mm256_add_pd(y, vRound), vRound);
        const __m256d gap = _mm256_and_pd(_mm256_sub_pd(x, _mm256_mul_pd(k, vStep)), magnitude);
        const __m256d allowed = _mm256_max_pd(_mm256_mul_pd(_mm256_and_pd(x, magnitude), relative), tol);
        const __m256d near =
            _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(y, magnitude), vLimit, _CMP_LT_OQ),
                          _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(y, k), magnitude), quarter, _CMP_LT_OQ));
        const __m256d fits = _mm256_and_pd(near, _mm256_cmp_pd(gap, allowed, _CMP_LE_OQ));
        ok = _mm256_and_pd(ok, _mm256_or_pd(_mm256_cmp_pd(x, missing, _CMP_GE_OQ), fits));
    }
    return _mm256_movemask_pd(ok) == 0xF;
}

// Whether any of cells 0 .. r-1 has a magnitude of kBigValue or more, for the largest r <= n
// that is a multiple of 8; r is returned in `done`.
__attribute__((target("avx2"))) bool anyUnusualWide(const double* cells, int64_t n, int64_t& done) {
    const __m256d big = _mm256_set1_pd(kBigValue);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m256d seen0 = _mm256_setzero_pd(), seen1 = seen0;
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        seen0 = _mm256_or_pd(
            seen0, _mm256_cmp_pd(_mm256_and_pd(_mm256_loadu_pd(cells + i), magnitude), big, _CMP_GE_OQ));
        seen1 = _mm256_or_pd(
            seen1, _mm256_cmp_pd(_mm256_and_pd(_mm256_loadu_pd(cells + i + 4), magnitude), big, _CMP_GE_OQ));
    }
    done = i;
    return _mm256_movemask_pd(_mm256_or_pd(seen0, seen1)) != 0;
}
#endif

// The extremes of the n cells from `cells`, values that statistics skip left out: `lo` and `hi`
// come in as the starting extremes and leave as exactly what one pass in row order with std::min
// and std::max gives. Two pairs of extremes are kept side by side without a branch; where they
// meet, only a tie between zeros of both signs could depend on the order of the rows, and an
// extreme of zero is then the column's first zero, as the pass in row order keeps it.
void extremesOf(const double* cells, INT4 n, double& lo, double& hi) {
    const double startLo = lo, startHi = hi;
    INT4 r = 0;
#if defined(__x86_64__)
    if (n >= 8 && wideVectors())
        r = extremesWide(cells, n, lo, hi);
#endif
#if defined(__SSE2__)
    if (r == 0 && n >= 8) {
        const __m128d missing = _mm_set1_pd(kMissingValue);
        const __m128d above = _mm_set1_pd(std::numeric_limits<double>::infinity());
        const __m128d below = _mm_set1_pd(-std::numeric_limits<double>::infinity());
        __m128d lo0 = _mm_set1_pd(lo), lo1 = lo0, hi0 = _mm_set1_pd(hi), hi1 = hi0;
        // _mm_min_pd(v, m) is v < m ? v : m, which is std::min(m, v); likewise for the maximum
        const auto step = [&](__m128d v, __m128d& l, __m128d& h) {
            const __m128d skip = _mm_cmpge_pd(v, missing);
            l = _mm_min_pd(_mm_or_pd(_mm_and_pd(skip, above), _mm_andnot_pd(skip, v)), l);
            h = _mm_max_pd(_mm_or_pd(_mm_and_pd(skip, below), _mm_andnot_pd(skip, v)), h);
        };
        for (; r + 4 <= n; r += 4) {
            step(_mm_loadu_pd(cells + r), lo0, hi0);
            step(_mm_loadu_pd(cells + r + 2), lo1, hi1);
        }
        double l[4], h[4];
        _mm_storeu_pd(l, lo0);
        _mm_storeu_pd(l + 2, lo1);
        _mm_storeu_pd(h, hi0);
        _mm_storeu_pd(h + 2, hi1);
        lo = std::min({l[0], l[1], l[2], l[3]});
        hi = std::max({h[0], h[1], h[2], h[3]});
    }
#endif
    for (; r < n; ++r) {
        const double v = cells[r];
        if (!skippedByStatistics(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if ((lo == 0.0 && startLo != 0.0) || (hi == 0.0 && startHi != 0.0)) {
        const double zero = *std::find(cells, cells + n, 0.0);
        if (lo == 0.0 && startLo != 0.0)
            lo = zero;
        if (hi == 0.0 && startHi != 0.0)
            hi = zero;
    }
}

// Whether each of the n cells from `cells` is skipped by statistics or lies within `allowed` of
// a multiple of `step` as fits() in precisionWithin() decides it, with no branch per cell. The
// quotient is taken as a product with the reciprocal of the step (a division per cell costs more
// than reading the cell), which is within 2^-51 of the true quotient relative to it: below the
// limit 2^48 that is within 1/8, so a product within a quarter of its nearest integer k has the
// true quotient within 3/8 of k, and fits() rounds it to the same k and makes the same gap test.
// The nearest integer is found by adding and taking away 1.5 x 2^52; a product not within a
// quarter, or beyond 2^48, or not a number, answers false, and the caller then takes the cells
// one by one with the exact test. So true is given only where that test passes for every cell.
bool allFitStep(const double* cells, INT4 n, double step, double tolerance) {
    constexpr double kRound = 0x1.8p52, kLimit = 0x1p48;
    const double inverse = 1.0 / step;
    if (!std::isnormal(step) || !std::isnormal(inverse))
        return false; // a reciprocal that has lost digits: the exact test decides
    INT4 r = 0;
    bool all = true;
#if defined(__x86_64__)
    if (n >= 4 && wideVectors()) {
        r = n - n % 4;
        if (!allFitWide(cells, r, step, inverse, tolerance, kRound, kLimit))
            return false;
    }
#endif
#if defined(__SSE2__)
    const __m128d vStep = _mm_set1_pd(step), round = _mm_set1_pd(kRound), limit = _mm_set1_pd(kLimit);
    const __m128d vInverse = _mm_set1_pd(inverse);
    const __m128d quarter = _mm_set1_pd(0.25), tol = _mm_set1_pd(tolerance), relative = _mm_set1_pd(1E-12);
    const __m128d missing = _mm_set1_pd(kMissingValue);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m128d ok = _mm_cmpeq_pd(vStep, vStep);
    for (; r + 2 <= n; r += 2) {
        const __m128d x = _mm_loadu_pd(cells + r);
        const __m128d y = _mm_mul_pd(x, vInverse);
        const __m128d k = _mm_sub_pd(_mm_add_pd(y, round), round);
        const __m128d gap = _mm_and_pd(_mm_sub_pd(x, _mm_mul_pd(k, vStep)), magnitude);
        const __m128d allowed = _mm_max_pd(_mm_mul_pd(_mm_and_pd(x, magnitude), relative), tol);
        const __m128d near = _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(y, magnitude), limit),
                                        _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(y, k), magnitude), quarter));
        ok =
            _mm_and_pd(ok, _mm_or_pd(_mm_cmpge_pd(x, missing), _mm_and_pd(near, _mm_cmple_pd(gap, allowed))));
    }
    all = _mm_movemask_pd(ok) == 3;
#endif
    for (; r < n; ++r) {
        const double x = cells[r];
        const double y = x * inverse;
        const double k = (y + kRound) - kRound;
        const bool fits = std::fabs(y) < kLimit && std::fabs(y - k) < 0.25 &&
                          std::fabs(x - k * step) <= std::max(std::fabs(x) * 1E-12, tolerance);
        all = all && (skippedByStatistics(x) || fits);
    }
    return all;
}

// Runs of cells taken together by the precision search, and the guessing of its step.
constexpr INT4 kPrecisionRun = 256;
constexpr INT4 kNoFittedPlace = std::numeric_limits<INT4>::min();
constexpr INT4 kGuessPlaces = 16; // places below a failed guess tried for one run
constexpr INT4 kGuessBudget = 64; // tries below the guess in the whole column

// The search for the exponent p of the coarsest power of ten 10^p of which every value is a
// whole multiple within 1E-12 relative to the value or 5E-14 times the largest magnitude: it
// starts one place above the leading digit of the largest magnitude and goes down as values
// need it, at most 37 places.
struct PrecisionSearch {
    PrecisionSearch(double min, double max) {
        if (min == kMissingValue)
            return;
        const double largest = std::fabs(min) > std::fabs(max) ? std::fabs(min) : std::fabs(max);
        if (!(largest > 0.0))
            return;
        tolerance = 1E-12 * largest * 0.05;
        first = static_cast<INT4>(std::trunc(std::log10(largest))) + 1;
        p = first;
        step = std::pow(10.0, p);
        stopped = false;
    }
    bool fits(double x) const {
        const double k = nearestInteger(x / step);
        return std::fabs(x - k * step) <= std::max(std::fabs(x) * 1E-12, tolerance);
    }
    void take(double x) {
        while (!stopped) {
            if (fits(x))
                return;
            --p;
            step = std::pow(10.0, p);
            if (p <= first - 37 || !(step > 0.0))
                stopped = true;
        }
    }
    double tolerance = 0.0;
    INT4 first = 0;
    INT4 p = 0; // 0 when there is nothing to search
    double step = 1.0;
    bool stopped = true;
};

// Whether each of the n cells from `cells` (but those the statistics skip) is so large that any
// nearest multiple of `step` lies within its tolerance: half a step, with a bound of the rounding
// of PrecisionSearch::fits, is within max(|x| 1E-12, tolerance). fits would pass each of them,
// so they need not go through it one by one (values of full precision, far above the
// precision's step, as computed results are). A larger tolerance passes whatever a smaller one
// does. Four cells at a time where the processor has the lanes: each lane makes the test of one
// cell with the same arithmetic, so the answer is the same.
#if defined(__x86_64__)
__attribute__((target("avx2"))) bool allFitAnyMultipleWide(const double* cells, INT4 n, double half,
                                                           double tolerance) {
    const __m256d vHalf = _mm256_set1_pd(half), tol = _mm256_set1_pd(tolerance),
                  relative = _mm256_set1_pd(1E-12), rounding = _mm256_set1_pd(0x1p-50),
                  largest = _mm256_set1_pd(std::numeric_limits<double>::max()),
                  missing = _mm256_set1_pd(kMissingValue);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m256d ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (INT4 r = 0; r + 4 <= n; r += 4) {
        const __m256d x = _mm256_loadu_pd(cells + r);
        const __m256d a = _mm256_and_pd(x, magnitude);
        // _mm256_max_pd(v, t) is v > t ? v : t, which is std::max(v, t) for numbers
        const __m256d allowed = _mm256_max_pd(_mm256_mul_pd(a, relative), tol);
        const __m256d within =
            _mm256_cmp_pd(_mm256_add_pd(vHalf, _mm256_mul_pd(a, rounding)), allowed, _CMP_LE_OQ);
        const __m256d fits = _mm256_and_pd(_mm256_cmp_pd(a, largest, _CMP_LE_OQ), within);
        ok = _mm256_and_pd(ok, _mm256_or_pd(_mm256_cmp_pd(x, missing, _CMP_GE_OQ), fits));
    }
    return _mm256_movemask_pd(ok) == 0xF;
}
#endif

bool allFitAnyMultiple(const double* cells, INT4 n, double step, double tolerance) {
    const double half = 0.5 * step * (1.0 + 0x1p-50);
    INT4 r = 0;
#if defined(__x86_64__)
    if (n >= 4 && wideVectors()) {
        r = n - n % 4;
        if (!allFitAnyMultipleWide(cells, r, half, tolerance))
            return false;
    }
#endif
    bool all = true;
    for (; r < n; ++r) {
        const double x = cells[r], a = std::fabs(x);
        all &= skippedByStatistics(x) || (a <= std::numeric_limits<double>::max() &&
                                          half + a * 0x1p-50 <= std::max(a * 1E-12, tolerance));
    }
    return all;
}

// The search over n cells from `cells` whose extremes are min and max, run by run: a run whose
// values all fit the present step is passed without a branch per value; only a run with a value
// that does not fit is gone through one by one. fitted (null: none) holds for each run a place
// p at which all its values are known to fit exactly with a tolerance no larger than the
// search's, or kNoFittedPlace: such a run is passed without being read when the search is at p.
INT4 precisionOfCells(const double* cells, INT4 n, double min, double max, const INT4* fitted) {
    PrecisionSearch search(min, max);
    INT4 run = 0;
    for (INT4 start = 0; start < n && !search.stopped; start += kPrecisionRun, ++run) {
        const INT4 end = std::min(n, start + kPrecisionRun);
        if (fitted != nullptr && fitted[run] == search.p)
            continue;
        if (allFitStep(cells + start, end - start, search.step, search.tolerance) ||
            allFitAnyMultiple(cells + start, end - start, search.step, search.tolerance))
            continue;
        for (INT4 r = start; r < end; ++r)
            if (!skippedByStatistics(cells[r]))
                search.take(cells[r]);
    }
    return search.p;
}

// Whether each of the n cells from `cells` holds the bits of the first, looked over 32 cells at
// a time without a branch per cell (the first that differs ends the look soon after).
bool allSameCell(const double* cells, INT4 n) {
    constexpr INT4 kLook = 32;
    if (n <= 1)
        return true;
    const uint64_t first = std::bit_cast<uint64_t>(cells[0]);
    INT4 r = 1;
    for (; r + kLook <= n; r += kLook) {
        uint64_t differ = 0;
        for (INT4 i = 0; i < kLook; ++i)
            differ |= std::bit_cast<uint64_t>(cells[r + i]) ^ first;
        if (differ != 0)
            return false;
    }
    uint64_t differ = 0;
    for (; r < n; ++r)
        differ |= std::bit_cast<uint64_t>(cells[r]) ^ first;
    return differ == 0;
}

// The one pass of mGetMinMaxPrecision over a column's block, run by run in row order: the
// extremes, and each run tried, while it is at hand, against the step the precision search is
// likely to reach (guessed from the extremes so far, with their smaller tolerance); finish()
// then passes over only the runs that did not fit the step the search actually reached. Reading
// a large column from memory twice costs more than the arithmetic of both passes. The block may
// be given in pieces, each while it is still in the cache, as long as every piece but the last
// is whole runs: the result is the same as of one piece.
class BlockScan {
public:
    explicit BlockScan(INT4 held)
        : fitted_(static_cast<size_t>((held + kPrecisionRun - 1) / kPrecisionRun), kNoFittedPlace) {}

    // The `count` cells at `cells`, which are cells first.. of the block (first a whole number
    // of runs).
    void take(const double* cells, INT4 first, INT4 count) {
        for (INT4 start = 0; start < count; start += kPrecisionRun)
            takeRun(cells + start, (first + start) / kPrecisionRun, std::min(count - start, kPrecisionRun));
    }

    // The extremes and the precision of the whole block of `held` cells at `block`.
    void finish(const double* block, INT4 held, double& min, double& max, INT4& precision) const {
        min = min_;
        max = max_;
        if (min == kBigValue)
            min = max = kMissingValue;
        precision = precisionOfCells(block, held, min, max, fitted_.data());
    }

private:
    void takeRun(const double* cells, INT4 run, INT4 count) {
        // A run of one value, bit for bit (a column of a few codes, a filled column), is taken as
        // that one cell: a pass in row order over copies of a value ends where one over the value
        // does, and whether the run fits a step is the test of each of its cells.
        if (allSameCell(cells, count))
            count = std::min<INT4>(count, 1);
        extremesOf(cells, count, min_, max_);
        if (min_ == kBigValue)
            return;
        const double largest = std::fabs(min_) > std::fabs(max_) ? std::fabs(min_) : std::fabs(max_);
        if (!(largest > 0.0) || !std::isfinite(largest))
            return;
        const double tolerance = 1E-12 * largest * 0.05;
        if (guess_ == kNoFittedPlace)
            guess_ = static_cast<INT4>(std::trunc(std::log10(largest))) + 1;
        if (runFits(cells, count, std::pow(10.0, guess_), tolerance)) {
            fitted_[static_cast<size_t>(run)] = guess_;
            return;
        }
        for (INT4 p = guess_ - 1; p > guess_ - kGuessPlaces && budget_ > 0; --p, --budget_) {
            if (runFits(cells, count, std::pow(10.0, p), tolerance)) {
                fitted_[static_cast<size_t>(run)] = guess_ = p;
                break;
            }
        }
    }

    // Whether every value of the run fits the step, by either test precisionOfCells passes a run
    // by: values on a grid no finer than the step (allFitStep) or far above it (allFitAnyMultiple,
    // as values of full precision are). The test that passed the last time is tried first.
    bool runFits(const double* cells, INT4 count, double step, double tolerance) {
        const auto onGrid = [&] { return allFitStep(cells, count, step, tolerance); };
        const auto farAbove = [&] { return allFitAnyMultiple(cells, count, step, tolerance); };
        if (farAboveFirst_ ? farAbove() : onGrid())
            return true;
        if (!(farAboveFirst_ ? onGrid() : farAbove()))
            return false;
        farAboveFirst_ = !farAboveFirst_;
        return true;
    }

    std::vector<INT4> fitted_;
    bool farAboveFirst_ = false;
    double min_ = kBigValue;
    double max_ = kEmptyMarker;
    INT4 guess_ = kNoFittedPlace;
    INT4 budget_ = kGuessBudget;
};

// Whether any of the n cells from `cells` has a magnitude of kBigValue or more (a missing value
// or one too large for data), two cells at a time without a branch per cell.
bool anyUnusual(const double* cells, int64_t n) {
    int64_t i = 0;
    bool any = false;
#if defined(__x86_64__)
    if (n >= 8 && wideVectors() && anyUnusualWide(cells, n, i))
        return true;
#endif
#if defined(__SSE2__)
    const __m128d big = _mm_set1_pd(kBigValue);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m128d seen0 = _mm_setzero_pd(), seen1 = seen0;
    for (; i + 4 <= n; i += 4) {
        seen0 = _mm_or_pd(seen0, _mm_cmpge_pd(_mm_and_pd(_mm_loadu_pd(cells + i), magnitude), big));
        seen1 = _mm_or_pd(seen1, _mm_cmpge_pd(_mm_and_pd(_mm_loadu_pd(cells + i + 2), magnitude), big));
    }
    any = _mm_movemask_pd(_mm_or_pd(seen0, seen1)) != 0;
#endif
    for (; i < n; ++i)
        any = any || std::fabs(cells[i]) >= kBigValue;
    return any;
}

// How many of the n cells from `cells` are missing (isMissingCell), without a branch per cell.
int64_t countMissingCells(const double* cells, int64_t n) {
    int64_t missing = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double v = cells[i];
        missing += static_cast<int64_t>((v == kMissingValue) | (std::fabs(v) >= kBigValue));
    }
    return missing;
}

// The missing values among cells written to the store, counted piece by piece in blocks, a
// block with no unusual value taken without a branch per value. A value too large for data
// leaves the count unknown: the end of the command converts it and says so.
struct UnusualTally {
    INT4 missing = 0;
    bool tooLarge = false;
    void take(const double* cells, int64_t n) {
        constexpr int64_t kChunk = 4096;
        for (int64_t first = 0; first < n; first += kChunk) {
            const int64_t count = std::min(kChunk, n - first);
            if (!anyUnusual(cells + first, count))
                continue;
            for (int64_t i = first; i < first + count; ++i) {
                tooLarge = tooLarge || mIsTooLargeForData(cells[i]);
                missing += mIsMissingNumber(cells[i]) ? 1 : 0;
            }
        }
    }
};

// Cells a reader writes at a time: small enough to be still in the cache when they are looked
// over, a whole number of the precision search's runs.
constexpr INT4 kFillPiece = 32768;
static_assert(kFillPiece % kPrecisionRun == 0);

// Changes whenever the extremes of columns found while they were read may no longer hold.
uint64_t g_knownExtremesEpoch = 1;

bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Text cells hold at most 80 characters.
CmString cutToCell(const CmString& text) {
    return text.GetLength() > kMaxTextWidth ? text.Left(kMaxTextWidth) : text;
}

INT4 dataCellsPerRow(INT4 width) {
    return (width + 7) / 8;
}

void reportDataWorksheetFull() {
    mMessageBox(MSG_WORKSHEET_FULL, nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
}

// rows × cols as a cell count, or -1 when negative or beyond a 32-bit count.
int64_t cellCount(INT4 rows, INT4 cols) {
    const int64_t n = int64_t{rows} * cols;
    return rows < 0 || cols < 0 || n > std::numeric_limits<INT4>::max() ? -1 : n;
}

// Reserves room for `need` elements, growing geometrically.
template <class V> void reserveFor(V& vector, size_t need) {
    if (vector.capacity() < need)
        vector.reserve(std::max(need, vector.capacity() * 2));
}

} // namespace

CmVariableData::CmVariableData() : pcmVarId(&s_noId) {}

CmVariableData::~CmVariableData() = default;

void CmVariableData::mSetVarId(const CmVariableId* id) {
    pcmVarId = id != nullptr ? id : &s_noId;
}

INT4 CmVariableData::kind() const {
    return pcmVarId->mGeteVariable();
}

INT4 CmVariableData::number() const {
    return pcmVarId->mGetNumber();
}

bool CmVariableData::isConstant() const {
    return kind() == CONSTANT_VARIABLE;
}

bool CmVariableData::mOwnsBuffers() const {
    // A constant keeps its value in its own buffers whatever worksheet is current (the first
    // test, as constants are read and written at every turn of a macro's loop).
    if (isConstant())
        return true;
    if (mCIsTempCurrentWorksheet())
        return true;
    const CmWorksheet* current = g_pCurrentWorksheet;
    // Without a current worksheet no variable has cells in the store.
    if (current == nullptr || current->mGetOwner() != pcmVarId->mGetOwner())
        return true;
    if (mGetWorkBook().mIsDataDeferred(current))
        return true;
    return !pcmVarId->mGetAttached();
}

bool CmVariableData::writesStoreSide() const {
    return !mCIsTempCurrentWorksheet() && !isConstant() && pcmVarId->mGetAttached();
}

// ---- counts ----

INT4 CmVariableData::mGeteDataType() const {
    if (mOwnsBuffers())
        return eDataType;
    return i4StoreTextWidth <= 0 ? NUMERIC_DATA : TEXT_DATA;
}

void CmVariableData::mGetCounts(INT4& cells, INT4& cols, INT4& width, INT4& missing) const {
    const bool owns = mOwnsBuffers();
    cells = owns ? i4CellCt : i4StoreCellCt;
    cols = owns ? i4ColCt : i4StoreColCt;
    width = owns ? i4TextWidth : i4StoreTextWidth;
    missing = owns ? i4MissingCt : i4StoreMissingCt;
}

INT4 CmVariableData::mGetSize() const {
    return mOwnsBuffers() ? i4CellCt : i4StoreCellCt;
}

INT4 CmVariableData::mGetColCt() const {
    return mOwnsBuffers() ? i4ColCt : i4StoreColCt;
}

INT4 CmVariableData::mGetTextWidth() const {
    return mOwnsBuffers() ? i4TextWidth : i4StoreTextWidth;
}

INT4 CmVariableData::mGetRowCt() const {
    return mOwnsBuffers() ? ownRowCt() : storeRowCt();
}

INT4 CmVariableData::ownRowCt() const {
    return i4ColCt == 0 ? 0 : i4CellCt / i4ColCt;
}

INT4 CmVariableData::storeRowCt() const {
    if (i4StoreColCt == 0)
        return 0;
    if (kind() == COLUMN_VARIABLE)
        return i4StoreTextWidth < 1 ? i4StoreCellCt : i4StoreCellCt / dataCellsPerRow(i4StoreTextWidth);
    return i4StoreCellCt / i4StoreColCt;
}

void CmVariableData::mSetCellCt(INT4 cells) {
    if (writesStoreSide()) {
        i4StoreCellCt = cells;
        if (cells == 0)
            bHasData = false;
    } else {
        i4CellCt = cells;
    }
    if (CmWorksheet* worksheet = mFindWorksheet(pcmVarId->mGetOwner())) {
        if (mOwnsBuffers())
            worksheet->mNoteLength(mGetRowCt(), *pcmVarId);
        else
            worksheet->mNoteStoreLength(mGetRowCt(), *pcmVarId);
    }
}

void CmVariableData::mSetColCt(INT4 cols) {
    (writesStoreSide() ? i4StoreColCt : i4ColCt) = cols;
}

void CmVariableData::mSetMissingCt(INT4 missing) {
    (writesStoreSide() ? i4StoreMissingCt : i4MissingCt) = missing;
}

void CmVariableData::mSetTextWidth(INT4 width) {
    if (isConstant()) {
        i4TextWidth = i4StoreTextWidth = width;
        return;
    }
    (writesStoreSide() ? i4StoreTextWidth : i4TextWidth) = width;
}

void CmVariableData::mSetOffset(INT4 offset) {
    i4StoreOffset = offset;
    eDataType = offset == 0 ? NO_DATA : (i4StoreTextWidth <= 0 ? NUMERIC_DATA : TEXT_DATA);
}

INT4 CmVariableData::mGetStorageBytes() const {
    const int64_t cells = mGetSize();
    const int64_t bytes =
        (mGeteDataType() == TEXT_DATA ? cells * std::max<INT4>(mGetTextWidth(), 8) : cells * 8) + 500;
    return static_cast<INT4>(std::min<int64_t>(bytes, std::numeric_limits<INT4>::max()));
}

// ---- reading ----

int64_t CmVariableData::ownIndex(INT4 row, INT4 col) const {
    if (i4ColCt <= 0)
        return -1;
    const INT4 rows = i4CellCt / i4ColCt;
    if (row < 1 || row > rows || col < 1 || col > i4ColCt)
        return -1;
    return int64_t{rows} * (col - 1) + row - 1;
}

INT4 CmVariableData::storeCell(INT4 row, INT4 col) const {
    const INT4 rows = storeRowCt();
    if (i4StoreOffset == 0 || row < 1 || row > rows || col < 1 || col > std::max(i4StoreColCt, 1))
        return 0;
    return i4StoreOffset + row + (col - 1) * rows;
}

double CmVariableData::mGetNumeric(INT4 row, INT4 col) const {
    return numericCell(mOwnsBuffers(), row, col);
}

double CmVariableData::numericCell(bool owns, INT4 row, INT4 col) const {
    if (owns) {
        const int64_t i = eDataType == NUMERIC_DATA ? ownIndex(row, col) : -1;
        return i >= 0 && static_cast<size_t>(i) < vdNumeric.size() ? vdNumeric[static_cast<size_t>(i)]
                                                                   : kMissingValue;
    }
    if (i4StoreTextWidth > 0)
        return kMissingValue;
    const INT4 cell = storeCell(row, col);
    return cell != 0 ? g_CellStore.real(cell) : kMissingValue;
}

INT4 CmVariableData::mGetTextString(INT4 row, INT4 col, CmString& text) const {
    text.Empty();
    if (mOwnsBuffers()) {
        const int64_t i = eDataType == TEXT_DATA ? ownIndex(row, col) : -1;
        if (i >= 0 && static_cast<size_t>(i) < vsText.size())
            text = vsText[static_cast<size_t>(i)];
        return text.GetLength();
    }
    if (i4StoreTextWidth <= 0 || g_VariableStoreCalls.mGetAlphaCell == nullptr)
        return 0;
    std::string cell;
    const INT4 length = g_VariableStoreCalls.mGetAlphaCell(number(), row, cell);
    text = cell;
    return length;
}

INT4 CmVariableData::mGetText(INT4 row, INT4 col, char* buffer, INT4 size) const {
    CmString text;
    mGetTextString(row, col, text);
    if (buffer == nullptr || size < 1)
        return text.GetLength();
    const INT4 n = std::min(text.GetLength(), size - 1);
    std::copy_n(text.c_str(), n, buffer);
    buffer[n] = '\0';
    return text.GetLength();
}

bool CmVariableData::mIsMissing(INT4 row, INT4 col) const {
    // whether the variable owns its buffers is asked once: the question is the costly part of
    // reading one cell
    const bool owns = mOwnsBuffers();
    const INT4 type = owns ? eDataType : i4StoreTextWidth <= 0 ? NUMERIC_DATA : TEXT_DATA;
    if (type == NO_DATA)
        return true;
    if (owns) {
        if (!(row >= 1 && row <= ownRowCt()))
            return mAssert("i4Row>=1 && i4Row<=mGetRowCt()", __FILE__, __LINE__), true;
        if (!(col >= 1 && col <= i4ColCt))
            return mAssert("i4Col>=1 && i4Col<=mGetColCt()", __FILE__, __LINE__), true;
    }
    if (type == TEXT_DATA) {
        CmString text;
        const INT4 length = mGetTextString(row, col, text);
        return owns ? isBlank(text.str()) : length < 1;
    }
    return isMissingCell(numericCell(owns, row, col));
}

void CmVariableData::mCopyNumericValues(INT4 col, INT4& count, std::vector<double>& values) const {
    values.clear();
    count = 0;
    if (mGeteDataType() != NUMERIC_DATA)
        return;
    const INT4 rows = mGetRowCt();
    values.reserve(static_cast<size_t>(std::max(rows, 0)));
    for (INT4 r = 1; r <= rows; ++r)
        values.push_back(mGetNumeric(r, col));
    count = rows;
}

void CmVariableData::mCopyNumericValuesOfRows(INT4 col, const std::vector<INT4>& rows, INT4& count,
                                              std::vector<double>& values) const {
    values.clear();
    for (INT4 r : rows)
        values.push_back(mGetNumeric(r, col));
    count = static_cast<INT4>(values.size());
}

INT4 CmVariableData::mCopyTextValues(INT4 col, INT4& count, std::vector<CmString>& values) const {
    std::vector<INT4> rows(static_cast<size_t>(std::max(mGetRowCt(), 0)));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<INT4>(i) + 1;
    return mCopyTextValuesOfRows(col, rows, count, values);
}

INT4 CmVariableData::mCopyTextValuesOfRows(INT4 col, const std::vector<INT4>& rows, INT4& count,
                                           std::vector<CmString>& values) const {
    values.clear();
    INT4 longest = 0;
    for (INT4 r : rows) {
        CmString text;
        mGetTextString(r, col, text);
        longest = std::max(longest, text.GetLength());
        values.push_back(std::move(text));
    }
    count = static_cast<INT4>(values.size());
    return longest;
}

const NumericCells* CmVariableData::mGetNumericBuffer(INT4& rows, INT4& cols) {
    rows = cols = 0;
    if (!mOwnsBuffers() && !mMoveOutOfStore(kind(), number())) {
        vdNumeric = {};
        return nullptr;
    }
    if (eDataType != NUMERIC_DATA || i4CellCt == 0 || i4ColCt == 0)
        return nullptr;
    rows = i4CellCt / i4ColCt;
    cols = i4ColCt;
    return &vdNumeric;
}

const std::vector<CmString>* CmVariableData::mGetTextBuffer(INT4& width, INT4& rows, INT4& cols) {
    width = rows = cols = 0;
    if (!mOwnsBuffers() && !mMoveOutOfStore(kind(), number())) {
        vsText = {};
        return nullptr;
    }
    if (eDataType != TEXT_DATA || i4CellCt == 0 || i4ColCt == 0)
        return nullptr;
    width = i4TextWidth;
    rows = i4CellCt / i4ColCt;
    cols = i4ColCt;
    return &vsText;
}

const double* CmVariableData::mGetNumericPointer(INT4& count) const {
    count = 0;
    if (mGeteDataType() != NUMERIC_DATA)
        return nullptr;
    const INT4 n = mGetRowCt() * mGetColCt();
    if (n <= 0)
        return nullptr;
    if (mOwnsBuffers()) {
        if (vdNumeric.size() < static_cast<size_t>(n))
            return nullptr;
        count = n;
        return vdNumeric.data();
    }
    if (i4StoreOffset == 0)
        return nullptr;
    count = n;
    return reinterpret_cast<const double*>(g_CellStore.at(i4StoreOffset + 1));
}

const double* CmVariableData::mGetColumnCells(INT4 col, INT4& held) const {
    held = 0;
    if (mGeteDataType() != NUMERIC_DATA)
        return nullptr;
    if (mOwnsBuffers()) {
        if (i4ColCt <= 0 || col < 1 || col > i4ColCt)
            return nullptr;
        const int64_t rows = i4CellCt / i4ColCt;
        const int64_t first = rows * (col - 1);
        const int64_t available = static_cast<int64_t>(vdNumeric.size()) - first;
        if (rows <= 0 || available <= 0)
            return nullptr;
        held = static_cast<INT4>(std::min(rows, available));
        return vdNumeric.data() + first;
    }
    const INT4 rows = mGetRowCt();
    if (i4StoreTextWidth > 0 || i4StoreOffset == 0 || rows <= 0 || col < 1 || col > std::max(i4StoreColCt, 1))
        return nullptr;
    held = rows;
    return reinterpret_cast<const double*>(g_CellStore.at(i4StoreOffset + 1 + (col - 1) * rows));
}

static const CmRowSet* activeRowSet(const CmVariableId& id, bool useRowSet) {
    if (!useRowSet)
        return nullptr;
    const CmWorksheet* worksheet = mFindWorksheet(id.mGetOwner());
    return worksheet != nullptr && worksheet->mGetRowSet().mGetLength() > 0 ? &worksheet->mGetRowSet()
                                                                            : nullptr;
}

INT4 CmVariableData::mGetMissingCt(bool useRowSet) const {
    const CmRowSet* rowSet = activeRowSet(*pcmVarId, useRowSet);
    if (rowSet == nullptr)
        return mOwnsBuffers() ? i4MissingCt : i4StoreMissingCt;
    const INT4 limit = std::min(mGetRowCt(), rowSet->mGetLength());
    const INT4 cols = mGetColCt();
    INT4 missing = 0;
    for (INT4 r = 1; r <= limit; ++r) {
        if (!rowSet->mGetBits(r - 1))
            continue;
        for (INT4 c = 1; c <= cols; ++c)
            missing += mIsMissing(r, c) ? 1 : 0;
    }
    return missing;
}

void CmVariableData::mCountMissing(INT4& present, INT4& missing, bool useRowSet) const {
    present = missing = 0;
    if (mGeteDataType() == NO_DATA)
        return;
    const CmRowSet* rowSet = activeRowSet(*pcmVarId, useRowSet);
    const INT4 rows = mGetRowCt();
    const INT4 cols = mGetColCt();
    if (rowSet == nullptr && mGeteDataType() == NUMERIC_DATA && rows > 0 && cols > 0) {
        // Numbers without a row set: one pass over where the cells are (a cell that is not held
        // reads as missing), instead of resolving the owner of every cell on its own.
        const int64_t cells = int64_t{rows} * cols;
        int64_t held = 0;
        int64_t heldMissing = 0;
        const bool owns = mOwnsBuffers();
        if (owns && !(i4ColCt == cols && i4CellCt / i4ColCt == rows)) {
            countMissingCellByCell(present, missing, nullptr);
            return;
        }
        if (owns) {
            held = std::min<int64_t>(cells, static_cast<int64_t>(vdNumeric.size()));
            heldMissing = countMissingCells(vdNumeric.data(), held);
        } else if (i4StoreTextWidth <= 0 && i4StoreOffset != 0 && cols <= std::max(i4StoreColCt, 1)) {
            held = cells;
            heldMissing =
                countMissingCells(reinterpret_cast<const double*>(g_CellStore.at(i4StoreOffset + 1)), held);
        }
        missing = static_cast<INT4>(heldMissing + (cells - held));
        present = static_cast<INT4>(held - heldMissing);
        return;
    }
    countMissingCellByCell(present, missing, rowSet);
}

bool CmVariableData::mHasPresentCell(bool useRowSet) const {
    if (mGeteDataType() == NO_DATA)
        return false;
    const CmRowSet* rowSet = activeRowSet(*pcmVarId, useRowSet);
    const INT4 rows = mGetRowCt();
    const INT4 cols = mGetColCt();
    if (rowSet == nullptr && mGeteDataType() == NUMERIC_DATA && cols == 1) {
        INT4 held = 0;
        if (const double* cells = mGetColumnCells(1, held); cells != nullptr) {
            // rows past the held ones read as missing
            const INT4 n = std::min(held, rows);
            return std::find_if(cells, cells + n, [](double v) { return !isMissingCell(v); }) != cells + n;
        }
    }
    for (INT4 r = 1; r <= rows; ++r) {
        if (rowSet != nullptr && !rowSet->mIncludes(r))
            continue;
        for (INT4 c = 1; c <= cols; ++c)
            if (!mIsMissing(r, c))
                return true;
    }
    return false;
}

void CmVariableData::countMissingCellByCell(INT4& present, INT4& missing, const CmRowSet* rowSet) const {
    present = missing = 0;
    const INT4 rows = mGetRowCt();
    const INT4 cols = mGetColCt();
    for (INT4 r = 1; r <= rows; ++r) {
        if (rowSet != nullptr && !rowSet->mIncludes(r))
            continue;
        for (INT4 c = 1; c <= cols; ++c)
            (mIsMissing(r, c) ? missing : present) += 1;
    }
}

bool CmVariableData::mIsEmpty() const {
    if (isConstant()) {
        if (mGetTextWidth() >= 1)
            return false;
        return i4CellCt == 0 ||
               (eDataType == NUMERIC_DATA && !vdNumeric.empty() && vdNumeric[0] == kEmptyMarker);
    }
    if (mOwnsBuffers())
        return i4CellCt == 0;
    return i4StoreCellCt == 0 || i4StoreOffset == 0;
}

void CmVariableData::mGetCompleteRows(std::vector<INT4>& rows, bool useRowSet) const {
    rows.clear();
    const CmRowSet* rowSet = activeRowSet(*pcmVarId, useRowSet);
    const INT4 limit = rowSet != nullptr ? std::min(mGetRowCt(), rowSet->mGetLength()) : mGetRowCt();
    const INT4 cols = mGetColCt();
    for (INT4 r = 1; r <= limit; ++r) {
        if (rowSet != nullptr && !rowSet->mGetBits(r - 1))
            continue;
        bool complete = true;
        for (INT4 c = 1; c <= cols && complete; ++c)
            complete = !mIsMissing(r, c);
        if (complete)
            rows.push_back(r);
    }
}

// ---- writing ----

void CmVariableData::noteWorksheetChanged() const {
    if (g_pCurrentWorksheet == nullptr)
        return;
    if (CmWorksheet* worksheet = mFindWorksheet(pcmVarId->mGetOwner()))
        worksheet->mSetChanged(true);
}

// After an own-buffer write: the variable differs from the store, and an attached column tells
// its worksheet (which marks the variable changed and tells the DDE links).
void CmVariableData::noteOwnDataChanged(bool notify) {
    bModified = true;
    forgetKnownExtremes();
    if (!pcmVarId->mGetAttached())
        return;
    CmWorksheet* worksheet = mFindWorksheet(pcmVarId->mGetOwner());
    if (worksheet == nullptr)
        return;
    worksheet->mSetStoreReload(true);
    if (notify && kind() == COLUMN_VARIABLE)
        worksheet->mNoteColumnDataChanged(number());
}

bool CmVariableData::mAllocateOwn(INT4 type, INT4 rows, INT4 cols, bool fillMissing) {
    const int64_t need = cellCount(rows, cols);
    if (need < 0)
        return mAssert("i4Rows >= 0 && i4Cols >= 0", __FILE__, __LINE__);
    if (type != eDataType && eDataType != NO_DATA) {
        // The cells change their type: the old cells read as missing in the new one.
        vdNumeric = {};
        vsText = {};
        if (type == NUMERIC_DATA)
            i4TextWidth = 0;
    }
    eDataType = type;
    i4ColCt = cols;
    const size_t cells = static_cast<size_t>(std::max<int64_t>(i4CellCt, need));
    try {
        if (type == NUMERIC_DATA) {
            reserveFor(vdNumeric, cells);
            if (fillMissing) {
                vdNumeric.resize(cells, kMissingValue);
            } else {
                // the caller writes the first `need` cells; those past them read as missing
                const size_t kept = std::max(vdNumeric.size(), static_cast<size_t>(need));
                vdNumeric.resize(cells);
                std::fill(vdNumeric.begin() + static_cast<std::ptrdiff_t>(std::min(kept, cells)),
                          vdNumeric.end(), kMissingValue);
            }
        } else if (type == TEXT_DATA) {
            reserveFor(vsText, cells);
            vsText.resize(cells);
        }
    } catch (const std::bad_alloc&) {
        vdNumeric = {};
        vsText = {};
        i4CellCt = 0;
        return false;
    }
    i4CellCt = static_cast<INT4>(cells);
    return true;
}

bool CmVariableData::mSetNumeric(INT4 row, INT4 col, double value, bool notify) {
    if (mOwnsBuffers()) {
        if (kind() == MATRIX_VARIABLE) {
            if (eDataType != NUMERIC_DATA || ownIndex(row, col) < 0)
                return mAssert("i4Row <= mGetRowCt() && i4Col <= mGetColCt()", __FILE__, __LINE__);
        } else if (row < 1 || col < 1 || !mAllocateOwn(NUMERIC_DATA, row, col)) {
            return false;
        }
        vdNumeric[static_cast<size_t>(ownIndex(row, col))] = value;
        noteOwnDataChanged(notify);
    } else {
        const bool stored = kind() == MATRIX_VARIABLE
                                ? g_VariableStoreCalls.mSetNumericMatrixCell != nullptr &&
                                      g_VariableStoreCalls.mSetNumericMatrixCell(number(), row, col, value)
                                : g_VariableStoreCalls.mSetNumericCell != nullptr &&
                                      g_VariableStoreCalls.mSetNumericCell(number(), row, value);
        if (!stored)
            return false;
        mMarkVariableChanged(*pcmVarId);
        forgetKnownExtremes();
        i4StoreMissingCt = -1;
    }
    i4MissingCt = -1;
    if (isConstant())
        bHasData = true;
    noteWorksheetChanged();
    return true;
}

bool CmVariableData::mSetText(INT4 row, INT4 col, const CmString& given, bool notify) {
    const CmString text = cutToCell(given);
    const INT4 width = std::max(text.GetLength(), 1);
    if (mOwnsBuffers()) {
        if (kind() == MATRIX_VARIABLE) {
            if (eDataType != TEXT_DATA || ownIndex(row, col) < 0)
                return mAssert("i4Row <= mGetRowCt() && i4Col <= mGetColCt()", __FILE__, __LINE__);
        } else if (row < 1 || col < 1 || !mAllocateOwn(TEXT_DATA, row, col)) {
            return false;
        }
        vsText[static_cast<size_t>(ownIndex(row, col))] = text;
        i4TextWidth = std::max(i4TextWidth, width);
        if (isConstant())
            i4StoreTextWidth = i4TextWidth;
        noteOwnDataChanged(notify);
    } else {
        const std::string stored = text.IsEmpty() ? std::string(" ") : text.str();
        if (g_VariableStoreCalls.mSetAlphaCell == nullptr ||
            !g_VariableStoreCalls.mSetAlphaCell(number(), row, stored))
            return false;
        i4StoreTextWidth = std::max(i4StoreTextWidth, width);
        mMarkVariableChanged(*pcmVarId);
        forgetKnownExtremes();
        i4StoreMissingCt = -1;
    }
    i4MissingCt = -1;
    if (isConstant())
        bHasData = true;
    noteWorksheetChanged();
    return true;
}

bool CmVariableData::mSetTextFromChars(INT4 row, INT4 col, const char* text, bool notify) {
    return mSetText(row, col, CmString(text), notify);
}

bool CmVariableData::mSetNumericVector(INT4 rows, INT4 cols, const std::vector<double>& values, bool notify) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || values.size() < static_cast<size_t>(n))
        return mAssert("vValues.size() >= i4Rows * i4Cols", __FILE__, __LINE__);
    return mSetNumericValues(rows, cols, values.data(), notify);
}

void CmVariableData::noteValuesSet(bool notify) {
    forgetKnownExtremes();
    if (notify && pcmVarId->mGetAttached() && kind() == COLUMN_VARIABLE) {
        if (CmWorksheet* worksheet = mFindWorksheet(pcmVarId->mGetOwner()))
            worksheet->mNoteColumnDataChanged(number());
    }
    i4MissingCt = -1;
    bHasData = true;
    noteWorksheetChanged();
}

std::byte* CmVariableData::storeRoomFor(INT4 rows, INT4 cols, int64_t n) {
    const bool allocated = kind() == MATRIX_VARIABLE
                               ? g_VariableStoreCalls.mAllocateMatrix != nullptr &&
                                     g_VariableStoreCalls.mAllocateMatrix(number(), rows, cols)
                               : g_VariableStoreCalls.mAllocateColumn != nullptr &&
                                     g_VariableStoreCalls.mAllocateColumn(number(), static_cast<INT4>(n));
    if (!allocated || (n > 0 && i4StoreOffset == 0)) {
        reportDataWorksheetFull();
        return nullptr;
    }
    return n > 0 ? g_CellStore.at(i4StoreOffset + 1) : reinterpret_cast<std::byte*>(this);
}

void CmVariableData::storeCellsSet(const double* cells, int64_t n, bool notify) {
    // The missing values are counted on the way, so that the end of the command need not pass
    // over the column again.
    UnusualTally tally;
    tally.take(cells, n);
    storeCellsCounted(tally.missing, tally.tooLarge, notify);
}

void CmVariableData::storeCellsCounted(INT4 missing, bool tooLarge, bool notify) {
    mMarkVariableChanged(*pcmVarId);
    forgetKnownExtremes();
    i4StoreMissingCt = -1;
    noteValuesSet(notify);
    i4StoreMissingCt = tooLarge || kind() != COLUMN_VARIABLE ? -1 : missing;
}

bool CmVariableData::mSetNumericValues(INT4 rows, INT4 cols, const double* values, bool notify) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || (n > 0 && values == nullptr))
        return mAssert("i4Rows >= 0 && i4Cols >= 0 && pdValues", __FILE__, __LINE__);
    if (mOwnsBuffers()) {
        if (eDataType == NUMERIC_DATA && n > 0 && i4CellCt == n && i4ColCt == cols &&
            vdNumeric.size() == static_cast<size_t>(n) && i4TextWidth == 0 &&
            !(isConstant() && i4StoreTextWidth != 0)) {
            // Numbers of the same shape (a constant set again and again): what freeing and
            // allocating the buffers would leave, without either.
            forgetKnownExtremes();
            i4MissingCt = 0;
            bAttrCopied = bDataCopied = false;
        } else {
            mFreeBuffers();
            if (!mAllocateOwn(NUMERIC_DATA, rows, cols, false))
                return false;
        }
        std::copy_n(values, n, vdNumeric.begin());
        bModified = true;
    } else {
        std::byte* cells = storeRoomFor(rows, cols, n);
        if (cells == nullptr)
            return false;
        if (n > 0)
            std::memcpy(cells, values, static_cast<std::size_t>(n) * sizeof(double));
        storeCellsSet(values, n, notify);
        return true;
    }
    noteValuesSet(notify);
    return true;
}

bool CmVariableData::mSetConstantNumber(double value) {
    if (!isConstant() || eDataType != NUMERIC_DATA || i4CellCt != 1 || i4ColCt != 1 ||
        vdNumeric.size() != 1 || i4TextWidth != 0 || i4StoreTextWidth != 0)
        return false;
    i4MissingCt = 0;
    bAttrCopied = bDataCopied = false;
    vdNumeric[0] = value;
    bModified = true;
    noteValuesSet(false);
    return true;
}

bool CmVariableData::mSetNumericValuesFrom(INT4 rows, INT4 cols,
                                           const std::function<bool(double*, INT4)>& fill, bool notify,
                                           bool findExtremes) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0)
        return mAssert("i4Rows >= 0 && i4Cols >= 0", __FILE__, __LINE__);
    // The cells are written a piece at a time; onPiece looks over each while it is in the cache.
    // Fresh pages are given memory a piece at a time before they are written.
    const auto fillInPieces = [&fill, n](double* cells, const auto& onPiece) {
        for (int64_t first = 0; first < n; first += kFillPiece) {
            const INT4 count = static_cast<INT4>(std::min<int64_t>(kFillPiece, n - first));
            host::vm::prefault(cells + first, static_cast<size_t>(count) * sizeof(double));
            if (!fill(cells + first, count))
                return false;
            onPiece(cells + first, static_cast<INT4>(first), count);
        }
        return true;
    };
    if (!mOwnsBuffers() && n > 0 && kind() == COLUMN_VARIABLE && mGetRowCt() == 0) {
        // An empty column in the store: the cells are read straight into its new room (nothing
        // is lost when the reading fails: the column is made empty again). The missing values
        // are counted, and when asked the extremes and the precision found, on the way.
        std::byte* room = storeRoomFor(rows, cols, n);
        if (room == nullptr)
            return false;
        auto* cells = reinterpret_cast<double*>(room);
        UnusualTally tally;
        std::unique_ptr<BlockScan> scan =
            findExtremes ? std::make_unique<BlockScan>(static_cast<INT4>(n)) : nullptr;
        const bool filled = fillInPieces(cells, [&tally, &scan](const double* piece, INT4 first, INT4 count) {
            tally.take(piece, count);
            if (scan)
                scan->take(piece, first, count);
        });
        if (!filled) {
            storeRoomFor(0, cols, 0);
            return false;
        }
        storeCellsCounted(tally.missing, tally.tooLarge, notify);
        // A value too large for data is made missing at the end of the command, which changes
        // the extremes: they are found again then.
        if (scan && !tally.tooLarge) {
            KnownExtremes& known = knownExtremes_;
            scan->finish(cells, static_cast<INT4>(n), known.min, known.max, known.precision);
            known.cells = cells;
            known.held = static_cast<INT4>(n);
            known.epoch = g_knownExtremesEpoch;
        }
        return true;
    }
    const auto nothing = [](const double*, INT4, INT4) {};
    if (!mOwnsBuffers()) {
        // filled before it is read: not cleared
        const std::unique_ptr<double[]> values(
            new (std::nothrow) double[static_cast<size_t>(std::max<int64_t>(n, 1))]);
        return values && fillInPieces(values.get(), nothing) &&
               mSetNumericValues(rows, cols, values.get(), notify);
    }
    mFreeBuffers();
    if (!mAllocateOwn(NUMERIC_DATA, rows, cols, false))
        return false;
    if (!fillInPieces(vdNumeric.data(), nothing)) {
        mFreeBuffers();
        return false;
    }
    bModified = true;
    noteValuesSet(notify);
    return true;
}

struct CmCellsScan::State {
    explicit State(INT4 rows) : rows(rows), scan(rows) {}
    INT4 rows;
    INT4 taken = 0;
    bool failed = false;
    const double* cells = nullptr; // the first row's cell
    UnusualTally tally;
    BlockScan scan;
};

CmCellsScan::CmCellsScan(INT4 rows) : state_(std::make_unique<State>(std::max<INT4>(rows, 0))) {}

CmCellsScan::~CmCellsScan() = default;

bool CmCellsScan::take(const double* cells, INT4 first, INT4 count) {
    State& s = *state_;
    const bool inOrder = !s.failed && first == s.taken && count >= 0 && count <= s.rows - first &&
                         first % kPrecisionRun == 0 && (s.cells == nullptr || cells == s.cells + first);
    if (!inOrder) {
        s.failed = true;
        return false;
    }
    if (first == 0)
        s.cells = cells;
    s.tally.take(cells, count);
    s.scan.take(cells, first, count);
    s.taken += count;
    return true;
}

void CmVariableData::mTakeCellsScan(const CmCellsScan& scan) {
    const CmCellsScan::State& s = *scan.state_;
    INT4 held = 0;
    const double* cells = mOwnsBuffers() || kind() != COLUMN_VARIABLE ? nullptr : mGetColumnCells(1, held);
    if (s.failed || s.rows <= 0 || s.taken != s.rows || cells == nullptr || cells != s.cells ||
        held != s.rows || mGetRowCt() != s.rows)
        return;
    // A value too large for data is made missing at the end of the command, which counts the
    // missing values and finds the extremes then.
    if (s.tally.tooLarge)
        return;
    i4StoreMissingCt = s.tally.missing;
    KnownExtremes& known = knownExtremes_;
    s.scan.finish(cells, held, known.min, known.max, known.precision);
    known.cells = cells;
    known.held = held;
    known.epoch = g_knownExtremesEpoch;
}

bool CmVariableData::mSetTextValues(INT4 rows, INT4 cols, const CmString* values, INT4 width, bool notify) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || (n > 0 && values == nullptr))
        return mAssert("i4Rows >= 0 && i4Cols >= 0 && pcmValues", __FILE__, __LINE__);
    // The width covers every text, within the limit of a text cell.
    INT4 w = std::max(width, 1);
    for (int64_t i = 0; i < n; ++i)
        w = std::max(w, values[i].GetLength());
    w = std::min(w, kMaxTextWidth);
    if (mOwnsBuffers()) {
        mFreeBuffers();
        if (!mAllocateOwn(TEXT_DATA, rows, cols))
            return false;
        for (int64_t i = 0; i < n; ++i)
            vsText[static_cast<size_t>(i)] = cutToCell(values[i]);
        i4TextWidth = w;
        if (isConstant())
            i4StoreTextWidth = w;
        bModified = true;
    } else {
        if (kind() != COLUMN_VARIABLE)
            return mAssert("false", __FILE__, __LINE__);
        if (g_VariableStoreCalls.mAllocateAlphaColumn == nullptr ||
            !g_VariableStoreCalls.mAllocateAlphaColumn(number(), static_cast<INT4>(n), w) ||
            (n > 0 && i4StoreOffset == 0)) {
            reportDataWorksheetFull();
            return false;
        }
        const INT4 perRow = dataCellsPerRow(w);
        for (int64_t i = 0; i < n; ++i) {
            std::string cell = cutToCell(values[i]).str();
            cell.resize(static_cast<size_t>(perRow) * 8, ' ');
            for (INT4 k = 0; k < perRow; ++k)
                std::copy_n(cell.data() + k * 8, 8,
                            g_CellStore.text(i4StoreOffset + 1 + static_cast<INT4>(i) * perRow + k));
        }
        i4StoreTextWidth = w;
        mMarkVariableChanged(*pcmVarId);
        forgetKnownExtremes();
        i4StoreMissingCt = -1;
    }
    noteValuesSet(notify);
    return true;
}

bool CmVariableData::mAppendNumericValues(INT4 rows, INT4 cols, const double* values) {
    if (!mOwnsBuffers())
        return mAssert("false", __FILE__, __LINE__);
    return appendNumeric(rows, cols, values);
}

bool CmVariableData::appendNumeric(INT4 rows, INT4 cols, const double* values) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || (n > 0 && values == nullptr))
        return mAssert("false", __FILE__, __LINE__);
    if (eDataType != NUMERIC_DATA && eDataType != NO_DATA)
        mFreeBuffers();
    const int64_t total = int64_t{i4CellCt} + n;
    if (total > std::numeric_limits<INT4>::max())
        return mAssert("i4CellCt + i4Rows * i4Cols <= INT_MAX", __FILE__, __LINE__);
    try {
        vdNumeric.resize(static_cast<size_t>(i4CellCt), 0.0); // cells counted but not held read as zero
        reserveFor(vdNumeric, static_cast<size_t>(total));
        vdNumeric.insert(vdNumeric.end(), values, values + n);
    } catch (const std::bad_alloc&) {
        vdNumeric = {};
        i4CellCt = 0;
        return false;
    }
    eDataType = NUMERIC_DATA;
    i4ColCt = cols;
    i4CellCt = static_cast<INT4>(total);
    return true;
}

bool CmVariableData::mAppendNumericVector(INT4 rows, INT4 cols, const std::vector<double>& values) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || values.size() < static_cast<size_t>(n))
        return mAssert("vValues.size() >= i4Rows * i4Cols", __FILE__, __LINE__);
    return mAppendNumericValues(rows, cols, values.data());
}

bool CmVariableData::mAppendTextValues(INT4 rows, INT4 cols, const CmString* values) {
    if (!mOwnsBuffers())
        return mAssert("false", __FILE__, __LINE__);
    return appendText(rows, cols, values);
}

bool CmVariableData::appendText(INT4 rows, INT4 cols, const CmString* values) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || (n > 0 && values == nullptr))
        return mAssert("false", __FILE__, __LINE__);
    if (eDataType != TEXT_DATA && eDataType != NO_DATA)
        mFreeBuffers();
    const int64_t total = int64_t{i4CellCt} + n;
    if (total > std::numeric_limits<INT4>::max())
        return mAssert("i4CellCt + i4Rows * i4Cols <= INT_MAX", __FILE__, __LINE__);
    try {
        vsText.resize(static_cast<size_t>(i4CellCt));
        reserveFor(vsText, static_cast<size_t>(total));
        for (int64_t i = 0; i < n; ++i) {
            vsText.push_back(cutToCell(values[i]));
            i4TextWidth = std::max(i4TextWidth, vsText.back().GetLength());
        }
    } catch (const std::bad_alloc&) {
        vsText = {};
        i4CellCt = 0;
        return false;
    }
    eDataType = TEXT_DATA;
    i4ColCt = cols;
    i4CellCt = static_cast<INT4>(total);
    return true;
}

bool CmVariableData::mAppendTextVector(INT4 rows, INT4 cols, const std::vector<CmString>& values) {
    const int64_t n = cellCount(rows, cols);
    if (n < 0 || values.size() < static_cast<size_t>(n))
        return mAssert("vValues.size() >= i4Rows * i4Cols", __FILE__, __LINE__);
    return mAppendTextValues(rows, cols, values.data());
}

bool CmVariableData::mAllocate(INT4 type, INT4 rows, INT4 cols, INT4 width, bool) {
    bool done = true;
    if (mOwnsBuffers()) {
        done = mAllocateOwn(type, rows, cols);
        if (done && type == TEXT_DATA)
            i4TextWidth = std::min(std::max({i4TextWidth, width, 1}), kMaxTextWidth);
    } else {
        const int64_t n = cellCount(rows, cols);
        const auto& calls = g_VariableStoreCalls;
        if (n < 0) {
            done = mAssert("i4Rows >= 0 && i4Cols >= 0", __FILE__, __LINE__);
        } else if (kind() == COLUMN_VARIABLE && type == NUMERIC_DATA) {
            done =
                calls.mResizeNumericCol != nullptr && calls.mResizeNumericCol(number(), static_cast<INT4>(n));
        } else if (kind() == MATRIX_VARIABLE && type == NUMERIC_DATA) {
            done = calls.mResizeNumericMatrix != nullptr && calls.mResizeNumericMatrix(number(), rows, cols);
        } else if (kind() == COLUMN_VARIABLE && type == TEXT_DATA) {
            done = calls.mResizeAlphaCol != nullptr &&
                   calls.mResizeAlphaCol(number(), static_cast<INT4>(n), width);
        } else {
            mAssert("false", __FILE__, __LINE__);
        }
    }
    noteWorksheetChanged();
    return done;
}

void CmVariableData::mSquareValues(INT4 col) {
    if (mGeteDataType() != NUMERIC_DATA) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    const INT4 rows = mGetRowCt();
    const bool owns = mOwnsBuffers();
    for (INT4 r = 1; r <= rows; ++r) {
        const double v = mGetNumeric(r, col);
        // A missing cell stays missing.
        if (isMissingCell(v) || skippedByStatistics(v))
            continue;
        if (owns) {
            const int64_t i = ownIndex(r, col);
            if (i >= 0 && static_cast<size_t>(i) < vdNumeric.size())
                vdNumeric[static_cast<size_t>(i)] = v * v;
        } else if (const INT4 cell = storeCell(r, col); cell != 0) {
            g_CellStore.setReal(cell, v * v);
        }
    }
    forgetKnownExtremes();
    if (owns)
        bModified = true;
    else
        mMarkVariableChanged(*pcmVarId);
}

void CmVariableData::mFreeBuffers() {
    forgetKnownExtremes();
    // Swapped with empty vectors, so that their memory goes too (assigning {} keeps it).
    NumericCells().swap(vdNumeric);
    std::vector<CmString>().swap(vsText);
    eDataType = NO_DATA;
    i4TextWidth = 0;
    i4CellCt = 0;
    i4ColCt = 0;
    i4MissingCt = 0;
    bAttrCopied = bDataCopied = false;
    if (isConstant())
        i4StoreTextWidth = 0;
    bModified = true;
}

void CmVariableData::mSetEmptyConstant() {
    mFreeBuffers();
    eDataType = NUMERIC_DATA;
    vdNumeric.assign(1, kEmptyMarker);
    i4CellCt = i4ColCt = 1;
}

// ---- moving between the store and the own buffers ----

bool CmVariableData::mMoveOutOfStore(INT4 varKind, INT4 varNumber) {
    i4ColCt = i4StoreColCt;
    INT4 missing = mGetMissingCt(true);
    const bool unknown = missing == -1;
    if (unknown)
        missing = 0;
    const auto clipAndCount = [&](INT4 first, INT4 cells) {
        for (INT4 cell = first; cell < first + cells; ++cell) {
            const double v = g_CellStore.real(cell);
            if (mIsTooLargeForData(v))
                g_CellStore.setReal(cell, kMissingValue);
            if (g_CellStore.real(cell) == kMissingValue)
                ++missing;
        }
    };
    if (varKind == CONSTANT_VARIABLE) {
        i4CellCt = 1;
        i4ColCt = 1;
    } else if (varKind == COLUMN_VARIABLE || varKind == MATRIX_VARIABLE) {
        const INT4 limit = varKind == COLUMN_VARIABLE ? 4000 : 100;
        if (varNumber < 1 || varNumber > limit)
            return false;
        const bool text = varKind == COLUMN_VARIABLE && i4StoreTextWidth > 0;
        const INT4 storeWidth = i4StoreTextWidth;
        const INT4 cols = varKind == COLUMN_VARIABLE ? 1 : std::max(i4StoreColCt, 0);
        const INT4 rows = i4StoreOffset == 0 ? 0
                          : varKind == COLUMN_VARIABLE
                              ? (text ? i4StoreCellCt / dataCellsPerRow(storeWidth) : i4StoreCellCt)
                              : (cols > 0 ? i4StoreCellCt / cols : 0);
        mFreeBuffers();
        if (rows > 0 && text) {
            std::vector<CmString> texts;
            texts.reserve(static_cast<size_t>(rows));
            INT4 longest = 0;
            for (INT4 r = 1; r <= rows; ++r) {
                std::string cell;
                const INT4 length = g_VariableStoreCalls.mGetAlphaCell != nullptr
                                        ? g_VariableStoreCalls.mGetAlphaCell(varNumber, r, cell)
                                        : -1;
                if (length < 1 && unknown)
                    ++missing;
                longest = std::max(longest, length);
                texts.emplace_back(length > 0 ? cell : std::string());
            }
            if (!appendText(rows, 1, texts.data()))
                return false;
            i4TextWidth = longest > 0 ? longest : storeWidth;
        } else if (rows > 0) {
            const INT4 cells = rows * std::max(cols, 1);
            if (unknown)
                clipAndCount(i4StoreOffset + 1, cells);
            const auto* first = reinterpret_cast<const double*>(g_CellStore.at(i4StoreOffset + 1));
            if (!appendNumeric(rows, std::max(cols, 1), first))
                return false;
        }
        i4ColCt = std::max(cols, 1);
    }
    i4MissingCt = missing;
    bAttrCopied = bDataCopied = false;
    return true;
}

void CmVariableData::mSettleStoreCells() {
    if (mOwnsBuffers() || i4StoreTextWidth > 0 || i4StoreOffset == 0 || mGetMissingCt(true) != -1)
        return;
    for (INT4 cell = i4StoreOffset + 1; cell <= i4StoreOffset + i4StoreCellCt; ++cell) {
        if (mIsTooLargeForData(g_CellStore.real(cell)))
            g_CellStore.setReal(cell, kMissingValue);
    }
}

bool CmVariableData::mMoveIntoStore(INT4 varKind, bool force) {
    const auto& calls = g_VariableStoreCalls;
    const bool due = i4CellCt > 0 && (bModified || force);
    if (varKind == COLUMN_VARIABLE) {
        if (number() < 1 || number() > 4000)
            return false;
        if (due) {
            i4StoreTextWidth = eDataType == TEXT_DATA ? i4TextWidth : 0;
            if (eDataType == TEXT_DATA) {
                // Copies of the own cells, since the store calls write through this object.
                const std::vector<CmString> texts = vsText;
                if (calls.mAllocateAlphaColumn == nullptr ||
                    !calls.mAllocateAlphaColumn(number(), i4CellCt, std::max(i4TextWidth, 1))) {
                    reportDataWorksheetFull();
                    return false;
                }
                for (size_t r = 0; r < texts.size(); ++r) {
                    if (calls.mSetAlphaCell == nullptr ||
                        !calls.mSetAlphaCell(number(), static_cast<INT4>(r) + 1, texts[r].str())) {
                        reportDataWorksheetFull();
                        return false;
                    }
                }
            } else {
                if (calls.mAllocateColumn == nullptr || !calls.mAllocateColumn(number(), i4CellCt) ||
                    i4StoreOffset == 0) {
                    reportDataWorksheetFull();
                    return false;
                }
                for (size_t i = 0; i < vdNumeric.size(); ++i)
                    g_CellStore.setReal(i4StoreOffset + 1 + static_cast<INT4>(i), vdNumeric[i]);
            }
        }
    } else if (varKind == MATRIX_VARIABLE) {
        if (number() < 1 || number() > 100)
            return false;
        if (due && eDataType == NUMERIC_DATA && i4ColCt > 0) {
            if (calls.mAllocateMatrix == nullptr ||
                !calls.mAllocateMatrix(number(), i4CellCt / i4ColCt, i4ColCt) || i4StoreOffset == 0) {
                reportDataWorksheetFull();
                return false;
            }
            for (size_t i = 0; i < vdNumeric.size(); ++i)
                g_CellStore.setReal(i4StoreOffset + 1 + static_cast<INT4>(i), vdNumeric[i]);
        }
    }
    if (mGetMissingCt(true) == -1) {
        INT4 present = 0;
        INT4 missing = 0;
        mCountMissing(present, missing, false);
        i4MissingCt = i4StoreMissingCt = missing;
    }
    bModified = false;
    return true;
}

// ---- copying ----

bool CmVariableData::mCopyTo(CmVariableData& target, const CmVariableId& targetId, bool attributesOnly) {
    if (&target == this)
        return true;
    const bool sourceEmpty = mOwnsBuffers() ? eDataType == NO_DATA : mIsEmpty();
    if (!target.bAttrCopied) {
        target.mFreeBuffers();
        target.freeValueLists();
        target.bAttrCopied = true;
        target.mSetVarId(&targetId);
        target.bHasData = bHasData;
        target.i4MissingCt = i4MissingCt;
        copyValueListsTo(target);
    }
    if (attributesOnly || sourceEmpty) {
        target.bDataCopied = target.bDataCopied || sourceEmpty;
        return true;
    }
    target.bDataCopied = true;
    target.forgetKnownExtremes();
    const bool attachedVariable = targetId.mGetAttached() && targetId.mGeteVariable() != CONSTANT_VARIABLE;
    if (attachedVariable) {
        mMarkVariableChanged(targetId);
        if (targetId.mGeteVariable() == COLUMN_VARIABLE) {
            if (CmWorksheet* worksheet = mFindWorksheet(targetId.mGetOwner()))
                worksheet->mNoteColumnDataChanged(targetId.mGetNumber());
        }
    } else {
        target.bModified = true;
    }
    return copyCellsTo(target);
}

bool CmVariableData::copyCellsTo(CmVariableData& target) const {
    const INT4 type = mGeteDataType();
    const INT4 rows = mGetRowCt();
    const INT4 cols = std::max(mGetColCt(), 1);
    if (target.mOwnsBuffers()) {
        target.mFreeBuffers();
        target.bAttrCopied = target.bDataCopied = true;
        if (type == TEXT_DATA) {
            std::vector<CmString> texts;
            texts.reserve(static_cast<size_t>(rows) * cols);
            for (INT4 c = 1; c <= cols; ++c)
                for (INT4 r = 1; r <= rows; ++r) {
                    CmString text;
                    mGetTextString(r, c, text);
                    texts.push_back(std::move(text));
                }
            if (!target.appendText(rows, cols, texts.data()))
                return false;
            target.i4TextWidth = std::max(target.i4TextWidth, mGetTextWidth());
        } else if (type == NUMERIC_DATA) {
            std::vector<double> values;
            values.reserve(static_cast<size_t>(rows) * cols);
            // Where the cells lie is asked once, not at every cell: a column's cells as one block
            // where they are (rows past the held ones read as missing).
            const bool owns = mOwnsBuffers();
            for (INT4 c = 1; c <= cols; ++c) {
                INT4 held = 0;
                if (const double* cells = mGetColumnCells(c, held); cells != nullptr) {
                    values.insert(values.end(), cells, cells + std::min(held, rows));
                    values.resize(static_cast<size_t>(rows) * c, kMissingValue);
                    continue;
                }
                for (INT4 r = 1; r <= rows; ++r)
                    values.push_back(numericCell(owns, r, c));
            }
            if (!target.appendNumeric(rows, cols, values.data()))
                return false;
        }
        if (target.isConstant())
            target.i4StoreTextWidth = target.i4TextWidth;
        return true;
    }
    const auto& calls = g_VariableStoreCalls;
    const INT4 targetNumber = target.number();
    const INT4 targetKind = target.kind();
    bool allocated = false;
    if (type == TEXT_DATA) {
        allocated = targetKind == COLUMN_VARIABLE && calls.mAllocateAlphaColumn != nullptr &&
                    calls.mAllocateAlphaColumn(targetNumber, rows, std::max(mGetTextWidth(), 1));
    } else if (targetKind == MATRIX_VARIABLE) {
        allocated = calls.mAllocateMatrix != nullptr && calls.mAllocateMatrix(targetNumber, rows, cols);
    } else {
        allocated = calls.mAllocateColumn != nullptr && calls.mAllocateColumn(targetNumber, rows * cols);
    }
    if (!allocated) {
        reportDataWorksheetFull();
        return false;
    }
    if (type == TEXT_DATA) {
        for (INT4 r = 1; r <= rows; ++r) {
            CmString text;
            mGetTextString(r, 1, text);
            if (calls.mSetAlphaCell == nullptr ||
                !calls.mSetAlphaCell(targetNumber, r, text.IsEmpty() ? std::string(" ") : text.str()))
                return false;
        }
        return true;
    }
    if (target.i4StoreOffset == 0)
        return rows * cols == 0;
    INT4 cell = target.i4StoreOffset + 1;
    const bool owns = mOwnsBuffers();
    const int64_t n = int64_t{rows} * cols;
    if (owns && eDataType == NUMERIC_DATA && i4ColCt == cols && ownRowCt() == rows &&
        vdNumeric.size() >= static_cast<size_t>(n)) {
        target.copyOwnBlockToStore(vdNumeric.data(), n);
        return true;
    }
    for (INT4 c = 1; c <= cols; ++c)
        for (INT4 r = 1; r <= rows; ++r)
            g_CellStore.setReal(cell++, numericCell(owns, r, c));
    return true;
}

void CmVariableData::copyOwnBlockToStore(const double* values, int64_t n) {
    // A piece at a time: each is given its memory at once and looked over while it is still in
    // the cache, for the missing values and, in a column, the extremes and the precision its
    // automatic format takes at the end of the command.
    auto* cells = reinterpret_cast<double*>(g_CellStore.at(i4StoreOffset + 1));
    const bool column = kind() == COLUMN_VARIABLE;
    UnusualTally tally;
    std::unique_ptr<BlockScan> scan = column ? std::make_unique<BlockScan>(static_cast<INT4>(n)) : nullptr;
    for (int64_t first = 0; first < n; first += kFillPiece) {
        const INT4 count = static_cast<INT4>(std::min<int64_t>(kFillPiece, n - first));
        host::vm::prefault(cells + first, static_cast<size_t>(count) * sizeof(double));
        std::memcpy(cells + first, values + first, static_cast<size_t>(count) * sizeof(double));
        tally.take(cells + first, count);
        if (scan)
            scan->take(cells + first, static_cast<INT4>(first), count);
    }
    // A value too large for data is made missing at the end of the command, which counts the
    // column's missing values and finds its extremes then.
    if (!column || tally.tooLarge)
        return;
    i4StoreMissingCt = tally.missing;
    KnownExtremes& known = knownExtremes_;
    scan->finish(cells, static_cast<INT4>(n), known.min, known.max, known.precision);
    known.cells = cells;
    known.held = static_cast<INT4>(n);
    known.epoch = g_knownExtremesEpoch;
}

void* mMapCellBlock(std::size_t bytes) {
    void* block = host::vm::reserve(bytes);
    if (block == nullptr || !host::vm::commit(block, 0, bytes)) {
        host::vm::release(block, bytes);
        throw std::bad_alloc();
    }
    return block;
}

void mUnmapCellBlock(void* block, std::size_t bytes) {
    host::vm::release(block, bytes);
}

// ---- statistics ----

namespace {

// The included, non-missing values of column `col`, handed to `use` one by one.
template <class F> void forEachIncluded(const CmVariableData& data, const CmRowSet* rowSet, INT4 col, F use) {
    const INT4 rows = data.mGetRowCt();
    INT4 held = 0;
    if (const double* cells = data.mGetColumnCells(col, held)) {
        // The column as one block: rows past `held` read as missing, which statistics skip.
        for (INT4 r = 1; r <= held; ++r) {
            if (rowSet != nullptr && !rowSet->mIncludes(r))
                continue;
            const double v = cells[r - 1];
            if (!skippedByStatistics(v))
                use(v);
        }
        return;
    }
    for (INT4 r = 1; r <= rows; ++r) {
        if (rowSet != nullptr && !rowSet->mIncludes(r))
            continue;
        const double v = data.mGetNumeric(r, col);
        if (!skippedByStatistics(v))
            use(v);
    }
}

void meanAndDeviation(const std::vector<double>& values, double& mean, double& sd) {
    mean = sd = kMissingValue;
    if (values.empty())
        return;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    mean = values.size() == 1 ? values[0] : sum / static_cast<double>(values.size());
    if (values.size() == 1)
        return;
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
}

} // namespace

void mForgetKnownExtremes() {
    ++g_knownExtremesEpoch;
}

void mCellExtremes(const double* cells, INT4 n, double& lo, double& hi) {
    extremesOf(cells, n, lo, hi);
}

void mAllowWideCellScans(bool allowed) {
#if defined(__x86_64__)
    g_wideAllowed = allowed;
#else
    (void)allowed;
#endif
}

void CmVariableData::mGetMeanStdDev(INT4 col, double& mean, double& sd, bool useRowSet) const {
    mean = sd = kMissingValue;
    if (mGeteDataType() != NUMERIC_DATA)
        return;
    std::vector<double> values;
    forEachIncluded(*this, activeRowSet(*pcmVarId, useRowSet), col, [&](double v) { values.push_back(v); });
    meanAndDeviation(values, mean, sd);
}

void CmVariableData::mGetMeanStdDevOfRows(INT4 col, double& mean, double& sd,
                                          const std::vector<INT4>& rows) const {
    if (rows.empty()) {
        mGetMeanStdDev(col, mean, sd, false);
        return;
    }
    mean = sd = kMissingValue;
    if (mGeteDataType() != NUMERIC_DATA)
        return;
    std::vector<double> values;
    for (INT4 r : rows) {
        const double v = mGetNumeric(r, col);
        if (!skippedByStatistics(v))
            values.push_back(v);
    }
    meanAndDeviation(values, mean, sd);
}

void CmVariableData::mGetMinMax(INT4 col, double& min, double& max, bool useRowSet) const {
    min = kBigValue;
    max = kEmptyMarker;
    if (mGeteDataType() == NUMERIC_DATA) {
        const CmRowSet* rowSet = activeRowSet(*pcmVarId, useRowSet);
        INT4 held = 0;
        const double* cells = rowSet == nullptr ? mGetColumnCells(col, held) : nullptr;
        if (cells != nullptr) {
            // Every row counts: one tight pass over the block (a value that statistics skip
            // changes neither extreme, as below).
            extremesOf(cells, held, min, max);
        } else {
            forEachIncluded(*this, rowSet, col, [&](double v) {
                min = std::min(min, v);
                max = std::max(max, v);
            });
        }
    }
    if (min == kBigValue)
        min = max = kMissingValue;
}

INT4 CmVariableData::mGetPrecision(INT4 col, bool useRowSet) const {
    if (mGeteDataType() != NUMERIC_DATA)
        return 0;
    double min = 0.0;
    double max = 0.0;
    mGetMinMax(col, min, max, useRowSet);
    return precisionWithin(col, min, max, useRowSet);
}

void CmVariableData::mGetMinMaxPrecision(INT4 col, double& min, double& max, INT4& precision,
                                         bool useRowSet) const {
    INT4 held = 0;
    const double* cells = mGeteDataType() == NUMERIC_DATA && activeRowSet(*pcmVarId, useRowSet) == nullptr
                              ? mGetColumnCells(col, held)
                              : nullptr;
    if (cells == nullptr || held <= 0) {
        mGetMinMax(col, min, max, useRowSet);
        precision = mGeteDataType() == NUMERIC_DATA ? precisionWithin(col, min, max, useRowSet) : 0;
        return;
    }
    if (const KnownExtremes& known = knownExtremes_;
        known.cells == cells && known.held == held && known.epoch == g_knownExtremesEpoch) {
        min = known.min;
        max = known.max;
        precision = known.precision;
        return;
    }
    BlockScan scan(held);
    scan.take(cells, 0, held);
    scan.finish(cells, held, min, max, precision);
}

INT4 CmVariableData::precisionWithin(INT4 col, double min, double max, bool useRowSet) const {
    const CmRowSet* rowSet = activeRowSet(*pcmVarId, useRowSet);
    INT4 held = 0;
    const double* cells = rowSet == nullptr ? mGetColumnCells(col, held) : nullptr;
    if (cells != nullptr)
        return precisionOfCells(cells, held, min, max, nullptr);
    PrecisionSearch search(min, max);
    if (!search.stopped)
        forEachIncluded(*this, rowSet, col, [&search](double x) { search.take(x); });
    return search.p;
}
