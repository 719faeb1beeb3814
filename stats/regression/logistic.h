// BLOG, OLOG and NLOG, binary, ordinal and nominal logistic regression: the reader of the model equation
// (response = terms) and of the subcommands, the data checks, the response order and reference levels, the
// patterns of the usable rows, and the executor that fits the model and writes the report.
#pragma once
#include "base/types.h"

void mReadBinaryLogistic(INT4& result);
// PROBIT: its reader; the logistic executor runs the analysis.
void mReadProbitCommand(INT4& result);
void mReadOrdinalLogistic(INT4& result);
void mReadNominalLogistic(INT4& result);
void mExecLogistic(INT4& result);

// Shared with the probit command: every setting of the logistic command state to its default,
// and the check of the ST, SF or FT form (`form` 1, 2, 3) against the number of response columns,
// which stores the form in `result` when two columns were given.
void mSetLogisticDefaults();
void mCheckTwoColumnForm(INT4 responseCount, INT4 form, INT4& result);

#include <string_view>
#include <vector>

// One scatter plot of a pattern statistic y against x (the fitted probability or the leverage),
// each axis widened by a tenth of its range, with its context-help graph id, title, short title
// and axis labels; the values go through temporary columns that the graph request erases.
void mDrawPatternPlot(INT4 graphId, const std::vector<double>& x, const std::vector<double>& y,
                      std::string_view title, std::string_view shortName, std::string_view xLabel,
                      std::string_view yLabel);
