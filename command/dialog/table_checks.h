// The checks of a dialog's tables before its command is written: the row checks of each table,
// the text of every cell against its column, and the checks between tables and other elements.
// A failure has shown its message and names the box, element, column and row to show again.
#pragma once
#include <string>
#include <vector>

struct CmTableFailure {
    int box = 0;
    int element = -1;
    int column = 0;
    int row = 0; // 1-based
    int errStart = 0;
    int errLength = 32767;
};

bool mCheckTables(CmTableFailure& failure);
bool mCheckTableCells(CmTableFailure& failure);
bool mCheckTableLinks(CmTableFailure& failure);
// The text of the length check between elements and a table column (relation kind 104).
std::string mLengthCheckText(const std::vector<std::string>& elementLabels, const std::string& columnLabel);
