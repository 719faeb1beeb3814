// Critical values and P values of the many-to-one comparisons (Dunnett's, two-sided) and of the
// comparisons with the best (Hsu's, one-sided), for correlations lambda(1..k) held by the caller:
// the distinct correlations are reduced in work areas of the cell store, the integrals are those
// of numeric/critical_values. Values are in t units; alpha is the family error rate. A failed
// search reports an internal error and returns the missing value.
#pragma once
#include "base/types.h"

class CellStore;

// Many-to-one comparisons of k treatments with a control: the two-sided critical value and the
// P value of |t| = d.
double mDunnettCriticalValue(const double& alpha, const INT4& k, const INT4& df, const double* lambda,
                             CellStore& store);
double mDunnettUpperTail(const double& d, const INT4& k, const INT4& df, const double* lambda,
                         CellStore& store);
// Comparisons with the best: the one-sided critical value and the upper-tail P value of t = d.
double mHsuCriticalValue(const double& alpha, const INT4& k, const INT4& df, const double* lambda,
                         CellStore& store);
double mHsuUpperTail(const double& d, const INT4& k, const INT4& df, const double* lambda, CellStore& store);

// Reduces lambda(1..k) to m distinct values in ascending order with their multiplicities and the
// factors 1/sqrt(1 - lambda^2), in work areas of k items that it pushes (an index area first):
// multiplicities from integer slot multiplicitySlot, values and factors from cells valueCell and
// factorCell. Returns at once, with nothing set, when the command has an error-grade message
// after the pushes.
void mDistinctCorrelationFactors(const INT4& k, const double* lambda, INT4& m, INT4& multiplicitySlot,
                                 INT4& valueCell, INT4& factorCell, CellStore& store);
