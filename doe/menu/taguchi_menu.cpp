// The Taguchi entries of the design menu: Create Taguchi Design, Analyze Taguchi Design and Predict
// Taguchi Results. Each
// works on a copy of the worksheet's Taguchi object (or the defaults), shows its dialog, stores
// the accepted object in the worksheet's design state (saved with the worksheet) and queues the
// session-command text (OADesign, %ROBUST) that does the work, as typed commands would.
#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "command/cdl/cdl_cmnd_utilities.h"
#include "command/dialog/dialog_commands.h"
#include "command/dialog/dialog_design_command.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/menu/doe_menu.h"
#include "doe/taguchi/taguchi_analyze_dialog.h"
#include "doe/taguchi/taguchi_checks.h"
#include "doe/taguchi/taguchi_command_text.h"
#include "doe/taguchi/taguchi_design_dialog.h"
#include "doe/taguchi/taguchi_level_cells.h"
#include "doe/taguchi/taguchi_objects.h"
#include "doe/taguchi/taguchi_predict_dialog.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "worksheet/store_bridge.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

namespace {

// A numbered message in a box at once; the dialog stays open.
void menuWarn(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, args);
}

// Shows why a typed name was refused: its message, or the variable-name rules' own reason.
void refuseName(const std::string& name, UINT4 message) {
    if (message != 0)
        menuWarn(message);
    else
        mCheckVarNameSyntax(name.c_str());
}

std::string fieldText(host::WindowId dialog, uint32_t id) {
    std::string text = host::windowTitle(host::childById(dialog, id));
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream s(text);
    std::string w;
    while (s >> w)
        out.push_back(w);
    return out;
}

// Runs a dialog of the controls `build` adds, with OK (captioned `okText`), Cancel and Help (the
// topic `helpContext`, also on F1); true when it ended with OK.
bool runDialog(const std::string& templateName, const std::string& caption,
               const std::function<void(host::WindowId)>& build,
               const std::function<bool(host::WindowId)>& onOk, UINT4 helpContext,
               const std::string& okText = "OK") {
    const host::WindowId dialog =
        host::createDialog(host::mainWindow(), templateName, caption,
                           [&onOk, helpContext, caption](const host::Message& m) -> host::LRESULT {
                               if (m.message == host::WM_HELP) {
                                   mShowDialogHelp(helpContext, caption);
                                   return 1;
                               }
                               // Tab moves through a table's cells before the focus leaves it.
                               if (m.message == host::WM_KEYDOWN && m.wParam == host::VK_TAB) {
                                   const host::WindowId focus = host::focusWindow();
                                   if (focus == 0 || !host::isDescendant(focus, m.window))
                                       return 0;
                                   host::Message tab = m;
                                   tab.window = focus;
                                   return mTableControlTabFilter(tab) ? 1 : 0;
                               }
                               if (m.message != host::WM_COMMAND)
                                   return 0;
                               const auto id = static_cast<UINT4>(m.wParam & 0xFFFF);
                               if (id == host::IDOK) {
                                   if (onOk(m.window))
                                       host::endDialog(m.window, host::IDOK);
                               } else if (id == host::IDCANCEL) {
                                   host::endDialog(m.window, host::IDCANCEL);
                               } else if (id == kDialogHelpId) {
                                   mShowDialogHelp(helpContext, caption);
                               }
                               return 0;
                           });
    if (dialog == 0)
        return false;
    build(dialog);
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, okText);
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, kDialogHelpId, "Help");
    return host::runModalDialog(dialog) == host::IDOK;
}

using dlg::label;

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items)
        out.append(out.empty() ? "" : " ").append(i);
    return out;
}

// Typed signal levels (ranges such as 1:5/2 expanded), at least `minimum`; false after a message.
bool typedSignalLevels(const std::string& text, INT4 minimum, std::vector<std::string>& levels) {
    UINT4 message = 0;
    INT4 argument = 0;
    if (taguchi::mParseSignalLevels(text, minimum, levels, message, argument))
        return true;
    if (message == MSG_TG_SIGNAL_LEVELS_MINIMUM)
        menuWarn(message, {argument});
    else
        menuWarn(message);
    return false;
}

void storeDesign(CmWorksheet& worksheet, const CmTaguchiDesign& design) {
    CmDOEObj& doe = worksheet.mGetDesign();
    doe = CmDOEObj();
    doe.taguchiDesign = mTaguchiBytes(design);
    worksheet.mSetChanged(true);
}

// The first column above n that is not in use (4001 when all are).
INT4 nextFreeColumn(const CmWorksheet& worksheet, INT4 n) {
    for (INT4 c = n + 1; c <= 4000; ++c) {
        const CmVariable* v = worksheet.mFindVariable(c, COLUMN_VARIABLE);
        if (v == nullptr || !v->mIsInUse())
            return c;
    }
    return 4001;
}

// The column a response item names (Cn or a column's name), 0 for none.
INT4 columnOf(CmWorksheet& worksheet, const std::string& item) {
    std::string name = item;
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    if (name.size() > 1 && (name[0] == 'C' || name[0] == 'c') &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const INT4 n = std::atoi(name.c_str() + 1);
        const CmVariable* v = n >= 1 && n <= 4000 ? worksheet.mFindVariable(n, COLUMN_VARIABLE) : nullptr;
        return v != nullptr && v->mIsInUse() ? n : 0;
    }
    CmVariableId holder;
    if (worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder))
        return 0;
    return holder.mGeteVariable() == COLUMN_VARIABLE ? holder.mGetNumber() : 0;
}

// Controls of the Define Custom Taguchi Design dialog.
enum : uint32_t { kFactorColumns = 7190, kSignalColumn = 7191 };

// Parses a column list of the custom dialog (Cn, Cm-Cn, names); false after a message.
bool columnList(CmWorksheet& worksheet, const std::string& text, std::vector<INT4>& out) {
    for (const std::string& item : words(text)) {
        const std::size_t dash = item.find('-');
        if (dash != std::string::npos && dash > 0 && item.front() != '\'') {
            const INT4 a = columnOf(worksheet, item.substr(0, dash)),
                       b = columnOf(worksheet, item.substr(dash + 1));
            if (a == 0 || b < a) {
                menuWarn(MSG_TG_UNKNOWN_COLUMN, {item});
                return false;
            }
            for (INT4 c = a; c <= b; ++c)
                out.push_back(c);
            continue;
        }
        const INT4 c = columnOf(worksheet, item);
        if (c == 0) {
            menuWarn(MSG_TG_UNKNOWN_COLUMN, {item});
            return false;
        }
        out.push_back(c);
    }
    return true;
}

INT4 rowCount(CmWorksheet& worksheet, INT4 column) {
    const CmVariable* v = worksheet.mFindVariable(column, COLUMN_VARIABLE);
    return v != nullptr ? v->cmVarData.mGetRowCt() : 0;
}

