#include "doe/dialogs/rs_design_dialog.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_utilities.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/design_options_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr INT4 kMaxRuns = 1000;
// The notification a list sends when its selection changes.
constexpr uint32_t kSelectionChanged = 1;

using dlg::label;

using dlg::enable;

// A count of centre points typed into a field: a whole number of at least 0 (at most 100000, far
// above any design's limit of runs, so that the sum of runs cannot overflow); otherwise the
// message `id` and false.
bool readCount(host::WindowId d, uint32_t field, UINT4 messageId, UINT4& value) {
    const std::string typed = CmDlgEdit(d, field).mText();
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(typed.c_str(), &end, 10);
    if (typed.empty() || *end != '\0' || errno == ERANGE || n < 0 || n > 100000)
        return mDialogFieldFail(d, field, messageId);
    value = static_cast<UINT4>(n);
    return true;
}

// The factor records of a design of k factors: the factors' letters as names, levels -1 and 1.
void resetFactorRecords(CmDesignBlock& d, INT4 k) {
    d.factors.assign(static_cast<std::size_t>(k), CmDesignFactor{});
    for (INT4 i = 0; i < k; ++i) {
        CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        f.name = mGetFactorLetter(i);
        f.low = -1;
        f.high = 1;
    }
}

// The design fields a newly prepared design starts from.
void clearDesignFields(CmDesignBlock& d) {
    d.baseRuns = 0;
    d.blocks = 1;
    d.centerPoints = 0;
    d.starCenterPoints = 0;
    d.alpha = 0;
    d.customAlpha = false;
    d.halfFraction = false;
    d.inscribed = false;
    d.replicates = 1;
}

} // namespace

std::vector<CCCatalogueEntry> mCentralCompositeDesigns(INT4 k) {
    const double a2 = std::pow(4.0, 0.25), a3 = std::pow(8.0, 0.25), a5 = std::pow(32.0, 0.25),
                 a6 = std::pow(64.0, 0.25);
    switch (k) {
    case 2:
        return {{"Full", 13, 0, 5, 0, a2}, {"Full", 14, 2, 3, 3, a2}};
    case 3:
        return {{"Full", 20, 0, 6, 0, a3}, {"Full", 20, 2, 4, 2, 1.633}, {"Full", 20, 3, 4, 2, 1.633}};
    case 4:
        return {{"Full", 31, 0, 7, 0, 2.0}, {"Full", 30, 2, 4, 2, 2.0}, {"Full", 30, 3, 4, 2, 2.0}};
    case 5:
        return {{"Half", 32, 0, 6, 0, 2.0},
                {"Half", 33, 2, 6, 1, 2.0},
                {"Full", 52, 0, 10, 0, a5},
                {"Full", 54, 2, 8, 4, 2.366},
                {"Full", 54, 3, 8, 4, 2.366}};
    case 6:
        return {{"Half", 53, 0, 9, 0, a5},  {"Half", 54, 2, 8, 2, 2.366}, {"Half", 54, 3, 8, 2, 2.366},
                {"Full", 90, 0, 14, 0, a6}, {"Full", 90, 2, 8, 6, a6},    {"Full", 90, 3, 8, 6, a6},
                {"Full", 90, 5, 8, 6, a6}};
    default:
        return {};
    }
}

INT4 mCentralCompositeIndex(const CmDesignBlock& d) {
    const std::vector<CCCatalogueEntry> list = mCentralCompositeDesigns(d.factorCount);
    const INT4 blocks = d.blocks > 1 ? d.blocks : 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].runs == d.baseRuns && list[i].blocks == blocks &&
            (list[i].kind == "Half") == d.halfFraction)
            return static_cast<INT4>(i);
    return -1;
}

BBCatalogueEntry mBoxBehnkenDesign(INT4 k) {
    switch (k) {
    case 3:
        return {15, 3, 1};
    case 4:
        return {27, 3, 3};
    case 5:
        return {46, 6, 2};
    case 6:
        return {54, 6, 2};
    case 7:
        return {62, 6, 2};
    default:
        return {};
    }
}

