// The File menu's project and worksheet commands through the window model: the file dialogs
// answered by scripts, the texts they queue (quoting, the command-width guard), the hooks'
// checks before a save, and the small dialogs of names, notices and descriptions.
#include "command/command_feed.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "files/dialogs/description_dialogs.h"
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/file_menu.h"
#include "files/dialogs/file_names.h"
#include "files/dialogs/project_items.h"
#include "files/file_manager.h"
#include "files/worksheet_open_save.h"
#include "files/workspace/workspace.h"
#include "host/help/help_service.h"
#include "host/profile/profile.h"
#include "host/win/dialog.h"
#include "host/win/file_dialog.h"
#include "host/win/message_queue.h"
#include "host/win/window.h"
#include "io/options_dialog.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using host::FileDialog;

// The 1-based index of the first filter whose description holds `word`.
int filterIndexOf(const FileDialog& d, const std::string& word) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : d.request().filter + "|") {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (parts[i].find(word) != std::string::npos)
            return static_cast<int>(i / 2) + 1;
    return 0;
}

class FileMenuTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old)
            savedConfig = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        mResetFileDialogs();
        for (INT4 slot : {0, 2})
            mPendingCommandSlot(slot).reset();
        host::setDialogResponder([this](host::WindowId dialog) {
            const std::string name = host::dialogTemplate(dialog);
            seen.push_back(name);
            if (auto it = dialogs.find(name); it != dialogs.end())
                it->second(dialog);
            else
                host::endDialog(dialog, host::IDCANCEL);
        });
    }
    void TearDown() override {
        host::setFileDialogScript({});
        host::setDialogResponder({});
        for (INT4 slot : {0, 2})
            mPendingCommandSlot(slot).reset();
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        FileSessionFixture::TearDown();
    }
    static std::string slot(INT4 n) { return mPendingCommandSlot(n).value_or(""); }
    static void press(host::WindowId dialog, uint32_t id) {
        host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(id), 0);
    }
    static void setText(host::WindowId dialog, uint32_t id, const std::string& text) {
        host::setWindowText(host::childById(dialog, id), text);
    }
    static std::string text(host::WindowId dialog, uint32_t id) {
        return host::windowTitle(host::childById(dialog, id));
    }

    ksxtest::BoxRecorder boxes;
    std::map<std::string, std::function<void(host::WindowId)>> dialogs;
    std::vector<std::string> seen;
    std::optional<std::string> savedConfig;
};

TEST_F(FileMenuTest, QueuedTextsQuotePathsSoTheyCannotEndTheName) {
    struct Case {
        std::function<bool()> queue;
        std::string text;
    };
    const Case cases[] = {
        {[] { return mQueueRetrieveWorksheet("/d/a.KSW", false); }, "Retrieve  \"/d/a.KSW\".\n"},
        {[] { return mQueueRetrieveWorksheet("/d/a.KSP", true); }, "Retrieve  \"/d/a.KSP\";\n   Portable.\n"},
        {[] { return mQueueRetrieveProject("/d/p.KPJ"); }, "Retrieve  \"/d/p.KPJ\";\n   Project.\n"},
        {[] { return mQueueSaveWorksheet("/d/a", FILE_KSP); },
         "Save  \"/d/a\";\n   Portable;\n   Replace.\n"},
        {[] { return mQueueSaveWorksheet("/d/a", FILE_KSW12); },
         "Save  \"/d/a\";\n   Release 12;\n   Replace.\n"},
        {[] { return mQueueSaveWorksheet("/d/a", FILE_KSW11); },
         "Save  \"/d/a\";\n   Release 11;\n   Replace.\n"},
        {[] { return mQueueSaveWorksheet("/d/a", FILE_KSW10); },
         "Save  \"/d/a\";\n   Release 10;\n   Replace.\n"},
        {[] { return mQueueSaveWorksheet("/d/a", FILE_KSW); }, "Save  \"/d/a\";\n   Replace.\n"},
        {[] { return mQueueSaveProject("/d/p.KPJ", true); },
         "Save  \"/d/p.KPJ\";\n   Project;\n   Replace.\n"},
        {[] { return mQueueSaveProject("/d/p.KPJ", false); }, "Save  \"/d/p.KPJ\";\n   Project.\n"},
        // A quote in the name is doubled: the name still ends where the command says.
        {[] { return mQueueRetrieveProject("/d/say \"hi\".KPJ"); },
         "Retrieve  \"/d/say \"\"hi\"\".KPJ\";\n   Project.\n"},
        // Letter case of paths is kept.
        {[] { return mQueueRetrieveWorksheet("/Data/Mixed.ksw", false); },
         "Retrieve  \"/Data/Mixed.ksw\".\n"},
    };
    for (const Case& c : cases) {
        mPendingCommandSlot(0).reset();
        mBusyFlag(0);
        EXPECT_TRUE(c.queue());
        EXPECT_EQ(slot(0), c.text);
        EXPECT_EQ(mBusyFlag(2), 1);
    }
}

