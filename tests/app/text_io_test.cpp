// Text files read as logical lines and written line by line.
#include "app/session/text_io.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TextIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ksx_textio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& content) {
        const fs::path path = dir_ / "in.txt";
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Every logical line, and whether the last read (the one that failed) left text behind.
    static std::vector<std::string> lines(CmTextIO& io, bool strip, bool anywhere, bool skipBlank,
                                          bool replace, std::string* leftover = nullptr) {
        std::vector<std::string> out;
        CmString line;
        while (io.mReadLine(line, strip, anywhere, skipBlank, replace))
            out.push_back(line.str());
        if (leftover != nullptr)
            *leftover = line.str();
        return out;
    }

    fs::path dir_;
};

TEST_F(TextIOTest, LogicalLines) {
    struct Case {
        const char* name;
        std::string content;
        const char* marker;
        char continuation;
        bool strip, skipBlank, replace;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"continuation joins and strips the next line's blanks",
         "A &\n  B\nC\n",
         "",
         '&',
         false,
         false,
         false,
         {"A B", "C"}},
        {"tabs are stripped too", "A&\n\t x\n", "", '&', false, false, false, {"Ax"}},
        {"carriage returns go", "one\r\ntwo\r\n", "", ' ', false, false, false, {"one", "two"}},
        {"blank and comment-only lines skipped", "\n# note\nX # tail\n", "#", ' ', true, true, false, {"X "}},
        {"kept without skip", "\n# note\nX\n", "#", ' ', true, false, false, {"", "", "X"}},
        {"comments kept unless asked", "X # tail\n", "#", ' ', false, false, false, {"X # tail"}},
        {"marker inside quotes stays", "'a#b' # c\n", "#", ' ', true, false, false, {"'a#b' "}},
        {"non-printable become blanks",
         std::string("a\x01"
                     "b\x7f"
                     "c\n"),
         "",
         ' ',
         false,
         false,
         true,
         {"a b c"}},
        {"last line without a line feed", "x\ny", "", ' ', false, false, false, {"x", "y"}},
        {"blank continuation lines add nothing", "A&\n&\nB\n", "", '&', false, false, false, {"AB"}},
    };
    for (const Case& c : cases) {
        CmTextIO io(file(c.content).c_str(), c.marker, c.continuation, true);
        ASSERT_TRUE(io.mIsOpen()) << c.name;
        EXPECT_EQ(lines(io, c.strip, false, c.skipBlank, c.replace), c.expected) << c.name;
    }
}

TEST_F(TextIOTest, LongLinesComeInPieces) {
    std::string content(1500, 'x');
    content += "\nend\n";
    CmTextIO io(file(content).c_str(), "", ' ', true);
    const std::vector<std::string> got = lines(io, false, false, false, false);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].size(), 999u);
    EXPECT_EQ(got[1].size(), 501u);
    EXPECT_EQ(got[2], "end");
}

TEST_F(TextIOTest, EndInsideAContinuedLineFails) {
    CmTextIO io(file("A&\nB&\n").c_str(), "", '&', true);
    std::string leftover;
    EXPECT_TRUE(lines(io, false, false, false, false, &leftover).empty());
    EXPECT_EQ(leftover, "AB"); // what was joined stays
}

TEST_F(TextIOTest, BufferFormCutsToItsSize) {
    CmTextIO io(file("abcdefgh\nxy\n").c_str(), "", ' ', true);
    char buffer[5];
    ASSERT_TRUE(io.mReadLine(buffer, sizeof buffer, false, false, false, false));
    EXPECT_STREQ(buffer, "abcd");
    ASSERT_TRUE(io.mReadLine(buffer, sizeof buffer, false, false, false, false));
    EXPECT_STREQ(buffer, "xy");
    EXPECT_FALSE(io.mReadLine(buffer, sizeof buffer, false, false, false, false));
}

TEST_F(TextIOTest, WritingAndTheWrongMode) {
    const std::string path = (dir_ / "out.txt").string();
    {
        CmTextIO out(path.c_str(), "", ' ', false);
        ASSERT_TRUE(out.mIsOpen());
        EXPECT_TRUE(out.mWriteLine("first"));
        EXPECT_TRUE(out.mWriteText("sec"));
        EXPECT_TRUE(out.mWriteLine("ond"));
        CmString line;
        EXPECT_FALSE(out.mReadLine(line, false, false, false, false));
    }
    CmTextIO in(path.c_str(), "", ' ', true);
    EXPECT_FALSE(in.mWriteLine("nothing"));
    EXPECT_FALSE(in.mWriteText("nothing"));
    EXPECT_EQ(lines(in, false, false, false, false), (std::vector<std::string>{"first", "second"}));
    std::ifstream check(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(check), {}), "first\nsecond\n");
}

TEST_F(TextIOTest, UnopenedFileFailsEverything) {
    CmTextIO missing((dir_ / "none" / "x.txt").string().c_str(), "", ' ', true);
    EXPECT_FALSE(missing.mIsOpen());
    CmString line;
    EXPECT_FALSE(missing.mReadLine(line, false, false, false, false));
    CmTextIO unwritable((dir_ / "none" / "x.txt").string().c_str(), "", ' ', false);
    EXPECT_FALSE(unwritable.mWriteLine("x"));
}

} // namespace
