#include "app/windows/printer_defaults.h"
#include "base/preferences.h"
#include "host/win/dialog.h"
#include "pref_fixture.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace host;

namespace {

TEST_F(PreferencePagesTest, PreferencesDialogListsEightPagesInOrder) {
    std::vector<std::string> listed;
    setDialogResponder([&](WindowId dlg) {
        listed = listItems(dlg, 12001);
        EXPECT_EQ(listSelection(dlg, 12001), 0);
        clickButton(dlg, IDCANCEL);
    });
    EXPECT_TRUE(app->routeCommand(44050));
    EXPECT_EQ(listed,
              (std::vector<std::string>{"DDE Links", "Session Window", "Window Layout", "General",
                                        "Data Window", "Graphics", "Graphics Editing", "Dialog Box"}));
    EXPECT_EQ(mLastDialogCommand(), 44050);
}

TEST_F(PreferencePagesTest, DialogBoxPageRoundTripsThroughTheIniFile) {
    writeIni("[DialogBox]\nUseAllColumns=False\n");
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    EXPECT_FALSE(mDialogBoxPrefInEffect().mGetUseAllColumns());
    EXPECT_FALSE(mDialogBoxPrefEdit().mGetUseAllColumns());
    // Select "Dialog Box" (a page dialog inside the Preferences dialog), choose all columns, Save.
    int depth = 0;
    setDialogResponder([&](WindowId dlg) {
        if (dialogTemplate(dlg) == "SavePref") {
            doubleClickListItem(dlg, 12001, 7);
            clickButton(dlg, IDOK);
        } else {
            depth = loopDepth();
            EXPECT_TRUE(isChecked(dlg, 12157));
            clickButton(dlg, 12156);
            clickButton(dlg, IDOK);
        }
    });
    PrefShowRequest request{frame()->window()};
    EXPECT_TRUE(mPrefRootCallback(PREF_SHOW, mGetPrefStore(), &request));
    EXPECT_EQ(depth, 0); // the page answered before either dialog had to pump
    EXPECT_TRUE(mDialogBoxPrefInEffect().mGetUseAllColumns());
    EXPECT_NE(iniText().find("UseAllColumns=True"), std::string::npos);
    // A new run reads the value back. The first run ends as the program ends: its store is closed.
    mPREF_Terminate(mGetPrefStore());
    mResetPreferencePages();
    mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
    mDialogBoxPrefInEffect().mSetUseAllColumns(false);
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    EXPECT_TRUE(mDialogBoxPrefInEffect().mGetUseAllColumns());
}

TEST_F(PreferencePagesTest, CancelKeepsInEffectValuesAndTheFile) {
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr); // no file: the default stands
    EXPECT_TRUE(mDialogBoxPrefInEffect().mGetUseAllColumns());
    setDialogResponder([&](WindowId dlg) {
        if (dialogTemplate(dlg) == "SavePref") {
            clickButton(dlg, 12002); // the first item is selected
            clickButton(dlg, IDCANCEL);
        } else if (dialogTemplate(dlg) == "DDEPREFDIALOG") {
            clickButton(dlg, IDCANCEL); // its own OK would write the file at once
        } else {
            clickButton(dlg, 12157);
            clickButton(dlg, IDOK);
        }
    });
    // The first item, "DDE Links", shows its page, which is cancelled.
    PrefShowRequest request{frame()->window()};
    EXPECT_FALSE(mPrefRootCallback(PREF_SHOW, mGetPrefStore(), &request));
    mDialogBoxPrefEdit().mSetUseAllColumns(false);
    mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, PREF_CANCEL, mGetPrefStore(), nullptr);
    EXPECT_TRUE(mDialogBoxPrefEdit().mGetUseAllColumns());
    EXPECT_FALSE(std::filesystem::exists(dir + "/kestrix/KSX13.INI"));
    EXPECT_FALSE(mPrefRootCallback(7, mGetPrefStore(), nullptr));
}

