#include "doe/taguchi/taguchi_analyze_dialog.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "host/win/dialog.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdlib>

namespace {

void warn(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, args);
}

using dlg::label;

using dlg::enable;

std::string cell(host::WindowId d, uint32_t id) {
    return mTrimmed(host::windowTitle(host::childById(d, id)), " \t");
}

// Puts the focus into a field with its text selected.
void focusField(host::WindowId d, uint32_t id) {
    host::setFocus(host::childById(d, id));
    host::editSetSelection(d, id, 0, static_cast<int>(host::windowTitle(host::childById(d, id)).size()));
}

void buttons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

bool isNumber(const std::string& text) {
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// The name of a factor as the lists show it: its own, or its column.
std::string factorName(const CmTaguchiFactorRec& f) {
    return f.m_strName.empty() ? "C" + std::to_string(f.m_i4Column) : f.m_strName;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Analyze Taguchi Design

CmTaguchiAnalyzeDlg::CmTaguchiAnalyzeDlg(CmTaguchiDesign& design, CmTaguchiAnalysis& settings,
                                         TaguchiAnalyzeWorksheet worksheet)
    : m_design(design), m_working(settings), m_caller(settings), m_worksheet(std::move(worksheet)) {
    templateName = "TaguchiAnalyze";
    caption = "Analyze Taguchi Design";
    helpContext = 1955;
    m_working.m_bDynamic = design.m_bDynamic;
    if (m_working.m_i4StoreCount == 0)
        m_working.m_vcmTerms = design.m_vipSelectedInteractions;
}

bool CmTaguchiAnalyzeDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    mAttachVarList(true);
    mFillVarList(kTARResponses);
    label(d, "&Response data are in:");
    host::addControl(d, host::ControlKind::Edit, kTARResponses, m_working.m_strResponses);
    host::addControl(d, host::ControlKind::Button, kTAGraphs, "&Graphs...");
    host::addControl(d, host::ControlKind::Button, kTATables, "&Tables...");
    host::addControl(d, host::ControlKind::Button, kTAOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, kTAStorage, "&Storage...");
    buttons(d);
    // The responses are checked as the field loses the focus too; the message is shown once the
    // focus change is over.
    mCheckOnFocusLoss(kTARResponses, [this] {
        const std::string typed = cell(hwnd, kTARResponses);
        INT4 count = 0;
        if (typed.empty() || !m_worksheet.parseResponses || m_worksheet.parseResponses(typed, count))
            return;
        std::string text;
        for (const KsxMessageRecord& record : g_MessageCollector.queue)
            text += (text.empty() ? "" : "\n") + record.text.str();
        mClearMessages();
        if (!text.empty())
            mPostPendingMessage(hwnd, text);
        CmDlgEdit(hwnd, kTARResponses).mSelectAllText();
    });
    return true;
}

void CmTaguchiAnalyzeDlg::mFillVarList(uint32_t) {
    varList()->mFill(m_worksheet.responseColumns ? m_worksheet.responseColumns()
                                                 : std::vector<CmVarListItem>());
}

void CmTaguchiAnalyzeDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if ((wParam >> 16) != host::BN_CLICKED || closing)
        return;
    const CmTaguchiAnalyzePage::Kind kinds[] = {CmTaguchiAnalyzePage::Graphs, CmTaguchiAnalyzePage::Tables,
                                                CmTaguchiAnalyzePage::Options, CmTaguchiAnalyzePage::Storage};
    const uint32_t ids[] = {kTAGraphs, kTATables, kTAOptions, kTAStorage};
    for (int i = 0; i < 4; ++i)
        if (id == ids[i]) {
            CmTaguchiAnalyzePage page(kinds[i], m_design, m_working);
            page.mDoModal(hwnd);
        }
}

