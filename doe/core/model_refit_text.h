// The silent refits that store a fitted model in a worksheet column for the design plots and the
// response optimizer: FFactorial for factorial designs and RSRegress for response-surface designs,
// each built from the model the worksheet's fitted-model table keeps for the response, and
// MixRegress for mixture designs, built from the worksheet's stored mixture model of the response;
// each ends with Brief 0. Also the column-list text of the optimal-design dialogs.
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/core/mixture_plot_command_text.h"
#include "doe/core/stored_models.h"
#include "worksheet/doe_obj.h"

#include <functional>
#include <string>
#include <vector>

std::string mBuildFFactorialFitText(const CmDesignBlock& design, const CmDOEFittedModels& table,
                                    INT4 response, INT4 storageColumn, const AnalysisTextContext& context);
// `coded`: the model is stored for coded units.
std::string mBuildRSRegressFitText(const CmDesignBlock& design, const CmDOEFittedModels& table, bool coded,
                                   INT4 response, INT4 storageColumn);
// The MixRegress refit of the response's stored model into `storageColumn`: the model's terms,
// the process variables it uses (or, with several totals, the amount column, by its quoted name
// from `nameOf` when it has one), its blocks, the storage column, Pseudo for units choice 4
// (pseudocomponents) and the analysis's stepwise text. "" when the response has no stored model.
std::string mBuildMixRegressFitText(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response,
                                    INT4 storageColumn, INT4 unitsChoice,
                                    const std::function<std::string(INT4)>& nameOf,
                                    const std::string& stepwiseText = std::string());
// The same for the current worksheet's design and stored models, queued to run; false (nothing
// queued) when the worksheet holds no mixture design or no model for the response.
bool mBuildMixRegressFit(INT4 response, INT4 storageColumn, INT4 unitsChoice);
// The mixture plot texts' questions answered from the current worksheet's design and stored
// models: the MixRegress refit of a response's model into a column, and the process variables
// the model uses. Each reads the worksheet when it is asked.
void mUseStoredMixtureModels(MixturePlotContext& context);
// Queues a refit text to run (pending command slot 2).
void mQueueRefit(const std::string& text);

// The columns as a list ("C%d " each, or a named column's name in quotes with `quoteNames`),
// lines continued with "&" past 70 characters. `nameOf` gives a column's name ("" when none).
std::string mColumnListText(const std::vector<INT4>& columns, bool quoteNames,
                            const std::function<std::string(INT4)>& nameOf);
