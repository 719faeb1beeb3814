#include "stats/model_terms/design_columns.h"

#include "columns/field_formats.h"
#include "columns/levels.h"
#include "services/output_line.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <string>
#include <vector>

namespace {

INT4 levelCount(INT4 factor) {
    return mModelInteger(g_ModelTerms.levelCounts, factor);
}

// The factors of a term: bit set in the crossed mask (crossed) or only in the full mask.
struct TermShape {
    std::vector<INT4> factors; // 1-based factor numbers, crossed first, then nesting
    INT4 crossedCount = 0;
};

TermShape shapeOf(INT4 term) {
    TermShape s;
    const INT4 crossed = mTermCrossedMask(term);
    const INT4 full = mTermFullMask(term);
    const INT4 nf = g_ModelTerms.factorCount;
    for (INT4 f = 1; f <= nf && f <= kMaxModelFactors; ++f)
        if ((crossed >> (f - 1)) & 1)
            s.factors.push_back(f);
    s.crossedCount = static_cast<INT4>(s.factors.size());
    for (INT4 f = 1; f <= nf && f <= kMaxModelFactors; ++f)
        if (((full >> (f - 1)) & 1) && !((crossed >> (f - 1)) & 1))
            s.factors.push_back(f);
    return s;
}

} // namespace

bool mFindModelLevels(const INT4& rows, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    const INT4 nf = m.factorCount;
    INT4 counts = 0, tables = 0;
    mAllocWorkArea(nf, WORK_INTEGER, counts);
    mAllocWorkArea(nf, WORK_INTEGER, tables);
    if (counts == 0 || tables == 0)
        return false;
    for (INT4 f = 1; f <= nf; ++f) {
        const INT4 column = mModelInteger(m.factorTable, f);
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) < rows || rows < 1)
            return false;
        INT4 k = 0, L = 0;
        mSortedLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, column), rows, column, 0, nullptr, 0, 0, nullptr, k,
                      L, store);
        if (L == 0 || k < 1)
            return false;
        store.setInteger(counts + f - 1, k);
        store.setInteger(tables + f - 1, L);
    }
    m.levelCounts = counts;
    m.levelTables = tables;
    return true;
}

INT4 mCountTermColumns(INT4 term) {
    if (term < 1 || term > g_ModelTerms.termCount)
        return 0;
    if (mModelInteger(g_ModelTerms.termCovariates, term) != 0)
        return 1;
    const TermShape s = shapeOf(term);
    INT4 n = 1;
    for (std::size_t i = 0; i < s.factors.size(); ++i) {
        const INT4 k = levelCount(s.factors[i]);
        const INT4 each = static_cast<INT4>(i) < s.crossedCount ? k - 1 : k;
        if (each <= 0)
            return 0;
        if (n > 2000000000 / each)
            return 0;
        n *= each;
    }
    return n;
}

void mBuildDesignColumns(const INT4& design, const INT4& rows, INT4& ncolumns, CellStore& store) {
    const ModelTerms& m = g_ModelTerms;
    ncolumns = 1;
    for (INT4 r = 1; r <= rows; ++r)
        store.setReal(design + r - 1, 1.0);
    for (INT4 t = 1; t <= m.termCount; ++t) {
        const INT4 cov = mModelInteger(m.termCovariates, t);
        if (cov != 0) {
            const INT4 column = mModelInteger(m.covariateTable, cov);
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            const INT4 have = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            const INT4 base = design + ncolumns * rows;
            for (INT4 r = 1; r <= rows; ++r)
                store.setReal(base + r - 1, r <= have ? store.real(offset + r) : kMissingValue);
            ++ncolumns;
            continue;
        }
        const TermShape s = shapeOf(t);
        const INT4 count = mCountTermColumns(t);
        std::vector<INT4> rowLevels(s.factors.size());
        for (INT4 r = 1; r <= rows; ++r) {
            for (std::size_t i = 0; i < s.factors.size(); ++i) {
                const INT4 f = s.factors[i];
                const INT4 column = mModelInteger(m.factorTable, f);
                INT4 level = 0;
                mLevelOfRow(mGetVarOffsetByRef(COLUMN_VARIABLE, column), r, level,
                            mModelInteger(m.levelTables, f), store);
                rowLevels[i] = level;
            }
            // Column c enumerates the level combinations, the first factor fastest.
            for (INT4 c = 0; c < count; ++c) {
                double v = 1.0;
                INT4 rest = c;
                for (std::size_t i = 0; i < s.factors.size(); ++i) {
                    const INT4 k = levelCount(s.factors[i]);
                    const bool crossed = static_cast<INT4>(i) < s.crossedCount;
                    const INT4 each = crossed ? k - 1 : k;
                    const INT4 j = rest % each + 1;
                    rest /= each;
                    const INT4 level = rowLevels[i];
                    if (level < 1)
                        v = kMissingValue;
                    else if (v != kMissingValue)
                        v *= level == j ? 1.0 : (crossed && level == k ? -1.0 : 0.0);
                }
                store.setReal(design + (ncolumns + c) * rows + r - 1, v);
            }
        }
        ncolumns += count;
    }
}

void mPutFactorTable(CellStore& store) {
    const ModelTerms& m = g_ModelTerms;
    mLineEnd();
    mLinePutText("Factor     Levels  Values");
    mLineEnd();
    for (INT4 f = 1; f <= m.factorCount; ++f) {
        const INT4 column = mModelInteger(m.factorTable, f);
        const INT4 k = mModelInteger(m.levelCounts, f);
        const INT4 L = mModelInteger(m.levelTables, f);
        mLinePutVarName(COLUMN_VARIABLE, column, 0, 10, 0);
        const std::string count = std::to_string(k);
        mLineSkip(7 - static_cast<INT4>(count.size()));
        mLinePutText(count);
        mLineSkip(2);
        CmFieldFormat format{};
        mGetVariableFormat(column, format, store);
        for (INT4 j = 1; j <= k && L != 0; ++j) {
            char field[81];
            mPutFormattedValue(column, j, L - 1, field, 80, JUSTIFY_LEFT, 0, format, store);
            const INT4 n = mTrimmedLength(field, 80);
            if (j > 1)
                mLineSkip(1);
            mLinePutString(n, std::string_view(field, static_cast<std::size_t>(n)));
        }
        mLineEnd();
    }
}
