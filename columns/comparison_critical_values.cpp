#include "columns/comparison_critical_values.h"

#include "base/missing_value.h"
#include "numeric/critical_values.h"
#include "numeric/sorting.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <vector>

namespace {

// Reduces lambda(1..k) in work areas of the store and copies the result out for the integrands.
bool reduce(INT4 k, const double* lambda, CellStore& store, DistinctCorrelations& out) {
    INT4 multiplicitySlot = 0, valueCell = 0, factorCell = 0;
    mDistinctCorrelationFactors(k, lambda, out.m, multiplicitySlot, valueCell, factorCell, store);
    if (mGetErrorCount() > 0)
        return false;
    for (INT4 g = 0; g < out.m; ++g) {
        out.counts.push_back(store.integer(multiplicitySlot + g));
        out.values.push_back(store.real(valueCell + g));
        out.factors.push_back(store.real(factorCell + g));
    }
    return true;
}

} // namespace

void mDistinctCorrelationFactors(const INT4& k, const double* lambda, INT4& m, INT4& multiplicitySlot,
                                 INT4& valueCell, INT4& factorCell, CellStore& store) {
    INT4 indexSlot = 0;
    mAllocWorkArea(k, WORK_INTEGER, indexSlot);
    mAllocWorkArea(k, WORK_INTEGER, multiplicitySlot);
    mAllocWorkArea(k, WORK_REAL, valueCell);
    mAllocWorkArea(k, WORK_REAL, factorCell);
    if (mGetErrorCount() > 0)
        return;
    std::vector<INT4> index(static_cast<std::size_t>(k));
    mIndexSort(lambda, k, index.data());
    m = 0;
    for (INT4 i = 0; i < k; ++i) {
        store.setInteger(indexSlot + i, index[i]);
        const double v = lambda[index[i] - 1];
        if (m > 0 && v == store.real(valueCell + m - 1)) {
            store.setInteger(multiplicitySlot + m - 1, store.integer(multiplicitySlot + m - 1) + 1);
            continue;
        }
        store.setReal(valueCell + m, v);
        store.setReal(factorCell + m, std::sqrt(1.0 / (1.0 - v * v)));
        store.setInteger(multiplicitySlot + m, 1);
        ++m;
    }
}

double mDunnettCriticalValue(const double& alpha, const INT4& k, const INT4& df, const double* lambda,
                             CellStore& store) {
    DistinctCorrelations c;
    if (!reduce(k, lambda, store, c))
        return kMissingValue;
    return mManyToOneCriticalValue(true, alpha, df, c, "460300");
}

double mHsuCriticalValue(const double& alpha, const INT4& k, const INT4& df, const double* lambda,
                         CellStore& store) {
    DistinctCorrelations c;
    if (!reduce(k, lambda, store, c))
        return kMissingValue;
    return mManyToOneCriticalValue(false, alpha, df, c, "461500");
}

double mDunnettUpperTail(const double& d, const INT4& k, const INT4& df, const double* lambda,
                         CellStore& store) {
    DistinctCorrelations c;
    if (!reduce(k, lambda, store, c))
        return kMissingValue;
    return mManyToOneUpperTail(true, d, df, c);
}

double mHsuUpperTail(const double& d, const INT4& k, const INT4& df, const double* lambda, CellStore& store) {
    DistinctCorrelations c;
    if (!reduce(k, lambda, store, c))
        return kMissingValue;
    return mManyToOneUpperTail(false, d, df, c);
}