// The values of the factor columns still fit the design's levels: level numbers 1 to the level
// count in coded units, the level values in uncoded units, and no more distinct values than
// levels; each factor takes its column's name. False after a message.
bool checkFactorLevels(CmWorksheet& worksheet, CmTaguchiDesign& design) {
    const INT4 rows = rowCount(worksheet, design.m_vcmFactors.front().m_i4Column);
    for (CmTaguchiFactorRec& f : design.m_vcmFactors) {
        const CmVariable* v = worksheet.mFindVariable(f.m_i4Column, COLUMN_VARIABLE);
        if (v == nullptr)
            return false;
        const bool text = v->cmVarData.mGeteDataType() == TEXT_DATA;
        std::set<std::string> distinctTexts;
        std::set<double> distinctNumbers;
        for (INT4 r = 1; r <= rows; ++r) {
            if (text) {
                CmString t;
                v->cmVarData.mGetTextString(r, 1, t);
                distinctTexts.insert(t.str());
            } else {
                distinctNumbers.insert(v->cmVarData.mIsMissing(r, 1) ? kMissingValue
                                                                     : v->cmVarData.mGetNumeric(r, 1));
            }
        }
        const std::size_t n = text ? distinctTexts.size() : distinctNumbers.size();
        if (n == 0 || static_cast<std::size_t>(f.mGetLevelCount()) < n) {
            menuWarn(MSG_TG_FACTOR_DISTINCT_LEVELS, {f.m_i4Column});
            return false;
        }
        bool fits = true;
        if (design.m_bCoded) {
            fits = !text;
            for (double d : distinctNumbers)
                fits =
                    fits && d != kMissingValue && std::floor(d) >= 1 && std::floor(d) <= f.mGetLevelCount();
        } else {
            for (const std::string& t : distinctTexts)
                fits = fits && f.mFindLevelByText(t) > 0;
            for (double d : distinctNumbers)
                fits = fits && d != kMissingValue && f.mFindLevelByValue(d) > 0;
        }
        if (!fits) {
            menuWarn(MSG_TG_FACTOR_COLUMN, {f.m_i4Column});
            return false;
        }
        f.m_strName = v->mGetName(false).str();
    }
    return true;
}

// The design's columns checked against the worksheet before the analysis opens: every factor
// column in use with the first one's row count, the signal column likewise, and some other column
// of that length to analyse; false after a message.
bool validateDesign(CmWorksheet& worksheet, const CmTaguchiDesign& design) {
    if (design.m_vcmFactors.empty())
        return false;
    auto inUse = [&worksheet](INT4 c) {
        const CmVariable* v = c >= 1 && c <= 4000 ? worksheet.mFindVariable(c, COLUMN_VARIABLE) : nullptr;
        return v != nullptr && v->mIsInUse();
    };
    const INT4 rows = rowCount(worksheet, design.m_vcmFactors.front().m_i4Column);
    std::set<INT4> used;
    for (const CmTaguchiFactorRec& f : design.m_vcmFactors) {
        if (!inUse(f.m_i4Column)) {
            menuWarn(MSG_TG_FACTOR_COLUMN, {f.m_i4Column});
            return false;
        }
        if (rowCount(worksheet, f.m_i4Column) != rows) {
            menuWarn(MSG_TG_FACTOR_LENGTH, {f.m_i4Column});
            return false;
        }
        used.insert(f.m_i4Column);
    }
    if (design.m_bDynamic) {
        if (!inUse(design.m_cmSignal.m_i4Column) ||
            rowCount(worksheet, design.m_cmSignal.m_i4Column) != rows) {
            menuWarn(MSG_TG_SIGNAL_COLUMN_LENGTH);
            return false;
        }
        const CmVariable* s = worksheet.mFindVariable(design.m_cmSignal.m_i4Column, COLUMN_VARIABLE);
        if (s->cmVarData.mGeteDataType() != NUMERIC_DATA) {
            menuWarn(MSG_TG_SIGNAL_NUMERIC);
            return false;
        }
        for (INT4 r = 1; r <= rows; ++r)
            if (s->cmVarData.mIsMissing(r, 1)) {
                menuWarn(MSG_TG_SIGNAL_MISSING);
                return false;
            }
    }
    used.insert(design.m_cmSignal.m_i4Column);
    bool response = false;
    for (INT4 c = 1; c <= worksheet.mGetLastColumnInUse() && !response; ++c)
        response = used.count(c) == 0 && inUse(c) && rowCount(worksheet, c) == rows;
    if (!response) {
        menuWarn(MSG_TG_NO_RESPONSE);
        return false;
    }
    CmTaguchiDesign checked = design;
    return checkFactorLevels(worksheet, checked);
}

// The factor record of a column: its distinct values as levels (numbers in increasing order, texts
// in order of first appearance, quoted); the number of distinct values.
INT4 describeFactor(CmWorksheet& worksheet, CmTaguchiFactorRec& f, INT4 column) {
    CmVariable* v = worksheet.mFindVariable(column, COLUMN_VARIABLE);
    std::string levels, values;
    INT4 count = 0;
    if (v != nullptr && v->cmVarData.mGeteDataType() == TEXT_DATA) {
        std::vector<std::string> seen;
        for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r) {
            CmString t;
            v->cmVarData.mGetTextString(r, 1, t);
            if (std::find(seen.begin(), seen.end(), t.str()) == seen.end())
                seen.push_back(t.str());
        }
        for (const std::string& t : seen) {
            levels.append(" ").append(t);
            values.append(" \"").append(t).append("\"");
        }
        count = static_cast<INT4>(seen.size());
    } else if (v != nullptr) {
        std::set<double> seen;
        for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r)
            if (!v->cmVarData.mIsMissing(r, 1))
                seen.insert(v->cmVarData.mGetNumeric(r, 1));
        for (double d : seen) {
            const std::string t = v->mFormatValue(d);
            const std::size_t first = t.find_first_not_of(' ');
            levels.append(" ").append(first == std::string::npos ? t : t.substr(first));
        }
        values = levels;
        count = static_cast<INT4>(seen.size());
    }
    auto trim = [](std::string& s) { s.erase(0, s.find_first_not_of(' ')); };
    trim(levels);
    trim(values);
    f.m_strLevels = levels;
    f.m_strLevelValues = values;
    f.m_strLevelCount = std::to_string(count);
    f.m_i4Column = column;
    f.m_strName = v != nullptr ? v->mGetName(false).str() : std::string();
    return count;
}

// The texts last accepted by the custom dialog and the worksheet they belong to.
struct CustomMemory {
    const CmWorksheet* worksheet = nullptr;
    std::string factors, signal;
};
CustomMemory& customMemory() {
    static CustomMemory memory;
    return memory;
}

} // namespace

