// The model terms of a design: term codes (the decimal digits of a code name the factors of the
// term; a "1" after the first digit of a positive code, or any "1" of a negative code, joins the
// next digit into a factor number 10 to 19; main effects are n for n up to 9 and -n from 10),
// their factor letters and worksheet columns, the default term list of a new design, the included
// terms written into command text, and the level lists of general full factorial factors.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <string>
#include <vector>

// The factors (from 1) of a term code, in code order.
std::vector<INT4> mTermCodeFactors(INT4 code);
// The term's factor letters, one after another; with `factorTotal` of 26 or more the letters of
// different factors are separated by "*".
std::string mCodeToLetters(INT4 code, INT4 factorTotal = 0);
// "C%d*" for each factor of the term with its worksheet column, the last "*" removed.
std::string mCodeToColumnProduct(const CmDesignBlock& design, INT4 code);
// The same from a term name of factor letters ("AB", or "aa*B" with 26 or more factors).
std::string mTermNameToColumnProduct(const CmDesignBlock& design, const std::string& name);

// The default terms of a new design: for a two-level design with default generators the term
// names up to its interaction order (grouped by length); for any other design the term codes of
// the main effects (and, for response-surface designs, the squares and two-factor interactions)
// with the letters of each as its name.
struct DesignTerms {
    std::vector<INT4> codes; // empty for the two-level design with default generators
    std::vector<std::string> names;
};
DesignTerms mBuildDefaultTerms(const CmDesignBlock& design);
DesignTerms mBuildGeneralFactorialTerms(const CmDesignBlock& design);

// Appends the column products to the last line of `text`, separated by blanks, continuing a line
// with " &" before it would pass 80 characters, then ";\n".
void mAppendProductList(std::string& text, const std::vector<std::string>& products);
// Appends the included terms' column products to `text` (80-character lines continued with " &"),
// then ";\n".
void mAppendTermText(std::string& text, const CmDesignBlock& design, const DesignTerms& terms,
                     const std::vector<bool>& included);

// A general full factorial factor's level list split into numbers ("*" the missing value) or
// words (a double-quoted item keeps its blanks).
std::vector<double> mParseLevelNumbers(const std::string& list);
std::vector<std::string> mParseLevelWords(const std::string& list);
