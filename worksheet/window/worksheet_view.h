// The data window of a worksheet as the worksheet data model sees it: column widths in
// column-width units, hidden columns, text measurement and the display text of cells. Without
// fonts a character is one column-width unit.
#pragma once
#include "base/types.h"

#include <map>
#include <string>

class CmVariable;

class CmWorksheetView {
public:
    // Sets a column's width: 0.25 and more set it; smaller values size the column to its
    // contents (mGetContentWidth).
    void mSetColumnWidth(INT4 column, double width, bool redraw = true, bool record = false,
                         bool notify = false, bool all = false);
    double mGetColumnWidth(INT4 column) const;
    void mResetColumnWidth(INT4 column);
    // Resets the grid column's style (its width to the standard width).
    void mResetColumn(INT4 column);
    // Hides or shows columns first to last.
    void mShowColumns(INT4 first, INT4 last, bool hidden);
    bool mIsColumnHidden(INT4 column) const;
    // The width that the column's name and contents need.
    double mGetContentWidth(INT4 column) const;
    // The width a text needs in the variable's column.
    double mMeasureText(const std::string& text, const CmVariable* variable, bool flag) const;
    // True when the text needs another width than the column shows.
    bool mTextNeedsWidth(const std::string& text, const CmVariable* variable, bool flag) const;
    // Redraws one cell; the top-left cell (0, 0) shows the worksheet's description.
    void mRedrawCell(INT4, INT4) { ++redraws_; }
    INT4 mGetRedrawCount() const { return redraws_; }
    // The title of the view's document.
    const std::string& mGetDocTitle() const { return docTitle_; }
    void mSetDocTitle(const std::string& title) { docTitle_ = title; }

private:
    std::string docTitle_;
    INT4 redraws_ = 0;
    std::map<INT4, double> widths_;
    std::map<INT4, bool> hidden_;
};

// The display text of cell (column, row) of the current worksheet as the data window shows it:
// "*" for a missing value, numbers formatted by the column's format, texts as they are. Returns
// the length; an absent column or row gives the empty text.
INT4 mGetCellDisplayText(INT4 column, INT4 row, INT4 flags, std::string& text, INT4& length, bool useSwitch);
