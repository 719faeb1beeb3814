// CmMROptimizer: the desirability-based multiple-response optimizer. Given one fitted model per
// response, a goal (1 minimize, 2 target, 3 maximize), acceptable bounds, a target, a weight and
// an importance per response, it searches the factor box for the setting whose composite
// desirability is largest: from every starting point, a correction brings the point into the
// acceptable region, then a reduced-gradient ascent of the logarithm of the composite
// desirability (factors and responses can both serve as independent variables) moves it to a
// local solution; the best local solution is the global one.
//
// The base class works on full quadratic (response-surface) models; the mixture optimizer
// (`CmMixMROptimizer`) overrides the model, region and search operations. Numeric and
// consistency failures throw std::domain_error / std::range_error with fixed English texts; the
// run catches them and prints "Exception error - " followed by the text.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "doe/optimizer/factor_levels.h"
#include "doe/optimizer/matrix.h"

#include <vector>

class CDLKSXCommand;
class CmVariable;

using CmDoubles = std::vector<double>;
using CmIndices = std::vector<INT4>;

class CmMROptimizer {
    friend class CmMROptPlot;

public:
    CmMROptimizer();
    virtual ~CmMROptimizer() = default;
    CmMROptimizer(const CmMROptimizer&) = delete;
    CmMROptimizer& operator=(const CmMROptimizer&) = delete;

    // ---- reading the command ----
    virtual void mReadCommand(CDLKSXCommand& command);
    virtual void mReadStart(CDLKSXCommand& subcommand);

    // ---- factors ----
    // Kind 0 numeric, 1 text, 2 all; another kind throws "invalid factor type".
    virtual INT4 mGetFactorCount(INT4 kind) const;
    virtual double mGetFactorLow(INT4 i) const;
    virtual double mGetFactorHigh(INT4 i) const;
    virtual bool mHasContinuousFactors() const { return true; }
    // Whether factor i is held where it is (a locked mixture component): the plot shows its
    // line as one that cannot be moved.
    virtual bool mIsFactorMarked(INT4) const { return false; }
    // The columns of the optimization plot: the factors (a mixture adds its process variables or
    // its amount after the components).
    virtual INT4 mGetPlotFactorCount() const { return mGetFactorCount(2); }
    virtual INT4 mGetOptimizerKind() const { return 0; }
    virtual bool mHasCodedUnits() const { return false; }
    virtual void mConvertUnits(INT4 i, double& value, bool toUncoded) const;
    INT4 mGetFactorType(INT4 i) const {
        return m_vcmFactorLevels[static_cast<std::size_t>(i)].mGetFactorType();
    }
    const CmFactorLevels& mGetFactorLevel(INT4 i) const {
        return m_vcmFactorLevels[static_cast<std::size_t>(i)];
    }

    // ---- the run ----
    // The whole run: parameters, search, solutions, DSTORE; returns true.
    bool mOptimize();
    virtual bool mInitialize();
    // What the run prints of the region after its set-up and before the starting point (the
    // mixture optimizer's linear constraints); nothing here.
    virtual void mPrintRegion() {}
    // The search from every starting point; the best composite (0 when none), `m_vdOptimum` set.
    // With `print` every local solution is printed when LOCALS was given.
    double mSearch(bool print);
    // The same from the given starting points (the search's own sequence in mSearch).
    double mSearchFrom(const std::vector<CmDoubles>& starts, bool print);

