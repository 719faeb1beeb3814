#include "stats/anova/balanced_sums.h"

#include "base/missing_value.h"
#include "services/output_line.h"
#include "services/user_break.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

std::size_t at(INT4 i) {
    return static_cast<std::size_t>(i);
}

} // namespace

std::vector<INT4> mCountTermCells(const BalancedDesign& d) {
    std::vector<INT4> cells;
    for (INT4 full : d.full) {
        INT4 c = 1;
        for (INT4 f = 1; f <= d.factorCount(); ++f)
            if (mMaskHasFactor(full, f))
                c *= d.levels[at(f - 1)];
        cells.push_back(c);
    }
    return cells;
}

INT4 mTermCellOf(const BalancedDesign& d, INT4 full, const INT4* rowLevels) {
    INT4 cell = 0;
    for (INT4 f = 1; f <= d.factorCount(); ++f)
        if (mMaskHasFactor(full, f))
            cell = cell * d.levels[at(f - 1)] + (rowLevels[f - 1] - 1);
    return cell + 1;
}

bool mIsBalanced(const BalancedDesign& d, const std::vector<INT4>& rowLevels, INT4 rows, bool lenient) {
    const INT4 nf = d.factorCount();
    INT4 all = 0, cells = 1;
    for (INT4 f = 1; f <= nf; ++f) {
        all |= 1 << (f - 1);
        cells *= d.levels[at(f - 1)];
    }
    if (!lenient && rows % cells != 0)
        return false;
    std::vector<INT4> counts(at(cells), 0);
    for (INT4 r = 0; r < rows; ++r) {
        mBreakPoint(nf);
        ++counts[at(mTermCellOf(d, all, rowLevels.data() + static_cast<std::ptrdiff_t>(r) * nf) - 1)];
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
    c.grand.assign(at(variables), 0.0);
    for (INT4 k = 0; k < variables; ++k) {
        long double s = 0.0L;
        for (INT4 r = 0; r < rows; ++r)
            s += values[at(r * variables + k)];
        c.grand[at(k)] = rows > 0 ? static_cast<double>(s / rows) : 0.0;
    }
    c.centred.resize(values.size());
    for (INT4 r = 0; r < rows; ++r)
        for (INT4 k = 0; k < variables; ++k)
            c.centred[at(r * variables + k)] = values[at(r * variables + k)] - c.grand[at(k)];
    const std::vector<INT4> cells = mCountTermCells(d);
    for (INT4 t = 0; t < d.termCount(); ++t) {
        c.sums.emplace_back(at(cells[at(t)] * variables), 0.0);
        c.counts.emplace_back(at(cells[at(t)]), 0);
    }
    // One pass over the rows fills the cells of every term.
    for (INT4 r = 0; r < rows; ++r) {
        mBreakPoint(int64_t{d.termCount()} * (variables + 1));
        const INT4* levels = rowLevels.data() + static_cast<std::ptrdiff_t>(r) * nf;
        for (INT4 t = 0; t < d.termCount(); ++t) {
            const INT4 cell = mTermCellOf(d, d.full[at(t)], levels) - 1;
            ++c.counts[at(t)][at(cell)];
            for (INT4 k = 0; k < variables; ++k)
                c.sums[at(t)][at(cell * variables + k)] += c.centred[at(r * variables + k)];
        }
    }
    return c;
}

bool mComputeTermDf(const BalancedDesign& d, INT4 rows, INT4 covariates, std::vector<INT4>& df) {
    const INT4 nt = d.termCount();
    const std::vector<INT4> cells = mCountTermCells(d);
    df.assign(at(nt + 2), 0);
    for (INT4 t = 0; t < nt; ++t)
        df[at(t)] = cells[at(t)] - 1;
    // A term loses the degrees of freedom of the terms it contains; those come earlier in the
    // model and have been reduced already.
    for (INT4 s = 0; s < nt; ++s)
        for (INT4 t = 0; t < nt; ++t)
            if (t != s && mMaskWithin(d.full[at(t)], d.full[at(s)]))
                df[at(s)] -= df[at(t)];
    INT4 sum = 0;
    for (INT4 t = 0; t < nt; ++t)
        sum += df[at(t)];
    df[at(nt + 1)] = rows - 1;
    df[at(nt)] = rows - 1 - sum - covariates;
    for (INT4 v : df)
        if (v < 1) {
            mPutErrorLine("Zero or negative degrees of freedom.");
            return false;
        }
    return true;
}

bool mComputeTermSscp(const BalancedDesign& d, const CellSums& c, INT4 rows,
                      std::vector<std::vector<double>>& sscp) {
    const INT4 nt = d.termCount(), p = c.variables;
    sscp.assign(at(nt + 2), std::vector<double>(at(p * p), 0.0));
    std::vector<double>& total = sscp[at(nt + 1)];
    for (INT4 i = 0; i < p; ++i)
        for (INT4 j = i; j < p; ++j) {
            long double s = 0.0L;
            for (INT4 r = 0; r < rows; ++r)
                s += static_cast<long double>(c.centred[at(r * p + i)]) * c.centred[at(r * p + j)];
            total[at(i * p + j)] = total[at(j * p + i)] = static_cast<double>(s);
        }
    for (INT4 t = 0; t < nt; ++t) {
        const std::vector<double>& sums = c.sums[at(t)];
        const std::vector<INT4>& counts = c.counts[at(t)];
        for (INT4 i = 0; i < p; ++i)
            for (INT4 j = i; j < p; ++j) {
                long double s = 0.0L;
                for (std::size_t cell = 0; cell < counts.size(); ++cell)
                    if (counts[cell] > 0)
                        s += static_cast<long double>(sums[cell * at(p) + at(i)]) *
                             sums[cell * at(p) + at(j)] / counts[cell];
                sscp[at(t)][at(i * p + j)] = sscp[at(t)][at(j * p + i)] = static_cast<double>(s);
            }
    }
    for (INT4 s = 0; s < nt; ++s)
        for (INT4 t = 0; t < nt; ++t)
            if (t != s && mMaskWithin(d.full[at(t)], d.full[at(s)]))
                for (std::size_t e = 0; e < sscp[at(s)].size(); ++e)
                    sscp[at(s)][e] -= sscp[at(t)][e];
    std::vector<double>& error = sscp[at(nt)];
    error = total;
    for (INT4 t = 0; t < nt; ++t)
        for (std::size_t e = 0; e < error.size(); ++e)
            error[e] -= sscp[at(t)][e];
    // Rounding leaves tiny values where a sum of squares is 0; a clearly negative one means the
    // design is not what the method needs.
    for (INT4 k = 0; k < p; ++k) {
        const double tolerance = 1e-12 * total[at(k * p + k)];
        for (std::vector<double>& block : sscp) {
            double& v = block[at(k * p + k)];
            if (std::fabs(v) <= tolerance) {
                v = 0.0;
            } else if (v < -tolerance) {
                mPutErrorLine("Negative sums of squares.");
                return false;
            }
        }
    }
    return true;
}

void mComputeFixedFTests(const std::vector<double>& ss, const std::vector<INT4>& df, INT4 responses,
                         std::vector<double>& ms, std::vector<double>& f) {
    const INT4 blocks = static_cast<INT4>(df.size()), nt = blocks - 2;
    ms.assign(at(blocks * responses), kMissingValue);
    f.assign(at(std::max<INT4>(nt, 0) * responses), kMissingValue);
    for (INT4 b = 0; b < blocks; ++b)
        for (INT4 k = 0; k < responses; ++k)
            ms[at(b * responses + k)] = df[at(b)] > 0 ? ss[at(b * responses + k)] / df[at(b)] : kMissingValue;
    for (INT4 k = 0; k < responses; ++k) {
        const double mse = ms[at(nt * responses + k)];
        for (INT4 t = 0; t < nt; ++t)
            if (mse > 1e-6 && mse != kMissingValue)
                f[at(t * responses + k)] = ms[at(t * responses + k)] / mse;
    }
}
