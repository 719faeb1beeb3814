// CmMixMROptimizer: the response optimizer for fitted mixture models (MROptimize with MODELS).
// Its factors are the components of a blend, held in internal units that sum to 1 (proportions,
// or pseudo-components when the models were fitted in them), each within its smallest and
// largest proportion over the design and within the LINEAR constraints; a setting is the q
// components, then the process variables in coded units (text ones -1/+1) or the amount.
//
// The model terms are sums of coefficient x (component factor) x (process factor): linear,
// quadratic, special cubic and quartic blending terms, the full cubic and quartic difference
// terms and inverse terms, times a product of process variables or a power of the centred
// amount; five codes per term (model columns, doe/optimizer/model_lists.h).
//
// The search: the starting points are the blend means, each component pushed to its lower bound,
// and the corners of the process variables or the amount; each point is corrected into the
// acceptable region (least-squares steps within the active constraints) and then moved uphill by
// an active-set ascent of the composite desirability over the constrained region.
#pragma once
#include "doe/optimizer/mr_optimizer.h"

class CmMixMROptimizer : public CmMROptimizer {
public:
    CmMixMROptimizer() = default;

    void mReadCommand(CDLKSXCommand& command) override;
    void mReadStart(CDLKSXCommand& subcommand) override;
    void mPrintRegion() override;
    bool mInitialize() override;
    double mGetFactorLow(INT4 i) const override;
    double mGetFactorHigh(INT4 i) const override;
    INT4 mGetOptimizerKind() const override { return 2; }
    bool mHasCodedUnits() const override { return !m_bCodedLevels; }
    void mConvertUnits(INT4 i, double& value, bool toUncoded) const override;
    INT4 mGetCoefficientCount() const override { return static_cast<INT4>(m_vviTerms.size()); }
    void mReadModels() override;
    void mReadModelFactors(INT4 response, CmIndices& columns) const override;
    double mPredict(const CmDoubles& coefficients, const CmDoubles& x) const override;
    void mGetGradients(const CmDoubles& x, matrix& G) const override;
    double mGetDerivative(INT4 response, INT4 variable, const CmDoubles& x) const override;
    bool mIsInsideRegion(const CmDoubles& x) const override;
    bool mMakeAcceptable(CmDoubles& x) override;
    void mGetCorrection(const CmDoubles& x, const CmDoubles& changes, CmDoubles& step) override;
    void mLocalSearch(CmDoubles& x) override;
    void mPolish(CmDoubles& x) override;
    void mRidgeRefine(CmDoubles& x) override;
    void mPrintSetting(const CmDoubles& x, const char* title) override;
    void mStoreDesirability() override;
    INT4 mGetStartTextCount() const override { return m_i4TextProcVars; }
    INT4 mGetStartPointCount(INT4 textCorners) const override;
    CmDoubles mGetStartPoint(INT4 index, INT4 textCorners) const override;
    // The vertices of the blend region and their centroid (when there are not too many
    // combinations of constraints to try), with the process variables or amount as at the blend
    // mean: blends the design-based sequence may not reach.
    std::vector<CmDoubles> mGetExtraStartPoints() const override;

    // Kind 0 numeric, 1 text, 2 all process variables.
    INT4 mGetProcVarCount(INT4 kind) const;
    const CmFactorLevels& mGetProcVarLevel(INT4 i) const {
        return m_vcmProcVarLevels[static_cast<std::size_t>(i)];
    }
    // A component value between internal units and the units shown.
    double mConvertComponent(INT4 j, double value, bool toInternal) const;
    void mNormalizeBlend(CmDoubles& x) const;
    double mComponentFactor(const CmIndices& term, const CmDoubles& x) const;
    double mProcessFactor(const CmIndices& term, const CmDoubles& x) const;
    double mComponentFactorDerivative(INT4 i, const CmIndices& term, const CmDoubles& x) const;
    void mFindInconsistentRows(CmIndices& flags);
    void mPrintLinearConstraints(const CmIndices& flags);
    const matrix& mGetConstraints() const { return m_cmConstraints; }
    const CmDoubles& mGetRhs() const { return m_vdRhs; }
    INT4 mGetSettingSize() const;
    INT4 mGetPlotFactorCount() const override { return mGetSettingSize(); }
    // The optimization plot's columns after the components: process variables (when the models
    // have any) or the amount, with the amount's distinct values ascending, and a column's label.
    bool mHasProcessVars() const { return m_bProcessVars; }
    bool mHasAmountVar() const { return !m_bProcessVars && m_bAmount; }
    const CmDoubles& mGetAmounts() const { return m_vdAmounts; }
    std::string mPlotColumnLabel(INT4 column) const;

