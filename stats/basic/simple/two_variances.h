// Two variances: the F test of the ratio of the variances of two columns, or (STACKED) of the two
// groups of one column that a column of subscripts marks, reported as four bare numbers (the two
// standard deviations, F and its P-value).
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

class CmTestTwoVariances {
public:
    // False (with a message) for unusable columns and for subcommands the test cannot honour.
    bool mReadArguments(const CDLKSXCommand& command);
    bool mCompute();

    std::vector<CmVariable*> columns;
    bool stacked = false;
    double confidence = 0.95;
    INT4 alternative = 0;
    double ratio = 1.0;

private:
    bool splitStacked(std::vector<double>& first, std::vector<double>& second) const;
};

bool mExecTwoVariances(CDLCommandBase* command);
