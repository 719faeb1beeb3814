// A save never puts a file where a device, a pipe or a folder stands: neither under the name nor
// where a symbolic link of that name leads (a link to /dev/null, run as root, would otherwise
// replace the device with a file). A pipe in a scratch folder stands in for the device.
#include "host/sys/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SavedFilePlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-safe-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
        fs::create_directory(dir + "/folder");
        fs::create_symlink(dir + "/pipe", dir + "/to_pipe");
    }
    void TearDown() override { fs::remove_all(dir); }
    // A finished new file beside the target, as a save writes it.
    std::string written() {
        const std::string path = dir + "/new.tmp";
        std::ofstream(path) << "saved";
        return path;
    }
    static bool isPipe(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    std::string dir;
};

TEST_F(SavedFilePlaceTest, ADevicePipeOrFolderIsNeverReplaced) {
    for (const char* name : {"pipe", "to_pipe", "folder"}) {
        const std::string target = dir + "/" + name;
        EXPECT_NE(host::putSavedFileInPlace(written(), target), 0) << name;
        EXPECT_NE(host::replaceFile(target, "saved"), 0) << name;
    }
    EXPECT_TRUE(isPipe(dir + "/pipe"));
    EXPECT_TRUE(fs::is_symlink(dir + "/to_pipe"));
    EXPECT_TRUE(fs::is_directory(dir + "/folder"));
    // an ordinary file is replaced
    EXPECT_EQ(host::putSavedFileInPlace(written(), dir + "/plain.KSW"), 0);
    EXPECT_TRUE(fs::is_regular_file(dir + "/plain.KSW"));
}

} // namespace
