#include "doe/dialogs/analyze_design_pages.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_terms.h"
#include "doe/core/design_utilities.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>

namespace {

// The notification a list sends when its selection changes.
constexpr uint32_t kAnalyzeSelectionChanged = 1;
constexpr std::size_t kMostTerms = 127;

using dlg::label;

void check(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::CheckBox, id, t);
}

void radio(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::RadioButton, id, t);
}

void buttons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

using dlg::enable;

void clearList(host::WindowId d, uint32_t id) {
    while (host::listCount(d, id) > 0)
        host::listDeleteString(d, id, 0);
}

// The list pair: both lists keep a set of selected items, with the buttons between them.
void addListPair(host::WindowId d, const std::string& available, const std::string& selected) {
    label(d, available, kATAvailableLabel);
    const host::WindowId a = host::addControl(d, host::ControlKind::ListBox, kATAvailable, "");
    host::setWindowStyle(a, host::windowStyle(a) | host::LBS_EXTENDEDSEL);
    host::addControl(d, host::ControlKind::Button, kATAdd, ">");
    host::addControl(d, host::ControlKind::Button, kATAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kATRemove, "<");
    host::addControl(d, host::ControlKind::Button, kATRemoveAll, "<<");
    label(d, selected);
    const host::WindowId s = host::addControl(d, host::ControlKind::ListBox, kATSelected, "");
    host::setWindowStyle(s, host::windowStyle(s) | host::LBS_EXTENDEDSEL);
}

bool hasBlocks(const CmDesignBlock& d) {
    return d.blocks > 1 || !d.blockGenerators.empty();
}

std::vector<INT4> termCodes(const CmDesignBlock& d) {
    return d.termCodes.empty() ? CmAnalyzeDesignDlg::mDefaultTermCodes(d) : d.termCodes;
}

bool isMixture(const CmDesignBlock& d) {
    return d.type == 5 || d.type == 6 || d.type == 8;
}

} // namespace

std::string mAnalysisTermText(const CmDesignBlock& design, std::size_t index) {
    const INT4 n = design.mFactorTotal();
    if (index < static_cast<std::size_t>(n)) {
        std::string letter = mGetFactorLetter(static_cast<INT4>(index));
        letter.erase(0, letter.find_first_not_of(' '));
        const std::string name = index < design.factors.size() ? design.factors[index].name : letter;
        char text[96];
        std::snprintf(text, sizeof text, n < 26 ? "%s:%s" : "%2s:%s", letter.c_str(), name.c_str());
        return text;
    }
    const std::vector<INT4> codes = termCodes(design);
    return index < codes.size() ? mCodeToLetters(codes[index], n) : std::string();
}

// ---------------------------------------------------------------------------------------------
// The model page of response-surface analyses and the results pages of factorial analyses

namespace {

const char* const kSurfaceModels[] = {"Linear", "Linear + squares", "Linear + interactions",
                                      "Full quadratic"};

// Whether term i of n factors belongs to response-surface model kind `kind` (the squares follow
// the main effects, the interactions the squares).
bool inSurfaceModel(int kind, std::size_t i, std::size_t n) {
    if (i < n)
        return true;
    switch (kind) {
    case 0:
        return false;
    case 1:
        return i < 2 * n;
    case 2:
        return i >= 2 * n;
    default:
        return true;
    }
}

} // namespace

CmAnalyzeTermPageDlg::CmAnalyzeTermPageDlg(AnalyzeTermPage kind, const CmDesignBlock& design,
                                           CmDesignAnalysis& analysis)
    : m_kind(kind), m_design(design), m_analysis(analysis) {
    switch (kind) {
    case AnalyzeTermPage::SurfaceTerms:
        templateName = "AnalyzeRSDsgnTerms";
        caption = "Analyze Response Surface Design  - Terms";
        helpContext = 1751;
        break;
    case AnalyzeTermPage::FactorialResults:
        templateName = "AnalyzeFactDsgnResults";
        caption = "Analyze Factorial Design - Results";
        helpContext = 1664;
        break;
    case AnalyzeTermPage::GeneralResults:
        templateName = "AnalyzeFactDsgnGenResults";
        caption = "Analyze Factorial Design - Results";
        helpContext = 1666;
        break;
    case AnalyzeTermPage::PlackettBurmanResults:
        templateName = "AnalyzeFactDsgnPBResults";
        caption = "Analyze Factorial Design - Results";
        helpContext = 1665;
        break;
    }
}

bool CmAnalyzeTermPageDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const std::size_t count = termCodes(m_design).size();
    auto flag = [](const std::vector<bool>& flags, std::size_t i) { return i < flags.size() && flags[i]; };
    if (m_kind == AnalyzeTermPage::SurfaceTerms) {
        label(d, "&Include the following terms:");
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kATOrder, ""), true);
        addListPair(d, "&Available Terms:", "&Selected Terms:");
        check(d, kATBlocks, "Include &blocks in the model");
        buttons(d);
        for (const char* kind : kSurfaceModels)
            host::listAddString(d, kATOrder, kind);
        // The kind whose terms are exactly the chosen ones; otherwise the full quadratic model.
        const std::size_t n = static_cast<std::size_t>(m_design.mFactorTotal());
        int shown = 3;
        for (int kind = 0; kind < 4; ++kind) {
            bool same = true;
            for (std::size_t i = 0; i < count && same; ++i)
                same = flag(m_analysis.terms, i) == inSurfaceModel(kind, i, n);
            if (same) {
                shown = kind;
                break;
            }
        }
        host::listSetSelection(d, kATOrder, shown);
        for (std::size_t i = 0; i < count; ++i)
            m_items.push_back({mAnalysisTermText(m_design, i), i, flag(m_analysis.terms, i)});
        host::setCheck(d, kATBlocks, hasBlocks(m_design) && m_analysis.blocksInModel);
        enable(d, kATBlocks, hasBlocks(m_design));
        mRefill();
        return true;
    }
    if (m_kind == AnalyzeTermPage::FactorialResults) {
        label(d, "Display of Results");
        radio(d, kARNoDisplay, "Do not &display");
        radio(d, kARCoefficients, "&Coefficients and ANOVA table");
        radio(d, kARUnusual, "&Unusual observations in addition to the above");
        radio(d, kARFullTable, "Full table of &fits and residuals in addition to the above");
        label(d, "Display of Alias table");
        radio(d, kARAliasNone, "Do &not display");
        radio(d, kARAliasDefault, "Default &interactions");
        radio(d, kARAliasOrder, "Interactions up &through order:");
        host::addControl(d, host::ControlKind::ListBox, kARAliasOrders, "");
    } else if (m_kind == AnalyzeTermPage::GeneralResults) {
        label(d, "Display of Results");
        radio(d, kARGNoDisplay, "Do &not display");
        radio(d, kARGAnova, "ANOVA Table");
        radio(d, kARGCovariates, "ANOVA Table, covariate coefficients, unusual observations");
        radio(d, kARGAll, "ANOVA Table, all coefficients, unusual observations");
    }
    label(d, "Display of Least Squares Means");
    addListPair(d, "&Available Terms:", "&Selected Terms:");
    buttons(d);
    // The terms of the model, in term-list order.
    int highest = 1;
    for (std::size_t i = 0; i < count; ++i)
        if (flag(m_analysis.terms, i)) {
            m_items.push_back({mAnalysisTermText(m_design, i), i, flag(m_analysis.meansTerms, i)});
            if (i >= static_cast<std::size_t>(m_design.mFactorTotal()))
                highest =
                    std::max<int>(highest, static_cast<int>(mTermCodeFactors(termCodes(m_design)[i]).size()));
        }
    if (m_kind == AnalyzeTermPage::FactorialResults) {
        m_orders = highest;
        for (int k = 1; k <= m_orders; ++k) {
            char item[16];
            std::snprintf(item, sizeof item, "%3d", k);
            host::listAddString(d, kARAliasOrders, item);
        }
    }
    mShowDisplay(m_analysis.printout, m_analysis.aliasOption, m_analysis.aliasOrder);
    mRefill();
    return true;
}

