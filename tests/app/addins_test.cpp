// Add-in libraries: the sample add-in (tests/support/sample_addin.cpp, built as KSX13BDR.so) is
// loaded from the configured folder only, gets its menu at the end of the menu bar with the
// command ids 9000 on, receives the menu's commands through the main frame and the arguments of
// BACK; a second add-in (tests/support/wide_addin.cpp, KSX12BDR.so) of more items than an add-in
// may have is numbered before it. A library that cannot be loaded or a folder that is not absolute
// is reported.
#include "app/startup/addins.h"
#include "app/startup/engine_reset.h"
#include "app/windows/application_object.h"
#include "app/windows/shell_links.h"
#include "base/missing_value.h"
#include "host/sys/shared_library.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "shell_fixture.h"
#include "support/test_paths.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_frames.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AddInsTest : public ShellTest {
protected:
    void TearDown() override {
        mUnloadAddIns();
        ShellTest::TearDown();
    }
    static AddInSettings sample() { return {ksxtest::sampleAddInFolder(), {"KSX13BDR.so"}}; }
    template <class F> static F sampleEntry(const char* name) {
        host::LibraryFailure failure;
        void* module = host::openSharedLibrary(
            (std::string(ksxtest::sampleAddInFolder()) + "/KSX13BDR.so").c_str(), failure);
        F f = reinterpret_cast<F>(host::findSharedLibrarySymbol(module, name));
        host::closeSharedLibrary(module); // the add-in layer still holds it
        return f;
    }
    static int lastItem() { return sampleEntry<int (*)()>("SampleLastItem")(); }
    static std::string lastArguments() { return sampleEntry<const char* (*)()>("SampleLastArguments")(); }
    static std::string readColumn(INT4 column) {
        return sampleEntry<const char* (*)(int32_t)>("SampleReadColumn")(column);
    }
};

TEST_F(AddInsTest, TheMenuComesAtTheEndOfTheMenuBarWithIdsFrom9000) {
    const host::MenuHandle bar = mGetMainMenu();
    const int before = host::menuItemCount(bar);
    ASSERT_TRUE(mLoadAddIns(sample()));
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(host::menuItemCount(bar), before + 1);
    const auto top = host::menuItem(bar, static_cast<uint32_t>(before), host::MF_BYPOSITION);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->text, "Sample");
    const std::vector<host::MenuItem> items = host::menuItems(top->popup);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].id, 9000u);
    EXPECT_EQ(items[0].text, "Describe C1");
    EXPECT_TRUE(items[1].isSeparator());
    EXPECT_EQ(items[2].text, "Tools");
    const std::vector<host::MenuItem> tools = host::menuItems(items[2].popup);
    ASSERT_EQ(tools.size(), 4u); // the empty piece between ";;" is skipped
    EXPECT_EQ(tools[0].id, 9001u);
    EXPECT_TRUE(tools[1].isSeparator());
    EXPECT_EQ(tools[2].id, 9002u);
    EXPECT_EQ(tools[3].id, 9003u);
    EXPECT_EQ(items[3].id, 9004u);
    UINT4 first = 0, last = 0;
    mGetAddInCommandRange(0, first, last);
    EXPECT_EQ(first, 9000u);
    EXPECT_EQ(last, 9004u);
}

TEST_F(AddInsTest, MenuCommandsReachTheAddIn) {
    ASSERT_TRUE(mLoadAddIns(sample()));
    // text to run: queued as typed commands, the command pending
    host::sendMessage(frame()->window(), host::WM_COMMAND, 9000, 0);
    EXPECT_EQ(lastItem(), 0);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (std::pair<INT4, std::string>{2, "DESCRIBE C1\n"}));
    EXPECT_EQ(busy, 1);
    // a dialog number and an empty answer
    EXPECT_TRUE(mDispatchAddInCommand(9001));
    EXPECT_EQ(lastItem(), 1);
    EXPECT_TRUE(mDispatchAddInCommand(9003));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "No command was specified for Kestrix Backdoor.");
    // an item the add-in does not handle, and an id no add-in owns
    EXPECT_FALSE(mDispatchAddInCommand(9004));
    EXPECT_EQ(lastItem(), 4);
    EXPECT_FALSE(mDispatchAddInCommand(9010));
}

