// Claimed files and the removal of leftovers of interrupted saves: a file some process holds a
// lock on is never removed, an unlocked one of the save's naming is, and files of other names
// are never touched.
#include "host/sys/file_claims.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kExtensions = {"KSW", "KPJ", "KSP"};

class FileClaimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-claims-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name, const char* text = "x") const {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }
    std::string dir;
};

TEST_F(FileClaimsTest, TheNamesOfASavesTemporaryFiles) {
    for (const char* name :
         {"TMP0.KSW", "TMP17.KPJ", "TMP3.ksp", "TMP0.KSW.ksxnew-aB3xY9", "TMP2.Kpj.ksxnew-000000"})
        EXPECT_TRUE(host::isSaveTemporaryName(name, kExtensions)) << name;
    for (const char* name :
         {"TMP.KSW", "TMPA.KSW", "tmp0.KSW", "TMP0.txt", "TMP0.KSWX", "TMP0.KSW.abc12", "TMP0.KSW.abc1234",
          "TMP0.KSW.ab-123", "xTMP0.KSW", "data.KSW", "data.KSW.ksxnew-aB3xY9", "TMP0KSW", "TMP0."})
        EXPECT_FALSE(host::isSaveTemporaryName(name, kExtensions)) << name;
    EXPECT_TRUE(host::isReplaceFileName("data.KSW.ksxnew-aB3xY9", "data.KSW"));
    EXPECT_FALSE(host::isReplaceFileName("data.KSW.aB3xY", "data.KSW"));
    EXPECT_FALSE(host::isReplaceFileName("data.KSW.backup1", "data.KSW"));
    // A user's file with a six-letter extension of its own is not a leftover.
    EXPECT_FALSE(host::isReplaceFileName("data.KSW.backup", "data.KSW"));
    EXPECT_FALSE(host::isSaveTemporaryName("TMP0.KSW.backup", kExtensions));
    EXPECT_FALSE(host::isReplaceFileName("other.KSW.ksxnew-aB3xY9", "data.KSW"));
    EXPECT_FALSE(host::isReplaceFileName("data.KSWaaB3xY9", "data.KSW"));
    EXPECT_FALSE(host::isReplaceFileName(".ksxnew-aB3xY9", ""));
}

TEST_F(FileClaimsTest, AStaleFileIsRemovedAndALockedOneIsNot) {
    const std::string stale = file("TMP0.KSW");
    EXPECT_TRUE(host::removeUnlockedFile(stale));
    EXPECT_FALSE(fs::exists(stale));

    const std::string held = file("TMP1.KSW");
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(host::tryLockFile(fd), 0);
    EXPECT_FALSE(host::removeUnlockedFile(held));
    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions), 0);
    EXPECT_TRUE(fs::exists(held));
    ::close(fd);
    // Unlocked now, but a file the program never claimed: the user's own, which stays.
    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions), 0);
    EXPECT_TRUE(fs::exists(held));
}

TEST_F(FileClaimsTest, ALockHeldByAnotherProcessKeepsTheFileAndEndsWithIt) {
    const std::string held = dir + "/TMP0.KPJ";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool claimed = host::claimNewFile(held) == 0;
        const char c = claimed ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1 || !claimed)
            ::_exit(2);
        ::pause(); // killed by the test
        ::_exit(3);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions), 0);
    EXPECT_TRUE(fs::exists(held));
    // The name is taken: no second claim on it.
    EXPECT_EQ(host::claimNewFile(held), EEXIST);

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions), 1);
    EXPECT_FALSE(fs::exists(held));
}

// The copies a session keeps in the program's temporary folder (a project's copy during a
// retrieve) are held while it runs; those of a killed session go at the next clean-up.
TEST_F(FileClaimsTest, TemporaryCopiesOfAKilledSessionAreRemovedAndHeldOnesKept) {
    const std::string prefix = "ksxclaimtest";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string path = host::createTemporaryFile(prefix);
        const char c = path.empty() ? 'n' : 'y';
        if (::write(ready[1], &c, 1) != 1)
            ::_exit(2);
        ::pause(); // killed by the test
        ::_exit(3);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y');
    const std::string mine = host::createTemporaryFile(prefix);
    ASSERT_FALSE(mine.empty());
    const std::string other = host::temporaryFolder() + "/" + prefix + "-not-a-copy";
    std::ofstream(other) << "x";
    // The child runs: nothing to remove.
    EXPECT_EQ(host::removeTemporaryLeftovers({prefix}), 0);

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(host::removeTemporaryLeftovers({prefix}), 1);
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(other));
    host::removeTemporaryFile(mine);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(host::isClaimed(mine));
    fs::remove(other);
}

