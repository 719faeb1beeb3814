// Static splitter windows (class "Splitter"): a grid of panes, each a child window made with the
// control id splitterPaneId(row, column), column widths and row heights with an ideal and a
// minimum size, a layout that places the panes, and the active pane (the one with the focus). A
// column whose ideal width is below its minimum is hidden (width 0); the last column takes the
// rest of the splitter's width. The splitter hands the notifications of its panes back to them
// (OCM_NOTIFY).
#pragma once
#include "host/win/common_controls.h"

#include <cstdint>

namespace host {

inline constexpr uint32_t kSplitterFirstPane = 0xE900;
// Width of the bar between two shown columns.
inline constexpr int32_t kSplitterBar = 6;

WindowId createSplitter(WindowId parent, int rows, int columns, uint32_t id, const Rect& rect);
bool isSplitter(WindowId window);
int splitterRows(WindowId splitter);
int splitterColumns(WindowId splitter);
uint32_t splitterPaneId(int row, int column);
// The pane window at (row, column), or 0.
WindowId splitterPane(WindowId splitter, int row, int column);
// Finds the pane's row and column; false when it is not a pane of the splitter.
bool splitterPaneAt(WindowId splitter, WindowId pane, int& row, int& column);
bool splitterDeletePane(WindowId splitter, int row, int column);

void splitterSetColumnInfo(WindowId splitter, int column, int ideal, int minimum);
// The column's current width (after the last layout) and its minimum.
void splitterColumnInfo(WindowId splitter, int column, int& current, int& minimum);
int splitterIdealWidth(WindowId splitter, int column);
// Places the panes in the splitter's client area by the ideal widths.
void splitterRecalcLayout(WindowId splitter);

// The active pane: the pane that had the focus last.
WindowId splitterActivePane(WindowId splitter, int* row = nullptr, int* column = nullptr);
void splitterSetActivePane(WindowId splitter, int row, int column);
// The next pane in row order (the first after the last) becomes active.
void splitterActivateNext(WindowId splitter, bool previous = false);

} // namespace host
