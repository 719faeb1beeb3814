// The Columns, Constants and Matrices folders in the list pane: one row per variable of the kind
// in use, by number or by name, with its name, identifier and facts; the column dialogs, Go To
// Column, printing and renaming in place; and the Worksheets folder's refresh of a shown folder
// after the worksheet's variables changed (one refill per repaint).
#include "base/assert.h"
#include "base/cmstring.h"
#include "base/missing_value.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_tree.h"
#include "host/app/cmd_target.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/window/column_dialogs.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// "Column is hidden."
constexpr INT4 kColumnHidden = 13105;
// "N/A"
constexpr int kNotAvailable = 1403;
// The longest variable name the label editor takes.
constexpr int kNameEditLimit = 31;
// The browse width of the Columns folder at start, in pixels.
constexpr INT4 kColumnsBrowseWidth = 400;

// Column headings by kind.
const char* const kColumnsHeadings[] = {"Name", "Id", "Count", "Missing", "Type", "Description"};
const char* const kConstantsHeadings[] = {"Name", "Id", "Value", "Description"};
const char* const kMatricesHeadings[] = {"Name", "Id", "Rows", "Columns", "Description"};

std::string printable(const CmString& text) {
    CmString copy = text;
    copy.mReplaceNonPrintableChars();
    return copy.str();
}

std::string decimal(INT4 value) {
    return std::to_string(value);
}

// A numeric constant's value: empty while never set, "*" when missing, else %15.6G without the
// leading blanks.
std::string constantValue(const CmVariable& constant) {
    const CmVariableData& data = constant.cmVarData;
    if (data.mGeteDataType() == TEXT_DATA) {
        CmString text;
        data.mGetTextString(1, 1, text);
        return text.str();
    }
    if (data.mGeteDataType() != NUMERIC_DATA)
        return std::string();
    const double value = data.mGetNumeric(1, 1);
    if (std::bit_cast<uint64_t>(value) == kEmptyMarkerBits)
        return std::string();
    if (value == kMissingValue)
        return "*";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%15.6G", value);
    const char* start = buffer;
    while (*start == ' ')
        ++start;
    return start;
}

} // namespace

// ---- the folder ----

CmProjManVariableFolder::CmProjManVariableFolder(Kind kind, OwnerId owner) : m_kind(kind), m_owner(owner) {
    if (kind == COLUMNS)
        m_i4BrowseWidth = kColumnsBrowseWidth;
}

CmProjManVariableFolder::~CmProjManVariableFolder() = default;

INT4 CmProjManVariableFolder::mVariableKind() const {
    return m_kind == COLUMNS ? COLUMN_VARIABLE : m_kind == CONSTANTS ? CONSTANT_VARIABLE : MATRIX_VARIABLE;
}

bool& CmProjManVariableFolder::mSortByName() const {
    CmProjManKinds& k = mProjManKinds();
    return m_kind == COLUMNS     ? k.columnsSortByName
           : m_kind == CONSTANTS ? k.constantsSortByName
                                 : k.matricesSortByName;
}

void CmProjManVariableFolder::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    const INT4* widths = mColumns().widths.data();
    const char* const* headings = m_kind == COLUMNS     ? kColumnsHeadings
                                  : m_kind == CONSTANTS ? kConstantsHeadings
                                                        : kMatricesHeadings;
    for (INT4 i = 0; i < mColumns().count(); ++i)
        mListInsertColumn(list, i, headings[i], widths);
    mFillListPane(pane);
}

void CmProjManVariableFolder::mLeaveListPane(CmProjManListView* pane) {
    mListGetColumnWidths(pane->mGetControl(), mColumns().count(), mColumns().widths.data());
    m_pvi4Order.reset();
}

bool CmProjManVariableFolder::mIsListed(const CmWorksheet& worksheet, INT4 number) const {
    const INT4 kind = mVariableKind();
    const CmVariable* v = worksheet.mFindVariable(number, kind);
    if (v == nullptr || v->mIsTemporary())
        return false;
    switch (m_kind) {
    case COLUMNS:
        if (worksheet.mIsVarHidden(kind, number) && !mProjManKinds().columnsShowHidden)
            return false;
        return v->mIsInUse();
    case CONSTANTS: {
        const CmVariableData& data = v->cmVarData;
        return !v->mGetName(true).IsEmpty() || data.mGeteDataType() == TEXT_DATA ||
               (data.mGeteDataType() == NUMERIC_DATA &&
                std::bit_cast<uint64_t>(data.mGetNumeric(1, 1)) != kEmptyMarkerBits) ||
               !v->mGetDescription().IsEmpty();
    }
    case MATRICES:
        break;
    }
    return v->mIsInUse();
}

