// The work space of a macro invocation: the limits of its areas end the compilation or the run
// with macro error 46, and every object a run took is given back when it ends.
#include "command/macro/macro_errors.h"
#include "command/macro/macro_invocation.h"
#include "command/macro/macro_work_objects.h"
#include "services/session_control.h"
#include "support/session_fixture.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class MacroWorkSpace : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("ksx_macro_space_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        mResetMacroErrors();
    }
    void TearDown() override {
        for (const INT4 off : {9, 10, 11})
            mSetMacroSwitch(off);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        SessionFixture::TearDown();
    }
    // Writes macro file `name` and invokes it; the session's text afterwards.
    std::string invoke(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / (name + ".MAC");
        std::ofstream(path) << text;
        if (run("%'" + path.string() + "'") == COMMAND_MACRO)
            mInvokeMacro();
        return sessionText();
    }
    std::filesystem::path folder_;
};

std::string notes(int count, int width) {
    std::string text = "GMACRO\nM\n";
    for (int i = 0; i < count; ++i)
        text += "NOTE " + std::string(static_cast<std::size_t>(width), 'x') + "\n";
    return text + "ENDMACRO\n";
}

constexpr const char* kNoRoom = "** ERROR ** Not enough work space for macro processor.\n"
                                "         ** Increase worksheet size or erase unnecessary variables.";

