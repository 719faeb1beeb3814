#include "doe/optimizer/fact_mr_optimizer.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/size_index.h"
#include "command/cdl/cdl_command.h"
#include "doe/optimizer/model_cells.h"
#include "doe/optimizer/model_lists.h"
#include "doe/optimizer/optimizer_output.h"
#include "doe/optimizer/start_points.h"
#include "session/output_functions.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr double kFactorialEps = 1e-12;

} // namespace

CmFactMROptimizer::CmFactMROptimizer() {
    m_dDelta = 0.01;
}

void CmFactMROptimizer::mReadCommand(CDLKSXCommand& command) {
    CDLKSXCommand* factorials = nullptr;
    for (const auto& object : command.mGetSubcommands())
        if (object->mGetName().str() == "FACTORIALS")
            factorials = dynamic_cast<CDLKSXCommand*>(object.get());
    CDLKSXCommand* flevels = nullptr;
    CDLKSXCommand* covariates = nullptr;
    if (factorials != nullptr) {
        for (const CDLCommandArg& arg : factorials->m_vInputArgs)
            m_vpModels.push_back(arg.m_pcmWorksheetVar);
        for (const auto& object : factorials->mGetSubcommands()) {
            auto* sub = dynamic_cast<CDLKSXCommand*>(object.get());
            if (sub == nullptr)
                continue;
            const std::string& name = sub->mGetName().str();
            if (name == "FLEVELS")
                flevels = sub;
            else if (name == "COVARIATES")
                covariates = sub;
            else if (name == "INUNIT" && !sub->m_vInputArgs.empty())
                m_bCodedUnits = sub->mGetInputArgInt(0) == 0;
        }
    }
    const CmIndices& factors = mGetFactorColumnList();
    for (INT4 i = 0; i < static_cast<INT4>(factors.size()); ++i) {
        const auto argument = [flevels](INT4 k) -> const CmVariable* {
            return flevels && k < static_cast<INT4>(flevels->m_vInputArgs.size())
                       ? flevels->m_vInputArgs[mSizeIndex(k)].m_pcmWorksheetVar
                       : nullptr;
        };
        const CmVariable* low = argument(2 * i);
        const CmVariable* high = argument(2 * i + 1);
        if (low != nullptr && low->cmVarData.mHasText()) {
            CmString lowText, highText;
            low->cmVarData.mGetTextString(1, 1, lowText);
            if (high)
                high->cmVarData.mGetTextString(1, 1, highText);
            m_vcmFactorLevels.emplace_back(CmFactorLevels::TEXT, -1.0, 1.0, lowText, highText);
            ++m_i4TextFactors;
        } else {
            m_vcmFactorLevels.emplace_back(CmFactorLevels::NUMERIC, mModelCell(low, 1), mModelCell(high, 1));
        }
    }
    m_viCovariateColumns = mGetCovariateColumnList();
    m_i4Covariates = static_cast<INT4>(m_viCovariateColumns.size());
    if (covariates != nullptr && !covariates->m_vInputArgs.empty() &&
        covariates->m_vInputArgs.front().mGetKind() == CDL_ARG_COLUMN) {
        const CmVariable* column = covariates->m_vInputArgs.front().m_pcmWorksheetVar;
        for (INT4 r = 1; column && r <= column->cmVarData.mGetRowCt(); ++r)
            m_vdCovariateValues.push_back(mModelCell(column, r));
    } else if (covariates != nullptr) {
        for (INT4 k = 0; k < static_cast<INT4>(covariates->m_vInputArgs.size()); ++k)
            m_vdCovariateValues.push_back(covariates->mGetInputArgValue(k));
    } else {
        for (INT4 column : m_viCovariateColumns) {
            double mean = kMissingValue, sd = 0.0;
            if (const CmVariable* v = mGetWorksheetColumn(column))
                v->cmVarData.mGetMeanStdDev(1, mean, sd, true);
            m_vdCovariateValues.push_back(mean);
        }
    }
    for (INT4 column : m_viCovariateColumns)
        m_vsCovariateNames.push_back(mColumnLabel(mGetWorksheetColumn(column), 8));
    for (const CmVariable* model : m_vpModels) {
        m_i4MaxOrder = std::max(m_i4MaxOrder, mModelCellWhole(model, 2));
        const INT4 cp = std::max(mModelCellWhole(model, 3), 1);
        if (mModelCell(model, cp + 6) > 0.0 && mModelCell(model, cp + 6) != kMissingValue)
            m_bCenterPoint = true;
    }
    CmMROptimizer::mReadCommand(command);
}

