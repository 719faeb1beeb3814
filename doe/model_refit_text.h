// The silent refits that store a fitted model in a worksheet column for the design plots and the
// response optimizer: FFactorial for factorial designs and RSRegress for response-surface designs,
// each built from the model the worksheet's fitted-model table keeps for the response and ending
// with Brief 0; and the column-list text of the optimal-design dialogs. The mixture refit is not
// made here yet.
#pragma once
#include "base/types.h"
#include "doe/analysis_command_text.h"
#include "doe/design_block.h"
#include "worksheet/doe_obj.h"

#include <functional>
#include <string>
#include <vector>

std::string mBuildFFactorialFitText(const CmDesignBlock& design, const CmDOEFittedModels& table,
                                    INT4 response, INT4 storageColumn, const AnalysisTextContext& context);
// `coded`: the model is stored for coded units.
std::string mBuildRSRegressFitText(const CmDesignBlock& design, const CmDOEFittedModels& table, bool coded,
                                   INT4 response, INT4 storageColumn);
// Queues a refit text to run (pending command slot 2).
void mQueueRefit(const std::string& text);

// The columns as a list ("C%d " each, or a named column's name in quotes with `quoteNames`),
// lines continued with "&" past 70 characters. `nameOf` gives a column's name ("" when none).
std::string mColumnListText(const std::vector<INT4>& columns, bool quoteNames,
                            const std::function<std::string(INT4)>& nameOf);
