#include "files/projman/projman_design.h"

#include "base/assert.h"
#include "doe/core/design_block.h"
#include "files/projman/design_summary.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "host/app/application.h"
#include "host/win/edit_control.h"
#include "services/engine_support.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

const CmDOEObj* designOf(OwnerId owner) {
    CmWorksheet* sheet = mFindWorksheet(owner);
    return sheet != nullptr ? &sheet->mGetDesign() : nullptr;
}

std::string columnName(CmWorksheet* sheet, INT4 column) {
    if (sheet == nullptr)
        return std::string();
    const CmVariable* v = sheet->mGetVariable(column, COLUMN_VARIABLE);
    return v != nullptr ? v->mGetName(true).str() : std::string();
}

// The fitted models of the worksheet: the response-surface list for Box-Behnken and central
// composite designs when it has models, else the factorial list.
std::vector<CmDesignModel> fittedModels(OwnerId owner, const CmDesignBlock& design) {
    CmWorksheet* sheet = mFindWorksheet(owner);
    std::vector<CmDesignModel> out;
    if (sheet == nullptr)
        return out;
    const CmDOEAnalysis& analysis = sheet->mGetDesign().analysis;
    const bool surface = (design.type == DESIGN_BOX_BEHNKEN || design.type == DESIGN_CENTRAL_COMPOSITE) &&
                         !analysis.surface.entries.empty();
    for (const CmDOEFittedModel& m : (surface ? analysis.surface : analysis.factorial).entries) {
        CmDesignModel model;
        model.response = columnName(sheet, m.key);
        model.terms = m.model.str();
        out.push_back(std::move(model));
    }
    return out;
}

} // namespace

namespace {

enum class DesignKind { NONE, KNOWN, UNKNOWN };

// The family of the worksheet's design: the stored or custom design's type, else a Taguchi
// design's. A design type this program does not know is UNKNOWN.
DesignKind familyOf(OwnerId owner, CmProjManDesign::Family& family) {
    const CmDOEObj* doe = designOf(owner);
    if (doe == nullptr)
        return DesignKind::NONE;
    CmDesignBlock design;
    if (mDecodeWorksheetDesign(*doe, design)) {
        if (!design.present)
            return DesignKind::NONE;
        switch (design.type) {
        case DESIGN_FF_FULL:
        case DESIGN_FF_FRACTIONAL:
            family = CmProjManDesign::FF;
            return DesignKind::KNOWN;
        case DESIGN_PLACKETT_BURMAN:
            family = CmProjManDesign::PB;
            return DesignKind::KNOWN;
        case DESIGN_BOX_BEHNKEN:
            family = CmProjManDesign::BB;
            return DesignKind::KNOWN;
        case DESIGN_CENTRAL_COMPOSITE:
            family = CmProjManDesign::CC;
            return DesignKind::KNOWN;
        case DESIGN_GENERAL_FULL:
            family = CmProjManDesign::F;
            return DesignKind::KNOWN;
        case DESIGN_SIMPLEX_CENTROID:
        case DESIGN_SIMPLEX_LATTICE:
        case DESIGN_EXTREME_VERTICES:
            family = CmProjManDesign::MIX;
            return DesignKind::KNOWN;
        default:
            return DesignKind::UNKNOWN;
        }
    }
    CmTaguchiBlock taguchi;
    if (!mDecodeTaguchiDesign(*doe, taguchi))
        return DesignKind::NONE;
    family = CmProjManDesign::OA;
    return DesignKind::KNOWN;
}

} // namespace

std::unique_ptr<CmProjManDesign> CmProjManDesign::mCreateFor(OwnerId owner) {
    Family family = MIX;
    switch (familyOf(owner, family)) {
    case DesignKind::NONE:
        break;
    case DesignKind::KNOWN:
        return std::make_unique<CmProjManDesign>(family, owner);
    case DesignKind::UNKNOWN:
        mAssert("false", "ProjManWorksheet", __LINE__);
        break;
    }
    return nullptr;
}

bool CmProjManDesign::mHasItemFor(OwnerId owner) {
    Family family = MIX;
    return familyOf(owner, family) == DesignKind::KNOWN;
}

std::string CmProjManDesign::mTitle() const {
    switch (m_family) {
    case FF:
    case PB:
        return "2-Level Factorial Design";
    case F:
        return "General Factorial Design";
    case BB:
    case CC:
        return "Response Surface Design";
    case MIX:
        return "Mixture Design";
    case OA:
        return "Taguchi Design";
    }
    return std::string();
}

