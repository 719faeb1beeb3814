// Input sent through the display server, as a person's mouse and keyboard send it (for the test
// hook). The events go to the X server through its test extension and come back to the window
// toolkit like any other input: the window under the pointer, the keyboard focus and the window
// activation decide where they land, which events sent straight to a widget skip. The X client
// libraries are loaded by name when first needed, so the module does not link them; without them
// (or on another display system) nothing is sent and `available` is false.
#pragma once

#include <QPoint>
#include <QString>

namespace host::qt::real {

bool available();
// Moves the pointer to the screen point and presses and lets go of `button` (1 left, 3 right)
// `count` times (2: a double click).
void click(QPoint screen, int button = 1, int count = 1);
// Moves the pointer to `from`, presses the left button, moves in small steps to `to` and lets go
// there (a drag).
void drag(QPoint from, QPoint to);
// Types the text's characters, Shift held for those that need it.
void type(const QString& text);
// Presses and lets go of one key by its X name ("Return", "Up", "Escape", "Tab", "F2"); "Alt+Down"
// or "Shift+Tab" hold the modifier meanwhile.
void key(const QString& name);
// Lets the window toolkit take the events the server delivered (about `ms` milliseconds).
void settle(int ms = 80);

} // namespace host::qt::real
