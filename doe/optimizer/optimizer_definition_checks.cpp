#include "doe/optimizer/optimizer_definition_checks.h"

#include "base/missing_value.h"
#include "command/cdl/cdl_command.h"
#include "doe/optimizer/model_lists.h"
#include "doe/optimizer/mr_optimizer.h"
#include "doe/optimizer/start_points.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// A model column's cell as a whole number; a missing value or one beyond the integers reads as
// -1, which every count and code check of a model refuses.
INT4 wholeCell(double v) {
    v = std::trunc(v);
    return v >= -2147483647.0 && v <= 2147483647.0 ? static_cast<INT4>(v) : -1;
}
constexpr double kDefinitionEps = 1e-12;

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

CDLKSXCommand* standard(CDLCommandBase* object) {
    return dynamic_cast<CDLKSXCommand*>(object);
}

INT4 argCount(CDLCommandBase* object) {
    CDLKSXCommand* c = standard(object);
    return c ? static_cast<INT4>(c->m_vInputArgs.size()) : 0;
}

const CmVariable* argVariable(CDLCommandBase* object, INT4 i) {
    CDLKSXCommand* c = standard(object);
    if (c == nullptr || i < 0 || i >= static_cast<INT4>(c->m_vInputArgs.size()))
        return nullptr;
    return c->m_vInputArgs[static_cast<std::size_t>(i)].m_pcmWorksheetVar;
}

bool argIsColumn(CDLCommandBase* object, INT4 i) {
    CDLKSXCommand* c = standard(object);
    return c && i >= 0 && i < static_cast<INT4>(c->m_vInputArgs.size()) &&
           c->m_vInputArgs[static_cast<std::size_t>(i)].mGetKind() == CDL_ARG_COLUMN;
}

bool argIsText(CDLCommandBase* object, INT4 i) {
    const CmVariable* v = argVariable(object, i);
    return v != nullptr && v->cmVarData.mHasText();
}

double argValue(CDLCommandBase* object, INT4 i) {
    const CmVariable* v = argVariable(object, i);
    return v ? v->cmVarData.mGetNumeric(1, 1) : kMissingValue;
}

std::string argText(CDLCommandBase* object, INT4 i) {
    const CmVariable* v = argVariable(object, i);
    CmString text;
    if (v)
        v->cmVarData.mGetTextString(1, 1, text);
    return text.str();
}

// Value i (from 0) of a goal list: row i+1 of its column, or its argument i.
double listValue(CDLCommandBase* object, INT4 i) {
    if (argIsColumn(object, 0)) {
        const CmVariable* v = argVariable(object, 0);
        return v && i < v->cmVarData.mGetRowCt() ? v->cmVarData.mGetNumeric(i + 1, 1) : kMissingValue;
    }
    return i < argCount(object) ? argValue(object, i) : kMissingValue;
}

INT4 listCount(CDLCommandBase* object) {
    if (argIsColumn(object, 0)) {
        const CmVariable* v = argVariable(object, 0);
        return v ? v->cmVarData.mGetRowCt() : 0;
    }
    return argCount(object);
}

CDLCommandBase* findSub(CDLCommandBase* parent, const char* name) {
    if (parent == nullptr)
        return nullptr;
    for (const auto& sub : parent->mGetSubcommands())
        if (sub->mGetName().str() == name)
            return sub.get();
    return nullptr;
}

bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= std::fabs(a) * 1e-5;
}

const CmVariable* column(INT4 number) {
    return mGetWorksheetColumn(number);
}

double cellOf(const CmVariable* v, INT4 row) {
    return v && row <= v->cmVarData.mGetRowCt() ? v->cmVarData.mGetNumeric(row, 1) : kMissingValue;
}

std::set<std::string> distinctTexts(const CmVariable* v) {
    std::set<std::string> out;
    for (INT4 r = 1; v && r <= v->cmVarData.mGetRowCt(); ++r) {
        CmString text;
        v->cmVarData.mGetTextString(r, 1, text);
        out.insert(text.str());
    }
    return out;
}

std::set<double> distinctNumbers(const CmVariable* v) {
    std::set<double> out;
    for (INT4 r = 1; v && r <= v->cmVarData.mGetRowCt(); ++r) {
        const double x = v->cmVarData.mGetNumeric(r, 1);
        if (x != kMissingValue)
            out.insert(x);
    }
    return out;
}

