// Paired t: the mean, standard deviation and standard error of two columns of paired
// observations and of their row-wise differences, a confidence interval or bound for the mean
// difference and the t test of a hypothesised mean difference.
#pragma once
#include "base/types.h"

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
};

bool mExecPairedT(CDLCommandBase* command);
