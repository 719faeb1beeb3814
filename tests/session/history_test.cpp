// The history list: its lines, the project's saved state while lines are added, deleting and
// saving lines, and the lines the reader adds as commands are typed.
#include "app/startup/engine_reset.h"
#include "files/workspace/workspace.h"
#include "host/clipboard/clipboard.h"
#include "host/gdi/pdf_printer.h"
#include "session/history.h"
#include "support/session_fixture.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet_title.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (INT4 i = 0; i < mHistory().mGetCount(); ++i) {
        std::string line;
        mHistory().mGetLine(i, line);
        out.push_back(line);
    }
    return out;
}

using Lines = std::vector<std::string>;

class HistoryTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        mResetHistory();
        mClearMessages();
    }
    void TearDown() override {
        mDeleteWorkSpace();
        mResetHistory();
        SessionFixture::TearDown();
    }
};

TEST_F(HistoryTest, TextIsSplitIntoLinesWithoutEmptyOnesAndComesBackWithLineEnds) {
    mHistory().mSetText("\r\nLET C1 = 1\r\n\r\nPRINT C1\nNAME C1 'A'\r");
    EXPECT_EQ(lines(), (Lines{"LET C1 = 1", "PRINT C1", "NAME C1 'A'"}));
    std::string text;
    mHistory().mGetText(text);
    EXPECT_EQ(text, "LET C1 = 1\r\nPRINT C1\r\nNAME C1 'A'\r\n");
    EXPECT_EQ(mHistory().mGetLineLength(1), 8);
    EXPECT_EQ(mHistory().mGetLineLength(3), 0);
    std::string past = "old";
    mHistory().mGetLine(-1, past);
    EXPECT_EQ(past, "");
    mHistory().mAddLine("");
    EXPECT_EQ(mHistory().mGetCount(), 3);
    mHistory().mClear();
    mHistory().mGetText(text);
    EXPECT_EQ(text, "");
}

// Which lines keep a project that was just saved or opened unchanged.
TEST_F(HistoryTest, OnlyRetrievingLinesKeepASavedProjectUnchanged) {
    struct Case {
        Lines added;
        bool savedAfter;
    };
    const Case cases[] = {
        {{"  retr 'a.kpj'"}, true},
        {{"RETRIEVE 'a.kpj'", "  project"}, true},
        {{"NEW"}, true},
        {{"stop"}, true},
        {{"RESTART"}, true},
        {{"PROJ"}, false}, // PROJ alone is an ordinary line
        {{"RETR 'a'", "PROJ", "PROJ"}, false},
        {{"LET C1 = 1"}, false},
        {{"RETR 'a'", "PRINT C1"}, false},
    };
    for (const Case& c : cases) {
        mGetWorkSpace().mSetSavedState(true);
        g_bAfterRetrieve = false;
        for (const std::string& line : c.added)
            mHistory().mAddLine(line);
        EXPECT_EQ(mGetWorkSpace().mIsSaved(), c.savedAfter) << c.added.front();
    }
    // A note never changes the project.
    mGetWorkSpace().mSetSavedState(true);
    mHistory().mAddNote("Results for: Worksheet 2");
    EXPECT_TRUE(mGetWorkSpace().mIsSaved());
    // A changed project is not classified: the retrieve mark keeps its value.
    mGetWorkSpace().mSetSavedState(false);
    g_bAfterRetrieve = true;
    mHistory().mAddLine("LET C1 = 2");
    EXPECT_TRUE(g_bAfterRetrieve);
}

TEST_F(HistoryTest, EngineLinesAreCutAt512CharactersWithoutTrailingBlanks) {
    const std::string text = "PRINT C1      ";
    mAddHistoryLine(text.c_str(), static_cast<INT4>(text.size()));
    const std::string longLine(600, 'x');
    mAddHistoryLine(longLine.c_str(), 600);
    const std::string blank(10, ' ');
    mAddHistoryLine(blank.c_str(), 10);
    ASSERT_EQ(mHistory().mGetCount(), 2);
    EXPECT_EQ(lines()[0], "PRINT C1");
    EXPECT_EQ(mHistory().mGetLineLength(1), 512);
}