void CmProjManVariableFolder::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    host::listSetRedraw(list, false);
    m_pvi4Order = std::make_unique<std::vector<INT4>>();
    if (CmWorksheet* worksheet = mFindWorksheet(m_owner)) {
        const INT4 kind = mVariableKind();
        worksheet->mUpdateUsedRange();
        const CmUsedRange& range = worksheet->mGetUsedRange(kind);
        const INT4 last = std::min(range.last, worksheet->mGetSlotCount(kind));
        for (INT4 n = std::max(range.first, 1); n <= last; ++n)
            if (mIsListed(*worksheet, n))
                m_pvi4Order->push_back(n);
        if (mSortByName()) {
            // By the locale's collation of the names (an unnamed variable has the empty name);
            // equal names keep ascending numbers.
            std::vector<std::pair<std::string, INT4>> named;
            for (const INT4 n : *m_pvi4Order)
                named.emplace_back(worksheet->mGetVarName(kind, n, false).str(), n);
            std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
                return std::strcoll(a.first.c_str(), b.first.c_str()) < 0;
            });
            for (std::size_t i = 0; i < named.size(); ++i)
                (*m_pvi4Order)[i] = named[i].second;
        }
    }
    mListFinishFill(list, static_cast<INT4>(m_pvi4Order->size()), false);
}

void CmProjManVariableFolder::mGetListText(INT4 row, INT4 column, std::string& text) {
    text.clear();
    if (column < 0 || column >= mColumns().count()) {
        mAssert("false", "ProjManVariableFolder", __LINE__);
        return;
    }
    const CmWorksheet* worksheet = mFindWorksheet(m_owner);
    if (worksheet == nullptr || !m_pvi4Order || row < 0 ||
        static_cast<std::size_t>(row) >= m_pvi4Order->size())
        return;
    const INT4 number = (*m_pvi4Order)[static_cast<std::size_t>(row)];
    const INT4 kind = mVariableKind();
    const CmVariable* v = worksheet->mFindVariable(number, kind);
    if (v == nullptr)
        return;
    if (column == 0) {
        const CmString name = v->mGetName(false);
        text = name.IsEmpty() ? std::string("*** Unnamed ***") : name.str();
        return;
    }
    if (column == 1) {
        const char letter = kind == COLUMN_VARIABLE ? 'C' : kind == CONSTANT_VARIABLE ? 'K' : 'M';
        text = (letter + decimal(number)).substr(0, 20);
        return;
    }
    if (column == mColumns().count() - 1) {
        text = printable(v->mGetDescription());
        return;
    }
    const CmVariableData& data = v->cmVarData;
    switch (m_kind) {
    case COLUMNS:
        if (column == 2) {
            text = decimal(data.mGetRowCt());
        } else if (column == 3) {
            const INT4 missing = data.mGetMissingCt(false);
            text = missing < 0 ? CmString(kNotAvailable).str() : decimal(missing);
            if (text.empty())
                text = "N/A";
        } else {
            text = data.mGetTextWidth() > 0                                                   ? "T"
                   : v->mGetFormat() != nullptr && v->mGetFormat()->mGetKind() == FORMAT_TIME ? "D"
                                                                                              : "N";
        }
        break;
    case CONSTANTS:
        text = constantValue(*v);
        break;
    case MATRICES:
        text = decimal(column == 2 ? data.mGetRowCt() : data.mGetColCt());
        break;
    }
}

std::vector<INT4> CmProjManVariableFolder::mSelectedNumbers(const std::vector<INT4>& selection, INT4 first,
                                                            INT4& firstNumber) const {
    std::vector<INT4> numbers;
    INT4 object = -1;
    if (m_pvi4Order)
        mListGetSelectedObjects(*m_pvi4Order, selection, first, numbers, object);
    numbers.erase(std::remove(numbers.begin(), numbers.end(), -1), numbers.end());
    firstNumber = object;
    return numbers;
}

bool CmProjManVariableFolder::mCanActivateSelection(CmProjManListView*, const std::vector<INT4>& selection,
                                                    INT4) {
    return mProjManCommandAllowed() && !selection.empty();
}

void CmProjManVariableFolder::mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                                                 INT4 first) {
    mDoListCommand(m_kind == COLUMNS ? PML_GO_TO : PML_SET_DESCRIPTION, pane, selection, first);
}

bool CmProjManVariableFolder::mBeginListLabelEdit(CmProjManListView*, UINT4 edit, INT4 row) {
    if (!mProjManCommandAllowed())
        return false;
    if (edit != 0) {
        host::editSetLimit(edit, kNameEditLimit);
        const CmWorksheet* worksheet = mFindWorksheet(m_owner);
        if (worksheet != nullptr && m_pvi4Order && row >= 0 &&
            static_cast<std::size_t>(row) < m_pvi4Order->size() &&
            !worksheet->mHasVarName(mVariableKind(), (*m_pvi4Order)[static_cast<std::size_t>(row)]))
            host::setWindowText(edit, "");
    }
    return true;
}

