#include "doe/taguchi/taguchi_predict_dialog.h"

#include "host/win/dialog.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdlib>

namespace {

void predictDialogWarn(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, args);
}

using dlg::label;

using dlg::enable;

void predictDialogButtons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

// The level choices of a factor: level numbers 1 to n in coded units, its level values otherwise.
std::vector<std::string> choices(const CmTaguchiFactorRec& f, bool coded) {
    std::vector<std::string> out;
    for (INT4 i = 0; i < f.mGetLevelCount(); ++i) {
        std::string t;
        if (coded)
            out.push_back(std::to_string(i + 1));
        else if (f.mGetLevelText(i, t))
            out.push_back(t);
    }
    return out;
}

std::string joinedWith(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (const std::string& i : items)
        out.append(out.empty() ? "" : separator).append(i);
    return out;
}

// A level text shown in a list-method cell: its level number in coded units.
std::string shownLevel(const CmTaguchiFactorRec& f, bool coded) {
    if (!coded)
        return f.m_strArrayColumn;
    const INT4 level = f.mFindLevelByText(f.m_strArrayColumn);
    return level > 0 ? std::to_string(level) : std::string();
}

// The variable list's filters: every kind of column and constant, not all missing (at first); in
// coded units the columns (narrowed to those that can hold level numbers by the worksheet's side)
// and the numeric constants, no factor; text; numbers and dates.
constexpr INT4 kLevelListAll = 127, kLevelListCoded = 207, kLevelListText = 82, kLevelListNumbers = 109;

} // namespace

std::string mTaguchiFactorShown(const CmTaguchiFactorRec& f) {
    return f.m_strName.empty() ? "C" + std::to_string(f.m_i4Column) : f.m_strName;
}

CmTaguchiTermRec mTaguchiMainTerm(const CmTaguchiDesign& design, INT4 i) {
    const CmTaguchiFactorRec& f = design.m_vcmFactors[static_cast<std::size_t>(i)];
    CmTaguchiTermRec t;
    t.m_bSelected = true;
    t.m_i4First = t.m_i4Second = i;
    t.m_strTerm = f.m_strLabel + ":" + mTaguchiFactorShown(f);
    return t;
}

CmTaguchiTermRec mTaguchiPairTerm(const CmTaguchiDesign& design, INT4 i, INT4 j) {
    CmTaguchiTermRec t;
    t.m_bSelected = true;
    t.m_i4First = i;
    t.m_i4Second = j;
    t.m_strTerm = design.m_vcmFactors[static_cast<std::size_t>(i)].m_strLabel +
                  design.m_vcmFactors[static_cast<std::size_t>(j)].m_strLabel;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Predict Taguchi Results

CmTaguchiPredictDlg::CmTaguchiPredictDlg(const CmTaguchiDesign& design, const CmTaguchiAnalysis& analysis,
                                         CmTaguchiPredict& settings, TaguchiLevelCheck checkLevels,
                                         TaguchiLevelVariables variables)
    : m_design(design), m_analysis(analysis), m_working(settings), m_caller(settings),
      m_checkLevels(std::move(checkLevels)), m_variables(std::move(variables)) {
    templateName = "TaguchiPredict";
    caption = "Predict Taguchi Results";
    helpContext = design.m_bDynamic ? 1671 : 1961;
    if (m_working.m_i4RunCount == 0) {
        m_working.m_vcmTerms.clear();
        for (INT4 i = 0; i < static_cast<INT4>(design.m_vcmFactors.size()); ++i)
            m_working.m_vcmTerms.push_back(mTaguchiMainTerm(design, i));
        m_working.m_vcmTerms.insert(m_working.m_vcmTerms.end(), analysis.m_vcmTerms.begin(),
                                    analysis.m_vcmTerms.end());
    }
    m_working.m_bTermsChosen = true;
}

bool CmTaguchiPredictDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Predict");
    host::addControl(d, host::ControlKind::CheckBox, kTPSN, "&Signal to noise ratio");
    host::addControl(d, host::ControlKind::CheckBox, kTPMean, m_design.m_bDynamic ? "Slo&pe" : "&Mean");
    host::addControl(d, host::ControlKind::CheckBox, kTPStdev, "Standard &deviation");
    host::addControl(d, host::ControlKind::CheckBox, kTPLnStdev, "&Log of standard deviation");
    host::addControl(d, host::ControlKind::CheckBox, kTPStore, "S&tore predicted values");
    host::addControl(d, host::ControlKind::Button, kTPTerms, "T&erms...");
    host::addControl(d, host::ControlKind::Button, kTPLevels, "Le&vels...");
    predictDialogButtons(d);
    mShow();
    return true;
}

