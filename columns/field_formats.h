// Value field formats: how the values of one worksheet variable are shown in the fixed-width
// fields of a printed table (width and decimals for numbers; text width and cells a row for
// text; the packed pattern for dates and times), filled from the data before each table, and
// the writers that put values or entries of an index into justified fields. With them, a few
// fixed-length text helpers. Engine routines: arguments by reference; inconsistencies go to the
// internal-error report under "UTILITY ".
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

class CellStore;

// Seven 32-bit words, in this order, as the engine passes them.
struct CmFieldFormat {
    INT4 column = 0;   // the column number; its negative for a date/time column
    INT4 width = 0;    // field width in characters
    INT4 decimals = 0; // numbers: 0 to 5; text: minus the cells a row; date/time: pattern word 0
    INT4 offset = 0;   // data offset in the cell store (row r is cell offset + r)
    INT4 rows = 0;
    INT4 pattern1 = 0; // date/time: pattern words 1 and 2; otherwise 0
    INT4 pattern2 = 0;
};
static_assert(sizeof(CmFieldFormat) == 7 * sizeof(INT4));

// Justification codes.
enum : INT4 { JUSTIFY_LEFT = -1, JUSTIFY_CENTRE = 0, JUSTIFY_RIGHT = 1 };

inline constexpr INT4 kFieldSignificantDigits = 6;
inline constexpr INT4 kFieldMostDecimals = 5;
inline constexpr INT4 kFieldWidestNumber = 12;

// Fills the descriptor of column `column` from its data.
void mGetVariableFormat(const INT4& column, CmFieldFormat& format, CellStore& store);
// What a caller that has read a numeric column knows of it: the extremes of its values (the
// missing value left out; both 0 when there are none) and whether every value is a whole number
// below 2^31 in size.
struct CmColumnExtremes {
    double lo = 0.0, hi = 0.0;
    bool whole = false;
};
// As above, a numeric column's extremes given (null: read from the column): the column is then
// read only for the decimals of values that are not all whole.
void mGetVariableFormat(const INT4& column, CmFieldFormat& format, CellStore& store,
                        const CmColumnExtremes* known);
// The field width of the descriptor, after checking it against the column.
INT4 mFormatWidth(const INT4& column, const CmFieldFormat& format);
// Writes row `row` of the column into field(1..fieldLength), justified; with `rejustify` 1 the
// written text is moved to the place its own length gives.
void mFormatValueText(const INT4& column, const INT4& row, char* field, const INT4& fieldLength,
                      const INT4& justification, const INT4& rejustify, const CmFieldFormat& format,
                      CellStore& store);
// Writes element `entry` of the array at cells base+1.. as a value of the column: numbers and
// dates are the elements themselves; for a text column the element holds a row number whose
// text is written. Entry 0 writes the missing value (text: leaves the field blank).
void mPutFormattedValue(const INT4& column, const INT4& entry, const INT4& base, char* field,
                        const INT4& fieldLength, const INT4& justification, const INT4& rejustify,
                        const CmFieldFormat& format, CellStore& store);
// The width of a field in which entries 1..count of the array at cells base+1.. (a level table's
// levels, as mPutFormattedValue writes them) all print apart: `width` when no two of them cut to
// it print alike, else the shortest wider width at which none do (at most the widest text, 80).
INT4 mDistinctFieldWidth(const INT4& column, const INT4& count, const INT4& base, const INT4& width,
                         const CmFieldFormat& format, CellStore& store);
// The same for labels already written (trailing blanks are not part of a label): `width`, or the
// shortest wider width at which no two different labels print alike (at most the widest label).
INT4 mDistinctTextWidth(std::vector<std::string> texts, INT4 width);
// The width at which the names of `columns` (names of up to 31 characters, or identifiers) all
// print apart: `width`, or the shortest wider width at which no two different names print alike.
INT4 mDistinctColumnNameWidth(const std::vector<INT4>& columns, INT4 width);
// A column's name in a field of `width` characters (justification 1 right, 0 left): the
// 8-character name field when `width` is 8 or less, else the long name cut to `width`.
std::string mColumnNameAt(INT4 column, INT4 width, INT4 justification);
// The width at which the names of the columns of model terms all print apart (as
// mDistinctColumnNameWidth, each column counted once).
INT4 mDistinctTermNameWidth(const std::vector<std::vector<INT4>>& terms, INT4 width);
// A column's name without trailing blanks in at most `width` characters (8 or less: the name
// as output lines cut it, or the identifier).
std::string mColumnNameCut(INT4 column, INT4 width);

// ---- fixed-length text helpers ----
// Decimal digits of n, plus 1 when negative.
INT4 mDigitCount(const INT4& n);
// Length of text(1..length) without trailing blanks.
INT4 mTrimmedLength(const char* text, const INT4& length);
// Copies n characters; internal error 047900 when n is not positive.
void mCopyChars(const char* source, char* destination, const INT4& n);
// Copies n characters, upper-casing each.
void mCopyUpper(const char* source, char* destination, const INT4& n);
char mUpperChar(const char& c);
// Copies up to n characters upper-cased, stopping at a character that upper-cases to NUL;
// internal error 153400 when n exceeds 31. Returns the count copied.
INT4 mCopyUpperName(char* destination, const char* source, const INT4& n);
// destination := a without trailing blanks followed by b without trailing blanks; returns the
// length written (at most destinationLength).
INT4 mJoinTrimmed(std::string_view a, std::string_view b, char* destination, const INT4& destinationLength);
// Compares n characters with a-z folded to upper case: -1, 0 or 1.
INT4 mCompareIgnoreCase(const char* a, const char* b, const INT4& n);
