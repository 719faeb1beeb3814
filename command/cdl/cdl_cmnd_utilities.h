// Row utilities shared by the executors of definition commands that copy rows between
// worksheets (merging, splitting, subsets, stacking) and by the model merging of the response
// optimizer: complete rows of columns, variables of one length, and copies of chosen rows.
#pragma once
#include "base/types.h"

#include <vector>

class CmVariable;
class CmWorksheet;

class CDLCmndUtilities {
public:
    // The rows (from 1, ascending) at which none of the columns is missing. The list must not be
    // empty and the columns must be of one length (assertions; nothing is done otherwise).
    static void mCheckColumnsSameLength(const std::vector<CmVariable*>& columns, std::vector<INT4>& rows);
    static void mCheckColumnSameLength(CmVariable* column, std::vector<INT4>& rows);
    // Appends the variables of the list (every matrix of the current worksheet, by number, when
    // the list is empty) that have exactly `rowCount` rows; `others` counts the rest.
    static void mSelectVariablesOfLength(INT4 rowCount, const std::vector<CmVariable*>& variables,
                                         std::vector<CmVariable*>& selected, INT4& others);
    // For each source column, the target worksheet's column of the same number takes the source's
    // display attributes and its values at the listed rows.
    static void mCopyColumnRows(const std::vector<CmVariable*>& columns, CmWorksheet& target,
                                const std::vector<INT4>& rows);
    // The same for matrices: (rows listed) by (source column count) numbers.
    static void mCopyMatrixRows(const std::vector<CmVariable*>& matrices, CmWorksheet& target,
                                const std::vector<INT4>& rows);
    // Replaces the target's values by all values of the source, as text or numbers.
    static void mCopyColumnValues(const CmVariable& source, CmVariable& target);
    // True when both display formats are of one kind: none, numeric, date/time or text.
    static bool mHaveSameFormatKind(const CmVariable& a, const CmVariable& b);
};