// A long session (a batch run of many thousand commands) must not grow without limit: the list
// keeps the most recent lines, by whichever way they come in.
TEST_F(HistoryTest, KeepsOnlyTheMostRecentLines) {
    const INT4 room = CmHistory::kMaxLines;
    for (INT4 i = 0; i < room + 500; ++i) {
        const std::string line = "LET K1 = " + std::to_string(i);
        if (i % 2 == 0)
            mAddHistoryLine(line.c_str(), static_cast<INT4>(line.size()));
        else
            mHistory().mAddNote(line);
    }
    ASSERT_EQ(mHistory().mGetCount(), room);
    EXPECT_EQ(lines().front(), "LET K1 = 500");
    EXPECT_EQ(lines().back(), "LET K1 = " + std::to_string(room + 499));

    std::string text;
    for (INT4 i = 0; i < room + 7; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    mHistory().mSetText(text);
    ASSERT_EQ(mHistory().mGetCount(), room);
    EXPECT_EQ(lines().front(), "line 7");
}

TEST_F(HistoryTest, DeletingSelectedLinesInAnyOrder) {
    mHistory().mSetText("a\r\nb\r\nc\r\nd\r\ne");
    mHistory().mDeleteLines({3, 0, 3, 9, -1});
    EXPECT_EQ(lines(), (Lines{"b", "c", "e"}));
}

TEST_F(HistoryTest, SavingWritesTheSelectedOrAllLinesAndReportsFailures) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ksx-history-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "h.txt").string();
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };

    mHistory().mSetText("a\r\nb\r\nc");
    ASSERT_TRUE(mHistory().mSaveToFile({}, file));
    EXPECT_EQ(read(), "a\nb\nc\n");
    ASSERT_TRUE(mHistory().mSaveToFile({2, 0}, file));
    EXPECT_EQ(read(), "c\na\n");
    // A text file for the user: UTF-8.
    mHistory().mSetText("NOTE caf\xE9 \x80");
    ASSERT_TRUE(mHistory().mSaveToFile({}, file));
    EXPECT_EQ(read(), "NOTE caf\xC3\xA9 \xE2\x82\xAC\n");

    EXPECT_FALSE(mHistory().mSaveToFile({}, (folder / "missing" / "h.txt").string()));
    EXPECT_NE(g_MessageCollector.find(1059), nullptr);
    mClearMessages();
    EXPECT_FALSE(mHistory().mSaveToFile({}, "/dev/full"));
    EXPECT_TRUE(g_MessageCollector.find(1037) != nullptr || g_MessageCollector.find(1053) != nullptr);
    mClearMessages();
    mHistory().mClear();
    EXPECT_FALSE(mHistory().mSaveToFile({}, file));
    EXPECT_NE(g_MessageCollector.find(1066), nullptr);
    std::filesystem::remove_all(folder);
}

// Typed command lines go into the history, after the header of a worksheet that became current.
TEST_F(HistoryTest, TheReaderAddsTypedLinesAndTheNewWorksheetsHeader) {
    mSetCurrentWorksheet(mCreateDeditWindow());
    mNoteHistoryPrint();
    run("NOTE first   ");
    mSetCurrentWorksheet(mCreateDeditWindow());
    std::string header;
    mGetResultsHeader(header);
    run("NOTE second");
    run("NOTE third");
    EXPECT_EQ(lines(), (Lines{"NOTE first", header, "NOTE second", "NOTE third"}));
}

} // namespace

namespace {

// Copy and print: no selection leaves out the last line (the command that is running).
TEST(HistoryOutput, CopyAndPrintTakeTheSelectionOrAllButTheLastLine) {
    mResetEngineState();
    host::clipboard::reset();
    CmHistory h;
    for (const char* line : {"MEAN C1", "PRINT C1", "HISTORY"})
        h.mAddLine(line);
    h.mCopyToClipboard({});
    std::string text;
    ASSERT_TRUE(host::clipboard::getData(host::clipboard::CF_TEXT, text));
    EXPECT_EQ(text, "MEAN C1\r\nPRINT C1\r\n");
    h.mCopyToClipboard({2, 0});
    ASSERT_TRUE(host::clipboard::getData(host::clipboard::CF_TEXT, text));
    EXPECT_EQ(text, "HISTORY\r\nMEAN C1\r\n");

    host::gdi::PdfPrinter printer(
        (std::filesystem::temp_directory_path() / "ksx_history_print.pdf").string());
    ASSERT_TRUE(h.mPrint({}, &printer));
    ASSERT_EQ(printer.pageCount(), 1);
    EXPECT_EQ(printer.pageTexts()[0], (std::vector<std::string>{"MEAN C1", "PRINT C1"}));
    std::filesystem::remove(std::filesystem::temp_directory_path() / "ksx_history_print.pdf");
    CmHistory one;
    one.mAddLine("ONLY");
    EXPECT_FALSE(one.mPrint({}, &printer));
    host::clipboard::reset();
    mResetEngineState();
}

} // namespace