TEST_F(PreferencePagesTest, ResetRestoresTheDefaultOnBothInstances) {
    writeIni("[DialogBox]\nUseAllColumns=No\n");
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    mPrefRootCallback(PREF_RESET, mGetPrefStore(), nullptr);
    EXPECT_TRUE(mDialogBoxPrefInEffect().mGetUseAllColumns());
    EXPECT_TRUE(mDialogBoxPrefEdit().mGetUseAllColumns());
}

// A worksheet made after the choice of only unhidden columns was saved takes it; one made before
// keeps its own. The menu command and its check mark are the current worksheet's, not the
// preference's.
TEST_F(PreferencePagesTest, EachWorksheetKeepsTheDialogBoxChoiceItWasMadeWith) {
    const ShellLinks before = mShellLinks();
    mInstallShellLinks(); // the menu command's links as the program has them
    mDeleteWorkBook();
    ASSERT_TRUE(mAddWorksheet(1));
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    // The page's dialog ended with "only unhidden", then Save.
    mDialogBoxPrefEdit().mSetUseAllColumns(false);
    mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, PREF_APPLY, mGetPrefStore(), nullptr);
    mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, PREF_SAVE, mGetPrefStore(), nullptr);
    ASSERT_TRUE(mAddWorksheet(2));
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    const auto usesAll = [](OwnerId owner) {
        return mFindWorksheet(owner)->mGetWindowSettings().bUseAllColumns;
    };
    EXPECT_TRUE(usesAll(1));
    EXPECT_FALSE(usesAll(2));
    EXPECT_FALSE(app->mUseAllColumns());
    EXPECT_EQ(state(42098).check, 0);
    app->routeCommand(42098);
    EXPECT_TRUE(usesAll(2));
    EXPECT_EQ(state(42098).check, 1);
    EXPECT_FALSE(mDialogBoxPrefInEffect().mGetUseAllColumns());
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    app->routeCommand(42098);
    EXPECT_FALSE(usesAll(1));
    EXPECT_TRUE(usesAll(2));
    mDeleteWorkBook();
    mShellLinks() = before;
}

// The worksheet's file keeps its choice of hidden columns in dialog lists, so the menu command
// marks the current worksheet changed (closing it then asks about saving); the others stay as
// they were.
TEST_F(PreferencePagesTest, TogglingHiddenColumnsInDialogsMarksTheCurrentWorksheetChanged) {
    const ShellLinks before = mShellLinks();
    mInstallShellLinks();
    mDeleteWorkBook();
    ASSERT_TRUE(mAddWorksheet(1));
    ASSERT_TRUE(mAddWorksheet(2));
    ASSERT_TRUE(mSetCurrentWorksheet(2));
    for (OwnerId owner : {OwnerId{1}, OwnerId{2}})
        mFindWorksheet(owner)->mClearChanged();
    app->routeCommand(42098);
    EXPECT_TRUE(mFindWorksheet(2)->mIsChanged());
    EXPECT_FALSE(mFindWorksheet(1)->mIsChanged());
    mDeleteWorkBook();
    mShellLinks() = before;
}

