#include "worksheet/window/worksheet_view.h"

#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

void CmWorksheetView::mSetColumnWidth(INT4 column, double width, bool, bool, bool, bool) {
    widths_[column] = width >= 0.25 ? width : mGetContentWidth(column);
}

double CmWorksheetView::mGetColumnWidth(INT4 column) const {
    const auto it = widths_.find(column);
    return it != widths_.end() ? it->second : CmWorkFormat::mGetStandardRealWidth();
}

void CmWorksheetView::mResetColumnWidth(INT4 column) {
    widths_[column] = CmWorkFormat::mGetStandardRealWidth();
}

void CmWorksheetView::mResetColumn(INT4 column) {
    mResetColumnWidth(column);
}

void CmWorksheetView::mShowColumns(INT4 first, INT4 last, bool hidden) {
    for (INT4 c = first; c <= last; ++c)
        hidden_[c] = hidden;
}

bool CmWorksheetView::mIsColumnHidden(INT4 column) const {
    const auto it = hidden_.find(column);
    return it != hidden_.end() && it->second;
}

double CmWorksheetView::mGetContentWidth(INT4 column) const {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    const CmVariable* variable = worksheet ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    if (variable == nullptr)
        return CmWorkFormat::mGetStandardRealWidth();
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

INT4 mGetCellDisplayText(INT4 column, INT4 row, INT4, std::string& text, INT4& length, bool) {
    text.clear();
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    const CmVariable* variable = worksheet ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    if (variable != nullptr && row >= 1 && row <= variable->cmVarData.mGetRowCt()) {
        const CmVariableData& data = variable->cmVarData;
        if (data.mGeteDataType() == TEXT_DATA) {
            CmString cell;
            data.mGetTextString(row, 1, cell);
            text = cell.str();
        } else if (data.mIsMissing(row, 1)) {
            text.assign(1, '*');
        } else {
            text = variable->mFormatValue(data.mGetNumeric(row, 1));
        }
    }
    length = static_cast<INT4>(text.size());
    return length;
}
