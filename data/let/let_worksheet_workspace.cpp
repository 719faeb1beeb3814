// The LET workspace over the current worksheet.
#include "data/let/let_worksheet_workspace.h"

#include "command/macro/macro_names.h"

#include "base/plain_text.h"
#include "services/text_compare.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/time_value.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr INT4 kMaxText = 80;

CmVariable* findVariable(INT4 kind, INT4 n) {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mFindVariable(n, kind) : nullptr;
}

CmVariable* variable(INT4 kind, INT4 n) {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetVariable(n, kind) : nullptr;
}

bool wholeNumbers(const double* values, INT4 count) {
    for (INT4 i = 0; i < count; ++i)
        if (values[i] != kMissingValue && std::fabs(values[i] - std::round(values[i])) > 1E-12)
            return false;
    return true;
}

// The rows of numeric column n where they lie in the cell store, null when they are not one block
// of numbers there (a text column, no rows, values held by the variable itself).
const double* cellsInStore(INT4 n, INT4 rows) {
    const CmVariable* v = findVariable(COLUMN_VARIABLE, n);
    if (v == nullptr || rows <= 0 || v->cmVarData.mOwnsBuffers())
        return nullptr;
    INT4 held = 0;
    const double* cells = v->cmVarData.mGetColumnCells(1, held);
    return cells != nullptr && held >= rows ? cells : nullptr;
}

// Whether values lie in the cell store, where storing a column may move them.
bool inCellStore(const double* values) {
    const auto* at = reinterpret_cast<const std::byte*>(values);
    const std::byte* base = g_CellStore.base();
    return base != nullptr && at >= base &&
           at < base + static_cast<std::size_t>(g_CellStore.reservedCells()) * 8;
}

} // namespace

LetWorksheetWorkspace::~LetWorksheetWorkspace() {
    finish();
}

void LetWorksheetWorkspace::finish() {
    if (pendingColumn_ == 0)
        return;
    const INT4 n = pendingColumn_;
    const bool inPlace = pendingCells_ != pending_.data();
    pendingColumn_ = 0;
    pendingCells_ = nullptr;
    pendingRows_ = 0;
    const INT4 rows = static_cast<INT4>(pending_.size());
    const INT4 offset = mGetVarOffset(COLUMN_VARIABLE, n);
    std::unique_ptr<CmCellsScan> scan = std::move(pendingScan_);
    if (inPlace) {
        // written where they lie
    } else if (offset > 0 && mGetRCRowCt(COLUMN_VARIABLE, n) == rows &&
               mGetRCCharCt(COLUMN_VARIABLE, n) == 0) {
        for (INT4 r = 0; r < rows; ++r)
            g_CellStore.setReal(offset + r + 1, pending_[static_cast<std::size_t>(r)]);
    } else {
        for (INT4 r = 0; r < rows; ++r)
            mSetNumericCell(n, r + 1, pending_[static_cast<std::size_t>(r)]);
    }
    pending_.clear();
    forget(n);
    noteColumnChanged(n);
    // the missing values and extremes of cells looked over as they were written
    if (CmVariable* v = variable(COLUMN_VARIABLE, n); v != nullptr && inPlace && scan)
        v->cmVarData.mTakeCellsScan(*scan);
}

void LetWorksheetWorkspace::notePreparedRows(INT4 first, INT4 count) {
    if (pendingScan_ && pendingColumn_ != 0)
        pendingScan_->take(pendingCells_ + first, first, count);
}

INT4 LetWorksheetWorkspace::columnRows(INT4 n) const {
    if (n < 1 || n > 4000)
        return 0;
    if (n == pendingColumn_)
        return pendingRows_;
    return mGetRCRowCt(COLUMN_VARIABLE, n);
}

INT4 LetWorksheetWorkspace::columnWidth(INT4 n) const {
    return n < 1 || n > 4000 || n == pendingColumn_ ? 0 : mGetRCCharCt(COLUMN_VARIABLE, n);
}

const double* LetWorksheetWorkspace::columnNumbers(INT4 n) const {
    if (n == pendingColumn_)
        return pendingCells_;
    // A numeric column is read where it lies, so that a statement that reads one cell (or sums a
    // column) does not copy the whole column first.
    if (n >= 1 && n <= 4000 && columnWidth(n) == 0)
        if (const double* cells = cellsInStore(n, columnRows(n)))
            return cells;
    auto it = cache_.find(n);
    if (it == cache_.end()) {
        std::vector<double> values(static_cast<std::size_t>(columnRows(n)));
        for (INT4 r = 1; r <= static_cast<INT4>(values.size()); ++r)
            values[static_cast<std::size_t>(r - 1)] = mGetNumericCell(n, r);
        it = cache_.emplace(n, std::move(values)).first;
    }
    return it->second.data();
}

