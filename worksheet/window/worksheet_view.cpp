#include "worksheet/window/worksheet_view.h"

#include "worksheet/window/find_replace_access.h"

#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>

namespace {

GridEntryHook s_entryHook = nullptr;
GridRefusalHook s_refusalHook = nullptr;

} // namespace

void mSetGridEntryHook(GridEntryHook hook) {
    s_entryHook = hook;
}

void mSetGridRefusalHook(GridRefusalHook hook) {
    s_refusalHook = hook;
}

void mShowGridRefusal(const std::string& message) {
    if (s_refusalHook != nullptr)
        s_refusalHook(message);
}

namespace {
const CmWorksheetView* s_findNextView = nullptr;
} // namespace

void mSetFindNextFlag(const CmWorksheetView* view) {
    s_findNextView = view;
}

bool mTakeFindNextFlag(const CmWorksheetView* view) {
    const bool set = view != nullptr && s_findNextView == view;
    if (set)
        s_findNextView = nullptr;
    return set;
}

CmWorksheetView::CmWorksheetView() = default;

// ---- column widths and visibility ----

void CmWorksheetView::mSetColumnWidth(INT4 column, double width, bool, bool, bool, bool) {
    widths_[column] = width >= 0.25 ? width : mGetContentWidth(column);
    mRedrawColumn(column);
}

double CmWorksheetView::mGetColumnWidth(INT4 column) const {
    const auto it = widths_.find(column);
    return it != widths_.end() ? it->second : mGetStandardWidth();
}

void CmWorksheetView::mResetColumnWidth(INT4 column) {
    widths_[column] = mGetStandardWidth();
    mRedrawColumn(column);
}

void CmWorksheetView::mResetColumn(INT4 column) {
    mResetColumnWidth(column);
}

void CmWorksheetView::mShowColumns(INT4 first, INT4 last, bool hidden) {
    for (INT4 c = first; c <= last; ++c)
        hidden_[c] = hidden;
    mRefresh();
}

bool CmWorksheetView::mIsColumnHidden(INT4 column) const {
    const auto it = hidden_.find(column);
    return it != hidden_.end() && it->second;
}

double CmWorksheetView::mGetContentWidth(INT4 column) const {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    const CmVariable* variable = worksheet ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    if (variable == nullptr)
        return mGetStandardWidth();
    CmString name;
    double width = variable->mFormatName(31, name, 0, 0);
    const INT4 rows = variable->cmVarData.mGetRowCt();
    for (INT4 row = 1; row <= rows; ++row) {
        std::string text;
        INT4 length = 0;
        mGetCellDisplayText(column, row, 0, text, length, false);
        width = std::max(width, static_cast<double>(length));
    }
    return width;
}

double CmWorksheetView::mMeasureText(const std::string& text, const CmVariable*, bool) const {
    return static_cast<double>(text.size());
}

bool CmWorksheetView::mTextNeedsWidth(const std::string& text, const CmVariable* variable, bool flag) const {
    if (variable == nullptr)
        return false;
    return mMeasureText(text, variable, flag) != mGetColumnWidth(variable->cmVarId.mGetNumber());
}

double CmWorksheetView::mGetStandardWidth() const {
    if (worksheet_ == nullptr)
        return CmWorkFormat::mGetStandardRealWidth();
    const double width = worksheet_->mGetWindowSettings().dStandardWidth;
    return std::isfinite(width) ? std::max(width, 0.25) : 0.25;
}

void CmWorksheetView::mResetLayout() {
    widths_.clear();
    hidden_.clear();
    order_.clear();
    mRefresh();
}

// ---- column order ----

INT4 CmWorksheetView::mColumnAtPosition(INT4 position) const {
    if (position >= 1 && position <= static_cast<INT4>(order_.size()))
        return order_[static_cast<std::size_t>(position - 1)];
    return position;
}

INT4 CmWorksheetView::mPositionOfColumn(INT4 column) const {
    const auto it = std::find(order_.begin(), order_.end(), column);
    return it != order_.end() ? static_cast<INT4>(it - order_.begin()) + 1 : column;
}

bool CmWorksheetView::mMoveColumns(INT4 first, INT4 last, INT4 before) {
    if (first < 1 || last < first || last > kColumnLimit || before < 1 || before > kColumnLimit + 1)
        return false;
    if (order_.empty()) {
        order_.resize(kColumnLimit);
        for (INT4 i = 0; i < kColumnLimit; ++i)
            order_[static_cast<std::size_t>(i)] = i + 1;
    }
    // The moved columns, in the order they are shown now.
    std::vector<INT4> moved;
    std::vector<INT4> rest;
    const INT4 target = before <= kColumnLimit ? mColumnAtPosition(before) : 0;
    for (INT4 column : order_)
        (column >= first && column <= last ? moved : rest).push_back(column);
    if (target >= first && target <= last)
        return true; // before one of the moved columns: nothing moves
    auto at = target == 0 ? rest.end() : std::find(rest.begin(), rest.end(), target);
    rest.insert(at, moved.begin(), moved.end());
    order_ = std::move(rest);
    bool identity = true;
    for (INT4 i = 0; i < kColumnLimit && identity; ++i)
        identity = order_[static_cast<std::size_t>(i)] == i + 1;
    if (identity)
        order_.clear();
    mRefresh();
    return true;
}

