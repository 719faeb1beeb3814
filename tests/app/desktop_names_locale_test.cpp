// The program as a Linux desktop has it, run as a user runs it: files named in UTF-8 by other
// programs open and the program's own files get UTF-8 names (the worksheet, the text export, the
// graph picture, the script named on the command line), text outside the Western European
// characters is announced when it is replaced, the decimal point stays "." under a decimal-comma
// locale, and other separators come only from the program's own setting, with its warning.
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DesktopProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-desktop-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "config/kestrix");
        fs::create_directories(folder / "tmp");
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs `ksx13 --console ARGS` in the folder with `lines` as its input and the environment
    // `environment` ("NAME=value ..."); its output (both streams) is in out.txt.
    std::string run(const std::string& lines, const std::string& environment = "LC_ALL=C",
                    const std::string& args = "") const {
        write("in.txt", lines);
        const std::string command =
            "cd '" + folder.string() + "' && env -u KSX13_RESOURCES -u PAPERSIZE XDG_CONFIG_HOME='" +
            (folder / "config").string() + "' TMPDIR='" + (folder / "tmp").string() + "' " + environment +
            " '" + ksxtest::programPath() + "' --console " + args + " < in.txt > out.txt 2>&1";
        static_cast<void>(std::system(command.c_str()));
        return read("out.txt");
    }
    fs::path folder;
};

TEST_F(DesktopProgramRun, FilesNamedInUtf8RoundTripWithOtherPrograms) {
    // Files as R writes them: write.csv(data.frame(x = c(1.5, 2.5)), "café.csv", row.names = FALSE)
    write("café.csv", "\"x\"\n1.5\n2.5\n");
    write("Łódź.csv", "\"y\"\n3\n4\n");
    write("skript_ä.ksx", "NOTE the script named on the command line ran\n");
    const std::string out = run("WOPEN 'café.csv'\nPRINT C1\nWOPEN 'Łódź.csv'\nPRINT C1\n"
                                "SET C2\n1 2\nEND\nSAVE 'Größe'\nWSAVE 'naïve.csv'\n"
                                "PLOT C1*C2;\nGSAVE 'Größe_plot';\nPNGC.\n",
                                "LC_ALL=C", "skript_ä.ksx");
    EXPECT_NE(out.find("the script named on the command line ran"), std::string::npos) << out;
    EXPECT_NE(out.find("Retrieving worksheet from file: café.csv"), std::string::npos) << out;
    EXPECT_NE(out.find("   1.5   2.5"), std::string::npos) << out;
    EXPECT_NE(out.find("   3   4"), std::string::npos) << out; // Łódź.csv, typed with its own name
    EXPECT_NE(out.find("Saving file as: " + folder.string() + "/Größe.KSW"), std::string::npos) << out;
    EXPECT_EQ(out.find("Ã"), std::string::npos) << out; // no name made UTF-8 twice
    EXPECT_TRUE(fs::exists(folder / "Größe.KSW"));
    EXPECT_TRUE(fs::exists(folder / "naïve.csv"));
    EXPECT_TRUE(fs::exists(folder / "Größe_plot.PNG"));
    // The text export is a text file of this system: UTF-8, lines ended by a line feed.
    EXPECT_EQ(read("naïve.csv").find('\r'), std::string::npos);
    EXPECT_EQ(read("naïve.csv").substr(0, 4), "\"y\",");

    // The next session finds the worksheet by the same name, and by its other-case extension.
    fs::copy_file(folder / "Größe.KSW", folder / "klein.ksw");
    const std::string again = run("RETRIEVE 'Größe'\nPRINT C2\nRETRIEVE 'klein'\nPRINT C2\n");
    EXPECT_EQ(again.find("does not exist"), std::string::npos) << again;
    EXPECT_NE(again.find("Results for: Größe.KSW"), std::string::npos) << again;
    EXPECT_NE(again.find("Results for: klein.ksw"), std::string::npos) << again;
}

