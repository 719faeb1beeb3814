#include "graph/types/group_plots.h"

#include "graph/types/sample_graphs.h"

namespace {

void groupPlot(INT4 mode, INT4 count, const INT4* columns, INT4 kind, CellStore& store) {
    if (mode == GROUP_PLOT_STACKED) {
        if (count >= 2)
            mPlotSampleDotBoxWithMeans(1, &columns[0], columns[1], kind, store);
        return;
    }
    mPlotSampleDotBoxWithMeans(count, columns, 0, kind, store);
}

} // namespace

void mPlotGroupDotplots(const INT4& mode, const INT4& count, const INT4* columns, CellStore& store) {
    groupPlot(mode, count, columns, SAMPLE_DOTPLOT, store);
}

void mPlotGroupBoxplots(const INT4& mode, const INT4& count, const INT4* columns, CellStore& store) {
    groupPlot(mode, count, columns, SAMPLE_BOXPLOT, store);
}
