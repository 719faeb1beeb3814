// Description texts of saved files as the file dialogs read them, and the descriptions a merged
// file adds to the current worksheet's.
#include "files/file_descriptions.h"

#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "host/exports/exports.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/window/worksheet_windows.h"
#include "worksheet/worksheet.h"

#include <fstream>

namespace {

class FileDescriptionsTest : public FileSessionFixture {
protected:
    static std::array<std::string, 3> texts(const CmDescriptionInfo& d) {
        return {d.creator.str(), d.dates.str(), d.comments.str()};
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(FileDescriptionsTest, ProjectsWithAndWithoutDescriptions) {
    ASSERT_EQ(mSaveProject(path("plain"), false), 0);
    CmDescriptionInfo d;
    d.creator = "stale";
    EXPECT_EQ(KsxGetPRJDescription(path("plain.KPJ").c_str(), &d), 0);
    EXPECT_EQ(texts(d), (std::array<std::string, 3>{"", "", ""}));
    mGetWorkSpace().mSetCreator("Owner");
    mGetWorkSpace().mSetComments("kept");
    ASSERT_EQ(mSaveProject(path("described"), false), 0);
    EXPECT_EQ(KsxGetPRJDescription(path("described.KPJ").c_str(), &d), 0);
    EXPECT_EQ(texts(d), (std::array<std::string, 3>{"Owner", "", "kept"}));
    EXPECT_NE(KsxGetPRJDescription(path("missing.KPJ").c_str(), &d), 0);
    // The file dialogs find the readers by name.
    using Reader = INT4 (*)(const char*, CmDescriptionInfo*);
    const Reader byName = host::findExportAs<Reader>("KsxGetPRJDescription");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName(path("described.KPJ").c_str(), &d), 0);
    EXPECT_EQ(d.creator.str(), "Owner");
}

TEST_F(FileDescriptionsTest, WorksheetsAndMergedDescriptions) {
    CmWorksheet* w = mGetCurrentWorksheet();
    w->mSetCreator("A. Smith");
    w->mSetDates("2026");
    mSetNumericCell(1, 1, 1);
    run("SAVE 'book'");
    run("SAVE 'port';\nPORTABLE.");
    CmDescriptionInfo d;
    EXPECT_EQ(KsxGetWKSDescription(path("book.KSW").c_str(), &d), 0);
    EXPECT_EQ(texts(d), (std::array<std::string, 3>{"A. Smith", "2026", ""}));
    EXPECT_NE(KsxGetWKSDescription(path("nothing.KSW").c_str(), &d), 0);
    EXPECT_EQ(texts(d), (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ(KsxGetKSPDescription(path("port.KSP").c_str(), &d), 0);
    EXPECT_EQ(d.creator.str(), "A. Smith");

    w->mSetCreator("Me; ");
    w->mSetDates("");
    EXPECT_EQ(mAddFileDescriptions(path("book.KSW")), 0);
    EXPECT_EQ(w->mGetCreator().str(), "Me; A. Smith");
    EXPECT_EQ(w->mGetDates().str(), "2026");
    EXPECT_EQ(w->mGetComments().str(), "");
    // A file that is no worksheet of ours adds nothing.
    std::ofstream(path("t.txt")) << "1 2\n";
    EXPECT_EQ(mAddFileDescriptions(path("t.txt")), 0);
    EXPECT_EQ(w->mGetCreator().str(), "Me; A. Smith");
}

} // namespace

namespace {

TEST_F(FileDescriptionsTest, OnlyALoneUntouchedWorksheetIsReusedForAFile) {
    EXPECT_EQ(mShouldOpenNewWorksheet(), 0);
    const OwnerId first = mGetCurrentWorksheet()->mGetOwner();
    mCreateDeditWindow();
    mSetCurrentWorksheet(first);
    EXPECT_EQ(mGetWorksheetCt(), 2);
    EXPECT_EQ(mShouldOpenNewWorksheet(), 1);
}

} // namespace