// ---- current cell, selection, scrolling ----

INT4 CmWorksheetView::mGetCurrentRow() const {
    return worksheet_ != nullptr ? worksheet_->mGetWindowSettings().i4CurrentRow : currentRow_;
}

INT4 CmWorksheetView::mGetCurrentColumn() const {
    return worksheet_ != nullptr ? worksheet_->mGetWindowSettings().i4CurrentColumn : currentColumn_;
}

bool CmWorksheetView::mSetCurrentCell(INT4 row, INT4 column, bool extend) {
    if (!mEndCellEdit())
        return false;
    row = std::max<INT4>(row, 1);
    column = std::clamp<INT4>(column, 1, kColumnLimit);
    // A current cell read from a file is where a selection the user extends from it starts.
    if (mGetCurrentRow() != shownRow_ || mGetCurrentColumn() != shownColumn_) {
        anchorRow_ = mGetCurrentRow();
        anchorColumn_ = mGetCurrentColumn();
    }
    if (worksheet_ != nullptr) {
        worksheet_->mGetWindowSettings().i4CurrentRow = row;
        worksheet_->mGetWindowSettings().i4CurrentColumn = column;
    } else {
        currentRow_ = row;
        currentColumn_ = column;
    }
    if (!extend) {
        anchorRow_ = row;
        anchorColumn_ = column;
    }
    shownRow_ = row;
    shownColumn_ = column;
    // The current cell is kept in view.
    const INT4 position = mPositionOfColumn(column);
    INT4 firstRow = mGetFirstRow(), firstColumn = mGetFirstColumn();
    if (row < firstRow)
        firstRow = row;
    else if (row > firstRow + visibleRows_ - 1)
        firstRow = row - visibleRows_ + 1;
    if (position < firstColumn)
        firstColumn = position;
    else if (position > firstColumn + visibleColumns_ - 1)
        firstColumn = position - visibleColumns_ + 1;
    mSetVisibleRange(firstRow, firstColumn, visibleRows_, visibleColumns_);
    mRefresh();
    return true;
}

void CmWorksheetView::mGoToCell(INT4 column) {
    if (!mSetCurrentCell(1, column))
        return;
    mSetVisibleRange(1, mPositionOfColumn(mGetCurrentColumn()), visibleRows_, visibleColumns_);
    // The whole column is selected: the anchor at the first row, the current cell at the last.
    const CmWorksheet* worksheet = worksheet_ != nullptr ? worksheet_ : mGetCurrentWorksheet();
    const CmVariable* variable =
        worksheet != nullptr ? worksheet->mFindVariable(mGetCurrentColumn(), COLUMN_VARIABLE) : nullptr;
    const INT4 rows = variable != nullptr ? variable->cmVarData.mGetRowCt() : 0;
    if (rows > 1) {
        anchorRow_ = rows;
        anchorColumn_ = mGetCurrentColumn();
    }
}

CmCellBlock CmWorksheetView::mGetSelection() const {
    const INT4 row = mGetCurrentRow(), column = mGetCurrentColumn();
    // A current cell read from a file with the worksheet is selected alone.
    if (row != shownRow_ || column != shownColumn_)
        return {column, row, column, row};
    return {std::min(column, anchorColumn_), std::min(row, anchorRow_), std::max(column, anchorColumn_),
            std::max(row, anchorRow_)};
}

INT4 CmWorksheetView::mGetSelectionInfo(CmCellBlock& block) const {
    block = mGetSelection();
    return 1;
}

void CmWorksheetView::mSetVisibleRange(INT4 firstRow, INT4 firstColumn, INT4 rows, INT4 columns) {
    firstRow = std::max<INT4>(firstRow, 1);
    firstColumn = std::clamp<INT4>(firstColumn, 1, kColumnLimit);
    if (worksheet_ != nullptr) {
        worksheet_->mGetWindowSettings().i4FirstRow = firstRow;
        worksheet_->mGetWindowSettings().i4FirstColumn = firstColumn;
    } else {
        firstRow_ = firstRow;
        firstColumn_ = firstColumn;
    }
    visibleRows_ = std::max<INT4>(rows, 1);
    visibleColumns_ = std::max<INT4>(columns, 1);
}