TEST_F(FileMenuTest, APathWithALineBreakIsNeverQueued) {
    for (const std::string& path :
         {std::string("/d/a\n.KSW"), std::string("/d/a\r"), std::string("/d/\x01")}) {
        mPendingCommandSlot(0).reset();
        EXPECT_FALSE(mQueueRetrieveWorksheet(path, false));
        EXPECT_FALSE(mQueueSaveProject(path, true));
        EXPECT_FALSE(mSaveCurrentWorksheetCommand(path));
        EXPECT_EQ(slot(0), "");
    }
    EXPECT_NE(sessionText().find("cannot be put into a command"), std::string::npos);
}

TEST_F(FileMenuTest, ALongWorksheetCommandIsWrappedInWidthCommands) {
    const std::string path = "/" + std::string(150, 'd') + "/a.KSW";
    ASSERT_TRUE(mQueueSaveWorksheet(path, FILE_KSW));
    const std::string command = "Save  \"" + path + "\";\n   Replace.\n";
    EXPECT_EQ(slot(0), "IW " + std::to_string(command.size()) + "\n" + command + "IW 160\n");
    // Project texts are not guarded.
    mPendingCommandSlot(0).reset();
    ASSERT_TRUE(mQueueRetrieveProject(path));
    EXPECT_EQ(slot(0).rfind("Retrieve", 0), 0u);
}

TEST_F(FileMenuTest, SaveCurrentWorksheetQueuesItsSavedForm) {
    const std::pair<INT2, std::string> cases[] = {
        {SAVED_PORTABLE, ";\n   Portable;\n"},
        {SAVED_FLAT_DOUBLE, ";\n   Double;\n"},
        {SAVED_FLAT_SINGLE, ";\n   Single;\n"},
        {SAVED_COMPOUND, ";\n"},
    };
    for (const auto& [form, middle] : cases) {
        mPendingCommandSlot(0).reset();
        mSetSavedFormat(mGetCurrentWorksheet()->mGetOwner(), form);
        ASSERT_TRUE(mSaveCurrentWorksheetCommand("/d/w.ksw"));
        EXPECT_EQ(slot(0), "Save  \"/d/w.ksw\"" + middle + "   Replace.\n");
    }
}

TEST_F(FileMenuTest, NewQueuesTheChosenKind) {
    for (const auto& [choice, text] :
         std::vector<std::pair<int, std::string>>{{0, "New.\n"}, {1, "New;\nProject.\n"}, {-1, ""}}) {
        mPendingCommandSlot(0).reset();
        dialogs["FILENEW"] = [choice = choice](host::WindowId d) {
            if (choice < 0) {
                press(d, host::IDCANCEL);
                return;
            }
            host::listSetSelection(d, 1000, choice);
            press(d, host::IDOK);
        };
        mNewCommand();
        EXPECT_EQ(slot(0), text);
    }
}

TEST_F(FileMenuTest, OpenProjectQueuesRetrieveOfTheChosenFile) {
    std::ofstream(path("Proj")) << "x";
    host::setFileDialogScript([](FileDialog& d) {
        EXPECT_EQ(d.request().title, "Open Project");
        EXPECT_EQ(d.filterDescription(), "Kestrix Project (*.KPJ)");
        d.typeName("Proj.");
        d.pressOk();
    });
    EXPECT_FALSE(mOpenProjectDialog());
    EXPECT_EQ(slot(0), "Retrieve  \"" + path("Proj.") + "\";\n   Project.\n");
    // Cancelled: nothing.
    mPendingCommandSlot(0).reset();
    host::setFileDialogScript([](FileDialog& d) { d.cancel(); });
    mOpenProjectDialog();
    EXPECT_EQ(slot(0), "");
}

TEST_F(FileMenuTest, SaveProjectAsQueuesSaveWithReplace) {
    host::setFileDialogScript([](FileDialog& d) {
        EXPECT_EQ(d.nameText(), "KESTRIX.KPJ");
        d.typeName("mine");
        d.pressOk();
    });
    EXPECT_EQ(mSaveProjectAsCommand(false), 0);
    EXPECT_EQ(slot(0), "Save  \"" + path("mine.KPJ") + "\";\n   Project;\n   Replace.\n");
    host::setFileDialogScript([](FileDialog& d) { d.cancel(); });
    EXPECT_EQ(mSaveProjectAsCommand(false), 1);
}

class FileMenuLibraryTest : public FileMenuTest {
protected:
    void SetUp() override {
        FileMenuTest::SetUp();
        ASSERT_TRUE(mBindConversionLibrary());
        mHoldConversionLibrary();
        mResetConversionOptions();
    }
    void TearDown() override {
        mReleaseConversionLibrary();
        mUnbindConversionLibrary();
        FileMenuTest::TearDown();
    }
    // Save Worksheet As with a script that picks the type holding `word` and types `name`;
    // the dialog's state after the script.
    void saveAs(const std::string& word, const std::string& name,
                std::function<void(FileDialog&)> more = {}) {
        host::setFileDialogScript([=](FileDialog& d) {
            d.chooseType(filterIndexOf(d, word));
            d.typeName(name);
            if (more)
                more(d);
            if (!d.ended())
                d.pressOk();
        });
        mSaveWorksheetAs(nullptr, false);
    }
};