// Printer defaults file: DM, the device mode, DN, the device names.
std::string le32(UINT4 v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::vector<uint8_t> devMode(uint16_t extra) {
    std::vector<uint8_t> dm(kDevModeSize + extra, 0x11);
    dm[kDmSizeOffset] = 100; // a wrong size: the writer sets 156
    dm[kDmSizeOffset + 1] = 0;
    dm[kDmDriverExtraOffset] = static_cast<uint8_t>(extra);
    dm[kDmDriverExtraOffset + 1] = 0;
    return dm;
}

std::vector<uint8_t> devNames() {
    std::vector<uint8_t> n = {8, 0, 13, 0, 18, 0, 0, 0};
    for (const char* s : {"drv1", "dev1", "lpt1"}) {
        n.insert(n.end(), s, s + 4);
        n.push_back(0);
    }
    return n;
}

TEST_F(PreferencePagesTest, PrinterDefaultsRoundTrip) {
    mPrinterDefaults() = {devMode(20), devNames()};
    ASSERT_TRUE(mSavePrinterDefaults());
    std::string file;
    std::ifstream in(mPrinterDefaultsPath(), std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(file.substr(0, 4), le32(176));
    EXPECT_EQ(static_cast<uint8_t>(file[4 + kDmSizeOffset]), 156);
    mPrinterDefaults() = {};
    ASSERT_TRUE(mLoadPrinterDefaults());
    EXPECT_EQ(mPrinterDefaults().devMode.size(), 176u);
    EXPECT_EQ(mPrinterDefaults().devNames, devNames());
}

TEST_F(PreferencePagesTest, PrinterDefaultsRefuseTruncatedAndLyingFiles) {
    mPrinterDefaults() = {devMode(4), devNames()};
    ASSERT_TRUE(mSavePrinterDefaults());
    std::string good;
    {
        std::ifstream in(mPrinterDefaultsPath(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto with = [&](std::string bytes) {
        std::ofstream(mPrinterDefaultsPath(), std::ios::binary | std::ios::trunc) << bytes;
        PrinterDefaults kept{{1, 2, 3}, {4}};
        mPrinterDefaults() = kept;
        bool ok = mLoadPrinterDefaults();
        EXPECT_EQ(mPrinterDefaults().devMode, kept.devMode); // nothing replaced
        return ok;
    };
    std::string lyingDm = good;
    lyingDm.replace(0, 4, le32(0x7FFFFFFF));
    std::string shortDm = good;
    shortDm.replace(0, 4, le32(100));
    std::string lyingDn = good;
    lyingDn.replace(4 + 160, 4, le32(5000));
    std::string extraMismatch = good;
    extraMismatch[4 + kDmDriverExtraOffset] = 9;
    std::string badOffset = good;
    badOffset[4 + 160 + 4] = static_cast<char>(200);
    for (const std::string& bytes :
         {good.substr(0, 2), good.substr(0, 100), good.substr(0, 166), good.substr(0, good.size() - 1),
          lyingDm, shortDm, lyingDn, extraMismatch, badOffset})
        EXPECT_FALSE(with(bytes)) << bytes.size();
    std::filesystem::remove(mPrinterDefaultsPath());
    EXPECT_TRUE(mLoadPrinterDefaults()); // no file: nothing to do
}

// All twelve pages together: what they read from a file that holds keys of every section they
// write back as read, so that a second load and save leaves the file as the first one did.
TEST_F(PreferencePagesTest, EveryPageWritesBackWhatItReadAndASecondRoundChangesNothing) {
    writeIni("[General]\nCriticalErrorOption=3\nShowRecentFiles=False\nActiveWindow=Session\n"
             "EFileMemoryMax=40\nUndoEnabled=True\n[Session]\n[Data]\n[Frame]\n"
             "[DialogBox]\nUseAllColumns=False\n[Custom Lists]\nCUSTOMLIST0=#red,green,blue\n"
             "[Value Order]\nVORDER0=#low,middle,high\n[Date/Time]\nDATE0=yyyy-mm-dd\nTIME0=hh:mm\n"
             "[RecentFileList]\nFileName1=/d/one.KSW\nFileName2=/d/two.KPJ\n[Graphics]\nMaxGraphCt=7\n");
    const auto round = [this] {
        ZHANDLE store = mGetPrefStore();
        for (PREFMSG message : {PREF_LOAD, PREF_APPLY, PREF_SAVE, PREF_END})
            mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, message, store, nullptr);
        return iniText();
    };
    const std::string first = round();
    for (const char* kept : {"CriticalErrorOption=3\n", "ShowRecentFiles=False\n", "ActiveWindow=Session\n",
                             "EFileMemoryMax=40\n", "UseAllColumns=False\n", "=#red,green,blue\n",
                             "=#low,middle,high\n", "DATE0=yyyy-mm-dd\n", "TIME0=hh:mm\n",
                             "FileName1=/d/one.KSW\n", "FileName2=/d/two.KPJ\n", "MaxGraphCt=7\n"})
        EXPECT_NE(first.find(kept), std::string::npos) << kept << "\n" << first;
    EXPECT_EQ(round(), first);
}

} // namespace
