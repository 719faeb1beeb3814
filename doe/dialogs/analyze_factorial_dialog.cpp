#include "doe/dialogs/analyze_factorial_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_terms.h"
#include "doe/core/design_utilities.h"
#include "doe/core/dialog_filters.h"
#include "doe/dialogs/analyze_design_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr INT4 kAnalyzeFactorialMaxResponses = 25;
constexpr INT4 kMaxCovariates = 50;
// The residual plots' boxes in the order of their flags (from the third).
constexpr uint32_t kPlots[5] = {kAFHistogram, kAFNormalPlot, kAFVersusFits, kAFVersusOrder,
                                kAFVersusVariables};

using dlg::label;

void analyzeFactorialCheck(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::CheckBox, id, t);
}

} // namespace

CmAnalyzeDesignDlg::CmAnalyzeDesignDlg(CmDesignBlock& design, CmDesignAnalysis& analysis,
                                       ResponseColumnFacts facts, AnalyzeDesignPage page)
    : m_design(design), m_page(page), m_surface(mDesignFamily(design.type) == DESIGN_FAMILY_SURFACE),
      m_analysis(analysis), m_work(analysis), m_workDesign(design), m_facts(std::move(facts)) {
    const bool generalFull = design.type == DESIGN_GENERAL_FULL;
    switch (page) {
    case AnalyzeDesignPage::Main:
        templateName = m_surface ? "AnalyzeRSDsgn" : "AnalyzeFactDsgn";
        caption = m_surface ? "Analyze Response Surface Design" : "Analyze Factorial Design";
        helpContext = m_surface ? 1750 : 1660;
        break;
    case AnalyzeDesignPage::Covariates:
        templateName = "AnalyzeFactDsgnCov";
        caption = "Analyze Factorial Design - Covariates";
        helpContext = 1667;
        break;
    case AnalyzeDesignPage::Graphs:
        templateName = m_surface || generalFull ? "AnalyzeRSDsgnGraphs" : "AnalyzeFactDsgnGraphs";
        caption =
            m_surface ? "Analyze Response Surface Design - Graphs" : "Analyze Factorial Design - Graphs";
        helpContext = m_surface ? 1752 : 1668;
        break;
    }
}

std::vector<INT4> mParseResponseList(const ResponseColumnFacts& facts, const std::string& text,
                                     std::vector<std::string>& shown, std::string& unknown) {
    return mParseVarList(
        text,
        [&facts, &unknown](const std::string& name) {
            const INT4 n = facts.numberOfName(name);
            if (n == 0 && unknown.empty() && !(name.size() > 1 && (name[0] == 'C' || name[0] == 'c')))
                unknown = name;
            return n;
        },
        shown);
}

INT4 mTermCodeOfFactors(const std::vector<INT4>& factors) {
    std::string digits;
    for (INT4 f : factors)
        digits += f <= 9 ? std::to_string(f) : "1" + std::to_string(f - 10);
    if (digits.empty() || digits.size() > 9)
        return 0;
    const INT4 value = std::stoi(digits);
    for (INT4 code : {value, -value})
        if (mTermCodeFactors(code) == factors)
            return code;
    return 0;
}

std::vector<INT4> CmAnalyzeDesignDlg::mDefaultTermCodes(const CmDesignBlock& design) {
    const DesignTerms terms = mBuildDefaultTerms(design);
    if (!terms.codes.empty())
        return terms.codes;
    const bool separated = design.mFactorTotal() >= 26;
    std::vector<INT4> codes;
    for (const std::string& name : terms.names) {
        std::vector<INT4> factors;
        std::size_t at = 0;
        while (at < name.size()) {
            std::size_t end = separated ? name.find('*', at) : at + 1;
            if (end == std::string::npos)
                end = name.size();
            const INT4 index = mLetterToFactorIndex(name.substr(at, end - at));
            if (index <= 0)
                break;
            factors.push_back(index);
            at = separated ? end + 1 : end;
        }
        if (const INT4 code = mTermCodeOfFactors(factors); code != 0)
            codes.push_back(code);
    }
    return codes;
}

CmDesignAnalysis CmAnalyzeDesignDlg::mDefaultAnalysis(const CmDesignBlock& design) {
    CmDesignAnalysis a;
    a.effectsAlpha = 0.10;
    const std::size_t count =
        design.termCodes.empty() ? mDefaultTermCodes(design).size() : design.termCodes.size();
    a.terms.assign(count, true);
    return a;
}

