// One proportion: the exact (Clopper-Pearson) or normal-approximation interval or bound of a
// population proportion and the test of a hypothesised proportion, from columns of two-valued
// raw data or from summarized counts. The event and count helpers serve two proportions too.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

namespace simple {

// The interval header and values of the proportion tables.
void mPrintProportionIntervalHeader(INT4 alternative, double percent);
void mPrintProportionInterval(INT4 alternative, double lower, double upper, INT4 decimals);

// False with an error line when trials < 1 or successes > trials.
bool mCheckCounts(INT4 trials, INT4 successes);

// Counts the events of two-valued raw data: the event is the higher of the columns' two values
// (the lower when `eventIsHigher` is false), or their one shared value. Rows outside the row set
// and missing values do not count. False after an error line.
bool mCountEvents(const std::vector<CmVariable*>& columns, bool eventIsHigher, std::string& event,
                  std::vector<INT4>& successes, std::vector<INT4>& trials);

} // namespace simple

class CmOneProportionTest {
public:
    bool mReadArguments(const CDLKSXCommand& command);
    bool mCompute();

    std::vector<CmVariable*> columns;
    std::vector<INT4> trials;
    std::vector<INT4> successes;
    bool rawData = false;
    bool summarized = false;
    bool eventIsHigher = true;
    INT4 summarizedTrials = 0;
    double confidence = 0.95;
    bool exact = true;
    INT4 alternative = 0;
    double testProportion = 0.5;
    INT4 guideTopic = 1250;
};

bool mExecOneProportion(CDLCommandBase* command);
