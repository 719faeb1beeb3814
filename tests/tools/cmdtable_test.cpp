// The command-table compiler: what it writes for a small table, and the tables it refuses (with
// the line and the reason), so that a wrong row stops the build instead of registering a command
// under another number.
#include "commands/command_table_sources.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CommandTableCompilerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& path : written)
            std::remove(path.c_str());
    }
    std::string file(const std::string& name) {
        // Tests run in parallel processes, also of other builds on the machine: each has files of
        // its own.
        const std::string path = ::testing::TempDir() + "/cmdtable_test_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
        std::remove(path.c_str());
        written.push_back(path);
        return path;
    }
    // Compiles `text`; the exit status, with what the compiler wrote to standard error in `errors`.
    // With `dictionary`, it also writes the dictionary's word tables (`sizes`, `words`).
    int compile(const std::string& text, bool dictionary = false) {
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
        return compileFile(table, dictionary);
    }
    int compileFile(const std::string& path, bool dictionary) {
        const std::string command =
            std::string("'") + ksx_build::kCommandTableCompiler + "' '" + path + "' --ids '" + ids +
            "' --header '" + header + "' --source '" + source + "'" +
            (dictionary ? " --dictionary-header '" + sizes + "' --dictionary '" + words + "' --help-keys '" +
                              keys + "' --help-index '" + index + "'"
                        : std::string()) +
            " 2> '" + errorFile + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        return status;
    }
    std::vector<std::string> written;
    std::string table = file("commands.table");
    std::string ids = file("command_ids.h");
    std::string header = file("command_registration.h");
    std::string source = file("command_registration.cpp");
    std::string sizes = file("command_dictionary_sizes.h");
    std::string words = file("command_dictionary_tables.cpp");
    std::string keys = file("command_help_keys.h");
    std::string index = file("KSX13HLP.IDX");
    std::string errorFile = file("errors.txt");
    std::string errors;
};

const char* const kGoodTable = R"(# a comment
section -
ECHO 2 34 CMD_ECHO dispatcher - ECHO - 4 0 0 -
section mRegisterSampleCommands
DESC 2 28 CMD_DESC mParseDescribe(g_CellStore) mExecDescribe(g_CellStore) DESC stats/basic/describe.h 4 0 0 -
READ 2 93 CMD_READ mReadData mExecData - data/entry/data_entry.h,data/entry/print.h 4 0 0 -
HARD 4 12 CMD_PRO_HARD mHardcopy() nothing - - 4 0 0 -
*    1 2  CMD_CLASS_COLUMN_STATISTIC mColumn(g_StatementState.iCommandSubcode,g_CellStore) - - - - - - -
CORR 7 0 CMD_SPC_CORR defined mExecCorrelation CORR stats/corr.h 4 0 0 S1
TINT 7 79 CMD_SPC_TINT defined mExecTZ=mExecShort - - 4 0 0 S1
ZINT 7 79 CMD_SPC_ZINT defined mExecTZ=mExecShort - - 4 0 0 S1
VORD 7 65 CMD_SPC_VORD defined mExecValueOrder=- - - 4 0 0 S1
call mRegisterSampleMacros() stats/macros.h
export mDrawGraphs mDrawSampleGraphs stats/graphs.h
)";

