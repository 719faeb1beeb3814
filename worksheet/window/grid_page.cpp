#include "worksheet/window/grid_page.h"

#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isInUse(const CmVariable* variable) {
    return variable != nullptr &&
           (variable->cmVarData.mGetRowCt() > 0 || variable->mGetName(false).GetLength() > 0);
}

} // namespace

CmGridExtent mGetGridExtent(const CmWorksheet& worksheet) {
    CmGridExtent extent;
    // Every slot is looked at: the used range is brought up to date only after a command.
    for (INT4 n = 1; n <= kColumnLimit; ++n) {
        const CmVariable* variable = worksheet.mFindVariable(n, COLUMN_VARIABLE);
        if (variable == nullptr)
            continue;
        if (isInUse(variable))
            extent.lastColumn = n;
        extent.rows = std::max(extent.rows, variable->cmVarData.mGetRowCt());
    }
    return extent;
}

INT4 mGetLastPositionInUse(const CmWorksheet& worksheet, const CmWorksheetView& view, INT4 lastColumn) {
    if (!view.mHasColumnOrder() || lastColumn <= 0)
        return std::max<INT4>(lastColumn, 0);
    // Columns moved: the rightmost position whose column is in use.
    for (INT4 position = kColumnLimit; position >= 1; --position) {
        if (isInUse(worksheet.mFindVariable(view.mColumnAtPosition(position), COLUMN_VARIABLE)))
            return position;
    }
    return 0;
}

bool mWidenColumnForEntry(const CmWorksheet& worksheet, CmWorksheetView& view, INT4 column) {
    const CmVariable* variable = worksheet.mFindVariable(column, COLUMN_VARIABLE);
    if (variable == nullptr || variable->mGetFormat() == nullptr ||
        variable->cmVarData.mGeteDataType() == TEXT_DATA || !variable->mGetFormat()->mGetAutoWidth())
        return false;
    const double needed = variable->mGetFormat()->mGetRealWidth();
    if (needed <= view.mGetColumnWidth(column))
        return false;
    view.mSetColumnWidth(column, needed);
    return true;
}

CmGridColumn mGetGridColumn(const CmWorksheet& worksheet, const CmWorksheetView& view, INT4 column) {
    CmGridColumn header;
    header.column = column;
    char label[16];
    std::snprintf(label, sizeof label, "C%d", static_cast<int>(column));
    header.label = label;
    header.hidden = view.mIsColumnHidden(column);
    header.width = view.mGetColumnWidth(column);
    if (const CmVariable* variable = worksheet.mFindVariable(column, COLUMN_VARIABLE)) {
        header.name = variable->mGetName(false).str();
        header.text = variable->cmVarData.mGeteDataType() == TEXT_DATA;
    }
    return header;
}

void mFormatGridCell(const CmWorksheet& worksheet, INT4 column, INT4 row, std::string& text) {
    worksheet.mGetVarCellText(COLUMN_VARIABLE, column, row, text);
}

void mFormatGridCellExact(const CmWorksheet& worksheet, INT4 column, INT4 row, std::string& text) {
    text.clear();
    const CmVariable* variable = worksheet.mFindVariable(column, COLUMN_VARIABLE);
    if (variable == nullptr || row < 1 || row > variable->cmVarData.mGetRowCt())
        return;
    // A missing number or date goes out as the worksheet window's missing-value text.
    if (variable->cmVarData.mGeteDataType() != TEXT_DATA && variable->cmVarData.mIsMissing(row, 1))
        text = worksheet.mGetWindowSettings().sMissingText.str();
    else
        text = variable->mCellText(row, 1.0e6);
}

std::vector<std::string> mGetGridPage(const CmWorksheet& worksheet, const CmWorksheetView& view,
                                      INT4 firstRow, INT4 rows, INT4 firstPosition, INT4 columns) {
    rows = std::max<INT4>(rows, 0);
    columns = std::max<INT4>(columns, 0);
    std::vector<std::string> texts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (INT4 c = 0; c < columns; ++c) {
        const INT4 position = firstPosition + c;
        if (position < 1 || position > kColumnLimit)
            continue;
        const CmVariable* variable =
            worksheet.mFindVariable(view.mColumnAtPosition(position), COLUMN_VARIABLE);
        if (variable == nullptr)
            continue;
        const double width = view.mGetColumnWidth(view.mColumnAtPosition(position));
        const INT4 length = variable->cmVarData.mGetRowCt();
        for (INT4 r = 0; r < rows; ++r) {
            const INT4 row = firstRow + r;
            if (row < 1 || row > length)
                continue;
            texts[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(c)] = variable->mCellText(row, width);
        }
    }
    return texts;
}