namespace {

enum : uint32_t { kNoSignal = 7778, kSignalByColumn = 7779 };

// Define Custom Taguchi Design: the factor columns, and the signal column when a signal factor is
// specified by column; `define` checks the texts and makes the design (false after a message).
class CmTaguchiCustomDlg : public CmModalDialog {
public:
    using Define = std::function<bool(host::WindowId, const std::string& factors, const std::string* signal)>;
    CmTaguchiCustomDlg(CustomMemory& memory, Define define) : m_memory(memory), m_define(std::move(define)) {
        templateName = "TaguchiCustom";
        caption = "Define Custom Taguchi Design";
        helpContext = 1966;
    }

protected:
    bool mOnInitDialog() override {
        const host::WindowId d = hwnd;
        label(d, "&Factors:");
        host::addControl(d, host::ControlKind::Edit, kFactorColumns, "");
        label(d, "Signal factor for dynamic characteristics");
        host::addControl(d, host::ControlKind::RadioButton, kNoSignal, "&No signal factor");
        host::addControl(d, host::ControlKind::RadioButton, kSignalByColumn, "&Specify by column:");
        label(d, "Signal factor column:");
        host::addControl(d, host::ControlKind::Edit, kSignalColumn, "");
        host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
        host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
        host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
        mShowSettings(m_memory.factors, m_memory.signal);
        return false;
    }
    void mOnCommand(host::WPARAM wParam, host::LPARAM) override {
        const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
        if ((wParam >> 16) != host::BN_CLICKED || closing || (id != kNoSignal && id != kSignalByColumn))
            return;
        const bool signal = id == kSignalByColumn;
        host::enableWindow(host::childById(hwnd, kSignalColumn), signal);
        host::setFocus(host::childById(hwnd, signal ? kSignalColumn : kFactorColumns));
    }
    bool mOnOK() override {
        const std::string signal = fieldText(hwnd, kSignalColumn);
        const bool chosen = host::isChecked(hwnd, kSignalByColumn);
        return m_define(hwnd, fieldText(hwnd, kFactorColumns), chosen ? &signal : nullptr);
    }
    void mResetDefaults() override { mShowSettings("", ""); }

private:
    void mShowSettings(const std::string& factors, const std::string& signal) {
        const host::WindowId d = hwnd;
        host::setWindowText(host::childById(d, kFactorColumns), factors);
        host::setWindowText(host::childById(d, kSignalColumn), signal);
        host::setCheck(d, kNoSignal, signal.empty());
        host::setCheck(d, kSignalByColumn, !signal.empty());
        host::enableWindow(host::childById(d, kSignalColumn), !signal.empty());
        host::setFocus(host::childById(d, kFactorColumns));
    }
    CustomMemory& m_memory;
    Define m_define;
};

} // namespace

bool mDoTaguchiCustom() {
    if (mDOEEntryNoted("mDoTaguchiCustom"))
        return false;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    CustomMemory& memory = customMemory();
    if (memory.worksheet != worksheet)
        memory = CustomMemory{worksheet, {}, {}};
    if (worksheet->mCountColumnsInUse() < 2) {
        menuWarn(MSG_TG_TWO_COLUMNS_PRESENT);
        return false;
    }
    CmTaguchiDesign accepted;
    std::string factorText, signalText;
    CmTaguchiCustomDlg dialog(
        memory, [&](host::WindowId, const std::string& factorsTyped, const std::string* signalTyped) {
            factorText = factorsTyped;
            signalText = signalTyped != nullptr ? *signalTyped : std::string();
            std::vector<INT4> factors, signal;
            if (!columnList(*worksheet, factorText, factors))
                return false;
            if (factors.size() < 2) {
                menuWarn(MSG_TG_TWO_FACTOR_COLUMNS);
                return false;
            }
            const INT4 rows = rowCount(*worksheet, factors.front());
            for (INT4 c : factors)
                if (rowCount(*worksheet, c) != rows) {
                    menuWarn(MSG_TG_SIGNAL_LENGTH);
                    return false;
                }
            if (signalTyped != nullptr) {
                if (!columnList(*worksheet, signalText, signal))
                    return false;
                if (signal.empty()) {
                    menuWarn(MSG_TG_SELECT_SIGNAL);
                    return false;
                }
                if (signal.size() > 1) {
                    menuWarn(MSG_TG_ONE_SIGNAL);
                    return false;
                }
                if (rowCount(*worksheet, signal.front()) != rows) {
                    menuWarn(MSG_TG_SIGNAL_LENGTH);
                    return false;
                }
                if (std::find(factors.begin(), factors.end(), signal.front()) != factors.end()) {
                    menuWarn(MSG_TG_SIGNAL_IS_FACTOR);
                    return false;
                }
                const CmVariable* v = worksheet->mFindVariable(signal.front(), COLUMN_VARIABLE);
                if (v == nullptr || v->cmVarData.mGeteDataType() != NUMERIC_DATA) {
                    menuWarn(MSG_TG_SIGNAL_NUMERIC);
                    return false;
                }
            }
            CmTaguchiDesign design;
            design.m_bCustom = true;
            design.m_i4FactorCount = static_cast<INT4>(factors.size());
            design.mResetOptions();
            INT4 df = 1;
            std::string columns;
            for (std::size_t i = 0; i < factors.size(); ++i) {
                df += describeFactor(*worksheet, design.m_vcmFactors[i], factors[i]) - 1;
                columns.append(" C").append(std::to_string(factors[i]));
            }
            design.m_strFactorColumns = columns.substr(1);
            design.m_i4Runs = rows;
            if (!signal.empty()) {
                const INT4 levels = describeFactor(*worksheet, design.m_cmSignal, signal.front());
                design.m_bHasSignal = design.m_bDynamic = design.m_bSignalSpecified = true;
                if (levels > 0)
                    design.m_i4Runs = rows / levels;
            }
            if (df > 100) {
                menuWarn(MSG_TG_MAX_DF, {100});
                return false;
            }
            accepted = design;
            return true;
        });
    const bool ok = dialog.mDoModal(host::mainWindow());
    if (!ok)
        return false;
    memory.factors = factorText;
    memory.signal = signalText;
    storeDesign(*worksheet, accepted);
    return true;
}

void mDoTaguchiDesign() {
    if (mDOEEntryNoted("mDoTaguchiDesign"))
        return;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    // The dialog opens on the worksheet's own design when it was made by this dialog.
    CmTaguchiDesign design;
    if (!mTaguchiFromBytes(worksheet->mGetDesign().taguchiDesign, design) || design.m_bCustom ||
        !design.m_bDesignSpecified)
        design = CmTaguchiDesign();
    CmTaguchiDesignDlg dialog(design);
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    if (design.m_bStoreDesign)
        storeDesign(*worksheet, design);
    mSetDialogDesignCommand(1);
    mQueueCommandText(2, mBuildOADesignCommandText(design));
    mBusyFlag(1);
}