bool CmAnalyzeDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    mAttachVarList(true);
    mFillVarList(kAFResponses);
    if (m_page == AnalyzeDesignPage::Covariates) {
        m_fieldLabel = label(d, "&Covariates:");
        host::addControl(d, host::ControlKind::Edit, kAFResponses, "");
        CmDlgEdit(d, kAFResponses).mSetText(m_analysis.covariates);
    } else if (m_page == AnalyzeDesignPage::Graphs) {
        if (!mNoEffectsPlots()) {
            label(d, "Effects Plots");
            analyzeFactorialCheck(d, kAFNormal, "&Normal");
            analyzeFactorialCheck(d, kAFPareto, "&Pareto");
            label(d, "&Alpha:");
            host::addControl(d, host::ControlKind::Edit, kAFAlpha, "");
        }
        label(d, "Residuals &for Plots:");
        host::addControl(d, host::ControlKind::RadioButton, kAFRegular, "Re&gular");
        host::addControl(d, host::ControlKind::RadioButton, kAFStandardized, "&Standardized");
        host::addControl(d, host::ControlKind::RadioButton, kAFDeleted, "&Deleted");
        label(d, "Residual Plots");
        analyzeFactorialCheck(d, kAFHistogram, "&Histogram");
        analyzeFactorialCheck(d, kAFNormalPlot, "Nor&mal plot");
        analyzeFactorialCheck(d, kAFVersusFits, "&Residuals versus fits");
        analyzeFactorialCheck(d, kAFVersusOrder, "Res&iduals versus order");
        analyzeFactorialCheck(d, kAFVersusVariables, "Residuals versus &variables:");
        host::addControl(d, host::ControlKind::Edit, kAFResponses, "");
    } else {
        m_fieldLabel = label(d, "&Responses:");
        host::addControl(d, host::ControlKind::Edit, kAFResponses, "");
        if (m_surface) {
            m_unitsLabel = label(d, "Analyze data using:");
            host::addControl(d, host::ControlKind::RadioButton, kAFCodedUnits, "&Coded units");
            host::addControl(d, host::ControlKind::RadioButton, kAFUncodedUnits, "&Uncoded units");
            // A blocked design's blocks enter the model until a response has been chosen.
            if ((m_design.blocks > 1 || !m_design.blockGenerators.empty()) && m_work.responseColumns.empty())
                m_work.blocksInModel = true;
        }
        host::addControl(d, host::ControlKind::Button, kAFTerms, "&Terms...");
        if (!m_surface)
            host::addControl(d, host::ControlKind::Button, kAFCovariates, "&Covariates...");
        host::addControl(d, host::ControlKind::Button, kAFGraphs, "&Graphs...");
        host::addControl(d, host::ControlKind::Button, kAFResults, "Resu&lts...");
        host::addControl(d, host::ControlKind::Button, kAFStorage, "&Storage...");
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    if (m_page == AnalyzeDesignPage::Main || m_page == AnalyzeDesignPage::Covariates)
        mPlaceControls();
    if (m_page == AnalyzeDesignPage::Graphs)
        mFillGraphs(m_analysis);
    else if (m_page == AnalyzeDesignPage::Main)
        mFill(m_work);
    // The fields are checked as they lose the focus too.
    const INT4 limit =
        m_page == AnalyzeDesignPage::Covariates ? kMaxCovariates : kAnalyzeFactorialMaxResponses;
    mCheckOnFocusLoss(kAFResponses, [this, limit] {
        std::vector<INT4> columns;
        mReadVariables(columns, limit, false, true);
    });
    if (m_page == AnalyzeDesignPage::Graphs && !mNoEffectsPlots())
        mCheckOnFocusLoss(kAFAlpha, [this] {
            CmDlgEdit alpha(hwnd, kAFAlpha);
            alpha.rangeKind = 6;
            alpha.low = 0;
            alpha.high = 1;
            alpha.mValidateNumberOnExit();
        });
    return true;
}

