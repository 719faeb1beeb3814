// The custom record of a worksheet's design (`CmDOEObj::customBlock`): which worksheet columns
// hold a design that Define Custom Design declared, with the texts typed for them, whether the
// factors are coded, and a mixture design's parameter, process-variable and amount columns.
#pragma once
#include "base/types.h"
#include "worksheet/doe_obj.h"

#include <cstddef>
#include <string>
#include <vector>

// The linear-constraint columns the record holds at most.
inline constexpr std::size_t kCustomLinearColumns = 10;

// The custom record: which worksheet columns hold the design (0: none).
struct CmCustomDesign {
    INT4 kind = 0; // 0 factorial, 1 response surface, 2 mixture
    std::vector<INT4> factorColumns;
    INT4 blocksColumn = 0, pointTypeColumn = 0, stdOrderColumn = 0, runOrderColumn = 0;
    std::string factorsText, blocksText, pointTypeText, stdOrderText, runOrderText;
    bool twoLevel = false; // the factors have a low and a high level
    bool uncoded = false;  // the worksheet holds the factors in natural units
    // A mixture design's parameter columns (0: none), its total and whether its rows are
    // proportions.
    INT4 totalsColumn = 0, lowerColumn = 0, upperColumn = 0;
    std::vector<INT4> linearColumns; // at most kCustomLinearColumns
    double total = 0;
    bool proportions = false;
    // A mixture design's process-variable columns (at most 7) as typed and found, and the column
    // holding each run's mixture amount (0: the amount is constant).
    std::vector<INT4> processVarColumns;
    INT4 amountColumn = 0;
    std::string processVarsText;
};

CmCustomDesign mDecodeCustomBlock(const CmDOEBlock& record);
// The record with the fields above written over `base` (other bytes kept; an empty base is zeros).
CmDOEBlock mEncodeCustomBlock(const CmCustomDesign& custom, const CmDOEBlock& base);