void addUnique(std::vector<INT4>& list, INT4 value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

INT4 firstResponseRows(CDLCommandBase* command) {
    const CmVariable* v = argVariable(command, 0);
    return v ? v->cmVarData.mGetRowCt() : 0;
}

// The smallest and largest non-missing value of a column over the rows of the row set.
bool columnRange(INT4 number, double& low, double& high) {
    const CmVariable* v = column(number);
    if (v == nullptr)
        return false;
    v->cmVarData.mGetMinMax(1, low, high, true);
    return true;
}

// The start check of factorial and quadratic models.
bool startValuesValid(CDLCommandBase* start, CDLCommandBase* flevels, CDLCommandBase* inunit) {
    const INT4 factors = static_cast<INT4>(g_vi4FactorColumns.size());
    if (argCount(start) != factors)
        return fail(MSG_OPT_START_COUNT);
    const INT4 units = inunit ? static_cast<INT4>(std::lround(argValue(inunit, 0))) : 1;
    for (INT4 i = 0; i < factors; ++i) {
        const bool text = argIsText(start, i);
        if (flevels != nullptr) {
            const bool textLevels = argIsText(flevels, 2 * i);
            if ((units != 0 && text != textLevels) || (units == 0 && text))
                return fail(MSG_OPT_START_TYPE);
            if (text) {
                const std::string v = argText(start, i);
                if (v != argText(flevels, 2 * i) && v != argText(flevels, 2 * i + 1))
                    return fail(MSG_OPT_START_OUTSIDE);
                continue;
            }
            const double v = argValue(start, i);
            if (units != 0) {
                const double low = argValue(flevels, 2 * i), high = argValue(flevels, 2 * i + 1);
                if (v < low - kDefinitionEps || v > high + kDefinitionEps)
                    return fail(MSG_OPT_START_OUTSIDE);
            } else if (textLevels ? (v != -1.0 && v != 1.0)
                                  : (v < -1.0 - kDefinitionEps || v > 1.0 + kDefinitionEps)) {
                return fail(MSG_OPT_START_OUTSIDE);
            }
        } else {
            if (text)
                return fail(MSG_OPT_START_RSM_NUMERIC);
            double low = 0.0, high = 0.0;
            columnRange(g_vi4FactorColumns[static_cast<std::size_t>(i)], low, high);
            const double v = argValue(start, i);
            if (v < low - kDefinitionEps || v > high + kDefinitionEps)
                return fail(MSG_OPT_START_OUTSIDE);
        }
    }
    return true;
}

// The start check of mixture models.
bool mixtureStartValuesValid(CDLCommandBase* start, CDLCommandBase* flevels, CDLCommandBase* inunit) {
    const INT4 q = static_cast<INT4>(g_vi4FactorColumns.size());
    const INT4 extra = g_i4AmountColumn != 0 ? 1 : static_cast<INT4>(g_vi4CovariateColumns.size());
    if (argCount(start) != q + extra)
        return fail(MSG_OPT_START_COUNT);
    double S = 0.0;
    for (INT4 j = 0; j < q; ++j) {
        if (argIsText(start, j))
            return fail(MSG_OPT_START_TYPE);
        S += argValue(start, j);
    }
    std::vector<const CmVariable*> components;
    for (INT4 c : g_vi4FactorColumns)
        components.push_back(column(c));
    std::vector<double> low(static_cast<std::size_t>(q), 0.0), high(static_cast<std::size_t>(q), 0.0);
    bool seen = false, sumFound = false;
    const INT4 rows = components.empty() || !components[0] ? 0 : components[0]->cmVarData.mGetRowCt();
    for (INT4 r = 1; r <= rows; ++r) {
        double sum = 0.0;
        bool missing = false;
        for (INT4 j = 0; j < q && !missing; ++j) {
            const double v = cellOf(components[static_cast<std::size_t>(j)], r);
            missing = v == kMissingValue;
            sum += v;
        }
        if (missing)
            continue;
        for (INT4 j = 0; j < q; ++j) {
            const double v = cellOf(components[static_cast<std::size_t>(j)], r);
            low[static_cast<std::size_t>(j)] = seen ? std::min(low[static_cast<std::size_t>(j)], v) : v;
            high[static_cast<std::size_t>(j)] = seen ? std::max(high[static_cast<std::size_t>(j)], v) : v;
        }
        seen = true;
        sumFound = sumFound || nearlyEqual(S, sum);
    }
    if (!sumFound)
        return fail(MSG_OPT_START_SUM);
    for (INT4 j = 0; j < q; ++j) {
        const double v = argValue(start, j);
        if (v < low[static_cast<std::size_t>(j)] - kDefinitionEps ||
            v > high[static_cast<std::size_t>(j)] + kDefinitionEps)
            return fail(MSG_OPT_START_OUTSIDE);
    }
    if (g_i4AmountColumn != 0) {
        if (argIsText(start, q))
            return fail(MSG_OPT_START_TYPE);
        double lo = 0.0, hi = 0.0;
        columnRange(g_i4AmountColumn, lo, hi);
        const double v = argValue(start, q);
        if (v < lo - kDefinitionEps || v > hi + kDefinitionEps)
            return fail(MSG_OPT_START_OUTSIDE);
        return true;
    }
    const INT4 units = inunit ? static_cast<INT4>(std::lround(argValue(inunit, 0))) : 1;
    for (INT4 m = 0; m < extra; ++m) {
        const INT4 i = q + m;
        const bool text = argIsText(start, i);
        const bool textLevels = flevels && argIsText(flevels, 2 * m);
        if ((units != 0 && text != textLevels) || (units == 0 && text))
            return fail(MSG_OPT_START_TYPE);
        if (text) {
            const std::string v = argText(start, i);
            if (v != argText(flevels, 2 * m) && v != argText(flevels, 2 * m + 1))
                return fail(MSG_OPT_START_OUTSIDE);
            continue;
        }
        const double v = argValue(start, i);
        if (units != 0) {
            if (flevels && (v < argValue(flevels, 2 * m) - kDefinitionEps ||
                            v > argValue(flevels, 2 * m + 1) + kDefinitionEps))
                return fail(MSG_OPT_START_OUTSIDE);
        } else if (textLevels ? (v != -1.0 && v != 1.0)
                              : (v < -1.0 - kDefinitionEps || v > 1.0 + kDefinitionEps)) {
            return fail(MSG_OPT_START_OUTSIDE);
        }
    }
    return true;
}

// The lengths of the two coefficient-column layouts.
INT4 quadraticLength(INT4 n, INT4 b) {
    return 3 * n + n * (n - 1) / 2 + std::max(b, 1) + 3;
}

INT4 factorialLength(INT4 n, INT4 r, INT4 c, INT4 b, bool centre) {
    return std::max(c, 1) + 6 + n + std::max(b, 1) + c + mTermCount(n, r) + (centre ? 1 : 0);
}
} // namespace