TEST_F(CommandTableCompilerTest, WritesTheIdsTheRegistrationAndTheRoutinesDeclarations) {
    ASSERT_EQ(compile(kGoodTable), 0) << errors;
    const std::string idText = readFile(ids);
    for (const char* expected :
         {"    CMD_ECHO = 34, // ECHO, group 2\n", "    CMD_SPC_TINT = 79, // TINT, group 7\n",
          "{\"CORR\", 7, 0, \"CMD_SPC_CORR\", RowKind::Defined, false, \"CORR\", "
          "\"mExecCorrelation\", true, \"mRegisterSampleCommands\"},",
          "\"mExecValueOrder\", false,",
          // the command-definition layer's lookup, sorted by key
          "kDefinedCommands[] = {\n    {\"CORR\", \"mExecCorrelation\"},\n"
          "    {\"TINT\", \"mExecTZ\"},\n    {\"VORD\", \"mExecValueOrder\"},\n"
          "    {\"ZINT\", \"mExecTZ\"},\n};"})
        EXPECT_NE(idText.find(expected), std::string::npos) << expected << "\n" << idText;
    const std::string code = readFile(source);
    for (const char* expected : {
             "#include \"data/entry/print.h\"\n",
             "mRegisterCommand(GROUP_SESSION, CMD_DESC, {[]([[maybe_unused]] INT4& result) { "
             "mParseDescribe(g_CellStore); }, []([[maybe_unused]] INT4& result) { "
             "mExecDescribe(g_CellStore); }});",
             "mRegisterCommand(GROUP_SESSION, CMD_READ, {mReadData, mExecData});",
             "mRegisterCommand(GROUP_PRO_GRAPH, CMD_PRO_HARD, {[]([[maybe_unused]] INT4& result) { "
             "mHardcopy(); }, "
             "[](INT4&) {}});",
             "host::registerExport(\"mExecCorrelation\", exported(&mExecCorrelation));",
             "host::registerExport(\"mDrawGraphs\", exported(&mDrawSampleGraphs));",
             "    mRegisterSampleMacros();\n",
             // the defined commands' numbers, once each, in the command-definition layer's routine
             "void mRegisterCDLCommandRoutines() {\n"
             "    mRegisterCommand(GROUP_SPECIAL, 0, {mRunDefinedCommand, nullptr});\n"
             "    mRegisterCommand(GROUP_SPECIAL, 65, {mRunDefinedCommand, nullptr});\n"
             "    mRegisterCommand(GROUP_SPECIAL, 79, {mRunDefinedCommand, nullptr});\n}\n",
             "void mRegisterAllCommands() {\n    mRegisterCDLCommandRoutines();\n    "
             "mRegisterSampleCommands();\n}\n",
         })
        EXPECT_NE(code.find(expected), std::string::npos) << expected << "\n" << code;
    // one export for the two rows of one executor, none for an executor that nothing provides
    EXPECT_EQ(code.find("\"mExecTZ\""), code.rfind("\"mExecTZ\""));
    EXPECT_EQ(code.find("mExecValueOrder"), std::string::npos);
    // the dispatcher's own commands register nothing
    EXPECT_EQ(code.find("CMD_ECHO"), std::string::npos);
    EXPECT_NE(readFile(header).find("void mRegisterSampleCommands();\n"), std::string::npos);
}

struct Case {
    const char* rows; // after "section mRegisterSampleCommands"
    const char* error;
};

