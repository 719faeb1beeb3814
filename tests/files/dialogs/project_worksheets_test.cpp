// Worksheets and graphs taken out of a project file one at a time. The project with two
// worksheets is saved by the program itself (`ksx13 --console`, another process); the test
// process opens or merges one worksheet of it through the project object's chosen item.
#include "commands/command_registration.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/dialogs/project_graphs.h"
#include "files/dialogs/project_items.h"
#include "files/dialogs/project_worksheets.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of the suite, holding "two.KPJ" saved by the program: worksheet "Worksheet 1" with
// C1 = 1 2 3 named Yield, and worksheet "Second" with C9 = 7 8.
fs::path& suiteFolder() {
    static fs::path folder;
    return folder;
}

bool saveProjectWithTheProgram(const fs::path& folder) {
    std::ofstream(folder / "in.txt") << "SET C1\n1 2 3\nEND\nNAME C1 'Yield'\nTRANSPOSE C1;\nNAME 'Second'.\n"
                                        "SET C9\n7 8\nEND\nSAVE 'two';\nPROJECT.\nSTOP\n";
    fs::create_directories(folder / "config");
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                "' --console < in.txt > out.txt 2>&1";
    return std::system(command.c_str()) == 0 && fs::exists(folder / "two.KPJ");
}

std::vector<double> numbers(const CmWorksheet& w, INT4 column) {
    std::vector<double> out;
    const CmVariable* v = w.mFindVariable(column, COLUMN_VARIABLE);
    if (v == nullptr || !v->mIsInUse())
        return out;
    for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r)
        out.push_back(v->cmVarData.mGetNumeric(r, 1));
    return out;
}

class ProjectItemTest : public ksxtest::CommandSessionTest {
protected:
    static void SetUpTestSuite() {
        suiteFolder() = fs::temp_directory_path() / ("ksx-items-" + std::to_string(::getpid()));
        fs::remove_all(suiteFolder());
        fs::create_directories(suiteFolder());
        saved = saveProjectWithTheProgram(suiteFolder());
    }
    static void TearDownTestSuite() { fs::remove_all(suiteFolder()); }

    void registerCommands() override {
        mRegisterDataCommands();
        mRegisterFileCommands();
    }
    void SetUp() override {
        ASSERT_TRUE(saved) << "the program did not save two.KPJ";
        oldFolder = fs::current_path();
        fs::current_path(suiteFolder());
        CommandSessionTest::SetUp();
        mPreviewInfo().bMerge = false;
        mPreviewInfo().bColumnsPrepared = false;
    }
    void TearDown() override {
        host::setDialogResponder({});
        mGetWorkSpace().mSetChosenItem("");
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
    }

    static std::string project() { return (suiteFolder() / "two.KPJ").string(); }

    static bool sessionShows(const std::string& text) {
        CmSession& session = mSessionView();
        for (INT4 i = 0; i < session.lineCount(); ++i)
            if (session.line(i).text.find(text) != std::string::npos)
                return true;
        return false;
    }

    static inline bool saved = false;
    fs::path oldFolder;
};

TEST_F(ProjectItemTest, AWorksheetOfAProjectSavedByTheProgramOpensOnItsOwn) {
    // Whether the current worksheet holds data decides between reusing it and a new window.
    for (const bool holdsData : {false, true}) {
        SCOPED_TRACE(holdsData);
        mDeleteWorkBook();
        ASSERT_NE(mCreateDeditWindow(), 0);
        if (holdsData)
            setColumn(1, {5});
        mGetWorkSpace().mSetSavedState(true);
        mGetWorkSpace().mSetChosenItem("Worksheet: 'Second'");
        ASSERT_TRUE(mOpenProjectWorksheet(project()));
        EXPECT_EQ(mGetWorksheetCt(), holdsData ? 2 : 1);
        const CmWorksheet& w = *mGetCurrentWorksheet();
        EXPECT_EQ(w.mGetTitle().str(), "Second");
        EXPECT_EQ(numbers(w, 9), (std::vector<double>{7, 8}));
        EXPECT_EQ(fs::path(w.mGetFileName().str()).filename(), "Second");
        EXPECT_EQ(mGetSavedFormat(w.mGetOwner()), SAVED_COMPOUND);
        EXPECT_FALSE(w.mIsChanged());
        EXPECT_FALSE(mGetWorkSpace().mIsSaved());
        run({"PRINT C9"});
        EXPECT_TRUE(sessionShows("Retrieving worksheet from file: " + project()));
    }
}

