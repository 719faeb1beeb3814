// The frames' side of the windows: the main frame's shortcuts from other windows, the session
// window's context menu and help shown through the front end, and the waiting that moves the
// program's clock with real time so that its timers fire.
#include "app/windows/window_frames.h"
#include "files/file_manager.h"
#include "host/help/help_service.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"
#include "host/win/window_place.h"
#include "session_view_fixture.h"
#include "worksheet/window/worksheet_frames.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace front = host::front;

// A front end that only records: its waits sleep in real time.
class RecordingFrontEnd : public front::WindowFrontEnd {
public:
    bool open(front::WindowModelAccess&) override { return false; }
    void refresh() override {}
    void pump(bool) override {}
    int messageBox(const front::MessageBoxSpec&) override { return 0; }
    bool runDialog(uint32_t, const front::DialogSpec&) override { return false; }
    void close() override {}
    front::Canvas* sessionCanvas() override { return nullptr; }
    void setClipboardText(const std::string&) override {}
    bool clipboardText(std::string&) override { return false; }
    bool screenSize(int32_t&, int32_t&) override { return false; }
    bool fontDialog(const front::FontRequest&, front::FontChoice&) override { return false; }
    void pumpFor(int32_t milliseconds) override {
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 20)));
    }
    void showHelp(const std::string& title, const std::string& text) override {
        help.push_back(title + ": " + text);
    }

    int waits = 0;
    std::vector<std::string> help;
};

class WindowFramesTest : public SessionViewTest {
protected:
    void SetUp() override {
        SessionViewTest::SetUp();
        frames = mOpenWindowFrames(frontEnd, [this] { ++inputs; });
    }
    void TearDown() override {
        mCloseWindowFrames();
        SessionViewTest::TearDown();
    }
    // The messages queued, taken off the queue.
    static std::vector<host::Message> queued() {
        std::vector<host::Message> taken;
        host::Message m;
        while (host::peekMessage(m, true))
            if (m.message != host::WM_TIMER)
                taken.push_back(m);
        return taken;
    }

    RecordingFrontEnd frontEnd;
    front::FrameModelAccess* frames = nullptr;
    int inputs = 0;
};

TEST_F(WindowFramesTest, ShortcutsOfOtherWindowsReachTheMainFrame) {
    queued();
    struct Case {
        uint32_t key;
        bool shift, control, alt;
        uint32_t command; // 0: no shortcut
    };
    const Case cases[] = {
        {'L', false, true, false, 44045},   // Command Line Editor
        {'D', false, true, false, 40584},   // the data window
        {0x72, false, false, false, 48020}, // F3
        {'L', true, true, false, 0},        // Ctrl+Shift+L is none
        {'Q', false, true, false, 0},
    };
    for (const Case& c : cases) {
        const int before = inputs;
        EXPECT_EQ(frames->frameKey(c.key, c.shift, c.control, c.alt), c.command != 0) << c.key;
        const std::vector<host::Message> posted = queued();
        if (c.command == 0) {
            EXPECT_TRUE(posted.empty()) << c.key;
            EXPECT_EQ(inputs, before);
            continue;
        }
        ASSERT_EQ(posted.size(), 1u) << c.key;
        EXPECT_EQ(posted[0].window, frame()->window());
        EXPECT_EQ(posted[0].message, host::WM_COMMAND);
        EXPECT_EQ(posted[0].wParam & 0xFFFF, c.command);
        EXPECT_EQ(inputs, before + 1);
    }
}

TEST_F(WindowFramesTest, TheSessionContextMenuIsShownThroughTheFrontEnd) {
    queued();
    frames->sessionContextMenu(-1, -1);
    const std::vector<host::Message> posted = queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, host::WM_CONTEXTMENU);
    const std::size_t shownBefore = host::shownPopupMenus().size();
    host::dispatchMessage(posted[0]);
    // The view tracks its pop-up; the window session's responder shows it through the front end.
    ASSERT_EQ(host::shownPopupMenus().size(), shownBefore + 1);
    std::vector<std::string> texts;
    for (const host::MenuItem& item : host::shownPopupMenus().back().items)
        texts.push_back(item.text.substr(0, item.text.find('\t')));
    for (std::string& text : texts)
        std::erase(text, '&');
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Append Section to Report"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Copy"), texts.end());
    EXPECT_EQ(view->m_trackedMenu, 5211u);
}