// The main box and the Covariates page: the variable list with Select under it at the left, the
// field and the units beside it, the pages' buttons in two rows under the field, and Reset
// Defaults, OK, Cancel and Help (placed beside Cancel) at the bottom.
void CmAnalyzeDesignDlg::mPlaceControls() {
    using dlg::kButtonHeight, dlg::kChoiceHeight, dlg::kFieldHeight, dlg::kLabelHeight, dlg::place,
        dlg::placeId;
    const host::WindowId d = hwnd;
    constexpr int32_t kListWidth = 140, kRight = 160, kFieldWidth = 280;
    // The Covariates page holds one field: its box is lower.
    const int32_t kBottom = m_page == AnalyzeDesignPage::Covariates ? 140 : 200;
    placeId(d, kVarListId, 8, 8, kListWidth, kBottom - 8 - 30);
    placeId(d, kVarSelectId, 8, kBottom - kButtonHeight - 6, 70, kButtonHeight);
    int32_t top = 8;
    place(m_fieldLabel, kRight, top, kFieldWidth, kLabelHeight);
    placeId(d, kAFResponses, kRight, top + 18, kFieldWidth, kFieldHeight);
    top += 50;
    if (m_surface && m_page == AnalyzeDesignPage::Main) {
        place(m_unitsLabel, kRight, top, kFieldWidth, kLabelHeight);
        placeId(d, kAFCodedUnits, kRight + 8, top + 18, 130, kChoiceHeight);
        placeId(d, kAFUncodedUnits, kRight + 140, top + 18, 130, kChoiceHeight);
        top += 46;
    }
    int32_t n = 0;
    for (const uint32_t id : {kAFTerms, kAFCovariates, kAFGraphs, kAFResults, kAFStorage}) {
        if (host::childById(d, id) == 0)
            continue;
        placeId(d, id, kRight + (n % 3) * 95, top + (n / 3) * 30, 90, kButtonHeight);
        ++n;
    }
    const int32_t buttonsTop = kBottom - kButtonHeight - 6;
    placeId(d, kResetDefaultsId, kRight, buttonsTop, 110, kButtonHeight);
    placeId(d, host::IDOK, kRight + 140, buttonsTop, 66, kButtonHeight);
    placeId(d, host::IDCANCEL, kRight + 212, buttonsTop, 66, kButtonHeight);
    dlg::sizeBox(d, kRight + kFieldWidth + 80, kBottom);
}

// The Graphs page has no effects plots for response-surface and general full factorial designs.
bool CmAnalyzeDesignDlg::mNoEffectsPlots() const {
    return m_surface || m_design.type == DESIGN_GENERAL_FULL;
}

void CmAnalyzeDesignDlg::mFill(const CmDesignAnalysis& a) {
    const host::WindowId d = hwnd;
    CmDlgEdit(d, kAFResponses).mSetText(a.responseColumns.empty() ? std::string() : a.responses);
    host::setCheck(d, kAFCodedUnits, a.secondUnits == 1);
    host::setCheck(d, kAFUncodedUnits, a.secondUnits != 1);
}

void CmAnalyzeDesignDlg::mFillGraphs(const CmDesignAnalysis& a) {
    const host::WindowId d = hwnd;
    if (!mNoEffectsPlots()) {
        host::setCheck(d, kAFNormal, a.graphs[0]);
        host::setCheck(d, kAFPareto, a.graphs[1]);
        char alpha[32];
        std::snprintf(alpha, sizeof alpha, "%g", a.effectsAlpha);
        CmDlgEdit(d, kAFAlpha).mSetText(alpha);
    }
    const uint32_t kind = a.residualType == 0   ? kAFRegular
                          : a.residualType == 1 ? kAFStandardized
                                                : kAFDeleted;
    for (uint32_t id : {kAFRegular, kAFStandardized, kAFDeleted})
        host::setCheck(d, id, id == kind);
    for (std::size_t i = 0; i < std::size(kPlots); ++i)
        host::setCheck(d, kPlots[i], a.graphs[2 + i]);
    CmDlgEdit(d, kAFResponses).mSetText(a.graphs[6] ? a.residualVariables : std::string());
    mEnableVariables(a.graphs[6]);
}

// The columns this object's field may take.
void CmAnalyzeDesignDlg::mFillVarList(uint32_t) {
    std::vector<CmVarListItem> items;
    for (INT4 c = 1; c <= m_facts.lastColumn; ++c)
        if (mRefusal(c) == 0) {
            const std::string name = m_facts.displayName(c);
            items.push_back({c, false, name == "C" + std::to_string(c) ? std::string() : name});
        }
    varList()->mFill(items);
}

