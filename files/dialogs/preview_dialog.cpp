// The preview dialog of a file about to be opened or merged: four columns at a time, each with
// its name, type and target column editable over its first rows of data, a row-number list
// beside them, and two scroll bars that move the columns and the rows.
#include "files/dialogs/project_items.h"

#include "base/cmstring.h"
#include "base/plain_text.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

namespace {

enum : uint32_t { kScrollHorizontal = 0x0114, kScrollVertical = 0x0115 };
enum : uint32_t {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5
};

// Moves `now` by a scroll bar's request: a line, `page` lines, or to the thumb's `position`.
// False for a request that moves nothing.
bool scrolled(uint32_t code, int position, int page, int& now) {
    switch (code) {
    case kLineUp:
        now -= 1;
        return true;
    case kLineDown:
        now += 1;
        return true;
    case kPageUp:
        now -= page;
        return true;
    case kPageDown:
        now += page;
        return true;
    case kThumbPosition:
    case kThumbTrack:
        now = position;
        return true;
    default:
        return false;
    }
}

constexpr UINT4 kShown = 4;
constexpr UINT4 kPreviewDialogPreviewRows = 100;
constexpr uint32_t kSelectionChanged = 1;
constexpr uint32_t kKillFocus = 0x0200;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

int typeIndex(TYPE type) {
    return type == 4 ? 1 : type == 9 ? 2 : 0;
}

class PreviewDialog {
public:
    explicit PreviewDialog(bool merge)
        : m_state(mPreviewInfo()), m_merge(merge), m_columns(m_state.u4Cols),
          m_native(isNative(mWorkingOpenOptions().enFileType)), m_fixed(!merge && m_native),
          m_nameChanged(m_columns, false), m_targetChanged(m_columns, false) {}

    int run();

private:
    static bool isNative(FILETYPES type) {
        return type == FILE_KSP || type == FILE_KSW11 || type == FILE_KSW12 || type == FILE_KSW;
    }
    _CINFO* column(UINT4 index) const {
        _CINFO* info = nullptr;
        return index < m_columns && mGetColumnInfo(index, &info) ? info : nullptr;
    }
    UINT4 first() const { return static_cast<UINT4>(std::max<INT4>(m_state.i4FirstShownColumn, 0)); }
    host::WindowId control(uint32_t id) const { return host::childById(m_dialog, id); }
    std::string text(uint32_t id) const { return host::windowTitle(control(id)); }

    host::LRESULT onMessage(const host::Message& m);
    bool initialise();
    void fillAll();
    void fillNamesAndTargets();
    void fillTypes();
    void fillData();
    std::vector<std::string> columnLines(UINT4 index, std::vector<std::string>* rowLabels, int& firstDataLine,
                                         int& namesLine);
    void takeOverName(UINT4 k);
    void takeOverTarget(UINT4 k);
    bool takeOverType(UINT4 k);
    void takeOverEdits();
    void scrollColumns(uint32_t code, int position);
    void scrollRows(uint32_t code, int position);
    void showColumn(UINT4 index);
    void accept();
    // The label over shown column k: the file's column number.
    std::string headerText(UINT4 k) const;

