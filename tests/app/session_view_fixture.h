// Fixture of the session window's tests: the shell's windows with the session view drawing on a
// recording surface, a fresh session text, and helpers that fill it and press keys.
#pragma once
#include "app/windows/platform_helpers.h"
#include "app/windows/session_view.h"
#include "host/clipboard/clipboard.h"
#include "host/cursor/cursor.h"
#include "host/gdi/recording_surface.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "session/line_store.h"
#include "shell_fixture.h"

#include <initializer_list>
#include <string>

inline host::LPARAM point(int x, int y) {
    return static_cast<host::LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                     static_cast<uint16_t>(x));
}

class SessionViewTest : public ShellTest {
protected:
    void SetUp() override {
        mResetSessionView(1000);
        ShellTest::SetUp();
        host::resetCursorState();
        view = mGetSessionView();
        ASSERT_NE(view, nullptr);
        view->mAttachSurface(&surface);
        activate(view);
    }
    void TearDown() override {
        ShellTest::TearDown();
        host::resetKeyboard();
        host::resetCursorState();
        host::clipboard::reset();
        mResetSessionView(1000);
    }
    CmSession& session() { return mSessionView(); }
    // Twenty lines "line 0" ... "line 19" and the empty line after them.
    void fill(int lines = 20) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "line " + std::to_string(i) + "\n";
        session().mInsertOutput(text, true);
        host::sendMessage(view->window(), host::WM_SIZE, 0, 0);
        key(0x24, {host::VK_CONTROL}); // Ctrl+Home: the first line at the top
    }
    void key(uint16_t vk, std::initializer_list<uint16_t> held = {}) {
        for (uint16_t h : held)
            host::setKeyDown(h, true);
        const host::Message m{view->window(), host::WM_KEYDOWN, vk, 0};
        if (!view->mTranslateAccelerator(m))
            host::dispatchMessage(m);
        for (uint16_t h : held)
            host::setKeyDown(h, false);
    }
    void type(const std::string& text) {
        for (char c : text)
            host::sendMessage(view->window(), host::WM_CHAR, static_cast<unsigned char>(c), 0);
    }

    host::gdi::RecordingSurface surface{200, 100}; // 6 by 12 pixel characters: 7 rows of text
    CmSessionView* view = nullptr;
};
