// The stored fits and residuals and the residual graphs that ONEWAY and TWOWAY share: the
// columns (temporary ones when a graph needs them and none was named), the graphs asked for, and
// drawing them after the analysis.
#pragma once
#include "base/types.h"

#include <vector>

// The residual graphs a subcommand can ask for besides the residuals-versus-variables graph.
enum class ResidualGraphKind { Histogram, Normal, VersusFits, VersusOrder };

struct ResidualOptions {
    INT4 i4ResidColumn = 0; // 0: none
    INT4 i4FitsColumn = 0;  // 0: none
    INT4 bGraphHist = 0, bGraphNormal = 0, bGraphFits = 0, bGraphOrder = 0, bGraphVars = 0;
    std::vector<INT4> graphVars;
    INT4 bFitsTemporary = 0, bResidTemporary = 0;

    // The optional storage columns that follow the command's other arguments: residuals at
    // argument `first` and fits after them; naming them raises the severity level to 4.
    void mTakeStorageArguments(INT4 count, INT4 first);
    // A residual graph needs a residual column: a temporary one when none was given; false when
    // none could be had.
    bool mNeedResiduals();
    // The same for the fits (the graph of residuals versus fits).
    bool mNeedFits();
    // Asks for the graph when the columns it needs (residuals; fits too for the graph versus
    // fits) can be had.
    void mAskGraph(ResidualGraphKind graph);
    // Frees the temporary columns.
    void mFreeTemporaryColumns();
    // The same after the analysis: the columns go even after a failure, so the error counts
    // (which would refuse their release) are set aside meanwhile.
    void mFreeTemporaryColumnsAfterRun();
    // Draws the graphs asked for as graphs firstId.. firstId + 4 of the response; the normal plot
    // is replaced by `noNormalNote` and an empty line when the error mean square is 0.
    void mDrawResidualGraphs(INT4 response, double errorMeanSquare, INT4 fitsColumn, INT4 firstId,
                             const char* noNormalNote) const;
};
