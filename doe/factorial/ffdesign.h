// FFDesign: the session command that generates a two-level full or fractional factorial design
// (2 to 15 factors in 4 to 128 base runs) from the design catalogue "KSX13FF.DES", with added
// factors, fold-over, replicates, blocks and centre points; it analyses the confounding (defining
// relation, alias groups, resolution), prints the summary, the alias structure and the data
// matrix, puts the runs in random order and stores the design in worksheet columns.
#pragma once
#include "base/types.h"
#include "doe/core/design_matrix.h"

#include <string>
#include <vector>

// The settings of the current FFDesign command, reset by its reader.
struct FFDesignCommon {
    INT4 bAbort = 0;
    INT4 i4Factors = 0;
    INT4 i4Runs = 0;
    INT4 i4Blocks = 0;
    INT4 i4AddCount = 0;
    INT4 ai4AddGen[15] = {};
    INT4 i4Reps = 1;
    INT4 i4CenterPerBlock = 0;
    INT4 i4CenterTotal = 0;
    INT4 i4AliasOrder = 0;
    std::vector<DesignLevel> levels;
    std::vector<INT4> xmatrix;
    INT4 i4FoldCount = 0;
    INT4 i4FoldMask = 0;
    INT4 i4Fraction = 0;
    INT4 i4StdOrderCol = 0, i4RunOrderCol = 0;
    INT4 i4BlockGenCount = 0;
    INT4 ai4BlockGen[6] = {};
    INT4 i4TermCol = 0;
    INT4 i4CtPtCol = 0;
    INT4 i4Brief = 3;
    double dRandomBase = 0.0;
    bool blocksAsNumber = false;
    // The executor's own fields.
    INT4 i4TotalRuns = 0;
    INT4 i4Columns = 0;
    INT4 i4GenCount = 0;
    INT4 ai4Gen[11] = {};
    INT4 i4CatBlockGenCount = 0;
    INT4 ai4CatBlockGen[6] = {};
    INT4 i4BlocksPerGroup = 0;
    INT4 i4Resolution = 0;
};

extern FFDesignCommon g_FFDesign;

void mParseFFDesign(INT4& result);
void mExecFFDesign(INT4& result);

// The confounding of a built two-level design, computed from its generators and block words.
struct TwoLevelAliasing {
    INT4 resolution = 0;   // 0: no defining word
    INT4 blockMinimum = 0; // shortest word confounded with a block; 0 without blocks
    bool blocksWithMean = false;
    std::vector<std::pair<UINT4, INT4>> definingWords; // word and sign (+1 or -1), in visiting order
};

// The line of the two-level catalogue for a run count and factor count: generators (masks of
// basic factors) and block generators by block count; false when the catalogue cannot be read
// (reported).
struct TwoLevelCatalogueLine {
    INT4 maxBlocks = 0;
    std::vector<UINT4> generators;
    std::vector<UINT4> blockWords; // 1 word for 2 blocks, 2 for 4, ... in file order
};
bool mReadTwoLevelCatalogueLine(INT4 runs, INT4 factors, TwoLevelCatalogueLine& out);
