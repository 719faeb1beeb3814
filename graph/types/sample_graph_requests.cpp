#include "graph/types/sample_graph_requests.h"

#include "base/assert.h"
#include "graph/types/sample_graphs.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable_id.h"

namespace {

std::vector<SampleGraph> g_sampleRequestGraphs;

std::vector<double> admittedValues(INT4 column, CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    std::vector<double> values;
    for (INT4 r = 1; r <= rows; ++r)
        if (mIsRowInMask(r) != 0)
            values.push_back(store.real(offset + r));
    return values;
}

void sampleRequestKeep(SampleGraphRequest request, INT4 count, const INT4* columns, CellStore& store) {
    request.topic = g_StatementState.iLucidoraGraphId;
    SampleGraph graph;
    for (INT4 i = 0; i < count; ++i) {
        request.columns.push_back(columns[i]);
        graph.names.push_back(mColumnNameText(columns[i]));
        graph.values.push_back(admittedValues(columns[i], store));
    }
    graph.request = std::move(request);
    g_sampleRequestGraphs.push_back(std::move(graph));
}

void requestTwoSample(INT4 graph, INT4 form, INT4 count, const INT4* columns, CellStore& store) {
    if (!KSX_CHECK(form == TWO_SAMPLE_FORM_SUBSCRIPTS || form == TWO_SAMPLE_FORM_COLUMNS) || count <= 0)
        return;
    SampleGraphRequest request;
    request.source = SAMPLE_REQUEST_TWO_SAMPLE;
    request.graph = graph;
    request.kind = form;
    sampleRequestKeep(request, count, columns, store);
    // The subscripts form shows each response by the levels of its subscripts; the columns form
    // shows both samples.
    const bool subscripts = form == TWO_SAMPLE_FORM_SUBSCRIPTS;
    for (INT4 p = 0; p + 1 < count; p += 2) {
        const INT4 plotted = subscripts ? 1 : 2;
        const INT4 by = subscripts ? columns[p + 1] : 0;
        mPlotSampleDotBoxWithMeans(plotted, &columns[p], by, graph, store);
    }
}

} // namespace

void mRequestOneSampleDotBoxplot(const INT4& kind, const double& percent, const double& testValue,
                                 const double& sigma, const INT4& count, const INT4* columns,
                                 const INT4& alternative, CellStore& store) {
    if (!KSX_CHECK(kind >= ONE_SAMPLE_T_TEST_DOTPLOT && kind <= ONE_SAMPLE_Z_INTERVAL_BOXPLOT) || count <= 0)
        return;
    SampleGraphRequest request;
    request.source = SAMPLE_REQUEST_ONE_SAMPLE;
    request.graph = kind % 2 == 1 ? SAMPLE_DOTPLOT : SAMPLE_BOXPLOT;
    request.kind = kind;
    request.percent = percent;
    request.testValue = testValue;
    request.sigma = sigma;
    request.alternative = alternative;
    sampleRequestKeep(request, count, columns, store);
    SampleIntervalMarks marks;
    marks.z = kind >= ONE_SAMPLE_Z_TEST_DOTPLOT;
    marks.test = kind <= ONE_SAMPLE_T_TEST_BOXPLOT ||
                 (kind >= ONE_SAMPLE_Z_TEST_DOTPLOT && kind <= ONE_SAMPLE_Z_TEST_BOXPLOT);
    marks.percent = percent;
    marks.testValue = testValue;
    marks.sigma = sigma;
    marks.alternative = alternative;
    mPlotOneSampleDotBox(count, columns, request.graph, marks, store);
}

void mRequestTwoSampleDotplot(const INT4& form, const INT4& count, const INT4* columns, CellStore& store) {
    requestTwoSample(SAMPLE_DOTPLOT, form, count, columns, store);
}

void mRequestTwoSampleBoxplot(const INT4& form, const INT4& count, const INT4* columns, CellStore& store) {
    requestTwoSample(SAMPLE_BOXPLOT, form, count, columns, store);
}

const std::vector<SampleGraph>& mSampleGraphs() {
    return g_sampleRequestGraphs;
}

void mClearSampleGraphs() {
    g_sampleRequestGraphs.clear();
}
