#include "host/profile/profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-profile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir);
    }
    std::string fileText() const {
        std::ifstream in(dir + "/kestrix/KSX13.INI");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir;
    std::optional<std::string> saved;
};

TEST_F(ProfileTest, WritesIntoTheConfigurationFolderAndReadsBack) {
    EXPECT_EQ(host::profilePath("KSX13.INI"), dir + "/kestrix/KSX13.INI");
    EXPECT_EQ(host::profilePath("/etc/x.ini"), "/etc/x.ini");
    EXPECT_EQ(host::readProfileString("Session", "Font", "dflt", "KSX13.INI", 511), "dflt");
    ASSERT_TRUE(host::writeProfileString("Session", "Font", "Courier", "KSX13.INI"));
    ASSERT_TRUE(host::writeProfileString("Data", "Width", "8", "KSX13.INI"));
    ASSERT_TRUE(host::writeProfileString("session", "Size", "10", "KSX13.INI"));
    ASSERT_TRUE(host::writeProfileString("SESSION", "font", "Caf\xE9", "KSX13.INI"));
    EXPECT_EQ(fileText(), "[Session]\nFont=Caf\xC3\xA9\nSize=10\n\n[Data]\nWidth=8\n");
    EXPECT_EQ(host::readProfileString("session", "FONT", "", "KSX13.INI", 511), "Caf\xE9");
    EXPECT_EQ(host::readProfileString("Data", "Width", "", "KSX13.INI", 511), "8");
    EXPECT_EQ(host::readProfileString("Data", "Missing", "d", "KSX13.INI", 511), "d");
    EXPECT_TRUE(host::flushProfile("KSX13.INI"));
}

TEST_F(ProfileTest, HandEditedFilesAreRead) {
    std::filesystem::create_directories(dir + "/kestrix");
    std::ofstream(dir + "/kestrix/KSX13.INI")
        << "; comment\r\n[ General ]\r\n  Name = \"  padded \" \r\nx=1\r\n"
        << "[General]\nName=second\n";
    EXPECT_EQ(host::readProfileString("General", "Name", "", "KSX13.INI", 511), "  padded ");
    EXPECT_EQ(host::readProfileString("General", "Name", "", "KSX13.INI", 3), "  p");
    ASSERT_TRUE(host::writeProfileString("General", "y", " two ", "KSX13.INI"));
    EXPECT_EQ(host::readProfileString("General", "y", "", "KSX13.INI", 511), " two ");
    EXPECT_EQ(host::readProfileString("General", "x", "", "KSX13.INI", 511), "1");
}

TEST_F(ProfileTest, UnstorableNamesAndValuesAreRefused) {
    EXPECT_FALSE(host::writeProfileString("", "k", "v", "KSX13.INI"));
    EXPECT_FALSE(host::writeProfileString("S", "", "v", "KSX13.INI"));
    EXPECT_FALSE(host::writeProfileString("S]", "k", "v", "KSX13.INI"));
    EXPECT_FALSE(host::writeProfileString("S", "k=1", "v", "KSX13.INI"));
    EXPECT_FALSE(host::writeProfileString("S", "k", "v\n[Evil]", "KSX13.INI"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/kestrix/KSX13.INI"));
}

TEST_F(ProfileTest, AFileThatCannotBeWrittenReportsFailure) {
    std::ofstream(dir + "/kestrix") << "a file where the folder should be";
    EXPECT_FALSE(host::writeProfileString("S", "k", "v", "KSX13.INI"));
}

TEST_F(ProfileTest, AValueSetAgainLeavesTheFileAsItIs) {
    ASSERT_TRUE(host::writeProfileString("Session", "Font", "Courier", "KSX13.INI"));
    ASSERT_TRUE(host::flushProfile("KSX13.INI"));
    const std::string path = dir + "/kestrix/KSX13.INI";
    // A second name of the file as it is: a replacement (a new file renamed over it) parts them.
    const std::string before = dir + "/before.ini";
    std::filesystem::create_hard_link(path, before);
    // The same value again: the file is not replaced.
    EXPECT_TRUE(host::writeProfileString("Session", "Font", "Courier", "KSX13.INI"));
    EXPECT_TRUE(host::writeProfileString("session", "FONT", "Courier", "KSX13.INI"));
    EXPECT_TRUE(std::filesystem::equivalent(path, before));
    EXPECT_TRUE(host::flushProfile("KSX13.INI"));
    // A new value replaces it, and reads back.
    EXPECT_TRUE(host::writeProfileString("Session", "Font", "Arial", "KSX13.INI"));
    EXPECT_FALSE(std::filesystem::equivalent(path, before));
    EXPECT_EQ(host::readProfileString("Session", "Font", "", "KSX13.INI", 80), "Arial");
    EXPECT_EQ(fileText(), "[Session]\nFont=Arial\n");
    EXPECT_TRUE(host::flushProfile("KSX13.INI"));
    // A file changed by hand to a value set again is written with the value.
    std::ofstream(path) << "[Session]\nFont=Courier\n";
    EXPECT_TRUE(host::writeProfileString("Session", "Font", "Arial", "KSX13.INI"));
    EXPECT_EQ(fileText(), "[Session]\nFont=Arial\n");
}

// Reads between changes of the file take its lines kept from the last read; a file edited in
// place (the same length, a later time) or replaced by another program is read again.
TEST_F(ProfileTest, AFileChangedBetweenReadsIsReadAgain) {
    ASSERT_TRUE(host::writeProfileString("Session", "Font", "Courier", "KSX13.INI"));
    EXPECT_EQ(host::readProfileString("Session", "Font", "", "KSX13.INI", 80), "Courier");
    EXPECT_EQ(host::readProfileString("Session", "Font", "", "KSX13.INI", 80), "Courier");
    const std::string path = dir + "/kestrix/KSX13.INI";
    const auto written = std::filesystem::last_write_time(path);
    std::ofstream(path) << "[Session]\nFont=Georgia\n";
    std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
    EXPECT_EQ(host::readProfileString("Session", "Font", "", "KSX13.INI", 80), "Georgia");
    std::ofstream(dir + "/other.ini") << "[Session]\nFont=Verdana\n";
    std::filesystem::rename(dir + "/other.ini", path);
    EXPECT_EQ(host::readProfileString("Session", "Font", "", "KSX13.INI", 80), "Verdana");
    std::filesystem::remove(path);
    EXPECT_EQ(host::readProfileString("Session", "Font", "none", "KSX13.INI", 80), "none");
}

// A file that is not there is looked for again before each read, so one made since is read.
TEST_F(ProfileTest, AMissingFileIsReadOnceItExists) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host::readProfileString("Session", "Font", "none", "KSX13.INI", 80), "none");
    std::filesystem::create_directories(dir + "/kestrix");
    std::ofstream(dir + "/kestrix/KSX13.INI") << "[Session]\nFont=Georgia\n";
    EXPECT_EQ(host::readProfileString("Session", "Font", "none", "KSX13.INI", 80), "Georgia");
}