std::string mCentralCompositeLine(const CCCatalogueEntry& e) {
    // Columns under the headings of mCentralCompositeHeadings (the list's font has characters of
    // one width): kind, runs, blocks, total, cube and axial centre points, alpha. An unblocked
    // design's centre points are all in its total.
    char line[128];
    const bool blocked = e.blocks > 0;
    std::snprintf(line, sizeof line, "%-6s%6d%8d%8d%6d%7d%9.3f", e.kind.c_str(), e.runs,
                  blocked ? e.blocks : 1, blocked ? e.cube + e.axial : e.cube, blocked ? e.cube : 0,
                  blocked ? e.axial : 0, e.alpha);
    return line;
}

std::vector<std::string> mCentralCompositeHeadings() {
    char first[128], second[128];
    std::snprintf(first, sizeof first, "%20s%-21s%9s", "", "   Center Points", "Default");
    std::snprintf(second, sizeof second, "%-6s%6s%8s%8s%6s%7s%9s", "Design", "Runs", "Blocks", "Total",
                  "Cube", "Axial", "Alpha");
    // The access key of the list does not take a place of its own in the heading.
    return {first, "&" + std::string(second)};
}

// ---------------------------------------------------------------------------------------------
// Create Response Surface Design

CmRSDesignDlg::CmRSDesignDlg(CmDesignBlock& design, bool specified)
    : m_design(design), m_specified(specified) {
    templateName = "RSDesign";
    caption = "Create Response Surface Design";
    helpContext = 1710;
}

CmDesignBlock CmRSDesignDlg::mDefaultDesign() {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.factorCount = 2;
    d.addedFactorCount = 0;
    clearDesignFields(d);
    d.randomize = true;
    d.seedGiven = false;
    d.storeDesign = true;
    d.levelsGiven = false;
    d.blockGenerators.clear();
    resetFactorRecords(d, 2);
    return d;
}

void CmRSDesignDlg::mFillCounts(bool boxBehnken, INT4 select) {
    const host::WindowId d = hwnd;
    while (host::listCount(d, kRSFactorCount) > 0)
        host::listDeleteString(d, kRSFactorCount, 0);
    const INT4 first = boxBehnken ? 3 : 2;
    for (INT4 k = first; k < first + 5; ++k) {
        char entry[8];
        std::snprintf(entry, sizeof entry, "%3d", k);
        host::listAddString(d, kRSFactorCount, entry);
    }
    host::listSetSelection(d, kRSFactorCount, select >= 0 && select < 5 ? select : 0);
}

// The Factors, Options and Results pages belong to a chosen design.
void CmRSDesignDlg::mEnablePages(bool on) {
    for (const uint32_t id : {kRSFactors, kRSOptions, kRSResults})
        enable(hwnd, id, on);
}

