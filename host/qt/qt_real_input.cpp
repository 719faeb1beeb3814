#include "host/qt/qt_real_input.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStringList>
#include <QThread>

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace host::qt::real {
namespace {

// The few Xlib and XTest entry points used, looked up by name (opaque display pointer; key codes
// and key symbols as the protocol's integers).
using Display = void;
using OpenDisplay = Display* (*)(const char*);
using StringToKeysym = unsigned long (*)(const char*);
using KeysymToKeycode = unsigned char (*)(Display*, unsigned long);
using KeycodeToKeysym = unsigned long (*)(Display*, unsigned char, int);
using Flush = int (*)(Display*);
using Sync = int (*)(Display*, int);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);
using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);

struct Server {
    Display* display = nullptr;
    StringToKeysym stringToKeysym = nullptr;
    KeysymToKeycode keysymToKeycode = nullptr;
    KeycodeToKeysym keycodeToKeysym = nullptr;
    Flush flush = nullptr;
    Sync sync = nullptr;
    FakeMotion motion = nullptr;
    FakeButton button = nullptr;
    FakeKey key = nullptr;
};

template <typename T> T symbol(void* library, const char* name) {
    return reinterpret_cast<T>(dlsym(library, name));
}

Server& server() {
    static Server s = [] {
        Server made;
        const char* name = std::getenv("DISPLAY");
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (name == nullptr || x11 == nullptr || xtst == nullptr)
            return made;
        const auto open = symbol<OpenDisplay>(x11, "XOpenDisplay");
        made.stringToKeysym = symbol<StringToKeysym>(x11, "XStringToKeysym");
        made.keysymToKeycode = symbol<KeysymToKeycode>(x11, "XKeysymToKeycode");
        made.keycodeToKeysym = symbol<KeycodeToKeysym>(x11, "XKeycodeToKeysym");
        made.flush = symbol<Flush>(x11, "XFlush");
        made.sync = symbol<Sync>(x11, "XSync");
        made.motion = symbol<FakeMotion>(xtst, "XTestFakeMotionEvent");
        made.button = symbol<FakeButton>(xtst, "XTestFakeButtonEvent");
        made.key = symbol<FakeKey>(xtst, "XTestFakeKeyEvent");
        if (open == nullptr || made.stringToKeysym == nullptr || made.keysymToKeycode == nullptr ||
            made.keycodeToKeysym == nullptr || made.flush == nullptr || made.sync == nullptr ||
            made.motion == nullptr || made.button == nullptr || made.key == nullptr)
            return made;
        made.display = open(name);
        return made;
    }();
    return s;
}

// Sends what was asked and waits until the window toolkit has taken the events in. The sync on
// this connection returns when the server has made the events (the test extension makes them as
// it takes the request); the toolkit's own round trip to the server then reads every event queued
// before its reply, and handles them. The input so arrives however busy the machine is, instead
// of within the time a settle allows.
void send() {
    Server& s = server();
    s.sync(s.display, 0);
    QGuiApplication::sync();
}

// Before input goes out, the server has carried out every request of the toolkit so far: a
// window just shown is on the screen, a popup's grab is taken, the focus is where it was set.
void ready() {
    QGuiApplication::sync();
}

// The key code of a key symbol's name, and whether Shift gives that symbol on it.
unsigned char codeOf(const QString& name, bool& shift) {
    Server& s = server();
    const unsigned long sym = s.stringToKeysym(name.toLatin1().constData());
    shift = false;
    if (sym == 0)
        return 0;
    const unsigned char code = s.keysymToKeycode(s.display, sym);
    if (code != 0 && s.keycodeToKeysym(s.display, code, 0) != sym &&
        s.keycodeToKeysym(s.display, code, 1) == sym)
        shift = true;
    return code;
}

void tap(unsigned char code, bool shift) {
    Server& s = server();
    bool unused = false;
    const unsigned char shiftCode = codeOf("Shift_L", unused);
    if (shift)
        s.key(s.display, shiftCode, 1, 0);
    s.key(s.display, code, 1, 0);
    s.key(s.display, code, 0, 0);
    if (shift)
        s.key(s.display, shiftCode, 0, 0);
    send();
    settle(30);
}

// The X name of a typed character's key symbol.
QString symbolName(QChar ch) {
    static const std::pair<char, const char*> named[] = {
        {' ', "space"},      {'.', "period"},      {',', "comma"},        {'/', "slash"},
        {'-', "minus"},      {'+', "plus"},        {'*', "asterisk"},     {'=', "equal"},
        {'(', "parenleft"},  {')', "parenright"},  {':', "colon"},        {';', "semicolon"},
        {'"', "quotedbl"},   {'\'', "apostrophe"}, {'_', "underscore"},   {'\\', "backslash"},
        {'<', "less"},       {'>', "greater"},     {'!', "exclam"},       {'?', "question"},
        {'#', "numbersign"}, {'$', "dollar"},      {'%', "percent"},      {'&', "ampersand"},
        {'@', "at"},         {'[', "bracketleft"}, {']', "bracketright"}, {'~', "asciitilde"},
        {'|', "bar"},        {'^', "asciicircum"}};
    for (const auto& [c, name] : named)
        if (ch == QChar(c))
            return name;
    return QString(ch);
}

} // namespace

bool available() {
    return server().display != nullptr;
}

void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void click(QPoint screen, int button, int count) {
    if (!available())
        return;
    ready();
    Server& s = server();
    s.motion(s.display, -1, screen.x(), screen.y(), 0);
    send();
    settle(60);
    for (int i = 0; i < count; ++i) {
        s.button(s.display, static_cast<unsigned int>(button), 1, 0);
        s.button(s.display, static_cast<unsigned int>(button), 0, 0);
        send();
        settle(count > 1 ? 20 : 80);
    }
    settle(80);
}

void drag(QPoint from, QPoint to) {
    if (!available())
        return;
    ready();
    Server& s = server();
    s.motion(s.display, -1, from.x(), from.y(), 0);
    send();
    settle(60);
    s.button(s.display, 1, 1, 0);
    send();
    settle(60);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + (to - from) * i / kSteps;
        s.motion(s.display, -1, at.x(), at.y(), 0);
        send();
        settle(30);
    }
    s.button(s.display, 1, 0, 0);
    send();
    settle(120);
}

void type(const QString& text) {
    if (!available())
        return;
    ready();
    for (const QChar ch : text) {
        bool shift = false;
        const unsigned char code = codeOf(symbolName(ch), shift);
        if (code != 0)
            tap(code, shift);
    }
    settle(60);
}

void key(const QString& name) {
    if (!available())
        return;
    ready();
    Server& s = server();
    QStringList parts = name.split('+');
    const QString last = parts.takeLast();
    bool unused = false;
    std::vector<unsigned char> held;
    for (const QString& modifier : parts) {
        const QString sym = modifier == "Ctrl" ? "Control_L" : modifier == "Alt" ? "Alt_L" : "Shift_L";
        if (const unsigned char code = codeOf(sym, unused); code != 0) {
            s.key(s.display, code, 1, 0);
            held.push_back(code);
        }
    }
    bool shift = false;
    const unsigned char code = codeOf(last, shift);
    if (code != 0) {
        s.key(s.display, code, 1, 0);
        s.key(s.display, code, 0, 0);
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        s.key(s.display, *it, 0, 0);
    send();
    settle(80);
}

} // namespace host::qt::real