void CmProjManDesign::mSetLabel() {
    if (m_pcmTreeView != nullptr && m_hTreeItem != 0)
        m_pcmTreeView->mSetNodeText(m_hTreeItem, mTitle());
}

bool CmProjManDesign::mIsStale() const {
    const CmDOEObj* doe = designOf(m_owner);
    if (doe == nullptr)
        return true;
    if (m_family == OA) {
        CmTaguchiBlock taguchi;
        return !mDecodeTaguchiDesign(*doe, taguchi);
    }
    CmDesignBlock design;
    if (!mDecodeWorksheetDesign(*doe, design) || !design.present)
        return true;
    switch (m_family) {
    case FF:
        return design.type != DESIGN_FF_FULL && design.type != DESIGN_FF_FRACTIONAL;
    case PB:
        return design.type != DESIGN_PLACKETT_BURMAN;
    case F:
        return design.type != DESIGN_GENERAL_FULL;
    case BB:
        return design.type != DESIGN_BOX_BEHNKEN;
    case CC:
        return design.type != DESIGN_CENTRAL_COMPOSITE;
    case MIX:
        return design.type != DESIGN_SIMPLEX_CENTROID && design.type != DESIGN_SIMPLEX_LATTICE &&
               design.type != DESIGN_EXTREME_VERTICES;
    case OA:
        break;
    }
    return true;
}

std::string CmProjManDesign::mSummary() const {
    const CmDOEObj* doe = designOf(m_owner);
    if (doe == nullptr)
        return std::string();
    if (m_family == OA) {
        CmTaguchiBlock taguchi;
        return mDecodeTaguchiDesign(*doe, taguchi) ? mTaguchiSummaryText(taguchi) : std::string();
    }
    CmDesignBlock design;
    if (!mDecodeWorksheetDesign(*doe, design) || !design.present)
        return std::string();
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    return mDesignSummaryText(design, fittedModels(m_owner, design), {}, separator);
}

void CmProjManDesign::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_TEXT);
}

INT4 CmProjManDesign::mTreeMenuPosition() const {
    switch (m_family) {
    case BB:
    case CC:
        return 11;
    case MIX:
        return 12;
    case OA:
        return 13;
    default:
        return 10;
    }
}

void CmProjManDesign::mShowInEditPane(CmProjManEditView* pane) {
    mFillEditPane(pane);
}

void CmProjManDesign::mFillEditPane(CmProjManEditView* pane) {
    if (pane != nullptr)
        host::editSetText(pane->mGetControl(), mSummary());
}

UINT4 CmProjManDesign::mMainCommand(INT4 operation) const {
    switch (operation) {
    case PMT_CONTOUR_SURFACE_PLOTS:
        return 40729;
    case PMT_DISPLAY_DESIGN:
        return 40245;
    case PMT_FACTORIAL_PLOTS:
        return 40104;
    case PMT_ANALYZE_DESIGN:
        return m_family == OA                     ? 40635
               : m_family == BB || m_family == CC ? 40732
               : m_family == MIX                  ? 40736
                                                  : 40728;
    case PMT_MIXTURE_FACTORIAL_PLOTS:
        return 40678;
    case PMT_SELECT_OPTIMAL_MIXTURE:
        return 40579;
    case PMT_MODIFY_DESIGN:
        return 40239;
    case PMT_RESPONSE_OPTIMIZER:
        return 40731;
    case PMT_OVERLAID_CONTOUR_PLOT:
        return 40730;
    case PMT_PREDICT_TAGUCHI_RESULTS:
        return 40634;
    case PMT_SELECT_OPTIMAL_DESIGN:
        return 40643;
    case PMT_SIMPLEX_DESIGN_PLOT:
        return 40644;
    case PMT_RESPONSE_TRACE_PLOT:
        return 40645;
    default:
        return 0;
    }
}

void CmProjManDesign::mDoTreeCommand(INT4 operation) {
    const UINT4 command = mMainCommand(operation);
    if (command == 0) {
        CmProjManItem::mDoTreeCommand(operation);
        return;
    }
    mSetCurrentWorksheet(m_owner);
    if (host::app::Application* app = host::app::theApp())
        app->routeCommand(command);
}

void CmProjManDesign::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    const UINT4 command = mMainCommand(operation);
    if (command == 0) {
        CmProjManItem::mUpdateTreeCommand(operation, ui);
        return;
    }
    // The main window's rule for the command decides, for the current worksheet.
    host::app::Application* app = host::app::theApp();
    ui.enable(app != nullptr && app->commandState(command).enabled);
}