TEST_F(FileMenuLibraryTest, SaveAsReleaseElevenShowsTheNoticeUnlessTurnedOff) {
    dialogs["KSX11_FILTERMSG"] = [](host::WindowId d) {
        host::setCheck(d, IDC_NOTICE_NO_MORE, true);
        press(d, host::IDOK);
    };
    saveAs("Kestrix 11", "old");
    EXPECT_EQ(slot(0), "Save  \"" + path("old.KSW") + "\";\n   Release 11;\n   Replace.\n");
    EXPECT_EQ(seen, std::vector<std::string>{"KSX11_FILTERMSG"});
    EXPECT_EQ(host::readProfileString("General", "ShowKsx11Msg", "", "KSX13.INI", 16), "No");
    // Turned off: no notice the next time.
    seen.clear();
    mPendingCommandSlot(0).reset();
    saveAs("Kestrix 11", "old2");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(slot(0), "Save  \"" + path("old2.KSW") + "\";\n   Release 11;\n   Replace.\n");
}

TEST_F(FileMenuLibraryTest, CancellingTheReleaseNoticeKeepsTheDialogOpen) {
    dialogs["KSX10_FILTERMSG"] = [](host::WindowId d) { press(d, host::IDCANCEL); };
    bool stayed = false;
    saveAs("Kestrix 10", "old", [&](FileDialog& d) {
        stayed = !d.pressOk() && !d.ended() && d.nameFocused();
        d.cancel();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(slot(0), "");
    EXPECT_EQ(host::readProfileString("General", "ShowKsx10Msg", "unset", "KSX13.INI", 16), "unset");
}

TEST_F(FileMenuLibraryTest, ReplacingAnExistingFileIsAskedWithNoAsDefault) {
    std::ofstream(path("there.KSW")) << "x";
    boxes.answers = {host::IDNO, host::IDYES};
    int refusals = 0;
    saveAs("Kestrix Worksheet", "there", [&](FileDialog& d) { refusals += d.pressOk() ? 0 : 1; });
    EXPECT_EQ(refusals, 1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text,
              path("there.KSW") + "\nThis file already exists.\n\nReplace existing file?");
    EXPECT_EQ(boxes.boxes[0].caption, "Save Worksheet As");
    EXPECT_NE(boxes.boxes[0].type & host::MB_DEFBUTTON2, 0u);
    EXPECT_EQ(slot(0), "Save  \"" + path("there.KSW") + "\";\n   Replace.\n");
}

TEST_F(FileMenuLibraryTest, ChangingTheTypeReplacesTheExtensionFromTheFirstPeriod) {
    std::string after;
    host::setFileDialogScript([&](FileDialog& d) {
        d.typeName("a.b.ksw");
        d.chooseType(filterIndexOf(d, "Excel 97"));
        after = d.nameText();
        d.cancel();
    });
    mSaveWorksheetAs(nullptr, false);
    EXPECT_EQ(after, "a.XLS");
}

TEST_F(FileMenuLibraryTest, AForeignTypeWarnsThatTheDescriptionIsLost) {
    mGetCurrentWorksheet()->mSetCreator("me");
    boxes.answers = {host::IDCANCEL};
    bool stayed = false;
    saveAs("Excel 97", "sheet", [&](FileDialog& d) {
        stayed = !d.pressOk();
        d.cancel();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The Worksheet Description cannot be saved\n for this file type!");
    EXPECT_FALSE(std::filesystem::exists(path("sheet.XLS")));
}

TEST_F(FileMenuLibraryTest, OpenDialogEnablesItsButtonsByFileAndType) {
    std::ofstream(path("in.csv")) << "x,y\n1,2\n";
    struct Seen {
        bool preview, description, options, mergeShown;
    };
    std::vector<Seen> states;
    const auto look = [&](FileDialog& d) {
        states.push_back({d.isEnabled(IDC_FILE_PREVIEW), d.isEnabled(IDC_FILE_DESCRIPTION),
                          d.isEnabled(IDC_FILE_OPTIONS), d.isVisible(IDC_FILE_MERGE)});
    };
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        look(d);
        d.typeName("in.csv");
        look(d);
        d.typeName("LPT1");
        look(d);
        d.typeName("lpt1");
        look(d);
        d.cancel();
    });
    EXPECT_FALSE(mOpenWorksheetDialog(false, nullptr));
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(states[0].options);
    EXPECT_TRUE(states[0].mergeShown);
    EXPECT_TRUE(states[1].preview);
    EXPECT_FALSE(states[1].description);
    for (int i : {2, 3}) {
        EXPECT_FALSE(states[static_cast<std::size_t>(i)].preview);
        EXPECT_FALSE(states[static_cast<std::size_t>(i)].description);
    }
}

// The Help button of the Options box of opening and of saving a text file opens its topic in the
// program's help (not the conversion library's own help service): the options of reading (Import
// Text) and of writing (Export Data).
TEST_F(FileMenuLibraryTest, OptionsBoxesHelpOpensTheirTopics) {
    std::ofstream(path("in.csv")) << "x,y\n1,2\n";
    std::vector<uint32_t> asked;
    host::setHelpViewer([&asked](const host::HelpRequest& r) {
        asked.push_back(r.context);
        return true;
    });
    for (const char* name : {"EFILEOPENOPTIONS", "EFILESAVEOPTIONS"})
        dialogs[name] = [](host::WindowId d) {
            press(d, IDC_OPT_HELP);
            host::endDialog(d, host::IDCANCEL);
        };
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("in.csv");
        d.click(IDC_FILE_OPTIONS);
        d.cancel();
    });
    mOpenWorksheetDialog(false, nullptr);
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("out");
        d.click(IDC_FILE_OPTIONS);
        d.cancel();
    });
    mSaveWorksheetAs(nullptr, false);
    host::setHelpViewer({});
    EXPECT_EQ(asked, (std::vector<uint32_t>{9102, 9201}));
}

