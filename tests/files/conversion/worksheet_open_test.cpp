// Opening and merging a foreign file through the worksheet open routine: the session's lines
// after it (the file's time, written with the command's output), and a worksheet that already
// has the file's name, which is reopened only when the user says so.
#include "command/command_feed.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "files/conversion/worksheet_file_options.h"
#include "files/file_manager.h"
#include "files/worksheet_open_save.h"
#include "services/session_clock.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <fstream>

namespace {

class WorksheetOpenTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        ASSERT_TRUE(mBindConversionLibrary());
        mResetConversionOptions();
        std::filesystem::create_directories(folder / "sub");
        std::ofstream(path("sub/in.csv"), std::ios::binary) << "x,y\n1,2\n3,4\n";
        mPendingCommandSlot(2).reset();
    }
    void TearDown() override {
        mPendingCommandSlot(2).reset();
        mUnbindConversionLibrary();
        FileSessionFixture::TearDown();
    }
    bool open(bool merge) {
        CmOpenFileOptions options;
        options.sFileName = path("sub/in.csv");
        options.enFileType = FILE_TEXT;
        options.i4SeparatorChoice = 2;
        options.bMerge = merge;
        return mOpenWorksheetDialog(true, &options);
    }
    static constexpr const char* kQuestion =
        "A worksheet with the name in.csv is already open. Reopening will "
        "cause any changes to be discarded. Do you want to reopen?";
    size_t questions() const {
        size_t n = 0;
        for (const auto& box : boxes.boxes)
            n += box.text == kQuestion ? 1 : 0;
        return n;
    }
    static std::string queued() { return mPendingCommandSlot(2).value_or(""); }
    static INT4 worksheets() { return mGetWorkBook().mGetCount(); }
    ksxtest::BoxRecorder boxes;
};

// The command's open writes the file's time (and a merge its line) among its output at once, so
// that it stands before the next prompt: nothing is queued to come after it.
TEST_F(WorksheetOpenTest, OpenAndMergeWriteTheFileTimeLine) {
    const std::size_t before = sessionText().size();
    ASSERT_TRUE(open(false));
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle(), "in.csv");
    EXPECT_EQ(mGetSavedFormat(mGetCurrentWorksheet()->mGetOwner()), 0);
    const std::string opened = sessionText().substr(before);
    EXPECT_NE(opened.find("\n# File was last modified on "), std::string::npos) << opened;
    EXPECT_TRUE(queued().empty()) << queued();
    const std::size_t middle = sessionText().size();
    ASSERT_TRUE(open(true));
    const std::string merged = sessionText().substr(middle);
    const std::string first = "# Merging worksheet with file: " + path("sub/in.csv") + "\n";
    const std::size_t at = merged.find(first);
    ASSERT_NE(at, std::string::npos) << merged;
    EXPECT_EQ(merged.substr(at + first.size(), 28), "# File was last modified on ") << merged;
    EXPECT_TRUE(queued().empty()) << queued();
    EXPECT_EQ(questions(), 0u);
}

TEST_F(WorksheetOpenTest, AWorksheetOfTheSameNameIsReopenedOnlyOnYes) {
    ASSERT_TRUE(open(false));
    const OwnerId first = mGetCurrentWorksheet()->mGetOwner();
    mSetCurrentWorksheet(mCreateDeditWindow());
    const OwnerId second = mGetCurrentWorksheet()->mGetOwner();
    const INT4 count = worksheets();
    mPendingCommandSlot(2).reset();
    // No (also what a box nobody answers gives): nothing opens, nothing changes.
    boxes.boxes.clear();
    EXPECT_FALSE(open(false));
    ASSERT_EQ(questions(), 1u);
    EXPECT_EQ(boxes.boxes.back().text, kQuestion);
    EXPECT_EQ(host::defaultAnswer(boxes.boxes.back().type), host::IDNO);
    EXPECT_EQ(worksheets(), count);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), second);
    EXPECT_TRUE(queued().empty());
    // Yes: the worksheet of that name is emptied and takes the file again; no window is added.
    const double values[] = {7, 8, 9};
    mFindWorksheet(first)->mGetVariable(3, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(3, 1, values, true);
    // (The scan before the question asks whether to read the file as text.)
    boxes.answers = {host::IDYES, host::IDYES};
    EXPECT_TRUE(open(false));
    EXPECT_EQ(worksheets(), count);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), first);
    EXPECT_EQ(mGetRCRowCt(3, 1), 2);
    EXPECT_EQ(mGetRCRowCt(3, 3), 0);
}

TEST(SessionFileTime, NeverLaterThanTheSessionClock) {
    const char* saved = std::getenv("SOURCE_DATE_EPOCH");
    const std::string keep = saved ? saved : "";
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    struct Case {
        std::time_t modified, reported;
    };
    for (const Case c : {Case{0, 0}, Case{-5, 0}, Case{1600000000, 1600000000}, Case{1800000000, 1700000000}})
        EXPECT_EQ(mSessionFileTime(c.modified), c.reported) << c.modified;
    if (saved)
        ::setenv("SOURCE_DATE_EPOCH", keep.c_str(), 1);
    else
        ::unsetenv("SOURCE_DATE_EPOCH");
}

} // namespace