void mDoTaguchiAnalyze() {
    if (mDOEEntryNoted("mDoTaguchiAnalyze"))
        return;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmTaguchiDesign design;
    if (!mTaguchiFromBytes(doe.taguchiDesign, design))
        return;
    if (!validateDesign(*worksheet, design))
        return;
    CmTaguchiAnalysis settings;
    if (!doe.taguchiAnalysis.empty())
        mTaguchiFromBytes(doe.taguchiAnalysis, settings);
    CmTaguchiAnalysis accepted = settings;
    const std::vector<CmTaguchiTermRec> interactions = design.m_vipSelectedInteractions;
    TaguchiAnalyzeWorksheet facts;
    // Response columns may be given as ranges (C5-C8), as %ROBUST reads them.
    facts.parseResponses = [worksheet](const std::string& text, INT4& count) {
        std::vector<INT4> columns;
        if (!columnList(*worksheet, text, columns))
            return false;
        count = static_cast<INT4>(columns.size());
        return true;
    };
    facts.isVariableName = [worksheet](const std::string& item) {
        CmVariableId holder;
        return !worksheet->mGetLabelMgr().mIsNameFree(CmString(item.c_str()), CmVariableId(), holder);
    };
    facts.responseColumns = [worksheet, &design] {
        std::vector<INT4> excluded;
        for (const CmTaguchiFactorRec& f : design.m_vcmFactors)
            excluded.push_back(f.m_i4Column);
        if (design.m_bHasSignal)
            excluded.push_back(design.m_cmSignal.m_i4Column);
        const INT4 rows =
            design.m_vcmFactors.empty() ? 0 : rowCount(*worksheet, design.m_vcmFactors.front().m_i4Column);
        std::vector<CmVarListItem> items;
        for (INT4 c = 1; c <= 4000; ++c) {
            const CmVariable* v = worksheet->mFindVariable(c, COLUMN_VARIABLE);
            if (v == nullptr || !v->mIsInUse() || v->cmVarData.mGeteDataType() == TEXT_DATA ||
                std::find(excluded.begin(), excluded.end(), c) != excluded.end() ||
                (rows != 0 && v->cmVarData.mGetRowCt() != rows))
                continue;
            bool allMissing = true;
            for (INT4 r = 1; r <= v->cmVarData.mGetRowCt() && allMissing; ++r)
                allMissing = v->cmVarData.mIsMissing(r, 1);
            if (!allMissing)
                items.push_back({c, false, v->mGetName(false).str()});
        }
        return items;
    };
    CmTaguchiAnalyzeDlg dialog(design, accepted, facts);
    const bool ok = dialog.mDoModal(host::mainWindow());
    // The interactions chosen for the plots become the design's at once, OK or not.
    if (design.m_vipSelectedInteractions != interactions) {
        doe.taguchiDesign = mTaguchiBytes(design);
        worksheet->mSetChanged(true);
    }
    if (!ok)
        return;
    doe.taguchiAnalysis = mTaguchiBytes(accepted);
    worksheet->mSetChanged(true);
    mQueueCommandText(2, mBuildRobustCommandText(design, accepted, [worksheet](INT4 n) {
                          return nextFreeColumn(*worksheet, n);
                      }));
    mBusyFlag(1);
}

namespace {

// The units radio buttons of Display Design.
enum : uint32_t { kCodedUnits = 7513, kUncodedUnits = 7514 };

// The level cells of the levels page (taguchi_level_cells); false after the refusal's message,
// with `bad` the row that failed.
bool checkLevelCells(CmWorksheet& worksheet, const std::vector<CmTaguchiFactorRec>& factors,
                     const std::vector<std::string>& items, bool coded, INT4& bad) {
    const TaguchiLevelRefusal refused = mCheckTaguchiLevelCells(worksheet, factors, items, coded);
    if (refused.message == 0)
        return true;
    bad = refused.row;
    menuWarn(refused.message, {refused.number});
    return false;
}

// The variable a level cell names (by name, quoted or not, or as Cn or Kn), when it is a column or
// constant in use; null otherwise.
const CmVariable* namedLevelVariable(CmWorksheet& worksheet, const std::string& typed) {
    std::string name = typed;
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    INT4 kind = 0, number = 0;
    if (name.size() > 1 && (name[0] == 'C' || name[0] == 'c' || name[0] == 'K' || name[0] == 'k') &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        kind = (name[0] == 'C' || name[0] == 'c') ? COLUMN_VARIABLE : CONSTANT_VARIABLE;
        number = std::atoi(name.c_str() + 1);
        if (number < 1 || number > (kind == COLUMN_VARIABLE ? 4000 : 1000))
            return nullptr;
    } else {
        CmVariableId holder;
        if (name.empty() ||
            worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder) ||
            holder.mGeteVariable() == MATRIX_VARIABLE)
            return nullptr;
        kind = holder.mGeteVariable();
        number = holder.mGetNumber();
    }
    const CmVariable* v = worksheet.mFindVariable(number, kind);
    return v != nullptr && v->mIsInUse() ? v : nullptr;
}

bool isNumberText(const std::string& text) {
    char* end = nullptr;
    const char* start = text.c_str();
    std::strtod(start, &end);
    return !text.empty() && end != start && *end == '\0';
}

// The Levels page's variable list: the worksheet's columns and stored constants; in coded units
// without the factor columns whose first level is not a number and the other columns of text.
TaguchiLevelVariables levelVariables(CmWorksheet& worksheet, const CmTaguchiDesign& design) {
    TaguchiLevelVariables v;
    v.namedKind = [&worksheet](const std::string& typed) {
        const CmVariable* named = namedLevelVariable(worksheet, typed);
        if (named == nullptr)
            return 0;
        return named->cmVarData.mGeteDataType() == TEXT_DATA ? 2 : 1;
    };
    v.items = [&worksheet, &design](INT4 flags, INT4 rows, bool coded) {
        const CmDialogColumns columns{worksheet};
        std::function<bool(INT4)> keep;
        if (coded)
            keep = [&worksheet, &design](INT4 c) {
                for (const CmTaguchiFactorRec& f : design.m_vcmFactors)
                    if (f.m_i4Column == c) {
                        std::string first;
                        return f.mGetLevelText(0, first) && isNumberText(first);
                    }
                const CmVariable* column = worksheet.mFindVariable(c, COLUMN_VARIABLE);
                return column != nullptr && column->cmVarData.mGeteDataType() != TEXT_DATA;
            };
        return columns.listItems(flags, rows, 1, DialogDesignContext{}, nullptr, keep);
    };
    return v;
}

} // namespace

void mDoTaguchiPredict() {
    if (mDOEEntryNoted("mDoTaguchiPredict"))
        return;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return;
    CmDOEObj& doe = worksheet->mGetDesign();
    CmTaguchiDesign design;
    CmTaguchiAnalysis analysis;
    if (!mTaguchiFromBytes(doe.taguchiDesign, design) || doe.taguchiAnalysis.empty() ||
        !mTaguchiFromBytes(doe.taguchiAnalysis, analysis)) {
        menuWarn(MSG_TG_ANALYZE_FIRST);
        return;
    }
    if (!validateDesign(*worksheet, design))
        return;
    CmTaguchiPredict settings;
    if (!doe.taguchiPredict.empty())
        mTaguchiFromBytes(doe.taguchiPredict, settings);
    CmTaguchiPredict accepted = settings;
    CmTaguchiPredictDlg dialog(
        design, analysis, accepted,
        [worksheet](const std::vector<CmTaguchiFactorRec>& factors, const std::vector<std::string>& cells,
                    bool coded,
                    INT4& bad) { return checkLevelCells(*worksheet, factors, cells, coded, bad); },
        levelVariables(*worksheet, design));
    if (!dialog.mDoModal(host::mainWindow()))
        return;
    TaguchiPredictContext context;
    context.lastColumnInUse = worksheet->mGetLastColumnInUse();
    context.nextFree = [worksheet](INT4 n) { return nextFreeColumn(*worksheet, n); };
    context.prevFree = [worksheet](INT4 n) {
        for (INT4 c = std::min<INT4>(n, 4001) - 1; c >= 1; --c) {
            const CmVariable* v = worksheet->mFindVariable(c, COLUMN_VARIABLE);
            if (v == nullptr || !v->mIsInUse())
                return c;
        }
        return 0;
    };
    context.isNameTaken = [worksheet](const std::string& name) {
        CmVariableId holder;
        return !name.empty() &&
               !worksheet->mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder);
    };
    const std::string text = mBuildPredictCommandText(design, analysis, accepted, context);
    doe.taguchiPredict = mTaguchiBytes(accepted);
    worksheet->mSetChanged(true);
    mQueueCommandText(2, text);
    mBusyFlag(1);
}