TEST_F(FileMenuLibraryTest, OpeningANativeWorksheetQueuesRetrieve) {
    ASSERT_EQ(run("SAVE 'data'"), 0);
    ASSERT_TRUE(std::filesystem::exists(path("data.KSW")));
    std::filesystem::rename(path("data.KSW"), path("data"));
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "All"));
        d.typeName("data");
        d.pressOk();
    });
    EXPECT_TRUE(mOpenWorksheetDialog(false, nullptr));
    // A name without a period keeps its own form: the command's name ends with a period.
    EXPECT_EQ(slot(0), "Retrieve  \"" + path("data.") + "\".\n");
    // The queued command opens the file of that name, with no extension added.
    mGetCurrentWorksheet()->mSetTitle("other", false);
    const std::string command = slot(0);
    EXPECT_EQ(run(command.substr(0, command.size() - 1)), 0);
    EXPECT_NE(mFindWorksheetByTitle("data"), 0u);
    EXPECT_FALSE(std::filesystem::exists(path("data.KSW")));
}

TEST_F(FileMenuLibraryTest, APortableWorksheetWithLineFeedsAloneIsOpenedToo) {
    ASSERT_EQ(run("SAVE 'p';\nPORTABLE."), 0);
    std::ifstream in(path("p.KSP"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string lf, crlf;
    for (char c : saved) {
        if (c == '\r')
            continue;
        lf += c;
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ASSERT_GT(lf.size(), 82u);
    ASSERT_EQ(lf[80], '\n');
    const struct {
        std::string name, bytes, queued;
    } files[] = {{"crlf.KSP", crlf, "crlf.KSP"}, {"lf.KSP", lf, "lf.KSP"}, {"plain", lf, "plain."}};
    for (const auto& [name, bytes, queued] : files) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        mPendingCommandSlot(0).reset();
        host::setFileDialogScript([&, name = name](FileDialog& d) {
            d.chooseType(filterIndexOf(d, "All"));
            d.typeName(name);
            d.pressOk();
        });
        EXPECT_TRUE(mOpenWorksheetDialog(false, nullptr)) << name;
        EXPECT_EQ(slot(0), "Retrieve  \"" + path(queued) + "\";\n   Portable.\n");
    }
}

TEST(FileNameChecks, RefusedCharactersEmptyNamesAndDevices) {
    ksxtest::BoxRecorder boxes;
    struct Case {
        std::string name;
        bool plain, strict;
    };
    const Case cases[] = {
        {"data.ksw", true, true}, {"a?b", false, false}, {"a*", false, false}, {"a/b", true, false},
        {"a:b", true, false},     {"a\"b", true, false}, {"a|b", true, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCheckFileName(c.name, NAME_REPORT_SILENT, false), c.plain) << c.name;
        EXPECT_EQ(mCheckFileName(c.name, NAME_REPORT_SILENT, true), c.strict) << c.name;
    }
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(mCheckFileName("", NAME_REPORT_BOX, false));
    EXPECT_FALSE(mCheckFileName("a?", NAME_REPORT_BOX, false));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Name cannot be empty.");
    EXPECT_EQ(boxes.boxes[1].text, "Worksheets and Projects are not allowed to contain any of the following "
                                   "characters: \\ / : * ? < > | \"");
    for (const char* device : {"LPT1", "lpt1", "Con", "nul", "SCN"})
        EXPECT_TRUE(mIsDeviceName(device)) << device;
    for (const char* other : {"LPT3", "USER", "data", "CON.txt"})
        EXPECT_FALSE(mIsDeviceName(other)) << other;
}

TEST_F(FileMenuTest, WorksheetTitlesOfTheReservedFormAreRefused) {
    const std::pair<std::string, bool> cases[] = {
        {"Worksheet 3", false}, {"worksheet   12", false}, {"WORKSHEET 7 ", false},
        {"Worksheet 3a", true}, {"Worksheets 3", true},    {"My data", true},
    };
    for (const auto& [title, ok] : cases) {
        mClearMessages();
        EXPECT_EQ(mCheckWorksheetName(title, true), ok) << title;
    }
}

TEST(MergeOffsets, AMergePastTheLastColumnOverwritesTheEnd) {
    std::string notice;
    EXPECT_EQ(mMergeColumnOffset(3995, 10, notice), 3990);
    EXPECT_EQ(notice, "Merged worksheet set to overwrite existing\ncolumns C3991 - C3995.");
    EXPECT_EQ(mMergeColumnOffset(3991, 10, notice), 3990);
    EXPECT_EQ(notice, "Merged worksheet set to overwrite existing\ncolumn C3991.");
    EXPECT_EQ(mMergeColumnOffset(20, 10, notice), 20);
    EXPECT_EQ(notice, "");
}

TEST_F(FileMenuTest, DescriptionDialogEditsTheWorksheetOnlyOnOk) {
    CmWorksheet& sheet = *mGetCurrentWorksheet();
    sheet.mSetTitle(std::string(45, 't').c_str(), true);
    sheet.mSetCreator("old");
    std::string shown;
    dialogs["DESCRIPTION"] = [&](host::WindowId d) {
        shown = text(d, IDC_DESC_NAME);
        setText(d, IDC_DESC_CREATOR, "new");
        press(d, host::IDCANCEL);
    };
    EXPECT_EQ(mShowDescriptionDialog(false), host::IDCANCEL);
    EXPECT_EQ(shown, std::string(37, 't') + "...");
    EXPECT_EQ(sheet.mGetCreator().str(), "old");
    dialogs["DESCRIPTION"] = [&](host::WindowId d) {
        setText(d, IDC_DESC_CREATOR, "new");
        setText(d, IDC_DESC_COMMENTS, std::string(1100, 'c'));
        press(d, host::IDOK);
    };
    EXPECT_EQ(mShowDescriptionDialog(false), host::IDOK);
    EXPECT_EQ(sheet.mGetCreator().str(), "new");
    EXPECT_EQ(sheet.mGetComments().str().size(), 1023u);
}

TEST_F(FileMenuTest, DescriptionResetAsksOnlyWhenAFieldHoldsText) {
    mGetWorkSpace().mSetFileName("");
    mGetWorkSpace().mSetCreator("");
    mGetWorkSpace().mSetDates("");
    mGetWorkSpace().mSetComments("");
    std::string name;
    std::string creatorAfter = "unset";
    dialogs["DESCRIPTION"] = [&](host::WindowId d) {
        name = text(d, IDC_DESC_NAME);
        host::sendMessage(d, 0x0100, kKeyF3, 0); // empty fields: nothing asked
        setText(d, IDC_DESC_DATES, "2026");
        boxes.answers = {host::IDYES};
        host::sendMessage(d, 0x0100, kKeyF3, 0);
        creatorAfter = text(d, IDC_DESC_DATES);
        press(d, host::IDCANCEL);
    };
    mShowDescriptionDialog(true);
    EXPECT_EQ(name, "Untitled");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Clear all description fields?");
    EXPECT_EQ(creatorAfter, "");
}

TEST_F(FileMenuTest, ReadOnlyDescriptionShowsTheFileTexts) {
    EXPECT_EQ(mShowFileDescription(nullptr, 1), -1);
    CmDescriptionInfo info;
    info.name = "p.KPJ";
    info.creator = "someone";
    std::string caption, creator;
    bool editable = true;
    dialogs["DESCRIPTION"] = [&](host::WindowId d) {
        caption = host::windowTitle(d);
        creator = text(d, IDC_DESC_CREATOR);
        editable = host::isWindowEnabled(host::childById(d, IDC_DESC_CREATOR));
        press(d, host::IDOK);
    };
    EXPECT_EQ(mShowFileDescription(info, 6), 0);
    EXPECT_EQ(caption, "Project Description (Read Only)");
    EXPECT_EQ(creator, "someone");
    EXPECT_FALSE(editable);
}

TEST_F(FileMenuTest, NoticeBoxWritesItsKeyOnlyOnOk) {
    dialogs["ADDDATATOFILE"] = [](host::WindowId d) { press(d, host::IDCANCEL); };
    EXPECT_EQ(mShowNoticeDialog("ADDGRAPHTOFILE"), host::IDCANCEL);
    EXPECT_TRUE(mNoticeWanted("ADDGRAPHTOFILE"));
    dialogs["ADDDATATOFILE"] = [](host::WindowId d) {
        host::setCheck(d, IDC_NOTICE_NO_MORE, true);
        press(d, host::IDOK);
    };
    EXPECT_EQ(mShowNoticeDialog("ADDGRAPHTOFILE"), host::IDOK);
    EXPECT_EQ(host::readProfileString("General", "ShowAddGraphMsg", "", "KSX13.INI", 16), "0");
    EXPECT_FALSE(mNoticeWanted("ADDGRAPHTOFILE"));
    EXPECT_TRUE(mNoticeWanted("ADDDATATOFILE"));
}

} // namespace

namespace {

TEST_F(FileMenuTest, ClosingAnUnnamedProjectAsksAndYesOpensSaveAs) {
    mGetWorkSpace().mSetFileName("");
    mGetWorkSpace().mSetSavedState(false);
    int dialogs = 0;
    host::setFileDialogScript([&](FileDialog& d) {
        ++dialogs;
        EXPECT_EQ(d.request().title, "Save Project As");
        d.cancel();
    });
    boxes.answers = {host::IDYES};
    EXPECT_FALSE(mAskSaveProjectBeforeClosing());
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Save changes to this project before closing?");
    boxes.answers = {host::IDNO};
    EXPECT_TRUE(mAskSaveProjectBeforeClosing());
    boxes.answers = {host::IDCANCEL};
    EXPECT_FALSE(mAskSaveProjectBeforeClosing());
    mGetWorkSpace().mSetSavedState(true);
    mGetWorkBook().mClearAllChanged();
    boxes.boxes.clear();
    EXPECT_TRUE(mAskSaveProjectBeforeClosing());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileMenuTest, ProjectItemDialogListsWorksheetsAndHandsOverTheChoice) {
    ASSERT_EQ(run("SAVE 'proj';\nPROJECT."), 0);
    const std::string project = path("proj.KPJ");
    ASSERT_TRUE(std::filesystem::exists(project));
    int graphs = -1;
    const std::vector<std::string> entries = mProjectItemEntries(project, true, true, graphs);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(graphs, 0);
    EXPECT_EQ(entries[0].rfind("Worksheet: '", 0), 0u) << entries[0];
    bool preview = false, description = true;
    std::string caption;
    dialogs["VIEWPROJECT"] = [&](host::WindowId d) {
        caption = host::windowTitle(d);
        press(d, IDC_ITEM_LIST); // the selection change
        preview = host::isWindowEnabled(host::childById(d, IDC_ITEM_PREVIEW));
        description = host::isWindowEnabled(host::childById(d, IDC_ITEM_DESCRIPTION));
        press(d, host::IDOK);
    };
    EXPECT_EQ(mRunProjectItemDialog(project, true, false), 1);
    EXPECT_EQ(caption, "Listing for project '" + project + "'");
    EXPECT_TRUE(preview);
    EXPECT_FALSE(description);
    EXPECT_EQ(mGetWorkSpace().mGetChosenItem(), entries[0]);
}

} // namespace

namespace {

TEST_F(FileMenuLibraryTest, PreviewShowsTheColumnsAndItsTargetsAreUsed) {
    std::ofstream(path("in.txt")) << "x\ty\tz\n1\t2\t3\n4\t5\t6\n";
    std::vector<std::string> names;
    std::string caption;
    bool fourth = true;
    dialogs["PREVIEWDLG"] = [&](host::WindowId d) {
        caption = host::windowTitle(d);
        for (uint32_t id = 10000; id < 10004; ++id)
            names.push_back(text(d, id));
        fourth = host::isWindowEnabled(host::childById(d, 10003));
        setText(d, 10013, "c12"); // the second column goes to C12
        press(d, 10023);
    };
    bool prepared = false;
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("in.txt");
        d.click(IDC_FILE_PREVIEW);
        prepared = mPreviewInfo().bColumnsPrepared;
        d.pressOk();
    });
    EXPECT_TRUE(mOpenWorksheetDialog(false, nullptr));
    EXPECT_EQ(caption, "Open Worksheet - Preview - " + path("in.txt"));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z", ""}));
    EXPECT_FALSE(fourth);
    EXPECT_TRUE(prepared);
    CmWorksheet& sheet = *mGetCurrentWorksheet();
    EXPECT_EQ(sheet.mGetTitle().str(), "in.txt");
    const CmVariable* moved = sheet.mGetVariable(12, COLUMN_VARIABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->mGetName(true).str(), "y");
}

