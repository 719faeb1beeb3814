#include "session/output_tables.h"

#include "base/assert.h"
#include "services/number_format.h"
#include "session/output_functions.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"

#include <algorithm>

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr INT4 kDigits = 6;
constexpr INT4 kMaxDecimals = 6;
constexpr INT4 kPad = 32;

void notSupported() {
    mAssert("false", "OutputTable", __LINE__);
}

std::size_t index(INT4 row) {
    return static_cast<std::size_t>(row);
}

void trimTrailingBlanks(std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
}

} // namespace

// ---- base column ----

CmOutputColumn::CmOutputColumn(INT4 justification, INT4 maximumWidth)
    : i4MaxWidth(maximumWidth), i4Justification(justification) {}

void CmOutputColumn::mEnsureRow(INT4 index) {
    if (index >= i4RowCt)
        mResize(index + 1);
}

void CmOutputColumn::appendFormatted(const std::string& text, std::string& line) const {
    if (!line.empty())
        line.append(static_cast<std::size_t>(std::max<INT4>(i4Gap, 0)), ' ');
    CmString cell(text);
    cell.mFormat(i4Width, i4Justification + kPad, false);
    line += cell.str();
}

void CmOutputColumn::mAppendHeading(std::string& line) const {
    appendFormatted(sHeading.str(), line);
}

INT4 CmOutputColumn::mHeadingLines() const {
    return sHeading.GetLength() > 0 ? 1 : 0;
}

void CmOutputColumn::mComputeWidth() {
    INT4 w = sHeading.GetLength();
    for (INT4 row = 0; row < i4RowCt; ++row)
        w = std::max(w, mCellWidth(row));
    i4Width = std::min(w, i4MaxWidth);
}

void CmOutputColumn::mSetHeadingId(INT4 stringId) {
    sHeading.mLoadString(stringId);
}

void CmOutputColumn::mSetHeadingNumber(double value) {
    INT4 width = 0, decimals = 0;
    mFormatArrayVector({value}, kDigits, kMaxDecimals, i4MaxWidth, width, decimals);
    std::string text;
    mFormatFixedToCString(value, width, decimals, text);
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' '));
    sHeading = text;
}

void CmOutputColumn::mSetNumber(INT4, double) {
    notSupported();
}

void CmOutputColumn::mResize(INT4 rows) {
    i4RowCt = std::max<INT4>(rows, 0);
    vRowVariables.resize(index(i4RowCt), nullptr);
}

void CmOutputColumn::mSetCellReserved(INT4, double) {
    notSupported();
}

void CmOutputColumn::mSetTextId(INT4, INT4) {
    notSupported();
}

void CmOutputColumn::mSetText(INT4, const CmString&) {
    notSupported();
}

void CmOutputColumn::mSetRowVariable(INT4 row, const CmVariable* variable) {
    if (row < 0 || variable == nullptr || variable->mGetFormat() == nullptr)
        return;
    mEnsureRow(row);
    vRowVariables[index(row)] = variable;
}

// ---- text column ----

CmOutputTextColumn::CmOutputTextColumn() : CmOutputColumn(TABLE_LEFT, 31) {}

void CmOutputTextColumn::mAppendCell(INT4 row, std::string& line) const {
    appendFormatted(row >= 0 && row < i4RowCt ? vTexts[index(row)].str() : std::string(), line);
}

INT4 CmOutputTextColumn::mCellWidth(INT4 row) const {
    return row >= 0 && row < i4RowCt ? vTexts[index(row)].GetLength() : 0;
}

void CmOutputTextColumn::mResize(INT4 rows) {
    CmOutputColumn::mResize(rows);
    vTexts.resize(index(i4RowCt));
}

void CmOutputTextColumn::mSetTextId(INT4 row, INT4 stringId) {
    CmString text;
    text.mLoadString(stringId);
    mSetText(row, text);
}

void CmOutputTextColumn::mSetText(INT4 row, const CmString& text) {
    if (row < 0)
        return;
    mEnsureRow(row);
    vTexts[index(row)] = text;
}

// ---- number column ----

CmOutputNumberColumn::CmOutputNumberColumn() : CmOutputColumn(TABLE_RIGHT, 10) {}

std::string CmOutputNumberColumn::numberCell(double value) const {
    if (mReadsAsZero(value, i4Decimals)) {
        // the column's decimals would show it as 0: the exponent form, in the column's width
        INT4 digits = kOwnValueDigits;
        while (digits > 1 && mExponentWidth(value, digits) > i4Width)
            --digits;
        std::string text(static_cast<std::size_t>(std::max(i4Width, mExponentWidth(value, digits))), ' ');
        mExponentField(value, static_cast<INT4>(text.size()), digits, text.data());
        return text;
    }
    if (value < kMissingValue || bShowMissing) {
        std::string text;
        mFormatFixedToCString(value, i4Width, i4Decimals, text);
        return text;
    }
    return std::string();
}

INT4 CmOutputNumberColumn::zeroReadingWidth(const std::vector<double>& values, INT4 decimals) {
    INT4 width = 0;
    for (const double v : values)
        if (mReadsAsZero(v, decimals))
            width = std::max(width, mExponentWidth(v, kOwnValueDigits));
    return width;
}

void CmOutputNumberColumn::mAppendCell(INT4 row, std::string& line) const {
    appendFormatted(row >= 0 && row < i4RowCt ? numberCell(vValues[index(row)]) : std::string(), line);
}

INT4 CmOutputNumberColumn::mCellWidth(INT4) const {
    return i4Width;
}

