#include "doe/dialogs/design_options_pages.h"

#include "host/win/dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// The largest base for the random data generator the design commands take.
constexpr double kLargestBase = 2147000000.0;

using dlg::label;

using dlg::enable;

void optionsOkCancelReset(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

// Checks one radio button of a group and clears the others.
void checkOne(host::WindowId d, std::initializer_list<uint32_t> group, uint32_t on) {
    for (const uint32_t id : group)
        host::setCheck(d, id, id == on);
}

// The randomize, base and store controls both options pages share.
void addRandomizeAndStore(host::WindowId d) {
    host::addControl(d, host::ControlKind::CheckBox, kDORandomize, "Randomize r&uns");
    label(d, "&Base for random data generator", kDOBaseLabel);
    host::addControl(d, host::ControlKind::Edit, kDOBase, "");
    host::addControl(d, host::ControlKind::CheckBox, kDOStore, "&Store design in worksheet");
}

void showRandomizeAndStore(host::WindowId d, const CmDesignBlock& design) {
    host::setCheck(d, kDORandomize, design.randomize);
    host::setCheck(d, kDOStore, design.storeDesign);
    // A base typed before stays shown, even when it is not used now.
    if (design.seedGiven || design.randomSeed != 0)
        CmDlgEdit(d, kDOBase).mSetText(std::to_string(static_cast<UINT4>(design.randomSeed)));
    enable(d, kDOBaseLabel, design.randomize);
    enable(d, kDOBase, design.randomize);
}

void resetRandomizeAndStore(host::WindowId d) {
    host::setCheck(d, kDORandomize, true);
    host::setCheck(d, kDOStore, true);
    enable(d, kDOBaseLabel, true);
    enable(d, kDOBase, true);
    CmDlgEdit(d, kDOBase).mSetText("");
}

void randomizeClicked(host::WindowId d) {
    const bool on = host::isChecked(d, kDORandomize);
    enable(d, kDOBaseLabel, on);
    enable(d, kDOBase, on);
}

// The check, as its field loses the focus, of an optional whole number from 1 to high() typed
// into the field `id` of the dialog whose window is `dialog`.
std::function<void()> wholeNumberCheck(const host::WindowId& dialog, uint32_t id,
                                       std::function<double()> high) {
    return [&dialog, id, high] {
        CmDlgEdit field(dialog, id);
        field.emptyAllowed = true;
        field.low = 1;
        field.high = high();
        field.rangeKind = 3;
        field.mValidateIntegerOnExit();
    };
}

} // namespace

INT4 mLargestAliasOrder(INT4 k) {
    return k <= 7 ? k : k <= 10 ? 4 : 3;
}

// ---------------------------------------------------------------------------------------------
// Options of two-level designs

CmFactorialOptionsDlg::CmFactorialOptionsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "FactorialDesignOptions";
    caption = "Create Factorial Designs - Options";
    helpContext = 1620;
}

INT4 CmFactorialOptionsDlg::mFractions() const {
    const INT4 k = std::clamp<INT4>(m_design.mFactorTotal(), 0, 30);
    const long long full = 1LL << k;
    if (m_design.baseRuns == 0 || full <= m_design.baseRuns)
        return 1;
    return static_cast<INT4>(std::min<long long>(full / m_design.baseRuns, 32767));
}

INT4 CmFactorialOptionsDlg::mFractions(bool folding) const {
    const INT4 all = mFractions();
    return folding ? std::max<INT4>(all / 2, 1) : all;
}

bool CmFactorialOptionsDlg::mFoldChosen() const {
    return !host::isChecked(hwnd, kDONoFold);
}

void CmFactorialOptionsDlg::mShowFractionChoice() {
    const host::WindowId d = hwnd;
    const bool one = mFractions(mFoldChosen()) <= 1;
    // A folded half fraction has only its principal fraction: the fraction number goes back to it.
    if (one && host::isChecked(d, kDOFractionNumber)) {
        checkOne(d, {kDOPrincipal, kDOFractionNumber}, kDOPrincipal);
        CmDlgEdit(d, kDOFraction).mSetText("");
    }
    for (const uint32_t id : {kDOFractionLabel, kDOPrincipal, kDOFractionNumber})
        enable(d, id, !one);
    enable(d, kDOFraction, !one && host::isChecked(d, kDOFractionNumber));
}

