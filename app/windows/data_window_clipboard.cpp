#include "app/windows/data_window_clipboard.h"

#include "app/windows/data_window_commands.h"
#include "app/windows/menus.h"
#include "app/windows/window_frames.h"
#include "dde/dde_clipboard.h"
#include "dde/dde_menu.h"
#include "host/clipboard/clipboard.h"
#include "services/statement_state.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdint>

namespace {

enum : uint32_t {
    kEditCopy = 57634,
    kEditCut = 57635,
    kEditPaste = 57637,
    kEditSelectAll = 57642,
    kEditClearCells = 57632
};

// A copy larger than this many cells is refused: the text would not fit a clipboard sensibly.
constexpr int64_t kCopyCellLimit = 4'000'000;

// One value stored at (row, display position) with the checks of typed values. An empty field
// empties the cell as Delete does (a missing value, a blank text): the block pasted over cells
// replaces them all; past a column's end it changes nothing, so that ragged columns stay so.
bool storeCell(CmWorksheetView& view, INT4 row, INT4 position, const std::string& text) {
    const INT4 column = view.mColumnAtPosition(position);
    if (!view.mSetCurrentCell(row, column))
        return false;
    view.mBeginCellEdit(text);
    if (view.mEndCellEdit()) {
        mRefreshChangedColumns(false, column);
        return true;
    }
    view.mCancelCellEdit();
    return false;
}

// The whole of the worksheet's data: from row 1 of the first column shown to the longest column's
// last row in the last column in use shown.
void selectAll(CmWorksheet& worksheet, CmWorksheetView& view) {
    INT4 last = 1;
    for (INT4 column = 1; column <= worksheet.mGetLastColumnInUse(); ++column)
        last = std::max(last, view.mPositionOfColumn(column));
    const INT4 rows = std::max<INT4>(1, worksheet.mGetLongestLength());
    view.mSetCurrentCell(rows, view.mColumnAtPosition(last));
    view.mSetCurrentCell(1, view.mColumnAtPosition(1), true);
}

} // namespace

std::string mCopyDataWindowCells(const CmWorksheet& worksheet, const CmWorksheetView& view) {
    const CmCellBlock block = view.mGetSelection();
    const INT4 first =
        std::min(view.mPositionOfColumn(block.firstColumn), view.mPositionOfColumn(block.lastColumn));
    const INT4 last =
        std::max(view.mPositionOfColumn(block.firstColumn), view.mPositionOfColumn(block.lastColumn));
    const INT4 top = std::min(block.firstRow, block.lastRow);
    const INT4 bottom = std::max(block.firstRow, block.lastRow);
    if (static_cast<int64_t>(last - first + 1) * (bottom - top + 1) > kCopyCellLimit)
        return {};
    std::string text;
    for (INT4 row = top; row <= bottom; ++row) {
        for (INT4 position = first; position <= last; ++position) {
            std::string cell;
            mFormatGridCellExact(worksheet, view.mColumnAtPosition(position), row, cell);
            if (position > first)
                text += '\t';
            text += cell;
        }
        text += '\n';
    }
    // The program's clipboard holds the cells' text and, while the program serves other
    // programs, a link to those cells that Paste Link (here or in another program) reads.
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, text);
    std::string link;
    if (mDDEFormatRange(view.mColumnAtPosition(first), top, view.mColumnAtPosition(last), bottom, link))
        host::clipboard::setData(mGetLinkFormat() != 0 ? mGetLinkFormat() : mRegisterLinkFormat(),
                                 std::move(link));
    return text;
}

bool mPasteDataWindowText(CmWorksheetView& view, const std::string& text) {
    const INT4 top = view.mGetCurrentRow();
    const INT4 left = view.mPositionOfColumn(view.mGetCurrentColumn());
    INT4 row = top;
    std::size_t start = 0;
    bool stored = true;
    while (start < text.size() && stored) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        INT4 position = left;
        std::size_t cellStart = 0;
        while (true) {
            const std::size_t tab = line.find('\t', cellStart);
            const std::string cell =
                line.substr(cellStart, tab == std::string::npos ? std::string::npos : tab - cellStart);
            if (!storeCell(view, row, position, cell)) {
                stored = false;
                break;
            }
            if (tab == std::string::npos)
                break;
            cellStart = tab + 1;
            ++position;
        }
        ++row;
        start = end + 1;
    }
    view.mSetCurrentCell(top, view.mColumnAtPosition(left));
    return stored;
}

void mDataWindowClipboardCommand(uint32_t id) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    CmWorksheetView* view = mGetCurrentWorksheetWnd();
    if (worksheet == nullptr || view == nullptr)
        return;
    // A value being typed is stored first; a refused one keeps the window as it is.
    if (!view->mEndCellEdit())
        return;
    switch (id) {
    case kEditCopy:
        mCopyDataWindowCells(*worksheet, *view);
        return;
    case kEditCut:
        if (!mIsKsxCommandAllowed())
            return;
        if (!mCopyDataWindowCells(*worksheet, *view).empty())
            mDataWindowEditCommand(kEditClearCells);
        return;
    case kEditPaste: {
        // A command reading its data lines stores its columns when they end: cells pasted
        // meanwhile could be lost.
        if (g_StatementState.iReaderMode != 0) {
            mRefuseGridInputWhileReading();
            return;
        }
        std::string text;
        if (!mIsKsxCommandAllowed() || !host::clipboard::getData(host::clipboard::CF_TEXT, text))
            return;
        mPasteDataWindowText(*view, text);
        break;
    }
    case kEditSelectAll:
        selectAll(*worksheet, *view);
        break;
    default:
        return;
    }
    view->mRefresh();
}

void mDataWindowClipboardUpdate(host::app::CommandUI& ui) {
    const bool worksheet = mGetCurrentWorksheet() != nullptr && mGetCurrentWorksheetWnd() != nullptr;
    switch (ui.id) {
    case kEditCopy:
    case kEditSelectAll:
        ui.enable(worksheet);
        return;
    case kEditCut:
        ui.enable(worksheet && mIsKsxCommandAllowed());
        return;
    case kEditPaste:
        ui.enable(worksheet && mIsKsxCommandAllowed() && host::clipboard::hasData(host::clipboard::CF_TEXT));
        return;
    default:
        ui.enable(false);
        return;
    }
}