bool CmTaguchiAnalyzeDlg::mOnOK() {
    const host::WindowId d = hwnd;
    CmTaguchiAnalysis s = m_working;
    s.m_strResponses = cell(d, kTARResponses);
    if (s.m_strResponses.empty()) {
        warn(MSG_TG_SELECT_RESPONSE);
        focusField(d, kTARResponses);
        return false;
    }
    INT4 count = 0;
    if (m_worksheet.parseResponses && !m_worksheet.parseResponses(s.m_strResponses, count)) {
        focusField(d, kTARResponses);
        return false;
    }
    s.m_i4ResponseCount = count;
    const bool oneIsEnough = !s.m_bDynamic && (s.m_i4SNKind == 0 || s.m_i4SNKind == 3) && !s.m_bGraphStdevs &&
                             !s.m_bTableStdevs && !s.m_bStoreStdevs && !s.m_bStoreCv && !s.m_bStoreLnStdevs;
    if (count < (oneIsEnough ? 1 : 2)) {
        warn(MSG_TG_TWO_RESPONSES);
        focusField(d, kTARResponses);
        return false;
    }
    if (s.mWantsStorage())
        ++s.m_i4StoreCount;
    if (m_worksheet.isVariableName)
        s.mQuoteResponses(m_worksheet.isVariableName);
    else
        s.m_strResponsesQuoted = s.m_strResponses;
    m_working = s;
    m_caller = s;
    return true;
}

void CmTaguchiAnalyzeDlg::mResetDefaults() {
    m_working.mSetDefaults();
    host::setWindowText(host::childById(hwnd, kTARResponses), "");
}

// ---------------------------------------------------------------------------------------------
// Graphs, Tables, Options and Storage pages

CmTaguchiAnalyzePage::CmTaguchiAnalyzePage(Kind kind, CmTaguchiDesign& design, CmTaguchiAnalysis& settings)
    : m_kind(kind), m_design(design), m_copy(settings), m_caller(settings) {
    const bool dyn = settings.m_bDynamic;
    static const char* const names[4][2] = {{"TaguchiAnalyzeGraphs", "TaguchiAnalyzeGraphsDyn"},
                                            {"TaguchiAnalyzeResults", "TaguchiAnalyzeResultsDyn"},
                                            {"TaguchiAnalyzeOptions", "TaguchiAnalyzeOptionsDyn"},
                                            {"TaguchiAnalyzeStorage", "TaguchiAnalyzeStorageDyn"}};
    static const char* const captions[4] = {
        "Analyze Taguchi Design - Graphs", "Analyze Taguchi Design - Tables",
        "Analyze Taguchi Design - Options", "Analyze Taguchi Design - Storage"};
    static const UINT4 helps[4][2] = {{1956, 1967}, {1958, 1968}, {1959, 1969}, {1960, 1670}};
    templateName = names[kind][dyn ? 1 : 0];
    caption = captions[kind];
    helpContext = helps[kind][dyn ? 1 : 0];
}

std::vector<std::pair<uint32_t, bool CmTaguchiAnalysis::*>> CmTaguchiAnalyzePage::mBoxes() const {
    const bool dyn = m_copy.m_bDynamic;
    using A = CmTaguchiAnalysis;
    switch (m_kind) {
    case Graphs:
        if (dyn)
            return {{kTAGraphSN, &A::m_bGraphSN},
                    {kTAGraphSlopes, &A::m_bGraphSlopes},
                    {kTAGraphStdevs, &A::m_bGraphStdevs},
                    {kTAScatter, &A::m_bScatter}};
        return {{kTAGraphSN, &A::m_bGraphSN},
                {kTAGraphMeans, &A::m_bGraphMeans},
                {kTAGraphStdevs, &A::m_bGraphStdevs}};
    case Tables:
        return {{kTATableSN, &A::m_bTableSN},
                {dyn ? kTATableSlopes : kTATableMeans, dyn ? &A::m_bTableSlopes : &A::m_bTableMeans},
                {kTATableStdevs, &A::m_bTableStdevs}};
    case Options:
        return {{kTALogStd, &A::m_bLogStd}};
    case Storage:
        if (dyn)
            return {{kTAStoreSN, &A::m_bStoreSN},
                    {kTAStoreSlopes, &A::m_bStoreSlopes},
                    {kTAStoreIntercepts, &A::m_bStoreIntercepts},
                    {kTAStoreStdevs, &A::m_bStoreStdevsDyn},
                    {kTAStoreLnStdevs, &A::m_bStoreLnStdevs}};
        return {{kTAStoreSN, &A::m_bStoreSN},
                {kTAStoreMeans, &A::m_bStoreMeans},
                {kTAStoreStdevs, &A::m_bStoreStdevs},
                {kTAStoreLnStdevs, &A::m_bStoreLnStdevs},
                {kTAStoreCv, &A::m_bStoreCv}};
    }
    return {};
}

