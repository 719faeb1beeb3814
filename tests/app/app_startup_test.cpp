#include "app/preferences/preference_pages.h"
#include "app/startup/app_object.h"
#include "app/startup/app_startup.h"
#include "app/startup/engine_reset.h"
#include "app/windows/main_frame.h"
#include "app/windows/shell_links.h"
#include "base/preferences.h"
#include "command/dialog/dialog_run.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_saved.h"
#include "files/workspace/workspace.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/library_frame.h"
#include "host/exports/exports.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "support/box_recorder.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/cell_store_sizing.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include "host/resource/strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A scratch folder for the run-time files and the configuration; the environment is restored
// afterwards and the engine left as a fresh reset leaves it.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-startup-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        binDir = env("KSX13_RESOURCES");
        savedConfig = env("XDG_CONFIG_HOME");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        mResetAppWindows();
        mResetPreferencePages();
        mResetEngineState();
        host::resetMessageQueue();
    }
    void TearDown() override {
        ::setenv("KSX13_RESOURCES", binDir.c_str(), 1);
        if (savedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        mExitInstance();
        mResetPreferencePages();
        host::resetMessageQueue();
        mResetEngineState();
        fs::remove_all(dir);
    }
    // Run-time files in the scratch folder: the string table and the named support files.
    void useRuntimeFiles(std::initializer_list<const char*> names) {
        const fs::path files = dir / "bin";
        fs::create_directories(files);
        fs::copy_file(fs::path(binDir) / "KSX13.STR", files / "KSX13.STR");
        for (const char* name : names)
            fs::copy_file(fs::path(binDir) / name, files / name);
        ::setenv("KSX13_RESOURCES", files.c_str(), 1);
    }
    fs::path dir;
    std::string binDir, savedConfig;
    ksxtest::BoxRecorder boxes;
};