void CmFactMROptimizer::mSetFactorialProblem(const Goals& goals, const std::vector<CmFactorLevels>& factors,
                                             INT4 order, bool centrePoint, const CmDoubles& covariates,
                                             const std::vector<CmDoubles>& coefficients) {
    m_i4MaxOrder = order;
    m_bCenterPoint = centrePoint;
    m_vdCovariateValues = covariates;
    m_i4Covariates = static_cast<INT4>(covariates.size());
    m_i4TextFactors = 0;
    for (const CmFactorLevels& f : factors)
        m_i4TextFactors += f.mGetFactorType() == CmFactorLevels::NUMERIC ? 0 : 1;
    mSetProblem(goals, factors, coefficients);
}

INT4 CmFactMROptimizer::mGetFactorCount(INT4 kind) const {
    switch (kind) {
    case 0:
        return m_i4Factors - m_i4TextFactors;
    case 1:
        return m_i4TextFactors;
    case 2:
        return m_i4Factors;
    default:
        throw std::range_error("invalid factor type");
    }
}

bool CmFactMROptimizer::mHasContinuousFactors() const {
    return !m_bCenterPoint && mGetFactorCount(0) > 0;
}

void CmFactMROptimizer::mConvertUnits(INT4 i, double& value, bool toUncoded) const {
    if (mGetFactorLevel(i).mGetFactorType() != CmFactorLevels::NUMERIC)
        mAssert("mGetFactorLevel(i4Variable).mGetFactorType() == CmFactorLevels::NUMERIC", "DOEFactMROpt", 0);
    const double L = mGetFactorLevel(i).mGetLow(), H = mGetFactorLevel(i).mGetHigh();
    if (toUncoded)
        value = H + (H - L) * (value - 1.0) / 2.0;
    else
        value = 1.0 - 2.0 * (H - value) / (H - L);
}

void CmFactMROptimizer::mBuildTerms() {
    m_vviTermList.clear();
    const CmTermRange range(m_i4Factors, m_i4MaxOrder);
    for (CmIndices term = range.mBegin(); term != range.mEnd() && m_i4Factors > 0;
         mNextTerm(m_i4Factors, term)) {
        CmIndices zeroBased;
        for (INT4 f : term)
            zeroBased.push_back(f - 1);
        m_vviTermList.push_back(zeroBased);
    }
}

INT4 CmFactMROptimizer::mGetCoefficientCount() const {
    return 1 + m_i4Covariates + mTermCount(m_i4Factors, m_i4MaxOrder) + (m_bCenterPoint ? 1 : 0);
}

bool CmFactMROptimizer::mInitialize() {
    m_i4Coefficients = mGetCoefficientCount();
    m_dImportanceSum = 0.0;
    for (double r : m_vdImportance)
        m_dImportanceSum += r;
    mBuildTerms();
    if (!m_bDirect) {
        m_vvdCoefficients.assign(mSizeIndex(m_i4Responses), CmDoubles(mSizeIndex(m_i4Coefficients), 0.0));
        mReadModels();
    }
    m_vdActiveBound.assign(mSizeIndex(m_i4Responses), 0.0);
    if (!mHasContinuousFactors())
        m_bStart = false;
    return true;
}

void CmFactMROptimizer::mReadModelFactors(INT4 response, CmIndices& columns) const {
    columns.clear();
    const CmVariable* model = m_vpModels[mSizeIndex(response)];
    const INT4 n = mModelCellWhole(model, 1), cp = std::max(mModelCellWhole(model, 3), 1);
    for (INT4 j = 0; j < n; ++j)
        columns.push_back(mModelCellWhole(model, cp + 7 + j));
}

