// A sample add-in library, built as KSX13BDR.so for the add-in tests: a menu "Sample" with a
// command item, a separator, a pop-up of three items and one item it does not handle. What it
// was asked last is kept for the test to read (SampleLastItem, SampleLastArguments).
#include "app/addin_interface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
int s_lastItem = -1;
std::string s_lastArguments;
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

void KSXInitializeLibrary(uint32_t) {}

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
}