std::string LetWorksheetWorkspace::columnText(INT4 n, INT4 row) const {
    char buffer[kMaxText + 1] = {};
    mGetAlphaCell(n, row, 0, buffer, sizeof buffer);
    std::string text(buffer);
    text.resize(static_cast<std::size_t>(std::max<INT4>(columnWidth(n), 1)), ' ');
    return text;
}

LetConstantValue LetWorksheetWorkspace::constant(INT4 k) const {
    LetConstantValue value;
    if (k < 1 || k > 1000)
        return value;
    if (mGetHeldConstantNumber(k, value.number)) {
        value.state = LetConstantValue::NUMBER;
        return value;
    }
    if (mGetRCCharCt(CONSTANT_VARIABLE, k) > 0) {
        char buffer[kMaxText + 41] = {};
        if (mGetAlphaConstant(k, sizeof buffer - 1, buffer) != 0) {
            value.state = LetConstantValue::TEXT;
            value.text = mTrimmedRight(buffer);
        }
        return value;
    }
    double number = 0.0;
    if (mGetConstant(k, &number) != 0) {
        value.state = LetConstantValue::NUMBER;
        value.number = number;
    }
    return value;
}

INT4 LetWorksheetWorkspace::findName(std::string_view name, INT4& number) const {
    // A running local macro's own names come first.
    if (const INT4 local = mMacroFindLocalName(name, number); local != 0)
        return local;
    const std::string text(name);
    INT4 kind = 0;
    INT4 found = 0;
    if (mIsLabelUsed(text.c_str(), &kind, &found) == 0)
        return 0;
    number = found;
    return kind;
}

INT4 LetWorksheetWorkspace::dataTypeCode(INT4 kind, INT4 n) const {
    const CmVariable* v = findVariable(kind, n);
    if (v == nullptr || mIsRCVarEmpty(kind, n) != 0 || mGetRCRowCt(kind, n) == 0)
        return 10;
    if (mGetRCCharCt(kind, n) > 0)
        return CLASS_TEXT;
    if (v->mGetFormatClass() == CLASS_DATETIME)
        return CLASS_DATETIME;
    if (kind == MATRIX_VARIABLE) {
        const INT4 rows = mGetRCRowCt(kind, n);
        const INT4 cols = mGetRCColCt(kind, n);
        for (INT4 c = 1; c <= cols; ++c)
            for (INT4 r = 1; r <= rows; ++r) {
                const double x = mGetNumericMatrixCell(n, r, c);
                if (!wholeNumbers(&x, 1))
                    return 1;
            }
        return 2;
    }
    return wholeNumbers(columnNumbers(n), columnRows(n)) ? 2 : 1;
}

bool LetWorksheetWorkspace::storeColumn(INT4 n, const double* values, INT4 rows) {
    // Values read in place from a column are taken aside first: making room for column n may move
    // the columns in the store.
    std::vector<double> aside;
    if (rows > 0 && inCellStore(values)) {
        aside.assign(values, values + rows);
        values = aside.data();
    }
    forget(n);
    if (!mAllocateColumn(n, rows, 0, 0))
        return false;
    const INT4 offset = mGetVarOffset(COLUMN_VARIABLE, n);
    for (INT4 r = 0; r < rows; ++r)
        g_CellStore.setReal(offset + r + 1, values[r]);
    noteColumnChanged(n);
    return true;
}

bool LetWorksheetWorkspace::storeTextColumn(INT4 n, const std::vector<std::string>& texts, INT4 width) {
    forget(n);
    const INT4 rows = static_cast<INT4>(texts.size());
    width = std::clamp<INT4>(width, 1, kMaxText);
    if (!mAllocateAlphaColumn(n, rows, width))
        return false;
    for (INT4 r = 0; r < rows; ++r) {
        const std::string text =
            texts[static_cast<std::size_t>(r)].substr(0, static_cast<std::size_t>(width));
        if (!mSetAlphaCell(n, r + 1, text.c_str()))
            return false;
    }
    noteColumnChanged(n);
    return true;
}

double* LetWorksheetWorkspace::prepareColumn(INT4 n, INT4 rows) {
    finish();
    forget(n);
    if (rows < 0 || !mAllocateColumn(n, rows, 0, 0))
        return nullptr;
    pendingColumn_ = n;
    pendingRows_ = rows;
    // The values go straight into the new column's cells (nothing else takes room in the store
    // while the statement runs, so they stay put); a column not in the store takes them from a
    // buffer of missing values at the end.
    if (double* cells = const_cast<double*>(cellsInStore(n, rows))) {
        pending_.clear();
        pendingCells_ = cells;
        pendingScan_ = std::make_unique<CmCellsScan>(rows);
    } else {
        pendingScan_.reset();
        pending_.assign(static_cast<std::size_t>(rows), kMissingValue);
        pendingCells_ = pending_.data();
    }
    return pendingCells_;
}

