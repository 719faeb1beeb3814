#include "doe/dialogs/factorial_design_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/design_utilities.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/design_options_pages.h"
#include "doe/dialogs/factorial_design_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr INT4 kMaxRuns = 1000;

std::string text(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    char buffer[512] = {};
    const std::string raw = mGetString(static_cast<int>(id), buffer, sizeof buffer) ? buffer : "";
    return mFormatMessagePlaceholders(raw, std::vector<zul::FormatArg>(args));
}

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mMessageBox(text(id, args).c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

void label(host::WindowId d, const std::string& t) {
    host::addControl(d, host::ControlKind::Static, 0xFFFF, t);
}

void edit(host::WindowId d, const std::string& caption, uint32_t id) {
    label(d, caption);
    host::addControl(d, host::ControlKind::Edit, id, "");
}

void button(host::WindowId d, const std::string& caption, uint32_t id) {
    host::addControl(d, host::ControlKind::Button, id, caption);
}

// A whole number typed in a field, read without any message; `fallback` when it is not one.
INT4 quietNumber(host::WindowId d, uint32_t id, INT4 fallback) {
    const std::string typed = CmDlgEdit(d, id).mText();
    char* end = nullptr;
    const long n = std::strtol(typed.c_str(), &end, 10);
    return typed.empty() || *end != '\0' || n < 0 || n > 65535 ? fallback : static_cast<INT4>(n);
}

bool isPowerOfTwo(INT4 n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// The fewest runs of a 2-level design of k factors that the catalogue holds: the smallest power
// of two above k.
INT4 minimumTwoLevelRuns(INT4 k) {
    INT4 runs = 4;
    while (runs <= k)
        runs *= 2;
    return runs;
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
    return d;
}

bool CmFactorialDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Type of design");
    host::addControl(d, host::ControlKind::RadioButton, kFDTwoLevel,
                     "2-&level factorial (default generators)  (2 to 15 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDSpecifyGenerators,
                     "2-level factorial (&specify generators)  (2 to 15 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDPlackettBurman,
                     "Plackett-&Burman design  (2 to 47 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDGeneralFull,
                     "&General full factorial design  (2 to 9 factors)");
    edit(d, "&Number of factors:", kFDFactorCount);
    button(d, "Displa&y Available Designs...", kFDDisplayDesigns);
    button(d, "&Designs...", kFDDesigns);
    edit(d, "Number of r&uns (2-level and Plackett-Burman):", kFDRuns);
    edit(d, "Number of levels of each factor (general full factorial):", kFDLevels);
    edit(d, "Number of &center points per block:", kFDCenterPoints);
    edit(d, "Number of re&plicates:", kFDReplicates);
    edit(d, "Number of bloc&ks:", kFDBlocks);
    edit(d, "Factor n&ames (optional):", kFDNames);
    button(d, "&Factors...", kFDFactors);
    label(d, "Options");
    host::addControl(d, host::ControlKind::CheckBox, kFDRandomize, "&Randomize runs");
    edit(d, "Base for random data generator (optional):", kFDSeed);
    host::addControl(d, host::ControlKind::CheckBox, kFDStore, "&Store design in worksheet");
    button(d, "O&ptions...", kFDOptions);
    button(d, "&Results...", kFDResults);
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    mFill(m_design);
    return true;
}

void CmFactorialDesignDlg::mFill(const CmDesignBlock& design) {
    const host::WindowId d = hwnd;
    const uint32_t type = design.type == DESIGN_PLACKETT_BURMAN ? kFDPlackettBurman
                          : design.type == DESIGN_GENERAL_FULL  ? kFDGeneralFull
                          : design.type == DESIGN_FF_FRACTIONAL ? kFDSpecifyGenerators
                                                                : kFDTwoLevel;
    for (uint32_t id : {kFDTwoLevel, kFDSpecifyGenerators, kFDPlackettBurman, kFDGeneralFull})
        host::setCheck(d, id, id == type);
    // Results are a two-level design's only.
    host::enableWindow(host::childById(d, kFDResults), type == kFDTwoLevel || type == kFDSpecifyGenerators);
    // The count of the base design: factors added by generators are not counted.
    const INT4 k = design.factorCount > 0 ? design.factorCount : 2;
    CmDlgEdit(d, kFDFactorCount).mSetText(std::to_string(k));
    CmDlgEdit(d, kFDRuns).mSetText(design.type == DESIGN_GENERAL_FULL ? "" : std::to_string(design.baseRuns));
    std::string levels, names;
    const std::size_t base = std::min(design.factors.size(), static_cast<std::size_t>(k));
    for (std::size_t i = 0; i < base; ++i) {
        const CmDesignFactor& f = design.factors[i];
        if (design.type == DESIGN_GENERAL_FULL)
            levels.append(levels.empty() ? "" : " ").append(std::to_string(f.levelCount));
        names.append(names.empty() ? "" : " ").append(f.name);
    }
    // Names that are only the factors' letters are the defaults: the field stays empty.
    bool letters = true;
    for (std::size_t i = 0; i < base; ++i)
        letters = letters && design.factors[i].name == mGetFactorLetter(static_cast<INT4>(i));
    CmDlgEdit(d, kFDLevels).mSetText(levels);
    CmDlgEdit(d, kFDNames).mSetText(letters ? std::string() : names);
    CmDlgEdit(d, kFDCenterPoints).mSetText(std::to_string(design.centerPoints));
    CmDlgEdit(d, kFDReplicates).mSetText(std::to_string(design.replicates > 0 ? design.replicates : 1));
    CmDlgEdit(d, kFDBlocks).mSetText(std::to_string(design.blocks > 0 ? design.blocks : 1));
    host::setCheck(d, kFDRandomize, design.randomize);
    CmDlgEdit(d, kFDSeed).mSetText(design.seedGiven ? std::to_string(design.randomSeed) : "");
    host::setCheck(d, kFDStore, design.storeDesign);
}

void CmFactorialDesignDlg::mResetDefaults() {
    // What the pages set (generators, fold, fraction, printed results, factor levels) goes too.
    m_design = mDefaultDesign();
    m_factorsCurrent = true;
    mFill(m_design);
}

INT4 CmFactorialDesignDlg::mChosenType() const {
    return host::isChecked(hwnd, kFDPlackettBurman)      ? DESIGN_PLACKETT_BURMAN
           : host::isChecked(hwnd, kFDGeneralFull)       ? DESIGN_GENERAL_FULL
           : host::isChecked(hwnd, kFDSpecifyGenerators) ? DESIGN_FF_FRACTIONAL
                                                         : DESIGN_FF_FULL;
}

void CmFactorialDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code != host::BN_CLICKED)
        return;
    if (id == kFDTwoLevel || id == kFDSpecifyGenerators || id == kFDPlackettBurman || id == kFDGeneralFull) {
        const INT4 type = mChosenType();
        host::enableWindow(host::childById(hwnd, kFDResults),
                           type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL);
    } else if (id == kFDDisplayDesigns || id == kFDDesigns || id == kFDFactors || id == kFDOptions ||
               id == kFDResults) {
        mRunPage(id);
    }
}

