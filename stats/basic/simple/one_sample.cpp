#include "stats/basic/simple/one_sample.h"

#include "command/cdl/cdl_command.h"
#include "graph/types/sample_graph_requests.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/histogram_requests.h"
#include "stats/basic/simple/graph_requests.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"

#include <cmath>

using namespace simple;

namespace {
constexpr INT4 TOPIC_Z = 1050, TOPIC_T = 1100;

struct ColumnResult {
    SampleSummary summary;
    double standardError = 0.0;
    INT4 decimals = 0;
};
} // namespace

bool CmOneSampleTest::readCommonSubcommand(const CDLKSXCommand& sub, const std::string& name) {
    if (name == "ALTERNATIVE")
        alternative = subcommandInt(sub);
    else if (name == "GHIST")
        histogram = true;
    else if (name == "GDOTPLOT")
        dotplot = true;
    else if (name == "GBOXPLOT")
        boxplot = true;
    else
        return false;
    return true;
}

void CmOneSampleTest::mPrintIntervalHeader(double percent) const {
    putIntervalHeader(percent, alternative, false);
}

void CmOneSampleTest::mPrintInterval(double lower, double upper, INT4 decimals) const {
    putInterval(lower, upper, decimals, alternative, false);
}

bool CmOneSampleTest::mReadSubcommands(const CDLKSXCommand& command) {
    m_bIsZ = commandName(command) == "ONEZ";
    guideTopic = m_bIsZ ? TOPIC_Z : TOPIC_T;
    command.mGetInputColumnsFrom(0, columns);
    for (const CDLKSXCommand* sub : subcommands(command)) {
        const std::string name = commandName(*sub);
        if (name == "CONFIDENCE") {
            confidence = confidenceFraction(subcommandValue(*sub));
        } else if (name == "TEST") {
            testMean = subcommandValue(*sub);
            test = true;
        } else if (name == "SIGMA") {
            sigma = subcommandValue(*sub);
            if (!m_bIsZ)
                definitionError("m_bIsZ");
        } else if (!readCommonSubcommand(*sub, name)) {
            definitionError("false");
        }
    }
    return true;
}

bool CmOneSampleTest::mReadArguments(const CDLKSXCommand& command) {
    const std::string name = commandName(command);
    bool interval = true;
    if (name == "ZINT" || name == "ZTEST") {
        m_bIsZ = true;
    } else if (name != "TINT" && name != "TTEST") {
        definitionError("false");
    }
    interval = name == "ZINT" || name == "TINT";
    guideTopic = m_bIsZ ? TOPIC_Z : TOPIC_T;
    if (!interval) {
        test = true;
        testMean = 0.0;
    }
    INT4 p = m_bIsZ ? 1 : 0;
    const INT4 count = static_cast<INT4>(command.m_vInputArgs.size());
    if (p < count) {
        const CmVariable* at = command.mGetInputVariable(p);
        if (at != nullptr && at->cmVarId.mGeteVariable() == CONSTANT_VARIABLE)
            ++p;
    }
    if (m_bIsZ) {
        sigma = command.mGetInputArgValue(p - 1);
        if (!(sigma > 0.0) || !(sigma < kMissingValue)) {
            queueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_GRADE_MSG);
            return false;
        }
    }
    if (p == (m_bIsZ ? 2 : 1)) {
        const double k = command.mGetInputArgValue(0);
        if (interval) {
            if (!(k > 0.0) || !(k < 100.0)) {
                queueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_GRADE_MSG);
                return false;
            }
            confidence = confidenceFraction(k);
        } else {
            testMean = k;
        }
    }
    command.mGetInputColumnsFrom(p, columns);
    for (const CDLKSXCommand* sub : subcommands(command))
        if (!readCommonSubcommand(*sub, commandName(*sub)))
            definitionError("false");
    return true;
}

namespace {
// The summary of a column within the row set; false (with its message) when it cannot be used.
bool usableColumn(const CmVariable& column, SampleSummary& summary, bool quiet) {
    const std::vector<double> values = columnValues(column);
    summary = mSummarize(values);
    if (quiet)
        return summary.n >= 2;
    if (rowCount(column) == 0) {
        queueMessage(MSG_NO_DATA, ERROR_GRADE_MSG);
        return false;
    }
    if (summary.n == 0) {
        queueMessage(MSG_ALL_MISSING, ERROR_GRADE_MSG);
        return false;
    }
    if (summary.n == 1) {
        queueMessage(MSG_NOT_ENOUGH_DATA, ERROR_GRADE_MSG);
        return false;
    }
    return true;
}
} // namespace

