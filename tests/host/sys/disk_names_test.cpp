// File names between the program's Windows-1252 text and the system's UTF-8 names: the names on
// disk of the program's paths (and of files named before the conversion), the program's text of
// the system's names, names outside Windows-1252 kept with their bytes, and names in other cases.
#include "host/sys/disk_names.h"
#include "host/sys/file_access.h"
#include "host/sys/safe_file.h"
#include "host/sys/user_text.h"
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

// A typed line as the session takes it: decoded into the program's text, its names remembered.
std::string typedLineText(const std::string& utf8Line) {
    host::UserTextDecoder decoder(true);
    std::string line = decoder.decodeLine(utf8Line);
    host::takeReplacedCharacters();
    return line;
}

// The program's text of a name of a typed line, as the command's reader hands it on.
std::string typedNameText(const std::string& utf8Name) {
    const std::string line = typedLineText("WOPEN \"" + utf8Name + "\"");
    return line.substr(7, line.size() - 8);
}

TEST_F(DiskNamesTest, ANameTypedReachesExactlyTheFileTypedNeverOneOfTheSameQuestionMarks) {
    host::forgetOriginalNames();
    make("日本.csv");
    make("Łódź.csv");
    fs::create_directory(dir + "/数据");
    // Only 日本.csv is there: 中国.csv is not found by its "??" form, and a save makes 中国.csv.
    const std::string china = dir + "/" + typedNameText("中国.csv");
    EXPECT_EQ(china, dir + "/??.csv");
    EXPECT_EQ(host::diskPath(china), dir + "/中国.csv");
    EXPECT_FALSE(host::fileExists(china));
    ASSERT_EQ(host::replaceFile(china, "china"), 0);
    std::string bytes;
    ASSERT_EQ(host::readWholeFile(dir + "/" + typedNameText("日本.csv"), bytes), 0);
    EXPECT_EQ(bytes, "日本.csv");
    // Names of other scripts, with spaces and Western European letters beside them, in folders
    // typed with them; the program adds a folder before a name and an extension after it.
    struct Case {
        const char* typedText; // as typed (UTF-8)
        const char* prefix;    // what the program puts before it
        const char* suffix;    // and after it
        const char* onDisk;    // the name handed to the system
    };
    const Case cases[] = {
        {"naïve 東京.csv", "/", "", "/naïve 東京.csv"},
        {"Ελλάδα", "/", ".KSW", "/Ελλάδα.KSW"},
        {"Москва/данные", "/", ".KPJ", "/Москва/данные.KPJ"},
        {"资料/out.csv", "/", "", "/资料/out.csv"},
        {"数据/z", "/", ".KSW", "/数据/z.KSW"},
        {"Łódź.csv", "/", "", "/Łódź.csv"},
        {"中国.ksx", "/", ".ksxnew-a1b2c3", "/中国.ksx.ksxnew-a1b2c3"},
    };
    for (const Case& c : cases) {
        const std::string program = dir + c.prefix + typedNameText(c.typedText) + c.suffix;
        EXPECT_EQ(host::diskPath(program), dir + c.onDisk) << c.typedText;
    }
    // Two names of one '?' form in one line keep their own bytes.
    const std::string line = typedLineText("COPY '東京.csv' '大阪.csv.bak'");
    EXPECT_EQ(host::diskPath(dir + "/??.csv"), dir + "/東京.csv");
    EXPECT_EQ(host::diskPath(dir + "/??.csv.bak"), dir + "/大阪.csv.bak");
    EXPECT_EQ(line, "COPY '??.csv' '??.csv.bak'");
}

TEST_F(DiskNamesTest, AQuestionMarkTypedIsAQuestionMarkAndNothingIsFoundByIt) {
    host::forgetOriginalNames();
    make("Łódź.csv");
    make("?\xC3\xB3"
         "d?.csv");
    // A '?' of a name that nothing typed stands for names nothing else: no file is matched by it.
    EXPECT_EQ(host::diskPath(dir + "/Ab?.txt"), dir + "/Ab?.txt");
    make("Ab\xC5\x81.txt");
    EXPECT_EQ(host::diskPath(dir + "/Ab?.txt"), dir + "/Ab?.txt");
    EXPECT_FALSE(host::fileExists(dir + "/Ab?.txt"));
    // Typed after the name of the same form, the name with the '?' itself is the one meant.
    EXPECT_EQ(host::diskPath(dir + "/" + typedNameText("Łódź.csv")), dir + "/Łódź.csv");
    EXPECT_EQ(host::diskPath(dir + "/" + typedNameText("?ód?.csv")), dir + "/?ód?.csv");
    // Text converted without being typed as a command (a cell, a label, a data or settings
    // file's line) remembers nothing.
    host::forgetOriginalNames();
    make("Dvořák.csv");
    const std::string converted = host::utf8ToCp1252(dir + "/Dvořák.csv").value();
    host::UserTextDecoder dataLines;
    EXPECT_EQ(dataLines.decodeLine(dir + "/Dvořák.csv"), converted);
    EXPECT_EQ(host::decodeUserText(dir + "/Dvořák.csv"), converted);
    host::takeReplacedCharacters();
    EXPECT_FALSE(host::fileExists(converted));
    // Whether a name holds a character a file name may not: only what the user gave counts.
    struct Check {
        const char* typedText;
        bool refused;
    };
    const Check checks[] = {
        {"数据/z", false}, {"a?b", true}, {"Ελ*", true}, {"Москва?", true}, {"Łódź", false}};
    for (const Check& c : checks)
        EXPECT_EQ(host::diskPathHasAnyOf(dir + "/" + typedNameText(c.typedText), "?*"), c.refused)
            << c.typedText;
}

