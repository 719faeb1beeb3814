// The "Session Window" preference page: defaults of an empty file, keys read, what Save writes,
// what Apply pushes to the session window, and the dialog's number-of-lines check.
#include "app/preferences/pref_session.h"
#include "app/windows/command_line_editor.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "pref_fixture.h"
#include "services/ksx_message.h"
#include "session/line_store.h"
#include "support/box_recorder.h"

using namespace host;

namespace {

class SessionPrefsTest : public PreferencePagesTest {
protected:
    void SetUp() override {
        PreferencePagesTest::SetUp();
        mResetSessionPrefPage();
        mResetSessionView(15000);
        mClearMessages();
    }
    void TearDown() override {
        mClearMessages();
        mCommandEditorEnterSubmits(0);
        mResetSessionPrefs();
        mResetSessionPrefPage();
        PreferencePagesTest::TearDown();
    }
    void load(const std::string& ini) {
        if (!ini.empty())
            writeIni(ini);
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    }
};

TEST_F(SessionPrefsTest, AnEmptyFileGivesTheDefaults) {
    load("");
    const SessionPrefs& p = mGetSessionPrefs();
    EXPECT_EQ(p.lines, 15000);
    EXPECT_EQ(p.overflowAction, 0x24u); // prompt for a file name, append
    EXPECT_FALSE(p.commandsEnabled);
    EXPECT_TRUE(p.enterSubmits);
    EXPECT_FALSE(p.editorEnterSubmits); // Control+Enter submits in the command line editor
    EXPECT_FALSE(p.outputReadOnly);
    EXPECT_TRUE(p.saveFonts);
    const SessionFontPref fonts[3] = {{"Courier New", 9, 0}, {"Arial", 11, 2}, {"Times New Roman", 10, 0}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.fonts[i], fonts[i]) << i;
    EXPECT_EQ(mSessionPrefsEdit(), p);
}

TEST_F(SessionPrefsTest, KeysOfTheFileAreRead) {
    struct Case {
        const char* keys;
        void (*check)(const SessionPrefs&);
    };
    const Case cases[] = {
        {"NumberOfLines=2000\n", [](const SessionPrefs& p) { EXPECT_EQ(p.lines, 2000); }},
        {"DoWhatOnOverflow=1\nAppendOverflow=False\n",
         [](const SessionPrefs& p) { EXPECT_EQ(p.overflowAction, 1u); }},
        {"DoWhatOnOverflow=2\n", [](const SessionPrefs& p) { EXPECT_EQ(p.overflowAction, 0x22u); }},
        {"ShowCommands=True\nReadOnly=True\n",
         [](const SessionPrefs& p) {
             EXPECT_TRUE(p.commandsEnabled);
             EXPECT_TRUE(p.outputReadOnly);
         }},
        {"CtrlEnterIsSubmit=True\nCLECtrlEnterIsSubmit=False\n",
         [](const SessionPrefs& p) {
             EXPECT_FALSE(p.enterSubmits);
             EXPECT_TRUE(p.editorEnterSubmits);
         }},
        {"Typeface Title 13=Helvetica\nPointsize Title 13=14\nStyle Title 13=4\n",
         [](const SessionPrefs& p) {
             EXPECT_EQ(p.fonts[1], (SessionFontPref{"Helvetica", 14, 4}));
             EXPECT_EQ(p.fonts[0].face, "Courier New");
         }},
        {"Prompt Color=255\nSave Fonts=False\n",
         [](const SessionPrefs& p) {
             EXPECT_EQ(p.promptColour, 255u);
             EXPECT_FALSE(p.saveFonts);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        load(std::string("[Session]\n") + c.keys);
        c.check(mGetSessionPrefs());
        EXPECT_EQ(mSessionPrefsEdit(), mGetSessionPrefs());
    }
}

TEST_F(SessionPrefsTest, ApplyPushesToTheSessionAndSaveRoundTrips) {
    load("");
    SessionPrefs& e = mSessionPrefsEdit();
    e.lines = 3000;
    e.overflowAction = 0x02;
    e.commandsEnabled = true;
    e.enterSubmits = false;
    e.editorEnterSubmits = true;
    e.outputReadOnly = true;
    e.fonts[2] = {"Georgia", 12, 1};
    const SessionPrefs chosen = e;
    CmSession& session = mSessionView();
    const INT4 commandsBefore = session.mEnableCommands(2);
    mPrefRootCallback(PREF_APPLY, mGetPrefStore(), nullptr);
    EXPECT_EQ(mGetSessionPrefs(), chosen);
    // Not chosen in the dialog: the command language stays as the session has it.
    EXPECT_EQ(session.mEnableCommands(2), commandsBefore);
    EXPECT_EQ(session.mEnterSubmits(2), 0);
    EXPECT_EQ(session.mOutputReadOnly(2), 1);
    EXPECT_EQ(mCommandEditorEnterSubmits(2), 1);
    EXPECT_EQ(session.mGetFont(2).faceName(), "Georgia");
    EXPECT_EQ(session.mGetFont(2).pointSize, 12);

    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    const std::string ini = iniText();
    for (const char* line : {"DoWhatOnOverflow=2\n", "AppendOverflow=False\n", "NumberOfLines=3000\n",
                             "CtrlEnterIsSubmit=True\n", "CLECtrlEnterIsSubmit=False\n", "ReadOnly=True\n",
                             "Typeface Comment 13=Georgia\n", "Pointsize Comment 13=12\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    mResetSessionPrefs();
    load("");
    EXPECT_EQ(mGetSessionPrefs(), chosen);
}

TEST_F(SessionPrefsTest, FontsAreWrittenOnlyWhenAskedFor) {
    load("[Session]\nSave Fonts=False\n");
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    const std::string ini = iniText();
    EXPECT_EQ(ini.find("Typeface"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Save Fonts=False\n"), std::string::npos) << ini;
}

TEST_F(SessionPrefsTest, TheDialogChecksTheNumberOfLines) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"999", false}, {"60001", false}, {"abc", false}, {"-5", false},
                          {"1000", true}, {"60000", true},  {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        mResetSessionPrefs();
        mResetSessionPrefPage();
        load("[Session]\nNumberOfLines=5000\n");
        mClearMessages();
        bool stayed = false;
        setDialogResponder([&](WindowId dlg) {
            EXPECT_TRUE(isChecked(dlg, 12048));
            EXPECT_TRUE(isChecked(dlg, 12051));
            EXPECT_TRUE(isChecked(dlg, 12056));
            EXPECT_TRUE(isChecked(dlg, 12059));
            EXPECT_EQ(windowTitle(childById(dlg, 12057)), "5000");
            setCheck(dlg, 12048, false);
            setCheck(dlg, 12049, true);
            setWindowText(childById(dlg, 12057), c.typed);
            clickButton(dlg, IDOK);
            stayed = !isDialogEnded(dlg);
            if (stayed)
                clickButton(dlg, IDCANCEL);
        });
        PrefShowRequest request;
        ksxtest::BoxRecorder boxes;
        EXPECT_EQ(mSessionPrefCallback(PREF_SHOW, mGetPrefStore(), &request), c.accepted);
        EXPECT_EQ(stayed, !c.accepted);
        // said while the dialog is open; nothing waits for the next command
        ASSERT_EQ(boxes.boxes.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(boxes.boxes[0].text, "Number of Lines must be between 1000 and 60000. ");
        }
        EXPECT_EQ(mHasQueuedMessages(), 0);
        const std::string ini = iniText();
        if (c.accepted) {
            // Written at once, before any Save of the Preferences dialog.
            EXPECT_NE(ini.find(std::string("NumberOfLines=") + c.typed + "\n"), std::string::npos) << ini;
            EXPECT_EQ(mSessionPrefsEdit().overflowAction, 0x21u);
            EXPECT_EQ(mGetSessionPrefs().lines, 5000); // in effect only after Apply
        } else {
            EXPECT_EQ(ini.find("DoWhatOnOverflow"), std::string::npos) << ini;
        }
    }
}

TEST_F(SessionPrefsTest, CancelDiscardsTheEdits) {
    load("");
    setDialogResponder([](WindowId dlg) {
        if (dialogTemplate(dlg) == "SavePref") {
            doubleClickListItem(dlg, 12001, 1); // "Session Window"
            clickButton(dlg, IDCANCEL);
            return;
        }
        setCheck(dlg, 12054, true);
        clickButton(dlg, IDOK);
    });
    PrefShowRequest request;
    EXPECT_FALSE(mPrefRootCallback(PREF_SHOW, mGetPrefStore(), &request));
    EXPECT_FALSE(mGetSessionPrefs().outputReadOnly);
    EXPECT_FALSE(mSessionPrefsEdit().outputReadOnly);
}

} // namespace
