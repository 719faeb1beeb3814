#include "doe/dialogs/factorial_design_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/core/design_utilities.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/design_options_pages.h"
#include "doe/dialogs/factorial_design_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr INT4 kFactorialDesignMaxRuns = 1000;

using dlg::label;

void button(host::WindowId d, const std::string& caption, uint32_t id) {
    host::addControl(d, host::ControlKind::Button, id, caption);
}

} // namespace

CmFactorialDesignDlg::CmFactorialDesignDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "FactorialDesign";
    caption = "Create Factorial Design";
    helpContext = 1610;
}

CmDesignBlock CmFactorialDesignDlg::mDefaultDesign() {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.factorCount = 2;
    d.addedFactorCount = 0;
    d.baseRuns = 4;
    d.replicates = 1;
    d.blocks = 1;
    d.centerPoints = 0;
    d.randomize = true;
    d.seedGiven = false;
    d.storeDesign = true;
    d.designSpecified = false;
    return d;
}

namespace {

// The most factors a design of the type may have.
INT4 maximumFactors(INT4 type) {
    return type == DESIGN_PLACKETT_BURMAN ? 47 : type == DESIGN_GENERAL_FULL ? 9 : 15;
}

using dlg::enable;

} // namespace

bool CmFactorialDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    using dlg::kButtonHeight, dlg::kChoiceHeight, dlg::kFieldHeight, dlg::kLabelHeight, dlg::place,
        dlg::placeId;
    // The types stand one under another, the number of factors below them, the buttons of the
    // pages in one row under that and OK, Cancel and Help (placed beside Cancel) at the bottom:
    // the box is as wide as its longest choice.
    place(label(d, "Type of design"), 8, 8, 340, kLabelHeight);
    // The factor range beside each type is part of its button's text: a label between the buttons
    // would split them into separate groups.
    host::addControl(d, host::ControlKind::RadioButton, kFDTwoLevel,
                     "2-&level factorial (default generators)  (2 to 15 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDSpecifyGenerators,
                     "2-level factorial (&specify generators)  (2 to 15 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDPlackettBurman,
                     "Plackett-&Burman design  (2 to 47 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDGeneralFull,
                     "&General full factorial design  (2 to 9 factors)");
    int32_t top = 28;
    for (const uint32_t id : {kFDTwoLevel, kFDSpecifyGenerators, kFDPlackettBurman, kFDGeneralFull}) {
        placeId(d, id, 16, top, 350, kChoiceHeight);
        top += 22;
    }
    place(label(d, "&Number of factors:"), 8, 123, 130, kLabelHeight);
    const host::WindowId count = host::addControl(d, host::ControlKind::ListBox, kFDFactorCount, "");
    host::setControlDropDown(count, true);
    place(count, 140, 120, 70, kFieldHeight);
    button(d, "Displa&y Available Designs...", kFDDisplayDesigns);
    placeId(d, kFDDisplayDesigns, 218, 119, 162, kButtonHeight);
    button(d, "&Designs...", kFDDesigns);
    button(d, "&Factors...", kFDFactors);
    button(d, "O&ptions...", kFDOptions);
    button(d, "&Results...", kFDResults);
    int32_t left = 8;
    for (const uint32_t id : {kFDDesigns, kFDFactors, kFDOptions, kFDResults}) {
        placeId(d, id, left, 154, 88, kButtonHeight);
        left += 94;
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    placeId(d, kResetDefaultsId, 8, 192, 110, kButtonHeight);
    placeId(d, host::IDOK, 158, 192, 70, kButtonHeight);
    placeId(d, host::IDCANCEL, 234, 192, 70, kButtonHeight);
    dlg::sizeBox(d, 388, 224);
    m_shownType = m_design.type == DESIGN_PLACKETT_BURMAN || m_design.type == DESIGN_GENERAL_FULL ||
                          m_design.type == DESIGN_FF_FRACTIONAL
                      ? m_design.type
                      : DESIGN_FF_FULL;
    const uint32_t radio = m_shownType == DESIGN_PLACKETT_BURMAN ? kFDPlackettBurman
                           : m_shownType == DESIGN_GENERAL_FULL  ? kFDGeneralFull
                           : m_shownType == DESIGN_FF_FRACTIONAL ? kFDSpecifyGenerators
                                                                 : kFDTwoLevel;
    for (uint32_t id : {kFDTwoLevel, kFDSpecifyGenerators, kFDPlackettBurman, kFDGeneralFull})
        host::setCheck(d, id, id == radio);
    mFillCounts(maximumFactors(m_shownType));
    const INT4 k = m_design.factorCount;
    host::listSetSelection(d, kFDFactorCount, k >= 2 && k <= maximumFactors(m_shownType) ? k - 2 : 0);
    mEnablePages();
    return true;
}

