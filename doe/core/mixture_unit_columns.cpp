#include "doe/core/mixture_unit_columns.h"

#include "base/missing_value.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_matrix.h"
#include "doe/core/unit_conversions.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The design's units of its components: amounts, proportions or pseudocomponents.
INT4 componentUnits(INT4 units) {
    return units == UNITS_AMOUNTS || units == UNITS_PSEUDO ? units : UNITS_PROPORTIONS;
}

const CmVariable* columnOf(const CmWorksheet& worksheet, INT4 n) {
    const CmVariable* v = n >= 1 ? worksheet.mFindVariable(n, COLUMN_VARIABLE) : nullptr;
    return v != nullptr && v->mIsInUse() ? v : nullptr;
}

// What each parameter column holds in `units`: the totals (in amounts, or 1 when the design is
// not in amounts), the lower and upper bounds and each constraint (its bounds, coefficients).
std::vector<std::pair<INT4, std::vector<double>>>
parameterValues(const CmDesignBlock& d, const MixtureParameterColumns& c, INT4 units) {
    const INT4 to = componentUnits(units);
    const double total =
        d.mixtureTotals.empty() || d.mixtureTotals.front() == 0 ? 1.0 : d.mixtureTotals.front();
    std::vector<double> lower;
    double sumLower = 0;
    for (const CmDesignFactor& f : d.factors) {
        lower.push_back(f.low / total);
        sumLower += lower.back();
    }
    const auto inUnits = [&](double amount, double lowerBound) {
        return amount >= kMissingValue
                   ? kMissingValue
                   : mConvertMixtureUnits(amount, UNITS_AMOUNTS, to, total, lowerBound, sumLower);
    };
    std::vector<std::pair<INT4, std::vector<double>>> out;
    if (c.totals > 0)
        out.emplace_back(c.totals, units == UNITS_AMOUNTS && !d.mixtureTotals.empty()
                                       ? d.mixtureTotals
                                       : std::vector<double>{1.0});
    std::vector<double> low, high;
    for (std::size_t i = 0; i < d.factors.size(); ++i) {
        low.push_back(inUnits(d.factors[i].low, lower[i]));
        high.push_back(inUnits(d.factors[i].high, lower[i]));
    }
    if (c.lower > 0)
        out.emplace_back(c.lower, low);
    if (c.upper > 0)
        out.emplace_back(c.upper, high);
    for (std::size_t j = 0; j < c.linear.size() && j < d.constraints.size(); ++j) {
        const CmDesignConstraint& k = d.constraints[j];
        double atLower = 0;
        for (std::size_t i = 0; i < lower.size() && i < k.coefficients.size(); ++i)
            atLower += k.coefficients[i] >= kMissingValue ? 0.0 : k.coefficients[i] * lower[i];
        std::vector<double> rows{inUnits(k.lower, atLower)};
        for (std::size_t i = 0; i < d.factors.size(); ++i)
            rows.push_back(i < k.coefficients.size() ? k.coefficients[i] : kMissingValue);
        rows.push_back(inUnits(k.upper, atLower));
        out.emplace_back(c.linear[j], rows);
    }
    return out;
}

// A parameter column's value matches the design's within 1e-12, absolute up to magnitude 1 and
// relative above it: amounts in the thousands worked out along another path (a design command's
// own conversion of its bounds) differ from ours by rounding units larger than 1e-12.
constexpr double kParameterTolerance = 1e-12;

} // namespace

bool mMixtureParameterColumnsMatch(const CmWorksheet& worksheet, const CmDesignBlock& d,
                                   const MixtureParameterColumns& c, INT4 units) {
    for (const auto& [column, expected] : parameterValues(d, c, units)) {
        const CmVariable* v = columnOf(worksheet, column);
        if (v == nullptr)
            continue; // a column that is not there is not compared
        if (v->cmVarData.mGeteDataType() == TEXT_DATA ||
            v->cmVarData.mGetRowCt() != static_cast<INT4>(expected.size()))
            return false;
        for (std::size_t r = 0; r < expected.size(); ++r) {
            const double x = v->cmVarData.mGetNumeric(static_cast<INT4>(r + 1), 1);
            const bool missing = v->cmVarData.mIsMissing(static_cast<INT4>(r + 1), 1);
            if (missing != (expected[r] >= kMissingValue) ||
                (!missing &&
                 std::fabs(x - expected[r]) > kParameterTolerance * std::max(1.0, std::fabs(expected[r]))))
                return false;
        }
    }
    return true;
}

