// Command files: the name, announcement and replace policy of each file kind, the device names,
// the macros folder, the worksheet-title clash, the input stack and output slots, and the
// start-up search.
#include "command/command_files.h"

#include "command/statement_reader.h"
#include "host/sys/file_claims.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/output_units.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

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

class CommandFilesTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        mResetCommandFiles();
        char pattern[] = "/tmp/ksx_cmdfiles_XXXXXX";
        folder_ = mkdtemp(pattern);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        mResetCommandFiles();
        fs::current_path(previous_);
        fs::remove_all(folder_);
        SessionFixture::TearDown();
    }

    // Opens or closes with the command's file name `given` ("" when the command names none).
    static INT4 open(INT4 kind, INT4 mode, const std::string& given) {
        mClearMessages();
        g_StatementState.iArgCount = 0;
        if (given.empty())
            g_FreeReadState.fileNameLength = 0;
        else
            mSetFileNameText(given.data(), static_cast<INT4>(given.size()));
        INT4 unit = 0;
        mOpenCommandFile(kind, mode, unit);
        return unit;
    }
    static void close(INT4 mode, INT4 unit) { mOpenCommandFile(CMDFILE_INPUT, mode, unit); }
    static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The session lines written since `before` (the session's text then).
    static std::string added(const std::string& before) {
        const std::string now = sessionText();
        if (before.empty())
            return now;
        return now.size() > before.size() ? now.substr(before.size() + 1) : std::string();
    }
    static bool queued(UINT4 id) { return g_MessageCollector.find(id) != nullptr; }

    fs::path folder_, previous_;
    // Every box is recorded and answered from `boxes.answers` (then with its first button).
    ksxtest::BoxRecorder boxes;
};

