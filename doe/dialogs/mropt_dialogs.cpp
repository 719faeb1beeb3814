#include "doe/dialogs/mropt_dialogs.h"

#include "base/assert.h"
#include "base/is_number.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/optimizer/mixture_start_sum.h"
#include "doe/optimizer/mropt_dialog_checks.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdlib>

namespace {

// "C" and the column's number.
std::string mroptColumnNumberText(INT4 n) {
    std::string text(1, 'C');
    text += std::to_string(n);
    return text;
}

constexpr std::size_t kMroptMaxResponses = 25;
const char* const kGoalNames[] = {"", "Minimize", "Target", "Maximize"};

std::string mroptStringText(UINT4 id) {
    char buffer[512] = {};
    return mGetString(static_cast<int>(id), buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

void warn(UINT4 id) {
    mMessageBox(mroptStringText(id).c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

// An error reported through the message collector (shown in a box while a dialog is up).
void error(UINT4 id) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, {});
}

using dlg::label;

void mroptEnable(host::WindowId d, uint32_t id, bool on) {
    if (const host::WindowId w = host::childById(d, id))
        host::enableWindow(w, on);
}

void focus(host::WindowId d, uint32_t id) {
    if (const host::WindowId w = host::childById(d, id))
        host::setFocus(w);
}

bool numberOf(const std::string& text, double& value) {
    return mIsNumber(text.c_str(), &value, "", false, false);
}

std::string settingText(double value) {
    return mTrimmed(mFormatWithCommonFormat(value), " \t");
}

// Mixture family: the components of a starting point add up to the design's total; else the
// refusal is reported.
bool componentSumHolds(const std::vector<std::string>& texts, const MROptDialogFacts& facts) {
    std::vector<double> components;
    for (std::size_t i = 0; i < texts.size() && i < static_cast<std::size_t>(facts.components); ++i) {
        double value = 0;
        if (!numberOf(mTrimmed(texts[i], " \t"), value))
            return true; // an incomplete point is refused by the row checks
        components.push_back(value);
    }
    const MixtureSumRefusal refusal = mCheckMixtureStartSum(components, facts.inAmounts, facts.totals);
    if (refusal.message == 0)
        return true;
    if (refusal.total.empty())
        mWriteMessageArgs(g_MessageCollector, static_cast<UINT4>(refusal.message), MSG_TO_BOX, ERROR_MSG, {});
    else
        mWriteMessageArgs(g_MessageCollector, static_cast<UINT4>(refusal.message), MSG_TO_BOX, ERROR_MSG,
                          {refusal.total});
    return false;
}

// The starting-point check of the stored texts: every numeric entry inside its factor's range.
bool startInDesignSpace(const MROptFields& s, const MROptDialogFacts& facts) {
    for (std::size_t i = 0; i < facts.factors.size() && i < s.startTexts.size(); ++i) {
        const MROptDialogFacts::Factor& f = facts.factors[i];
        if (f.text)
            continue;
        double value = 0;
        if (!numberOf(mTrimmed(s.startTexts[i], " \t"), value) || value < f.low - 1e-12 ||
            value > f.high + 1e-12) {
            warn(MSG_OPTDLG_START_OUTSIDE);
            return false;
        }
    }
    return facts.family != 2 || componentSumHolds(s.startTexts, facts);
}

} // namespace

INT4 mMROptListColumn(const std::string& text) {
    if (text.size() < 2 || (text[0] != 'C' && text[0] != 'c'))
        return 0;
    return static_cast<INT4>(std::strtol(text.substr(1, 6).c_str(), nullptr, 10));
}

// ---- The main dialog ----

CmMROptDlg::CmMROptDlg(MROptFields& settings, const MROptDialogFacts& facts)
    : m_settings(settings), m_facts(facts) {
    templateName = facts.family == 2 ? "MROPTMIXTURE" : "MROPT";
    caption = "Response Optimizer";
    helpContext = facts.family == 0 ? 1773 : facts.family == 2 ? 1776 : 1770;
}

bool CmMROptDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Select up to 25 response variables to optimize");
    label(d, "&Available:");
    host::addControl(d, host::ControlKind::ListBox, kMOAvailable, "");
    host::addControl(d, host::ControlKind::Button, kMOAdd, ">");
    host::addControl(d, host::ControlKind::Button, kMOAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kMORemoveAll, "<<");
    host::addControl(d, host::ControlKind::Button, kMORemove, "<");
    label(d, "&Selected:");
    host::addControl(d, host::ControlKind::ListBox, kMOSelected, "");
    host::addControl(d, host::ControlKind::Button, kMOSetup, "S&etup...");
    host::addControl(d, host::ControlKind::Button, kMOOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    if (m_facts.family == 2) {
        label(d, "Model Fitted in");
        host::addControl(d, host::ControlKind::RadioButton, kMOProportions, "Propor&tions");
        host::addControl(d, host::ControlKind::RadioButton, kMOPseudo, "Pse&udocomponents");
        mSetUnits(m_settings.units == 0 ? m_facts.designPseudo : m_settings.units != 3);
    }

    for (INT4 c : m_facts.candidates)
        if (m_settings.mFindResponse(c) < 0)
            host::listAddString(d, kMOAvailable, m_facts.listText(c));
    const std::size_t count = std::min(m_settings.responses.size(),
                                       static_cast<std::size_t>(std::max(m_settings.responseCount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const CmMROptResponse& r = m_settings.responses[i];
        if (r.selected && std::find(m_facts.candidates.begin(), m_facts.candidates.end(), r.column) !=
                              m_facts.candidates.end())
            host::listAddString(d, kMOSelected, m_facts.listText(r.column));
    }
    if (host::listCount(d, kMOAvailable) > 0)
        host::listSetSelection(d, kMOAvailable, 0);
    if (host::listCount(d, kMOSelected) > 0)
        host::listSetSelection(d, kMOSelected, 0);
    mAfterMove();
    return true;
}

void CmMROptDlg::mSetUnits(bool pseudo) {
    host::setCheck(hwnd, kMOProportions, !pseudo);
    host::setCheck(hwnd, kMOPseudo, pseudo);
}

void CmMROptDlg::mAfterMove() {
    const host::WindowId d = hwnd;
    const bool available = host::listCount(d, kMOAvailable) > 0;
    const bool selected = host::listCount(d, kMOSelected) > 0;
    mroptEnable(d, kMOSetup, selected);
    mroptEnable(d, kMOAdd, available);
    mroptEnable(d, kMOAddAll, available);
    mroptEnable(d, kMORemove, selected);
    mroptEnable(d, kMORemoveAll, selected);
    if (!available)
        focus(d, kMOSelected);
    if (!selected)
        focus(d, kMOAvailable);
}

void CmMROptDlg::mMoveOne() {
    const host::WindowId d = hwnd;
    const int at = host::listSelection(d, kMOAvailable);
    const std::vector<std::string> items = host::listItems(d, kMOAvailable);
    if (at < 0 || static_cast<std::size_t>(at) >= items.size())
        return;
    const int placed = host::listInsertString(d, kMOSelected, -1, items[static_cast<std::size_t>(at)]);
    host::listSetSelection(d, kMOSelected, placed);
    const int left = host::listDeleteString(d, kMOAvailable, at);
    if (left > 0)
        host::listSetSelection(d, kMOAvailable, std::min(at, left - 1));
}

void CmMROptDlg::mMoveBack() {
    const host::WindowId d = hwnd;
    const int at = host::listSelection(d, kMOSelected);
    const std::vector<std::string> items = host::listItems(d, kMOSelected);
    if (at < 0 || static_cast<std::size_t>(at) >= items.size())
        return;
    const std::string& item = items[static_cast<std::size_t>(at)];
    // Back among the available items in column order.
    const INT4 column = mMROptListColumn(item);
    const std::vector<std::string> available = host::listItems(d, kMOAvailable);
    int before = -1;
    for (std::size_t i = 0; i < available.size() && before < 0; ++i)
        if (mMROptListColumn(available[i]) > column)
            before = static_cast<int>(i);
    const int placed = host::listInsertString(d, kMOAvailable, before, item);
    host::listSetSelection(d, kMOAvailable, placed);
    const int left = host::listDeleteString(d, kMOSelected, at);
    if (left > 0)
        host::listSetSelection(d, kMOSelected, std::min(at, left - 1));
}

bool CmMROptDlg::mCountAllowed() {
    const int n = host::listCount(hwnd, kMOSelected);
    if (n < 1 || static_cast<std::size_t>(n) > kMroptMaxResponses) {
        warn(MSG_MROPT_RESPONSE_COUNT);
        return false;
    }
    return true;
}

void CmMROptDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing)
        return;
    const host::WindowId d = hwnd;
    if (id == kMOAdd || (id == kMOAvailable && code == host::LBN_DBLCLK)) {
        mMoveOne();
    } else if (id == kMOAddAll) {
        for (const std::string& item : host::listItems(d, kMOAvailable))
            host::listAddString(d, kMOSelected, item);
        while (host::listCount(d, kMOAvailable) > 0)
            host::listDeleteString(d, kMOAvailable, 0);
        host::listSetSelection(d, kMOSelected, 0);
    } else if (id == kMORemove || (id == kMOSelected && code == host::LBN_DBLCLK)) {
        mMoveBack();
    } else if (id == kMORemoveAll) {
        while (host::listCount(d, kMOSelected) > 0)
            host::listDeleteString(d, kMOSelected, 0);
        while (host::listCount(d, kMOAvailable) > 0)
            host::listDeleteString(d, kMOAvailable, 0);
        for (INT4 c : m_facts.candidates)
            host::listAddString(d, kMOAvailable, m_facts.listText(c));
        if (host::listCount(d, kMOAvailable) > 0)
            host::listSetSelection(d, kMOAvailable, 0);
    } else if (id == kMOProportions || id == kMOPseudo) {
        mSetUnits(id == kMOPseudo);
        return;
    } else if (id == kMOSetup) {
        mRunSetup();
        return;
    } else if (id == kMOOptions) {
        mRunOptions();
        return;
    } else {
        return;
    }
    mAfterMove();
}

void CmMROptDlg::mRunSetup() {
    if (!mCountAllowed())
        return;
    std::vector<CmMROptResponse> records;
    for (const std::string& item : host::listItems(hwnd, kMOSelected)) {
        const INT4 column = mMROptListColumn(item);
        const INT4 at = m_settings.mFindResponse(column);
        records.push_back(at >= 0 ? m_settings.responses[static_cast<std::size_t>(at)]
                                  : mNewMROptResponse(column, item));
    }
    CmMROptSetupDlg setup(records, m_facts.family);
    if (!setup.mDoModal(hwnd))
        return;
    for (const CmMROptResponse& r : records)
        m_settings.mRemoveResponse(m_settings.mFindResponse(r.column));
    for (const CmMROptResponse& r : records)
        m_settings.mSetResponse(r);
}

void CmMROptDlg::mRunOptions() {
    if (m_settings.startTexts.empty())
        m_settings.startTexts.assign(m_facts.factors.size(), std::string());
    CmMROptOptionsDlg options(m_settings, m_facts);
    if (!options.mDoModal(hwnd))
        return;
    m_settings.startGiven =
        !m_settings.startTexts.empty() && !mTrimmed(m_settings.startTexts[0], " \t").empty();
}

bool CmMROptDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const std::vector<std::string> selectedItems = host::listItems(d, kMOSelected);
    const bool mixture = m_facts.family == 2;
    const INT4 units = mixture && host::isChecked(d, kMOProportions) ? 3 : 4;
    INT4 count = 0;
    for (INT4 column : m_facts.candidates) {
        const std::string text = m_facts.listText(column);
        const bool selected =
            std::find(selectedItems.begin(), selectedItems.end(), text) != selectedItems.end();
        const INT4 at = m_settings.mFindResponse(column);
        if (at >= 0) {
            if (!selected) {
                m_settings.mRemoveResponse(at);
                continue;
            }
            m_settings.responses[static_cast<std::size_t>(at)].selected = true;
            if (mixture && (units == 4 || m_facts.designPseudo) && m_facts.hasInverseTerm &&
                m_facts.hasInverseTerm(column)) {
                error(MSG_MROPT_PSEUDO_INVERSE);
                return false;
            }
            ++count;
        } else if (selected) {
            warn(MSG_MROPT_COMPLETE_SETUP);
            return false;
        }
    }
    if (count < 1 || static_cast<std::size_t>(count) > kMroptMaxResponses) {
        warn(MSG_MROPT_RESPONSE_COUNT);
        return false;
    }
    if (m_settings.startGiven && !startInDesignSpace(m_settings, m_facts))
        return false;
    // The chosen records first, in the order the list shows them, so that the count names them.
    std::vector<CmMROptResponse> ordered;
    for (const std::string& item : selectedItems) {
        const INT4 at = m_settings.mFindResponse(mMROptListColumn(item));
        if (at >= 0)
            ordered.push_back(m_settings.responses[static_cast<std::size_t>(at)]);
    }
    for (const CmMROptResponse& r : m_settings.responses)
        if (std::find_if(ordered.begin(), ordered.end(),
                         [&r](const CmMROptResponse& o) { return o.column == r.column; }) == ordered.end())
            ordered.push_back(r);
    m_settings.responses = ordered;
    m_settings.responseCount = count;
    if (mixture)
        m_settings.units = units;
    return true;
}

void CmMROptDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    while (host::listCount(d, kMOSelected) > 0)
        host::listDeleteString(d, kMOSelected, 0);
    while (host::listCount(d, kMOAvailable) > 0)
        host::listDeleteString(d, kMOAvailable, 0);
    for (INT4 c : m_facts.candidates)
        host::listAddString(d, kMOAvailable, m_facts.listText(c));
    if (host::listCount(d, kMOAvailable) > 0)
        host::listSetSelection(d, kMOAvailable, 0);
    for (std::string& t : m_settings.startTexts)
        t.clear();
    m_settings.startGiven = m_settings.locals = m_settings.storeDesirability = false;
    m_settings.optiPlot = true;
    m_settings.hold = 0;
    m_settings.covariates.clear();
    m_settings.responses.clear();
    if (m_facts.family == 2)
        mSetUnits(m_facts.designPseudo);
    mAfterMove();
}

