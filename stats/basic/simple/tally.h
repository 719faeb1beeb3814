// Tally: the distinct values of each column with their counts, cumulative counts, percents and
// cumulative percents, side by side across the page in bands, optionally stored in columns.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

// Statistic codes in the order chosen.
enum : INT4 { TALLY_COUNTS = 0, TALLY_CUMCOUNTS = 1, TALLY_PERCENTS = 2, TALLY_CUMPERCENTS = 3 };

class CmFrequencyTally {
public:
    // False (with its error line) when STORE has the wrong number of columns.
    bool mReadSubcommands(const CDLKSXCommand& command);
    bool mCompute();
    // The larger of the column's widest value and its name's length, at most 40.
    INT4 mLabelWidth(CmVariable& column) const;

    std::vector<CmVariable*> inputColumns;
    std::vector<CmVariable*> storageColumns;
    bool store = false;
    std::vector<INT4> statistics; // codes in the order given
    INT4 decimals = 2;
    INT4 widestLabel = 40;
    INT4 guideTopic = 6050;

private:
    INT4 statisticWidth(INT4 code) const;
};

bool mExecTally(CDLCommandBase* command);
