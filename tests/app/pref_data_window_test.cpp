// The "Data Window" preference page: defaults of an empty file, keys read, the save rule with its
// four save flags, and the dialog's width check.
#include "app/preferences/pref_data_window.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "pref_fixture.h"
#include "worksheet/display_format.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

using namespace host;

namespace {

class DataWindowPrefsTest : public PreferencePagesTest {
protected:
    void SetUp() override {
        PreferencePagesTest::SetUp();
        mResetDataWindowPrefs();
    }
    void TearDown() override {
        setMessageBoxResponder({});
        mResetDataWindowPrefs();
        PreferencePagesTest::TearDown();
    }
    void load(const std::string& ini) {
        if (!ini.empty())
            writeIni(ini);
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    }
};

TEST_F(DataWindowPrefsTest, AnEmptyFileGivesTheDefaults) {
    load("");
    EXPECT_EQ(mDataWindowPrefsInEffect(), DataWindowPrefs{});
    EXPECT_EQ(mGetEntryDirection(), 0);
    EXPECT_DOUBLE_EQ(mGetDefaultColumnWidth(), 8.0);
    EXPECT_EQ(mGetClipboardMissingText(), "*");
    EXPECT_TRUE(mGetPrintRowLabels() && mGetPrintColumnLabels() && mGetPrintColumnNames() &&
                mGetPrintGridLines());
    EXPECT_EQ(mGetColumnNameJustification(), 0);
    EXPECT_TRUE(mGetGiveWorksheetFocus());
    EXPECT_FALSE(mGetFastBestFormat());
    const DataWindowFonts fonts = mGetDataWindowFonts();
    EXPECT_EQ(fonts.dataStyle, 0);
    EXPECT_EQ(fonts.labelStyle, 2);
    EXPECT_EQ(fonts.dataSize, 10);
    EXPECT_EQ(fonts.labelFace, "Arial");
}

TEST_F(DataWindowPrefsTest, KeysOfTheFileAreRead) {
    struct Case {
        const char* keys;
        INT4 direction, justification;
        double width;
    };
    const Case cases[] = {
        {"Entry Direction=Horizontal\n", 1, 0, 8.0},
        {"Entry Direction=vertical\n", 0, 0, 8.0},
        {"Entry Direction=sideways\n", 1, 0, 8.0}, // anything but "Vertical" reads as across
        {"Column Name Justification=center\n", 0, 2, 8.0},
        {"Column Name Justification=middle\n", 0, 0, 8.0},
        {"Default col width in pixels.=0.1\n", 0, 0, 0.25}, // raised when asked for
        {"Default col width in pixels.=12.5\n", 0, 0, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        mResetDataWindowPrefs();
        load(std::string("[Data]\n") + c.keys);
        EXPECT_EQ(mGetEntryDirection(), c.direction);
        EXPECT_EQ(mGetColumnNameJustification(), c.justification);
        EXPECT_DOUBLE_EQ(mGetDefaultColumnWidth(), c.width);
    }
    load("[Data]\nClipboard Missing String=NA\nData Font Type=Courier\nLabel Font Point Size=12\n"
         "GiveWorksheetFocusOnOpen=False\nFastBestRCFormat=True\nPrint Grid Lines=False\n");
    EXPECT_EQ(mGetClipboardMissingText(), "NA");
    EXPECT_EQ(mGetDataWindowFonts().dataFace, "Courier");
    EXPECT_EQ(mGetDataWindowFonts().labelSize, 12);
    EXPECT_FALSE(mGetGiveWorksheetFocus());
    EXPECT_TRUE(mGetFastBestFormat());
    EXPECT_FALSE(mGetPrintGridLines());
}

TEST_F(DataWindowPrefsTest, SaveWritesOnlyWhatWasTicked) {
    const std::string before = "[Data]\nEntry Direction=Horizontal\nClipboard Missing String=NA\n"
                               "Print Row Labels=False\nData Font Type=Courier\n";
    load(before);
    DataWindowPrefs& e = mDataWindowPrefsEdit();
    e.entryDirection = 0;
    e.missingText = "?";
    e.printRowLabels = true;
    e.dataFontFace = "Arial";
    e.giveWorksheetFocus = false;
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    std::string ini = iniText();
    for (const char* kept :
         {"Entry Direction=Horizontal\n", "Clipboard Missing String=NA\n", "Print Row Labels=False\n",
          "Data Font Type=Courier\n", "GiveWorksheetFocusOnOpen=False\n", "Default col width in pixels.=8"})
        EXPECT_NE(ini.find(kept), std::string::npos) << kept << ini;
    EXPECT_EQ(ini.find("FastBestRCFormat"), std::string::npos) << ini;

    e.saveEntryDirection = e.saveMissingText = e.savePrintOptions = e.saveFonts = true;
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    ini = iniText();
    for (const char* written :
         {"Entry Direction=Vertical\n", "Clipboard Missing String=?\n", "Print Row Labels=True\n",
          "Data Font Type=Arial\n", "Column Name Justification=SMART\n", "Label Font Style=2\n"})
        EXPECT_NE(ini.find(written), std::string::npos) << written << ini;
}

TEST_F(DataWindowPrefsTest, TheDialogChecksTheWidth) {
    struct Case {
        const char* typed;
        bool accepted;
        bool warned;
        double stored;
    };
    const Case cases[] = {{"0.1", true, false, 0.25},     {"80", true, false, 80.0},
                          {"12.345", true, false, 12.35}, {"80.01", false, true, 8.0},
                          {"0", false, true, 8.0},        {"-3", false, true, 8.0},
                          {"abc", false, false, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        mResetDataWindowPrefs();
        load("");
        int warnings = 0;
        setMessageBoxResponder([&](const MessageBoxRequest& box) {
            ++warnings;
            EXPECT_EQ(box.text, "Please enter a number greater than 0 and less than or equal to 80.");
            EXPECT_EQ(box.type & 0xF0u, unsigned(MB_ICONEXCLAMATION));
            return IDOK;
        });
        bool stayed = false;
        std::string shownAfter;
        setDialogResponder([&](WindowId dlg) {
            EXPECT_EQ(windowTitle(childById(dlg, 12155)), "8.00");
            clickButton(dlg, 12009); // Set All
            setWindowText(childById(dlg, 12155), c.typed);
            clickButton(dlg, IDOK);
            stayed = !isDialogEnded(dlg);
            shownAfter = windowTitle(childById(dlg, 12155));
            if (stayed)
                clickButton(dlg, IDCANCEL);
        });
        PrefShowRequest request;
        EXPECT_EQ(mDataWindowPrefCallback(PREF_SHOW, mGetPrefStore(), &request), c.accepted);
        EXPECT_EQ(stayed, !c.accepted);
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
        EXPECT_DOUBLE_EQ(mDataWindowPrefsEdit().columnWidth, c.stored);
        EXPECT_EQ(mDataWindowPrefsEdit().saveFonts, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(shownAfter, "8.00"); // the width is put back
        }
    }
}

// With every box ticked, the current worksheet window's settings become the saved defaults; a
// worksheet made afterwards takes them and the new width, while the open worksheet keeps its own
// width.
TEST_F(DataWindowPrefsTest, TheCurrentWindowsSettingsReachNewWorksheets) {
    load("");
    ASSERT_TRUE(mAddWorksheet(1));
    CmDataWindowSettings& open = mFindWorksheet(1)->mGetWindowSettings();
    EXPECT_DOUBLE_EQ(open.dStandardWidth, 8.0);
    open.bEntryDown = false;
    open.sMissingText = CmString("NA");
    open.bPrintGridLines = false;
    open.i4NameJustification = 3;
    open.sDataFont = CmString("Courier");
    open.i4LabelFontSize = 12;
    setDialogResponder([](WindowId dlg) {
        clickButton(dlg, 12009); // Set All
        setWindowText(childById(dlg, 12155), "12");
        clickButton(dlg, IDOK);
    });
    PrefShowRequest request;
    ASSERT_TRUE(mDataWindowPrefCallback(PREF_SHOW, mGetPrefStore(), &request));
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    const std::string ini = iniText();
    for (const char* written :
         {"Entry Direction=Horizontal\n", "Clipboard Missing String=NA\n", "Print Grid Lines=False\n",
          "Column Name Justification=RIGHT\n", "Data Font Type=Courier\n", "Label Font Point Size=12\n",
          "Default col width in pixels.=12"})
        EXPECT_NE(ini.find(written), std::string::npos) << written << ini;
    EXPECT_DOUBLE_EQ(mFindWorksheet(1)->mGetWindowSettings().dStandardWidth, 8.0);

    ASSERT_TRUE(mAddWorksheet(2));
    const CmDataWindowSettings& made = mFindWorksheet(2)->mGetWindowSettings();
    EXPECT_FALSE(made.bEntryDown);
    EXPECT_EQ(made.sMissingText, "NA");
    EXPECT_FALSE(made.bPrintGridLines);
    EXPECT_EQ(made.i4NameJustification, 3);
    EXPECT_EQ(made.sDataFont, "Courier");
    EXPECT_EQ(made.i4LabelFontSize, 12);
    EXPECT_DOUBLE_EQ(made.dStandardWidth, 12.0);
    EXPECT_DOUBLE_EQ(CmWorkFormat::mGetStandardRealWidth(), 12.0);
}

} // namespace
