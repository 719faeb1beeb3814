// The program at the console with piped input: a session that prints far more than the session
// window holds ends, in bounded time and memory, and says once that the window's first half is
// discarded; questions nobody can answer take their safe answer without reading input lines.
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KSX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KSX_ADDRESS_SANITIZER 1
#endif
#endif

namespace fs = std::filesystem;

namespace {

class ConsolePipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (*ksxtest::programPath() == '\0')
            GTEST_SKIP() << "no program in this build";
        folder = fs::temp_directory_path() / ("ksx_console_pipe_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program on `input`; false when it failed or was stopped after its time ran out.
    // With `interruptWhen`, Ctrl+C is sent once, as soon as that file has appeared in the folder
    // (the program has got that far, its handler installed), however slowly it starts.
    // A script's statuses: 0 all went well, 3 a command failed, 4 the input ended without STOP.
    static bool endedAsAScript(int status) { return status == 0 || status == 3 || status == 4; }
    bool run(const std::string& input, const std::string& interruptWhen = {},
             const std::string& options = {}) {
        std::ofstream(folder / "in.txt", std::ios::binary) << input;
        const std::string environment =
            "env -u KSX13_RESOURCES XDG_CONFIG_HOME='" + (folder / "config").string() + "' LC_ALL=C ";
        const std::string program = "'" + std::string(ksxtest::programPath()) + "' --console " + options +
                                    " < in.txt > out.txt 2> err.txt";
        std::string command = "cd '" + folder.string() + "' || exit 1; " + environment +
                              "timeout --foreground -k 60 600 " + program;
        // In the foreground mode, timeout passes a Ctrl+C on to the program once; otherwise it
        // sends it to the program and again to its process group, and a program that has handled
        // the first takes the second as "press again to end".
        if (!interruptWhen.empty())
            command += " & pid=$!; i=0; while [ ! -e '" + interruptWhen +
                       "' ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i + 1)); done; sleep 0.5; kill -INT $pid; "
                       "wait $pid";
        const int status = std::system(command.c_str());
        lastStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return !interruptWhen.empty() || (WIFEXITED(status) && endedAsAScript(WEXITSTATUS(status)));
    }
    // Runs the program on `input` as its own child and returns its peak resident memory in
    // kilobytes (the program's and its helpers'), -1 when it did not end normally.
    long peakKilobytes(const std::string& input) {
        std::ofstream(folder / "in.txt", std::ios::binary) << input;
        const std::string command =
            "cd '" + folder.string() + "' || exit 1; exec env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
            (folder / "config").string() + "' LC_ALL=C timeout -k 60 900 '" +
            std::string(ksxtest::programPath()) + "' --console < in.txt > out.txt 2> err.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child < 0)
            return -1;
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            !endedAsAScript(WEXITSTATUS(status)))
            return -1;
        return usage.ru_maxrss;
    }
    std::string output() const {
        std::ifstream in(folder / "out.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::size_t count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    fs::path folder;
    // The exit status of the last run (-1 when it did not exit).
    int lastStatus = -1;
};

TEST_F(ConsolePipeTest, AMillionOutputLinesEndWithOneNoteAndBoundedMemory) {
    std::string input;
    constexpr int kLines = 1000000;
    input.reserve(kLines * 7 + 16);
    for (int i = 0; i < kLines; ++i)
        input += "NOTE x\n";
    input += "NOTE last\n";
    ASSERT_TRUE(run(input));
    const std::string out = output();
    EXPECT_EQ(count(out, "KSX > NOTE x\n"), static_cast<std::size_t>(kLines));
    EXPECT_NE(out.find("KSX > NOTE last"), std::string::npos);
    EXPECT_EQ(count(out, "Session window is full"), 1u);
    // The session window keeps at most its preference's number of lines, whatever went through.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "peak resident kilobytes";
}

// A question that risks data is answered No where nobody can answer it; the lines after the
// command are run as commands, not read as answers, and the session says once what was taken.
// The command it declined did not do its work: the script ends with status 3.
TEST_F(ConsolePipeTest, UnaskedQuestionsReadNoInputAndAreNotedOnce) {
    std::ofstream(folder / "m.mac") << "LET K1 = 5\n";
    ASSERT_TRUE(run("EXEC 'm.mac'\nyes\nEXEC 'm.mac'\nPRINT K1\nSTOP\n"));
    EXPECT_EQ(lastStatus, 3);
    const std::string out = output();
    EXPECT_EQ(count(out, "Do you wish to continue anyway?"), 1u) << out;
    EXPECT_NE(out.find("Not asked, since no one can answer here"), std::string::npos) << out;
    // "yes" was a command line, not an answer, and the file was not run.
    EXPECT_NE(out.find("KSX > yes"), std::string::npos) << out;
    EXPECT_EQ(out.find("K1    5"), std::string::npos) << out;
}

// A file that a script writes again is replaced, as its command says, with a note: nobody is
// there to be asked, and the line after the command is the next command.
TEST_F(ConsolePipeTest, AScriptReplacesTheFilesItWritesAgain) {
    ASSERT_TRUE(run("SET C1\n1 2 3\nEND\nWRITE 'd' C1\nLET C1(1) = 9\nWRITE 'd' C1\nNOTE next\n"
                    "READ 'd' C2\nPRINT C2\nSTOP\n"));
    EXPECT_EQ(lastStatus, 0);
    const std::string out = output();
    EXPECT_EQ(count(out, "* NOTE  * Existing file replaced."), 1u) << out;
    EXPECT_EQ(out.find("Answer taken"), std::string::npos) << out;
    EXPECT_NE(out.find("KSX > NOTE next"), std::string::npos) << out;
    std::ifstream file(folder / "d.DAT");
    std::string first;
    file >> first;
    EXPECT_EQ(first, "9");
}

// A named pipe or a folder given to RETRIEVE or WOPEN is refused at once, before it is opened
// (a pipe would be waited on for ever): each command is an error and the script goes on.
TEST_F(ConsolePipeTest, FilesThatAreNoRegularFilesAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((folder / "x.KSW").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "x.csv").c_str(), 0600), 0);
    fs::create_directories(folder / "d.KSW");
    ASSERT_TRUE(run("RETRIEVE 'x'\nWOPEN 'x.csv'\nRETRIEVE 'd.KSW'\nWOPEN 'd.KSW'\nNOTE done\nSTOP\n"));
    EXPECT_EQ(lastStatus, 3);
    const std::string out = output();
    EXPECT_EQ(count(out, "* ERROR * Not a file (a folder, a device or a named pipe): "), 4u) << out;
    EXPECT_NE(out.find("KSX > NOTE done"), std::string::npos) << out;
}