bool CmOneSampleTest::mCompute() {
    const double percent = confidence * 100.0;
    bool started = false;
    std::vector<CmVariable*> used;
    for (CmVariable* column : columns) {
        SampleSummary s;
        if (!usableColumn(*column, s, false))
            continue;
        if (!started) {
            started = true;
            setTitle(m_bIsZ ? STR_TITLE_ONE_SAMPLE_Z : STR_TITLE_ONE_SAMPLE_T, columns);
            mReadyOutputWithKind(guideTopic);
            mPutImportant();
            if (test) {
                mPutResourceString(STR_TEST_OF_MU);
                putGiven(testMean);
                mPutResourceString(STR_VS_MU);
                putComparison(alternative);
                putGiven(testMean);
                mPutLine();
            }
            if (m_bIsZ) {
                mPutResourceString(STR_ASSUMED_SIGMA);
                putGiven(sigma);
                mPutLine();
            }
            if (test || m_bIsZ)
                mPutLine();
            mPutResourceString(STR_MEAN_HEADER);
            if (!test)
                mPrintIntervalHeader(percent);
            mPutLine();
        }
        used.push_back(column);
        if (s.stdDev == 0.0)
            queueMessage(MSG_IDENTICAL_VALUES, NOTE_MSG);
        const double se = (m_bIsZ ? sigma : s.stdDev) / std::sqrt(static_cast<double>(s.n));
        const INT4 d = meanTableDecimals(s.mean, se);
        putLeft(columnName(*column), 12);
        mPutSpace(1);
        mPutInteger(s.n, 6);
        mPutSpace(2);
        mNPutData(s.mean, 8, d);
        mPutSpace(2);
        mNPutData(s.stdDev, 8, d);
        mPutSpace(2);
        mNPutData(se, 8, d);
        if (!test) {
            const double critical = m_bIsZ ? mNormalCritical(confidence, alternative)
                                           : mTCritical(confidence, alternative, s.n - 1);
            const Interval b = mSymmetricInterval(s.mean, critical, se);
            mPrintInterval(b.lower, b.upper, d);
        }
        mPutLine();
    }
    if (test)
        printTestTable();
    std::vector<INT4> numbers;
    for (const CmVariable* column : used)
        numbers.push_back(column->cmVarId.mGetNumber());
    GraphRequest request;
    request.histogram = histogram;
    request.dotplot = dotplot;
    request.boxplot = boxplot;
    request.guideTopic = guideTopic;
    request.histogramKind = m_bIsZ ? (test ? HISTOGRAM_Z_TEST : HISTOGRAM_Z_INTERVAL)
                                   : (test ? HISTOGRAM_T_TEST : HISTOGRAM_T_INTERVAL);
    request.dotplotKind = m_bIsZ ? (test ? ONE_SAMPLE_Z_TEST_DOTPLOT : ONE_SAMPLE_Z_INTERVAL_DOTPLOT)
                                 : (test ? ONE_SAMPLE_T_TEST_DOTPLOT : ONE_SAMPLE_T_INTERVAL_DOTPLOT);
    request.boxplotKind = m_bIsZ ? (test ? ONE_SAMPLE_Z_TEST_BOXPLOT : ONE_SAMPLE_Z_INTERVAL_BOXPLOT)
                                 : (test ? ONE_SAMPLE_T_TEST_BOXPLOT : ONE_SAMPLE_T_INTERVAL_BOXPLOT);
    request.percent = percent;
    request.testValue = testMean;
    request.sigma = sigma;
    request.alternative = alternative;
    requestGraphs(request, numbers);
    return true;
}

void CmOneSampleTest::printTestTable() {
    const double percent = confidence * 100.0;
    mPutLine();
    bool header = false;
    for (CmVariable* column : columns) {
        SampleSummary s;
        if (!usableColumn(*column, s, true))
            continue;
        if (!header) {
            header = true;
            mPutResourceString(STR_VARIABLE);
            mPutSpace(4);
            mPrintIntervalHeader(percent);
            mPutResourceString(m_bIsZ ? STR_Z_P_HEADER : STR_T_P_HEADER);
            mPutLine();
        }
        const double se = (m_bIsZ ? sigma : s.stdDev) / std::sqrt(static_cast<double>(s.n));
        const INT4 d = meanTableDecimals(s.mean, se);
        const double critical =
            m_bIsZ ? mNormalCritical(confidence, alternative) : mTCritical(confidence, alternative, s.n - 1);
        const Interval b = mSymmetricInterval(s.mean, critical, se);
        const double statistic = se > 0.0 ? (s.mean - testMean) / se : kMissingValue;
        const double p =
            m_bIsZ ? mNormalPValueFor(statistic, alternative) : mTPValueFor(statistic, s.n - 1, alternative);
        putLeft(columnName(*column), 12);
        mPrintInterval(b.lower, b.upper, d);
        mPutSpace(2);
        mFPutData(statistic, 7, 2);
        mPutSpace(2);
        mFPutData(p, 5, 3);
        mPutLine();
    }
}

bool mExecOneSample(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmOneSampleTest options;
    return options.mReadSubcommands(*standard) && options.mCompute();
}

bool mExecOneSampleShort(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmOneSampleTest options;
    return options.mReadArguments(*standard) && options.mCompute();
}