void CmAnalyzeTermPageDlg::mShowDisplay(INT4 level, INT4 alias, INT4 aliasOrder) {
    const host::WindowId d = hwnd;
    if (m_kind == AnalyzeTermPage::GeneralResults) {
        host::setCheck(d, kARGCovariates, level == 0);
        host::setCheck(d, kARGNoDisplay, level == 1);
        host::setCheck(d, kARGAnova, level == 3);
        host::setCheck(d, kARGAll, level == 4);
    } else if (m_kind == AnalyzeTermPage::FactorialResults) {
        host::setCheck(d, kARUnusual, level == 0);
        host::setCheck(d, kARNoDisplay, level == 1);
        host::setCheck(d, kARFullTable, level == 2);
        host::setCheck(d, kARCoefficients, level == 3);
        host::setCheck(d, kARAliasDefault, alias == 0);
        host::setCheck(d, kARAliasNone, alias == 1);
        host::setCheck(d, kARAliasOrder, alias == 2);
        const int order = aliasOrder > 0 ? std::min<int>(aliasOrder, m_orders) : m_orders;
        host::listSetSelection(d, kARAliasOrders, alias == 2 ? order - 1 : -1);
        enable(d, kARAliasOrders, alias == 2);
    }
}

void CmAnalyzeTermPageDlg::mRefill() {
    const host::WindowId d = hwnd;
    clearList(d, kATAvailable);
    clearList(d, kATSelected);
    m_available.clear();
    m_chosen.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        host::listAddString(d, m_items[i].chosen ? kATSelected : kATAvailable, m_items[i].text);
        (m_items[i].chosen ? m_chosen : m_available).push_back(i);
    }
}

void CmAnalyzeTermPageDlg::mMove(bool toChosen, bool all) {
    const uint32_t from = toChosen ? kATAvailable : kATSelected;
    const std::vector<std::size_t>& shown = toChosen ? m_available : m_chosen;
    std::vector<int> picked = host::listSelectedItems(hwnd, from);
    if (all) {
        picked.clear();
        for (std::size_t i = 0; i < shown.size(); ++i)
            picked.push_back(static_cast<int>(i));
    }
    for (int at : picked)
        if (at >= 0 && static_cast<std::size_t>(at) < shown.size())
            m_items[shown[static_cast<std::size_t>(at)]].chosen = toChosen;
    mRefill();
}

void CmAnalyzeTermPageDlg::mChooseByKind(int kind) {
    const std::size_t n = static_cast<std::size_t>(m_design.mFactorTotal());
    for (Item& item : m_items)
        item.chosen = inSurfaceModel(kind, item.term, n);
    mRefill();
}

void CmAnalyzeTermPageDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (id == kATAdd && code == host::BN_CLICKED)
        mMove(true, false);
    else if (id == kATAddAll && code == host::BN_CLICKED)
        mMove(true, true);
    else if (id == kATRemove && code == host::BN_CLICKED)
        mMove(false, false);
    else if (id == kATRemoveAll && code == host::BN_CLICKED)
        mMove(false, true);
    else if ((id == kATAvailable || id == kATSelected) && code == host::LBN_DBLCLK)
        mMove(id == kATAvailable, false);
    else if (m_kind == AnalyzeTermPage::SurfaceTerms && id == kATOrder && code == kAnalyzeSelectionChanged)
        mChooseByKind(std::max(host::listSelection(hwnd, kATOrder), 0));
    else if (m_kind == AnalyzeTermPage::FactorialResults && code == host::BN_CLICKED &&
             (id == kARAliasNone || id == kARAliasDefault)) {
        host::listSetSelection(hwnd, kARAliasOrders, -1);
        enable(hwnd, kARAliasOrders, false);
    } else if (m_kind == AnalyzeTermPage::FactorialResults && code == host::BN_CLICKED &&
               id == kARAliasOrder) {
        enable(hwnd, kARAliasOrders, true);
        host::listSetSelection(hwnd, kARAliasOrders, 0);
    }
}

