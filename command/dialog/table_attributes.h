// The attribute tables of data-display rows: one fixed row per graph, point or group, a status
// block holding the values of the attributes sub-dialog's elements for that row, row labels
// (including the group labels of up to three grouping variables), cycling defaults, and the
// layout of the attributes box around the table.
#pragma once
#include "command/dialog/table_book.h"

#include <string>

// Opens the attributes of data-display row `row` (1-based) of table `display`; the box to open.
bool mOpenAttributeTable(CmTableHandle display, uint32_t row, int& box);
// Row label `row` (0 gives the header) of label sub-column `sub` of the active table, and its
// width in dialog units.
std::string mGetRowLabel(uint32_t row, int sub, int& width);
int mGetLabelColumnCt();
// The group label of row `row` (1-based) of a group-labelled column, sub-column `sub`.
std::string mGroupLabel(const CmDialogTableColumn& column, uint32_t row, int sub);
// Sets up the group labels of column 0 of the active table from a grouping-variables text; the
// number of groups, or -1 when the text names no variables or more than three.
long mSetGroupLabels(const std::string& groupingText);

int mGetStatusWord(int element);
std::string mGetStatusText(int element);
std::string mGetStatusTextAt(int offset);
void mSetDistinctGraphs(bool on);
bool mSetAttributeDefaults(CmTableHandle table);
bool mResetColumnToDefault(int column);
bool mHasCyclingLabels(const CmTable& table);
// Builds the status block of `table` from box `box`'s elements: the record's defaults or, with
// `current`, the dialog's current values.
bool mBuildStatusBlock(CmTable& table, int box, bool current);
void mRebuildStatusBlock(CmTable& table);
// Prepares the entry box (record word 14) for entering column `column` of the active table, rows
// a..b or the whole column: which of its two options (a worksheet column / values) is offered
// and chosen, and the argument definition its two text boxes check against. The options' chosen
// values are answered in `columnChosen`. False without an entry box or an active table.
bool mSetupColumnEditor(int column, uint32_t a, uint32_t b, bool whole, bool* columnChosen = nullptr);
// Lays out box `box` around its attribute table of `rows` rows with label width `labelWidth`.
void mLayOutAttributeBox(int box, uint32_t rows, int labelWidth);