TEST_F(CommandTableCompilerTest, RefusesWrongRowsWithTheirLine) {
    const Case cases[] = {
        {"DESC 2 28 CMD_DESC mRead - DESC\n", ":2: a command has 12 fields"},
        {"DESC 2 28 CMD_DESC mRead - DESC a.h 4 0 0 -\nDEST 2 29 CMD_DESC mRead - - a.h 4 0 0 -\n",
         ":3: the id CMD_DESC is given twice"},
        {"DESC 2 28 CMD_DESC mRead - DESC a.h 4 0 0 -\nDEST 2 28 CMD_DEST mOther - - a.h 4 0 0 -\n",
         ":3: group 2 number 28 has other routines on line 2"},
        {"DESC 6 28 CMD_DESC mRead - DESC a.h 4 0 0 S1\n", ":2: group 6 is not a command group"},
        {"DESC 2 x CMD_DESC mRead - DESC a.h 4 0 0 -\n", ":2: the group and the number are whole numbers"},
        {"desc 2 28 CMD_DESC mRead - DESC a.h 4 0 0 -\n", ":2: the word 'desc' must be"},
        {"* 2 28 CMD_DESC mRead - - a.h - - - -\n", ":2: the word '*' must be"},
        {"* 1 5 CMD_CLASS mRead - - a.h - - - -\n", ":2: group 1 is registered by operation class, 1 to 4"},
        {"DESC 2 28 DESC mRead - DESC a.h 4 0 0 -\n", ":2: the id 'DESC' must be a name starting with CMD_"},
        {"DESC 2 28 CMD_DESC - mExec DESC a.h 4 0 0 -\n",
         ":2: the reader '-' is not a routine's name or a call"},
        {"DESC 2 28 CMD_DESC mRead(x mExec DESC a.h 4 0 0 -\n", ":2: the reader 'mRead(x' is not"},
        {"DESC 2 28 CMD_DESC mRead mExec(a)(b) DESC a.h 4 0 0 -\n", ":2: the executor 'mExec(a)(b)' is not"},
        {"DESC 2 28 CMD_DESC mRead - DESC a.cpp 4 0 0 -\n", ":2: the headers are"},
        {"DESC 2 28 CMD_DESC mRead - DESC ../a.h 4 0 0 -\n", ":2: the headers are"},
        {"DESC 2 28 CMD_DESC dispatcher - DESC - 4 0 0 -\n",
         ":2: a command that the dispatcher runs belongs to section \"-\""},
        {"CORR 2 21 CMD_CORR defined mExecCorrelation - - 4 0 0 -\n",
         ":2: a command of the command-definition layer is in group 7"},
        {"CORR 7 0 CMD_CORR defined m=n=o - - 4 0 0 S1\n", ":2: the executor of a defined command is"},
        {"CORR 7 0 CMD_CORR defined mExec=mA - - 4 0 0 S1\nTALL 7 0 CMD_TALL defined mExec=mB - - 4 0 0 S1\n",
         ":3: the executor name mExec stands for another function on line 2"},
        {"CORR 7 0 CMD_CORR defined mExec - - 4 0 0 S1\nDESC 7 0 CMD_DESC mRead - - - 4 0 0 S1\n",
         ":3: group 7 number 0 has other routines on line 2"},
        {"CORR 7 0 CMD_CORR defined mExec - - 4 0 0 S1\nCORR 7 0 CMD_CORR2 defined mExec - - 4 0 0 S1\n",
         ":3: the defined command CORR is given twice (first on line 2)"},
        {"call mRegisterMacros stats/macros.h\n", ":2: call EXPRESSION HEADER"},
        {"export mDraw stats/graphs.h\n", ":2: export NAME FUNCTION HEADER"},
        {"section mRegisterSampleCommands\n", ":2: section mRegisterSampleCommands is given twice"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(compile(std::string("section mRegisterSampleCommands\n") + c.rows), 0) << c.rows;
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.rows << errors;
    }
    // outside the sections
    const Case others[] = {
        {"DESC 2 28 CMD_DESC mRead - DESC a.h 4 0 0 -\n", ":1: a command before the first section"},
        {"section -\nDESC 2 28 CMD_DESC mRead - DESC a.h 4 0 0 -\n",
         ":2: section \"-\" holds only the commands that the dispatcher runs"},
        {"section -\ncall mRegisterMacros() a.h\n", ":2: call belongs to a section with a routine"},
        {"section one two\n", ":1: section takes one routine name"},
        {"# nothing\n", "the table has no command"},
    };
    for (const Case& c : others) {
        EXPECT_NE(compile(c.rows), 0) << c.rows;
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.rows << errors;
    }
}

// A table whose word tables are whole: group 2 in word order, the special table's places 1 to 3.
const char* const kDictionaryTable = R"(section -
ECHO 2 2 CMD_ECHO dispatcher - ECHO - 5 0 0 -
section mRegisterSampleCommands
DESC 2 1 CMD_DESC mRead - DESC a.h 5 13 1000 -
CONT 7 39 CMD_SPC_CHAR_CONT mChar - - a.h 4 9 0 S2C
CONT 7 20 CMD_SPC_CONT mPro - - a.h 10 9 0 S1P
RSRE 7 0 CMD_SPC_RSRE defined mExecRS - a.h 11 43 19050 D1
*    1 2 CMD_CLASS_COLUMN_STATISTIC mColumn() - - a.h - - - -
word STAC 2 3 -1 0 0 -
word DTYP 1 72 9 0 0 S3
arith SUM 4 51 2 1
arith ABS 4 0 3 15
topics ABSO %ACF DESC
index ABS  Absolute values.
index SUM  Sum of a column.
index DESC Descriptive statistics; # not a comment here
index ECHO Shows the commands.
index STAC Stacks columns.
index CONT Contour plot.
index DTYP Data type.
index RSRE Response surface regression.
)";

