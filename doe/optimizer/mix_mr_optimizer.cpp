#include "doe/optimizer/mix_mr_optimizer.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/size_index.h"
#include "command/cdl/cdl_command.h"
#include "doe/optimizer/model_cells.h"
#include "doe/optimizer/model_lists.h"
#include "doe/optimizer/model_merge.h"
#include "doe/optimizer/optimizer_output.h"
#include "doe/optimizer/simplex_search.h"
#include "session/output_functions.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>

namespace {
constexpr double kMixtureEps = 1e-12;

double dot(const CmDoubles& a, const CmDoubles& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// Adds v to the orthonormal set when it is independent of it; true when added.
bool addOrthonormal(std::vector<CmDoubles>& basis, CmDoubles v) {
    double n0 = std::sqrt(dot(v, v));
    if (n0 == 0.0)
        return false;
    for (int pass = 0; pass < 2; ++pass)
        for (const CmDoubles& u : basis) {
            const double c = dot(u, v);
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] -= c * u[i];
        }
    const double n1 = std::sqrt(dot(v, v));
    if (n1 <= 1e-10 * n0)
        return false;
    for (double& e : v)
        e /= n1;
    basis.push_back(std::move(v));
    return true;
}

// Solves M z = r (M symmetric positive definite), or with `negate` (-M) z = r; false when that
// matrix is not positive definite.
bool choleskySolve(matrix M, const CmDoubles& r, bool negate, CmDoubles& z) {
    const INT4 m = M.rows();
    if (negate)
        M = -M;
    matrix L(m, m, 0.0);
    for (INT4 j = 0; j < m; ++j) {
        double s = M(j, j);
        for (INT4 k = 0; k < j; ++k)
            s -= L(j, k) * L(j, k);
        if (!(s > 0.0))
            return false;
        L(j, j) = std::sqrt(s);
        for (INT4 i = j + 1; i < m; ++i) {
            double t = M(i, j);
            for (INT4 k = 0; k < j; ++k)
                t -= L(i, k) * L(j, k);
            L(i, j) = t / L(j, j);
        }
    }
    CmDoubles w(mSizeIndex(m));
    for (INT4 i = 0; i < m; ++i) {
        double t = r[mSizeIndex(i)];
        for (INT4 k = 0; k < i; ++k)
            t -= L(i, k) * w[mSizeIndex(k)];
        w[mSizeIndex(i)] = t / L(i, i);
    }
    z.assign(mSizeIndex(m), 0.0);
    for (INT4 i = m - 1; i >= 0; --i) {
        double t = w[mSizeIndex(i)];
        for (INT4 k = i + 1; k < m; ++k)
            t -= L(k, i) * z[mSizeIndex(k)];
        z[mSizeIndex(i)] = t / L(i, i);
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Reading the command

void CmMixMROptimizer::mReadCommand(CDLKSXCommand& command) {
    const INT4 n = static_cast<INT4>(command.m_vInputArgs.size());
    CDLKSXCommand* models = nullptr;
    for (const auto& object : command.mGetSubcommands())
        if (object->mGetName().str() == "MODELS")
            models = dynamic_cast<CDLKSXCommand*>(object.get());
    const INT4 q = static_cast<INT4>(mGetFactorColumnList().size());
    std::vector<CDLKSXCommand*> linear;
    CDLKSXCommand* flevels = nullptr;
    if (models != nullptr) {
        for (INT4 i = 0; i < n && i < static_cast<INT4>(models->m_vInputArgs.size()); ++i)
            m_vpModels.push_back(models->m_vInputArgs[mSizeIndex(i)].m_pcmWorksheetVar);
        for (const auto& object : models->mGetSubcommands()) {
            auto* sub = dynamic_cast<CDLKSXCommand*>(object.get());
            if (sub == nullptr)
                continue;
            const std::string& name = sub->mGetName().str();
            if (name == "LINEAR")
                linear.push_back(sub);
            else if (name == "FLEVELS")
                flevels = sub;
            else if (name == "INUNIT")
                m_bCodedLevels = !sub->m_vInputArgs.empty() && sub->mGetInputArgInt(0) == 0;
            else if (name == "TOTAL" && !sub->m_vInputArgs.empty())
                m_dTotal = sub->mGetInputArgValue(0);
        }
    }
    // The constraint system: the component bounds, then one row per given bound of each LINEAR.
    INT4 bounds = 0;
    for (CDLKSXCommand* sub : linear) {
        const INT4 args = static_cast<INT4>(sub->m_vInputArgs.size());
        bounds += (sub->mGetInputArgValue(0) != kMissingValue ? 1 : 0) +
                  (args > 0 && sub->mGetInputArgValue(args - 1) != kMissingValue ? 1 : 0);
        if (sub->mGetInputArgValue(0) == kMissingValue && sub->mGetInputArgValue(args - 1) == kMissingValue)
            ++bounds;
    }
    m_cmConstraints.resize(2 * q + bounds, q, 0.0);
    m_vdRhs.assign(mSizeIndex(2 * q + bounds), 0.0);
    for (INT4 j = 0; j < q; ++j) {
        m_cmConstraints(2 * j, j) = 1.0;
        m_cmConstraints(2 * j + 1, j) = -1.0;
    }
    m_cmLinear.resize(static_cast<INT4>(linear.size()), q + 2, 0.0);
    INT4 row = 2 * q;
    for (INT4 k = 0; k < static_cast<INT4>(linear.size()); ++k) {
        CDLKSXCommand* sub = linear[mSizeIndex(k)];
        for (INT4 c = 0; c < q + 2 && c < static_cast<INT4>(sub->m_vInputArgs.size()); ++c)
            m_cmLinear(k, c) = sub->mGetInputArgValue(c);
        const double lower = m_cmLinear(k, 0), upper = m_cmLinear(k, q + 1);
        if (lower != kMissingValue || upper == kMissingValue) {
            for (INT4 j = 0; j < q; ++j)
                m_cmConstraints(row, j) = m_cmLinear(k, j + 1);
            m_vdRhs[mSizeIndex(row++)] = lower == kMissingValue ? -kMissingValue : lower;
        }
        if (upper != kMissingValue) {
            for (INT4 j = 0; j < q; ++j)
                m_cmConstraints(row, j) = -m_cmLinear(k, j + 1);
            m_vdRhs[mSizeIndex(row++)] = -upper;
        }
    }
    m_viProcVarColumns = mGetCovariateColumnList();
    for (INT4 k = 0; k < static_cast<INT4>(m_viProcVarColumns.size()); ++k) {
        const CmVariable* low = flevels && 2 * k < static_cast<INT4>(flevels->m_vInputArgs.size())
                                    ? flevels->m_vInputArgs[mSizeIndex(2 * k)].m_pcmWorksheetVar
                                    : nullptr;
        const CmVariable* high = flevels && 2 * k + 1 < static_cast<INT4>(flevels->m_vInputArgs.size())
                                     ? flevels->m_vInputArgs[mSizeIndex(2 * k + 1)].m_pcmWorksheetVar
                                     : nullptr;
        if (low != nullptr && low->cmVarData.mHasText()) {
            CmString lowText, highText;
            low->cmVarData.mGetTextString(1, 1, lowText);
            if (high)
                high->cmVarData.mGetTextString(1, 1, highText);
            m_vcmProcVarLevels.emplace_back(CmFactorLevels::TEXT, -1.0, 1.0, lowText, highText);
            ++m_i4TextProcVars;
        } else if (m_bCodedLevels) {
            m_vcmProcVarLevels.emplace_back(CmFactorLevels::NUMERIC, -1.0, 1.0);
        } else {
            m_vcmProcVarLevels.emplace_back(CmFactorLevels::NUMERIC, mModelCell(low, 1), mModelCell(high, 1));
        }
    }
    m_bProcessVars = !m_viProcVarColumns.empty();
    m_i4AmountColumn = m_vpModels.empty() ? 0 : mModelCellWhole(m_vpModels.front(), 6);
    m_bAmount = m_i4AmountColumn != 0 && !m_bProcessVars;
    CmMROptimizer::mReadCommand(command);
}

void CmMixMROptimizer::mReadStart(CDLKSXCommand& subcommand) {
    const INT4 q = static_cast<INT4>(m_viFactorColumns.size());
    for (INT4 i = 0; i < static_cast<INT4>(subcommand.m_vInputArgs.size()); ++i) {
        const CmVariable* v = subcommand.m_vInputArgs[mSizeIndex(i)].m_pcmWorksheetVar;
        if (v != nullptr && v->cmVarData.mHasText()) {
            CmString text;
            v->cmVarData.mGetTextString(1, 1, text);
            const INT4 k = i - q;
            const bool low = k >= 0 && k < static_cast<INT4>(m_vcmProcVarLevels.size()) &&
                             text.str() == m_vcmProcVarLevels[mSizeIndex(k)].mGetLowLabel().str();
            m_vdStart.push_back(low ? -1.0 : 1.0);
        } else {
            m_vdStart.push_back(subcommand.mGetInputArgValue(i));
        }
    }
}

void CmMixMROptimizer::mSetMixtureProblem(const Goals& goals, const CmDoubles& lower, const CmDoubles& upper,
                                          const std::vector<CmIndices>& terms,
                                          const std::vector<CmDoubles>& coefficients,
                                          const std::vector<CmDoubles>& linear) {
    const INT4 q = static_cast<INT4>(lower.size());
    std::vector<CmFactorLevels> levels;
    for (INT4 j = 0; j < q; ++j)
        levels.emplace_back(CmFactorLevels::NUMERIC, lower[mSizeIndex(j)], upper[mSizeIndex(j)]);
    mSetProblem(goals, levels, coefficients);
    m_vviTerms = terms;
    m_vdCurrentLow = lower;
    m_vdCurrentHigh = upper;
    m_vdLowerBound = lower;
    m_dTotal = 1.0;
    INT4 rows = 2 * q;
    for (const CmDoubles& l : linear)
        rows += (l[mSizeIndex(q)] != kMissingValue ? 1 : 0) + (l[mSizeIndex(q + 1)] != kMissingValue ? 1 : 0);
    m_cmConstraints.resize(rows, q, 0.0);
    m_vdRhs.assign(mSizeIndex(rows), 0.0);
    m_cmLinear.resize(static_cast<INT4>(linear.size()), q + 2, 0.0);
    for (INT4 j = 0; j < q; ++j) {
        m_cmConstraints(2 * j, j) = 1.0;
        m_cmConstraints(2 * j + 1, j) = -1.0;
        m_vdRhs[mSizeIndex(2 * j)] = lower[mSizeIndex(j)];
        m_vdRhs[mSizeIndex(2 * j + 1)] = -upper[mSizeIndex(j)];
    }
    INT4 row = 2 * q;
    for (INT4 k = 0; k < static_cast<INT4>(linear.size()); ++k) {
        const CmDoubles& l = linear[mSizeIndex(k)];
        m_cmLinear(k, 0) = l[mSizeIndex(q)];
        m_cmLinear(k, q + 1) = l[mSizeIndex(q + 1)];
        for (INT4 j = 0; j < q; ++j)
            m_cmLinear(k, j + 1) = l[mSizeIndex(j)];
        if (l[mSizeIndex(q)] != kMissingValue) {
            for (INT4 j = 0; j < q; ++j)
                m_cmConstraints(row, j) = l[mSizeIndex(j)];
            m_vdRhs[mSizeIndex(row++)] = l[mSizeIndex(q)];
        }
        if (l[mSizeIndex(q + 1)] != kMissingValue) {
            for (INT4 j = 0; j < q; ++j)
                m_cmConstraints(row, j) = -l[mSizeIndex(j)];
            m_vdRhs[mSizeIndex(row++)] = -l[mSizeIndex(q + 1)];
        }
    }
    // The blend mean: the centre of the bounds, scaled onto the simplex within them.
    double lowSum = 0.0, room = 0.0;
    for (INT4 j = 0; j < q; ++j) {
        lowSum += lower[mSizeIndex(j)];
        room += upper[mSizeIndex(j)] - lower[mSizeIndex(j)];
    }
    m_vdMeanProportion.resize(mSizeIndex(q));
    for (INT4 j = 0; j < q; ++j)
        m_vdMeanProportion[mSizeIndex(j)] =
            lower[mSizeIndex(j)] +
            (room > 0.0 ? (1.0 - lowSum) * (upper[mSizeIndex(j)] - lower[mSizeIndex(j)]) / room : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Units

INT4 CmMixMROptimizer::mGetProcVarCount(INT4 kind) const {
    const INT4 all = static_cast<INT4>(m_vcmProcVarLevels.size());
    switch (kind) {
    case 0:
        return all - m_i4TextProcVars;
    case 1:
        return m_i4TextProcVars;
    case 2:
        return all;
    default:
        throw std::range_error("invalid factor type");
    }
}

std::string CmMixMROptimizer::mPlotColumnLabel(INT4 column) const {
    const INT4 k = column - m_i4Factors;
    INT4 worksheetColumn = 0;
    if (m_bProcessVars && k >= 0 && mSizeIndex(k) < m_viProcVarColumns.size())
        worksheetColumn = m_viProcVarColumns[mSizeIndex(k)];
    else if (m_bAmount && k == 0)
        worksheetColumn = m_i4AmountColumn;
    else
        return mFactorLabel(column);
    const CmVariable* v = mGetWorksheetColumn(worksheetColumn);
    return v != nullptr ? mColumnLabel(v, 12) : "C" + std::to_string(worksheetColumn);
}

INT4 CmMixMROptimizer::mGetSettingSize() const {
    return m_i4Factors + (m_bProcessVars ? mGetProcVarCount(2) : m_bAmount ? 1 : 0);
}

double CmMixMROptimizer::mGetFactorLow(INT4 i) const {
    return i < static_cast<INT4>(m_vdCurrentLow.size()) ? m_vdCurrentLow[mSizeIndex(i)]
                                                        : CmMROptimizer::mGetFactorLow(i);
}

double CmMixMROptimizer::mGetFactorHigh(INT4 i) const {
    return i < static_cast<INT4>(m_vdCurrentHigh.size()) ? m_vdCurrentHigh[mSizeIndex(i)]
                                                         : CmMROptimizer::mGetFactorHigh(i);
}

void CmMixMROptimizer::mConvertUnits(INT4 i, double& value, bool toUncoded) const {
    const INT4 k = i - m_i4Factors;
    if (k < 0 || k >= static_cast<INT4>(m_vcmProcVarLevels.size()))
        return;
    const CmFactorLevels& level = m_vcmProcVarLevels[mSizeIndex(k)];
    if (level.mGetFactorType() != CmFactorLevels::NUMERIC)
        mAssert("mGetProcVarLevel(i4ProcVar).mGetFactorType() == CmFactorLevels::NUMERIC", "DOEMixMROpt",
                3478);
    const double low = level.mGetLow(), high = level.mGetHigh(), c = high - low;
    if (toUncoded)
        value = high + c * (value - 1.0) / 2.0;
    else
        value = 1.0 - 2.0 * (high - value) / c;
}

double CmMixMROptimizer::mConvertComponent(INT4 j, double value, bool toInternal) const {
    const double S = m_dLowerSum, T = m_dTotal;
    const double L = j < static_cast<INT4>(m_vdLowerBound.size()) ? m_vdLowerBound[mSizeIndex(j)] : 0.0;
    if (!toInternal) {
        if (m_bPseudo) {
            const double v = value * (1.0 - S) + L;
            return m_bAmount ? v : v * T;
        }
        return m_bAmount ? value : value * T;
    }
    if (m_bPseudo && S >= kMixtureEps)
        return ((m_bAmount ? value : value / T) - L) / (1.0 - S);
    return m_bAmount ? value : value / T;
}

void CmMixMROptimizer::mNormalizeBlend(CmDoubles& x) const {
    double s = 0.0;
    for (INT4 j = 0; j < m_i4Factors; ++j)
        s += x[mSizeIndex(j)];
    for (INT4 j = 0; j < m_i4Factors; ++j) {
        if (m_bPseudo && m_dLowerSum >= kMixtureEps)
            x[mSizeIndex(j)] = (x[mSizeIndex(j)] / s - m_vdLowerBound[mSizeIndex(j)]) / (1.0 - m_dLowerSum);
        else
            x[mSizeIndex(j)] = x[mSizeIndex(j)] / s;
    }
}

// ---------------------------------------------------------------------------------------------
// Models

bool CmMixMROptimizer::mInitialize() {
    if (!m_bDirect) {
        m_i4Factors = static_cast<INT4>(m_viFactorColumns.size());
        // The distinct terms of all models, in order of first appearance, over the optimizer's
        // component and process-variable lists.
        m_vviTerms.clear();
        mCollectMixtureTerms(std::vector<const CmVariable*>(m_vpModels.begin(), m_vpModels.end()),
                             m_viFactorColumns, m_viProcVarColumns, m_vviTerms);
    }
    m_i4Coefficients = mGetCoefficientCount();
    m_dImportanceSum = 0.0;
    for (double r : m_vdImportance)
        m_dImportanceSum += r;
    if (!m_bDirect) {
        m_vvdCoefficients.assign(mSizeIndex(m_i4Responses), CmDoubles(mSizeIndex(m_i4Coefficients), 0.0));
        mReadModels();
        mComputeComponentBounds();
    }
    m_vdActiveBound.assign(mSizeIndex(m_i4Responses), 0.0);
    return true;
}

void CmMixMROptimizer::mReadModels() {
    if (m_vpModels.empty())
        return;
    m_bPseudo = mModelCellWhole(m_vpModels.front(), 7) == 1;
    m_i4AmountColumn = mModelCellWhole(m_vpModels.front(), 6);
    if (m_i4AmountColumn != 0) {
        m_bAmount = !m_bProcessVars;
        std::set<double> values;
        const CmVariable* amount = mGetWorksheetColumn(m_i4AmountColumn);
        for (INT4 r = 1; amount && r <= amount->cmVarData.mGetRowCt(); ++r)
            if (mModelCell(amount, r) != kMissingValue)
                values.insert(mModelCell(amount, r));
        m_vdAmounts.assign(values.begin(), values.end());
        double sum = 0.0;
        for (double v : m_vdAmounts)
            sum += v;
        m_dMeanAmount = m_vdAmounts.empty() ? 0.0 : sum / static_cast<double>(m_vdAmounts.size());
    }
    for (INT4 r = 0; r < m_i4Responses; ++r) {
        const CmVariable* model = m_vpModels[mSizeIndex(r)];
        const INT4 q = mModelCellWhole(model, 1), p = mModelCellWhole(model, 2),
                   T = mModelCellWhole(model, 3), B = mModelCellWhole(model, 4);
        for (INT4 j = 0; j < T; ++j) {
            const CmIndices codes = mTranslateMixtureTerm(model, j, m_viFactorColumns, m_viProcVarColumns);
            const auto it = std::find(m_vviTerms.begin(), m_vviTerms.end(), codes);
            if (it == m_vviTerms.end())
                throw std::range_error("invalid model term");
            m_vvdCoefficients[mSizeIndex(r)][static_cast<std::size_t>(it - m_vviTerms.begin())] =
                mModelCell(model, q + p + 5 * T + j + 7 + std::max(B, 1));
        }
    }
}

void CmMixMROptimizer::mReadModelFactors(INT4, CmIndices& columns) const {
    columns = m_viFactorColumns;
}

void CmMixMROptimizer::mComputeComponentBounds() {
    const INT4 q = m_i4Factors;
    std::vector<const CmVariable*> columns;
    for (INT4 c : m_viFactorColumns)
        columns.push_back(mGetWorksheetColumn(c));
    const INT4 rows = columns.empty() || !columns[0] ? 0 : columns[0]->cmVarData.mGetRowCt();
    CmDoubles minimum(mSizeIndex(q), 1.0), maximum(mSizeIndex(q), 0.0), total(mSizeIndex(q), 0.0);
    INT4 usable = 0;
    double sumOfSums = 0.0;
    for (INT4 r = 1; r <= rows; ++r) {
        double s = 0.0;
        bool missing = false;
        for (INT4 j = 0; j < q && !missing; ++j) {
            const double v = mModelCell(columns[mSizeIndex(j)], r);
            missing = v == kMissingValue;
            s += v;
        }
        if (missing)
            continue;
        ++usable;
        sumOfSums += s;
        for (INT4 j = 0; j < q; ++j) {
            const double p = mModelCell(columns[mSizeIndex(j)], r) / s;
            minimum[mSizeIndex(j)] = std::min(minimum[mSizeIndex(j)], p);
            maximum[mSizeIndex(j)] = std::max(maximum[mSizeIndex(j)], p);
            total[mSizeIndex(j)] += p;
        }
    }
    m_vdLowerBound = minimum;
    m_dLowerSum = 0.0;
    for (double l : minimum)
        m_dLowerSum += l;
    if (m_dTotal < 0.0)
        m_dTotal = usable > 0 ? sumOfSums / usable : 1.0;
    const bool pseudo = m_bPseudo && m_dLowerSum >= kMixtureEps;
    m_vcmFactorLevels.clear();
    m_vdMeanProportion.clear();
    for (INT4 j = 0; j < q; ++j) {
        double lo = minimum[mSizeIndex(j)], hi = maximum[mSizeIndex(j)],
               mean = usable > 0 ? total[mSizeIndex(j)] / usable : 0.0;
        if (pseudo) {
            const auto t = [this, j](double x) {
                return (x - m_vdLowerBound[mSizeIndex(j)]) / (1.0 - m_dLowerSum);
            };
            lo = t(lo);
            hi = t(hi);
            mean = t(mean);
        }
        m_vcmFactorLevels.emplace_back(CmFactorLevels::NUMERIC, lo, hi);
        m_vdMeanProportion.push_back(mean);
        m_vdRhs[mSizeIndex(2 * j)] = lo;
        m_vdRhs[mSizeIndex(2 * j + 1)] = -hi;
    }
    m_vdCurrentLow.clear();
    m_vdCurrentHigh.clear();
    for (const CmFactorLevels& level : m_vcmFactorLevels) {
        m_vdCurrentLow.push_back(level.mGetLow());
        m_vdCurrentHigh.push_back(level.mGetHigh());
    }
    for (INT4 r = 2 * q; r < m_cmConstraints.rows(); ++r) {
        if (std::fabs(m_vdRhs[mSizeIndex(r)]) >= kMissingValue / 2)
            continue;
        if (pseudo) {
            double shift = 0.0;
            for (INT4 j = 0; j < q; ++j)
                shift += m_cmConstraints(r, j) * m_vdLowerBound[mSizeIndex(j)];
            m_vdRhs[mSizeIndex(r)] = (m_vdRhs[mSizeIndex(r)] / m_dTotal - shift) / (1.0 - m_dLowerSum);
        } else {
            m_vdRhs[mSizeIndex(r)] /= m_dTotal;
        }
    }
}

double CmMixMROptimizer::mComponentFactor(const CmIndices& term, const CmDoubles& x) const {
    double values[4];
    INT4 collected = 0;
    for (INT4 k = 0; k < 4; ++k) {
        const INT4 c = term[mSizeIndex(k)];
        if (c > 0) {
            if (k != collected)
                throw std::domain_error("invalid model term:  not enough components");
            values[collected++] = x[mSizeIndex(c - 1)];
        } else if (c < 0) {
            if (k == 0) {
                values[collected++] = 1.0 / x[mSizeIndex(-c - 1)];
            } else if (k == 3 && collected == 2) {
                const double diff = values[0] - values[1];
                values[collected++] = c == -1 ? diff : diff * diff;
            } else {
                throw std::domain_error("invalid model term:  negative component indicator found");
            }
        }
    }
    double product = 1.0;
    for (INT4 i = 0; i < collected; ++i)
        product *= values[i];
    return product;
}

double CmMixMROptimizer::mProcessFactor(const CmIndices& term, const CmDoubles& x) const {
    const INT4 c4 = term[4];
    if (c4 <= 0)
        return 1.0;
    if (m_bProcessVars) {
        double product = 1.0;
        INT4 digits = c4;
        for (INT4 k = 0; k < mGetProcVarCount(2); ++k, digits /= 10)
            if (digits % 10 != 0)
                product *= x[mSizeIndex(m_i4Factors + k)];
        return product;
    }
    const double a = x.back() - m_dMeanAmount;
    if (c4 == 1)
        return a;
    if (c4 == 2)
        return a * a;
    throw std::domain_error("invalid model term:  incorrect proc var/amount indicator");
}

double CmMixMROptimizer::mPredict(const CmDoubles& coefficients, const CmDoubles& x) const {
    double value = 0.0;
    for (INT4 t = 0; t < m_i4Coefficients; ++t)
        if (coefficients[mSizeIndex(t)] != 0.0)
            value += coefficients[mSizeIndex(t)] * mComponentFactor(m_vviTerms[mSizeIndex(t)], x) *
                     mProcessFactor(m_vviTerms[mSizeIndex(t)], x);
    return value;
}

double CmMixMROptimizer::mComponentFactorDerivative(INT4 i, const CmIndices& term, const CmDoubles& x) const {
    INT4 k = 0;
    const INT4 slots[4] = {std::abs(term[0]), term[1], term[2], term[3]};
    for (INT4 s = 0; s < 4; ++s)
        if (slots[s] == i + 1) {
            k = s;
            break;
        }
    INT4 kind = 0;
    if (k == 0)
        kind = term[0] < 0 ? 4 : term[0] == term[1] ? 2 : 0;
    else if (k == 1)
        kind = term[1] == term[2] ? 2 : 0;
    else if (k == 2)
        kind = term[2] == term[3] ? 2 : 0;
    if (term[3] == -1)
        kind = 1;
    else if (term[3] == -2)
        kind = 3;
    const auto value = [&x](INT4 code) { return x[mSizeIndex(std::abs(code) - 1)]; };
    switch (kind) {
    case 1:
        if (k == 0) {
            const double v = value(term[1]);
            return 2.0 * x[mSizeIndex(i)] * v - v * v;
        } else {
            const double u = value(term[0]);
            return u * u - 2.0 * u * x[mSizeIndex(i)];
        }
    case 2: {
        const INT4 a = k == 0 ? term[2] : k == 1 ? term[0] : term[0];
        const INT4 b = k == 0 ? term[3] : k == 1 ? term[3] : term[1];
        return 2.0 * x[mSizeIndex(i)] * value(a) * value(b);
    }
    case 3: {
        const double e = value(k == 0 ? term[1] : term[0]), d = x[mSizeIndex(i)];
        return e * e * e + 3.0 * d * d * e - 4.0 * d * e * e;
    }
    case 4:
        return -1.0 / (x[mSizeIndex(i)] * x[mSizeIndex(i)]);
    default: {
        CmDoubles copy = x;
        copy[mSizeIndex(i)] = 1.0;
        return mComponentFactor(term, copy);
    }
    }
}

double CmMixMROptimizer::mGetDerivative(INT4 response, INT4 i, const CmDoubles& x) const {
    const CmDoubles& beta = m_vvdCoefficients[mSizeIndex(response)];
    double sum = 0.0;
    const INT4 q = m_i4Factors;
    for (INT4 t = 0; t < m_i4Coefficients; ++t) {
        if (beta[mSizeIndex(t)] == 0.0)
            continue;
        const CmIndices& term = m_vviTerms[mSizeIndex(t)];
        if (i < q) {
            if (std::abs(term[0]) == i + 1 || term[1] == i + 1 || term[2] == i + 1 || term[3] == i + 1)
                sum += beta[mSizeIndex(t)] * mComponentFactorDerivative(i, term, x) * mProcessFactor(term, x);
        } else if (m_bProcessVars) {
            INT4 digits = term[4];
            for (INT4 k = 0; k < i - q; ++k)
                digits /= 10;
            if (term[4] > 0 && digits % 10 != 0) {
                CmDoubles copy = x;
                copy[mSizeIndex(i)] = 1.0;
                sum += beta[mSizeIndex(t)] * mComponentFactor(term, copy) * mProcessFactor(term, copy);
            }
        } else if (term[4] == 1) {
            sum += beta[mSizeIndex(t)] * mComponentFactor(term, x);
        } else if (term[4] == 2) {
            sum += beta[mSizeIndex(t)] * 2.0 * (x[mSizeIndex(i)] - m_dMeanAmount) * mComponentFactor(term, x);
        }
    }
    return sum;
}

CmIndices CmMixMROptimizer::mMovableVariables() const {
    CmIndices out;
    for (INT4 j = 0; j < m_i4Factors; ++j)
        out.push_back(j);
    if (m_bProcessVars) {
        for (INT4 k = 0; k < mGetProcVarCount(2); ++k)
            if (m_vcmProcVarLevels[mSizeIndex(k)].mGetFactorType() == CmFactorLevels::NUMERIC)
                out.push_back(m_i4Factors + k);
    } else if (m_bAmount) {
        out.push_back(m_i4Factors);
    }
    return out;
}

void CmMixMROptimizer::mGetGradients(const CmDoubles& x, matrix& G) const {
    const CmIndices vars = mMovableVariables();
    G.resize(m_i4Responses, static_cast<INT4>(vars.size()), 0.0);
    for (INT4 r = 0; r < m_i4Responses; ++r)
        for (INT4 c = 0; c < static_cast<INT4>(vars.size()); ++c)
            G(r, c) = mGetDerivative(r, vars[mSizeIndex(c)], x);
}

// ---------------------------------------------------------------------------------------------
// Region and search

bool CmMixMROptimizer::mIsInsideRegion(const CmDoubles& x) const {
    return mIsFeasible(x, 0.0);
}

bool CmMixMROptimizer::mIsFeasible(const CmDoubles& x, double slack) const {
    const INT4 q = m_i4Factors;
    for (INT4 j = 0; j < q; ++j)
        if (x[mSizeIndex(j)] < mGetFactorLow(j) - slack || x[mSizeIndex(j)] > mGetFactorHigh(j) + slack)
            return false;
    if (m_bProcessVars) {
        for (INT4 k = 0; k < mGetProcVarCount(2); ++k)
            if (x[mSizeIndex(q + k)] < -1.0 - slack || x[mSizeIndex(q + k)] > 1.0 + slack)
                return false;
    } else if (m_bAmount && !m_vdAmounts.empty()) {
        if (x[mSizeIndex(q)] < m_vdAmounts.front() - slack || x[mSizeIndex(q)] > m_vdAmounts.back() + slack)
            return false;
    }
    for (INT4 r = 0; r < m_cmConstraints.rows(); ++r) {
        double v = 0.0;
        for (INT4 j = 0; j < q; ++j)
            v += m_cmConstraints(r, j) * x[mSizeIndex(j)];
        if (v < m_vdRhs[mSizeIndex(r)] - slack)
            return false;
    }
    return true;
}

// Inequality rows a.v >= b over the movable variables (component bounds and constraint rows,
// process-variable and amount ranges).
void CmMixMROptimizer::mBuildConstraintRows(std::vector<CmDoubles>& rows, CmDoubles& rhs) const {
    const CmIndices vars = mMovableVariables();
    const INT4 q = m_i4Factors, m = static_cast<INT4>(vars.size());
    rows.clear();
    rhs.clear();
    for (INT4 r = 0; r < m_cmConstraints.rows(); ++r) {
        CmDoubles a(mSizeIndex(m), 0.0);
        for (INT4 j = 0; j < q; ++j)
            a[mSizeIndex(j)] = m_cmConstraints(r, j);
        double b = m_vdRhs[mSizeIndex(r)];
        // The component bound rows follow the bounds in effect (the plot may narrow them).
        if (r < 2 * q)
            b = r % 2 == 0 ? mGetFactorLow(r / 2) : -mGetFactorHigh(r / 2);
        rows.push_back(a);
        rhs.push_back(b);
    }
    for (INT4 c = q; c < m; ++c) {
        const double low = m_bProcessVars ? -1.0 : (m_vdAmounts.empty() ? 0.0 : m_vdAmounts.front());
        const double high = m_bProcessVars ? 1.0 : (m_vdAmounts.empty() ? 0.0 : m_vdAmounts.back());
        CmDoubles a(mSizeIndex(m), 0.0);
        a[mSizeIndex(c)] = 1.0;
        rows.push_back(a);
        rhs.push_back(low);
        a[mSizeIndex(c)] = -1.0;
        rows.push_back(a);
        rhs.push_back(-high);
    }
}

CmDoubles CmMixMROptimizer::mObjectiveGradient(const CmDoubles& x) const {
    const CmIndices vars = mMovableVariables();
    CmDoubles y;
    mPredictAll(x, y);
    const CmDoubles weights = mPolishResponseWeights(y);
    CmDoubles g(vars.size(), 0.0);
    for (INT4 r = 0; r < m_i4Responses; ++r)
        if (weights[mSizeIndex(r)] != 0.0)
            for (std::size_t c = 0; c < vars.size(); ++c)
                g[c] += weights[mSizeIndex(r)] * mGetDerivative(r, vars[c], x);
    return g;
}

namespace {
// An orthonormal basis of the space orthogonal to the given rows.
std::vector<CmDoubles> nullSpace(const std::vector<CmDoubles>& rows, INT4 m) {
    std::vector<CmDoubles> rowBasis;
    for (const CmDoubles& r : rows)
        addOrthonormal(rowBasis, r);
    std::vector<CmDoubles> all = rowBasis;
    std::vector<CmDoubles> out;
    for (INT4 i = 0; i < m; ++i) {
        CmDoubles e(mSizeIndex(m), 0.0);
        e[mSizeIndex(i)] = 1.0;
        if (addOrthonormal(all, e))
            out.push_back(all.back());
    }
    return out;
}
} // namespace

void CmMixMROptimizer::mGetCorrection(const CmDoubles& x, const CmDoubles& changes, CmDoubles& step) {
    const CmIndices vars = mMovableVariables();
    const INT4 q = m_i4Factors, m = static_cast<INT4>(vars.size());
    std::vector<CmDoubles> rows;
    CmDoubles rhs;
    mBuildConstraintRows(rows, rhs);
    CmDoubles v(mSizeIndex(m));
    for (INT4 c = 0; c < m; ++c)
        v[mSizeIndex(c)] = x[mSizeIndex(vars[mSizeIndex(c)])];
    // The blend row and the rows active at x act as equalities.
    std::vector<CmDoubles> equalities;
    CmDoubles ones(mSizeIndex(m), 0.0);
    for (INT4 j = 0; j < q; ++j)
        ones[mSizeIndex(j)] = 1.0;
    equalities.push_back(ones);
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (dot(rows[r], v) - rhs[r] <= 1e-10 * (1.0 + std::fabs(rhs[r])))
            equalities.push_back(rows[r]);
    const std::vector<CmDoubles> Z = nullSpace(equalities, m);
    step.assign(x.size(), 0.0);
    if (Z.empty())
        return;
    matrix G;
    mGetGradients(x, G);
    const INT4 k = static_cast<INT4>(Z.size());
    // Least-squares reduced step: minimise |G Z s - changes| (ridge 1e-12 of the scale).
    matrix GZ(m_i4Responses, k, 0.0);
    for (INT4 r = 0; r < m_i4Responses; ++r)
        for (INT4 c = 0; c < k; ++c)
            for (INT4 i = 0; i < m; ++i)
                GZ(r, c) += G(r, i) * Z[mSizeIndex(c)][mSizeIndex(i)];
    matrix M = GZ.transpose() * GZ;
    double trace = 0.0;
    for (INT4 i = 0; i < k; ++i)
        trace += M(i, i);
    if (!(trace > 0.0))
        return;
    for (INT4 i = 0; i < k; ++i)
        M(i, i) += 1e-12 * trace;
    const CmDoubles rhsVector = static_cast<CmDoubles>(GZ.transpose() * changes);
    CmDoubles s;
    if (!choleskySolve(M, rhsVector, false, s))
        return;
    for (INT4 i = 0; i < m; ++i) {
        double value = 0.0;
        for (INT4 c = 0; c < k; ++c)
            value += Z[mSizeIndex(c)][mSizeIndex(i)] * s[mSizeIndex(c)];
        step[mSizeIndex(vars[mSizeIndex(i)])] = value;
    }
}

bool CmMixMROptimizer::mMakeAcceptable(CmDoubles& x) {
    if (!mIsFeasible(x, 1e-9))
        return false;
    std::vector<CmDoubles> rows;
    CmDoubles rhs;
    mBuildConstraintRows(rows, rhs);
    const CmIndices vars = mMovableVariables();
    CmDoubles y, dy, s;
    for (INT4 attempt = 0; attempt < 10; ++attempt) {
        mPredictAll(x, y);
        bool all = true;
        for (INT4 i = 0; i < m_i4Responses && all; ++i)
            all = mIsAcceptable(y[mSizeIndex(i)], i);
        if (all)
            return true;
        mGetShortfalls(y, dy);
        mGetCorrection(x, dy, s);
        // The largest fraction of the step that stays in the region.
        double t = 1.0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            double ax = 0.0, as = 0.0;
            for (std::size_t c = 0; c < vars.size(); ++c) {
                ax += rows[r][c] * x[mSizeIndex(vars[c])];
                as += rows[r][c] * s[mSizeIndex(vars[c])];
            }
            if (as < -1e-15)
                t = std::min(t, std::max(0.0, (ax - rhs[r]) / -as));
        }
        if (t <= 0.0)
            return false;
        for (INT4 v : vars)
            x[mSizeIndex(v)] += t * s[mSizeIndex(v)];
    }
    return false;
}

void CmMixMROptimizer::mLocalSearch(CmDoubles& x) {
    if (!mIsFeasible(x, 1e-9))
        return;
    double value = mPolishObjective(x);
    if (!std::isfinite(value))
        return;
    const CmIndices vars = mMovableVariables();
    const INT4 q = m_i4Factors, m = static_cast<INT4>(vars.size());
    std::vector<CmDoubles> rows;
    CmDoubles rhs;
    mBuildConstraintRows(rows, rhs);
    CmDoubles ones(mSizeIndex(m), 0.0);
    for (INT4 j = 0; j < q; ++j)
        ones[mSizeIndex(j)] = 1.0;
    const auto valuesOf = [&vars](const CmDoubles& point) {
        CmDoubles v(vars.size());
        for (std::size_t c = 0; c < vars.size(); ++c)
            v[c] = point[mSizeIndex(vars[c])];
        return v;
    };
    const auto withValues = [&vars](CmDoubles point, const CmDoubles& v) {
        for (std::size_t c = 0; c < vars.size(); ++c)
            point[mSizeIndex(vars[c])] = v[c];
        return point;
    };
    std::vector<bool> dropped(rows.size(), false);
    for (INT4 iteration = 0; iteration < 200; ++iteration) {
        const CmDoubles v = valuesOf(x);
        const CmDoubles g = mObjectiveGradient(x);
        std::vector<std::size_t> active;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!dropped[r] && dot(rows[r], v) - rhs[r] <= 1e-10 * (1.0 + std::fabs(rhs[r])))
                active.push_back(r);
        std::vector<CmDoubles> Z;
        CmDoubles pg(mSizeIndex(m), 0.0);
        // Release constraints whose multipliers say the objective rises towards the inside.
        while (true) {
            std::vector<CmDoubles> equalities{ones};
            for (std::size_t r : active)
                equalities.push_back(rows[r]);
            Z = nullSpace(equalities, m);
            std::fill(pg.begin(), pg.end(), 0.0);
            for (const CmDoubles& z : Z) {
                const double c = dot(z, g);
                for (INT4 i = 0; i < m; ++i)
                    pg[mSizeIndex(i)] += c * z[mSizeIndex(i)];
            }
            if (std::sqrt(dot(pg, pg)) > 1e-12 * (1.0 + std::sqrt(dot(g, g))) || active.empty())
                break;
            const INT4 e = static_cast<INT4>(equalities.size());
            matrix NN(e, e, 0.0);
            CmDoubles Ng(mSizeIndex(e));
            for (INT4 a = 0; a < e; ++a) {
                Ng[mSizeIndex(a)] = dot(equalities[mSizeIndex(a)], g);
                for (INT4 b = 0; b < e; ++b)
                    NN(a, b) =
                        dot(equalities[mSizeIndex(a)], equalities[mSizeIndex(b)]) + (a == b ? 1e-12 : 0.0);
            }
            CmDoubles mu;
            if (!choleskySolve(NN, Ng, false, mu))
                break;
            INT4 release = -1;
            double largest = 1e-12;
            for (INT4 a = 1; a < e; ++a)
                if (mu[mSizeIndex(a)] > largest) {
                    largest = mu[mSizeIndex(a)];
                    release = a - 1;
                }
            if (release < 0)
                break;
            active.erase(active.begin() + release);
        }
        if (Z.empty() || std::sqrt(dot(pg, pg)) <= 1e-12 * (1.0 + std::sqrt(dot(g, g))))
            break;
        // Newton direction in the free space when the reduced Hessian is negative definite.
        const INT4 k = static_cast<INT4>(Z.size());
        matrix H(k, k, 0.0);
        for (INT4 c = 0; c < k; ++c) {
            const double h = 1e-6;
            CmDoubles up = v, down = v;
            for (INT4 i = 0; i < m; ++i) {
                up[mSizeIndex(i)] += h * Z[mSizeIndex(c)][mSizeIndex(i)];
                down[mSizeIndex(i)] -= h * Z[mSizeIndex(c)][mSizeIndex(i)];
            }
            const CmDoubles gu = mObjectiveGradient(withValues(x, up));
            const CmDoubles gd = mObjectiveGradient(withValues(x, down));
            for (INT4 r = 0; r < k; ++r) {
                double s = 0.0;
                for (INT4 i = 0; i < m; ++i)
                    s +=
                        Z[mSizeIndex(r)][mSizeIndex(i)] * (gu[mSizeIndex(i)] - gd[mSizeIndex(i)]) / (2.0 * h);
                H(r, c) = s;
            }
        }
        for (INT4 r = 0; r < k; ++r)
            for (INT4 c = r + 1; c < k; ++c)
                H(r, c) = H(c, r) = (H(r, c) + H(c, r)) / 2.0;
        CmDoubles reduced(mSizeIndex(k));
        for (INT4 c = 0; c < k; ++c)
            reduced[mSizeIndex(c)] = dot(Z[mSizeIndex(c)], g);
        CmDoubles dz, direction(mSizeIndex(m), 0.0);
        if (choleskySolve(H, reduced, true, dz)) {
            for (INT4 c = 0; c < k; ++c)
                for (INT4 i = 0; i < m; ++i)
                    direction[mSizeIndex(i)] += dz[mSizeIndex(c)] * Z[mSizeIndex(c)][mSizeIndex(i)];
        } else {
            const double norm = std::sqrt(dot(pg, pg));
            for (INT4 i = 0; i < m; ++i)
                direction[mSizeIndex(i)] = pg[mSizeIndex(i)] / norm * 0.25;
        }
        // Ratio test against the rows not held.
        double tMax = 1.0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (std::find(active.begin(), active.end(), r) != active.end())
                continue;
            const double ad = dot(rows[r], direction);
            if (ad < -1e-15)
                tMax = std::min(tMax, std::max(0.0, (dot(rows[r], v) - rhs[r]) / -ad));
        }
        bool moved = false;
        double t = tMax;
        for (INT4 halving = 0; halving < 50 && t > 0.0; ++halving, t /= 2.0) {
            CmDoubles trial = v;
            for (INT4 i = 0; i < m; ++i)
                trial[mSizeIndex(i)] += t * direction[mSizeIndex(i)];
            const CmDoubles point = withValues(x, trial);
            if (!mIsFeasible(point, 1e-12))
                continue;
            const double next = mPolishObjective(point);
            if (next > value) {
                double change = 0.0;
                for (INT4 i = 0; i < m; ++i)
                    change = std::max(change, std::fabs(t * direction[mSizeIndex(i)]));
                x = point;
                value = next;
                moved = change > 1e-15;
                break;
            }
        }
        if (!moved)
            break;
    }
}

void CmMixMROptimizer::mPolish(CmDoubles&) {}

void CmMixMROptimizer::mRidgeRefine(CmDoubles& x) {
    if (!mIsFeasible(x, 1e-9) || !std::isfinite(mPolishObjective(x)))
        return;
    // A simplex search over the blends (directions that keep the components' sum) and the movable
    // process variables or amount; settings outside the region count as -infinity.
    const CmIndices vars = mMovableVariables();
    const INT4 q = m_i4Factors, m = static_cast<INT4>(vars.size());
    CmDoubles ones(mSizeIndex(m), 0.0);
    for (INT4 j = 0; j < q; ++j)
        ones[mSizeIndex(j)] = 1.0;
    const std::vector<CmDoubles> Z = nullSpace({ones}, m);
    if (Z.empty())
        return;
    const CmDoubles origin = x;
    const auto settingOf = [&origin, &vars, &Z](const CmDoubles& t) {
        CmDoubles p = origin;
        for (std::size_t c = 0; c < Z.size(); ++c)
            for (std::size_t i = 0; i < vars.size(); ++i)
                p[mSizeIndex(vars[i])] += t[c] * Z[c][i];
        return p;
    };
    const auto objective = [this, &settingOf](const CmDoubles& t) {
        const CmDoubles p = settingOf(t);
        return mIsFeasible(p, 1e-12) ? mPolishObjective(p) : -HUGE_VAL;
    };
    CmDoubles t(Z.size(), 0.0), scales(Z.size(), 1.0);
    for (double size : {0.05, 0.005}) {
        CmDoubles trial = t;
        if (mSimplexMaximize(objective, trial, scales, size, 100 * static_cast<INT4>(Z.size())) >
            objective(t))
            t = trial;
    }
    x = settingOf(t);
    mLocalSearch(x);
}

// ---------------------------------------------------------------------------------------------
// Starting points

INT4 CmMixMROptimizer::mGetStartPointCount(INT4 d) const {
    if (m_bStart)
        return d;
    const INT4 q = m_i4Factors;
    INT4 n = 0;
    if (m_bProcessVars)
        n = mGetProcVarCount(0);
    else if (m_bAmount)
        n = 1;
    if (n > 0)
        return ((n >= 30 ? 0 : (1 << n)) + q + 1) * d;
    return (q + 1) * d;
}

CmDoubles CmMixMROptimizer::mGetStartPoint(INT4 i, INT4 d) const {
    const INT4 q = m_i4Factors;
    CmDoubles point(mSizeIndex(mGetSettingSize()), 0.0);
    if (i < 0)
        return point;
    const INT4 P = m_bProcessVars ? mGetProcVarCount(2) : 0;
    const auto processByBit = [&](INT4 index) {
        INT4 counter = 0;
        for (INT4 k = 0; k < P; ++k) {
            if (m_vcmProcVarLevels[mSizeIndex(k)].mGetFactorType() != CmFactorLevels::NUMERIC) {
                point[mSizeIndex(q + k)] = ((index >> counter) & 1) ? 1.0 : -1.0;
                ++counter;
            } else {
                point[mSizeIndex(q + k)] = 0.0;
            }
        }
    };
    const double amountMid = m_vdAmounts.empty() ? 0.0 : (m_vdAmounts.front() + m_vdAmounts.back()) / 2.0;
    const bool pseudo = m_bPseudo && std::fabs(m_dLowerSum) >= kMixtureEps;
    const auto internal = [this, pseudo](INT4 j, double proportion) {
        return pseudo ? (proportion - m_vdLowerBound[mSizeIndex(j)]) / (1.0 - m_dLowerSum) : proportion;
    };
    if (m_bStart) {
        double sum = 0.0;
        for (INT4 j = 0; j < q && mSizeIndex(j) < m_vdStart.size(); ++j)
            sum += m_vdStart[mSizeIndex(j)];
        for (INT4 j = 0; j < q && mSizeIndex(j) < m_vdStart.size(); ++j)
            point[mSizeIndex(j)] = internal(j, m_vdStart[mSizeIndex(j)] / sum);
        INT4 counter = 0;
        for (INT4 k = 0; k < P && mSizeIndex(q + k) < m_vdStart.size(); ++k) {
            if (m_vcmProcVarLevels[mSizeIndex(k)].mGetFactorType() != CmFactorLevels::NUMERIC) {
                point[mSizeIndex(q + k)] = ((i >> counter) & 1) ? 1.0 : -1.0;
                ++counter;
            } else {
                double v = m_vdStart[mSizeIndex(q + k)];
                if (mHasCodedUnits())
                    mConvertUnits(q + k, v, false);
                point[mSizeIndex(q + k)] = v;
            }
        }
        if (m_bAmount && mSizeIndex(q) < m_vdStart.size())
            point[mSizeIndex(q)] = m_vdStart[mSizeIndex(q)];
        return point;
    }
    if (i < d || i >= d + q * d) {
        for (INT4 j = 0; j < q; ++j)
            point[mSizeIndex(j)] = m_vdMeanProportion[mSizeIndex(j)];
        if (i < d) {
            if (m_bAmount)
                point[mSizeIndex(q)] = amountMid;
            processByBit(i);
        } else {
            if (m_bAmount && !m_vdAmounts.empty())
                point[mSizeIndex(q)] = (i & 1) ? m_vdAmounts.back() : m_vdAmounts.front();
            for (INT4 k = 0; k < P; ++k)
                point[mSizeIndex(q + k)] = ((i >> k) & 1) ? 1.0 : -1.0;
        }
        return point;
    }
    // Component h pushed to its lower bound, the others at their means over the design rows in
    // which h is at its lowest.
    const INT4 h = i / d - 1;
    point[mSizeIndex(h)] = mGetFactorLow(h);
    std::vector<const CmVariable*> columns;
    for (INT4 c : m_viFactorColumns)
        columns.push_back(mGetWorksheetColumn(c));
    const INT4 rows = columns.empty() || !columns[0] ? 0 : columns[0]->cmVarData.mGetRowCt();
    CmDoubles sums(mSizeIndex(q), 0.0);
    INT4 count = 0;
    if (m_bDirect || rows == 0) {
        // No design: the others share the rest of the blend in proportion to their means.
        double others = 0.0;
        for (INT4 j = 0; j < q; ++j)
            if (j != h)
                others += m_vdMeanProportion[mSizeIndex(j)];
        for (INT4 j = 0; j < q; ++j)
            if (j != h)
                point[mSizeIndex(j)] =
                    others > 0.0 ? m_vdMeanProportion[mSizeIndex(j)] * (1.0 - point[mSizeIndex(h)]) / others
                                 : 0.0;
    } else if (m_bAmount) {
        for (INT4 r = 1; r <= rows; ++r) {
            double s = 0.0;
            bool missing = false;
            for (INT4 j = 0; j < q && !missing; ++j) {
                missing = mModelCell(columns[mSizeIndex(j)], r) == kMissingValue;
                s += mModelCell(columns[mSizeIndex(j)], r);
            }
            if (missing)
                continue;
            if (std::fabs(internal(h, mModelCell(columns[mSizeIndex(h)], r) / s) - point[mSizeIndex(h)]) >
                kMixtureEps)
                continue;
            ++count;
            for (INT4 j = 0; j < q; ++j)
                sums[mSizeIndex(j)] += mModelCell(columns[mSizeIndex(j)], r) / s;
        }
        for (INT4 j = 0; j < q; ++j)
            if (j != h && count > 0)
                point[mSizeIndex(j)] = internal(j, sums[mSizeIndex(j)] / count);
    } else {
        double lowest = kMissingValue;
        for (INT4 r = 1; r <= rows; ++r) {
            const double v = mModelCell(columns[mSizeIndex(h)], r);
            if (v != kMissingValue)
                lowest = std::min(lowest, v);
        }
        for (INT4 r = 1; r <= rows; ++r) {
            if (mModelCell(columns[mSizeIndex(h)], r) != lowest)
                continue;
            ++count;
            for (INT4 j = 0; j < q; ++j)
                sums[mSizeIndex(j)] += mModelCell(columns[mSizeIndex(j)], r);
        }
        for (INT4 j = 0; j < q; ++j)
            if (j != h && count > 0)
                point[mSizeIndex(j)] = internal(j, sums[mSizeIndex(j)] / count / m_dTotal);
    }
    if (m_bAmount)
        point[mSizeIndex(q)] = amountMid;
    processByBit(i);
    return point;
}

std::vector<CmDoubles> CmMixMROptimizer::mGetExtraStartPoints() const {
    const INT4 q = m_i4Factors, rows = m_cmConstraints.rows();
    std::vector<CmDoubles> out;
    if (q < 2 || m_bStart)
        return out;
    // The number of ways to choose q - 1 rows, given up beyond 5000.
    double combinations = 1.0;
    for (INT4 k = 1; k <= q - 1; ++k)
        combinations = combinations * (rows - q + 1 + k) / k;
    if (combinations > 5000.0)
        return out;
    const CmDoubles base = mGetStartPoint(0, 1);
    std::vector<INT4> pick(mSizeIndex(q - 1));
    for (INT4 k = 0; k < q - 1; ++k)
        pick[mSizeIndex(k)] = k;
    std::vector<CmDoubles> vertices;
    while (q - 1 <= rows) {
        matrix M(q, q, 0.0);
        CmDoubles rhs(mSizeIndex(q), 1.0);
        for (INT4 k = 0; k < q - 1; ++k) {
            for (INT4 j = 0; j < q; ++j)
                M(k, j) = m_cmConstraints(pick[mSizeIndex(k)], j);
            rhs[mSizeIndex(k)] = m_vdRhs[mSizeIndex(pick[mSizeIndex(k)])];
        }
        for (INT4 j = 0; j < q; ++j)
            M(q - 1, j) = 1.0;
        try {
            const CmDoubles v = static_cast<CmDoubles>(M.inverse() * rhs);
            CmDoubles point = base;
            for (INT4 j = 0; j < q; ++j)
                point[mSizeIndex(j)] = v[mSizeIndex(j)];
            bool repeated = false;
            for (const CmDoubles& w : vertices) {
                double distance = 0.0;
                for (INT4 j = 0; j < q; ++j)
                    distance = std::max(distance, std::fabs(w[mSizeIndex(j)] - v[mSizeIndex(j)]));
                repeated = repeated || distance < 1e-9;
            }
            if (!repeated && mIsFeasible(point, 1e-9)) {
                vertices.push_back(v);
                out.push_back(point);
            }
        } catch (const std::exception&) {
            // Dependent rows meet in no single blend.
        }
        // The next choice of rows.
        INT4 k = q - 2;
        while (k >= 0 && pick[mSizeIndex(k)] == rows - (q - 1) + k)
            --k;
        if (k < 0)
            break;
        ++pick[mSizeIndex(k)];
        for (INT4 i = k + 1; i < q - 1; ++i)
            pick[mSizeIndex(i)] = pick[mSizeIndex(i - 1)] + 1;
    }
    if (!vertices.empty()) {
        CmDoubles centroid = base;
        for (INT4 j = 0; j < q; ++j) {
            double s = 0.0;
            for (const CmDoubles& v : vertices)
                s += v[mSizeIndex(j)];
            centroid[mSizeIndex(j)] = s / static_cast<double>(vertices.size());
        }
        out.push_back(centroid);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Linear constraints

void CmMixMROptimizer::mFindInconsistentRows(CmIndices& flags) {
    const INT4 q = m_i4Factors;
    flags.clear();
    if (static_cast<INT4>(m_vdRhs.size()) <= 2 * q)
        return;
    const auto check = [this, q, &flags](CmDoubles x) {
        mNormalizeBlend(x);
        for (INT4 r = 2 * q; r < m_cmConstraints.rows(); ++r) {
            double v = 0.0;
            for (INT4 j = 0; j < q; ++j)
                v += m_cmConstraints(r, j) * x[mSizeIndex(j)];
            if (v + kMixtureEps < m_vdRhs[mSizeIndex(r)] &&
                std::find(flags.begin(), flags.end(), r) == flags.end())
                flags.push_back(r);
        }
    };
    std::vector<const CmVariable*> columns;
    for (INT4 c : m_viFactorColumns)
        columns.push_back(mGetWorksheetColumn(c));
    const INT4 rows =
        m_vpResponses.empty() || !m_vpResponses[0] ? 0 : m_vpResponses[0]->cmVarData.mGetRowCt();
    for (INT4 w = 1; w <= rows; ++w) {
        CmDoubles x(mSizeIndex(q));
        bool missing = false;
        for (INT4 j = 0; j < q && !missing; ++j) {
            x[mSizeIndex(j)] = mModelCell(columns[mSizeIndex(j)], w);
            missing = x[mSizeIndex(j)] == kMissingValue;
        }
        if (!missing)
            check(x);
    }
    if (m_bStart && static_cast<INT4>(m_vdStart.size()) >= q)
        check(CmDoubles(m_vdStart.begin(), m_vdStart.begin() + q));
    std::sort(flags.begin(), flags.end());
    for (auto it = flags.rbegin(); it != flags.rend(); ++it) {
        m_cmConstraints.eraseRow(*it);
        m_vdRhs.erase(m_vdRhs.begin() + *it);
    }
}

void CmMixMROptimizer::mPrintLinearConstraints(const CmIndices& flags) {
    const INT4 q = m_i4Factors, c = q + 2;
    // Which LINEAR subcommands own a flagged row.
    std::vector<bool> flagged(mSizeIndex(m_cmLinear.rows()), false);
    INT4 row = 2 * q;
    for (INT4 k = 0; k < m_cmLinear.rows(); ++k) {
        const bool lower = m_cmLinear(k, 0) != kMissingValue, upper = m_cmLinear(k, c - 1) != kMissingValue;
        const INT4 owned = lower && upper ? 2 : 1;
        for (INT4 o = 0; o < owned; ++o)
            if (std::find(flags.begin(), flags.end(), row + o) != flags.end())
                flagged[mSizeIndex(k)] = true;
        row += owned;
    }
    mPutOptimizerLine("Linear Constraints of Mixture Components");
    mPutOptimizerLine("");
    for (INT4 first = 0; first < c; first += 7) {
        const INT4 last = std::min(c, first + 7);
        if (first > 0)
            mPutOptimizerLine("");
        mPutTextString("Constraint");
        for (INT4 col = first; col < last; ++col) {
            std::string heading;
            if (col == 0)
                heading = "Lower";
            else if (col == c - 1)
                heading = "Upper";
            else {
                const CmVariable* v = mGetWorksheetColumn(m_viFactorColumns[mSizeIndex(col - 1)]);
                CmString name;
                if (v)
                    v->mFormatName(8, name, 0, 0);
                heading = name.str();
                while (!heading.empty() && heading.back() == ' ')
                    heading.pop_back();
                while (!heading.empty() && heading.front() == ' ')
                    heading.erase(heading.begin());
            }
            mPutTextString(" ");
            mPutOptimizerRight(heading, 11);
        }
        mPutLine();
        for (INT4 k = 0; k < m_cmLinear.rows(); ++k) {
            mPutOptimizerRight(std::to_string(k + 1), 10);
            for (INT4 col = first; col < last; ++col) {
                mPutTextString(" ");
                mFPutData(m_cmLinear(k, col), 11, 6);
                if (col == c - 1 && flagged[mSizeIndex(k)])
                    mPutTextString("**");
            }
            mPutLine();
        }
    }
    mPutOptimizerLine("");
    if (!flags.empty()) {
        mPutOptimizerLine("** indicates inconsistent or unnecessary constraint.");
        mPutOptimizerLine("");
    }
}

// ---------------------------------------------------------------------------------------------
// The run and its output

void CmMixMROptimizer::mPrintRegion() {
    CmIndices flags;
    mFindInconsistentRows(flags);
    if (m_cmLinear.rows() > 0)
        mPrintLinearConstraints(flags);
}

void CmMixMROptimizer::mPrintSetting(const CmDoubles& x, const char* title) {
    const INT4 q = m_i4Factors;
    CmDoubles values = x;
    if (std::string(title) != "Starting Point") {
        for (INT4 j = 0; j < q && mSizeIndex(j) < values.size(); ++j)
            values[mSizeIndex(j)] = mConvertComponent(j, values[mSizeIndex(j)], false);
        if (mHasCodedUnits())
            for (INT4 k = 0; k < mGetProcVarCount(2) && mSizeIndex(q + k) < values.size(); ++k)
                if (m_vcmProcVarLevels[mSizeIndex(k)].mGetFactorType() == CmFactorLevels::NUMERIC)
                    mConvertUnits(q + k, values[mSizeIndex(q + k)], true);
    }
    // Rounding noise around 0 (a blend at a component's zero bound) prints as 0, not as -0.
    for (double& v : values)
        if (std::fabs(v) < 1e-12)
            v = 0.0;
    const INT4 decimals = mOptimizerDecimals(values);
    const auto line = [&values, decimals](const std::string& label, INT4 i) {
        mPutTextString(label.c_str());
        mPutTextString(" = ");
        mFPutData(mSizeIndex(i) < values.size() ? values[mSizeIndex(i)] : kMissingValue, 8, decimals);
    };
    mPutOptimizerLine(title);
    mPutOptimizerLine("");
    mPutOptimizerLine(m_bAmount ? "Components (in proportions)" : "Components");
    mPutOptimizerLine("");
    for (INT4 j = 0; j < q; ++j) {
        line(mFactorLabel(j), j);
        mPutLine();
    }
    mPutOptimizerLine("");
    if (m_bProcessVars) {
        mPutOptimizerLine("Process Variables");
        mPutOptimizerLine("");
        for (INT4 k = 0; k < mGetProcVarCount(2); ++k) {
            line(mColumnLabel(mGetWorksheetColumn(m_viProcVarColumns[mSizeIndex(k)]), 12), q + k);
            const CmFactorLevels& level = m_vcmProcVarLevels[mSizeIndex(k)];
            if (level.mGetFactorType() != CmFactorLevels::NUMERIC) {
                const bool low = static_cast<INT4>(values[mSizeIndex(q + k)]) == -1;
                mPutTextString(
                    (" (" + (low ? level.mGetLowLabel() : level.mGetHighLabel()).str() + ")").c_str());
            }
            mPutLine();
        }
        mPutOptimizerLine("");
    } else if (m_bAmount) {
        mPutOptimizerLine("Amount");
        mPutOptimizerLine("");
        line(mColumnLabel(mGetWorksheetColumn(m_i4AmountColumn), 12), static_cast<INT4>(values.size()) - 1);
        mPutLine();
        mPutOptimizerLine("");
    }
}

void CmMixMROptimizer::mStoreDesirability() {
    if (m_pDStoreColumn == nullptr || m_vpResponses.empty() || m_vpResponses.front() == nullptr)
        return;
    const INT4 q = m_i4Factors;
    const INT4 rows = m_vpResponses.front()->cmVarData.mGetRowCt();
    CmDoubles values(mSizeIndex(rows), kMissingValue);
    for (INT4 r = 1; r <= rows; ++r) {
        CmDoubles x(mSizeIndex(mGetSettingSize()), 0.0);
        bool missing = false;
        for (INT4 j = 0; j < q && !missing; ++j) {
            x[mSizeIndex(j)] = mModelCell(mGetWorksheetColumn(m_viFactorColumns[mSizeIndex(j)]), r);
            missing = x[mSizeIndex(j)] == kMissingValue;
        }
        for (INT4 k = 0; k < mGetProcVarCount(2) && m_bProcessVars && !missing; ++k) {
            const CmVariable* column = mGetWorksheetColumn(m_viProcVarColumns[mSizeIndex(k)]);
            if (column != nullptr && column->cmVarData.mHasText()) {
                CmString text;
                column->cmVarData.mGetTextString(r, 1, text);
                const CmFactorLevels& level = m_vcmProcVarLevels[mSizeIndex(k)];
                if (text.str() == level.mGetLowLabel().str())
                    x[mSizeIndex(q + k)] = -1.0;
                else if (text.str() == level.mGetHighLabel().str())
                    x[mSizeIndex(q + k)] = 1.0;
                else
                    missing = true;
            } else {
                double v = mModelCell(column, r);
                missing = v == kMissingValue;
                if (!missing && mHasCodedUnits())
                    mConvertUnits(q + k, v, false);
                x[mSizeIndex(q + k)] = v;
            }
        }
        if (m_bAmount && !missing) {
            x[mSizeIndex(q)] = mModelCell(mGetWorksheetColumn(m_i4AmountColumn), r);
            missing = x[mSizeIndex(q)] == kMissingValue;
        }
        if (missing)
            continue;
        mNormalizeBlend(x);
        values[mSizeIndex(r - 1)] = mCompositeAt(x);
    }
    m_pDStoreColumn->mClearData(false);
    m_pDStoreColumn->cmVarData.mSetNumericVector(rows, 1, values, true);
}

// ---------------------------------------------------------------------------------------------
// The optimization plot's blend rule, component ranges and locks

void CmMixMROptimizer::mResetPlotState() {
    const std::size_t q = mSizeIndex(m_i4Factors);
    m_vbLocked.assign(q, 0);
    m_vdLockedValue.assign(q, 0.0);
    m_vdReference.clear();
}

double CmMixMROptimizer::mGetOthersLowSum(INT4 i) const {
    double sum = 0.0;
    for (INT4 j = 0; j < m_i4Factors; ++j)
        if (j != i)
            sum += mIsLocked(j) ? m_vdLockedValue[mSizeIndex(j)] : m_vcmFactorLevels[mSizeIndex(j)].mGetLow();
    return sum;
}

void CmMixMROptimizer::mSetLock(INT4 i, bool locked, double value) {
    if (m_vbLocked.size() != mSizeIndex(m_i4Factors))
        mResetPlotState();
    if (i < 0 || i >= m_i4Factors)
        return;
    m_vbLocked[mSizeIndex(i)] = locked ? 1 : 0;
    m_vdLockedValue[mSizeIndex(i)] = locked ? value : 0.0;
}

void CmMixMROptimizer::mSetComponent(CmDoubles& x, INT4 i, double v) const {
    const INT4 q = m_i4Factors;
    if (i < 0 || i >= q || mSizeIndex(q) > x.size())
        return;
    const double e = 1.0 - mGetOthersLowSum(i);
    const double old = x[mSizeIndex(i)];
    INT4 unlocked = 0;
    for (INT4 j = 0; j < q; ++j)
        unlocked += mIsLocked(j) ? 0 : 1;
    const bool atTop = std::fabs(e - old) < 1e-12;
    const bool fromReference = atTop && m_vdReference.size() >= mSizeIndex(q) &&
                               std::fabs(e - m_vdReference[mSizeIndex(i)]) >= 1e-12;
    x[mSizeIndex(i)] = v;
    for (INT4 j = 0; j < q; ++j) {
        if (j == i || mIsLocked(j))
            continue;
        const double low = m_vcmFactorLevels[mSizeIndex(j)].mGetLow(),
                     high = m_vcmFactorLevels[mSizeIndex(j)].mGetHigh();
        double slope = 0.0;
        if (!atTop)
            slope = (low - x[mSizeIndex(j)]) / (e - old);
        else if (fromReference)
            slope = (low - m_vdReference[mSizeIndex(j)]) / (e - m_vdReference[mSizeIndex(i)]);
        else
            slope = unlocked > 1 ? 1.0 / (1.0 - unlocked) : 0.0;
        x[mSizeIndex(j)] = std::clamp(x[mSizeIndex(j)] + slope * (v - old), low, high);
    }
}

void CmMixMROptimizer::mMoveComponent(CmDoubles& x, INT4 i, double v) {
    if (i < 0 || mSizeIndex(i) >= x.size() || std::fabs(x[mSizeIndex(i)] - v) < 1e-12)
        return;
    m_vdReference = x;
    mSetComponent(x, i, v);
}

void CmMixMROptimizer::mComputeCurrentBounds(const CmDoubles& setting) {
    const INT4 q = m_i4Factors;
    if (m_vbLocked.size() != mSizeIndex(q))
        mResetPlotState();
    if (mSizeIndex(q) > setting.size())
        return;
    // A component a rounding error outside its bound (the search's optimum at a zero bound comes
    // back as -1e-12) counts as at the bound: else it would seem to move along with the others and
    // pin every other component's range to its current value.
    CmDoubles x = setting;
    for (INT4 j = 0; j < q; ++j) {
        const double low = m_vcmFactorLevels[mSizeIndex(j)].mGetLow(),
                     high = m_vcmFactorLevels[mSizeIndex(j)].mGetHigh();
        const double noise = 1e-9 * std::max(1.0, high - low);
        if (x[mSizeIndex(j)] < low && x[mSizeIndex(j)] > low - noise)
            x[mSizeIndex(j)] = low;
        else if (x[mSizeIndex(j)] > high && x[mSizeIndex(j)] < high + noise)
            x[mSizeIndex(j)] = high;
    }
    m_vdCurrentLow.assign(mSizeIndex(q), 0.0);
    m_vdCurrentHigh.assign(mSizeIndex(q), 0.0);
    INT4 unlocked = 0;
    for (INT4 j = 0; j < q; ++j)
        unlocked += mIsLocked(j) ? 0 : 1;
    for (INT4 c = 0; c < q; ++c) {
        const double e = 1.0 - mGetOthersLowSum(c);
        const bool atTop = std::fabs(e - x[mSizeIndex(c)]) < 1e-12;
        const bool fromReference = atTop && m_vdReference.size() >= mSizeIndex(q) &&
                                   std::fabs(e - m_vdReference[mSizeIndex(c)]) >= 1e-12;
        CmDoubles slope(mSizeIndex(q), 0.0), offset(mSizeIndex(q), 0.0);
        for (INT4 j = 0; j < q; ++j) {
            if (j == c)
                continue;
            const double floor =
                mIsLocked(j) ? m_vdLockedValue[mSizeIndex(j)] : m_vcmFactorLevels[mSizeIndex(j)].mGetLow();
            if (!atTop)
                slope[mSizeIndex(j)] = (floor - x[mSizeIndex(j)]) / (e - x[mSizeIndex(c)]);
            else if (fromReference)
                slope[mSizeIndex(j)] =
                    (floor - m_vdReference[mSizeIndex(j)]) / (e - m_vdReference[mSizeIndex(c)]);
            else
                slope[mSizeIndex(j)] = unlocked > 1 ? 1.0 / (1.0 - unlocked) : 0.0;
            offset[mSizeIndex(j)] = slope[mSizeIndex(j)] * x[mSizeIndex(c)] - x[mSizeIndex(j)];
        }
        double lower = m_vcmFactorLevels[mSizeIndex(c)].mGetLow();
        double upper = std::min(m_vcmFactorLevels[mSizeIndex(c)].mGetHigh(), e);
        for (INT4 r = 0; r < m_cmConstraints.rows() && mSizeIndex(r) < m_vdRhs.size(); ++r) {
            double y = m_cmConstraints(r, c), p = 0.0;
            for (INT4 j = 0; j < q; ++j)
                if (j != c) {
                    y += m_cmConstraints(r, j) * slope[mSizeIndex(j)];
                    p += m_cmConstraints(r, j) * offset[mSizeIndex(j)];
                }
            if (std::fabs(y) < 1e-12)
                continue;
            const double bound = (m_vdRhs[mSizeIndex(r)] + p) / y;
            if (y > 0)
                lower = std::max(lower, bound);
            else
                upper = std::min(upper, bound);
        }
        for (INT4 j = 0; j < q; ++j)
            if (j != c && std::fabs(slope[mSizeIndex(j)]) >= 1e-12)
                lower = std::max(lower, x[mSizeIndex(c)] +
                                            (m_vcmFactorLevels[mSizeIndex(j)].mGetHigh() - x[mSizeIndex(j)]) /
                                                slope[mSizeIndex(j)]);
        m_vdCurrentLow[mSizeIndex(c)] = std::min(lower, x[mSizeIndex(c)]);
        m_vdCurrentHigh[mSizeIndex(c)] = std::max(upper, x[mSizeIndex(c)]);
    }
}

double CmMixMROptimizer::mPredictAlongFactor(INT4 response, INT4 factor, const CmDoubles& x,
                                             double value) const {
    CmDoubles copy = x;
    if (factor < m_i4Factors)
        mSetComponent(copy, factor, value);
    else if (mSizeIndex(factor) < copy.size())
        copy[mSizeIndex(factor)] = value;
    return mPredict(m_vvdCoefficients[mSizeIndex(response)], copy);
}

CmMixMROptimizer::PlotState CmMixMROptimizer::mGetPlotState() const {
    PlotState s;
    s.processVars = m_bProcessVars;
    s.amount = m_bAmount;
    s.pseudo = m_bPseudo;
    s.codedLevels = m_bCodedLevels;
    s.amountColumn = m_i4AmountColumn;
    s.textProcVars = m_i4TextProcVars;
    s.total = m_dTotal;
    s.lowerSum = m_dLowerSum;
    s.meanAmount = m_dMeanAmount;
    s.procVarLevels = m_vcmProcVarLevels;
    s.terms = m_vviTerms;
    s.procVarColumns = m_viProcVarColumns;
    s.rhs = m_vdRhs;
    s.lockedValues = m_vdLockedValue;
    s.currentLow = m_vdCurrentLow;
    s.currentHigh = m_vdCurrentHigh;
    s.amounts = m_vdAmounts;
    s.reference = m_vdReference;
    s.lowerBound = m_vdLowerBound;
    s.locks = m_vbLocked;
    s.constraintRows = m_cmConstraints.rows();
    s.constraintColumns = m_cmConstraints.columns();
    for (INT4 r = 0; r < s.constraintRows; ++r)
        for (INT4 c = 0; c < s.constraintColumns; ++c)
            s.constraints.push_back(m_cmConstraints(r, c));
    return s;
}

void CmMixMROptimizer::mSetPlotState(const PlotState& s) {
    m_bProcessVars = s.processVars;
    m_bAmount = s.amount;
    m_bPseudo = s.pseudo;
    m_bCodedLevels = s.codedLevels;
    m_i4AmountColumn = s.amountColumn;
    m_i4TextProcVars = s.textProcVars;
    m_dTotal = s.total;
    m_dLowerSum = s.lowerSum;
    m_dMeanAmount = s.meanAmount;
    m_vcmProcVarLevels = s.procVarLevels;
    m_vviTerms = s.terms;
    m_viProcVarColumns = s.procVarColumns;
    m_vdRhs = s.rhs;
    m_vdLockedValue = s.lockedValues;
    m_vdCurrentLow = s.currentLow;
    m_vdCurrentHigh = s.currentHigh;
    m_vdAmounts = s.amounts;
    m_vdReference = s.reference;
    m_vdLowerBound = s.lowerBound;
    m_vbLocked = s.locks;
    m_cmConstraints.resize(s.constraintRows, s.constraintColumns, 0.0);
    for (INT4 r = 0; r < s.constraintRows; ++r)
        for (INT4 c = 0; c < s.constraintColumns; ++c)
            m_cmConstraints(r, c) = s.constraints[mSizeIndex(r * s.constraintColumns + c)];
}

double CmMixMROptimizer::mGetLockedSum() const {
    double sum = 0.0;
    for (INT4 i = 0; i < m_i4Factors; ++i)
        if (mIsLocked(i) && mSizeIndex(i) < m_vdLockedValue.size())
            sum += m_vdLockedValue[mSizeIndex(i)];
    return sum;
}
