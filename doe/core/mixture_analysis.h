// The mixture analysis of a design: its settings in the analysis record (type of model, units of
// the components, fitting method with its alphas, forced and starting terms, the orders the terms
// page chose), the terms a mixture model of the design may hold with their names and the terms
// chosen by default, the MIXREG model object made of the chosen terms over the worksheet's
// columns, and the MixRegress command text (one command for all responses, or one per response
// with a term-selection method).
#pragma once
#include "base/types.h"
#include "command/cdl/cdl_model.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"

#include <functional>
#include <string>
#include <vector>

struct CmMixtureAnalysis {
    INT4 modelKind = 0; // 0 components only, 1 with process variables, 2 mixture amount
    bool pseudo = false;
    INT4 method = 0;                          // 0 mixture regression, 1 stepwise, 2 forward, 3 backward
    std::vector<INT4> forceTerms, enterTerms; // 0-based positions in the model's term list
    double alphaEnter = 0, alphaRemove = 0;
    INT4 best = 0;
    INT4 componentOrder = 0; // 0 none chosen yet, else 1 Linear to 6 Full Quartic
    INT4 processOrder = 0, amountOrder = 0;
    bool inverse = false;
};

CmMixtureAnalysis mDecodeMixtureAnalysis(const std::vector<uint8_t>& record);
std::vector<uint8_t> mEncodeMixtureAnalysis(const CmMixtureAnalysis& mixture,
                                            const std::vector<uint8_t>& base);

// The alphas of a fitting method: 0/0, stepwise 0.15/0.15, forward 0.25/0, backward 0/0.1.
void mApplyMethodDefaults(CmMixtureAnalysis& mixture);

// A term a mixture model may hold: its name as the user sees it, its columns (the worksheet's)
// and kind (TERM_WRITTEN, TERM_DIFFERENCE, TERM_SQ_DIFFERENCE or TERM_INVERSE, whose one column
// is the component's), and whether it is chosen.
struct MixtureTerm {
    std::string name;
    std::vector<INT4> columns;
    INT4 type = TERM_WRITTEN;
    bool chosen = false;
};

// The component models the design offers: 1 Linear, 2 Quadratic, and with more than 2 components
// 3 Special Cubic, with 3 to 10 also 4 Full Cubic, 5 Special Quartic and 6 Full Quartic.
INT4 mMixtureOrderCount(const CmDesignBlock& design);
// The largest order of process-variable terms.
INT4 mLargestProcessOrder(const CmDesignBlock& design);
// Every term of a mixture model of the design, in list order, the chosen ones marked for the
// component-model order and the process-variable (kind 1) or amount (kind 2) order.
std::vector<MixtureTerm> mListMixtureTerms(const CmDesignBlock& design, INT4 modelKind, INT4 order,
                                           INT4 processOrder, INT4 amountOrder, bool inverse);
// The message id when the chosen terms lack a component's linear term; 0 when they are complete.
UINT4 mCheckChosenTerms(const CmDesignBlock& design, const std::vector<MixtureTerm>& terms);

// The MIXREG model object of the chosen terms and the responses; `column` gives a worksheet
// column (null when missing, which fails). Difference and inverse terms get their own columns
// of values, as the command's model reader makes them.
bool mBuildMixtureModel(const std::vector<MixtureTerm>& terms, const std::vector<INT4>& responses,
                        INT4 blocksColumn, const std::function<CmVariable*(INT4)>& column,
                        CDLModelCommand& model);

// The columns and matrices the results stored by the mixture analysis take (with a stepwise
// method every response's command stores its own leverages and design matrix).
void mCountMixtureStorage(const CmDesignAnalysis& analysis, const CmMixtureAnalysis& mixture, INT4& columns,
                          INT4& matrices);

// The MixRegress texts: one command for every response, or with a term-selection method one per
// response (the Name command of the stored results goes with the first). Empty when the storage
// does not fit in the worksheet.
std::vector<std::string> mBuildMixRegressTexts(const CmDesignBlock& design, const CmDesignAnalysis& analysis,
                                               const CmMixtureAnalysis& mixture, const CDLModel& model,
                                               const AnalysisTextContext& context);
