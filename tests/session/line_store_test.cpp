#include "app/startup/engine_reset.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/overflow_file.h"
#include "tests/support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class LineStoreTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(LineStoreTest, OutputBlockMakesLinesWithTheCaretAtTheEnd) {
    CmSession s(1000);
    s.mInsertOutput("a\n\nb", true);
    ASSERT_EQ(s.lineCount(), 3);
    EXPECT_EQ(s.line(0).text, "a");
    EXPECT_EQ(s.line(1).text, "");
    EXPECT_EQ(s.line(2).text, "b");
    EXPECT_EQ(s.currentLine(), 2);
}

TEST_F(LineStoreTest, TabsAdvanceToMultiplesOfFour) {
    CmSession s(1000);
    s.mInsertOutput("\tx\nabc\ty\n", true);
    EXPECT_EQ(s.line(0).text, "    x");
    EXPECT_EQ(s.line(1).text, "abc y");
}

TEST_F(LineStoreTest, SwitchesReadSetAndToggle) {
    CmSession s(1000);
    EXPECT_EQ(s.mEnableCommands(2), 0);
    EXPECT_EQ(s.mEnableCommands(7), 0);
    EXPECT_EQ(s.mEnableCommands(3), 1);
    EXPECT_EQ(s.mEnableCommands(1), 1);
    EXPECT_EQ(s.mEnterSubmits(2), 1);
    EXPECT_EQ(s.mEnterSubmits(0), 0);
}

TEST_F(LineStoreTest, TypedCommandAfterThePromptIsHandedOver) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("output\nKSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    s.mTypeLine("BRIEF 3");
    EXPECT_EQ(s.mCommandReady(2), 1);
    std::string typed;
    EXPECT_EQ(s.mGetTypedLines(typed), 1);
    EXPECT_EQ(typed, "BRIEF 3");
    EXPECT_EQ(s.line(1).attribute & (LINE_PROMPT | LINE_FORMER_PROMPT), LINE_PROMPT | LINE_FORMER_PROMPT);
}

