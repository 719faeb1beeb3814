// Programs started from an argument vector (a file name with blanks, quotes or ";" reaches the
// program as one argument and runs nothing else), the file types written for the desktop and the
// descriptions the desktop gives file types.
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

// Descriptions from the shared MIME database: the first folder that names the extension wins,
// patterns match without regard to case unless marked "cs", the comment without a language is
// taken with its entities read, and an extension no type names has none.
TEST_F(FileTypesTest, DescriptionsComeFromTheFirstFolderThatNamesTheExtension) {
    const std::string user = dir + "/user", system = dir + "/system";
    for (const std::string& f :
         {user + "/mime/application", system + "/mime/application", system + "/mime/text"})
        std::filesystem::create_directories(f);
    ASSERT_EQ(host::replaceFile(user + "/mime/globs2", "# a comment\n50:application/x-kestrix-ksw:*.ksw\n"),
              0);
    ASSERT_EQ(host::replaceFile(system + "/mime/globs2", "80:text/html:*.htm\n"
                                                         "50:application/x-sheet:*.XLS\n"
                                                         "50:application/x-sheet:*.xlw\n"
                                                         "50:text/x-c:*.C:cs\n"
                                                         "50:application/x-old-ksw:*.ksw\n"),
              0);
    const auto type = [](const std::string& comment) {
        return "<?xml version=\"1.0\"?>\n<mime-type xmlns=\"x\" type=\"t\">\n"
               "  <comment xml:lang=\"de\">Anders</comment>\n  <comment>" +
               comment + "</comment>\n</mime-type>\n";
    };
    ASSERT_EQ(host::replaceFile(user + "/mime/application/x-kestrix-ksw.xml", type("Kestrix Worksheet")), 0);
    ASSERT_EQ(host::replaceFile(system + "/mime/application/x-sheet.xml", type("Sheet &amp; book")), 0);
    ASSERT_EQ(host::replaceFile(system + "/mime/text/html.xml", type("Web page")), 0);
    ASSERT_EQ(host::replaceFile(system + "/mime/text/x-c.xml", type("C source")), 0);
    EXPECT_EQ(
        host::fileTypeDescriptions({".xls", ".xlw", ".htm", ".ksw", ".c", ".bat"}, {user, system}),
        (std::vector<std::string>{"Sheet & book", "Sheet & book", "Web page", "Kestrix Worksheet", "", ""}));
    EXPECT_EQ(host::fileTypeDescriptions({".xls"}, {dir + "/none"}), (std::vector<std::string>{""}));
}

} // namespace
