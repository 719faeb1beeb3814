#include "doe/dialogs/factorial_design_pages.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "doe/catalogue/two_level_blocks.h"
#include "doe/core/design_utilities.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "tablewidget/table_layout.h"
#include "worksheet/var_name_syntax.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// The notification a list sends when its selection changes.
constexpr uint32_t kFactorialDesignSelectionChanged = 1;
// The block record holds six block generators.
constexpr INT4 kMaxBlockGenerators = 6;

std::string factorialDesignText(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    return mDialogMessageText(id, args);
}

void show(const std::string& message) {
    mMessageBox(message.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

bool factorialDesignFail(host::WindowId dialog, uint32_t focus, const std::string& message) {
    show(message);
    if (focus != 0) {
        host::setFocus(host::childById(dialog, focus));
        CmDlgEdit(dialog, focus).mSelectAllText();
    }
    return false;
}

using dlg::label;

using dlg::enable;

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string factorialDesignFormatted(const char* format, INT4 n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

void fillList(host::WindowId d, uint32_t id, const std::vector<INT4>& values, INT4 select) {
    while (host::listCount(d, id) > 0)
        host::listDeleteString(d, id, 0);
    for (INT4 v : values)
        host::listAddString(d, id, factorialDesignFormatted("%3d", v));
    const INT4 n = static_cast<INT4>(values.size());
    host::listSetSelection(d, id, select >= 0 && select < n ? select : 0);
}

std::vector<INT4> range(INT4 first, INT4 last) {
    std::vector<INT4> out;
    for (INT4 i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

// The number shown by the selected entry of a list of numbers; `fallback` when none is selected.
INT4 selectedNumber(host::WindowId d, uint32_t id, INT4 fallback) {
    const INT4 at = host::listSelection(d, id);
    const std::vector<std::string> items = host::listItems(d, id);
    if (at < 0 || at >= static_cast<INT4>(items.size()))
        return fallback;
    return static_cast<INT4>(std::strtol(items[static_cast<std::size_t>(at)].c_str(), nullptr, 10));
}

// A whole number of at least `low` typed in a field; false after the field's message.
// An unsigned whole number of the field: of at least `low` when it is above 0, else without a
// range (any whole number from 0 on).
bool readWhole(host::WindowId d, uint32_t id, INT4 low, INT4& value) {
    CmDlgEdit field(d, id);
    field.rangeKind = low > 0 ? 1 : 0;
    field.low = low;
    if (!field.mGetUnsigned(value)) {
        host::setFocus(host::childById(d, id));
        field.mSelectAllText();
        return false;
    }
    return true;
}

const char* roman(INT4 resolution) {
    static const char* const numerals[] = {"   I", "  II", " III", "  IV", "   V", "  VI", " VII", "VIII"};
    return resolution >= 1 && resolution <= 8 ? numerals[resolution - 1] : "    ";
}

// Splits off the text before the first blank or comma of `rest` (the whole of it when it holds
// neither); the separator is dropped and what follows it left-justified.
std::string splitToken(std::string& rest) {
    const std::size_t at = rest.find_first_of(" ,");
    std::string token = rest.substr(0, at);
    rest = at == std::string::npos ? std::string() : trimmed(rest.substr(at + 1));
    return trimmed(token);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue as the pages show it

std::vector<TwoLevelDesignEntry> mTwoLevelDesigns(INT4 k) {
    std::vector<TwoLevelDesignEntry> out;
    if (k < 2 || k > 15)
        return out;
    for (INT4 a = 2; a <= k; ++a) {
        const INT4 r = 1 << a;
        if (r <= k || r > 128)
            continue;
        const bool full = a == k;
        const std::string fraction = full ? factorialDesignText(STR_FD_FULL_FACTORIAL)
                                          : factorialDesignText(STR_FD_FRACTION, {INT4{1} << (k - a)});
        const std::string resolution = full ? factorialDesignText(STR_FD_FULL) : roman(mGetResolution(k, r));
        char buffer[96];
        const std::string power = full ? factorialDesignFormatted("2**%d", k)
                                       : "2**(" + std::to_string(k) + "-" + std::to_string(k - a) + ")";
        std::snprintf(buffer, sizeof buffer, "%-14s  %4d  %10s  %s", fraction.c_str(), r, resolution.c_str(),
                      power.c_str());
        out.push_back({r, buffer});
    }
    return out;
}

std::string mTwoLevelDesignsHeading() {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%-14s  %4s  %10s  %s", "", "Runs", "Resolution", "2**(k-p)");
    return buffer;
}

std::vector<INT4> mTwoLevelBlockCounts(INT4 k, INT4 runs, INT4 replicates) {
    const INT4 most = std::max(replicates, 1) * std::max(mGetMaxBlocks(k, runs), 1);
    std::vector<INT4> out;
    for (INT4 d = 1; d <= 100; ++d)
        if (most % d == 0)
            out.push_back(d);
    return out;
}

std::vector<INT4> mPlackettBurmanRuns(INT4 k) {
    INT4 first = 4;
    while (first <= k)
        first += 4;
    std::vector<INT4> out;
    for (INT4 r = std::max(first, 8); r <= 48; r += 4)
        out.push_back(r);
    return out;
}

void mResetFactorRecords(CmDesignBlock& design) {
    const INT4 k = design.mFactorTotal();
    design.factors.assign(static_cast<std::size_t>(k), CmDesignFactor{});
    for (INT4 i = 0; i < k; ++i) {
        CmDesignFactor& f = design.factors[static_cast<std::size_t>(i)];
        f.name = mGetFactorLetter(i);
        f.low = -1;
        f.high = 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Generators

bool mReadFactorGenerators(CmDesignBlock& design, const std::string& typed, std::string& message) {
    const INT4 k = design.factorCount;
    const INT4 runs = design.baseRuns * (design.foldOver != 0 ? 2 : 1);
    // The letters added factors may take, and the base factors' letters.
    std::vector<std::string> available;
    for (INT4 i = k; i < std::min(runs - 1, 15); ++i)
        available.push_back(mGetFactorLetter(i));
    const std::string firstBase = mGetFactorLetter(0), lastBase = mGetFactorLetter(k - 1);
    auto wrongFactor = [&available, &message]() {
        if (available.size() == 1)
            message = factorialDesignText(MSG_FD_ONLY_VALID_FACTOR, {available.front()});
        else if (available.empty())
            message = factorialDesignText(MSG_FD_NO_FACTORS_TO_ADD);
        else
            message = factorialDesignText(MSG_FD_VALID_FACTORS, {available.front(), available.back()});
        return false;
    };
    std::vector<std::string> generators(available.size());
    std::vector<bool> seen(available.size(), false);
    std::size_t count = 0;
    std::string rest = trimmed(typed);
    while (!rest.empty()) {
        const std::size_t equals = rest.find('=');
        const std::string factor = mUpperAscii(trimmed(rest.substr(0, equals)));
        rest = equals == std::string::npos ? std::string() : trimmed(rest.substr(equals + 1));
        const auto at = std::find(available.begin(), available.end(), factor);
        if (rest.empty() || at == available.end())
            return wrongFactor();
        const std::size_t p = static_cast<std::size_t>(at - available.begin());
        if (seen[p]) {
            message = factorialDesignText(MSG_FD_DUPLICATE_FACTOR, {factor});
            return false;
        }
        const std::string generator = mUpperAscii(splitToken(rest));
        seen[p] = true;
        ++count;
        if (generator.empty()) {
            message = factorialDesignText(MSG_FD_NO_GENERATOR, {factor});
            return false;
        }
        for (std::size_t c = 0; c < generator.size(); ++c) {
            const INT4 index = mLetterToFactorIndex(generator.substr(c, 1));
            if (index < 1 || index > k) {
                message = factorialDesignText(MSG_FD_GENERATOR_LETTERS, {firstBase, lastBase});
                return false;
            }
            if (generator.find(generator[c], c + 1) != std::string::npos) {
                message = factorialDesignText(MSG_FD_GENERATOR_DUPLICATE_LETTER, {generator});
                return false;
            }
        }
        generators[p] = generator;
    }
    for (std::size_t j = 0; j < count; ++j)
        if (!seen[j]) {
            message = factorialDesignText(MSG_FD_CONSECUTIVE_FACTORS, {available.front(), available.back()});
            return false;
        }
    const INT4 added = static_cast<INT4>(count);
    design.factors.resize(static_cast<std::size_t>(k + added));
    for (INT4 j = design.addedFactorCount; j < added; ++j) {
        CmDesignFactor& f = design.factors[static_cast<std::size_t>(k + j)];
        f = CmDesignFactor{};
        f.name = mGetFactorLetter(k + j);
        f.low = -1;
        f.high = 1;
    }
    for (INT4 j = 0; j < added; ++j)
        design.factors[static_cast<std::size_t>(k + j)].generator = generators[static_cast<std::size_t>(j)];
    design.addedFactorCount = static_cast<UINT2>(added);
    return true;
}

bool mReadBlockGenerators(CmDesignBlock& design, const std::string& typed, std::string& message) {
    const INT4 letters = design.mFactorTotal();
    INT4 n = static_cast<INT4>(static_cast<UINT2>(design.baseRuns * std::max<INT4>(design.replicates, 1)));
    INT4 most = 0;
    while (n > 2) {
        n /= 2;
        ++most;
    }
    const INT4 limit = std::min(most, kMaxBlockGenerators);
    std::vector<std::string> read;
    std::string rest = trimmed(typed);
    while (!rest.empty()) {
        const std::string generator = mUpperAscii(splitToken(rest));
        if (generator.empty())
            continue;
        if (static_cast<INT4>(read.size()) >= limit) {
            message = limit == 0   ? factorialDesignText(MSG_FD_NO_BLOCKS)
                      : limit == 1 ? factorialDesignText(MSG_FD_ONE_BLOCK)
                                   : factorialDesignText(MSG_FD_SOME_BLOCKS, {limit});
            return false;
        }
        for (std::size_t c = 0; c < generator.size(); ++c) {
            const INT4 index = mLetterToFactorIndex(generator.substr(c, 1));
            if (index < 1 || index > letters) {
                message = factorialDesignText(MSG_FD_GENERATOR_LETTERS,
                                              {mGetFactorLetter(0), mGetFactorLetter(letters - 1)});
                return false;
            }
            if (generator.find(generator[c], c + 1) != std::string::npos) {
                message = factorialDesignText(MSG_FD_BLOCK_DUPLICATE_LETTER, {generator});
                return false;
            }
        }
        if (std::find(read.begin(), read.end(), generator) != read.end()) {
            message = factorialDesignText(MSG_FD_DUPLICATE_BLOCK, {generator});
            return false;
        }
        read.push_back(generator);
    }
    design.blockGenerators = read;
    return true;
}

std::string mFactorGeneratorsText(const CmDesignBlock& design) {
    std::string out;
    for (INT4 j = 0; j < design.addedFactorCount; ++j) {
        const std::size_t at = static_cast<std::size_t>(design.factorCount + j);
        const std::string generator = at < design.factors.size() ? design.factors[at].generator : "";
        out += mGetFactorLetter(design.factorCount + j) + " = " + generator + " ";
    }
    return trimmed(out);
}

std::string mBlockGeneratorsText(const CmDesignBlock& design) {
    std::string out;
    for (const std::string& g : design.blockGenerators)
        out += g + " ";
    return trimmed(out);
}

// ---------------------------------------------------------------------------------------------
// The two-level Designs page

CmFactorialDesignsDlg::CmFactorialDesignsDlg(CmDesignBlock& design, bool factorsCurrent)
    : m_design(design), m_factorsCurrent(factorsCurrent),
      m_generatorsMode(design.type == DESIGN_FF_FRACTIONAL) {
    templateName = m_generatorsMode ? "FactorialDesignCustDesign" : "FactorialDesignDesign";
    caption = "Create Factorial Design - Designs";
    helpContext = m_generatorsMode ? 1614 : 1613;
}

INT4 CmFactorialDesignsDlg::mSelectedRuns() const {
    const std::vector<TwoLevelDesignEntry> list = mTwoLevelDesigns(m_design.factorCount);
    const INT4 at = host::listSelection(hwnd, kFPDesignList);
    if (list.empty())
        return 0;
    return list[static_cast<std::size_t>(at >= 0 && at < static_cast<INT4>(list.size()) ? at : 0)].runs;
}

void CmFactorialDesignsDlg::mEnableGenerators(INT4 runs) {
    enable(hwnd, kFPGenerators, m_design.factorCount + 1 < runs);
}

void CmFactorialDesignsDlg::mFillBlocks() {
    const INT4 replicates = std::max(host::listSelection(hwnd, kFPReplicateList), 0) + 1;
    fillList(hwnd, kFPBlockList, mTwoLevelBlockCounts(m_design.factorCount, mSelectedRuns(), replicates), 0);
}

bool CmFactorialDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Designs", kFPDesignsHeading);
    host::setControlFixedPitch(label(d, mTwoLevelDesignsHeading(), kFPRunsHeading), true);
    host::setControlFixedPitch(host::addControl(d, host::ControlKind::ListBox, kFPDesignList, ""), true);
    label(d, "Number of &center points:");
    if (m_generatorsMode)
        host::addControl(d, host::ControlKind::Edit, kFPCenter, "");
    else
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kFPCenterList, ""), true);
    label(d, "(per block)");
    label(d, "Number of &replicates:");
    if (m_generatorsMode)
        host::addControl(d, host::ControlKind::Edit, kFPReplicates, "");
    else
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kFPReplicateList, ""), true);
    label(d, "(for corner points only)");
    if (m_generatorsMode) {
        host::addControl(d, host::ControlKind::Button, kFPGenerators, "Generators...");
    } else {
        label(d, "Number of &blocks:");
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kFPBlockList, ""), true);
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");

    const std::vector<TwoLevelDesignEntry> list = mTwoLevelDesigns(m_design.factorCount);
    INT4 chosen = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        host::listAddString(d, kFPDesignList, list[i].line);
        if (list[i].runs == m_design.baseRuns)
            chosen = static_cast<INT4>(i);
    }
    host::listSetSelection(d, kFPDesignList, chosen);
    m_shownDesign = chosen;
    const INT4 replicates = std::max<INT4>(m_design.replicates, 1);
    if (m_generatorsMode) {
        CmDlgEdit(d, kFPCenter).mSetText(std::to_string(m_design.centerPoints));
        CmDlgEdit(d, kFPReplicates).mSetText(std::to_string(replicates));
        mEnableGenerators(mSelectedRuns() * (m_design.foldOver != 0 ? 2 : 1));
        for (const uint32_t id : {kFPCenter, kFPReplicates})
            mCheckOnFocusLoss(id, [this, id] {
                CmDlgEdit field(hwnd, id);
                field.rangeKind = id == kFPCenter ? 0 : 1;
                field.low = id == kFPCenter ? 0 : 1;
                field.mValidateIntegerOnExit();
            });
    } else {
        fillList(d, kFPReplicateList, range(1, 10), std::min(replicates, 10) - 1);
        m_shownReplicates = std::min(replicates, 10) - 1;
        fillList(d, kFPCenterList, range(0, 25),
                 static_cast<INT4>(std::min<UINT4>(m_design.centerPoints, 25)));
        const std::vector<INT4> blocks =
            mTwoLevelBlockCounts(m_design.factorCount, mSelectedRuns(), m_shownReplicates + 1);
        const auto at = std::find(blocks.begin(), blocks.end(), std::max<INT4>(m_design.blocks, 1));
        fillList(d, kFPBlockList, blocks, at == blocks.end() ? 0 : static_cast<INT4>(at - blocks.begin()));
    }
    return true;
}

void CmFactorialDesignsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (id == kFPDesignList && code == kFactorialDesignSelectionChanged) {
        const INT4 at = host::listSelection(d, kFPDesignList);
        if (at == m_shownDesign)
            return;
        m_shownDesign = at;
        if (m_generatorsMode)
            mEnableGenerators(mSelectedRuns());
        else
            mFillBlocks();
        // Another design drops what belonged to the one before.
        m_design.blocks = 1;
        m_design.addedFactorCount = 0;
        m_design.blockGenerators.clear();
        m_design.foldOver = 0;
        m_design.fraction = 0;
        m_design.factors.resize(std::min<std::size_t>(m_design.factors.size(), m_design.factorCount));
    } else if (id == kFPReplicateList && code == kFactorialDesignSelectionChanged && !m_generatorsMode) {
        const INT4 at = host::listSelection(d, kFPReplicateList);
        if (at != m_shownReplicates) {
            mFillBlocks();
            m_shownReplicates = at;
        }
    } else if (id == kFPGenerators && code == host::BN_CLICKED && m_generatorsMode) {
        if (!mOnOK())
            return;
        CmDesignGeneratorsDlg page(m_design);
        page.mDoModal(d);
        if (m_design.foldOver == 2 && m_design.foldFactor > m_design.mFactorTotal()) {
            m_design.foldFactor = 0;
            m_design.foldOver = 0;
        }
        if (m_design.aliasChosen && m_design.aliasOrder > m_design.mFactorTotal())
            m_design.aliasOrder = static_cast<UINT2>(m_design.mFactorTotal());
    }
}

