// CmFactMROptimizer: the response optimizer for fitted factorial models (MROptimize with
// FACTORIALS). The factors' levels come from FLEVELS (numbers, or two texts coded -1 and +1);
// the models are sums of products of factor values over every term up to the highest order, plus
// covariates held at fixed values and an optional centre-point indicator; values are searched in
// the units of FLEVELS and shown in coded units when the design is stored in coded form (INUNIT 0).
// With a centre-point term, or without numeric factors, the models are discrete: only the
// starting points are compared.
#pragma once
#include "doe/optimizer/mr_optimizer.h"

#include <string>

class CmFactMROptimizer : public CmMROptimizer {
    friend class CmMROptPlot;

public:
    CmFactMROptimizer();

    void mReadCommand(CDLKSXCommand& command) override;
    INT4 mGetFactorCount(INT4 kind) const override;
    double mPredictAlongFactor(INT4 response, INT4 factor, const CmDoubles& x, double value) const override;
    bool mHasContinuousFactors() const override;
    INT4 mGetOptimizerKind() const override { return 1; }
    bool mHasCodedUnits() const override { return m_bCodedUnits; }
    void mConvertUnits(INT4 i, double& value, bool toUncoded) const override;
    bool mInitialize() override;
    INT4 mGetCoefficientCount() const override;
    void mReadModels() override;
    void mReadModelFactors(INT4 response, CmIndices& columns) const override;
    bool mMakeAcceptable(CmDoubles& x) override;
    double mPredict(const CmDoubles& coefficients, const CmDoubles& x) const override;
    double mGetDerivative(INT4 response, INT4 factor, const CmDoubles& x) const override;
    CmDoubles mGetSectionCoefficients(INT4 response, INT4 factor, const CmDoubles& x) const override;
    void mLocalSearch(CmDoubles& x) override;
    void mPrintSetting(const CmDoubles& x, const char* title) override;
    CmDoubles mGetStartPoint(INT4 index, INT4 textCorners) const override;

    // The 0-based index, in the term order over all listed factors, of a term given as 1-based
    // positions in one model's factor list.
    INT4 mGetTermIndex(const CmIndices& term, const CmIndices& modelColumns) const;
    // Direct set-up for tests: factors, highest order, centre-point term, covariate values and
    // one coefficient vector per response in this class's layout.
    void mSetFactorialProblem(const Goals& goals, const std::vector<CmFactorLevels>& factors, INT4 order,
                              bool centrePoint, const CmDoubles& covariates,
                              const std::vector<CmDoubles>& coefficients);
    // Whether values are shown in coded units, and the covariates' names (a plot read back).
    void mSetShown(bool codedUnits, const std::vector<std::string>& covariateNames) {
        m_bCodedUnits = codedUnits;
        m_vsCovariateNames = covariateNames;
    }

private:
    void mBuildTerms();
    bool m_bCodedUnits = false;
    bool m_bCenterPoint = false;
    INT4 m_i4TextFactors = 0;
    INT4 m_i4MaxOrder = 0;
    INT4 m_i4Covariates = 0;
    CmIndices m_viCovariateColumns;
    CmDoubles m_vdCovariateValues;
    std::vector<std::string> m_vsCovariateNames;
    // The terms of the order over all factors (0-based factor indices), built once.
    std::vector<CmIndices> m_vviTermList;
};