    _PREVIEWINFO& m_state;
    bool m_merge;
    UINT4 m_columns;
    bool m_native;
    bool m_fixed;
    std::vector<bool> m_nameChanged, m_targetChanged;
    host::WindowId m_dialog = 0;
    int m_dataSelection = 0, m_rowSelection = 0;
    std::vector<host::WindowId> m_headers; // the labels over the shown columns
};

// The table of the shown columns, in pixels of the dialog: the row numbers' width on the left,
// then each column's width and the step from one to the next; the data lists' top and height.
constexpr int kColumnLeft = 64;
constexpr int kColumnWidth = 122;
constexpr int kColumnStep = 128;
constexpr int kDataTop = 158;
constexpr int kDataHeight = 200;

enum : uint32_t {
    kName = IDC_PREVIEW_NAME,
    kType = IDC_PREVIEW_TYPE,
    kData = IDC_PREVIEW_DATA,
    kTarget = IDC_PREVIEW_TARGET,
    kRows = IDC_PREVIEW_ROWS,
    kColumnBar = IDC_PREVIEW_COLUMN_BAR,
    kRowBar = IDC_PREVIEW_ROW_BAR,
    kRowsOnly = IDC_PREVIEW_ROWS_ONLY,
    kHeader = IDC_PREVIEW_HEADER,
    kOk = IDC_PREVIEW_OK,
    kCancel = IDC_PREVIEW_CANCEL,
};

bool PreviewDialog::initialise() {
    m_state.i4FirstShownColumn = 0;
    if (!m_state.bColumnsPrepared && !mPrepareConvertedColumns()) {
        mPushRunTimeError(8);
        return false;
    }
    fillAll();
    host::setTrackBarRange(m_dialog, kColumnBar, 0, std::max<int>(static_cast<int>(m_columns) - kShown, 0));
    host::setTrackBarPosition(m_dialog, kColumnBar, 0);
    return true;
}

void PreviewDialog::fillAll() {
    fillNamesAndTargets();
    fillTypes();
    fillData();
    host::setCheck(m_dialog, kRowsOnly, m_state.bDataRowsOnly);
}

std::string PreviewDialog::headerText(UINT4 k) const {
    return first() + k < m_columns ? "File column " + std::to_string(first() + k + 1) : std::string();
}

void PreviewDialog::fillNamesAndTargets() {
    for (UINT4 k = 0; k < kShown; ++k) {
        if (k < m_headers.size())
            host::setWindowText(m_headers[k], headerText(k));
        const _CINFO* info = column(first() + k);
        host::setWindowText(control(kName + k), info ? mTrimmed(info->szName) : "");
        host::setWindowText(control(kTarget + k), info ? info->szColId : "");
        host::enableWindow(control(kName + k), info != nullptr && !m_fixed);
        host::enableWindow(control(kTarget + k), info != nullptr && !m_fixed);
    }
}

void PreviewDialog::fillTypes() {
    for (UINT4 k = 0; k < kShown; ++k) {
        const uint32_t list = kType + k;
        while (host::listCount(m_dialog, list) > 0)
            host::listDeleteString(m_dialog, list, 0);
        const _CINFO* info = column(first() + k);
        if (info) {
            for (UINT4 id : {10043u, 10044u, 10045u})
                host::listAddString(m_dialog, list, CmString(id).str());
            host::listSetSelection(m_dialog, list, typeIndex(info->iType));
        }
        host::enableWindow(control(list), info != nullptr && !m_fixed);
    }
}

// The lines of one column's data list: the rows before the first data row (unless data rows
// only), then up to 100 data rows; rows marked skipped are left out. `rowLabels`, when given,
// gets the row list's labels of the same lines.
std::vector<std::string> PreviewDialog::columnLines(UINT4 index, std::vector<std::string>* rowLabels,
                                                    int& firstDataLine, int& namesLine) {
    std::vector<std::string> lines;
    const _CINFO* info = column(index);
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    const UINT4 firstData = static_cast<UINT4>(std::max<INT4>(o.i4FirstDataRow, 0));
    const ConversionLibrary& lib = mIOLibrary();
    char buffer[kMaxCellText + 32];
    const auto format = [&](const _DATATYPE& cell) {
        if (cell.iType == DT_EMPTY || cell.iType == DT_BLANK || !info || !lib.ConvertDataToString)
            return std::string(" ");
        buffer[0] = '\0';
        if (!lib.ConvertDataToString(&mConversionTime(), &cell, info->iType, buffer,
                                     static_cast<INT2>(sizeof buffer), info->szFormat))
            return std::string(" ");
        return std::string(buffer);
    };
    // The first date/time value of the column chooses the pattern its values are shown in.
    bool patternChosen = false;
    const auto choosePattern = [&](const _DATATYPE& cell) {
        if (patternChosen || cell.iType != DT_DATETIME)
            return;
        patternChosen = true;
        double whole = 0;
        const double fraction = std::modf(cell.u.dValue, &whole);
        if (fraction == 0)
            mConversionTime().mUseDatePart();
        else if (whole == 0)
            mConversionTime().mUseTimePart();
        else
            mConversionTime().mRebuildPattern();
    };
    const auto label = [&](UINT4 row, bool names) {
        if (!rowLabels)
            return;
        char text[16];
        if (m_native && names)
            std::snprintf(text, sizeof text, "   ");
        else
            std::snprintf(text, sizeof text, "%3u", m_native ? row - std::min(row, firstData) : row + 1);
        rowLabels->push_back(text);
    };
    firstDataLine = 0;
    namesLine = -1;
    _DATATYPE cell;
    if (!m_state.bDataRowsOnly) {
        for (UINT4 r = 0; r < firstData && r < m_state.u4Rows; ++r) {
            mGetPreviewCell(cell, r, index, true);
            if (cell.iType == DT_SKIP_ROW)
                continue;
            const bool names = o.bVarNames && static_cast<INT4>(r) == o.i4NamesRow;
            if (names)
                namesLine = static_cast<int>(lines.size());
            choosePattern(cell);
            lines.push_back(format(cell));
            label(r, names);
        }
        firstDataLine = static_cast<int>(lines.size());
    }
    UINT4 shown = 0;
    for (UINT4 r = firstData; r < m_state.u4Rows && shown < kPreviewDialogPreviewRows; ++r) {
        mGetPreviewCell(cell, r, index, true);
        if (cell.iType == DT_SKIP_ROW)
            continue;
        ++shown;
        if (m_native && info && static_cast<INT4>(r - firstData) >= info->i4Rows) {
            lines.push_back("");
        } else {
            if (info)
                mConvertPreviewCell(*info, cell);
            choosePattern(cell);
            lines.push_back(format(cell));
        }
        label(r, false);
    }
    return lines;
}

void PreviewDialog::fillData() {
    std::vector<std::string> labels;
    int lineCount = 0;
    for (UINT4 k = 0; k < kShown; ++k) {
        const uint32_t list = kData + k;
        while (host::listCount(m_dialog, list) > 0)
            host::listDeleteString(m_dialog, list, 0);
        if (first() + k >= m_columns)
            continue;
        int firstDataLine = 0, namesLine = -1;
        const std::vector<std::string> lines =
            columnLines(first() + k, k == 0 ? &labels : nullptr, firstDataLine, namesLine);
        for (const std::string& line : lines)
            host::listAddString(m_dialog, list, line);
        m_dataSelection = firstDataLine;
        m_rowSelection = namesLine >= 0 ? namesLine : firstDataLine;
        host::listSetSelection(m_dialog, list, m_dataSelection);
        lineCount = std::max<int>(lineCount, static_cast<int>(lines.size()));
    }
    while (host::listCount(m_dialog, kRows) > 0)
        host::listDeleteString(m_dialog, kRows, 0);
    for (const std::string& label : labels)
        host::listAddString(m_dialog, kRows, label);
    host::listSetSelection(m_dialog, kRows, m_rowSelection);
    host::setTrackBarRange(m_dialog, kRowBar, 0, std::max(lineCount - 1, 0));
    host::setTrackBarPosition(m_dialog, kRowBar, 0);
}

void PreviewDialog::takeOverName(UINT4 k) {
    _CINFO* info = column(first() + k);
    if (!info || m_fixed)
        return;
    const std::string name = mTrimmed(text(kName + k));
    if (sameIgnoringCase(name, mTrimmed(info->szName)))
        return;
    mForgetColumnName(info->szName, first() + k);
    m_nameChanged[first() + k] = !name.empty();
    std::snprintf(info->szName, sizeof info->szName, "%s", name.c_str());
}

void PreviewDialog::takeOverTarget(UINT4 k) {
    _CINFO* info = column(first() + k);
    if (!info || m_fixed)
        return;
    const std::string target = mTrimmed(text(kTarget + k));
    if (sameIgnoringCase(target, info->szColId))
        return;
    if (mFindColumnId(info->szColId) == static_cast<INT4>(first() + k))
        mForgetColumnId(info->szColId);
    m_targetChanged[first() + k] = !target.empty();
    if (target.empty())
        info->i4ColNumber = 0;
    std::snprintf(info->szColId, sizeof info->szColId, "%s", target.c_str());
}

bool PreviewDialog::takeOverType(UINT4 k) {
    _CINFO* info = column(first() + k);
    const int chosen = host::listSelection(m_dialog, kType + k);
    if (!info || m_fixed || chosen < 0 || typeIndex(info->iType) == chosen)
        return false;
    info->iType = chosen == 1 ? 4 : chosen == 2 ? 9 : 5;
    if (info->iType == 4)
        mInferDisplayFormat(first() + k);
    return true;
}

void PreviewDialog::takeOverEdits() {
    bool typesChanged = false;
    for (UINT4 k = 0; k < kShown; ++k) {
        takeOverName(k);
        takeOverTarget(k);
        typesChanged = takeOverType(k) || typesChanged;
    }
    if (typesChanged) {
        fillTypes();
        fillData();
    }
}

void PreviewDialog::scrollColumns(uint32_t code, int position) {
    takeOverEdits();
    const int maximum = std::max<int>(static_cast<int>(m_columns) - kShown, 0);
    int now = static_cast<int>(first());
    if (!scrolled(code, position, 3, now))
        return;
    now = std::clamp(now, 0, maximum);
    // A position that would leave fewer than four columns in view is not taken.
    if (now != 0 && static_cast<UINT4>(now) + kShown > m_columns)
        return;
    if (static_cast<UINT4>(now) == first())
        return;
    m_state.i4FirstShownColumn = now;
    host::setTrackBarPosition(m_dialog, kColumnBar, now);
    fillAll();
}

void PreviewDialog::scrollRows(uint32_t code, int position) {
    const int maximum = std::max(host::listCount(m_dialog, kRows) - 1, 0);
    int now = host::trackBarPosition(m_dialog, kRowBar);
    if (!scrolled(code, position, 11, now))
        return;
    // The position is the top line of the four data lists and of the row list.
    host::setTrackBarPosition(m_dialog, kRowBar, std::clamp(now, 0, maximum));
}

// Brings column `index` into view after a refusal.
void PreviewDialog::showColumn(UINT4 index) {
    const UINT4 wanted = index < kShown || m_columns == kShown ? 0 : index - (kShown - 1);
    if (wanted != first()) {
        m_state.i4FirstShownColumn = static_cast<INT4>(wanted);
        host::setTrackBarPosition(m_dialog, kColumnBar, static_cast<int>(wanted));
        fillAll();
    }
}

void PreviewDialog::accept() {
    takeOverEdits();
    for (UINT4 index = 0; index < m_columns; ++index) {
        _CINFO* info = column(index);
        if (!info)
            continue;
        if (m_nameChanged[index]) {
            const std::string name = mTrimmed(info->szName);
            info->szName[0] = '\0';
            if (!mRenameConversionColumn(index, name.c_str())) {
                std::snprintf(info->szName, sizeof info->szName, "%s", name.c_str());
                showColumn(index);
                const uint32_t field = kName + (index - first());
                host::editSetSelection(m_dialog, field, 0, -1);
                host::setFocus(control(field));
                return;
            }
            m_nameChanged[index] = false;
        }
        if (m_targetChanged[index]) {
            const INT2 target = mParseTargetColumn(index, info->szColId);
            if (target < 0) {
                showColumn(index);
                const uint32_t field = kTarget + (index - first());
                host::editSetSelection(m_dialog, field, 0, -1);
                host::setFocus(control(field));
                return;
            }
            info->i4ColNumber = target + 1;
            m_targetChanged[index] = false;
        }
    }
    host::endDialog(m_dialog, 1);
}

host::LRESULT PreviewDialog::onMessage(const host::Message& m) {
    if (m.message == host::WM_INITDIALOG) {
        if (!initialise())
            host::endDialog(m_dialog, 0);
        return 1;
    }
    if (m.message == kScrollHorizontal || m.message == kScrollVertical) {
        const uint32_t code = static_cast<uint32_t>(m.wParam & 0xFFFF);
        const int position = static_cast<int>((m.wParam >> 16) & 0xFFFF);
        if (m.message == kScrollHorizontal)
            scrollColumns(code, position);
        else
            scrollRows(code, position);
        return 0;
    }
    if (m.message != host::WM_COMMAND)
        return 0;
    const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
    const uint32_t code = static_cast<uint32_t>((m.wParam >> 16) & 0xFFFF);
    if (id >= kType && id < kType + kShown && code == kSelectionChanged) {
        if (takeOverType(id - kType)) {
            fillTypes();
            fillData();
        }
    } else if (id >= kName && id < kName + kShown && code == kKillFocus) {
        takeOverName(id - kName);
    } else if (id >= kTarget && id < kTarget + kShown && code == kKillFocus) {
        takeOverTarget(id - kTarget);
    } else if ((id >= kData && id < kData + kShown) || id == kRows) {
        // The lists only show the data: a selection goes back where the filling put it.
        for (UINT4 k = 0; k < kShown; ++k)
            if (host::listCount(m_dialog, kData + k) > 0)
                host::listSetSelection(m_dialog, kData + k, m_dataSelection);
        host::listSetSelection(m_dialog, kRows, m_rowSelection);
    } else if (id == kRowsOnly) {
        m_state.bDataRowsOnly = !m_state.bDataRowsOnly;
        fillData();
        host::setCheck(m_dialog, kRowsOnly, m_state.bDataRowsOnly);
    } else if (id == kOk) {
        accept();
    } else if (id == kCancel) {
        host::endDialog(m_dialog, 0);
    }
    return 1;
}

int PreviewDialog::run() {
    const std::string caption =
        std::string(m_merge ? "Merge Worksheet - Preview" : "Open Worksheet - Preview") + " - " +
        m_state.szPreparedPath;
    m_dialog = host::createDialog(host::mainWindow(), m_merge ? "MERGEPREVIEWDLG" : "PREVIEWDLG", caption,
                                  [this](const host::Message& m) { return onMessage(m); });
    if (m_dialog == 0)
        return 0;
    // The controls stand as a table of the four columns shown: over each column the file's
    // column number (the label of its name field), its name, its type, the worksheet column it
    // goes to and its first rows; the row numbers on the left, the scroll bars, the check box and
    // the buttons below.
    const auto place = [this](host::ControlKind kind, uint32_t id, const std::string& text, int left, int top,
                              int width, int height) {
        const host::WindowId made = host::addControl(m_dialog, kind, id, text);
        host::moveWindow(made, {left, top, left + width, top + height});
        return made;
    };
    place(host::ControlKind::Static, 0, "Name:", 0, 22, kColumnLeft - 6, 20);
    place(host::ControlKind::Static, 0, "Type:", 0, 48, kColumnLeft - 6, 20);
    place(host::ControlKind::Static, 0, "Row", 0, kDataTop - 20, kColumnLeft - 6, 18);
    for (UINT4 k = 0; k < kShown; ++k) {
        const int left = kColumnLeft + static_cast<int>(k) * kColumnStep;
        m_headers.push_back(
            place(host::ControlKind::Static, kHeader + k, headerText(k), left, 0, kColumnWidth, 18));
        place(host::ControlKind::Edit, kName + k, "", left, 20, kColumnWidth, 22);
        place(host::ControlKind::ListBox, kType + k, "", left, 48, kColumnWidth, 54);
        place(host::ControlKind::Static, 0, "Into:", left, 110, 34, 20);
        place(host::ControlKind::Edit, kTarget + k, "", left + 36, 108, kColumnWidth - 36, 22);
        place(host::ControlKind::ListBox, kData + k, "", left, kDataTop, kColumnWidth, kDataHeight);
    }
    const int right = kColumnLeft + static_cast<int>(kShown) * kColumnStep - 6;
    const int below = kDataTop + kDataHeight + 8;
    place(host::ControlKind::ListBox, kRows, "", 0, kDataTop, kColumnLeft - 6, kDataHeight);
    // The rows' bar stands upright beside the data lists, the columns' bar lies below them.
    place(host::ControlKind::TrackBar, kRowBar, "", right + 4, kDataTop, 22, kDataHeight);
    place(host::ControlKind::Static, 0, "Columns:", 0, below + 2, kColumnLeft - 6, 20);
    place(host::ControlKind::TrackBar, kColumnBar, "", kColumnLeft, below, right - kColumnLeft, 24);
    place(host::ControlKind::CheckBox, kRowsOnly, "&Display data rows only", 0, below + 32, 260, 22);
    place(host::ControlKind::Button, kOk, "OK", right + 26 - 3 * 86, below + 62, 80, 26);
    place(host::ControlKind::Button, kCancel, "Cancel", right + 26 - 2 * 86, below + 62, 80, 26);
    place(host::ControlKind::Button, 9999, "Help", right + 26 - 86, below + 62, 80, 26);
    host::moveWindow(m_dialog, {0, 0, right + 26, below + 88});
    return host::runModalDialog(m_dialog) == 1 ? 1 : 0;
}

} // namespace

int mRunPreviewDialog(bool merge) {
    PreviewDialog dialog(merge);
    return dialog.run();
}