INT4 CmFactMROptimizer::mGetTermIndex(const CmIndices& term, const CmIndices& modelColumns) const {
    CmIndices places;
    for (INT4 position : term) {
        const INT4 column = modelColumns[mSizeIndex(position - 1)];
        const auto it = std::find(m_viFactorColumns.begin(), m_viFactorColumns.end(), column);
        if (it == m_viFactorColumns.end())
            throw std::range_error("invalid factor column");
        places.push_back(static_cast<INT4>(it - m_viFactorColumns.begin()) + 1);
    }
    std::sort(places.begin(), places.end());
    return mTermPosition(m_i4Factors, places);
}

void CmFactMROptimizer::mReadModels() {
    m_vviModelFactors.assign(mSizeIndex(m_i4Responses), {});
    for (INT4 resp = 0; resp < m_i4Responses; ++resp) {
        const CmVariable* model = m_vpModels[mSizeIndex(resp)];
        CmDoubles& coef = m_vvdCoefficients[mSizeIndex(resp)];
        const INT4 n = mModelCellWhole(model, 1), r = mModelCellWhole(model, 2),
                   c = mModelCellWhole(model, 3);
        const INT4 cp = std::max(c, 1), b = mModelCellWhole(model, cp + 4);
        const bool centre = mModelCell(model, cp + 6) > 0.0 && mModelCell(model, cp + 6) != kMissingValue;
        CmIndices columns;
        mReadModelFactors(resp, columns);
        for (INT4 column : columns) {
            const auto it = std::find(m_viFactorColumns.begin(), m_viFactorColumns.end(), column);
            if (it != m_viFactorColumns.end())
                m_vviModelFactors[mSizeIndex(resp)].push_back(
                    static_cast<INT4>(it - m_viFactorColumns.begin()));
        }
        INT4 row = cp + 7 + n;
        coef[0] = mModelCell(model, row++);
        for (INT4 j = 0; j < c; ++j) {
            const INT4 column = mModelCellWhole(model, 4 + j);
            const auto it = std::find(m_viCovariateColumns.begin(), m_viCovariateColumns.end(), column);
            if (it == m_viCovariateColumns.end())
                throw std::range_error("invalid covariate column");
            coef[mSizeIndex(1 + static_cast<INT4>(it - m_viCovariateColumns.begin()))] =
                mModelCell(model, row++);
        }
        if (b >= 2)
            row += b - 1;
        const CmTermRange range(n, r);
        for (CmIndices term = range.mBegin(); term != range.mEnd(); mNextTerm(n, term))
            coef[mSizeIndex(1 + m_i4Covariates + mGetTermIndex(term, columns))] = mModelCell(model, row++);
        if (centre)
            coef[mSizeIndex(m_i4Coefficients - 1)] = mModelCell(model, row++);
    }
}

double CmFactMROptimizer::mPredict(const CmDoubles& coefficients, const CmDoubles& x) const {
    if (static_cast<INT4>(coefficients.size()) != m_i4Coefficients)
        throw std::domain_error("vector multiplication: vectors not the same size");
    double value = coefficients[0];
    for (INT4 k = 0; k < m_i4Covariates; ++k)
        value += coefficients[mSizeIndex(1 + k)] * m_vdCovariateValues[mSizeIndex(k)];
    INT4 index = 1 + m_i4Covariates;
    for (const CmIndices& term : m_vviTermList) {
        double product = 1.0;
        for (INT4 f : term)
            product *= x[mSizeIndex(f)];
        value += coefficients[mSizeIndex(index++)] * product;
    }
    if (m_bCenterPoint) {
        bool centre = true;
        for (INT4 i = 0; i < m_i4Factors && centre; ++i)
            if (mGetFactorType(i) == CmFactorLevels::NUMERIC)
                centre = std::fabs(x[mSizeIndex(i)] - (mGetFactorLow(i) + mGetFactorHigh(i)) / 2.0) <=
                         kFactorialEps;
        value += coefficients[mSizeIndex(index)] * (centre ? 1.0 : 0.0);
    }
    return value;
}

