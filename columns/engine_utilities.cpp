#include "columns/engine_utilities.h"

#include "columns/utility_module.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool maskedValue(const double* values, INT4 i, double& v) {
    v = values[i - 1];
    return mIsRowInMask(i) == 1 && v < kMissingValue;
}

bool integralWithin(INT4 n, const double* values, double lo, double hi, bool masked) {
    const double f = std::fmax(-lo, hi);
    if (f > 10000.5)
        return false;
    const double tol = (f + 0.02) * 1e-12 + 1e-9;
    for (INT4 i = 1; i <= n; ++i) {
        const double v = values[i - 1];
        if (v >= kMissingValue || (masked && mIsRowInMask(i) == 0))
            continue;
        const double whole = std::trunc(v < 0.0 ? v - 0.5 : v + 0.5);
        if (std::fabs(v - whole) > tol)
            return false;
    }
    return true;
}

// Takes an integer work area of n entries; false (message in the collector) when refused.
bool takeIntegers(INT4 n, INT4& area) {
    area = 0;
    mAllocWorkArea(n, WORK_INTEGER, area);
    return mGetErrorCount() == 0 && area > 0;
}

} // namespace

void mMinMaxIgnoringMissing(const double* values, const INT4& n, double& lo, double& hi) {
    lo = hi = 0.0;
    INT4 i = 0;
    while (i < n && values[i] == kMissingValue)
        ++i;
    if (i == n)
        return;
    // Seeded by the first value; each extreme is taken without a branch (a value below the
    // lowest is never above the highest, and a not-a-number moves neither).
    const INT4 seed = i;
    double low = values[i], high = values[i];
    ++i;
#if defined(__SSE2__)
    if (n - i >= 8) {
        // Four extremes of each kind side by side, a missing value standing in as the seed, which
        // moves neither. _mm_min_pd(v, m) is v < m ? v : m, as below. Where they meet, only a tie
        // of zeros of both signs could depend on the order; that is settled after the loop.
        const __m128d missing = _mm_set1_pd(kMissingValue), seeded = _mm_set1_pd(low);
        __m128d lo0 = seeded, lo1 = seeded, hi0 = seeded, hi1 = seeded;
        const auto step = [&missing, &seeded](__m128d v, __m128d& l, __m128d& h) {
            const __m128d skip = _mm_cmpeq_pd(v, missing);
            v = _mm_or_pd(_mm_and_pd(skip, seeded), _mm_andnot_pd(skip, v));
            l = _mm_min_pd(v, l);
            h = _mm_max_pd(v, h);
        };
        for (; i + 4 <= n; i += 4) {
            step(_mm_loadu_pd(values + i), lo0, hi0);
            step(_mm_loadu_pd(values + i + 2), lo1, hi1);
        }
        double l[4], h[4];
        _mm_storeu_pd(l, lo0);
        _mm_storeu_pd(l + 2, lo1);
        _mm_storeu_pd(h, hi0);
        _mm_storeu_pd(h + 2, hi1);
        for (INT4 j = 0; j < 4; ++j) {
            low = l[j] < low ? l[j] : low;
            high = h[j] > high ? h[j] : high;
        }
    }
#endif
    for (; i < n; ++i) {
        const double v = values[i];
        if (v == kMissingValue)
            continue;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    // An extreme of zero is the first zero of the values, as the pass in row order keeps it
    // (every value before it is greater, or less, or missing).
    if (low == 0.0 || high == 0.0) {
        const double zero = *std::find(values + seed, values + n, 0.0);
        low = low == 0.0 ? zero : low;
        high = high == 0.0 ? zero : high;
    }
    lo = low;
    hi = high;
}

void mMinMaxIgnoringMissingMasked(const double* values, const INT4& n, double& lo, double& hi) {
    lo = hi = 0.0;
    bool seeded = false;
    for (INT4 i = 1; i <= n; ++i) {
        double v;
        if (!maskedValue(values, i, v))
            continue;
        if (!seeded) {
            lo = hi = v;
            seeded = true;
        } else if (v < lo) {
            lo = v;
        } else if (v > hi) {
            hi = v;
        }
    }
}

void mVariableMinMax(const INT4& column, double& lo, double& hi, CellStore& store) {
    lo = hi = 0.0;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows < 1)
        return;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    mMinMaxIgnoringMissing(reinterpret_cast<const double*>(store.at(offset + 1)), rows, lo, hi);
}

void mVariableMinMaxMasked(const INT4& column, double& lo, double& hi, CellStore& store) {
    lo = hi = 0.0;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows < 1)
        return;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    mMinMaxIgnoringMissingMasked(reinterpret_cast<const double*>(store.at(offset + 1)), rows, lo, hi);
}