    // ---- the optimization plot ----
    // Every component unlocked, no locked values, no reference point, current bounds cleared.
    void mResetPlotState();
    // The sum over the other components of their locked values or design lower bounds.
    double mGetOthersLowSum(INT4 i) const;
    // Component i of x becomes v; the unlocked others move along a straight line so that the
    // blend stays a blend (they reach their lower bounds together when i reaches its largest
    // value), each held within its design bounds; locked ones keep their values.
    void mSetComponent(CmDoubles& x, INT4 i, double v) const;
    // The same after remembering x as the reference point (nothing when v is x_i already).
    void mMoveComponent(CmDoubles& x, INT4 i, double v);
    // Each component's current range along that rule within every constraint row (the range
    // always holds the current value); x is not changed.
    void mComputeCurrentBounds(const CmDoubles& x);
    double mPredictAlongFactor(INT4 response, INT4 factor, const CmDoubles& x, double value) const override;
    bool mIsLocked(INT4 i) const {
        return i >= 0 && static_cast<std::size_t>(i) < m_vbLocked.size() &&
               m_vbLocked[static_cast<std::size_t>(i)] != 0;
    }
    bool mIsFactorMarked(INT4 i) const override { return mIsLocked(i); }
    // Locks component i at `value`, or unlocks it.
    void mSetLock(INT4 i, bool locked, double value);
    // The current bounds in force (a saved setting brings its own back).
    void mSetCurrentBounds(const CmDoubles& lower, const CmDoubles& upper) {
        m_vdCurrentLow = lower;
        m_vdCurrentHigh = upper;
    }
    const CmDoubles& mGetCurrentLows() const { return m_vdCurrentLow; }
    const CmDoubles& mGetCurrentHighs() const { return m_vdCurrentHigh; }

    // What a reopened plot needs beyond the base problem: the blend's units and totals, the
    // process variables or amount, the terms, the constraint rows, and the plot's locks, ranges
    // and reference point.
    struct PlotState {
        bool processVars = false, amount = false, pseudo = false, codedLevels = false;
        INT4 amountColumn = 0, textProcVars = 0;
        double total = 1.0, lowerSum = 0.0, meanAmount = 0.0;
        std::vector<CmFactorLevels> procVarLevels;
        std::vector<CmIndices> terms;
        CmIndices procVarColumns;
        CmDoubles rhs, lockedValues, currentLow, currentHigh, amounts, reference, lowerBound;
        std::vector<char> locks;
        INT4 constraintRows = 0, constraintColumns = 0;
        CmDoubles constraints; // row by row
    };
    PlotState mGetPlotState() const;
    void mSetPlotState(const PlotState& state);
    // The locked values of the locked components.
    double mGetLockedSum() const;

    // ---- direct set-up (tests, benchmarks) ----
    // Components in internal units with their bounds, the distinct terms, one coefficient vector
    // per response over them, and linear rows (coefficients, lower, upper in internal units; a
    // missing bound is the missing value). No process variables or amount.
    void mSetMixtureProblem(const Goals& goals, const CmDoubles& lower, const CmDoubles& upper,
                            const std::vector<CmIndices>& terms, const std::vector<CmDoubles>& coefficients,
                            const std::vector<CmDoubles>& linear);

private:
    void mComputeComponentBounds();
    // The settings' variables the ascent moves: components, then numeric process variables or
    // the amount.
    CmIndices mMovableVariables() const;
    bool mIsFeasible(const CmDoubles& x, double slack) const;
    void mBuildConstraintRows(std::vector<CmDoubles>& rows, CmDoubles& rhs) const;
    CmDoubles mObjectiveGradient(const CmDoubles& x) const;

    bool m_bProcessVars = false;
    bool m_bAmount = false;
    bool m_bPseudo = false;
    bool m_bCodedLevels = false;
    INT4 m_i4AmountColumn = 0;
    INT4 m_i4TextProcVars = 0;
    double m_dTotal = -1.0;
    double m_dLowerSum = 0.0;
    double m_dMeanAmount = 0.0;
    std::vector<CmFactorLevels> m_vcmProcVarLevels;
    CmIndices m_viProcVarColumns;
    CmDoubles m_vdRhs;
    matrix m_cmConstraints;
    matrix m_cmLinear;
    std::vector<CmIndices> m_vviTerms;
    CmDoubles m_vdMeanProportion;
    CmDoubles m_vdAmounts;
    CmDoubles m_vdLowerBound;
    CmDoubles m_vdCurrentLow;
    CmDoubles m_vdCurrentHigh;
    std::vector<char> m_vbLocked;
    CmDoubles m_vdLockedValue;
    CmDoubles m_vdReference;
};