INT4 CmWorksheetView::mGetFirstRow() const {
    return worksheet_ != nullptr ? worksheet_->mGetWindowSettings().i4FirstRow : firstRow_;
}

INT4 CmWorksheetView::mGetFirstColumn() const {
    return worksheet_ != nullptr ? worksheet_->mGetWindowSettings().i4FirstColumn : firstColumn_;
}

// ---- cell editing ----

void CmWorksheetView::mBeginCellEdit(const std::string& text) {
    editing_ = true;
    editText_ = text;
}

bool CmWorksheetView::mEndCellEdit() {
    if (!editing_)
        return true;
    const INT4 row = mGetCurrentRow(), column = mGetCurrentColumn();
    std::string message = "The data window cannot store values now.";
    // The entry goes to this window's worksheet, which must be the current one.
    const bool stored = (worksheet_ == nullptr || worksheet_ == mGetCurrentWorksheet()) &&
                        s_entryHook != nullptr && s_entryHook(column, row, editText_, message);
    if (!stored) {
        if (s_refusalHook != nullptr)
            s_refusalHook(message);
        return false;
    }
    editing_ = false;
    editText_.clear();
    mRedrawColumn(column, row, 1);
    const bool down = worksheet_ == nullptr || worksheet_->mGetWindowSettings().bEntryDown;
    if (down)
        return mSetCurrentCell(row + 1, column);
    const INT4 position = mPositionOfColumn(column);
    return mSetCurrentCell(row, mColumnAtPosition(std::min<INT4>(position + 1, kColumnLimit)));
}

bool mStoreCellText(CmWorksheetView& view, INT4 row, INT4 column, const std::string& text,
                    std::string& message) {
    message = "The data window cannot store values now.";
    const CmWorksheet* worksheet = view.mGetWorksheet();
    if ((worksheet != nullptr && worksheet != mGetCurrentWorksheet()) || s_entryHook == nullptr ||
        !s_entryHook(column, row, text, message))
        return false;
    view.mRedrawColumn(column, row, 1);
    return true;
}

void CmWorksheetView::mCancelCellEdit() {
    editing_ = false;
    editText_.clear();
    mRefresh();
}

// ---- drawing ----

void CmWorksheetView::mRefresh() {
    ++redraws_;
    ++generation_;
}

void CmWorksheetView::mRedrawCell(INT4, INT4 column) {
    mRedrawColumn(column);
}

void CmWorksheetView::mRedrawColumn(INT4 column, INT4, INT4) {
    if (column >= 1 && column <= kColumnLimit) {
        if (redrawColumns_.empty())
            redrawColumns_.resize(kColumnLimit + 1);
        redrawColumns_[static_cast<std::size_t>(column)] = true;
    }
    mRefresh();
}

void CmWorksheetView::mSuspendRedraw(INT4 suspend) {
    if (suspend != 0) {
        ++suspended_;
    } else if (suspended_ > 0 && --suspended_ == 0) {
        mRefresh();
    }
}

std::vector<INT4> CmWorksheetView::mTakeRedrawColumns() {
    std::vector<INT4> columns;
    for (std::size_t c = 1; c < redrawColumns_.size(); ++c)
        if (redrawColumns_[c])
            columns.push_back(static_cast<INT4>(c));
    redrawColumns_.clear();
    return columns;
}

void CmWorksheetView::mAfterChange(INT4 column) {
    mClearPending();
    mRedrawColumn(column);
}

// ---- columns changed for the exchange server ----

void CmWorksheetView::mMarkColumn(INT4 column) {
    if (column < 1 || column > kColumnLimit)
        return;
    if (marks_.empty())
        marks_.resize(kColumnLimit + 1);
    marks_[static_cast<std::size_t>(column)] = true;
}

bool CmWorksheetView::mIsColumnMarked(INT4 column) const {
    return column >= 1 && column < static_cast<INT4>(marks_.size()) &&
           marks_[static_cast<std::size_t>(column)];
}

void CmWorksheetView::mClearColumnMarks() {
    marks_.clear();
}

// ---- free functions ----

INT4 mGetCellDisplayText(INT4 column, INT4 row, INT4, std::string& text, INT4& length, bool) {
    text.clear();
    if (const CmWorksheet* worksheet = mGetCurrentWorksheet())
        worksheet->mGetVarCellText(COLUMN_VARIABLE, column, row, text);
    length = static_cast<INT4>(text.size());
    return length;
}

void mSuspendGridRedraw(CmWorksheetView* view, bool on) {
    if (view != nullptr)
        view->mSuspendRedraw(on ? 1 : 0);
}
