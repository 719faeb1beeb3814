// What the nonparametric commands share: the usable values of a column, name fields, decimals
// chosen from significant digits, and the reading of the ALTERNATIVE subcommand.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace nonparametric {

// The values of a column's rows that the row mask admits and that are not missing, ascending;
// `missing` receives the number of admitted rows holding the missing value.
std::vector<double> sortedColumnValues(INT4 column, INT4& missing);
// The column's name (or C and its number) left-justified in a field of `width` characters (wider
// than 8: the long name cut to it).
std::string nameField(INT4 column, INT4 width = 8);
// The decimals that show x with `digits` significant digits, at most `cap` (no cap when negative).
INT4 decimalsFor(double x, INT4 digits, INT4 cap = -1);
// Median of ascending values (the mean of the two middle values for an even count).
double sortedMedian(const std::vector<double>& values);
// Puts "(lower<separator>upper)" with both ends in fixed width w and d decimals.
void putInterval(double lower, double upper, INT4 width, INT4 decimals);

// One cell of a numeric or text column, as the tests that group rows by a column see it.
struct CellValue {
    bool text = false;
    double number = 0.0;
    std::string chars; // the text without trailing blanks
    bool missing() const;
};
// The cell of a column at a row (from 1); text columns give their text.
CellValue cellValue(INT4 column, INT4 row);
// Two cells of one column are the same value: equal texts, or numbers that differ by no more
// than tol + 1e-12 |a|.
bool sameValue(const CellValue& a, const CellValue& b, double tol);
// Ascending order of cells: numbers by value, texts by their characters.
bool cellLess(const CellValue& a, const CellValue& b);
// 1e-14 times the larger magnitude of the column's smallest and largest value (0 for text).
double columnTolerance(INT4 column);
// A value as its column shows it, without surrounding blanks.
std::string cellLabel(INT4 column, const CellValue& value);
// `text` cut to `width` characters and blank-padded to it, on the left or on the right.
std::string fitField(const std::string& text, INT4 width, bool right);

// Makes the column a text column of the texts, `width` characters wide; false when refused.
bool mStoreTextColumn(INT4 column, const std::vector<std::string>& texts, INT4 width);

// Reads the subcommands ALTERNATIVE and ALT (one integer each) after a command line ending in
// ";". An alternative other than -1, 0 and 1 writes `badAlternative` as one line and keeps the
// old value. Returns false when the command must not run (ABORT, end of input, a refused line
// outside interactive input). When `maxLines` lines were read the internal error of module
// NONPARM with `outOfLinesLabel` is reported and false returned; with an empty label the
// reading simply ends.
bool readAlternativeSubcommands(INT4& alternative, std::string_view badAlternative, INT4 maxLines,
                                std::string_view outOfLinesLabel);

// What the one-sample median commands (the sign and Wilcoxon tests and intervals) read from their
// command line.
struct MedianRequest {
    bool abort = false;
    bool isTest = true;
    INT4 alternative = 0;
    double hypMedian = 0.0;
    double confidence = 0.95;
    std::vector<INT4> columns;
    bool anyMissing = false;
    // the width of the columns' names: 8, wider when names cut to 8 would print alike
    INT4 nameWidth = 8;
};
// Reads the optional constant before the columns: the hypothesised median of a test, or the
// confidence level of an interval (from 1 on a percentage). Returns the argument that names the
// first column, or 0 after an error (queued as an error, `abort` set).
INT4 readMedianConstant(MedianRequest& request);
// Reads the columns from argument `first` to the last, noting whether any holds missing values;
// false after an error (queued as an error, `abort` set).
bool readMedianColumns(MedianRequest& request, INT4 first);

} // namespace nonparametric