// ---- Setup ----

CmMROptSetupDlg::CmMROptSetupDlg(std::vector<CmMROptResponse>& records, INT4 family) : m_records(records) {
    templateName = "MROPTSETUP";
    caption = "Response Optimizer - Setup";
    helpContext = family == 0 ? 1774 : family == 1 ? 1771 : 1777;
}

// The table's share of its width by column: the response, the goal, the four numbers and the
// importance, which takes the rest.
constexpr INT4 kSetupTableWidth = 630;
constexpr double kSetupShares[] = {0.25, 0.15, 0.1, 0.1, 0.1, 0.1};
// At most five responses show below the labels; more scroll.
constexpr INT4 kSetupShownLines = 6;

bool CmMROptSetupDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    static const char* const labels[] = {"Response", "Goal",   "Lower",     "Target",
                                         "Upper",    "Weight", "Importance"};
    std::vector<CmDlgTableColumn> columns;
    INT4 used = 0;
    for (INT4 c = 0; c < 7; ++c) {
        const INT4 width =
            c < 6 ? static_cast<INT4>(kSetupTableWidth * kSetupShares[c]) : kSetupTableWidth - used;
        used += width;
        columns.push_back({labels[c], width, c == kMOResponseColumn, 8});
    }
    m_table.mCreate(d, kMOStartTable, columns, static_cast<INT4>(m_records.size()), kSetupShownLines);
    CmTableControl& table = m_table.mControl();
    table.mSetColumnStyle(kMOGoalColumn, static_cast<uint32_t>(TCS_DROPLIST));
    const std::string goals = std::string(kGoalNames[1]) + "\n" + kGoalNames[2] + "\n" + kGoalNames[3];
    table.mSetComboboxChoices(kMOGoalColumn, goals.c_str());
    for (std::size_t i = 0; i < m_records.size(); ++i)
        mFillRow(static_cast<INT4>(i), m_records[i]);
    table.mInvalidate();
    label(d, "Desirability functions for different goals - how Weights affect their shapes");
    label(d, "Minimize the Response: desirability 1 below the target, 0 above the upper value.");
    label(d, "Hit a target value: 0 outside the lower and upper values, 1 at the target.");
    label(d, "Maximize the Response: desirability 0 below the lower value, 1 above the target.");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    if (!m_records.empty())
        m_table.mFocusCell(kMOLowerColumn, 0);
    return false;
}