bool CmAnalyzeTermPageDlg::mOnOK() {
    const host::WindowId d = hwnd;
    if (m_kind == AnalyzeTermPage::SurfaceTerms) {
        // Every factor of a chosen term must be chosen as a main effect.
        const INT4 n = m_design.mFactorTotal();
        const std::vector<INT4> codes = termCodes(m_design);
        std::vector<bool> mainChosen(static_cast<std::size_t>(n) + 1, false);
        std::size_t chosen = 0;
        for (const Item& item : m_items)
            if (item.chosen) {
                ++chosen;
                if (item.term < static_cast<std::size_t>(n))
                    mainChosen[item.term + 1] = true;
            }
        for (const Item& item : m_items)
            if (item.chosen && item.term >= static_cast<std::size_t>(n))
                for (INT4 f : mTermCodeFactors(codes[item.term]))
                    if (f >= 1 && f <= n && !mainChosen[static_cast<std::size_t>(f)]) {
                        std::string letter = mGetFactorLetter(f - 1);
                        letter.erase(0, letter.find_first_not_of(' '));
                        return mDialogMessageFail(MSG_AD_INTERACTION_NEEDS_TERM, {item.text, letter});
                    }
        if (chosen == 0)
            return mDialogMessageFail(MSG_AD_ONE_TERM);
        CmDesignAnalysis& a = m_analysis;
        a.terms.assign(codes.size(), false);
        a.meansTerms.resize(codes.size(), false);
        for (const Item& item : m_items) {
            a.terms[item.term] = item.chosen;
            if (!item.chosen)
                a.meansTerms[item.term] = false;
        }
        a.blocksInModel = hasBlocks(m_design) && host::isChecked(d, kATBlocks);
        return true;
    }
    CmDesignAnalysis& a = m_analysis;
    a.meansTerms.resize(std::max(a.meansTerms.size(), termCodes(m_design).size()), false);
    for (const Item& item : m_items)
        a.meansTerms[item.term] = item.chosen;
    if (m_kind == AnalyzeTermPage::GeneralResults) {
        a.printout = host::isChecked(d, kARGNoDisplay)    ? 1
                     : host::isChecked(d, kARGAnova)      ? 3
                     : host::isChecked(d, kARGCovariates) ? 0
                                                          : 4;
    } else if (m_kind == AnalyzeTermPage::FactorialResults) {
        a.printout = host::isChecked(d, kARNoDisplay)      ? 1
                     : host::isChecked(d, kARCoefficients) ? 3
                     : host::isChecked(d, kARUnusual)      ? 0
                                                           : 2;
        if (host::isChecked(d, kARAliasNone)) {
            a.aliasOption = 1;
        } else if (host::isChecked(d, kARAliasDefault)) {
            a.aliasOption = 0;
        } else {
            a.aliasOption = 2;
            a.aliasOrder = std::max(host::listSelection(d, kARAliasOrders), 0) + 1;
        }
    }
    return true;
}

void CmAnalyzeTermPageDlg::mResetDefaults() {
    if (m_kind == AnalyzeTermPage::SurfaceTerms) {
        host::listSetSelection(hwnd, kATOrder, 3);
        mChooseByKind(3);
        host::setCheck(hwnd, kATBlocks, hasBlocks(m_design));
        return;
    }
    mShowDisplay(0, 0, 0);
    for (Item& item : m_items)
        item.chosen = false;
    mRefill();
}

// ---------------------------------------------------------------------------------------------
// The results page of response-surface analyses

CmAnalyzeRSResultsDlg::CmAnalyzeRSResultsDlg(const CmDesignBlock& design, CmDesignAnalysis& analysis)
    : m_design(design), m_analysis(analysis) {
    templateName = "AnalyzeRSDsgnResults";
    caption = "Analyze Response Surface Design - Results";
    helpContext = 1753;
}

bool CmAnalyzeRSResultsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const bool mixture = isMixture(m_design);
    if (mixture)
        host::setWindowText(d, "Analyze Mixture Design - Results");
    label(d, "Display of Results");
    radio(d, kARNoDisplay, "Do not &display");
    radio(d, kARCoefficients,
          mixture ? "&Model selection, coefficients, and ANOVA table" : "&Coefficients and ANOVA table");
    radio(d, kARUnusual, "&Unusual observations in addition to the above");
    radio(d, kARFullTable, "Full table of &fits and residuals in addition to the above");
    buttons(d);
    mShow(m_analysis.printout);
    return true;
}

void CmAnalyzeRSResultsDlg::mShow(INT4 level) {
    host::setCheck(hwnd, kARNoDisplay, level == 1);
    host::setCheck(hwnd, kARCoefficients, level == 3);
    host::setCheck(hwnd, kARUnusual, level == 0);
    host::setCheck(hwnd, kARFullTable, level == 2);
}

bool CmAnalyzeRSResultsDlg::mOnOK() {
    m_analysis.printout = host::isChecked(hwnd, kARNoDisplay)      ? 1
                          : host::isChecked(hwnd, kARCoefficients) ? 3
                          : host::isChecked(hwnd, kARUnusual)      ? 0
                                                                   : 2;
    return true;
}

void CmAnalyzeRSResultsDlg::mResetDefaults() {
    mShow(0);
}

// ---------------------------------------------------------------------------------------------
// The storage page

