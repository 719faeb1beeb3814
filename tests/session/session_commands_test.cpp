// The session view's menu commands: their enabled, checked and text states, and their actions
// (undo of a paste over a selection, select all, switches, fonts, printing through the dialog).
#include "app/startup/engine_reset.h"
#include "host/clipboard/clipboard.h"
#include "host/gdi/font_dialog.h"
#include "host/gdi/pdf_printer.h"
#include "host/gdi/print_dialog.h"
#include "host/gdi/recording_surface.h"
#include "host/win/msgbox.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SessionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        host::clipboard::reset();
        host::setBeepResponder([this](uint32_t) { ++beeps; });
    }
    void TearDown() override {
        host::gdi::setPrintDialogProvider({});
        host::setBeepResponder({});
        host::clipboard::reset();
        mResetEngineState();
    }
    static CmSession::CommandState state(const CmSession& s, UINT4 id) {
        CmSession::CommandState st;
        EXPECT_TRUE(s.mUpdateCommand(id, st)) << id;
        return st;
    }
    int beeps = 0;
};

TEST_F(SessionCommandsTest, ItemStatesFollowTheSession) {
    CmSession s(1000);
    s.mInsertOutput("abc\ndef", true);
    EXPECT_FALSE(state(s, 57643).enabled);
    EXPECT_EQ(state(s, 57643).text, "Can't &Undo");
    EXPECT_FALSE(state(s, 57634).enabled);
    EXPECT_FALSE(state(s, 57637).enabled);
    EXPECT_EQ(state(s, 48702).text, "&Delete\tDel");
    EXPECT_TRUE(state(s, 46115).checked); // output editable
    s.mDoCommand(46115);
    EXPECT_FALSE(state(s, 46115).checked);
    s.mDoCommand(46115);
    EXPECT_TRUE(state(s, 46115).checked);
    s.mDoCommand(57642);
    EXPECT_EQ(s.mPlainText(), "abc\r\ndef\r\n");
    EXPECT_TRUE(state(s, 57634).enabled);
    EXPECT_TRUE(state(s, 57635).enabled);
    s.mDoCommand(57634);
    EXPECT_TRUE(state(s, 57637).enabled);
    EXPECT_FALSE(state(s, 46073).enabled);
    s.findOptions().text = "def";
    EXPECT_TRUE(state(s, 46073).enabled);
    s.mDoCommand(46073);
    EXPECT_EQ(s.mPlainText(), "def\r\n");
    CmSession::CommandState unknown;
    EXPECT_FALSE(s.mUpdateCommand(12345, unknown));
    EXPECT_FALSE(s.mDoCommand(12345));
}

TEST_F(SessionCommandsTest, UndoOfAPasteOverASelectionBringsTheSelectionBack) {
    CmSession s(1000);
    s.mInsertOutput("one two three", true);
    host::clipboard::setData(host::clipboard::CF_TEXT, "2");
    s.mSetSelection({SELECT_STREAM, 0, 0, 4, 7, false});
    s.mDoCommand(57637);
    EXPECT_EQ(s.line(0).text, "one 2 three");
    EXPECT_EQ(state(s, 57643).text, "&Undo ");
    s.mDoCommand(57643);
    EXPECT_EQ(s.line(0).text, "one two three");
}

TEST_F(SessionCommandsTest, ProtectedPlacesBeep) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("out\nKSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    s.mOutputReadOnly(1);
    s.mSetSelection({SELECT_STREAM, 0, 0, 0, 2, false});
    s.mSetCaret(0, 2); // a selection made in the output leaves the caret there
    EXPECT_FALSE(state(s, 57635).enabled);
    s.mDoCommand(57635);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(s.line(0).text, "out");
    s.mEnableCommands(0);
    host::clipboard::setData(host::clipboard::CF_TEXT, "x");
    s.mDoCommand(57637);
    EXPECT_EQ(beeps, 2);
}