// Every name under the folder (files and folders, at any depth) that holds a '?'.
std::vector<std::string> namesWithQuestionMarks(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find('?') != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

TEST_F(DesktopProgramRun, ANameOfAnotherScriptReachesTheFileNamedNeverOneOfTheSameQuestionMarks) {
    write("日本.csv", "\"japan\"\n1\n2\n");
    write("日本.ksx", "NOTE the wrong script ran\n");
    fs::create_directory(folder / "数据");
    fs::create_directory(folder / "Ελλάδα");
    const std::string out = run("WOPEN '中国.csv'\nSET C1\n7 8 9\nEND\nWSAVE '中国.csv'\n"
                                "WSAVE 'naïve 東京.csv'\nWSAVE '资料/out.csv'\nWSAVE 'Ελλάδα/Москва.csv'\n"
                                "SAVE 'd/数据/z'\nSAVE '数据/z'\nSAVE '数据/项目';\nPROJECT.\n"
                                "SAVE 'Ελλάδα/проект';\nPORTABLE.\nPLOT C1*C1;\nGSAVE '中国.png'.\n"
                                "EXEC '中国.ksx'\n");
    // Only 日本.csv is there: 中国.csv does not exist, and is made as its own file.
    EXPECT_NE(out.find("* ERROR * Requested file or device does not exist."), std::string::npos) << out;
    EXPECT_EQ(out.find("japan"), std::string::npos) << out;
    EXPECT_EQ(read("日本.csv"), "\"japan\"\n1\n2\n");
    EXPECT_TRUE(fs::exists(folder / "中国.csv"));
    EXPECT_TRUE(fs::exists(folder / "naïve 東京.csv"));
    EXPECT_TRUE(fs::exists(folder / "中国.png"));
    EXPECT_FALSE(fs::exists(folder / "日本.png"));
    EXPECT_FALSE(fs::exists(folder / "数据/out.csv"));
    EXPECT_TRUE(fs::exists(folder / "Ελλάδα/Москва.csv"));
    // A folder of another script is not refused as a name typed with a '?'.
    EXPECT_EQ(out.find("not allowed to contain"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(folder / "数据/z.KSW"));
    EXPECT_TRUE(fs::exists(folder / "数据/项目.KPJ"));
    EXPECT_TRUE(fs::exists(folder / "Ελλάδα/проект.KSP"));
    EXPECT_EQ(out.find("the wrong script ran"), std::string::npos) << out;
    EXPECT_EQ(namesWithQuestionMarks(folder), std::vector<std::string>());

    // The next session retrieves them by the names typed.
    const std::string again = run("RETRIEVE '数据/项目';\nPROJECT.\nPRINT C1\nRETRIEVE 'Ελλάδα/проект';\n"
                                  "PORTABLE.\nPRINT C1\nWOPEN '数据/../中国.csv'\nPRINT C1\n");
    EXPECT_EQ(again.find("does not exist"), std::string::npos) << again;
    EXPECT_EQ(again.find("ERROR"), std::string::npos) << again;
    EXPECT_NE(again.find("Retrieving project from file: ?\?/??.KPJ"), std::string::npos) << again;
    EXPECT_NE(again.find("   7   8   9"), std::string::npos) << again;
    // A change of folder to another of the same '?' form saves there.
    fs::create_directory(folder / "东西");
    const std::string moved =
        run("CD \"数据\"\nSET C1\n1\nEND\nSAVE 'y'\nCD \"..\"\nCD \"东西\"\nSAVE 'y'\n");
    EXPECT_EQ(moved.find("Existing file replaced"), std::string::npos) << moved;
    EXPECT_TRUE(fs::exists(folder / "数据/y.KSW"));
    EXPECT_TRUE(fs::exists(folder / "东西/y.KSW"));
    // The script named on the command line is the one named, or none.
    const std::string none = run("", "LC_ALL=C", "中国.ksx");
    EXPECT_EQ(none.find("the wrong script ran"), std::string::npos) << none;
    EXPECT_NE(none.find("cannot open"), std::string::npos) << none;
    write("中国.ksx", "NOTE the script named ran\n");
    EXPECT_NE(run("", "LC_ALL=C", "中国.ksx").find("the script named ran"), std::string::npos);
    EXPECT_EQ(namesWithQuestionMarks(folder), std::vector<std::string>());
}

TEST_F(DesktopProgramRun, AHomeSettingsAndTemporaryFolderOfAnotherScriptAreUsedAsNamed) {
    fs::create_directories(folder / "家");
    fs::create_directories(folder / "設定");
    fs::create_directories(folder / "tmp/Москва");
    fs::create_directories(folder / "tmp/??????"); // of the same '?' form: not the one meant
    const std::string session = "SET C1\n1 2 3\nEND\nSAVE 'p';\nPROJECT.\nSAVE 'p';\nPROJECT;\nREPLACE.\n";
    const std::string tmp = "TMPDIR='" + (folder / "tmp/Москва").string() + "' LC_ALL=C";
    const std::string out = run(session, "XDG_CONFIG_HOME= HOME='" + (folder / "家").string() + "' " + tmp);
    EXPECT_EQ(out.find("Assertion"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(folder / "p.KPJ"));
    EXPECT_TRUE(fs::exists(folder / "家/.config/kestrix/KSX13.INI"));
    EXPECT_TRUE(fs::exists(folder / ("tmp/Москва/kestrix-" + std::to_string(::getuid()))));
    EXPECT_TRUE(fs::is_empty(folder / "tmp/??????"));
    const std::string named = run(session, "XDG_CONFIG_HOME='" + (folder / "設定").string() + "' " + tmp);
    EXPECT_EQ(named.find("ERROR"), std::string::npos) << named;
    EXPECT_TRUE(fs::exists(folder / "設定/kestrix/KSX13.INI"));
    fs::remove_all(folder / "tmp/??????");
    EXPECT_EQ(namesWithQuestionMarks(folder), std::vector<std::string>());
}

TEST_F(DesktopProgramRun, ReplacedCharactersAreAnnouncedOncePerCommand) {
    write("cities.csv", "\"city\"\n\"Łódź\"\n\"Kraków\"\n\"Gdańsk\"\n");
    const std::string out = run("TSET C1\n\"Łódź\" \"Dvořák\" \"Ελλάδα\"\nEND\nPRINT C1\n"
                                "WOPEN 'cities.csv'\nPRINT C1\nNOTE no loss here: café\n");
    EXPECT_NE(out.find("?ód?  Dvo?ák  ??????"), std::string::npos) << out;
    EXPECT_NE(out.find("* NOTE * 9 characters outside the Western European character set were"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("* NOTE * 3 characters outside the Western European character set were"),
              std::string::npos)
        << out;
    // Each is said once.
    EXPECT_EQ(out.find("* NOTE * 9 characters", out.find("* NOTE * 9 characters") + 1), std::string::npos);
    EXPECT_EQ(out.find("* NOTE * 1 characters"), std::string::npos) << out;
}

TEST_F(DesktopProgramRun, TheDecimalPointStaysUnderADecimalCommaLocale) {
    // Where the locale is not installed the run is the C locale's, which must give the same.
    for (const char* environment :
         {"LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8 LC_NUMERIC=de_DE.UTF-8"}) {
        const std::string out =
            run("SET C1\n1.5 2.5\nEND\nPRINT C1\nLET K1 = 1.5 + 1\nPRINT K1\nINVCDF 0.975\n", environment);
        EXPECT_NE(out.find("   1.5   2.5"), std::string::npos) << out;
        EXPECT_NE(out.find("K1    2.50000"), std::string::npos) << out;
        EXPECT_NE(out.find("0.9750        1.9600"), std::string::npos) << out;
        EXPECT_EQ(out.find("Text found in data line"), std::string::npos) << out;
        EXPECT_EQ(out.find("Warning:"), std::string::npos) << out;
    }
}

TEST_F(DesktopProgramRun, OtherSeparatorsComeFromTheProgramsSettingWithItsWarning) {
    write("config/kestrix/KSX13.INI", "[General]\nDecimal Separator=,\nList Separator=;\n");
    const std::string comma = run("SET C1\n1,5 2,5\nEND\nPRINT C1\n");
    EXPECT_NE(comma.find("   1,5   2,5"), std::string::npos) << comma;
    EXPECT_EQ(comma.find("Warning:"), std::string::npos) << comma; // a pair the engine can use
    write("config/kestrix/KSX13.INI", "[General]\nDecimal Separator=,\nList Separator=,\n");
    const std::string same = run("NOTE started\n");
    EXPECT_NE(same.find("Warning: the Windows Control Panel specifies that the Decimal"), std::string::npos)
        << same;
    EXPECT_NE(same.find("the comma ',' character"), std::string::npos) << same;
    EXPECT_LT(same.find("Warning:"), same.find("started"));
}

TEST_F(DesktopProgramRun, GprintSaysWhereThePrintedGraphWent) {
    const std::string out = run("SET C1\n1 2 3\nEND\nPLOT C1*C1\nGPRINT\n");
    EXPECT_NE(out.find("* NOTE * Graph printed to file: " + folder.string() + "/KESTRIX.pdf"),
              std::string::npos)
        << out;
    EXPECT_TRUE(fs::exists(folder / "KESTRIX.pdf"));
}

} // namespace