    // ---- models ----
    virtual INT4 mGetCoefficientCount() const;
    virtual void mReadModels();
    virtual void mReadModelFactors(INT4 response, CmIndices& columns) const;
    virtual double mPredict(const CmDoubles& coefficients, const CmDoubles& x) const;
    virtual void mGetGradients(const CmDoubles& x, matrix& G) const;
    virtual double mGetDerivative(INT4 response, INT4 factor, const CmDoubles& x) const;
    // c0, c1, c2 of the response as a quadratic in one factor, the others held at x.
    virtual CmDoubles mGetSectionCoefficients(INT4 response, INT4 factor, const CmDoubles& x) const;
    virtual double mPredictAlongFactor(INT4 response, INT4 factor, const CmDoubles& x, double value) const;
    void mPredictAll(const CmDoubles& x, CmDoubles& values) const;
    void mPredictSubset(const CmDoubles& x, const CmIndices& responses, CmDoubles& values) const;

    // ---- desirabilities ----
    bool mIsAcceptable(double y, INT4 i) const;
    bool mIsImprovable(double y, INT4 i) const;
    void mSetActiveBounds(const CmDoubles& values);
    double mGetActiveBound(INT4 i) const { return m_vdActiveBound[static_cast<std::size_t>(i)]; }
    double mGetDesirability(double y, INT4 i) const;
    void mGetDesirabilities(const CmDoubles& values, CmDoubles& out) const;
    double mGetComposite(const CmDoubles& desirabilities) const;
    // The composite desirability of the predictions at x.
    double mCompositeAt(const CmDoubles& x) const;
    bool mIsNearTarget(double y, INT4 i) const;

    // ---- region and search ----
    bool mIsInsideBounds(double value, INT4 i) const;
    virtual bool mIsInsideRegion(const CmDoubles& x) const;
    virtual double mGetStepToBoundary(const CmDoubles& x, const CmDoubles& step) const;
    virtual bool mMakeAcceptable(CmDoubles& x);
    void mGetShortfalls(const CmDoubles& y, CmDoubles& changes) const;
    virtual void mGetCorrection(const CmDoubles& x, const CmDoubles& changes, CmDoubles& step);
    void mGetProjection(const matrix& G, matrix& P) const;
    // The rows of G that are independent (dropEqual: first drops rows whose entries are all equal).
    INT4 mGetIndependentRows(const matrix& G, CmIndices& rows, bool dropEqual) const;
    virtual void mLocalSearch(CmDoubles& x);
    virtual void mPartition(const CmDoubles& x, const CmDoubles& y, CmIndices& b, CmIndices& d, CmIndices& e,
                            CmIndices& f) const;
    double mGetInitialStep(const CmDoubles& u, const CmDoubles& y, const CmIndices& list) const;
    double mGetOverstepRatio(const CmDoubles& xe, const CmDoubles& dxe, const CmIndices& e) const;
    double mGetShrinkRatio(const CmDoubles& before, const CmDoubles& after, const CmIndices& f) const;
    // Refines a local solution: Newton ascent of the (logarithm of the) composite desirability
    // within the factor box, taking only steps that raise it. The reduced-gradient search moves
    // the responses towards their targets but holds the factors it does not need for that, so
    // alone it can stop short of the best setting.
    virtual void mPolish(CmDoubles& x);
    // Its two stages: Newton steps where the composite is smooth, and a simplex search (within
    // the box) that also climbs along the ridges where a response sits at its target.
    void mNewtonRefine(CmDoubles& x);
    void mSimplexRefine(CmDoubles& x);
    // The extra refinement of the best local solutions (simplex, then Newton); the mixture
    // optimizer's own ascent already follows its constraints, so it does nothing there.
    virtual void mRidgeRefine(CmDoubles& x);
    // The objective of mPolish: log D (geometric composite) or D (arithmetic); -infinity for D = 0.
    double mPolishObjective(const CmDoubles& x) const;
    // Its gradient with respect to every value of the setting (0 for text factors).
    CmDoubles mPolishGradient(const CmDoubles& x) const;
    // Per response, d(objective)/dy at the predictions y (0 where the desirability is 0 or 1).
    CmDoubles mPolishResponseWeights(const CmDoubles& y) const;