bool mCheckModelVariable(INT4 number, INT4 rows, bool textAllowed) {
    if (number < 1 || number > 4000)
        return fail(MSG_ILLEGAL_COLUMN);
    const CmVariable* v = column(number);
    if (v == nullptr || v->cmVarData.mGetRowCt() == 0)
        return fail(MSG_NO_DATA);
    if (v->cmVarData.mHasText()) {
        if (!textAllowed)
            return fail(MSG_ILLEGAL_TEXT_DATA);
        if (distinctTexts(v).size() != 2)
            return fail(MSG_OPT_TEXT_TWO_LEVELS);
    }
    if (v->cmVarData.mGetRowCt() != rows)
        return fail(MSG_OPT_RESPONSE_LENGTH);
    return true;
}

bool mCheckLayout(CDLCommandBase*, const CmString&) {
    if (mIsLayoutMode() != 0) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_OPT_LAYOUT_MODE, MSG_TO_SESSION, WARNING_MSG, {});
        return false;
    }
    return true;
}

namespace {
// The component-sum check over the rows of the first component column.
bool componentSumsValid(const std::vector<INT4>& components, INT4 amountColumn) {
    std::vector<const CmVariable*> columns;
    for (INT4 c : components)
        columns.push_back(column(c));
    const CmVariable* amount = amountColumn ? column(amountColumn) : nullptr;
    const INT4 rows = columns.empty() || !columns[0] ? 0 : columns[0]->cmVarData.mGetRowCt();
    const auto rowSum = [&columns](INT4 r, double& sum) {
        sum = 0.0;
        for (const CmVariable* v : columns) {
            const double x = cellOf(v, r);
            if (x == kMissingValue)
                return false;
            sum += x;
        }
        return true;
    };
    g_dMixtureTotal = kMissingValue;
    if (amount == nullptr) {
        bool first = true;
        for (INT4 r = 1; r <= rows; ++r) {
            double sum = 0.0;
            if (!rowSum(r, sum))
                continue;
            if (first) {
                g_dMixtureTotal = sum;
                first = false;
            } else if (!nearlyEqual(sum, g_dMixtureTotal)) {
                return fail(MSG_OPT_COMPONENT_SUMS);
            }
        }
        return true;
    }
    bool amountUnits = true;
    for (INT4 r = 1; r <= rows; ++r) {
        double sum = 0.0;
        if (!rowSum(r, sum))
            continue;
        const double a = cellOf(amount, r);
        if (nearlyEqual(a, 1.0))
            continue;
        if (nearlyEqual(sum, a))
            amountUnits = true;
        else if (nearlyEqual(sum, 1.0))
            amountUnits = false;
        else
            return fail(MSG_OPT_COMPONENT_SUMS);
    }
    for (INT4 r = 1; r <= rows; ++r) {
        double sum = 0.0;
        if (!rowSum(r, sum))
            continue;
        if (!nearlyEqual(sum, amountUnits ? cellOf(amount, r) : 1.0))
            return fail(MSG_OPT_COMPONENT_SUMS);
    }
    const std::size_t levels = distinctNumbers(amount).size();
    if (levels < 2 || levels > 5)
        return fail(MSG_AMOUNT_LEVELS);
    return true;
}
} // namespace