void CmProjManVariableFolder::mEndListLabelEdit(CmProjManListView* pane, const std::string&,
                                                const std::string& newText, INT4 row) {
    CmWorksheet* worksheet = mFindWorksheet(m_owner);
    if (worksheet == nullptr || !m_pvi4Order || row < 0 ||
        static_cast<std::size_t>(row) >= m_pvi4Order->size())
        return;
    const INT4 number = (*m_pvi4Order)[static_cast<std::size_t>(row)];
    const std::string name = newText.substr(0, kNameEditLimit);
    if (!worksheet->mSetVarLabel(mVariableKind(), number, CmString(name), false, true))
        return;
    if (m_kind == COLUMNS)
        if (CmWorksheetView* view = worksheet->mGetView())
            view->mRedrawCell(0, number);
    if (pane != nullptr)
        host::listRedrawRows(pane->mGetControl(), row, row);
}

void CmProjManVariableFolder::mDoGoTo(const std::vector<INT4>& selection, INT4 first) {
    INT4 number = -1;
    mSelectedNumbers(selection, first, number);
    CmWorksheet* worksheet = mFindWorksheet(m_owner);
    if (number < 1 || worksheet == nullptr)
        return;
    if (worksheet->mIsVarHidden(COLUMN_VARIABLE, number)) {
        mQueueMessage(kColumnHidden, PLAIN_MSG);
        return;
    }
    if (mIsFrameIconic(m_owner))
        mSetFrameIconic(m_owner, false);
    if (CmWorksheetView* view = worksheet->mGetView())
        view->mGoToCell(number);
}

void CmProjManVariableFolder::mDoPrint() {
    if (mFindWorksheet(m_owner) == nullptr)
        return;
    const bool borrowed = mSetTempCurrentWorksheet(m_owner, true);
    mPrintWorksheet();
    if (borrowed)
        mSetTempCurrentWorksheet(m_owner, false);
}

void CmProjManVariableFolder::mDoListCommand(INT4 operation, CmProjManListView* pane,
                                             const std::vector<INT4>& selection, INT4 first) {
    CmWorksheet* worksheet = mFindWorksheet(m_owner);
    if (worksheet == nullptr)
        return;
    INT4 firstNumber = -1;
    const std::vector<INT4> numbers = mSelectedNumbers(selection, first, firstNumber);
    const INT4 kind = mVariableKind();
    bool changed = false;
    switch (operation) {
    case PML_SET_DESCRIPTION:
        changed = mDoColumnDescriptionDialog(*worksheet, kind, numbers, firstNumber);
        break;
    case PML_GO_TO:
        if (m_kind == COLUMNS)
            mDoGoTo(selection, first);
        return;
    case PML_PRINT_SELECTION:
        if (m_kind == COLUMNS)
            mDoPrint();
        return;
    default:
        if (m_kind != COLUMNS)
            return;
        if (operation == PML_FORMAT_NUMERIC)
            changed = mDoNumericFormatDialog(*worksheet, kind, numbers, firstNumber);
        else if (operation == PML_FORMAT_TEXT)
            changed = mDoTextFormat(*worksheet, kind, numbers, firstNumber);
        else if (operation == PML_FORMAT_DATE_TIME)
            changed = mDoDateTimeFormatDialog(*worksheet, kind, numbers, firstNumber);
        else if (operation == PML_SET_VALUE_ORDER)
            changed = mDoValueOrderDialog(*worksheet, kind, numbers, firstNumber);
        else if (operation == PML_SET_WIDTH)
            changed = mDoColumnWidthDialog(*worksheet, kind, numbers, firstNumber);
        break;
    }
    // The rows show the new settings at once (the worksheet's own notice refreshes at the next
    // paint).
    if (changed && pane != nullptr && pane->mGetShownItem() == this)
        mFillListPane(pane);
}

