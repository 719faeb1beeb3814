#include "graph/types/box_plot.h"

#include "base/missing_value.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/symbols.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/subcommand_args.h"
#include "graph/types/box_dot_drawers.h"
#include "graph/types/plot_drawer.h"
#include "graph/types/sample_graphs.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Any number of values in the attribute lists: one per group.
constexpr INT4 kAnyCount = -1;
constexpr INT4 kDataLabelItem = 107;

// The SYMBOL elements of the command: each value a symbol at its box, in the groups of the
// element's grouping column, with its data label when asked for.
void drawSymbolElements(const SampleGroups& groups, bool upright) {
    const INT4 code = GREC_SYMBOL_ELEMENT;
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        if (mGetErrorCount() > 0)
            return;
        mLoadRecordAttributes(code, f.record, g_CellStore);
        SymbolPoints points;
        INT4 lastRow = 0;
        for (std::size_t b = 0; b < groups.values.size(); ++b)
            for (std::size_t j = 0; j < groups.values[b].size(); ++j) {
                const INT4 row = b < groups.rows.size() && j < groups.rows[b].size() ? groups.rows[b][j] : 0;
                const double box = static_cast<double>(b + 1);
                points.x.push_back(upright ? box : groups.values[b][j]);
                points.y.push_back(upright ? groups.values[b][j] : box);
                points.rows.push_back(row);
                lastRow = std::max(lastRow, row);
            }
        // each point takes its row's value of the grouping column
        for (const GroupingColumn& column : mElementGrouping(f.record, lastRow)) {
            GroupingColumn own;
            own.text = column.text;
            for (const INT4 row : points.rows) {
                const std::size_t at = static_cast<std::size_t>(std::max(row, 1) - 1);
                if (column.text)
                    own.texts.push_back(row >= 1 && at < column.texts.size() ? column.texts[at] : "");
                else
                    own.numbers.push_back(row >= 1 && at < column.numbers.size() ? column.numbers[at]
                                                                                 : kMissingValue);
            }
            points.groups.push_back(std::move(own));
        }
        if (mElementHasItem(f.record, kDataLabelItem))
            points.labels = mPointLabels(points.x, points.rows);
        mDrawSymbolsOnTheScales(1, points);
    }
}

} // namespace

void mReadBoxplotSymbolElement(INT4& ignored, INT4& abort, CellStore& store) {
    // at most one grouping column for box plots (the reader knows the command)
    INT4 groups[2] = {0, 0};
    mReadGroupColumns(groups, ignored, abort, store);
    if (ignored != 0 || mGetErrorCount() > 0)
        return;
    const double body[] = {static_cast<double>(groups[0]), static_cast<double>(groups[1])};
    mOpenSubcmdRecord(GREC_SYMBOL_ELEMENT, body, 2, store);
    std::vector<LevelTable> tables = {mSymbolAttrTable(kAnyCount)};
    if (g_OverlayMode == 0 && g_GraphDimension != 3) {
        tables.push_back(mPlotLabelTable());
        tables.push_back(mTextAttrTable(kAnyCount));
    }
    tables.push_back(mStatLineTable(true)); // the box parts: MEDIAN, MEAN, OUTLIER, INDIVIDUAL
    mReadKeywordLevel(tables);
    mCloseSubcmdRecord(store);
}

void mDrawBoxplot(const INT4&, const GraphDimensionResult dimensions[3]) {
    const INT4 measured = dimensions[1].variable;
    const INT4 by = dimensions[0].variable;
    // The rows of the values serve the SYMBOL elements and the labels of a date/time grouping
    // column.
    const INT4 symbolCode = GREC_SYMBOL_ELEMENT;
    const bool symbols = !mFindRecordsByCode(&symbolCode, 1, g_CellStore).empty();
    const bool dated = by > 0 && mIsDateTimeColumn(by);
    SampleGroups groups;
    if (measured <= 0 || !mSampleGroups(measured, by, groups, g_CellStore, symbols || dated))
        return;
    // upright boxes stand side by side along the first axis; TRANSPOSE lays them along the second
    const bool upright = g_FrameSettings.transposed == 0;
    // Each box's summary from its values; then the values go to a work area, box by box, and
    // each value's box number to another (the axes' scales read them there: the values along the
    // second axis and the box numbers along the first, the other way round when lying), both
    // released by the command with its graph records. Each group's values are given up as they
    // are copied unless the SYMBOL elements still need them, so that the values are held twice
    // at most while they are copied.
    std::vector<BoxSummary> summaries;
    std::size_t count = 0;
    for (const std::vector<double>& group : groups.values) {
        summaries.push_back(mBoxSummaryOf(group));
        count += group.size();
    }
    const INT4 n = static_cast<INT4>(count);
    INT4 valueArea = 0;
    mAllocWorkArea(std::max<INT4>(n, 1), WORK_REAL, valueArea);
    if (valueArea <= 0)
        return;
    INT4 r = 0;
    for (std::vector<double>& group : groups.values) {
        g_CellStore.setReals(valueArea + r, static_cast<INT4>(group.size()), group.data());
        r += static_cast<INT4>(group.size());
        if (!symbols)
            std::vector<double>().swap(group);
    }
    INT4 boxArea = 0;
    mAllocWorkArea(std::max<INT4>(n, 1), WORK_REAL, boxArea);
    if (boxArea <= 0)
        return;
    r = 0;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        for (INT4 v = 0; v < summaries[i].n; ++v)
            g_CellStore.setReal(boxArea + r + v, static_cast<double>(i + 1));
        r += summaries[i].n;
    }
    GraphDimensionResult dims[3] = {dimensions[0], dimensions[1], dimensions[2]};
    dims[upright ? 1 : 0] = GraphDimensionResult{
        .variable = measured, .indexFlag = 0, .rows = n, .link = 0, .offset = valueArea - 1};
    dims[upright ? 0 : 1] =
        GraphDimensionResult{.variable = by, .indexFlag = 0, .rows = n, .link = 0, .offset = boxArea - 1};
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
    if (by > 0) {
        rows.names = groups.names;
        // the boxes of a date/time grouping column are labelled with its dates as it shows them
        if (dated) {
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, by);
            for (std::size_t b = 0; b < rows.names.size() && b < groups.rows.size(); ++b)
                if (!groups.rows[b].empty())
                    rows.names[b] = mFormatLikeColumn(by, g_CellStore.real(offset + groups.rows[b].front()));
        }
    }
    rows.upright = upright;
    rows.elements = [&groups, upright] { drawSymbolElements(groups, upright); };
    rows.boxes = std::move(summaries);
    mSetSampleRows(std::move(rows));
    mDrawSampleRows(DRAWER_BOXPLOT, dims);
    mClearSampleRows();
}
