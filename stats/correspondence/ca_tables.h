// The printed tables of correspondence analysis and the storing of its results in columns.
#pragma once
#include "base/types.h"
#include "stats/correspondence/ca_computation.h"

#include <string>
#include <vector>

// The first 8 characters of row n (from 1) of a text column, blank-padded.
std::string mCAName(INT4 namesColumn, INT4 n);
// The text moved to the right end of its 8 characters.
std::string mRightJustify8(const std::string& field);

struct CATableLayout {
    INT4 rowNames = 0, columnNames = 0; // text columns, 0 none
    bool marginColumn = false, marginRow = false, grandTotal = false;
    INT4 format = 0; // 0 whole numbers, 2 or 3 decimals in width 10
    INT4 label = 0;  // 1 "Total", 2 "Mass"
};
void mPrintCATable(INT4 I, INT4 J, const CAArray& table, const CATableLayout& layout,
                   const CAArray& rowMargins, const CAArray& columnMargins, double grand);
// mode 1 "Analysis of Contingency Table", else "Analysis of Indicator Matrix".
void mPrintInertiaTable(INT4 mode, INT4 K, double T, const CAArray& lambda);
// The contribution table of the active rows (rows true) or columns: masses, sums of the
// relative inertias, principal coordinates (n by at least ncom).
void mPrintContributions(bool rows, INT4 n, INT4 ncom, INT4 names, const CAArray& masses,
                         const CAArray& inertiaSums, const CAArray& principal, const CAArray& lambda,
                         double T);
void mPrintSupplementaryContributions(bool rows, INT4 ncom, INT4 names, const CASupplementary& s,
                                      const CAArray& lambda, double T);
// The frequencies of supplementary rows (side 1) or columns (side 2) along the table's L
// categories.
void mPrintSupplementaryData(INT4 side, INT4 L, const std::vector<INT4>& columns, INT4 pointNames,
                             INT4 categoryNames);
// Component k (from 1) of n points into the k-th column, followed by those of the `extra`
// supplementary points (extra by at least the column count) when there are any.
bool mStoreCoordinatesWithSupplementary(INT4 n, const std::vector<INT4>& columns, const CAArray& coordinates,
                                        INT4 extra, const CAArray& supplementary);
// The table's J columns into the first J columns of the list; "Too few columns to save
// contingency table" when the list is shorter.
bool mStoreContingencyTable(const std::vector<INT4>& columns, INT4 I, INT4 J, const CAArray& table);
