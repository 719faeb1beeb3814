// The "General" preference page: defaults of an empty file, what the file changes, what Save
// writes, the dialog, and the INI helpers other windows keep their placements with.
#include "app/preferences/pref_general.h"
#include "dde/dde_events.h"
#include "files/conversion/io_binding.h"
#include "graphdoc/print_preload.h"
#include "messages/message_ids.h"
#include "pref_fixture.h"
#include "services/engine_support.h"
#include "services/ini_values.h"
#include "tablewidget/table_control_binding.h"
#include "worksheet/cell_commit.h"
#include "worksheet/cell_store_sizing.h"

using namespace host;

namespace {

class GeneralPrefsTest : public PreferencePagesTest {
protected:
    void load(const std::string& ini) {
        if (!ini.empty())
            writeIni(ini);
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    }
};

TEST_F(GeneralPrefsTest, AnEmptyFileGivesTheDefaults) {
    load("");
    const GeneralPrefs& p = mGeneralPrefsInEffect();
    EXPECT_EQ(p, GeneralPrefs{});
    const std::pair<INT4, bool> traps[] = {{129, true},  {130, false}, {131, true}, {132, true},
                                           {133, false}, {134, false}, {135, true}, {136, true},
                                           {137, true},  {138, true},  {139, true}, {0, true}};
    for (const auto& [code, on] : traps)
        EXPECT_EQ(mIsFloatTrapOn(code), on) << code;
    EXPECT_EQ(mGetCriticalErrorOption(), 1);
    EXPECT_EQ(mGetPoolPageSize(), 65535);
    EXPECT_EQ(mGetActiveWindowName(), "Data");
    EXPECT_TRUE(mGetShowRecentFiles());
    EXPECT_DOUBLE_EQ(mGetFileMemoryFraction(), 0.8);
    EXPECT_DOUBLE_EQ(mGetFreeMemoryFraction(), 0.25);
    EXPECT_EQ(mSeparatorWarningSwitch(2), 1);
}

TEST_F(GeneralPrefsTest, KeysOfTheFileAreReadAndLimited) {
    load("[General]\nTrapFloatDenormal=True\nTrapFloatZeroDivide=False\nCriticalErrorOption=3\n"
         "ShowRecentFiles=No\nActiveWindow=Session\nEFileMemoryMax=40\nMemoryMgmt=2\nUndoEnabled=True\n"
         "MaxPercentOfFreeMemory=100\nIndicatorSwitch=0010\nDisplay Separator Warnings=False\n");
    EXPECT_TRUE(mIsFloatTrapOn(130));
    EXPECT_FALSE(mIsFloatTrapOn(131));
    EXPECT_EQ(mGetCriticalErrorOption(), 3);
    EXPECT_FALSE(mGetShowRecentFiles());
    EXPECT_EQ(mGetActiveWindowName(), "Session");
    EXPECT_DOUBLE_EQ(mGetFileMemoryFraction(), 0.4);
    EXPECT_TRUE(mIsPreloadNever());
    EXPECT_FALSE(mShouldPreloadModules(1e12));
    EXPECT_FALSE(mGetUndoEnabled()); // undo of session commands stays off
    EXPECT_DOUBLE_EQ(mGetFreeMemoryFraction(), 0.5);
    EXPECT_EQ(mSeparatorWarningSwitch(2), 0);
    const bool expected[] = {false, false, true, false, false};
    for (INT4 position = 0; position < 5; ++position)
        EXPECT_EQ(mGetIndicatorSwitch(position), expected[position]) << position;

    // A switch text of 65 characters is read whole; one longer turns every position off. A
    // percentage the dialog cannot give never lets the store take more than half the memory.
    load("[General]\nIndicatorSwitch=" + std::string(65, '1') + "\n");
    EXPECT_TRUE(mGetIndicatorSwitch(0));
    EXPECT_TRUE(mGetIndicatorSwitch(64));
    EXPECT_FALSE(mGetIndicatorSwitch(65));
    load("[General]\nIndicatorSwitch=" + std::string(66, '1') +
         "\nMaxPercentOfFreeMemory=900\nEFileMemoryMax=0\n");
    for (INT4 position = 0; position <= 66; ++position)
        EXPECT_FALSE(mGetIndicatorSwitch(position)) << position;
    EXPECT_DOUBLE_EQ(mGetFreeMemoryFraction(), 0.5);
    EXPECT_DOUBLE_EQ(mGetFileMemoryFraction(), 0.8);
}

TEST_F(GeneralPrefsTest, TheDialogsLowestNotchIsSavedAsTenPercent) {
    load("[General]\nUndoEnabled=True\n");
    setDialogResponder([](WindowId dlg) {
        if (dialogTemplate(dlg) == "SavePref") {
            doubleClickListItem(dlg, 12001, 3); // "General"
            clickButton(dlg, IDOK);
            return;
        }
        EXPECT_EQ(trackBarPosition(dlg, 12158), 5);
        EXPECT_TRUE(isChecked(dlg, 12024));
        EXPECT_FALSE(isChecked(dlg, 12023));
        setTrackBarPosition(dlg, 12158, 0); // kept inside 1..10
        setCheck(dlg, 12024, false);
        clickButton(dlg, IDOK);
    });
    PrefShowRequest request;
    EXPECT_TRUE(mPrefRootCallback(PREF_SHOW, mGetPrefStore(), &request));
    EXPECT_DOUBLE_EQ(mGetFreeMemoryFraction(), 0.05);
    const std::string ini = iniText();
    EXPECT_NE(ini.find("MaxPercentOfFreeMemory=10\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("UndoEnabled=False\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Display Separator Warnings=False\n"), std::string::npos) << ini;
    EXPECT_EQ(mSeparatorWarningSwitch(2), 0);
}

TEST_F(GeneralPrefsTest, CancelChangesNothing) {
    load("[General]\nMaxPercentOfFreeMemory=50\n");
    const std::string before = iniText();
    setDialogResponder([](WindowId dlg) {
        if (dialogTemplate(dlg) == "SavePref") {
            doubleClickListItem(dlg, 12001, 3);
            clickButton(dlg, IDCANCEL);
            return;
        }
        setCheck(dlg, 12024, false);
        clickButton(dlg, IDOK);
    });
    PrefShowRequest request;
    EXPECT_FALSE(mPrefRootCallback(PREF_SHOW, mGetPrefStore(), &request));
    EXPECT_EQ(iniText(), before);
    EXPECT_TRUE(mGeneralPrefsInEffect().separatorWarnings);
    EXPECT_TRUE(mGeneralPrefsEdit().separatorWarnings);
}

TEST_F(GeneralPrefsTest, StartUpKeysOfTheWorksheetStore) {
    writeIni(
        "[General]\nGetMinWorksheetCells=250000\nNonWorksheetSpaceRequired=123\nMaxWorkingSetSize=400000\n");
    mLoadWorksheetStoreSettings();
    EXPECT_EQ(mGetMinWorksheetCells(), 250000);
    EXPECT_EQ(mGetNonWorksheetSpace(), 123);
    const WorkingSetLimits limits = mAdjustWorkingSet(2e6, 3e6);
    EXPECT_TRUE(limits.enabled);
    EXPECT_DOUBLE_EQ(limits.minimum, 2e6); // missing key: the current limit
    EXPECT_DOUBLE_EQ(limits.maximum, 500000.0);
    writeIni("[General]\nAdjustWorkingSetSizeEnabled=false\n");
    EXPECT_FALSE(mAdjustWorkingSet(2e6, 3e6).enabled);
    mSetMinWorksheetCells(100000);
}

TEST_F(GeneralPrefsTest, IniHelpersRoundTrip) {
    const UINT4 section = STR_PREF_GENERAL_SECTION;
    const INT4 list[3] = {10, 20, 30};
    ASSERT_TRUE(mWriteLongList(section, "List", 3, list));
    EXPECT_NE(iniText().find("List=3 10 20 30\n"), std::string::npos);
    INT4 read[3] = {};
    mReadLongList(section, "List", 3, read);
    EXPECT_EQ(std::vector<INT4>(read, read + 3), std::vector<INT4>(list, list + 3));

    const IniPlacement placement{2, 3, {-1, -2}, {4, 5}, {10, 20, 300, 400}};
    ASSERT_TRUE(mWritePlacement(section, "Frame", placement));
    IniPlacement back;
    mReadPlacement(section, "Frame", back);
    EXPECT_EQ(back, placement);
    EXPECT_NE(iniText().find("FrameNormalPosLeft=10\n"), std::string::npos);

    struct Case {
        const char* text;
        INT4 a, b; // values after reading a list of two over {7, 8}
    };
    const Case lists[] = {
        {"2 5", 7, 8}, {"2 5 6", 5, 6}, {"3 5 6 7", 7, 8}, {"2 5 x", 7, 8}, {"two 5 6", 7, 8}};
    for (const Case& c : lists) {
        writeIni(std::string("[General]\nL=") + c.text + "\n");
        INT4 v[2] = {7, 8};
        mReadLongList(section, "L", 2, v);
        EXPECT_EQ(v[0], c.a) << c.text;
        EXPECT_EQ(v[1], c.b) << c.text;
    }

    writeIni("[General]\nA=Yes\nB=No\nC=maybe\nN=12x\nM= -42 \n");
    bool a = false, b = true, c = true;
    mReadYesNo(section, "A", a);
    mReadYesNo(section, "B", b);
    mReadYesNo(section, "C", c);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    INT4 n = 5, m = 5;
    mReadLong(section, "N", n);
    mReadLong(section, "M", m);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(m, -42);
}

TEST_F(GeneralPrefsTest, PreloadBindsTheTableControlForTheRun) {
    struct Case {
        const char* memoryMgmt;
        double physicalBytes;
        bool preloads;
    };
    const Case cases[] = {
        {"1", 1e6, true},         {"2", 1e12, false}, {"0", 11000000.0, true},
        {"0", 10999999.0, false}, {"7", 2e7, true},
    };
    for (const Case& c : cases) {
        mResetTableControlBinding();
        load(std::string("[General]\nMemoryMgmt=") + c.memoryMgmt + "\n");
        EXPECT_EQ(mPreloadModules(c.physicalBytes), c.preloads) << c.memoryMgmt;
        EXPECT_EQ(mModulesPreloaded(), c.preloads);
        EXPECT_EQ(mTableControlBinding().bPreloaded, c.preloads);
        EXPECT_EQ(mTableControlBinding().bBound, c.preloads);
        // A control object made and dropped leaves a preloaded binding in place.
        int instance = 0;
        { CmTableControl object(&instance); }
        EXPECT_EQ(mTableControlBinding().bBound, c.preloads);
        // The print module is loaded with the rest; the DDE link manager is bound in every case.
        EXPECT_EQ(ged::mIsKSXPrintPreloaded(), c.preloads);
        EXPECT_TRUE(mIsDDEStarted());
        mUnloadModules();
        EXPECT_FALSE(mModulesPreloaded());
        EXPECT_FALSE(mTableControlBinding().bBound);
        EXPECT_FALSE(mTableControlBinding().bPreloaded);
        EXPECT_FALSE(ged::mIsKSXPrintPreloaded());
        EXPECT_FALSE(mIsConversionLibraryBound());
        mDDEStop();
    }
    mResetTableControlBinding();
    EXPECT_GT(mPhysicalMemoryBytes(), 0.0);
}

} // namespace
