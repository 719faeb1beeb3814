// Reading and writing the cells of the active table of the table book: single cells, ranges of
// rows and whole columns, with their checks, the storage changes and the row bookkeeping that
// follow a write; the blank and unset tests; column defaults and the default-cell list; keyword
// lists and keyword matching; the check and the parse of a cell text against the column.
// Rows are 1-based unless a name says otherwise.
#pragma once
#include "command/dialog/entry_check.h"
#include "command/dialog/table_book.h"

#include <string>
#include <vector>

uint32_t mGetColumnRowCt(int column);
// Texts equal when letter case is ignored (keywords, defaults and names in the tables).
bool mTableTextsEqualNoCase(const std::string& a, const std::string& b);
// The text of row `row0` (0-based) of a column by its storage.
std::string mColumnCell(const CmDialogTableColumn& column, uint32_t row0);
// The text of a cell (row-label columns give their labels).
std::string mGetCellText(int column, uint32_t row);
// Writes one cell; false when the write was refused (its message shown unless quiet). `errStart`
// and `errLength` give the faulty characters (0 and 32767: the whole text).
bool mSetCellText(int column, const std::string& text, bool quiet, uint32_t row, int& errStart,
                  int& errLength);
bool mSetCellText(int column, const std::string& text, bool quiet, uint32_t row);
// Writes rows a..b (either order) with one text, or spreads a parsed list over them.
bool mSetCellRange(int column, const std::string& text, bool constant, uint32_t a, uint32_t b);
// Writes a whole column: a constant, a cycling list or a worksheet column.
bool mSetColumnText(int column, const std::string& text, bool constant);

bool mIsCellBlank(const CmDialogTableColumn& column, uint32_t row);
bool mIsCellUnset(const CmDialogTableColumn& column, uint32_t row);
// Row 0-based: every column from 1 on is blank (in a linked table also in its parent).
bool mIsRowEmpty(uint32_t row0);
// The default text of a column for default code `code` (-2 empty, -1 "Auto", else a keyword).
std::string mGetColumnDefault(const CmDialogTableColumn& column, int code);
// The column's default by its definition word 8.
std::string mGetColumnDefault(const CmDialogTableColumn& column);
// The cell holds its default (case-insensitively) or is blank.
bool mIsCellDefaultOrBlank(const CmDialogTableColumn& column, uint32_t row);

struct CmKeywordList {
    std::vector<std::string> texts; // as stored (mnemonic prefixes and '&' kept)
    int base = 0;
};
CmKeywordList mGetColumnKeywords(int columnDef);
// Matches `text` against the column's keywords; `value` = base + position (after the 0x800 rule).
bool mMatchKeyword(int columnDef, const std::string& text, int& value);
// A keyword as shown: mnemonic prefix skipped (with flag 0x001) and every '&' removed.
std::string mShownKeyword(const std::string& keyword, bool mnemonic);

// Checks `text` for column `column`: a keyword, "Auto" where the default is "Auto", else the
// text-box entry check of the argument definition (message unless quiet).
bool mCheckCellText(int column, const std::string& text, const CmDialogTableColumn& col, bool quiet,
                    int& errStart, int& errLength);
// Parses `text` against the column's argument definition (columns and constants allowed, no
// item limit); the items.
std::vector<CmEntryItem> mParseCellText(const CmDialogTableColumn& column, const std::string& text);
// The entry spec of a column's argument definition.
void mDecodeColumnSpec(const CmDialogTableColumn& column, CmEntrySpec& spec);
// Cell texts of parsed items (variables by name, numbers by "%-.6G", texts as typed).
std::vector<std::string> mFormatItems(const std::vector<CmEntryItem>& items, const std::string& typed);

// Rows s..e (0-based) get the column defaults, skipping `skip`.
bool mFillRowDefaults(uint32_t first, uint32_t last, int skip);
// Applies the element's default-cell list to rows a..b (0-based) of the active table.
void mApplyDefaultCells(uint32_t a, uint32_t b);
// Cuts a text to the longest a cell holds.
std::string mCellFit(const std::string& text);
