#include "stats/regression/mixture_residual_graphs.h"

#include "command/cdl/cdl_model.h"
#include "doe/mixture/mixture_regression.h"
#include "stats/regression/regress_storage.h"
#include "stats/regression/residuals_plots_object.h"

bool mDrawMixtureResidualGraphs(CDLCommandBase* command, const MixRegFit* fit) {
    auto* model = dynamic_cast<CDLModel*>(command);
    if (model == nullptr || fit == nullptr)
        return false;
    CmResidualsPlots plots;
    if (!plots.mBindSubcommands(*command))
        return false;
    if (!plots.mWantsAnyGraph())
        return true;
    const INT4 responses = static_cast<INT4>(fit->responses.size());
    CmRegressStorage storage;
    if (!storage.mBindSubcommands(*command) || !plots.mPrepareStorage(responses, storage))
        return false;
    std::vector<double> residualMeanSquares;
    const std::size_t K = fit->sources.size();
    for (INT4 i = 0; i < responses; ++i) {
        const MixRegResponse& R = fit->responses[static_cast<std::size_t>(i)];
        residualMeanSquares.push_back(R.adjMS.size() > K ? R.adjMS[K] : 0.0);
        for (INT4 r = 0; r < fit->n; ++r) {
            const std::size_t k = static_cast<std::size_t>(r);
            storage.mStoreRowResults(i, r + 1, R.fit[k], R.residual[k], R.sresid[k], R.tresid[k], R.cook[k],
                                     R.dfits[k], R.leverage[k]);
        }
    }
    return plots.mDrawPlots(storage, *model, residualMeanSquares);
}
