#include "worksheet/window/worksheet_find.h"

#include "base/plain_text.h"
#include "worksheet/variable.h"
#include "worksheet/window/find_replace_access.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <vector>

namespace {

// Lower case of a Windows-1252 character (letters of ASCII and of the Latin-1 range).
char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E)
        return static_cast<char>(u + 16);
    if (u == 0x9F)
        return static_cast<char>(0xFF);
    return c;
}

bool sameChar(char a, char b, bool matchCase) {
    return matchCase ? a == b : fold(a) == fold(b);
}

// The first occurrence of `what` in `text` at or after `from`; npos when none.
std::size_t findIn(const std::string& text, const std::string& what, std::size_t from, bool matchCase) {
    if (what.empty() || text.size() < what.size())
        return std::string::npos;
    for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < what.size() && sameChar(text[i + k], what[k], matchCase))
            ++k;
        if (k == what.size())
            return i;
    }
    return std::string::npos;
}

// The display positions whose columns hold cells, in the order the window shows them, with the
// rows of each.
struct SearchColumn {
    INT4 column = 0, rows = 0;
};

std::vector<SearchColumn> searchColumns(const CmWorksheet& worksheet, const CmWorksheetView& view) {
    std::vector<SearchColumn> columns;
    for (INT4 position = 1; position <= kColumnLimit; ++position) {
        const INT4 column = view.mColumnAtPosition(position);
        const CmVariable* variable = worksheet.mFindVariable(column, COLUMN_VARIABLE);
        const INT4 rows = variable != nullptr ? variable->cmVarData.mGetRowCt() : 0;
        if (rows > 0)
            columns.push_back({column, rows});
    }
    return columns;
}

} // namespace

bool mCellTextMatches(const std::string& cell, const CmFindReplaceSettings& settings) {
    const std::string& what = settings.sFindText;
    if (what.empty())
        return false;
    if (!settings.bWholeCell)
        return findIn(cell, what, 0, settings.bMatchCase) != std::string::npos;
    const std::string text = mTrimmed(cell);
    const std::string wanted = mTrimmed(what);
    if (text.size() != wanted.size() || wanted.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!sameChar(text[i], wanted[i], settings.bMatchCase))
            return false;
    return true;
}

std::string mReplacedCellText(const std::string& cell, const CmFindReplaceSettings& settings) {
    if (settings.bWholeCell)
        return settings.sReplaceText;
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = findIn(cell, settings.sFindText, from, settings.bMatchCase);
        if (at == std::string::npos)
            break;
        result.append(cell, from, at - from).append(settings.sReplaceText);
        from = at + settings.sFindText.size();
    }
    result.append(cell, from, std::string::npos);
    return mTrimmed(result);
}

CmFindHit mFindCell(const CmWorksheet& worksheet, const CmWorksheetView& view,
                    const CmFindReplaceSettings& settings, INT4 row, INT4 column, bool includeStart) {
    CmFindHit hit;
    if (settings.sFindText.empty())
        return hit;
    const std::vector<SearchColumn> columns = searchColumns(worksheet, view);
    if (columns.empty())
        return hit;
    // The column searched first: the start cell's, or the first with cells after it.
    const INT4 startPosition = view.mPositionOfColumn(column);
    std::size_t first = 0;
    while (first < columns.size() && view.mPositionOfColumn(columns[first].column) < startPosition)
        ++first;
    const std::size_t n = columns.size();
    const bool inStart = first < n && columns[first].column == column;
    const INT4 startRow = includeStart ? std::max<INT4>(row, 1) : std::max<INT4>(row, 0) + 1;
    std::string text;
    auto scan = [&](const SearchColumn& c, INT4 from, INT4 to, bool wrapped) {
        for (INT4 r = from; r <= to; ++r) {
            mFormatGridCell(worksheet, c.column, r, text);
            if (mCellTextMatches(text, settings)) {
                hit = CmFindHit{true, wrapped, r, c.column};
                return true;
            }
        }
        return false;
    };
    // Every column once from the start cell on, round to the first column after the last ...
    for (std::size_t step = 0; step < n; ++step) {
        const SearchColumn& c = columns[(first + step) % n];
        if (scan(c, step == 0 && inStart ? startRow : 1, c.rows, first + step >= n))
            return hit;
    }
    // ... and last the start column's rows above the start cell.
    if (inStart && startRow > 1)
        scan(columns[first], 1, std::min<INT4>(startRow - 1, columns[first].rows), true);
    return hit;
}

CmReplaceResult mReplaceInCell(CmWorksheetView& view, const CmFindReplaceSettings& settings, INT4 row,
                               INT4 column, std::string& message) {
    const CmWorksheet* worksheet =
        view.mGetWorksheet() != nullptr ? view.mGetWorksheet() : mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return CmReplaceResult::NoMatch;
    std::string text;
    mFormatGridCell(*worksheet, column, row, text);
    if (!mCellTextMatches(text, settings))
        return CmReplaceResult::NoMatch;
    return mStoreCellText(view, row, column, mReplacedCellText(text, settings), message)
               ? CmReplaceResult::Replaced
               : CmReplaceResult::Refused;
}

INT4 mReplaceAllCells(CmWorksheetView& view, const CmFindReplaceSettings& settings, INT4& refused,
                      std::string& message) {
    refused = 0;
    const CmWorksheet* worksheet =
        view.mGetWorksheet() != nullptr ? view.mGetWorksheet() : mGetCurrentWorksheet();
    if (worksheet == nullptr || settings.sFindText.empty())
        return 0;
    INT4 replaced = 0;
    std::string text, reason;
    // The columns are taken first: a replacement never adds rows or columns.
    for (const SearchColumn& c : searchColumns(*worksheet, view)) {
        for (INT4 r = 1; r <= c.rows; ++r) {
            mFormatGridCell(*worksheet, c.column, r, text);
            if (!mCellTextMatches(text, settings))
                continue;
            if (mStoreCellText(view, r, c.column, mReplacedCellText(text, settings), reason)) {
                ++replaced;
            } else {
                if (refused++ == 0)
                    message = reason;
            }
        }
    }
    return replaced;
}
