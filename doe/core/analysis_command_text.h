// The analysis settings of a design (the 5,392-byte analysis record of its design state) decoded
// into plain values, and the session command that fits the design's model to its responses:
// FFactorial for two-level and Plackett-Burman designs, GLM for general full factorials and
// RSRegress for response-surface designs, with the Name command of the storage columns first.
// Mixture analyses and the terms of a command-definition model object are not made here yet.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <functional>
#include <string>
#include <vector>

struct CmDesignAnalysis {
    INT4 aliasOption = 0; // 0 plain, 1 none, 2 with order
    INT4 aliasOrder = 0;
    INT4 printout = 0;
    INT4 secondUnits = 1;
    INT4 residualType = 0; // 0, 1, 2
    std::string responses, covariates, residualVariables;
    std::string excludedColumns; // the columns Display Design leaves out of its sort, as typed
    std::vector<INT4> responseColumns;
    std::vector<bool> terms;      // term flags
    std::vector<bool> meansTerms; // means-term flags
    double effectsAlpha = 0.10;
    // effects, Pareto, histogram, normal plot, residuals versus fits, versus order, versus variables
    bool graphs[7] = {};
    // fits, residuals, standardized, deleted residuals, effects, coefficients, design matrix,
    // leverages, Cook's distance, DFITS, factorial or quadratic model
    bool storage[11] = {};
    bool storeModel = false;
    bool blocksInModel = false;
    bool centreTerm = false;
};

CmDesignAnalysis mDecodeAnalysisBlock(const std::vector<uint8_t>& record);
std::vector<uint8_t> mEncodeAnalysisBlock(const CmDesignAnalysis& analysis, const std::vector<uint8_t>& base);
// Writes only the excluded-columns text into an analysis record (the other bytes stay as they are).
void mSetExcludedColumnsText(std::vector<uint8_t>& record, const std::string& text);

// What the text needs of the worksheet: whether a name is a worksheet variable's, the first free
// number of a storage name prefix for `count` names, and the first free column and matrix.
struct AnalysisTextContext {
    std::function<bool(const std::string&)> isVariableName;
    std::function<INT4(const std::string&, INT4)> freeNameSuffix;
    INT4 firstFreeColumn = 0;
    INT4 firstFreeMatrix = 0;
};

// Appends a variable-list subcommand: `keyword`, the list's names (a worksheet variable's bare
// name put in quotes, ranges kept), in 80-character lines, then ";\n".
void mAppendVariableList(std::string& text, const std::string& keyword, const std::string& list,
                         const AnalysisTextContext& context);

// The columns and matrices the results stored by the analysis take (its one command covers every
// response: the leverages and the design matrix are stored once).
void mCountAnalysisStorage(const CmDesignAnalysis& analysis, INT4& columns, INT4& matrices);

// The analysis command text (Name command first when results are stored); empty for a type not
// made here.
std::string mBuildAnalysisCommandText(const CmDesignBlock& design, const CmDesignAnalysis& analysis,
                                      const AnalysisTextContext& context);