namespace {

// The boxes in the order of the storage flags, then the model-terms box.
constexpr uint32_t kStorageIds[12] = {kAFStoreFits,    kAFStoreResiduals, kAFStoreStandardized,
                                      kAFStoreDeleted, kAFStoreEffects,   kAFStoreCoefficients,
                                      kAFStoreMatrix,  kAFStoreLeverages, kAFStoreCook,
                                      kAFStoreDFITS,   kAFStoreFactorial, kAFStoreModel};

} // namespace

CmAnalyzeStorageDlg::CmAnalyzeStorageDlg(const CmDesignBlock& design, CmDesignAnalysis& analysis)
    : m_design(design), m_analysis(analysis) {
    const bool surface = mDesignFamily(design.type) == DESIGN_FAMILY_SURFACE;
    const bool general = design.type == DESIGN_GENERAL_FULL;
    templateName = surface || general ? "AnalyzeRSDsgnStorage" : "AnalyzeFactDsgnStorage";
    caption = surface ? "Analyze Response Surface Design - Storage" : "Analyze Factorial Design - Storage";
    helpContext = surface ? 1754 : 1669;
}

bool CmAnalyzeStorageDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const bool surface = mDesignFamily(m_design.type) == DESIGN_FAMILY_SURFACE;
    const bool general = m_design.type == DESIGN_GENERAL_FULL;
    label(d, "Fits and Residuals");
    check(d, kAFStoreFits, "&Fits");
    check(d, kAFStoreResiduals, "&Residuals");
    check(d, kAFStoreStandardized, "&Standardized residuals");
    check(d, kAFStoreDeleted, "&Deleted residuals");
    label(d, "Model Information");
    if (!surface && !general)
        check(d, kAFStoreEffects, "&Effects");
    check(d, kAFStoreCoefficients, "&Coefficients");
    check(d, kAFStoreMatrix, "Design &matrix");
    if (!general)
        check(d, kAFStoreFactorial, surface ? "&Quadratic" : "Factoria&l");
    label(d, "Other");
    check(d, kAFStoreLeverages, "H&i (leverage)");
    check(d, kAFStoreCook, "Coo&k's distance");
    check(d, kAFStoreDFITS, "DFI&TS");
    buttons(d);
    mShow(m_analysis);
    return true;
}

void CmAnalyzeStorageDlg::mShow(const CmDesignAnalysis& a) {
    const host::WindowId d = hwnd;
    for (std::size_t i = 0; i < 12; ++i)
        if (host::childById(d, kStorageIds[i]) != 0)
            host::setCheck(d, kStorageIds[i], i < 11 ? a.storage[i] : a.storeModel);
}

bool CmAnalyzeStorageDlg::mOnOK() {
    const host::WindowId d = hwnd;
    // A box the page does not show reads as unchecked.
    auto shown = [d](uint32_t id) { return host::childById(d, id) != 0 && host::isChecked(d, id); };
    for (std::size_t i = 0; i < 11; ++i)
        m_analysis.storage[i] = shown(kStorageIds[i]);
    m_analysis.storeModel = shown(kAFStoreModel);
    return true;
}

void CmAnalyzeStorageDlg::mResetDefaults() {
    mShow(CmDesignAnalysis{});
}

// ---------------------------------------------------------------------------------------------
// The terms page of factorial analyses

CmAnalyzeTermsDlg::CmAnalyzeTermsDlg(CmDesignBlock& design, CmDesignAnalysis& analysis)
    : m_design(design), m_analysis(analysis) {
    templateName = "CustomFactTerms";
    caption = "Analyze Factorial Design - Terms";
    helpContext = design.type == DESIGN_GENERAL_FULL      ? 1663
                  : design.type == DESIGN_PLACKETT_BURMAN ? 1662
                                                          : 1661;
    m_n = design.mFactorTotal();
    m_offered = design.type == DESIGN_PLACKETT_BURMAN ? 1 : mOrdersOffered(m_n);
}

int CmAnalyzeTermsDlg::mOrdersOffered(int n) {
    return n <= 7 ? n : n <= 10 ? 4 : n <= 15 ? 3 : 1;
}