void LetWorksheetWorkspace::storeConstant(INT4 k, double value) {
    mSetConstant(k, value);
}

void LetWorksheetWorkspace::storeTextConstant(INT4 k, std::string_view text) {
    const std::string t(text.substr(0, kMaxText));
    mSetAlphaConstant(k, t.c_str());
}

bool LetWorksheetWorkspace::setNumericCell(INT4 n, INT4 row, double value) {
    forget(n);
    if (mGetRCCharCt(COLUMN_VARIABLE, n) > 0) {
        if (mGetRCRowCt(COLUMN_VARIABLE, n) > 0)
            return false;
        if (!mAllocateColumn(n, 0, 0, 0))
            return false;
    }
    return mSetNumericCell(n, row, value);
}

bool LetWorksheetWorkspace::setTextCell(INT4 n, INT4 row, std::string_view text) {
    forget(n);
    const std::string t(text.substr(0, kMaxText));
    if (mGetRCCharCt(COLUMN_VARIABLE, n) == 0 && mGetRCRowCt(COLUMN_VARIABLE, n) > 0)
        return false;
    return mSetAlphaCell(n, row, t.c_str());
}

void LetWorksheetWorkspace::setColumnFormat(INT4 n, INT4 format) {
    CmVariable* v = variable(COLUMN_VARIABLE, n);
    if (v == nullptr)
        return;
    if (format == LET_FORMAT_NUMERIC) {
        // The automatic format again, derived from the stored values when the command ends (as
        // for data typed in): resetting the format forgets that the column holds data and that
        // it changed, so both are noted again.
        v->mResetFormat();
        v->mRefreshData();
        v->mSetChanged(true);
    } else {
        v->mSetFormatKind(CLASS_DATETIME);
        // The default pattern of what the values hold: date and time (NOW, WHEN), the date
        // (TODAY, DATE) or the time of day (CTIME, TIME). Without it the column took the pattern
        // the last text read happened to match, so WHEN of "6/15/2026 07:08" above "1/2/2000"
        // showed no time, and files saved in the display pattern lost it.
        UINT4 session[3], pattern[3];
        g_TimeCls.mPackFormat(session);
        if (format == LET_FORMAT_DATE)
            g_TimeCls.mUseDatePattern();
        else if (format == LET_FORMAT_TIME)
            g_TimeCls.mUseTimePattern();
        else
            g_TimeCls.mRebuildPattern();
        g_TimeCls.mPackFormat(pattern);
        g_TimeCls.mUnpackFormat(session);
        if (CmWorkFormat* shown = v->mGetFormat())
            shown->mSetPattern(pattern);
    }
}

void LetWorksheetWorkspace::copyColumnFormat(INT4 from, INT4 to) {
    const CmVariable* source = findVariable(COLUMN_VARIABLE, from);
    CmVariable* target = variable(COLUMN_VARIABLE, to);
    if (source == nullptr || target == nullptr || source == target)
        return;
    const INT4 displayClass = source->mGetFormatClass();
    if (displayClass == CLASS_TEXT || displayClass == CLASS_NONE) {
        target->mResetFormat();
        return;
    }
    target->mSetFormatKind(displayClass);
    if (source->mGetFormat() != nullptr && target->mGetFormat() != nullptr) {
        if (displayClass == CLASS_DATETIME) {
            UINT4 pattern[3] = {};
            source->mGetFormat()->mGetPattern(pattern);
            target->mGetFormat()->mSetPattern(pattern);
        } else {
            target->mGetFormat()->mSetDecimals(source->mGetFormat()->mGetDecimals());
        }
    }
}

void LetWorksheetWorkspace::noteColumnChanged(INT4 n) {
    if (n < 1 || n > 4000 || g_pCurrentWorksheet == nullptr)
        return;
    if (findVariable(COLUMN_VARIABLE, n) != nullptr)
        mSetRCMissingCt(COLUMN_VARIABLE, n, -1);
    g_pCurrentWorksheet->mNoteColumnDataChanged(n);
}

// Every way a statement writes a column (a whole column stored, a block prepared, one cell set)
// settles its missing-value count itself, so a statement that sets one cell of a long column
// keeps the count known and the end of the command has nothing to count again.
void LetWorksheetWorkspace::noteColumnTargeted(INT4 n) {
    if (n >= 1 && n <= 4000 && g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mNoteColumnDataChanged(n);
}

INT4 LetWorksheetWorkspace::compareText(std::string_view a, std::string_view b) const {
    const std::string x = mTrimmedRight(a);
    const std::string y = mTrimmedRight(b);
    const INT4 c =
        mCompareTexts(x.c_str(), static_cast<INT4>(x.size()), y.c_str(), static_cast<INT4>(y.size()));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