void mDecimalsForValueIndexed(const double* values, const INT4& n, const INT4& indexed, const INT4* rows,
                              const INT4& listLength, const double& r, INT4& k) {
    if (indexed != 1) {
        mDecimalsForValue(values, n, k, r);
        return;
    }
    std::vector<double> picked;
    picked.reserve(listLength > 0 ? static_cast<size_t>(listLength) : 0);
    for (INT4 i = 0; i < listLength; ++i)
        if (rows[i] >= 1 && rows[i] <= n)
            picked.push_back(values[rows[i] - 1]);
    mDecimalsForValue(picked.data(), static_cast<INT4>(picked.size()), k, r);
}

void mAreValuesIntegral(INT4& flag, const INT4& n, const double* values, const double& lo, const double& hi) {
    flag = integralWithin(n, values, lo, hi, false) ? 1 : 0;
}

void mAreValuesIntegralMasked(INT4& flag, const INT4& n, const double* values, const double& lo,
                              const double& hi) {
    flag = integralWithin(n, values, lo, hi, true) ? 1 : 0;
}

INT4 mIsIntegralData(const double* values, const INT4& n) {
    INT4 result = -1;
    for (INT4 i = 0; i < n; ++i) {
        const double v = values[i];
        if (v == kMissingValue)
            continue;
        if (std::fabs(v - std::round(v)) > 0.01)
            return 0;
        result = 1;
    }
    return result;
}

void mNiceStep(const double& hi, const double& lo, const double* table, const INT4& tableLength,
               const INT4& p, const INT4& zeroFlag, INT4& count, double& mantissa, double& power,
               double& step) {
    count = 0;
    mantissa = power = step = 0.0;
    const double s = (hi - lo) / (p > 0 ? p : 1);
    if (!(s > 0.0) || !std::isfinite(s) || tableLength < 1) {
        mPutInternalError(kUtilityModule, "161200");
        return;
    }
    power = std::pow(10.0, mFloorToInt(std::log10(s)));
    const double m = s / power;
    INT4 entry = 0;
    while (entry < tableLength - 1 && table[entry] < m)
        ++entry;
    for (;;) {
        mantissa = table[entry];
        step = mantissa * power;
        count = mTruncateFuzzy(hi / step) - mTruncateFuzzy(lo / step) + 1;
        if (zeroFlag != 0 && (hi * lo < 0.0 || hi == 0.0))
            ++count;
        if (p <= 1 || count <= p)
            return;
        if (++entry == tableLength) {
            entry = 0;
            power *= 10.0;
        }
    }
}

void mCompleteRowMask(const INT4& n, const INT4* offsets, const INT4& rows, INT4& count, INT4& area,
                      CellStore& store) {
    count = 0;
    if (rows < 1 || !takeIntegers(rows, area))
        return;
    for (INT4 r = 1; r <= rows; ++r) {
        bool complete = true;
        for (INT4 c = 0; c < n && complete; ++c)
            complete = store.real(offsets[c] + r) != kMissingValue;
        if (complete)
            store.setInteger(area + count++, r);
    }
    mShrinkWorkArea(rows - count, WORK_INTEGER, rows, area);
}

void mCompleteRowsAny(const INT4& n, const INT4* columns, INT4& count, INT4& area, CellStore& store) {
    count = 0;
    area = 0;
    if (n < 1)
        return;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, columns[0]);
    for (INT4 c = 1; c < n; ++c)
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, columns[c]) != rows) {
            mPutInternalError(kUtilityModule, "317100");
            return;
        }
    if (rows < 1 || !takeIntegers(rows, area))
        return;
    for (INT4 r = 1; r <= rows; ++r) {
        bool complete = true;
        for (INT4 c = 0; c < n && complete; ++c) {
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, columns[c]);
            const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, columns[c]);
            complete = mIsCellMissing(offset, r, width, store) == 0;
        }
        if (complete)
            store.setInteger(area + count++, r);
    }
    mShrinkWorkArea(rows - count, WORK_INTEGER, rows, area);
}

void mInsertionSort(double* values, const INT4& n) {
    if (n < 1) {
        mPutInternalError(kUtilityModule, "060800");
        return;
    }
    for (INT4 i = 1; i < n; ++i) {
        const double v = values[i];
        INT4 j = i;
        for (; j > 0 && values[j - 1] > v; --j)
            values[j] = values[j - 1];
        values[j] = v;
    }
}

void mFillDoubles(const INT4& n, double* values, const double& value) {
    for (INT4 i = 0; i < n; ++i)
        values[i] = value;
}

void mSequenceWorkArray(const INT4& n, INT4& area, CellStore& store) {
    area = 0;
    if (n < 1 || !takeIntegers(n, area))
        return;
    for (INT4 i = 1; i <= n; ++i)
        store.setInteger(area + i - 1, i);
}

void mRowIndexOfVariable(const INT4& column, INT4& area, INT4& n, CellStore& store) {
    n = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    mSequenceWorkArray(n, area, store);
}