namespace {

// Empties a column for new data of another type; it keeps its name.
void eraseKeepingName(CmVariable& v) {
    const CmString name = v.mGetName(true);
    v.mErase(true);
    if (!name.str().empty())
        v.mSetLabel(name, false, false, false, false);
}

// The design's factor columns are in use and as long as the first; false after a message.
bool checkFactorColumns(CmWorksheet& worksheet, const CmTaguchiDesign& design) {
    if (design.m_vcmFactors.empty())
        return false;
    const INT4 rows = rowCount(worksheet, design.m_vcmFactors.front().m_i4Column);
    for (const CmTaguchiFactorRec& f : design.m_vcmFactors) {
        const INT4 c = f.m_i4Column;
        const CmVariable* v = c >= 1 && c <= 4000 ? worksheet.mFindVariable(c, COLUMN_VARIABLE) : nullptr;
        if (v == nullptr || !v->mIsInUse()) {
            menuWarn(MSG_TG_FACTOR_COLUMN, {c});
            return false;
        }
        if (rowCount(worksheet, c) != rows) {
            menuWarn(MSG_TG_FACTOR_LENGTH, {c});
            return false;
        }
    }
    return true;
}

// Rewrites the factor columns in level numbers (coded) or level values (uncoded); false after a
// message, the factors converted before the failing one staying converted.
bool convertFactorColumns(CmWorksheet& worksheet, const CmTaguchiDesign& design, bool toCoded) {
    const INT4 rows = rowCount(worksheet, design.m_vcmFactors.front().m_i4Column);
    for (const CmTaguchiFactorRec& f : design.m_vcmFactors) {
        CmVariable* v = worksheet.mFindVariable(f.m_i4Column, COLUMN_VARIABLE);
        const INT4 type = v != nullptr ? v->cmVarData.mGeteDataType() : -1;
        if (v == nullptr || (type != NUMERIC_DATA && (toCoded ? type != TEXT_DATA : true))) {
            menuWarn(MSG_TG_FACTOR_COLUMN, {f.m_i4Column});
            return false;
        }
        if (toCoded) {
            std::vector<double> codes;
            for (INT4 r = 1; r <= rows; ++r) {
                if (type == TEXT_DATA) {
                    CmString t;
                    v->cmVarData.mGetTextString(r, 1, t);
                    codes.push_back(f.mFindLevelByText(t.str()));
                } else {
                    codes.push_back(v->cmVarData.mIsMissing(r, 1)
                                        ? 0
                                        : f.mFindLevelByValue(v->cmVarData.mGetNumeric(r, 1)));
                }
            }
            if (type == TEXT_DATA)
                eraseKeepingName(*v);
            v->cmVarData.mSetNumericVector(rows, 1, codes, true);
            continue;
        }
        std::string first;
        bool numericLevels = false;
        if (f.mGetLevelText(0, first) && !first.empty()) {
            char* end = nullptr;
            std::strtod(first.c_str(), &end);
            numericLevels = *end == '\0';
        }
        std::vector<std::string> texts;
        std::vector<double> values;
        for (INT4 r = 1; r <= rows; ++r) {
            std::string text;
            const double cell = v->cmVarData.mIsMissing(r, 1) ? 0 : v->cmVarData.mGetNumeric(r, 1);
            const bool found = f.mGetLevelText(static_cast<INT4>(std::floor(cell)) - 1, text);
            texts.push_back(found ? text : std::string());
            values.push_back(found ? std::strtod(text.c_str(), nullptr) : kMissingValue);
        }
        if (numericLevels) {
            v->cmVarData.mSetNumericVector(rows, 1, values, true);
        } else {
            std::size_t width = 0;
            std::vector<CmString> cells;
            for (const std::string& t : texts) {
                width = std::max(width, t.size());
                cells.emplace_back(t.c_str());
            }
            eraseKeepingName(*v);
            v->cmVarData.mSetTextValues(rows, 1, cells.data(), static_cast<INT4>(width + 1), true);
        }
    }
    return true;
}

// Where the design a Display or Modify Design dialog works on stands.
enum class StoredDesign { None, Unfit, Ready };

// The current worksheet's Taguchi design: None when there is none, Unfit when its factor columns
// or levels no longer match it (the checks have said why), Ready with `worksheet` and `design`.
StoredDesign storedDesign(CmWorksheet*& worksheet, CmTaguchiDesign& design) {
    worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return StoredDesign::None;
    const CmDOEObj& doe = worksheet->mGetDesign();
    if (!doe.mHasTaguchiDesign() || !mTaguchiFromBytes(doe.taguchiDesign, design))
        return StoredDesign::None;
    if (!checkFactorColumns(*worksheet, design) || !checkFactorLevels(*worksheet, design))
        return StoredDesign::Unfit;
    return StoredDesign::Ready;
}

} // namespace

bool mDoTaguchiDisplay() {
    CmWorksheet* worksheet = nullptr;
    CmTaguchiDesign design;
    if (const StoredDesign stored = storedDesign(worksheet, design); stored != StoredDesign::Ready)
        return stored == StoredDesign::Unfit;
    CmDOEObj& doe = worksheet->mGetDesign();
    runDialog(
        "TaguchiDisplay", "Display Design",
        [&design](host::WindowId d) {
            label(d, "How to display the points in the worksheet");
            label(d, "Units for factors:");
            host::addControl(d, host::ControlKind::RadioButton, kCodedUnits, "&Coded units");
            host::addControl(d, host::ControlKind::RadioButton, kUncodedUnits, "&Uncoded units");
            host::setCheck(d, design.m_bCoded ? kCodedUnits : kUncodedUnits, true);
        },
        [&](host::WindowId d) {
            const bool coded = host::isChecked(d, kCodedUnits);
            if (coded == design.m_bCoded)
                return true;
            if (!convertFactorColumns(*worksheet, design, coded))
                return false;
            design.m_bCoded = coded;
            doe.taguchiDesign = mTaguchiBytes(design);
            worksheet->mSetChanged(true);
            return true;
        },
        1964);
    return true;
}

namespace {

enum : uint32_t {
    kNewWorksheet = 7502,
    kModifyFactors = 7503,
    kModifySignal = 7791,
    kSignalLevels = 7726,
};
// The Modify Factors table (Factor, Name, Level Values, Levels) and the Add Signal table (Name,
// Level Values).
enum : INT4 { kModName = 1, kModLevelValues = 2, kSignalNameCell = 0, kSignalLevelsCell = 1 };

// Distinct numbers, at least `least` of them; false for anything else.
bool signalLevels(const std::string& text, std::size_t least, std::vector<double>& out) {
    std::set<double> seen;
    out.clear();
    for (const std::string& w : words(text)) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (*end != '\0' || !seen.insert(v).second)
            return false;
        out.push_back(v);
    }
    return out.size() >= least;
}