void CmOutputNumberColumn::mComputeWidth() {
    mFormatArrayVector(vValues, kDigits, kMaxDecimals, i4MaxWidth, i4Width, i4Decimals);
    i4Width = std::max(i4Width, zeroReadingWidth(vValues, i4Decimals));
    CmOutputColumn::mComputeWidth();
}

void CmOutputNumberColumn::mSetNumber(INT4 row, double value) {
    if (row < 0)
        return;
    mEnsureRow(row);
    vValues[index(row)] = value;
}

void CmOutputNumberColumn::mResize(INT4 rows) {
    CmOutputColumn::mResize(rows);
    vValues.resize(index(i4RowCt), kMissingValue);
}

// ---- mixed column ----

CmOutputMixedColumn::CmOutputMixedColumn() {
    i4MaxWidth = 31;
}

std::string CmOutputMixedColumn::variableCell(INT4 row) const {
    const CmVariable* variable = vRowVariables[index(row)];
    if (variable->cmVarData.mGeteDataType() != NUMERIC_DATA) {
        notSupported();
        return std::string();
    }
    return variable->mFormatValue(vValues[index(row)]);
}

void CmOutputMixedColumn::mAppendCell(INT4 row, std::string& line) const {
    if (row < 0 || row >= i4RowCt) {
        appendFormatted(std::string(), line);
    } else if (vIsText[index(row)]) {
        appendFormatted(vTexts[index(row)].str(), line);
    } else if (vRowVariables[index(row)] != nullptr) {
        appendFormatted(variableCell(row), line);
    } else {
        appendFormatted(numberCell(vValues[index(row)]), line);
    }
}

void CmOutputMixedColumn::mComputeWidth() {
    INT4 w = sHeading.GetLength();
    std::vector<double> numbers;
    for (INT4 row = 0; row < i4RowCt; ++row) {
        if (vIsText[index(row)])
            w = std::max(w, vTexts[index(row)].GetLength());
        else if (vRowVariables[index(row)] != nullptr)
            w = std::max(w, static_cast<INT4>(variableCell(row).size()));
        else
            numbers.push_back(vValues[index(row)]);
    }
    INT4 numberWidth = 0;
    mFormatArrayVector(numbers, kDigits, kMaxDecimals, i4MaxWidth, numberWidth, i4Decimals);
    i4Width = std::max({w, numberWidth, zeroReadingWidth(numbers, i4Decimals)});
}

void CmOutputMixedColumn::mSetNumber(INT4 row, double value) {
    if (row < 0)
        return;
    mEnsureRow(row);
    vValues[index(row)] = value;
    vTexts[index(row)] = CmString();
    vIsText[index(row)] = false;
}

void CmOutputMixedColumn::mResize(INT4 rows) {
    CmOutputNumberColumn::mResize(rows);
    vTexts.resize(index(i4RowCt));
    vIsText.resize(index(i4RowCt), true);
}

void CmOutputMixedColumn::mSetTextId(INT4 row, INT4 stringId) {
    CmString text;
    text.mLoadString(stringId);
    mSetText(row, text);
}

void CmOutputMixedColumn::mSetText(INT4 row, const CmString& text) {
    if (row < 0)
        return;
    mEnsureRow(row);
    vTexts[index(row)] = text;
    vValues[index(row)] = kMissingValue;
    vIsText[index(row)] = true;
}

// ---- table ----

CmOutputTable::CmOutputTable(std::shared_ptr<void> owner) : pOwner(std::move(owner)) {}

void CmOutputTable::mAddTitle(const CmString& title) {
    vTitles.push_back(title);
}

void CmOutputTable::mSetColumn(INT4 position, std::unique_ptr<CmOutputColumn> column) {
    if (position < 0)
        return;
    if (index(position) >= vColumns.size())
        vColumns.resize(index(position) + 1);
    vColumns[index(position)] = std::move(column);
    i4ColCt = std::max(i4ColCt, position + 1);
    if (vColumns[index(position)])
        vColumns[index(position)]->mResize(i4RowCt);
}

CmOutputColumn* CmOutputTable::mGetColumn(INT4 position) const {
    return position >= 0 && index(position) < vColumns.size() ? vColumns[index(position)].get() : nullptr;
}

void CmOutputTable::mComputeSizes() {
    i4RowCt = 0;
    for (const auto& column : vColumns) {
        if (!column)
            continue;
        column->mComputeWidth();
        i4RowCt = std::max(i4RowCt, column->i4RowCt);
    }
}

void CmOutputTable::mBuildText(std::string& out, bool append) {
    if (!append)
        out.clear();
    else if (!out.empty())
        out += std::string(kLineEnd) + kLineEnd;
    mComputeSizes();
    if (!vTitles.empty()) {
        for (const CmString& title : vTitles)
            out += title.str() + kLineEnd;
        out += kLineEnd;
    }
    INT4 headingLines = 0;
    for (const auto& column : vColumns)
        if (column)
            headingLines = std::max(headingLines, column->mHeadingLines());
    const auto addLine = [this, &out](auto cell) {
        std::string line;
        for (const auto& column : vColumns)
            if (column)
                cell(*column, line);
        trimTrailingBlanks(line);
        out += line + kLineEnd;
    };
    for (INT4 h = 0; h < headingLines; ++h)
        addLine([](const CmOutputColumn& column, std::string& line) { column.mAppendHeading(line); });
    for (INT4 row = 0; row < i4RowCt; ++row)
        addLine([row](const CmOutputColumn& column, std::string& line) { column.mAppendCell(row, line); });
}
