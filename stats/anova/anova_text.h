// Text fields of the one-way and two-way tables: fixed-width number fields, level labels and
// column names in 8-character fields, and whole lines handed to the line engine.
#pragma once
#include "base/types.h"
#include "columns/field_formats.h"

#include <string>
#include <vector>

namespace aovtext {

// Decimals that show x with g significant digits.
INT4 decimalsAt(double x, INT4 g);
// x in fixed-point form, right-justified in w characters with d decimals (the missing value as
// "*", a number too wide for the field in exponent form).
std::string fixed(double x, INT4 w, INT4 d);
// The same for sums of squares, mean squares and standard deviations, in the significant form
// (mNonzeroField): a value that would show with fewer than 2 significant digits gets 3.
std::string nonzero(double x, INT4 w, INT4 d);
// n right-justified in w characters; all its digits when it is wider.
std::string integer(INT4 n, INT4 w);
// `label`, then the count n right-aligned in w columns; a count wider than w takes blanks from
// the end of the label (all but one), so that the numbers after it stay under their headings.
std::string labelAndCount(std::string label, INT4 n, INT4 w);
// The column's name (or C and its number) left-justified in 8 characters.
std::string name8(INT4 column);
// The names of the columns, each cut to 8 characters or to as many more as tell them apart (two
// names that agree in their first 8 characters no longer print alike), without trailing blanks.
std::vector<std::string> distinctNames(const std::vector<INT4>& columns);
// The column's whole name (or C and its number), for a heading, which is not cut; with
// `field8`, blank-padded to 8 characters as the name's field was.
std::string fullName(INT4 column, bool field8 = false);
// The labels of the levels of a factor: level `code` (from 1) of the level table in a field of
// 8 characters, wider when levels cut to 8 would print alike (the shortest width that tells
// them apart), with the factor's display format (fetched once): justification -1 left, 1 right;
// rejustify 1 moves the text to the place its own length gives.
class LevelLabels {
public:
    LevelLabels(INT4 factor, INT4 levelTable);
    // With the factor's display format already made.
    LevelLabels(INT4 factor, INT4 levelTable, const CmFieldFormat& format);
    std::string operator()(INT4 code, INT4 justification, INT4 rejustify) const;
    // The labels' field width: 8, or more.
    INT4 width() const { return width_; }
    // The columns the labels take beyond 8.
    INT4 extra() const { return width_ - 8; }

private:
    void measure();
    INT4 factor_;
    INT4 levelTable_;
    CmFieldFormat format_;
    INT4 width_ = 8;
};
// Pads `line` with blanks so that the next character appended lands in column `column`.
void padTo(std::string& line, INT4 column);
// Writes `text` into columns column.. of `line`, growing it as needed.
void putAt(std::string& line, INT4 column, const std::string& text);
// Appends the text without its trailing blanks to the output line and ends it.
void writeLine(const std::string& text);
// An empty line.
void emptyLine();

} // namespace aovtext
