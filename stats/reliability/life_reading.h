// Life-data reading and checks: the columns named on a life-data command become the cases of each
// problem. The usable rows are picked, the censoring column and value checked, equal rows merged
// into cases with counts, every case given its censoring kind, and the times put on the scale of
// the distribution. Every data error writes its message and raises the error state; the caller
// stops when mGetErrorCount() is positive, before anything is fitted or stored.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_problem_set.h"

#include <string>
#include <vector>

// One worksheet column as the life-data routines read it.
struct LifeColumn {
    INT4 number = 0; // worksheet column number, 0 for none
    bool text = false;
    INT4 width = 0; // text width
    std::vector<double> numbers;
    std::vector<std::string> texts; // trailing blanks removed

    INT4 rows() const { return static_cast<INT4>(text ? texts.size() : numbers.size()); }
    // Row r from 1: a missing number or a blank text.
    bool missingAt(INT4 r) const;
};

// Reads worksheet column `column` (numeric or text).
LifeColumn mReadLifeColumn(INT4 column);

// The sorted distinct values of a censoring column over the usable rows, with the tolerance of
// their comparisons; level 1 means "censored" once the censoring value is matched.
struct LifeLevels {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    double tolerance = 0.0;
    bool reordered = false;
    bool singleLevel = false;

    INT4 count() const { return static_cast<INT4>(texts.empty() ? numbers.size() : texts.size()); }
    // Level (from 1) of row r of the column, 0 for a missing value.
    INT4 levelOf(const LifeColumn& column, INT4 r) const;
};

// How the cases of one problem are censored; at most one scheme besides start/end data.
struct LifeCensoring {
    const LifeColumn* column = nullptr; // censoring column
    bool valueGiven = false;
    bool valueText = false;
    double value = 0.0;
    std::string text;
    bool timeCensored = false; // Type 1: right censored from this time on
    double time = 0.0;
    bool failureCensored = false; // Type 2: right censored from the D-th failure on
    double failures = 0.0;
};

// The data of one problem as read from its columns.
struct LifeProblemColumns {
    const LifeColumn* start = nullptr; // failure times, or start times with start/end data
    const LifeColumn* end = nullptr;   // end times (start/end data), null otherwise
    const LifeColumn* frequency = nullptr;
    LifeCensoring censoring;
    std::vector<INT4> candidateRows; // rows (from 1) of the problem; empty for every row
    bool byGroup = false;            // the candidate rows are those of one BY value
    // The censoring column's levels (which value means censored) come from every usable row of
    // the columns, not from the candidate rows alone: a BY group whose rows hold one value takes
    // the same meaning of it as the whole column.
    bool levelsFromAllRows = false;
};

// The cases of one problem with their counts.
struct LifeProblemData {
    std::vector<INT4> usableRows;
    LifeFitData fit; // cases on the model scale (intercept-only design)
    LifeCensorCounts counts;
    LifeLevels levels;
};

// Problem count: half the variables with start/end data (an odd count refused), else one per
// variable; `mode` 1 (distribution analysis) checks the start and end lengths, 0 (regression)
// allows at most 10 problems. `variableRows` are the row counts of the variables.
bool mCountLifeProblems(INT4 mode, bool startEnd, const std::vector<INT4>& variableRows, INT4& problems);

// Steps of reading one problem, in order. Each returns false after writing its error.
bool mSelectLifeRows(const LifeProblemColumns& in, std::vector<INT4>& rows);
bool mCheckCensorColumnLevels(const LifeColumn& column, const std::vector<INT4>& rows, LifeLevels& levels);
bool mMatchCensorValue(const LifeCensoring& censoring, LifeLevels& levels);
// Consecutive equal rows form one case; with `merge` false every row is a case of its own (the
// regression's, whose rows keep their design rows).
bool mBuildLifeCases(const LifeProblemColumns& in, const LifeLevels* levels, const std::vector<INT4>& rows,
                     std::vector<LifeCase>& cases, bool merge = true);
// Under failure censoring, splits the case in which the running count passes the number of
// failures less one (mBuildLifeCases does it).
bool mSplitFailureCensoredCase(const LifeProblemColumns& in, std::vector<LifeCase>& cases);
bool mClassifyLifeCases(const LifeProblemColumns& in, INT4 distribution, bool nonparametric,
                        std::vector<LifeCase>& cases, LifeCensorCounts& counts);
bool mTransformLifeTimes(INT4 distribution, bool nonparametric, std::vector<LifeCase>& cases);

// All the steps for one problem: rows ordered by time and censoring level so equal rows meet.
bool mReadLifeProblem(const LifeProblemColumns& in, INT4 distribution, bool nonparametric,
                      LifeProblemData& out);

// Value checks.
bool mCheckNonparametricValue(bool nonparametric, double value);
bool mCheckPositiveForLogScale(bool nonparametric, INT4 distribution, double value);

// Argument checks of the command readers.
bool mCheckStorageCount(INT4 given, INT4 problems, INT4 factor, const std::string& subcommand);
bool mCheckOneColumnPerProblem(INT4 count, bool byVariable, INT4 problems, const std::string& name);
bool mCheckColumnLengths(const std::vector<INT4>& columnRows, const std::vector<INT4>& variableRows,
                         const std::string& name);
bool mCheckCensorValueNeedsColumns(bool valueGiven, INT4 censorColumns);
bool mCheckFixedExponential(bool fixed, INT4 distribution, bool regression);
// kind 1 times (values), 2 times, 3 stress values.
bool mCheckPositiveTimes(INT4 kind, const std::vector<double>& values, INT4 distribution);
// Typed starting values (per problem: location or shape, then scale).
bool mCheckStartingValues(INT4 distribution, const std::vector<std::vector<double>>& starts, bool scaleOnly);
