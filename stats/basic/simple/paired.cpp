#include "stats/basic/simple/paired.h"

#include "command/cdl/cdl_command.h"
#include "graph/types/sample_graph_requests.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/basic_support.h"
#include "stats/basic/histogram_requests.h"
#include "stats/basic/simple/graph_requests.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace simple;

namespace {

void putRow(const std::string& label, INT4 n, const SampleSummary& s, INT4 decimals) {
    putLeft(label, 12);
    mPutSpace(1);
    mPutInteger(n, 6);
    mPutSpace(2);
    mNPutData(s.mean, 8, decimals);
    mPutSpace(2);
    mNPutData(s.stdDev, 8, decimals);
    mPutSpace(2);
    mNPutData(s.stdDev / std::sqrt(static_cast<double>(n)), 8, decimals);
    mPutLine();
}
} // namespace

bool CmPairedTTest::mReadSubcommands(const CDLKSXCommand& command) {
    first = command.mGetInputColumn(0);
    second = command.mGetInputColumn(1);
    for (const CDLKSXCommand* sub : subcommands(command)) {
        const std::string name = commandName(*sub);
        if (readTestSubcommand(*sub, name, confidence, alternative, testMean))
            continue;
        if (name == "GHIST")
            histogram = true;
        else if (name == "GDOTPLOT")
            dotplot = true;
        else if (name == "GBOXPLOT")
            boxplot = true;
        else
            definitionError("false");
    }
    return first != nullptr && second != nullptr;
}

bool CmPairedTTest::mCompute() {
    // The pairs of the rows inside the row set; a row outside the second column is missing.
    // The differences keep the rows of the first column (missing where a row gave no pair), so
    // that the row set, which the graphs honour, picks the same rows in them.
    const INT4 rows = rowCount(*first);
    std::vector<double> x, y;
    std::vector<double> differences(static_cast<std::size_t>(rows), kMissingValue);
    for (INT4 r = 1; r <= rows; ++r) {
        if (!rowInSet(r))
            continue;
        const bool present =
            !isMissingCell(*first, r) && r <= rowCount(*second) && !isMissingCell(*second, r);
        x.push_back(present ? first->cmVarData.mGetNumeric(r, 1) : kMissingValue);
        y.push_back(present ? second->cmVarData.mGetNumeric(r, 1) : kMissingValue);
        if (present)
            differences[static_cast<std::size_t>(r - 1)] = x.back() - y.back();
    }
    const PairedT result = mPairedT(x, y, testMean, confidence, alternative);
    const INT4 n = result.difference.n;
    if (n < 2) {
        queueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    setTitle(STR_TITLE_PAIRED_T, {first, second});
    mReadyOutputWithKind(guideTopic);
    mPutImportant();
    mPutResourceString(STR_PAIRED_T_FOR);
    mPutCString(columnName(*first));
    mPutCString(" - ");
    mPutCString(columnName(*second));
    mPutLine();
    mPutLine();
    mPutResourceString(STR_PAIRED_HEADER);
    mPutLine();
    const double se1 = result.first.stdDev / std::sqrt(static_cast<double>(n));
    const double se2 = result.second.stdDev / std::sqrt(static_cast<double>(n));
    const INT4 sampleDecimals = meanTableDecimals(
        std::max(std::fabs(result.first.mean), std::fabs(result.second.mean)), std::max(se1, se2));
    putRow(columnName(*first), n, result.first, sampleDecimals);
    putRow(columnName(*second), n, result.second, sampleDecimals);
    const INT4 d = meanTableDecimals(std::max(std::fabs(result.difference.mean), std::fabs(testMean)),
                                     result.standardError);
    mPutResourceString(STR_DIFFERENCE);
    mPutSpace(3);
    mPutInteger(n, 6);
    mPutSpace(2);
    mNPutData(result.difference.mean, 8, d);
    mPutSpace(2);
    mNPutData(result.difference.stdDev, 8, d);
    mPutSpace(2);
    mNPutData(result.standardError, 8, d);
    mPutLine();
    mPutLine();

    putFree(confidence * 100.0);
    mPutCString("% ");
    putBoundWord(alternative);
    mPutResourceString(STR_FOR_MEAN_DIFFERENCE);
    putIntervalText(result.bounds.lower, result.bounds.upper, d, alternative);
    mPutLine();
    mPutResourceString(STR_T_TEST_OF_MEAN_DIFFERENCE);
    putFree(testMean);
    mPutResourceString(STR_VS);
    putComparison(alternative);
    putFree(testMean);
    mPutResourceString(STR_T_VALUE_IS);
    putFixedFree(result.t, 2);
    mPutResourceString(STR_P_VALUE_INDENTED);
    mFPutData(result.pValue, 5, 3);
    mPutLine();
    mPutLine();

    GraphRequest request;
    request.histogram = histogram;
    request.dotplot = dotplot;
    request.boxplot = boxplot;
    request.guideTopic = guideTopic;
    request.histogramKind = HISTOGRAM_T_TEST;
    request.dotplotKind = ONE_SAMPLE_T_TEST_DOTPLOT;
    request.boxplotKind = ONE_SAMPLE_T_TEST_BOXPLOT;
    request.percent = confidence * 100.0;
    request.testValue = testMean;
    request.alternative = alternative;
    if (request.any())
        requestDifferenceGraphs(request, differences);
    return true;
}

void CmPairedTTest::requestDifferenceGraphs(const GraphRequest& request,
                                            const std::vector<double>& differences) {
    const INT4 column = mAllocTempColumnC();
    if (column == 0)
        return;
    std::string name;
    host::loadString(STR_DIFFERENCES, name);
    if (mStoreValuesInColumn(column, differences.data(), static_cast<INT4>(differences.size()), name))
        requestGraphs(request, {column});
    mFreeTempColumnC(column);
}

bool mStoreValuesInColumn(INT4 column, const double* values, INT4 count, const std::string& name) {
    if (!mStoreColumn(column, values, count) || mGetErrorCount() != 0)
        return false;
    const INT4 checked = 0;
    mValidateVarNameText(COLUMN_VARIABLE, column, name.c_str(), static_cast<INT4>(name.size()), checked);
    return mGetErrorCount() == 0;
}

bool mExecPairedT(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmPairedTTest options;
    return options.mReadSubcommands(*standard) && options.mCompute();
}
