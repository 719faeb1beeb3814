#include "doe/optimizer/mr_optimizer.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "base/string_manip.h"
#include "command/cdl/cdl_command.h"
#include "doe/optimizer/model_lists.h"
#include "doe/optimizer/optimizer_output.h"
#include "doe/optimizer/simplex_search.h"
#include "doe/optimizer/start_points.h"
#include "messages/message_ids.h"
#include "services/user_break.h"
#include "session/output_functions.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numeric>
#include <stdexcept>

namespace {
constexpr double kEps = 1e-12;
// A local search ends after ten iterations that did not improve the composite by more than the
// relative tolerance; improving iterations do not count, so this cap keeps a search that keeps
// improving by tiny steps from running without end.
constexpr INT4 kMaxTotalIterations = 500;
constexpr INT4 kMaxCornerBits = 16;

CmDoubles gather(const CmDoubles& values, const CmIndices& list) {
    CmDoubles out(list.size());
    for (std::size_t k = 0; k < list.size(); ++k)
        out[k] = values[mSizeIndex(list[k])];
    return out;
}

bool contains(const CmIndices& list, INT4 value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

CmVariable* mGetWorksheetColumn(INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    if (sheet == nullptr || number < 1 || number > 4000)
        return nullptr;
    return sheet->mGetVariable(number, COLUMN_VARIABLE);
}

CmMROptimizer::CmMROptimizer() = default;

// ---------------------------------------------------------------------------------------------
// Reading the command

void CmMROptimizer::mReadValues(CDLKSXCommand& subcommand, CmDoubles& out, bool integers) const {
    const INT4 n = m_i4Responses;
    if (subcommand.m_vInputArgs.empty())
        return;
    if (subcommand.m_vInputArgs.front().mGetKind() == CDL_ARG_COLUMN) {
        const CmVariable* column = subcommand.m_vInputArgs.front().m_pcmWorksheetVar;
        for (INT4 r = 1; r <= n; ++r) {
            double v = column ? column->cmVarData.mGetNumeric(r, 1) : kMissingValue;
            out.push_back(integers ? std::trunc(v) : v);
        }
        return;
    }
    const INT4 count = std::min<INT4>(n, static_cast<INT4>(subcommand.m_vInputArgs.size()));
    for (INT4 i = 0; i < count; ++i)
        out.push_back(integers ? subcommand.mGetInputArgInt(i) : subcommand.mGetInputArgValue(i));
}

void CmMROptimizer::mReadCommand(CDLKSXCommand& command) {
    m_i4Responses = static_cast<INT4>(command.m_vInputArgs.size());
    for (INT4 i = 0; i < m_i4Responses; ++i)
        m_vpResponses.push_back(command.m_vInputArgs[mSizeIndex(i)].m_pcmWorksheetVar);
    CDLKSXCommand* start = nullptr;
    for (const auto& object : command.mGetSubcommands()) {
        auto* sub = dynamic_cast<CDLKSXCommand*>(object.get());
        if (sub == nullptr)
            continue;
        const std::string& name = sub->mGetName().str();
        if (name == "QUADRATICS") {
            for (INT4 i = 0; i < m_i4Responses && i < static_cast<INT4>(sub->m_vInputArgs.size()); ++i)
                m_vpModels.push_back(sub->m_vInputArgs[mSizeIndex(i)].m_pcmWorksheetVar);
        } else if (name == "MINACCEPT") {
            mReadValues(*sub, m_vdLower, false);
        } else if (name == "MAXACCEPT") {
            mReadValues(*sub, m_vdUpper, false);
        } else if (name == "TARGET") {
            mReadValues(*sub, m_vdTarget, false);
        } else if (name == "GOAL") {
            CmDoubles goals;
            mReadValues(*sub, goals, true);
            for (double g : goals)
                m_viGoal.push_back(static_cast<INT4>(g));
        } else if (name == "UTWEIGHT") {
            mReadValues(*sub, m_vdWeight, false);
        } else if (name == "IMPORTANCE") {
            mReadValues(*sub, m_vdImportance, false);
        } else if (name == "START") {
            m_bStart = true;
            start = sub;
        } else if (name == "DSTORE") {
            m_bDStore = true;
            if (!sub->m_vOutputArgs.empty())
                m_pDStoreColumn = sub->m_vOutputArgs.front().m_pcmWorksheetVar;
            else if (!sub->m_vInputArgs.empty())
                m_pDStoreColumn = sub->m_vInputArgs.front().m_pcmWorksheetVar;
        } else if (name == "OPTIPLOT") {
            m_bOptiPlot = true;
        } else if (name == "ARITHMETIC") {
            m_bArithmetic = true;
        } else if (name == "LOCALS") {
            m_bLocals = true;
        } else if (name == "DDELTA") {
            if (!sub->m_vInputArgs.empty())
                m_dDelta = sub->mGetInputArgValue(0);
        }
    }
    // Weights and importances default to 1 when the command leaves them out.
    if (m_vdWeight.empty())
        m_vdWeight.assign(mSizeIndex(m_i4Responses), 1.0);
    if (m_vdImportance.empty())
        m_vdImportance.assign(mSizeIndex(m_i4Responses), 1.0);
    m_viFactorColumns = mGetFactorColumnList();
    m_i4Factors = static_cast<INT4>(m_viFactorColumns.size());
    if (m_bStart && start != nullptr)
        mReadStart(*start);
}

void CmMROptimizer::mReadStart(CDLKSXCommand& subcommand) {
    const INT4 count = static_cast<INT4>(subcommand.m_vInputArgs.size());
    for (INT4 i = 0; i < count; ++i) {
        const CmVariable* variable = subcommand.m_vInputArgs[mSizeIndex(i)].m_pcmWorksheetVar;
        if (variable != nullptr && variable->cmVarData.mHasText()) {
            CmString text;
            subcommand.mGetInputArgText(i, text);
            const bool low = i < static_cast<INT4>(m_vcmFactorLevels.size()) &&
                             text.str() == m_vcmFactorLevels[mSizeIndex(i)].mGetLowLabel().str();
            m_vdStart.push_back(low ? -1.0 : 1.0);
        } else {
            m_vdStart.push_back(subcommand.mGetInputArgValue(i));
        }
    }
}

void CmMROptimizer::mSetProblem(const Goals& goals, const std::vector<CmFactorLevels>& factors,
                                const std::vector<CmDoubles>& coefficients) {
    m_bDirect = true;
    m_viGoal = goals.goal;
    m_vdLower = goals.lower;
    m_vdTarget = goals.target;
    m_vdUpper = goals.upper;
    m_vdWeight = goals.weight;
    m_vdImportance = goals.importance;
    m_i4Responses = static_cast<INT4>(m_viGoal.size());
    if (m_vdWeight.empty())
        m_vdWeight.assign(mSizeIndex(m_i4Responses), 1.0);
    if (m_vdImportance.empty())
        m_vdImportance.assign(mSizeIndex(m_i4Responses), 1.0);
    m_vcmFactorLevels = factors;
    m_i4Factors = static_cast<INT4>(factors.size());
    m_viFactorColumns.resize(mSizeIndex(m_i4Factors));
    std::iota(m_viFactorColumns.begin(), m_viFactorColumns.end(), 1);
    m_vvdCoefficients = coefficients;
    // Every model holds every factor; a model's factors are kept by their positions.
    CmIndices positions(mSizeIndex(m_i4Factors));
    std::iota(positions.begin(), positions.end(), 0);
    m_vviModelFactors.assign(mSizeIndex(m_i4Responses), positions);
}

// ---------------------------------------------------------------------------------------------
// Factors

INT4 CmMROptimizer::mGetFactorCount(INT4 kind) const {
    switch (kind) {
    case 0:
    case 2:
        return m_i4Factors;
    case 1:
        return 0;
    default:
        throw std::range_error("invalid factor type");
    }
}

double CmMROptimizer::mGetFactorLow(INT4 i) const {
    return m_vcmFactorLevels[mSizeIndex(i)].mGetLow();
}

double CmMROptimizer::mGetFactorHigh(INT4 i) const {
    return m_vcmFactorLevels[mSizeIndex(i)].mGetHigh();
}

void CmMROptimizer::mConvertUnits(INT4, double&, bool) const {
    mAssert("false", "DOEMROpt", 367);
}

CmIndices CmMROptimizer::mNumericFactors() const {
    CmIndices out;
    for (INT4 i = 0; i < m_i4Factors; ++i)
        if (mGetFactorType(i) == CmFactorLevels::NUMERIC)
            out.push_back(i);
    return out;
}

INT4 CmMROptimizer::mFactorOfColumn(INT4 column) const {
    for (INT4 i = 0; i < static_cast<INT4>(m_viFactorColumns.size()); ++i)
        if (m_viFactorColumns[mSizeIndex(i)] == column)
            return i;
    throw std::range_error("factor not found");
}

// ---------------------------------------------------------------------------------------------
// Initialisation and models

bool CmMROptimizer::mInitialize() {
    m_i4Coefficients = mGetCoefficientCount();
    m_dImportanceSum = 0.0;
    for (double r : m_vdImportance)
        m_dImportanceSum += r;
    if (!m_bDirect) {
        m_vvdCoefficients.assign(mSizeIndex(m_i4Responses), CmDoubles(mSizeIndex(m_i4Coefficients), 0.0));
        m_vcmFactorLevels.clear();
        for (INT4 column : m_viFactorColumns) {
            double low = 0.0, high = 0.0;
            if (const CmVariable* v = mGetWorksheetColumn(column))
                v->cmVarData.mGetMinMax(1, low, high, true);
            m_vcmFactorLevels.emplace_back(CmFactorLevels::NUMERIC, low, high);
        }
        mReadModels();
    }
    m_vdActiveBound.assign(mSizeIndex(m_i4Responses), 0.0);
    return true;
}

INT4 CmMROptimizer::mGetCoefficientCount() const {
    const INT4 k = m_i4Factors;
    return k * (k - 1) / 2 + 2 * k + 1;
}

void CmMROptimizer::mReadModelFactors(INT4 response, CmIndices& columns) const {
    columns.clear();
    const CmVariable* model = m_vpModels[mSizeIndex(response)];
    if (model == nullptr)
        return;
    const INT4 p = static_cast<INT4>(model->cmVarData.mGetNumeric(1, 1));
    for (INT4 r = 4; r <= p + 3; ++r)
        columns.push_back(static_cast<INT4>(model->cmVarData.mGetNumeric(r, 1)));
}

void CmMROptimizer::mReadModels() {
    const INT4 k = m_i4Factors;
    m_vviModelFactors.assign(mSizeIndex(m_i4Responses), {});
    for (INT4 resp = 0; resp < m_i4Responses; ++resp) {
        const CmVariable* model = m_vpModels[mSizeIndex(resp)];
        if (model == nullptr)
            continue;
        const auto cell = [model](INT4 row) { return model->cmVarData.mGetNumeric(row, 1); };
        const INT4 p = static_cast<INT4>(cell(1));
        const INT4 blocks = static_cast<INT4>(cell(2));
        CmIndices columns;
        mReadModelFactors(resp, columns);
        CmIndices positions;
        for (INT4 column : columns)
            positions.push_back(mFactorOfColumn(column));
        m_vviModelFactors[mSizeIndex(resp)] = positions;
        CmDoubles& coef = m_vvdCoefficients[mSizeIndex(resp)];
        INT4 row = p + 4;
        coef[0] = cell(row++);
        if (blocks >= 1)
            row += blocks - 1;
        for (INT4 a = 0; a < p; ++a)
            coef[mSizeIndex(1 + positions[mSizeIndex(a)])] = cell(row++);
        for (INT4 a = 0; a < p; ++a)
            coef[mSizeIndex(1 + k + positions[mSizeIndex(a)])] = cell(row++);
        for (INT4 a = 0; a < p; ++a)
            for (INT4 b = a + 1; b < p; ++b) {
                INT4 i = positions[mSizeIndex(a)], j = positions[mSizeIndex(b)];
                if (m_viFactorColumns[mSizeIndex(i)] > m_viFactorColumns[mSizeIndex(j)])
                    std::swap(i, j);
                coef[mSizeIndex(i * k + 2 * k - i * (i + 1) / 2 + 1 + (j - i) - 1)] = cell(row++);
            }
    }
}

double CmMROptimizer::mPredict(const CmDoubles& coefficients, const CmDoubles& x) const {
    const INT4 k = m_i4Factors;
    if (static_cast<INT4>(coefficients.size()) != mGetCoefficientCount() || static_cast<INT4>(x.size()) < k)
        throw std::domain_error("vector multiplication: vectors not the same size");
    // every step of the search predicts the responses: the break point of the search
    mBreakPoint(static_cast<int64_t>(coefficients.size()));
    double value = coefficients[0];
    for (INT4 a = 0; a < k; ++a)
        value += coefficients[mSizeIndex(1 + a)] * x[mSizeIndex(a)];
    for (INT4 a = 0; a < k; ++a)
        value += coefficients[mSizeIndex(1 + k + a)] * x[mSizeIndex(a)] * x[mSizeIndex(a)];
    INT4 index = 2 * k + 1;
    for (INT4 a = 0; a < k; ++a)
        for (INT4 b = a + 1; b < k; ++b)
            value += coefficients[mSizeIndex(index++)] * x[mSizeIndex(a)] * x[mSizeIndex(b)];
    return value;
}

double CmMROptimizer::mGetDerivative(INT4 response, INT4 factor, const CmDoubles& x) const {
    const INT4 k = m_i4Factors;
    const CmDoubles& c = m_vvdCoefficients[mSizeIndex(response)];
    double value = c[mSizeIndex(1 + factor)] + 2.0 * c[mSizeIndex(1 + k + factor)] * x[mSizeIndex(factor)];
    INT4 index = 2 * k + 1;
    for (INT4 a = 0; a < k; ++a)
        for (INT4 b = a + 1; b < k; ++b, ++index) {
            if (a == factor)
                value += c[mSizeIndex(index)] * x[mSizeIndex(b)];
            else if (b == factor)
                value += c[mSizeIndex(index)] * x[mSizeIndex(a)];
        }
    return value;
}

void CmMROptimizer::mGetGradients(const CmDoubles& x, matrix& G) const {
    const CmIndices numeric = mNumericFactors();
    const INT4 columns = static_cast<INT4>(numeric.size());
    G.resize(m_i4Responses, columns, 0.0);
    for (INT4 i = 0; i < m_i4Responses; ++i)
        for (INT4 j = 0; j < columns; ++j)
            G(i, j) = mGetDerivative(i, numeric[mSizeIndex(j)], x);
}

CmDoubles CmMROptimizer::mGetSectionCoefficients(INT4 response, INT4 factor, const CmDoubles& x) const {
    const INT4 k = m_i4Factors;
    const CmDoubles& c = m_vvdCoefficients[mSizeIndex(response)];
    double c0 = c[0], c1 = c[mSizeIndex(1 + factor)];
    const double c2 = c[mSizeIndex(1 + k + factor)];
    for (INT4 a = 0; a < k; ++a)
        if (a != factor)
            c0 += c[mSizeIndex(1 + a)] * x[mSizeIndex(a)] +
                  c[mSizeIndex(1 + k + a)] * x[mSizeIndex(a)] * x[mSizeIndex(a)];
    INT4 index = 2 * k + 1;
    for (INT4 a = 0; a < k; ++a)
        for (INT4 b = a + 1; b < k; ++b, ++index) {
            if (a == factor)
                c1 += c[mSizeIndex(index)] * x[mSizeIndex(b)];
            else if (b == factor)
                c1 += c[mSizeIndex(index)] * x[mSizeIndex(a)];
            else
                c0 += c[mSizeIndex(index)] * x[mSizeIndex(a)] * x[mSizeIndex(b)];
        }
    return {c0, c1, c2};
}

double CmMROptimizer::mPredictAlongFactor(INT4 response, INT4 factor, const CmDoubles& x,
                                          double value) const {
    const CmDoubles c = mGetSectionCoefficients(response, factor, x);
    return c[0] + c[1] * value + c[2] * value * value;
}

void CmMROptimizer::mPredictAll(const CmDoubles& x, CmDoubles& values) const {
    values.resize(mSizeIndex(m_i4Responses));
    for (INT4 i = 0; i < m_i4Responses; ++i)
        values[mSizeIndex(i)] = mPredict(m_vvdCoefficients[mSizeIndex(i)], x);
}

void CmMROptimizer::mPredictSubset(const CmDoubles& x, const CmIndices& responses, CmDoubles& values) const {
    values.resize(responses.size());
    for (std::size_t k = 0; k < responses.size(); ++k)
        values[k] = mPredict(m_vvdCoefficients[mSizeIndex(responses[k])], x);
}

// ---------------------------------------------------------------------------------------------
// Desirabilities

void CmMROptimizer::mCheckGoal(INT4 i) const {
    const INT4 g = m_viGoal[mSizeIndex(i)];
    if (g < 1 || g > 3)
        throw std::range_error("invalid goal");
}

bool CmMROptimizer::mIsAcceptable(double y, INT4 i) const {
    switch (m_viGoal[mSizeIndex(i)]) {
    case 1:
        return y < m_vdUpper[mSizeIndex(i)];
    case 2:
        return m_vdLower[mSizeIndex(i)] < y && y < m_vdUpper[mSizeIndex(i)];
    case 3:
        return y > m_vdLower[mSizeIndex(i)];
    default:
        throw std::range_error("invalid goal");
    }
}

bool CmMROptimizer::mIsImprovable(double y, INT4 i) const {
    switch (m_viGoal[mSizeIndex(i)]) {
    case 1:
        return y >= m_vdTarget[mSizeIndex(i)];
    case 2:
        return true;
    case 3:
        return y <= m_vdTarget[mSizeIndex(i)];
    default:
        throw std::range_error("invalid goal");
    }
}

void CmMROptimizer::mSetActiveBounds(const CmDoubles& values) {
    m_vdActiveBound.resize(mSizeIndex(m_i4Responses));
    for (INT4 i = 0; i < m_i4Responses; ++i) {
        switch (m_viGoal[mSizeIndex(i)]) {
        case 1:
            m_vdActiveBound[mSizeIndex(i)] = m_vdUpper[mSizeIndex(i)];
            break;
        case 2:
            m_vdActiveBound[mSizeIndex(i)] = values[mSizeIndex(i)] >= m_vdTarget[mSizeIndex(i)]
                                                 ? m_vdUpper[mSizeIndex(i)]
                                                 : m_vdLower[mSizeIndex(i)];
            break;
        case 3:
            m_vdActiveBound[mSizeIndex(i)] = m_vdLower[mSizeIndex(i)];
            break;
        default:
            throw std::range_error("invalid goal");
        }
    }
}

double CmMROptimizer::mGetDesirability(double y, INT4 i) const {
    const double L = m_vdLower[mSizeIndex(i)], U = m_vdUpper[mSizeIndex(i)], T = m_vdTarget[mSizeIndex(i)],
                 w = m_vdWeight[mSizeIndex(i)];
    switch (m_viGoal[mSizeIndex(i)]) {
    case 1:
        if (y < T)
            return 1.0;
        if (y > U)
            return 0.0;
        return std::pow((U - y) / (U - T), w);
    case 2:
        if (y < L || y > U)
            return 0.0;
        if (y <= T)
            return std::pow((y - L) / (T - L), w);
        return std::pow((U - y) / (U - T), w);
    case 3:
        if (y < L)
            return 0.0;
        if (y > T)
            return 1.0;
        return std::pow((y - L) / (T - L), w);
    default:
        throw std::range_error("invalid goal");
    }
}

void CmMROptimizer::mGetDesirabilities(const CmDoubles& values, CmDoubles& out) const {
    out.resize(mSizeIndex(m_i4Responses));
    for (INT4 i = 0; i < m_i4Responses; ++i)
        out[mSizeIndex(i)] = mGetDesirability(values[mSizeIndex(i)], i);
}

double CmMROptimizer::mGetComposite(const CmDoubles& d) const {
    if (m_bArithmetic) {
        double s = 0.0;
        for (INT4 i = 0; i < m_i4Responses; ++i) {
            if (d[mSizeIndex(i)] == 0.0)
                return 0.0;
            s += m_vdImportance[mSizeIndex(i)] * d[mSizeIndex(i)];
        }
        return s / m_dImportanceSum;
    }
    double product = 1.0;
    for (INT4 i = 0; i < m_i4Responses; ++i)
        product *= std::pow(d[mSizeIndex(i)], m_vdImportance[mSizeIndex(i)]);
    return std::pow(product, 1.0 / m_dImportanceSum);
}

double CmMROptimizer::mCompositeAt(const CmDoubles& x) const {
    CmDoubles y, d;
    mPredictAll(x, y);
    mGetDesirabilities(y, d);
    return mGetComposite(d);
}

bool CmMROptimizer::mIsNearTarget(double y, INT4 i) const {
    const double T = m_vdTarget[mSizeIndex(i)];
    const double band =
        std::fabs(m_vdActiveBound[mSizeIndex(i)] - T) *
        (1.0 - std::pow(0.999999, 1.0 / (m_vdImportance[mSizeIndex(i)] * m_vdWeight[mSizeIndex(i)])));
    return std::fabs(y - T) < band;
}

// ---------------------------------------------------------------------------------------------
// Region

bool CmMROptimizer::mIsInsideBounds(double value, INT4 i) const {
    return mGetFactorLow(i) <= value && value <= mGetFactorHigh(i);
}

bool CmMROptimizer::mIsInsideRegion(const CmDoubles& x) const {
    for (INT4 i = 0; i < m_i4Factors; ++i)
        if (!mIsInsideBounds(x[mSizeIndex(i)], i))
            return false;
    return true;
}

double CmMROptimizer::mGetStepToBoundary(const CmDoubles& x, const CmDoubles& step) const {
    double t = 1.0;
    for (INT4 i : mNumericFactors()) {
        const double s = step[mSizeIndex(i)];
        if (s == 0.0)
            continue;
        const double ti =
            std::max((mGetFactorLow(i) - x[mSizeIndex(i)]) / s, (mGetFactorHigh(i) - x[mSizeIndex(i)]) / s);
        if (std::fabs(ti) < kEps)
            continue;
        t = std::min(t, ti);
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Correction towards the acceptable region

bool CmMROptimizer::mMakeAcceptable(CmDoubles& x) {
    CmDoubles y, r, s;
    for (INT4 round = 0; round < 10; ++round) {
        mPredictAll(x, y);
        bool all = true;
        for (INT4 i = 0; i < m_i4Responses && all; ++i)
            all = mIsAcceptable(y[mSizeIndex(i)], i);
        if (all)
            return true;
        mGetShortfalls(y, r);
        mGetCorrection(x, r, s);
        CmDoubles moved = x + s;
        if (mIsInsideRegion(moved)) {
            x = moved;
        } else {
            const double t = mGetStepToBoundary(x, s);
            for (INT4 i : mNumericFactors()) {
                const double v = x[mSizeIndex(i)] + t * s[mSizeIndex(i)];
                if (mIsInsideBounds(v, i))
                    x[mSizeIndex(i)] = v;
            }
        }
    }
    return false;
}

void CmMROptimizer::mGetShortfalls(const CmDoubles& y, CmDoubles& changes) const {
    changes.assign(mSizeIndex(m_i4Responses), 0.0);
    for (INT4 i = 0; i < m_i4Responses; ++i) {
        if (mIsAcceptable(y[mSizeIndex(i)], i))
            continue;
        const double L = m_vdLower[mSizeIndex(i)], U = m_vdUpper[mSizeIndex(i)],
                     T = m_vdTarget[mSizeIndex(i)];
        switch (m_viGoal[mSizeIndex(i)]) {
        case 1:
            changes[mSizeIndex(i)] = (U - 0.1 * (U - T)) - y[mSizeIndex(i)];
            break;
        case 2:
            changes[mSizeIndex(i)] = y[mSizeIndex(i)] > U ? (U - 0.1 * (U - T)) - y[mSizeIndex(i)]
                                                          : (L + 0.1 * (T - L)) - y[mSizeIndex(i)];
            break;
        case 3:
            changes[mSizeIndex(i)] = (L + 0.1 * (T - L)) - y[mSizeIndex(i)];
            break;
        default:
            throw std::range_error("invalid goal");
        }
    }
}

void CmMROptimizer::mGetCorrection(const CmDoubles& x, const CmDoubles& changes, CmDoubles& step) {
    matrix G;
    mGetGradients(x, G);
    matrix P;
    mGetProjection(G, P);
    const matrix Gt = G.transpose();
    const matrix M = Gt * G + P;
    CmIndices rows;
    CmDoubles s(mSizeIndex(G.columns()), 0.0);
    if (mGetIndependentRows(M, rows, true) == M.rows())
        s = static_cast<CmDoubles>(M.inverse() * static_cast<CmDoubles>(Gt * changes));
    step.assign(mSizeIndex(m_i4Factors), 0.0);
    const CmIndices numeric = mNumericFactors();
    for (std::size_t k = 0; k < numeric.size(); ++k)
        step[mSizeIndex(numeric[k])] = s[k];
}

void CmMROptimizer::mGetProjection(const matrix& G, matrix& P) const {
    CmIndices rows;
    const INT4 m = G.columns();
    const matrix identity = diagonal_matrix(m, 1.0);
    if (mGetIndependentRows(G, rows, true) == 0) {
        P = matrix(m, m, 0.0);
        P.mCopyElements(identity);
        return;
    }
    matrix A;
    for (INT4 r : rows)
        A.addRow(G.mGetRow(r));
    const matrix At = A.transpose();
    P = identity - At * (A * At).inverse() * A;
}

namespace {
// The index (among the columns of A) of a column that depends linearly on the others, tested
// from the last column towards the first; -1 when every column is independent. A column whose
// part orthogonal to the columns before it is at most 1e-30, or below 1e-9 of its own length,
// fails.
INT4 dependentColumn(const matrix& A) {
    const INT4 rows = A.rows(), cols = A.columns();
    std::vector<CmDoubles> q;
    CmDoubles norms(mSizeIndex(cols), 0.0), residual(mSizeIndex(cols), 0.0);
    for (INT4 j = 0; j < cols; ++j) {
        CmDoubles v = A.column(j);
        double n0 = 0.0;
        for (double e : v)
            n0 += e * e;
        norms[mSizeIndex(j)] = std::sqrt(n0);
        for (int pass = 0; pass < 2; ++pass)
            for (const CmDoubles& u : q) {
                double dot = 0.0;
                for (INT4 i = 0; i < rows; ++i)
                    dot += u[mSizeIndex(i)] * v[mSizeIndex(i)];
                for (INT4 i = 0; i < rows; ++i)
                    v[mSizeIndex(i)] -= dot * u[mSizeIndex(i)];
            }
        double n1 = 0.0;
        for (double e : v)
            n1 += e * e;
        n1 = std::sqrt(n1);
        residual[mSizeIndex(j)] = n1;
        if (n1 > 1e-30 && n1 > 1e-9 * norms[mSizeIndex(j)]) {
            for (double& e : v)
                e /= n1;
            q.push_back(std::move(v));
        }
    }
    for (INT4 j = cols - 1; j >= 0; --j)
        if (residual[mSizeIndex(j)] <= 1e-30 || residual[mSizeIndex(j)] <= 1e-9 * norms[mSizeIndex(j)])
            return j;
    return -1;
}
} // namespace

INT4 CmMROptimizer::mGetIndependentRows(const matrix& G, CmIndices& rows, bool dropEqual) const {
    rows.resize(mSizeIndex(G.rows()));
    std::iota(rows.begin(), rows.end(), 0);
    if (dropEqual && G.columns() > 1) {
        CmIndices kept;
        for (INT4 r : rows) {
            bool equal = true;
            for (INT4 j = 1; j < G.columns() && equal; ++j)
                equal = std::fabs(G(r, j) - G(r, 0)) <= kEps;
            if (!equal)
                kept.push_back(r);
        }
        rows = kept;
    }
    while (!rows.empty()) {
        matrix A(G.columns(), static_cast<INT4>(rows.size()), 0.0);
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (INT4 j = 0; j < G.columns(); ++j)
                A(j, static_cast<INT4>(k)) = G(rows[k], j);
        const INT4 dependent = dependentColumn(A);
        if (dependent < 0)
            break;
        rows.erase(rows.begin() + dependent);
    }
    return static_cast<INT4>(rows.size());
}

// ---------------------------------------------------------------------------------------------
// Local search

void CmMROptimizer::mPartition(const CmDoubles& x, const CmDoubles& y, CmIndices& b, CmIndices& d,
                               CmIndices& e, CmIndices& f) const {
    const CmIndices numeric = mNumericFactors();
    const INT4 m = static_cast<INT4>(numeric.size());
    CmIndices freeList;
    for (INT4 i : numeric) {
        if (contains(b, i))
            continue;
        if (std::fabs(x[mSizeIndex(i)] - mGetFactorLow(i)) < kEps ||
            std::fabs(x[mSizeIndex(i)] - mGetFactorHigh(i)) < kEps)
            b.push_back(i);
        else
            freeList.push_back(i);
    }
    const auto modelHasFree = [this, &freeList](INT4 r) {
        for (INT4 factor : m_vviModelFactors[mSizeIndex(r)])
            if (contains(freeList, factor))
                return true;
        return false;
    };
    struct Candidate {
        double key;
        INT4 response;
    };
    std::vector<Candidate> candidates;
    for (INT4 r = 0; r < m_i4Responses; ++r) {
        if (contains(f, r) || !mIsImprovable(y[mSizeIndex(r)], r))
            continue;
        const double B = m_vdActiveBound[mSizeIndex(r)];
        if (B == y[mSizeIndex(r)])
            continue;
        const double key =
            std::fabs((y[mSizeIndex(r)] - m_vdTarget[mSizeIndex(r)]) / (B - y[mSizeIndex(r)])) *
            m_vdImportance[mSizeIndex(r)] * m_vdWeight[mSizeIndex(r)];
        candidates.push_back({key, r});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& p, const Candidate& q) { return p.key < q.key; });
    for (const Candidate& c : candidates) {
        if (static_cast<INT4>(b.size() + d.size()) >= m)
            break;
        if (modelHasFree(c.response))
            d.push_back(c.response);
    }
    for (INT4 i : numeric) {
        if (contains(b, i))
            continue;
        bool inSome = false;
        for (INT4 r : d)
            inSome = inSome || contains(m_vviModelFactors[mSizeIndex(r)], i);
        if (!inSome) {
            d.clear();
            break;
        }
    }
    const CmIndices notInB = freeList;
    for (INT4 c : notInB) {
        if (static_cast<INT4>(b.size() + d.size()) >= m)
            break;
        auto it = std::find(freeList.begin(), freeList.end(), c);
        if (it == freeList.end())
            throw std::range_error("factor not found");
        freeList.erase(it);
        bool all = true;
        for (INT4 r : d)
            all = all && modelHasFree(r);
        if (all)
            b.push_back(c);
        else
            freeList.push_back(c);
    }
    e.clear();
    for (INT4 i : numeric)
        if (!contains(b, i))
            e.push_back(i);
    for (INT4 r = 0; r < m_i4Responses; ++r)
        if (!contains(d, r) && !contains(f, r))
            f.push_back(r);
    if (static_cast<INT4>(b.size() + d.size()) != m)
        throw std::domain_error("Subset A does not contain p elements");
    if (static_cast<INT4>(e.size() + f.size()) != m_i4Responses)
        throw std::domain_error("Subset B does not contain n elements");
}

double CmMROptimizer::mGetInitialStep(const CmDoubles& u, const CmDoubles& y, const CmIndices& list) const {
    bool any = false;
    double best = 0.0;
    for (std::size_t j = 0; j < list.size() && j < u.size(); ++j) {
        const INT4 i = list[j];
        if (mIsNearTarget(y[mSizeIndex(i)], i))
            continue;
        const double toTarget = m_vdTarget[mSizeIndex(i)] - y[mSizeIndex(i)];
        const double toBound = m_vdActiveBound[mSizeIndex(i)] - y[mSizeIndex(i)];
        const double w = u[j] > 0.0 ? std::max(toTarget, toBound) : std::min(toTarget, toBound);
        const double ratio = u[j] == 0.0 ? 0.0 : w / u[j];
        best = any ? std::min(best, ratio) : ratio;
        any = true;
    }
    if (!any)
        return -1.0;
    return std::min(best, 1.0);
}

double CmMROptimizer::mGetOverstepRatio(const CmDoubles& xe, const CmDoubles& dxe, const CmIndices& e) const {
    bool any = false;
    double largest = 0.0, smallest = 0.0;
    for (std::size_t k = 0; k < e.size(); ++k) {
        const INT4 i = e[k];
        const double next = xe[k] + dxe[k];
        if (mIsInsideBounds(next, i))
            continue;
        const double V = next < mGetFactorLow(i) ? mGetFactorLow(i) : mGetFactorHigh(i);
        const double r = V == xe[k] ? 1.0 : dxe[k] / (V - xe[k]);
        largest = any ? std::max(largest, r) : r;
        smallest = any ? std::min(smallest, r) : r;
        any = true;
    }
    return any ? (largest + smallest) / 2.0 : 1.0;
}

double CmMROptimizer::mGetShrinkRatio(const CmDoubles& before, const CmDoubles& after,
                                      const CmIndices& f) const {
    bool any = false;
    double largest = 1.0;
    for (std::size_t k = 0; k < f.size(); ++k) {
        const INT4 i = f[k];
        const double T = m_vdTarget[mSizeIndex(i)];
        double S = 0.0;
        switch (m_viGoal[mSizeIndex(i)]) {
        case 1:
            S = m_vdUpper[mSizeIndex(i)];
            break;
        case 2:
            S = after[k] >= T ? m_vdUpper[mSizeIndex(i)] : m_vdLower[mSizeIndex(i)];
            break;
        case 3:
            S = m_vdLower[mSizeIndex(i)];
            break;
        default:
            throw std::range_error("invalid goal");
        }
        const double lo = std::min(S, T), hi = std::max(S, T);
        const double R = after[k] < lo ? lo : hi;
        const double num = after[k] - before[k], den = R - before[k];
        const double r = (num == 0.0 || den == 0.0) ? 1.0 : num / den;
        largest = any ? std::max(largest, r) : r;
        any = true;
    }
    return largest;
}

namespace {
// Rows `rows` (responses) and the columns of the listed factors (by their numeric positions).
matrix block(const matrix& G, const CmIndices& rows, const CmIndices& factors, const CmIndices& numeric) {
    matrix out(static_cast<INT4>(rows.size()), static_cast<INT4>(factors.size()), 0.0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < factors.size(); ++c) {
            const INT4 position =
                static_cast<INT4>(std::find(numeric.begin(), numeric.end(), factors[c]) - numeric.begin());
            out(static_cast<INT4>(r), static_cast<INT4>(c)) = G(rows[r], position);
        }
    return out;
}

CmDoubles asVector(const matrix& m) {
    if (m.columns() == 1)
        return static_cast<CmDoubles>(m);
    return m.mGetRow(0);
}
} // namespace

void CmMROptimizer::mLocalSearch(CmDoubles& x) {
    const CmIndices numeric = mNumericFactors();
    double localBest = mCompositeAt(x);
    CmDoubles best = x;
    INT4 iterations = 0, total = 0;
    double dPrev = 0.0;
    // Log-gradient of a listed response: importance * weight / (y - B), 0 when not improvable.
    const auto logGradients = [this](const CmIndices& list, const CmDoubles& y) {
        CmDoubles out(list.size(), 0.0);
        for (std::size_t k = 0; k < list.size(); ++k) {
            const INT4 r = list[k];
            const double B = m_vdActiveBound[mSizeIndex(r)];
            if (mIsImprovable(y[mSizeIndex(r)], r) && y[mSizeIndex(r)] != B)
                out[k] = m_vdImportance[mSizeIndex(r)] * m_vdWeight[mSizeIndex(r)] / (y[mSizeIndex(r)] - B);
        }
        return out;
    };
    const auto merge = [&x, this](const CmIndices& b, const CmDoubles& xb, const CmIndices& e,
                                  const CmDoubles& xe) {
        CmDoubles out = x;
        if (static_cast<INT4>(b.size() + e.size()) != mGetFactorCount(0))
            throw std::range_error("incorrect numeric factor count");
        for (std::size_t k = 0; k < b.size(); ++k)
            out[mSizeIndex(b[k])] = xb[k];
        for (std::size_t k = 0; k < e.size(); ++k)
            out[mSizeIndex(e[k])] = xe[k];
        return out;
    };
    const auto consider = [&](const CmDoubles& point) {
        const double D = mCompositeAt(point);
        if (D > localBest) {
            localBest = D;
            best = point;
        }
    };
    do {
        CmDoubles y;
        mPredictAll(x, y);
        mSetActiveBounds(y);
        matrix G;
        mGetGradients(x, G);
        CmIndices b, d, e, f;
        for (INT4 j = 0; j < G.columns(); ++j) {
            bool small = false;
            for (INT4 i = 0; i < G.rows() && !small; ++i)
                small = std::fabs(G(i, j)) < kEps;
            if (small)
                b.push_back(numeric[mSizeIndex(j)]);
        }
        CmIndices kept;
        if (mGetIndependentRows(G, kept, true) < m_i4Responses)
            for (INT4 r = 0; r < m_i4Responses; ++r)
                if (!contains(kept, r))
                    f.push_back(r);
        mPartition(x, y, b, d, e, f);
        CmDoubles xb = gather(x, b), xe = gather(x, e), yd = gather(y, d), yf = gather(y, f);
        const matrix Gdb = block(G, d, b, numeric), Gde = block(G, d, e, numeric);
        const matrix Gfe = block(G, f, e, numeric), Gfb = block(G, f, b, numeric);
        const CmDoubles mLog = logGradients(d, y), oLog = logGradients(f, y);
        const bool hasD = !d.empty(), hasF = !f.empty();
        matrix GdeInv;
        if (hasD)
            GdeInv = Gde.inverse();
        CmDoubles u;
        if (hasD && hasF)
            u = mLog + asVector((rowMatrix(oLog) * Gfe * GdeInv).transpose());
        else if (hasD)
            u = mLog;
        else
            u = static_cast<CmDoubles>(Gfb * static_cast<CmDoubles>(Gfb.transpose() * oLog));
        const CmIndices& list = hasD ? d : f;
        double Q = mGetInitialStep(u, y, list);
        CmDoubles v = hasD ? yd : yf;
        INT4 boxRetries = 0, responseRetries = 0;
        while (true) {
            if (std::fabs(Q) < kEps)
                break;
            CmDoubles c(list.size(), 0.0);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const INT4 r = list[i];
                c[i] = mIsNearTarget(y[mSizeIndex(r)], r) ? 0.0 : Q * u[i];
                const double next = v[i] + c[i];
                v[i] = mIsImprovable(next, r) ? next : m_vdActiveBound[mSizeIndex(r)];
            }
            CmDoubles dxb(b.size(), 0.0);
            if (!b.empty()) {
                if (hasD && hasF)
                    dxb = Q * static_cast<CmDoubles>((Gfb - Gfe * GdeInv * Gdb).transpose() * oLog);
                else if (!hasD)
                    dxb = Q * static_cast<CmDoubles>(Gfb.transpose() * oLog);
                for (std::size_t k = 0; k < b.size(); ++k)
                    if (mIsInsideBounds(xb[k] + dxb[k], b[k]))
                        xb[k] += dxb[k];
            }
            bool endInner = false;
            if (!e.empty()) {
                CmDoubles rhs = c;
                if (!b.empty())
                    rhs = c - static_cast<CmDoubles>(Gdb * dxb);
                const CmDoubles dxe = static_cast<CmDoubles>(GdeInv * rhs);
                bool inside = true;
                for (std::size_t k = 0; k < e.size() && inside; ++k)
                    inside = mIsInsideBounds(xe[k] + dxe[k], e[k]);
                if (inside) {
                    xe = xe + dxe;
                    INT4 corrections = 0;
                    while (true) {
                        const CmDoubles point = merge(b, xb, e, xe);
                        CmDoubles J;
                        mPredictSubset(point, d, J);
                        bool improvable = true;
                        for (std::size_t i = 0; i < d.size() && improvable; ++i)
                            improvable = mIsImprovable(J[i], d[i]);
                        if (!improvable) {
                            endInner = true;
                            break;
                        }
                        x = point;
                        consider(x);
                        bool reached = true;
                        for (std::size_t i = 0; i < d.size() && reached; ++i) {
                            const INT4 r = d[i];
                            const double band =
                                std::fabs(m_vdActiveBound[mSizeIndex(r)] - m_vdTarget[mSizeIndex(r)]) *
                                (1.0 - std::pow(0.98, 1.0 / (m_vdImportance[mSizeIndex(r)] *
                                                             m_vdWeight[mSizeIndex(r)])));
                            reached = std::fabs(J[i] - v[i]) < band;
                        }
                        if (reached)
                            break;
                        if (corrections == 10) {
                            endInner = true;
                            break;
                        }
                        xe = xe + static_cast<CmDoubles>(GdeInv * (v - J));
                        ++corrections;
                        bool stays = true;
                        for (std::size_t k = 0; k < e.size() && stays; ++k)
                            stays = mIsInsideBounds(xe[k], e[k]);
                        if (!stays) {
                            endInner = true;
                            break;
                        }
                    }
                    if (endInner)
                        break;
                } else {
                    if (boxRetries == 10)
                        break;
                    const double ratio = mGetOverstepRatio(xe, dxe, e);
                    ++boxRetries;
                    if (ratio == 1.0)
                        break;
                    Q /= ratio;
                    continue;
                }
            } else {
                x = merge(b, xb, e, xe);
                consider(x);
            }
            if (!hasF)
                break;
            CmDoubles after;
            mPredictSubset(x, f, after);
            bool acceptable = true;
            for (std::size_t i = 0; i < f.size() && acceptable; ++i)
                acceptable = mIsAcceptable(after[i], f[i]);
            if (acceptable || responseRetries == 10)
                break;
            const double ratio = mGetShrinkRatio(hasD ? yf : v, after, f);
            ++responseRetries;
            if (ratio == 1.0)
                break;
            Q /= ratio;
        }
        ++iterations;
        ++total;
        const double D = mCompositeAt(x);
        if (D > dPrev && dPrev > 0.0 && (D - dPrev) / dPrev > m_dDelta)
            --iterations;
        dPrev = D;
    } while (iterations < 10 && total < kMaxTotalIterations);
    x = best;
}

// ---------------------------------------------------------------------------------------------
// Refinement

double CmMROptimizer::mPolishObjective(const CmDoubles& x) const {
    const double D = mCompositeAt(x);
    if (!(D > 0.0))
        return -HUGE_VAL;
    return m_bArithmetic ? D : std::log(D);
}

CmDoubles CmMROptimizer::mPolishResponseWeights(const CmDoubles& y) const {
    CmDoubles d;
    mGetDesirabilities(y, d);
    CmDoubles weights(mSizeIndex(m_i4Responses), 0.0);
    for (INT4 i = 0; i < m_i4Responses; ++i) {
        const double T = m_vdTarget[mSizeIndex(i)];
        double B = 0.0;
        switch (m_viGoal[mSizeIndex(i)]) {
        case 1:
            B = m_vdUpper[mSizeIndex(i)];
            break;
        case 2:
            B = y[mSizeIndex(i)] >= T ? m_vdUpper[mSizeIndex(i)] : m_vdLower[mSizeIndex(i)];
            break;
        default:
            B = m_vdLower[mSizeIndex(i)];
            break;
        }
        if (d[mSizeIndex(i)] <= 0.0 || d[mSizeIndex(i)] >= 1.0 || y[mSizeIndex(i)] == B)
            continue;
        double w = m_vdImportance[mSizeIndex(i)] * m_vdWeight[mSizeIndex(i)] / (y[mSizeIndex(i)] - B) /
                   m_dImportanceSum;
        if (m_bArithmetic)
            w *= d[mSizeIndex(i)];
        weights[mSizeIndex(i)] = w;
    }
    return weights;
}

CmDoubles CmMROptimizer::mPolishGradient(const CmDoubles& x) const {
    CmDoubles y;
    mPredictAll(x, y);
    const CmDoubles weights = mPolishResponseWeights(y);
    CmDoubles g(x.size(), 0.0);
    for (INT4 j = 0; j < static_cast<INT4>(x.size()) && j < m_i4Factors; ++j) {
        if (mGetFactorType(j) != CmFactorLevels::NUMERIC)
            continue;
        for (INT4 i = 0; i < m_i4Responses; ++i)
            if (weights[mSizeIndex(i)] != 0.0)
                g[mSizeIndex(j)] += weights[mSizeIndex(i)] * mGetDerivative(i, j, x);
    }
    return g;
}

void CmMROptimizer::mNewtonRefine(CmDoubles& x) {
    if (!mHasContinuousFactors())
        return;
    const CmIndices numeric = mNumericFactors();
    double value = mPolishObjective(x);
    if (!std::isfinite(value) || numeric.empty())
        return;
    const auto project = [this](CmDoubles& p, INT4 i) {
        p[mSizeIndex(i)] = std::clamp(p[mSizeIndex(i)], mGetFactorLow(i), mGetFactorHigh(i));
    };
    for (INT4 iteration = 0; iteration < 100; ++iteration) {
        const CmDoubles g = mPolishGradient(x);
        // Free factors: those not held at a bound by a gradient that points outwards.
        CmIndices free;
        for (INT4 i : numeric) {
            const double span = mGetFactorHigh(i) - mGetFactorLow(i);
            const bool atLow = x[mSizeIndex(i)] <= mGetFactorLow(i) + 1e-12 * span && g[mSizeIndex(i)] < 0.0;
            const bool atHigh =
                x[mSizeIndex(i)] >= mGetFactorHigh(i) - 1e-12 * span && g[mSizeIndex(i)] > 0.0;
            if (!atLow && !atHigh && span > 0.0)
                free.push_back(i);
        }
        if (free.empty())
            break;
        const INT4 m = static_cast<INT4>(free.size());
        // Newton direction from a central-difference Hessian of the gradient; the gradient
        // itself where the Hessian is not negative definite.
        matrix H(m, m, 0.0);
        for (INT4 c = 0; c < m; ++c) {
            const INT4 i = free[mSizeIndex(c)];
            const double h = 1e-5 * (mGetFactorHigh(i) - mGetFactorLow(i));
            CmDoubles up = x, down = x;
            up[mSizeIndex(i)] += h;
            down[mSizeIndex(i)] -= h;
            const CmDoubles gu = mPolishGradient(up), gd = mPolishGradient(down);
            for (INT4 r = 0; r < m; ++r)
                H(r, c) =
                    (gu[mSizeIndex(free[mSizeIndex(r)])] - gd[mSizeIndex(free[mSizeIndex(r)])]) / (2.0 * h);
        }
        CmDoubles gf(mSizeIndex(m)), step(mSizeIndex(m));
        for (INT4 r = 0; r < m; ++r)
            gf[mSizeIndex(r)] = g[mSizeIndex(free[mSizeIndex(r)])];
        bool newton = true;
        for (INT4 r = 0; r < m && newton; ++r)
            for (INT4 c = r + 1; c < m; ++c)
                H(r, c) = H(c, r) = (H(r, c) + H(c, r)) / 2.0;
        // Cholesky of -H tells whether the Newton step goes uphill.
        matrix Lc(m, m, 0.0);
        for (INT4 j = 0; j < m && newton; ++j) {
            double s = -H(j, j);
            for (INT4 k = 0; k < j; ++k)
                s -= Lc(j, k) * Lc(j, k);
            if (!(s > 0.0)) {
                newton = false;
                break;
            }
            Lc(j, j) = std::sqrt(s);
            for (INT4 r = j + 1; r < m; ++r) {
                double t = -H(r, j);
                for (INT4 k = 0; k < j; ++k)
                    t -= Lc(r, k) * Lc(j, k);
                Lc(r, j) = t / Lc(j, j);
            }
        }
        if (newton) {
            CmDoubles z(mSizeIndex(m));
            for (INT4 r = 0; r < m; ++r) {
                double t = gf[mSizeIndex(r)];
                for (INT4 k = 0; k < r; ++k)
                    t -= Lc(r, k) * z[mSizeIndex(k)];
                z[mSizeIndex(r)] = t / Lc(r, r);
            }
            for (INT4 r = m - 1; r >= 0; --r) {
                double t = z[mSizeIndex(r)];
                for (INT4 k = r + 1; k < m; ++k)
                    t -= Lc(k, r) * step[mSizeIndex(k)];
                step[mSizeIndex(r)] = t / Lc(r, r);
            }
        } else {
            double norm = 0.0, span = 0.0;
            for (INT4 r = 0; r < m; ++r) {
                norm += gf[mSizeIndex(r)] * gf[mSizeIndex(r)];
                span =
                    std::max(span, mGetFactorHigh(free[mSizeIndex(r)]) - mGetFactorLow(free[mSizeIndex(r)]));
            }
            norm = std::sqrt(norm);
            if (norm == 0.0)
                break;
            for (INT4 r = 0; r < m; ++r)
                step[mSizeIndex(r)] = gf[mSizeIndex(r)] / norm * span * 0.25;
        }
        bool moved = false;
        double t = 1.0;
        for (INT4 halving = 0; halving < 50; ++halving, t /= 2.0) {
            CmDoubles trial = x;
            for (INT4 r = 0; r < m; ++r) {
                trial[mSizeIndex(free[mSizeIndex(r)])] += t * step[mSizeIndex(r)];
                project(trial, free[mSizeIndex(r)]);
            }
            const double next = mPolishObjective(trial);
            if (next > value) {
                double change = 0.0;
                for (INT4 i : numeric)
                    change = std::max(change, std::fabs(trial[mSizeIndex(i)] - x[mSizeIndex(i)]) /
                                                  std::max(1e-300, mGetFactorHigh(i) - mGetFactorLow(i)));
                x = trial;
                value = next;
                moved = change > 1e-14;
                break;
            }
        }
        if (!moved)
            break;
    }
}

void CmMROptimizer::mPolish(CmDoubles& x) {
    if (!mHasContinuousFactors())
        return;
    mNewtonRefine(x);
}

void CmMROptimizer::mSimplexRefine(CmDoubles& x) {
    const CmIndices numeric = mNumericFactors();
    const INT4 m = static_cast<INT4>(numeric.size());
    if (m == 0 || !std::isfinite(mPolishObjective(x)))
        return;
    // Over the numeric factors' values.
    const CmDoubles base = x;
    // Values beyond the box are taken back to its faces.
    const auto settingOf = [this, &base, &numeric](const CmDoubles& t) {
        CmDoubles p = base;
        for (std::size_t k = 0; k < numeric.size(); ++k)
            p[mSizeIndex(numeric[k])] =
                std::clamp(t[k], mGetFactorLow(numeric[k]), mGetFactorHigh(numeric[k]));
        return p;
    };
    const auto objective = [this, &settingOf](const CmDoubles& t) { return mPolishObjective(settingOf(t)); };
    CmDoubles t(mSizeIndex(m)), scales(mSizeIndex(m));
    for (INT4 k = 0; k < m; ++k) {
        t[mSizeIndex(k)] = x[mSizeIndex(numeric[mSizeIndex(k)])];
        scales[mSizeIndex(k)] =
            std::max(1e-300, mGetFactorHigh(numeric[mSizeIndex(k)]) - mGetFactorLow(numeric[mSizeIndex(k)]));
    }
    for (double size : {0.05, 0.005}) {
        CmDoubles trial = t;
        if (mSimplexMaximize(objective, trial, scales, size, 100 * m) > objective(t))
            t = trial;
    }
    x = settingOf(t);
}

// ---------------------------------------------------------------------------------------------
// Starting points

INT4 CmMROptimizer::mGetStartPointCount(INT4 textCorners) const {
    if (m_bStart)
        return textCorners;
    // Every corner of the box up to 16 factors; beyond that the first 2^16 corners (the low bits
    // cover the first 16 factors' levels), so that a model with many factors still ends.
    const INT4 m = mGetFactorCount(2);
    const INT4 corners = 1 << std::min<INT4>(m, kMaxCornerBits);
    if (mGetFactorCount(1) == m && m <= kMaxCornerBits)
        return corners;
    return corners + textCorners;
}

CmDoubles CmMROptimizer::mGetStartPoint(INT4 index, INT4 textCorners) const {
    CmDoubles point;
    if (index < 0)
        return point;
    const INT4 m = mGetFactorCount(2);
    point.resize(mSizeIndex(m));
    const bool hasText = mGetFactorCount(1) > 0;
    if (index < textCorners) {
        if (m_bStart && !hasText)
            return m_vdStart;
        INT4 counter = 0;
        for (INT4 i = 0; i < m; ++i) {
            if (mGetFactorType(i) != CmFactorLevels::NUMERIC) {
                point[mSizeIndex(i)] = textCorners > 1 && ((index >> counter) & 1) ? 1.0 : -1.0;
                ++counter;
            } else {
                point[mSizeIndex(i)] = m_bStart && mSizeIndex(i) < m_vdStart.size()
                                           ? m_vdStart[mSizeIndex(i)]
                                           : (mGetFactorLow(i) + mGetFactorHigh(i)) / 2.0;
            }
        }
        if (textCorners == 1)
            for (INT4 i = 0; i < m; ++i)
                if (mGetFactorType(i) == CmFactorLevels::NUMERIC && !m_bStart)
                    point[mSizeIndex(i)] = (mGetFactorLow(i) + mGetFactorHigh(i)) / 2.0;
        return point;
    }
    for (INT4 i = 0; i < m; ++i) {
        const bool high = i < 31 && ((index >> i) & 1);
        if (mGetFactorType(i) != CmFactorLevels::NUMERIC)
            point[mSizeIndex(i)] = high ? 1.0 : -1.0;
        else
            point[mSizeIndex(i)] = high ? mGetFactorHigh(i) : mGetFactorLow(i);
    }
    return point;
}

// ---------------------------------------------------------------------------------------------
// The run

double CmMROptimizer::mSearch(bool print) {
    const CmStartPoints points(*this);
    std::vector<CmDoubles> starts;
    for (CmStartPointIterator it = points.mBegin(); it != points.mEnd(); ++it)
        starts.push_back(it.mPoint());
    for (const CmDoubles& extra : mGetExtraStartPoints())
        starts.push_back(extra);
    return mSearchFrom(starts, print);
}

double CmMROptimizer::mSearchFrom(const std::vector<CmDoubles>& starts, bool print) {
    double bestComposite = 0.0;
    if (!starts.empty())
        m_vdOptimum = starts.front();
    struct Local {
        double composite;
        CmDoubles point;
    };
    std::vector<Local> locals;
    for (const CmDoubles& start : starts) {
        CmDoubles point = start;
        if (!mMakeAcceptable(point))
            continue;
        // A singular system inside the reduced-gradient search ends the whole run: mOptimize
        // reports it after "Exception error - ".
        mLocalSearch(point);
        mPolish(point);
        CmDoubles y, d;
        mPredictAll(point, y);
        mGetDesirabilities(y, d);
        const double D = mGetComposite(d);
        if (D > bestComposite) {
            bestComposite = D;
            m_vdOptimum = point;
        }
        if (D > 0.0)
            locals.push_back({D, point});
        if (print && m_bLocals) {
            mPrintSetting(point, "Local Solution");
            mPrintResponses(y, d);
            mPrintComposite(D);
        }
    }
    // The best local solutions climb further along the ridges where responses sit at their
    // targets, which the smooth steps cannot follow.
    std::stable_sort(locals.begin(), locals.end(),
                     [](const Local& a, const Local& b) { return a.composite > b.composite; });
    INT4 refined = 0;
    for (std::size_t k = 0; k < locals.size() && refined < 3; ++k) {
        bool repeated = false;
        for (std::size_t j = 0; j < k && !repeated; ++j) {
            double distance = 0.0;
            for (std::size_t i = 0; i < locals[k].point.size(); ++i)
                distance = std::max(distance, std::fabs(locals[k].point[i] - locals[j].point[i]));
            repeated = distance < 1e-6;
        }
        if (repeated)
            continue;
        ++refined;
        CmDoubles point = locals[k].point;
        mRidgeRefine(point);
        const double D = mCompositeAt(point);
        if (D > bestComposite) {
            bestComposite = D;
            m_vdOptimum = point;
        }
    }
    if (bestComposite <= 0.0 && !starts.empty())
        m_vdOptimum = starts.front();
    return bestComposite;
}

void CmMROptimizer::mRidgeRefine(CmDoubles& x) {
    if (!mHasContinuousFactors())
        return;
    mSimplexRefine(x);
    mNewtonRefine(x);
}

bool CmMROptimizer::mOptimize() {
    mStartOptimizerOutput();
    mPrintParameters();
    try {
        mInitialize();
        mPrintRegion();
        if (m_bStart)
            mPrintSetting(m_vdStart, "Starting Point");
        if (m_bDStore)
            mStoreDesirability();
        const double best = mSearch(true);
        if (best > 0.0) {
            CmDoubles y, d;
            mPredictAll(m_vdOptimum, y);
            mGetDesirabilities(y, d);
            mPrintSetting(m_vdOptimum, "Global Solution");
            mPrintResponses(y, d);
            mPrintComposite(best);
        } else {
            mPutOptimizerLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_NO_OPTIMAL_SOLUTION_FOUND));
            mPutOptimizerLine("");
        }
    } catch (const std::exception& error) {
        mPutOptimizerLine(std::string("Exception error - ") + error.what());
    }
    mEndOptimizerOutput(m_i4Responses);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Output

std::string CmMROptimizer::mColumnLabel(const CmVariable* column, INT4 width) {
    if (column == nullptr)
        return std::string(static_cast<std::size_t>(width), ' ');
    CmString name;
    column->mFormatName(width, name, 0, FMT_LEFT);
    std::string text = name.str();
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

std::string CmMROptimizer::mFactorLabel(INT4 i) const {
    if (m_bDirect || mSizeIndex(i) >= m_viFactorColumns.size()) {
        std::string text = "C" + std::to_string(i + 1);
        text.resize(12, ' ');
        return text;
    }
    return mColumnLabel(mGetWorksheetColumn(m_viFactorColumns[mSizeIndex(i)]), 12);
}

std::string CmMROptimizer::mResponseLabel(INT4 i) const {
    if (mSizeIndex(i) >= m_vpResponses.size()) {
        std::string text = "Y" + std::to_string(i + 1);
        text.resize(12, ' ');
        return text;
    }
    return mColumnLabel(m_vpResponses[mSizeIndex(i)], 12);
}

void CmMROptimizer::mPrintParameters() {
    mPutOptimizerLine("Parameters");
    mPutOptimizerLine("");
    mSetPutBufferPointer(13);
    for (const char* heading : {"Goal", "Lower", "Target", "Upper", "Weight", "Import"})
        mPutOptimizerRight(heading, 11);
    mPutLine();
    const INT4 n = m_i4Responses;
    const auto column = [n](const CmDoubles& values) {
        CmDoubles v(values.begin(), values.begin() + std::min<std::size_t>(values.size(), mSizeIndex(n)));
        return mOptimizerDecimals(v);
    };
    const INT4 dl = column(m_vdLower), dt = column(m_vdTarget), du = column(m_vdUpper),
               dw = column(m_vdWeight), di = column(m_vdImportance);
    for (INT4 i = 0; i < n; ++i) {
        const INT4 g = mSizeIndex(i) < m_viGoal.size() ? m_viGoal[mSizeIndex(i)] : 0;
        const char* word = g == 1 ? "Minimum" : g == 2 ? "Target" : g == 3 ? "Maximum" : nullptr;
        if (word == nullptr) {
            mLineClear();
            throw std::range_error("invalid goal");
        }
        mPutTextString(mResponseLabel(i).c_str());
        mPutOptimizerRight(word, 11);
        mFPutData(m_vdLower[mSizeIndex(i)], 11, dl);
        mFPutData(m_vdTarget[mSizeIndex(i)], 11, dt);
        mFPutData(m_vdUpper[mSizeIndex(i)], 11, du);
        mFPutData(m_vdWeight[mSizeIndex(i)], 11, dw);
        mFPutData(m_vdImportance[mSizeIndex(i)], 11, di);
        mPutLine();
    }
    mPutOptimizerLine("");
}

void CmMROptimizer::mPrintSetting(const CmDoubles& x, const char* title) {
    CmDoubles values = x;
    const bool start = std::string(title) == "Starting Point";
    if (!start && mHasCodedUnits())
        for (INT4 i = 0; i < static_cast<INT4>(values.size()) && i < m_i4Factors; ++i)
            if (mGetFactorType(i) == CmFactorLevels::NUMERIC)
                mConvertUnits(i, values[mSizeIndex(i)], false);
    // Rounding noise around 0 (a blend at a component's zero bound) prints as 0, not as -0.
    for (double& v : values)
        if (std::fabs(v) < 1e-12)
            v = 0.0;
    const INT4 decimals = mOptimizerDecimals(values);
    mPutOptimizerLine(title);
    mPutOptimizerLine("");
    for (INT4 i = 0; i < m_i4Factors && mSizeIndex(i) < values.size(); ++i) {
        mPutTextString(mFactorLabel(i).c_str());
        mPutTextString(" = ");
        mFPutData(values[mSizeIndex(i)], 8, decimals);
        if (mGetFactorType(i) != CmFactorLevels::NUMERIC) {
            const CmFactorLevels& level = mGetFactorLevel(i);
            const bool low = static_cast<INT4>(values[mSizeIndex(i)]) == -1;
            mPutTextString((" (" + (low ? level.mGetLowLabel() : level.mGetHighLabel()).str() + ")").c_str());
        }
        mPutLine();
    }
    mPutOptimizerLine("");
}

void CmMROptimizer::mPrintResponses(const CmDoubles& predictions, const CmDoubles& desirabilities) {
    mPutOptimizerLine("Predicted Responses");
    mPutOptimizerLine("");
    const INT4 dp = mOptimizerDecimals(predictions), dd = mOptimizerDecimals(desirabilities);
    const char separator[2] = {mGetOutputListSeparator(), '\0'};
    for (INT4 i = 0; i < m_i4Responses; ++i) {
        mPutTextString(mResponseLabel(i).c_str());
        mPutTextString(" = ");
        mFPutData(predictions[mSizeIndex(i)], 8, dp);
        mPutTextString(separator);
        mPutTextString(" desirability = ");
        mFPutData(desirabilities[mSizeIndex(i)], 8, dd);
        mPutLine();
    }
    mPutOptimizerLine("");
}

void CmMROptimizer::mPrintComposite(double composite) {
    INT4 integerDigits = 1, decimals = 0;
    mFormatNumber(composite, 6, &integerDigits, &decimals);
    mPutTextString("Composite Desirability = ");
    mFPutData(composite, 8, std::min<INT4>(decimals, 5));
    mPutLine();
    mPutOptimizerLine("");
}

void CmMROptimizer::mStoreDesirability() {
    if (m_pDStoreColumn == nullptr || m_vpResponses.empty() || m_vpResponses.front() == nullptr)
        return;
    const INT4 rows = m_vpResponses.front()->cmVarData.mGetRowCt();
    std::vector<const CmVariable*> factorColumns;
    for (INT4 column : m_viFactorColumns)
        factorColumns.push_back(mGetWorksheetColumn(column));
    CmDoubles values(mSizeIndex(rows), kMissingValue);
    for (INT4 r = 1; r <= rows; ++r) {
        CmDoubles x(mSizeIndex(m_i4Factors), 0.0);
        bool missing = false;
        for (INT4 i = 0; i < m_i4Factors && !missing; ++i) {
            const CmVariable* column = factorColumns[mSizeIndex(i)];
            if (column == nullptr || r > column->cmVarData.mGetRowCt()) {
                missing = true;
            } else if (column->cmVarData.mHasText()) {
                CmString text;
                column->cmVarData.mGetTextString(r, 1, text);
                const CmFactorLevels& level = mGetFactorLevel(i);
                if (text.str() == level.mGetLowLabel().str())
                    x[mSizeIndex(i)] = -1.0;
                else if (text.str() == level.mGetHighLabel().str())
                    x[mSizeIndex(i)] = 1.0;
                else
                    missing = true;
            } else {
                const double v = column->cmVarData.mGetNumeric(r, 1);
                if (v == kMissingValue) {
                    missing = true;
                } else {
                    x[mSizeIndex(i)] = v;
                    if (mHasCodedUnits())
                        mConvertUnits(i, x[mSizeIndex(i)], true);
                }
            }
        }
        if (!missing)
            values[mSizeIndex(r - 1)] = mCompositeAt(x);
    }
    m_pDStoreColumn->mClearData(false);
    m_pDStoreColumn->cmVarData.mSetNumericVector(rows, 1, values, true);
}
