// The design record of a worksheet (the 18,840-byte block its design state keeps and its files
// store) decoded into plain values and encoded back, and the Taguchi design's summary values.
// The project manager's design summaries and the design commands read the record through these;
// fields the plain values do not name keep their bytes when a record is changed and encoded again
// (mEncodeDesignBlock over the record it was decoded from).
#pragma once
#include "base/types.h"
#include "worksheet/doe_obj.h"

#include <string>
#include <vector>

// One factor, component or process variable of a design.
struct CmDesignFactor {
    std::string name; // the column's name
    bool text = false;
    std::string lowText, highText; // a text factor's levels
    double low = 0, high = 0;      // a numeric factor's levels
    std::string generator;         // empty: none
    INT4 levelCount = 0;           // general full factorial
    std::string levelText;         // general full factorial
};

struct CmDesignConstraint {
    double lower = 0;
    std::vector<double> coefficients; // one per component
    double upper = 0;
};

struct CmDesignBlock {
    bool present = false;
    INT4 type = 0; // CmDesignType, 0 to 8
    bool custom = false;
    UINT2 factorCount = 0, addedFactorCount = 0;
    UINT2 baseRuns = 0, runs = 0, replicates = 0, blocks = 0;
    UINT4 centerPoints = 0, starCenterPoints = 0;
    std::vector<std::string> blockGenerators;
    bool runOrder = false; // display order: run order, else standard order
    INT4 displayUnits = 0; // 0 uncoded, 1 coded, 2 amounts, 3 proportions, 4 pseudo components
    INT4 processUnits = 0; // of the process variables: 0 uncoded, 1 coded
    std::vector<CmDesignFactor> factors;
    std::vector<CmDesignFactor> processVariables;
    double alpha = 0;
    UINT2 degree = 0;        // lattice or design degree
    INT4 centroidDegree = 0; // simplex centroid
    std::vector<double> mixtureTotals;
    std::vector<CmDesignConstraint> constraints;
    // Further fields of the record.
    INT4 foldOver = 0;    // 0 none, 1 all factors, 2 the factor foldFactor
    UINT2 foldFactor = 0; // from 1
    UINT2 fraction = 0;   // 0: the principal fraction
    INT4 randomSeed = 0;  // used when seedGiven
    bool seedGiven = false;
    bool randomize = true;
    bool storeDesign = true;
    UINT2 aliasOrder = 0;
    bool aliasChosen = false;  // the user chose the alias order
    INT4 printout = 0;         // the dialog's printout level, 0 default, 1 to 4
    bool halfFraction = false; // central composite: half fraction of the cube
    bool inscribed = false;    // central composite: inscribed; mixture: axial points
    bool customAlpha = false;
    bool customCenterPoints = false; // the centre points were typed, not the catalogue's
    bool levelsGiven = false;        // the command carries the factor levels
    std::vector<INT4> termCodes;     // at most 255
    std::string version;             // "DOE_VERSION_3" for designs made here
    // Mixture designs: augmentation with a centre point, replicates given per point type (22
    // codes and counts), the process-variable design (1 full, 2, 4, 8, 16 the fraction's
    // denominator) and its fraction number, the amounts column's name, whether the parameter
    // columns are stored, and whether the dialog's Designs page has specified the design.
    bool mixtureCenter = false;
    bool replicatesByType = false;
    std::vector<INT4> pointTypes;       // 22
    std::vector<UINT2> replicateCounts; // 22
    UINT2 processDesign = 0, processFraction = 0;
    std::string amountName;
    bool storeParameters = false;
    bool designSpecified = false;
    // A custom design (not part of the record): the worksheet columns of its factors, run order,
    // centre points and blocks; empty or 0 for a design made here, whose columns have fixed places.
    std::vector<INT4> customFactorColumns;
    INT4 customRunOrderColumn = 0, customPointTypeColumn = 0, customBlocksColumn = 0;
    // A custom mixture design's process-variable columns and amount column (0: none).
    std::vector<INT4> customProcessVarColumns;
    INT4 customAmountColumn = 0;
    INT4 customStdOrderColumn = 0;
    // A custom mixture design whose rows are proportions: its total is taken as 1.
    bool customProportions = false;

    // The number of factors: the factor count and the added-factor count.
    INT4 mFactorTotal() const { return INT4{factorCount} + INT4{addedFactorCount}; }
};

struct CmTaguchiFactor {
    std::string letter, name, levelText;
    INT4 column = 0; // the array column
};

struct CmTaguchiBlock {
    bool present = false;
    bool custom = false;
    INT4 runs = 0;
    INT4 levels1 = 0, columns1 = 0, levels2 = 0, columns2 = 0; // second pair 0 when not mixed
    INT4 used1 = 0, used2 = 0;                                 // columns used per level
    std::vector<CmTaguchiFactor> factors;
    bool hasSignal = false;
    CmTaguchiFactor signal;
    std::vector<std::pair<std::string, std::string>> interactions; // empty: none assigned
    bool coded = false;
    // The analysis settings.
    bool hasAnalysis = false;
    std::string responses;
    INT4 signalToNoise = 0; // 0 larger, 1 and 2 nominal, 3 smaller is better
    bool lnOfS = false;
};

// The design types.
enum : INT4 {
    DESIGN_FF_FULL = 0,
    DESIGN_FF_FRACTIONAL = 1,
    DESIGN_PLACKETT_BURMAN = 2,
    DESIGN_BOX_BEHNKEN = 3,
    DESIGN_CENTRAL_COMPOSITE = 4,
    DESIGN_SIMPLEX_CENTROID = 5,
    DESIGN_SIMPLEX_LATTICE = 6,
    DESIGN_GENERAL_FULL = 7,
    DESIGN_EXTREME_VERTICES = 8,
};

// The worksheet's design (the custom design when there is one, else the stored design); false
// when it holds neither.
bool mDecodeWorksheetDesign(const CmDOEObj& doe, CmDesignBlock& out);
// One design record (shorter records read with their missing tail zero).
CmDesignBlock mDecodeDesignBlock(const CmDOEBlock& record);
// The record of a design: `base` (the record it was decoded from, or the defaults) with the
// fields of `design` written over it.
CmDOEBlock mEncodeDesignBlock(const CmDesignBlock& design, const CmDOEBlock& base);
// Zeroes the record's linear-constraint slots from slot `first` (from 0) on, so that constraints a
// design had before do not linger past its constraint count.
void mZeroDesignConstraintsFrom(CmDOEBlock& record, std::size_t first);
// A new design record with the defaults of a new design (2 factors, 4 base runs, 1 block,
// randomised and stored, mixture total 1, lattice degree 1, replicate counts 1).
CmDOEBlock mDefaultDesignBlock();
// Stores a design record as the worksheet's design (with a fresh analysis); the previous design,
// its analysis and models go.
void mStoreWorksheetDesign(CmDOEObj& doe, const CmDOEBlock& record);
// The worksheet's Taguchi design; false when it has none.
bool mDecodeTaguchiDesign(const CmDOEObj& doe, CmTaguchiBlock& out);
// The letter name of factor i (from 0): A to Z without I (without T in mixture designs), then
// doubled lower-case letters from "aa" (factor 25) to the doubled z (factor 49).
std::string mGetFactorLetter(INT4 i, bool mixture = false);