void CmTaguchiPredictDlg::mShow() {
    const host::WindowId d = hwnd;
    if (mOneResponse())
        m_working.m_bPredictStdev = m_working.m_bPredictLnStdev = false;
    host::setCheck(d, kTPSN, m_working.m_bPredictSN);
    host::setCheck(d, kTPMean, m_design.m_bDynamic ? m_working.m_bPredictSlope : m_working.m_bPredictMean);
    host::setCheck(d, kTPStdev, m_working.m_bPredictStdev);
    host::setCheck(d, kTPLnStdev, m_working.m_bPredictLnStdev);
    host::setCheck(d, kTPStore, m_working.m_bStorePredictions);
    enable(d, kTPStdev, !mOneResponse());
    enable(d, kTPLnStdev, !mOneResponse());
}

void CmTaguchiPredictDlg::mOpenTerms() {
    CmTaguchiPredictTermsDlg page(m_design, m_working);
    page.mDoModal(hwnd);
}

void CmTaguchiPredictDlg::mOpenLevels() {
    CmTaguchiPredictLevelsDlg page(m_design, m_working, m_checkLevels, m_variables);
    page.mDoModal(hwnd);
}

void CmTaguchiPredictDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if ((wParam >> 16) != host::BN_CLICKED || closing)
        return;
    if (id == kTPTerms) {
        mOpenTerms();
    } else if (id == kTPLevels) {
        if (m_working.m_bTermsChosen) {
            mOpenLevels();
        } else {
            predictDialogWarn(MSG_TG_SELECT_TERMS_FIRST);
            mOpenTerms();
        }
    }
}

bool CmTaguchiPredictDlg::mOnOK() {
    const host::WindowId d = hwnd;
    if (!m_working.m_bTermsChosen) {
        predictDialogWarn(MSG_TG_NO_TERMS);
        mOpenTerms();
        return false;
    }
    if (!m_working.m_bLevelsChosen) {
        predictDialogWarn(MSG_TG_NO_LEVELS);
        mOpenLevels();
        return false;
    }
    const bool sn = host::isChecked(d, kTPSN), mean = host::isChecked(d, kTPMean),
               sd = !mOneResponse() && host::isChecked(d, kTPStdev),
               lnsd = !mOneResponse() && host::isChecked(d, kTPLnStdev);
    if (!sn && !mean && !sd && !lnsd) {
        predictDialogWarn(MSG_TG_NO_CHARACTERISTIC);
        return false;
    }
    m_working.m_bPredictSN = sn;
    (m_design.m_bDynamic ? m_working.m_bPredictSlope : m_working.m_bPredictMean) = mean;
    m_working.m_bPredictStdev = sd;
    m_working.m_bPredictLnStdev = lnsd;
    m_working.m_bStorePredictions = host::isChecked(d, kTPStore);
    ++m_working.m_i4RunCount;
    m_caller = m_working;
    return true;
}

void CmTaguchiPredictDlg::mResetDefaults() {
    m_working.mSetDefaults();
    mShow();
}

// ---------------------------------------------------------------------------------------------
// Terms page