bool CmFactorialDesignsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    INT4 centre = 0, replicates = 1;
    if (m_generatorsMode) {
        if (!readWhole(d, kFPCenter, 0, centre) || !readWhole(d, kFPReplicates, 1, replicates))
            return false;
    } else {
        centre = std::max(host::listSelection(d, kFPCenterList), 0);
        replicates = std::max(host::listSelection(d, kFPReplicateList), 0) + 1;
        m_design.blocks = static_cast<UINT2>(selectedNumber(d, kFPBlockList, 1));
    }
    const INT4 runs = mSelectedRuns();
    if (runs != m_design.baseRuns && m_design.baseRuns != 0) {
        // A design of other runs keeps no generators of the one before.
        m_design.addedFactorCount = 0;
        m_design.blockGenerators.clear();
        m_design.factors.resize(std::min<std::size_t>(m_design.factors.size(), m_design.factorCount));
    }
    m_design.centerPoints = static_cast<UINT4>(centre);
    // Counts too large for the record still read as too many runs.
    m_design.replicates = static_cast<UINT2>(std::min(replicates, 65535));
    m_design.baseRuns = static_cast<UINT2>(runs);
    if (m_generatorsMode)
        m_design.blocks = static_cast<UINT2>(1);
    if (!m_design.designSpecified && !m_factorsCurrent)
        mResetFactorRecords(m_design);
    m_design.designSpecified = true;
    return true;
}

void CmFactorialDesignsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::listSetSelection(d, kFPDesignList, 0);
    m_shownDesign = 0;
    if (m_generatorsMode) {
        CmDlgEdit(d, kFPCenter).mSetText("0");
        CmDlgEdit(d, kFPReplicates).mSetText("1");
        if (m_design.factorCount + 1 >= mSelectedRuns())
            enable(d, kFPGenerators, false);
    } else {
        host::listSetSelection(d, kFPCenterList, 0);
        host::listSetSelection(d, kFPReplicateList, 0);
        m_shownReplicates = 0;
        mFillBlocks();
    }
    m_design.centerPoints = 0;
    m_design.replicates = 1;
    m_design.blocks = 1;
    m_design.addedFactorCount = 0;
    m_design.blockGenerators.clear();
    m_design.foldOver = 0;
    m_design.fraction = 0;
    m_design.factors.resize(std::min<std::size_t>(m_design.factors.size(), m_design.factorCount));
}

// ---------------------------------------------------------------------------------------------
// The Generators page

CmDesignGeneratorsDlg::CmDesignGeneratorsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "FactorialDesignGenerators";
    caption = "Create Factorial Design - Designs - Generators";
    helpContext = 1615;
}

bool CmDesignGeneratorsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Add factors to the base design by listing their generators (e.g. F=ABC):");
    host::addControl(d, host::ControlKind::Edit, kFPFactorGenerators, "");
    label(d, "Define blocks by listing their generators (e.g., ABCD):");
    host::addControl(d, host::ControlKind::Edit, kFPBlockGenerators, "");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    CmDlgEdit(d, kFPFactorGenerators).mSetText(mFactorGeneratorsText(m_design));
    CmDlgEdit(d, kFPBlockGenerators).mSetText(mBlockGeneratorsText(m_design));
    return true;
}