double CmFactMROptimizer::mGetDerivative(INT4 response, INT4 factor, const CmDoubles& x) const {
    const CmDoubles& coef = m_vvdCoefficients[mSizeIndex(response)];
    double value = 0.0;
    INT4 index = 1 + m_i4Covariates;
    for (const CmIndices& term : m_vviTermList) {
        const double c = coef[mSizeIndex(index++)];
        if (c == 0.0 || std::find(term.begin(), term.end(), factor) == term.end())
            continue;
        double product = 1.0;
        for (INT4 f : term)
            if (f != factor)
                product *= x[mSizeIndex(f)];
        value += c * product;
    }
    return value;
}

CmDoubles CmFactMROptimizer::mGetSectionCoefficients(INT4 response, INT4 factor, const CmDoubles& x) const {
    const CmDoubles& coef = m_vvdCoefficients[mSizeIndex(response)];
    double first = coef[0];
    for (INT4 k = 0; k < m_i4Covariates; ++k)
        first += coef[mSizeIndex(1 + k)] * m_vdCovariateValues[mSizeIndex(k)];
    INT4 index = 1 + m_i4Covariates;
    for (const CmIndices& term : m_vviTermList) {
        const double c = coef[mSizeIndex(index++)];
        if (std::find(term.begin(), term.end(), factor) != term.end())
            continue;
        double product = 1.0;
        for (INT4 f : term)
            product *= x[mSizeIndex(f)];
        first += c * product;
    }
    return {first, mGetDerivative(response, factor, x)};
}

double CmFactMROptimizer::mPredictAlongFactor(INT4 response, INT4 factor, const CmDoubles& x,
                                              double value) const {
    if (mGetFactorType(factor) != CmFactorLevels::NUMERIC || !mHasContinuousFactors()) {
        CmDoubles copy = x;
        copy[mSizeIndex(factor)] = value;
        return mPredict(m_vvdCoefficients[mSizeIndex(response)], copy);
    }
    const CmDoubles c = mGetSectionCoefficients(response, factor, x);
    return c[0] + c[1] * value;
}

bool CmFactMROptimizer::mMakeAcceptable(CmDoubles& x) {
    if (mHasContinuousFactors())
        return CmMROptimizer::mMakeAcceptable(x);
    CmDoubles y;
    mPredictAll(x, y);
    for (INT4 i = 0; i < m_i4Responses; ++i)
        if (!mIsAcceptable(y[mSizeIndex(i)], i))
            return false;
    return true;
}

void CmFactMROptimizer::mLocalSearch(CmDoubles& x) {
    if (mHasContinuousFactors())
        CmMROptimizer::mLocalSearch(x);
}

CmDoubles CmFactMROptimizer::mGetStartPoint(INT4 index, INT4 textCorners) const {
    CmDoubles point = CmMROptimizer::mGetStartPoint(index, textCorners);
    // START is typed in the design's units; the search works in those of FLEVELS.
    if (m_bStart && m_bCodedUnits && index >= 0 && index < textCorners)
        for (INT4 i = 0; i < m_i4Factors && mSizeIndex(i) < point.size(); ++i)
            if (mGetFactorType(i) == CmFactorLevels::NUMERIC)
                mConvertUnits(i, point[mSizeIndex(i)], true);
    return point;
}

void CmFactMROptimizer::mPrintSetting(const CmDoubles& x, const char* title) {
    CmMROptimizer::mPrintSetting(x, title);
    if (m_i4Covariates == 0)
        return;
    mPutOptimizerLine("Covariates");
    mPutOptimizerLine("");
    const INT4 decimals = mOptimizerDecimals(m_vdCovariateValues);
    for (INT4 k = 0; k < m_i4Covariates && mSizeIndex(k) < m_vdCovariateValues.size(); ++k) {
        std::string name =
            mSizeIndex(k) < m_vsCovariateNames.size() ? m_vsCovariateNames[mSizeIndex(k)] : std::string();
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        name.resize(12, ' ');
        mPutTextString(name.c_str());
        mPutTextString(" = ");
        mFPutData(m_vdCovariateValues[mSizeIndex(k)], 8, decimals);
        mPutLine();
    }
    mPutOptimizerLine("");
}