CmTaguchiPredictTermsDlg::CmTaguchiPredictTermsDlg(const CmTaguchiDesign& design, CmTaguchiPredict& settings)
    : m_design(design), m_copy(settings), m_caller(settings) {
    templateName = "TaguchiPredictTerms";
    caption = "Predict Taguchi Results - Terms";
    helpContext = 1962;
    const auto n = static_cast<INT4>(design.m_vcmFactors.size());
    for (INT4 i = 0; i < n; ++i)
        m_terms.push_back(mTaguchiMainTerm(design, i));
    for (INT4 i = 0; i < n; ++i)
        for (INT4 j = i + 1; j < n; ++j)
            m_terms.push_back(mTaguchiPairTerm(design, i, j));
    for (const CmTaguchiTermRec& s : m_copy.m_vcmTerms)
        if (std::any_of(m_terms.begin(), m_terms.end(),
                        [&s](const CmTaguchiTermRec& t) { return t.m_strTerm == s.m_strTerm; }) &&
            std::find(m_selected.begin(), m_selected.end(), s.m_strTerm) == m_selected.end())
            m_selected.push_back(s.m_strTerm);
}

bool CmTaguchiPredictTermsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Available Terms:");
    host::WindowId list = host::addControl(d, host::ControlKind::ListBox, kTPAvailable, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    host::addControl(d, host::ControlKind::Button, kTPAdd, ">");
    host::addControl(d, host::ControlKind::Button, kTPAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kTPRemove, "<");
    host::addControl(d, host::ControlKind::Button, kTPRemoveAll, "<<");
    label(d, "&Selected Terms:");
    list = host::addControl(d, host::ControlKind::ListBox, kTPSelected, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    predictDialogButtons(d);
    mShowTerms();
    return true;
}

void CmTaguchiPredictTermsDlg::mShowTerms() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kTPAvailable, kTPSelected})
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    for (const CmTaguchiTermRec& t : m_terms)
        if (std::find(m_selected.begin(), m_selected.end(), t.m_strTerm) == m_selected.end())
            host::listAddString(d, kTPAvailable, t.m_strTerm);
    for (const std::string& s : m_selected)
        host::listAddString(d, kTPSelected, s);
}

void CmTaguchiPredictTermsDlg::mMove(bool toSelected, bool all, bool current) {
    mMoveListItems(hwnd, toSelected ? kTPAvailable : kTPSelected, toSelected, all, current, m_selected);
    mShowTerms();
}

void CmTaguchiPredictTermsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (code == host::BN_CLICKED &&
        (id == kTPAdd || id == kTPAddAll || id == kTPRemove || id == kTPRemoveAll))
        mMove(id == kTPAdd || id == kTPAddAll, id == kTPAddAll || id == kTPRemoveAll, false);
    else if (code == host::LBN_DBLCLK && (id == kTPAvailable || id == kTPSelected))
        mMove(id == kTPAvailable, false, true);
}

bool CmTaguchiPredictTermsDlg::mOnOK() {
    std::vector<CmTaguchiTermRec> mains, interactions;
    for (const std::string& s : m_selected)
        for (const CmTaguchiTermRec& t : m_terms)
            if (t.m_strTerm == s) {
                (t.m_i4First == t.m_i4Second ? mains : interactions).push_back(t);
                break;
            }
    if (mains.empty() && interactions.empty()) {
        predictDialogWarn(MSG_TG_NO_TERMS);
        return false;
    }
    for (const CmTaguchiTermRec& t : interactions)
        for (INT4 f : {t.m_i4First, t.m_i4Second})
            if (std::none_of(mains.begin(), mains.end(),
                             [f](const CmTaguchiTermRec& m) { return m.m_i4First == f; })) {
                predictDialogWarn(
                    MSG_TG_INTERACTION_NEEDS_MAIN,
                    {t.m_strTerm, mTaguchiFactorShown(m_design.m_vcmFactors[static_cast<std::size_t>(f)])});
                return false;
            }
    CmTaguchiPredict s = m_copy;
    s.m_vcmTerms = mains;
    s.m_vcmTerms.insert(s.m_vcmTerms.end(), interactions.begin(), interactions.end());
    // The level lists follow the new main effects; a factor keeps the level it had.
    const bool hadLevels = !(s.m_bUseVariables ? m_copy.m_vcmVariableLevels : m_copy.m_vcmListLevels).empty();
    s.m_vcmVariableLevels = CmTaguchiPredictLevelsDlg::mRecords(m_design, s, true, s.m_bCodedLevels);
    s.m_vcmListLevels = CmTaguchiPredictLevelsDlg::mRecords(m_design, s, false, s.m_bCodedLevels);
    const std::vector<CmTaguchiFactorRec>& current =
        s.m_bUseVariables ? s.m_vcmVariableLevels : s.m_vcmListLevels;
    s.m_bLevelsChosen =
        hadLevels && std::none_of(current.begin(), current.end(),
                                  [](const CmTaguchiFactorRec& f) { return f.m_strArrayColumn.empty(); });
    s.m_bTermsChosen = true;
    m_copy = s;
    m_caller = s;
    return true;
}

