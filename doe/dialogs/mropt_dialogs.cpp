#include "doe/dialogs/mropt_dialogs.h"

#include "base/assert.h"
#include "base/is_number.h"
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
std::string columnNumberText(INT4 n) {
    std::string text(1, 'C');
    text += std::to_string(n);
    return text;
}

constexpr std::size_t kMaxResponses = 25;
// The Setup table's layout in pixels: its rows, line height, margin and width.
constexpr std::size_t kSetupTableRows = 8;
constexpr INT4 kSetupLine = 30, kSetupMargin = 8, kSetupWidth = 930;
const char* const kGoalNames[] = {"", "Minimize", "Target", "Maximize"};
const char* const kSetupLabels[] = {"", "", "Lower:", "Target:", "Upper:", "Weight:", "Importance:"};

std::string stringText(UINT4 id) {
    char buffer[512] = {};
    return mGetString(static_cast<int>(id), buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

void warn(UINT4 id) {
    mMessageBox(stringText(id).c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

// An error reported through the message collector (shown in a box while a dialog is up).
void error(UINT4 id) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, {});
}

using dlg::label;

std::string fieldText(host::WindowId d, uint32_t id) {
    const host::WindowId w = host::childById(d, id);
    return w != 0 ? host::windowTitle(w) : std::string();
}

void setField(host::WindowId d, uint32_t id, const std::string& text) {
    if (const host::WindowId w = host::childById(d, id))
        host::setWindowText(w, text);
}

void enable(host::WindowId d, uint32_t id, bool on) {
    if (const host::WindowId w = host::childById(d, id))
        host::enableWindow(w, on);
}

void focus(host::WindowId d, uint32_t id) {
    if (const host::WindowId w = host::childById(d, id))
        host::setFocus(w);
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool numberOf(const std::string& text, double& value) {
    return mIsNumber(text.c_str(), &value, "", false, false);
}

std::string settingText(double value) {
    return trimmed(mFormatWithCommonFormat(value));
}

// Mixture family: the components of a starting point add up to the design's total; else the
// refusal is reported.
bool componentSumHolds(const std::vector<std::string>& texts, const MROptDialogFacts& facts) {
    std::vector<double> components;
    for (std::size_t i = 0; i < texts.size() && i < static_cast<std::size_t>(facts.components); ++i) {
        double value = 0;
        if (!numberOf(trimmed(texts[i]), value))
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
        if (!numberOf(trimmed(s.startTexts[i]), value) || value < f.low - 1e-12 || value > f.high + 1e-12) {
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
    enable(d, kMOSetup, selected);
    enable(d, kMOAdd, available);
    enable(d, kMOAddAll, available);
    enable(d, kMORemove, selected);
    enable(d, kMORemoveAll, selected);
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
    if (n < 1 || static_cast<std::size_t>(n) > kMaxResponses) {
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
    m_settings.startGiven = !m_settings.startTexts.empty() && !trimmed(m_settings.startTexts[0]).empty();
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
    if (count < 1 || static_cast<std::size_t>(count) > kMaxResponses) {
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

bool CmMROptSetupDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    // Up to eight rows are laid out as a table, one line per response; more rows are left to the
    // windows' own layout, which scrolls.
    const bool table = m_records.size() <= kSetupTableRows;
    INT4 x = kSetupMargin, y = kSetupMargin;
    const auto place = [table, &x, &y](host::WindowId w, INT4 width, INT4 height = kSetupLine - 6) {
        if (table)
            host::moveWindow(w, {x, y, x + width, y + height});
        x += width + 6;
    };
    const auto newLine = [&x, &y](INT4 height = kSetupLine) {
        x = kSetupMargin;
        y += height;
    };
    place(label(d, "Goal, lower, target and upper values, weight and importance of each response:"),
          kSetupWidth);
    newLine();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const INT4 row = static_cast<INT4>(i);
        place(label(d, trimmed(m_records[i].text)), 100);
        for (INT4 goal = 1; goal <= 3; ++goal) {
            const host::WindowId radio = host::addControl(d, host::ControlKind::RadioButton,
                                                          mSetupCellId(row, 6 + goal), kGoalNames[goal]);
            if (goal == 1)
                host::setWindowStyle(radio, host::windowStyle(radio) | host::WS_GROUP);
            place(radio, 76);
        }
        for (INT4 column = 2; column <= 6; ++column) {
            place(label(d, kSetupLabels[column]), column == 6 ? 72 : 44);
            place(host::addControl(d, host::ControlKind::Edit, mSetupCellId(row, column), ""), 54);
        }
        newLine();
        mFillRow(row, m_records[i]);
    }
    newLine(kSetupLine / 2);
    for (const char* text :
         {"Desirability functions for different goals - how Weights affect their shapes",
          "Minimize the Response: desirability 1 below the target, 0 above the upper value.",
          "Hit a target value: 0 outside the lower and upper values, 1 at the target.",
          "Maximize the Response: desirability 0 below the lower value, 1 above the target."}) {
        place(label(d, text), kSetupWidth);
        newLine(kSetupLine - 6);
    }
    newLine(kSetupLine / 2);
    x = kSetupWidth + kSetupMargin - 3 * 96;
    place(host::addControl(d, host::ControlKind::Button, host::IDOK, "OK"), 90, kSetupLine);
    place(host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel"), 90, kSetupLine);
    place(host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults"), 90,
          kSetupLine);
    newLine();
    if (table)
        host::moveWindow(d, {0, 0, kSetupWidth + 2 * kSetupMargin, y + kSetupMargin});
    if (!m_records.empty())
        focus(d, mSetupCellId(0, 2));
    return false;
}

void CmMROptSetupDlg::mFillRow(INT4 row, const CmMROptResponse& r) {
    const host::WindowId d = hwnd;
    const INT4 goal = r.goal >= 1 && r.goal <= 3 ? r.goal : 2;
    for (INT4 g = 1; g <= 3; ++g)
        host::setCheck(d, mSetupCellId(row, 6 + g), g == goal);
    setField(d, mSetupCellId(row, 2), r.lower);
    setField(d, mSetupCellId(row, 3), r.target);
    setField(d, mSetupCellId(row, 4), r.upper);
    setField(d, mSetupCellId(row, 5), r.weight);
    setField(d, mSetupCellId(row, 6), r.importance);
}

bool CmMROptSetupDlg::mOnOK() {
    const host::WindowId d = hwnd;
    std::vector<OptSetupRow> rows;
    const auto cell = [d](INT4 row, INT4 column) {
        return fieldText(d, mSetupCellId(row, column)).substr(0, 15);
    };
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const INT4 row = static_cast<INT4>(i);
        OptSetupRow r;
        r.goal = kGoalNames[2];
        for (INT4 g = 1; g <= 3; ++g)
            if (host::isChecked(d, mSetupCellId(row, 6 + g)))
                r.goal = kGoalNames[g];
        r.lower = cell(row, 2);
        r.target = cell(row, 3);
        r.upper = cell(row, 4);
        r.weight = cell(row, 5);
        r.importance = cell(row, 6);
        rows.push_back(r);
    }
    const OptDialogRefusal refusal = mCheckOptSetupRows(rows);
    if (refusal.refused()) {
        warn(static_cast<UINT4>(refusal.message));
        focus(d, mSetupCellId(refusal.row, refusal.column));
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
    if (!m_records.empty())
        focus(hwnd, mSetupCellId(0, 7));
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
        setField(hwnd, mCovariateCellId(static_cast<INT4>(i)), settingText(m_covariates[m_covariateRows[i]]));
}

// The starting-value rows [first, end) of the factor list: the factor's name and its field.
void CmMROptOptionsDlg::mAddStartRows(std::size_t first, std::size_t end) {
    const host::WindowId d = hwnd;
    for (std::size_t i = first; i < end && i < m_facts.factors.size(); ++i) {
        const MROptDialogFacts::Factor& f = m_facts.factors[i];
        std::string shown = i < m_settings.startTexts.size() ? m_settings.startTexts[i] : std::string();
        if (f.text && !m_facts.coded && !trimmed(shown).empty())
            shown = trimmed(shown) == "-1" ? f.lowText : f.highText;
        std::string name = f.name;
        if (f.text)
            name += m_facts.coded ? " (-1 or 1)" : " (" + f.lowText + " or " + f.highText + ")";
        label(d, name + ":");
        host::addControl(d, host::ControlKind::Edit, mStartCellId(static_cast<INT4>(i)), trimmed(shown));
    }
}

bool CmMROptOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    if (m_facts.family == 2) {
        // Two tables: the components, then the process variables or the amount total. The second
        // one is off when the design has neither process variables nor several amounts.
        const auto q = static_cast<std::size_t>(std::max<INT4>(m_facts.components, 0));
        label(d, "Components in design", kMOStartTable);
        label(d, "Starting value");
        mAddStartRows(0, q);
        label(d, m_facts.amountTotal ? "Amount total in design" : "Process variables in design",
              kMOSecondTable);
        label(d, "Starting value");
        mAddStartRows(q, m_facts.factors.size());
        enable(d, kMOSecondTable, m_facts.factors.size() > q);
    } else {
        label(d, "Starting value of each factor in design (optional):");
        mAddStartRows(0, m_facts.factors.size());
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
        for (const auto& entry : m_covariates) {
            const INT4 row = static_cast<INT4>(m_covariateRows.size());
            m_covariateRows.push_back(entry.first);
            label(d, trimmed(m_facts.columnName ? m_facts.columnName(entry.first)
                                                : columnNumberText(entry.first)) +
                         " setting:");
            host::addControl(d, host::ControlKind::Edit, mCovariateCellId(row), "");
        }
        mFillCovariates();
        if (m_covariates.empty())
            for (uint32_t id : {kMOHoldLabel, kMOHoldHigh, kMOHoldMiddle, kMOHoldLow})
                enable(d, id, false);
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
        enable(d, kMOOptiPlot, false);
        warn(MSG_MROPT_LAYOUT_MODE);
    } else {
        host::setCheck(d, kMOOptiPlot, m_settings.optiPlot);
    }
    if (!m_facts.factors.empty())
        focus(d, mStartCellId(0));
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
    const host::WindowId d = hwnd;
    for (std::size_t i = 0; i < m_facts.factors.size(); ++i) {
        const MROptDialogFacts::Factor& f = m_facts.factors[i];
        rows.push_back({fieldText(d, mStartCellId(static_cast<INT4>(i))), f.text, f.low, f.high});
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
    focus(d, mStartCellId(refusal.row + (refusal.second ? static_cast<INT4>(q) : 0)));
    return false;
}

bool CmMROptOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    std::vector<OptStartRow> rows;
    if (!mCheckStart(rows))
        return false;
    std::map<INT4, double> covariates;
    for (std::size_t i = 0; i < m_covariateRows.size(); ++i) {
        const uint32_t cell = mCovariateCellId(static_cast<INT4>(i));
        double value = 0;
        const std::string text = trimmed(fieldText(d, cell));
        if (text.empty() || !numberOf(text, value)) {
            error(MSG_OPTDLG_START_NUMERIC);
            focus(d, cell);
            return false;
        }
        covariates[m_covariateRows[i]] = value;
    }
    if (m_facts.family == 2 && !trimmed(rows.empty() ? std::string() : rows[0].text).empty()) {
        std::vector<std::string> texts;
        for (const OptStartRow& r : rows)
            texts.push_back(r.text);
        if (!componentSumHolds(texts, m_facts)) {
            focus(d, mStartCellId(0));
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
        std::string text = trimmed(rows[i].text);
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
    for (std::size_t i = 0; i < m_facts.factors.size(); ++i)
        setField(d, mStartCellId(static_cast<INT4>(i)), "");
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
        focus(d, mStartCellId(0));
}
