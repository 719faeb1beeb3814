// The work state of the general linear model: the settings that the GLM command reader fills
// from the subcommands, the comparison requests, and the facts that the executor's early steps
// add. The balanced analysis of variance reads the settings it shares with the general linear
// model (storage lists, TEST and MANO requests, EMS, the MANOVA options). Fields ending in At
// hold the 1-based index of a list in the integer view of the cell store; a storage request word
// is 0 when the storage is not requested.
#pragma once
#include "base/types.h"

#include <array>

inline constexpr INT4 kGlmTestSlots = 5;
inline constexpr INT4 kGlmManovaSlots = 10;
inline constexpr INT4 kGlmComparisonResults = 13;

// One user test (TEST) or MANOVA request (MANO): its terms, its error terms and coefficients.
struct GlmTermTest {
    INT4 i4TermCt = 0, i4TermsAt = 0;
    INT4 i4ErrorCt = 0, i4ErrorAt = 0;
    INT4 i4CoefAt = 0;
    INT4 bWithError = 0;
};

// The pairwise (PAIR) and the versus-control (CONT) comparison requests.
struct GlmComparisonRequests {
    INT4 bPairwise = 0;
    INT4 bPairTukey = 0, bPairBonferroni = 0, bPairSidak = 0;
    INT4 bPairTests = 1, bPairIntervals = 1;
    double dPairAlpha = 0.05;
    INT4 i4PairTermCt = 0, i4PairTermListAt = 0, i4PairMaskAt = 0, i4PairNestMaskAt = 0;
    INT4 i4PairEligibleAt = 0, i4PairExcludedCt = 0;
    std::array<INT4, kGlmComparisonResults> i4PairResultAt{};

    INT4 bVsControl = 0;
    INT4 bCtrlBonferroni = 0, bCtrlSidak = 0, bCtrlDunnett = 0;
    INT4 bCtrlTests = 1, bCtrlIntervals = 1;
    double dCtrlAlpha = 0.05;
    INT4 i4CtrlAlternative = 0; // -1 less than the control, 0 not equal, 1 greater than
    INT4 i4CtrlTermCt = 0, i4CtrlTermListAt = 0, i4CtrlMaskAt = 0, i4CtrlNestMaskAt = 0;
    INT4 i4CtrlFactorCt = 0;
    INT4 i4CtrlFactorColumnAt = 0, i4CtrlTermFactorCtAt = 0;
    INT4 i4CtrlLevelsAt = 0, i4CtrlLevelsGiven = 0;
    INT4 i4CtrlEligibleAt = 0, i4CtrlExcludedCt = 0;
    INT4 i4CtrlValidAt = 0, i4CtrlInvalidCt = 0;
    std::array<INT4, kGlmComparisonResults> i4CtrlResultAt{};
};

struct GlmState {
    // ---- settings of the command reader ----
    INT4 i4Brief = 2;  // BRIE: output level; 7 also keeps no copy of the design matrix
    INT4 i4SsType = 3; // SSQU: 1 sequential, 3 adjusted sums of squares
    INT4 i4WeightColumn = 0;
    INT4 i4HiColumn = 0;
    INT4 i4XmatMatrix = 0;
    double dTolerance1 = 1E-18, dTolerance2 = 2E-21; // TOLE: the settable tolerances of the fit
    double dTolerance3 = 1E-16, dTolerance4 = 2E-20; // the fixed ones
    INT4 i4FitsColsAt = 0, i4FitsColCt = 0;
    INT4 i4ResidColsAt = 0, i4ResidColCt = 0;
    INT4 i4CoefColsAt = 0, i4CoefColCt = 0;
    INT4 i4TresColsAt = 0, i4TresColCt = 0;
    INT4 i4SresColsAt = 0, i4SresColCt = 0;
    INT4 i4CookColsAt = 0, i4CookColCt = 0;
    INT4 i4DfitColsAt = 0, i4DfitColCt = 0;
    INT4 i4SmeansColsAt = 0, i4SstdColsAt = 0;
    INT4 i4InteractFactorCt = 0, i4InteractTermsAt = 0;
    INT4 bEms = 0;
    INT4 bSscp = 0, bEigen = 0, bPartial = 0;
    INT4 bNoUnivariate = 0;
    INT4 bGraphHist = 0, bGraphNormal = 0, bGraphFits = 0, bGraphOrder = 0, bGraphVars = 0;
    INT4 i4GraphOrderColumn = 0; // 0: row order
    INT4 i4GraphVarCt = 0, i4GraphVarsAt = 0;
    INT4 i4ResidType = 1; // RTYP: 1 regular, 2 standardized, 3 deleted
    INT4 bFitsTemporary = 0, bResidTemporary = 0;
    INT4 i4MeansTermCt = 0, i4MeansTermsAt = 0;
    INT4 i4TestCt = 0;
    std::array<GlmTermTest, kGlmTestSlots> tests{};
    INT4 i4ManovaCt = 0, i4ManovaIgnoredCt = 0;
    std::array<GlmTermTest, kGlmManovaSlots> manovas{};
    GlmComparisonRequests comparisons{};

    // ---- facts of the executor's early steps ----
    INT4 i4RowCt = 0;
    INT4 i4MissingRowCt = 0;
    INT4 i4ResponseCellsAt = 0, i4FactorCellsAt = 0, i4CovariateCellsAt = 0;
    INT4 i4RowFlagsAt = 0;
};

extern GlmState g_GlmState;

// The output level a GLM command starts from: the session's detail level when it is 7 or at most
// 3, else 2.
INT4 mGlmDefaultBrief(INT4 sessionLevel);
// Every field at its default, the output level from the session's detail level.
void mResetGlmState();
