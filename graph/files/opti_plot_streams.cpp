#include "graph/files/opti_plot_streams.h"

namespace {
OptiPlotStreamHooks& hooks() {
    static OptiPlotStreamHooks h;
    return h;
}
} // namespace

void mSetOptiPlotStreamHooks(const OptiPlotStreamHooks& h) {
    hooks() = h;
}

const OptiPlotStreamHooks& mGetOptiPlotStreamHooks() {
    return hooks();
}
