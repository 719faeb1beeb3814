// The Response Optimizer dialog's settings as the worksheet keeps them (CmMROptSettings: flag
// bytes, integers, texts, 156-byte response records and a map of 8-byte values) read into named
// fields and written back, and the part of them that the command text is built from.
//
// Where each field lives: flags 0 to 5 are display local solutions, store composite
// desirability, optimization plot, contour plot, surface plot and starting values given;
// integers 0 and 1 the contour plot's two factor positions, 2 and 3 the surface plot's, 4 the
// response count; further integer 0 is the mixture units code (0 not set, 3 proportions, 4
// pseudocomponents) and 1 the covariate hold choice (0 middle, 1 high, 2 low); the texts are the
// starting values and the map holds each covariate's setting (a double) by column.
#pragma once
#include "doe/optimizer/mroptimize_command_text.h"
#include "worksheet/doe_obj.h"

#include <map>
#include <string>
#include <vector>

struct MROptFields {
    bool locals = false, storeDesirability = false, optiPlot = true;
    bool contourPlot = false, surfacePlot = false, startGiven = false;
    std::array<INT4, 2> contourFactors{0, 0}, surfaceFactors{0, 0};
    INT4 responseCount = 0;
    INT4 units = 0; // 0 not set, 3 proportions, 4 pseudocomponents
    INT4 hold = 0;  // 0 middle, 1 high, 2 low
    std::vector<std::string> startTexts;
    std::vector<CmMROptResponse> responses;
    std::map<INT4, double> covariates;

    // The index of the column's record, -1 when it has none.
    INT4 mFindResponse(INT4 column) const;
    // Replaces the record of the same column, or appends it.
    void mSetResponse(const CmMROptResponse& record);
    void mRemoveResponse(INT4 index);
};

MROptFields mReadMROptSettings(const CmMROptSettings& settings);
CmMROptSettings mWriteMROptSettings(const MROptFields& fields);
// The settings of a worksheet that holds none: the optimization plot on, everything else off.
inline MROptFields mDefaultMROptFields() {
    return MROptFields{};
}

// A response set up for the first time: target goal, empty bounds, weight and importance 1.
CmMROptResponse mNewMROptResponse(INT4 column, const std::string& listText);

// What the command text is built from: the selected records of the responses that still have a
// stored model (`candidates`), in their order, and the options.
CmMROptCommandSettings mMROptCommandSettings(const MROptFields& fields, const std::vector<INT4>& candidates);
