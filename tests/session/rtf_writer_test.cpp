// The session's rich-text writer: the document byte for byte, its font, colour and paragraph
// words, escapes, selections, and the file it writes (name as typed, old file kept on failure).
#include "app/startup/engine_reset.h"
#include "host/clipboard/clipboard.h"
#include "host/sys/safe_file.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class RtfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        host::clipboard::reset();
        folder = std::filesystem::temp_directory_path() /
                 ("ksx_rtf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        host::clipboard::reset();
        mResetEngineState();
    }
    // Everything in the document after the tables and margins.
    static std::string body(const std::string& rtf) {
        const std::size_t at = rtf.find("\\margb1440");
        return at == std::string::npos ? rtf : rtf.substr(at + 10);
    }
    static std::string joined(const std::string& rtf) {
        std::string out;
        for (const char c : rtf)
            if (c != '\r' && c != '\n')
                out += c;
        return out;
    }
    static std::string all(const CmSession& s) { return s.mRtfText({{0, s.lineCount() - 1, 0, -1}}); }

    std::filesystem::path folder;
};

TEST_F(RtfWriterTest, DocumentIsWrittenByteForByte) {
    CmSession s(1000);
    s.mInsertOutput("Hello {world}\nsecond", true);
    s.mPutText("\tline"); // a tab kept in the line
    // Soft breaks: before a character once the line holds 45 (not inside a control word or a
    // font-table entry), before a backslash at 67, and at every escaped brace.
    const std::string expected =
        "{\\rtf1 \\ansi {\\fonttbl {\\f0 \\fnil Courier New;\r\n"
        "}{\\f1 \\fnil Arial;}{\\f2 \\fnil Times New Roman;\r\n"
        "}}{\\colortbl ;\\red255 \\green255 \\blue255 ;}\\margl1800 \\margr1800 \\margt1440 \r\n"
        "\\margb1440 \\plain \\pard Hello \r\n"
        "\\{world\r\n"
        "\\}\\par second\\tab line\\par }\r\n";
    EXPECT_EQ(all(s), expected);
}

TEST_F(RtfWriterTest, OnlyTheDefaultFontWritesPlainAndNoOtherFontWords) {
    CmSession s(1000);
    s.mInsertOutput("a\nb\nc", true);
    EXPECT_EQ(joined(body(all(s))), " \\plain \\pard a\\par b\\par c\\par }");
}

TEST_F(RtfWriterTest, TitleLineAfterOutputChangesFaceSizeAndBold) {
    CmSession s(1000);
    s.mInsertOutput("text\nTitle\nmore", true);
    s.mSetLineFont(1, 1);
    EXPECT_EQ(joined(body(all(s))),
              " \\plain \\pard text\\par \\f1 \\fs22 \\b Title\\par \\plain more\\par }");
}

TEST_F(RtfWriterTest, StyleColourAndParagraphWords) {
    CmSession s(1000);
    s.mInsertOutput("x\ny\nz", true);
    s.mSetFont(3, "Courier New", 9, SESSION_FONT_ITALIC | SESSION_FONT_SUPERSCRIPT);
    s.mSetFont(4, "Arial", 11, SESSION_FONT_BOLD | SESSION_FONT_UNDERLINE);
    s.mSetLineFont(1, 3);
    s.mSetLineFont(2, 4);
    ParagraphFormat indented;
    indented.leftIndent = 720;
    indented.flags = PARA_CENTRE | PARA_DOUBLE_SPACE;
    s.paragraphFormats().push_back(indented);
    s.mSetLineParagraph(2, 1);
    const std::string text = joined(body(all(s)));
    // Font 3 differs from font 0 only in its style: italic and raised.
    EXPECT_NE(text.find("\\par \\i \\up6 y\\par "), std::string::npos) << text;
    // Font 4 after font 3: face, size, bold and underline on, italic off, no longer raised.
    EXPECT_NE(text.find("\\pard \\li720 \\qc \\sl-480 \\f4 \\fs22 \\b \\ul \\i0 \\up0 z\\par }"),
              std::string::npos)
        << text;
}