bool CmDesignGeneratorsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    CmDesignBlock next = m_design;
    std::string message;
    const std::string factors = CmDlgEdit(d, kFPFactorGenerators).mText().substr(0, 128);
    if (!mReadFactorGenerators(next, factors, message))
        return factorialDesignFail(d, kFPFactorGenerators, message);
    const std::string blocks = CmDlgEdit(d, kFPBlockGenerators).mText().substr(0, 128);
    if (!mReadBlockGenerators(next, blocks, message))
        return factorialDesignFail(d, kFPBlockGenerators, message);
    m_design = next;
    return true;
}

void CmDesignGeneratorsDlg::mResetDefaults() {
    CmDlgEdit(hwnd, kFPFactorGenerators).mSetText("");
    CmDlgEdit(hwnd, kFPBlockGenerators).mSetText("");
}

// ---------------------------------------------------------------------------------------------
// The Plackett-Burman Designs page

CmPBDesignsDlg::CmPBDesignsDlg(CmDesignBlock& design, bool factorsCurrent)
    : m_design(design), m_factorsCurrent(factorsCurrent) {
    templateName = "FactorialDesignPBDesign";
    caption = "Create Factorial Design - Designs";
    helpContext = 1616;
}

bool CmPBDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Number of &runs:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kFPPBRuns, ""), true);
    label(d, "Number of &center points:");
    host::addControl(d, host::ControlKind::Edit, kFPCenter, "");
    label(d, "(total number)");
    label(d, "Number of re&plicates:");
    host::addControl(d, host::ControlKind::Edit, kFPReplicates, "");
    label(d, "(for corner points only)");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    CmDlgEdit(d, kFPReplicates).mSetText(std::to_string(std::max<INT4>(m_design.replicates, 1)));
    CmDlgEdit(d, kFPCenter).mSetText(std::to_string(m_design.centerPoints));
    const std::vector<INT4> runs = mPlackettBurmanRuns(m_design.factorCount);
    const auto at = std::find(runs.begin(), runs.end(), INT4{m_design.baseRuns});
    fillList(d, kFPPBRuns, runs, at == runs.end() ? 0 : static_cast<INT4>(at - runs.begin()));
    for (const uint32_t id : {kFPCenter, kFPReplicates})
        mCheckOnFocusLoss(id, [this, id] {
            CmDlgEdit field(hwnd, id);
            field.rangeKind = id == kFPCenter ? 0 : 1;
            field.low = id == kFPCenter ? 0 : 1;
            field.mValidateIntegerOnExit();
        });
    return true;
}