TEST_F(CommandFilesTest, EachKindOpensItsNameAndAnnouncesIt) {
    const struct {
        INT4 kind;
        INT4 mode;
        const char* given;
        const char* file;
        const char* shown; // "" when nothing is announced
    } cases[] = {
        {CMDFILE_DATA, CMDFILE_WRITE, "d", "d.DAT", "Writing data to file: d.DAT"},
        {CMDFILE_DATA, CMDFILE_READ, "r", "r.DAT", "Entering data from file: r.DAT"},
        {CMDFILE_DATA, CMDFILE_WRITE, "d.txt", "d.txt", "Writing data to file: d.txt"},
        {CMDFILE_WORKSHEET, CMDFILE_WRITE, "w", "w.KSW", "Saving worksheet in file: w.KSW"},
        {CMDFILE_WORKSHEET, CMDFILE_READ, "", "KESTRIX.KSW", "Retrieving worksheet from file: KESTRIX.KSW"},
        {CMDFILE_EXEC, CMDFILE_WRITE, "x", "x.KSX", "Storing in file: x.KSX"},
        {CMDFILE_EXEC, CMDFILE_READ, "e", "e.KSX", "Executing from file: e.KSX"},
        {CMDFILE_LISTING, CMDFILE_WRITE, "o", "o.LIS", "Collecting Kestrix session in file: o.LIS"},
        {CMDFILE_LISTING, CMDFILE_WRITE, "printer.LIS", "printer.LIS", ""},
        {CMDFILE_JOURNAL, CMDFILE_WRITE, "j", "j.KSJ",
         "Collecting keyboard input (commands and data) in file: j.KSJ"},
        {CMDFILE_JOURNAL, CMDFILE_WRITE, "", "KESTRIX.KSJ",
         "Collecting keyboard input (commands and data) in file: KESTRIX.KSJ"},
        {CMDFILE_MACRO, CMDFILE_READ, "m", "m.MAC", "Executing from file: m.MAC"},
        {CMDFILE_PORTABLE, CMDFILE_WRITE, "p", "p.KSP", "Saving worksheet in file: p.KSP"},
        {CMDFILE_PORTABLE, CMDFILE_READ, "p", "p.KSP", "Retrieving worksheet from file: p.KSP"},
        {CMDFILE_LOTUS, CMDFILE_READ, "l", "l.LOT", "Retrieving worksheet from file: l.LOT"},
        {CMDFILE_PLOT, CMDFILE_WRITE, "g", "g.PLT", "Saving graphics file: g.PLT"},
        {CMDFILE_DEVICE, CMDFILE_WRITE, "v", "v.DEV", ""},
        {CMDFILE_FF_CATALOGUE, CMDFILE_READ, "", "KSX13FF.DES", ""},
        {CMDFILE_PB_CATALOGUE, CMDFILE_READ, "", "KSX13PB.DES", ""},
        {CMDFILE_GRAPH_VIEW, CMDFILE_READ, "", "KESTRIX.KGF", ""}, // the graph commands announce
        {CMDFILE_GRAPH_IMPORT, CMDFILE_READ, "i", "i.KGP", ""},
        {CMDFILE_GRAPH_SAVE, CMDFILE_WRITE, "c", "c.KGF", ""},
        {CMDFILE_AS_GIVEN, CMDFILE_READ, "plain", "plain", ""},
        {CMDFILE_GRAPH_MESSAGES, CMDFILE_WRITE, "mine", "KSXGRAPH.MSG", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.given);
        fs::remove(c.file);
        if (c.mode == CMDFILE_READ)
            write(c.file, "1\n");
        const std::string before = sessionText();
        const INT4 unit = open(c.kind, c.mode, c.given);
        EXPECT_GT(unit, 0);
        EXPECT_EQ(mGetErrorCount(), 0) << sessionText();
        EXPECT_EQ(added(before), c.shown);
        close(c.mode == CMDFILE_READ ? CMDFILE_CLOSE_INPUT : CMDFILE_CLOSE_OUTPUT, unit);
        EXPECT_TRUE(fs::exists(c.file));
    }
    EXPECT_EQ(g_SessionControl.iExecDepth, 0); // the exec file left the exec list when closed
    // The scratch unit writes a nameless temporary file.
    const INT4 scratch = open(CMDFILE_SCRATCH, CMDFILE_WRITE, "x");
    EXPECT_EQ(scratch, 3);
    EXPECT_TRUE(mWriteCommandFileLine(scratch, "scratch"));
    close(CMDFILE_CLOSE_OUTPUT, scratch);
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists(".new"));
}

TEST_F(CommandFilesTest, ReplacePolicies) {
    struct Case {
        INT4 kind;
        const char* given;
        const char* file;
        INT4 interactive;
        INT4 override;
        int answer;        // the answer to "Replace <name> ?", 0 when no question is expected
        const char* shown; // the lines after the announcement; nullptr when the open fails
        const char* result;
    };
    const Case cases[] = {
        {CMDFILE_DATA, "d", "d.DAT", 1, 0, host::IDYES, "* NOTE  * Existing file replaced.", "new\n"},
        {CMDFILE_DATA, "d", "d.DAT", 1, 0, host::IDNO, "", "old\n"},
        {CMDFILE_DATA, "d", "d.DAT", 1, REPLACE_POLICY_REPLACE, 0, "* NOTE  * Existing file replaced.",
         "new\n"},
        {CMDFILE_DATA, "d", "d.DAT", 1, REPLACE_POLICY_REFUSE, 0, nullptr, "old\n"},
        {CMDFILE_DATA, "d", "d.DAT", 0, 0, 0, "* NOTE  * Existing file replaced.", "new\n"},
        {CMDFILE_DATA, "d", "d.DAT", 0, REPLACE_POLICY_REFUSE, 0, nullptr, "old\n"},
        {CMDFILE_EXEC, "", "KESTRIX.KSX", 1, 0, 0, "* NOTE  * Existing file replaced.", "new\n"},
        {CMDFILE_LISTING, "o", "o.LIS", 1, REPLACE_POLICY_REFUSE, 0, "* NOTE  * Appending to existing file.",
         "old\nnew\n"},
        {CMDFILE_JOURNAL, "j", "j.KSJ", 0, 0, 0, "* NOTE  * Appending to existing file.", "old\nnew\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " interactive " + std::to_string(c.interactive) + " override " +
                     std::to_string(c.override) + " answer " + std::to_string(c.answer));
        boxes.boxes.clear();
        if (c.answer != 0)
            boxes.answers.push_back(c.answer);
        write(c.file, "old\n");
        g_OutputState.bInteractive = c.interactive;
        mSetReplaceOverride(c.override);
        const std::string before = sessionText();
        const INT4 unit = open(c.kind, CMDFILE_WRITE, c.given);
        ASSERT_EQ(boxes.boxes.size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            EXPECT_EQ(boxes.boxes[0].text, std::string("Replace ") + c.file + " ?");
        }
        if (c.shown == nullptr) {
            EXPECT_TRUE(queued(MSG_FILE_EXISTS));
            EXPECT_EQ(unit, 0);
        } else if (c.answer == host::IDNO) {
            EXPECT_EQ(unit, -1);
            EXPECT_EQ(mGetErrorCount(), 0);
            EXPECT_EQ(added(before), "");
        } else {
            const std::string shown = added(before);
            EXPECT_EQ(shown.substr(shown.find('\n') + 1), c.shown);
            EXPECT_TRUE(mWriteCommandFileLine(unit, "new"));
            close(CMDFILE_CLOSE_OUTPUT, unit);
        }
        EXPECT_EQ(contents(c.file), c.result);
    }
}

