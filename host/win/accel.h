// Accelerator tables and the keyboard state: a key press that matches an entry of a table becomes
// a WM_COMMAND to the window that translates it.
#pragma once
#include "host/win/window.h"

#include <cstdint>
#include <vector>

namespace host {

// Virtual key codes used by the program.
enum : uint16_t {
    VK_CANCEL = 0x03, // Ctrl+Break
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, // Alt
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
};

// Modifier flags of an accelerator entry, by the values the system uses.
enum : uint8_t { FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };

struct Accel {
    uint8_t modifiers = 0;
    uint16_t key = 0; // a virtual key; letters and digits are their upper-case characters
    uint32_t command = 0;
    bool operator==(const Accel&) const = default;
};

using AccelHandle = uint32_t; // 0: no table

AccelHandle createAcceleratorTable(const std::vector<Accel>& entries);
void destroyAcceleratorTable(AccelHandle table);
std::vector<Accel> acceleratorEntries(AccelHandle table);

// Keys held down (the modifiers above all).
void setKeyDown(uint16_t key, bool down);
bool isKeyDown(uint16_t key);

// A WM_KEYDOWN or WM_SYSKEYDOWN whose key and held modifiers match an entry sends WM_COMMAND
// (entry's command, 1 in the high word) to `window`; true when it did.
bool translateAccelerator(WindowId window, AccelHandle table, const Message& message);

void resetKeyboard(); // tests: no tables, no keys held
} // namespace host
