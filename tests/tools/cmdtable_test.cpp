// The command-table compiler: what it writes for a small table, and the tables it refuses (with
// the line and the reason), so that a wrong row stops the build instead of registering a command
// under another number.
#include "commands/command_table_sources.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    int compile(const std::string& text) {
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
        const std::string command = std::string("'") + ksx_build::kCommandTableCompiler + "' '" + table +
                                    "' --ids '" + ids + "' --header '" + header + "' --source '" + source +
                                    "' 2> '" + errorFile + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        return status;
    }
    std::vector<std::string> written;
    std::string table = file("commands.table");
    std::string ids = file("command_ids.h");
    std::string header = file("command_registration.h");
    std::string source = file("command_registration.cpp");
    std::string errorFile = file("errors.txt");
    std::string errors;
};

const char* const kGoodTable = R"(# a comment
section -
ECHO 2 34 CMD_ECHO dispatcher - ECHO -
section mRegisterSampleCommands
DESC 2 28 CMD_DESC mParseDescribe(g_CellStore) mExecDescribe(g_CellStore) DESC stats/basic/describe.h
READ 2 93 CMD_READ mReadData mExecData - data/entry/data_entry.h,data/entry/print.h
HARD 4 12 CMD_PRO_HARD mHardcopy() nothing - -
*    1 2  CMD_CLASS_COLUMN_STATISTIC mColumn(g_StatementState.iCommandSubcode,g_CellStore) - - -
CORR 7 0 CMD_SPC_CORR defined mExecCorrelation CORR stats/corr.h
TINT 7 79 CMD_SPC_TINT defined mExecTZ=mExecShort - -
ZINT 7 79 CMD_SPC_ZINT defined mExecTZ=mExecShort - -
VORD 7 65 CMD_SPC_VORD defined mExecValueOrder=- - -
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

TEST_F(CommandTableCompilerTest, RefusesWrongRowsWithTheirLine) {
    struct Case {
        const char* rows; // after "section mRegisterSampleCommands"
        const char* error;
    };
    const Case cases[] = {
        {"DESC 2 28 CMD_DESC mRead - DESC\n", ":2: a command has 8 fields"},
        {"DESC 2 28 CMD_DESC mRead - DESC a.h\nDEST 2 29 CMD_DESC mRead - - a.h\n",
         ":3: the id CMD_DESC is given twice"},
        {"DESC 2 28 CMD_DESC mRead - DESC a.h\nDEST 2 28 CMD_DEST mOther - - a.h\n",
         ":3: group 2 number 28 has other routines on line 2"},
        {"DESC 6 28 CMD_DESC mRead - DESC a.h\n", ":2: group 6 is not a command group"},
        {"DESC 2 x CMD_DESC mRead - DESC a.h\n", ":2: the group and the number are whole numbers"},
        {"desc 2 28 CMD_DESC mRead - DESC a.h\n", ":2: the word 'desc' must be"},
        {"* 2 28 CMD_DESC mRead - - a.h\n", ":2: the word '*' must be"},
        {"* 1 5 CMD_CLASS mRead - - a.h\n", ":2: group 1 is registered by operation class, 1 to 4"},
        {"DESC 2 28 DESC mRead - DESC a.h\n", ":2: the id 'DESC' must be a name starting with CMD_"},
        {"DESC 2 28 CMD_DESC - mExec DESC a.h\n", ":2: the reader '-' is not a routine's name or a call"},
        {"DESC 2 28 CMD_DESC mRead(x mExec DESC a.h\n", ":2: the reader 'mRead(x' is not"},
        {"DESC 2 28 CMD_DESC mRead mExec(a)(b) DESC a.h\n", ":2: the executor 'mExec(a)(b)' is not"},
        {"DESC 2 28 CMD_DESC mRead - DESC a.cpp\n", ":2: the headers are"},
        {"DESC 2 28 CMD_DESC mRead - DESC ../a.h\n", ":2: the headers are"},
        {"DESC 2 28 CMD_DESC dispatcher - DESC -\n",
         ":2: a command that the dispatcher runs belongs to section \"-\""},
        {"CORR 2 21 CMD_CORR defined mExecCorrelation - -\n",
         ":2: a command of the command-definition layer is in group 7"},
        {"CORR 7 0 CMD_CORR defined m=n=o - -\n", ":2: the executor of a defined command is"},
        {"CORR 7 0 CMD_CORR defined mExec=mA - -\nTALL 7 0 CMD_TALL defined mExec=mB - -\n",
         ":3: the executor name mExec stands for another function on line 2"},
        {"CORR 7 0 CMD_CORR defined mExec - -\nDESC 7 0 CMD_DESC mRead - - -\n",
         ":3: group 7 number 0 has other routines on line 2"},
        {"CORR 7 0 CMD_CORR defined mExec - -\nCORR 7 0 CMD_CORR2 defined mExec - -\n",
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
        {"DESC 2 28 CMD_DESC mRead - DESC a.h\n", ":1: a command before the first section"},
        {"section -\nDESC 2 28 CMD_DESC mRead - DESC a.h\n",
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

TEST_F(CommandTableCompilerTest, TheProgramsTableCompiles) {
    ASSERT_EQ(compile(readFile(ksx_build::kCommandTable)), 0) << errors;
    EXPECT_EQ(errors, "");
}

} // namespace
