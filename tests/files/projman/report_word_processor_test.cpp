// The report handed to a word processor: the first free "<project>N.rtf" name, the question
// asked the first time, the folder remembered, and failures that change nothing.
#include "app/startup/engine_reset.h"
#include "files/projman/report_doc.h"
#include "files/workspace/workspace.h"
#include "host/resource/strings.h"
#include "host/win/file_dialog.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_opened;

bool recordOpen(const std::string& path) {
    g_opened.push_back(path);
    return true;
}

class ReportWordProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        mResetEngineState();
        savedCwd = fs::current_path();
        folder = fs::temp_directory_path() / ("ksx-wordproc-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        g_opened.clear();
        mSetReportShellOpen(&recordOpen);
        host::setFileDialogResponder([this](const host::FileDialogRequest& r) -> std::optional<std::string> {
            asked.push_back(r);
            if (!answer)
                return std::nullopt;
            return answer->empty() ? r.initialFolder + "/" + r.fileName : *answer;
        });
        mGetReportDoc().mStartNewReport();
    }
    void TearDown() override {
        host::setFileDialogResponder(nullptr);
        mSetReportShellOpen(nullptr);
        fs::current_path(savedCwd);
        fs::remove_all(folder);
        mResetEngineState();
    }
    void project(const char* name) {
        mGetWorkSpace().mSetDirectory(folder.c_str());
        mGetWorkSpace().mSetFileName(name);
    }

    fs::path folder, savedCwd;
    std::vector<host::FileDialogRequest> asked;
    std::optional<std::string> answer = std::string(); // "": the name proposed
    ksxtest::BoxRecorder boxes;
};

TEST_F(ReportWordProcessorTest, NamesFollowTheProjectAndTheFirstCopyAsks) {
    project("Study.KPJ");
    CmReportDoc& doc = mGetReportDoc();
    ASSERT_TRUE(doc.mCopyToWordProcessor());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fileName, "Study1.rtf");
    EXPECT_EQ(fs::path(asked[0].initialFolder), fs::path(folder.string() + "/"));
    EXPECT_EQ(asked[0].filter, "Rich Text Format (*.RTF)|*.rtf|");
    EXPECT_EQ(asked[0].helpContext, 1010u);
    ASSERT_TRUE(doc.mCopyToWordProcessor()); // the folder is known now: no question
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_EQ(g_opened.size(), 2u);
    EXPECT_EQ(fs::path(g_opened[0]).filename(), "Study1.rtf");
    EXPECT_EQ(fs::path(g_opened[1]).filename(), "Study2.rtf");
    EXPECT_TRUE(fs::exists(folder / "Study2.rtf"));
    CmReportDoc back;
    EXPECT_TRUE(back.mOnOpenDocument((folder / "Study2.rtf").string()));
    EXPECT_EQ(back.mControl().text(), doc.mControl().text());
    // A new report forgets the folder.
    doc.mStartNewReport();
    EXPECT_TRUE(doc.mGetWordProcessorDir().empty());
}

TEST_F(ReportWordProcessorTest, UnnamedProjectGivesUntitled) {
    project("");
    ASSERT_TRUE(mGetReportDoc().mCopyToWordProcessor());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fileName, "Untitled1.rtf");
    EXPECT_TRUE(fs::exists(folder / "Untitled1.rtf"));
}

TEST_F(ReportWordProcessorTest, CancelAndFailedWritesChangeNothing) {
    project("Study.KPJ");
    CmReportDoc& doc = mGetReportDoc();
    answer.reset();
    EXPECT_FALSE(doc.mCopyToWordProcessor());
    EXPECT_TRUE(doc.mGetWordProcessorDir().empty());
    EXPECT_TRUE(boxes.boxes.empty());
    answer = (folder / "missing" / "x.rtf").string();
    EXPECT_FALSE(doc.mCopyToWordProcessor());
    EXPECT_TRUE(doc.mGetWordProcessorDir().empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(g_opened.empty());
    EXPECT_TRUE(fs::is_empty(folder)) << "the folder probe leaves nothing behind";
}

} // namespace