// A written file replaces the old one when it is closed; meanwhile the new one lies beside it,
// held, under the mark no user file carries. What a write killed part-way left there goes at the
// next write of that file; a user's own files of similar names are never touched.
TEST_F(CommandFilesTest, ReplaceFilesAreHeldWhileWrittenAndLeftoversRemoved) {
    write("out.DAT", "old\n");
    write("out.DAT.ksxnew-k1lled", "left by a killed session\n");
    write("out.DAT.new", "the user's own\n");
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDYES}; // Replace out.DAT ?
    const INT4 unit = open(CMDFILE_DATA, CMDFILE_WRITE, "out");
    ASSERT_GT(unit, 0);
    EXPECT_FALSE(fs::exists("out.DAT.ksxnew-k1lled"));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().starts_with("out.DAT.ksxnew-"))
            beside.push_back(entry.path().filename().string());
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_FALSE(host::removeUnlockedFile(beside[0])); // held while it is written
    EXPECT_TRUE(mWriteCommandFileLine(unit, "new"));
    close(CMDFILE_CLOSE_OUTPUT, unit);
    EXPECT_EQ(contents("out.DAT"), "new\n");
    EXPECT_FALSE(fs::exists(beside[0]));
    EXPECT_FALSE(host::isClaimed(beside[0]));
    EXPECT_EQ(contents("out.DAT.new"), "the user's own\n");
}

TEST_F(CommandFilesTest, PolicyOfEachKind) {
    // Policies for the default name, a name with the interactive switch on, and with it off.
    const struct {
        INT4 kinds[6];
        INT4 policies[3];
    } groups[] = {
        {{2, 3, 10, 12, 20, 22}, {2, 4, 2}},
        {{1, 13, 14, 21}, {0, 4, 2}},
        {{4, 7}, {1, 1, 1}},
        {{25}, {2, 2, 2}},
        {{5, 8, 11, 23, 24, 26}, {0, 0, 0}},
    };
    for (const auto& g : groups) {
        for (INT4 kind : g.kinds) {
            if (kind == 0)
                continue;
            SCOPED_TRACE(kind);
            EXPECT_EQ(mReplacePolicy(kind, false, true, 0), g.policies[0]);
            EXPECT_EQ(mReplacePolicy(kind, true, true, 0), g.policies[1]);
            EXPECT_EQ(mReplacePolicy(kind, true, false, 0), g.policies[2]);
        }
    }
    // NOREPLACE turns replacing and asking into refusing, REPLACE asking into replacing; the
    // graphics message file ignores both.
    EXPECT_EQ(mReplacePolicy(2, false, true, REPLACE_POLICY_REFUSE), REPLACE_POLICY_REFUSE);
    EXPECT_EQ(mReplacePolicy(1, true, true, REPLACE_POLICY_REFUSE), REPLACE_POLICY_REFUSE);
    EXPECT_EQ(mReplacePolicy(1, true, true, REPLACE_POLICY_REPLACE), REPLACE_POLICY_REPLACE);
    EXPECT_EQ(mReplacePolicy(7, true, true, REPLACE_POLICY_REFUSE), REPLACE_POLICY_APPEND);
    EXPECT_EQ(mReplacePolicy(25, true, true, REPLACE_POLICY_REFUSE), REPLACE_POLICY_REPLACE);
}

