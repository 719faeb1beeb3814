#include "stats/anova/balanced_fits.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/size_index.h"
#include "columns/field_formats.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/anova/anova_text.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace aovtext;

void mDecodeTermCell(const BalancedDesign& d, INT4 full, INT4 cell, std::vector<INT4>& levels) {
    INT4 rest = cell - 1;
    for (INT4 f = d.factorCount(); f >= 1; --f)
        if (mMaskHasFactor(full, f)) {
            const INT4 l = d.levels[mSizeIndex(f - 1)];
            levels[mSizeIndex(f - 1)] = rest % l + 1;
            rest /= l;
        }
}

void mComputeBalancedFits(const BalancedDesign& d, const CellSums& c, const std::vector<INT4>& rowLevels,
                          INT4 rows, std::vector<double>& fitted) {
    const INT4 nt = d.termCount(), p = c.variables, nf = d.factorCount();
    std::vector<std::vector<double>> effects(mSizeIndex(nt));
    std::vector<INT4> levels(mSizeIndex(nf), 1);
    for (INT4 t = 0; t < nt; ++t) {
        const INT4 cells = static_cast<INT4>(c.counts[mSizeIndex(t)].size());
        effects[mSizeIndex(t)].assign(mSizeIndex(cells * p), 0.0);
        for (INT4 cell = 1; cell <= cells; ++cell) {
            mDecodeTermCell(d, d.full[mSizeIndex(t)], cell, levels);
            const INT4 count = c.counts[mSizeIndex(t)][mSizeIndex(cell - 1)];
            for (INT4 k = 0; k < p; ++k) {
                double e = count > 0 ? c.sums[mSizeIndex(t)][mSizeIndex((cell - 1) * p + k)] / count : 0.0;
                for (INT4 s = 0; s < t; ++s)
                    if (mMaskWithin(d.full[mSizeIndex(s)], d.full[mSizeIndex(t)]))
                        e -= effects[mSizeIndex(s)][mSizeIndex(
                            (mTermCellOf(d, d.full[mSizeIndex(s)], levels.data()) - 1) * p + k)];
                effects[mSizeIndex(t)][mSizeIndex((cell - 1) * p + k)] = e;
            }
        }
    }
    fitted.assign(mSizeIndex(rows * p), 0.0);
    for (INT4 r = 0; r < rows; ++r) {
        mBreakPoint(int64_t{nt} * p);
        const INT4* row = rowLevels.data() + static_cast<std::ptrdiff_t>(r) * nf;
        for (INT4 k = 0; k < p; ++k) {
            double y = c.grand[mSizeIndex(k)];
            for (INT4 t = 0; t < nt; ++t)
                y += effects[mSizeIndex(t)]
                            [mSizeIndex((mTermCellOf(d, d.full[mSizeIndex(t)], row) - 1) * p + k)];
            fitted[mSizeIndex(r * p + k)] = y;
        }
    }
}

void mStoreBalancedFits(INT4 rows, const std::vector<INT4>& used, const std::vector<double>& values,
                        const std::vector<double>& fitted, INT4 responses, INT4 variables,
                        const std::vector<double>& coef, const std::vector<INT4>& residColumns,
                        const std::vector<INT4>& fitsColumns, bool fitsFirst) {
    const INT4 covariates = variables - responses;
    const std::vector<INT4>& first = fitsFirst ? fitsColumns : residColumns;
    const std::vector<INT4>& second = fitsFirst ? residColumns : fitsColumns;
    for (const std::vector<INT4>* list : {&first, &second})
        for (INT4 column : *list) {
            mAllocColumnStorage(rows, column, 0, 0, g_CellStore);
            if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
                return;
        }
    for (INT4 k = 0; k < responses; ++k) {
        const INT4 residAt =
            residColumns.empty() ? 0 : mGetVarOffsetByRef(COLUMN_VARIABLE, residColumns[mSizeIndex(k)]);
        const INT4 fitsAt =
            fitsColumns.empty() ? 0 : mGetVarOffsetByRef(COLUMN_VARIABLE, fitsColumns[mSizeIndex(k)]);
        for (INT4 r = 1; r <= rows; ++r) {
            if (residAt != 0)
                g_CellStore.setReal(residAt + r, kMissingValue);
            if (fitsAt != 0)
                g_CellStore.setReal(fitsAt + r, kMissingValue);
        }
        for (std::size_t i = 0; i < used.size(); ++i) {
            const std::size_t row = i * mSizeIndex(variables);
            double fit = fitted[row + mSizeIndex(k)];
            for (INT4 j = 0; j < covariates; ++j)
                fit += coef[mSizeIndex(k * covariates + j)] *
                       (values[row + mSizeIndex(responses + j)] - fitted[row + mSizeIndex(responses + j)]);
            if (residAt != 0)
                g_CellStore.setReal(residAt + used[i], values[row + mSizeIndex(k)] - fit);
            if (fitsAt != 0)
                g_CellStore.setReal(fitsAt + used[i], fit);
        }
    }
}