// A file whose text or code does not fit its areas is not run; one just within them is.
TEST_F(MacroWorkSpace, FileAreas) {
    struct Case {
        const char* what;
        int count, width;
        bool fits;
    };
    const Case cases[] = {
        {"text of 400 lines of 155 characters", 400, 150, false},
        {"text of 300 lines of 155 characters", 300, 150, true},
        {"code of 5100 statements", 5100, 1, false},
        {"code of 4900 statements", 4900, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mResetMacroErrors();
        const std::string text = invoke("big", notes(c.count, c.width));
        EXPECT_EQ(g_MacroErrors.counts[46], c.fits ? 0 : 1);
        EXPECT_EQ(text.find(kNoRoom) != std::string::npos, !c.fits) << text.substr(text.size() - 400);
        EXPECT_EQ(mMacroIntegerObjectsHeld(), 0);
        EXPECT_EQ(mMacroTextObjectsHeld(), 0);
        mSessionView().mClearAll();
    }
}

// With the debugging switch on, error 46 adds the note for macro writers.
TEST_F(MacroWorkSpace, NoteForMacroWritersWhileDebugging) {
    mSetMacroSwitch(7);
    const std::string text = invoke("big", notes(400, 150));
    EXPECT_NE(text.find(std::string(kNoRoom) +
                        "\n** NOTE ** Macro writers: you may need to split the macro into multiple\n"
                        "        ** files and use SWAP."),
              std::string::npos)
        << text.substr(text.size() - 600);
}

// A cell store without room for the invocation's objects: error 46, nothing compiled.
TEST_F(MacroWorkSpace, CellStoreTooSmall) {
    INT4 top = 0;
    mGetCellStoreTop(top);
    mSetCellStoreSize(top + 1000);
    const std::string text = invoke("small", "GMACRO\nM\nNOTE ran\nENDMACRO\n");
    EXPECT_EQ(g_MacroErrors.counts[46], 1);
    EXPECT_EQ(text.find("ran"), std::string::npos) << text;
    INT4 after = 0;
    mGetCellStoreTop(after);
    EXPECT_EQ(after, top);
}

// Calls to the deepest level take a frame per level and give every one back.
TEST_F(MacroWorkSpace, FramesGivenBack) {
    INT4 top = 0;
    mGetCellStoreTop(top);
    // M calls R1 with a column, R1 calls R2, ... R19 writes its note.
    std::string macro = "MACRO\nM\nMCOLUMN X\nCALL R1 X\nENDMACRO\n";
    for (int level = 1; level <= 19; ++level) {
        macro += "MACRO\nR" + std::to_string(level) + " Y\nMCOLUMN Y Z.1-Z.3\n";
        macro += level < 19 ? "CALL R" + std::to_string(level + 1) + " Z.2\n" : "NOTE deepest\n";
        macro += "ENDMACRO\n";
    }
    const std::string text = invoke("deep", macro);
    EXPECT_NE(text.find("deepest"), std::string::npos) << text;
    EXPECT_EQ(g_MacroErrors.highestSeverity, 0) << text;
    EXPECT_EQ(mMacroIntegerObjectsHeld(), 0);
    EXPECT_EQ(mMacroTextObjectsHeld(), 0);
    INT4 after = 0;
    mGetCellStoreTop(after);
    EXPECT_LE(after, top);
}

// Global macros in files of their own: a chain of them, each calling the next, runs as deep as
// the call levels allow (each file and each level holds a text of the run); a deeper chain stops
// at the level limit, and a macro calling more files than the run can hold stops with the
// work-space error, never with an internal-error text.
TEST_F(MacroWorkSpace, ChainsAndManyFilesOfGlobalMacros) {
    struct Case {
        const char* what;
        int files;
        bool chain;
        const char* said; // the error said, or "" for a run to its end
    };
    const Case cases[] = {
        {"a chain of 12", 12, true, ""},
        {"a chain of 19", 19, true, ""},
        {"a chain of 30", 30, true, "Too many layers of subroutine calls."},
        {"60 calls of other files", 60, false, ""},
        {"220 calls of other files", 220, false, "Not enough work space for macro processor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mResetMacroErrors();
        mSessionView().mClearAll();
        std::string main = "GMACRO\nMAIN\n";
        for (int i = 1; i <= c.files; ++i) {
            const std::string name = "G" + std::to_string(i);
            const std::string next =
                c.chain && i < c.files ? "%" + (folder_ / ("G" + std::to_string(i + 1))).string() + "\n" : "";
            std::ofstream(folder_ / (name + ".MAC"))
                << "GMACRO\n" + name + "\nNOTE reached\n" + next + "ENDMACRO\n";
            if (!c.chain || i == 1)
                main += "%" + (folder_ / name).string() + "\n";
        }
        const std::string text = invoke("main", main + "ENDMACRO\n");
        EXPECT_EQ(text.find("Error in Kestrix system"), std::string::npos) << text;
        EXPECT_EQ(text.find("ASSERTION"), std::string::npos) << text;
        if (*c.said == '\0') {
            EXPECT_EQ(text.find("** ERROR **"), std::string::npos) << text;
            std::size_t reached = 0;
            for (std::size_t at = text.find("reached"); at != std::string::npos;
                 at = text.find("reached", at + 1))
                ++reached;
            EXPECT_EQ(reached, static_cast<std::size_t>(c.files));
        } else {
            EXPECT_NE(text.find(c.said), std::string::npos) << text;
        }
        EXPECT_EQ(mMacroTextObjectsHeld(), 0);
        EXPECT_EQ(mMacroIntegerObjectsHeld(), 0);
    }
}

// The smallest work space (W = 1536 words) holds an invoking statement of 75 further lines;
// the 75th line appended stops the reading with its error line, and nothing runs.
TEST_F(MacroWorkSpace, InvokingStatementRecordFull) {
    struct Case {
        int subcommands;
        bool full;
    };
    for (const Case c : {Case{70, false}, Case{80, true}}) {
        SCOPED_TRACE(c.subcommands);
        mResetMacroErrors();
        mSessionView().mClearAll();
        mSetCellStoreSize(8000);
        ASSERT_EQ(mMacroWorkWords(), 1536);
        const std::filesystem::path path = folder_ / "subs.MAC";
        std::ofstream(path) << "MACRO\nM;\nS K.\nMCONSTANT K\nNOTE ran\nENDMACRO\n";
        std::string lines = "%'" + path.string() + "';";
        for (int i = 0; i < c.subcommands; ++i)
            lines += "\nS 1;";
        lines += "\nS 1.";
        type(lines);
        read();
        INT4 result = -1;
        mPrepareCommandText();
        mDispatchCommand(result);
        ASSERT_EQ(result, COMMAND_MACRO);
        mInvokeMacro();
        const std::string text = sessionText();
        EXPECT_EQ(text.find("* ERROR * Too many subcommand/continuation lines.") != std::string::npos, c.full)
            << text.substr(0, 300);
        mResetEngineState();
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        mSetInputWaitPump([] { mPostCloseRequest(); });
    }
}

// A macro that fails gives back the session settings it changed; one that ends normally leaves
// them as it set them.
TEST_F(MacroWorkSpace, SettingsAfterTheRun) {
    struct Case {
        const char* what;
        const char* body;
        INT4 titles, fitConstant;
    };
    const Case cases[] = {
        {"fails", "NOTITLE\nNOCONSTANT\nLET K1 = 1 +\n", 1, 1},
        {"ends normally", "NOTITLE\nNOCONSTANT\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_SessionControl.bShowTitles = 1;
        g_SessionControl.bFitConstant = 1;
        const std::string text = invoke("settings", std::string("GMACRO\nM\n") + c.body + "ENDMACRO\n");
        EXPECT_EQ(g_SessionControl.bShowTitles, c.titles) << text;
        EXPECT_EQ(g_SessionControl.bFitConstant, c.fitConstant) << text;
        mResetForCommand(1);
        mClearMessages();
        mSetErrorCount(0);
    }
}

} // namespace
