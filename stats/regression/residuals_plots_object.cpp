#include "stats/regression/residuals_plots_object.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model.h"
#include "command/output_section.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "stats/regression/regress_storage.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"

namespace {

enum : INT4 { SEVERITY_NOTE = 2 };
enum : INT4 {
    TOPIC_NORMAL = 19051,
    TOPIC_HISTOGRAM = 19052,
    TOPIC_VS_FITS = 19053,
    TOPIC_VS_ORDER = 19054,
    TOPIC_VS_VARIABLES = 19055
};

bool residualsPlotsObjectCheck(bool condition, const char* expression, unsigned line) {
    return condition || mAssert(expression, "ResidualsPlots", line);
}

// Temporary worksheet copies of columns, erased when the set goes.
class TempCopies {
public:
    TempCopies() = default;
    TempCopies(const TempCopies&) = delete;
    TempCopies& operator=(const TempCopies&) = delete;
    ~TempCopies() {
        for (INT4 column : columns)
            mFreeTempColumnC(column);
    }
    // The copy's column number; 0 when the worksheet had no room (its box shown).
    INT4 add(const CmVariable* variable) {
        if (!residualsPlotsObjectCheck(variable != nullptr, "pcmColumn != 0", __LINE__))
            return 0;
        const INT4 column = mCopyVarToTempColumn(*variable);
        if (column != 0)
            columns.push_back(column);
        return column;
    }
    std::vector<INT4> columns;
};

} // namespace

bool CmResidualsPlots::mBindSubcommands(const CDLCommandBase& command) {
    bool bound = true;
    for (const auto& object : command.mGetSubcommands()) {
        const auto* pcmStandardCmnd = dynamic_cast<const CDLKSXCommand*>(object.get());
        if (pcmStandardCmnd == nullptr)
            continue;
        const CmString& name = pcmStandardCmnd->mGetName();
        if (name == "RTYPE") {
            m_i4ResidualType = pcmStandardCmnd->mGetInputArgInt(0);
        } else if (name == "GHISTOGRAM") {
            m_bHistogram = true;
        } else if (name == "GNORMAL") {
            m_bNormal = true;
        } else if (name == "GFITS") {
            m_bVsFits = true;
        } else if (name == "GORDER") {
            m_bVsOrder = true;
            const size_t args = pcmStandardCmnd->m_vInputArgs.size();
            if (args > 0) {
                residualsPlotsObjectCheck(args == 1, "pcmStandardCmnd->mGetNumInputArgs() == 1", __LINE__);
                m_pcmOrderCol = pcmStandardCmnd->mGetInputColumn(0);
            }
        } else if (name == "GVARIABLE") {
            m_bVsVariables = true;
            if (pcmStandardCmnd->mGetInputColumnsFrom(0, m_vpcmVariableCols) == 0)
                bound = residualsPlotsObjectCheck(false, "false", __LINE__);
        }
    }
    return bound;
}

bool CmResidualsPlots::mPrepareStorage(INT4 i4NumResponses, CmRegressStorage& storage) {
    if (mWantsAnyGraph()) {
        storage.mEnsureResidualColumns(m_i4ResidualType, i4NumResponses);
        if (m_bVsFits)
            storage.mEnsureFitColumns(i4NumResponses);
    }
    return true;
}

bool CmResidualsPlots::mDrawPlots(const CmRegressStorage& storage, const CDLModel& rcmModel,
                                  const std::vector<double>& residualMeanSquares) {
    if (!mWantsAnyGraph())
        return true;
    const size_t responses = static_cast<size_t>(rcmModel.mGetNumRespCols());
    const std::vector<CmVariable*>* residuals = nullptr;
    switch (m_i4ResidualType) {
    case 1:
        residuals = &storage.mGetResiduals();
        residualsPlotsObjectCheck(residuals->size() == responses,
                                  "rResiduals.size() == rcmModel.mGetNumRespCols()", __LINE__);
        break;
    case 2:
        residuals = &storage.mGetSResiduals();
        residualsPlotsObjectCheck(residuals->size() == responses,
                                  "rSResiduals.size() == rcmModel.mGetNumRespCols()", __LINE__);
        break;
    case 3:
        residuals = &storage.mGetTResiduals();
        residualsPlotsObjectCheck(residuals->size() == responses,
                                  "rTResiduals.size() == rcmModel.mGetNumRespCols()", __LINE__);
        break;
    default:
        return residualsPlotsObjectCheck(false, "false", __LINE__);
    }
    const std::vector<CmVariable*>& fits = storage.mGetFits();
    if (residuals->size() != responses ||
        !residualsPlotsObjectCheck(!m_bVsFits || fits.size() == responses,
                                   "rFits.size() == rcmModel.mGetNumRespCols()", __LINE__) ||
        !residualsPlotsObjectCheck(residualMeanSquares.size() >= responses,
                                   "residualMeanSquares.size() >= rcmModel.mGetNumRespCols()", __LINE__))
        return false;

    const INT4 type = m_i4ResidualType;
    for (size_t i = 0; i < responses; ++i) {
        const INT4 response = rcmModel.m_vpcmRespCols[i]->cmVarId.mGetNumber();
        TempCopies residualCopy;
        const INT4 resid = residualCopy.add((*residuals)[i]);
        if (resid == 0)
            return false;
        if (m_bHistogram) {
            mSetLucidoraGraphId(TOPIC_HISTOGRAM);
            mPlotResidualHistogram(COLUMN_VARIABLE, resid, response, type);
        }
        if (m_bNormal) {
            if (residualMeanSquares[i] != 0.0) {
                mSetLucidoraGraphId(TOPIC_NORMAL);
                mPlotResidualNormal(COLUMN_VARIABLE, resid, response, type);
            } else {
                mQueueMessage(MSG_NORMAL_PLOT_MSE_ZERO, SEVERITY_NOTE);
            }
        }
        if (m_bVsFits) {
            TempCopies fitCopy;
            const INT4 fit = fitCopy.add(fits[i]);
            if (fit == 0)
                return false;
            mSetLucidoraGraphId(TOPIC_VS_FITS);
            mPlotResidualsVsFits(resid, fit, response, type);
        }
        if (m_bVsOrder) {
            TempCopies orderCopy;
            const INT4 order = m_pcmOrderCol != nullptr ? orderCopy.add(m_pcmOrderCol) : 0;
            if (m_pcmOrderCol != nullptr && order == 0)
                return false;
            mSetLucidoraGraphId(TOPIC_VS_ORDER);
            mPlotResidualsVsOrder(order, resid, response, type);
        }
        if (m_bVsVariables) {
            TempCopies variableCopies;
            for (const CmVariable* column : m_vpcmVariableCols)
                if (variableCopies.add(column) == 0)
                    return false;
            mSetLucidoraGraphId(TOPIC_VS_VARIABLES);
            mPlotResidualsVsVariable(type, resid, response, static_cast<INT4>(variableCopies.columns.size()),
                                     variableCopies.columns.data());
        }
    }
    return true;
}