TEST_F(FileMenuLibraryTest, ColumnsPreparedForAPathInAnotherLetterCaseAreNotUsed) {
    std::ofstream(path("in.txt")) << "x\ty\tz\n1\t2\t3\n";
    dialogs["PREVIEWDLG"] = [&](host::WindowId d) {
        setText(d, 10013, "c12");
        press(d, 10023);
    };
    bool kept = true;
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("in.txt");
        d.click(IDC_FILE_PREVIEW);
        // As if the columns had been prepared for "IN.TXT": another file on this system.
        std::string other = mPreviewInfo().szPreparedPath;
        std::transform(other.begin(), other.end(), other.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        std::snprintf(mPreviewInfo().szPreparedPath, sizeof mPreviewInfo().szPreparedPath, "%s",
                      other.c_str());
        d.pressOk();
        kept = mPreviewInfo().bColumnsPrepared;
    });
    EXPECT_TRUE(mOpenWorksheetDialog(false, nullptr));
    EXPECT_FALSE(kept);
    // The file was read afresh: its second column stays in C2.
    const CmVariable* second = mGetCurrentWorksheet()->mGetVariable(2, COLUMN_VARIABLE);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mGetName(true).str(), "y");
}

// Sends the preview dialog a scroll message of its column (horizontal) or row (vertical) bar.
void scroll(host::WindowId d, bool columns, uint32_t code, int position = 0) {
    host::sendMessage(d, columns ? 0x0114 : 0x0115, static_cast<host::WPARAM>(code) | (position << 16), 0);
}