void CmAnalyzeDesignDlg::mEnableVariables(bool on) {
    for (uint32_t id : {kAFVariables, kAFSelect, kAFResponses})
        host::enableWindow(host::childById(hwnd, id), on);
}

void CmAnalyzeDesignDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    CmDlgEdit(d, kAFResponses).mSetText("");
    switch (m_page) {
    case AnalyzeDesignPage::Main: {
        // Every setting goes back to zero except the effects alpha, which takes its default (an
        // alpha of 0 would only be refused by the Graphs page), with every term of the design's
        // model chosen.
        CmDesignAnalysis a;
        a.effectsAlpha = 0.1;
        a.secondUnits = m_surface ? 1 : 0;
        a.terms.assign(m_workDesign.termCodes.empty() ? mDefaultTermCodes(m_workDesign).size()
                                                      : m_workDesign.termCodes.size(),
                       true);
        m_work = a;
        mFill(m_work);
        break;
    }
    case AnalyzeDesignPage::Covariates:
        break;
    case AnalyzeDesignPage::Graphs: {
        host::setFocus(host::childById(d, kAFRegular));
        CmDesignAnalysis a;
        a.effectsAlpha = 0.1;
        mFillGraphs(a);
        break;
    }
    }
}

INT4 CmAnalyzeDesignDlg::mRefusal(INT4 c) const {
    const INT4 reason = c < 1 || c > m_facts.lastColumn ? REFUSE_NOT_IN_USE : m_facts.refusal(c);
    switch (m_page) {
    case AnalyzeDesignPage::Main:
        return reason;
    case AnalyzeDesignPage::Covariates: {
        const std::vector<INT4>& responses = m_work.responseColumns;
        if (reason == 0 && std::find(responses.begin(), responses.end(), c) != responses.end())
            return REFUSE_RESPONSE;
        return reason;
    }
    case AnalyzeDesignPage::Graphs:
        // Any numeric column of the design's length, the design's own columns included.
        return reason == REFUSE_DESIGN_COLUMN ? 0 : reason;
    }
    return reason;
}

bool CmAnalyzeDesignDlg::mReadVariables(std::vector<INT4>& columns, INT4 limit, bool needOne, bool deferred) {
    const std::string typed = CmDlgEdit(hwnd, kAFResponses).mText();
    // A check run as the field loses the focus leaves its message for afterwards.
    const auto fail = [this, deferred](UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
        if (!deferred)
            return mDialogMessageFail(id, args);
        mPostPendingMessage(hwnd, mDialogMessageText(id, args));
        CmDlgEdit(hwnd, kAFResponses).mSelectAllText();
        return false;
    };
    std::string unknown;
    if (const INT4 dash = mVarListDashFault(typed, unknown))
        return fail(mVarListDashMessage(dash), {unknown});
    std::vector<std::string> shownAs; // each column as the message names it (as typed)
    columns = mParseResponseList(m_facts, typed, shownAs, unknown);
    if (!unknown.empty())
        return fail(MSG_DOE_RESPONSE_NOT_COLUMN, {unknown});
    if (columns.empty() && needOne)
        return fail(m_page == AnalyzeDesignPage::Graphs ? static_cast<UINT4>(MSG_AD_NAME_VARIABLES)
                                                        : static_cast<UINT4>(MSG_DOE_SELECT_RESPONSE));
    if (static_cast<INT4>(columns.size()) > limit)
        return m_page == AnalyzeDesignPage::Covariates ? fail(MSG_AD_TOO_MANY_COVARIATES, {limit})
                                                       : fail(MSG_DOE_TOO_MANY_RESPONSES, {limit});
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const INT4 c = columns[k];
        const std::string shown = k < shownAs.size() ? shownAs[k] : "C" + std::to_string(c);
        if (const INT4 reason = mRefusal(c); reason != 0)
            return fail(mResponseRefusalMessage(reason), {shown, m_facts.runs});
    }
    return true;
}

void CmAnalyzeDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing)
        return;
    if (id == kAFVersusVariables && code == host::BN_CLICKED) {
        mEnableVariables(host::isChecked(hwnd, kAFVersusVariables));
        return;
    }
    if (m_page == AnalyzeDesignPage::Main && code == host::BN_CLICKED &&
        (id == kAFTerms || id == kAFCovariates || id == kAFGraphs || id == kAFResults || id == kAFStorage)) {
        mOpenPage(id);
        return;
    }
}