void mPrintBalancedMeans(const BalancedModelView& v, const CellSums& c, const std::vector<double>& coef,
                         const std::vector<INT4>& terms) {
    const BalancedDesign& d = v.design;
    const INT4 p = static_cast<INT4>(v.responseColumns.size());
    const INT4 covariates = c.variables - p;
    const INT4 stride = c.variables;
    bool firstTable = true;
    bool narrow = false; // some column did not fit the output width
    for (INT4 term : terms) {
        const INT4 full = d.full[mSizeIndex(term - 1)];
        const INT4 cells = static_cast<INT4>(c.counts[mSizeIndex(term - 1)].size());
        mLinePageControl(firstTable ? cells + 4 : cells + 2);
        emptyLine();
        if (firstTable) {
            writeLine(covariates > 0 ? "Adjusted Means" : "Means");
            emptyLine();
        }
        firstTable = false;
        std::vector<INT4> factors;
        for (INT4 f = 1; f <= d.factorCount(); ++f)
            if (mMaskHasFactor(full, f))
                factors.push_back(f);
        const INT4 total = static_cast<INT4>(factors.size()) + p;
        const INT4 s = total < 5 ? 3 : total < 7 ? 2 : 1;
        std::vector<double> means(mSizeIndex(cells * p));
        for (INT4 cell = 0; cell < cells; ++cell)
            for (INT4 k = 0; k < p; ++k) {
                const INT4 count = c.counts[mSizeIndex(term - 1)][mSizeIndex(cell)];
                const std::vector<double>& sums = c.sums[mSizeIndex(term - 1)];
                double mean = count > 0 ? c.grand[mSizeIndex(k)] + sums[mSizeIndex(cell * stride + k)] / count
                                        : kMissingValue;
                for (INT4 j = 0; j < covariates && count > 0; ++j)
                    mean -= coef[mSizeIndex(k * covariates + j)] * sums[mSizeIndex(cell * stride + p + j)] /
                            count;
                means[mSizeIndex(cell * p + k)] = mean;
            }
        std::string head;
        std::vector<INT4> widths;
        for (INT4 f : factors) {
            const INT4 column = v.factorColumns[mSizeIndex(f - 1)];
            const INT4 textWidth = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
            CmFieldFormat format;
            mGetVariableFormat(column, format, g_CellStore);
            const std::string name = mTrimmed(name8(column));
            const INT4 w =
                std::max(s + (textWidth > 0 ? textWidth : format.width), static_cast<INT4>(name.size()) + 1);
            widths.push_back(w);
            std::string field = name;
            field.resize(mSizeIndex(w), ' ');
            head += field;
        }
        const INT4 countWidth =
            s + static_cast<INT4>(std::to_string(c.counts[mSizeIndex(term - 1)][0]).size());
        head += std::string(mSizeIndex(countWidth - 1), ' ') + "N";
        const INT4 room = g_OutputState.iOutputWidth;
        std::vector<INT4> decimals, responseWidths;
        INT4 shown = p;
        INT4 used = static_cast<INT4>(head.size());
        for (INT4 k = 0; k < p; ++k) {
            double largest = 0.0;
            for (INT4 cell = 0; cell < cells; ++cell)
                if (means[mSizeIndex(cell * p + k)] != kMissingValue)
                    largest = std::max(largest, std::fabs(means[mSizeIndex(cell * p + k)]));
            INT4 digits = 0, dec = 0;
            mFormatNumberEngine(largest, 5, digits, dec);
            const std::string name = mTrimmed(name8(v.responseColumns[mSizeIndex(k)]));
            const INT4 w = std::max(s + dec + std::max(digits, 1) + 2, static_cast<INT4>(name.size()) + 1);
            if (used + w > room) {
                shown = k;
                break;
            }
            used += w;
            decimals.push_back(dec);
            responseWidths.push_back(w);
            head += std::string(mSizeIndex(w) - name.size(), ' ') + name;
        }
        writeLine(head);
        std::vector<INT4> levels(mSizeIndex(d.factorCount()), 1);
        for (INT4 cell = 1; cell <= cells; ++cell) {
            mDecodeTermCell(d, full, cell, levels);
            std::string line;
            for (std::size_t i = 0; i < factors.size(); ++i) {
                const INT4 f = factors[i];
                const LevelLabels labels(v.factorColumns[mSizeIndex(f - 1)],
                                         v.levelTables[mSizeIndex(f - 1)]);
                std::string value = mTrimmed(labels(levels[mSizeIndex(f - 1)], -1, 0));
                value.resize(std::max(mSizeIndex(widths[i]), value.size() + 1), ' ');
                line += value;
            }
            line += integer(c.counts[mSizeIndex(term - 1)][mSizeIndex(cell - 1)], countWidth);
            for (INT4 k = 0; k < shown; ++k)
                line += fixed(means[mSizeIndex((cell - 1) * p + k)], responseWidths[mSizeIndex(k)],
                              decimals[mSizeIndex(k)]);
            writeLine(line);
        }
        narrow = narrow || shown < p;
    }
    if (narrow) {
        const std::string warning = "* WARNING * Output width too small. Some data not printed.";
        mLinePutString(static_cast<INT4>(warning.size()), warning);
        mLineEndAsError();
    }
}