namespace {

// Terms in model order: by order, then by their factors.
bool termBefore(const std::vector<INT4>& a, const std::vector<INT4>& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

std::vector<std::vector<INT4>> CmAnalyzeTermsDlg::mTermsUpThrough(int n, int k) {
    std::vector<std::vector<INT4>> terms;
    for (INT4 f = 1; f <= n; ++f) {
        const std::size_t before = terms.size();
        terms.push_back({f});
        for (std::size_t i = 0; i < before; ++i)
            if (static_cast<int>(terms[i].size()) < k) {
                std::vector<INT4> t = terms[i];
                t.push_back(f);
                terms.push_back(t);
            }
    }
    std::sort(terms.begin(), terms.end(), termBefore);
    return terms;
}

std::string CmAnalyzeTermsDlg::mText(const Term& t) const {
    if (t.size() == 1)
        return mAnalysisTermText(m_design, static_cast<std::size_t>(t[0] - 1));
    std::string text;
    for (INT4 f : t) {
        std::string letter = mGetFactorLetter(f - 1);
        letter.erase(0, letter.find_first_not_of(' '));
        text += (text.empty() || m_n < 26 ? "" : "*") + letter;
    }
    return text;
}

void CmAnalyzeTermsDlg::mShow() {
    const host::WindowId d = hwnd;
    clearList(d, kATAvailable);
    clearList(d, kATSelected);
    for (const Term& t : m_available)
        host::listAddString(d, kATAvailable, mText(t));
    for (const Term& t : m_selected)
        host::listAddString(d, kATSelected, mText(t));
    mStates();
}

void CmAnalyzeTermsDlg::mStates() {
    const host::WindowId d = hwnd;
    const std::vector<int> picked = host::listSelectedItems(d, kATAvailable);
    bool allMain = picked.size() >= 2;
    for (int at : picked)
        allMain = allMain && at >= 0 && static_cast<std::size_t>(at) < m_available.size() &&
                  m_available[static_cast<std::size_t>(at)].size() == 1;
    const bool full = m_n < 31 && m_selected.size() + 1 == (std::size_t{1} << m_n);
    enable(d, kATCross, allMain && !full);
    enable(d, kATAdd, !full);
    enable(d, kATAddAll, !full);
    enable(d, kATAvailable, !full);
    enable(d, kATAvailableLabel, !full);
    enable(d, kATRemove, !m_selected.empty());
    enable(d, kATRemoveAll, !m_selected.empty());
}

void CmAnalyzeTermsDlg::mFromRecords() {
    m_selected.clear();
    const std::vector<INT4> codes = termCodes(m_design);
    const std::vector<bool>& flags = m_analysis.terms;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool on = i < flags.size() && flags[i];
        if (i < static_cast<std::size_t>(m_n)) {
            if (on)
                m_selected.push_back({static_cast<INT4>(i) + 1});
        } else if (on) {
            m_selected.push_back(mTermCodeFactors(codes[i]));
        }
    }
}

void CmAnalyzeTermsDlg::mAvailableUpThrough(int k) {
    m_available.clear();
    for (const Term& t : mTermsUpThrough(m_n, k))
        if (t.size() == 1 || std::find(m_selected.begin(), m_selected.end(), t) == m_selected.end())
            m_available.push_back(t);
}

void CmAnalyzeTermsDlg::mInsertChosen(const Term& t) {
    m_selected.insert(std::upper_bound(m_selected.begin(), m_selected.end(), t, termBefore), t);
}

bool CmAnalyzeTermsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Include terms in the model up through order:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kATOrder, ""), true);
    addListPair(d, "&Available Terms:", "&Selected Terms:");
    host::addControl(d, host::ControlKind::Button, kATCross, "&Cross");
    host::addControl(d, host::ControlKind::Button, kATDefault, "&Default");
    check(d, kATBlocks, "Include &blocks in the model");
    if (m_design.type != DESIGN_GENERAL_FULL)
        check(d, kATCenter, "Include center &points in the model");
    buttons(d);
    for (int k = 1; k <= m_offered; ++k) {
        char item[16];
        std::snprintf(item, sizeof item, "%3d", k);
        host::listAddString(d, kATOrder, item);
    }
    mFromRecords();
    mAvailableUpThrough(m_offered);
    int shown = 0;
    if (m_design.type != DESIGN_GENERAL_FULL && m_n <= 15 && !m_selected.empty())
        shown = std::min<int>(static_cast<int>(m_selected.back().size()), m_offered) - 1;
    host::listSetSelection(d, kATOrder, shown);
    enable(d, kATOrder, m_design.type != DESIGN_PLACKETT_BURMAN);
    host::setCheck(d, kATBlocks, hasBlocks(m_design) && m_analysis.blocksInModel);
    enable(d, kATBlocks, hasBlocks(m_design));
    host::setCheck(d, kATCenter, m_design.centerPoints > 0 && m_analysis.centreTerm);
    enable(d, kATCenter, m_design.centerPoints > 0);
    mShow();
    return true;
}

void CmAnalyzeTermsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const host::WindowId d = hwnd;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    auto alreadySelected = [this](const Term& t) {
        std::string text = mText(t);
        if (text.size() >= 16)
            text = text.substr(0, 15) + "...";
        mDialogMessageFail(MSG_AD_TERM_ALREADY_SELECTED, {text});
    };
    if (id == kATDefault && code == host::BN_CLICKED) {
        m_selected.clear();
        const std::vector<INT4> codes = CmAnalyzeDesignDlg::mDefaultTermCodes(m_design);
        for (INT4 f = 1; f <= m_n; ++f)
            m_selected.push_back({f});
        for (std::size_t i = static_cast<std::size_t>(m_n); i < codes.size(); ++i)
            m_selected.push_back(mTermCodeFactors(codes[i]));
        mAvailableUpThrough(m_offered);
        mShow();
    } else if (id == kATAddAll && code == host::BN_CLICKED) {
        m_selected = mTermsUpThrough(m_n, m_offered);
        mAvailableUpThrough(m_offered);
        mShow();
    } else if (id == kATRemoveAll && code == host::BN_CLICKED) {
        m_selected.clear();
        mAvailableUpThrough(m_offered);
        mShow();
    } else if ((id == kATAdd && code == host::BN_CLICKED) ||
               (id == kATAvailable && code == host::LBN_DBLCLK)) {
        std::vector<Term> picked;
        for (int at : host::listSelectedItems(d, kATAvailable))
            if (at >= 0 && static_cast<std::size_t>(at) < m_available.size())
                picked.push_back(m_available[static_cast<std::size_t>(at)]);
        for (const Term& t : picked)
            if (std::find(m_selected.begin(), m_selected.end(), t) != m_selected.end()) {
                alreadySelected(t);
                return;
            }
        for (const Term& t : picked) {
            mInsertChosen(t);
            if (t.size() > 1)
                m_available.erase(std::find(m_available.begin(), m_available.end(), t));
        }
        mShow();
    } else if ((id == kATRemove && code == host::BN_CLICKED) ||
               (id == kATSelected && code == host::LBN_DBLCLK)) {
        std::vector<Term> picked;
        for (int at : host::listSelectedItems(d, kATSelected))
            if (at >= 0 && static_cast<std::size_t>(at) < m_selected.size())
                picked.push_back(m_selected[static_cast<std::size_t>(at)]);
        for (const Term& t : picked) {
            m_selected.erase(std::find(m_selected.begin(), m_selected.end(), t));
            // An interaction goes back among the available terms when its order is offered.
            if (t.size() > 1 && m_offered > 1 && static_cast<int>(t.size()) <= m_offered)
                m_available.insert(std::upper_bound(m_available.begin(), m_available.end(), t, termBefore),
                                   t);
        }
        mShow();
    } else if (id == kATCross && code == host::BN_CLICKED) {
        Term t;
        for (int at : host::listSelectedItems(d, kATAvailable))
            if (at >= 0 && static_cast<std::size_t>(at) < m_available.size() &&
                m_available[static_cast<std::size_t>(at)].size() == 1)
                t.push_back(m_available[static_cast<std::size_t>(at)][0]);
        std::sort(t.begin(), t.end());
        if (t.empty())
            return;
        if (std::find(m_selected.begin(), m_selected.end(), t) != m_selected.end()) {
            alreadySelected(t);
            return;
        }
        mInsertChosen(t);
        if (t.size() > 1) {
            const auto same = std::find(m_available.begin(), m_available.end(), t);
            if (same != m_available.end())
                m_available.erase(same);
        }
        mShow();
    } else if (id == kATOrder && code == kAnalyzeSelectionChanged) {
        m_selected = mTermsUpThrough(m_n, std::max(host::listSelection(d, kATOrder), 0) + 1);
        mAvailableUpThrough(m_offered);
        mShow();
    } else if (id == kATAvailable) {
        mStates();
    }
}