std::vector<std::string> names(host::WindowId d) {
    std::vector<std::string> out;
    for (uint32_t id = IDC_PREVIEW_NAME; id < IDC_PREVIEW_NAME + 4; ++id)
        out.push_back(host::windowTitle(host::childById(d, id)));
    return out;
}

TEST_F(FileMenuLibraryTest, PreviewListsRowsAndScrollsColumnsAndRows) {
    std::ofstream(path("six.txt")) << "a\tb\tc\td\te\tf\n1\t2\t3\t4\t5\t6\n7\t8\t9\t10\t11\t12\n";
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> data, rows, withNames, rowsWithNames;
    int dataSelection = -1, rowSelection = -1, namesDataSelection = -1, namesRowSelection = -1;
    std::vector<int> rowTops;
    dialogs["PREVIEWDLG"] = [&](host::WindowId d) {
        data = host::listItems(d, IDC_PREVIEW_DATA);
        rows = host::listItems(d, IDC_PREVIEW_ROWS);
        dataSelection = host::listSelection(d, IDC_PREVIEW_DATA);
        rowSelection = host::listSelection(d, IDC_PREVIEW_ROWS);
        shown.push_back(names(d));
        scroll(d, true, 1); // a line: b to e
        shown.push_back(names(d));
        scroll(d, true, 3); // a page, clamped to the last four: c to f
        shown.push_back(names(d));
        scroll(d, true, 4, 9); // the thumb past the end stays at the last four
        shown.push_back(names(d));
        scroll(d, true, 2); // a page back: a to d
        shown.push_back(names(d));
        scroll(d, false, 1);
        rowTops.push_back(host::trackBarPosition(d, IDC_PREVIEW_ROW_BAR));
        scroll(d, false, 3); // a page of eleven lines, clamped to the last line
        rowTops.push_back(host::trackBarPosition(d, IDC_PREVIEW_ROW_BAR));
        scroll(d, false, 0);
        rowTops.push_back(host::trackBarPosition(d, IDC_PREVIEW_ROW_BAR));
        press(d, IDC_PREVIEW_DATA);      // selecting in the lists puts the selection back
        press(d, IDC_PREVIEW_ROWS_ONLY); // the rows before the data too
        withNames = host::listItems(d, IDC_PREVIEW_DATA + 3);
        rowsWithNames = host::listItems(d, IDC_PREVIEW_ROWS);
        namesDataSelection = host::listSelection(d, IDC_PREVIEW_DATA + 3);
        namesRowSelection = host::listSelection(d, IDC_PREVIEW_ROWS);
        press(d, IDC_PREVIEW_CANCEL);
    };
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("six.txt");
        d.click(IDC_FILE_PREVIEW);
        d.cancel();
    });
    mOpenWorksheetDialog(false, nullptr);
    using Names = std::vector<std::string>;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(shown[1], (Names{"b", "c", "d", "e"}));
    EXPECT_EQ(shown[2], (Names{"c", "d", "e", "f"}));
    EXPECT_EQ(shown[3], (Names{"c", "d", "e", "f"}));
    EXPECT_EQ(shown[4], (Names{"a", "b", "c", "d"}));
    // Data rows only at first: the file's rows 2 and 3.
    EXPECT_EQ(data, (Names{"           1", "           7"}));
    EXPECT_EQ(rows, (Names{"  2", "  3"}));
    EXPECT_EQ(dataSelection, 0);
    EXPECT_EQ(rowSelection, 0);
    EXPECT_EQ(rowTops, (std::vector<int>{1, 1, 0})); // two lines: the top line is 0 or 1
    EXPECT_EQ(withNames, (Names{"d", "           4", "          10"}));
    EXPECT_EQ(rowsWithNames, (Names{"  1", "  2", "  3"}));
    EXPECT_EQ(namesDataSelection, 1); // the first data row
    EXPECT_EQ(namesRowSelection, 0);  // the names row
}