void CmFactorialDesignDlg::mFillCounts(INT4 most) {
    const host::WindowId d = hwnd;
    const int was = host::listSelection(d, kFDFactorCount);
    while (host::listCount(d, kFDFactorCount) > 0)
        host::listDeleteString(d, kFDFactorCount, 0);
    for (INT4 n = 2; n <= most; ++n) {
        char line[16];
        std::snprintf(line, sizeof line, "%3d", static_cast<int>(n));
        host::listAddString(d, kFDFactorCount, line);
    }
    host::listSetSelection(d, kFDFactorCount, was >= 0 && was <= most - 2 ? was : 0);
}

void CmFactorialDesignDlg::mEnablePages() {
    const host::WindowId d = hwnd;
    const bool on = m_design.designSpecified;
    const bool twoLevel = m_design.type == DESIGN_FF_FULL || m_design.type == DESIGN_FF_FRACTIONAL;
    enable(d, kFDOptions, on);
    enable(d, kFDFactors, on);
    enable(d, kFDResults, on && twoLevel);
}

INT4 CmFactorialDesignDlg::mChosenCount() const {
    const int at = host::listSelection(hwnd, kFDFactorCount);
    return at < 0 ? 2 : at + 2;
}

void CmFactorialDesignDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kFDTwoLevel, kFDSpecifyGenerators, kFDPlackettBurman, kFDGeneralFull})
        host::setCheck(d, id, id == kFDTwoLevel);
    mFillCounts(15);
    host::listSetSelection(d, kFDFactorCount, 0);
    // What the pages set (generators, fold, fraction, printed results, factor levels) goes too.
    m_design = mDefaultDesign();
    m_factorsCurrent = true;
    for (uint32_t id : {kFDOptions, kFDResults, kFDFactors})
        enable(d, id, false);
    m_shownType = DESIGN_FF_FULL;
}

INT4 CmFactorialDesignDlg::mChosenType() const {
    return host::isChecked(hwnd, kFDPlackettBurman)      ? DESIGN_PLACKETT_BURMAN
           : host::isChecked(hwnd, kFDGeneralFull)       ? DESIGN_GENERAL_FULL
           : host::isChecked(hwnd, kFDSpecifyGenerators) ? DESIGN_FF_FRACTIONAL
                                                         : DESIGN_FF_FULL;
}

void CmFactorialDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const host::WindowId d = hwnd;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    constexpr uint32_t kSelectionChanged = 1;
    if (id == kFDFactorCount && code == kSelectionChanged) {
        if (mChosenCount() != m_design.factorCount)
            for (uint32_t page : {kFDFactors, kFDResults, kFDOptions})
                enable(d, page, false);
        return;
    }
    if (code != host::BN_CLICKED)
        return;
    if (id == kFDTwoLevel || id == kFDSpecifyGenerators || id == kFDPlackettBurman || id == kFDGeneralFull) {
        const INT4 type = mChosenType();
        if (type == m_shownType)
            return;
        const bool twoLevelBoth = (type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL) &&
                                  (m_shownType == DESIGN_FF_FULL || m_shownType == DESIGN_FF_FRACTIONAL);
        m_shownType = type;
        if (!twoLevelBoth)
            mFillCounts(maximumFactors(type));
        for (uint32_t page : {kFDOptions, kFDResults, kFDFactors})
            enable(d, page, false);
    } else if (id == kFDDisplayDesigns || id == kFDDesigns || id == kFDFactors || id == kFDOptions ||
               id == kFDResults) {
        mRunPage(id);
    }
}