bool CmFactorialOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Fold Design");
    host::addControl(d, host::ControlKind::RadioButton, kDONoFold, "Do &not fold");
    host::addControl(d, host::ControlKind::RadioButton, kDOFoldAll, "Fold on &all factors");
    host::addControl(d, host::ControlKind::RadioButton, kDOFoldOne, "Fold &just on factor:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kDOFoldFactor, ""), true);
    label(d, "Fraction", kDOFractionLabel);
    host::addControl(d, host::ControlKind::RadioButton, kDOPrincipal, "Use &principal fraction");
    host::addControl(d, host::ControlKind::RadioButton, kDOFractionNumber, "Use &fraction number:");
    host::addControl(d, host::ControlKind::Edit, kDOFraction, "");
    addRandomizeAndStore(d);
    optionsOkCancelReset(d);

    const INT4 k = m_design.mFactorTotal();
    const bool full = mFractions(m_design.foldOver != 0) <= 1;
    const bool useNumber = m_design.fraction != 0 && !full;
    checkOne(d, {kDOPrincipal, kDOFractionNumber}, useNumber ? kDOFractionNumber : kDOPrincipal);
    for (const uint32_t id : {kDOFractionLabel, kDOPrincipal, kDOFractionNumber})
        enable(d, id, !full);
    enable(d, kDOFraction, useNumber);
    if (useNumber)
        CmDlgEdit(d, kDOFraction).mSetText(std::to_string(m_design.fraction));

    const INT4 fold = std::clamp<INT4>(m_design.foldOver, 0, 2);
    checkOne(d, {kDONoFold, kDOFoldAll, kDOFoldOne}, kDONoFold + static_cast<uint32_t>(fold));
    for (INT4 i = 0; i < k; ++i) {
        const std::string name = static_cast<std::size_t>(i) < m_design.factors.size()
                                     ? m_design.factors[static_cast<std::size_t>(i)].name
                                     : std::string();
        host::listAddString(d, kDOFoldFactor, mGetFactorLetter(i).substr(0, 1) + ": " + name);
    }
    enable(d, kDOFoldFactor, fold == 2);
    if (fold == 2)
        host::listSetSelection(d, kDOFoldFactor, m_design.foldFactor > 0 ? m_design.foldFactor - 1 : 0);

    showRandomizeAndStore(d, m_design);
    // The design commands take a base of at most kLargestBase.
    mCheckOnFocusLoss(kDOBase, wholeNumberCheck(hwnd, kDOBase, [] { return kLargestBase; }));
    mCheckOnFocusLoss(kDOFraction, wholeNumberCheck(hwnd, kDOFraction, [this] {
                          return static_cast<double>(mFractions(mFoldChosen()));
                      }));
    return true;
}

void CmFactorialOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code != host::BN_CLICKED)
        return;
    const host::WindowId d = hwnd;
    switch (id) {
    case kDOFoldOne:
        enable(d, kDOFoldFactor, true);
        if (host::listSelection(d, kDOFoldFactor) < 0)
            host::listSetSelection(d, kDOFoldFactor, 0);
        mShowFractionChoice();
        break;
    case kDONoFold:
    case kDOFoldAll:
        enable(d, kDOFoldFactor, false);
        mShowFractionChoice();
        break;
    case kDOPrincipal:
    case kDOFractionNumber:
        enable(d, kDOFraction, id == kDOFractionNumber);
        if (id == kDOFractionNumber && CmDlgEdit(d, kDOFraction).mText().empty())
            CmDlgEdit(d, kDOFraction).mSetText("1");
        break;
    case kDORandomize:
        randomizeClicked(d);
        break;
    default:
        break;
    }
}

