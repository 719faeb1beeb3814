// The small system services of host/sys: the current folder, file access, exclusive creation of
// a new file, the terminal test of standard input, shared libraries and the system's release.
#include "host/sys/file_access.h"
#include "host/sys/paths.h"
#include "host/sys/process.h"
#include "host/sys/shared_library.h"
#include "host/sys/system_version.h"
#include "host/sys/temp_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-host-sys-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        saved = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(saved);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string file(const std::string& name, const char* text = "x") const {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string dir;
    fs::path saved;
};

TEST_F(HostFolderTest, CurrentFolderFollowsTheProcessEvenPastAnyFixedBuffer) {
    EXPECT_EQ(host::currentFolder(), fs::current_path().string());
    // A folder whose path is longer than the first buffer the query tries.
    fs::path deep = dir;
    for (int level = 0; level < 8; ++level)
        deep /= std::string(100, static_cast<char>('a' + level));
    fs::create_directories(deep);
    fs::current_path(deep);
    EXPECT_EQ(host::currentFolder(), deep.string());
    EXPECT_GT(host::currentFolder().size(), 800u);
}

TEST_F(HostFolderTest, ExistenceAndWriteAccessOfFilesAndFolders) {
    const std::string writable = file("writable.txt");
    const std::string readOnly = file("read_only.txt");
    fs::permissions(readOnly, fs::perms::owner_read, fs::perm_options::replace);
    const bool privileged = ::geteuid() == 0; // permission bits do not bind the superuser
    // A link to the read-only file is read-only too; a folder without write bits is no file.
    const std::string link = dir + "/link_to_read_only.txt";
    fs::create_symlink(readOnly, link);
    const std::string closedFolder = dir + "/closed";
    fs::create_directory(closedFolder);
    fs::permissions(closedFolder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    struct Case {
        std::string path;
        bool exists;
        int writeError;
        bool readOnlyFile; // by its permission bits, for the superuser as well
    };
    const Case cases[] = {
        {writable, true, 0, false},
        {dir, true, 0, false},
        {readOnly, true, privileged ? 0 : EACCES, true},
        {link, true, privileged ? 0 : EACCES, true},
        {closedFolder, true, privileged ? 0 : EACCES, false},
        {dir + "/missing.txt", false, ENOENT, false},
        {dir + "/no_folder/missing.txt", false, ENOENT, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::fileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(host::writeAccessError(c.path), c.writeError) << c.path;
        EXPECT_EQ(host::isReadOnlyFile(c.path), c.readOnlyFile) << c.path;
    }
    fs::permissions(closedFolder, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(HostFolderTest, NewFileIsCreatedOnlyWhenTheNameIsFree) {
    const std::string path = dir + "/TM000001.TMP";
    ASSERT_EQ(host::createNewFile(path), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The name is taken now; an existing file keeps its contents.
    std::ofstream(path) << "kept";
    EXPECT_EQ(host::createNewFile(path), EEXIST);
    EXPECT_EQ(fs::file_size(path), 4u);
    EXPECT_EQ(host::createNewFile(dir + "/no_folder/TM000002.TMP"), ENOENT);
}

TEST(HostPaths, AFinalPeriodAsksForTheNameWithoutExtension) {
    const struct {
        const char* name;
        bool marked;
        const char* opened;
    } cases[] = {
        {"data.", true, "data"},
        {"data..", true, "data"},
        {"a.b.", true, "a.b"},
        {"dir.x/data.", true, "dir.x/data"},
        {"dir\\data.", true, "dir\\data"},
        {"data", false, "data"},
        {"data.KSW", false, "data.KSW"},
        {"dir./data", false, "dir./data"},
        {".", false, "."},
        {"dir/..", false, "dir/.."},
        {"", false, ""},
        {"dir/", false, "dir/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::hasNoExtensionMark(c.name), c.marked);
        EXPECT_EQ(host::withoutExtensionMark(c.name), c.opened);
    }
}

TEST(HostProcess, StandardInputFromAPipeIsNoTerminal) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(pipeEnds[0], STDIN_FILENO), STDIN_FILENO);
    const bool terminal = host::standardInputIsTerminal();
    ::dup2(savedInput, STDIN_FILENO);
    for (int fd : {savedInput, pipeEnds[0], pipeEnds[1]})
        ::close(fd);
    EXPECT_FALSE(terminal);
}

TEST_F(HostFolderTest, SharedLibrariesLoadOrSayWhyNot) {
    struct Case {
        std::string name;
        bool loads;
        host::LibraryFailure failure;
    };
    const Case cases[] = {
        {"libm.so.6", true, host::LibraryFailure::none},
        {dir + "/libnothing.so", false, host::LibraryFailure::notFound},
        {file("libtext.so", "not a library"), false, host::LibraryFailure::other},
    };
    for (const Case& c : cases) {
        host::LibraryFailure failure = host::LibraryFailure::none;
        void* module = host::openSharedLibrary(c.name.c_str(), failure);
        EXPECT_EQ(module != nullptr, c.loads) << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_EQ(host::closeSharedLibrary(module), c.loads) << c.name;
    }
}

TEST(HostSystem, ReleaseStartsWithMajorAndMinorNumbers) {
    unsigned major = 0, minor = 0;
    EXPECT_EQ(std::sscanf(host::systemRelease().c_str(), "%u.%u", &major, &minor), 2)
        << host::systemRelease();
}

} // namespace
