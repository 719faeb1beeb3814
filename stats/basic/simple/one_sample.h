// One-sample Z and t: ONEZ and ONET take their settings as subcommands; ZINT, ZTEST, TINT and
// TTEST take them as leading arguments. For each column: the mean, its standard error and a
// confidence interval or bound, or on request the Z or t test of a hypothesised mean.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

class CmOneSampleTest {
public:
    // ONEZ, ONET.
    bool mReadSubcommands(const CDLKSXCommand& command);
    // ZINT, ZTEST, TINT, TTEST; false after refusing an argument.
    bool mReadArguments(const CDLKSXCommand& command);
    bool mCompute();
    // The interval header for `percent` and the interval values of the mean table.
    void mPrintIntervalHeader(double percent) const;
    void mPrintInterval(double lower, double upper, INT4 decimals) const;

    std::vector<CmVariable*> columns;
    double confidence = 0.95;
    double sigma = 1.0;
    double testMean = 0.0;
    INT4 alternative = 0;
    bool m_bIsZ = false;
    bool test = false;
    bool histogram = false, dotplot = false, boxplot = false;
    INT4 guideTopic = 1050;

private:
    bool readCommonSubcommand(const CDLKSXCommand& sub, const std::string& name);
    void printTestTable();
};

bool mExecOneSample(CDLCommandBase* command);
bool mExecOneSampleShort(CDLCommandBase* command);
