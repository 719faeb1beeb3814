// The graph table and the data-display table of a table book: counting graphs and points, the
// warnings when a change makes attribute assignments impossible (and the clean-up after them),
// the choices the drop-down cells offer, the classification of display items, and the check of a
// data-display row before its attributes are edited.
#pragma once
#include "command/dialog/table_book.h"

#include <string>
#include <vector>

// Data-display table columns by position.
enum : int {
    kDisplayItemColumn = 1,
    kDisplayTargetColumn = 2,
    kDisplayGroupsColumn = 3,
    kDisplayHandlesColumn = 4
};

// Item kinds of the display items.
enum : int {
    kItemArea = 1,
    kItemConnect = 2,
    kItemProject = 3,
    kItemSymbol = 4,
    kItemBar = 5,
    kItemBox = 6,
    kItemLowess = 7
};

// Recounts graphs and points from the graph table (which must be active when called from a write);
// with `interactive` the warnings are shown. False when a warning was cancelled (the change of
// `changedColumn` is undone) or shown and accepted.
bool mRecountGraphs(bool interactive, int changedColumn);
bool mSetGraphFactor(bool interactive, int itemCount, int pointCount, int element);
bool mHasDataDisplayRow(const std::string& target, bool withTable);
void mClearDataDisplayRows(const std::string& target, bool clearTarget, bool clearGroups);
// Destroys the attribute tables of data-display rows first..last (0-based) of the active table.
void mDropAttributeTables(uint32_t first, uint32_t last);
// The display item's position in the list of 15 names (-1 when not one of them) and its kind.
int mDisplayItemIndex(const std::string& text);
int mDisplayItemKind(int index);
// Classifies `item` by the data-display element's display column: kind and attributes box.
bool mClassifyItem(const std::string& item, int& kind, int& box);
// One flag per keyword of `column`: whether rows first..last (1-based) may choose it.
std::vector<uint8_t> mGetAllowedChoices(int column, uint32_t first, uint32_t last);
bool mCheckDataDisplayRow(uint32_t row);