bool CmPBDesignsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    INT4 centre = 0, replicates = 1;
    if (!readWhole(d, kFPCenter, 0, centre) || !readWhole(d, kFPReplicates, 1, replicates))
        return false;
    m_design.centerPoints = static_cast<UINT4>(centre);
    // Counts too large for the record still read as too many runs.
    m_design.replicates = static_cast<UINT2>(std::min(replicates, 65535));
    const std::vector<INT4> runs = mPlackettBurmanRuns(m_design.factorCount);
    m_design.baseRuns = static_cast<UINT2>(selectedNumber(d, kFPPBRuns, runs.empty() ? 0 : runs.front()));
    m_design.blocks = 1;
    if (!m_design.designSpecified && !m_factorsCurrent)
        mResetFactorRecords(m_design);
    m_design.designSpecified = true;
    return true;
}

void CmPBDesignsDlg::mResetDefaults() {
    CmDlgEdit(hwnd, kFPCenter).mSetText("0");
    CmDlgEdit(hwnd, kFPReplicates).mSetText("1");
    host::listSetSelection(hwnd, kFPPBRuns, 0);
}

// ---------------------------------------------------------------------------------------------
// The general full factorial Designs page

CmGFDesignsDlg::CmGFDesignsDlg(CmDesignBlock& design, bool factorsCurrent)
    : m_design(design), m_factorsCurrent(factorsCurrent) {
    templateName = "FactorialDesignGeneral";
    caption = "Create Factorial Design - Designs";
    helpContext = 1617;
}

