// The message queue of the user-interface thread: posted messages in order, sent messages as
// direct calls of the window procedure, timers on a virtual clock, and the waiting step of
// message loops. Nothing here depends on real time: the clock moves only when the input source
// (the console, the toolkit, or a test's script) moves it, so every run delivers the same
// messages in the same order. Message loops nest: a modal loop may run inside any handler.
#pragma once
#include "host/win/window.h"

#include <cstdint>
#include <functional>

namespace host {

// Calls the window's procedure at once; 0 when the window does not exist.
LRESULT sendMessage(WindowId window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Queues a message; window 0 is a message to the thread. False when the window does not exist.
bool postMessage(WindowId window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Takes the posted messages of `window` and of the windows below it out of the queue, in order,
// and dispatches them (those of other windows stay queued); returns how many it dispatched. A
// front end whose own loop runs a dialog delivers what the dialog posted to itself this way.
int dispatchPostedMessages(WindowId window);
// Queues WM_QUIT; every message loop ends when it takes it.
void postQuitMessage(int exitCode);

// Takes (or, without `remove`, looks at) the next message: posted messages first, then the
// timer that is due first. False when there is none.
bool peekMessage(Message& message, bool remove);

enum class WaitResult { Message, Quit, Starved };
// Waits for the next message. When nothing is queued or due, asks the input source for more
// (it may post messages or move the clock) and, when it brings nothing, reports Starved: no
// message can ever come, and the caller's loop must end.
WaitResult getMessage(Message& message);
// Calls the procedure of the message's window.
LRESULT dispatchMessage(const Message& message);
// The procedure behind every window without its own, and the end of every procedure's chain.
LRESULT defWindowProc(const Message& message);
// Calls the window's procedure (or the default) with `message`; used by sendMessage.
LRESULT callWindowProc(const Message& message);

// The input source: called when a loop waits and nothing is queued or due. Returns true when it
// posted something or moved the clock; false when no more input will come.
using InputSource = std::function<bool()>;
void setInputSource(InputSource source);

// The virtual clock, in milliseconds since the start of the run.
uint32_t tickCount();
void advanceClock(uint32_t milliseconds);

// Starts (or restarts) timer `id` of `window`: WM_TIMER with wParam = id every `period` ms.
// Returns id, or 0 when the window does not exist.
uint32_t setTimer(WindowId window, uint32_t id, uint32_t period);
bool killTimer(WindowId window, uint32_t id);
void killTimers(WindowId window);

// Messages after which idle processing starts again (all but timers and the idle kick).
bool isIdleMessage(const Message& message);

// Depth of the message loops now running (1 inside the outermost loop).
int loopDepth();
// Runs a message loop while `keepGoing` holds: takes and dispatches messages, and when the queue
// is empty calls `idle` (when given) with a counter until it returns false. Ends on WM_QUIT
// (which is posted again for the enclosing loops) and when starved. Returns the way it ended.
WaitResult runMessageLoop(const std::function<bool()>& keepGoing,
                          const std::function<bool(int)>& idle = nullptr);

// Empties the queue, stops every timer, resets the clock and the input source. For tests.
void resetMessageQueue();

} // namespace host
