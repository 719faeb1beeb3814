#include "doe/core/design_load.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "command/common_format.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_terms.h"
#include "doe/core/design_utilities.h"
#include "messages/message_ids.h"
#include "numeric/numeric_helpers.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

constexpr double kTolerance = 1e-12;

// One worksheet column as the checks see it.
struct Column {
    INT4 number = 0;
    bool inUse = false, text = false;
    INT4 rows = 0;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

Column readColumn(const CmWorksheet& worksheet, INT4 n) {
    Column c;
    c.number = n;
    const CmVariable* v = n >= 1 ? worksheet.mFindVariable(n, COLUMN_VARIABLE) : nullptr;
    if (v == nullptr || !v->mIsInUse())
        return c;
    c.inUse = true;
    c.name = v->mGetName(false).str();
    c.text = v->cmVarData.mGeteDataType() == TEXT_DATA;
    c.rows = v->cmVarData.mGetRowCt();
    for (INT4 r = 1; r <= c.rows; ++r) {
        if (c.text) {
            CmString t;
            v->cmVarData.mGetTextString(r, 1, t);
            c.texts.emplace_back(t.str());
        } else {
            c.numbers.push_back(v->cmVarData.mGetNumeric(r, 1));
        }
    }
    return c;
}

std::string message(UINT4 id) {
    CmString text;
    mFormatMessageText(g_MessageCollector, id, text, {});
    return text.str();
}

std::string message(UINT4 id, INT4 column) {
    CmString text;
    mFormatMessageText(g_MessageCollector, id, text, {zul::FormatArg(column)});
    return text.str();
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

bool isMixture(const CmDesignBlock& d) {
    return mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE;
}

bool isTwoLevel(const CmDesignBlock& d) {
    return d.type == DESIGN_FF_FULL || d.type == DESIGN_FF_FRACTIONAL || d.type == DESIGN_PLACKETT_BURMAN;
}

// The point-type column when the design keeps one as a leading column: a custom design's named
// one; a design made here of types 0 to 2 under the third version tag, or a mixture design.
INT4 leadingPointTypeColumn(const CmDesignBlock& d) {
    if (mHasCustomColumns(d))
        return d.customPointTypeColumn;
    if ((isTwoLevel(d) && d.version == "DOE_VERSION_3") || isMixture(d))
        return mPointTypeColumn(d);
    return 0;
}

// The point-type column's values: 0 or 1 (centre points of factorial designs), or whole numbers
// from -1 to the number of components (mixture designs); an empty column passes.
bool pointTypesValid(const Column& c, bool mixture, INT4 components) {
    if (c.text)
        return c.rows == 0;
    for (double x : c.numbers) {
        if (mixture) {
            const double whole = std::round(x);
            if (std::fabs(x - whole) > kTolerance || whole < -1 || whole > components)
                return false;
        } else if (std::fabs(x) > kTolerance && std::fabs(x - 1) > kTolerance) {
            return false;
        }
    }
    return true;
}

std::string message(UINT4 id, const std::string& level, INT4 column) {
    CmString text;
    mFormatMessageText(g_MessageCollector, id, text, {zul::FormatArg(level), zul::FormatArg(column)});
    return text.str();
}

std::string message(UINT4 id, const std::string& level) {
    CmString text;
    mFormatMessageText(g_MessageCollector, id, text, {zul::FormatArg(level)});
    return text.str();
}

std::string levelText(double x) {
    return mTrimmed(mFormatWithCommonFormat(x));
}

// A numeric factor's column: every row of the design at one of the factor's levels (a two-level
// design's rows may stand at the centre too), every level held by some row. With `tolerate`,
// values at no level are passed over.
bool numericFactorLevelsValid(const Column& c, const CmDesignBlock& d, const CmDesignFactor& f,
                              INT4 levelCount, bool tolerate, DesignLoadProblem& problem) {
    if (c.text) {
        problem.message = message(MSG_DOE_LOAD_NOT_NUMERIC, c.number);
        return false;
    }
    const bool coded = d.displayUnits == 1;
    std::vector<double> levels;
    if (d.type == DESIGN_GENERAL_FULL) {
        if (coded)
            for (INT4 k = 1; k <= levelCount; ++k)
                levels.push_back(k);
        else
            levels = mParseLevelNumbers(f.levelText);
    } else {
        const double low = coded ? -1 : f.low, high = coded ? 1 : f.high;
        const double middle = (low + high) / 2;
        levels = {low, high};
        if (levelCount > 2)
            levels.push_back(middle);
        if (levelCount == 5) {
            levels.push_back(middle + (high - middle) * d.alpha);
            levels.push_back(middle - (high - middle) * d.alpha);
        }
    }
    double largest = 0;
    for (double level : levels)
        largest = std::max(largest, std::fabs(level));
    const double t0 = kTolerance * 0.01 * largest;
    const auto matches = [t0](double x, double level) {
        return std::fabs(x - level) <= kTolerance * std::fabs(x) + t0;
    };
    const bool centreAllowed = isTwoLevel(d) && levels.size() == 2;
    const double centre = (levels[0] + levels[1]) / 2;
    std::vector<bool> found(levels.size(), false);
    const std::size_t rows = std::min<std::size_t>(c.numbers.size(), d.runs);
    for (std::size_t r = 0; r < rows; ++r) {
        const double x = c.numbers[r];
        bool known = false;
        for (std::size_t k = 0; k < levels.size(); ++k)
            if (matches(x, levels[k])) {
                found[k] = true;
                known = true;
            }
        if (!known && centreAllowed && matches(x, centre))
            known = true;
        if (!known && !tolerate) {
            problem.message = message(MSG_DOE_LOAD_LEVEL_INVALID, levelText(x), c.number);
            return false;
        }
    }
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (!found[k]) {
            problem.message = message(MSG_DOE_LOAD_LEVEL_MISSING, levelText(levels[k]));
            return false;
        }
    return true;
}

// A text factor's column: in coded units the numbers -1 and +1 (a general full factorial's 1 to
// its level count) exactly; otherwise the factor's level texts, ignoring case and blanks around.
// Every level must be held by some row.
bool textFactorLevelsValid(const Column& c, const CmDesignBlock& d, const CmDesignFactor& f, INT4 levelCount,
                           DesignLoadProblem& problem) {
    const bool generalFull = d.type == DESIGN_GENERAL_FULL;
    const std::size_t rows = std::min<std::size_t>(c.rows, d.runs);
    if (d.displayUnits == 1) {
        if (c.text) {
            problem.message = message(MSG_DOE_LOAD_NOT_NUMERIC, c.number);
            return false;
        }
        std::vector<double> levels;
        if (generalFull)
            for (INT4 k = 1; k <= levelCount; ++k)
                levels.push_back(k);
        else
            levels = {-1, 1};
        std::vector<bool> found(levels.size(), false);
        for (std::size_t r = 0; r < rows; ++r) {
            const auto at = std::find(levels.begin(), levels.end(), c.numbers[r]);
            if (at == levels.end()) {
                problem.message = message(MSG_DOE_LOAD_LEVEL_INVALID, levelText(c.numbers[r]), c.number);
                return false;
            }
            found[static_cast<std::size_t>(at - levels.begin())] = true;
        }
        for (std::size_t k = 0; k < levels.size(); ++k)
            if (!found[k]) {
                problem.message = message(MSG_DOE_LOAD_TEXT_LEVEL_MISSING, levelText(levels[k]));
                return false;
            }
        return true;
    }
    if (!c.text) {
        problem.message = message(MSG_DOE_LOAD_NOT_TEXT, c.number);
        return false;
    }
    std::vector<std::string> levels =
        generalFull ? mParseLevelWords(f.levelText) : std::vector<std::string>{f.lowText, f.highText};
    std::vector<std::string> keys;
    for (const std::string& level : levels)
        keys.push_back(lowered(mTrimmed(level)));
    std::vector<bool> found(levels.size(), false);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string cell = mTrimmed(c.texts[r]);
        const auto at = std::find(keys.begin(), keys.end(), lowered(cell));
        if (at == keys.end()) {
            problem.message = message(MSG_DOE_LOAD_TEXT_LEVEL_INVALID, cell, c.number);
            return false;
        }
        found[static_cast<std::size_t>(at - keys.begin())] = true;
    }
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (!found[k]) {
            problem.message = message(MSG_DOE_LOAD_TEXT_LEVEL_MISSING, mTrimmed(levels[k]));
            return false;
        }
    return true;
}

// The amount column of a mixture design with several totals: a custom design's named one, else
// the column after the components; 0 when the design has none.
INT4 amountColumnOf(const CmDesignBlock& d) {
    if (mHasCustomColumns(d))
        return d.mixtureTotals.size() > 1 ? d.customAmountColumn : 0;
    if (!d.processVariables.empty() || d.mixtureTotals.size() < 2)
        return 0;
    const INT4 components = std::min<INT4>(d.mFactorTotal(), static_cast<INT4>(d.factors.size()));
    return mDesignFirstFactorColumn(d) + components;
}

bool missing(double x) {
    return std::isnan(x) || x >= kMissingValue;
}

std::string rangeMessage(const CmWorksheet& worksheet, INT4 column, double x) {
    const CmVariable* v = worksheet.mFindVariable(column, COLUMN_VARIABLE);
    // The cell as the data window shows it; when the column's format would show another number
    // (too few decimals, or no format of its own), the value in its common format.
    std::string cell = v != nullptr && v->mGetFormat() != nullptr ? v->mFormatValue(x) : std::string();
    char* end = nullptr;
    const double shown = cell.empty() ? 0.0 : std::strtod(cell.c_str(), &end);
    if (cell.empty() || end == cell.c_str() || std::fabs(shown - x) > 1e-12 * std::max(1.0, std::fabs(x)))
        cell = mFormatWithCommonFormat(x);
    return message(MSG_DOE_LOAD_COMPONENT_RANGE, mTrimmed(cell), column);
}

} // namespace