TEST_F(FileMenuLibraryTest, PreviewOfThreeColumnsDisablesTheFourthAndCannotScroll) {
    std::ofstream(path("three.txt")) << "x\ty\tz\n1\t2\t3\n";
    bool fourthName = true, fourthType = true, fourthTarget = true;
    std::vector<std::string> before, after;
    dialogs["PREVIEWDLG"] = [&](host::WindowId d) {
        fourthName = host::isWindowEnabled(host::childById(d, IDC_PREVIEW_NAME + 3));
        fourthType = host::isWindowEnabled(host::childById(d, IDC_PREVIEW_TYPE + 3));
        fourthTarget = host::isWindowEnabled(host::childById(d, IDC_PREVIEW_TARGET + 3));
        before = names(d);
        scroll(d, true, 1);
        scroll(d, true, 4, 1);
        after = names(d);
        press(d, IDC_PREVIEW_CANCEL);
    };
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("three.txt");
        d.click(IDC_FILE_PREVIEW);
        d.cancel();
    });
    mOpenWorksheetDialog(false, nullptr);
    EXPECT_FALSE(fourthName);
    EXPECT_FALSE(fourthType);
    EXPECT_FALSE(fourthTarget);
    EXPECT_EQ(before, (std::vector<std::string>{"x", "y", "z", ""}));
    EXPECT_EQ(after, before);
}