TEST_F(SessionCommandsTest, FontsAndTitleLines) {
    CmSession s(1000);
    s.mInsertOutput("a\nb\nc", true);
    s.mSetSelection({SELECT_LINES, 0, 1, 0, 0, false});
    s.mDoCommand(46150); // Apply Title Font
    EXPECT_EQ(s.line(0).font, 1);
    EXPECT_TRUE(s.line(1).attribute & LINE_TITLE);
    EXPECT_FALSE(s.line(2).attribute & LINE_TITLE);
    s.mDoCommand(46155); // Apply Comment Font
    EXPECT_EQ(s.line(1).font, 2);
    EXPECT_FALSE(s.line(1).attribute & LINE_TITLE);
    s.mClearSelection();
    s.mSetLineFont(0, 1);
    s.mSetCaret(2, 0);
    s.mDoCommand(46105); // previous command: the title line above
    EXPECT_EQ(s.currentLine(), 0);
    EXPECT_EQ(s.firstShownLine(), 0);
}

TEST_F(SessionCommandsTest, PrintWindowGoesToThePrinterTheDialogGives) {
    const auto path = std::filesystem::temp_directory_path() / "ksx_session_command_print.pdf";
    CmSession s(1000);
    s.mInsertOutput("first\nsecond", true);
    s.mSetSelection({SELECT_LINES, 1, 1, 0, 0, false});
    bool allowed = false;
    host::gdi::PdfPrinter* used = nullptr;
    host::gdi::setPrintDialogProvider([&](bool selectionAllowed) {
        allowed = selectionAllowed;
        auto device = std::make_unique<host::gdi::PdfPrinter>(path.string());
        used = device.get();
        return host::gdi::PrintChoice{std::move(device), true};
    });
    // The device lives only for the command; what it printed is checked in the file.
    s.mDoCommand(41020);
    EXPECT_TRUE(allowed);
    std::string pdf;
    ASSERT_TRUE(std::filesystem::exists(path));
    {
        std::ifstream in(path, std::ios::binary);
        pdf.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(pdf.find("(second) Tj"), std::string::npos);
    EXPECT_EQ(pdf.find("(first) Tj"), std::string::npos);
    (void)used;
    std::filesystem::remove(path);
    // Cancelled: nothing printed.
    host::gdi::setPrintDialogProvider({});
    EXPECT_TRUE(s.mDoCommand(41020));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace

namespace {

// The font dialog: an italic Title font is made italic; a face no family matches gets
// character set 255; Cancel changes nothing; the I/O font asks for fixed pitch.
TEST(SessionFontChoice, ChosenFontsAreMadeOnTheWindow) {
    mResetEngineState();
    host::gdi::RecordingSurface window;
    CmSession s(1000);
    s.mStartEditor(&window);
    host::gdi::FontDialogRequest asked;
    host::gdi::setFontDialogResponder([&](const host::gdi::FontDialogRequest& r) {
        asked = r;
        return std::optional<host::gdi::FontDialogChoice>({"Times New Roman", 120, 400, true, false});
    });
    ASSERT_TRUE(s.mDoCommand(46135));
    EXPECT_EQ(asked.face, "Arial");
    EXPECT_EQ(asked.pointTenths, 110);
    EXPECT_TRUE(asked.bold);
    EXPECT_FALSE(asked.fixedPitchOnly);
    const SessionFontEntry& title = s.mGetFont(1);
    EXPECT_EQ(title.faceName(), "Times New Roman");
    EXPECT_EQ(title.pointSize, 12);
    EXPECT_EQ(title.style, SESSION_FONT_ITALIC);
    ASSERT_NE(window.font(title.font), nullptr);
    EXPECT_EQ(window.font(title.font)->style, host::gdi::FONT_ITALIC);
    EXPECT_EQ(window.font(title.font)->pixelHeight, 16);

    host::gdi::setFontDialogResponder([&](const host::gdi::FontDialogRequest& r) {
        asked = r;
        return std::optional<host::gdi::FontDialogChoice>({"No Such Face", 100, 700, false, false});
    });
    ASSERT_TRUE(s.mChooseFont(46130));
    EXPECT_TRUE(asked.fixedPitchOnly);
    EXPECT_EQ(window.font(s.mGetFont(0).font)->charset, 255);
    EXPECT_EQ(s.mGetFont(0).style, SESSION_FONT_BOLD);

    host::gdi::setFontDialogResponder({});
    EXPECT_FALSE(s.mChooseFont(46140));
    EXPECT_EQ(s.mGetFont(2).faceName(), "Times New Roman");
    EXPECT_EQ(window.liveFonts(), 3);
    mResetEngineState();
}

} // namespace