void CmGFDesignsDlg::mFillRows(bool defaults) {
    const INT4 k = m_design.factorCount;
    std::vector<std::string> letters, names, levels;
    for (INT4 i = 0; i < k; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const bool own = !defaults && at < m_design.factors.size();
        letters.push_back(mGetFactorLetter(i));
        names.push_back(own ? m_design.factors[at].name : mGetFactorLetter(i));
        levels.push_back(own && m_design.factors[at].levelCount > 0
                             ? std::to_string(m_design.factors[at].levelCount)
                             : std::string());
    }
    m_table.mSetColumn(kFPLetterColumn, letters);
    m_table.mSetColumn(kFPNameColumn, names);
    m_table.mSetColumn(kFPLevelCountColumn, levels);
}

bool CmGFDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    m_table.mCreate(d, kFPTable,
                    {{mTableLabelText(7359, "Factor"), 60, true, 10},
                     {mTableLabelText(7360, "Name"), 130, false, 31},
                     {"Number of Levels", 130, false, 15}},
                    std::max<INT4>(m_design.factorCount, 0));
    label(d, "Number of &replicates:", kFPReplicatesLabel);
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kFPReplicateList, ""), true);
    host::addControl(d, host::ControlKind::CheckBox, kFPBlockOnReplicates, "&Block on replicates");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    mFillRows(!m_design.designSpecified && !m_factorsCurrent);
    const INT4 replicates = std::min<INT4>(std::max<INT4>(m_design.replicates, 1), 10);
    fillList(d, kFPReplicateList, range(1, 10), replicates - 1);
    host::setCheck(d, kFPBlockOnReplicates, replicates > 1 && m_design.blocks > 1);
    enable(d, kFPBlockOnReplicates, replicates > 1);
    m_table.mFocusCell(kFPNameColumn, 0);
    return false;
}

void CmGFDesignsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (id == kFPReplicateList && code == kFactorialDesignSelectionChanged) {
        const bool some = host::listSelection(hwnd, kFPReplicateList) > 0;
        if (!some)
            host::setCheck(hwnd, kFPBlockOnReplicates, false);
        enable(hwnd, kFPBlockOnReplicates, some);
    }
}

bool CmGFDesignsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const INT4 k = m_design.factorCount;
    const std::vector<std::string> names = m_table.mColumn(kFPNameColumn);
    const std::vector<std::string> levels = m_table.mColumn(kFPLevelCountColumn);
    if (static_cast<INT4>(names.size()) != k || static_cast<INT4>(levels.size()) != k)
        return false;
    auto failCell = [this](INT4 column, INT4 row, const std::string& message) {
        show(message);
        m_table.mFocusCell(column, row);
        return false;
    };
    for (INT4 i = 0; i < k; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        if (mCheckVarNameSyntax(name.c_str()) != 1) {
            m_table.mFocusCell(kFPNameColumn, i);
            return false;
        }
        for (INT4 j = 0; j < i; ++j)
            if (mUpperAscii(names[static_cast<std::size_t>(j)]) == mUpperAscii(name))
                return failCell(kFPNameColumn, i,
                                factorialDesignText(MSG_FD_NAME_USED, {name, mGetFactorLetter(j)}));
    }
    // One number per cell, its whole part from 2 to 10 (2.5 is 2); anything else, "2 3" among
    // it, gets the range message.
    std::vector<INT4> counts;
    for (INT4 i = 0; i < k; ++i) {
        const std::string& typed = levels[static_cast<std::size_t>(i)];
        char* end = nullptr;
        const double x = std::strtod(typed.c_str(), &end);
        if (typed.empty() || *end != '\0' || !(x >= 2 && x < 11))
            return failCell(kFPLevelCountColumn, i, factorialDesignText(MSG_FD_LEVELS_2_TO_10));
        counts.push_back(static_cast<INT4>(x));
    }
    const bool fresh = !m_design.designSpecified && !m_factorsCurrent;
    if (m_design.factors.size() != static_cast<std::size_t>(k))
        m_design.factors.resize(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i) {
        CmDesignFactor& f = m_design.factors[static_cast<std::size_t>(i)];
        const INT4 n = counts[static_cast<std::size_t>(i)];
        f.name = names[static_cast<std::size_t>(i)].substr(0, 31);
        if (fresh || f.levelCount == 0 || f.levelCount != n) {
            std::string values;
            for (INT4 v = 1; v <= n; ++v)
                values.append(values.empty() ? "" : " ").append(std::to_string(v));
            f.levelText = values;
            f.text = false;
        }
        f.levelCount = n;
        f.low = 1;
        f.high = n;
    }
    m_design.designSpecified = true;
    m_design.replicates = static_cast<UINT2>(std::max(host::listSelection(d, kFPReplicateList), 0) + 1);
    m_design.blocks = static_cast<UINT2>(host::isChecked(d, kFPBlockOnReplicates) ? 2 : 1);
    m_design.baseRuns = 0;
    m_design.centerPoints = 0;
    return true;
}