TEST_F(WindowFramesTest, HelpIsShownInTheHelpWindow) {
    host::HelpRequest request;
    request.command = host::HELP_CONTENTS;
    // A front end without the help book's window shows the page's text.
    EXPECT_TRUE(host::openHelp(request).empty());
    ASSERT_EQ(frontEnd.help.size(), 1u);
    EXPECT_EQ(frontEnd.help[0].substr(0, 28), "Help: Contents: Kestrix Help");
    // A request no page answers (a key of no command) shows the text the help gives for it.
    request.command = host::HELP_CONTEXT;
    request.key = "ZZZZ";
    EXPECT_TRUE(host::openHelp(request).empty());
    ASSERT_EQ(frontEnd.help.size(), 2u);
    EXPECT_EQ(frontEnd.help[1].substr(0, 23), "Help: Help topic: ZZZZ\n");
    // Without the windows the console form comes back.
    mCloseWindowFrames();
    request.command = host::HELP_CONTENTS;
    request.key.clear();
    EXPECT_EQ(host::openHelp(request).front(), "Contents: Kestrix Help");
}

TEST_F(WindowFramesTest, WaitingMovesTheClockUntilATimerIsDue) {
    queued();
    const uint32_t start = host::tickCount();
    ASSERT_NE(host::setTimer(frame()->window(), 77, 60), 0u);
    // The frame's own timers may come first.
    bool fired = false;
    for (int round = 0; round < 20 && !fired; ++round) {
        ASSERT_TRUE(mPumpWindows(frontEnd, [] { return false; }));
        host::Message m;
        while (host::peekMessage(m, true))
            fired = fired || (m.message == host::WM_TIMER && m.wParam == 77);
    }
    EXPECT_TRUE(fired);
    EXPECT_GE(host::tickCount() - start, 60u);
    EXPECT_GT(frontEnd.waits, 0);
    host::killTimer(frame()->window(), 77);
    // Input that came ends the wait without a timer.
    frontEnd.waits = 0;
    EXPECT_FALSE(mPumpWindows(frontEnd, [] { return true; }));
    EXPECT_EQ(frontEnd.waits, 0);
}

// A data window moved or sized by the user is kept by the model, which gives it back when the
// windows place the window again; an empty rectangle (a window shrunk to nothing) is not kept.
TEST_F(WindowFramesTest, DataWindowRectanglesAreKeptByTheModel) {
    const uint32_t grid = static_cast<uint32_t>(mCreateDeditWindow());
    ASSERT_NE(grid, 0u);
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    EXPECT_FALSE(frames->gridRect(grid, left, top, right, bottom));
    frames->gridPlaced(grid, 10, 20, 310, 220);
    frames->gridPlaced(grid, 5, 5, 5, 5);
    ASSERT_TRUE(frames->gridRect(grid, left, top, right, bottom));
    EXPECT_EQ(std::vector<int32_t>({left, top, right, bottom}), std::vector<int32_t>({10, 20, 310, 220}));
}

// The session window's frame is a window of the model: the windows read its placement and tell
// the model where the user put it, shown normal, minimised or maximised.
TEST_F(WindowFramesTest, TheSessionFramesPlacementGoesBothWays) {
    const uint32_t frame = frames->sessionFrame();
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(frame, host::parentWindow(view->window()));
    using Placement = front::FrameModelAccess::ChildPlacement;
    struct Case {
        Placement told, held;
    };
    for (const Case& c : {Case{{0, 20, 30, 420, 330}, {0, 20, 30, 420, 330}},
                          Case{{2, 20, 30, 420, 330}, {2, 20, 30, 420, 330}},
                          Case{{1, 0, 0, 0, 0}, {1, 20, 30, 420, 330}}, // no rectangle: the last stays
                          Case{{0, 50, 60, 450, 360}, {0, 50, 60, 450, 360}}}) {
        frames->childPlaced(frame, c.told);
        Placement held;
        ASSERT_TRUE(frames->childPlacement(frame, held));
        EXPECT_EQ(held, c.held) << "told show " << c.told.show;
    }
    EXPECT_EQ(host::showState(frame), host::ShowState::Normal);
    // A frame that is no window of the model has no placement, and telling it changes nothing.
    Placement none;
    EXPECT_FALSE(frames->childPlacement(0x7FFFFFF0u, none));
    frames->childPlaced(0x7FFFFFF0u, {0, 1, 2, 3, 4});
}

// Where the user put the session window is saved with a project and read back by the next process.
TEST_F(WindowFramesTest, TheSessionWindowWhereTheUserPutItComesBackWithTheProject) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ksx-frames-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string project = (folder / "placed.KPJ").string();
    const uint32_t frame = frames->sessionFrame();
    ASSERT_NE(frame, 0u);
    front::FrameModelAccess::ChildPlacement before;
    ASSERT_TRUE(frames->childPlacement(frame, before));
    const pid_t saver = ::fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        frames->childPlaced(frame, {0, 20, 30, 420, 330});
        ::_exit(mSaveProject(project, false) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving process failed";
    const int opened = mOpenProject(project, true);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(opened, 0);
    front::FrameModelAccess::ChildPlacement after;
    ASSERT_TRUE(frames->childPlacement(frames->sessionFrame(), after));
    EXPECT_EQ(after, (front::FrameModelAccess::ChildPlacement{0, 20, 30, 420, 330}));
    EXPECT_NE(after, before);
}

} // namespace