// Ctrl+C stops a macro that would loop forever (or for hours, in a loop whose turns show
// nothing) at its next statement and gives the script up: the session says so, the commands
// after it do not run, and the script ends with status 4.
TEST_F(ConsolePipeTest, CtrlCStopsAnEndlessMacroAndGivesTheScriptUp) {
    for (const char* loop : {"WHILE 1 = 1\nLET K1 = K1 + 1\nENDWHILE\n",
                             "NOECHO\nDO K2 = 1:2000000000\nLET K1 = K1 + K2\nLET C1(1) = K2\nENDDO\n"}) {
        SCOPED_TRACE(loop);
        fs::remove(folder / "started.DAT");
        std::ofstream(folder / "loop.mac") << "GMACRO\nLOOP\nLET K1 = 0\nLET C1(1) = 1\nWRITE 'started' C1\n"
                                           << loop << "ENDMACRO\n";
        run("%loop.mac\nNOTE after\nSTOP\n", "started.DAT");
        EXPECT_EQ(lastStatus, 4);
        const std::string out = output();
        EXPECT_NE(out.find("* NOTE  * Cancellation by user."), std::string::npos) << out;
        EXPECT_NE(out.find("The script was interrupted (Ctrl+C)"), std::string::npos) << out;
        EXPECT_EQ(out.find("KSX > NOTE after"), std::string::npos) << out;
    }
}

// Input written as typed at a terminal (with its replies) goes on after Ctrl+C, as a person's
// session does: the macro stops and the next command runs.
TEST_F(ConsolePipeTest, CtrlCStopsAnEndlessMacroAndTypedInputGoesOn) {
    std::ofstream(folder / "loop.mac") << "GMACRO\nLOOP\nLET K1 = 0\nLET C1(1) = 1\nWRITE 'started' C1\n"
                                          "WHILE 1 = 1\nLET K1 = K1 + 1\nENDWHILE\nENDMACRO\n";
    run("%loop.mac\nNOTE after\n", "started.DAT", "--replies-in-input");
    const std::string out = output();
    EXPECT_NE(out.find("* NOTE  * Cancellation by user."), std::string::npos) << out;
    EXPECT_NE(out.find("KSX > NOTE after"), std::string::npos) << out;
}

// Ctrl+C during one long command stops it at its next check: the session says so, the column
// it was filling keeps its old values, and (input typed as at a terminal goes on) the next
// command prints in full.
TEST_F(ConsolePipeTest, CtrlCStopsALongRandomAndKeepsTheColumn) {
    run("SET C1\n7 8 9\nEND\nWRITE 'started' C1\nRANDOM 100000000 C1 C2\nINFO C1 C2\nPRINT C1\n",
        "started.DAT", "--replies-in-input");
    const std::string out = output();
    const std::size_t cancelled = out.find("* NOTE  * Cancellation by user.");
    ASSERT_NE(cancelled, std::string::npos) << out;
    // The overwritten column has its three values again; the new one was left without data.
    EXPECT_NE(out.find("C1           3", cancelled), std::string::npos) << out;
    EXPECT_NE(out.find("C2           0", cancelled), std::string::npos) << out;
    const std::size_t print = out.find("KSX > PRINT C1", cancelled);
    ASSERT_NE(print, std::string::npos) << out;
    EXPECT_NE(out.find("   7   8   9", print), std::string::npos) << out;
}