void CmMROptSetupDlg::mFillRow(INT4 row, const CmMROptResponse& r) {
    const INT4 goal = r.goal >= 1 && r.goal <= 3 ? r.goal : 2;
    m_table.mSetCell(kMOResponseColumn, row, mTrimmed(r.text, " \t"));
    m_table.mSetCell(kMOGoalColumn, row, kGoalNames[goal]);
    m_table.mSetCell(kMOLowerColumn, row, r.lower);
    m_table.mSetCell(kMOTargetColumn, row, r.target);
    m_table.mSetCell(kMOUpperColumn, row, r.upper);
    m_table.mSetCell(kMOWeightColumn, row, r.weight);
    m_table.mSetCell(kMOImportanceColumn, row, r.importance);
}

bool CmMROptSetupDlg::mOnOK() {
    std::vector<OptSetupRow> rows;
    const auto cell = [this](INT4 column, INT4 row) { return m_table.mCell(column, row).substr(0, 15); };
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const INT4 row = static_cast<INT4>(i);
        OptSetupRow r;
        r.goal = cell(kMOGoalColumn, row);
        r.lower = cell(kMOLowerColumn, row);
        r.target = cell(kMOTargetColumn, row);
        r.upper = cell(kMOUpperColumn, row);
        r.weight = cell(kMOWeightColumn, row);
        r.importance = cell(kMOImportanceColumn, row);
        rows.push_back(r);
    }
    const OptDialogRefusal refusal = mCheckOptSetupRows(rows);
    if (refusal.refused()) {
        warn(static_cast<UINT4>(refusal.message));
        m_table.mFocusCell(refusal.column, refusal.row);
        return false;
    }
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        CmMROptResponse& r = m_records[i];
        r.goal = mOptGoalCode(rows[i].goal);
        r.lower = rows[i].lower;
        r.target = rows[i].target;
        r.upper = rows[i].upper;
        r.weight = rows[i].weight;
        r.importance = rows[i].importance;
    }
    return true;
}

