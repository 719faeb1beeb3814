// The session window under a front end that offers a drawing surface: what the user types at the
// prompt in the text, keys that are accelerators and what the view draws.
#include "app/session/window_session.h"
#include "app/startup/app_startup.h"
#include "app/startup/engine_reset.h"
#include "commands/command_registration.h"
#include "graph/files/graph_export.h"
#include "host/win/msgbox.h"
#include "services/run_state.h"
#include "support/session_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace front = host::front;

// A fixed-pitch canvas of 640x300 pixels that logs what is drawn on it.
class LogCanvas : public front::Canvas {
public:
    int32_t dotsPerInch() override { return 96; }
    void clientSize(int32_t& width, int32_t& height) override {
        width = 640;
        height = 300;
    }
    bool fontFamily(const std::string&, bool& fixedPitch) override {
        fixedPitch = true;
        return true;
    }
    int32_t createFont(const std::string&, int32_t, unsigned) override { return ++fonts; }
    void deleteFont(int32_t) override {}
    bool fontMetrics(int32_t, front::CanvasFontMetrics& out) override {
        out = {16, 12, 0, 8, 2};
        return true;
    }
    int32_t charWidth(int32_t, const std::string&) override { return 8; }
    void drawText(int32_t, int32_t, const std::string& text, int32_t, uint32_t, uint32_t) override {
        texts.push_back(text);
    }
    void fillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void invalidate(bool, int32_t, int32_t, int32_t, int32_t) override {}
    void setCaret(int32_t, int32_t, int32_t, int32_t, bool visible) override { caretShown = visible; }
    void setScroll(bool vertical, int32_t, int32_t, int32_t maximum) override {
        if (vertical)
            verticalMaximum = maximum;
    }
    void beep() override {}

    int32_t fonts = 0;
    std::vector<std::string> texts;
    bool caretShown = false;
    int32_t verticalMaximum = -1;
};

// A front end whose session window is a LogCanvas: each wait for input runs the next step, which
// acts through the model as the window does; after the last step the main window is closed.
class CanvasFrontEnd : public front::WindowFrontEnd {
public:
    bool open(front::WindowModelAccess& m) override {
        model = &m;
        return true;
    }
    void refresh() override {}
    void pump(bool) override {
        if (next < steps.size()) {
            steps[next++](*model);
            return;
        }
        text = model->sessionWindowText();
        model->closeRequested();
    }
    // The person closing the session does not keep the unsaved work; other boxes take their default.
    int messageBox(const front::MessageBoxSpec& box) override {
        const unsigned buttons = box.type & 0xF;
        return buttons == host::MB_YESNO || buttons == host::MB_YESNOCANCEL ? host::IDNO : 0;
    }
    bool runDialog(uint32_t, const front::DialogSpec&) override { return false; }
    void close() override {}
    front::Canvas* sessionCanvas() override { return &canvas; }
    void setClipboardText(const std::string& text) override { copied.push_back(text); }
    bool clipboardText(std::string& text) override {
        if (systemClipboard.empty())
            return false;
        text = systemClipboard;
        return true;
    }
    bool screenSize(int32_t&, int32_t&) override { return false; }
    bool fontDialog(const front::FontRequest&, front::FontChoice&) override { return false; }

    front::WindowModelAccess* model = nullptr;
    std::vector<std::function<void(front::WindowModelAccess&)>> steps;
    std::size_t next = 0;
    LogCanvas canvas;
    std::string text;
    std::vector<std::string> copied; // what the program put on the system clipboard
    std::string systemClipboard;     // what another program copied
};

front::ViewInput key(uint32_t code, std::string text = {}, bool control = false) {
    front::ViewInput input;
    input.kind = front::ViewInput::KeyDown;
    input.key = code;
    input.text = std::move(text);
    input.control = control;
    return input;
}

// Characters as a keyboard types them (no key code), then Enter.
void type(front::WindowModelAccess& model, const std::string& line, bool enter = true) {
    for (const char ch : line)
        model.sessionInput(key(0, std::string(1, ch)));
    if (enter)
        model.sessionInput(key(0x0D, "\r"));
}

std::string runSession(CanvasFrontEnd& frontEnd) {
    mRegisterAllCommands();
    mResetRunState(); // the close that ended an earlier session
    {
        const ksxtest::SessionFolder folder("ksx_wscanvas_");
        mRunWindowSession("", frontEnd, mProgramRun());
    }
    return frontEnd.text;
}