TEST_F(CommandTableCompilerTest, WritesTheDictionaryWordTablesInTheirOrder) {
    ASSERT_EQ(compile(kDictionaryTable, true), 0) << errors;
    const std::string sizeText = readFile(sizes);
    for (const char* expected :
         {"kArithmeticWordCount = 2;", "kSessionWordCount = 3;", "kDirectoryWordCount = 0;",
          "kSpecialWordCount = 3;", "kDesignWordCount = 1;"})
        EXPECT_NE(sizeText.find(expected), std::string::npos) << expected << "\n" << sizeText;
    const std::string wordText = readFile(words);
    for (const char* expected :
         {// the arithmetic words in the table's order
          "kArithmeticWords[kArithmeticWordCount] = {\n    {\"SUM \", 4, 51, 2, 1},\n    {\"ABS \", 4, 0, 3, "
          "15},\n};",
          // group 2 by number, blank padded, a word that is not a command among them
          "kSessionWords[kSessionWordCount] = {\n    {\"DESC\", 5, 13, 1000}, // number 1\n"
          "    {\"ECHO\", 5, 0, 0}, // number 2\n    {\"STAC\", -1, 0, 0}, // number 3\n};",
          // the special table by place, with the graphics modes
          "kSpecialWords[kSpecialWordCount] = {\n"
          "    {\"CONT\", 7, 20, 10, 9, 0, GraphMode::Professional}, // group 7 number 20\n"
          "    {\"CONT\", 7, 39, 4, 9, 0, GraphMode::Character}, // group 7 number 39\n"
          "    {\"DTYP\", 1, 72, 9, 0, 0, GraphMode::Any}, // group 1 number 72\n};",
          "kDesignWords[kDesignWordCount] = {\n    {\"RSRE\", 7, 0, 11, 43, 19050, GraphMode::Any},"})
        EXPECT_NE(wordText.find(expected), std::string::npos) << expected << "\n" << wordText;
    // the topics in their order, then the rows' topics they leave out (ECHO; DESC is listed)
    EXPECT_NE(readFile(keys).find(
                  "kHelpKeys[] = {\n    \"ABSO\",\n    \"%ACF\",\n    \"DESC\",\n    \"ECHO\",\n};"),
              std::string::npos)
        << readFile(keys);
    // every word once, in the order of the word tables, with its description whole
    EXPECT_EQ(
        readFile(index),
        "# Help index: one line per command word of the dictionary, the word (up to 4 letters) followed\n"
        "# by the command's one-line description. The console's help service prints it for HELP.\n"
        "SUM  Sum of a column.\nABS  Absolute values.\nDESC Descriptive statistics; # not a comment here\n"
        "ECHO Shows the commands.\nSTAC Stacks columns.\nCONT Contour plot.\nDTYP Data type.\n"
        "RSRE Response surface regression.\n");
}

TEST_F(CommandTableCompilerTest, RefusesDictionaryEntriesOutOfPlace) {
    const std::string head =
        "section mRegisterSampleCommands\nDESC 2 1 CMD_DESC mRead - DESC a.h 5 13 1000 -\n";
    const Case cases[] = {
        // a group-2 word's number is its place in word order
        {"ECHO 2 3 CMD_ECHO mEcho - - a.h 5 0 0 -\n", ":3: place 2 of group 2 is missing"},
        {"ABLE 2 2 CMD_ABLE mAble - - a.h 5 0 0 -\n",
         ":3: in group 2, whose table is in word order, ABLE has the number 1"},
        {"TYPE 7 1 CMD_SPC_TYPE mT - - a.h 5 0 0 S1\nTEXT 7 2 CMD_SPC_TEXT mX - - a.h 5 0 0 S1\n",
         "place 1 of the special table is given twice"},
        {"TYPE 7 1 CMD_SPC_TYPE mT - - a.h 5 0 0 S2\n", ":3: place 1 of the special table is missing"},
        {"TYPE 7 1 CMD_SPC_TYPE mT - - a.h 5 0 0 -\n", ":3: a word of group 7 has its place in the special"},
        {"TYPE 2 2 CMD_TYPE mT - - a.h 5 0 0 S2\n", ":3: a word of groups 2 to 5 has the place \"-\""},
        {"TYPE 7 1 CMD_SPC_TYPE mT - - a.h 5 0 0 X1\n", ":3: the place 'X1' is not Sn or Dn"},
        {"TYPE 7 1 CMD_SPC_TYPE mT - - a.h five 0 0 S1\n",
         ":3: the attribute code, the title and the section"},
        {"* 1 1 CMD_CLASS_ARITHMETIC mA() - - a.h 4 0 0 -\n",
         ":3: an operation class has no dictionary entry"},
        {"arith SUM 4 51 5 1\n", ":3: arith WORD ATTRIBUTE TITLE CLASS OPERATION"},
        {"word STAC 2\n", ":3: word WORD GROUP NUMBER ATTRIBUTE TITLE KIND PLACE"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(compile(head + c.rows, true), 0) << c.rows;
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.rows << errors;
    }
}

// The next free group-7 number and special-table place of a command table: what
// resources/commands/README.md tells the author of a new command to give it.
struct NextFreeSpecial {
    int number = 1;
    int place = 1;
};

NextFreeSpecial nextFreeSpecial(const std::string& table) {
    std::set<int> numbers;
    int lastPlace = 0;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;)
            row.push_back(field);
        if (row.size() < 4 || row[1] != "7" || row[2].find_first_not_of("0123456789") != std::string::npos)
            continue;
        numbers.insert(std::stoi(row[2]));
        const std::string& place = row.back();
        if (place.size() > 1 && place[0] == 'S' &&
            place.find_first_not_of("0123456789", 1) == std::string::npos)
            lastPlace = std::max(lastPlace, std::stoi(place.substr(1)));
    }
    NextFreeSpecial next;
    while (numbers.count(next.number) != 0)
        ++next.number;
    next.place = lastPlace + 1;
    return next;
}

