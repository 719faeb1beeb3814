// The response-surface regression stores its results and draws its residual graphs through the
// storage and graph objects of the regressions.
#include "app/hooks/hook_groups.h"

#include "command/cdl/cdl_model.h"
#include "doe/surface/rsregress_results.h"
#include "stats/regression/regress_storage.h"
#include "stats/regression/residuals_plots_object.h"

namespace {

class RegressionSink : public RsResultSink {
public:
    bool mBind(CDLModel& command, INT4 responses) override {
        if (!storage.mBindSubcommands(command))
            return false;
        if (!plots.mBindSubcommands(command))
            return false;
        return plots.mPrepareStorage(responses, storage);
    }
    bool mWantsDeletionStatistics() const override {
        return !storage.mGetFits().empty() || !storage.mGetTResiduals().empty() ||
               storage.mGetLeverageColumn() != nullptr || !storage.mGetCookd().empty() ||
               !storage.mGetDfits().empty();
    }
    bool mStoresRows() const override {
        return !storage.mGetFits().empty() || !storage.mGetResiduals().empty() ||
               !storage.mGetSResiduals().empty() || !storage.mGetTResiduals().empty() ||
               !storage.mGetCookd().empty() || !storage.mGetDfits().empty() ||
               storage.mGetLeverageColumn() != nullptr;
    }
    void mStoreRow(INT4 response, INT4 row, double fit, double residual, double sResidual, double tResidual,
                   double cookd, double dfits, double leverage) override {
        storage.mStoreRowResults(response, row, fit, residual, sResidual, tResidual, cookd, dfits, leverage);
    }
    void mStoreCoefficients(const std::vector<double>& values, const CDLModel& model, INT4 count) override {
        storage.mStoreCoefficients(values, model, count);
    }
    bool mDrawPlots(const CDLModel& model, const std::vector<double>& residualMeanSquares) override {
        const bool drawn = !plots.mWantsAnyGraph() || plots.mDrawPlots(storage, model, residualMeanSquares);
        storage.mReleaseTempResiduals();
        storage.mReleaseTempFits();
        return drawn;
    }

private:
    CmRegressStorage storage;
    CmResidualsPlots plots;
};

std::unique_ptr<RsResultSink> makeSink() {
    return std::make_unique<RegressionSink>();
}

} // namespace

void mInstallRsRegressHooks() {
    mSetRsResultSinkMaker(&makeSink);
}
