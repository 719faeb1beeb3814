// WRITE: the automatic, tab-delimited and FORMAT layouts, into the session and into files, and
// the subcommands it refuses.
#include "support/box_recorder.h"
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/session_link.h"
#include "worksheet/cell_store.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class WriteTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        char pattern[] = "/tmp/ksx_write_XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override {
        std::remove(path("out.dat").c_str());
        rmdir(folder_.c_str());
        DataSessionTest::TearDown();
    }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    static std::string fileText(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs a command with its subcommand lines.
    static void command(const std::string& lines) {
        mResetForCommand(1);
        mClearQueueInterrupt();
        type(lines);
        read();
        INT4 result = -1;
        mPrepareCommandText();
        mDispatchCommand(result);
    }
    static void textColumn(INT4 column, const std::vector<const char*>& texts, INT4 width) {
        mAllocateAlphaColumn(column, static_cast<INT4>(texts.size()), width);
        for (std::size_t i = 0; i < texts.size(); ++i)
            mSetAlphaCell(column, static_cast<INT4>(i + 1), texts[i]);
    }

    std::string folder_;
};

TEST_F(WriteTest, TabLayoutIntoAFileWithNames) {
    setNumbers(1, {1, 2, 3});
    setNumbers(2, {1.5, M, 3.25, 4, 5});
    textColumn(3, {"ab   ", "c    "}, 5);
    command("WRITE '" + path("out") + "' C1 C2 C3;\nTAB.");
    EXPECT_EQ(mGetErrorCount(), 0) << sessionText();
    // No extension in the name: ".DAT" is added.
    EXPECT_EQ(fileText(path("out.DAT")),
              "C1\tC2\tC3\n1\t1.50\tab\n2\t*\tc\n3\t3.25\t\n*\t4.00\t\n*\t5.00\t\n");
    std::remove(path("out.DAT").c_str());
    EXPECT_NE(g_MessageCollector.find(14), nullptr); // column lengths differ: a note
}

TEST_F(WriteTest, FormatLayouts) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"(F5.1,2X,F6.2)", "\n  1.0    1.50\n  2.0   -2.25"},
        {"(I3,' | ',F4.1)", "\n  1 |  1.5\n  2 | -2.3"}, // rounding half up on the magnitude
        {"(F4.0,/,F5.2)", "\n   1\n 1.50\n   2\n-2.25"},
        {"(T4,F3.0,T1,F2.0)", "\n 2   1\n-2   2"},
        {"(2(F5.1))", "\n  1.0  1.5\n  2.0 -2.3"},
    };
    for (const Case& c : cases) {
        mClearPendingOutput();
        setNumbers(1, {1, 2});
        setNumbers(2, {1.5, -2.25});
        command(std::string("WRITE C1 C2;\nFORMAT ") + c.format + ".");
        EXPECT_EQ(mGetErrorCount(), 0) << c.format << sessionText();
        EXPECT_TRUE(shows(c.expected)) << c.format << "\n" << sessionText();
    }
}

TEST_F(WriteTest, AutomaticLayoutWrapsLongLines) {
    g_OutputState.iOutputWidth = 20;
    for (INT4 c = 1; c <= 4; ++c)
        setNumbers(c, {123.25, 4});
    command("WRITE C1-C4");
    EXPECT_TRUE(shows("\n123.25  123.25 &\n123.25  123.25\n  4.00    4.00 &\n  4.00    4.00"))
        << sessionText();
}

TEST_F(WriteTest, DecimalComma) {
    setNumbers(1, {1.5, 2.25});
    command("WRITE C1;\nDECI ','.");
    EXPECT_TRUE(shows("\n1,50\n2,25")) << sessionText();
    command("WRITE C1");
    EXPECT_TRUE(shows("\n1.50\n2.25")) << sessionText();
}

TEST_F(WriteTest, RefusedCombinations) {
    setNumbers(1, {1, 2});
    setNumbers(2, {3, 4});
    textColumn(3, {"ab", "cd"}, 2);
    struct Case {
        const char* lines;
        const char* shown;
    };
    const Case cases[] = {
        {"WRITE C1 C2;\nFORMAT (F5.1,F5.1);\nTAB.", "TAB cannot be used with FORMAT."},
        {"WRITE C1 C2;\nTAB;\nFORMAT (F5.1,F5.1).", "FORMAT cannot be used with TAB or NONAMES."},
        {"WRITE C1 C2;\nFORMAT (F5.1,F5.1);\nNONAMES.", "NONAMES cannot be used with FORMAT."},
        {"WRITE C1;\nNONAMES.", "NONAMES cannot be used without TAB."},
        {"WRITE C1 C2;\nFORMAT (F5.2).", "Number of columns does not agree with format."},
        {"WRITE C1;\nFORMAT (A8).", "Cannot use text format with numeric data."},
        {"WRITE C3;\nFORMAT (F5.2).", "Cannot use numeric format with text data."},
        {"WRITE C1;\nFORMAT (DT10 m/d/yy).", "Cannot use time format with numeric data."},
        {"WRITE C1;\nDECI ';'.", "Only \".\" or \",\" may be used as the decimal separator."},
        {"WRITE C1;\nFORMAT (T510,F4.0).", "Output line exceeds maximum length of 512."},
    };
    for (const Case& c : cases) {
        command(c.lines);
        EXPECT_TRUE(shows(c.shown)) << c.lines << "\n" << sessionText();
    }
    command("WRITE");
    EXPECT_NE(g_MessageCollector.find(4), nullptr);
}

TEST_F(WriteTest, NoReplaceKeepsTheExistingFile) {
    {
        std::ofstream out(path("out.dat"));
        out << "old\n";
    }
    setNumbers(1, {1});
    command("WRITE '" + path("out.dat") + "' C1;\nNOREPLACE.");
    EXPECT_NE(g_MessageCollector.find(41), nullptr);
    EXPECT_EQ(fileText(path("out.dat")), "old\n");
    // Typed at the keyboard, the file is replaced when the user says so.
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDNO, host::IDYES};
    command("WRITE '" + path("out.dat") + "' C1");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Replace " + path("out.dat") + " ?");
    EXPECT_EQ(fileText(path("out.dat")), "old\n");
    command("WRITE '" + path("out.dat") + "' C1");
    EXPECT_EQ(fileText(path("out.dat")), "1\n");
    EXPECT_TRUE(shows("* NOTE  * Existing file replaced.")) << sessionText();
}

} // namespace
