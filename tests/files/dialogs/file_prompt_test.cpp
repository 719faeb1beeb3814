// The file-name prompt of generated dialogs and the session (filters by the offered name, the
// final periods, project files and graph files in the open form), the search on the path, and
// the current worksheet's file name.
#include "files/dialogs/file_prompt.h"
#include "host/exports/exports.h"
#include "host/profile/profile.h"
#include "host/win/dialog.h"
#include "host/win/file_dialog.h"
#include "host/win/message_queue.h"
#include "services/output_state.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/workbook.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

namespace {

using host::FileDialog;

class FilePromptTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            savedConfig = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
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
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        FileSessionFixture::TearDown();
    }
    void touch(const std::string& name, const std::string& content = "x") {
        std::ofstream(path(name)) << content;
    }
    static void press(host::WindowId dialog, uint32_t id) {
        host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(id), 0);
    }

    ksxtest::BoxRecorder boxes;
    std::map<std::string, std::function<void(host::WindowId)>> dialogs;
    std::vector<std::string> seen;
    std::optional<std::string> savedConfig;
};

TEST_F(FilePromptTest, OfferedNameChoosesFilterAndStartingName) {
    struct Case {
        const char* name;
        bool open;
        const char* lotus; // "General"/"Lotus Extension", nullptr: not set
        const char* filterStart;
        const char* initial;
    } cases[] = {
        {"data.DAT", true, nullptr, "Data Files (*.DAT)", "data.DAT"},
        {"graph.kgf", false, nullptr, "Kestrix Graph (*.KGF)", "graph.kgf"},
        {"out.TXT", false, nullptr, "Kestrix Session (*.TXT)", "out.TXT"},
        {"out.TXT", true, nullptr, "", "out.TXT"},
        {"session.TXT", true, nullptr, "Text Files (*.TXT)", "session.TXT"},
        {"*.*", true, "3", "*.WR1", "*.WR1"},
        {"sheet.*", false, "0", "*.WKS", "*.WKS"},
        {"*.*", true, nullptr, "*.WK1", "*.WK1"},
        {"*.*", true, "7", "*.WK1", "*.WK1"},
    };
    for (const Case& c : cases) {
        if (c.lotus)
            host::writeProfileString("General", "Lotus Extension", c.lotus, "KSX13.INI");
        host::FileDialogRequest seenRequest;
        host::setFileDialogScript([&](FileDialog& d) {
            seenRequest = d.request();
            d.cancel();
        });
        std::string name = c.name;
        EXPECT_FALSE(mPromptFileName(name, c.open, "Title", false)) << c.name;
        EXPECT_EQ(seenRequest.filter.rfind(c.filterStart, 0), 0u) << c.name << ": " << seenRequest.filter;
        EXPECT_EQ(seenRequest.fileName, c.initial) << c.name;
        EXPECT_EQ(seenRequest.save, !c.open);
        EXPECT_EQ(name, c.name) << "a cancelled prompt leaves the name";
        std::filesystem::remove(path("kestrix/KSX13.INI"));
    }
}

TEST_F(FilePromptTest, SaveFormAddsFinalPeriodsAndAsksBeforeReplacingUnlessTold) {
    struct Case {
        const char* typed;
        bool noReplace;
        std::string expected;
    } cases[] = {
        {"res", false, "res."},
        {"res.", true, "res.."},
        {"res.dat", false, "res.dat"},
    };
    for (const Case& c : cases) {
        bool overwritePrompt = true;
        host::setFileDialogScript([&](FileDialog& d) {
            overwritePrompt = d.request().overwritePrompt;
            d.typeName(c.typed);
            d.pressOk();
        });
        std::string name = "report";
        ASSERT_TRUE(mPromptFileName(name, false, "Save", c.noReplace)) << c.typed;
        EXPECT_EQ(name, (std::filesystem::path(mStartupDirectory()) / c.expected).string()) << c.typed;
        EXPECT_EQ(overwritePrompt, !c.noReplace);
    }
}

TEST_F(FilePromptTest, OpenFormWantsAnExistingFileAndProjectsOfferTheirGraphs) {
    touch("plain");
    int okRefused = 0;
    host::setFileDialogScript([&](FileDialog& d) {
        d.setFolder(folder.string());
        d.typeName("missing.txt");
        okRefused += d.pressOk() ? 0 : 1;
        d.typeName("plain");
        d.pressOk();
    });
    std::string name = "x";
    ASSERT_TRUE(mPromptFileName(name, true, "Open", false));
    EXPECT_EQ(okRefused, 1);
    EXPECT_EQ(name, path("plain") + ".");

    // A project file: its list of graphs comes up; closing it keeps the open dialog.
    ASSERT_EQ(run("SAVE 'proj';\nPROJECT."), 0);
    bool stayedOpen = false;
    host::setFileDialogScript([&](FileDialog& d) {
        d.setFolder(folder.string());
        d.typeName("proj.KPJ");
        stayedOpen = !d.pressOk() && !d.ended();
        d.cancel();
    });
    name = "x";
    EXPECT_FALSE(mPromptFileName(name, true, "Open", false));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "VIEWPROJECT"), 1);
}