bool mCheckMixtureColumns(const CmWorksheet& worksheet, const CmDesignBlock& design,
                          DesignLoadProblem& problem) {
    problem = DesignLoadProblem{};
    const INT4 q = std::min<INT4>(design.mFactorTotal(), static_cast<INT4>(design.factors.size()));
    if (q <= 0)
        return true;
    // The units the components are shown in: amounts (1 and 2), proportions (0 and 3) or
    // pseudocomponents.
    const INT4 units = design.displayUnits == 1 || design.displayUnits == 2 ? 2
                       : design.displayUnits == 4                           ? 4
                                                                            : 3;
    const bool several = design.mixtureTotals.size() > 1;
    const double total =
        design.customProportions || design.mixtureTotals.empty() || design.mixtureTotals[0] == 0
            ? 1.0
            : design.mixtureTotals[0];
    // With several totals the amount column holds each of them.
    const INT4 amountNumber = amountColumnOf(design);
    Column amounts;
    if (several && amountNumber > 0) {
        amounts = readColumn(worksheet, amountNumber);
        if (amounts.text) {
            problem.message = message(MSG_DOE_LOAD_NOT_NUMERIC, amountNumber);
            return false;
        }
        std::vector<double> distinct;
        for (double a : amounts.numbers)
            if (!missing(a) && std::find(distinct.begin(), distinct.end(), a) == distinct.end())
                distinct.push_back(a);
        if (distinct.size() != design.mixtureTotals.size()) {
            problem.message = message(MSG_DOE_LOAD_AMOUNT_COUNT);
            return false;
        }
        for (double a : distinct) {
            const bool known = std::any_of(design.mixtureTotals.begin(), design.mixtureTotals.end(),
                                           [a](double t) { return std::fabs(a - t) <= kTolerance; });
            if (!known) {
                problem.message = message(MSG_DOE_LOAD_AMOUNT_VALUE);
                return false;
            }
        }
    }
    std::vector<Column> components;
    for (INT4 i = 0; i < q; ++i) {
        components.push_back(readColumn(worksheet, mFactorColumn(design, i)));
        if (components.back().text) {
            problem.message = message(MSG_DOE_LOAD_NOT_NUMERIC, components.back().number);
            return false;
        }
    }
    // The lower bounds as proportions of the total, and their sum (pseudocomponents).
    std::vector<double> lowShare(static_cast<std::size_t>(q)), highShare(static_cast<std::size_t>(q));
    double sumLow = 0;
    for (INT4 i = 0; i < q; ++i) {
        const CmDesignFactor& f = design.factors[static_cast<std::size_t>(i)];
        lowShare[static_cast<std::size_t>(i)] = f.low / total;
        highShare[static_cast<std::size_t>(i)] = f.high / total;
        sumLow += lowShare[static_cast<std::size_t>(i)];
    }
    const double pseudoScale = 1.0 - sumLow;
    std::vector<double> lo(static_cast<std::size_t>(q)), hi(static_cast<std::size_t>(q));
    if (!several) {
        for (std::size_t i = 0; i < lo.size(); ++i) {
            const CmDesignFactor& f = design.factors[i];
            lo[i] = units == 2 ? f.low : units == 3 ? lowShare[i] : 0.0;
            hi[i] = units == 2   ? f.high
                    : units == 3 ? highShare[i]
                                 : (highShare[i] - lowShare[i]) / pseudoScale;
        }
    } else {
        lo = lowShare;
        hi = highShare;
    }
    const INT4 runs = design.runs;
    for (INT4 r = 0; r < runs; ++r) {
        const std::size_t row = static_cast<std::size_t>(r);
        std::vector<double> cells(static_cast<std::size_t>(q));
        bool skip = false;
        for (std::size_t i = 0; i < cells.size() && !skip; ++i) {
            const Column& c = components[i];
            skip = row >= c.numbers.size() || missing(c.numbers[row]);
            if (!skip)
                cells[i] = c.numbers[row];
        }
        double amount = total;
        if (!skip && several && units == 2 && amountNumber > 0) {
            skip = row >= amounts.numbers.size() || missing(amounts.numbers[row]);
            if (!skip)
                amount = amounts.numbers[row];
        }
        if (skip)
            continue;
        const double target = units == 2 ? amount : 1.0;
        double sum = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            double x = cells[i];
            if (several && units == 2)
                x = amount != 0 ? x / amount : x;
            else if (several && units == 4)
                x = x * pseudoScale + lo[i];
            // A bound that cannot be worked out (a degenerate pseudocomponent scale) is not checked.
            const bool inRange = !std::isfinite(lo[i]) || !std::isfinite(hi[i]) ||
                                 (x + kTolerance >= lo[i] && x - kTolerance <= hi[i]);
            if (!inRange) {
                problem.message = rangeMessage(worksheet, components[i].number, cells[i]);
                return false;
            }
            sum += cells[i];
        }
        // Row totals are held to the relative 1e-5 with which Define Custom Mixture Design accepts
        // its data and the mixture fit its rows, so that a design accepted there is never refused
        // here (data typed to six digits, such as 0.333333 three times, add up to 0.999999).
        if (!mIsNearlyEqual(target, sum)) {
            CmString text;
            mFormatMessageText(g_MessageCollector, MSG_DOE_LOAD_COMPONENT_SUM, text,
                               {zul::FormatArg(r + 1), zul::FormatArg(levelText(target))});
            problem.message = text.str();
            return false;
        }
    }
    return true;
}