TEST_F(DiskNamesTest, TheSystemsNamesOfFoldersAndFilesComeBackWithTheirBytes) {
    host::forgetOriginalNames();
    // A folder the system names (the current, home, settings or temporary folder, a file
    // dialog's answer, the command line) holds files the program names inside it.
    for (const char* folder : {"/Москва", "/家/設定", "/Ελλάδα/проект", "/Łódź"}) {
        fs::create_directories(dir + folder);
        const std::string program = host::programPath(dir + folder);
        EXPECT_NE(program.find('?'), std::string::npos) << folder;
        EXPECT_EQ(host::diskPath(program + "/kestrix-0/KSX13.INI"), dir + folder + "/kestrix-0/KSX13.INI");
        EXPECT_EQ(host::diskPath(program), dir + folder);
    }
    // A "?" folder beside the temporary folder is not the one meant.
    fs::create_directory(dir + "/??????");
    const std::string temporary = host::programPath(dir + "/Москва");
    EXPECT_EQ(host::diskPath(temporary), dir + "/Москва");
    // A file dialog's answer with folder and name.
    const std::string chosen = host::programPath(dir + "/家/設定/中国.KPJ");
    EXPECT_EQ(host::diskPath(chosen), dir + "/家/設定/中国.KPJ");
    EXPECT_EQ(host::diskPath(chosen.substr(0, chosen.rfind('/')) + "/??.KPJ"), dir + "/家/設定/中国.KPJ");
    // A listing's names are shown; they do not choose among the names of their '?' form.
    make("日本.csv");
    EXPECT_EQ(host::listedName("日本.csv"), "??.csv");
    EXPECT_EQ(host::diskPath(dir + "/??.csv"), dir + "/??.csv");
}

TEST_F(DiskNamesTest, TheNameMostLatelyGivenForAQuestionMarkIsTheOneTaken) {
    host::forgetOriginalNames();
    // The current folder before a change of folder is an old name: the folder typed since is
    // the one meant, also inside a path that begins with the old folder's text.
    host::programPath("/x/数据");
    typedNameText("东西");
    EXPECT_EQ(host::diskPath("/x/??"), "/x/东西");
    EXPECT_EQ(host::diskPath("/x/?\?/y.KSW"), "/x/东西/y.KSW");
    // A path typed under the current folder agrees with it where they meet.
    host::forgetOriginalNames();
    typedNameText("/home/用户/数据/x.csv");
    host::programPath("/home/用户");
    EXPECT_EQ(host::diskPath("/home/?\?/?\?/x.csv"), "/home/用户/数据/x.csv");
    // A file chosen in a folder before the current folder changed to another of its '?' form.
    host::forgetOriginalNames();
    host::programPath("/d/数据/a.csv");
    host::programPath("/d/东西");
    EXPECT_EQ(host::diskPath("/d/?\?/a.csv"), "/d/东西/a.csv");
    // Each '?' of a path is given by the name that holds it.
    host::forgetOriginalNames();
    typedNameText("東京");
    host::programPath("/p/Ελλάδα");
    EXPECT_EQ(host::diskPath("/p/?????\?/??.csv"), "/p/Ελλάδα/東京.csv");
}

TEST_F(DiskNamesTest, ANameTypedAKeyAtATimeIntoAWindowKeepsTheCharactersTyped) {
    host::forgetOriginalNames();
    // The keys of WOPEN "東京.csv", one at a time, then the line taken with its '?'.
    const auto typeKeys = [](const std::string& utf8Line) {
        std::string program;
        for (std::size_t at = 0; at < utf8Line.size();) {
            std::size_t next = at + 1;
            while (next < utf8Line.size() && (static_cast<unsigned char>(utf8Line[next]) & 0xC0) == 0x80)
                ++next;
            const std::string key = utf8Line.substr(at, next - at);
            const std::string typedKey = host::utf8ToCp1252(key).value();
            host::noteTypedQuestionMarks(key, typedKey);
            program += typedKey;
            at = next;
        }
        host::takeReplacedCharacters();
        return program;
    };
    host::rememberTypedLine(typeKeys("WOPEN \"東京.csv\" # a?"));
    EXPECT_EQ(host::diskPath(dir + "/??.csv"), dir + "/東京.csv");
    // A line whose '?' are not the ones typed (one deleted, or pasted in) remembers nothing.
    host::forgetOriginalNames();
    typeKeys("WSAVE \"大阪.csv\"");
    host::rememberTypedLine("WSAVE \"?.csv\"");
    EXPECT_EQ(host::diskPath(dir + "/?.csv"), dir + "/?.csv");
    // The notes start again with each line taken.
    host::rememberTypedLine(typeKeys("WSAVE \"Ελλάδα.csv\""));
    EXPECT_EQ(host::diskPath(dir + "/??????.csv"), dir + "/Ελλάδα.csv");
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
    // A name of another script is not found as one of the same '?' form.
    host::forgetOriginalNames();
    make("日本.CSV");
    EXPECT_EQ(host::existingInOtherCase(dir + "/" + typedNameText("中国.csv")), "");
    EXPECT_EQ(host::existingInOtherCase(dir + "/" + typedNameText("日本.csv")), dir + "/??.CSV");
    EXPECT_EQ(host::diskPath(host::existingInOtherCase(dir + "/" + typedNameText("日本.csv"))),
              dir + "/日本.CSV");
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