bool CmRSDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Type of design");
    host::addControl(d, host::ControlKind::RadioButton, kRSCentralComposite,
                     "&Central composite  (2 to 6 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kRSBoxBehnken, "&Box-Behnken  (3 to 7 factors)");
    label(d, "&Number of factors:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kRSFactorCount, ""), true);
    host::addControl(d, host::ControlKind::Button, kRSDisplayDesigns, "Displa&y Available Designs...");
    host::addControl(d, host::ControlKind::Button, kRSDesigns, "&Designs...");
    host::addControl(d, host::ControlKind::Button, kRSFactors, "&Factors...");
    host::addControl(d, host::ControlKind::Button, kRSOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, kRSResults, "&Results...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");

    const bool bb = m_design.type == DESIGN_BOX_BEHNKEN;
    m_shownType = bb ? DESIGN_BOX_BEHNKEN : DESIGN_CENTRAL_COMPOSITE;
    host::setCheck(d, kRSCentralComposite, !bb);
    host::setCheck(d, kRSBoxBehnken, bb);
    const INT4 k = m_design.factorCount;
    mFillCounts(bb, bb ? (k >= 3 ? k - 3 : 0) : (k >= 2 ? k - 2 : 0));
    mEnablePages(m_specified);
    return true;
}

void CmRSDesignDlg::mChosen(INT4& type, INT4& k) const {
    const INT4 index = std::max(host::listSelection(hwnd, kRSFactorCount), 0);
    if (host::isChecked(hwnd, kRSBoxBehnken)) {
        type = DESIGN_BOX_BEHNKEN;
        k = index + 3;
    } else {
        type = DESIGN_CENTRAL_COMPOSITE;
        k = index + 2;
    }
}

void CmRSDesignDlg::mPrepareForDesigns() {
    INT4 type = 0, k = 0;
    mChosen(type, k);
    if (!m_specified) {
        m_factorsCurrent = false;
        const CmDesignBlock defaults = mDefaultDesign();
        m_design.type = type;
        m_design.factorCount = static_cast<UINT2>(k);
        clearDesignFields(m_design);
        if (m_design.factors.empty())
            m_design.factors = defaults.factors;
        return;
    }
    if (type == m_design.type && k == m_design.factorCount)
        return;
    m_specified = false;
    clearDesignFields(m_design);
    m_factorsCurrent = true;
    // The factors kept keep their names and levels; new ones are named by their letters.
    const INT4 old = static_cast<INT4>(m_design.factors.size());
    m_design.factors.resize(static_cast<std::size_t>(k));
    for (INT4 i = old; i < k; ++i) {
        CmDesignFactor& f = m_design.factors[static_cast<std::size_t>(i)];
        f = CmDesignFactor{};
        f.name = mGetFactorLetter(i);
        f.low = -1;
        f.high = 1;
    }
    m_design.factorCount = static_cast<UINT2>(k);
    m_design.type = type;
}

void CmRSDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if ((id == kRSCentralComposite || id == kRSBoxBehnken) && code == host::BN_CLICKED) {
        const bool bb = host::isChecked(d, kRSBoxBehnken);
        const INT4 type = bb ? DESIGN_BOX_BEHNKEN : DESIGN_CENTRAL_COMPOSITE;
        if (type == m_shownType)
            return;
        // The number of factors stays where both lists hold it.
        const INT4 index = host::listSelection(d, kRSFactorCount);
        INT4 keep = -1;
        if (bb)
            keep = index >= 1 ? index - 1 : -1;
        else
            keep = index != 4 ? index + 1 : -1;
        m_shownType = type;
        mFillCounts(bb, keep);
        mEnablePages(false);
    } else if (id == kRSFactorCount && code == kSelectionChanged) {
        INT4 chosenType = 0, k = 0;
        mChosen(chosenType, k);
        if (k != m_design.factorCount)
            mEnablePages(false);
    } else if (id == kRSDesigns && code == host::BN_CLICKED) {
        const CmDesignBlock copy = m_design;
        const bool wasSpecified = m_specified;
        mPrepareForDesigns();
        bool accepted = false;
        if (m_design.type == DESIGN_BOX_BEHNKEN) {
            CmBBDesignsDlg page(m_design, m_factorsCurrent);
            accepted = page.mDoModal(d);
        } else {
            CmCCDesignsDlg page(m_design, m_factorsCurrent);
            accepted = page.mDoModal(d);
        }
        if (accepted) {
            m_specified = true;
        } else if (!m_specified) {
            // A page cancelled after the type or count changed leaves the design as it was.
            m_design = copy;
            m_specified = wasSpecified;
        }
        mEnablePages(m_specified);
    } else if (id == kRSFactors && code == host::BN_CLICKED) {
        CmDesignFactorsDlg page(m_design, DesignFactorsCreate{true});
        page.mDoModal(d);
    } else if (id == kRSOptions && code == host::BN_CLICKED) {
        CmDesignOptionsDlg page(m_design, true);
        page.mDoModal(d);
    } else if (id == kRSResults && code == host::BN_CLICKED) {
        CmRSResultsDlg page(m_design);
        page.mDoModal(d);
    } else if (id == kRSDisplayDesigns && code == host::BN_CLICKED) {
        CmRSAvailableDesignsDlg page;
        page.mDoModal(d);
    }
}

