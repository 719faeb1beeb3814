#include "host/win/message_queue.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace host {
namespace {

struct Timer {
    WindowId window;
    uint32_t id;
    uint32_t period;
    uint64_t due;
    uint64_t order; // creation order breaks ties between timers due at the same time
};

struct Queue {
    std::deque<Message> posted;
    std::vector<Timer> timers;
    InputSource input;
    uint64_t now = 0;
    uint64_t timerOrder = 0;
    int depth = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

Timer* firstDue(uint64_t until) {
    Timer* best = nullptr;
    for (Timer& t : queue().timers)
        if (t.due <= until && (!best || t.due < best->due || (t.due == best->due && t.order < best->order)))
            best = &t;
    return best;
}

void arrange(WindowId client, uint32_t message, WPARAM option) {
    std::vector<WindowId> children;
    for (WindowId c : childWindows(client))
        if (windowKind(c) == WindowKind::MdiChild && isWindowShown(c))
            children.push_back(c);
    Rect area = windowRect(client);
    if (message == WM_MDIICONARRANGE) {
        int32_t x = area.left;
        for (WindowId c : children)
            if (showState(c) == ShowState::Minimized) {
                moveWindow(c, {x, area.bottom - 24, x + 160, area.bottom});
                x += 160;
            }
        return;
    }
    std::vector<WindowId> open;
    for (WindowId c : children)
        if (showState(c) != ShowState::Minimized) {
            setShowState(c, ShowState::Normal);
            open.push_back(c);
        }
    int32_t n = static_cast<int32_t>(open.size());
    for (int32_t i = 0; i < n; ++i) {
        WindowId c = open[static_cast<size_t>(i)];
        if (message == WM_MDICASCADE) {
            // The top window last, so that it lies in front at the largest offset.
            int32_t k = n - 1 - i, step = 24;
            moveWindow(c, {area.left + k * step, area.top + k * step, area.right - (n - 1 - k) * step,
                           area.bottom - (n - 1 - k) * step});
        } else if (option & 1) { // MDITILE_HORIZONTAL: one above the other
            int32_t h = area.height() / n;
            moveWindow(c, {area.left, area.top + i * h, area.right, area.top + (i + 1) * h});
        } else {
            int32_t w = area.width() / n;
            moveWindow(c, {area.left + i * w, area.top, area.left + (i + 1) * w, area.bottom});
        }
    }
}

} // namespace

LRESULT sendMessage(WindowId window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    return callWindowProc({window, message, wParam, lParam});
}

bool postMessage(WindowId window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (window != 0 && !isWindow(window))
        return false;
    queue().posted.push_back({window, message, wParam, lParam});
    return true;
}

int dispatchPostedMessages(WindowId window) {
    int count = 0;
    for (;;) {
        std::deque<Message>& posted = queue().posted;
        const auto it = std::find_if(posted.begin(), posted.end(), [window](const Message& m) {
            return m.window != 0 && isDescendant(m.window, window);
        });
        if (it == posted.end())
            return count;
        const Message m = *it;
        posted.erase(it);
        dispatchMessage(m);
        ++count;
    }
}

void postQuitMessage(int exitCode) {
    queue().posted.push_back({0, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

bool peekMessage(Message& message, bool remove) {
    Queue& q = queue();
    if (!q.posted.empty()) {
        message = q.posted.front();
        if (remove)
            q.posted.pop_front();
        return true;
    }
    if (Timer* t = firstDue(q.now)) {
        message = {t->window, WM_TIMER, t->id, 0};
        if (remove)
            t->due = q.now + std::max<uint32_t>(t->period, 1);
        return true;
    }
    return false;
}

WaitResult getMessage(Message& message) {
    for (;;) {
        if (peekMessage(message, true))
            return message.message == WM_QUIT ? WaitResult::Quit : WaitResult::Message;
        Queue& q = queue();
        if (!q.input)
            return WaitResult::Starved;
        InputSource input = q.input;
        if (!input())
            return WaitResult::Starved;
    }
}

LRESULT dispatchMessage(const Message& message) {
    return callWindowProc(message);
}

LRESULT defWindowProc(const Message& m) {
    switch (m.message) {
    case WM_CLOSE:
        destroyWindow(m.window);
        return 0;
    case WM_SYSCOMMAND:
        switch (m.wParam & 0xFFF0) {
        case SC_CLOSE:
            sendMessage(m.window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            setShowState(m.window, ShowState::Minimized);
            break;
        case SC_MAXIMIZE:
            setShowState(m.window, ShowState::Maximized);
            break;
        case SC_RESTORE:
            setShowState(m.window, ShowState::Normal);
            break;
        default:
            break;
        }
        return 0;
    case WM_MDIACTIVATE:
        if (windowKind(m.window) == WindowKind::MdiClient)
            activateMdiChild(static_cast<WindowId>(m.wParam));
        return 0;
    case WM_MDIRESTORE:
        if (windowKind(m.window) == WindowKind::MdiClient)
            setShowState(static_cast<WindowId>(m.wParam), ShowState::Normal);
        return 0;
    case WM_MDIDESTROY:
        if (windowKind(m.window) == WindowKind::MdiClient)
            destroyWindow(static_cast<WindowId>(m.wParam));
        return 0;
    case WM_MDICASCADE:
    case WM_MDITILE:
    case WM_MDIICONARRANGE:
        if (windowKind(m.window) == WindowKind::MdiClient)
            arrange(m.window, m.message, m.wParam);
        return 0;
    default:
        return 0;
    }
}

void setInputSource(InputSource source) {
    queue().input = std::move(source);
}

uint32_t tickCount() {
    return static_cast<uint32_t>(queue().now);
}

void advanceClock(uint32_t milliseconds) {
    queue().now += milliseconds;
}

uint32_t setTimer(WindowId window, uint32_t id, uint32_t period) {
    if (!isWindow(window))
        return 0;
    Queue& q = queue();
    killTimer(window, id);
    q.timers.push_back({window, id, period, q.now + std::max<uint32_t>(period, 1), q.timerOrder++});
    return id;
}

bool killTimer(WindowId window, uint32_t id) {
    return std::erase_if(queue().timers, [&](const Timer& t) { return t.window == window && t.id == id; }) >
           0;
}

void killTimers(WindowId window) {
    Queue& q = queue();
    std::erase_if(q.timers, [&](const Timer& t) { return t.window == window; });
    std::erase_if(q.posted, [&](const Message& m) { return m.window == window; });
}

bool isIdleMessage(const Message& message) {
    return message.message != WM_TIMER && message.message != WM_KICKIDLE;
}

int loopDepth() {
    return queue().depth;
}

WaitResult runMessageLoop(const std::function<bool()>& keepGoing, const std::function<bool(int)>& idle) {
    struct Depth {
        Depth() { ++queue().depth; }
        ~Depth() { --queue().depth; }
    } depth;
    bool idleWanted = true;
    int idleCount = 0;
    while (keepGoing()) {
        Message m;
        if (idle)
            while (idleWanted && !peekMessage(m, false))
                if (!idle(idleCount++))
                    idleWanted = false;
        WaitResult r = getMessage(m);
        if (r == WaitResult::Quit) {
            postQuitMessage(static_cast<int>(m.wParam));
            return r;
        }
        if (r == WaitResult::Starved)
            return r;
        if (isIdleMessage(m)) {
            idleWanted = true;
            idleCount = 0;
        }
        dispatchMessage(m);
    }
    return WaitResult::Message;
}

void resetMessageQueue() {
    queue() = Queue{};
}

} // namespace host