// Ctrl+C during a long computation that stores its results at the end (the clustering of 8000
// observations takes over a second, well past the half second before the break) stops it within
// its computation: the session says so, the column it would have stored at its end is not made,
// and the next commands run.
TEST_F(ConsolePipeTest, CtrlCStopsALongClusteringAndStoresNothing) {
    run("BASE 7\nRANDOM 8000 C1-C3\nSET C10\n1 2 3\nEND\nWRITE 'started' C10\nCLUOBS C1-C3;\nNUMBER 3;\n"
        "MEMBERSHIP C4.\nINFO\nNOTE after\nSTOP\n",
        "started.DAT", "--replies-in-input");
    const std::string out = output();
    const std::size_t cancelled = out.find("* NOTE  * Cancellation by user.");
    ASSERT_NE(cancelled, std::string::npos) << out;
    // The worksheet as it was: C1-C3 and C10, no C4.
    const std::size_t info = out.find("KSX > INFO", cancelled);
    ASSERT_NE(info, std::string::npos) << out;
    EXPECT_NE(out.find("C10", info), std::string::npos) << out;
    EXPECT_EQ(out.find("C4 ", info), std::string::npos) << out;
    EXPECT_NE(out.find("KSX > NOTE after", info), std::string::npos) << out;
}

// A long session of ordinary commands holds its memory flat: what the program needs at its
// peak after 10^5 commands is what it needed after 2 x 10^4. Memory that a command's data took
// is given back or used again, and nothing the session keeps per command grows (the session
// window and the history are bounded; output goes to a file).
TEST_F(ConsolePipeTest, AHundredThousandMixedCommandsHoldMemoryFlat) {
#ifdef KSX_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#else
    // Eighteen lines a round; one round in 250 makes larger columns and sorts them.
    auto commands = [](int lines) {
        std::string text = "OH 0\nBRIEF 1\n";
        for (long round = 0, written = 2; written < lines; ++round) {
            const int rows = round % 250 == 0 ? 200000 : 500 + round % 7 * 100;
            const std::string n = std::to_string(rows);
            // A matrix of two columns for the small rounds; columns for the large ones.
            const std::string copies = rows > 1000 ? "C9 C10" : "M1";
            std::string one = "RANDOM " + n + " C1\n";
            one += "RANDOM " + n + " C2;\nUNIFORM 0 10.\n";
            one += "LET C3 = C1 * 2 + C2\nSORT C1 C4\nSORT C3 C1 C5 C6;\nBY C3.\nDESCRIBE C1 C2\n";
            one += "LET K1 = MEAN(C3)\nLET C7 = ROUND(C2)\nNAME C1 'first' C2 'second'\nLET C8 = RANK(C1)\n";
            one += "COPY C1 C2 " + copies + "\nERASE " + copies + "\n";
            one += "NOTE round " + std::to_string(round) + "\nERASE C3-C8\nLET K2 = N(C1)\nERASE C1 C2\n";
            text += one;
            written += static_cast<long>(std::count(one.begin(), one.end(), '\n'));
        }
        return text;
    };
    const long early = peakKilobytes(commands(20000));
    ASSERT_GT(early, 0) << "the run of 2 x 10^4 commands failed";
    const long late = peakKilobytes(commands(100000));
    ASSERT_GT(late, 0) << "the run of 10^5 commands failed";
    const std::string out = output();
    EXPECT_EQ(out.find("* ERROR *"), std::string::npos) << out.substr(0, 4000);
    EXPECT_LE(static_cast<double>(late), 1.05 * static_cast<double>(early))
        << "peak resident kilobytes after 2 x 10^4 commands: " << early << ", after 10^5: " << late;
#endif
}

// Output that cannot be written (a full disk) ends the session with a message on the error
// stream and the status of a script given up (4), not as a success; no more input is read.
TEST_F(ConsolePipeTest, OutputThatCannotBeWrittenEndsTheSessionWithAMessage) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    std::ofstream(folder / "in.txt") << "SET C1\n1 2 3\nEND\nPRINT C1\nWSAVE 'kept'\nSTOP\n";
    const std::string command =
        "cd '" + folder.string() + "' || exit 1; env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
        (folder / "config").string() + "' LC_ALL=C timeout -k 60 600 '" +
        std::string(ksxtest::programPath()) + "' --console < in.txt > /dev/full 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::ifstream err(folder / "err.txt");
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ksx13: the session's output could not be written (No space left on device)"),
              std::string::npos)
        << text;
    EXPECT_FALSE(fs::exists(folder / "kept.KSW"));
}

} // namespace
