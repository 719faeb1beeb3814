// OADESIGN R L1 F1 [L2 F2]: the session command that makes a Taguchi orthogonal-array design. It
// finds the first array of the catalogue "KSX13TG.DES" that fits the request (runs, one or two
// groups of factors with their levels), chooses the array columns of the factors (in order, as
// COLUMNS names them, or by the column search that keeps requested INTERACTIONS free), stores the
// design in the XMATRIX columns (level numbers, or the LEVELS values; every run repeated once per
// SIGNAL level with the signal column beside it) and prints a short report.
//
// CmOADesignCommand is the work object of one run of the command or of one of its checks.
#pragma once
#include "base/types.h"
#include "doe/oadesign/int_table.h"
#include "doe/oadesign/oa_catalogue.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

// Design types of the catalogue (the array shapes, numbered as the catalogue's reader numbers them).
enum : INT4 {
    OA_L4 = 1,
    OA_L8 = 2,
    OA_L8_4_2 = 3,
    OA_L9 = 4,
    OA_L12 = 5,
    OA_L16 = 6,
    OA_L16_4 = 7,
    OA_L16_4_4_2_3 = 8,
    OA_L16_4_3_2_6 = 9,
    OA_L16_4_2_2_9 = 10,
    OA_L16_4_1_2_12 = 11,
    OA_L16_8_2 = 12,
    OA_L18_2_3 = 13,
    OA_L18_6_3 = 14,
    OA_L25 = 15,
    OA_L27 = 16,
    OA_L32 = 17,
    OA_L32_2_4 = 18,
    OA_L36_2_3_3_13 = 19,
    OA_L36_2_11_3_12 = 20,
    OA_L54 = 21
};

class CmOADesignCommand {
public:
    // ---- the request and the subcommands ----
    // Reads 3 or 5 main arguments (a first group of 0 levels and 0 factors gives way to the second).
    bool mReadMainArgs(const CDLKSXCommand& command);
    // Reads the main arguments and every subcommand; false when the command cannot run.
    bool mReadSubcommands(const CDLKSXCommand& command);
    // Loads the array, builds and stores the design and prints the report.
    bool mExecute();

    // ---- the catalogue ----
    // Opens the catalogue and checks its title line (390 when it is missing).
    bool mOpenCatalogue(std::ifstream& in);
    // Finds the first fitting array (389 when none fits); reads no rows.
    bool mFindArray(oacat::CmOAArrayHeader& header);
    // Finds the fitting array and reads its rows and, with interactions, its tables.
    bool mLoadArray();

    // ---- the column search (interactions) ----
    bool mAssignColumns();

    // ---- small operations ----
    INT4 mGetAssignedColumn(INT4 factorNumber) const {
        return m_vi4Assignment[static_cast<std::size_t>(factorNumber - 1)];
    }
    bool mIsColumnAssigned(INT4 column) const;
    INT4 mFindAssignedPosition(INT4 column) const;
    void mSwapAssignedColumns(INT4 u, INT4 v);
    void mAssignConsecutive(INT4 from, INT4 to, INT4 firstColumn);
    // The initial fill of the assignment (array columns in order, per level group).
    void mFillInitialAssignment();

    // The request, as read.
    const oacat::OARequest& mRequest() const { return m_request; }
    INT4 mDesignType() const { return m_eDesignType; }
    const std::vector<INT4>& mAssignment() const { return m_vi4Assignment; }
    const std::vector<std::vector<double>>& mDesign() const { return m_design; }

    // For tests: the request, the array, its tables and the requested pairs (factor numbers from 1).
    void mSetForSearch(const oacat::OARequest& request, const oacat::CmOAArrayHeader& header, INT4 designType,
                       const std::vector<std::vector<double>>& array, const oacat::CmOAInteractionTable& t1,
                       const oacat::CmOAInteractionTable& t2,
                       const std::vector<std::pair<INT4, INT4>>& pairs);

private:
    bool buildDesignMatrix();
    bool storeDesign();
    void setTextLevelOrders();
    void printReport();

    // searches
    bool searchByType();
    // Whether all main effects and the requested interactions can be estimated together on the
    // assigned columns (the model matrix has full rank).
    bool interactionsEstimable() const;
    bool searchGeneral();
    bool searchThreeLevel();
    bool assignL8Mixed();
    bool assignOneInteraction();
    bool checkL36();
    bool searchL54();
    bool searchFourTwoMixed(INT4 startColumn);
    bool searchL16FourOne();
    bool moveStrategy1(INT4 p);
    bool moveStrategy2(INT4 p);
    bool moveStrategy3(INT4 p);
    bool moveByTable(const oacat::CmOAInteractionTable& t, INT4 x, INT4 y, INT4 s0);
    bool blockShift();
    void removePosition(INT4 p);
    bool isInteractionFactorNumber(INT4 value) const;
    bool isRecordedColumn(INT4 value, INT4 exceptInteraction = -1, INT4 cellsToCompare = 3) const;
    void clearRecorded(INT4 exceptInteraction = -1);
    INT4 interactionCount() const { return m_requested.mRows(); }
    INT4 pairX(INT4 k) const { return mGetAssignedColumn(m_requested(k, 0)); }
    INT4 pairY(INT4 k) const { return mGetAssignedColumn(m_requested(k, 1)); }

    bool m_bXMatrixGiven = false;
    INT4 m_eDesignType = 0;
    INT4 m_i4TotalFactors = 0;
    INT4 m_i4FirstGroupStart = 0;  // P1
    INT4 m_i4SecondGroupStart = 0; // P2
    std::vector<CmVariable*> m_vXMatrix;
    std::vector<CmVariable*> m_vLevels;
    std::vector<CmVariable*> m_vColumns;
    std::vector<CmVariable*> m_vSignal;
    bool m_bLevelsGiven = false;
    bool m_bColumnsGiven = false;
    bool m_bInteractionsGiven = false;
    std::vector<INT4> m_vi4Assignment;
    CmVariable* m_pSignalColumn = nullptr;
    oacat::OARequest m_request;
    bool m_bSwap = false;
    std::vector<std::vector<double>> m_design; // runs x factors
    oacat::CmOAArrayHeader m_header;
    std::vector<std::vector<double>> m_array;
    oacat::CmOAInteractionTable m_t1, m_t2;
    CmIntTable m_requested; // per pair: factor numbers (from 1), then up to three recorded columns

    // search state
    INT4 m_i4Moves = 0, m_i4Block = 1, m_i4Next = 0, m_i4Strategy = 1;
    bool m_bWrapped = false;
    INT4 m_i4Searched = 0, m_i4End = 0, m_i4Limit = 0;    // K, E, N
    INT4 m_i4Start = 0, m_i4Base = 0, m_i4BlockStart = 0; // s, B (four/two searches)
};

// The table entry of the command ("OADE"): true when the command succeeded.
bool mExecOADesign(CDLCommandBase* command);
// Whether interactions can be estimated at all for a request of this shape.
bool mOADEInteractionsPossible(const oacat::OARequest& request);
