// DESC: descriptive statistics of numeric columns (N, N*, mean, median, trimmed mean, standard
// deviation, standard error of the mean, minimum, maximum, quartiles), optionally by the levels
// of a grouping column, printed in blocks that suit the output width, with optional histograms,
// dotplots and boxplots.
#pragma once
#include "base/types.h"

#include <array>
#include <vector>

class CellStore;

// Places in a result record (1-based, as the printed table numbers its statistic columns).
enum : INT4 {
    DESC_COLUMN = 1,
    DESC_DECIMALS = 2,
    DESC_N = 3,
    DESC_N_MISSING = 4,
    DESC_MEAN = 5,
    DESC_MEDIAN = 6,
    DESC_TRIMMED_MEAN = 7,
    DESC_STDEV = 8,
    DESC_SE_MEAN = 9,
    DESC_MINIMUM = 10,
    DESC_MAXIMUM = 11,
    DESC_Q1 = 12,
    DESC_Q3 = 13,
    DESC_GROUP = 14,
    // the decimals the values of the data have (up to 5), found among those the order
    // statistics are made of
    DESC_DATA_DECIMALS = 15
};
inline constexpr INT4 kDescribeRecordSize = 15;

// One record: element k-1 holds place k.
using DescribeRecord = std::array<double, kDescribeRecordSize>;

// The command's storage, set by the reader and read by the executor.
struct DescribeState {
    bool aborted = false;
    std::vector<INT4> columns;
    INT4 longest = 0;
    INT4 shortest = 0;
    bool anyMissing = false;
    INT4 byColumn = 0;
    bool byInUse = false;
    INT4 decimals = -1; // -1: chosen per group
    INT4 levelLimit = 100;
    bool histogram = false, normalHistogram = false, dotplot = false, boxplot = false;
    // layout of the table: blocks as first..last statistic place; 0 blocks = not chosen yet
    INT4 blockCount = 0;
    std::array<INT4, 3> blockFirst{}, blockLast{};
};

extern DescribeState g_DescribeState;
void mResetDescribeState();

// Reader and executor; both return 0.
INT4 mParseDescribe(CellStore& store);
INT4 mExecDescribe(CellStore& store);

// Fills places 1, 3, 4, 5, 8, 9, 14 of the record from the n = total - missing values(0..n-1)
// and the cases n = 0 and n = 1 completely. `decimals` is the fixed decimals or -1.
void mDescribeMoments(INT4 column, double groupCode, INT4 total, INT4 missing, const double* values,
                      INT4 decimals, DescribeRecord& record);
// Fills places 2, 6, 7 and 10 to 13 for n = total - missing of at least 2; rearranges values.
void mDescribeOrderStats(INT4 total, INT4 missing, double* values, INT4 decimals, DescribeRecord& record);
// The record of the rows of a column that the row mask admits (no BY groups); `buffer` holds
// at least the column's rows and is overwritten.
DescribeRecord mDescribeWholeColumn(INT4 column, double* buffer, CellStore& store);
// The same with a buffer that is made large enough first.
DescribeRecord mDescribeWholeColumn(INT4 column, std::vector<double>& buffer, CellStore& store);
// Both steps over values(0..n-1) without missing values (as the command does for one group).
DescribeRecord mDescribeValues(double* values, INT4 n, INT4 missing = 0, INT4 decimals = -1);
