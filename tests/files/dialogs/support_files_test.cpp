// The small file services: filter texts, compound-file names, the macros folder and the engine
// entries that take file names as engine text.
#include "files/dialogs/support_files.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SupportFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        folder = fs::temp_directory_path() / ("ksx-support-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string engine(const std::string& text, std::size_t capacity) {
        std::string buffer(capacity, ' ');
        buffer.replace(0, text.size(), text);
        return buffer;
    }
    fs::path folder;
};

TEST_F(SupportFilesTest, FilterTextsSplitAtTheirLastCharacter) {
    std::vector<std::string> parts;
    EXPECT_GT(mLoadFilterString(5079, parts), 0);
    EXPECT_EQ(parts, (std::vector<std::string>{"Data Files (*.DAT)", "*.dat", "Text Files (*.TXT)", "*.txt",
                                               "All Files (*.*)", "*.*"}));
    EXPECT_GT(mLoadFilterString(5419, parts), 0);
    EXPECT_EQ(parts, (std::vector<std::string>{"Text Files (*.TXT)", "*.txt", "All Files (*.*)", "*.*"}));
}

TEST_F(SupportFilesTest, CompoundFileNamesAreTriedInTheTemporaryFolder) {
    EXPECT_TRUE(mCanCreateCompoundFile("project.KPJ"));
    EXPECT_TRUE(mCanCreateCompoundFile("/some/folder/that/is/not/there/book.KSW")); // the name part only
    EXPECT_FALSE(mCanCreateCompoundFile(""));
    EXPECT_FALSE(mCanCreateCompoundFile("folder/"));
    // The trial file does not stay behind.
    std::string left = "project.KPJ";
    mMakeTempFolderPath(left);
    EXPECT_FALSE(fs::exists(left));
}

TEST_F(SupportFilesTest, ReadableOrAbsent) {
    const fs::path file = folder / "here.txt";
    std::ofstream(file) << "x";
    const fs::path locked = folder / "locked.txt";
    std::ofstream(locked) << "x";
    ::chmod(locked.c_str(), 0);
    const bool root = ::geteuid() == 0;
    const struct {
        std::string name;
        bool expected;
    } cases[] = {
        {file.string(), true},
        {(folder / "absent.txt").string(), true},
        {(folder / "no-folder" / "absent.txt").string(), true},
        {locked.string(), root},
        {folder.string() + "/here.txt/below", false}, // a file taken as a folder
    };
    for (const auto& c : cases) {
        const std::string text = engine(c.name, 260);
        EXPECT_EQ(mIsFileReadableOrAbsent(text.data(), 260), c.expected) << c.name;
    }
    EXPECT_TRUE(mCanOpenForReading(file.string()));
    EXPECT_FALSE(mCanOpenForReading(folder.string()));
    EXPECT_FALSE(mCanOpenForReading((folder / "absent.txt").string()));
}

TEST_F(SupportFilesTest, TemporaryNamesAreNewFilesAndCanBeDeleted) {
    char buffer[260];
    INT4 length = 0;
    mGetEngineTempFileName(buffer, 260, length);
    ASSERT_GT(length, 0);
    const std::string name(buffer, static_cast<std::size_t>(length));
    EXPECT_NE(fs::path(name).filename().string().find("ksx"), std::string::npos);
    EXPECT_TRUE(fs::exists(name));
    const std::string text = engine(name, 260);
    mDeleteNamedFile(text.data(), 260);
    EXPECT_FALSE(fs::exists(name));
    // A buffer too small for the name gives length 0 and leaves no file.
    mGetEngineTempFileName(buffer, 4, length);
    EXPECT_EQ(length, 0);
}

TEST_F(SupportFilesTest, MacroPathsStayBelowTheLimit) {
    const std::string programFolder = mGetProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    // The longest name that fits, and one more character.
    const std::size_t room = programFolder.size() < 62 ? 61 - programFolder.size() : 0;
    if (room > 0) {
        char buffer[260];
        const std::string name(room, 'm');
        std::memcpy(buffer, name.data(), name.size());
        INT4 length = static_cast<INT4>(name.size());
        mGetMacroPath(buffer, 260, length);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), programFolder + "MACROS/" + name);
    }
    char buffer[260];
    const std::string name(room + 1, 'm');
    std::memcpy(buffer, name.data(), name.size());
    INT4 length = static_cast<INT4>(name.size());
    mGetMacroPath(buffer, 260, length);
    EXPECT_EQ(length, 0);
}

TEST_F(SupportFilesTest, EngineNamesAndPaths) {
    char buffer[16];
    INT4 length = 0;
    mGetFFCatalogueName(buffer, 16, length);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "KSX13FF.DES");
    mGetPBCatalogueName(buffer, 16, length);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "KSX13PB.DES");
    for (const auto& [name, reserved] : {std::pair<std::string, INT4>{"prn", 1}, {"LPT1", 1}, {"print", 0}}) {
        const std::string text = engine(name, 20);
        EXPECT_EQ(mIsReservedDeviceNameText(text.data(), 20), reserved) << name;
    }
    std::string path = "/a/b/KSX13.HLP";
    mMakeSupportFilePath(path);
    EXPECT_EQ(path, mGetProgramFolder() + "KSX13.HLP");
}

TEST_F(SupportFilesTest, FileNotFoundBoxesNameTheFile) {
    ksxtest::BoxRecorder boxes;
    mReportFileNotFound("gone.mac", false);
    mReportFileNotFound("gone.mac", true);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "File not found");
    EXPECT_EQ(boxes.boxes[1].text,
              "File not found in current directory, PATH, or directory from which KESTRIX was started");
    EXPECT_EQ(boxes.boxes[1].caption, "gone.mac");
}

} // namespace
