#include "doe/dialogs/analyze_mixture_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/core/design_command_text.h"
#include "doe/core/dialog_filters.h"
#include "doe/dialogs/dialog_columns.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr INT4 kAnalyzeMixtureMaxResponses = 25;
// A list's notice that its selection changed.
constexpr uint32_t kListSelectionChanged = 1;
constexpr std::size_t kMaxForced = 255;

using dlg::label;

void analyzeMixtureCheck(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::CheckBox, id, t);
}

void analyzeMixtureRadio(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::RadioButton, id, t);
}

void analyzeMixtureButtons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

const char* const kMethods[] = {"Mixture regression", "Stepwise", "Forward selection",
                                "Backward elimination"};
const char* const kOrders[] = {"Linear",     "Quadratic",       "Special Cubic",
                               "Full Cubic", "Special Quartic", "Full Quartic"};

bool analyzeMixtureHasBlocks(const CmDesignBlock& d) {
    return d.blocks > 1 || !d.blockGenerators.empty();
}

// The results page: how much printed output the analysis shows.
class ResultsPage : public CmModalDialog {
public:
    explicit ResultsPage(CmDesignAnalysis& a) : m_analysis(a) {
        templateName = "AnalyzeRSDsgnResults";
        caption = "Analyze Mixture Design - Results";
        helpContext = 1554;
    }

protected:
    bool mOnInitDialog() override {
        label(hwnd, "Display of Results");
        analyzeMixtureRadio(hwnd, kAMNoDisplay, "Do not &display");
        analyzeMixtureRadio(hwnd, kAMCoefficients, "&Model selection, coefficients, and ANOVA table");
        analyzeMixtureRadio(hwnd, kAMUnusual, "&Unusual observations in addition to the above");
        analyzeMixtureRadio(hwnd, kAMFullTable, "Full table of &fits and residuals in addition to the above");
        analyzeMixtureButtons(hwnd);
        mShow(m_analysis.printout);
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override {
        m_analysis.printout = host::isChecked(hwnd, kAMNoDisplay)      ? 1
                              : host::isChecked(hwnd, kAMCoefficients) ? 3
                              : host::isChecked(hwnd, kAMUnusual)      ? 0
                                                                       : 2;
        return true;
    }
    void mResetDefaults() override { mShow(0); }

private:
    void mShow(INT4 level) {
        host::setCheck(hwnd, kAMNoDisplay, level == 1);
        host::setCheck(hwnd, kAMCoefficients, level == 3);
        host::setCheck(hwnd, kAMUnusual, level == 0);
        host::setCheck(hwnd, kAMFullTable, level == 2);
    }
    CmDesignAnalysis& m_analysis;
};

// The storage page: the results stored in the worksheet.
class StoragePage : public CmModalDialog {
public:
    explicit StoragePage(CmDesignAnalysis& a) : m_analysis(a) {
        templateName = "AnalyzeMixDsgnStorage";
        caption = "Analyze Mixture Design - Storage";
        helpContext = 1552;
    }

protected:
    bool mOnInitDialog() override {
        label(hwnd, "Fits and Residuals");
        analyzeMixtureCheck(hwnd, kAMStoreFits, "&Fits");
        analyzeMixtureCheck(hwnd, kAMStoreResiduals, "&Residuals");
        analyzeMixtureCheck(hwnd, kAMStoreStandardized, "&Standardized residuals");
        analyzeMixtureCheck(hwnd, kAMStoreDeleted, "&Deleted residuals");
        label(hwnd, "Model Information");
        analyzeMixtureCheck(hwnd, kAMStoreCoefficients, "&Coefficients");
        analyzeMixtureCheck(hwnd, kAMStoreMatrix, "Design &matrix");
        analyzeMixtureCheck(hwnd, kAMStoreModel, "Mode&l terms");
        label(hwnd, "Other");
        analyzeMixtureCheck(hwnd, kAMStoreLeverages, "H&i (leverage)");
        analyzeMixtureCheck(hwnd, kAMStoreCook, "Coo&k's distance");
        analyzeMixtureCheck(hwnd, kAMStoreDFITS, "DFI&TS");
        analyzeMixtureButtons(hwnd);
        mShow(m_analysis);
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override {
        for (std::size_t i = 0; i < std::size(kIds); ++i)
            if (kFlags[i] < 0)
                m_analysis.storeModel = host::isChecked(hwnd, kIds[i]);
            else
                m_analysis.storage[kFlags[i]] = host::isChecked(hwnd, kIds[i]);
        return true;
    }
    void mResetDefaults() override { mShow(CmDesignAnalysis{}); }

private:
    static constexpr uint32_t kIds[] = {
        kAMStoreFits,   kAMStoreResiduals, kAMStoreStandardized, kAMStoreDeleted, kAMStoreCoefficients,
        kAMStoreMatrix, kAMStoreModel,     kAMStoreLeverages,    kAMStoreCook,    kAMStoreDFITS};
    static constexpr int kFlags[] = {0, 1, 2, 3, 5, 6, -1, 7, 8, 9};
    void mShow(const CmDesignAnalysis& a) {
        for (std::size_t i = 0; i < std::size(kIds); ++i)
            host::setCheck(hwnd, kIds[i], kFlags[i] < 0 ? a.storeModel : a.storage[kFlags[i]]);
    }
    CmDesignAnalysis& m_analysis;
};

// The graphs page: the residuals the plots use and the residual plots drawn.
class GraphsPage : public CmModalDialog {
public:
    explicit GraphsPage(CmDesignAnalysis& a) : m_analysis(a) {
        templateName = "AnalyzeRSDsgnGraphs";
        caption = "Analyze Mixture Design - Graphs";
        helpContext = 1553;
    }

protected:
    bool mOnInitDialog() override {
        label(hwnd, "Residuals for Plots:");
        analyzeMixtureRadio(hwnd, kAMRegular, "Re&gular");
        analyzeMixtureRadio(hwnd, kAMStandardized, "&Standardized");
        analyzeMixtureRadio(hwnd, kAMDeleted, "&Deleted");
        label(hwnd, "Residual Plots");
        analyzeMixtureCheck(hwnd, kAMHistogram, "&Histogram");
        analyzeMixtureCheck(hwnd, kAMNormalPlot, "Nor&mal plot");
        analyzeMixtureCheck(hwnd, kAMVersusFits, "Residuals versus fits");
        analyzeMixtureCheck(hwnd, kAMVersusOrder, "Res&iduals versus order");
        analyzeMixtureButtons(hwnd);
        mShow(m_analysis);
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override {
        m_analysis.residualType = host::isChecked(hwnd, kAMStandardized) ? 1
                                  : host::isChecked(hwnd, kAMDeleted)    ? 2
                                                                         : 0;
        const uint32_t plots[4] = {kAMHistogram, kAMNormalPlot, kAMVersusFits, kAMVersusOrder};
        for (int i = 0; i < 4; ++i)
            m_analysis.graphs[2 + i] = host::isChecked(hwnd, plots[i]);
        return true;
    }
    void mResetDefaults() override { mShow(CmDesignAnalysis{}); }

private:
    void mShow(const CmDesignAnalysis& a) {
        host::setCheck(hwnd, kAMRegular, a.residualType != 1 && a.residualType != 2);
        host::setCheck(hwnd, kAMStandardized, a.residualType == 1);
        host::setCheck(hwnd, kAMDeleted, a.residualType == 2);
        const uint32_t plots[4] = {kAMHistogram, kAMNormalPlot, kAMVersusFits, kAMVersusOrder};
        for (int i = 0; i < 4; ++i)
            host::setCheck(hwnd, plots[i], a.graphs[2 + i]);
    }
    CmDesignAnalysis& m_analysis;
};

} // namespace

// ---- Analyze Mixture Design ----

CmAnalyzeMixDsgnDlg::CmAnalyzeMixDsgnDlg(const CmDesignBlock& design, MixtureAnalysisState& state,
                                         ResponseColumnFacts facts)
    : m_design(design), m_state(state), m_facts(std::move(facts)) {
    templateName = "AnalyzeMixDsgn";
    caption = "Analyze Mixture Design";
    helpContext = 1550;
}

std::vector<MixtureTerm> CmAnalyzeMixDsgnDlg::mDefaultTerms(const CmDesignBlock& design, INT4 modelKind) {
    return mListMixtureTerms(design, modelKind, 2, 1, 1, false);
}

INT4 CmAnalyzeMixDsgnDlg::mGetModelType() const {
    return host::isChecked(hwnd, kAMComponentsOnly) ? 0 : host::isChecked(hwnd, kAMWithProcess) ? 1 : 2;
}

bool CmAnalyzeMixDsgnDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    mAttachVarList(true);
    mFillVarList(kAFResponses);
    label(d, "&Responses:");
    host::addControl(d, host::ControlKind::Edit, kAFResponses, "");
    label(d, "Type of Model");
    analyzeMixtureRadio(d, kAMComponentsOnly, "Mi&xture components only");
    analyzeMixtureRadio(d, kAMWithProcess, "Mixture components and &process variables");
    analyzeMixtureRadio(d, kAMAmount, "Mixture &amount experiment");
    label(d, "Analyze Components in");
    analyzeMixtureRadio(d, kAMProportions, "Proportio&ns");
    analyzeMixtureRadio(d, kAMPseudo, "Pse&udocomponents");
    label(d, "Model Fitting &Method:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kAMMethod, ""), true);
    for (const char* m : kMethods)
        host::listAddString(d, kAMMethod, m);
    host::addControl(d, host::ControlKind::Button, kAMTerms, "&Terms...");
    host::addControl(d, host::ControlKind::Button, kAMGraphs, "&Graphs...");
    host::addControl(d, host::ControlKind::Button, kAMResults, "Resu&lts...");
    host::addControl(d, host::ControlKind::Button, kAMStorage, "&Storage...");
    analyzeMixtureButtons(d);
    m_firstAnalysis = m_state.analysis.responseColumns.empty();
    host::setCheck(d, m_state.mixture.pseudo ? kAMPseudo : kAMProportions, true);
    const INT4 kind = m_state.mixture.modelKind;
    host::setCheck(d, kind == 1 ? kAMWithProcess : kind == 2 ? kAMAmount : kAMComponentsOnly, true);
    if (m_design.processVariables.empty())
        host::enableWindow(host::childById(d, kAMWithProcess), false);
    if (m_design.mixtureTotals.size() < 2)
        host::enableWindow(host::childById(d, kAMAmount), false);
    CmDlgEdit(d, kAFResponses).mSetText(m_state.analysis.responses);
    m_method = m_state.mixture.method;
    host::listSetSelection(d, kAMMethod, m_method);
    // The responses are checked as the field loses the focus too (an empty field waits for OK).
    mCheckOnFocusLoss(kAFResponses, [this] {
        std::vector<INT4> columns;
        mReadResponses(columns, false, true);
    });
    return true;
}

// The columns the responses field may take.
void CmAnalyzeMixDsgnDlg::mFillVarList(uint32_t) {
    std::vector<CmVarListItem> items;
    for (INT4 c = 1; c <= m_facts.lastColumn; ++c)
        if (m_facts.refusal(c) == 0) {
            const std::string name = m_facts.displayName(c);
            items.push_back({c, false, name == "C" + std::to_string(c) ? std::string() : name});
        }
    varList()->mFill(items);
}

void CmAnalyzeMixDsgnDlg::mClearSettings(INT4 modelKind, INT4 method) {
    m_state.analysis = CmDesignAnalysis{};
    m_state.mixture = CmMixtureAnalysis{};
    m_state.terms.clear();
    m_state.mixture.modelKind = modelKind;
    m_state.mixture.method = method;
    mApplyMethodDefaults(m_state.mixture);
}

void CmAnalyzeMixDsgnDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    const host::WindowId d = hwnd;
    if (id == kAMComponentsOnly || id == kAMWithProcess || id == kAMAmount) {
        if (mGetModelType() != m_state.mixture.modelKind)
            mClearSettings(mGetModelType(), m_method);
        return;
    }
    if (id != kAMTerms && id != kAMGraphs && id != kAMResults && id != kAMStorage)
        return;
    // The method list tells no change of its own: the choice is taken before a page opens.
    const int method = host::listSelection(d, kAMMethod);
    if (method >= 0 && method != m_method) {
        m_method = method;
        mClearSettings(mGetModelType(), method);
    }
    if (!mGatherMainFields())
        return;
    if (id == kAMTerms) {
        CmAnalyzeMixDsgnTermsDlg page(m_design, m_state, m_firstAnalysis);
        page.mDoModal(d);
    } else if (id == kAMGraphs) {
        GraphsPage page(m_state.analysis);
        page.mDoModal(d);
    } else if (id == kAMResults) {
        ResultsPage page(m_state.analysis);
        page.mDoModal(d);
    } else {
        StoragePage page(m_state.analysis);
        page.mDoModal(d);
    }
}

bool CmAnalyzeMixDsgnDlg::mGatherMainFields() {
    const host::WindowId d = hwnd;
    CmDesignAnalysis& a = m_state.analysis;
    m_state.mixture.modelKind = mGetModelType();
    m_state.mixture.pseudo = host::isChecked(d, kAMPseudo);
    std::vector<INT4> columns;
    if (!mReadResponses(columns, true, false))
        return false;
    a.responseColumns = columns;
    a.responses = CmDlgEdit(d, kAFResponses).mText().substr(0, 511);
    return true;
}

bool CmAnalyzeMixDsgnDlg::mReadResponses(std::vector<INT4>& columns, bool needOne, bool deferred) {
    const host::WindowId d = hwnd;
    const std::string text = CmDlgEdit(d, kAFResponses).mText();
    // A check run as the field loses the focus leaves its message for afterwards.
    const auto fail = [d, deferred](UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
        if (!deferred)
            return mDialogMessageFail(id, args);
        mPostPendingMessage(d, mDialogMessageText(id, args));
        CmDlgEdit(d, kAFResponses).mSelectAllText();
        return false;
    };
    std::string unknown;
    if (const INT4 dash = mVarListDashFault(text, unknown))
        return fail(mVarListDashMessage(dash), {unknown});
    std::vector<std::string> shownAs; // each column as the message names it (as typed)
    columns = mParseResponseList(m_facts, text, shownAs, unknown);
    if (!unknown.empty())
        return fail(MSG_DOE_RESPONSE_NOT_COLUMN, {unknown});
    if (columns.empty() && needOne)
        return fail(MSG_DOE_SELECT_RESPONSE);
    if (static_cast<INT4>(columns.size()) > kAnalyzeMixtureMaxResponses)
        return fail(MSG_DOE_TOO_MANY_RESPONSES, {kAnalyzeMixtureMaxResponses});
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const INT4 c = columns[k];
        const std::string shown = k < shownAs.size() ? shownAs[k] : "C" + std::to_string(c);
        if (const INT4 reason = c < 1 || c > m_facts.lastColumn ? REFUSE_NOT_IN_USE : m_facts.refusal(c);
            reason != 0)
            return fail(mResponseRefusalMessage(reason), {shown, m_facts.runs});
    }
    return true;
}