TEST(WindowSessionCanvasTest, LinesTypedAtThePromptRunAndTheViewDrawsThem) {
    CanvasFrontEnd frontEnd;
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "LET K1 = 2+3"); });
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "PRINT K1"); });
    const std::string text = runSession(frontEnd);
    EXPECT_NE(text.find("KSX > LET K1 = 2+3\nKSX > PRINT K1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("K1    5.00000"), std::string::npos) << text;
    // The last line is the prompt waiting for the next command.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "KSX > ");
    bool promptDrawn = false;
    for (const std::string& drawn : frontEnd.canvas.texts)
        promptDrawn = promptDrawn || drawn.find("KSX > PRINT K1") != std::string::npos;
    EXPECT_TRUE(promptDrawn);
    EXPECT_GT(frontEnd.canvas.fonts, 0);
    EXPECT_GE(frontEnd.canvas.verticalMaximum, 0);
}

TEST(WindowSessionCanvasTest, CaretKeysOfTheViewsTableMoveInTheTypedLine) {
    CanvasFrontEnd frontEnd;
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "LET K1 = 7"); });
    // "PRNT K1", the caret moved back over "NT K1" (the Left key of the view's table),
    // then "I" typed there: the line run is "PRINT K1".
    frontEnd.steps.push_back([](front::WindowModelAccess& m) {
        type(m, "PRNT K1", false);
        for (int i = 0; i < 5; ++i)
            m.sessionInput(key(0x25));
        type(m, "I");
    });
    const std::string text = runSession(frontEnd);
    EXPECT_NE(text.find("KSX > PRINT K1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("PRNT"), std::string::npos) << text;
    EXPECT_NE(text.find("K1    7.00000"), std::string::npos) << text;
}

TEST(WindowSessionCanvasTest, TheSystemClipboardIsPastedAndReceivesCopies) {
    CanvasFrontEnd frontEnd;
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "LET K1 = 4"); });
    // Another program copied a command: Ctrl+V pastes it at the prompt (and types no
    // character of its own).
    frontEnd.steps.push_back([&frontEnd](front::WindowModelAccess& m) {
        frontEnd.systemClipboard = "PRINT K1";
        m.sessionInput(key('V', "\x16", true));
        type(m, "");
    });
    // The whole text selected and copied: the system clipboard receives it.
    frontEnd.steps.push_back([](front::WindowModelAccess& m) {
        m.sessionInput(key('A', "\x01", true));
        m.sessionInput(key('C', "\x03", true));
    });
    frontEnd.steps.push_back([](front::WindowModelAccess&) {});
    const std::string text = runSession(frontEnd);
    EXPECT_NE(text.find("KSX > PRINT K1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("K1    4.00000"), std::string::npos) << text;
    ASSERT_EQ(frontEnd.copied.size(), 1u);
    EXPECT_NE(frontEnd.copied[0].find("K1    4.00000"), std::string::npos) << frontEnd.copied[0];
}

// What one session copied is not offered to other programs by the next one, once the engine is
// reset as a fresh process has it: the next session copies nothing of its own.
TEST(WindowSessionCanvasTest, ASessionOffersNothingAnEarlierSessionCopied) {
    CanvasFrontEnd first;
    first.steps.push_back([](front::WindowModelAccess& m) { type(m, "LET K1 = 4"); });
    first.steps.push_back([](front::WindowModelAccess& m) {
        m.sessionInput(key('A', "\x01", true));
        m.sessionInput(key('C', "\x03", true));
    });
    first.steps.push_back([](front::WindowModelAccess&) {});
    runSession(first);
    ASSERT_EQ(first.copied.size(), 1u);

    mResetEngineState();
    CanvasFrontEnd next;
    next.steps.push_back([](front::WindowModelAccess& m) { type(m, "LET K1 = 5"); });
    next.steps.push_back([](front::WindowModelAccess&) {});
    runSession(next);
    EXPECT_TRUE(next.copied.empty()) << next.copied.front();
}

TEST(WindowSessionCanvasTest, AGraphWindowIsListedAndItsPictureDrawn) {
    CanvasFrontEnd frontEnd;
    std::vector<front::GraphWindowSpec> graphs;
    std::vector<uint8_t> rgb;
    bool drawn = false, exported = false;
    const std::string picture =
        (std::filesystem::temp_directory_path() / ("shown_size" + std::to_string(getpid()) + ".png"))
            .string();
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "SET C1"); });
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "1 2 2 3 3 3 4 4 5"); });
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "END"); });
    frontEnd.steps.push_back([](front::WindowModelAccess& m) { type(m, "HISTOGRAM C1"); });
    frontEnd.steps.push_back([&](front::WindowModelAccess& m) {
        graphs = m.graphWindows();
        if (graphs.empty())
            return;
        drawn = m.graphPicture(graphs[0].graph, 200, 150, rgb);
        // a picture exported from the window has the window's size
        exported = mSaveGraphWindow(0, FORMAT_PNG_HIGH, picture);
    });
    runSession(frontEnd);
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_NE(graphs[0].title.find("Graph 1"), std::string::npos) << graphs[0].title;
    ASSERT_TRUE(drawn);
    ASSERT_EQ(rgb.size(), 200u * 150u * 3u);
    EXPECT_TRUE(std::any_of(rgb.begin(), rgb.end(), [](uint8_t b) { return b != 255; }));
    ASSERT_TRUE(exported);
    std::ifstream in(picture, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 24u);
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(word(16), 200u);
    EXPECT_EQ(word(20), 150u);
    in.close();
    std::filesystem::remove(picture);
}

} // namespace
