// The project manager's parts saved by one process and opened by another: a child process sets
// the project manager's state, the report and the related documents, saves the project and
// ends; the test process, which never held any of it, retrieves the project with the session's
// own command and must find all of it again.
#include "commands/command_registration.h"
#include "files/file_commands.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"
#include "files/workspace/workspace.h"
#include "files/workspace/workspace_entry.h"
#include "host/storage/storage.h"
#include "host/win/edit_control.h"
#include "host/win/window.h"
#include "support/command_session.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kReportRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0 Mean of C1 = 2.5\\par}";

// Part type and stream size of each entry of a project's index, by title.
std::map<INT4, uint64_t> partSizes(const std::string& path) {
    std::map<INT4, uint64_t> out;
    host::Storage* root = nullptr;
    if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &root) != host::S_OK)
        return out;
    host::Stream* index = nullptr;
    host::Storage* ui = nullptr;
    if (root->openStream("Index", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &index) == host::S_OK &&
        root->openStorage("UI", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &ui) == host::S_OK) {
        const auto elements = ui->elements();
        CmWorkSpaceEntry e;
        while (e.mRead(*index) == WSENTRY_READ) {
            uint64_t size = 0;
            for (const auto& el : elements)
                if (el.name == e.storageName)
                    size = el.size;
            out[e.type] = size;
        }
    }
    if (ui != nullptr)
        ui->release();
    if (index != nullptr)
        index->release();
    root->release();
    return out;
}

class ProjManProcessesTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterFileCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-projman-proc-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
    }
    void TearDown() override {
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }

    // The child's part: set everything the parts carry, save the project under `name`.
    bool fillAndSave(const std::string& name, bool oldFormat) {
        mGetCurrentWorksheet()->mSetTitle("Worksheet 1", false);
        CmProjManTreeView& tree = mProjManTree();
        CmProjManRoot& root = *tree.mGetRoot();
        root.mGetGraphs()->mSelect();
        root.mGetGraphs()->m_i4SortKey = 2;
        mProjManKinds().graphs.widths = {250, 520};
        tree.mSetTreeWidth(230);
        tree.mSetFocusPane(1);
        g_cmProjManBrowser.mSetBrowsedItem(root.mGetHistory());
        mGetReportDoc().mSetSaveReportInOldFormat(oldFormat);
        mGetReportDoc().mSetRtf(kReportRtf);
        mGetRelatedDocs().mAppend(RELATED_DOC_FILE, "/data/write-up.doc", "the write-up\r\nsecond line");
        mGetRelatedDocs().mAppend(RELATED_DOC_ADDRESS, "http://example.org/study", "");
        run({"SAVE '" + name + "';", "PROJECT."});
        return fs::exists(name + ".KPJ");
    }

    bool saveInAnotherProcess(const std::string& name, bool oldFormat) {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(fillAndSave(name, oldFormat) ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static void expectRestored() {
        CmProjManTreeView& tree = mProjManTree();
        CmProjManRoot& root = *tree.mGetRoot();
        EXPECT_EQ(tree.mGetSelectedItem(), root.mGetGraphs());
        EXPECT_EQ(root.mGetGraphs()->m_i4SortKey, 2);
        EXPECT_EQ(mProjManKinds().graphs.widths, (std::vector<INT4>{250, 520}));
        EXPECT_EQ(tree.mGetTreeWidth(), 230);
        EXPECT_EQ(tree.mGetFocusPane(), 1);
        EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedItem(), root.mGetHistory());
        EXPECT_EQ(mGetReportDoc().mControl().text(), "Mean of C1 = 2.5\r");
        EXPECT_EQ(mGetReportDoc().mControl().document().paragraphs[0].runs[0].format.face, "Courier New");
        CmRelatedDocList& docs = mGetRelatedDocs();
        ASSERT_EQ(docs.mGetCount(), 2);
        EXPECT_EQ(docs.mGetPath(0), "/data/write-up.doc");
        EXPECT_EQ(docs.mGetDescription(0), "the write-up\r\nsecond line");
        EXPECT_EQ(docs.mGetPath(1), "http://example.org/study");
        EXPECT_EQ(docs.mGetDescription(1), "");
    }

    fs::path folder, oldFolder;
};

