// Residual graphs of REGRESS: which graphs are drawn, for which residual kind and columns.
#include "base/resource_text.h"
#include "command/output_section.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "services/output_line.h"
#include "stats/regression/regress.h"
#include "stats/regression/regress_state.h"
#include "worksheet/variable_id.h"

void mDrawRegressResidualPlots() {
    const RegressSettings& St = g_RegressSettings;
    const RegressFit& F = g_RegressFit;
    const INT4 residuals = St.rtype == 2 ? St.sres : St.rtype == 3 ? St.tres : St.resi;
    if (residuals == 0)
        return;
    const INT4 kind = COLUMN_VARIABLE;
    if (St.ghis) {
        mSetLucidoraGraphId(2002);
        mPlotResidualHistogram(kind, residuals, St.response, St.rtype);
    }
    if (St.gnor) {
        if (F.SSE == 0.0) {
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_CANNOT_PERFORM_THE_NORMAL_SCORE_PLOT_2));
            mLineEnd();
            mLineEnd();
            return;
        }
        mSetLucidoraGraphId(2001);
        mPlotResidualNormal(kind, residuals, St.response, St.rtype);
    }
    if (St.gfit) {
        mSetLucidoraGraphId(2003);
        mPlotResidualsVsFits(residuals, St.fits, St.response, St.rtype);
    }
    if (St.gord) {
        mSetLucidoraGraphId(2004);
        mPlotResidualsVsOrder(0, residuals, St.response, St.rtype);
    }
    if (St.gvar) {
        mSetLucidoraGraphId(2005);
        mPlotResidualsVsVariable(St.rtype, residuals, St.response, static_cast<INT4>(St.gvarColumns.size()),
                                 St.gvarColumns.data());
    }
}
