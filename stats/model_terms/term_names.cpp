#include "stats/model_terms/term_names.h"

#include "services/output_line.h"
#include "stats/model_terms/design_columns.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

void mCodeAnovaTerms(const INT4& code, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    if (code != 3)
        return;
    INT4 table = 0;
    mAllocWorkArea(m.termCount, WORK_INTEGER, table);
    if (table == 0)
        return;
    for (INT4 t = 1; t <= m.termCount; ++t)
        store.setInteger(table + t - 1, mCountTermColumns(t));
    m.designTable = table;
}

void mPutAnovaTermName(const INT4& term, CellStore&) {
    const ModelTerms& m = g_ModelTerms;
    if (term < 1 || term > m.termCount)
        return;
    const INT4 cov = mModelInteger(m.termCovariates, term);
    if (cov != 0) {
        mLinePutVarName(COLUMN_VARIABLE, mModelInteger(m.covariateTable, cov), 0, 0, 0);
        return;
    }
    const INT4 crossed = mTermCrossedMask(term);
    const INT4 full = mTermFullMask(term);
    bool first = true;
    for (INT4 f = 1; f <= m.factorCount && f <= kMaxModelFactors; ++f)
        if ((crossed >> (f - 1)) & 1) {
            if (!first)
                mLinePutChar('*');
            first = false;
            mLinePutVarName(COLUMN_VARIABLE, mModelInteger(m.factorTable, f), 0, 0, 0);
        }
    bool nested = false;
    for (INT4 f = 1; f <= m.factorCount && f <= kMaxModelFactors; ++f)
        if (((full & ~crossed) >> (f - 1)) & 1) {
            mLinePutChar(nested ? ' ' : '(');
            nested = true;
            mLinePutVarName(COLUMN_VARIABLE, mModelInteger(m.factorTable, f), 0, 0, 0);
        }
    if (nested)
        mLinePutChar(')');
}
