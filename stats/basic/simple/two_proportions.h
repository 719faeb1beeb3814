// Two proportions: the normal-approximation interval or bound of the difference of two
// proportions and the Z test of a hypothesised difference (optionally with the pooled estimate
// of p), from two columns of raw data, a response with a subscript column, or summarized counts.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

class CmTestTwoProportions {
public:
    bool mReadArguments(const CDLKSXCommand& command);
    bool mCompute();

    std::vector<CmVariable*> columns;
    std::vector<INT4> trials;
    std::vector<INT4> successes;
    bool rawData = false;
    bool stacked = false;
    bool summarized = false;
    bool eventIsHigher = true;
    double confidence = 0.95;
    INT4 alternative = 0;
    double testDifference = 0.0;
    bool pooled = false;
    INT4 guideTopic = 1300;

private:
    bool countStacked(std::string& event, std::string labels[2]);
};

bool mExecTwoProportions(CDLCommandBase* command);
