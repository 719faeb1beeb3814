// The VORDER command: the order in which the values of text columns are listed by tables,
// graphs and groupings.
//
//   VORDER C...C; ALPHABETICAL.   sorted (the default)
//   VORDER C...C; WORKSHEET.      in the order they first appear in the column
//   VORDER C...C; USER C.         in the order of the texts of column C, row by row; texts that C
//                                 does not list come after those it lists
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CmVariable;

bool mExecValueOrder(CDLCommandBase* command);

// Gives each target column the order `order` names: "WORKSHEET", "ALPHABETICAL" (case-blind),
// or otherwise the texts of `orderColumn` in row order as a user-defined order (trailing blanks
// dropped; a text listed again takes no new place). Always true.
bool mApplyValueOrder(const std::vector<CmVariable*>& targets, const std::string& order,
                      const CmVariable* orderColumn);