void CmFactorialDesignDlg::mPrepareForDesigns() {
    const INT4 type = mChosenType();
    const INT4 k = mChosenCount();
    CmDesignBlock& d = m_design;
    if (!d.designSpecified) {
        // Nothing chosen yet: the design starts from the defaults for this type and count.
        m_factorsCurrent = false;
        const CmDesignBlock defaults = mDefaultDesign();
        d = defaults;
        d.designSpecified = false;
        d.type = type;
        d.factorCount = static_cast<UINT2>(k);
        d.factors.clear();
        d.baseRuns = static_cast<UINT2>(
            type == DESIGN_GENERAL_FULL ? 0 : mGetMinimumRuns(k, type == DESIGN_PLACKETT_BURMAN));
        mResetFactorRecords(d);
        if (type == DESIGN_GENERAL_FULL)
            for (CmDesignFactor& f : d.factors)
                f.low = f.high = 0;
        return;
    }
    d.displayUnits = 0;
    if (type == d.type && k == d.factorCount)
        return;
    // A confirmed design changes type or number of factors: what was chosen on its pages goes;
    // factors kept keep their names and levels unless the levels change kind.
    m_factorsCurrent = false;
    d.designSpecified = false;
    d.centerPoints = 0;
    d.replicates = 1;
    d.blocks = 1;
    d.blockGenerators.clear();
    d.foldOver = 0;
    d.foldFactor = 0;
    d.fraction = 0;
    if (d.aliasChosen && d.aliasOrder > mLargestAliasOrder(k))
        d.aliasOrder = static_cast<UINT2>(mLargestAliasOrder(k));
    const bool wasGeneral = d.type == DESIGN_GENERAL_FULL, isGeneral = type == DESIGN_GENERAL_FULL;
    if (wasGeneral == isGeneral) {
        m_factorsCurrent = true;
        const INT4 old = std::min<INT4>(d.factorCount, static_cast<INT4>(d.factors.size()));
        d.factors.resize(static_cast<std::size_t>(k));
        for (INT4 i = 0; i < k; ++i) {
            CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
            if (i < old) {
                f.generator.clear();
                continue;
            }
            f = CmDesignFactor{};
            f.name = mGetFactorLetter(i);
            f.low = isGeneral ? 0 : -1;
            f.high = isGeneral ? 0 : 1;
            f.levelCount = 0;
        }
    }
    d.addedFactorCount = 0;
    d.factorCount = static_cast<UINT2>(k);
    d.type = type;
    d.baseRuns = static_cast<UINT2>(
        type == DESIGN_GENERAL_FULL ? 0 : mGetMinimumRuns(k, type == DESIGN_PLACKETT_BURMAN));
    if (type == DESIGN_PLACKETT_BURMAN || type == DESIGN_GENERAL_FULL) {
        d.printout = 0;
        d.aliasChosen = false;
    }
}

void CmFactorialDesignDlg::mRunPage(uint32_t which) {
    const host::WindowId w = hwnd;
    if (which == kFDDisplayDesigns) {
        CmAvailableDesignsDlg page(host::isChecked(w, kFDGeneralFull));
        page.mDoModal(w);
        return;
    }
    // Factors, Options and Results belong to the design confirmed for the type and count shown.
    if (which != kFDDesigns && (!m_design.designSpecified || m_design.type != mChosenType() ||
                                m_design.factorCount != mChosenCount()))
        return;
    const CmDesignBlock copy = m_design;
    const bool factorsWere = m_factorsCurrent;
    if (which == kFDDesigns)
        mPrepareForDesigns();
    const INT4 type = m_design.type;
    bool accepted = false;
    if (which == kFDDesigns) {
        if (type == DESIGN_PLACKETT_BURMAN) {
            CmPBDesignsDlg page(m_design, m_factorsCurrent);
            accepted = page.mDoModal(w);
        } else if (type == DESIGN_GENERAL_FULL) {
            CmGFDesignsDlg page(m_design, m_factorsCurrent);
            accepted = page.mDoModal(w);
        } else {
            CmFactorialDesignsDlg page(m_design, m_factorsCurrent);
            accepted = page.mDoModal(w);
        }
    } else if (which == kFDFactors) {
        if (type == DESIGN_GENERAL_FULL) {
            CmGeneralFactorialDlg page(m_design, DesignFactorsCreate{});
            accepted = page.mDoModal(w);
        } else {
            CmDesignFactorsDlg page(m_design, DesignFactorsCreate{});
            accepted = page.mDoModal(w);
        }
    } else if (which == kFDOptions) {
        if (type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL) {
            CmFactorialOptionsDlg page(m_design);
            accepted = page.mDoModal(w);
        } else {
            CmDesignOptionsDlg page(m_design, false);
            accepted = page.mDoModal(w);
        }
    } else if (which == kFDResults && (type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL)) {
        CmFactorialResultsDlg page(m_design);
        accepted = page.mDoModal(w);
    }
    if (!accepted || !m_design.designSpecified) {
        // A cancelled page leaves the design as it was before the button.
        m_design = copy;
        m_factorsCurrent = factorsWere;
    } else {
        m_factorsCurrent = true;
    }
    if (which == kFDDesigns)
        mEnablePages();
}

bool CmFactorialDesignDlg::mOnOK() {
    const INT4 type = mChosenType();
    const INT4 k = mChosenCount();
    if (!m_design.designSpecified || type != m_design.type || k != m_design.factorCount)
        return mDialogMessageFail(MSG_DOE_SPECIFY_DESIGN);
    const INT4 total = mGetDesignRunCount(m_design);
    if (total > kFactorialDesignMaxRuns && type != DESIGN_GENERAL_FULL)
        return mDialogMessageFail(MSG_DOE_TOO_MANY_RUNS, {total, kFactorialDesignMaxRuns});
    m_design.runs = static_cast<UINT2>(std::min(total, 65535));
    return true;
}