void CmAnalyzeDesignDlg::mOpenPage(uint32_t button) {
    // A page opens only for responses that pass the dialog's own checks.
    if (!mOKMain())
        return;
    const host::WindowId d = hwnd;
    const INT4 type = m_workDesign.type;
    switch (button) {
    case kAFTerms:
        if (m_surface) {
            CmAnalyzeTermPageDlg page(AnalyzeTermPage::SurfaceTerms, m_workDesign, m_work);
            page.mDoModal(d);
        } else {
            CmAnalyzeTermsDlg page(m_workDesign, m_work);
            page.mDoModal(d);
        }
        break;
    case kAFCovariates: {
        CmAnalyzeDesignDlg page(m_workDesign, m_work, m_facts, AnalyzeDesignPage::Covariates);
        page.mDoModal(d);
        break;
    }
    case kAFGraphs: {
        CmAnalyzeDesignDlg page(m_workDesign, m_work, m_facts, AnalyzeDesignPage::Graphs);
        page.mDoModal(d);
        break;
    }
    case kAFResults:
        if (m_surface) {
            CmAnalyzeRSResultsDlg page(m_workDesign, m_work);
            page.mDoModal(d);
        } else {
            const AnalyzeTermPage kind = type == DESIGN_PLACKETT_BURMAN
                                             ? AnalyzeTermPage::PlackettBurmanResults
                                         : type == DESIGN_GENERAL_FULL ? AnalyzeTermPage::GeneralResults
                                                                       : AnalyzeTermPage::FactorialResults;
            CmAnalyzeTermPageDlg page(kind, m_workDesign, m_work);
            page.mDoModal(d);
        }
        break;
    case kAFStorage: {
        CmAnalyzeStorageDlg page(m_workDesign, m_work);
        page.mDoModal(d);
        break;
    }
    default:
        break;
    }
}

bool CmAnalyzeDesignDlg::mOKMain() {
    const host::WindowId d = hwnd;
    if (m_surface)
        m_work.secondUnits = host::isChecked(d, kAFCodedUnits) ? 1 : 0;
    std::vector<INT4> columns;
    if (!mReadVariables(columns, kAnalyzeFactorialMaxResponses, true))
        return false;
    m_work.responseColumns = columns;
    m_work.responses = CmDlgEdit(d, kAFResponses).mText().substr(0, 511);
    if (m_work.terms.empty())
        m_work.terms = mDefaultAnalysis(m_workDesign).terms;
    return true;
}

bool CmAnalyzeDesignDlg::mOnOK() {
    const host::WindowId d = hwnd;
    std::vector<INT4> columns;
    switch (m_page) {
    case AnalyzeDesignPage::Main:
        if (!mOKMain())
            return false;
        m_analysis = m_work;
        m_design = m_workDesign;
        return true;
    case AnalyzeDesignPage::Covariates:
        if (!mReadVariables(columns, kMaxCovariates, false))
            return false;
        m_analysis.covariates = CmDlgEdit(d, kAFResponses).mText().substr(0, 511);
        return true;
    case AnalyzeDesignPage::Graphs:
        break;
    }
    CmDesignAnalysis a = m_analysis;
    if (!mNoEffectsPlots()) {
        CmDlgEdit alpha(d, kAFAlpha);
        alpha.rangeKind = 6;
        alpha.low = 0;
        alpha.high = 1;
        if (!alpha.mGetNumber(a.effectsAlpha))
            return false;
        a.graphs[0] = host::isChecked(d, kAFNormal);
        a.graphs[1] = host::isChecked(d, kAFPareto);
    }
    for (std::size_t i = 0; i < std::size(kPlots); ++i)
        a.graphs[2 + i] = host::isChecked(d, kPlots[i]);
    if (a.graphs[6]) {
        if (!mReadVariables(columns, kAnalyzeFactorialMaxResponses, true))
            return false;
        a.residualVariables = CmDlgEdit(d, kAFResponses).mText().substr(0, 511);
    }
    a.residualType = host::isChecked(d, kAFStandardized) ? 1 : host::isChecked(d, kAFDeleted) ? 2 : 0;
    m_analysis = a;
    return true;
}
