#include "host/win/accel.h"

#include "host/win/message_queue.h"

#include <map>
#include <set>

namespace host {
namespace {

struct Keyboard {
    std::map<AccelHandle, std::vector<Accel>> tables;
    std::set<uint16_t> down;
    AccelHandle next = 1;
};

Keyboard& keyboard() {
    static Keyboard k;
    return k;
}

} // namespace

AccelHandle createAcceleratorTable(const std::vector<Accel>& entries) {
    AccelHandle h = keyboard().next++;
    keyboard().tables[h] = entries;
    return h;
}

void destroyAcceleratorTable(AccelHandle table) {
    keyboard().tables.erase(table);
}

std::vector<Accel> acceleratorEntries(AccelHandle table) {
    auto it = keyboard().tables.find(table);
    return it == keyboard().tables.end() ? std::vector<Accel>{} : it->second;
}

void setKeyDown(uint16_t key, bool down) {
    if (down)
        keyboard().down.insert(key);
    else
        keyboard().down.erase(key);
}

bool isKeyDown(uint16_t key) {
    return keyboard().down.contains(key);
}

bool translateAccelerator(WindowId window, AccelHandle table, const Message& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    uint8_t held = (isKeyDown(VK_SHIFT) ? FSHIFT : 0) | (isKeyDown(VK_CONTROL) ? FCONTROL : 0) |
                   (isKeyDown(VK_MENU) ? FALT : 0);
    for (const Accel& a : acceleratorEntries(table))
        if (a.key == message.wParam && a.modifiers == held) {
            sendMessage(window, WM_COMMAND, a.command | (1u << 16), 0);
            return true;
        }
    return false;
}

void resetKeyboard() {
    keyboard() = Keyboard{};
}

} // namespace host