TEST_F(RtfWriterTest, ColourUsedByTwoFontsIsWrittenOnce) {
    CmSession s(1000);
    s.mInsertOutput("x", true);
    s.mSetFont(3, "Arial", 10, 0);
    s.mSetFont(4, "Arial", 12, 0);
    const std::string rtf = joined(all(s));
    const std::size_t first = rtf.find("\\red255");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(rtf.find("\\red255", first + 1), std::string::npos);
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255 \\green255 \\blue255 ;}"), std::string::npos);
}

TEST_F(RtfWriterTest, SpecialCharactersOfALine) {
    struct Case {
        std::string line;
        std::string written;
    };
    const Case cases[] = {
        {"a\\b", "a\\\\b"},    {"p\x15q", "p\\par q"},    {"r\x12s", "r\\intbl \\row s"},
        {"t\fu", "t\\page u"}, {"v\x16w", "v\\column w"},
    };
    for (const Case& c : cases) {
        CmSession s(1000);
        s.mInsertOutput(c.line, true);
        EXPECT_EQ(joined(body(all(s))), " \\plain \\pard " + c.written + "\\par }") << c.written;
    }
}

TEST_F(RtfWriterTest, CharacterSelectionWritesOnlySelectedCharacters) {
    CmSession s(1000);
    s.mInsertOutput("abcdef\nghijkl\nmnopqr", true);
    s.mSetSelection({SELECT_STREAM, 0, 2, 4, 2, false});
    ASSERT_TRUE(s.mWriteRtf(0, (folder / "sel.rtf").string()));
    std::string rtf;
    ASSERT_EQ(host::readWholeFile((folder / "sel.rtf").string(), rtf), 0);
    EXPECT_EQ(joined(body(rtf)), " \\plain \\pard ef\\par ghijkl\\par mn\\par }");
    // Whole-line and column selections take whole lines.
    s.mSetSelection({SELECT_COLUMNS, 1, 2, 1, 3, false});
    ASSERT_TRUE(s.mWriteRtf(2, ""));
    ASSERT_TRUE(host::clipboard::getData(host::clipboard::registerFormat("Rich Text Format"), rtf));
    EXPECT_EQ(joined(body(rtf)), " \\plain \\pard ghijkl\\par mnopqr\\par }");
}

TEST_F(RtfWriterTest, FileKeepsTheNameAsTypedAndReplacesTheOldFileWhole) {
    CmSession s(1000);
    s.mInsertOutput("new text", true);
    const auto path = folder / "Mixed Case.rtf";
    ASSERT_EQ(host::replaceFile(path.string(), "old"), 0);
    ASSERT_TRUE(s.mWriteRtf(0, "  " + path.string() + " "));
    std::string rtf;
    ASSERT_EQ(host::readWholeFile(path.string(), rtf), 0);
    EXPECT_NE(rtf.find("new text"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "MIXED CASE.RTF"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(s.mWriteRtf(0, "   "));
}

TEST_F(RtfWriterTest, FailedWriteIsReportedNotSaved) {
    CmSession s(1000);
    s.mInsertOutput("text", true);
    EXPECT_FALSE(s.mWriteRtf(0, (folder / "missing" / "x.rtf").string()));
    EXPECT_NE(g_MessageCollector.find(MSG_RTF_WRITE_ERROR), nullptr);
    // A folder in the file's place stays as it was.
    std::filesystem::create_directories(folder / "dir.rtf");
    EXPECT_FALSE(s.mWriteRtf(0, (folder / "dir.rtf").string()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.rtf"));
}

// The document opens in another program: unrtf reads it back to the session's text.
TEST_F(RtfWriterTest, AnotherProgramReadsTheDocument) {
    ASSERT_EQ(std::system("command -v unrtf > /dev/null"), 0) << "unrtf is missing: run scripts/deps.sh";
    CmSession s(1000);
    s.mInsertOutput("Descriptive Statistics: C1\n\nVariable  N  Mean {x}\nC1        3  2.000\tend", true);
    s.mSetLineFont(0, 1);
    const auto path = folder / "session.rtf";
    ASSERT_TRUE(s.mWriteRtf(0, path.string()));
    const std::string command =
        "unrtf --text '" + path.string() + "' > '" + (folder / "out.txt").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string text;
    ASSERT_EQ(host::readWholeFile((folder / "out.txt").string(), text), 0);
    // The reader shows runs of blanks as one.
    for (const char* expected : {"Descriptive Statistics: C1", "Variable N Mean {x}", "C1 3 2.000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

} // namespace