bool CmFactorialOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const bool randomize = host::isChecked(d, kDORandomize);
    CmDlgEdit base(d, kDOBase);
    base.low = 1;
    base.high = kLargestBase;
    base.rangeKind = 3;
    INT4 seed = 0;
    const bool seedGiven = randomize && !base.mText().empty();
    if (seedGiven && !base.mGetInteger(seed))
        return false;
    UINT2 fraction = 0;
    const INT4 fractions = mFractions(mFoldChosen());
    if (host::isChecked(d, kDOFractionNumber) && fractions > 1) {
        CmDlgEdit field(d, kDOFraction);
        field.low = 1;
        field.high = fractions;
        field.rangeKind = 3;
        INT4 number = 0;
        if (!field.mGetInteger(number))
            return false;
        fraction = static_cast<UINT2>(number);
    }
    m_design.seedGiven = seedGiven;
    // Without a base given the earlier base stays in the record.
    if (seedGiven)
        m_design.randomSeed = seed;
    m_design.fraction = fraction;
    if (host::isChecked(d, kDONoFold)) {
        m_design.foldOver = 0;
    } else if (host::isChecked(d, kDOFoldAll)) {
        m_design.foldOver = 1;
    } else {
        m_design.foldOver = 2;
        m_design.foldFactor = static_cast<UINT2>(std::max(host::listSelection(d, kDOFoldFactor), 0) + 1);
    }
    m_design.randomize = randomize;
    m_design.storeDesign = host::isChecked(d, kDOStore);
    return true;
}

void CmFactorialOptionsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::listSetSelection(d, kDOFoldFactor, -1);
    enable(d, kDOFoldFactor, false);
    CmDlgEdit(d, kDOFraction).mSetText("");
    enable(d, kDOFraction, false);
    resetRandomizeAndStore(d);
    checkOne(d, {kDONoFold, kDOFoldAll, kDOFoldOne}, kDONoFold);
    checkOne(d, {kDOPrincipal, kDOFractionNumber}, kDOPrincipal);
    mShowFractionChoice();
}

// ---------------------------------------------------------------------------------------------
// Options of the other designs

CmDesignOptionsDlg::CmDesignOptionsDlg(CmDesignBlock& design, bool responseSurface) : m_design(design) {
    templateName = "FactorialDesignPBOptions";
    caption =
        responseSurface ? "Create Response Surface Design - Options" : "Create Factorial Designs - Options";
    helpContext = 1621;
}

bool CmDesignOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    addRandomizeAndStore(d);
    optionsOkCancelReset(d);
    showRandomizeAndStore(d, m_design);
    mCheckOnFocusLoss(kDOBase, wholeNumberCheck(hwnd, kDOBase, [] { return kLargestBase; }));
    return true;
}

void CmDesignOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (id == kDORandomize && code == host::BN_CLICKED)
        randomizeClicked(hwnd);
}

bool CmDesignOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const bool randomize = host::isChecked(d, kDORandomize);
    CmDlgEdit base(d, kDOBase);
    base.low = 1;
    base.high = kLargestBase;
    base.rangeKind = 3;
    double value = 0;
    const bool seedGiven = randomize && !base.mText().empty();
    if (seedGiven && !base.mGetNumber(value))
        return false;
    m_design.seedGiven = seedGiven;
    m_design.randomSeed = seedGiven ? static_cast<INT4>(std::trunc(value)) : 0;
    m_design.randomize = randomize;
    m_design.storeDesign = host::isChecked(d, kDOStore);
    return true;
}

void CmDesignOptionsDlg::mResetDefaults() {
    resetRandomizeAndStore(hwnd);
}

// ---------------------------------------------------------------------------------------------
// Results of two-level designs

CmFactorialResultsDlg::CmFactorialResultsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "FactorialDesignResults";
    caption = "Create Factorial Design - Results";
    helpContext = 1622;
}