TEST_F(ProjectItemTest, AnItemTitledLikeAnOpenWorksheetIsReadIntoItOnlyAfterYes) {
    ksxtest::BoxRecorder boxes;
    const std::string title = mGetCurrentWorksheet()->mGetTitle().str();
    ASSERT_EQ(title, "Worksheet 1");
    setColumn(4, {1, 1});
    mGetWorkSpace().mSetChosenItem("Worksheet: 'Worksheet 1'");

    boxes.answers = {host::IDNO};
    EXPECT_FALSE(mOpenProjectWorksheet(project()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "A worksheet with the name Worksheet 1 is already open. Reopening will cause "
              "any changes to be discarded. Do you want to reopen?");
    EXPECT_EQ(numbers(*mGetCurrentWorksheet(), 4).size(), 2u);

    boxes.answers = {host::IDYES};
    EXPECT_TRUE(mOpenProjectWorksheet(project()));
    EXPECT_EQ(mGetWorksheetCt(), 1);
    const CmWorksheet& w = *mGetCurrentWorksheet();
    EXPECT_EQ(numbers(w, 1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(w.mFindVariable(1, COLUMN_VARIABLE)->mGetName(true).str(), "Yield");
    EXPECT_TRUE(numbers(w, 4).empty()) << "the reopened worksheet kept its former columns";
}

TEST_F(ProjectItemTest, AnItemTheProjectDoesNotHoldOpensNothing) {
    for (const char* item : {"", "Worksheet: 'Third'", "Graph: 'Second'"}) {
        mGetWorkSpace().mSetChosenItem(item);
        EXPECT_FALSE(mOpenProjectWorksheet(project())) << item;
        EXPECT_FALSE(mMergeProjectWorksheet(project())) << item;
        EXPECT_EQ(mGetWorksheetCt(), 1) << item;
    }
}

TEST_F(ProjectItemTest, AMergedItemAddsItsColumnsAndDescriptionsToTheCurrentWorksheet) {
    // A project of this process whose worksheet has descriptions.
    setColumn(2, {4, 5, 6});
    mGetCurrentWorksheet()->mSetCreator("A. Smith");
    mGetCurrentWorksheet()->mSetComments("made here");
    run({"SAVE 'described';", "PROJECT."});
    ASSERT_TRUE(fs::exists("described.KPJ"));
    run({"NEW"});
    setColumn(1, {9, 9});
    mGetCurrentWorksheet()->mSetCreator("Me");
    mPreviewInfo().bMerge = true;
    mGetWorkSpace().mSetChosenItem("Worksheet: 'Worksheet 1'");
    ASSERT_TRUE(mMergeProjectWorksheet((suiteFolder() / "described.KPJ").string()));
    const CmWorksheet& w = *mGetCurrentWorksheet();
    EXPECT_EQ(numbers(w, 1), (std::vector<double>{9, 9}));
    // The merged file's columns come after the current worksheet's.
    bool found = false;
    for (INT4 c = 2; c <= 4 && !found; ++c)
        found = numbers(w, c) == std::vector<double>{4, 5, 6};
    EXPECT_TRUE(found);
    EXPECT_NE(w.mGetCreator().str().find("Me"), std::string::npos);
    EXPECT_NE(w.mGetCreator().str().find("A. Smith"), std::string::npos);
    EXPECT_NE(w.mGetComments().str().find("made here"), std::string::npos);
    fs::remove("described.KPJ");
}

TEST_F(ProjectItemTest, TheItemDescriptionNamesTheItemAndTheProject) {
    CmDescriptionInfo d;
    EXPECT_EQ(CmWorkSpace::mReadWorksheetDescriptionFromProject(project(), d, "Worksheet: 'Second'"), 0);
    EXPECT_EQ(d.name.str(), "Second");
    EXPECT_EQ(d.location.str(), project());
    EXPECT_EQ(d.creator.str(), "");
    EXPECT_EQ(CmWorkSpace::mReadWorksheetDescriptionFromProject(project(), d, "Worksheet: 'Third'"), 1);
}

TEST_F(ProjectItemTest, PreviewOfAWorksheetItemListsItsColumnsAndPreparesTheMerge) {
    setColumn(1, {1});
    mPreviewInfo().bMerge = true;
    std::vector<std::string> captions, names, types;
    int typeShown = -1;
    bool typeEnabled = false;
    host::setDialogResponder([&](host::WindowId dialog) {
        const std::string templ = host::dialogTemplate(dialog);
        captions.push_back(host::windowTitle(dialog));
        if (templ == "VIEWPROJECT") {
            // Graph entries first: the only entries are the worksheets; choose "Second".
            const std::vector<std::string> items = host::listItems(dialog, IDC_ITEM_LIST);
            ASSERT_EQ(items, (std::vector<std::string>{"Worksheet: 'Second'", "Worksheet: 'Worksheet 1'"}));
            host::listSetSelection(dialog, IDC_ITEM_LIST, 0);
            host::clickButton(dialog, IDC_ITEM_PREVIEW);
            host::clickButton(dialog, host::IDOK);
        } else if (templ == "MERGEPREVIEWDLG") {
            for (uint32_t id = 10000; id < 10004; ++id)
                names.push_back(host::windowTitle(host::childById(dialog, id)));
            // The first column's type list, then the column made a numeric column.
            types = host::listItems(dialog, 10004);
            typeShown = host::listSelection(dialog, 10004);
            typeEnabled = host::isWindowEnabled(host::childById(dialog, 10004));
            host::listSetSelection(dialog, 10004, 1);
            host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(10004 | (1u << 16)), 0);
            host::clickButton(dialog, 10023);
        }
    });
    EXPECT_EQ(mRunProjectItemDialog(project(), true, false), 1);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[1], "Merge Worksheet - Preview - Worksheet: 'Second'");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(types, (std::vector<std::string>{"Text", "Numeric", "Date/Time"}));
    EXPECT_EQ(typeShown, 0) << names[0]; // the transposed names are texts
    EXPECT_TRUE(typeEnabled);
    _CINFO* first = nullptr;
    ASSERT_TRUE(mGetColumnInfo(0, &first) && first);
    EXPECT_EQ(first->iType, 4);
    EXPECT_TRUE(mPreviewInfo().bColumnsPrepared);
    EXPECT_EQ(mGetWorkSpace().mGetChosenItem(), "Worksheet: 'Second'");
    // The merge loads the prepared columns.
    ASSERT_TRUE(mMergeProjectWorksheet(project()));
    bool found = false;
    for (INT4 c = 2; c <= 12 && !found; ++c)
        found = numbers(*mGetCurrentWorksheet(), c) == std::vector<double>{7, 8};
    EXPECT_TRUE(found);
}

TEST(EmbeddedGraphs, TheNameIsBetweenTheApostrophesOrFromTheEighthCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"Graph: 'Scatterplot of C1'", "Scatterplot of C1"},
        {"MRGraph: 'Optimal'", "Optimal"},
        {"Graph: Histogram", "Histogram"},
        {"Graph: 'open", "open"},
        {"Graph:", ""},
    };
    for (const auto& [item, name] : cases)
        EXPECT_EQ(mEmbeddedGraphName(item), name) << item;
}

TEST_F(ProjectItemTest, AGraphItemTheProjectDoesNotHoldReportsTheProjectFile) {
    for (const char* item : {"", "Graph: 'Missing'", "MRGraph: 'Missing'"}) {
        mClearMessages();
        mGetWorkSpace().mSetChosenItem(item);
        EXPECT_EQ(mOpenEmbeddedGraph(project().c_str()), 0) << item;
        EXPECT_NE(g_MessageCollector.find(10114), nullptr) << item;
    }
    mClearMessages();
    EXPECT_EQ(mShowEmbeddedGraphs(0, (suiteFolder() / "in.txt").string().c_str()), 0);
}

} // namespace