bool mCheckMixtureModelColumns(CDLCommandBase* subcommand, INT4 rows, bool content) {
    g_vi4FactorColumns.clear();
    g_vi4CovariateColumns.clear();
    g_i4AmountColumn = 0;
    INT4 pseudo = -1;
    const INT4 models = argCount(subcommand);
    for (INT4 m = 0; m < models; ++m) {
        const CmVariable* model = argVariable(subcommand, m);
        const INT4 length = model ? model->cmVarData.mGetRowCt() : 0;
        if (length < 7)
            return fail(MSG_OPT_MODEL_LENGTH);
        const auto cell = [model](INT4 row) { return model->cmVarData.mGetNumeric(row, 1); };
        const auto whole = [&cell](INT4 row) { return wholeCell(cell(row)); };
        const INT4 q = whole(1), p = whole(2), T = whole(3), B = whole(4);
        if (q < 2 || q > 20)
            return fail(MSG_OPT_MODEL_COMPONENTS);
        if (p < 0 || p > 7)
            return fail(MSG_OPT_MODEL_PROCESS_VARS);
        if (T < 2 || T > 1000)
            return fail(MSG_OPT_MODEL_TERMS);
        if (B != 0 && (B < 2 || B > 64))
            return fail(MSG_OPT_MODEL_BLOCKS);
        const INT4 amount = whole(6);
        if (amount != 0) {
            if (p > 0)
                return fail(MSG_OPT_MODEL_AMOUNT_AND_PV);
            if (g_i4AmountColumn == 0)
                g_i4AmountColumn = amount;
            else if (amount != g_i4AmountColumn)
                return fail(MSG_OPT_MODEL_SAME_AMOUNT);
        }
        const INT4 indicator = whole(7);
        if (indicator != 0 && indicator != 1)
            return fail(MSG_OPT_MODEL_PSEUDO_ROW);
        if (pseudo < 0)
            pseudo = indicator;
        else if (indicator != pseudo)
            return fail(MSG_OPT_MODEL_SAME_UNITS);
        if (length != q + p + 6 * T + std::max(B, 1) + 6)
            return fail(MSG_OPT_MODEL_LENGTH);
        for (INT4 j = 0; j < q; ++j) {
            const INT4 c = whole(8 + j);
            if (m == 0)
                addUnique(g_vi4FactorColumns, c);
            else if (std::find(g_vi4FactorColumns.begin(), g_vi4FactorColumns.end(), c) ==
                     g_vi4FactorColumns.end())
                return fail(MSG_OPT_MODEL_SAME_COMPONENTS);
        }
        for (INT4 j = 0; j < p; ++j)
            addUnique(g_vi4CovariateColumns, whole(q + 8 + j));
        for (INT4 t = 0; t < T; ++t) {
            INT4 codes[5];
            for (INT4 k = 0; k < 5; ++k)
                codes[k] = whole(q + p + 8 + k * T + t);
            INT4 named = 0;
            bool gap = false;
            for (INT4 k = 0; k < 4; ++k) {
                const INT4 c = codes[k];
                if (c > 0) {
                    if (c > q || gap)
                        return fail(MSG_OPT_MODEL_TERM);
                    ++named;
                } else if (c < 0) {
                    if (k == 0) {
                        if (-c > q)
                            return fail(MSG_OPT_MODEL_TERM);
                        ++named;
                    } else if (k == 3) {
                        if ((c != -1 && c != -2) || named != 2)
                            return fail(MSG_OPT_MODEL_TERM);
                    } else {
                        return fail(MSG_OPT_MODEL_TERM);
                    }
                } else {
                    gap = true;
                }
            }
            if (codes[4] < 0 || (p == 0 && codes[4] > 2))
                return fail(MSG_OPT_MODEL_TERM);
        }
    }
    if (content) {
        for (INT4 c : g_vi4FactorColumns) {
            if (!mCheckModelVariable(c, rows, false))
                return false;
            double low = 0.0, high = 0.0;
            columnRange(c, low, high);
            if (low < 0.0)
                return fail(MSG_OPT_COMPONENTS_POSITIVE);
        }
        for (INT4 c : g_vi4CovariateColumns)
            if (!mCheckModelVariable(c, rows, true))
                return false;
        if (g_i4AmountColumn != 0) {
            if (!mCheckModelVariable(g_i4AmountColumn, rows, false))
                return false;
            double low = 0.0, high = 0.0;
            columnRange(g_i4AmountColumn, low, high);
            if (low < 0.0)
                return fail(MSG_OPT_AMOUNT_POSITIVE);
        }
        if (!componentSumsValid(g_vi4FactorColumns, g_i4AmountColumn))
            return false;
    }
    std::sort(g_vi4FactorColumns.begin(), g_vi4FactorColumns.end());
    std::sort(g_vi4CovariateColumns.begin(), g_vi4CovariateColumns.end());
    return true;
}

