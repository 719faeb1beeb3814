// A worksheet too large for its file is refused by SAVE after the target is checked: a read-only
// file under the name asked for is told in its box first, and the size is not weighed then; a
// writable target gets the size refusal, naming the variable, with no box. Either way nothing is
// written and the old file stays.
#include "files/file_manager.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/access.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SaveSizeRefusalTest : public FileSessionFixture {
protected:
    void TearDown() override {
        mSetWorksheetSaveLimits({});
        FileSessionFixture::TearDown();
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(SaveSizeRefusalTest, TheTargetIsCheckedBeforeTheSize) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    for (INT4 row = 1; row <= 100; ++row)
        mSetNumericCell(1, row, row);
    WorksheetFileLimits limits;
    limits.record = 200; // C1's 100 cells take 800 bytes
    mSetWorksheetSaveLimits(limits);
    struct Case {
        const char* what;
        bool readOnly;
        std::size_t boxes;
        bool sizeLine;
    };
    for (const Case& c :
         {Case{"read-only target", true, 1, false}, Case{"writable target", false, 0, true}}) {
        const std::string name = c.readOnly ? "locked.KSW" : "open.KSW";
        std::ofstream(path(name), std::ios::binary) << "old contents";
        if (c.readOnly) {
            ASSERT_EQ(::chmod(path(name).c_str(), 0444), 0);
        }
        boxes.boxes.clear();
        const std::string before = sessionText();
        EXPECT_NE(mSaveWorksheetFile(path(name), 13), 0) << c.what;
        const std::string said = sessionText().substr(before.size());
        ASSERT_EQ(boxes.boxes.size(), c.boxes) << c.what;
        if (c.boxes > 0) {
            EXPECT_NE(boxes.boxes[0].text.find("Read-Only"), std::string::npos) << boxes.boxes[0].text;
        }
        EXPECT_EQ(said.find("was not saved") != std::string::npos, c.sizeLine) << c.what << ": " << said;
        EXPECT_EQ(bytesOf(name), "old contents") << c.what;
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            c.readOnly ? 1 : 2)
            << c.what;
    }
}

} // namespace
