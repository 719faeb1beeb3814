// The free-format value lists of SET (and of INSERT into one column): numbers, missing values,
// stored constants, thru constructs a:b/c and repeated groups k(...)m, scanned one line at a
// time, with the error report and the help text of the dialogue around them.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>
#include <vector>

// A parenthesised group of SET data that is still open at the end of a line, and the bound of
// the value list.
struct SetGroupState {
    bool open = false;
    double factor = 1; // the repeat factor written before "("
    std::vector<double> values;
    std::size_t limit = 0; // the value list holds at most this many values (NOBS); 0: no bound
    // Values stored before those of the list given to the scanner: they count for the bounds.
    std::size_t stored = 0;
};

// Error codes of the scanner.
enum : INT4 {
    SET_BAD_CHARACTER = 1,
    SET_NESTED_GROUP = 2,
    SET_UNMATCHED = 4,
    SET_TOO_MANY = 5,
    SET_NO_DATA = 6,
    SET_UNDEFINED_CONSTANT = 7,
    SET_INVALID_CONSTANT = 8,
    SET_THRU_CONTINUED = 9,
    SET_ILLEGAL_NUMBER = 10,
    SET_ILLEGAL_THRU = 11,
    SET_THRU_INCREMENT = 12,
    SET_INCREMENT_TOO_SMALL = 13,
};

// How a line was scanned: code 0, or the error code and the place (from 1) of the faulty token.
// `unreadable` counts the values the line holds as text ("x"): each is stored as the missing
// value in its place.
struct SetScanResult {
    INT4 code = 0;
    INT4 at = 1;
    INT4 unreadable = 0;
};

// Where the scanner puts a line's values: a list that grows at its end, which the thru construct
// reads back and cuts.
class SetValueList {
public:
    virtual std::size_t size() const = 0;
    virtual double at(std::size_t i) const = 0;
    virtual void push(double v) = 0;
    // Keeps the first n values.
    virtual void cut(std::size_t n) = 0;

protected:
    ~SetValueList() = default;
};

// Scans one line and appends its values to `values` (the values of a group still open at the
// end of the line stay in `group`). On an error the values before the faulty token stay
// appended.
SetScanResult mScanSetTokens(const std::string& line, SetValueList& values, SetGroupState& group);
SetScanResult mScanSetTokens(const std::string& line, std::vector<double>& values, SetGroupState& group);

// The same with the error's text (the first line of a two-line text). Without `group`, a
// group left open at the end of the line is an error.
bool mScanSetLine(const std::string& line, std::vector<double>& values, std::string& message, INT4& errorAt,
                  SetGroupState* group = nullptr);

// The text of an error code (the first of two lines for codes 1 and 9).
const char* mSetErrorText(INT4 code);

// The error report: the line and an "X" under the faulty token (not for code 6), the code's
// text and, at an interactive terminal when the data may be typed again (`reenter`), the
// invitation to re-enter.
void mReportSetError(const std::string& line, INT4 code, INT4 at, bool reenter = true);

// The six lines of help shown for HELP typed at the "DATA> " prompt of SET.
void mShowSetHelp();