    // ---- starting points ----
    // The number of two-level text variables that the starting points combine.
    virtual INT4 mGetStartTextCount() const { return mGetFactorCount(1); }
    virtual INT4 mGetStartPointCount(INT4 textCorners) const;
    virtual CmDoubles mGetStartPoint(INT4 index, INT4 textCorners) const;
    // Further starting points searched after the sequence (none here).
    virtual std::vector<CmDoubles> mGetExtraStartPoints() const { return {}; }

    // ---- output ----
    void mPrintParameters();
    virtual void mPrintSetting(const CmDoubles& x, const char* title);
    void mPrintResponses(const CmDoubles& predictions, const CmDoubles& desirabilities);
    void mPrintComposite(double composite);
    virtual void mStoreDesirability();

    // ---- direct set-up (the optimization plot's saved state, tests and benchmarks) ----
    struct Goals {
        CmIndices goal;
        CmDoubles lower, target, upper, weight, importance;
    };
    // Responses, factors and coefficient vectors given directly instead of read from a command;
    // mInitialize then keeps them.
    void mSetProblem(const Goals& goals, const std::vector<CmFactorLevels>& factors,
                     const std::vector<CmDoubles>& coefficients);
    void mSetStart(const CmDoubles& start) {
        m_vdStart = start;
        m_bStart = true;
    }
    void mSetArithmetic(bool on) { m_bArithmetic = on; }
    void mSetDelta(double delta) { m_dDelta = delta; }

    INT4 mGetResponseCount() const { return m_i4Responses; }
    const CmDoubles& mGetOptimum() const { return m_vdOptimum; }
    const std::vector<CmDoubles>& mGetCoefficients() const { return m_vvdCoefficients; }
    bool mHasStart() const { return m_bStart; }
    const CmDoubles& mGetStart() const { return m_vdStart; }
    bool mWantsPlot() const { return m_bOptiPlot; }

protected:
    // The value list of a goal subcommand: rows 1..n of its column, or its first n arguments.
    void mReadValues(CDLKSXCommand& subcommand, CmDoubles& out, bool integers) const;
    // The display name of a worksheet column in at most `width` characters, left-aligned.
    static std::string mColumnLabel(const CmVariable* column, INT4 width);
    std::string mFactorLabel(INT4 i) const;
    std::string mResponseLabel(INT4 i) const;
    void mCheckGoal(INT4 i) const;
    // Positions of the numeric factors among all factors.
    CmIndices mNumericFactors() const;
    // Factor index of a worksheet column number; throws "factor not found".
    INT4 mFactorOfColumn(INT4 column) const;

    std::vector<CmVariable*> m_vpResponses;
    std::vector<CmVariable*> m_vpModels;
    std::vector<CmFactorLevels> m_vcmFactorLevels;
    CmDoubles m_vdLower;
    CmDoubles m_vdUpper;
    CmDoubles m_vdTarget;
    CmIndices m_viGoal;
    CmDoubles m_vdWeight;
    CmDoubles m_vdImportance;
    CmDoubles m_vdStart;
    CmDoubles m_vdOptimum;
    CmIndices m_viFactorColumns;
    std::vector<CmDoubles> m_vvdCoefficients;
    CmDoubles m_vdActiveBound;
    INT4 m_i4Responses = 0;
    INT4 m_i4Factors = 0;
    INT4 m_i4Coefficients = 0;
    double m_dImportanceSum = 0.0;
    double m_dDelta = 1e-6;
    bool m_bStart = false;
    bool m_bDStore = false;
    bool m_bOptiPlot = false;
    bool m_bArithmetic = false;
    bool m_bLocals = false;
    bool m_bDirect = false; // problem given by mSetProblem
    CmVariable* m_pDStoreColumn = nullptr;
    // The factors named by each response's model (factor indices), filled with the models.
    std::vector<CmIndices> m_vviModelFactors;
};

// Column `number` of the current worksheet, or null.
CmVariable* mGetWorksheetColumn(INT4 number);