bool CmFactorialResultsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Printed Results");
    host::addControl(d, host::ControlKind::RadioButton, kDRNone, "&None");
    host::addControl(d, host::ControlKind::RadioButton, kDRSummary, "&Summary table");
    host::addControl(d, host::ControlKind::RadioButton, kDRAlias, "Summary table, &alias table");
    host::addControl(d, host::ControlKind::RadioButton, kDRData, "Summary table, alias table, &data table");
    host::addControl(d, host::ControlKind::RadioButton, kDRRelation,
                     "Summary table, alias table, data table, defining &relation");
    label(d, "Content of Alias Table");
    host::addControl(d, host::ControlKind::RadioButton, kDRDefaultAlias, "Default &interactions");
    host::addControl(d, host::ControlKind::RadioButton, kDRAliasOrder, "Interactions &up through order:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kDROrderList, ""), true);
    optionsOkCancelReset(d);

    const INT4 code = std::clamp<INT4>(m_design.printout, 0, 4);
    checkOne(d, {kDRAlias, kDRNone, kDRSummary, kDRData, kDRRelation},
             kDRAlias + static_cast<uint32_t>(code));
    checkOne(d, {kDRDefaultAlias, kDRAliasOrder}, m_design.aliasChosen ? kDRAliasOrder : kDRDefaultAlias);
    const INT4 largest = mLargestAliasOrder(m_design.mFactorTotal());
    for (INT4 i = 1; i <= largest; ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "%3d", i);
        host::listAddString(d, kDROrderList, entry);
    }
    enable(d, kDROrderList, m_design.aliasChosen);
    if (m_design.aliasChosen)
        host::listSetSelection(d, kDROrderList,
                               std::clamp<INT4>(INT4{m_design.aliasOrder} - 1, 0, std::max(largest - 1, 0)));
    return true;
}

void CmFactorialResultsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code != host::BN_CLICKED)
        return;
    if (id == kDRAliasOrder) {
        enable(hwnd, kDROrderList, true);
        if (host::listSelection(hwnd, kDROrderList) < 0)
            host::listSetSelection(hwnd, kDROrderList, 0);
    } else if (id == kDRDefaultAlias) {
        enable(hwnd, kDROrderList, false);
    }
}

bool CmFactorialResultsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    m_design.printout = host::isChecked(d, kDRNone)      ? 1
                        : host::isChecked(d, kDRSummary) ? 2
                        : host::isChecked(d, kDRAlias)   ? 0
                        : host::isChecked(d, kDRData)    ? 3
                                                         : 4;
    m_design.aliasChosen = !host::isChecked(d, kDRDefaultAlias);
    if (m_design.aliasChosen)
        m_design.aliasOrder = static_cast<UINT2>(std::max(host::listSelection(d, kDROrderList), 0) + 1);
    return true;
}

void CmFactorialResultsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::listSetSelection(d, kDROrderList, -1);
    enable(d, kDROrderList, false);
    checkOne(d, {kDRAlias, kDRNone, kDRSummary, kDRData, kDRRelation}, kDRAlias);
    checkOne(d, {kDRDefaultAlias, kDRAliasOrder}, kDRDefaultAlias);
}

// ---------------------------------------------------------------------------------------------
// Results of response-surface designs

CmRSResultsDlg::CmRSResultsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "RSDesignResults";
    caption = "Create Response Surface Design - Results";
    helpContext = 1715;
}

bool CmRSResultsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Printed Results");
    host::addControl(d, host::ControlKind::RadioButton, kDRNone, "&None");
    host::addControl(d, host::ControlKind::RadioButton, kDRAlias, "&Summary table ");
    host::addControl(d, host::ControlKind::RadioButton, kDRSummary, "Summary table and &data table");
    optionsOkCancelReset(d);
    const uint32_t on = m_design.printout == 1 ? kDRNone : m_design.printout == 3 ? kDRSummary : kDRAlias;
    checkOne(d, {kDRNone, kDRAlias, kDRSummary}, on);
    return true;
}

bool CmRSResultsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    m_design.printout = host::isChecked(d, kDRNone) ? 1 : host::isChecked(d, kDRAlias) ? 0 : 3;
    return true;
}

void CmRSResultsDlg::mResetDefaults() {
    checkOne(hwnd, {kDRNone, kDRAlias, kDRSummary}, kDRAlias);
}
