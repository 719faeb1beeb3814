#include "graph/box_plot.h"

#include "graph/box_dot_drawers.h"
#include "graph/graph_state.h"
#include "graph/sample_graphs.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <vector>

void mDrawBoxplot(const INT4&, const GraphDimensionResult dimensions[3]) {
    const INT4 measured = dimensions[1].variable;
    const INT4 by = dimensions[0].variable;
    SampleGroups groups;
    if (measured <= 0 || !mSampleGroups(measured, by, groups, g_CellStore))
        return;
    // the drawer reads each value along the first axis and its box's number along the second,
    // both in a work area that the command releases with its graph records
    std::vector<double> values, boxes;
    for (std::size_t i = 0; i < groups.values.size(); ++i)
        for (const double v : groups.values[i]) {
            values.push_back(v);
            boxes.push_back(static_cast<double>(i + 1));
        }
    const INT4 n = static_cast<INT4>(values.size());
    INT4 area = 0;
    mAllocWorkArea(std::max<INT4>(2 * n, 1), WORK_REAL, area);
    if (area <= 0)
        return;
    for (INT4 r = 0; r < n; ++r) {
        g_CellStore.setReal(area + r, values[static_cast<std::size_t>(r)]);
        g_CellStore.setReal(area + n + r, boxes[static_cast<std::size_t>(r)]);
    }
    GraphDimensionResult dims[3] = {dimensions[0], dimensions[1], dimensions[2]};
    dims[0] =
        GraphDimensionResult{.variable = measured, .indexFlag = 0, .rows = n, .link = 0, .offset = area - 1};
    dims[1] =
        GraphDimensionResult{.variable = by, .indexFlag = 0, .rows = n, .link = 0, .offset = area + n - 1};
    // the axis scaling reads the graph's record
    const INT4 graph = std::max<INT4>(g_GraphNumber, 1);
    for (INT4 d = 1; d <= 2; ++d) {
        const GraphDimensionResult& x = dims[d - 1];
        mSetGraphDimVariable(graph, d, x.variable, g_CellStore);
        mSetGraphDimIndexFlag(graph, d, 0, g_CellStore);
        mSetGraphDimRows(graph, d, x.rows, g_CellStore);
        mSetGraphDimOffset(graph, d, x.offset, g_CellStore);
        g_GraphRequest.dimension[d - 1] = x;
    }
    SampleRows rows;
    if (by > 0)
        rows.names = groups.names;
    mSetSampleRows(rows);
    mDrawSampleRows(DRAWER_BOXPLOT, dims);
    mClearSampleRows();
}
