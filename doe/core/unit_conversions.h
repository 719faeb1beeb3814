// Conversions of a design's values between units: mixture components between amounts,
// proportions and pseudocomponents; factor values between coded (-1 to +1) and natural units,
// text factors between their words and -1/+1 (a general full factorial's levels and their
// numbers); text process variables to and from their codes; and the check that a mixture row
// lies within its bounds and adds up to its total.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <string>
#include <vector>

enum : INT4 {
    UNITS_UNCODED = 0,
    UNITS_CODED = 1,
    UNITS_AMOUNTS = 2,
    UNITS_PROPORTIONS = 3,
    UNITS_PSEUDO = 4
};

// A component value in other units (T the design total, lower the component's lower bound as a
// proportion, sumLower the sum of all of them); the missing value stays missing and a result
// below 1e-12 in size becomes 0.
double mConvertMixtureUnits(double value, INT4 from, INT4 to, double total, double lower, double sumLower);

// A numeric factor's value coded and uncoded between its low and high level.
double mCodeValue(double x, double low, double high);
double mUncodeValue(double c, double low, double high);

// The column of a factor converted to coded or uncoded units: numbers (coded values, natural
// values or level numbers) and, for text factors in uncoded units, words. A missing value, or an
// empty text, stays missing (an empty text, the missing value).
struct FactorColumn {
    std::vector<double> numbers;
    std::vector<std::string> words; // a text factor in uncoded units
};
FactorColumn mConvertFactorColumn(const CmDesignFactor& factor, bool generalFull, const FactorColumn& column,
                                  bool toCoded);

// A text factor's or process variable's word coded: -1 for its low text (ignoring case), +1 for
// any other word, the missing value for an empty cell; and back: the high text for +1, the low
// text for any other code, an empty text for the missing value.
double mCodeTextProcessVariable(const CmDesignFactor& variable, const std::string& text);
std::string mUncodeTextProcessVariable(const CmDesignFactor& variable, double value);

// The first fault of one mixture row: 0 none, 1 a value out of its bounds (`component` from 0),
// 2 the sum not equal to the target.
INT4 mCheckMixtureRow(const std::vector<double>& values, const std::vector<double>& lo,
                      const std::vector<double>& hi, double target, INT4& component);