namespace {
// The quadratic and factorial coefficient columns of `subcommand` (or a merge's inputs).
bool coefficientColumnsValid(CDLCommandBase* subcommand, bool factorial, INT4 rows, bool content) {
    const INT4 maxFactors = factorial ? 50 : 9, minLength = factorial ? 10 : 7;
    g_vi4FactorColumns.clear();
    g_vi4CovariateColumns.clear();
    g_i4MaxOrder = 0;
    for (INT4 m = 0; m < argCount(subcommand); ++m) {
        const CmVariable* model = argVariable(subcommand, m);
        const INT4 length = model ? model->cmVarData.mGetRowCt() : 0;
        const auto whole = [model, length](INT4 row) {
            return row <= length ? wholeCell(model->cmVarData.mGetNumeric(row, 1)) : 0;
        };
        if (length < minLength)
            return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
        const INT4 n = whole(1);
        if (n < 1 || n > maxFactors)
            return fail(MSG_OPT_INVALID_FACTOR_COUNT);
        if (!factorial) {
            const INT4 b = whole(2);
            if (b < 0 || b > 64)
                return fail(MSG_OPT_INVALID_BLOCK_COUNT);
            if (length != quadraticLength(n, b))
                return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
            for (INT4 j = 0; j < n; ++j)
                addUnique(g_vi4FactorColumns, whole(4 + j));
            continue;
        }
        const INT4 r = whole(2);
        g_i4MaxOrder = std::max(g_i4MaxOrder, r);
        if (r < 1 || r > 15 || r > n)
            return fail(MSG_OPT_INVALID_INTERACTIONS);
        const INT4 c = whole(3);
        if (c < 0 || c > 50)
            return fail(MSG_OPT_INVALID_COVARIATES);
        const INT4 cp = std::max(c, 1);
        if (length < cp + 4)
            return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
        const INT4 b = whole(cp + 4);
        if (b < 0 || b > 64)
            return fail(MSG_OPT_INVALID_BLOCK_COUNT);
        if (length < cp + 6)
            return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
        const INT4 centre = whole(cp + 6);
        if (centre != 0 && content) {
            if (!mCheckModelVariable(centre, rows, true))
                return false;
            const std::set<double> values = distinctNumbers(column(centre));
            if (values != std::set<double>{0.0, 1.0})
                return fail(MSG_OPT_CENTERPOINT_FLAG);
        }
        if (length != factorialLength(n, r, c, b, centre != 0))
            return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
        for (INT4 j = 0; j < c; ++j)
            addUnique(g_vi4CovariateColumns, whole(4 + j));
        for (INT4 j = 0; j < n; ++j)
            addUnique(g_vi4FactorColumns, whole(cp + 7 + j));
    }
    std::sort(g_vi4FactorColumns.begin(), g_vi4FactorColumns.end());
    std::sort(g_vi4CovariateColumns.begin(), g_vi4CovariateColumns.end());
    if (content)
        for (INT4 c : g_vi4FactorColumns)
            if (!mCheckModelVariable(c, rows, factorial))
                return false;
    return true;
}
} // namespace