// Writes in a batch are read back at once and reach the file in one replacement when the
// outermost batch ends.
TEST_F(ProfileTest, ABatchWritesTheFileOnceAtItsEnd) {
    ASSERT_TRUE(host::writeProfileString("Session", "Font", "Courier", "KSX13.INI"));
    const std::string path = dir + "/kestrix/KSX13.INI";
    const std::string before = dir + "/before.ini";
    std::filesystem::create_hard_link(path, before);
    {
        host::ProfileWriteBatch outer;
        {
            host::ProfileWriteBatch inner;
            EXPECT_TRUE(host::writeProfileString("Session", "Font", "Arial", "KSX13.INI"));
            EXPECT_TRUE(host::writeProfileString("Data", "Width", "8", "KSX13.INI"));
            EXPECT_TRUE(inner.end());
        }
        EXPECT_TRUE(host::writeProfileString("Data", "Width", "9", "KSX13.INI"));
        EXPECT_TRUE(host::flushProfile("KSX13.INI")); // waits for the batch's write
        EXPECT_EQ(host::readProfileString("Session", "Font", "", "KSX13.INI", 80), "Arial");
        EXPECT_EQ(host::readProfileString("Data", "Width", "", "KSX13.INI", 80), "9");
        EXPECT_TRUE(std::filesystem::equivalent(path, before));
        EXPECT_EQ(fileText(), "[Session]\nFont=Courier\n");
        EXPECT_TRUE(outer.end());
    }
    EXPECT_FALSE(std::filesystem::equivalent(path, before));
    EXPECT_EQ(fileText(), "[Session]\nFont=Arial\n\n[Data]\nWidth=9\n");
    EXPECT_TRUE(host::flushProfile("KSX13.INI"));
    // keys set back to what the file holds leave it as it is
    std::filesystem::remove(before);
    std::filesystem::create_hard_link(path, before);
    {
        host::ProfileWriteBatch batch;
        EXPECT_TRUE(host::writeProfileString("Data", "Width", "10", "KSX13.INI"));
        EXPECT_TRUE(host::writeProfileString("Data", "Width", "9", "KSX13.INI"));
    }
    EXPECT_TRUE(std::filesystem::equivalent(path, before));
}

// A batch whose file cannot be written says so at its end and at the next flush; reading then
// takes the file as it is again.
TEST_F(ProfileTest, ABatchThatCannotWriteReportsFailure) {
    host::ProfileWriteBatch batch;
    EXPECT_TRUE(host::writeProfileString("S", "k", "v", "KSX13.INI"));
    EXPECT_EQ(host::readProfileString("S", "k", "none", "KSX13.INI", 80), "v");
    std::ofstream(dir + "/kestrix") << "a file where the folder should be";
    EXPECT_FALSE(batch.end());
    EXPECT_FALSE(batch.end());
    EXPECT_EQ(host::readProfileString("S", "k", "none", "KSX13.INI", 80), "none");
    EXPECT_FALSE(host::flushProfile("KSX13.INI"));
    EXPECT_TRUE(host::flushProfile("KSX13.INI"));
}

} // namespace
