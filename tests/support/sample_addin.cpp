// A sample add-in library, built as KSX13BDR.so for the add-in tests: a menu "Sample" with a
// command item, a separator, a pop-up of three items and one item it does not handle. What it
// was asked last is kept for the test to read (SampleLastItem, SampleLastArguments). At start it
// asks the main window for the worksheet access functions; SampleReadColumn reads a column
// through them.
#include "app/startup/addin_interface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
int s_lastItem = -1;
std::string s_lastArguments;
KSXSendMessageFunction s_send = nullptr;
KSXCallbackTable s_table = {};
bool s_haveTable = false;
std::string s_column;
} // namespace

extern "C" {

void KSXGetMainMenu(char* title) {
    std::strcpy(title, "  Sample  ");
}

int KSXGetMenuItemCount() {
    return 4;
}

void KSXGetMenuItem(int item, char* text, char* subitems) {
    static const char* const kItems[] = {"Describe C1", "|", "Tools", "Unhandled"};
    std::strcpy(text, kItems[item]);
    if (item == 2)
        std::strcpy(subitems, " Open dialog ; | ; Program command;; Empty text ");
}

void KSXSetSendMessage(KSXSendMessageFunction send) {
    s_send = send;
}

void KSXInitializeLibrary(uint32_t window) {
    s_haveTable = false;
    if (s_send != nullptr) {
        s_table = KSXCallbackTable{};
        s_send(window, KSX_ADDIN_FILL_CALLBACK_TABLE, 0, reinterpret_cast<intptr_t>(&s_table));
        s_haveTable = s_table.GetNumericCell != nullptr;
    }
}

// Items from 0: 0 Describe C1, 1 Open dialog, 2 Program command, 3 Empty text, 4 Unhandled.
int KSXDispatchCommand(int item, int32_t* command, char* text) {
    s_lastItem = item;
    switch (item) {
    case 0:
        std::strcpy(text, "DESCRIBE C1");
        return 1;
    case 1:
        *command = 125;
        return 1;
    case 2:
        *command = 1001;
        return 1;
    case 3:
        return 1;
    default:
        return 0;
    }
}

int KSXDispatchCommandLine(int count, const char* arguments) {
    s_lastArguments.clear();
    for (int i = 0; i < count; ++i)
        s_lastArguments += std::string(arguments + 81 * i) + "|";
    return count > 0 ? 1 : 0;
}

int SampleLastItem() {
    return s_lastItem;
}

const char* SampleLastArguments() {
    return s_lastArguments.c_str();
}

// "<label>: <rows> rows, <missing> missing: <cell> <cell> ..." with "*" for a missing number and
// text cells in quotes; "no table" before the program filled the table.
const char* SampleReadColumn(int32_t column) {
    if (!s_haveTable)
        return "no table";
    char label[KSX_ADDIN_TITLE_SIZE] = {};
    s_table.GetVarLabel(KSX_KIND_COLUMN, column, sizeof label, label, 0, 0);
    const int32_t rows = s_table.GetRCRowCt(KSX_KIND_COLUMN, column);
    const bool text = s_table.IsRCVarAlpha(KSX_KIND_COLUMN, column) != 0;
    s_column = std::string(label) + ": " + std::to_string(rows) + " rows, " +
               std::to_string(s_table.GetRCMissingCt(KSX_KIND_COLUMN, column)) + " missing:";
    for (int32_t row = 1; row <= rows; ++row) {
        char cell[64] = {};
        if (text) {
            s_table.GetAlphaCell(column, row, 0, cell, sizeof cell);
            s_column += " \"" + std::string(cell) + "\"";
        } else {
            const double value = s_table.GetNumericCell(column, row);
            if (value == KSX_MISSING_VALUE)
                std::strcpy(cell, "*");
            else
                std::snprintf(cell, sizeof cell, "%g", value);
            s_column += " " + std::string(cell);
        }
    }
    return s_column.c_str();
}
}