bool mAreCoeffColsValid(CDLCommandBase* subcommand, CDLCommandBase* command) {
    if (argCount(subcommand) != argCount(command))
        return fail(MSG_ARGUMENT_CONFLICT);
    const INT4 rows = firstResponseRows(command);
    const std::string& name = subcommand->mGetName().str();
    if (name == "MODELS")
        return mCheckMixtureModelColumns(subcommand, rows, true);
    return coefficientColumnsValid(subcommand, name == "FACTORIALS", rows, true);
}

bool mAreTargetValuesValid(CDLCommandBase* command) {
    if (command->mFindObject("ABORT") != nullptr)
        return false;
    CDLCommandBase* lower = findSub(command, "MINACCEPT");
    CDLCommandBase* upper = findSub(command, "MAXACCEPT");
    CDLCommandBase* target = findSub(command, "TARGET");
    CDLCommandBase* goal = findSub(command, "GOAL");
    CDLCommandBase* start = findSub(command, "START");
    CDLCommandBase* weight = findSub(command, "UTWEIGHT");
    CDLCommandBase* importance = findSub(command, "IMPORTANCE");
    CDLCommandBase* models = findSub(command, "MODELS");
    CDLCommandBase* family = models ? models : findSub(command, "FACTORIALS");
    CDLCommandBase* flevels = findSub(family, "FLEVELS");
    CDLCommandBase* inunit = findSub(family, "INUNIT");
    const INT4 n = argCount(command);
    for (CDLCommandBase* list : {lower, upper, target, goal})
        if (list == nullptr || listCount(list) < n)
            return fail(MSG_ARGUMENT_CONFLICT);
    for (INT4 i = 0; i < n; ++i) {
        const double g = listValue(goal, i);
        INT4 code = 0;
        for (INT4 k = 1; k <= 3; ++k)
            if (std::fabs(g - k) <= kDefinitionEps)
                code = k;
        if (code == 0)
            return fail(MSG_OPT_INVALID_GOAL);
        const double L = listValue(lower, i), U = listValue(upper, i), T = listValue(target, i);
        if (code == 1 && (L > T || T >= U))
            return fail(MSG_OPT_TARGET_MINIMIZE);
        if (code == 2 && (L >= T || T >= U))
            return fail(MSG_OPT_TARGET_TARGET);
        if (code == 3 && (L >= T || T > U))
            return fail(MSG_OPT_TARGET_MAXIMIZE);
    }
    for (CDLCommandBase* list : {weight, importance}) {
        if (list == nullptr)
            continue;
        if (listCount(list) < n)
            return fail(MSG_ARGUMENT_CONFLICT);
        // A column's values must lie in [0.1, 10]; typed values only need to be positive (a
        // weight or importance of 0 or below has no meaning and would divide by zero).
        const bool column = argIsColumn(list, 0);
        for (INT4 i = 0; i < n; ++i) {
            const double v = listValue(list, i);
            if (column ? (v < 0.1 || v > 10.0) : !(v > 0.0 && v < kMissingValue / 2))
                return fail(MSG_OPT_WEIGHT_RANGE);
        }
    }
    if (start != nullptr)
        return models ? mixtureStartValuesValid(start, flevels, inunit)
                      : startValuesValid(start, flevels, inunit);
    return true;
}

