// File names between the program's Windows-1252 text and the system's UTF-8 names: the names on
// disk of the program's paths (and of files named before the conversion), the program's text of
// the system's names, a name outside Windows-1252 found by its '?', and names in other cases.
#include "host/sys/disk_names.h"
#include "host/sys/file_access.h"
#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DiskNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-disk-names-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file made under its name on disk (bytes as given).
    void make(const std::string& diskName) const { std::ofstream(dir + "/" + diskName) << diskName; }
    std::string dir;
};

TEST_F(DiskNamesTest, ProgramTextAndDiskNamesConvertBothWays) {
    struct Case {
        const char* program; // Windows-1252
        const char* disk;    // UTF-8
    };
    const Case cases[] = {
        {"plain.KSW", "plain.KSW"},
        {"Gr\xF6\xDF"
         "e.KSW",
         "Größe.KSW"},
        {"caf\xE9.csv", "café.csv"},
        {"na\xEFve", "naïve"},
        {"\x80 and \x93quoted\x94", "€ and “quoted”"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::diskPath(dir + "/" + c.program), dir + "/" + c.disk) << c.disk;
        EXPECT_EQ(host::programPath(dir + "/" + c.disk), dir + "/" + c.program) << c.disk;
        EXPECT_TRUE(host::isProgramName(c.disk)) << c.disk;
    }
    // A name with characters outside Windows-1252 comes in with '?' in their places; they are
    // not counted as text lost (a name is found again by them).
    host::takeReplacedCharacters();
    int replaced = 0;
    EXPECT_EQ(host::programPath("Łódź.csv", &replaced), "?\xF3"
                                                        "d?.csv");
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(host::takeReplacedCharacters(), 0);
    EXPECT_FALSE(host::isProgramName("Łódź.csv"));
    // A name that is not UTF-8 (another program's Latin-1) keeps its bytes.
    EXPECT_EQ(host::programPath("Gr\xF6\xDF"
                                "e"),
              "Gr\xF6\xDF"
              "e");
}

TEST_F(DiskNamesTest, FilesAreWrittenAndFoundUnderTheirUtf8Names) {
    const std::string name = dir + "/Gr\xF6\xDF"
                                   "e.KSW";
    ASSERT_EQ(host::replaceFile(name, "data"), 0);
    EXPECT_TRUE(fs::exists(dir + "/Größe.KSW"));
    EXPECT_FALSE(fs::exists(dir + "/Gr\xF6\xDF"
                                  "e.KSW"));
    EXPECT_TRUE(host::fileExists(name));
    std::string bytes;
    EXPECT_EQ(host::readWholeFile(name, bytes), 0);
    EXPECT_EQ(bytes, "data");
}

TEST_F(DiskNamesTest, AFileNamedInItsOwnBytesIsStillFound) {
    make("old\xE9.KSW"); // written before names were converted
    EXPECT_EQ(host::diskPath(dir + "/old\xE9.KSW"), dir + "/old\xE9.KSW");
    // When both are there, the UTF-8 name is the one meant.
    make("old\xC3\xA9.KSW");
    EXPECT_EQ(host::diskPath(dir + "/old\xE9.KSW"), dir + "/oldé.KSW");
    // A new file in such a folder goes into it.
    fs::create_directory(dir + "/Gr\xF6\xDF"
                               "e");
    EXPECT_EQ(host::diskPath(dir + "/Gr\xF6\xDF"
                                   "e/n\xE9w.KSW"),
              dir + "/Gr\xF6\xDF"
                    "e/néw.KSW");
}

TEST_F(DiskNamesTest, AQuestionMarkStandsForOneCharacterOutsideWindows1252) {
    make("Łódź.csv");
    EXPECT_EQ(host::diskPath(dir + "/?\xF3"
                                   "d?.csv"),
              dir + "/Łódź.csv");
    // Typed as UTF-8 and taken into the program's text, the name finds the file.
    const std::string typed = host::utf8ToCp1252(dir + "/Łódź.csv").value();
    host::takeReplacedCharacters();
    EXPECT_TRUE(host::fileExists(typed));
    // A file named with the '?' itself is the one meant.
    make("?\xC3\xB3"
         "d?.csv");
    EXPECT_EQ(host::diskPath(dir + "/?\xF3"
                                   "d?.csv"),
              dir + "/?ód?.csv");
    // Several files matching: none is taken.
    make("Ab\xC5\x81.txt");
    make("Ab\xC5\x9A.txt");
    EXPECT_EQ(host::diskPath(dir + "/Ab?.txt"), dir + "/Ab?.txt");
    EXPECT_FALSE(host::fileExists(dir + "/Ab?.txt"));
    // A folder part is matched as well.
    fs::create_directory(dir + "/Kraków");
    std::ofstream(dir + "/Kraków/x.csv") << "1";
    EXPECT_EQ(host::diskPath(dir + "/Krak\xF3w/x.csv"), dir + "/Kraków/x.csv");
    fs::create_directory(dir + "/Dvořák");
    std::ofstream(dir + "/Dvořák/y.csv") << "1";
    EXPECT_EQ(host::diskPath(dir + "/Dvo?\xE1k/y.csv"), dir + "/Dvořák/y.csv");
}

TEST_F(DiskNamesTest, ANameMissingAsWrittenIsFoundInOtherCases) {
    make("x.ksw");
    make("SQ.mac");
    make("Data.CSV");
    make("data.csv");
    EXPECT_EQ(host::existingInOtherCase(dir + "/x.KSW"), dir + "/x.ksw");
    EXPECT_EQ(host::existingInOtherCase(dir + "/sq.MAC"), dir + "/SQ.mac");
    EXPECT_EQ(host::existingInOtherCase(dir + "/DATA.csv"), dir + "/Data.CSV"); // first in name order
    EXPECT_EQ(host::existingInOtherCase(dir + "/y.KSW"), "");
    make("Gr\xC3\xB6\xC3\x9F"
         "e.ksw");
    EXPECT_EQ(host::existingInOtherCase(dir + "/Gr\xF6\xDF"
                                              "e.KSW"),
              dir + "/Gr\xF6\xDF"
                    "e.ksw");
}

TEST_F(DiskNamesTest, RelativePathsAreMadeAbsoluteInTheProgramsText) {
    const fs::path saved = fs::current_path();
    fs::create_directory(dir + "/Größe");
    fs::current_path(dir + "/Größe");
    EXPECT_EQ(host::absolutePath("a.KSW"), dir + "/Gr\xF6\xDF"
                                                 "e/a.KSW");
    EXPECT_EQ(host::absolutePath("/b/c"), "/b/c");
    fs::current_path(saved);
}

} // namespace
