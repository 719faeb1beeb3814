#include "stats/anova/balanced_sums.h"
#include "stats/anova/usable_denominator.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "messages/message_ids.h"
#include "services/output_line.h"
#include "services/user_break.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

std::vector<INT4> mCountTermCells(const BalancedDesign& d) {
    std::vector<INT4> cells;
    for (INT4 full : d.full) {
        INT4 c = 1;
        for (INT4 f = 1; f <= d.factorCount(); ++f)
            if (mMaskHasFactor(full, f))
                c *= d.levels[mSizeIndex(f - 1)];
        cells.push_back(c);
    }
    return cells;
}

INT4 mTermCellOf(const BalancedDesign& d, INT4 full, const INT4* rowLevels) {
    INT4 cell = 0;
    for (INT4 f = 1; f <= d.factorCount(); ++f)
        if (mMaskHasFactor(full, f))
            cell = cell * d.levels[mSizeIndex(f - 1)] + (rowLevels[f - 1] - 1);
    return cell + 1;
}

bool mIsBalanced(const BalancedDesign& d, const std::vector<INT4>& rowLevels, INT4 rows, bool lenient) {
    const INT4 nf = d.factorCount();
    INT4 all = 0, cells = 1;
    for (INT4 f = 1; f <= nf; ++f) {
        all |= 1 << (f - 1);
        cells *= d.levels[mSizeIndex(f - 1)];
    }
    if (!lenient && rows % cells != 0)
        return false;
    std::vector<INT4> counts(mSizeIndex(cells), 0);
    for (INT4 r = 0; r < rows; ++r) {
        mBreakPoint(nf);
        ++counts[mSizeIndex(mTermCellOf(d, all, rowLevels.data() + static_cast<std::ptrdiff_t>(r) * nf) - 1)];
    }
    const INT4 each = rows / cells;
    for (INT4 c : counts)
        if (c != each)
            return false;
    return true;
}

CellSums mComputeCellSums(const BalancedDesign& d, const std::vector<INT4>& rowLevels,
                          const std::vector<double>& values, INT4 rows, INT4 variables) {
    CellSums c;
    c.variables = variables;
    const INT4 nf = d.factorCount();
    c.grand.assign(mSizeIndex(variables), 0.0);
    for (INT4 k = 0; k < variables; ++k) {
        long double s = 0.0L;
        for (INT4 r = 0; r < rows; ++r)
            s += values[mSizeIndex(r * variables + k)];
        c.grand[mSizeIndex(k)] = rows > 0 ? static_cast<double>(s / rows) : 0.0;
    }
    c.centred.resize(values.size());
    for (INT4 r = 0; r < rows; ++r)
        for (INT4 k = 0; k < variables; ++k)
            c.centred[mSizeIndex(r * variables + k)] =
                values[mSizeIndex(r * variables + k)] - c.grand[mSizeIndex(k)];
    const std::vector<INT4> cells = mCountTermCells(d);
    for (INT4 t = 0; t < d.termCount(); ++t) {
        c.sums.emplace_back(mSizeIndex(cells[mSizeIndex(t)] * variables), 0.0);
        c.counts.emplace_back(mSizeIndex(cells[mSizeIndex(t)]), 0);
    }
    // One pass over the rows fills the cells of every term.
    for (INT4 r = 0; r < rows; ++r) {
        mBreakPoint(int64_t{d.termCount()} * (variables + 1));
        const INT4* levels = rowLevels.data() + static_cast<std::ptrdiff_t>(r) * nf;
        for (INT4 t = 0; t < d.termCount(); ++t) {
            const INT4 cell = mTermCellOf(d, d.full[mSizeIndex(t)], levels) - 1;
            ++c.counts[mSizeIndex(t)][mSizeIndex(cell)];
            for (INT4 k = 0; k < variables; ++k)
                c.sums[mSizeIndex(t)][mSizeIndex(cell * variables + k)] +=
                    c.centred[mSizeIndex(r * variables + k)];
        }
    }
    return c;
}

bool mComputeTermDf(const BalancedDesign& d, INT4 rows, INT4 covariates, std::vector<INT4>& df) {
    const INT4 nt = d.termCount();
    const std::vector<INT4> cells = mCountTermCells(d);
    df.assign(mSizeIndex(nt + 2), 0);
    for (INT4 t = 0; t < nt; ++t)
        df[mSizeIndex(t)] = cells[mSizeIndex(t)] - 1;
    // A term loses the degrees of freedom of the terms it contains; those come earlier in the
    // model and have been reduced already.
    for (INT4 s = 0; s < nt; ++s)
        for (INT4 t = 0; t < nt; ++t)
            if (t != s && mMaskWithin(d.full[mSizeIndex(t)], d.full[mSizeIndex(s)]))
                df[mSizeIndex(s)] -= df[mSizeIndex(t)];
    INT4 sum = 0;
    for (INT4 t = 0; t < nt; ++t)
        sum += df[mSizeIndex(t)];
    df[mSizeIndex(nt + 1)] = rows - 1;
    df[mSizeIndex(nt)] = rows - 1 - sum - covariates;
    for (INT4 v : df)
        if (v < 1) {
            mPutErrorLine(mStringText(MSG_ZERO_OR_NEGATIVE_DEGREES_OF_FREEDOM));
            return false;
        }
    return true;
}