// A password in a typed line is masked in the session's text (and in what Enter shows at the
// console) as soon as the line is entered or read; only the reader gets the line as typed.
TEST_F(LineStoreTest, TypedPasswordsAreMaskedInTheTextAndHandedOverAsTyped) {
    CmSession s(1000);
    s.mEnableCommands(1);
    std::vector<std::string> shown;
    s.onLineEnded = [&](const std::string& text) { shown.push_back(text); };
    const std::string typedLine = "  Connect \"DSN=x;PWD=s3cret\";";
    const std::string maskedLine = "  Connect \"DSN=x;PWD=********\";";
    // the console: the whole line typed and entered
    s.mInsertOutput("KSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    s.mTypeLine(typedLine);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "KSX > " + maskedLine);
    std::string typed;
    s.mGetTypedLines(typed);
    EXPECT_EQ(typed, typedLine);
    EXPECT_EQ(s.line(0).text, "KSX > " + maskedLine);
    // the window: text typed at the prompt, read when the command is submitted
    s.mInsertOutput("SUBC> ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    s.mPutText(typedLine);
    s.mGetTypedLines(typed);
    EXPECT_EQ(typed, typedLine);
    for (INT4 i = 0; i < s.lineCount(); ++i)
        EXPECT_EQ(s.line(i).text.find("s3cret"), std::string::npos) << s.line(i).text;
}

TEST_F(LineStoreTest, DisabledCommandsGiveNoTypedTextAndNoPromptLine) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("KSX > ", true);
    s.mMarkLine(2);
    s.mEnableCommands(0);
    std::string typed = "unchanged";
    EXPECT_EQ(s.mGetTypedLines(typed), 0);
    EXPECT_EQ(typed, "unchanged");
    EXPECT_EQ(s.mFindPromptLine(), -1);
    EXPECT_EQ(s.line(0).attribute & LINE_PROMPT, 0);
    EXPECT_NE(s.line(0).attribute & LINE_FORMER_PROMPT, 0);
}

// Commands switched on again: what was typed while they were off is no command, and Enter with
// submitting (whatever the Enter-submits switch) asks the session for a fresh prompt below it.
TEST_F(LineStoreTest, CommandsSwitchedOnSubmitAnEmptyCommandBelowWhatWasTyped) {
    const struct {
        const char* name;
        const char* typed; // while commands were off, after the prompt
        bool enterSubmits;
    } cases[] = {
        {"nothing typed", "", true},
        {"a note on the prompt line", "some notes", true},
        {"a note on lines of its own", "\nfirst\nsecond", true},
        {"Ctrl+Enter submits", "some notes", false},
    };
    for (const auto& c : cases) {
        CmSession s(1000);
        s.mEnableCommands(1);
        s.mEnterSubmits(c.enterSubmits ? 1 : 0);
        s.mInsertOutput("KSX > ", true);
        s.mMarkLine(2);
        s.mSetPromptLength(-1);
        EXPECT_EQ(s.mSwitchCommands(false), 0) << c.name;
        std::string sent = "unchanged";
        s.mGetTypedLines(sent); // the empty command sent as they went off
        EXPECT_EQ(sent, "") << c.name;
        s.mCommandReady(0);
        std::string text = c.typed;
        for (std::size_t at; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1)) {
            s.mPutText(text.substr(0, at));
            s.mEnterKey(false);
        }
        s.mPutText(text);
        const INT4 typedLines = s.lineCount();
        EXPECT_EQ(s.mSwitchCommands(true), 1) << c.name;
        EXPECT_EQ(s.mCommandReady(2), 1) << c.name;
        ASSERT_EQ(s.lineCount(), typedLines + 1) << c.name;
        EXPECT_EQ(s.line(typedLines - 1).text, text) << c.name;
        EXPECT_EQ(s.line(typedLines).text, "") << c.name;
        std::string typed = "unchanged";
        s.mGetTypedLines(typed);
        EXPECT_EQ(typed, "") << c.name;
        EXPECT_EQ(s.mEnterSubmits(2), c.enterSubmits ? 1 : 0) << c.name;
    }
}

// Commands switched off with text typed after the prompt: Enter with submitting sends it as it
// stands, though commands are off when the command feed reads it, and once only; the text stays
// in the window, and Enter is pressed once more with commands off.
TEST_F(LineStoreTest, CommandsSwitchedOffSendTheHalfTypedCommand) {
    const struct {
        const char* name;
        const char* typed; // after the prompt, lines ended by Enter without submitting
        bool enterSubmits;
    } cases[] = {
        {"nothing typed", "", true},
        {"a command on the prompt line", "PRINT C1", true},
        {"Ctrl+Enter submits", "PRINT C1", false},
        {"two lines", "PRINT C1\nPRINT C2", true},
    };
    for (const auto& c : cases) {
        CmSession s(1000);
        s.mEnableCommands(1);
        s.mEnterSubmits(c.enterSubmits ? 1 : 0);
        s.mInsertOutput("KSX > ", true);
        s.mMarkLine(2);
        s.mSetPromptLength(-1);
        std::string text = c.typed;
        for (std::size_t at; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1)) {
            s.mPutText(text.substr(0, at));
            s.mEnterKey(false);
        }
        s.mPutText(text);
        s.mSetCaret(0, 0); // the caret anywhere: the text is sent from its end
        const INT4 typedLines = s.lineCount();
        EXPECT_EQ(s.mSwitchCommands(false), 0) << c.name;
        EXPECT_EQ(s.mCommandReady(2), 1) << c.name;
        EXPECT_EQ(s.mFindPromptLine(), -1) << c.name;
        ASSERT_EQ(s.lineCount(), typedLines + 2) << c.name;
        EXPECT_EQ(s.line(0).text, "KSX > " + std::string(c.typed).substr(0, std::string(c.typed).find('\n')))
            << c.name;
        EXPECT_EQ(s.line(typedLines).text, "") << c.name;
        EXPECT_EQ(s.currentLine(), typedLines + 1) << c.name;
        std::string sent = "unchanged";
        s.mGetTypedLines(sent);
        EXPECT_EQ(sent, c.typed) << c.name;
        EXPECT_EQ(s.lineCount(), typedLines + 2) << c.name; // nothing taken out of the window
        sent = "unchanged";
        EXPECT_EQ(s.mGetTypedLines(sent), 0) << c.name;
        EXPECT_EQ(sent, "unchanged") << c.name;
        EXPECT_EQ(s.mEnterSubmits(2), c.enterSubmits ? 1 : 0) << c.name;
    }
}

