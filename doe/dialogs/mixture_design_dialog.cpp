#include "doe/dialogs/mixture_design_dialog.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_dialog_checks.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/var_name_syntax.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

namespace {

constexpr uint32_t kMixtureDesignSelectionChanged = 1;
constexpr INT4 kMaxComponents[] = {10, 20, 10}; // centroid, lattice, extreme vertices
constexpr std::size_t kReplicateEntries = 22;
constexpr INT4 kProcessRows = 7;

void setFocusTo(host::WindowId dialog, uint32_t focus) {
    if (focus != 0 && dialog != 0)
        host::setFocus(host::childById(dialog, focus));
}

// A check that queued its message: the message is shown now and the focus goes to `focus`.
bool failQueued(host::WindowId dialog, uint32_t focus) {
    std::string shown;
    for (const KsxMessageRecord& record : g_MessageCollector.queue)
        shown += (shown.empty() ? "" : "\n") + record.text.str();
    mClearMessages();
    if (!shown.empty())
        mMessageBox(shown.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    setFocusTo(dialog, focus);
    return false;
}

// A field whose check failed gets the focus with its text selected.
bool failField(host::WindowId dialog, uint32_t field, UINT4 id,
               std::initializer_list<zul::FormatArg> args = {}) {
    mDialogFieldFail(dialog, field, id, args);
    host::editSetSelection(dialog, field, 0, -1);
    return false;
}

using dlg::label;

using dlg::enable;

void mixtureDesignOkCancelReset(host::WindowId d, bool reset = true) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    if (reset)
        host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

void mixtureDesignClearList(host::WindowId d, uint32_t id) {
    while (host::listCount(d, id) > 0)
        host::listDeleteString(d, id, 0);
}

// A value printed in the common format of that one value, without leading blanks.
std::string oneValue(double value) {
    std::string format;
    mGetCommonFormatString(&value, 1, format);
    char out[64];
    std::snprintf(out, sizeof out, format.c_str(), value);
    return mTrimmed(out, " \t");
}

std::string numbered(const char* format, INT4 n) {
    char out[32];
    std::snprintf(out, sizeof out, format, n);
    return out;
}

// A whole typed number; false when the text is anything else.
bool wholeNumber(const std::string& typed, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(typed.c_str(), &end, 10);
    return !typed.empty() && *end == '\0' && errno != ERANGE;
}

bool mixtureDesignIsNumber(const std::string& typed, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(typed.c_str(), &end);
    return !typed.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// The tables of the pages: each page makes its table control when it opens (makeTable); the
// helpers below find it by the page's window and the table's id. A table goes when another is
// made for the same window and id or once its page's window is gone.
struct PageTable {
    host::WindowId dialog = 0;
    uint32_t id = 0;
    std::unique_ptr<CmDlgTable> table;
};

std::vector<PageTable>& pageTables() {
    // Never destroyed: the table control class may be gone before the program's end.
    static auto* tables = new std::vector<PageTable>;
    return *tables;
}

CmDlgTable* tableOf(host::WindowId d, uint32_t table) {
    for (PageTable& t : pageTables())
        if (t.dialog == d && t.id == table)
            return t.table.get();
    return nullptr;
}

CmDlgTable& makeTable(host::WindowId d, uint32_t table, const std::vector<CmDlgTableColumn>& columns,
                      INT4 rows, INT4 maxShownRows = 8) {
    std::vector<PageTable>& tables = pageTables();
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [d, table](const PageTable& t) {
                                    return !host::isWindow(t.dialog) || (t.dialog == d && t.id == table);
                                }),
                 tables.end());
    tables.push_back({d, table, std::make_unique<CmDlgTable>()});
    tables.back().table->mCreate(d, table, columns, rows, maxShownRows);
    return *tables.back().table;
}

// A column's cells from row 0, trimmed.
std::vector<std::string> columnCells(host::WindowId d, uint32_t table, INT4 column) {
    CmDlgTable* t = tableOf(d, table);
    return t != nullptr ? t->mColumn(column) : std::vector<std::string>();
}

void setColumnCells(host::WindowId d, uint32_t table, INT4 column, const std::vector<std::string>& cells) {
    if (CmDlgTable* t = tableOf(d, table))
        t->mSetColumn(column, cells);
}

std::string cellText(host::WindowId d, uint32_t table, INT4 row, INT4 column) {
    CmDlgTable* t = tableOf(d, table);
    return t != nullptr ? t->mCell(column, row) : std::string();
}

void setCell(host::WindowId d, uint32_t table, INT4 row, INT4 column, const std::string& t) {
    if (CmDlgTable* shown = tableOf(d, table))
        shown->mSetCell(column, row, t);
}

void focusCell(host::WindowId d, uint32_t table, INT4 row, INT4 column) {
    if (CmDlgTable* t = tableOf(d, table))
        t->mFocusCell(column, row);
}

// Only the rows marked may be edited (none when `rows` is all false).
void setEditableRows(host::WindowId d, uint32_t table, const std::vector<bool>& rows) {
    if (CmDlgTable* t = tableOf(d, table)) {
        t->mControl().mSetEditableRows(&rows);
        t->mControl().mInvalidate();
    }
}

std::vector<std::string> componentLetters(INT4 n) {
    std::vector<std::string> letters;
    for (INT4 r = 0; r < n; ++r)
        letters.push_back(mGetFactorLetter(r, true));
    return letters;
}

void resetComponents(CmDesignBlock& d, INT4 n) {
    d.factors.assign(static_cast<std::size_t>(std::max<INT4>(n, 0)), CmDesignFactor{});
    for (INT4 i = 0; i < n; ++i) {
        CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        f.name = mGetFactorLetter(i, true);
        f.low = 0.0;
        f.high = 1.0;
    }
}

void resetReplicateCounts(CmDesignBlock& d) {
    d.pointTypes.assign(kReplicateEntries, 0);
    d.replicateCounts.assign(kReplicateEntries, 1);
}

INT4 maxComponents(INT4 type) {
    return type == DESIGN_SIMPLEX_LATTICE    ? kMaxComponents[1]
           : type == DESIGN_EXTREME_VERTICES ? kMaxComponents[2]
                                             : kMaxComponents[0];
}

// The replicate entry that table row `row` of the design page stands for.
std::size_t replicateEntry(INT4 type, INT4 n, INT4 blendRows, INT4 row) {
    if (row < blendRows)
        return static_cast<std::size_t>(row);
    const INT4 centre = type == DESIGN_SIMPLEX_LATTICE ? n : n - 1;
    return static_cast<std::size_t>(row == blendRows ? centre : centre + 1);
}

const char* const kBlendNames[] = {"vertex",          "double blend",   "triple blend",   "four blend",
                                   "five blend",      "six blend",      "seven blend",    "eight blend",
                                   "nine blend",      "ten blend",      "eleven blend",   "twelve blend",
                                   "thirteen blend",  "fourteen blend", "fifteen blend",  "sixteen blend",
                                   "seventeen blend", "eighteen blend", "nineteen blend", "twenty blend"};

INT4 binomial(INT4 n, INT4 k) {
    double r = 1;
    for (INT4 i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return static_cast<INT4>(std::lround(r));
}

} // namespace

CmDesignBlock mDefaultMixtureDesign(bool augment) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 3;
    d.addedFactorCount = 0;
    d.baseRuns = 0;
    d.blocks = 1;
    d.replicates = 1;
    d.randomize = true;
    d.seedGiven = false;
    d.randomSeed = 0;
    d.storeDesign = true;
    d.storeParameters = false;
    d.degree = 1;
    d.mixtureTotals = {1.0};
    d.constraints.clear();
    d.processVariables.clear();
    d.processDesign = 0;
    d.processFraction = 0;
    d.amountName.clear();
    d.replicatesByType = false;
    d.designSpecified = false;
    d.inscribed = augment;
    d.mixtureCenter = augment;
    d.printout = 0;
    d.displayUnits = 2;
    resetReplicateCounts(d);
    resetComponents(d, 3);
    return d;
}

INT4 mLargestLatticeDegree(INT4 n) {
    if (n <= 5)
        return 10;
    if (n == 6)
        return 7;
    if (n == 7)
        return 6;
    if (n == 8)
        return 5;
    if (n <= 11)
        return 4;
    if (n <= 17)
        return 3;
    return 2;
}

