// Residual graphs of REGRESS: which graphs are requested, for which residual kind and columns.
#include "stats/regression/residual_plots.h"

#include "command/output_section.h"
#include "session/output_line.h"
#include "stats/regression/regress.h"
#include "stats/regression/regress_state.h"

namespace {

std::vector<ResidualGraphRequest> g_requests;

} // namespace

std::vector<ResidualGraphRequest>& mResidualGraphRequests() {
    return g_requests;
}

void mClearResidualGraphRequests() {
    g_requests.clear();
}

void mDrawRegressResidualPlots() {
    const RegressSettings& St = g_RegressSettings;
    const RegressFit& F = g_RegressFit;
    const INT4 residuals = St.rtype == 2 ? St.sres : St.rtype == 3 ? St.tres : St.resi;
    if (residuals == 0)
        return;
    auto request = [&](INT4 graph, INT4 topic, INT4 other) {
        mSetLucidoraGraphId(topic);
        g_requests.push_back({graph, topic, residuals, St.response, St.rtype, other});
    };
    if (St.ghis)
        request(RESIDUAL_HISTOGRAM, 2002, 0);
    if (St.gnor) {
        if (F.SSE == 0.0) {
            mLinePutText("* NOTE * Cannot perform the Normal Score plot with MSE=0");
            mLineEnd();
            mLineEnd();
            return;
        }
        request(RESIDUAL_NORMAL, 2001, 0);
    }
    if (St.gfit)
        request(RESIDUAL_VS_FITS, 2003, St.fits);
    if (St.gord)
        request(RESIDUAL_VS_ORDER, 2004, 0);
    if (St.gvar)
        for (INT4 column : St.gvarColumns)
            request(RESIDUAL_VS_VARIABLE, 2005, column);
}
