#include "host/app/application.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace host;

namespace {

class WindowModelTest : public ::testing::Test {
protected:
    void SetUp() override { resetWindowModel(); }
    void TearDown() override {
        app::resetWnds();
        resetWindowModel();
    }
    // A top-level window that logs the messages it gets as "name:message:wParam".
    WindowId logWindow(const std::string& name) {
        WindowSpec spec;
        spec.text = name;
        spec.proc = [this, name](const Message& m) {
            if (m.message != WM_CREATE)
                log.push_back(name + ":" + std::to_string(m.message) + ":" + std::to_string(m.wParam));
            return defWindowProc(m);
        };
        return createWindow(spec);
    }
    std::vector<std::string> log;
};

TEST_F(WindowModelTest, ActiveWindowAndTitlesComeFromTheTree) {
    WindowId w = logWindow("Session");
    activateWindow(w);
    EXPECT_EQ(activeWindow(), w);
    EXPECT_EQ(windowTitle(activeWindow()), "Session");
    setWindowText(w, "Worksheet 1 ***");
    EXPECT_EQ(windowTitle(w), "Worksheet 1 ***");
    destroyWindow(w);
    EXPECT_EQ(activeWindow(), 0u);
    EXPECT_EQ(windowTitle(w), "");
}

TEST_F(WindowModelTest, MdiChildrenKeepZOrderAndTheTopOneIsActive) {
    WindowSpec c;
    c.kind = WindowKind::MdiClient;
    WindowId client = createWindow(c);
    std::vector<WindowId> kids;
    for (int i = 0; i < 3; ++i) {
        WindowSpec k;
        k.kind = WindowKind::MdiChild;
        k.parent = client;
        kids.push_back(createWindow(k));
    }
    EXPECT_EQ(activeMdiChild(client), kids[2]);
    sendMessage(client, WM_MDIACTIVATE, kids[0], 0);
    EXPECT_EQ(childWindows(client), (std::vector<WindowId>{kids[0], kids[2], kids[1]}));
    sendMessage(client, WM_MDIDESTROY, kids[0], 0);
    EXPECT_EQ(activeMdiChild(client), kids[2]);
}

TEST_F(WindowModelTest, PostedMessagesComeBeforeTimersAndTimersInDueOrder) {
    WindowId a = logWindow("a"), b = logWindow("b");
    setTimer(a, 1, 300);
    setTimer(b, 2, 100);
    postMessage(a, WM_USER, 7, 0);
    int steps = 0;
    setInputSource([&] {
        if (++steps > 4)
            return false;
        advanceClock(100);
        return true;
    });
    runMessageLoop([] { return true; });
    // Posted first; b's timer at 100 and 200; both at 300 in the order they were set; b at 400.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:1024:7", "b:275:2", "b:275:2", "a:275:1", "b:275:2", "b:275:2"}));
}

TEST_F(WindowModelTest, ModalDialogPumpsInsideAWaitingLoopInOrder) {
    WindowId main = logWindow("main");
    setMainWindow(main);
    bool lineReady = false;
    int result = 0;
    // The outer loop waits for a typed line; a posted command opens a modal dialog, whose own loop
    // delivers the timer and the messages posted while it runs, then ends on a click.
    WindowSpec spec;
    spec.proc = [&](const Message& m) {
        if (m.message == WM_USER + 1) {
            log.push_back("open");
            WindowId dlg = createDialog(main, "Test", "Test", [&](const Message& d) {
                if (d.message == WM_TIMER)
                    log.push_back("dialog timer");
                if (d.message == WM_USER + 2) {
                    log.push_back("inner " + std::to_string(loopDepth()));
                    clickButton(d.window, IDOK);
                }
                if (d.message == WM_COMMAND && (d.wParam & 0xFFFF) == IDOK)
                    endDialog(d.window, IDOK);
                return LRESULT{0};
            });
            addControl(dlg, ControlKind::Button, IDOK, "OK");
            setTimer(dlg, 5, 50);
            setDialogResponder([&](WindowId d) {
                EXPECT_FALSE(isWindowEnabled(main));
                postMessage(d, WM_USER + 2, 0, 0);
            });
            advanceClock(50);
            result = runModalDialog(dlg);
            log.push_back("closed");
        }
        if (m.message == WM_USER + 3) {
            log.push_back("outer " + std::to_string(loopDepth()));
            lineReady = true;
        }
        return LRESULT{0};
    };
    WindowId worker = createWindow(spec);
    postMessage(worker, WM_USER + 1, 0, 0);
    postMessage(worker, WM_USER + 3, 0, 0);
    runMessageLoop([&] { return !lineReady; });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(isWindowEnabled(main));
    // The dialog's loop delivers every message of the thread in the order posted, the one meant
    // for the waiting loop included; the wait sees its line only when the dialog has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"open", "outer 2", "inner 2", "closed"}));
}

TEST_F(WindowModelTest, QuitEndsTheInnerLoopAndTheOuterOne) {
    WindowId w = logWindow("w");
    int inner = 0;
    setWindowProc(w, [&](const Message& m) {
        if (m.message == WM_USER) {
            postQuitMessage(0);
            runMessageLoop([&] { return ++inner < 100; });
        }
        return LRESULT{0};
    });
    postMessage(w, WM_USER, 0, 0);
    postMessage(w, WM_USER + 5, 0, 0);
    EXPECT_EQ(runMessageLoop([] { return true; }), WaitResult::Quit);
    EXPECT_EQ(inner, 2); // the message posted before the quit is still delivered
    Message m;
    EXPECT_TRUE(peekMessage(m, false)); // the quit stays queued for any enclosing loop
    EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(WindowModelTest, AcceleratorsNeedExactlyTheirModifiers) {
    WindowId w = logWindow("w");
    AccelHandle t = createAcceleratorTable({{FCONTROL, 'C', 57634}, {FCONTROL | FSHIFT, 'M', 40680}});
    Message key{w, WM_KEYDOWN, 'C', 0};
    EXPECT_FALSE(translateAccelerator(w, t, key));
    setKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(translateAccelerator(w, t, key));
    EXPECT_FALSE(translateAccelerator(w, t, {w, WM_KEYDOWN, 'M', 0}));
    setKeyDown(VK_SHIFT, true);
    EXPECT_TRUE(translateAccelerator(w, t, {w, WM_KEYDOWN, 'M', 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"w:273:" + std::to_string(57634 | 65536),
                                             "w:273:" + std::to_string(40680 | 65536)}));
}

TEST_F(WindowModelTest, MenusFindItemsInPopupsAndRemoveKeepsThePopup) {
    MenuHandle bar = buildMenu({"", 0, {{"&File", 0, {{"E&xit", 40145}}}, {"&Edit", 0, {{"&Copy", 57634}}}}});
    MenuHandle owner;
    int pos;
    ASSERT_TRUE(findMenuItem(bar, 57634, owner, pos));
    EXPECT_EQ(owner, subMenu(bar, 1));
    MenuHandle edit = subMenu(bar, 1);
    removeMenuItem(bar, 1, MF_BYPOSITION);
    EXPECT_TRUE(isMenu(edit));
    EXPECT_FALSE(findMenuItem(bar, 57634, owner, pos));
    deleteMenuItem(bar, 0, MF_BYPOSITION);
    EXPECT_EQ(menuItemCount(bar), 0);
}

// Routing through the model: the view answers first, then its frame, the main frame, the app.
struct TestView : app::View {
    TestView() {
        onUpdate(1, [](app::CommandUI& ui) { ui.enable(false); });
        onUpdate(3, [](app::CommandUI& ui) { ui.continueRouting(); });
    }
};
struct TestChild : app::MDIChildWnd {
    TestChild() {
        onUpdate(1, [](app::CommandUI& ui) { ui.enable(true); });
        onCommand(2, [this](uint32_t) { ++hits; });
    }
    int hits = 0;
};
struct TestMain : app::MDIFrameWnd {
    TestMain() {
        onUpdate(3, [](app::CommandUI& ui) { ui.setCheck(1); });
        onCommand(2, [this](uint32_t) { ++hits; });
    }
    int hits = 0;
};
struct TestApp : app::Application {
    TestApp() {
        onCommand(4, [this](uint32_t) { ++hits; });
    }
    int hits = 0;
};

TEST_F(WindowModelTest, CommandsRouteFromTheActiveViewToTheApplication) {
    TestApp application;
    auto* main = app::makeWnd<TestMain>();
    ASSERT_TRUE(main->createFrame("Main", 0));
    application.setMainFrame(main);
    app::DocTemplate tmpl(1, "\nDoc\nDoc", true,
                          {[] { return std::make_unique<app::Document>(); },
                           [] { return app::makeWnd<TestChild>(); },
                           [] { return app::makeWnd<TestView>(); }});
    app::Document* doc = tmpl.openDocumentFile(nullptr, true, main->mdiClient());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(windowTitle(activeMdiChild(main->mdiClient())), "Doc1");
    EXPECT_FALSE(application.commandState(1).enabled); // the view's answer wins
    EXPECT_EQ(application.commandState(3).check, 1);   // passed on by the view to the main frame
    EXPECT_TRUE(application.commandState(4).enabled);  // a handler and no update handler
    EXPECT_FALSE(application.commandState(9).enabled); // nobody handles it
    sendMessage(main->window(), WM_COMMAND, 2, 0);
    EXPECT_EQ(static_cast<TestChild*>(app::fromWindow(activeMdiChild(main->mdiClient())))->hits, 1);
    EXPECT_EQ(main->hits, 0);
    doc->closeDocument();
    sendMessage(main->window(), WM_COMMAND, 2, 0);
    EXPECT_EQ(main->hits, 1);
    EXPECT_TRUE(application.routeCommand(4));
    EXPECT_EQ(application.hits, 1);
}

} // namespace

namespace {

// Radio buttons added one after another form a group; another control starts a new one.
TEST(DialogRadioGroups, CheckingOneClearsOnlyItsGroup) {
    host::resetWindowModel();
    const host::WindowId dlg =
        host::createDialog(0, "T", "T", [](const host::Message&) -> host::LRESULT { return 0; });
    for (const uint32_t id : {1u, 2u})
        host::addControl(dlg, host::ControlKind::RadioButton, id, "");
    host::addControl(dlg, host::ControlKind::CheckBox, 3, "");
    for (const uint32_t id : {4u, 5u})
        host::addControl(dlg, host::ControlKind::RadioButton, id, "");
    host::setCheck(dlg, 1, true);
    host::setCheck(dlg, 3, true);
    host::setCheck(dlg, 5, true);
    EXPECT_TRUE(host::isChecked(dlg, 1));
    EXPECT_TRUE(host::isChecked(dlg, 3));
    host::setCheck(dlg, 2, true);
    EXPECT_FALSE(host::isChecked(dlg, 1));
    EXPECT_TRUE(host::isChecked(dlg, 5));
    host::setCheck(dlg, 4, true);
    EXPECT_FALSE(host::isChecked(dlg, 5));
    EXPECT_TRUE(host::isChecked(dlg, 2));
    host::resetDialogs();
    host::resetWindowModel();
}

} // namespace

namespace {

// WS_GROUP starts a new group among radio buttons added one after another.
TEST(DialogRadioGroups, GroupStyleStartsANewGroup) {
    host::resetWindowModel();
    const host::WindowId dlg =
        host::createDialog(0, "T", "T", [](const host::Message&) -> host::LRESULT { return 0; });
    for (const uint32_t id : {1u, 2u, 3u, 4u})
        host::addControl(dlg, host::ControlKind::RadioButton, id, "");
    host::setWindowStyle(host::childById(dlg, 3), host::WS_GROUP);
    host::setCheck(dlg, 1, true);
    host::setCheck(dlg, 4, true);
    EXPECT_TRUE(host::isChecked(dlg, 1));
    host::setCheck(dlg, 2, true);
    EXPECT_FALSE(host::isChecked(dlg, 1));
    EXPECT_TRUE(host::isChecked(dlg, 4));
    host::setCheck(dlg, 3, true);
    EXPECT_FALSE(host::isChecked(dlg, 4));
    EXPECT_TRUE(host::isChecked(dlg, 2));
    host::resetDialogs();
    host::resetWindowModel();
}

} // namespace

namespace {

// A dialog that asked for focus notices hears its fields and lists get and lose the focus; one
// that did not hears nothing. Messages it posted to itself are delivered apart from the others.
TEST(DialogFocusNotices, FieldsAndListsTellTheirDialogWhenAskedAndPostedMessagesGoApart) {
    host::resetWindowModel();
    std::vector<std::pair<uint32_t, uint32_t>> heard;
    const host::WindowId dlg =
        host::createDialog(0, "T", "T", [&heard](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_COMMAND)
                heard.emplace_back(static_cast<uint32_t>(m.wParam & 0xFFFF),
                                   static_cast<uint32_t>(m.wParam >> 16));
            if (m.message == host::WM_USER)
                heard.emplace_back(0, static_cast<uint32_t>(m.wParam));
            return 0;
        });
    const host::WindowId edit = host::addControl(dlg, host::ControlKind::Edit, 10, "");
    const host::WindowId list = host::addControl(dlg, host::ControlKind::ListBox, 20, "");
    const host::WindowId button = host::addControl(dlg, host::ControlKind::Button, 30, "B");
    host::setFocus(edit);
    host::setFocus(list);
    EXPECT_TRUE(heard.empty());
    host::setFocusNotices(dlg, true);
    host::setFocus(edit);
    host::setFocus(button);
    using N = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(heard,
              (std::vector<N>{{20, host::LBN_KILLFOCUS}, {10, host::EN_SETFOCUS}, {10, host::EN_KILLFOCUS}}));
    heard.clear();
    const host::WindowId other =
        host::createDialog(0, "U", "U", [](const host::Message&) -> host::LRESULT { return 0; });
    host::postMessage(other, host::WM_USER, 1, 0);
    host::postMessage(dlg, host::WM_USER, 2, 0);
    host::postMessage(edit, host::WM_USER, 3, 0);
    EXPECT_EQ(host::dispatchPostedMessages(dlg), 2);
    EXPECT_EQ(heard, (std::vector<N>{{0, 2}}));
    host::Message left;
    ASSERT_TRUE(host::peekMessage(left, true));
    EXPECT_EQ(left.window, other);
    EXPECT_FALSE(host::peekMessage(left, false));
    host::setControlFixedPitch(list, true);
    EXPECT_TRUE(host::isControlFixedPitch(list));
    EXPECT_FALSE(host::isControlFixedPitch(edit));
    host::resetDialogs();
    host::resetMessageQueue();
    host::resetWindowModel();
}

} // namespace