bool CmAnalyzeMixDsgnDlg::mOnOK() {
    const int method = host::listSelection(hwnd, kAMMethod);
    if (method >= 0 && method != m_method) {
        m_method = method;
        mClearSettings(mGetModelType(), method);
    }
    if (!mGatherMainFields())
        return false;
    if (m_state.terms.empty()) {
        m_state.terms = mDefaultTerms(m_design, m_state.mixture.modelKind);
        m_state.mixture.componentOrder = 2;
        if (analyzeMixtureHasBlocks(m_design) && m_firstAnalysis)
            m_state.analysis.blocksInModel = true;
    }
    bool inverse = false;
    for (const MixtureTerm& t : m_state.terms)
        inverse = inverse || (t.chosen && t.type == TERM_INVERSE);
    if (inverse) {
        bool zeroLow = m_state.mixture.pseudo || m_design.displayUnits == 4;
        for (const CmDesignFactor& f : m_design.factors)
            zeroLow = zeroLow || (!f.text && f.low <= 0.0);
        if (zeroLow)
            return mDialogMessageFail(MSG_INVERSE_NOT_ALLOWED);
    }
    m_state.mixture.method = m_method;
    if (m_method != 0 && checkResponses && !checkResponses(m_state.analysis.responseColumns))
        return false;
    return true;
}

void CmAnalyzeMixDsgnDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    CmDlgEdit(d, kAFResponses).mSetText("");
    const INT4 kind = !m_design.processVariables.empty() ? 1 : m_design.mixtureTotals.size() > 1 ? 2 : 0;
    mClearSettings(kind, 0);
    m_method = 0;
    for (uint32_t id : {kAMComponentsOnly, kAMWithProcess, kAMAmount})
        host::setCheck(d, id, id == (kind == 1 ? kAMWithProcess : kind == 2 ? kAMAmount : kAMComponentsOnly));
    host::setCheck(d, kAMProportions, true);
    host::setCheck(d, kAMPseudo, false);
    host::listSetSelection(d, kAMMethod, 0);
}

// ---- The terms page ----

CmAnalyzeMixDsgnTermsDlg::CmAnalyzeMixDsgnTermsDlg(const CmDesignBlock& design, MixtureAnalysisState& state,
                                                   bool firstAnalysis)
    : m_design(design), m_state(state), m_firstAnalysis(firstAnalysis) {
    templateName = "AnalyzeMixDsgnTerms";
    caption = "Analyze Mixture Design - Terms";
    helpContext = 1550;
}

bool CmAnalyzeMixDsgnTermsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 kind = m_state.mixture.modelKind;
    label(d, "&Include component terms for model:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kAMOrder, ""), true);
    for (INT4 i = 0; i < mMixtureOrderCount(m_design); ++i)
        host::listAddString(d, kAMOrder, kOrders[i]);
    analyzeMixtureCheck(d, kAMInverse, "Include in&verse component terms");
    if (kind == 1) {
        label(d, "Include p&rocess variable terms up through order: ");
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kAMSecondOrder, ""), true);
        for (INT4 k = 1; k <= mLargestProcessOrder(m_design); ++k)
            host::listAddString(d, kAMSecondOrder, std::to_string(k));
    } else if (kind == 2) {
        label(d, "Include mixture a&mount terms up through order:");
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kAMSecondOrder, ""), true);
        host::listAddString(d, kAMSecondOrder, "Linear");
        host::listAddString(d, kAMSecondOrder, "Quadratic");
    }
    label(d, "&Available Terms:");
    host::addControl(d, host::ControlKind::ListBox, kAMAvailable, "");
    host::addControl(d, host::ControlKind::Button, kAMAdd, ">");
    host::addControl(d, host::ControlKind::Button, kAMAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kAMRemove, "<");
    host::addControl(d, host::ControlKind::Button, kAMRemoveAll, "<<");
    label(d, "&Selected Terms:");
    host::addControl(d, host::ControlKind::ListBox, kAMSelected, "");
    analyzeMixtureCheck(d, kAMBlocks, "Include &blocks in the model");
    if (m_state.mixture.method != 0)
        host::addControl(d, host::ControlKind::Button, kAMOptions, "O&ptions...");
    analyzeMixtureButtons(d);
    if (analyzeMixtureHasBlocks(m_design))
        host::setCheck(d, kAMBlocks, m_firstAnalysis || m_state.analysis.blocksInModel);
    else
        host::enableWindow(host::childById(d, kAMBlocks), false);
    m_inverse = m_state.mixture.inverse;
    host::setCheck(d, kAMInverse, m_inverse);
    m_order = m_state.mixture.componentOrder > 0
                  ? std::min(m_state.mixture.componentOrder, mMixtureOrderCount(m_design))
                  : 2;
    m_secondOrder =
        kind == 1 ? std::max<INT4>(1, std::min(m_state.mixture.processOrder, mLargestProcessOrder(m_design)))
        : kind == 2 ? std::max<INT4>(1, m_state.mixture.amountOrder)
                    : 1;
    host::listSetSelection(d, kAMOrder, m_order - 1);
    if (kind != 0)
        host::listSetSelection(d, kAMSecondOrder, m_secondOrder - 1);
    m_terms = mListMixtureTerms(m_design, kind, m_order, m_secondOrder, m_secondOrder, m_inverse);
    // The terms chosen before are kept.
    if (!m_state.terms.empty() && m_state.terms.size() == m_terms.size())
        for (std::size_t i = 0; i < m_terms.size(); ++i)
            m_terms[i].chosen = m_state.terms[i].chosen;
    mFillLists();
    return true;
}