bool mCheckDesignFactorLevels(const CmWorksheet& worksheet, const CmDesignBlock& design, bool tolerate,
                              DesignLoadProblem& problem) {
    problem = DesignLoadProblem{};
    const INT4 factorTotal = std::min<INT4>(design.mFactorTotal(), static_cast<INT4>(design.factors.size()));
    for (INT4 i = 0; i < factorTotal; ++i) {
        const CmDesignFactor& f = design.factors[static_cast<std::size_t>(i)];
        const Column c = readColumn(worksheet, mFactorColumn(design, i));
        const bool generalFull = design.type == DESIGN_GENERAL_FULL;
        const INT4 levels = generalFull ? f.levelCount : f.text ? 2 : mGetLevelCount(design);
        const bool ok = f.text ? textFactorLevelsValid(c, design, f, levels, problem)
                               : numericFactorLevelsValid(c, design, f, levels, tolerate, problem);
        if (!ok)
            return false;
    }
    return true;
}

DesignRecount mRecountBlocksAndCenterPoints(const CmWorksheet& worksheet, CmDesignBlock& design) {
    DesignRecount recount;
    const UINT2 blocksBefore = design.blocks;
    const UINT4 centresBefore = design.centerPoints;
    const INT4 blocksColumn = mBlocksColumn(design);
    UINT2 blocks = 0;
    if (blocksColumn > 0) {
        const Column c = readColumn(worksheet, blocksColumn);
        // Texts are compared as typed (trailing blanks aside); numbers exactly.
        std::set<std::string> texts;
        std::set<double> numbers;
        for (const std::string& t : c.texts)
            texts.insert(mTrimmed(t));
        numbers.insert(c.numbers.begin(), c.numbers.end());
        const std::size_t distinct = c.text ? texts.size() : numbers.size();
        if (distinct > 1)
            blocks = static_cast<UINT2>(std::min<std::size_t>(distinct, 65535));
    }
    recount.blocksAppeared = design.blocks <= 1 && blocks > 1;
    // A design kept without blocks says 1 block; it keeps saying so.
    design.blocks = blocks > 1 ? blocks : std::min<UINT2>(design.blocks, 1);
    if (isTwoLevel(design)) {
        const INT4 pointType =
            mHasCustomColumns(design) ? design.customPointTypeColumn : mPointTypeColumn(design);
        UINT4 centres = 0;
        if (pointType > 0) {
            const Column c = readColumn(worksheet, pointType);
            for (double x : c.numbers)
                if (!std::isnan(x) && x < 1)
                    ++centres;
        }
        recount.centrePointsAppeared = design.centerPoints == 0 && centres > 0;
        // A design made here keeps its centre points per block as they were asked for; only
        // their coming or going changes it. A custom design's count is its rows.
        if (mHasCustomColumns(design) || (design.centerPoints == 0) != (centres == 0))
            design.centerPoints = centres;
    }
    recount.countsChanged = design.blocks != blocksBefore || design.centerPoints != centresBefore;
    return recount;
}