bool CmFactorialDesignDlg::mPrepareForPages() {
    const host::WindowId w = hwnd;
    const INT4 type = mChosenType();
    CmDlgEdit count(w, kFDFactorCount);
    count.rangeKind = 3;
    count.low = 2;
    count.high = type == DESIGN_PLACKETT_BURMAN ? 47 : type == DESIGN_GENERAL_FULL ? 9 : 15;
    INT4 k = 0;
    if (!count.mGetInteger(k))
        return false;
    CmDesignBlock& d = m_design;
    if (type == d.type && k == d.factorCount) {
        // The same design: what was typed since the last page shows on the page.
        if (type != DESIGN_GENERAL_FULL)
            d.baseRuns = static_cast<UINT2>(quietNumber(w, kFDRuns, d.baseRuns));
        d.centerPoints =
            static_cast<UINT4>(quietNumber(w, kFDCenterPoints, static_cast<INT4>(d.centerPoints)));
        d.replicates = static_cast<UINT2>(std::max(quietNumber(w, kFDReplicates, d.replicates), 1));
        return true;
    }
    // Another type or number of factors: the design starts again; factors kept keep their names
    // and levels unless the levels change kind (two levels or a general full factorial's).
    const bool sameKind = (type == DESIGN_GENERAL_FULL) == (d.type == DESIGN_GENERAL_FULL);
    m_factorsCurrent = sameKind;
    const INT4 old = sameKind ? std::min<INT4>(d.factorCount, static_cast<INT4>(d.factors.size())) : 0;
    d.factors.resize(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i) {
        CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        if (i < old) {
            f.generator.clear();
            continue;
        }
        f = CmDesignFactor{};
        f.name = mGetFactorLetter(i);
        f.low = type == DESIGN_GENERAL_FULL ? 0 : -1;
        f.high = type == DESIGN_GENERAL_FULL ? 0 : 1;
    }
    d.type = type;
    d.factorCount = static_cast<UINT2>(k);
    d.addedFactorCount = 0;
    d.blockGenerators.clear();
    d.baseRuns = static_cast<UINT2>(
        type == DESIGN_GENERAL_FULL ? 0 : mGetMinimumRuns(k, type == DESIGN_PLACKETT_BURMAN));
    d.centerPoints = 0;
    d.replicates = 1;
    d.blocks = 1;
    d.foldOver = 0;
    d.foldFactor = 0;
    d.fraction = 0;
    d.designSpecified = false;
    if (d.aliasChosen && d.aliasOrder > mLargestAliasOrder(k))
        d.aliasOrder = static_cast<UINT2>(mLargestAliasOrder(k));
    return true;
}

