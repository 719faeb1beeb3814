// Message boxes and message sounds. A box is answered by the installed responder: tests install
// one that records the box and gives scripted answers; the default answers on the terminal.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace host {

// A window is known by a numeric id; 0 is "no window".
using WindowId = uint32_t;

// Box styles (low nibble: buttons; next nibble: icon) and answers, by the values the system uses.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    // The second button is the default: the answer of a box that nobody can be asked.
    MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    WindowId owner = 0;
    std::string text;    // Windows-1252
    std::string caption; // Windows-1252
    unsigned type = 0;
};

// Answers a box with one of the ID values.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
// Plays (or records) a message sound of the given type.
using BeepResponder = std::function<void(uint32_t type)>;

// Installs a responder; an empty function restores the default terminal responder.
void setMessageBoxResponder(MessageBoxResponder responder);
void setBeepResponder(BeepResponder responder);

// Shows a box and returns the answer.
int showMessageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned type);
void messageBeep(uint32_t type);

// The answer a box gets when nobody can be asked: its default button (the first, or the second
// with MB_DEFBUTTON2).
int defaultAnswer(unsigned type);

// The window that has the user's attention, the main window, and a window's title, as the window
// tree (host/win/window.h) holds them. setActiveWindow also makes a window known by id alone
// (a caller's own top-level window) and sets its title.
WindowId activeWindow();
WindowId mainWindow();
std::string windowTitle(WindowId window);
void setActiveWindow(WindowId window, const std::string& title);
void setMainWindow(WindowId window);

} // namespace host