bool mComputeTermSscp(const BalancedDesign& d, const CellSums& c, INT4 rows,
                      std::vector<std::vector<double>>& sscp) {
    const INT4 nt = d.termCount(), p = c.variables;
    sscp.assign(mSizeIndex(nt + 2), std::vector<double>(mSizeIndex(p * p), 0.0));
    std::vector<double>& total = sscp[mSizeIndex(nt + 1)];
    for (INT4 i = 0; i < p; ++i)
        for (INT4 j = i; j < p; ++j) {
            long double s = 0.0L;
            for (INT4 r = 0; r < rows; ++r)
                s += static_cast<long double>(c.centred[mSizeIndex(r * p + i)]) *
                     c.centred[mSizeIndex(r * p + j)];
            total[mSizeIndex(i * p + j)] = total[mSizeIndex(j * p + i)] = static_cast<double>(s);
        }
    for (INT4 t = 0; t < nt; ++t) {
        const std::vector<double>& sums = c.sums[mSizeIndex(t)];
        const std::vector<INT4>& counts = c.counts[mSizeIndex(t)];
        for (INT4 i = 0; i < p; ++i)
            for (INT4 j = i; j < p; ++j) {
                long double s = 0.0L;
                for (std::size_t cell = 0; cell < counts.size(); ++cell)
                    if (counts[cell] > 0)
                        s += static_cast<long double>(sums[cell * mSizeIndex(p) + mSizeIndex(i)]) *
                             sums[cell * mSizeIndex(p) + mSizeIndex(j)] / counts[cell];
                sscp[mSizeIndex(t)][mSizeIndex(i * p + j)] = sscp[mSizeIndex(t)][mSizeIndex(j * p + i)] =
                    static_cast<double>(s);
            }
    }
    for (INT4 s = 0; s < nt; ++s)
        for (INT4 t = 0; t < nt; ++t)
            if (t != s && mMaskWithin(d.full[mSizeIndex(t)], d.full[mSizeIndex(s)]))
                for (std::size_t e = 0; e < sscp[mSizeIndex(s)].size(); ++e)
                    sscp[mSizeIndex(s)][e] -= sscp[mSizeIndex(t)][e];
    std::vector<double>& error = sscp[mSizeIndex(nt)];
    error = total;
    for (INT4 t = 0; t < nt; ++t)
        for (std::size_t e = 0; e < error.size(); ++e)
            error[e] -= sscp[mSizeIndex(t)][e];
    // Rounding leaves tiny values where a sum of squares is 0; a clearly negative one means the
    // design is not what the method needs.
    for (INT4 k = 0; k < p; ++k) {
        const double tolerance = 1e-12 * total[mSizeIndex(k * p + k)];
        for (std::vector<double>& block : sscp) {
            double& v = block[mSizeIndex(k * p + k)];
            if (std::fabs(v) <= tolerance) {
                v = 0.0;
            } else if (v < -tolerance) {
                mPutErrorLine(mStringText(MSG_NEGATIVE_SUMS_OF_SQUARES));
                return false;
            }
        }
    }
    return true;
}

void mComputeFixedFTests(const std::vector<double>& ss, const std::vector<INT4>& df, INT4 responses,
                         std::vector<double>& ms, std::vector<double>& f) {
    const INT4 blocks = static_cast<INT4>(df.size()), nt = blocks - 2;
    ms.assign(mSizeIndex(blocks * responses), kMissingValue);
    f.assign(mSizeIndex(std::max<INT4>(nt, 0) * responses), kMissingValue);
    for (INT4 b = 0; b < blocks; ++b)
        for (INT4 k = 0; k < responses; ++k)
            ms[mSizeIndex(b * responses + k)] =
                df[mSizeIndex(b)] > 0 ? ss[mSizeIndex(b * responses + k)] / df[mSizeIndex(b)] : kMissingValue;
    for (INT4 k = 0; k < responses; ++k) {
        const double mse = ms[mSizeIndex(nt * responses + k)];
        const double total = ms[mSizeIndex((nt + 1) * responses + k)];
        for (INT4 t = 0; t < nt; ++t)
            if (mse != kMissingValue && total != kMissingValue && mUsableDenominator(mse, total))
                f[mSizeIndex(t * responses + k)] = ms[mSizeIndex(t * responses + k)] / mse;
    }
}