// Numbers as the level values text: shortest exact form, separated by blanks.
std::string trimmedNumbers(const std::vector<double>& values) {
    std::string out;
    for (double v : values) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.10g", v);
        out.append(out.empty() ? "" : " ").append(buffer);
    }
    return out;
}

std::vector<double> numbers(CmWorksheet& worksheet, INT4 c) {
    std::vector<double> out;
    if (const CmVariable* v = worksheet.mFindVariable(c, COLUMN_VARIABLE)) {
        INT4 count = 0;
        v->cmVarData.mCopyNumericValues(1, count, out);
        out.resize(static_cast<std::size_t>(std::max<INT4>(count, 0)));
    }
    return out;
}

// A column's rows `rows` (0-based) appended `times` times to itself, or its whole content stacked.
bool appendRows(CmWorksheet& worksheet, INT4 c, const std::vector<INT4>& rows, INT4 times) {
    CmVariable* v = worksheet.mFindVariable(c, COLUMN_VARIABLE);
    if (v == nullptr)
        return false;
    const INT4 type = v->cmVarData.mGeteDataType();
    const INT4 count = v->cmVarData.mGetRowCt();
    if (type == TEXT_DATA) {
        std::vector<CmString> cells;
        INT4 width = 1;
        for (INT4 r = 1; r <= count; ++r) {
            CmString t;
            v->cmVarData.mGetTextString(r, 1, t);
            width = std::max<INT4>(width, static_cast<INT4>(t.str().size()) + 1);
            cells.push_back(t);
        }
        const std::vector<CmString> base = cells;
        for (INT4 k = 0; k < times; ++k)
            for (INT4 r : rows)
                cells.push_back(base[static_cast<std::size_t>(r)]);
        return v->cmVarData.mSetTextValues(static_cast<INT4>(cells.size()), 1, cells.data(), width, true);
    }
    if (type != NUMERIC_DATA)
        return false;
    std::vector<double> values = numbers(worksheet, c);
    const std::vector<double> base = values;
    for (INT4 k = 0; k < times; ++k)
        for (INT4 r : rows)
            values.push_back(base[static_cast<std::size_t>(r)]);
    return v->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, true);
}

// Recodes an uncoded factor column from the old level values to the new ones, by position.
bool recodeFactor(CmWorksheet& worksheet, const CmTaguchiFactorRec& old, const CmTaguchiFactorRec& now,
                  INT4 rows) {
    CmVariable* v = worksheet.mFindVariable(now.m_i4Column, COLUMN_VARIABLE);
    if (v == nullptr ||
        (v->cmVarData.mGeteDataType() != NUMERIC_DATA && v->cmVarData.mGeteDataType() != TEXT_DATA)) {
        menuWarn(MSG_TG_FACTOR_COLUMN, {now.m_i4Column});
        return false;
    }
    const bool textColumn = v->cmVarData.mGeteDataType() == TEXT_DATA;
    bool numericLevels = true;
    std::vector<std::string> newTexts;
    for (INT4 i = 0; i < now.mGetLevelCount(); ++i) {
        std::string t;
        now.mGetLevelText(i, t);
        char* end = nullptr;
        std::strtod(t.c_str(), &end);
        numericLevels = numericLevels && !t.empty() && *end == '\0';
        newTexts.push_back(t);
    }
    std::vector<double> values;
    std::vector<CmString> cells;
    std::size_t width = 0;
    for (INT4 r = 1; r <= rows; ++r) {
        INT4 level = 0;
        if (textColumn) {
            CmString t;
            v->cmVarData.mGetTextString(r, 1, t);
            level = old.mFindLevelByText(t.str());
        } else if (!v->cmVarData.mIsMissing(r, 1)) {
            level = old.mFindLevelByValue(v->cmVarData.mGetNumeric(r, 1));
        }
        if (level <= 0 || level > static_cast<INT4>(newTexts.size())) {
            menuWarn(MSG_TG_FACTOR_COLUMN, {now.m_i4Column});
            return false;
        }
        const std::string& t = newTexts[static_cast<std::size_t>(level - 1)];
        values.push_back(numericLevels ? std::strtod(t.c_str(), nullptr) : 0);
        cells.emplace_back(t.c_str());
        width = std::max(width, t.size());
    }
    if (numericLevels) {
        if (textColumn)
            eraseKeepingName(*v);
        return v->cmVarData.mSetNumericVector(rows, 1, values, true);
    }
    eraseKeepingName(*v);
    return v->cmVarData.mSetTextValues(rows, 1, cells.data(), static_cast<INT4>(width + 1), true);
}

// The worksheet a modification is applied to, chosen once its page was accepted; null stops it.
using TargetChooser = std::function<CmWorksheet*()>;

// A new worksheet holding copies of the design's factor columns (and signal column) under their
// own numbers, and the design; it becomes the current worksheet. Null when it cannot be made.
CmWorksheet* copyToNewWorksheet(CmWorksheet& source, const CmTaguchiDesign& design) {
    std::vector<INT4> columns;
    for (const CmTaguchiFactorRec& f : design.m_vcmFactors)
        columns.push_back(f.m_i4Column);
    if (design.m_bHasSignal)
        columns.push_back(design.m_cmSignal.m_i4Column);
    const CmDOEObj state = source.mGetDesign();
    if (mOpenNewWorksheet() == 0 || g_pCurrentWorksheet == nullptr || g_pCurrentWorksheet == &source)
        return nullptr;
    CmWorksheet& target = *g_pCurrentWorksheet;
    for (INT4 c : columns) {
        CmVariable* from = source.mFindVariable(c, COLUMN_VARIABLE);
        if (from == nullptr || !from->mIsInUse())
            continue;
        CmVariable* to = target.mGetVariable(c, COLUMN_VARIABLE);
        if (to == nullptr)
            continue;
        from->mCopyTo(*to, true);
        CDLCmndUtilities::mCopyColumnValues(*from, *to);
    }
    target.mGetDesign() = state;
    return &target;
}