bool CmRSDesignDlg::mOnOK() {
    const host::WindowId w = hwnd;
    INT4 type = 0, k = 0;
    mChosen(type, k);
    if (!m_specified || type != m_design.type || k != m_design.factorCount)
        return mDialogFieldFail(w, kRSDesigns, MSG_DOE_SPECIFY_DESIGN);
    CmDesignBlock d = m_design;
    d.addedFactorCount = 0;
    // The design has exactly its factors' records: those named and levelled on the Factors page,
    // new ones by their letters with levels -1 and 1.
    if (d.factors.size() < static_cast<std::size_t>(k)) {
        const std::size_t had = d.factors.size();
        CmDesignBlock fresh;
        resetFactorRecords(fresh, k);
        d.factors.insert(d.factors.end(), fresh.factors.begin() + static_cast<std::ptrdiff_t>(had),
                         fresh.factors.end());
    }
    d.factors.resize(static_cast<std::size_t>(k));
    const INT4 runs = mGetDesignRunCount(d);
    if (runs > kMaxRuns)
        return mDialogFieldFail(w, 0, MSG_DOE_TOO_MANY_RUNS, {runs, kMaxRuns});
    d.runs = static_cast<UINT2>(runs);
    m_design = d;
    return true;
}

void CmRSDesignDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::setCheck(d, kRSCentralComposite, true);
    host::setCheck(d, kRSBoxBehnken, false);
    mFillCounts(false, 0);
    m_design = mDefaultDesign();
    m_specified = false;
    m_factorsCurrent = false;
    m_shownType = DESIGN_CENTRAL_COMPOSITE;
    mEnablePages(false);
    host::setFocus(host::childById(d, kRSCentralComposite));
}

// ---------------------------------------------------------------------------------------------
// The central composite Designs page

CmCCDesignsDlg::CmCCDesignsDlg(CmDesignBlock& design, bool factorsCurrent)
    : m_design(design), m_factorsCurrent(factorsCurrent) {
    templateName = "RSDesignCCDesign";
    caption = "Create Response Surface Design - Designs";
    helpContext = 1713;
}

bool CmCCDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    for (const std::string& heading : mCentralCompositeHeadings())
        host::setControlFixedPitch(label(d, heading), true);
    host::setControlFixedPitch(host::addControl(d, host::ControlKind::ListBox, kRSDesignList, ""), true);
    label(d, "Number of Center Points");
    host::addControl(d, host::ControlKind::RadioButton, kRSDefaultCenter, "De&fault");
    host::addControl(d, host::ControlKind::RadioButton, kRSCustomCenter, "C&ustom:");
    label(d, "Center points in cube:");
    host::addControl(d, host::ControlKind::Edit, kRSCubeCenter, "");
    label(d, "Center points in axial block:", kRSAxialLabel);
    host::addControl(d, host::ControlKind::Edit, kRSAxialCenter, "");
    label(d, "Value of Alpha");
    host::addControl(d, host::ControlKind::RadioButton, kRSDefaultAlpha, "Defau&lt");
    host::addControl(d, host::ControlKind::RadioButton, kRSFaceCentered, "Face Ce&ntered");
    host::addControl(d, host::ControlKind::RadioButton, kRSCustomAlpha, "Custo&m:");
    label(d, "Alpha:");
    host::addControl(d, host::ControlKind::Edit, kRSAlpha, "");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");

    for (const CCCatalogueEntry& e : mCentralCompositeDesigns(m_design.factorCount))
        host::listAddString(d, kRSDesignList, mCentralCompositeLine(e));
    host::listSetSelection(d, kRSDesignList, std::max<INT4>(mCentralCompositeIndex(m_design), 0));
    const bool blocked = m_design.blocks > 1;
    if (m_design.baseRuns > 0 && m_design.customCenterPoints) {
        host::setCheck(d, kRSCustomCenter, true);
        CmDlgEdit(d, kRSCubeCenter).mSetText(std::to_string(m_design.centerPoints));
        if (blocked)
            CmDlgEdit(d, kRSAxialCenter).mSetText(std::to_string(m_design.starCenterPoints));
    } else {
        host::setCheck(d, kRSDefaultCenter, true);
    }
    if (m_design.customAlpha) {
        host::setCheck(d, kRSCustomAlpha, true);
        CmDlgEdit(d, kRSAlpha).mSetText(mTrimmed(mFormatWithCommonFormat(m_design.alpha), " \t"));
    } else {
        host::setCheck(d, m_design.alpha == 1.0 ? kRSFaceCentered : kRSDefaultAlpha, true);
    }
    mEnableFields();
    // The centre points and the alpha are checked as their fields lose the focus too.
    for (const uint32_t id : {kRSCubeCenter, kRSAxialCenter})
        mCheckOnFocusLoss(id, [this, id] {
            CmDlgEdit field(hwnd, id);
            field.emptyAllowed = true;
            field.rangeKind = id == kRSCubeCenter ? 1 : 0;
            field.mValidateIntegerOnExit();
        });
    mCheckOnFocusLoss(kRSAlpha, [this] {
        CmDlgEdit field(hwnd, kRSAlpha);
        field.emptyAllowed = true;
        field.rangeKind = 4;
        field.mValidateNumberOnExit();
    });
    return true;
}