TEST_F(StartupTest, SupportFilesAreBuiltInTheirFormats) {
    std::ifstream in(fs::path(binDir) / "KSX13.INX", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string index = bytes.str();
    ASSERT_GE(index.size(), 4u);
    const auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(index[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(index[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(index[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(index[at + 3])) << 24;
    };
    const uint32_t count = le32(0);
    ASSERT_EQ(index.size(), 4 + 4 * size_t{count});
    const auto dialogBytes = fs::file_size(fs::path(binDir) / "KSX13.DLG");
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t offset = le32(4 + 4 * n);
        EXPECT_TRUE(offset == 0xFFFFFFFFu || offset + 2 <= dialogBytes) << "dialog " << n;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(binDir) / "KSX13RD.CMD"));
}

// The first required file that is missing, in the checking order, is the one reported.
TEST_F(StartupTest, MissingSupportFileFailsWithItsFullPath) {
    struct Case {
        std::initializer_list<const char*> present;
        const char* reported;
    };
    const Case cases[] = {
        {{"KSX13.INX", "KSX13RD.CMD"}, "KSX13.DLG"},
        {{"KSX13.DLG", "KSX13RD.CMD"}, "KSX13.INX"},
        {{"KSX13.DLG", "KSX13.INX"}, "KSX13RD.CMD"},
        {{}, "KSX13.DLG"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "bin");
        useRuntimeFiles(c.present);
        boxes.boxes.clear();
        EXPECT_TRUE(mInitEngine(""));
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.reported;
        EXPECT_EQ(boxes.boxes[0].text, "File not found");
        EXPECT_EQ(boxes.boxes[0].caption, (dir / "bin" / c.reported).string());
    }
    fs::remove_all(dir / "bin");
    useRuntimeFiles({"KSX13.DLG", "KSX13.INX", "KSX13RD.CMD"});
    boxes.boxes.clear();
    EXPECT_FALSE(mInitEngine(""));
    EXPECT_TRUE(boxes.boxes.empty());
}

// A string table cut short (or missing) is named at start-up, in a text of its own: no other
// text can be read then.
TEST_F(StartupTest, ADamagedStringTableIsNamedAndTheStartFails) {
    useRuntimeFiles({"KSX13.DLG", "KSX13.INX", "KSX13RD.CMD"});
    const fs::path table = dir / "bin" / "KSX13.STR";
    for (const bool missing : {false, true}) {
        if (missing)
            fs::remove(table);
        else
            fs::resize_file(table, fs::file_size(table) / 2);
        boxes.boxes.clear();
        EXPECT_FALSE(mCheckSupportFiles());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(table.string() + " is missing or damaged"), std::string::npos)
            << boxes.boxes[0].text;
    }
    host::openStringTable((fs::path(binDir) / "KSX13.STR").string());
}

// A command-definition file that is cut short, or reads whole but lacks a command the table sends
// to it (a damaged name), stops the start as a damaged string table does: the session would
// otherwise meet each such command without its definition.
TEST_F(StartupTest, ADamagedCommandFileIsNamedAndTheStartFails) {
    useRuntimeFiles({"KSX13.DLG", "KSX13.INX", "KSX13RD.CMD"});
    const fs::path file = dir / "bin" / "KSX13RD.CMD";
    const std::string whole = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string renamed = whole;
    const std::size_t name = renamed.find("CORRELATION");
    ASSERT_NE(name, std::string::npos);
    renamed[name] = 'X';
    for (const Case& c :
         {Case{"cut short", whole.substr(0, whole.size() / 2)}, Case{"a command renamed", renamed}}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        boxes.boxes.clear();
        EXPECT_FALSE(mCheckSupportFiles()) << c.what;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.what;
        EXPECT_NE(boxes.boxes[0].text.find(file.string() + " is missing or damaged"), std::string::npos)
            << boxes.boxes[0].text;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    boxes.boxes.clear();
    EXPECT_TRUE(mCheckSupportFiles());
    EXPECT_TRUE(boxes.boxes.empty());
}

// A string table or help book with one byte changed reads whole, so only its sum shows it: the
// start stops naming the file, rather than print the changed text. A missing help book does not
// stop the start (the help falls back to each command's syntax line).
TEST_F(StartupTest, AStringTableOrHelpBookWithAByteChangedStopsTheStart) {
    useRuntimeFiles({"KSX13.DLG", "KSX13.INX", "KSX13RD.CMD", "KSX13HLP.BK"});
    EXPECT_TRUE(mCheckSupportFiles());
    for (const char* name : {"KSX13.STR", "KSX13HLP.BK"}) {
        const fs::path file = dir / "bin" / name;
        const std::string whole = [&file] {
            std::ifstream in(file, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        const std::size_t at = whole.find("Regression");
        ASSERT_NE(at, std::string::npos) << name;
        std::string changed = whole;
        changed[at] = 'D';
        std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
        boxes.boxes.clear();
        EXPECT_FALSE(mCheckSupportFiles()) << name;
        ASSERT_EQ(boxes.boxes.size(), 1u) << name;
        EXPECT_NE(boxes.boxes[0].text.find(file.string() + " is missing or damaged"), std::string::npos)
            << boxes.boxes[0].text;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    }
    // A book without its sum line (as books were once written) is damaged too.
    const fs::path book = dir / "bin" / "KSX13HLP.BK";
    std::string unsealed = [&book] {
        std::ifstream in(book, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    unsealed.resize(unsealed.rfind("%% checksum "));
    std::ofstream(book, std::ios::binary | std::ios::trunc) << unsealed;
    boxes.boxes.clear();
    EXPECT_FALSE(mCheckSupportFiles());
    fs::remove(book);
    boxes.boxes.clear();
    EXPECT_TRUE(mCheckSupportFiles());
    EXPECT_TRUE(boxes.boxes.empty());
    host::openStringTable((fs::path(binDir) / "KSX13.STR").string());
}

// A folder of the same name is not a file.
TEST_F(StartupTest, FolderInPlaceOfSupportFileIsMissing) {
    useRuntimeFiles({"KSX13.DLG", "KSX13RD.CMD"});
    fs::create_directory(dir / "bin" / "KSX13.INX");
    EXPECT_FALSE(mCheckSupportFiles());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, (dir / "bin" / "KSX13.INX").string());
}

// The file of a print request is taken as given: its case, dots and blanks are kept.
TEST(PrintCommandLine, TheFileIsTakenAsGiven) {
    const std::pair<const char*, const char*> cases[] = {
        {"/P My Data.v2.ksw", "My Data.v2.ksw"},
        {"/pgraph.kgf extra", "graph.kgf extra"},
        {"/P  two.ksw  ", " two.ksw"},
        {"/P", ""},
    };
    for (const auto& [line, file] : cases) {
        std::string text = line;
        EXPECT_EQ(mParsePrintCommandLine(text), 2136) << line;
        EXPECT_EQ(text, file) << line;
    }
    std::string plain = "work.ksw";
    EXPECT_EQ(mParsePrintCommandLine(plain), 0);
    EXPECT_EQ(plain, "work.ksw");
}

TEST_F(StartupTest, StartupPreparesSessionAndShutdownReleasesEverything) {
    // A graph preference saved by an earlier run is in effect once the session starts.
    fs::create_directories(dir / "config" / "kestrix");
    std::ofstream(dir / "config" / "kestrix" / "KSX13.INI") << "[Graphics]\nMaxGraphCt=7\n";
    CmApplication& app = mCreateApplication();
    mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
    ASSERT_TRUE(app.mCreateWindows());
    mReleaseCellStore();
    // A new process has no project object until start-up makes it.
    mDeleteWorkSpace();
    ASSERT_TRUE(mPrepareSession("/p  work.ksw"));
    EXPECT_EQ(mGetCommandLineText(), "/p  work.ksw");
    EXPECT_TRUE(mIsPrintMode());
    EXPECT_TRUE(mIsStartupComplete());
    EXPECT_FALSE(host::isWindowShown(mGetMainFrame()->window()));

    const CmWorksheet* current = mGetCurrentWorksheet();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->mGetTitle().str(), "Worksheet 1");
    EXPECT_EQ(mGetWorksheetCt(), 1);
    EXPECT_TRUE(mShellLinks().hasCurrentWorksheet());
    EXPECT_EQ(mShellLinks().currentWorksheetName(), "Worksheet 1");
    EXPECT_NE(g_CellStore.base(), nullptr);
    EXPECT_NE(host::findExport("mPutLine"), nullptr);
    EXPECT_EQ(mGetAddInCallbackTable()[21], reinterpret_cast<AddInFunction>(&mCreateDeditWindow));
    EXPECT_EQ(mLastDialogCommand(), -1);
    // The project object exists from the start, so that a project file saved by another process
    // is known as one before this session has saved anything.
    ASSERT_NE(g_pWorkSpace, nullptr);
    EXPECT_TRUE(g_pWorkSpace->mIsSaved());
    // The graph document library was handed the host context.
    EXPECT_EQ(ged::mGraphPrefStore(), mGetPrefStore());
    EXPECT_EQ(ged::mThunkData().hWndMain, mGetMainFrame()->window());
    EXPECT_EQ(ged::mThunkData().pGraphDocTemplate, app.m_pGraphTemplate);
    EXPECT_NE(ged::mThunkData().pCursorStack, nullptr);
    EXPECT_EQ(ged::mGraphPrefs().maxGraphs, 7);

    mExitInstance();
    // It keeps no pointer into the closed preference store.
    EXPECT_EQ(ged::mGraphPrefStore(), nullptr);
    ged::mResetGraphLibrary();
    EXPECT_EQ(mGetPrefStore(), nullptr);
    EXPECT_EQ(mGetApplication(), nullptr);
    EXPECT_EQ(mGetCurrentWorksheet(), nullptr);
    EXPECT_EQ(g_CellStore.base(), nullptr);
    EXPECT_EQ(mGetAddInCallbackTable()[21], nullptr);
    EXPECT_FALSE(mIsStartupComplete());
    EXPECT_EQ(g_pWorkSpace, nullptr);
}

// A print-mode start-up ends with its session: after the engine reset the next application's
// windows are placed shown, so the session window can be activated and F1 finds it.
TEST_F(StartupTest, PrintModeEndsWithTheEngineReset) {
    CmApplication& app = mCreateApplication();
    mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
    ASSERT_TRUE(app.mCreateWindows());
    mReleaseCellStore();
    mDeleteWorkSpace();
    ASSERT_TRUE(mPrepareSession("/p work.ksw"));
    ASSERT_TRUE(mIsPrintMode());
    mExitInstance();
    ged::mResetGraphLibrary();

    mResetEngineState();
    EXPECT_FALSE(mIsPrintMode());
    EXPECT_EQ(mGetCommandLineText(), "");
    EXPECT_FALSE(mIsStartupComplete());
    CmApplication& next = mCreateApplication();
    ASSERT_TRUE(next.mCreateWindows());
    ASSERT_NE(next.m_pSessionView, nullptr);
    EXPECT_TRUE(host::isWindowShown(next.m_pSessionView->frame()->window()));
}

// The messages start-up leaves for the main window: a file named without "/P" is opened by 2140
// with the name as given, print mode posts 2136, and the start-of-session check 2141 comes last.
TEST_F(StartupTest, StartupPostsTheOpeningOfTheNamedFileAndTheSessionCheck) {
    const struct {
        const char* line;
        std::vector<uint32_t> posted;
        const char* file; // the text the first message carries
    } cases[] = {
        {"/tmp/Mixed Case/Data.KSW", {2140, 2141}, "/tmp/Mixed Case/Data.KSW"},
        {"/P /tmp/plot.kgf", {2136, 2141}, "/tmp/plot.kgf"},
        {"", {2141}, nullptr},
    };
    for (const auto& c : cases) {
        mExitInstance();
        host::resetMessageQueue();
        CmApplication& app = mCreateApplication();
        mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
        ASSERT_TRUE(app.mCreateWindows());
        mReleaseCellStore();
        ASSERT_TRUE(mPrepareSession(c.line)) << c.line;
        std::vector<uint32_t> posted;
        std::string file;
        host::Message m;
        while (host::peekMessage(m, true)) {
            if (m.window != mGetMainFrame()->window() || m.message < 2136 || m.message > 2141)
                continue;
            if (posted.empty() && m.lParam != 0)
                file = *reinterpret_cast<const std::string*>(m.lParam);
            posted.push_back(m.message);
        }
        EXPECT_EQ(posted, c.posted) << c.line;
        EXPECT_EQ(file, c.file ? c.file : "") << c.line;
    }
}

// The tables a dialog saved at OK live in files of the run: the program's end deletes them.
TEST_F(StartupTest, TheProgramsEndDeletesTheSavedTables) {
    CmApplication& app = mCreateApplication();
    mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
    ASSERT_TRUE(app.mCreateWindows());
    mReleaseCellStore();
    mDeleteWorkSpace();
    ASSERT_TRUE(mPrepareSession(""));
    for (int column = 1; column <= 2; ++column)
        for (int row = 1; row <= 3; ++row)
            mSetNumericCell(column, row, row * column);
    constexpr int kPlotDialog = 4, kPlotGraphs = 3;
    host::setDialogResponder([](host::WindowId dialog) {
        CmPushedTable pushed(mFindTable(kPlotGraphs));
        EXPECT_TRUE(mSetCellText(1, "C1", false, 1));
        EXPECT_TRUE(mSetCellText(2, "C2", false, 1));
        host::clickButton(dialog, 1);
    });
    ASSERT_EQ(mRunDialogCommand(kPlotDialog), 1);
    host::setDialogResponder({});
    const std::string file = mSavedTableFile(kPlotDialog);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(fs::exists(file));
    mExitInstance();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(mSavedTableFile(kPlotDialog), "");
}

// The shell's answers follow the session window and the pending-command flag once installed.
TEST_F(StartupTest, InstalledLinksReachTheSession) {
    mInstallShellLinks();
    ShellLinks& l = mShellLinks();
    l.busyFlag(1);
    EXPECT_EQ(mBusyFlag(2), 1);
    l.busyFlag(0);
    EXPECT_EQ(mBusyFlag(2), 0);
    mSessionView().mEnableCommands(1);
    EXPECT_TRUE(l.sessionCommandsEnabled());
    mSessionView().mEnableCommands(0);
    EXPECT_FALSE(l.sessionCommandsEnabled());
    EXPECT_FALSE(l.hasCurrentWorksheet());
}

} // namespace
