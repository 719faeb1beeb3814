#include "doe/core/mixture_model_queries.h"

#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "worksheet/variable.h"

#include <string>

namespace {

// A worksheet column of that number among the term's crossed or nesting columns (columns the
// term made itself, such as an inverse, are not the worksheet's).
bool termUsesColumn(const CmModelTerm& term, INT4 column) {
    for (const auto* list : {&term.m_vpCrossed, &term.m_vpNesting})
        for (const CmVariable* v : *list)
            if (v != nullptr && v->cmVarId.mGetAttached() && v->cmVarId.mGetNumber() == column)
                return true;
    return false;
}

bool modelUsesColumn(const CDLModel& model, INT4 column) {
    for (const CmModelTerm* term : model.m_vpModelTerms)
        if (term != nullptr && termUsesColumn(*term, column))
            return true;
    return false;
}

} // namespace

INT4 mMixtureAmountColumn(const CmDesignBlock& design) {
    if (design.customAmountColumn != 0)
        return design.customAmountColumn;
    return mDesignFirstFactorColumn(design) + static_cast<INT4>(design.factors.size());
}

bool mGetModelProcessVars(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response,
                          INT4& count, std::vector<INT4>& indices) {
    count = 0;
    indices.clear();
    const CmDOEStoredModel* stored = models.mLookup(response);
    if (stored == nullptr)
        return false;
    std::vector<std::string> names;
    std::vector<INT4> columns;
    mGetProcessVarNamesAndColumns(design, names, columns);
    for (std::size_t j = 0; j < columns.size(); ++j)
        if (modelUsesColumn(stored->model, columns[j])) {
            indices.push_back(static_cast<INT4>(j));
            ++count;
        }
    return count > 0;
}

bool mModelHasInverseTerm(const CmDOEModelList& models, INT4 response) {
    const CmDOEStoredModel* stored = models.mLookup(response);
    if (stored == nullptr)
        return false;
    for (const CmModelTerm* term : stored->model.m_vpModelTerms)
        if (term != nullptr && term->i4Type == TERM_INVERSE)
            return true;
    return false;
}

bool mModelUsesAmount(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response) {
    if (design.mixtureTotals.size() <= 1)
        return false;
    const CmDOEStoredModel* stored = models.mLookup(response);
    return stored != nullptr && modelUsesColumn(stored->model, mMixtureAmountColumn(design));
}

INT4 mCountNumericModelProcessVars(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response) {
    INT4 count = 0;
    std::vector<INT4> indices;
    mGetModelProcessVars(design, models, response, count, indices);
    INT4 numeric = 0;
    for (INT4 j : indices)
        if (static_cast<std::size_t>(j) < design.processVariables.size() &&
            !design.processVariables[static_cast<std::size_t>(j)].text)
            ++numeric;
    return numeric;
}

INT4 mCountModelsWithNumericProcessVars(const CmDesignBlock& design, const CmDOEModelList& models) {
    std::vector<INT4> ids;
    models.mGetIds(ids);
    INT4 count = 0;
    for (INT4 response : ids)
        if (mCountNumericModelProcessVars(design, models, response) > 1)
            ++count;
    return count;
}
