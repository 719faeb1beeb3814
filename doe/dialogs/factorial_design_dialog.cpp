#include "doe/dialogs/factorial_design_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/design_utilities.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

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
    host::addControl(d, host::ControlKind::RadioButton, kFDPlackettBurman,
                     "Plackett-&Burman design  (2 to 47 factors)");
    host::addControl(d, host::ControlKind::RadioButton, kFDGeneralFull,
                     "&General full factorial design  (2 to 9 factors)");
    edit(d, "&Number of factors:", kFDFactorCount);
    label(d, "Designs");
    edit(d, "Number of r&uns (2-level and Plackett-Burman):", kFDRuns);
    edit(d, "Number of levels of each factor (general full factorial):", kFDLevels);
    edit(d, "Number of &center points per block:", kFDCenterPoints);
    edit(d, "Number of re&plicates:", kFDReplicates);
    edit(d, "Number of bloc&ks:", kFDBlocks);
    label(d, "Factors");
    edit(d, "Factor n&ames (optional):", kFDNames);
    label(d, "Options");
    host::addControl(d, host::ControlKind::CheckBox, kFDRandomize, "&Randomize runs");
    edit(d, "Base for random data generator (optional):", kFDSeed);
    host::addControl(d, host::ControlKind::CheckBox, kFDStore, "&Store design in worksheet");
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
                                                                : kFDTwoLevel;
    for (uint32_t id : {kFDTwoLevel, kFDPlackettBurman, kFDGeneralFull})
        host::setCheck(d, id, id == type);
    const INT4 k = design.mFactorTotal() > 0 ? design.mFactorTotal() : 2;
    CmDlgEdit(d, kFDFactorCount).mSetText(std::to_string(k));
    CmDlgEdit(d, kFDRuns).mSetText(design.type == DESIGN_GENERAL_FULL ? "" : std::to_string(design.baseRuns));
    std::string levels, names;
    for (const CmDesignFactor& f : design.factors) {
        if (design.type == DESIGN_GENERAL_FULL)
            levels.append(levels.empty() ? "" : " ").append(std::to_string(f.levelCount));
        names.append(names.empty() ? "" : " ").append(f.name);
    }
    // Names that are only the factors' letters are the defaults: the field stays empty.
    bool letters = true;
    for (std::size_t i = 0; i < design.factors.size(); ++i)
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
    mFill(mDefaultDesign());
}

void CmFactorialDesignDlg::mOnCommand(host::WPARAM, host::LPARAM) {}

bool CmFactorialDesignDlg::mOnOK() {
    CmDesignBlock d = m_design;
    if (!mReadFields(d))
        return false;
    m_design = d;
    return true;
}

bool CmFactorialDesignDlg::mReadFields(CmDesignBlock& d) {
    const host::WindowId w = hwnd;
    const INT4 type = host::isChecked(w, kFDPlackettBurman) ? DESIGN_PLACKETT_BURMAN
                      : host::isChecked(w, kFDGeneralFull)  ? DESIGN_GENERAL_FULL
                                                            : DESIGN_FF_FULL;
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
        if (type == DESIGN_FF_FULL) {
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

    d.type = type;
    d.factorCount = static_cast<UINT2>(k);
    d.addedFactorCount = 0;
    d.baseRuns = static_cast<UINT2>(type == DESIGN_GENERAL_FULL ? 0 : runs);
    d.centerPoints = static_cast<UINT4>(centre);
    d.replicates = static_cast<UINT2>(replicates);
    d.blocks = static_cast<UINT2>(blockCount);
    d.blockGenerators.clear();
    d.randomize = host::isChecked(w, kFDRandomize);
    d.seedGiven = seedGiven;
    d.randomSeed = base;
    d.storeDesign = host::isChecked(w, kFDStore);
    d.levelsGiven = false;
    d.factors.assign(static_cast<std::size_t>(k), CmDesignFactor{});
    for (INT4 i = 0; i < k; ++i) {
        CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        f.name = names.empty() ? mGetFactorLetter(i) : names[static_cast<std::size_t>(i)];
        if (type == DESIGN_GENERAL_FULL) {
            f.levelCount = levels[static_cast<std::size_t>(i)];
            f.low = 1;
            f.high = f.levelCount;
        } else {
            f.low = -1;
            f.high = 1;
        }
    }
    return true;
}
