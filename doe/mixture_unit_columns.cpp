#include "doe/mixture_unit_columns.h"

#include "base/missing_value.h"
#include "doe/design_columns.h"
#include "doe/design_command_text.h"
#include "doe/factorial/design_matrix.h"
#include "doe/unit_conversions.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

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

} // namespace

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
    // With several totals (and no process variables) each row's total is its amount.
    const CmVariable* amounts = !custom && d.processVariables.empty() && d.mixtureTotals.size() > 1
                                    ? columnOf(worksheet, afterComponents)
                                    : nullptr;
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
    // The process variables of a design made here follow its components.
    if (custom || processUnits == d.processUnits)
        return true;
    for (std::size_t j = 0; j < d.processVariables.size(); ++j) {
        const CmDesignFactor& p = d.processVariables[j];
        const INT4 n = afterComponents + static_cast<INT4>(j);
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