// The Modify Factors page and its change: names and level values of the inner array's factors.
bool modifyFactors(CmWorksheet& current, CmTaguchiDesign& design, const TargetChooser& chooseTarget) {
    CmTaguchiDesign copy = design;
    CmDlgTable table;
    const bool ok = runDialog(
        "TaguchiModifyFactors", "Modify Factors",
        [&design, &table](host::WindowId d) {
            const auto n = static_cast<INT4>(design.m_vcmFactors.size());
            table.mCreate(d, kTGFactorTable,
                          {{mTableLabelText(7359, "Factor"), 60, true, 8},
                           {mTableLabelText(7360, "Name"), 110, false, 31},
                           {mTableLabelText(7455, "Level Values"), 250, false, 31},
                           {mTableLabelText(7451, "Levels"), 60, true, 8}},
                          n, 9);
            for (INT4 i = 0; i < n; ++i) {
                const CmTaguchiFactorRec& f = design.m_vcmFactors[static_cast<std::size_t>(i)];
                table.mSetCell(0, i, f.m_strLabel);
                table.mSetCell(kModName, i, f.m_strName);
                table.mSetCell(kModLevelValues, i, f.m_strLevels);
                table.mSetCell(3, i, f.m_strLevelCount);
            }
            table.mFocusCell(kModName, 0);
        },
        [&](host::WindowId) {
            CmTaguchiDesign page = design;
            std::vector<std::string> names = table.mColumn(kModName);
            std::vector<std::string> typedLevels = table.mColumn(kModLevelValues);
            names.resize(page.m_vcmFactors.size());
            typedLevels.resize(page.m_vcmFactors.size());
            INT4 bad = -1;
            UINT4 message = 0;
            if (!taguchi::mCheckFactorNames(names, bad, message)) {
                refuseName(names[static_cast<std::size_t>(bad)], message);
                table.mFocusCell(kModName, bad);
                return false;
            }
            for (std::size_t i = 0; i < page.m_vcmFactors.size(); ++i) {
                CmTaguchiFactorRec& f = page.m_vcmFactors[i];
                const auto row = static_cast<INT4>(i);
                const std::string& name = names[i];
                CmVariableId holder;
                if (!current.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder) &&
                    (holder.mGeteVariable() != COLUMN_VARIABLE ||
                     std::none_of(page.m_vcmFactors.begin(), page.m_vcmFactors.end(),
                                  [&holder](const CmTaguchiFactorRec& g) {
                                      return g.m_i4Column == holder.mGetNumber();
                                  }))) {
                    menuWarn(MSG_TG_NAME_IN_USE, {name});
                    table.mFocusCell(kModName, row);
                    return false;
                }
                const std::string levels = typedLevels[i];
                const std::vector<std::string> items = words(levels);
                const std::set<std::string> distinct(items.begin(), items.end());
                if (static_cast<INT4>(items.size()) != f.mGetLevelCount() ||
                    distinct.size() != items.size()) {
                    menuWarn(MSG_TG_LEVEL_VALUE_COUNT, {f.mGetLevelCount(), name});
                    table.mFocusCell(kModLevelValues, row);
                    return false;
                }
                bool numeric = true;
                for (const std::string& item : items) {
                    char* end = nullptr;
                    std::strtod(item.c_str(), &end);
                    numeric = numeric && *end == '\0';
                }
                std::string values;
                for (const std::string& item : items)
                    values.append(values.empty() ? "" : " ").append(numeric ? item : "\"" + item + "\"");
                f.m_strName = name;
                f.m_strLevels = levels;
                f.m_strLevelValues = values;
            }
            copy = page;
            return true;
        },
        1674);
    if (!ok)
        return false;
    CmWorksheet* const target = chooseTarget();
    if (target == nullptr)
        return false;
    CmWorksheet& worksheet = *target;
    const INT4 rows = rowCount(worksheet, design.m_vcmFactors.front().m_i4Column);
    for (std::size_t i = 0; i < copy.m_vcmFactors.size(); ++i) {
        const CmTaguchiFactorRec& old = design.m_vcmFactors[i];
        const CmTaguchiFactorRec& now = copy.m_vcmFactors[i];
        CmVariable* v = worksheet.mFindVariable(now.m_i4Column, COLUMN_VARIABLE);
        if (now.m_strName != old.m_strName) {
            if (v == nullptr || !v->mIsInUse()) {
                menuWarn(MSG_TG_FACTOR_COLUMN, {now.m_i4Column});
                return false;
            }
            if (v->cmVarData.mGetRowCt() != rows) {
                menuWarn(MSG_TG_FACTOR_LENGTH, {now.m_i4Column});
                return false;
            }
            v->mSetLabel(CmString(now.m_strName.c_str()), false, false, false, false);
        }
        if (!design.m_bCoded && now.m_strLevels != old.m_strLevels)
            recodeFactor(worksheet, old, now, rows);
    }
    design = copy;
    return true;
}

// Adds a signal factor to a static design: every factor column stacked once per signal level and
// the signal column filled with each level for a whole inner array.
bool addSignal(CmWorksheet& current, CmTaguchiDesign& design, const TargetChooser& chooseTarget) {
    std::string name, text;
    std::vector<double> levels;
    CmDlgTable table;
    const bool ok = runDialog(
        "TaguchiModifySignal", "Add Signal factor",
        [&design, &table](host::WindowId d) {
            table.mCreate(d, kTGSignalTable,
                          {{mTableLabelText(7360, "Name"), 150, false, 31},
                           {mTableLabelText(7455, "Level Values"), 350, false, 31}},
                          1);
            table.mSetCell(kSignalNameCell, 0, design.m_cmSignal.m_strName);
            table.mSetCell(kSignalLevelsCell, 0, design.m_cmSignal.m_strLevels);
            table.mFocusCell(kSignalNameCell, 0);
        },
        [&](host::WindowId) {
            name = table.mCell(kSignalNameCell, 0);
            CmVariableId holder;
            UINT4 message = 0;
            if (!taguchi::mCheckSignalName(name, message)) {
                refuseName(name, message);
                table.mFocusCell(kSignalNameCell, 0);
                return false;
            }
            if (!current.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder)) {
                menuWarn(MSG_TG_SIGNAL_NAME_IN_USE);
                table.mFocusCell(kSignalNameCell, 0);
                return false;
            }
            text = table.mCell(kSignalLevelsCell, 0);
            std::vector<std::string> items;
            if (!typedSignalLevels(text, 1, items)) {
                table.mFocusCell(kSignalLevelsCell, 0);
                return false;
            }
            if (!signalLevels(joined(items), 1, levels)) {
                menuWarn(MSG_TG_SIGNAL_LEVEL_COUNT);
                table.mFocusCell(kSignalLevelsCell, 0);
                return false;
            }
            return true;
        },
        1673);
    if (!ok)
        return false;
    CmWorksheet* const target = chooseTarget();
    if (target == nullptr)
        return false;
    CmWorksheet& worksheet = *target;
    const INT4 rows = rowCount(worksheet, design.m_vcmFactors.front().m_i4Column);
    std::vector<INT4> all;
    for (INT4 r = 0; r < rows; ++r)
        all.push_back(r);
    for (const CmTaguchiFactorRec& f : design.m_vcmFactors)
        if (!appendRows(worksheet, f.m_i4Column, all, static_cast<INT4>(levels.size()) - 1))
            menuWarn(MSG_TG_FACTOR_COLUMN, {f.m_i4Column});
    const INT4 column = nextFreeColumn(worksheet, 0);
    std::vector<double> signal;
    for (double v : levels)
        signal.insert(signal.end(), static_cast<std::size_t>(design.m_i4Runs), v);
    if (column > 4000)
        return false;
    CmVariable* s = worksheet.mGetVariable(column, COLUMN_VARIABLE);
    s->cmVarData.mSetNumericVector(static_cast<INT4>(signal.size()), 1, signal, true);
    s->mSetLabel(CmString(name.c_str()), false, false, false, false);
    design.m_cmSignal.m_strName = name;
    design.m_cmSignal.m_strLevels = text;
    design.m_cmSignal.m_strLevelValues = trimmedNumbers(levels);
    design.m_cmSignal.m_strLevelCount = std::to_string(levels.size());
    design.m_cmSignal.m_i4Column = column;
    design.m_bDynamic = design.m_bHasSignal = design.m_bSignalSpecified = true;
    return true;
}