bool CmAnalyzeTermsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    if (m_selected.empty())
        return mDialogMessageFail(MSG_AD_ONE_TERM);
    if (m_selected.size() > kMostTerms)
        return mDialogMessageFail(MSG_AD_TOO_MANY_TERMS);
    // Hierarchy: every factor of an interaction must be selected as a main effect.
    std::vector<bool> main(static_cast<std::size_t>(m_n) + 1, false);
    std::size_t mains = 0;
    for (const Term& t : m_selected)
        if (t.size() == 1) {
            main[static_cast<std::size_t>(t[0])] = true;
            ++mains;
        }
    for (const Term& t : m_selected)
        if (t.size() > 1)
            for (INT4 f : t)
                if (!main[static_cast<std::size_t>(f)]) {
                    std::string text = mText(t);
                    if (text.size() >= 16)
                        text = text.substr(0, 15) + "...";
                    std::string letter = mGetFactorLetter(f - 1);
                    letter.erase(0, letter.find_first_not_of(' '));
                    return mDialogMessageFail(MSG_AD_INTERACTION_NEEDS_TERM, {text, letter});
                }
    if (m_design.type == DESIGN_PLACKETT_BURMAN && mains == 0)
        return mDialogMessageFail(MSG_AD_ONE_MAIN_EFFECT);
    if (m_design.type == DESIGN_GENERAL_FULL) {
        // A general factorial model holds every interaction of an order below its highest one.
        const std::size_t g = m_selected.back().size();
        for (std::size_t order = 2; order < g; ++order) {
            double needed = 1;
            for (std::size_t i = 0; i < order; ++i)
                needed = needed * static_cast<double>(mains - i) / static_cast<double>(i + 1);
            const auto have = static_cast<double>(std::count_if(
                m_selected.begin(), m_selected.end(), [order](const Term& t) { return t.size() == order; }));
            if (have < needed)
                return mDialogMessageFail(MSG_AD_GENERAL_NOT_HIERARCHICAL);
        }
    }
    // The interactions' codes.
    std::vector<INT4> interactions;
    for (const Term& t : m_selected)
        if (t.size() > 1) {
            const INT4 code = mTermCodeOfFactors(t);
            if (code == 0)
                return mDialogMessageFail(MSG_AD_TERM_NOT_CODED, {mText(t)});
            interactions.push_back(code);
        }
    // The new term list: the main effects, then the selected interactions; the least-squares-
    // means flag of an interaction follows it to its new place.
    const std::vector<INT4> oldCodes = termCodes(m_design);
    const std::vector<bool> oldMeans = m_analysis.meansTerms;
    std::vector<INT4> codes(oldCodes.begin(),
                            oldCodes.begin() + std::min<std::ptrdiff_t>(m_n, oldCodes.size()));
    for (INT4 f = static_cast<INT4>(codes.size()) + 1; f <= m_n; ++f)
        codes.push_back(mTermCodeOfFactors({f}));
    std::vector<bool> terms(static_cast<std::size_t>(m_n), false),
        means(static_cast<std::size_t>(m_n), false);
    for (INT4 f = 1; f <= m_n; ++f) {
        const std::size_t i = static_cast<std::size_t>(f - 1);
        terms[i] = main[static_cast<std::size_t>(f)];
        means[i] = terms[i] && i < oldMeans.size() && oldMeans[i];
    }
    for (INT4 code : interactions) {
        bool mean = false;
        for (std::size_t i = static_cast<std::size_t>(m_n); i < oldCodes.size(); ++i)
            if (oldCodes[i] == code)
                mean = i < oldMeans.size() && oldMeans[i];
        codes.push_back(code);
        terms.push_back(true);
        means.push_back(mean);
    }
    m_design.termCodes = codes;
    m_analysis.terms = terms;
    m_analysis.meansTerms = means;
    m_analysis.blocksInModel = hasBlocks(m_design) && host::isChecked(d, kATBlocks);
    if (m_design.type != DESIGN_GENERAL_FULL)
        m_analysis.centreTerm = m_design.centerPoints > 0 && host::isChecked(d, kATCenter);
    return true;
}

void CmAnalyzeTermsDlg::mResetDefaults() {
    mFromRecords();
    mAvailableUpThrough(m_offered);
    mShow();
    host::setCheck(hwnd, kATBlocks, hasBlocks(m_design));
    if (m_design.type != DESIGN_GENERAL_FULL)
        host::setCheck(hwnd, kATCenter, m_design.centerPoints > 0);
}
