// Programs started from an argument vector (a file name with blanks, quotes or ";" reaches the
// program as one argument and runs nothing else), and the file types written for the desktop.
#include "host/sys/file_types.h"
#include "host/sys/safe_file.h"
#include "host/sys/spawn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-spawn-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string read(const std::string& path) const {
        std::string text;
        host::readWholeFile(path, text);
        return text;
    }
    std::string dir;
};

using SpawnTest = TempFolder;
using FileTypesTest = TempFolder;

TEST_F(SpawnTest, ArgumentsReachTheProgramAsGiven) {
    const std::string out = dir + "/out.txt";
    const std::string tricky = "a file; touch " + dir + "/pwned \"quoted\" $(id) 'x'";
    ASSERT_EQ(host::runProgramAndWait({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out}),
              0);
    EXPECT_EQ(read(out), tricky);
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    EXPECT_NE(host::runProgramAndWait({dir + "/no-such-program"}), 0);
    EXPECT_NE(host::runProgramAndWait({}), 0);
}

TEST_F(SpawnTest, ProgramsAreFoundOnThePath) {
    EXPECT_EQ(host::findProgramOnPath("sh").empty(), false);
    EXPECT_EQ(host::findProgramOnPath("no-such-program-here"), "");
    EXPECT_EQ(host::findProgramOnPath("/bin/sh"), "/bin/sh");
    EXPECT_EQ(host::findProgramOnPath(""), "");
    ASSERT_TRUE(host::startProgram({"/bin/true"}));
    host::reapStartedPrograms();
}

TEST_F(FileTypesTest, RegistrationIsIdempotentAndLeavesOtherReleasesAlone) {
    const std::vector<host::FileTypeEntry> types = {{"ksw", "Kestrix Worksheet", true},
                                                    {"kpj", "Kestrix Project", false}};
    const std::vector<std::string> ours = {"Release 11", "Release 12", "Release 13"};
    const std::string program = "/opt/my \"tools\"/ksx13";
    ASSERT_TRUE(host::registerFileTypes(dir, program, "Release 13.00", ours, types));
    const std::string entry = read(dir + "/applications/kestrix.desktop");
    const std::string package = read(dir + "/mime/packages/kestrix.xml");
    EXPECT_NE(entry.find("Exec=\"/opt/my \\\"tools\\\"/ksx13\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-kestrix-ksw;application/x-kestrix-kpj;\n"),
              std::string::npos);
    EXPECT_EQ(host::registeredFileTypeRelease(dir), "Release 13.00");
    EXPECT_NE(package.find("<glob pattern=\"*.kpj\""), std::string::npos);
    // The same release again writes the same files.
    ASSERT_TRUE(host::registerFileTypes(dir, program, "Release 13.00", ours, types));
    EXPECT_EQ(read(dir + "/applications/kestrix.desktop"), entry);

    ASSERT_EQ(host::replaceFile(dir + "/applications/kestrix.desktop",
                                "[Desktop Entry]\nX-Kestrix-Release=Release 10\n"),
              0);
    EXPECT_FALSE(host::registerFileTypes(dir, program, "Release 13.00", ours, types));
    EXPECT_EQ(host::registeredFileTypeRelease(dir), "Release 10");
}

} // namespace