TEST_F(LineStoreTest, OverflowWithDiscardRemovesTheFirstHalf) {
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_DISCARD);
    for (int i = 0; i < 999; ++i)
        s.mInsertOutput("line " + std::to_string(i) + "\n", false);
    ASSERT_EQ(s.lineCount(), 1000);
    EXPECT_EQ(s.line(0).text, "line 0");
    // The 1,001st line: lines 0 to 500 go.
    s.mInsertOutput("line 999\n", false);
    EXPECT_EQ(s.lineCount(), 500);
    EXPECT_EQ(s.line(0).text, "line 501");
}

TEST_F(LineStoreTest, OverflowSaveAppendsTheFirstHalfToTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "ksx_line_store_test";
    std::filesystem::create_directories(dir);
    mSetStartupDirectory(dir.string());
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_SAVE);
    std::filesystem::remove(dir / "Session.txt");
    for (int i = 0; i < 1000; ++i)
        s.mInsertOutput("line " + std::to_string(i) + "\n", false);
    EXPECT_EQ(s.line(0).text, "line 501");
    EXPECT_EQ(std::filesystem::file_size(dir / "Session.txt"), 10u * 7 + 90 * 8 + 401 * 9);
    std::filesystem::remove_all(dir);
}

TEST_F(LineStoreTest, OverflowSaveWritesUtf8) {
    const auto dir = std::filesystem::temp_directory_path() / "ksx_line_store_utf8_test";
    std::filesystem::create_directories(dir);
    mSetStartupDirectory(dir.string());
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_SAVE);
    std::filesystem::remove(dir / "Session.txt");
    for (int i = 0; i < 1000; ++i)
        s.mInsertOutput("caf\xE9\n", false);
    std::ifstream in(dir / "Session.txt", std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "caf\xC3\xA9");
    std::filesystem::remove_all(dir);
}

TEST_F(LineStoreTest, FailedOverflowSaveKeepsTheLines) {
    mSetStartupDirectory("/nonexistent/folder/for/ksx");
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_SAVE);
    for (int i = 0; i < 1000; ++i)
        s.mInsertOutput("line " + std::to_string(i) + "\n", false);
    EXPECT_EQ(s.line(0).text, "line 0");
    EXPECT_EQ(s.lineCount(), 1001);
    EXPECT_NE(g_MessageCollector.find(48190), nullptr);
}

TEST_F(LineStoreTest, AskingAndAnsweringNoDiscardsAndAsksAgain) {
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDNO, host::IDNO};
    mSetWorkQuestionsAnswered(true);
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_ASK);
    for (int i = 0; i < 1000; ++i)
        s.mInsertOutput("x\n", false);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(s.lineCount(), 500);
    for (int i = 0; i < 502; ++i)
        s.mInsertOutput("x\n", false);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    mSetWorkQuestionsAnswered(false);
}

