// Finding and replacing in a data window: the cells are searched by their display text (as the
// grid shows them: "*" for a missing number, numbers by the column's format, texts as stored) in
// column order (down each column, then on to the next column as the window shows them), from the
// current cell, wrapping round at the end. A replacement is stored through the checks of a typed
// value, so a text refused by a numeric column is refused here too.
#pragma once
#include "base/types.h"

#include <string>

class CmWorksheet;
class CmWorksheetView;
struct CmFindReplaceSettings;

// Whether a cell's display text matches: the whole text (blanks around it ignored) with
// `bWholeCell`, else any part of it; letters compared without regard to case unless
// `bMatchCase`. An empty find text matches nothing.
bool mCellTextMatches(const std::string& cell, const CmFindReplaceSettings& settings);
// The cell's text after the replacement: the replacement alone for a whole-cell match, else the
// text with every occurrence of the find text replaced.
std::string mReplacedCellText(const std::string& cell, const CmFindReplaceSettings& settings);

// Where a search ended.
struct CmFindHit {
    bool found = false;
    bool wrapped = false; // the search went past the last cell and on from the first
    INT4 row = 0, column = 0;
};

// Searches the worksheet's cells from cell (row, column) of the view, that cell included when
// `includeStart`, for the next match, round the whole grid once.
CmFindHit mFindCell(const CmWorksheet& worksheet, const CmWorksheetView& view,
                    const CmFindReplaceSettings& settings, INT4 row, INT4 column, bool includeStart);

// What a replacement did.
enum class CmReplaceResult { Replaced, NoMatch, Refused };
// Replaces the match in cell (row, column) of the view's worksheet, which must be the current
// one; `message` says why a value was refused.
CmReplaceResult mReplaceInCell(CmWorksheetView& view, const CmFindReplaceSettings& settings, INT4 row,
                               INT4 column, std::string& message);

// Replaces every match in the worksheet; `refused` counts the cells whose new value the checks
// refused (left as they were) and `message` gives the first reason. Returns the cells replaced.
INT4 mReplaceAllCells(CmWorksheetView& view, const CmFindReplaceSettings& settings, INT4& refused,
                      std::string& message);