void mApplyDesignRecount(const DesignRecount& recount, CmDesignAnalysis& analysis) {
    if (recount.blocksAppeared)
        analysis.blocksInModel = true;
    if (recount.centrePointsAppeared)
        analysis.centreTerm = true;
}

bool mLoadWorksheetDesign(const CmWorksheet& worksheet, CmDesignBlock& design, DesignLoadProblem& problem,
                          DesignRecount* recount, bool deepCheck) {
    problem = DesignLoadProblem{};
    const bool custom = mHasCustomColumns(design);
    const bool mixture = isMixture(design);
    const INT4 factorTotal = std::min<INT4>(design.mFactorTotal(), static_cast<INT4>(design.factors.size()));
    // The factor names are those of their columns (at most 31 characters).
    for (INT4 i = 0; i < factorTotal; ++i) {
        const Column c = readColumn(worksheet, mFactorColumn(design, i));
        if (c.inUse)
            design.factors[static_cast<std::size_t>(i)].name = mTrimmed(c.name.substr(0, 31));
    }
    // A mixture design made here keeps its process variables after the components, or, with
    // several totals, its amounts there.
    const INT4 afterComponents = mDesignFirstFactorColumn(design) + factorTotal;
    const bool processColumns = mixture && !custom && !design.processVariables.empty();
    const bool amountColumn =
        mixture && !custom && design.processVariables.empty() && design.mixtureTotals.size() > 1;
    if (processColumns)
        for (std::size_t j = 0; j < design.processVariables.size(); ++j) {
            const Column c = readColumn(worksheet, afterComponents + static_cast<INT4>(j));
            if (c.inUse)
                design.processVariables[j].name = mTrimmed(c.name.substr(0, 31));
        }
    if (amountColumn) {
        const Column c = readColumn(worksheet, afterComponents);
        if (c.inUse)
            design.amountName = mTrimmed(c.name.substr(0, 31));
    }

    // The leading columns (numbers, except the blocks column), then the factor columns, in the
    // order the worksheet holds them.
    struct Expected {
        INT4 column;
        INT4 kind; // 0 numeric, 1 text, 2 either
        const CmDesignFactor* twoTexts = nullptr;
    };
    std::vector<Expected> expected;
    const INT4 pointType = leadingPointTypeColumn(design);
    for (INT4 n : {mStdOrderColumn(design), mRunOrderColumn(design)})
        if (n > 0)
            expected.push_back({n, 0});
    if (mBlocksColumn(design) > 0)
        expected.push_back({mBlocksColumn(design), 2});
    if (pointType > 0 && pointType != mBlocksColumn(design))
        expected.push_back({pointType, 0});
    if (!custom)
        std::sort(expected.begin(), expected.end(),
                  [](const Expected& a, const Expected& b) { return a.column < b.column; });
    for (INT4 i = 0; i < factorTotal; ++i) {
        const CmDesignFactor& f = design.factors[static_cast<std::size_t>(i)];
        const bool words = f.text && design.displayUnits == 0 && !mixture;
        expected.push_back(
            {mFactorColumn(design, i), words ? 1 : 0, words && isTwoLevel(design) ? &f : nullptr});
    }
    INT4 runs = -1;
    for (const Expected& e : expected) {
        const Column c = readColumn(worksheet, e.column);
        if (!c.inUse || c.rows == 0) {
            problem.message = message(MSG_DOE_LOAD_EMPTY, e.column);
            return false;
        }
        if (e.kind == 0 && c.text) {
            problem.message = message(MSG_DOE_LOAD_NOT_NUMERIC, e.column);
            return false;
        }
        if (e.kind == 1 && !c.text) {
            problem.message = message(MSG_DOE_LOAD_NOT_TEXT, e.column);
            return false;
        }
        if (runs < 0)
            runs = c.rows;
        if (c.rows != runs) {
            problem.message = message(MSG_DOE_LOAD_LENGTH, e.column);
            return false;
        }
        if (e.twoTexts != nullptr) {
            std::set<std::string> levels;
            for (const std::string& t : c.texts)
                if (!mTrimmed(t).empty())
                    levels.insert(t);
            if (levels.size() != 2) {
                problem.message = message(MSG_DOE_LOAD_TWO_LEVELS, e.column);
                return false;
            }
        }
    }
    // Mixtures: the amounts column and the process-variable columns.
    if (amountColumn) {
        const Column c = readColumn(worksheet, afterComponents);
        if (!c.inUse || c.rows != runs) {
            problem.message = message(MSG_DOE_LOAD_LENGTH, afterComponents);
            return false;
        }
    }
    if (processColumns) {
        for (std::size_t j = 0; j < design.processVariables.size(); ++j) {
            const INT4 n = afterComponents + static_cast<INT4>(j);
            const Column c = readColumn(worksheet, n);
            if (!c.inUse) {
                CmString text;
                mFormatMessageText(g_MessageCollector, MSG_DOE_LOAD_PROCESS_MISSING, text, {});
                problem.message = text.str();
                problem.sessionError = true;
                return false;
            }
            const bool words = design.processVariables[j].text && design.processUnits == 0;
            if (words != c.text) {
                problem.message = message(words ? MSG_DOE_LOAD_NOT_TEXT : MSG_DOE_LOAD_NOT_NUMERIC, n);
                return false;
            }
            if (c.rows != runs) {
                problem.message = message(MSG_DOE_LOAD_LENGTH, n);
                return false;
            }
            std::set<std::string> texts;
            std::set<double> numbers;
            for (const std::string& t : c.texts)
                texts.insert(lowered(t));
            numbers.insert(c.numbers.begin(), c.numbers.end());
            if ((c.text ? texts.size() : numbers.size()) != 2) {
                problem.message = message(MSG_DOE_LOAD_PROCESS_LEVELS, n);
                problem.sessionError = true;
                return false;
            }
        }
    }
    if (runs > 0)
        design.runs = static_cast<UINT2>(std::min<INT4>(runs, 65535));
    const DesignRecount counted = mRecountBlocksAndCenterPoints(worksheet, design);
    if (recount != nullptr)
        *recount = counted;
    // The point types: 0 and 1 in a factorial design, -1 to the number of components in a mixture.
    if (pointType > 0 && pointType != mBlocksColumn(design)) {
        const Column c = readColumn(worksheet, pointType);
        if (!pointTypesValid(c, mixture, factorTotal)) {
            problem.message =
                message(mixture ? MSG_DOE_LOAD_POINT_TYPES : MSG_DOE_LOAD_CENTER_POINTS, pointType);
            return false;
        }
    }
    // The deep check: every factor column's levels (two-level, Plackett-Burman and general full
    // factorial designs).
    if (deepCheck && (isTwoLevel(design) || design.type == DESIGN_GENERAL_FULL))
        return mCheckDesignFactorLevels(worksheet, design, false, problem);
    if (deepCheck && mixture)
        return mCheckMixtureColumns(worksheet, design, problem);
    return true;
}
