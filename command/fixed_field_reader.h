// The fixed-field number reader: converts one field (a span of character positions of the
// reader's current line) of data read with an explicit format into a number, applies implied
// decimals and reports malformed fields with the row and variable concerned. The first ten
// problems of a command are reported in full; the rest only count towards the summary.
#pragma once
#include "base/types.h"

// Problem codes.
enum : INT4 {
    FIELD_ILLEGAL_NUMBER = 1,
    FIELD_TWO_POINTS = 2,
    FIELD_TOO_LARGE = 3,
    FIELD_NOT_RIGHT_JUSTIFIED = 4,
    FIELD_EMBEDDED_BLANK = 5,
    FIELD_ILLEGAL_CHARACTER = 6,
    FIELD_TOO_WIDE = 7,
};

// The report counters of the running command and the data reader's switch that turns the
// reports (and the exponent count) off.
struct FieldReportState {
    INT4 warnings = 0;
    INT4 errors = 0;
    bool reportingOff = false;
};
extern FieldReportState g_FieldReports;
// Counters back to 0 (the data entry command does it before reading).
void mResetFieldReports();

// Reads the field from position `first` to `last` with `decimals` implied decimal places (0
// none). tokenValue receives the number or the missing value, tokenKind 1 (a number or missing)
// or -1 (an error); `errorCount` rises for every error that is not a warning. `row` (0: none)
// and `variable` (a column number) name the value in the reports.
void mReadFieldNumber(bool warnOnly, const INT4 &first, const INT4 &last, const INT4 &decimals, const INT4 &row,
                      const INT4 &variable, INT4 &errorCount);
void mReadFieldNumberAt(bool warnOnly, const INT4 &first, const INT4 &last, const INT4 &decimals, const INT4 &row,
                        const INT4 &variable, INT4 &errorCount);
// Writes one report of problem `code` (0 or less: the summary instead).
void mReportFieldProblem(bool warnOnly, const INT4 &code, const INT4 &severity, const INT4 &first, const INT4 &last,
                         const INT4 &row, const INT4 &variable);