std::vector<std::string> mMixtureDesignLines() {
    // A table in characters of one width: a row per design, a column per number of components
    // (2 to 20), the runs where the design exists.
    constexpr INT4 kFirst = 2, kLast = 20;
    constexpr std::size_t kLabelWidth = 12;
    const auto cell = [](INT4 n) {
        char text[16];
        std::snprintf(text, sizeof text, "%5d", static_cast<int>(n));
        return std::string(text);
    };
    const auto row = [](std::string label) {
        label.resize(kLabelWidth, ' ');
        return label;
    };
    std::vector<std::string> lines = {"Available Simplex Designs (with Number of Runs)",
                                      row("") + "  Number of Components"};
    std::string heading = row("Design");
    for (INT4 q = kFirst; q <= kLast; ++q)
        heading += cell(q);
    lines.push_back(heading);
    std::string centroid = row("Centroid");
    for (INT4 q = kFirst; q <= 10; ++q)
        centroid += cell((1 << q) - 1);
    lines.push_back(centroid);
    static const INT4 kLastCount[] = {20, 20, 17, 11, 8, 7, 6, 5, 5, 5};
    for (INT4 deg = 1; deg <= 10; ++deg) {
        std::string line = row("Lattice " + std::to_string(deg));
        for (INT4 q = kFirst; q <= kLastCount[deg - 1]; ++q)
            line += cell(deg == 1 ? q : binomial(q + deg - 1, deg));
        lines.push_back(line);
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Create Mixture Design

CmMixDesignDlg::CmMixDesignDlg(CmDesignBlock& design, bool allowChanges)
    : m_design(design), m_allowChanges(allowChanges) {
    templateName = "MixDesign";
    caption = "Create Mixture Design";
    helpContext = 1510;
}

void CmMixDesignDlg::mFillCounts(INT4 type, INT4 keep) {
    const host::WindowId d = hwnd;
    mixtureDesignClearList(d, kMixComponentCount);
    const INT4 most = maxComponents(type);
    for (INT4 k = 2; k <= most; ++k)
        host::listAddString(d, kMixComponentCount, numbered("%3d", k));
    host::listSetSelection(d, kMixComponentCount, keep >= 2 && keep <= most ? keep - 2 : 1);
}

void CmMixDesignDlg::mEnablePages(bool on) {
    for (uint32_t id : {kMixOptions, kMixResults, kMixComponents, kMixProcessVars})
        enable(hwnd, id, on);
}

void CmMixDesignDlg::mChosen(INT4& type, INT4& n) const {
    type = host::isChecked(hwnd, kMixCentroid)  ? DESIGN_SIMPLEX_CENTROID
           : host::isChecked(hwnd, kMixLattice) ? DESIGN_SIMPLEX_LATTICE
                                                : DESIGN_EXTREME_VERTICES;
    n = std::max(host::listSelection(hwnd, kMixComponentCount), 0) + 2;
}

bool CmMixDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Type of Design");
    host::addControl(d, host::ControlKind::RadioButton, kMixCentroid, "Simplex &centroid");
    host::addControl(d, host::ControlKind::RadioButton, kMixLattice, "Simplex &lattice");
    host::addControl(d, host::ControlKind::RadioButton, kMixVertices, "E&xtreme vertices");
    label(d, "(centroid and extreme vertices: 2 to 10 components; lattice: 2 to 20 components)");
    label(d, "&Number of components:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMixComponentCount, ""), true);
    host::addControl(d, host::ControlKind::Button, kMixDisplay, "Displa&y Available Designs...");
    host::addControl(d, host::ControlKind::Button, kMixDesigns, "&Designs...");
    host::addControl(d, host::ControlKind::Button, kMixComponents, "Co&mponents...");
    host::addControl(d, host::ControlKind::Button, kMixProcessVars, "Process &Vars...");
    host::addControl(d, host::ControlKind::Button, kMixOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, kMixResults, "&Results...");
    mixtureDesignOkCancelReset(d);

    const INT4 type = m_design.type;
    m_shownType = type;
    host::setCheck(d, kMixLattice, type == DESIGN_SIMPLEX_LATTICE);
    host::setCheck(d, kMixVertices, type == DESIGN_EXTREME_VERTICES);
    host::setCheck(d, kMixCentroid, type != DESIGN_SIMPLEX_LATTICE && type != DESIGN_EXTREME_VERTICES);
    enable(d, kMixDisplay, type != DESIGN_EXTREME_VERTICES);
    mFillCounts(type, m_design.factorCount < 2 ? 3 : m_design.factorCount);
    mEnablePages(m_design.designSpecified);
    if (m_design.designSpecified) {
        m_componentsCurrent = true;
    } else {
        resetComponents(m_design, std::max<INT4>(m_design.factorCount, 2));
        for (std::size_t k = 0; k < m_design.processVariables.size(); ++k) {
            CmDesignFactor& p = m_design.processVariables[k];
            p = CmDesignFactor{};
            p.name = "X" + std::to_string(k + 1);
            p.low = -1.0;
            p.high = 1.0;
        }
        m_design.replicateCounts.assign(kReplicateEntries, 1);
    }
    if (!m_allowChanges)
        for (uint32_t id : {kMixComponentCount, kMixCentroid, kMixLattice, kMixVertices})
            enable(d, id, false);
    return true;
}

void CmMixDesignDlg::mRunDesigns() {
    const CmDesignBlock copy = m_design;
    const bool wasCurrent = m_componentsCurrent;
    INT4 type = 0, n = 0;
    mChosen(type, n);
    m_design.runs = 0;
    if (m_design.designSpecified) {
        m_design.runOrder = true;
        m_design.displayUnits = 2;
        if (type != m_design.type || n != m_design.factorCount) {
            m_design.designSpecified = false;
            m_design.mixtureTotals = {1.0};
            m_design.degree = 1;
            m_design.mixtureCenter = type != DESIGN_SIMPLEX_CENTROID;
            m_design.inscribed = true;
            m_design.replicates = 1;
            m_design.constraints.clear();
            m_design.processVariables.clear();
            m_design.replicatesByType = false;
            m_design.amountName.clear();
            m_componentsCurrent = true;
            m_design.type = type;
            resetComponents(m_design, n);
            resetReplicateCounts(m_design);
            m_design.factorCount = static_cast<UINT2>(n);
        }
    } else {
        m_componentsCurrent = false;
        m_design = mDefaultMixtureDesign(true);
        m_design.mixtureCenter = type != DESIGN_SIMPLEX_CENTROID;
        m_design.type = type;
        resetComponents(m_design, n);
        m_design.factorCount = static_cast<UINT2>(n);
        mEnablePages(false);
    }
    CmMixDesignDesignsDlg page(m_design);
    page.mDoModal(hwnd);
    mEnablePages(m_design.designSpecified);
    if (!m_design.designSpecified) {
        m_design = copy;
        m_componentsCurrent = wasCurrent;
    }
}

void CmMixDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (skipValidation || closing || d == 0)
        return;
    if ((id == kMixCentroid || id == kMixLattice || id == kMixVertices) && code == host::BN_CLICKED) {
        INT4 type = 0, n = 0;
        mChosen(type, n);
        mFillCounts(type, n <= maxComponents(type) ? n : 3);
        if (type != m_shownType) {
            m_shownType = type;
            mEnablePages(false);
            resetComponents(m_design, m_design.factorCount);
        }
        enable(d, kMixDisplay, type != DESIGN_EXTREME_VERTICES);
        commandResult = true;
    } else if (id == kMixComponentCount && code == kMixtureDesignSelectionChanged) {
        INT4 type = 0, n = 0;
        mChosen(type, n);
        if (n != m_design.factorCount)
            mEnablePages(false);
        commandResult = true;
    } else if (code != host::BN_CLICKED) {
        return;
    } else if (id == kMixDesigns) {
        mRunDesigns();
        commandResult = true;
    } else if (id == kMixComponents) {
        CmMixDesignComponentsDlg page(m_design);
        page.mDoModal(d);
        m_componentsCurrent = true;
        commandResult = true;
    } else if (id == kMixProcessVars) {
        CmMixDesignProcessVarsDlg page(m_design);
        page.mDoModal(d);
        commandResult = true;
    } else if (id == kMixOptions) {
        CmMixDesignOptionsDlg page(m_design);
        page.mDoModal(d);
        commandResult = true;
    } else if (id == kMixResults) {
        CmMixDesignResultsDlg page(m_design);
        page.mDoModal(d);
        commandResult = true;
    } else if (id == kMixDisplay) {
        CmMixDesignDisplayDlg page;
        page.mDoModal(d);
        commandResult = true;
    }
}

bool CmMixDesignDlg::mOnOK() {
    const host::WindowId w = hwnd;
    INT4 type = 0, n = 0;
    mChosen(type, n);
    if (!m_design.designSpecified || type != m_design.type || n != m_design.factorCount)
        return mDialogFieldFail(w, kMixDesigns, MSG_DOE_SPECIFY_DESIGN);
    if (!m_componentsCurrent)
        resetComponents(m_design, n);
    if (m_design.mixtureTotals.size() >= 2 && !m_design.processVariables.empty())
        return mDialogFieldFail(w, 0, MSG_MIX_TOTALS_AND_PROCESS);
    m_design.designSpecified = true;
    double lows = 0;
    for (INT4 i = 0; i < n && static_cast<std::size_t>(i) < m_design.factors.size(); ++i)
        lows += m_design.factors[static_cast<std::size_t>(i)].low;
    const double total = m_design.mixtureTotals.empty() ? 1.0 : m_design.mixtureTotals.front();
    if (lows > total)
        return mDialogFieldFail(w, 0, MSG_MIX_LOWS_EXCEED_TOTAL, {oneValue(lows), oneValue(total)});
    // The run count is set by the design command when it runs.
    m_design.runs = 0;
    return true;
}

void CmMixDesignDlg::mResetDefaults() {
    if (!m_allowChanges)
        return;
    const host::WindowId d = hwnd;
    host::setCheck(d, kMixCentroid, true);
    host::setCheck(d, kMixLattice, false);
    host::setCheck(d, kMixVertices, false);
    setFocusTo(d, kMixCentroid);
    mFillCounts(DESIGN_SIMPLEX_CENTROID, 3);
    m_design = mDefaultMixtureDesign(false);
    m_design.replicates = 1;
    m_shownType = DESIGN_SIMPLEX_CENTROID;
    m_componentsCurrent = false;
    mEnablePages(false);
    enable(d, kMixDisplay, true);
}

// ---------------------------------------------------------------------------------------------
// The design page

CmMixDesignDesignsDlg::CmMixDesignDesignsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "MixDesignSCSLEVDesign";
    switch (design.type) {
    case DESIGN_SIMPLEX_LATTICE:
        caption = "Create Mixture Design - Simplex Lattice Design";
        helpContext = 1513;
        break;
    case DESIGN_EXTREME_VERTICES:
        caption = "Create Mixture Design - Extreme Vertices Design";
        helpContext = 1515;
        break;
    default:
        caption = "Create Mixture Design - Simplex Centroid Design";
        helpContext = 1512;
        break;
    }
}