void CmTaguchiPredictTermsDlg::mResetDefaults() {
    m_selected.clear();
    mShowTerms();
}

// ---------------------------------------------------------------------------------------------
// Levels page

CmTaguchiPredictLevelsDlg::CmTaguchiPredictLevelsDlg(const CmTaguchiDesign& design,
                                                     CmTaguchiPredict& settings, TaguchiLevelCheck check,
                                                     TaguchiLevelVariables variables)
    : m_design(design), m_copy(settings), m_caller(settings), m_check(std::move(check)),
      m_variables(std::move(variables)) {
    templateName = "TaguchiPredictLevels";
    caption = "Predict Taguchi Results - Levels";
    helpContext = 1963;
}

std::vector<CmTaguchiFactorRec> CmTaguchiPredictLevelsDlg::mRecords(const CmTaguchiDesign& design,
                                                                    const CmTaguchiPredict& settings,
                                                                    bool variables, bool coded) {
    const std::vector<CmTaguchiFactorRec>& previous =
        variables ? settings.m_vcmVariableLevels : settings.m_vcmListLevels;
    std::vector<CmTaguchiFactorRec> out;
    for (const CmTaguchiTermRec& t : settings.m_vcmTerms) {
        if (t.m_i4First != t.m_i4Second || t.m_i4First < 0 ||
            t.m_i4First >= static_cast<INT4>(design.m_vcmFactors.size()))
            continue;
        CmTaguchiFactorRec r = design.m_vcmFactors[static_cast<std::size_t>(t.m_i4First)];
        r.m_strArrayColumn.clear();
        if (!variables) {
            const std::vector<std::string> levels = choices(r, false);
            r.m_strArrayColumn = levels.empty() ? std::string() : levels.front();
            r.m_strExtra = joinedWith(choices(r, coded), "\n");
        }
        for (const CmTaguchiFactorRec& p : previous)
            if (p.m_i4Column == r.m_i4Column && !p.m_strArrayColumn.empty())
                r.m_strArrayColumn = p.m_strArrayColumn;
        out.push_back(r);
    }
    return out;
}

INT4 CmTaguchiPredictLevelsDlg::mListFlags(bool coded, INT4 namedKind) {
    if (namedKind == 0)
        return kLevelListAll;
    return coded ? kLevelListCoded : namedKind == 2 ? kLevelListText : kLevelListNumbers;
}

INT4 CmTaguchiPredictLevelsDlg::mRequiredRows() const {
    const INT4 signalLevels = m_design.m_bDynamic ? m_design.m_cmSignal.mGetLevelCount() : 1;
    return m_design.m_i4Runs * std::max<INT4>(signalLevels, 1);
}

void CmTaguchiPredictLevelsDlg::mFillList(INT4 flags) {
    if (!m_list)
        return;
    m_list->mFill(m_variables.items
                      ? m_variables.items(flags, mRequiredRows(), host::isChecked(hwnd, kTPCoded))
                      : std::vector<CmVarListItem>{});
    mEnableList();
}

void CmTaguchiPredictLevelsDlg::mEnableList() {
    const bool on = host::isChecked(hwnd, kTPVariables) && m_list && m_list->mCount() > 0;
    enable(hwnd, kVarListId, on);
    enable(hwnd, kVarSelectId, on);
}

