// Checks and questions the design dialogs share: the column names typed into a dialog table, the
// mixture component bounds typed into one, and questions about the factors of a design.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <string>
#include <vector>

// True when every name is a valid variable name and no two non-empty names are equal ignoring
// case; a duplicate queues "Column name ... is already used for ..." and `index` gets the first
// of the pair (an invalid name: its index).
bool mCheckColumnNames(const std::vector<std::string>& names, const std::vector<std::string>& labels,
                       const std::string& labelText, INT4& index);
// True when the component bounds (texts of the table's low and high columns) are valid for the
// mixture total; `low` and `high` receive the numbers. On failure one message is queued and
// `row` (from 0) and `column` (2 low, 3 high) name the cell.
bool mCheckComponentBounds(const std::vector<std::string>& lowTexts,
                           const std::vector<std::string>& highTexts, double total, std::vector<double>& low,
                           std::vector<double>& high, INT4& row, INT4& column);

bool mHasTextFactor(const CmDesignBlock& design);
bool mHasTextProcessVariable(const CmDesignBlock& design);
// The position (from 1) of the n-th numeric factor among the base and added factors; -1 if none.
INT4 mGetNumericFactorPosition(const CmDesignBlock& design, INT4 n);
// The mean of the design's distinct mixture totals; `totals` receives each once, ascending.
double mGetDistinctTotals(const CmDesignBlock& design, std::vector<double>& totals);
// The letters and worksheet columns of the first `count` factors.
void mGetFactorNamesAndColumns(const CmDesignBlock& design, INT4 count, std::vector<std::string>& names,
                               std::vector<INT4>& columns);
// The generic names ("X1", "X2", ...) and worksheet columns of a mixture's process variables,
// which follow its components.
void mGetProcessVarNamesAndColumns(const CmDesignBlock& design, std::vector<std::string>& names,
                                   std::vector<INT4>& columns);