INT4 CmMixDesignDesignsDlg::mBlendRows() const {
    const INT4 n = m_design.factorCount;
    return m_design.type == DESIGN_SIMPLEX_LATTICE ? std::min(n, mLargestLatticeDegree(n)) : n - 1;
}

void CmMixDesignDesignsDlg::mFillDegrees(INT4 select) {
    const host::WindowId d = hwnd;
    mixtureDesignClearList(d, kMixDegree);
    const INT4 n = m_design.factorCount;
    const INT4 most = m_design.type == DESIGN_SIMPLEX_LATTICE ? mLargestLatticeDegree(n) : n;
    for (INT4 k = 1; k <= most; ++k)
        host::listAddString(d, kMixDegree, numbered("%3d", k));
    host::listSetSelection(d, kMixDegree, select >= 1 && select <= most ? select - 1 : 0);
}

void CmMixDesignDesignsDlg::mFillTable(bool defaults) {
    const INT4 b = mBlendRows(), n = m_design.factorCount;
    for (INT4 r = 0; r < b + 2; ++r) {
        const std::size_t e = replicateEntry(m_design.type, n, b, r);
        const UINT2 count = e < m_design.replicateCounts.size() ? m_design.replicateCounts[e] : 1;
        setCell(hwnd, kMixRepsTable, r, 2, defaults ? "1" : std::to_string(count));
    }
}

void CmMixDesignDesignsDlg::mSetEditableRows() {
    const host::WindowId d = hwnd;
    const INT4 type = m_design.type, n = m_design.factorCount, b = mBlendRows();
    const INT4 first = type == DESIGN_SIMPLEX_LATTICE
                           ? std::min(n, std::max(host::listSelection(d, kMixDegree), 0) + 1) + 2
                           : n + 1;
    std::vector<bool> editable(static_cast<std::size_t>(b + 2), false);
    const bool table = host::isChecked(d, kMixTypeReps);
    for (INT4 r = 0; r < b + 2 && r < first; ++r)
        editable[static_cast<std::size_t>(r)] = true;
    editable[static_cast<std::size_t>(b + 1)] = host::isChecked(d, kMixAxial);
    if (type != DESIGN_SIMPLEX_CENTROID) {
        editable[static_cast<std::size_t>(b)] = host::isChecked(d, kMixCenter);
        const INT4 degree = std::max(host::listSelection(d, kMixDegree), 0) + 1;
        INT4 i = degree;
        if (degree == n) {
            if (type == DESIGN_EXTREME_VERTICES)
                editable[static_cast<std::size_t>(b)] = true;
            i = degree - 1;
        }
        if (type == DESIGN_SIMPLEX_LATTICE && degree % n == 0)
            editable[static_cast<std::size_t>(b)] = true;
        for (INT4 r = i; r < b; ++r)
            editable[static_cast<std::size_t>(r)] = false;
    }
    // The counts of the types that may be given, while the replicates go by type.
    if (!table)
        std::fill(editable.begin(), editable.end(), false);
    setEditableRows(d, kMixRepsTable, editable);
}

bool CmMixDesignDesignsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 type = m_design.type, n = m_design.factorCount;
    if (type != DESIGN_SIMPLEX_CENTROID) {
        label(d,
              type == DESIGN_SIMPLEX_LATTICE ? "&Degree of lattice:" : "&Degree of design:", kMixDegreeLabel);
        host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMixDegree, ""), true);
        host::addControl(d, host::ControlKind::CheckBox, kMixCenter, "Augment the design with &center point");
    }
    host::addControl(d, host::ControlKind::CheckBox, kMixAxial, "&Augment the design with axial points");
    label(d, "Replicates");
    host::addControl(d, host::ControlKind::RadioButton, kMixWholeReps,
                     "Number of replicates for the &whole design:");
    host::addControl(d, host::ControlKind::RadioButton, kMixTypeReps,
                     "Number of replicates for the &selected types of points");
    label(d, "Replicates of the &whole design:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMixReplicates, ""), true);
    const INT4 b = mBlendRows();
    // A row per type of point: its number, its kind and its replicates.
    makeTable(d, kMixRepsTable,
              {{mTableLabelText(7546, "Point Type"), 90, true, 4},
               {mTableLabelText(7547, "Description"), 130, true, 20},
               {mTableLabelText(7548, "Number"), 90, false, 4}},
              b + 2, 7);
    for (INT4 r = 0; r < b + 2; ++r) {
        setCell(d, kMixRepsTable, r, 0, r < b ? std::to_string(r + 1) : r == b ? "0" : "-1");
        setCell(d, kMixRepsTable, r, 1, r < b ? kBlendNames[r] : r == b ? "center point" : "axial point");
    }
    mixtureDesignOkCancelReset(d);

    if (type != DESIGN_SIMPLEX_CENTROID) {
        mFillDegrees(m_design.degree);
        host::setCheck(d, kMixCenter, m_design.mixtureCenter);
    }
    for (INT4 k = 1; k <= 50; ++k)
        host::listAddString(d, kMixReplicates, numbered("%3d", k));
    host::listSetSelection(d, kMixReplicates, std::clamp<INT4>(m_design.replicates, 1, 50) - 1);
    host::setCheck(d, kMixWholeReps, !m_design.replicatesByType);
    host::setCheck(d, kMixTypeReps, m_design.replicatesByType);
    enable(d, kMixReplicates, !m_design.replicatesByType);
    host::setCheck(d, kMixAxial, m_design.inscribed);
    mFillTable(false);
    mSetEditableRows();
    (void)n;
    return true;
}

void CmMixDesignDesignsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (skipValidation || closing || d == 0)
        return;
    if ((id == kMixWholeReps || id == kMixTypeReps) && code == host::BN_CLICKED) {
        enable(d, kMixReplicates, host::isChecked(d, kMixWholeReps));
        mSetEditableRows();
        commandResult = true;
    } else if (((id == kMixCenter || id == kMixAxial) && code == host::BN_CLICKED) ||
               (id == kMixDegree && code == kMixtureDesignSelectionChanged)) {
        mSetEditableRows();
        commandResult = true;
    }
}