TEST_F(FileClaimsTest, TheUsersFilesOfOtherNamesAreNeverTouched) {
    const std::set<std::string> users = {"data.KSW",         "TMP.KSW",        "TMPA.KSW",
                                         "TMP0.txt",         "TMP0.KSW.bak",   "notes.KSW.ksxnew-aB3xY9",
                                         "data.KSW.backup1", "TMP0.KSWx",      "tmp0.ksw",
                                         "data.KSW.backup",  "TMP0.KSW.backup"};
    for (const std::string& name : users)
        file(name);
    fs::create_directory(dir + "/TMP5.KSW");           // a folder of the naming
    fs::create_symlink("data.KSW", dir + "/TMP6.KSW"); // a link of the naming
    file("TMP0.KSW");                                  // of the naming, but never claimed: the user's own
    file("TMP9.KPJ.ksxnew-Zz9Yy8");
    file("data.KSW.ksxnew-Qw12Er");

    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions, {"data.KSW"}), 2);
    std::set<std::string> expected = users;
    expected.insert({"TMP5.KSW", "TMP6.KSW", "TMP0.KSW"});
    EXPECT_EQ(names(), expected);
    // The target of a save is never one of its leftovers, whatever its name.
    file("TMP0.KSW");
    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions, {"TMP0.KSW"}), 0);
    EXPECT_TRUE(fs::exists(dir + "/TMP0.KSW"));
}

// The mark of a killed save's claim names the file it made: a file the user put under that name
// afterwards is not taken for the leftover, and the leftover of a killed save after a replace is.
TEST_F(FileClaimsTest, OnlyTheFileAKilledClaimMadeIsRemoved) {
    auto killedClaim = [](const std::string& name, bool replaced) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (host::claimNewFile(name) != 0 || (replaced && host::replaceFile(name, "partial") != 0))
                ::_exit(2);
            ::kill(::getpid(), SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
    };
    killedClaim(dir + "/TMP0.KSW", false);
    fs::remove(dir + "/TMP0.KSW");
    file("TMP0.KSW", "the user's");
    killedClaim(dir + "/TMP1.KPJ", true);
    killedClaim(dir + "/TMP2.KSP", false);
    EXPECT_EQ(host::removeSaveLeftovers(dir, kExtensions), 2);
    EXPECT_EQ(names(), (std::set<std::string>{"TMP0.KSW"}));
}

TEST_F(FileClaimsTest, AClaimFollowsItsNameThroughAReplaceAndEndsWithTheRelease) {
    const std::string name = dir + "/TMP0.KSW";
    ASSERT_EQ(host::claimNewFile(name), 0);
    EXPECT_TRUE(host::isClaimed(name));
    EXPECT_EQ(host::claimNewFile(name), EEXIST);
    EXPECT_FALSE(host::removeUnlockedFile(name));
    // The replace puts a new file under the name; the claim now holds that one.
    ASSERT_EQ(host::replaceFile(name, "new contents"), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"TMP0.KSW"}));
    EXPECT_FALSE(host::removeUnlockedFile(name));
    host::releaseClaim(name);
    EXPECT_FALSE(host::isClaimed(name));
    EXPECT_TRUE(host::removeUnlockedFile(name));
}

// Settings and printer defaults are replaced the same way as a save: a writer killed part-way
// leaves its new file behind, and the next replace of that file removes it (unless some process
// is still writing it).
TEST_F(FileClaimsTest, AReplaceRemovesTheLeftoversOfEarlierReplacesOfItsFile) {
    const std::string target = file("KSX13.INI", "old");
    file("KSX13.INI.ksxnew-a1B2c3", "killed");
    file("KSX13.INI.ksxnew-toolong", "not of the naming");
    file("OTHER.INI.ksxnew-d4E5f6", "another file's");
    const std::string held = file("KSX13.INI.ksxnew-g7H8i9", "being written");
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(host::tryLockFile(fd), 0);
    ASSERT_EQ(host::replaceFile(target, "new", false), 0);
    ::close(fd);
    EXPECT_EQ(names(), (std::set<std::string>{"KSX13.INI", "KSX13.INI.ksxnew-toolong",
                                              "OTHER.INI.ksxnew-d4E5f6", "KSX13.INI.ksxnew-g7H8i9"}));
}

TEST_F(FileClaimsTest, AReleaseWithRemovalRemovesOnlyTheClaimedFile) {
    const std::string name = dir + "/TMP0.KSW";
    ASSERT_EQ(host::claimNewFile(name), 0);
    host::releaseClaim(name, true);
    EXPECT_FALSE(fs::exists(name));
    // A file now under the name that is not the claimed one stays.
    ASSERT_EQ(host::claimNewFile(name), 0);
    const std::string other = file("other.KSW", "theirs");
    fs::rename(other, name);
    host::releaseClaim(name, true);
    EXPECT_TRUE(fs::exists(name));
}

} // namespace