bool CmTaguchiAnalyzePage::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const bool dyn = m_copy.m_bDynamic;
    auto check = [d](uint32_t id, const char* text) {
        host::addControl(d, host::ControlKind::CheckBox, id, text);
    };
    switch (m_kind) {
    case Graphs:
        label(d, "Generate main effects plots and interaction plots in the analysis for:");
        check(kTAGraphSN, "&Signal to noise ratios");
        if (dyn)
            check(kTAGraphSlopes, "S&lopes");
        else
            check(kTAGraphMeans, "&Means");
        check(kTAGraphStdevs, "S&tandard deviations");
        if (dyn)
            check(kTAScatter, "S&catter plots with fitted lines");
        host::addControl(d, host::ControlKind::Button, kTAInteractions, "&Interactions...");
        break;
    case Tables:
        label(d, "Display response tables for:");
        check(kTATableSN, "&Signal to noise ratios");
        if (dyn)
            check(kTATableSlopes, "S&lopes");
        else
            check(kTATableMeans, "&Means");
        check(kTATableStdevs, "S&tandard deviations");
        break;
    case Options:
        if (dyn) {
            label(d, "Reference point");
            host::addControl(d, host::ControlKind::RadioButton, kTAUseReference,
                             "&Fit lines through the reference point");
            host::addControl(d, host::ControlKind::RadioButton, kTANoReference, "&No fixed reference point");
            label(d, "&Response reference value:");
            host::addControl(d, host::ControlKind::Edit, kTAYRef, "");
            label(d, "S&ignal reference value:");
            host::addControl(d, host::ControlKind::Edit, kTASRef, "");
        } else {
            label(d, "Signal to noise ratio");
            host::addControl(d, host::ControlKind::RadioButton, kTALarger,
                             "&Larger is better (-10*Log10(sum(1/Y**2)/n))");
            host::addControl(d, host::ControlKind::RadioButton, kTANominal1,
                             "N&ominal is best (-10*Log10(s**2))");
            host::addControl(d, host::ControlKind::RadioButton, kTANominal2,
                             "&Nominal is best (10*Log10(Ybar**2/s**2))");
            host::addControl(d, host::ControlKind::RadioButton, kTASmaller,
                             "&Smaller is better (-10*Log10(sum(Y**2)/n))");
        }
        check(kTALogStd, "&Use ln(s) for all standard deviation output");
        break;
    case Storage:
        label(d, "Store in the worksheet:");
        check(kTAStoreSN, "&Signal to noise ratios");
        if (dyn) {
            check(kTAStoreSlopes, "S&lopes");
            check(kTAStoreIntercepts, "&Intercepts");
        } else {
            check(kTAStoreMeans, "&Means");
        }
        check(kTAStoreStdevs, "S&tandard deviations");
        check(kTAStoreLnStdevs, "&Natural log of standard deviations");
        if (!dyn)
            check(kTAStoreCv, "&Coefficients of variation");
        break;
    }
    buttons(d);
    mShow();
    return true;
}

void CmTaguchiAnalyzePage::mShow() {
    const host::WindowId d = hwnd;
    for (const auto& [id, flag] : mBoxes())
        host::setCheck(d, id, m_copy.*flag);
    if (m_kind == Options) {
        if (m_copy.m_bDynamic) {
            host::setCheck(d, kTAUseReference, m_copy.m_bUseReference);
            host::setCheck(d, kTANoReference, !m_copy.m_bUseReference);
            host::setWindowText(host::childById(d, kTAYRef), m_copy.m_strYRef);
            host::setWindowText(host::childById(d, kTASRef), m_copy.m_strSRef);
        } else {
            const uint32_t kinds[4] = {kTALarger, kTANominal1, kTANominal2, kTASmaller};
            for (uint32_t id : kinds)
                host::setCheck(d, id, false);
            if (m_copy.m_i4SNKind >= 0 && m_copy.m_i4SNKind <= 3)
                host::setCheck(d, kinds[m_copy.m_i4SNKind], true);
            else
                mAssert("false", __FILE__, __LINE__);
        }
    }
    mEnable();
}