bool CmMixDesignDesignsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const INT4 type = m_design.type, n = m_design.factorCount, b = mBlendRows();
    CmDesignBlock out = m_design;
    out.inscribed = host::isChecked(d, kMixAxial);
    if (host::isChecked(d, kMixWholeReps)) {
        out.replicatesByType = false;
        out.replicates = static_cast<UINT2>(std::max(host::listSelection(d, kMixReplicates), 0) + 1);
    } else {
        out.replicatesByType = true;
        out.pointTypes.resize(kReplicateEntries, 0);
        out.replicateCounts.resize(kReplicateEntries, 1);
        for (INT4 r = 0; r < b + 2; ++r) {
            long count = 0;
            const std::string typed = cellText(d, kMixRepsTable, r, 2);
            if (!wholeNumber(typed, count) || count < 1 || count > 1000) {
                mDialogFieldFail(d, 0, MSG_MIX_REPLICATES);
                // The cell can take the cursor only while it may be edited.
                focusCell(d, kMixRepsTable, r, 2);
                return false;
            }
            const std::size_t e = replicateEntry(type, n, b, r);
            out.pointTypes[e] = r < b ? r + 1 : r == b ? 0 : -1;
            out.replicateCounts[e] = static_cast<UINT2>(count);
        }
        // A lattice whose largest degree is below the number of components keeps empty entries
        // between its last blend and its centre point.
        if (type == DESIGN_SIMPLEX_LATTICE)
            for (INT4 e = b; e < n; ++e) {
                out.pointTypes[static_cast<std::size_t>(e)] = 0;
                out.replicateCounts[static_cast<std::size_t>(e)] = 0;
            }
    }
    if (type != DESIGN_SIMPLEX_CENTROID) {
        out.mixtureCenter = host::isChecked(d, kMixCenter);
        out.degree = static_cast<UINT2>(std::max(host::listSelection(d, kMixDegree), 0) + 1);
    }
    out.designSpecified = true;
    m_design = out;
    return true;
}

void CmMixDesignDesignsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::setCheck(d, kMixAxial, true);
    host::setCheck(d, kMixWholeReps, true);
    host::setCheck(d, kMixTypeReps, false);
    enable(d, kMixReplicates, true);
    if (m_design.type != DESIGN_SIMPLEX_CENTROID) {
        host::setCheck(d, kMixCenter, true);
        mFillDegrees(1);
    }
    mFillTable(true);
    host::listSetSelection(d, kMixReplicates, 0);
    setFocusTo(d, m_design.type != DESIGN_SIMPLEX_CENTROID ? kMixDegree : kMixAxial);
    mSetEditableRows();
}

// ---------------------------------------------------------------------------------------------
// The components page

CmMixDesignComponentsDlg::CmMixDesignComponentsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "MixDesignComponents";
    caption = "Create Mixture Design - Components";
    helpContext = 1514;
}

std::vector<std::string> CmMixDesignComponentsDlg::mColumnTexts(INT4 column) const {
    std::vector<std::string> out = columnCells(hwnd, kMixComponentTable, column);
    out.resize(static_cast<std::size_t>(std::max<INT4>(m_design.factorCount, 0)));
    return out;
}

void CmMixDesignComponentsDlg::mFillTable(bool defaults) {
    const INT4 n = m_design.factorCount;
    if (defaults) {
        m_lower.assign(static_cast<std::size_t>(n), 0.0);
        m_upper.assign(static_cast<std::size_t>(n), 1.0);
    }
    m_lowerTexts.clear();
    m_upperTexts.clear();
    std::vector<std::string> letters;
    for (INT4 r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(r);
        letters.push_back(mGetFactorLetter(r, true));
        m_lowerTexts.push_back(oneValue(m_lower[i]));
        m_upperTexts.push_back(oneValue(m_upper[i]));
    }
    if (defaults)
        setColumnCells(hwnd, kMixComponentTable, 1, letters);
    setColumnCells(hwnd, kMixComponentTable, 2, m_lowerTexts);
    setColumnCells(hwnd, kMixComponentTable, 3, m_upperTexts);
}

void CmMixDesignComponentsDlg::mShowTotals(const std::vector<double>& totals) {
    const host::WindowId d = hwnd;
    std::string joined;
    for (double t : totals)
        joined += (joined.empty() ? "" : " ") + oneValue(t);
    const bool single = totals.size() <= 1;
    host::setCheck(d, kMixSingleTotal, single);
    host::setCheck(d, kMixMultipleTotals, !single);
    enable(d, kMixTotal, single);
    enable(d, kMixTotals, !single);
    if (single) {
        if (joined.size() == 1)
            joined += ".0";
        CmDlgEdit(d, kMixTotal).mSetText(joined);
        CmDlgEdit(d, kMixTotals).mSetText("");
    } else {
        CmDlgEdit(d, kMixTotals).mSetText(joined);
        CmDlgEdit(d, kMixTotal).mSetText("1.0");
    }
}

bool CmMixDesignComponentsDlg::mReadTotals(bool checking, std::vector<double>& totals, bool deferred) {
    const host::WindowId d = hwnd;
    const auto fail = [d, deferred](uint32_t field, UINT4 id,
                                    std::initializer_list<zul::FormatArg> args = {}) {
        if (!deferred)
            return failField(d, field, id, args);
        mPostPendingMessage(d, mDialogMessageText(id, args));
        host::editSetSelection(d, field, 0, -1);
        return false;
    };
    if (host::isChecked(d, kMixSingleTotal)) {
        CmDlgEdit field(d, kMixTotal);
        field.rangeKind = 4;
        field.low = 0.0;
        const std::string typed = field.mText();
        if (!checking && typed.empty())
            return false;
        if (typed == "*")
            return fail(kMixTotal, MSG_MISSING_DATA);
        double value = 0;
        if (!field.mGetNumber(value, deferred))
            return false;
        totals = {value};
        return true;
    }
    const std::string typed = CmDlgEdit(d, kMixTotals).mText().substr(0, 100);
    if (!checking && typed.empty())
        return false;
    std::vector<double> out;
    std::istringstream words(typed);
    std::string item;
    while (words >> item) {
        double value = 0;
        if (item == "*")
            return fail(kMixTotals, MSG_MISSING_DATA);
        if (!mixtureDesignIsNumber(item, value))
            return fail(kMixTotals, MSG_DLG_NOT_A_NUMBER);
        if (!(value > 0))
            return fail(kMixTotals, MSG_DLG_NUMBER_GT, {std::string("0")});
        if (std::find(out.begin(), out.end(), value) != out.end())
            return fail(kMixTotals, MSG_MIX_TOTAL_REPEATED);
        out.push_back(value);
        if (out.size() > 5)
            return fail(kMixTotals, MSG_MIX_TOO_MANY_TOTALS, {INT4{5}});
    }
    if (out.empty() || (checking && out.size() < 2))
        return fail(kMixTotals, MSG_MIX_TWO_TOTALS);
    totals = out;
    return true;
}

bool CmMixDesignComponentsDlg::mFollowFirstTotal(bool checking, bool deferred) {
    std::vector<double> totals;
    if (!mReadTotals(checking, totals, deferred))
        return false;
    const double old = m_totals.empty() ? 1.0 : m_totals.front();
    const double now = totals.front();
    if (now != old && !m_boundsEdited) {
        if (mColumnTexts(2) == m_lowerTexts && mColumnTexts(3) == m_upperTexts) {
            const double factor = now / old;
            for (std::size_t i = 0; i < m_lower.size(); ++i) {
                m_lower[i] *= factor;
                m_upper[i] *= factor;
            }
            mFillTable(false);
            for (CmDesignConstraint& c : m_design.constraints)
                if (c.upper == 1.0)
                    c.upper = 1.0 / old * now;
        } else {
            m_boundsEdited = true;
        }
    }
    m_totals = totals;
    return true;
}

bool CmMixDesignComponentsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 n = m_design.factorCount;
    m_boundsEdited = false;
    label(d, "Mixture Total");
    host::addControl(d, host::ControlKind::RadioButton, kMixSingleTotal, "&Single total:");
    host::addControl(d, host::ControlKind::RadioButton, kMixMultipleTotals, "&Multiple totals (up to 5):");
    label(d, "Single &total:");
    host::addControl(d, host::ControlKind::Edit, kMixTotal, "");
    label(d, "Multiple t&otals:");
    host::addControl(d, host::ControlKind::Edit, kMixTotals, "");
    label(d, "Component Bounds Specified in Amount");
    label(d, "(lower and upper are for the first total, if you specified more than one)");
    if (m_design.factors.size() < static_cast<std::size_t>(n))
        resetComponents(m_design, n);
    makeTable(d, kMixComponentTable,
              {{mTableLabelText(7358, "Component"), 80, true, 10},
               {mTableLabelText(7360, "Name"), 120, false, 31},
               {mTableLabelText(7629, "Lower"), 100, false, 10},
               {mTableLabelText(7630, "Upper"), 100, false, 10}},
              n, 7);
    setColumnCells(d, kMixComponentTable, 0, componentLetters(n));
    m_lower.clear();
    m_upper.clear();
    std::vector<std::string> names;
    for (INT4 r = 0; r < n; ++r) {
        const CmDesignFactor& f = m_design.factors[static_cast<std::size_t>(r)];
        const std::string letter = mGetFactorLetter(r, true);
        names.push_back(f.name.empty() ? letter : f.name);
        m_lower.push_back(f.low);
        m_upper.push_back(f.high);
    }
    setColumnCells(d, kMixComponentTable, 1, names);
    host::addControl(d, host::ControlKind::Button, kMixConstraints, "Linear &Constraints...");
    mixtureDesignOkCancelReset(d);
    mFillTable(false);
    m_totals = m_design.mixtureTotals.empty() ? std::vector<double>{1.0} : m_design.mixtureTotals;
    mShowTotals(m_totals);
    std::vector<double> read;
    if (mReadTotals(true, read))
        m_totals = read;
    enable(d, kMixConstraints, m_design.type == DESIGN_EXTREME_VERTICES);
    // The bounds follow a first total changed in its field as soon as the field is left.
    for (const uint32_t field : {kMixTotal, kMixTotals})
        mCheckOnFocusLoss(field, [this] { mFollowFirstTotal(false, true); });
    focusCell(d, kMixComponentTable, 0, 1);
    return false;
}

void CmMixDesignComponentsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (skipValidation || closing || d == 0 || code != host::BN_CLICKED)
        return;
    if (id == kMixConstraints) {
        CmMixLinearConstraintsDlg page(m_design, false);
        page.mDoModal(d);
        commandResult = true;
    } else if (id == kMixSingleTotal || id == kMixMultipleTotals) {
        const bool single = host::isChecked(d, kMixSingleTotal);
        enable(d, kMixTotal, single);
        enable(d, kMixTotals, !single);
        mFollowFirstTotal(false);
        commandResult = true;
    }
}

bool CmMixDesignComponentsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const INT4 n = m_design.factorCount;
    const std::vector<std::string> names = mColumnTexts(1);
    std::vector<std::string> labels;
    for (INT4 r = 0; r < n; ++r)
        labels.push_back(mGetFactorLetter(r, true));
    INT4 index = 0;
    if (!mCheckColumnNames(names, labels, "Component", index)) {
        const std::string& bad = names[static_cast<std::size_t>(index)];
        if (mCheckVarNameSyntaxNoSignal(bad.c_str()) == 0)
            mCheckVarNameSyntax(bad.c_str());
        failQueued(d, 0);
        focusCell(d, kMixComponentTable, index, 1);
        return false;
    }
    if (!mFollowFirstTotal(true))
        return false;
    std::vector<double> low, high;
    INT4 row = 0, column = 0;
    if (!mCheckComponentBounds(mColumnTexts(2), mColumnTexts(3), m_totals.front(), low, high, row, column)) {
        failQueued(d, 0);
        focusCell(d, kMixComponentTable, row, column);
        return false;
    }
    m_lower = low;
    m_upper = high;
    m_design.mixtureTotals = m_totals;
    if (m_totals.size() > 1)
        m_design.amountName = "Amount";
    m_design.factors.resize(static_cast<std::size_t>(n));
    for (INT4 r = 0; r < n; ++r) {
        CmDesignFactor& f = m_design.factors[static_cast<std::size_t>(r)];
        f = CmDesignFactor{};
        // A component left without a name is named by its letter.
        f.name = names[static_cast<std::size_t>(r)].empty() ? mGetFactorLetter(r, true)
                                                            : names[static_cast<std::size_t>(r)];
        f.low = low[static_cast<std::size_t>(r)];
        f.high = high[static_cast<std::size_t>(r)];
    }
    return true;
}

void CmMixDesignComponentsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    m_design.mixtureTotals = {1.0};
    m_totals = {1.0};
    mShowTotals(m_totals);
    setFocusTo(d, kMixTotal);
    mFollowFirstTotal(true);
    mFillTable(true);
    m_boundsEdited = false;
    enable(d, kMixConstraints, m_design.type == DESIGN_EXTREME_VERTICES);
}

// ---------------------------------------------------------------------------------------------
// The linear constraints page

CmMixLinearConstraintsDlg::CmMixLinearConstraintsDlg(CmDesignBlock& design, bool custom) : m_design(design) {
    templateName = "MixDesignLinearConstraints";
    caption = custom ? "Define Custom Mixture Design - Lower/Upper - Linear Constraints"
                     : "Create Mixture Design - Components - Linear Constraints";
    helpContext = 1523;
}

bool CmMixLinearConstraintsDlg::mParseConstraint(const std::vector<std::string>& cells, INT4 n,
                                                 std::vector<double>& values, INT4& row, UINT4& message,
                                                 std::string& tooLong) {
    values.assign(static_cast<std::size_t>(n + 2), 0.0);
    for (INT4 r = 0; r < n + 2; ++r) {
        const std::string cell = static_cast<std::size_t>(r) < cells.size()
                                     ? mTrimmed(cells[static_cast<std::size_t>(r)], " \t")
                                     : std::string();
        const bool bound = r == 0 || r == n + 1;
        double value = 0;
        row = r;
        if (cell.empty() || (bound && cell == "*")) {
            value = bound ? kMissingValue : 0.0;
        } else if (!mixtureDesignIsNumber(cell, value)) {
            message = MSG_NUMERIC_EXPECTED;
            return false;
        } else if (cell.size() > 15) {
            message = MSG_DOE_NUMBER_TOO_LONG;
            tooLong = cell.substr(0, 15);
            return false;
        }
        values[static_cast<std::size_t>(r)] = value;
    }
    const double lower = values.front(), upper = values.back();
    row = 0;
    if (lower != kMissingValue && upper != kMissingValue && !(lower < upper)) {
        message = MSG_MIX_UPPER_NOT_ABOVE_LOWER;
        return false;
    }
    if (lower == kMissingValue && upper == kMissingValue) {
        message = MSG_MIX_BOUND_REQUIRED;
        return false;
    }
    row = 1;
    if (std::all_of(values.begin() + 1, values.end() - 1, [](double v) { return v == 0.0; })) {
        message = MSG_MIX_COEFFICIENT_REQUIRED;
        return false;
    }
    return true;
}

bool CmMixLinearConstraintsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 n = m_design.factorCount;
    label(d, "Specify a coefficient for one or more components, and a value for Lower and/or Upper");
    // A column per constraint: its lower bound, the components' coefficients, its upper bound.
    std::vector<CmDlgTableColumn> columns{{mTableLabelText(7358, "Component"), 75, true, 12}};
    for (INT4 k = 1; k <= 10; ++k)
        columns.push_back({std::to_string(k), 50, false, 6});
    makeTable(d, kMixConstraintTable, columns, n + 2, std::min<INT4>(n + 3, 10));
    std::vector<std::string> rowNames{mTableLabelText(7629, "Lower")};
    for (const std::string& letter : componentLetters(n))
        rowNames.push_back(letter);
    rowNames.push_back(mTableLabelText(7630, "Upper"));
    setColumnCells(d, kMixConstraintTable, 0, rowNames);
    // The labels of the rows stand on the button face, as headings do.
    if (CmDlgTable* t = tableOf(d, kMixConstraintTable))
        for (INT4 r = 0; r < n + 2; ++r)
            t->mControl().mSetColCellBkColor(0, r, kTableButtonFaceColour);
    mixtureDesignOkCancelReset(d);
    for (std::size_t k = 0; k < m_design.constraints.size() && k < 10; ++k) {
        const CmDesignConstraint& c = m_design.constraints[k];
        std::vector<double> values = {c.lower};
        values.insert(values.end(), c.coefficients.begin(), c.coefficients.end());
        values.resize(static_cast<std::size_t>(n + 1), 0.0);
        values.push_back(c.upper);
        std::vector<std::string> cells;
        for (double v : values)
            cells.push_back(v == 0.0 || v == kMissingValue ? std::string() : oneValue(v));
        setColumnCells(d, kMixConstraintTable, static_cast<INT4>(k) + 1, cells);
    }
    focusCell(d, kMixConstraintTable, 0, 1);
    return false;
}

bool CmMixLinearConstraintsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const INT4 n = m_design.factorCount;
    // The constraints are read again from the table; those read before a failing column stay.
    m_design.constraints.clear();
    for (INT4 k = 0; k < 10; ++k) {
        const std::vector<std::string> cells = columnCells(d, kMixConstraintTable, k + 1);
        if (std::all_of(cells.begin(), cells.end(),
                        [](const std::string& c) { return mTrimmed(c, " \t").empty(); }))
            continue;
        std::vector<double> values;
        INT4 row = 0;
        UINT4 message = 0;
        std::string tooLong;
        if (!mParseConstraint(cells, n, values, row, message, tooLong)) {
            if (message == MSG_DOE_NUMBER_TOO_LONG)
                mDialogFieldFail(d, 0, message, {tooLong});
            else
                mDialogFieldFail(d, 0, message);
            focusCell(d, kMixConstraintTable, row, k + 1);
            return false;
        }
        CmDesignConstraint c;
        c.lower = values.front();
        c.coefficients.assign(values.begin() + 1, values.end() - 1);
        c.upper = values.back();
        m_design.constraints.push_back(c);
    }
    return true;
}

