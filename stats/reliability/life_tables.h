// The "Table of Percentiles" and "Table of Survival Probabilities" of the life-data commands:
// their heading, one row per percent or time with the estimate, its standard error and limits,
// the decimals of each column, and the storage of the row values.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_percentiles.h"

#include <string>
#include <vector>

// A predictor column of the table.
struct LifeTablePredictor {
    std::string name;
    bool text = false;
    INT4 width = 10; // print width: 10 numeric, the text width for a text column
};

struct LifeTableHeading {
    bool percentiles = true;
    INT4 side = LIFE_TWO_SIDED;
    bool naturalResponse = false;
    INT4 intervalMethod = LIFE_INTERVAL_NORMAL;
    bool stress = false;
    bool standardError = true;
    std::vector<LifeTablePredictor> predictors;
    double confidence = 95.0;
};

void mPrintLifeTableHeading(const LifeTableHeading& h);

// Decimals of the percent column over all the percents (fractions), natural response rate c.
INT4 mPercentDecimals(const std::vector<double>& percents, double c);

// Where a row's values go: columns (0 for none) and the row to write.
struct LifeRowStorage {
    INT4 estimate = 0, se = 0, lower = 0, upper = 0;
    INT4 row = 0;
};

// One row of each table for design row x (predictor values printed as given: numbers, or texts
// for text predictors, or the row number when there are more than 2 predictors). Printed when
// the detail level is above 1; returns the estimate (the lower bound when only a bound exists).
struct LifeTableRow {
    std::vector<double> x = {1.0};
    std::vector<double> predictorValues;
    std::vector<std::string> predictorTexts;
    INT4 rowNumber = 0;
    INT4 detail = 2;
    INT4 side = LIFE_TWO_SIDED;
    double z = 1.959963984540054;
    LifeRowStorage storage;
};
double mPutPercentileRow(const LifeFittedModel& model, const LifeTableRow& row, double p,
                         INT4 percentDecimals, const std::vector<LifeTablePredictor>& predictors);
double mPutSurvivalRow(const LifeFittedModel& model, const LifeTableRow& row, double t,
                       const std::vector<LifeTablePredictor>& predictors);
