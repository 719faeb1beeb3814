// The fitted-model tables of a design (one model per response, at most 100): recording the models
// of an analysis, and what the plots and the optimizer ask of them (the terms of a response's
// model, its blocks and centre-point terms, the model written into command text). The tables
// themselves are the worksheet's (worksheet/doe_obj.h); a model's first flag is its blocks term,
// its second flag its centre-point term.
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "worksheet/doe_obj.h"

#include <string>
#include <vector>

inline constexpr std::size_t kMaxFittedModels = 100;

// Records the model of each response of the analysis: a response already in the table keeps its
// slot, a new one takes the next (slot 0 when the table is full). Factorial designs (types 0 to 2
// and 7) keep one flag per factor and the design's short term names (`shortNames`, as many as the
// design has terms); other designs one flag per term.
void mStoreAnalysisModels(CmDOEFittedModels& table, const CmDesignBlock& design,
                          const CmDesignAnalysis& analysis, const std::vector<std::string>& shortNames);

// The model of a response; model 0 when the response has none; null for an empty table.
const CmDOEFittedModel* mFindFittedModel(const CmDOEFittedModels& table, INT4 response);
bool mIsTermIncluded(const CmDOEFittedModels& table, INT4 response, INT4 term); // term from 1
bool mHasBlocks(const CmDOEFittedModels& table, INT4 response);
bool mHasCenterPoint(const CmDOEFittedModels& table, INT4 response);
// More than one factor flag set.
bool mHasSeveralTerms(const CmDOEFittedModels& table, const CmDesignBlock& design, INT4 response);
// The terms of a response's model as text, each followed by a blank.
std::string mGetTermsText(const CmDOEFittedModels& table, const CmDesignBlock& design, INT4 response);
// Appends the model's terms to command text as column products, then ";\n".
void mAppendModelText(std::string& text, const CmDOEFittedModels& table, const CmDesignBlock& design,
                      INT4 response);