// Yes to the overflow question with a rich-text file chosen while appending is set: a note says
// the file will be overwritten, and so it is, as rich text, at this and every later overflow,
// which asks nothing more.
TEST_F(LineStoreTest, YesWithARichTextFileWhileAppendingOverwritesItAtEachOverflow) {
    const auto dir = std::filesystem::temp_directory_path() / "ksx_line_store_rtf_test";
    std::filesystem::create_directories(dir);
    static std::string s_chosen;
    s_chosen = (dir / "Half.Rtf").string();
    std::filesystem::remove(s_chosen);
    mSetOverflowFilePrompt([](std::string& path) {
        path = s_chosen;
        return true;
    });
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDYES, host::IDOK};
    mSetWorkQuestionsAnswered(true);
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_ASK | OVERFLOW_APPEND);
    const auto fileText = [] {
        std::ifstream in(s_chosen, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int i = 0; i < 1000; ++i)
        s.mInsertOutput("line " + std::to_string(i) + "\n", false);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Session window is full.  Save first half of Session window in file before discarding?");
    EXPECT_EQ(boxes.boxes[1].text,
              "The selected Rich Text Format file will be overwritten on subsequent overflows of "
              "the Session window; it cannot be appended.");
    std::string first = fileText();
    EXPECT_EQ(first.rfind("{\\rtf1", 0), 0u) << first.substr(0, 40);
    EXPECT_NE(first.find("line 0"), std::string::npos);
    EXPECT_NE(first.find("line 500"), std::string::npos);
    EXPECT_EQ(first.find("line 501"), std::string::npos);

    for (int i = 1000; i < 1501; ++i)
        s.mInsertOutput("line " + std::to_string(i) + "\n", false);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(s.line(0).text, "line 1002");
    std::string second = fileText();
    EXPECT_EQ(second.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(second.find("line 0"), std::string::npos);
    EXPECT_NE(second.find("line 501"), std::string::npos);
    EXPECT_NE(second.find("line 1001"), std::string::npos);
    EXPECT_EQ(second.find("line 1002"), std::string::npos);
    mSetWorkQuestionsAnswered(false);
    mSetOverflowFilePrompt(nullptr);
    std::filesystem::remove_all(dir);
}

// Without a person to ask (a piped console), an overflow asks nothing, takes the answer No and
// says so once however often the window fills; a Yes that could open no file dialog never loops.
TEST_F(LineStoreTest, OverflowWithNobodyToAskDiscardsWithOneNote) {
    ksxtest::BoxRecorder boxes;
    CmSession s(1000);
    s.mSetOverflowFlags(OVERFLOW_ASK | OVERFLOW_APPEND);
    for (int i = 0; i < 5000; ++i)
        s.mInsertOutput("line " + std::to_string(i) + "\n", false);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_LT(s.lineCount(), 1001);
    EXPECT_EQ(s.line(s.lineCount() - 2).text, "line 4999");
    const auto* note = g_MessageCollector.find(MSG_SESSION_HALF_DISCARDED);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->repeat, 1);
}

TEST_F(LineStoreTest, LineTextIsPaddedAndCut) {
    CmSession s(1000);
    s.mInsertOutput("abcdef\n", true);
    char buffer[16];
    EXPECT_EQ(s.mGetLineText(0, 4, 0, buffer, 16), 6);
    EXPECT_EQ(std::string(buffer), "    ef");
    EXPECT_EQ(s.mGetLineText(0, 0, 3, buffer, 16), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(s.mGetLineText(7, 0, 0, buffer, 16), 0);
}

TEST_F(LineStoreTest, DeletingEveryLineLeavesOneEmptyLine) {
    CmSession s(1000);
    s.mSetTextFont(2);
    s.mInsertOutput("a\nb\n", true);
    s.mClearAll();
    ASSERT_EQ(s.lineCount(), 1);
    EXPECT_EQ(s.line(0).text, "");
    EXPECT_EQ(s.line(0).font, 0);
    EXPECT_EQ(s.line(0).attribute, 0);
}

} // namespace