TEST_F(CommandFilesTest, NamesOfTheKinds) {
    const std::string long257(257, 'n');
    const struct {
        INT4 kind;
        std::string given;
        INT4 graphNumber;
        std::string expected;
        bool leftOff;
    } cases[] = {
        {CMDFILE_DATA, "DATA", 0, "DATA.DAT", false},
        {CMDFILE_DATA, "data", 0, "data.DAT", false},
        {CMDFILE_DATA, "DATA.TXT", 0, "DATA.TXT", false},
        {CMDFILE_DATA, "sub.d/DATA", 0, "sub.d/DATA.DAT", false},
        {CMDFILE_DATA, "sub.d\\DATA", 0, "sub.d\\DATA.DAT", false},
        {CMDFILE_DATA, "/abs/dir/DATA.x", 0, "/abs/dir/DATA.x", false},
        // A final period asks for the name without any extension.
        {CMDFILE_DATA, "DATA.", 0, "DATA", false},
        {CMDFILE_EXEC, "dir.d/run..", 0, "dir.d/run", false},
        {CMDFILE_DATA, "a.b.", 0, "a.b", false},
        {CMDFILE_GRAPH_SAVE, "CHART.", 4, "CHART004", false},
        {CMDFILE_DATA, "", 0, "", false},
        {CMDFILE_EXEC, "", 0, "KESTRIX.KSX", false},
        {CMDFILE_PROJECT, "", 0, "KESTRIX.KPJ", false},
        {CMDFILE_PROJECT, "p", 0, "p.KPJ", false},
        {CMDFILE_SCRATCH, "x", 0, "", false},
        {CMDFILE_GRAPH_MESSAGES, "x.y", 0, "KSXGRAPH.MSG", false},
        {CMDFILE_GRAPH_SAVE, "CHART", 1, "CHART001.KGF", false},
        {CMDFILE_GRAPH_SAVE, "SCATTER", 3, "SCATT003.KGF", false},
        {CMDFILE_GRAPH_SAVE, "dir/pic.png", 12, "dir/pic012.png", false},
        {CMDFILE_GRAPH_SAVE, "", 2, "KESTR002.KGF", false},
        {CMDFILE_DATA, long257, 0, long257, true},
        {CMDFILE_DATA, long257.substr(1), 0, long257.substr(1) + ".DAT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const CommandFileName built = mBuildCommandFileName(c.kind, c.given, !c.given.empty(), c.graphNumber);
        EXPECT_EQ(built.name, c.expected);
        EXPECT_EQ(built.extensionLeftOff, c.leftOff);
    }
}

TEST_F(CommandFilesTest, TooLongForTheExtensionIsNotedAndUsedAsGiven) {
    // 258 characters: a folder and a short last part (a last part may not pass 255 characters).
    const std::string folder(200, 'f');
    fs::create_directory(folder);
    const std::string name = folder + "/" + std::string(57, 'n');
    const std::string before = sessionText();
    const INT4 unit = open(CMDFILE_DATA, CMDFILE_WRITE, name);
    EXPECT_EQ(added(before), "* NOTE  * Length of filename plus file extension is greater than 260.\n"
                             "          Cannot add file extension.\n"
                             "Writing data to file: " +
                                 name);
    close(CMDFILE_CLOSE_OUTPUT, unit);
}

TEST_F(CommandFilesTest, DeviceNames) {
    const struct {
        const char* name;
        CommandDevice device;
    } cases[] = {
        {"PRINTERS.DAT", CommandDevice::File},  {"PRINTER", CommandDevice::Printer},
        {"printer", CommandDevice::Printer},    {"PRINTER X", CommandDevice::Printer},
        {"TERMINALX", CommandDevice::Terminal}, {"terminal", CommandDevice::Terminal},
        {"TERM", CommandDevice::File},          {"TAPE", CommandDevice::Tape},
        {"TAPES", CommandDevice::File},         {"TAPE.DAT", CommandDevice::File},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mCommandFileDevice(c.name), c.device) << c.name;
    for (const char* name : {"CON", "user", "PRN", "com1", "LPT1", "NUL", "aux", "ERR", "Line"})
        EXPECT_TRUE(mIsReservedDeviceName(name)) << name;
    for (const char* name : {"CON.DAT", "COM2", "LINES", ""})
        EXPECT_FALSE(mIsReservedDeviceName(name)) << name;
}

TEST_F(CommandFilesTest, DevicesForTheKinds) {
    const struct {
        INT4 kind;
        INT4 mode;
        const char* given;
        INT4 unit;         // the unit returned, 0 when refused
        const char* shown; // the error line
        INT4 message;      // or the message queued
    } cases[] = {
        {CMDFILE_DATA, CMDFILE_WRITE, "TERMINAL", 6, "", 0},
        {CMDFILE_DATA, CMDFILE_READ, "TERMINAL", 5, "", 0},
        {CMDFILE_LISTING, CMDFILE_WRITE, "PRINTER", 6, "", 0},
        {CMDFILE_JOURNAL, CMDFILE_WRITE, "TERMINAL", 0,
         "* ERROR *  \"TERMINAL\" is an illegal device for this command", 0},
        {CMDFILE_EXEC, CMDFILE_READ, "TAPE", 0, "* ERROR * \"TAPE\" is an illegal device for this command,",
         0},
        {CMDFILE_DATA, CMDFILE_READ, "PRINTER", 0,
         "* ERROR * \"PRINTER\" is an illegal device for this command", 0},
        {CMDFILE_DATA, CMDFILE_READ, "TAPE", 0, "", MSG_NO_SUCH_FILE_OR_DEVICE},
        {CMDFILE_DATA, CMDFILE_WRITE, "TAPE", 0, "* ERROR * File or device cannot be written to", 0},
        {CMDFILE_DATA, CMDFILE_WRITE, "nul", 0, "* ERROR * Reserved Device Name", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.given);
        const INT4 unit = open(c.kind, c.mode, c.given);
        EXPECT_EQ(unit, c.unit);
        EXPECT_EQ(mGetErrorCount() > 0, c.unit == 0);
        if (c.message != 0) {
            EXPECT_TRUE(queued(static_cast<UINT4>(c.message)));
        } else if (*c.shown != '\0') {
            EXPECT_NE(sessionText().find(c.shown), std::string::npos) << sessionText();
        }
        EXPECT_FALSE(fs::exists(std::string(c.given) + ".DAT"));
    }
}

TEST_F(CommandFilesTest, ExecFilesAreLookedUpInTheMacrosFolder) {
    const fs::path macros = fs::path(host::programDir()) / "MACROS";
    fs::create_directories(macros);
    const std::string name = "setup" + std::to_string(getpid());
    const fs::path inMacros = macros / (name + ".KSX");
    write(inMacros.string(), "NOTE from the macros folder\n");

    std::string before = sessionText();
    INT4 unit = open(CMDFILE_EXEC, CMDFILE_READ, name);
    EXPECT_GT(unit, 0);
    EXPECT_EQ(added(before), "Executing from file: " + inMacros.string());
    close(CMDFILE_CLOSE_INPUT, unit);

    // A name with a folder, or one that makes the path too long, is not looked up.
    const std::string programFolder = host::programDir() + "/";
    if (programFolder.size() + name.size() + 4 >= 62)
        GTEST_SKIP() << "the program's folder is too long for a name to be looked up";
    const std::string tooLong = name + std::string(62 - programFolder.size() - name.size() - 4, 'x');
    write((macros / (tooLong + ".KSX")).string(), "NOTE too long\n");
    for (const std::string& given : {"./" + name, tooLong}) {
        before = sessionText();
        EXPECT_EQ(open(CMDFILE_EXEC, CMDFILE_READ, given), 0);
        EXPECT_EQ(added(before), "\n* ERROR * File not found: " + given + ".KSX") << given;
    }
    fs::remove(macros / (tooLong + ".KSX"));
    fs::remove(inMacros);
    std::error_code ignored;
    fs::remove(macros, ignored); // only when no other file is left there
}

// The extension the program adds is upper case; a file saved with it in lower case is found,
// and when neither is there, a file whose whole name differs only in case.
TEST_F(CommandFilesTest, AddedExtensionMatchesALowerCaseFile) {
    write("job.ksx", "NOTE job\n");
    write("mac1.mac", "MACRO\nMAC1\nENDMACRO\n");
    const struct {
        INT4 kind;
        std::string given;
        std::string opened; // "" when nothing may open
    } cases[] = {
        {CMDFILE_EXEC, "job", "job.ksx"}, {CMDFILE_MACRO, "mac1", "mac1.mac"},
        {CMDFILE_EXEC, "JOB", "job.ksx"}, {CMDFILE_MACRO, "Mac1", "mac1.mac"},
        {CMDFILE_EXEC, "jobs", ""},
    };
    for (const auto& c : cases) {
        const std::string before = sessionText();
        const INT4 unit = open(c.kind, CMDFILE_READ, c.given);
        EXPECT_EQ(unit > 0, !c.opened.empty()) << c.given;
        if (unit > 0) {
            EXPECT_NE(added(before).find(c.opened), std::string::npos) << added(before);
            close(CMDFILE_CLOSE_INPUT, unit);
        } else {
            EXPECT_NE(added(before).find("File not found: " + c.given + "."), std::string::npos)
                << added(before);
        }
    }
}

TEST_F(CommandFilesTest, ExecutingAMacFileAsks) {
    write("m.mac", "NOTE m\n");
    for (int answer : {host::IDNO, host::IDYES}) {
        boxes.boxes.clear();
        boxes.answers.push_back(answer);
        const INT4 unit = open(CMDFILE_EXEC, CMDFILE_READ, "m.mac");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text,
                  "The EXECUTE command is expecting a file name with the extension: .KSX and "
                  "you have specified m.mac.  Do you wish to continue anyway?  ");
        EXPECT_EQ(unit > 0, answer == host::IDYES);
        EXPECT_EQ(mGetErrorCount() > 0, answer == host::IDNO);
        if (unit > 0)
            close(CMDFILE_CLOSE_INPUT, unit);
    }
}