void CmTaguchiPredictLevelsDlg::mPutSelection() {
    const host::WindowId d = hwnd;
    // The current row is that of the table's level cell cursor (its notice may still be queued).
    TABLEPOINT active{-1, -1};
    if (m_table.mControl().mGetActiveCell(&active) != 0 && active.x == kTPLevelsColumn && active.y >= 0 &&
        static_cast<std::size_t>(active.y) < m_records.size())
        m_row = static_cast<std::size_t>(active.y);
    const int at = host::listSelection(d, kVarListId);
    if (!m_list || !host::isChecked(d, kTPVariables) || at < 0 || at >= m_list->mCount() ||
        m_row >= m_records.size())
        return;
    // The entry's name; a variable without one is written as its column or constant.
    const CmVarListItem& item = m_list->mItems()[static_cast<std::size_t>(at)];
    const std::string name =
        item.name.empty() ? (item.constant ? "K" : "C") + std::to_string(item.number) : item.name;
    m_table.mSetCell(kTPLevelsColumn, static_cast<INT4>(m_row), name);
    m_table.mControl().mInvalidate();
    host::listSetSelection(d, kVarListId, -1);
    // The next row becomes current; the last stays, its cell shown anew with the name.
    const std::size_t next = std::min(m_row + 1, m_records.size() - 1);
    m_table.mFocusCell(kTPLevelsColumn, static_cast<INT4>(next));
    mRowChosen(next);
}

void CmTaguchiPredictLevelsDlg::mRowChosen(std::size_t row) {
    if (row >= m_records.size())
        return;
    // The cell chosen becomes the current row; one that names a variable offers the variables of
    // its kind.
    m_row = row;
    if (!host::isChecked(hwnd, kTPVariables))
        return;
    const std::string named = m_table.mCell(kTPLevelsColumn, static_cast<INT4>(row));
    const INT4 kind = !named.empty() && m_variables.namedKind ? m_variables.namedKind(named) : 0;
    if (kind != 0)
        mFillList(mListFlags(host::isChecked(hwnd, kTPCoded), kind));
}

bool CmTaguchiPredictLevelsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    // The worksheet's columns and constants, for the cells of the variables method.
    const host::WindowId list = host::addControl(d, host::ControlKind::ListBox, kVarListId, "");
    host::setControlFixedPitch(list, true);
    host::addControl(d, host::ControlKind::Button, kVarSelectId, "Select");
    m_list = std::make_unique<CmDlgVarList>(d);
    label(d, "Units for the new levels");
    host::addControl(d, host::ControlKind::RadioButton, kTPUncoded, "&Uncoded units");
    host::addControl(d, host::ControlKind::RadioButton, kTPCoded, "&Coded units");
    label(d, "Method of giving the new levels");
    host::addControl(d, host::ControlKind::RadioButton, kTPVariables,
                     "Select &variables stored in worksheet");
    host::addControl(d, host::ControlKind::RadioButton, kTPList, "Select levels from a &list");
    m_records = mRecords(m_design, m_copy, m_copy.m_bUseVariables, m_copy.m_bCodedLevels);
    m_table.mNotifyEditorPlaced(kTPLevelTable);
    m_table.mCreate(
        d, kTPLevelTable,
        {{mTableLabelText(7359, "Factor"), 120, true, 31}, {mTableLabelText(7451, "Levels"), 160, false, 31}},
        static_cast<INT4>(m_records.size()), 5);
    predictDialogButtons(d);
    mShow();
    m_row = 0;
    mFillList(kLevelListAll);
    return true;
}

void CmTaguchiPredictLevelsDlg::mShow() {
    const host::WindowId d = hwnd;
    const bool variables = m_copy.m_bUseVariables, coded = m_copy.m_bCodedLevels;
    host::setCheck(d, kTPUncoded, !coded);
    host::setCheck(d, kTPCoded, coded);
    host::setCheck(d, kTPVariables, variables);
    host::setCheck(d, kTPList, !variables);
    CmTableControl& table = m_table.mControl();
    // Variables are typed (or selected from the list); levels are chosen from each factor's own.
    table.mSetColumnStyle(kTPLevelsColumn, variables ? 0u : static_cast<uint32_t>(TCS_DROPLIST));
    std::vector<std::string> factors, levels;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const CmTaguchiFactorRec& r = m_records[i];
        factors.push_back(mTaguchiFactorShown(r));
        levels.push_back(variables ? r.m_strArrayColumn : shownLevel(r, coded));
        if (!variables)
            table.mSetComboboxChoice(kTPLevelsColumn, static_cast<INT4>(i),
                                     joinedWith(choices(r, coded), "\n").c_str());
    }
    m_table.mSetColumn(kTPFactorColumn, factors);
    m_table.mSetColumn(kTPLevelsColumn, levels);
}

void CmTaguchiPredictLevelsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM lParam) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
    if (closing)
        return;
    if (id == kTPLevelTable && code == static_cast<uint32_t>(TCM_EDITORPLACED)) {
        if (static_cast<INT4>((lParam >> 16) & 0xFFFF) == kTPLevelsColumn)
            mRowChosen(static_cast<std::size_t>(lParam & 0xFFFF));
        return;
    }
    if ((id == kVarSelectId && code == host::BN_CLICKED) || (id == kVarListId && code == host::LBN_DBLCLK)) {
        mPutSelection();
        return;
    }
    if (code != host::BN_CLICKED)
        return;
    if (id != kTPUncoded && id != kTPCoded && id != kTPVariables && id != kTPList)
        return;
    const bool variables = host::isChecked(hwnd, kTPVariables), coded = host::isChecked(hwnd, kTPCoded);
    if (variables == m_copy.m_bUseVariables && coded == m_copy.m_bCodedLevels)
        return;
    // the cells typed so far stay with the method they were typed for
    if (m_copy.m_bUseVariables) {
        const std::vector<std::string> typed = m_table.mColumn(kTPLevelsColumn);
        for (std::size_t i = 0; i < m_records.size() && i < typed.size(); ++i)
            m_records[i].m_strArrayColumn = typed[i];
        m_copy.m_vcmVariableLevels = m_records;
    }
    m_copy.m_bUseVariables = variables;
    m_copy.m_bCodedLevels = coded;
    m_records = mRecords(m_design, m_copy, variables, coded);
    mShow();
    mFillList(kLevelListAll);
}

bool CmTaguchiPredictLevelsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    std::vector<std::string> cells = m_table.mColumn(kTPLevelsColumn);
    cells.resize(m_records.size());
    CmTaguchiPredict s = m_copy;
    s.m_bUseVariables = host::isChecked(d, kTPVariables);
    s.m_bCodedLevels = host::isChecked(d, kTPCoded);
    std::vector<CmTaguchiFactorRec> records = m_records;
    if (s.m_bUseVariables) {
        INT4 bad = 0;
        if (m_check && !m_check(records, cells, s.m_bCodedLevels, bad)) {
            m_table.mFocusCell(kTPLevelsColumn, bad);
            return false;
        }
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].m_strArrayColumn = cells[i];
        s.m_vcmVariableLevels = records;
    } else {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::vector<std::string> allowed = choices(records[i], s.m_bCodedLevels);
            const auto at = std::find(allowed.begin(), allowed.end(), cells[i]);
            if (cells[i].empty() || at == allowed.end()) {
                predictDialogWarn(cells[i].empty() ? MSG_TG_LEVELS_BLANK : MSG_TG_LEVELS_DONT_MATCH);
                m_table.mFocusCell(kTPLevelsColumn, static_cast<INT4>(i));
                return false;
            }
            std::string value = cells[i];
            if (s.m_bCodedLevels)
                records[i].mGetLevelText(static_cast<INT4>(at - allowed.begin()), value);
            records[i].m_strArrayColumn = value;
        }
        s.m_vcmListLevels = records;
    }
    s.m_bLevelsChosen = true;
    m_copy = s;
    m_caller = s;
    return true;
}

void CmTaguchiPredictLevelsDlg::mResetDefaults() {
    m_copy.mResetLevels();
    m_records = mRecords(m_design, m_copy, true, false);
    mShow();
    m_row = 0;
    mFillList(kLevelListAll);
}