TEST_F(FileMenuLibraryTest, PreviewRefusalBringsTheColumnIntoViewAndRenamesFreeOldNames) {
    std::ofstream(path("six.txt")) << "a\tb\tc\td\te\tf\n1\t2\t3\t4\t5\t6\n";
    std::vector<std::string> atRefusal;
    bool focused = false;
    int presses = 0;
    dialogs["PREVIEWDLG"] = [&](host::WindowId d) {
        scroll(d, true, 4, 2);                                                 // c to f
        host::setWindowText(host::childById(d, IDC_PREVIEW_TARGET + 3), "c0"); // column 6
        scroll(d, true, 2);                                                    // back to a to d
        // Column 1 takes column 2's name and column 2 a new one: the old name is free again.
        host::setWindowText(host::childById(d, IDC_PREVIEW_NAME), "b");
        host::setWindowText(host::childById(d, IDC_PREVIEW_NAME + 1), "bee");
        press(d, IDC_PREVIEW_OK);
        ++presses;
        atRefusal = names(d);
        focused = host::focusWindow() == host::childById(d, IDC_PREVIEW_TARGET + 3);
        host::setWindowText(host::childById(d, IDC_PREVIEW_TARGET + 3), "c12");
        press(d, IDC_PREVIEW_OK);
    };
    host::setFileDialogScript([&](FileDialog& d) {
        d.chooseType(filterIndexOf(d, "Text"));
        d.typeName("six.txt");
        d.click(IDC_FILE_PREVIEW);
        d.pressOk();
    });
    EXPECT_TRUE(mOpenWorksheetDialog(false, nullptr));
    EXPECT_EQ(presses, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "\"c0\" is not a valid column.");
    EXPECT_EQ(atRefusal, (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_TRUE(focused);
    CmWorksheet& sheet = *mGetCurrentWorksheet();
    ASSERT_NE(sheet.mGetVariable(12, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(sheet.mGetVariable(12, COLUMN_VARIABLE)->mGetName(true).str(), "f");
    EXPECT_EQ(sheet.mGetVariable(1, COLUMN_VARIABLE)->mGetName(true).str(), "b");
    EXPECT_EQ(sheet.mGetVariable(2, COLUMN_VARIABLE)->mGetName(true).str(), "bee");
}

} // namespace

namespace {

TEST_F(FileMenuTest, ANewProjectWithWindowsUpAsksFirstAndCancelKeepsTheProject) {
    host::WindowSpec main;
    main.text = "KESTRIX";
    main.rect = {0, 0, 800, 600};
    host::setMainWindow(host::createWindow(main));
    run("NEW");
    ASSERT_EQ(mGetWorksheetCt(), 2);
    mGetWorkSpace().mSetFileName("");
    mGetWorkSpace().mSetSavedState(false);
    // At the console nobody answers: nothing is asked and the new project starts.
    run("NEW;\nPROJECT.");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mGetWorksheetCt(), 1);
    // A person at the windows is asked first.
    mSetWorkQuestionsAnswered(true);
    run("NEW");
    ASSERT_EQ(mGetWorksheetCt(), 2);
    mGetWorkSpace().mSetFileName("");
    mGetWorkSpace().mSetSavedState(false);
    boxes.answers = {host::IDCANCEL};
    run("NEW;\nPROJECT.");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Save changes to this project before closing?");
    EXPECT_EQ(mGetWorksheetCt(), 2);
    boxes.answers = {host::IDNO};
    run("NEW;\nPROJECT.");
    EXPECT_EQ(mGetWorksheetCt(), 1);
    mSetWorkQuestionsAnswered(false);
    host::setMainWindow(0);
}

} // namespace