void CmMROptSetupDlg::mResetDefaults() {
    // The cell being edited gives up its editor first, so that what was typed there cannot come
    // back over the defaults.
    if (!m_records.empty())
        m_table.mFocusCell(kMOGoalColumn, 0);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        CmMROptResponse r = m_records[i];
        r.goal = 2;
        r.lower.clear();
        r.target.clear();
        r.upper.clear();
        r.weight = std::string(1, '1');
        r.importance = std::string(1, '1');
        mFillRow(static_cast<INT4>(i), r);
    }
    m_table.mControl().mInvalidate();
    if (!m_records.empty())
        m_table.mFocusCell(kMOGoalColumn, 0);
}

// ---- Options ----

CmMROptOptionsDlg::CmMROptOptionsDlg(MROptFields& settings, const MROptDialogFacts& facts)
    : m_settings(settings), m_facts(facts) {
    templateName = facts.family == 0 ? "MROPTOPTFACT" : facts.family == 2 ? "MROPTOPTMIX" : "MROPTOPT";
    caption = "Response Optimizer - Options";
    helpContext = facts.family == 0 ? 1775 : facts.family == 2 ? 1778 : 1772;
}

INT4 CmMROptOptionsDlg::mHoldChoice() const {
    return host::isChecked(hwnd, kMOHoldHigh) ? 1 : host::isChecked(hwnd, kMOHoldLow) ? 2 : 0;
}

