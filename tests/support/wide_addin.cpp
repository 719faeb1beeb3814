// A second add-in library for the add-in tests, built as KSX12BDR.so: a menu "Wide" of 20 items,
// more than an add-in may have. Its first item names the generated dialog 125, its second the
// generated dialog 1 (Display Descriptive Statistics), its third the menu command 44050
// (Preferences); each other item returns a command text that names the item.
#include "app/startup/addin_interface.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

void KSXGetMainMenu(char* title) {
    std::strcpy(title, "Wide");
}

int KSXGetMenuItemCount() {
    return 20;
}

void KSXGetMenuItem(int item, char* text, char*) {
    std::snprintf(text, KSX_ADDIN_TITLE_SIZE, "Item %d", item + 1);
}

void KSXInitializeLibrary(uint32_t) {}

int KSXDispatchCommand(int item, int32_t* command, char* text) {
    if (item == 0)
        *command = 125;
    else if (item == 1)
        *command = 1;
    else if (item == 2)
        *command = 44050;
    else
        std::snprintf(text, KSX_ADDIN_TEXT_SIZE, "NOTE Wide item %d", item + 1);
    return 1;
}
}
