// The messages of the dialog tables: the table messages, which name columns of the active table
// by their labels, and the messages of the checks between tables and other elements.
#pragma once
#include <string>

// The text of table message `code` with the labels of columns a and b (-1: none); "" for an
// unknown code.
std::string mTableMessageText(int code, int a, int b);
// Shows table message `code` in a box with an exclamation icon.
void mTableMessage(int code, int a, int b);
// The text of cross-check message `kind` (101 to 108 without 104); "" for an unknown kind.
std::string mCrossCheckMessageText(int kind);
void mCrossCheckMessage(int kind);
// The label of column `column` of the active table (column definition word 5).
std::string mColumnLabel(int column);