bool mWriteMixtureParameterColumns(const CmWorksheet& worksheet, const CmDesignBlock& d,
                                   const MixtureParameterColumns& c, INT4 units) {
    for (const auto& [column, values] : parameterValues(d, c, units))
        if (columnOf(worksheet, column) != nullptr && !mStoreDesignColumn(column, values))
            return false;
    return true;
}

bool mConvertMixtureDesignColumns(const CmWorksheet& worksheet, const CmDesignBlock& d, INT4 units,
                                  INT4 processUnits) {
    const INT4 components = static_cast<INT4>(d.factors.size());
    const INT4 from = componentUnits(d.displayUnits), to = componentUnits(units);
    const double total =
        d.mixtureTotals.empty() || d.mixtureTotals.front() == 0 ? 1.0 : d.mixtureTotals.front();
    // The lower bounds (kept in amounts of the first total) as proportions, and their sum.
    std::vector<double> lower;
    double sumLower = 0;
    for (const CmDesignFactor& f : d.factors) {
        lower.push_back(f.low / total);
        sumLower += lower.back();
    }
    const bool custom = mHasCustomColumns(d);
    const INT4 afterComponents = mDesignFirstFactorColumn(d) + components;
    // With several totals (and no process variables) each row's total is its amount; a custom
    // design's amounts are in the column its record names.
    const INT4 amountColumn = custom ? d.customAmountColumn
                              : d.processVariables.empty() && d.mixtureTotals.size() > 1 ? afterComponents
                                                                                         : 0;
    const CmVariable* amounts = amountColumn > 0 ? columnOf(worksheet, amountColumn) : nullptr;
    if (from != to) {
        for (INT4 i = 0; i < components; ++i) {
            const INT4 n = mFactorColumn(d, i);
            const CmVariable* v = columnOf(worksheet, n);
            if (v == nullptr || v->cmVarData.mGeteDataType() == TEXT_DATA)
                continue;
            std::vector<double> values;
            for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r) {
                double rowTotal = total;
                if (amounts != nullptr && r <= amounts->cmVarData.mGetRowCt() &&
                    !amounts->cmVarData.mIsMissing(r, 1))
                    rowTotal = amounts->cmVarData.mGetNumeric(r, 1);
                const double x = v->cmVarData.mGetNumeric(r, 1);
                values.push_back(v->cmVarData.mIsMissing(r, 1) || rowTotal == 0
                                     ? kMissingValue
                                     : mConvertMixtureUnits(x, from, to, rowTotal,
                                                            lower[static_cast<std::size_t>(i)], sumLower));
            }
            if (!mStoreDesignColumn(n, values))
                return false;
        }
    }
    // The process variables of a design made here follow its components; a custom design's are
    // the columns its record names.
    if (processUnits == d.processUnits)
        return true;
    for (std::size_t j = 0; j < d.processVariables.size(); ++j) {
        const CmDesignFactor& p = d.processVariables[j];
        const INT4 n = !custom                                ? afterComponents + static_cast<INT4>(j)
                       : j < d.customProcessVarColumns.size() ? d.customProcessVarColumns[j]
                                                              : 0;
        const CmVariable* v = columnOf(worksheet, n);
        if (v == nullptr)
            continue;
        const bool text = v->cmVarData.mGeteDataType() == TEXT_DATA;
        const INT4 rows = v->cmVarData.mGetRowCt();
        if (processUnits == UNITS_CODED) {
            if (p.text && !text)
                continue; // already coded
            std::vector<double> values;
            for (INT4 r = 1; r <= rows; ++r) {
                if (text) {
                    CmString t;
                    v->cmVarData.mGetTextString(r, 1, t);
                    values.push_back(mCodeTextProcessVariable(p, t.str()));
                } else {
                    values.push_back(v->cmVarData.mIsMissing(r, 1)
                                         ? kMissingValue
                                         : mCodeValue(v->cmVarData.mGetNumeric(r, 1), p.low, p.high));
                }
            }
            if (!mStoreDesignColumn(n, values))
                return false;
        } else if (p.text) {
            if (text)
                continue;
            std::vector<std::string> words;
            for (INT4 r = 1; r <= rows; ++r)
                words.push_back(mUncodeTextProcessVariable(p, v->cmVarData.mGetNumeric(r, 1)));
            if (!mStoreDesignTextColumn(n, words, {p.lowText, p.highText}))
                return false;
        } else {
            std::vector<double> values;
            for (INT4 r = 1; r <= rows; ++r)
                values.push_back(v->cmVarData.mIsMissing(r, 1)
                                     ? kMissingValue
                                     : mUncodeValue(v->cmVarData.mGetNumeric(r, 1), p.low, p.high));
            if (!mStoreDesignColumn(n, values))
                return false;
        }
    }
    return true;
}