bool mFactorialOrModelPostProcLevel(CDLCommandBase* command) {
    CDLCommandBase* models = findSub(command, "MODELS");
    CDLCommandBase* family = models ? models : findSub(command, "FACTORIALS");
    if (family == nullptr)
        return true;
    CDLCommandBase* flevels = findSub(family, "FLEVELS");
    CDLCommandBase* covariates = findSub(family, "COVARIATES");
    CDLCommandBase* inunit = findSub(family, "INUNIT");
    CDLCommandBase* total = findSub(family, "TOTAL");
    if (models != nullptr) {
        if (g_i4AmountColumn != 0 && total == nullptr)
            return fail(MSG_OPT_TOTAL_REQUIRED);
        if (g_vi4CovariateColumns.empty())
            return true;
    }
    if (flevels == nullptr)
        return fail(MSG_REQUIRED_SUBCOMMAND, {"FLEVELS"});
    if (inunit == nullptr)
        return fail(MSG_REQUIRED_SUBCOMMAND, {"INUNIT"});
    const bool coded = static_cast<INT4>(std::lround(argValue(inunit, 0))) == 0;
    const INT4 rows = firstResponseRows(command);
    if (models == nullptr && covariates == nullptr)
        for (INT4 c : g_vi4CovariateColumns)
            if (!mCheckModelVariable(c, rows, false))
                return false;
    const std::vector<INT4>& list = models ? g_vi4CovariateColumns : g_vi4FactorColumns;
    for (INT4 i = 0; i < static_cast<INT4>(list.size()); ++i) {
        const bool textLevel = argIsText(flevels, 2 * i);
        const CmVariable* v = column(list[static_cast<std::size_t>(i)]);
        const bool textColumn = v && v->cmVarData.mHasText();
        if (!textLevel && textColumn)
            return fail(MSG_OPT_NUMERIC_LEVEL_TEXT);
        if (textLevel && textColumn) {
            if (coded)
                return fail(MSG_OPT_CODED_TEXT_LEVELS);
            const std::set<std::string> values = distinctTexts(v);
            if (values.size() == 2 &&
                (!values.count(argText(flevels, 2 * i)) || !values.count(argText(flevels, 2 * i + 1))))
                return fail(MSG_OPT_UNCODED_TEXT_MATCH);
        } else if (textLevel) {
            if (!coded)
                return fail(MSG_OPT_UNCODED_TEXT_COLUMN);
            const std::set<double> values = distinctNumbers(v);
            if (values.size() == 2 && values != std::set<double>{-1.0, 1.0})
                return fail(MSG_OPT_CODED_TEXT_LEVELS);
        }
    }
    return true;
}

bool mCheckFLevelCt(CDLCommandBase* subcommand, CDLCommandBase* command) {
    const bool mixture = findSub(command, "MODELS") != nullptr;
    const INT4 expected =
        2 * static_cast<INT4>(mixture ? g_vi4CovariateColumns.size() : g_vi4FactorColumns.size());
    if (listCount(subcommand) != expected)
        return fail(MSG_OPT_FLEVELS_COUNT);
    for (INT4 i = 0; 2 * i + 1 < argCount(subcommand); ++i) {
        const bool textLow = argIsText(subcommand, 2 * i), textHigh = argIsText(subcommand, 2 * i + 1);
        if (textLow != textHigh)
            return fail(MSG_OPT_FLEVELS_TYPES);
        if (textLow) {
            if (argText(subcommand, 2 * i) == argText(subcommand, 2 * i + 1))
                return fail(MSG_OPT_FLEVELS_EQUAL);
            continue;
        }
        const double low = argValue(subcommand, 2 * i), high = argValue(subcommand, 2 * i + 1);
        if (low == high)
            return fail(MSG_OPT_FLEVELS_EQUAL);
        if (low > high)
            return fail(MSG_OPT_FLEVELS_REVERSED);
    }
    return true;
}

bool mCheckCovariateCt(CDLCommandBase* subcommand, CDLCommandBase*) {
    if (listCount(subcommand) != static_cast<INT4>(g_vi4CovariateColumns.size()))
        return fail(MSG_OPT_COVARIATE_COUNT);
    return true;
}

bool mCheckLinearCt(CDLCommandBase* subcommand, CDLCommandBase* command) {
    // The check runs before the subcommand joins MODELS: it counts itself and those before it.
    CDLCommandBase* models = findSub(command, "MODELS");
    INT4 count = 1;
    if (models != nullptr)
        for (const auto& sub : models->mGetSubcommands())
            count += sub.get() != subcommand && sub->mGetName().str() == "LINEAR" ? 1 : 0;
    if (count > 10)
        return fail(MSG_OPT_LINEAR_COUNT);
    const INT4 q = static_cast<INT4>(g_vi4FactorColumns.size());
    const INT4 n = argCount(subcommand);
    if (n != q + 2)
        return fail(MSG_OPT_LINEAR_ARGS);
    const double lower = argValue(subcommand, 0), upper = argValue(subcommand, n - 1);
    for (INT4 i = 1; i < n - 1; ++i)
        if (argValue(subcommand, i) == kMissingValue)
            return fail(MSG_OPT_LINEAR_MISSING);
    if (lower == kMissingValue && upper == kMissingValue)
        return fail(MSG_OPT_LINEAR_MISSING);
    if (lower != kMissingValue && upper != kMissingValue && lower >= upper)
        return fail(MSG_OPT_LINEAR_ORDER);
    return true;
}