void CmMROptOptionsDlg::mCollectCovariates() {
    const std::vector<INT4> columns =
        m_facts.covariateColumns ? m_facts.covariateColumns() : std::vector<INT4>{};
    for (INT4 c : columns)
        if (m_covariates.find(c) == m_covariates.end())
            m_covariates[c] = m_facts.covariateSetting ? m_facts.covariateSetting(c, m_settings.hold) : 0.0;
    for (auto it = m_covariates.begin(); it != m_covariates.end();)
        it = std::find(columns.begin(), columns.end(), it->first) == columns.end() ? m_covariates.erase(it)
                                                                                   : std::next(it);
}

void CmMROptOptionsDlg::mFillCovariates() {
    for (std::size_t i = 0; i < m_covariateRows.size(); ++i)
        m_second.mSetCell(kMOValueColumn, static_cast<INT4>(i),
                          settingText(m_covariates[m_covariateRows[i]]));
    m_second.mControl().mInvalidate();
}

CmDlgTable& CmMROptOptionsDlg::mStartTableOf(std::size_t i, INT4& row) {
    const bool second = m_facts.family == 2 && i >= m_firstSecond;
    row = static_cast<INT4>(second ? i - m_firstSecond : i);
    return second ? m_second : m_start;
}

// A starting-point table of the factors [first, end): their names and starting values, a text
// factor's value a drop-down cell of its two levels (-1 and 1 in coded units). It shows at most
// `capacity` lines; without rows it shows that many empty lines that take no input.
void CmMROptOptionsDlg::mMakeStartTable(CmDlgTable& table, uint32_t id, std::size_t first, std::size_t end,
                                        const std::string& heading, INT4 capacity) {
    end = std::max(first, std::min(end, m_facts.factors.size()));
    const auto n = static_cast<INT4>(end - first);
    constexpr INT4 kWidth = 300;
    const auto nameWidth = static_cast<INT4>(kWidth * 0.6);
    table.mCreate(hwnd, id, {{heading, nameWidth, true, 8}, {"Starting value", kWidth - nameWidth, false, 8}},
                  n == 0 ? capacity : n, capacity);
    CmTableControl& control = table.mControl();
    if (n == 0) {
        control.mSetColumnStyle(kMOValueColumn, static_cast<uint32_t>(TCS_READONLY));
        const std::vector<bool> none(static_cast<std::size_t>(capacity), false);
        control.mSetEditableRows(&none);
    }
    for (std::size_t i = first; i < end; ++i) {
        const MROptDialogFacts::Factor& f = m_facts.factors[i];
        const auto row = static_cast<INT4>(i - first);
        std::string shown =
            i < m_settings.startTexts.size() ? mTrimmed(m_settings.startTexts[i], " \t") : std::string();
        if (f.text && !m_facts.coded && !shown.empty())
            shown = shown == "-1" ? f.lowText : f.highText;
        table.mSetCell(0, row, mTrimmed(f.name, " \t"));
        table.mSetCell(kMOValueColumn, row, shown);
        if (f.text) {
            const std::string choices = m_facts.coded ? std::string("-1\n 1") : f.lowText + "\n" + f.highText;
            control.mSetComboboxChoice(kMOValueColumn, row, choices.c_str());
            control.mSetCellStyle(kMOValueColumn, row, static_cast<uint32_t>(TCS_DROPLIST));
        }
    }
    control.mInvalidate();
}