// The signal of a dynamic design: treated as static from now on, or given more levels (each new
// level repeating the inner array of the first).
bool modifySignal(CmWorksheet& current, CmTaguchiDesign& design, const TargetChooser& chooseTarget) {
    bool dynamic = design.m_bDynamic;
    std::vector<double> added;
    std::string text;
    const bool ok = runDialog(
        "TaguchiModifySignalDyn", "Modify Signal Factor",
        [&design](host::WindowId d) {
            host::addControl(d, host::ControlKind::RadioButton, kModifyFactors,
                             "&Ignore signal factor (treat as non-dynamic)");
            host::addControl(d, host::ControlKind::RadioButton, kModifySignal,
                             "&Add new levels to signal factor:");
            host::addControl(d, host::ControlKind::Edit, kSignalLevels, "");
            host::setCheck(d, design.m_bDynamic ? kModifySignal : kModifyFactors, true);
        },
        [&](host::WindowId d) {
            dynamic = host::isChecked(d, kModifySignal);
            text = mTrimmed(fieldText(d, kSignalLevels));
            if (!dynamic || text.empty())
                return true;
            std::vector<double> old;
            signalLevels(design.m_cmSignal.m_strLevelValues, 0, old);
            std::vector<std::string> items;
            if (!typedSignalLevels(text, 1, items))
                return false;
            if (!signalLevels(joined(items), 1, added) ||
                std::any_of(added.begin(), added.end(),
                            [&old](double v) { return std::find(old.begin(), old.end(), v) != old.end(); })) {
                menuWarn(MSG_TG_SIGNAL_LEVEL_COUNT);
                return false;
            }
            // every current signal level must hold the same inner array
            const std::vector<double> signal = numbers(current, design.m_cmSignal.m_i4Column);
            std::vector<std::vector<std::string>> arrays;
            for (double level : old) {
                std::vector<std::string> rowsText;
                for (std::size_t r = 0; r < signal.size(); ++r) {
                    if (signal[r] != level)
                        continue;
                    std::string row;
                    for (const CmTaguchiFactorRec& f : design.m_vcmFactors) {
                        const CmVariable* v = current.mFindVariable(f.m_i4Column, COLUMN_VARIABLE);
                        if (v == nullptr)
                            break;
                        CmString t;
                        if (v->cmVarData.mGeteDataType() == TEXT_DATA)
                            v->cmVarData.mGetTextString(static_cast<INT4>(r) + 1, 1, t);
                        else
                            t = CmString(std::to_string(v->cmVarData.mGetNumeric(static_cast<INT4>(r) + 1, 1))
                                             .c_str());
                        row.append(t.str()).append(" ");
                    }
                    rowsText.push_back(row);
                }
                std::sort(rowsText.begin(), rowsText.end());
                arrays.push_back(rowsText);
            }
            for (const auto& a : arrays)
                if (a != arrays.front() || a.empty()) {
                    menuWarn(MSG_TG_SAME_INNER_ARRAY);
                    return false;
                }
            return true;
        },
        1675);
    if (!ok)
        return false;
    CmWorksheet* const target = chooseTarget();
    if (target == nullptr)
        return false;
    CmWorksheet& worksheet = *target;
    design.m_bDynamic = dynamic;
    if (!dynamic || added.empty())
        return true;
    std::vector<double> old;
    signalLevels(design.m_cmSignal.m_strLevelValues, 0, old);
    const std::vector<double> signal = numbers(worksheet, design.m_cmSignal.m_i4Column);
    std::vector<INT4> inner;
    for (std::size_t r = 0; r < signal.size(); ++r)
        if (!old.empty() && signal[r] == old.front())
            inner.push_back(static_cast<INT4>(r));
    for (const CmTaguchiFactorRec& f : design.m_vcmFactors)
        if (!appendRows(worksheet, f.m_i4Column, inner, static_cast<INT4>(added.size())))
            menuWarn(MSG_TG_FACTOR_COLUMN, {f.m_i4Column});
    std::vector<double> values = signal;
    for (double v : added)
        values.insert(values.end(), static_cast<std::size_t>(design.m_i4Runs), v);
    if (CmVariable* s = worksheet.mFindVariable(design.m_cmSignal.m_i4Column, COLUMN_VARIABLE))
        s->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, true);
    design.m_cmSignal.m_strLevels.append(" ").append(text);
    design.m_cmSignal.m_strLevelValues.append(" ").append(trimmedNumbers(added));
    design.m_cmSignal.m_strLevelCount = std::to_string(old.size() + added.size());
    return true;
}

} // namespace

bool mDoTaguchiModify() {
    CmWorksheet* worksheet = nullptr;
    CmTaguchiDesign design;
    if (const StoredDesign stored = storedDesign(worksheet, design); stored != StoredDesign::Ready)
        return stored == StoredDesign::Unfit;
    bool newWorksheet = false;
    for (;;) {
        bool factors = true;
        const bool ok = runDialog(
            "TaguchiModify", "Modify Design",
            [&design, newWorksheet](host::WindowId d) {
                host::addControl(d, host::ControlKind::RadioButton, kModifyFactors,
                                 "&Modify factors in inner array");
                host::addControl(d, host::ControlKind::RadioButton, kModifySignal,
                                 design.m_bHasSignal ? "Modify signal &factor" : "Add signal &factor");
                host::setCheck(d, kModifyFactors, true);
                host::addControl(d, host::ControlKind::CheckBox, kNewWorksheet,
                                 "&Put modified design in a new worksheet");
                host::setCheck(d, kNewWorksheet, newWorksheet);
            },
            [&factors, &newWorksheet](host::WindowId d) {
                factors = host::isChecked(d, kModifyFactors);
                newWorksheet = host::isChecked(d, kNewWorksheet);
                return true;
            },
            design.m_bDynamic ? 1672u : 1965u, "&Specify");
        if (!ok)
            return true;
        CmWorksheet* applied = nullptr;
        const TargetChooser chooseTarget = [&]() -> CmWorksheet* {
            applied = newWorksheet ? copyToNewWorksheet(*worksheet, design) : worksheet;
            return applied;
        };
        CmTaguchiDesign changed = design;
        const bool done = factors               ? modifyFactors(*worksheet, changed, chooseTarget)
                          : design.m_bHasSignal ? modifySignal(*worksheet, changed, chooseTarget)
                                                : addSignal(*worksheet, changed, chooseTarget);
        if (!done && (applied == nullptr || applied == worksheet))
            continue; // the page was cancelled or refused: back to the choice
        if (!done)
            return true; // the new worksheet keeps the copied design unchanged
        // the whole design state becomes the modified Taguchi design
        CmDOEObj& state = applied->mGetDesign();
        state = CmDOEObj();
        state.taguchiDesign = mTaguchiBytes(changed);
        applied->mSetChanged(true);
        return true;
    }
}
