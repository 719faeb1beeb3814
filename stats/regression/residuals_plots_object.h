// The residual graphs of the regressions that run as definition-layer commands (response-surface
// and mixture regression): which graphs the subcommands ask for (RTYPE, GHISTOGRAM, GNORMAL,
// GFITS, GORDER, GVARIABLE), the residual and fit columns they need from the storage object,
// and the graphs of every response, each drawn from temporary worksheet copies of its columns.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CDLModel;
class CmRegressStorage;
class CmVariable;

class CmResidualsPlots {
public:
    CmResidualsPlots() = default;
    virtual ~CmResidualsPlots() = default;

    // Reads the graph subcommands of `command` in the order given; other subcommands are passed
    // over. False (after an assertion) when GVARIABLE names no column.
    bool mBindSubcommands(const CDLCommandBase& command);
    // When any graph is wanted, makes sure the storage object has residual columns of the chosen
    // kind for the `i4NumResponses` responses, and fit columns for the graph against the fits.
    bool mPrepareStorage(INT4 i4NumResponses, CmRegressStorage& storage);
    // Draws the wanted graphs of every response of `model` from the storage object's columns.
    // `residualMeanSquares` holds the residual mean square of each response's fit; where it is 0
    // the normal plot gives way to a note and the other graphs still follow. False for a residual
    // kind outside 1 to 3, columns that do not match the responses, or a worksheet without room
    // for the temporary copies.
    bool mDrawPlots(const CmRegressStorage& storage, const CDLModel& model,
                    const std::vector<double>& residualMeanSquares);

    INT4 mGetResidualType() const { return m_i4ResidualType; }
    bool mWantsAnyGraph() const {
        return m_bHistogram || m_bNormal || m_bVsFits || m_bVsOrder || m_bVsVariables;
    }
    bool mWantsHistogram() const { return m_bHistogram; }
    bool mWantsNormal() const { return m_bNormal; }
    bool mWantsFits() const { return m_bVsFits; }
    bool mWantsOrder() const { return m_bVsOrder; }
    bool mWantsVariables() const { return m_bVsVariables; }
    CmVariable* mGetOrderColumn() const { return m_pcmOrderCol; }
    const std::vector<CmVariable*>& mGetVariableColumns() const { return m_vpcmVariableCols; }

private:
    INT4 m_i4ResidualType = 1;
    bool m_bHistogram = false;
    bool m_bNormal = false;
    bool m_bVsFits = false;
    bool m_bVsOrder = false;
    bool m_bVsVariables = false;
    CmVariable* m_pcmOrderCol = nullptr;
    std::vector<CmVariable*> m_vpcmVariableCols;
};