// One row per covariate in column order: its name and the setting it is held at. Without
// covariates three empty rows take no input.
void CmMROptOptionsDlg::mMakeCovariateTable() {
    const auto n = static_cast<INT4>(m_covariates.size());
    m_second.mCreate(hwnd, kMOSecondTable, {{"Name", 180, true, 31}, {"Setting", 120, false, 15}},
                     n == 0 ? 3 : n, 4);
    CmTableControl& control = m_second.mControl();
    if (n == 0) {
        control.mSetColumnStyle(kMOValueColumn, static_cast<uint32_t>(TCS_READONLY));
        const std::vector<bool> none(3, false);
        control.mSetEditableRows(&none);
    }
    for (const auto& entry : m_covariates) {
        const auto row = static_cast<INT4>(m_covariateRows.size());
        m_covariateRows.push_back(entry.first);
        m_second.mSetCell(0, row,
                          mTrimmed(m_facts.columnName ? m_facts.columnName(entry.first)
                                                      : mroptColumnNumberText(entry.first),
                                   " \t"));
    }
    mFillCovariates();
}

bool CmMROptOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    if (m_facts.family == 2) {
        // Two tables: the components, then the process variables or the amount total. The second
        // one is off when the design has neither process variables nor several amounts.
        m_firstSecond =
            std::min(static_cast<std::size_t>(std::max<INT4>(m_facts.components, 0)), m_facts.factors.size());
        mMakeStartTable(m_start, kMOStartTable, 0, m_firstSecond, "Components in design", 6);
        mMakeStartTable(m_second, kMOSecondTable, m_firstSecond, m_facts.factors.size(),
                        m_facts.amountTotal ? "Amount total in design" : "Process variables in design", 4);
        mroptEnable(d, kMOSecondTable, m_facts.factors.size() > m_firstSecond);
    } else {
        mMakeStartTable(m_start, kMOStartTable, 0, m_facts.factors.size(), "Factors in design", 6);
    }
    if (m_facts.family == 0) {
        m_covariates = m_settings.covariates;
        label(d, "Hold covariates at:", kMOHoldLabel);
        const host::WindowId first =
            host::addControl(d, host::ControlKind::RadioButton, kMOHoldHigh, "Hi&gh settings");
        host::setWindowStyle(first, host::windowStyle(first) | host::WS_GROUP);
        host::addControl(d, host::ControlKind::RadioButton, kMOHoldMiddle, "Mi&ddle settings");
        host::addControl(d, host::ControlKind::RadioButton, kMOHoldLow, "Lo&w settings");
        host::setCheck(d, kMOHoldHigh, m_settings.hold == 1);
        host::setCheck(d, kMOHoldMiddle, m_settings.hold == 0);
        host::setCheck(d, kMOHoldLow, m_settings.hold == 2);
        mCollectCovariates();
        mMakeCovariateTable();
        if (m_covariates.empty())
            for (uint32_t id : {kMOHoldLabel, kMOHoldHigh, kMOHoldMiddle, kMOHoldLow, kMOSecondTable})
                mroptEnable(d, id, false);
    }
    host::addControl(d, host::ControlKind::CheckBox, kMOOptiPlot, "Optimi&zation plot");
    host::addControl(d, host::ControlKind::CheckBox, kMOStoreDesirability,
                     "Store &composite desirability values");
    host::addControl(d, host::ControlKind::CheckBox, kMOLocals, "Display &local solutions");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, kMOStoreDesirability, m_settings.storeDesirability);
    host::setCheck(d, kMOLocals, m_settings.locals);
    if (m_facts.layoutMode) {
        mroptEnable(d, kMOOptiPlot, false);
        warn(MSG_MROPT_LAYOUT_MODE);
    } else {
        host::setCheck(d, kMOOptiPlot, m_settings.optiPlot);
    }
    if (!m_facts.factors.empty())
        m_start.mFocusCell(kMOValueColumn, 0);
    return false;
}

void CmMROptOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing || m_facts.family != 0 || (id != kMOHoldHigh && id != kMOHoldMiddle && id != kMOHoldLow))
        return;
    // The new hold choice gives every covariate its setting again, over what was typed.
    const INT4 hold = id == kMOHoldHigh ? 1 : id == kMOHoldLow ? 2 : 0;
    for (auto& entry : m_covariates)
        entry.second = m_facts.covariateSetting ? m_facts.covariateSetting(entry.first, hold) : 0.0;
    mFillCovariates();
}

// Reads and checks the starting-value tables; a refusal is reported with the focus on its cell.
bool CmMROptOptionsDlg::mCheckStart(std::vector<OptStartRow>& rows) {
    for (std::size_t i = 0; i < m_facts.factors.size(); ++i) {
        const MROptDialogFacts::Factor& f = m_facts.factors[i];
        INT4 row = 0;
        const CmDlgTable& table = mStartTableOf(i, row);
        rows.push_back({table.mCell(kMOValueColumn, row), f.text, f.low, f.high});
    }
    const auto q =
        m_facts.family == 2
            ? std::min(static_cast<std::size_t>(std::max<INT4>(m_facts.components, 0)), rows.size())
            : rows.size();
    const OptDialogRefusal refusal =
        m_facts.family == 2
            ? mCheckOptMixtureStart(
                  std::vector<OptStartRow>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(q)),
                  std::vector<OptStartRow>(rows.begin() + static_cast<std::ptrdiff_t>(q), rows.end()),
                  m_facts.amountTotal)
            : mCheckOptStartRows(rows);
    if (!refusal.refused())
        return true;
    if (refusal.message == MSG_OPTDLG_START_NUMERIC)
        error(MSG_OPTDLG_START_NUMERIC);
    else
        warn(static_cast<UINT4>(refusal.message));
    INT4 row = 0;
    CmDlgTable& table = mStartTableOf(static_cast<std::size_t>(refusal.row) + (refusal.second ? q : 0), row);
    table.mFocusCell(kMOValueColumn, row);
    return false;
}