void CmAnalyzeMixDsgnTermsDlg::mFillLists() {
    const host::WindowId d = hwnd;
    while (host::listCount(d, kAMAvailable) > 0)
        host::listDeleteString(d, kAMAvailable, 0);
    while (host::listCount(d, kAMSelected) > 0)
        host::listDeleteString(d, kAMSelected, 0);
    for (const MixtureTerm& t : m_terms)
        host::listAddString(d, t.chosen ? kAMSelected : kAMAvailable, t.name);
}

bool CmAnalyzeMixDsgnTermsDlg::mTakeOrders() {
    const host::WindowId d = hwnd;
    const INT4 kind = m_state.mixture.modelKind;
    const INT4 order = host::listSelection(d, kAMOrder) + 1;
    const INT4 second = kind != 0 ? host::listSelection(d, kAMSecondOrder) + 1 : 1;
    const bool inverse = host::isChecked(d, kAMInverse);
    if ((order <= 0 || order == m_order) && (second <= 0 || second == m_secondOrder) && inverse == m_inverse)
        return false;
    if (order > 0)
        m_order = order;
    if (second > 0)
        m_secondOrder = second;
    m_inverse = inverse;
    m_terms = mListMixtureTerms(m_design, kind, m_order, m_secondOrder, m_secondOrder, m_inverse);
    m_state.mixture.forceTerms.clear();
    m_state.mixture.enterTerms.clear();
    m_state.mixture.best = 0;
    mApplyMethodDefaults(m_state.mixture);
    mFillLists();
    return true;
}

