#include "doe/core/unit_conversions.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "doe/core/design_terms.h"
#include "numeric/numeric_helpers.h"

#include <cctype>
#include <cmath>

namespace {

bool textsEqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

double mConvertMixtureUnits(double value, INT4 from, INT4 to, double total, double lower, double sumLower) {
    if (value >= kMissingValue)
        return value;
    double amount = value;
    if (from == UNITS_PROPORTIONS)
        amount = value * total;
    else if (from == UNITS_PSEUDO)
        amount = (value * (1.0 - sumLower) + lower) * total;
    double out = amount;
    if (to == UNITS_PROPORTIONS)
        out = amount / total;
    else if (to == UNITS_PSEUDO)
        out = (amount / total - lower) / (1.0 - sumLower);
    return std::fabs(out) < 1e-12 ? 0.0 : out;
}

double mCodeValue(double x, double low, double high) {
    const double c = 1.0 - 2.0 * (high - x) / (high - low);
    const double r = std::floor(c + 0.5);
    return std::fabs(c - r) <= 1e-12 ? r : c;
}

double mUncodeValue(double c, double low, double high) {
    return high + (high - low) * (c - 1.0) / 2.0;
}

FactorColumn mConvertFactorColumn(const CmDesignFactor& f, bool generalFull, const FactorColumn& column,
                                  bool toCoded) {
    FactorColumn out;
    if (generalFull) {
        const std::vector<std::string> words = mParseLevelWords(f.levelText);
        const std::vector<double> numbers = mParseLevelNumbers(f.levelText);
        if (f.text) {
            if (toCoded) {
                for (const std::string& w : column.words) {
                    double index = kMissingValue;
                    for (std::size_t i = 0; i < words.size(); ++i)
                        if (textsEqualIgnoringCase(mTrimmed(w), words[i]))
                            index = static_cast<double>(i + 1);
                    out.numbers.push_back(index);
                }
            } else {
                for (double v : column.numbers) {
                    const auto i =
                        static_cast<std::size_t>(v >= 1 && v <= static_cast<double>(words.size()) ? v : 0);
                    out.words.push_back(i >= 1 ? words[i - 1] : std::string());
                }
            }
            return out;
        }
        for (double v : column.numbers) {
            double r = kMissingValue;
            if (toCoded) {
                for (std::size_t i = 0; i < numbers.size(); ++i)
                    if (mAreNearlyEqual(v, numbers[i], 0.0))
                        r = static_cast<double>(i + 1);
            } else if (v >= 1 && v <= static_cast<double>(numbers.size())) {
                r = numbers[static_cast<std::size_t>(v) - 1];
            }
            out.numbers.push_back(r);
        }
        return out;
    }
    if (f.text) {
        if (toCoded)
            for (const std::string& w : column.words)
                out.numbers.push_back(mCodeTextProcessVariable(f, w));
        else
            for (double v : column.numbers)
                out.words.push_back(v >= kMissingValue ? std::string() : v == -1.0 ? f.lowText : f.highText);
        return out;
    }
    for (double v : column.numbers)
        out.numbers.push_back(v >= kMissingValue ? v
                              : toCoded          ? mCodeValue(v, f.low, f.high)
                                                 : mUncodeValue(v, f.low, f.high));
    return out;
}

double mCodeTextProcessVariable(const CmDesignFactor& variable, const std::string& text) {
    // An empty cell is a missing value, never a level.
    if (mTrimmed(text).empty())
        return kMissingValue;
    return textsEqualIgnoringCase(mTrimmed(text), mTrimmed(variable.lowText)) ? -1.0 : 1.0;
}

std::string mUncodeTextProcessVariable(const CmDesignFactor& variable, double value) {
    if (value >= kMissingValue)
        return std::string();
    return value == 1.0 ? mTrimmed(variable.highText) : variable.lowText;
}

INT4 mCheckMixtureRow(const std::vector<double>& values, const std::vector<double>& lo,
                      const std::vector<double>& hi, double target, INT4& component) {
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        if (!(x + 1e-12 >= lo[i] && x - 1e-12 <= hi[i])) {
            component = static_cast<INT4>(i);
            return 1;
        }
        sum += x;
    }
    return mAreNearlyEqual(sum, target, 0.0) ? 0 : 2;
}