// A second add-in's items are numbered on after the first's, which keeps only 16 of its 20 items;
// the main frame passes only the ids 9000-9015 on, so the second add-in's items do nothing when
// chosen. A command field of 125 opens the generated dialog 40125.
TEST_F(AddInsTest, ASecondAddInIsNumberedOnAndOnlyTheFirstSixteenIdsAreRouted) {
    const host::MenuHandle bar = mGetMainMenu();
    const int before = host::menuItemCount(bar);
    ASSERT_TRUE(mLoadAddIns({ksxtest::sampleAddInFolder(), {"KSX12BDR.so", "KSX13BDR.so"}}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Maximum number of menu items exceeds 16.  Extra items will be ignored.");
    ASSERT_EQ(mAddInCount(), 2);
    ASSERT_EQ(host::menuItemCount(bar), before + 2);
    const std::vector<host::MenuItem> wide =
        host::menuItems(host::menuItem(bar, static_cast<uint32_t>(before), host::MF_BYPOSITION)->popup);
    ASSERT_EQ(wide.size(), 16u);
    EXPECT_EQ(wide.front().text, "Item 1");
    EXPECT_EQ(wide.back().text, "Item 16");
    EXPECT_EQ(wide.back().id, 9015u);
    const struct {
        INT4 index;
        UINT4 first, last;
    } ranges[] = {{0, 9000, 9015}, {1, 9016, 9020}};
    for (const auto& r : ranges) {
        UINT4 first = 0, last = 0;
        mGetAddInCommandRange(r.index, first, last);
        EXPECT_EQ(first, r.first) << r.index;
        EXPECT_EQ(last, r.last) << r.index;
    }
    // The sample's first item: the add-in would run it, the main frame never passes it on.
    host::sendMessage(frame()->window(), host::WM_COMMAND, 9016, 0);
    EXPECT_EQ(lastItem(), -1);
    EXPECT_TRUE(queued.empty());
    host::sendMessage(frame()->window(), host::WM_COMMAND, 9015, 0);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].second, "NOTE Wide item 16\n");
    EXPECT_TRUE(mDispatchAddInCommand(9016));
    EXPECT_EQ(lastItem(), 0);
    // The first item names dialog 125: the main window gets the command of dialog 40125.
    ShellLinks& links = mShellLinks();
    const auto runDialog = links.runDialogCommand;
    std::vector<INT4> dialogs;
    links.runDialogCommand = [&dialogs](INT4 number) {
        dialogs.push_back(number);
        return true;
    };
    host::sendMessage(frame()->window(), host::WM_COMMAND, 9000, 0);
    host::runMessageLoop([] { return true; });
    links.runDialogCommand = runDialog;
    EXPECT_EQ(dialogs, std::vector<INT4>{125});
    EXPECT_EQ(mLastDialogCommand(), 40125);
}

TEST_F(AddInsTest, BackHandsTheArgumentTextsToTheAddIn) {
    EXPECT_FALSE(mDispatchBackCommand({"1.5"}));
    ASSERT_TRUE(mLoadAddIns(sample()));
    EXPECT_TRUE(mDispatchBackCommand({"1.5", "abc"}));
    EXPECT_EQ(lastArguments(), "1.5|abc|");
    EXPECT_FALSE(mDispatchBackCommand({})); // the sample takes only arguments
}

// The add-in asks the main window for the worksheet access functions when it starts and reads
// the current worksheet's columns through them.
TEST_F(AddInsTest, TheAddInReadsWorksheetColumnsThroughTheCallbackTable) {
    mResetEngineState();
    ASSERT_NE(mCreateDeditWindow(), 0u);
    for (const auto& [row, value] :
         std::vector<std::pair<INT4, double>>{{1, 1.5}, {2, 2}, {3, kMissingValue}})
        ASSERT_TRUE(mSetNumericCell(1, row, value));
    ASSERT_EQ(mSetVarLabel(3, 1, "Height", 0, 0), 1);
    ASSERT_TRUE(mSetAlphaCell(2, 1, "red"));
    ASSERT_TRUE(mSetAlphaCell(2, 2, "blue "));
    ASSERT_TRUE(mLoadAddIns(sample()));
    const struct {
        INT4 column;
        const char* read;
    } cases[] = {
        {1, "Height: 3 rows, -1 missing: 1.5 2 *"},
        {2, "C2: 2 rows, -1 missing: \"red\" \"blue\""},
        {3, "C3: 0 rows, 0 missing:"},
    };
    // (a missing count not counted since the column changed is -1)
    for (const auto& c : cases)
        EXPECT_EQ(readColumn(c.column), c.read) << "C" << c.column;
}

TEST_F(AddInsTest, OnlyTheConfiguredFolderIsSearched) {
    const fs::path folder = fs::temp_directory_path() / ("ksx_addins_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // not installed: skipped silently
    EXPECT_FALSE(mLoadAddIns({folder.string(), {"KSX13BDR.so"}}));
    EXPECT_TRUE(boxes.boxes.empty());
    // a relative folder (the working folder) and a name with a path are refused
    EXPECT_FALSE(mLoadAddIns({".", {"KSX13BDR.so"}}));
    EXPECT_FALSE(
        mLoadAddIns({folder.string(), {std::string(ksxtest::sampleAddInFolder()) + "/KSX13BDR.so"}}));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(boxes.boxes[0].text.find("is not an absolute path"), std::string::npos);
    EXPECT_NE(boxes.boxes[1].text.find("is not a plain file name"), std::string::npos);
    // a file that is no library: the loader's reason is shown
    std::ofstream(folder / "broken.so") << "not a library";
    EXPECT_FALSE(mLoadAddIns({folder.string(), {"broken.so"}}));
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[2].text.rfind(
                  "The add-in library " + (folder / "broken.so").string() + " could not be loaded: ", 0),
              0u);
    EXPECT_EQ(mAddInCount(), 0);
    fs::remove_all(folder);
}

} // namespace