void CmAnalyzeMixDsgnTermsDlg::mMove(bool toSelected, bool all) {
    const host::WindowId d = hwnd;
    mTakeOrders();
    const uint32_t from = toSelected ? kAMAvailable : kAMSelected;
    const std::vector<int> picked = host::listSelectedItems(d, from);
    int index = 0;
    bool moved = false;
    for (MixtureTerm& t : m_terms) {
        if (t.chosen == toSelected)
            continue;
        if (all || std::find(picked.begin(), picked.end(), index) != picked.end()) {
            t.chosen = toSelected;
            moved = true;
        }
        ++index;
    }
    if (!moved)
        return;
    m_state.mixture.forceTerms.clear();
    m_state.mixture.enterTerms.clear();
    m_state.mixture.best = 0;
    mApplyMethodDefaults(m_state.mixture);
    mFillLists();
}

void CmAnalyzeMixDsgnTermsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing)
        return;
    if (id == kAMAdd || (id == kAMAvailable && code == host::LBN_DBLCLK))
        mMove(true, false);
    else if (id == kAMAddAll)
        mMove(true, true);
    else if (id == kAMRemove || (id == kAMSelected && code == host::LBN_DBLCLK))
        mMove(false, false);
    else if (id == kAMRemoveAll)
        mMove(false, true);
    else if (id == kAMInverse)
        mTakeOrders();
    // A new component-model or second order lists the terms of that order at once.
    else if ((id == kAMOrder || id == kAMSecondOrder) && code == kListSelectionChanged)
        mTakeOrders();
    else if (id == kAMOptions) {
        mTakeOrders();
        if (const UINT4 message = mCheckChosenTerms(m_design, m_terms); message != 0) {
            mDialogMessageFail(message);
            return;
        }
        std::vector<MixtureTerm> chosen;
        for (const MixtureTerm& t : m_terms)
            if (t.chosen)
                chosen.push_back(t);
        m_state.terms = m_terms;
        CmAnalyzeMixDsgnOptionsDlg page(m_design, m_state, chosen);
        page.mDoModal(hwnd);
    }
}