TEST_F(CommandFilesTest, AFileNamedLikeAnOpenWorksheetIsRefused) {
    mDeleteWorkBook();
    mAddWorksheet(1);
    mAddWorksheet(2);
    mFindWorksheet(1)->mSetTitle("current.DAT", false);
    mFindWorksheet(2)->mSetTitle("other.DAT", false);
    mSetCurrentWorksheet(1);
    write("other.DAT", "1\n");
    write("current.DAT", "1\n");
    const struct {
        INT4 mode;
        const char* given;
        const char* refusal; // nullptr when the file opens
    } cases[] = {
        {CMDFILE_READ, "OTHER", " A worksheet of the same name is already open... worksheet not retrieved."},
        {CMDFILE_READ, "current",
         " A worksheet of the same name is already open... worksheet not retrieved."},
        {CMDFILE_WRITE, "other", " A worksheet of the same name is already open... worksheet not saved."},
        {CMDFILE_WRITE, "current", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const std::string before = sessionText();
        ksxtest::BoxRecorder boxes;
        boxes.answers = {host::IDYES}; // replacing the current worksheet's own file
        const INT4 unit = open(CMDFILE_DATA, c.mode, c.given);
        if (c.refusal == nullptr) {
            EXPECT_GT(unit, 0);
            close(CMDFILE_CLOSE_OUTPUT, unit);
        } else {
            EXPECT_EQ(unit, 0);
            EXPECT_EQ(added(before), std::string("\n* ERROR * ") + c.refusal);
        }
    }
    mDeleteWorkBook();
}

TEST_F(CommandFilesTest, TenInputLevelsAndFiveOutputSlots) {
    write("in.DAT", "1\n");
    for (INT4 level = 1; level <= 10; ++level)
        EXPECT_EQ(open(CMDFILE_DATA, CMDFILE_READ, "in"), 31 + level);
    EXPECT_EQ(open(CMDFILE_DATA, CMDFILE_READ, "in"), 0);
    EXPECT_TRUE(queued(MSG_TOO_MANY_INPUT_FILES));
    // Only the top of the stack closes.
    INT4 unit = 35;
    close(CMDFILE_CLOSE_INPUT, unit);
    EXPECT_NE(sessionText().find("FILES"), std::string::npos);
    for (INT4 top = 41; top >= 32; --top) {
        close(CMDFILE_CLOSE_INPUT, top);
        EXPECT_EQ(g_OutputState.iInputUnit, top > 32 ? top - 1 : g_OutputState.iTerminalInputUnit);
    }

    for (INT4 slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(open(CMDFILE_DATA, CMDFILE_WRITE, "out" + std::to_string(slot)), 49 + slot);
    EXPECT_EQ(open(CMDFILE_DATA, CMDFILE_WRITE, "out6"), 0);
    EXPECT_TRUE(queued(MSG_TOO_MANY_OUTPUT_FILES));
    close(CMDFILE_CLOSE_OUTPUT, 52);
    EXPECT_EQ(open(CMDFILE_DATA, CMDFILE_WRITE, "out6"), 52);
    mCloseCommandFiles(2, 0);
    for (INT4 slot = 1; slot <= 6; ++slot)
        EXPECT_TRUE(fs::exists("out" + std::to_string(slot) + ".DAT")) << slot;
}

// Files a user writes come in UTF-8 or Windows-1252 (the first line that is not valid UTF-8
// decides), a byte-order mark before the first line skipped; the system holds Windows-1252 and
// writes its text files in UTF-8.
TEST_F(CommandFilesTest, TextFilesAreDecodedAndWrittenInUtf8) {
    struct Case {
        const char* name;
        const char* bytes;
        std::vector<std::string> lines; // as the system holds them
    };
    const Case cases[] = {
        {"utf8.DAT", "\xEF\xBB\xBF\"Zo\xC3\xAB\"\r\n\xE2\x82\xAC 5\n", {"\"Zo\xEB\"", "\x80 5"}},
        {"ansi.DAT", "plain\n\"Zo\xEB\"\n\xC3\xA9\n", {"plain", "\"Zo\xEB\"", "\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        const INT4 unit = open(CMDFILE_DATA, CMDFILE_READ, c.name);
        ASSERT_GT(unit, 0) << c.name;
        for (int pass = 0; pass < 2; ++pass) { // a repeated exec file is read again from its start
            std::string line;
            for (const std::string& expected : c.lines) {
                ASSERT_EQ(mReadCommandFileLine(unit, line), 0) << c.name;
                EXPECT_EQ(line, expected) << c.name << ", pass " << pass;
            }
            EXPECT_EQ(mReadCommandFileLine(unit, line), 1) << c.name;
            mRewindCommandFile(unit);
        }
        INT4 top = unit;
        close(CMDFILE_CLOSE_INPUT, top);
    }

    const INT4 data = open(CMDFILE_DATA, CMDFILE_WRITE, "out.DAT");
    EXPECT_TRUE(mWriteCommandFileLine(data, "\"Zo\xEB\" \x80"));
    close(CMDFILE_CLOSE_OUTPUT, data);
    EXPECT_EQ(contents("out.DAT"), "\"Zo\xC3\xAB\" \xE2\x82\xAC\n");

    // A name is stored on disk in UTF-8 too, and found again by it.
    const INT4 named = open(CMDFILE_DATA, CMDFILE_WRITE, "na\xEFve");
    ASSERT_GT(named, 0);
    close(CMDFILE_CLOSE_OUTPUT, named);
    EXPECT_TRUE(fs::exists("na\xC3\xAFve.DAT"));
    write("\xC3\xA9tape.DAT", "1\n");
    const INT4 found = open(CMDFILE_DATA, CMDFILE_READ, "\xE9tape");
    EXPECT_GT(found, 0);
    close(CMDFILE_CLOSE_INPUT, found);

    const INT4 journal = open(CMDFILE_JOURNAL, CMDFILE_WRITE, "log.KSJ");
    EXPECT_TRUE(mWriteJournalLine(journal, "NOTE caf\xE9"));
    mCloseJournal(journal);
    EXPECT_EQ(contents("log.KSJ"), "NOTE caf\xC3\xA9\n");

    const INT4 listing = open(CMDFILE_LISTING, CMDFILE_WRITE, "list.LIS");
    EXPECT_EQ(mWriteUnitRecord(listing, "caf\xE9"), 0);
    close(CMDFILE_CLOSE_OUTPUT, listing);
    EXPECT_EQ(contents("list.LIS"), "caf\xC3\xA9\n");
}

TEST_F(CommandFilesTest, StartupSearch) {
    // The user's settings folder of this test.
    const fs::path config = fs::path(folder_) / "config";
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    fs::create_directories(config / "kestrix");

    // Nothing there: nothing opened, no error.
    INT4 unit = 5;
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    EXPECT_EQ(unit, 5);
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_FALSE(mIsStartupFilePending());

    // A start-up file in the working folder (which may hold files someone else made) does not
    // run unless the settings allow it.
    write("STARTUP.KSX", "NOTE started\n");
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    EXPECT_EQ(unit, 5);
    EXPECT_EQ(g_SessionControl.iExecDepth, 0);

    // One in the settings folder runs as the command input, without an announcement, and is
    // known as the start-up file while it is read.
    std::ofstream(config / "kestrix" / "STARTUP.KSX") << "NOTE settings\n";
    const std::string before = sessionText();
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    EXPECT_EQ(unit, 32);
    EXPECT_EQ(g_SessionControl.iExecDepth, 1);
    EXPECT_EQ(sessionText(), before);
    g_OutputState.iInputUnit = unit;
    EXPECT_TRUE(mReadingStartupFile());
    std::string line;
    EXPECT_EQ(mReadCommandFileLine(unit, line), 0);
    EXPECT_EQ(line, "NOTE settings");
    mCloseCommandFiles(1, 0);
    EXPECT_FALSE(mReadingStartupFile());

    // The setting lets the working folder's file run first; a start-up macro there wins and is
    // left to the session loop.
    std::ofstream(config / "kestrix" / "KSX13.INI") << "[General]\nStartupFromWorkingFolder=Yes\n";
    unit = 5;
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    EXPECT_EQ(unit, 32);
    EXPECT_EQ(mReadCommandFileLine(unit, line), 0);
    EXPECT_EQ(line, "NOTE started");
    mCloseCommandFiles(1, 0);
    write("STARTUP.MAC", "NOTE macro\n");
    unit = 5;
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    EXPECT_EQ(unit, 5);
    EXPECT_TRUE(mIsStartupFilePending());
    EXPECT_EQ(mStartupFilePath(), "STARTUP.MAC");
    mClearStartupFilePending();

    if (saved != nullptr)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
