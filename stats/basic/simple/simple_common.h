// The frame shared by the simple-statistics command objects (one-sample Z and t, paired t,
// proportions, tally, two variances, correlation): reading the common subcommands, the column
// data within the worksheet's row set, the comparison word of an alternative, the interval header
// and values, the decimal rule of the mean tables, critical values and P-values, and the titles.
#pragma once
#include "base/types.h"
#include "stats/basic/basic_support.h"

#include <string>
#include <vector>

class CmVariable;
class CDLKSXCommand;

namespace simple {

// Queues message `id` of the collector with `severity`.
void queueMessage(INT4 id, INT4 severity);
// Reports a definition the family does not expect ("false", or the named condition).
void definitionError(const char* expression);

// The confidence as a fraction: values of 1 or more are percentages.
double confidenceFraction(double value);

// The name of a subcommand or command object.
std::string commandName(const CDLKSXCommand& command);
// The first input argument of a subcommand as a real or rounded integer.
double subcommandValue(const CDLKSXCommand& subcommand);
INT4 subcommandInt(const CDLKSXCommand& subcommand);
// The subcommand objects of a command, front to back.
std::vector<const CDLKSXCommand*> subcommands(const CDLKSXCommand& command);
// Takes a subcommand the hypothesis tests share: CONFIDENCE (a percentage or a fraction),
// ALTERNATIVE, or TEST with the hypothesised value; false for any other `name`.
bool readTestSubcommand(const CDLKSXCommand& sub, const std::string& name, double& confidence,
                        INT4& alternative, double& test);

// True when row `row` (from 1) takes part: inside the current worksheet's row set.
bool rowInSet(INT4 row);
// The non-missing values of a column among the rows of the row set.
std::vector<double> columnValues(const CmVariable& column);
INT4 rowCount(const CmVariable& column);
// The rows (from 1) of a column inside the row set whose values are present.
std::vector<INT4> presentRows(const CmVariable& column);
bool isMissingCell(const CmVariable& column, INT4 row);
bool isTextColumn(const CmVariable& column);
// A column's name as the output shows it.
std::string columnName(const CmVariable& column);

// Puts the comparison word of an alternative: "< ", "not = " or "> ".
void putComparison(INT4 alternative);
// The header over an interval column, for `percent` (confidence x 100).
void putIntervalHeader(double percent, INT4 alternative, bool proportion);
// The interval values with `decimals`; missing bounds print as "*".
void putInterval(double lower, double upper, INT4 decimals, INT4 alternative, bool proportion);
// "CI", "lower bound" or "upper bound" of an interval line.
void putBoundWord(INT4 alternative);
// "(lower, upper)", the lower or the upper bound of an interval line with `decimals`
// (negative: free format with 6 significant digits).
void putIntervalText(double lower, double upper, INT4 decimals, INT4 alternative);

// Decimals that show `value` with `digits` significant digits.
INT4 decimalsFor(double value, INT4 digits);
// The decimal rule of the mean tables: the smaller of the decimals that show `value` to 6 and
// `standardError` to 3 significant digits, at most 6.
INT4 meanTableDecimals(double value, double standardError);
// A number in free format with 6 significant digits.
void putFree(double value);
// A value the user gave (a hypothesised mean, sigma) in free format: 6 significant digits, or as
// many as it has, up to 15, so that it reads as the value given.
void putGiven(double value);
// A number with `decimals` in the width it needs; a missing value prints as "*".
void putFixedFree(double value, INT4 decimals);
// putFixedFree of an estimate or a bound: a nonzero value that the decimals would show as 0 is
// shown with 3 significant digits instead.
void putEstimateFree(double value, INT4 decimals);
// The text left-justified in `width` columns, cut to fit.
void putLeft(const std::string& text, INT4 width);
// The text right-justified in `width` columns, cut to fit.
void putRight(const std::string& text, INT4 width);

// Sets the output title from a one-placeholder template over the columns; `budget` is the room
// of the whole title (82 for most families, 80 for the proportion titles).
void setTitle(INT4 templateId, const std::vector<CmVariable*>& columns, INT4 budget = 82);

} // namespace simple