// Adding a command as resources/commands/README.md shows: one row in a copy of the program's
// table, with the next free number and place of that table, and the generated ids, registration
// and dictionary hold it.
TEST_F(CommandTableCompilerTest, ACommandAddedByItsRowReachesEveryGeneratedSource) {
    const std::string copy = file("scratch_commands.table");
    std::string text = readFile(ksx_build::kCommandTable);
    const NextFreeSpecial next = nextFreeSpecial(text);
    const std::string number = std::to_string(next.number);
    const std::string place = "S" + std::to_string(next.place);
    const std::string row = "GMEA  7  " + number +
                            "  CMD_SPC_GMEA  mParseGeometricMean(g_CellStore)  "
                            "mExecGeometricMean(g_CellStore)  -  stats/basic/geometric_mean.h  9  0  0  " +
                            place + "\n";
    const std::string section = "section mRegisterBasicStatisticsCommands\n";
    const auto at = text.find(section);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + section.size(), row);
    text += "index GMEA Geometric mean of each column.\n";
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(compileFile(copy, true), 0) << errors;
    EXPECT_NE(readFile(ids).find("    CMD_SPC_GMEA = " + number + ", // GMEA, group 7\n"), std::string::npos);
    const std::string code = readFile(source);
    EXPECT_NE(code.find("#include \"stats/basic/geometric_mean.h\"\n"), std::string::npos);
    EXPECT_NE(code.find("mRegisterCommand(GROUP_SPECIAL, CMD_SPC_GMEA, {[]([[maybe_unused]] INT4& result) { "
                        "mParseGeometricMean(g_CellStore); }"),
              std::string::npos);
    EXPECT_NE(readFile(sizes).find("kSpecialWordCount = " + std::to_string(next.place) + ";"),
              std::string::npos);
    // the new word ends the special table
    const std::string wordText = readFile(words);
    EXPECT_NE(wordText.find("    {\"GMEA\", 7, " + number + ", 9, 0, 0, GraphMode::Any}, // group 7 number " +
                            number + "\n};"),
              std::string::npos)
        << wordText;
    EXPECT_NE(readFile(index).find("\nGMEA Geometric mean of each column.\n"), std::string::npos);
    // a place taken by another word stops the build
    text.replace(text.find(place + "\n"), place.size(), "S1");
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << text;
    EXPECT_NE(compileFile(copy, true), 0);
    EXPECT_NE(errors.find("place 1 of the special table is given twice"), std::string::npos) << errors;
}

TEST_F(CommandTableCompilerTest, TheProgramsTableCompiles) {
    ASSERT_EQ(compile(readFile(ksx_build::kCommandTable), true), 0) << errors;
    EXPECT_EQ(errors, "");
}

} // namespace