void CmTaguchiAnalyzePage::mEnable() {
    const host::WindowId d = hwnd;
    if (m_kind == Graphs) {
        const bool dyn = m_copy.m_bDynamic;
        enable(d, kTAInteractions,
               host::isChecked(d, kTAGraphSN) || host::isChecked(d, kTAGraphStdevs) ||
                   host::isChecked(d, dyn ? kTAGraphSlopes : kTAGraphMeans));
    } else if (m_kind == Options && m_copy.m_bDynamic) {
        const bool on = host::isChecked(d, kTAUseReference);
        enable(d, kTAYRef, on);
        enable(d, kTASRef, on);
    }
}

void CmTaguchiAnalyzePage::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if ((wParam >> 16) != host::BN_CLICKED)
        return;
    if (m_kind == Graphs && id == kTAInteractions) {
        for (const auto& [box, flag] : mBoxes())
            m_copy.*flag = host::isChecked(hwnd, box);
        CmTaguchiAnalyzeTermsDlg page(m_design, m_copy);
        page.mDoModal(hwnd);
        return;
    }
    mEnable();
}

bool CmTaguchiAnalyzePage::mOnOK() {
    const host::WindowId d = hwnd;
    CmTaguchiAnalysis s = m_copy;
    for (const auto& [id, flag] : mBoxes())
        s.*flag = host::isChecked(d, id);
    if (m_kind == Options && !s.m_bDynamic) {
        s.m_i4SNKind = host::isChecked(d, kTASmaller)    ? 3
                       : host::isChecked(d, kTALarger)   ? 0
                       : host::isChecked(d, kTANominal2) ? 2
                                                         : 1;
    } else if (m_kind == Options) {
        s.m_bUseReference = host::isChecked(d, kTAUseReference);
        if (s.m_bUseReference) {
            s.m_strYRef = cell(d, kTAYRef);
            s.m_strSRef = cell(d, kTASRef);
            const struct {
                bool failed;
                UINT4 message;
                uint32_t field;
            } checks[] = {{s.m_strYRef.empty(), MSG_TG_YREF_BLANK, kTAYRef},
                          {s.m_strSRef.empty(), MSG_TG_SREF_BLANK, kTASRef},
                          {!isNumber(s.m_strYRef), MSG_TG_YREF_NUMERIC, kTAYRef},
                          {!isNumber(s.m_strSRef), MSG_TG_SREF_NUMERIC, kTASRef}};
            for (const auto& c : checks)
                if (c.failed) {
                    warn(c.message);
                    focusField(d, c.field);
                    return false;
                }
        }
    }
    m_copy = s;
    m_caller = s;
    return true;
}

void CmTaguchiAnalyzePage::mResetDefaults() {
    switch (m_kind) {
    case Graphs:
        m_copy.mResetGraphs();
        break;
    case Tables:
        m_copy.mResetTables();
        break;
    case Options:
        m_copy.mResetOptions();
        break;
    case Storage:
        m_copy.mResetStorage();
        break;
    }
    mShow();
}

// ---------------------------------------------------------------------------------------------
// Interactions to plot

CmTaguchiAnalyzeTermsDlg::CmTaguchiAnalyzeTermsDlg(CmTaguchiDesign& design, CmTaguchiAnalysis& settings)
    : m_design(design), m_settings(settings) {
    templateName = "TaguchiAnalyzeTerms";
    caption = "Analyze Taguchi Design - Interactions";
    helpContext = 1957;
}

void CmTaguchiAnalyzeTermsDlg::mBuild() {
    m_terms.clear();
    const auto n = static_cast<INT4>(m_design.m_vcmFactors.size());
    for (INT4 i = 0; i < n; ++i)
        for (INT4 j = 0; j < n; ++j) {
            if (i == j)
                continue;
            CmTaguchiTermRec t;
            t.m_i4First = i;
            t.m_i4Second = j;
            t.m_strTerm = m_design.m_vcmFactors[static_cast<std::size_t>(i)].m_strLabel +
                          m_design.m_vcmFactors[static_cast<std::size_t>(j)].m_strLabel;
            m_terms.push_back(t);
        }
}

bool CmTaguchiAnalyzeTermsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Available Terms:");
    host::WindowId list = host::addControl(d, host::ControlKind::ListBox, kTATermsAvailable, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    host::addControl(d, host::ControlKind::Button, kTATermsAdd, ">");
    host::addControl(d, host::ControlKind::Button, kTATermsAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kTATermsRemove, "<");
    host::addControl(d, host::ControlKind::Button, kTATermsRemoveAll, "<<");
    label(d, "&Selected Terms:");
    list = host::addControl(d, host::ControlKind::ListBox, kTATermsSelected, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    label(d, "Factors:");
    host::addControl(d, host::ControlKind::ListBox, kTATermsFactors, "");
    for (const CmTaguchiFactorRec& f : m_design.m_vcmFactors)
        host::listAddString(d, kTATermsFactors, f.m_strLabel + ":" + factorName(f));
    host::addControl(d, host::ControlKind::RadioButton, kTAMatrixLayout,
                     "Display interaction plot &matrix (all plots on one graph)");
    host::addControl(d, host::ControlKind::RadioButton, kTASeparateLayout,
                     "Display each interaction plot on a s&eparate graph");
    host::setCheck(d, kTAMatrixLayout, m_settings.m_i4InteractionLayout != 1);
    host::setCheck(d, kTASeparateLayout, m_settings.m_i4InteractionLayout == 1);
    buttons(d);
    mBuild();
    m_selected.clear();
    for (const CmTaguchiTermRec& s : m_settings.m_vcmTerms)
        if (std::any_of(m_terms.begin(), m_terms.end(),
                        [&s](const CmTaguchiTermRec& t) { return t.m_strTerm == s.m_strTerm; }) &&
            std::find(m_selected.begin(), m_selected.end(), s.m_strTerm) == m_selected.end())
            m_selected.push_back(s.m_strTerm);
    mShowTerms();
    return true;
}

void CmTaguchiAnalyzeTermsDlg::mShowTerms() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kTATermsAvailable, kTATermsSelected})
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    for (const CmTaguchiTermRec& t : m_terms)
        if (std::find(m_selected.begin(), m_selected.end(), t.m_strTerm) == m_selected.end())
            host::listAddString(d, kTATermsAvailable, t.m_strTerm);
    for (const std::string& s : m_selected)
        host::listAddString(d, kTATermsSelected, s);
}

void CmTaguchiAnalyzeTermsDlg::mMove(bool toSelected, bool all, bool current) {
    mMoveListItems(hwnd, toSelected ? kTATermsAvailable : kTATermsSelected, toSelected, all, current,
                   m_selected);
    mShowTerms();
}

void CmTaguchiAnalyzeTermsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code == host::BN_CLICKED &&
        (id == kTATermsAdd || id == kTATermsAddAll || id == kTATermsRemove || id == kTATermsRemoveAll))
        mMove(id == kTATermsAdd || id == kTATermsAddAll, id == kTATermsAddAll || id == kTATermsRemoveAll,
              false);
    else if (code == host::LBN_DBLCLK && (id == kTATermsAvailable || id == kTATermsSelected))
        mMove(id == kTATermsAvailable, false, true);
}

bool CmTaguchiAnalyzeTermsDlg::mOnOK() {
    std::vector<CmTaguchiTermRec> chosen;
    for (const std::string& s : m_selected)
        for (const CmTaguchiTermRec& t : m_terms)
            if (t.m_strTerm == s) {
                CmTaguchiTermRec c = t;
                c.m_bSelected = true;
                chosen.push_back(c);
                break;
            }
    m_settings.m_vcmTerms = chosen;
    m_settings.m_i4InteractionLayout = host::isChecked(hwnd, kTASeparateLayout) ? 1 : 0;
    m_settings.m_bTermsChosen = true;
    m_design.m_vipSelectedInteractions = chosen;
    return true;
}

void CmTaguchiAnalyzeTermsDlg::mResetDefaults() {
    // no term chosen, the plots in a matrix; the settings change only on OK
    m_selected.clear();
    host::setCheck(hwnd, kTAMatrixLayout, true);
    host::setCheck(hwnd, kTASeparateLayout, false);
    mBuild();
    mShowTerms();
}
