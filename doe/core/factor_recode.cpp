#include "doe/core/factor_recode.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "doe/core/design_terms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> textLevels(const CmDesignFactor& f, bool generalFull) {
    return generalFull ? mParseLevelWords(f.levelText) : std::vector<std::string>{f.lowText, f.highText};
}

} // namespace

FactorColumn mRecodeFactorColumn(const CmDesignFactor& before, const CmDesignFactor& after, bool generalFull,
                                 const FactorColumn& column) {
    FactorColumn out;
    if (before.text) {
        const std::vector<std::string> from = textLevels(before, generalFull),
                                       to = textLevels(after, generalFull);
        for (const std::string& cell : column.words) {
            std::string value = cell;
            for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
                if (equalIgnoringCase(mTrimmed(cell, " \t"), mTrimmed(from[i], " \t"))) {
                    value = to[i];
                    break;
                }
            out.words.push_back(value);
        }
        return out;
    }
    if (generalFull) {
        const std::vector<double> from = mParseLevelNumbers(before.levelText);
        const std::vector<double> to = mParseLevelNumbers(after.levelText);
        double largest = 0;
        for (double level : from)
            if (level != kMissingValue)
                largest = std::max(largest, std::fabs(level));
        const double t0 = 1e-12 * 0.01 * largest;
        for (double x : column.numbers) {
            double value = x;
            for (std::size_t i = 0; x != kMissingValue && i < from.size() && i < to.size(); ++i)
                if (from[i] != kMissingValue && std::fabs(x - from[i]) <= 1e-12 * std::fabs(x) + t0) {
                    value = to[i];
                    break;
                }
            out.numbers.push_back(value);
        }
        return out;
    }
    const double span = before.high - before.low;
    for (double x : column.numbers)
        out.numbers.push_back(x == kMissingValue || span == 0
                                  ? x
                                  : (x - before.low) / span * (after.high - after.low) + after.low);
    return out;
}