void CmFactorialDesignDlg::mRunPage(uint32_t which) {
    const host::WindowId w = hwnd;
    if (which == kFDDisplayDesigns) {
        CmAvailableDesignsDlg page(host::isChecked(w, kFDGeneralFull));
        page.mDoModal(w);
        return;
    }
    const CmDesignBlock copy = m_design;
    if (which == kFDDesigns) {
        if (!mPrepareForPages())
            return;
    } else {
        // The other pages work on the design the fields hold now.
        CmDesignBlock current = m_design;
        if (!mReadFields(current))
            return;
        m_design = current;
        m_design.designSpecified = true;
    }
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
    if (!accepted) {
        // A cancelled page leaves the design as it was before the button.
        m_design = copy;
        return;
    }
    m_factorsCurrent = true;
    mFill(m_design);
}

bool CmFactorialDesignDlg::mOnOK() {
    CmDesignBlock d = m_design;
    if (!mReadFields(d))
        return false;
    m_design = d;
    return true;
}

bool CmFactorialDesignDlg::mReadFields(CmDesignBlock& d) {
    const host::WindowId w = hwnd;
    const INT4 type = mChosenType();
    const bool twoLevel = type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL;
    CmDlgEdit count(w, kFDFactorCount);
    count.rangeKind = 3;
    count.low = 2;
    count.high = type == DESIGN_PLACKETT_BURMAN ? 47 : type == DESIGN_GENERAL_FULL ? 9 : 15;
    INT4 k = 0;
    if (!count.mGetInteger(k))
        return false;
    INT4 runs = 0;
    std::vector<INT4> levels;
    if (type == DESIGN_GENERAL_FULL) {
        for (const std::string& word : words(CmDlgEdit(w, kFDLevels).mText())) {
            char* end = nullptr;
            const long n = std::strtol(word.c_str(), &end, 10);
            if (*end != '\0' || n < 2 || n > 100)
                return fail(MSG_DOE_LEVELS_PER_FACTOR);
            levels.push_back(static_cast<INT4>(n));
        }
        if (static_cast<INT4>(levels.size()) != k)
            return fail(MSG_DOE_LEVELS_PER_FACTOR);
        runs = 1;
        for (INT4 n : levels)
            runs = runs > kMaxRuns ? runs : runs * n;
    } else {
        const std::string typed = CmDlgEdit(w, kFDRuns).mText();
        if (typed.empty())
            return fail(MSG_DOE_SPECIFY_DESIGN);
        CmDlgEdit field(w, kFDRuns);
        if (!field.mGetInteger(runs))
            return false;
        if (twoLevel) {
            const INT4 low = minimumTwoLevelRuns(k), high = k >= 7 ? 128 : (1 << k);
            if (!isPowerOfTwo(runs) || runs < low || runs > high)
                return fail(MSG_DOE_RUNS_POWER_OF_TWO, {k, low, high});
        } else {
            INT4 low = 4;
            while (low <= k)
                low += 4;
            if (runs % 4 != 0 || runs < low || runs > 48)
                return fail(MSG_DOE_PB_RUNS, {low});
        }
    }
    CmDlgEdit cp(w, kFDCenterPoints), reps(w, kFDReplicates), blocks(w, kFDBlocks), seed(w, kFDSeed);
    cp.rangeKind = 3;
    cp.low = 0;
    cp.high = 100;
    reps.rangeKind = 3;
    reps.low = 1;
    reps.high = 50;
    blocks.rangeKind = 1;
    blocks.low = 1;
    seed.emptyAllowed = true;
    INT4 centre = 0, replicates = 1, blockCount = 1, base = 0;
    if (!cp.mGetInteger(centre) || !reps.mGetInteger(replicates) || !blocks.mGetInteger(blockCount))
        return false;
    if (type == DESIGN_GENERAL_FULL)
        centre = 0;
    if (blockCount > 1 && (runs * replicates) % blockCount != 0)
        return fail(MSG_DOE_BLOCKS_DIVIDE);
    const bool seedGiven = !seed.mText().empty();
    if (seedGiven && !seed.mGetInteger(base))
        return false;
    const INT4 total = runs * replicates + centre * blockCount;
    if (type != DESIGN_GENERAL_FULL && total > kMaxRuns)
        return fail(MSG_DOE_TOO_MANY_RUNS, {total, kMaxRuns});
    const std::vector<std::string> names = words(CmDlgEdit(w, kFDNames).mText());
    if (!names.empty() && static_cast<INT4>(names.size()) != k)
        return fail(MSG_DOE_NAME_PER_FACTOR);

    // The record's factors are kept (with the levels the Factors page gave them) while the type
    // and the number of factors stay; so are the generators while the runs stay too.
    const bool sameDesign = d.type == type && d.factorCount == k;
    const bool sameRuns = sameDesign && (type == DESIGN_GENERAL_FULL || d.baseRuns == runs);
    const std::vector<CmDesignFactor> kept = sameDesign ? d.factors : std::vector<CmDesignFactor>{};
    const INT4 added = sameRuns && type == DESIGN_FF_FRACTIONAL ? d.addedFactorCount : 0;
    if (!sameRuns || type != DESIGN_FF_FRACTIONAL)
        d.blockGenerators.clear();
    if (!sameDesign)
        d.levelsGiven = false;
    d.type = type;
    d.factorCount = static_cast<UINT2>(k);
    d.addedFactorCount = static_cast<UINT2>(added);
    d.baseRuns = static_cast<UINT2>(type == DESIGN_GENERAL_FULL ? 0 : runs);
    d.centerPoints = static_cast<UINT4>(centre);
    d.replicates = static_cast<UINT2>(replicates);
    d.blocks = static_cast<UINT2>(blockCount);
    d.randomize = host::isChecked(w, kFDRandomize);
    d.seedGiven = seedGiven;
    d.randomSeed = base;
    d.storeDesign = host::isChecked(w, kFDStore);
    d.factors.assign(static_cast<std::size_t>(k + added), CmDesignFactor{});
    for (INT4 i = 0; i < k + added; ++i) {
        CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        const bool have = static_cast<std::size_t>(i) < kept.size();
        if (i >= k) {
            f = kept[static_cast<std::size_t>(i)];
            continue;
        }
        if (type == DESIGN_GENERAL_FULL) {
            const INT4 n = levels[static_cast<std::size_t>(i)];
            if (have && kept[static_cast<std::size_t>(i)].levelCount == n)
                f = kept[static_cast<std::size_t>(i)];
            f.levelCount = n;
            f.low = 1;
            f.high = n;
        } else if (have) {
            f = kept[static_cast<std::size_t>(i)];
            f.generator.clear();
        } else {
            f.low = -1;
            f.high = 1;
        }
        f.name = names.empty() ? mGetFactorLetter(i) : names[static_cast<std::size_t>(i)];
    }
    if (type != DESIGN_GENERAL_FULL && mGetDesignRunCount(d) > kMaxRuns)
        return fail(MSG_DOE_TOO_MANY_RUNS, {mGetDesignRunCount(d), kMaxRuns});
    return true;
}