void CmMixLinearConstraintsDlg::mResetDefaults() {
    m_design.constraints.clear();
    for (INT4 k = 1; k <= 10; ++k)
        setColumnCells(hwnd, kMixConstraintTable, k, {});
}

// ---------------------------------------------------------------------------------------------
// The process-variables page

CmMixDesignProcessVarsDlg::CmMixDesignProcessVarsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "MixDesignProcessVars";
    caption = "Create Mixture Design - Process Variables";
    helpContext = 1517;
}

void CmMixDesignProcessVarsDlg::mFillTypes() {
    const host::WindowId d = hwnd;
    mixtureDesignClearList(d, kMixProcessType);
    static const char* const kTypes[] = {"Full factorial", "Half fraction", "Quarter fraction",
                                         "Eighth fraction", "Sixteenth fraction"};
    static const INT4 kAbove[] = {0, 2, 4, 5, 6};
    for (int k = 0; k < 5; ++k)
        if (m_number > kAbove[k])
            host::listAddString(d, kMixProcessType, kTypes[k]);
}

void CmMixDesignProcessVarsDlg::mFillFractions(INT4 select) {
    const host::WindowId d = hwnd;
    mixtureDesignClearList(d, kMixFraction);
    const INT4 count = 1 << (std::clamp<INT4>(m_typeIndex, 1, 5) - 1);
    for (INT4 k = 1; k <= count; ++k)
        host::listAddString(d, kMixFraction, std::to_string(k));
    m_fraction = select >= 1 && select <= count ? select : count;
    host::listSetSelection(d, kMixFraction, m_fraction - 1);
}

void CmMixDesignProcessVarsDlg::mSetEditableRows() {
    const host::WindowId d = hwnd;
    const bool inUse = host::isChecked(d, kMixProcessNumber);
    // The rows of the process variables in use may be edited; the others keep their defaults.
    std::vector<bool> editable(static_cast<std::size_t>(kProcessRows), false);
    for (INT4 r = 0; inUse && r < m_number && r < kProcessRows; ++r)
        editable[static_cast<std::size_t>(r)] = true;
    setEditableRows(d, kMixProcessTable, editable);
}

void CmMixDesignProcessVarsDlg::mFillTable(bool defaults) {
    // A row for each of the seven process variables: the record's, then the defaults.
    std::vector<std::string> names, lows, highs;
    for (INT4 r = 0; r < kProcessRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        std::string name = "X" + std::to_string(r + 1), low = "-1", high = "1";
        if (!defaults && i < m_design.processVariables.size()) {
            const CmDesignFactor& p = m_design.processVariables[i];
            name = p.name;
            low = p.text ? p.lowText : oneValue(p.low);
            high = p.text ? p.highText : oneValue(p.high);
        }
        names.push_back(name);
        lows.push_back(low);
        highs.push_back(high);
    }
    setColumnCells(hwnd, kMixProcessTable, 1, names);
    setColumnCells(hwnd, kMixProcessTable, 2, lows);
    setColumnCells(hwnd, kMixProcessTable, 3, highs);
}

bool CmMixDesignProcessVarsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Process Variables");
    host::addControl(d, host::ControlKind::RadioButton, kMixNoProcess, "&None");
    host::addControl(d, host::ControlKind::RadioButton, kMixProcessNumber, "Nu&mber:");
    label(d, "Number of process &variables:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMixProcessCount, ""), true);
    label(d, "&Type of design:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMixProcessType, ""), true);
    label(d, "&Fraction number:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMixFraction, ""), true);
    makeTable(d, kMixProcessTable,
              {{mTableLabelText(7543, "Process Variable"), 120, true, 10},
               {mTableLabelText(7360, "Name"), 120, false, 31},
               {"Low", 100, false, 80},
               {"High", 100, false, 80}},
              kProcessRows);
    std::vector<std::string> letters;
    for (INT4 r = 0; r < kProcessRows; ++r)
        letters.push_back("X" + std::to_string(r + 1));
    setColumnCells(d, kMixProcessTable, 0, letters);
    mixtureDesignOkCancelReset(d);
    for (INT4 k = 1; k <= kProcessRows; ++k)
        host::listAddString(d, kMixProcessCount, std::to_string(k));
    if (m_design.processVariables.empty()) {
        mResetDefaults();
        return false;
    }
    host::setCheck(d, kMixProcessNumber, true);
    host::setCheck(d, kMixNoProcess, false);
    m_number = static_cast<INT4>(m_design.processVariables.size());
    host::listSetSelection(d, kMixProcessCount, m_number - 1);
    switch (m_design.processDesign) {
    case 2:
        m_typeIndex = 2;
        break;
    case 4:
        m_typeIndex = 3;
        break;
    case 8:
        m_typeIndex = 4;
        break;
    case 16:
        m_typeIndex = 5;
        break;
    default:
        m_typeIndex = 1;
        break;
    }
    mFillTypes();
    if (host::listCount(d, kMixProcessType) > 0) {
        host::listSetSelection(d, kMixProcessType, m_typeIndex - 1);
        mFillFractions(m_design.processFraction);
    }
    mFillTable(false);
    mSetEditableRows();
    return true;
}

void CmMixDesignProcessVarsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (skipValidation || closing || d == 0)
        return;
    bool fromType = false;
    if ((id == kMixNoProcess || id == kMixProcessNumber) && code == host::BN_CLICKED) {
        const bool inUse = host::isChecked(d, kMixProcessNumber);
        for (uint32_t list : {kMixProcessCount, kMixProcessType, kMixFraction})
            enable(d, list, inUse);
        fromType = true;
    } else if (id == kMixProcessCount && code == kMixtureDesignSelectionChanged) {
        m_number = std::max(host::listSelection(d, kMixProcessCount), 0) + 1;
        fromType = true;
    } else if (id == kMixProcessType && code == kMixtureDesignSelectionChanged) {
        m_typeIndex = std::max(host::listSelection(d, kMixProcessType), 0) + 1;
        mFillFractions(0);
        commandResult = true;
    } else if (id == kMixFraction && code == kMixtureDesignSelectionChanged) {
        m_fraction = std::max(host::listSelection(d, kMixFraction), 0) + 1;
        commandResult = true;
    }
    if (fromType) {
        m_typeIndex = 1;
        mFillTypes();
        if (host::listCount(d, kMixProcessType) > 0) {
            host::listSetSelection(d, kMixProcessType, 0);
            mFillFractions(0);
        }
        mSetEditableRows();
        commandResult = true;
    }
}

bool CmMixDesignProcessVarsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const INT4 number = host::isChecked(d, kMixProcessNumber) ? m_number : 0;
    std::vector<std::string> names, labels, lows, highs;
    for (INT4 r = 0; r < number; ++r) {
        names.push_back(cellText(d, kMixProcessTable, r, 1));
        labels.push_back("X" + std::to_string(r + 1));
        lows.push_back(cellText(d, kMixProcessTable, r, 2));
        highs.push_back(cellText(d, kMixProcessTable, r, 3));
    }
    INT4 index = 0;
    if (!mCheckColumnNames(names, labels, "Process Variable", index)) {
        const std::string& bad = names[static_cast<std::size_t>(index)];
        if (mCheckVarNameSyntaxNoSignal(bad.c_str()) == 0)
            mCheckVarNameSyntax(bad.c_str());
        failQueued(d, 0);
        focusCell(d, kMixProcessTable, index, 1);
        return false;
    }
    std::vector<CmDesignFactor> variables;
    for (INT4 r = 0; r < number; ++r) {
        const auto i = static_cast<std::size_t>(r);
        double low = 0, high = 0;
        const bool lowNumeric = mixtureDesignIsNumber(mTrimmed(lows[i], " \t"), low);
        const bool highNumeric = mixtureDesignIsNumber(mTrimmed(highs[i], " \t"), high);
        auto failAt = [d, r](INT4 column, UINT4 id, std::initializer_list<zul::FormatArg> args) {
            mDialogFieldFail(d, 0, id, args);
            focusCell(d, kMixProcessTable, r, column);
            return false;
        };
        if (lowNumeric != highNumeric)
            return failAt(2, MSG_MIX_LEVELS_NUMERIC_OR_TEXT, {});
        CmDesignFactor p;
        p.name = names[i].empty() ? labels[i] : names[i];
        if (!lowNumeric) {
            if (lows[i].find('"') != std::string::npos)
                return failAt(2, MSG_MIX_LEVEL_QUOTE, {});
            if (highs[i].find('"') != std::string::npos)
                return failAt(3, MSG_MIX_LEVEL_QUOTE, {});
            if (mTrimmed(lows[i], " \t") == mTrimmed(highs[i], " \t"))
                return failAt(2, MSG_MIX_TEXT_LEVELS_EQUAL, {});
            p.text = true;
            p.lowText = mTrimmed(lows[i], " \t");
            p.highText = mTrimmed(highs[i], " \t");
        } else {
            if (mTrimmed(lows[i], " \t").size() > 15)
                return failAt(2, MSG_DOE_NUMBER_TOO_LONG, {mTrimmed(lows[i], " \t").substr(0, 15)});
            if (mTrimmed(highs[i], " \t").size() > 15)
                return failAt(3, MSG_DOE_NUMBER_TOO_LONG, {mTrimmed(highs[i], " \t").substr(0, 15)});
            if (!(low < high))
                return failAt(2, MSG_DOE_LOW_NOT_BELOW_HIGH, {});
            p.low = low;
            p.high = high;
        }
        variables.push_back(p);
    }
    m_design.processVariables = variables;
    m_design.processDesign =
        static_cast<UINT2>(number > 0 ? 1 << (std::clamp<INT4>(m_typeIndex, 1, 5) - 1) : 0);
    m_design.processFraction = static_cast<UINT2>(number > 0 ? m_fraction : 0);
    return true;
}

void CmMixDesignProcessVarsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    m_number = 1;
    host::listSetSelection(d, kMixProcessCount, 0);
    host::setCheck(d, kMixNoProcess, true);
    host::setCheck(d, kMixProcessNumber, false);
    m_typeIndex = 1;
    m_fraction = 1;
    mixtureDesignClearList(d, kMixProcessType);
    mixtureDesignClearList(d, kMixFraction);
    for (uint32_t list : {kMixProcessCount, kMixProcessType, kMixFraction})
        enable(d, list, false);
    mFillTable(true);
    mSetEditableRows();
    setFocusTo(d, kMixNoProcess);
}

// ---------------------------------------------------------------------------------------------
// The options and results pages

CmMixDesignOptionsDlg::CmMixDesignOptionsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "MixDesignOptions";
    caption = "Create Mixture Design - Options";
    helpContext = 1518;
}

bool CmMixDesignOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::CheckBox, kMixRandomize, "Randomize r&uns");
    label(d, "&Base for random data generator", kMixBaseLabel);
    host::addControl(d, host::ControlKind::Edit, kMixBase, "");
    host::addControl(d, host::ControlKind::CheckBox, kMixStore, "&Store design in worksheet");
    host::addControl(d, host::ControlKind::CheckBox, kMixStoreParameters,
                     "Store design &parameters in worksheet");
    mixtureDesignOkCancelReset(d);
    host::setCheck(d, kMixRandomize, m_design.randomize);
    host::setCheck(d, kMixStore, m_design.storeDesign);
    host::setCheck(d, kMixStoreParameters, m_design.storeDesign && m_design.storeParameters);
    enable(d, kMixStoreParameters, m_design.storeDesign);
    if (m_design.seedGiven || m_design.randomSeed != 0)
        CmDlgEdit(d, kMixBase).mSetText(std::to_string(static_cast<UINT4>(m_design.randomSeed)));
    enable(d, kMixBaseLabel, m_design.randomize);
    enable(d, kMixBase, m_design.randomize);
    mCheckOnFocusLoss(kMixBase, [this] {
        CmDlgEdit base(hwnd, kMixBase);
        base.low = 1;
        base.high = 2147000000;
        base.rangeKind = 3;
        base.emptyAllowed = true;
        base.mValidateIntegerOnExit();
    });
    return true;
}

void CmMixDesignOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    const host::WindowId d = hwnd;
    if (closing || d == 0 || code != host::BN_CLICKED)
        return;
    if (id == kMixRandomize) {
        const bool on = host::isChecked(d, kMixRandomize);
        enable(d, kMixBaseLabel, on);
        enable(d, kMixBase, on);
    } else if (id == kMixStore) {
        const bool on = host::isChecked(d, kMixStore);
        enable(d, kMixStoreParameters, on);
        host::setCheck(d, kMixStoreParameters, on);
    }
}

bool CmMixDesignOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    CmDlgEdit base(d, kMixBase);
    base.low = 1;
    base.high = 2147000000;
    base.rangeKind = 3;
    base.emptyAllowed = true;
    double value = 0;
    const bool given = host::isChecked(d, kMixRandomize) && !base.mText().empty();
    if (given && !base.mGetNumber(value))
        return false;
    m_design.randomSeed = given ? static_cast<INT4>(value) : 0;
    m_design.seedGiven = given;
    m_design.randomize = host::isChecked(d, kMixRandomize);
    m_design.storeDesign = host::isChecked(d, kMixStore);
    m_design.storeParameters = host::isChecked(d, kMixStoreParameters);
    return true;
}

void CmMixDesignOptionsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::setCheck(d, kMixRandomize, true);
    host::setCheck(d, kMixStore, true);
    enable(d, kMixBaseLabel, true);
    enable(d, kMixBase, true);
    CmDlgEdit(d, kMixBase).mSetText("");
    enable(d, kMixStoreParameters, true);
    host::setCheck(d, kMixStoreParameters, false);
}

CmMixDesignResultsDlg::CmMixDesignResultsDlg(CmDesignBlock& design) : m_design(design) {
    templateName = "MixDesignResults";
    caption = "Create Mixture Design - Results";
    helpContext = 1519;
}

bool CmMixDesignResultsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Printed Results");
    host::addControl(d, host::ControlKind::RadioButton, kMixResultsNone, "&None");
    host::addControl(d, host::ControlKind::RadioButton, kMixResultsSummary, "&Summary table");
    host::addControl(d, host::ControlKind::RadioButton, kMixResultsDetailed, "&Detailed description");
    host::addControl(d, host::ControlKind::RadioButton, kMixResultsData,
                     "Detailed description and data &table");
    mixtureDesignOkCancelReset(d);
    static const uint32_t kByCode[] = {kMixResultsDetailed, kMixResultsNone, kMixResultsSummary,
                                       kMixResultsData};
    const uint32_t chosen = kByCode[std::clamp<INT4>(m_design.printout, 0, 3)];
    for (uint32_t id : {kMixResultsNone, kMixResultsSummary, kMixResultsDetailed, kMixResultsData})
        host::setCheck(d, id, id == chosen);
    return true;
}

bool CmMixDesignResultsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    m_design.printout = host::isChecked(d, kMixResultsNone)       ? 1
                        : host::isChecked(d, kMixResultsSummary)  ? 2
                        : host::isChecked(d, kMixResultsDetailed) ? 0
                                                                  : 3;
    return true;
}

void CmMixDesignResultsDlg::mResetDefaults() {
    for (uint32_t id : {kMixResultsNone, kMixResultsSummary, kMixResultsDetailed, kMixResultsData})
        host::setCheck(hwnd, id, id == kMixResultsDetailed);
}

CmMixDesignDisplayDlg::CmMixDesignDisplayDlg() {
    templateName = "MixDesignDisplay";
    caption = "Create Mixture Design - Display Available Designs";
    helpContext = 1511;
    addResetDefaults = false;
}

bool CmMixDesignDisplayDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    // A row per design, a column per number of components (2 to 20), the runs where the design
    // exists; the title and the heading above the table.
    const std::vector<std::string> lines = mMixtureDesignLines();
    label(d, lines[0]);
    label(d, "Number of Components");
    std::vector<CmDlgTableColumn> columns{{"Design", 84, true, 12}};
    for (INT4 q = 2; q <= 20; ++q)
        columns.push_back({std::to_string(q), 44, true, 8});
    const auto rows = static_cast<INT4>(lines.size()) - 3;
    CmDlgTable& table = makeTable(d, kMixDisplayTable, columns, rows, rows + 1);
    for (INT4 r = 0; r < rows; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r) + 3];
        table.mSetCell(0, r, mTrimmed(line.substr(0, 12), " \t"));
        for (INT4 q = 2; q <= 20; ++q) {
            const std::size_t at = 12 + static_cast<std::size_t>(q - 2) * 5;
            table.mSetCell(q - 1, r, at < line.size() ? mTrimmed(line.substr(at, 5), " \t") : std::string());
        }
    }
    mixtureDesignOkCancelReset(d, false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Modify Variables

CmModifyMixVarsDlg::CmModifyMixVarsDlg(CmDesignBlock& design, MixNameCheck nameFree)
    : m_design(design), m_nameFree(std::move(nameFree)) {
    templateName = "ModifyMixVars";
    caption = "Modify Design - Modify Variables";
    helpContext = 1531;
}

void CmModifyMixVarsDlg::mFill() {
    std::vector<std::string> names;
    for (INT4 i = 0; i < m_design.factorCount && static_cast<std::size_t>(i) < m_design.factors.size(); ++i)
        names.push_back(m_design.factors[static_cast<std::size_t>(i)].name);
    setColumnCells(hwnd, kMixModifyTable, 1, names);
    m_snapshot = m_design.processVariables;
}

bool CmModifyMixVarsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 n = std::max<INT4>(m_design.factorCount, 0);
    makeTable(
        d, kMixModifyTable,
        {{mTableLabelText(7358, "Component"), 80, true, 10}, {mTableLabelText(7360, "Name"), 160, false, 31}},
        n, n < 7 ? n + 1 : 8);
    setColumnCells(d, kMixModifyTable, 0, componentLetters(n));
    host::addControl(d, host::ControlKind::Button, kMixModifyProcess, "&Process Variables");
    mixtureDesignOkCancelReset(d);
    mFill();
    enable(d, kMixModifyProcess, !m_design.processVariables.empty());
    focusCell(d, kMixModifyTable, 0, 1);
    return false;
}

void CmModifyMixVarsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing || hwnd == 0 || id != kMixModifyProcess || code != host::BN_CLICKED)
        return;
    CmModifyMixProcVarsDlg page(m_snapshot, m_design.factorCount, m_nameFree);
    page.mDoModal(hwnd);
    commandResult = true;
}

bool CmModifyMixVarsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const INT4 n = m_design.factorCount;
    std::vector<std::string> names = columnCells(d, kMixModifyTable, 1), labels;
    names.resize(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i) {
        names[static_cast<std::size_t>(i)] = mTrimmed(names[static_cast<std::size_t>(i)], " \t");
        labels.push_back(mGetFactorLetter(i, true));
    }
    bool ok = true;
    INT4 index = 0;
    if (!mCheckColumnNames(names, labels, "Component", index)) {
        const std::string& bad = names[static_cast<std::size_t>(index)];
        if (mCheckVarNameSyntaxNoSignal(bad.c_str()) == 0)
            mCheckVarNameSyntax(bad.c_str());
        failQueued(d, 0);
        focusCell(d, kMixModifyTable, index, 1);
        ok = false;
    }
    for (INT4 i = 0; ok && i < n; ++i)
        if (m_nameFree && !m_nameFree(i, names[static_cast<std::size_t>(i)])) {
            focusCell(d, kMixModifyTable, i, 1);
            ok = false;
        }
    if (ok)
        for (INT4 i = 0; i < n && static_cast<std::size_t>(i) < m_design.factors.size(); ++i)
            m_design.factors[static_cast<std::size_t>(i)].name = names[static_cast<std::size_t>(i)];
    // The process variables as the page left them, whether or not the names passed.
    m_design.processVariables = m_snapshot;
    return ok;
}

void CmModifyMixVarsDlg::mResetDefaults() {
    mFill();
}

CmModifyMixProcVarsDlg::CmModifyMixProcVarsDlg(std::vector<CmDesignFactor>& snapshot, INT4 components,
                                               MixNameCheck nameFree)
    : m_snapshot(snapshot), m_components(components), m_nameFree(std::move(nameFree)) {
    templateName = "ModifyMixProcVars";
    caption = "Modify Design - Modify Variables - Process Variables";
    helpContext = 1532;
}

void CmModifyMixProcVarsDlg::mFill() {
    // The numeric settings share one common format (a text variable counting as 0).
    std::vector<double> all;
    for (const CmDesignFactor& p : m_snapshot) {
        all.push_back(p.text ? 0.0 : p.low);
        all.push_back(p.text ? 0.0 : p.high);
    }
    std::string format = "%g";
    if (!all.empty())
        mGetCommonFormatString(all.data(), static_cast<INT4>(all.size()), format);
    auto printed = [&format](double v) {
        char out[64];
        std::snprintf(out, sizeof out, format.c_str(), v);
        return mTrimmed(out, " \t");
    };
    std::vector<std::string> names, lows, highs;
    for (const CmDesignFactor& p : m_snapshot) {
        names.push_back(p.name);
        lows.push_back(p.text ? p.lowText : printed(p.low));
        highs.push_back(p.text ? p.highText : printed(p.high));
    }
    setColumnCells(hwnd, kMixModifyProcessTable, 1, names);
    setColumnCells(hwnd, kMixModifyProcessTable, 2, lows);
    setColumnCells(hwnd, kMixModifyProcessTable, 3, highs);
}

bool CmModifyMixProcVarsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const auto rows = static_cast<INT4>(m_snapshot.size());
    makeTable(d, kMixModifyProcessTable,
              {{"Process Var.", 100, true, 10},
               {mTableLabelText(7360, "Name"), 120, false, 31},
               {"Low", 100, false, 80},
               {"High", 100, false, 80}},
              rows, rows < 7 ? rows + 1 : 8);
    std::vector<std::string> letters;
    for (INT4 k = 0; k < rows; ++k)
        letters.push_back("X" + std::to_string(k + 1));
    setColumnCells(d, kMixModifyProcessTable, 0, letters);
    mixtureDesignOkCancelReset(d);
    mFill();
    focusCell(d, kMixModifyProcessTable, 0, 1);
    return false;
}

bool CmModifyMixProcVarsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const std::size_t count = m_snapshot.size();
    std::vector<std::string> names = columnCells(d, kMixModifyProcessTable, 1), labels;
    std::vector<std::string> lows = columnCells(d, kMixModifyProcessTable, 2);
    std::vector<std::string> highs = columnCells(d, kMixModifyProcessTable, 3);
    names.resize(count);
    lows.resize(count);
    highs.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        names[k] = mTrimmed(names[k], " \t");
        labels.push_back("X" + std::to_string(k + 1));
    }
    INT4 index = 0;
    if (!mCheckColumnNames(names, labels, "Process Variable", index)) {
        const std::string& bad = names[static_cast<std::size_t>(index)];
        if (mCheckVarNameSyntaxNoSignal(bad.c_str()) == 0)
            mCheckVarNameSyntax(bad.c_str());
        failQueued(d, 0);
        focusCell(d, kMixModifyProcessTable, index, 1);
        return false;
    }
    for (std::size_t k = 0; k < count; ++k)
        if (m_nameFree && !m_nameFree(m_components + static_cast<INT4>(k), names[k])) {
            focusCell(d, kMixModifyProcessTable, static_cast<INT4>(k), 1);
            return false;
        }
    std::vector<CmDesignFactor> out = m_snapshot;
    // A failed setting: the message, then the cell cursor on it.
    constexpr INT4 lowField = 2, highField = 3;
    std::size_t row = 0;
    const auto fail = [d, &row](INT4 column, UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
        mDialogMessageFail(id, args);
        focusCell(d, kMixModifyProcessTable, static_cast<INT4>(row), column);
        return false;
    };
    for (std::size_t k = 0; k < count; ++k) {
        row = k;
        CmDesignFactor& p = out[k];
        p.name = names[k];
        const std::string low = mTrimmed(lows[k], " \t"), high = mTrimmed(highs[k], " \t");
        double lowValue = 0, highValue = 0;
        const bool lowNumeric = mixtureDesignIsNumber(low, lowValue),
                   highNumeric = mixtureDesignIsNumber(high, highValue);
        if (p.text) {
            if (low.empty() || lowNumeric)
                return fail(lowField, MSG_MIX_SETTING_TEXT);
            if (high.empty() || highNumeric)
                return fail(highField, MSG_MIX_SETTING_TEXT);
            if (low.find('"') != std::string::npos || high.find('"') != std::string::npos)
                return fail(low.find('"') != std::string::npos ? lowField : highField, MSG_MIX_LEVEL_QUOTE);
            if (low == high)
                return fail(lowField, MSG_MIX_TEXT_LEVELS_EQUAL);
            p.lowText = low;
            p.highText = high;
        } else {
            if (!lowNumeric)
                return fail(lowField, MSG_MIX_SETTING_NUMERIC);
            if (!highNumeric)
                return fail(highField, MSG_MIX_SETTING_NUMERIC);
            if (low.size() > 15)
                return fail(lowField, MSG_DOE_NUMBER_TOO_LONG, {low.substr(0, 15)});
            if (high.size() > 15)
                return fail(highField, MSG_DOE_NUMBER_TOO_LONG, {high.substr(0, 15)});
            if (!(lowValue < highValue))
                return fail(lowField, MSG_DOE_LOW_NOT_BELOW_HIGH);
            p.low = lowValue;
            p.high = highValue;
        }
    }
    m_snapshot = out;
    return true;
}

void CmModifyMixProcVarsDlg::mResetDefaults() {
    mFill();
}