void CmGFDesignsDlg::mResetDefaults() {
    host::listSetSelection(hwnd, kFPReplicateList, 0);
    host::setCheck(hwnd, kFPBlockOnReplicates, false);
    enable(hwnd, kFPBlockOnReplicates, false);
    mFillRows(true);
}

// ---------------------------------------------------------------------------------------------
// Display Available Designs

CmAvailableDesignsDlg::CmAvailableDesignsDlg(bool general) : m_general(general) {
    templateName = general ? "FactorialGenDesignDisplay" : "FactorialDesignDisplay";
    caption = "Create Factorial Design - Display Available Designs";
    helpContext = general ? 1612 : 1611;
}

std::vector<std::string> CmAvailableDesignsDlg::mTableLines() {
    std::vector<std::string> out;
    std::string heading = "Runs";
    for (INT4 k = 2; k <= 15; ++k)
        heading += factorialDesignFormatted(" %4d", k);
    out.push_back(heading);
    for (INT4 r = 4; r <= 128; r *= 2) {
        std::string line = factorialDesignFormatted("%4d", r);
        for (INT4 k = 2; k <= 15; ++k) {
            const INT4 resolution = mGetResolution(k, r);
            line += " ";
            line += resolution == 999 ? factorialDesignText(STR_FD_FULL) : roman(resolution);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

uint32_t mResolutionColour(INT4 resolution) {
    // colours as the table stores them: blue, green and red from the high byte down
    constexpr uint32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00;
    if (resolution <= 0)
        return 0;
    if (resolution == 3)
        return kRed;
    if (resolution == 4)
        return kYellow;
    return resolution >= 5 ? kGreen : 0;
}

bool CmAvailableDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    if (m_general) {
        label(d, "General factorial designs can have from 2 to 9 factors.  Each factor must have at");
        label(d, "least 2 levels, but the number of levels can be different for each factor.  Thus,  ");
        label(d, "there is no catalog of available designs.");
    } else {
        label(d, "Available Factorial Designs (with Resolution) ");
        label(d, "Factors");
        // Runs down the first column, the numbers of factors 2 to 15 across, each cell the
        // resolution of that fraction ("Full" for the full design, empty where there is none).
        std::vector<CmDlgTableColumn> columns{{"Runs", 44, true, 10}};
        for (INT4 k = 2; k <= 15; ++k)
            columns.push_back({std::to_string(k), 38, true, 10});
        m_table.mCreate(d, kFPTable, columns, 6, 7);
        INT4 row = 0;
        for (INT4 r = 4; r <= 128; r *= 2, ++row) {
            m_table.mSetCell(0, row, std::to_string(r));
            m_table.mControl().mSetColCellBkColor(0, row, kTableButtonFaceColour);
            for (INT4 k = 2; k <= 15; ++k) {
                const INT4 resolution = mGetResolution(k, r);
                std::string shown = resolution == 999 ? factorialDesignText(STR_FD_FULL) : roman(resolution);
                shown.erase(0, shown.find_first_not_of(' '));
                m_table.mSetCell(k - 1, row, shown);
                if (const uint32_t colour = mResolutionColour(resolution); colour != 0)
                    m_table.mControl().mSetColCellBkColor(k - 1, row, colour);
            }
        }
        label(d, "Available Resolution III Plackett-Burman Designs");
        static const char* const rows[][2] = {{"2-7 ", "8,12,16,20,...,48"},
                                              {"8-11", "12,16,20,24,...,48"},
                                              {"12-15", "16,20,24,28,...,48"},
                                              {"16-19", "20,24,28,32,...,48"},
                                              {"20-23", "24,28,32,36,...,48"},
                                              {"24-27", "28,32,36,40,44,48"},
                                              {"28-31", "32,36,40,44,48"},
                                              {"32-35", "36,40,44,48"},
                                              {"36-39", "40,44,48"},
                                              {"40-43", "44,48"},
                                              {"44-47", "48"}};
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%-8s %s", "Factors", "Runs");
        host::setControlFixedPitch(label(d, buffer), true);
        for (const auto& row : rows) {
            std::snprintf(buffer, sizeof buffer, "%-8s %s", row[0], row[1]);
            host::setControlFixedPitch(label(d, buffer), true);
        }
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    return true;
}