void CmProjManVariableFolder::mUpdateListCommand(INT4 operation, CmProjManListView* pane,
                                                 const std::vector<INT4>& selection, INT4 first,
                                                 host::app::CommandUI& ui) {
    const bool allowed = mProjManCommandAllowed();
    const auto formatAccepted = [&](INT4 displayClass) {
        const CmWorksheet* worksheet = mFindWorksheet(m_owner);
        INT4 firstNumber = -1;
        const std::vector<INT4> numbers = mSelectedNumbers(selection, first, firstNumber);
        return worksheet != nullptr && !numbers.empty() &&
               mVariablesHaveType(*worksheet, COLUMN_VARIABLE, numbers.data(),
                                  static_cast<INT4>(numbers.size()), displayClass, false);
    };
    switch (operation) {
    case PML_SET_DESCRIPTION:
        ui.enable(allowed);
        return;
    case PML_RENAME:
        ui.enable(allowed && selection.size() == 1);
        return;
    case PML_COPY:
    case PML_CLOSE_OR_DELETE:
    case PML_LUCIDORA:
        ui.enable(false);
        return;
    case PML_PRINT_WINDOW:
        if (m_kind == COLUMNS) {
            ui.setText("&Print Columns...\tCtrl+P");
            ui.enable(true);
            return;
        }
        break;
    default:
        break;
    }
    if (m_kind != COLUMNS) {
        CmProjManItem::mUpdateListCommand(operation, pane, selection, first, ui);
        return;
    }
    switch (operation) {
    case PML_FORMAT_NUMERIC:
        ui.enable(allowed && formatAccepted(CLASS_FIXED));
        break;
    case PML_FORMAT_TEXT:
    case PML_SET_VALUE_ORDER:
        ui.enable(allowed && formatAccepted(CLASS_TEXT));
        break;
    case PML_FORMAT_DATE_TIME:
        ui.enable(allowed && formatAccepted(CLASS_DATETIME));
        break;
    case PML_GO_TO:
        ui.enable(selection.size() == 1);
        break;
    case PML_SET_WIDTH:
        ui.enable(allowed);
        break;
    default:
        CmProjManItem::mUpdateListCommand(operation, pane, selection, first, ui);
    }
}

void CmProjManVariableFolder::mDoTreeCommand(INT4 operation) {
    bool& byName = mSortByName();
    switch (operation) {
    case PMT_SORT_BY_ID:
    case PMT_SORT_BY_NAME:
        if (byName != (operation == PMT_SORT_BY_NAME)) {
            byName = operation == PMT_SORT_BY_NAME;
            mRefresh();
        }
        return;
    case PMT_SHOW_HIDDEN_COLUMNS:
        if (m_kind == COLUMNS) {
            mProjManKinds().columnsShowHidden = !mProjManKinds().columnsShowHidden;
            mRefresh();
        }
        return;
    case PMT_PRINT:
        if (m_kind == COLUMNS)
            mDoPrint();
        return;
    default:
        CmProjManItem::mDoTreeCommand(operation);
    }
}

void CmProjManVariableFolder::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    switch (operation) {
    case PMT_SORT_BY_ID:
    case PMT_SORT_BY_NAME:
        ui.enable(true);
        ui.setRadio(mSortByName() == (operation == PMT_SORT_BY_NAME));
        return;
    case PMT_SHOW_HIDDEN_COLUMNS:
        if (m_kind == COLUMNS) {
            ui.enable(true);
            ui.setCheck(mProjManKinds().columnsShowHidden ? 1 : 0);
            return;
        }
        break;
    case PMT_PRINT_WINDOW:
        if (m_kind == COLUMNS) {
            ui.setText("&Print Columns...\tCtrl+P");
            ui.enable(true);
            return;
        }
        break;
    default:
        break;
    }
    CmProjManItem::mUpdateTreeCommand(operation, ui);
}

// ---- the Worksheets folder's refresh of a shown folder ----

namespace {

// The current worksheet's item when the tree's caret is one of its children, else null.
CmProjManWorksheet* caretParent(const CmProjManWorksheets& sheets, OwnerId owner, CmProjManTreeView* tree) {
    // The caret first: without one (no tree shown) no item is looked for.
    if (tree == nullptr || tree->mGetCaret() == 0)
        return nullptr;
    CmProjManWorksheet* item = owner != 0 ? sheets.mFindItem(owner) : nullptr;
    if (item == nullptr)
        return nullptr;
    return tree->mGetParent(tree->mGetCaret()) == item->mGetNode() ? item : nullptr;
}

} // namespace

void CmProjManWorksheets::mInvalidateCurrentWorksheet() {
    if (m_pendingSheet != 0)
        return;
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current == nullptr || caretParent(*this, current->mGetOwner(), m_pcmTreeView) == nullptr)
        return;
    m_pendingSheet = current->mGetOwner();
    if (CmProjManFrame* frame = mProjManFrame())
        host::postMessage(frame->mGetWindow(), host::WM_PAINT, 0, 0);
}

void CmProjManWorksheets::mRefreshPendingWorksheet() {
    const OwnerId pending = m_pendingSheet;
    m_pendingSheet = 0;
    if (pending == 0 || caretParent(*this, pending, m_pcmTreeView) == nullptr)
        return;
    if (CmProjManItem* shown = m_pcmTreeView->mGetSelectedItem())
        shown->mRefresh();
}
