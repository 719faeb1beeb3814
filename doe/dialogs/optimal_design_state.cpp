#include "doe/dialogs/optimal_design_state.h"

#include "base/istream.h"
#include "command/cdl/cdl_model.h"
#include "doe/core/byte_stream.h"
#include "host/storage/storage.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The model of the chosen terms over the worksheet's columns; false when a column is missing.
bool buildModel(const OptimalDesignSettings& s, const OptimalDesignColumns& c,
                const std::function<CmVariable*(INT4)>& column, CDLModelCommand& model) {
    if (c.mixture)
        return mBuildMixtureModel(s.mixtureTerms, {}, 0, column, model);
    model = CDLModelCommand();
    const auto candidates = mCandidateTerms(c);
    for (std::size_t k = 0; k < candidates.size() && k < s.terms.size(); ++k) {
        if (!s.terms[k])
            continue;
        auto term = std::make_unique<CmModelTerm>();
        for (INT4 f : candidates[k]) {
            CmVariable* v = column(c.factors[static_cast<std::size_t>(f)]);
            if (v == nullptr)
                return false;
            term->m_vpCrossed.push_back(v);
        }
        model.mAdoptTerm(std::move(term));
    }
    return true;
}

} // namespace

void mKeepOptimalTerms(const OptimalDesignSettings& s, const OptimalDesignColumns& c, CmDOEAnalysis& analysis,
                       const std::function<CmVariable*(INT4)>& column) {
    if (s.distance || !s.termsChosen) {
        analysis.model.clear();
        return;
    }
    CmDesignAnalysis a = analysis.block.empty() ? CmDesignAnalysis{} : mDecodeAnalysisBlock(analysis.block);
    a.blocksInModel = s.blocksInModel;
    if (c.mixture) {
        a.terms.clear();
        for (const MixtureTerm& t : s.mixtureTerms)
            a.terms.push_back(t.chosen);
    } else {
        a.terms = s.terms;
    }
    a.meansTerms.resize(std::max(a.meansTerms.size(), a.terms.size()), false);
    for (std::size_t k = 0; k < a.terms.size(); ++k)
        if (!a.terms[k])
            a.meansTerms[k] = false;
    analysis.block = mEncodeAnalysisBlock(a, analysis.block);
    if (c.mixture) {
        CmMixtureAnalysis m = mDecodeMixtureAnalysis(analysis.block);
        m.modelKind = mOptimalMixtureKind(c);
        m.pseudo = s.pseudo;
        m.componentOrder = s.mixture.componentOrder;
        m.processOrder = s.mixture.processOrder;
        m.amountOrder = s.mixture.amountOrder;
        m.inverse = s.mixture.inverse;
        analysis.block = mEncodeMixtureAnalysis(m, analysis.block);
    }
    CDLModelCommand model;
    auto* bytes = new ByteStream();
    CmIStream stream(bytes);
    if (buildModel(s, c, column, model) && model.mWrite(&stream) == 0)
        analysis.model = bytes->bytes();
    else
        analysis.model.clear();
}

bool mRestoreOptimalTerms(const CmDOEAnalysis& analysis, const OptimalDesignColumns& c,
                          OptimalDesignSettings& s) {
    if (analysis.block.empty() || analysis.model.empty() || c.design == nullptr)
        return false;
    const CmDesignAnalysis a = mDecodeAnalysisBlock(analysis.block);
    OptimalDesignSettings out = s;
    if (c.mixture) {
        const CmMixtureAnalysis m = mDecodeMixtureAnalysis(analysis.block);
        const INT4 kind = mOptimalMixtureKind(c);
        if (m.modelKind != kind)
            return false;
        const INT4 order =
            std::clamp<INT4>(m.componentOrder > 0 ? m.componentOrder : 2, 1, mMixtureOrderCount(*c.design));
        out.mixtureTerms = mListMixtureTerms(*c.design, kind, order, std::max<INT4>(m.processOrder, 1),
                                             std::max<INT4>(m.amountOrder, 1), m.inverse);
        if (out.mixtureTerms.size() != a.terms.size())
            return false;
        for (std::size_t k = 0; k < a.terms.size(); ++k)
            out.mixtureTerms[k].chosen = a.terms[k];
        out.mixture = m;
        out.mixture.componentOrder = order;
        out.pseudo = m.pseudo;
        if (mCheckChosenTerms(*c.design, out.mixtureTerms) != 0)
            return false;
    } else {
        out.terms = a.terms;
        out.terms.resize(mCandidateTerms(c).size(), false);
        if (std::count(out.terms.begin(), out.terms.end(), true) == 0)
            return false;
    }
    out.blocksInModel = a.blocksInModel && c.blocks > 0 && c.blockCount > 1;
    out.termsChosen = true;
    out.termsShown = true;
    s = out;
    return true;
}