bool CmMROptOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    std::vector<OptStartRow> rows;
    if (!mCheckStart(rows))
        return false;
    std::map<INT4, double> covariates;
    for (std::size_t i = 0; i < m_covariateRows.size(); ++i) {
        const auto row = static_cast<INT4>(i);
        double value = 0;
        const std::string text = m_second.mCell(kMOValueColumn, row);
        if (text.empty() || !numberOf(text, value)) {
            error(MSG_OPTDLG_START_NUMERIC);
            m_second.mFocusCell(kMOValueColumn, row);
            return false;
        }
        covariates[m_covariateRows[i]] = value;
    }
    if (m_facts.family == 2 && !mTrimmed(rows.empty() ? std::string() : rows[0].text, " \t").empty()) {
        std::vector<std::string> texts;
        for (const OptStartRow& r : rows)
            texts.push_back(r.text);
        if (!componentSumHolds(texts, m_facts)) {
            m_start.mFocusCell(kMOValueColumn, 0);
            return false;
        }
    }
    if (m_facts.family == 0) {
        m_settings.hold = mHoldChoice();
        m_settings.covariates = covariates;
    }
    m_settings.startTexts.resize(std::max(m_settings.startTexts.size(), m_facts.factors.size()));
    for (std::size_t i = 0; i < m_facts.factors.size(); ++i) {
        const MROptDialogFacts::Factor& f = m_facts.factors[i];
        std::string text = mTrimmed(rows[i].text, " \t");
        if (f.text && !m_facts.coded && !text.empty())
            text = text == f.lowText ? "-1" : " 1";
        else if (f.text && m_facts.coded && !text.empty())
            text = text == "-1" ? "-1" : " 1";
        m_settings.startTexts[i] = text;
    }
    m_settings.optiPlot = host::isChecked(d, kMOOptiPlot);
    m_settings.storeDesirability = host::isChecked(d, kMOStoreDesirability);
    m_settings.locals = host::isChecked(d, kMOLocals);
    return true;
}

void CmMROptOptionsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    for (std::size_t i = 0; i < m_facts.factors.size(); ++i) {
        INT4 row = 0;
        mStartTableOf(i, row).mSetCell(kMOValueColumn, row, "");
    }
    m_start.mControl().mInvalidate();
    if (m_facts.family == 2)
        m_second.mControl().mInvalidate();
    host::setCheck(d, kMOOptiPlot, !m_facts.layoutMode);
    host::setCheck(d, kMOStoreDesirability, false);
    host::setCheck(d, kMOLocals, false);
    if (m_facts.family == 0) {
        host::setCheck(d, kMOHoldHigh, false);
        host::setCheck(d, kMOHoldMiddle, true);
        host::setCheck(d, kMOHoldLow, false);
        for (auto& entry : m_covariates)
            entry.second = m_facts.covariateSetting ? m_facts.covariateSetting(entry.first, 0) : 0.0;
        mFillCovariates();
    }
    if (!m_facts.factors.empty())
        m_start.mFocusCell(kMOValueColumn, 0);
}
