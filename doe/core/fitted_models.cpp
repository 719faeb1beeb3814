#include "doe/core/fitted_models.h"

#include "doe/core/design_command_text.h"
#include "doe/core/design_terms.h"

#include <algorithm>

namespace {

bool factorialFamily(INT4 type) {
    return type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL || type == DESIGN_PLACKETT_BURMAN ||
           type == DESIGN_GENERAL_FULL;
}

// The names of a factorial model: the interaction names beyond the factors, then the factors
// whose flag is set (the order the table has always given them).
std::vector<std::string> factorialTermNames(const CmDOEFittedModel& m, const CmDesignBlock& d) {
    std::vector<std::string> names;
    const std::size_t factors = static_cast<std::size_t>(d.mFactorTotal());
    for (std::size_t i = factors; i < m.termNames.size(); ++i)
        names.push_back(m.termNames[i].str());
    for (std::size_t i = 0; i < factors && i < m.terms.size(); ++i)
        if (m.terms[i] != 0)
            names.push_back(i < m.termNames.size() ? m.termNames[i].str()
                                                   : mGetFactorLetter(static_cast<INT4>(i)));
    return names;
}

} // namespace

void mStoreAnalysisModels(CmDOEFittedModels& table, const CmDesignBlock& d, const CmDesignAnalysis& a,
                          const std::vector<std::string>& shortNames) {
    for (INT4 response : a.responseColumns) {
        auto it = std::find_if(table.entries.begin(), table.entries.end(),
                               [response](const CmDOEFittedModel& m) { return m.key == response; });
        CmDOEFittedModel* slot = nullptr;
        if (it != table.entries.end()) {
            slot = &*it;
        } else if (table.entries.size() < kMaxFittedModels) {
            table.entries.emplace_back();
            slot = &table.entries.back();
        } else {
            slot = &table.entries.front();
        }
        CmDOEFittedModel m;
        m.key = response;
        m.firstFlag = a.blocksInModel;
        m.secondFlag = a.centreTerm;
        m.model = CmString(a.covariates);
        if (factorialFamily(d.type)) {
            const std::size_t factors = static_cast<std::size_t>(d.mFactorTotal());
            for (std::size_t i = 0; i < factors; ++i)
                m.terms.push_back(i < a.terms.size() && a.terms[i] ? 1 : 0);
            for (const std::string& name : shortNames)
                m.termNames.emplace_back(name);
        } else {
            for (bool f : a.terms)
                m.terms.push_back(f ? 1 : 0);
        }
        *slot = m;
    }
}

const CmDOEFittedModel* mFindFittedModel(const CmDOEFittedModels& table, INT4 response) {
    for (const CmDOEFittedModel& m : table.entries)
        if (m.key == response)
            return &m;
    return table.entries.empty() ? nullptr : &table.entries.front();
}

bool mIsTermIncluded(const CmDOEFittedModels& table, INT4 response, INT4 term) {
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    return m != nullptr && term >= 1 && static_cast<std::size_t>(term) <= m->terms.size() &&
           m->terms[static_cast<std::size_t>(term - 1)] == 1;
}

bool mHasBlocks(const CmDOEFittedModels& table, INT4 response) {
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    return m != nullptr && m->firstFlag;
}

bool mHasCenterPoint(const CmDOEFittedModels& table, INT4 response) {
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    return m != nullptr && m->secondFlag;
}

bool mHasSeveralTerms(const CmDOEFittedModels& table, const CmDesignBlock& d, INT4 response) {
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    if (m == nullptr)
        return false;
    INT4 set = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.mFactorTotal()) && i < m->terms.size(); ++i)
        set += m->terms[i] != 0 ? 1 : 0;
    return set > 1;
}

std::string mGetTermsText(const CmDOEFittedModels& table, const CmDesignBlock& d, INT4 response) {
    std::string text;
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    if (m == nullptr)
        return text;
    if (factorialFamily(d.type)) {
        for (const std::string& name : factorialTermNames(*m, d))
            text += name + " ";
        return text;
    }
    for (std::size_t i = 0; i < m->terms.size() && i < d.termCodes.size(); ++i)
        if (m->terms[i] != 0)
            text += mCodeToLetters(d.termCodes[i], d.mFactorTotal()) + " ";
    return text;
}

void mAppendModelText(std::string& text, const CmDOEFittedModels& table, const CmDesignBlock& d,
                      INT4 response) {
    const CmDOEFittedModel* m = mFindFittedModel(table, response);
    if (m == nullptr) {
        text += ";\n";
        return;
    }
    if (!factorialFamily(d.type)) {
        DesignTerms terms;
        terms.codes = d.termCodes;
        std::vector<bool> included;
        for (INT4 f : m->terms)
            included.push_back(f != 0);
        mAppendTermText(text, d, terms, included);
        return;
    }
    std::vector<std::string> products;
    for (const std::string& name : factorialTermNames(*m, d))
        products.push_back(mTermNameToColumnProduct(d, name));
    mAppendProductList(text, products);
}