TEST_F(ProjManProcessesTest, PartsComeBackInAnotherProcess) {
    ASSERT_TRUE(saveInAnotherProcess("proj", false));
    const auto parts = partSizes("proj.KPJ");
    ASSERT_TRUE(parts.count(WSPART_PROJMAN_SETTINGS));
    EXPECT_EQ(parts.at(WSPART_PROJMAN_SETTINGS), 488u);
    EXPECT_TRUE(parts.count(WSPART_REPORT));
    EXPECT_FALSE(parts.count(WSPART_REPORT_RTF));
    EXPECT_TRUE(parts.count(WSPART_DOCUMENTS));
    EXPECT_EQ(mGetRelatedDocs().mGetCount(), 0);
    const std::string session = joined(run({"RETRIEVE 'proj';", "PROJECT."}));
    EXPECT_EQ(session.find("WARNING"), std::string::npos) << session;
    expectRestored();
}

TEST_F(ProjManProcessesTest, OlderReportFormIsPlainRichText) {
    ASSERT_TRUE(saveInAnotherProcess("old", true));
    const auto parts = partSizes("old.KPJ");
    ASSERT_TRUE(parts.count(WSPART_REPORT_RTF));
    // The report as its control writes it.
    host::RichDocument written;
    ASSERT_TRUE(host::readRichTextRtf(kReportRtf, written));
    EXPECT_EQ(parts.at(WSPART_REPORT_RTF), host::writeRichTextRtf(written).size());
    EXPECT_FALSE(parts.count(WSPART_REPORT));
    // Read by its type, whatever this process's flag says.
    mGetReportDoc().mSetSaveReportInOldFormat(false);
    run({"RETRIEVE 'old';", "PROJECT."});
    expectRestored();
}

TEST_F(ProjManProcessesTest, NewProjectHasNoDocumentsAndATitledReport) {
    mGetRelatedDocs().mAppend(RELATED_DOC_FILE, "/x", "");
    run({"NEW;", "PROJECT."});
    EXPECT_EQ(mGetRelatedDocs().mGetCount(), 0);
    EXPECT_EQ(mGetReportDoc().mControl().text(), "Kestrix Project Report\r\r");
    run({"SAVE 'fresh';", "PROJECT."});
    const auto parts = partSizes("fresh.KPJ");
    EXPECT_FALSE(parts.count(WSPART_DOCUMENTS)) << "no documents part for an empty list";
    EXPECT_TRUE(parts.count(WSPART_REPORT));
}

// Texts typed into the description form of the project and of a worksheet are stored when their
// fields are left, saved with the project by one process and back in the next.
TEST_F(ProjManProcessesTest, DescriptionFormTextsComeBackInAnotherProcess) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CmWorksheet* sheet = mGetCurrentWorksheet();
        sheet->mSetTitle("Worksheet 1", false);
        CmProjManRoot& root = *mProjManTree().mGetRoot();
        root.mGetWorksheets()->mSynchronize();
        CmProjManWorksheet* item = root.mGetWorksheets()->mFindItem(sheet->mGetOwner());
        host::WindowSpec spec;
        spec.rect = {0, 0, 400, 300};
        const UINT4 parent = host::createWindow(spec);
        bool ok = item != nullptr;
        {
            CmProjManDescriptionView form(parent, 1, {0, 0, 400, 300});
            const struct {
                CmProjManItem* item;
                UINT4 field;
                const char* text;
            } typed[] = {{&root, kFormCreator, "Project author"},
                         {&root, kFormComments, "project\r\nnotes"},
                         {item, kFormDates, "June 2026"},
                         {item, kFormCreator, "Sheet author"}};
            for (const auto& t : typed) {
                if (t.item == nullptr)
                    continue;
                t.item->mFillDescriptionPane(&form);
                host::editSetText(form.mGetControl(t.field), t.text);
                if (t.field == kFormCreator)
                    t.item->mStoreCreator(&form);
                else if (t.field == kFormDates)
                    t.item->mStoreDates(&form);
                else
                    t.item->mStoreComments(&form);
            }
        }
        run({"SAVE 'described';", "PROJECT."});
        ::_exit(ok && fs::exists("described.KPJ") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string session = joined(run({"RETRIEVE 'described';", "PROJECT."}));
    EXPECT_EQ(session.find("WARNING"), std::string::npos) << session;
    const CmWorkSpace& project = mGetWorkSpace();
    EXPECT_EQ(project.mGetCreator(), "Project author");
    EXPECT_EQ(project.mGetComments(), "project\r\nnotes");
    const CmWorksheet* sheet = mGetCurrentWorksheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->mGetCreator().str(), "Sheet author");
    EXPECT_EQ(sheet->mGetDates().str(), "June 2026");
}

} // namespace