void CmCCDesignsDlg::mEnableFields() {
    const host::WindowId d = hwnd;
    const std::vector<CCCatalogueEntry> list = mCentralCompositeDesigns(m_design.factorCount);
    const INT4 at = host::listSelection(d, kRSDesignList);
    const INT4 blocks =
        at >= 0 && at < static_cast<INT4>(list.size()) ? list[static_cast<std::size_t>(at)].blocks : 0;
    const bool custom = host::isChecked(d, kRSCustomCenter);
    enable(d, kRSAxialLabel, blocks > 1);
    enable(d, kRSCubeCenter, custom);
    enable(d, kRSAxialCenter, custom && blocks >= 2);
    enable(d, kRSAlpha, host::isChecked(d, kRSCustomAlpha));
}

void CmCCDesignsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (id == kRSDefaultCenter || id == kRSCustomCenter || id == kRSDefaultAlpha || id == kRSFaceCentered ||
        id == kRSCustomAlpha || (id == kRSDesignList && code == kSelectionChanged))
        mEnableFields();
}

bool CmCCDesignsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const std::vector<CCCatalogueEntry> list = mCentralCompositeDesigns(m_design.factorCount);
    const INT4 at = host::listSelection(d, kRSDesignList);
    if (at < 0 || at >= static_cast<INT4>(list.size()))
        return mDialogFieldFail(d, kRSDesignList, MSG_DOE_SPECIFY_DESIGN);
    const CCCatalogueEntry& e = list[static_cast<std::size_t>(at)];
    UINT4 cube = static_cast<UINT4>(e.cube), axial = static_cast<UINT4>(e.axial);
    const bool customCentre = host::isChecked(d, kRSCustomCenter);
    if (customCentre) {
        if (!readCount(d, kRSCubeCenter, MSG_DOE_POSITIVE_INTEGER, cube))
            return false;
        if (e.blocks > 1 && !readCount(d, kRSAxialCenter, MSG_DOE_POSITIVE_INTEGER_OR_ZERO, axial))
            return false;
    }
    double alpha = e.alpha;
    const bool customAlpha = host::isChecked(d, kRSCustomAlpha);
    if (customAlpha) {
        CmDlgEdit field(d, kRSAlpha);
        field.rangeKind = 4;
        field.low = 0;
        if (!field.mGetNumber(alpha)) {
            host::setFocus(host::childById(d, kRSAlpha));
            return false;
        }
    } else if (host::isChecked(d, kRSFaceCentered)) {
        alpha = 1.0;
    }
    m_design.baseRuns = static_cast<UINT2>(e.runs);
    m_design.blocks = static_cast<UINT2>(e.blocks);
    m_design.centerPoints = cube;
    m_design.starCenterPoints = e.blocks > 1 ? axial : 0;
    m_design.alpha = alpha;
    m_design.customCenterPoints = customCentre;
    m_design.customAlpha = customAlpha;
    m_design.halfFraction = e.kind == "Half";
    if (!m_factorsCurrent)
        resetFactorRecords(m_design, m_design.factorCount);
    return true;
}

void CmCCDesignsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::setCheck(d, kRSDefaultCenter, true);
    host::setCheck(d, kRSCustomCenter, false);
    CmDlgEdit(d, kRSCubeCenter).mSetText("");
    CmDlgEdit(d, kRSAxialCenter).mSetText("");
    CmDlgEdit(d, kRSAlpha).mSetText("");
    host::setCheck(d, kRSDefaultAlpha, true);
    host::setCheck(d, kRSFaceCentered, false);
    host::setCheck(d, kRSCustomAlpha, false);
    host::listSetSelection(d, kRSDesignList, 0);
    enable(d, kRSCubeCenter, false);
    enable(d, kRSAxialCenter, false);
    enable(d, kRSAxialLabel, false);
    enable(d, kRSAlpha, false);
}

// ---------------------------------------------------------------------------------------------
// The Box-Behnken Designs page

CmBBDesignsDlg::CmBBDesignsDlg(CmDesignBlock& design, bool factorsCurrent)
    : m_design(design), m_factorsCurrent(factorsCurrent) {
    templateName = "RSDesignBBDesign";
    caption = "Create Response Surface Design - Designs";
    helpContext = 1712;
}

bool CmBBDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const BBCatalogueEntry e = mBoxBehnkenDesign(m_design.factorCount);
    label(d, "Number of runs:");
    label(d, std::to_string(e.runs), kRSBBRuns);
    label(d, "Number of &blocks:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kRSBBBlocks, ""), true);
    label(d, "Number of center points");
    host::addControl(d, host::ControlKind::RadioButton, kRSDefaultCenter, "De&fault:");
    label(d, std::to_string(e.centerPoints), kRSBBDefaultCenter);
    host::addControl(d, host::ControlKind::RadioButton, kRSCustomCenter, "&Custom:");
    label(d, "Center points:");
    host::addControl(d, host::ControlKind::Edit, kRSBBCenter, "");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");

    host::listAddString(d, kRSBBBlocks, "  1");
    if (e.blocks != 1) {
        char entry[8];
        std::snprintf(entry, sizeof entry, "%3d", e.blocks);
        host::listAddString(d, kRSBBBlocks, entry);
    }
    host::listSetSelection(d, kRSBBBlocks, m_design.blocks > 1 && e.blocks > 1 ? 1 : 0);
    const bool custom = m_design.baseRuns > 0 && m_design.customCenterPoints;
    host::setCheck(d, custom ? kRSCustomCenter : kRSDefaultCenter, true);
    if (custom)
        CmDlgEdit(d, kRSBBCenter).mSetText(std::to_string(m_design.centerPoints));
    enable(d, kRSBBCenter, custom);
    mCheckOnFocusLoss(kRSBBCenter, [this] {
        CmDlgEdit field(hwnd, kRSBBCenter);
        field.emptyAllowed = true;
        field.rangeKind = 1;
        field.mValidateIntegerOnExit();
    });
    return true;
}

void CmBBDesignsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id == kRSDefaultCenter || id == kRSCustomCenter)
        enable(hwnd, kRSBBCenter, host::isChecked(hwnd, kRSCustomCenter));
}

bool CmBBDesignsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const BBCatalogueEntry e = mBoxBehnkenDesign(m_design.factorCount);
    const INT4 blocks = host::listSelection(d, kRSBBBlocks) > 0 ? e.blocks : 1;
    UINT4 centre = static_cast<UINT4>(e.centerPoints);
    const bool custom = host::isChecked(d, kRSCustomCenter);
    if (custom && !readCount(d, kRSBBCenter, MSG_DOE_POSITIVE_INTEGER, centre))
        return false;
    m_design.blocks = static_cast<UINT2>(blocks);
    m_design.centerPoints = centre;
    m_design.starCenterPoints = 0;
    m_design.customCenterPoints = custom;
    m_design.baseRuns = static_cast<UINT2>(e.runs);
    m_design.halfFraction = false;
    m_design.customAlpha = false;
    m_design.alpha = 0;
    if (!m_factorsCurrent)
        resetFactorRecords(m_design, m_design.factorCount);
    return true;
}

void CmBBDesignsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::listSetSelection(d, kRSBBBlocks, 0);
    host::setCheck(d, kRSDefaultCenter, true);
    host::setCheck(d, kRSCustomCenter, false);
    CmDlgEdit(d, kRSBBCenter).mSetText("");
    enable(d, kRSBBCenter, false);
}

// ---------------------------------------------------------------------------------------------
// Display Available Designs

CmRSAvailableDesignsDlg::CmRSAvailableDesignsDlg() {
    templateName = "RSDesignDisplay";
    caption = "Create Response Surface Design - Display Available Designs";
    helpContext = 1711;
    addResetDefaults = false;
}

std::vector<std::string> CmRSAvailableDesignsDlg::mLines() {
    // A table in characters of one width: a row per kind of design, a column per number of
    // factors (2 to 7), the runs where the catalogue has the design.
    constexpr int kFirst = 2, kLast = 7;
    std::vector<std::string> rows = {"Central composite, full",
                                     "Central composite, full, blocked",
                                     "Central composite, half",
                                     "Central composite, half, blocked",
                                     "Box-Behnken",
                                     "Box-Behnken, blocked"};
    std::vector<std::vector<INT4>> runs(rows.size(), std::vector<INT4>(kLast - kFirst + 1, 0));
    for (INT4 k = kFirst; k <= kLast; ++k) {
        const auto at = static_cast<std::size_t>(k - kFirst);
        for (const CCCatalogueEntry& e : mCentralCompositeDesigns(k)) {
            const std::size_t row = (e.kind == "Half" ? 2 : 0) + (e.blocks > 0 ? 1 : 0);
            if (runs[row][at] == 0)
                runs[row][at] = e.runs;
        }
        const BBCatalogueEntry bb = mBoxBehnkenDesign(k);
        if (bb.runs > 0) {
            runs[4][at] = bb.runs;
            if (bb.blocks > 1)
                runs[5][at] = bb.runs;
        }
    }
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-42s%s", "", "Factors");
    std::vector<std::string> lines = {cell};
    std::string heading = "Design";
    heading.resize(32, ' ');
    for (INT4 k = kFirst; k <= kLast; ++k) {
        std::snprintf(cell, sizeof cell, "%5d", static_cast<int>(k));
        heading += cell;
    }
    lines.push_back(heading);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line = rows[r];
        line.resize(32, ' ');
        for (INT4 n : runs[r]) {
            if (n > 0)
                std::snprintf(cell, sizeof cell, "%5d", static_cast<int>(n));
            else
                std::snprintf(cell, sizeof cell, "%5s", "");
            line += cell;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool CmRSAvailableDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Available Response Surface Designs (with Number of Runs)");
    label(d, "Factors");
    // A row per kind of design, a column per number of factors (2 to 7), the runs where the
    // catalogue has the design.
    const std::vector<std::string> lines = mLines();
    std::vector<CmDlgTableColumn> columns{{"Design", 270, true, 40}};
    for (INT4 k = 2; k <= 7; ++k)
        columns.push_back({std::to_string(k), 44, true, 8});
    const auto rows = static_cast<INT4>(lines.size()) - 2;
    m_table.mCreate(d, kRSDisplayTable, columns, rows, rows + 1);
    for (INT4 r = 0; r < rows; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r) + 2];
        const auto cell = [&line](std::size_t at, std::size_t length) {
            if (at >= line.size())
                return std::string();
            std::string t = line.substr(at, length);
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            return t;
        };
        m_table.mSetCell(0, r, cell(0, 32));
        for (INT4 k = 2; k <= 7; ++k)
            m_table.mSetCell(k - 1, r, cell(32 + static_cast<std::size_t>(k - 2) * 5, 5));
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    return true;
}
