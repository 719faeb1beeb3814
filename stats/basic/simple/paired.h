// Paired t: the mean, standard deviation and standard error of two columns of paired
// observations and of their row-wise differences, a confidence interval or bound for the mean
// difference and the t test of a hypothesised mean difference.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

namespace simple {
struct GraphRequest;
}
class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

class CmPairedTTest {
public:
    bool mReadSubcommands(const CDLKSXCommand& command);
    // False when fewer than two complete pairs remain.
    bool mCompute();

    CmVariable* first = nullptr;
    CmVariable* second = nullptr;
    double confidence = 0.95;
    INT4 alternative = 0;
    double testMean = 0.0;
    bool histogram = false, dotplot = false, boxplot = false;
    INT4 guideTopic = 1200;

private:
    // The requested graphs of the differences, which stay in a temporary column named
    // "Differences" while the graphs read them.
    void requestDifferenceGraphs(const simple::GraphRequest& request, const std::vector<double>& differences);
};

// Writes values(0..count-1) into the column of the current worksheet (count rows) and gives it
// the name (trailing blanks left off, made unique); false when an error is pending.
bool mStoreValuesInColumn(INT4 column, const double* values, INT4 count, const std::string& name);

bool mExecPairedT(CDLCommandBase* command);