bool mCheckTotalCt(CDLCommandBase* subcommand, CDLCommandBase*) {
    const INT4 n = argCount(subcommand);
    if (g_i4AmountColumn == 0) {
        if (n != 1)
            return fail(MSG_ILLEGAL_ARGUMENT_COUNT, {0, n});
        if (!nearlyEqual(argValue(subcommand, 0), g_dMixtureTotal))
            return fail(MSG_OPT_TOTAL_SUM);
        return true;
    }
    if (n == 1) {
        if (!nearlyEqual(argValue(subcommand, 0), 1.0))
            return fail(MSG_OPT_TOTAL_INVALID);
        return true;
    }
    std::set<double> totals;
    for (INT4 i = 0; i < n; ++i) {
        const double v = argValue(subcommand, i);
        if (!totals.insert(v).second)
            return fail(MSG_OPT_TOTAL_DUPLICATE);
        if (v <= 0.0)
            return fail(MSG_OPT_TOTAL_POSITIVE);
    }
    const std::set<double> amounts = distinctNumbers(column(g_i4AmountColumn));
    if (amounts.size() != totals.size())
        return fail(MSG_OPT_TOTAL_ENTRIES);
    for (double v : totals)
        if (!amounts.count(v))
            return fail(MSG_OPT_TOTAL_VALUES);
    return true;
}

namespace {
INT4 storeCount(CDLCommandBase* command) {
    CDLKSXCommand* store = standard(findSub(command, "STORE"));
    return store ? static_cast<INT4>(store->m_vOutputArgs.size()) : 0;
}
} // namespace

bool mQMergeCheck(CDLCommandBase* command) {
    if (command->mFindObject("ABORT") != nullptr)
        return false;
    if (storeCount(command) != argCount(command))
        return fail(MSG_ARGUMENT_CONFLICT);
    for (INT4 m = 0; m < argCount(command); ++m) {
        const CmVariable* model = argVariable(command, m);
        const INT4 length = model ? model->cmVarData.mGetRowCt() : 0;
        const INT4 n = length >= 1 ? wholeCell(cellOf(model, 1)) : 0;
        if (n < 1 || n > 9)
            return fail(MSG_OPT_INVALID_FACTOR_COUNT);
        if (length <= 1)
            return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
        const INT4 b = wholeCell(cellOf(model, 2));
        if (b < 0 || b > 64)
            return fail(MSG_OPT_INVALID_BLOCK_COUNT);
        if (length != quadraticLength(n, b))
            return fail(MSG_OPT_INVALID_COLUMN_LENGTH);
    }
    return true;
}

bool mFMergeCheck(CDLCommandBase* command) {
    if (command->mFindObject("ABORT") != nullptr)
        return false;
    if (storeCount(command) != argCount(command))
        return fail(MSG_ARGUMENT_CONFLICT);
    return coefficientColumnsValid(command, true, 0, false);
}

bool mMMergeCheck(CDLCommandBase* command) {
    if (command->mFindObject("ABORT") != nullptr)
        return false;
    if (storeCount(command) != argCount(command))
        return fail(MSG_ARGUMENT_CONFLICT);
    return mCheckMixtureModelColumns(command, 0, false);
}

void mRegisterOptimizerDefinitionChecks() {
    mRegisterCDLCallback("mCheckLayout", &mCheckLayout);
    mRegisterCDLCallback("mAreTargetValuesValid", &mAreTargetValuesValid);
    mRegisterCDLCallback("mAreCoeffColsValid", &mAreCoeffColsValid);
    mRegisterCDLCallback("mFactorialOrModelPostProcLevel", &mFactorialOrModelPostProcLevel);
    mRegisterCDLCallback("mCheckFLevelCt", &mCheckFLevelCt);
    mRegisterCDLCallback("mCheckCovariateCt", &mCheckCovariateCt);
    mRegisterCDLCallback("mCheckLinearCt", &mCheckLinearCt);
    mRegisterCDLCallback("mCheckTotalCt", &mCheckTotalCt);
    mRegisterCDLCallback("mQMergeCheck", &mQMergeCheck);
    mRegisterCDLCallback("mFMergeCheck", &mFMergeCheck);
    mRegisterCDLCallback("mMMergeCheck", &mMMergeCheck);
}
