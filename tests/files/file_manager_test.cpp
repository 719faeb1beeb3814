// The file manager's worksheet retrieves: what a retrieve that fails leaves behind.
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "host/storage/storage.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileManagerTest : public FileSessionFixture {
protected:
    ksxtest::BoxRecorder boxes;
};

// Cuts the last `n` bytes off the "Worksheet" stream of a worksheet file.
void cutWorksheetStream(const std::string& file, uint64_t n) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::openStorageFile(file, host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* s = nullptr;
    ASSERT_EQ(root->openStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
    ASSERT_GT(s->size(), n);
    s->setSize(s->size() - n);
    s->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();
}

void cutFile(const std::string& file, uint64_t n) {
    fs::resize_file(file, fs::file_size(file) - n);
}

struct RetrieveCase {
    const char* what;
    const char* file;
    std::function<void(const std::string&)> save, damage;
    std::function<INT4(const char*, INT4)> retrieve;
};

const RetrieveCase kRetrieveCases[] = {
    {"worksheet file", "cut.KSW", [](const std::string& p) { ASSERT_EQ(mSaveWorksheetFile(p, 13), 0); },
     [](const std::string& p) { cutWorksheetStream(p, 20); },
     [](const char* name, INT4 length) { return mOpenWorksheetFile(name, length, 0); }},
    {"portable worksheet", "cut.KSP", [](const std::string& p) { ASSERT_TRUE(mSavePortableWorksheet(p)); },
     [](const std::string& p) { cutFile(p, 40); },
     [](const char* name, INT4 length) { return mOpenPortableWorksheet(name, length, 0); }},
};

// A file whose first columns read and whose last column is cut short: a retrieve of it fails
// and opens nothing. The worksheet that was current stays current with its data; an empty
// current worksheet that the retrieve would have filled stays empty. (Each combination runs in
// a fresh session of its own.)
class FailedRetrieveTest : public FileManagerTest,
                           public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(FailedRetrieveTest, OpensNothing) {
    const RetrieveCase& c = kRetrieveCases[std::get<0>(GetParam())];
    const bool currentHasData = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(c.what) + (currentHasData ? ", current worksheet with data" : ", empty"));
    for (INT4 column = 1; column <= 3; ++column)
        for (INT4 row = 1; row <= 20; ++row)
            mSetNumericCell(column, row, column * 1000 + row);
    c.save(path(c.file));
    c.damage(path(c.file));

    mCloseCurrentProject();
    CmWorksheet* before = mGetCurrentWorksheet();
    ASSERT_NE(before, nullptr);
    mSetCurrentWorksheet(before->mGetOwner());
    before->mSetTitle("Mine", false);
    if (currentHasData) {
        ASSERT_TRUE(mSetNumericCell(5, 1, 55));
    }
    const INT4 open = mGetWorksheetCt();
    const std::string name = c.file;

    EXPECT_NE(c.retrieve(name.c_str(), static_cast<INT4>(name.size())), 0);
    EXPECT_EQ(mGetWorksheetCt(), open);
    EXPECT_EQ(mGetCurrentWorksheet(), before);
    mSetCurrentWorksheet(before->mGetOwner());
    EXPECT_EQ(before->mGetTitle().str(), "Mine");
    EXPECT_EQ(mGetRCRowCt(3, 1), 0);
    EXPECT_EQ(mGetRCRowCt(3, 5), currentHasData ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(WorksheetForms, FailedRetrieveTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()));

} // namespace
