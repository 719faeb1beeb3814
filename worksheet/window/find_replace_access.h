// What Find and Replace need of the data window beyond its view: storing a cell's new text with
// the checks of a typed value, telling the user why a value was refused, and the find-next flag
// that the main frame sets before it routes Find Next.
#pragma once
#include "base/types.h"

#include <string>

class CmWorksheetView;

// Stores `text` in cell (row, column) of the view's worksheet (which must be the current one)
// through the data entry checks, as a typed value, without moving the current cell or telling
// the user; the column is drawn again. False with the reason in `message` when it is refused.
bool mStoreCellText(CmWorksheetView& view, INT4 row, INT4 column, const std::string& text,
                    std::string& message);
// Tells the user why a value was refused, through the installed refusal hook.
void mShowGridRefusal(const std::string& message);
// The find-next flag of a data window: set by the main frame before it routes Find Next, so
// that the window knows the command came from the menu, toolbar or key; taking it clears it.
void mSetFindNextFlag(const CmWorksheetView* view);
bool mTakeFindNextFlag(const CmWorksheetView* view);
