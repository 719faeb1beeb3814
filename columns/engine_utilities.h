// Small numeric routines that statistical, graph and data commands share: extreme values that
// skip missing values, whole-number tests, a rounded step for dividing a range, lists of
// complete rows and a few array chores. Engine routines: arguments by reference, arrays 1-based
// (a pointer addresses element 1). Inconsistencies go to the internal-error report under the
// module name "UTILITY "; work-area requests that fail leave their message in the collector and
// the routine returns.
#pragma once
#include "base/types.h"
#include "services/ask_yes_no.h"
#include "services/decimals.h"

class CellStore;

// Smallest and largest of values(1..n) that are not the missing value; 0 and 0 when n < 1 or
// every value is missing.
void mMinMaxIgnoringMissing(const double* values, const INT4& n, double& lo, double& hi);
// The same over the rows 1..n that the row mask lets through, values at or above the missing
// value counting as missing.
void mMinMaxIgnoringMissingMasked(const double* values, const INT4& n, double& lo, double& hi);
// mMinMaxIgnoringMissing (masked form) over the rows of column `column`; 0 and 0 without rows.
void mVariableMinMax(const INT4& column, double& lo, double& hi, CellStore& store);
void mVariableMinMaxMasked(const INT4& column, double& lo, double& hi, CellStore& store);

// mDecimalsForValue over the rows of rows(1..listLength) when `indexed` is 1, else over
// values(1..n).
void mDecimalsForValueIndexed(const double* values, const INT4& n, const INT4& indexed, const INT4* rows,
                              const INT4& listLength, const double& r, INT4& k);

// flag := 1 when every value below the missing value is whole within (f + 0.02) x 1E-12 + 1E-9,
// f = max(-lo, hi); 0 when f > 10000.5 or some value is not.
void mAreValuesIntegral(INT4& flag, const INT4& n, const double* values, const double& lo, const double& hi);
void mAreValuesIntegralMasked(INT4& flag, const INT4& n, const double* values, const double& lo,
                              const double& hi);
// 1 when every value other than the missing value lies within 0.01 of a whole number, 0 at the
// first that does not, -1 when there is no such value.
INT4 mIsIntegralData(const double* values, const INT4& n);

// A rounded step for dividing lo..hi into at most p parts: the step is a mantissa of
// table(1..tableLength) (ascending, 1 to 10) times a power of ten; count is the number of step
// multiples from lo to hi (one more with `zeroFlag` when the range holds or touches 0).
void mNiceStep(const double& hi, const double& lo, const double* table, const INT4& tableLength,
               const INT4& p, const INT4& zeroFlag, INT4& count, double& mantissa, double& power,
               double& step);

// A work area of integers listing the rows 1..rows in which none of the n numeric columns
// (data offsets offsets(1..n)) holds the missing value; the unused end is given back.
void mCompleteRowMask(const INT4& n, const INT4* offsets, const INT4& rows, INT4& count, INT4& area,
                      CellStore& store);
// The rows in which none of the n columns (numbers columns(1..n)) is missing or blank; every
// column must have the same row count (else internal error 317100 and nothing is built).
void mCompleteRowsAny(const INT4& n, const INT4* columns, INT4& count, INT4& area, CellStore& store);

// Sorts values(1..n) ascending in place; internal error 060800 when n < 1.
void mInsertionSort(double* values, const INT4& n);
// values(1..n) := value.
void mFillDoubles(const INT4& n, double* values, const double& value);
// A work area of n integers holding 1..n (no area when n is 0).
void mSequenceWorkArray(const INT4& n, INT4& area, CellStore& store);
// mSequenceWorkArray for the row count of column `column`: the row index that row sorts start
// from; n receives the count.
void mRowIndexOfVariable(const INT4& column, INT4& area, INT4& n, CellStore& store);
