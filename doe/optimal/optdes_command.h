// OPTDES: selects an optimal subset of design points from candidate worksheet rows, augments or
// improves a design given in the worksheet, or evaluates a specified design. OPTDES K C..C chooses
// K points by distance; OPTDES K; RESMODEL terms works D-optimally on a response-surface model.
// The command object reads the subcommands, checks the rows, runs the engine (optdes_engine),
// prints the summary, the statistics of each trial and the data matrix, and stores the INDICATOR,
// XMATRIX and CARRY columns.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CDLModel;
class CmVariable;

class CmOptimalDesign {
public:
    CmOptimalDesign() = default;
    virtual ~CmOptimalDesign() = default;

    bool mReadSubcommands(CDLKSXCommand& command);
    bool mRun(CDLKSXCommand& command);

    INT4 i4Kind = 1; // 1 candidate columns, 2 MIXMODEL, 3 RESMODEL
    INT4 i4Points = 0;
    std::vector<CmVariable*> vpCandidates;
    CDLModel* pMixModel = nullptr;
    CDLModel* pSurfaceModel = nullptr;
    CmVariable* pBlock = nullptr;
    INT4 i4Augment = 0;  // column number, -1 without a column, 0 absent
    INT4 i4Evaluate = 0; // the same
    CmVariable* pAugment = nullptr;
    CmVariable* pEvaluate = nullptr;
    INT4 i4GeneratePercent = 0;
    INT4 i4GenerateTrials = 0;
    double dGenerateSeed = 0.0;
    bool bSequential = false;
    INT4 i4Exchange = 0;
    bool bFedorov = false;
    CmVariable* pIndicator = nullptr;
    std::vector<CmVariable*> vpProcess;
    CmVariable* pAmount = nullptr;
    INT4 i4Brief = 2;
    bool bPseudo = false;
    std::vector<CmVariable*> vpDesignOutput;
    std::vector<CmVariable*> vpCarrySources;
    std::vector<CmVariable*> vpCarryTargets;
};

// The command-table entry of OPTD.
bool mExecOptDesign(CDLCommandBase* command);