TEST_F(FilePromptTest, GraphFilesShowTheNoticeAndLongPathsGiveTheFileName) {
    const std::string deep = "a-folder-with-a-name-long-enough-to-pass-eighty-characters-in-all";
    std::filesystem::create_directories(folder / deep);
    touch(deep + "/g.KGF");
    touch("short.KGF");
    struct Case {
        std::string typed;
        bool noticeOk;
        bool chosen;
        std::string expected;
    } cases[] = {
        {deep + "/g.KGF", true, true, "g.KGF"},
        {"short.KGF", false, false, ""},
    };
    for (const Case& c : cases) {
        ASSERT_GT(path(deep + "/g.KGF").size(), 80u);
        dialogs["ADDDATATOFILE"] = [&](host::WindowId d) {
            press(d, c.noticeOk ? host::IDOK : host::IDCANCEL);
        };
        host::setFileDialogScript([&](FileDialog& d) {
            d.setFolder(folder.string());
            d.typeName(c.typed);
            d.pressOk();
        });
        std::string name = "*.KGF";
        EXPECT_EQ(mPromptFileName(name, true, "Open Graph", false), c.chosen) << c.typed;
        if (c.chosen) {
            EXPECT_EQ(name, c.expected);
        }
    }
    // The notice is not shown again once its box was ticked.
    host::writeProfileString("General", "ShowAddGraphMsg", "0", "KSX13.INI");
    seen.clear();
    std::string name = "*.KGF";
    EXPECT_TRUE(mPromptFileName(name, true, "Open Graph", false));
    EXPECT_TRUE(seen.empty());
}

TEST_F(FilePromptTest, ExportedPromptFillsTheCallersBuffer) {
    using Prompt = INT4 (*)(char*, INT4, const char*, INT4);
    Prompt prompt = host::findExportAs<Prompt>("GetFileName");
    ASSERT_NE(prompt, nullptr);
    host::setFileDialogScript([](FileDialog& d) {
        d.typeName("chosen.dat");
        d.pressOk();
    });
    char buffer[kFileNamePromptBuffer] = "start.DAT";
    EXPECT_EQ(prompt(buffer, 0, "Save", 1), 1);
    EXPECT_EQ(std::string(buffer), (std::filesystem::path(mStartupDirectory()) / "chosen.dat").string());
    host::setFileDialogScript([](FileDialog& d) { d.cancel(); });
    EXPECT_EQ(prompt(buffer, 0, "Save", 1), 0);
}

TEST_F(FilePromptTest, SessionPromptOffersTheNameAloneAndOnlyWhenInteractive) {
    std::string offered;
    host::setFileDialogScript([&](FileDialog& d) {
        offered = d.request().fileName;
        EXPECT_EQ(d.request().title, "Save Session As");
        EXPECT_FALSE(d.request().overwritePrompt);
        d.pressOk();
    });
    std::string session = "/some/where/Session.txt";
    EXPECT_TRUE(mPromptSessionFileName(session));
    EXPECT_EQ(offered, "Session.txt");
    EXPECT_EQ(session, (std::filesystem::path(mStartupDirectory()) / "Session.txt").string());
    mSetSessionInteractive(false);
    offered.clear();
    EXPECT_FALSE(mPromptSessionFileName(session));
    EXPECT_TRUE(offered.empty());
    mSetSessionInteractive(true);
}

TEST_F(FilePromptTest, FindsFilesInTheCurrentFolderAndOnPathCaseKept) {
    touch("here.txt");
    std::filesystem::create_directories(folder / "bin");
    touch("bin/Tool.cfg");
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", ("/nonexistent::" + path("bin")).c_str(), 1);
    struct Case {
        std::string name;
        bool found;
        std::string expected;
    } cases[] = {
        {"here.txt", true, path("here.txt")},
        {"Tool.cfg", true, path("bin/Tool.cfg")},
        {"tool.cfg", false, ""}, // names keep their case
        {"HERE.TXT", false, ""},
        {path("bin/Tool.cfg"), true, path("bin/Tool.cfg")},
        {"bin/../here.txt", true, path("here.txt")},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(mFindFileOnPath(name), c.found) << c.name;
        EXPECT_EQ(name, c.found ? c.expected : c.name) << c.name;
    }
    ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(FilePromptTest, CurrentWorksheetFileNameIsAskedAndCleared) {
    mSetCurrentWorksheetFileName("");
    EXPECT_FALSE(mHasCurrentWorksheetFileName());
    mSetCurrentWorksheetFileName("/d/Data.KSW");
    EXPECT_TRUE(mHasCurrentWorksheetFileName());
    mClearCurrentWorksheetFileName();
    EXPECT_FALSE(mHasCurrentWorksheetFileName());
    EXPECT_EQ(mGetCurrentWorksheetFileName().str(), "");
}

} // namespace