bool CmAnalyzeMixDsgnTermsDlg::mOnOK() {
    mTakeOrders();
    if (const UINT4 message = mCheckChosenTerms(m_design, m_terms); message != 0)
        return mDialogMessageFail(message);
    const INT4 kind = m_state.mixture.modelKind;
    m_state.terms = m_terms;
    m_state.analysis.terms.clear();
    m_state.analysis.meansTerms.clear();
    m_state.analysis.blocksInModel = analyzeMixtureHasBlocks(m_design) && host::isChecked(hwnd, kAMBlocks);
    m_state.mixture.inverse = m_inverse;
    m_state.mixture.componentOrder = m_order;
    if (kind == 1)
        m_state.mixture.processOrder = m_secondOrder;
    if (kind == 2)
        m_state.mixture.amountOrder = m_secondOrder;
    return true;
}

void CmAnalyzeMixDsgnTermsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::listSetSelection(d, kAMOrder, 1);
    host::setCheck(d, kAMInverse, false);
    if (m_state.mixture.modelKind != 0)
        host::listSetSelection(d, kAMSecondOrder, 0);
    m_order = 0; // forces the rebuild
    mTakeOrders();
    if (analyzeMixtureHasBlocks(m_design))
        host::setCheck(d, kAMBlocks, true);
}

// ---- The options page ----

CmAnalyzeMixDsgnOptionsDlg::CmAnalyzeMixDsgnOptionsDlg(const CmDesignBlock& design,
                                                       MixtureAnalysisState& state,
                                                       std::vector<MixtureTerm> chosen)
    : m_design(design), m_state(state), m_chosen(std::move(chosen)) {
    const INT4 method = state.mixture.method;
    templateName = method == 1   ? "AnalyzeMixDsgnStepwiseOpts"
                   : method == 2 ? "AnalyzeMixDsgnForwardOpts"
                                 : "AnalyzeMixDsgnBackwardOpts";
    caption = "Analyze Mixture Design  - Terms - Options";
    helpContext = 1550;
}

bool CmAnalyzeMixDsgnOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 method = m_state.mixture.method;
    label(d, "&Selected Terms:");
    host::addControl(d, host::ControlKind::ListBox, kAMAvailable, "");
    host::addControl(d, host::ControlKind::Button, kAMAdd, ">");
    host::addControl(d, host::ControlKind::Button, kAMAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kAMRemove, "<");
    host::addControl(d, host::ControlKind::Button, kAMRemoveAll, "<<");
    label(d, "&Forced Terms:");
    host::addControl(d, host::ControlKind::ListBox, kAMSelected, "");
    if (method == 1) {
        label(d, "Selected &Terms:");
        host::addControl(d, host::ControlKind::ListBox, kAMStartAvailable, "");
        host::addControl(d, host::ControlKind::Button, kAMStartAdd, ">");
        host::addControl(d, host::ControlKind::Button, kAMStartAddAll, ">>");
        host::addControl(d, host::ControlKind::Button, kAMStartRemove, "<");
        host::addControl(d, host::ControlKind::Button, kAMStartRemoveAll, "<<");
        label(d, "Terms to &Begin with:");
        host::addControl(d, host::ControlKind::ListBox, kAMStarting, "");
    }
    if (method != 3) {
        label(d, "&Alpha to enter:");
        host::addControl(d, host::ControlKind::Edit, kAMAlphaEnter, "");
    }
    if (method != 2) {
        label(d, method == 3 ? "&Alpha to remove:" : "A&lpha to remove:");
        host::addControl(d, host::ControlKind::Edit, kAMAlphaRemove, "");
    }
    label(d, "&Number of alternative terms to show:");
    host::addControl(d, host::ControlKind::Edit, kAMBest, "");
    analyzeMixtureButtons(d);
    // The first time, every single-component linear term that is not one to begin with is
    // forced, and kept so at once.
    if (m_state.mixture.forceTerms.empty()) {
        const std::vector<INT4>& starting = m_state.mixture.enterTerms;
        const INT4 first = mDesignFirstFactorColumn(m_design);
        for (std::size_t i = 0; i < m_chosen.size(); ++i) {
            const MixtureTerm& t = m_chosen[i];
            if (std::find(starting.begin(), starting.end(), static_cast<INT4>(i)) != starting.end())
                continue;
            if (t.type != TERM_INVERSE && t.columns.size() == 1 && t.columns[0] >= first &&
                t.columns[0] < first + m_design.mFactorTotal())
                m_state.mixture.forceTerms.push_back(static_cast<INT4>(i));
        }
    }
    mFill(m_state.mixture);
    return true;
}

void CmAnalyzeMixDsgnOptionsDlg::mFill(const CmMixtureAnalysis& m) {
    const host::WindowId d = hwnd;
    m_forced.assign(m_chosen.size(), false);
    m_starting.assign(m_chosen.size(), false);
    // A term to begin with is no candidate to force: it stays one to begin with.
    for (INT4 i : m.enterTerms)
        if (i >= 0 && static_cast<std::size_t>(i) < m_starting.size())
            m_starting[static_cast<std::size_t>(i)] = true;
    for (INT4 i : m.forceTerms)
        if (i >= 0 && static_cast<std::size_t>(i) < m_forced.size() &&
            !m_starting[static_cast<std::size_t>(i)])
            m_forced[static_cast<std::size_t>(i)] = true;
    for (uint32_t id : {kAMAvailable, kAMSelected, kAMStartAvailable, kAMStarting})
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    const bool stepwise = host::childById(d, kAMStarting) != 0;
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        if (!m_starting[i])
            host::listAddString(d, m_forced[i] ? kAMSelected : kAMAvailable, m_chosen[i].name);
        if (stepwise && !m_forced[i])
            host::listAddString(d, m_starting[i] ? kAMStarting : kAMStartAvailable, m_chosen[i].name);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%15.10f", m.alphaEnter);
    CmDlgEdit(d, kAMAlphaEnter).mSetText(text);
    std::snprintf(text, sizeof text, "%15.10f", m.alphaRemove);
    CmDlgEdit(d, kAMAlphaRemove).mSetText(text);
    CmDlgEdit(d, kAMBest).mSetText(m.best == 0 ? std::string() : std::to_string(m.best));
    // The texts are shown without the blanks the format puts before them.
    for (uint32_t id : {kAMAlphaEnter, kAMAlphaRemove})
        if (host::childById(d, id) != 0)
            CmDlgEdit(d, id).mSetText(CmDlgEdit(d, id).mText());
}

void CmAnalyzeMixDsgnOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing)
        return;
    const bool toForced = id == kAMAdd || id == kAMAddAll || (id == kAMAvailable && code == host::LBN_DBLCLK);
    const bool back =
        id == kAMRemove || id == kAMRemoveAll || (id == kAMSelected && code == host::LBN_DBLCLK);
    const bool toStarting =
        id == kAMStartAdd || id == kAMStartAddAll || (id == kAMStartAvailable && code == host::LBN_DBLCLK);
    const bool startingBack =
        id == kAMStartRemove || id == kAMStartRemoveAll || (id == kAMStarting && code == host::LBN_DBLCLK);
    if (!toForced && !back && !toStarting && !startingBack)
        return;
    // The forced moves go between the terms that are not ones to begin with, the starting moves
    // between the terms that are not forced; the other list's flags stay as they were.
    const bool forcedMove = toForced || back;
    const bool into = forcedMove ? toForced : toStarting;
    std::vector<bool>& flags = forcedMove ? m_forced : m_starting;
    const std::vector<bool>& others = forcedMove ? m_starting : m_forced;
    const bool all = id == kAMAddAll || id == kAMRemoveAll || id == kAMStartAddAll || id == kAMStartRemoveAll;
    const uint32_t from =
        forcedMove ? (into ? kAMAvailable : kAMSelected) : (into ? kAMStartAvailable : kAMStarting);
    const std::vector<int> picked = host::listSelectedItems(hwnd, from);
    int index = 0;
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        if (others[i] || flags[i] == into)
            continue;
        if (all || std::find(picked.begin(), picked.end(), index) != picked.end())
            flags[i] = into;
        ++index;
    }
    commandResult = true;
    CmMixtureAnalysis m = m_state.mixture;
    m.forceTerms.clear();
    m.enterTerms.clear();
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        if (m_forced[i])
            m.forceTerms.push_back(static_cast<INT4>(i));
        if (m_starting[i])
            m.enterTerms.push_back(static_cast<INT4>(i));
    }
    // The alpha fields keep what was typed.
    const std::string enter = CmDlgEdit(hwnd, kAMAlphaEnter).mText();
    const std::string remove = CmDlgEdit(hwnd, kAMAlphaRemove).mText();
    const std::string best = CmDlgEdit(hwnd, kAMBest).mText();
    mFill(m);
    CmDlgEdit(hwnd, kAMAlphaEnter).mSetText(enter);
    CmDlgEdit(hwnd, kAMAlphaRemove).mSetText(remove);
    CmDlgEdit(hwnd, kAMBest).mSetText(best);
}

bool CmAnalyzeMixDsgnOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    CmMixtureAnalysis m = m_state.mixture;
    const INT4 method = m.method;
    m.best = 0;
    if (!CmDlgEdit(d, kAMBest).mText().empty()) {
        CmDlgEdit best(d, kAMBest);
        best.rangeKind = 3;
        best.low = 0;
        best.high = 10; // as many as MIXREG's BEST takes
        INT4 value = 0;
        if (!best.mGetInteger(value))
            return false;
        m.best = value;
    }
    m.forceTerms.clear();
    for (std::size_t i = 0; i < m_forced.size(); ++i)
        if (m_forced[i])
            m.forceTerms.push_back(static_cast<INT4>(i));
    if (method == 1) {
        m.enterTerms.clear();
        for (std::size_t i = 0; i < m_starting.size(); ++i)
            if (m_starting[i])
                m.enterTerms.push_back(static_cast<INT4>(i));
    }
    CmDlgEdit enter(d, kAMAlphaEnter), remove(d, kAMAlphaRemove);
    for (CmDlgEdit* e : {&enter, &remove}) {
        e->rangeKind = 4;
        e->low = 0;
    }
    m.alphaEnter = 0;
    m.alphaRemove = 0;
    if (method != 3) {
        if (!enter.mGetNumber(m.alphaEnter))
            return false;
        if (m.alphaEnter > 1)
            return mDialogMessageFail(MSG_MIX_ALPHA_RANGE);
    }
    if (method != 2) {
        if (!remove.mGetNumber(m.alphaRemove))
            return false;
        if (m.alphaRemove > 1)
            return mDialogMessageFail(MSG_MIX_ALPHA_RANGE);
    }
    if (method == 1 && m.alphaRemove < m.alphaEnter)
        return mDialogMessageFail(MSG_AREMOVE_BELOW_AENTER);
    for (const auto& [terms, list] : {std::pair<std::size_t, uint32_t>{m.forceTerms.size(), kAMSelected},
                                      std::pair<std::size_t, uint32_t>{m.enterTerms.size(), kAMStarting}})
        if (terms > kMaxForced) {
            host::setFocus(host::childById(d, list));
            return mDialogMessageFail(MSG_MIX_MAX_TERMS, {static_cast<INT4>(kMaxForced)});
        }
    m_state.mixture = m;
    return true;
}

void CmAnalyzeMixDsgnOptionsDlg::mResetDefaults() {
    CmMixtureAnalysis m = m_state.mixture;
    m.best = 0;
    m.forceTerms.clear();
    m.enterTerms.clear();
    const INT4 first = mDesignFirstFactorColumn(m_design);
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        const MixtureTerm& t = m_chosen[i];
        if (t.type != TERM_INVERSE && t.columns.size() == 1 && t.columns[0] >= first &&
            t.columns[0] < first + m_design.mFactorTotal())
            m.forceTerms.push_back(static_cast<INT4>(i));
    }
    mApplyMethodDefaults(m);
    mFill(m);
}
