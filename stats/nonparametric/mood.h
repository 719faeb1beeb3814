// MOOD: Mood's median test of equal medians of a response across the levels of a factor, with
// the table of level medians and their individual intervals drawn as a character chart, an
// interval for the difference of two medians, stored residuals, fits and level summaries, and
// the multiple comparisons of medians (PAIR, LAYE, CONT).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The command record of the MOOD command, filled by the reader and the executor's steps and read
// by the comparisons.
struct CmMoodCommand {
    double dPairRate = 0.1, dGroupRate = 0.1, dControlRate = 0.1;
    double dOverallMedian = 0.0, dResponseFuzz = 0.0, dFactorTolerance = 0.0;
    double dResponseMin = 0.0, dResponseMax = 0.0, dPlotLow = 0.0, dPlotHigh = 0.0;
    INT4 i4ResponseColumn = 0, i4FactorColumn = 0, i4ResidualColumn = 0, i4FitsColumn = 0;
    INT4 bPairwise = 0, bGroups = 0, i4ControlRow = 0, bFactorIsText = 0;
    INT4 i4Below = 0, i4Equal = 0, i4Above = 0, bTiesHigh = 0;
    INT4 i4RowCount = 0, i4UsedCount = 0, i4LevelCount = 0, i4Df = 0, i4Decimals = 0;
    INT4 CellColumns[7] = {};
    bool abort = false;
    // the used rows (from 1), level after level, each level in ascending order of response
    std::vector<INT4> rowList;
    std::vector<double> responses; // the response of each entry of rowList
    // per level (from 0): size, first position in rowList, lower-group count, median, Q3 - Q1,
    // 95% interval limits
    std::vector<INT4> levelSizes, levelStarts, lowCounts;
    std::vector<double> levelMedians, levelSpreads, lowerLimits, upperLimits;
};
extern CmMoodCommand g_MoodCommand;

void mReadMood();
void mExecMood();

// The individual-interval table: mode 0 the command's own (levels in factor order, the overall
// median line), mode 1 for the pairwise comparisons (levels by ascending median).
void mPrintMedianIntervals(INT4 mode, double confidence);
// The order of the levels by ascending median (ties keep their factor order; a missing median
// sorts last).
std::vector<INT4> mOrderByMedian();
// The chi-square of the two-row table of the lower-group counts and the rest by level; levels of
// fewer than two rows take no part.
double mMoodChiSquare(const std::vector<INT4>& lowCounts, const std::vector<INT4>& sizes);
// The i-th smallest response of level `level` (i from 1).
double mLevelResponse(INT4 level, INT4 i);
// The level's value as the factor shows it.
std::string mLevelLabel(INT4 level);

// The interval for median(A) - median(B) from the two levels' sign intervals at confidence c;
// achieved receives the confidence reached.
void mMedianDifferenceInterval(INT4 levelA, INT4 levelB, double c, double& lower, double& upper,
                               double& achieved);
// The interval of two sorted samples (1-based accessors) of sizes na and nb.
void mMedianDifferenceIntervalOf(const std::vector<double>& a, const std::vector<double>& b, double c,
                                 double& lower, double& upper, double& achieved);
// The smallest error rate one comparison of levels of sizes s and t can reach; 0 below 2.
double mSmallestPairErrorRate(INT4 s, INT4 t);
void mPairwiseMedianComparisons();
void mControlMedianComparisons();
void mMedianGroups();
