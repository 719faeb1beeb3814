// Saving the session window as a file: plain text (all lines or the selection's pieces), rich
// text chosen by the extension, the save dialog, and failures reported with the old file kept.
#include "app/startup/engine_reset.h"
#include "host/sys/safe_file.h"
#include "host/win/file_dialog.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class SessionFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        folder = std::filesystem::temp_directory_path() /
                 ("ksx_sfiles_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        session.mInsertOutput("abcdef\nghijkl\nmnopqr", true);
    }
    void TearDown() override {
        host::setFileDialogResponder({});
        std::filesystem::remove_all(folder);
        mResetEngineState();
    }
    std::string read(const std::string& name) {
        std::string bytes;
        EXPECT_EQ(host::readWholeFile((folder / name).string(), bytes), 0);
        return bytes;
    }

    std::filesystem::path folder;
    CmSession session{1000};
};

TEST_F(SessionFilesTest, PlainTextOfEachSelectionKind) {
    struct Case {
        SessionSelection selection;
        std::string text;
    };
    const Case cases[] = {
        {{}, "abcdef\r\nghijkl\r\nmnopqr\r\n"},
        {{SELECT_STREAM, 0, 2, 4, 2, false}, "ef\r\nghijkl\r\nmn\r\n"},
        {{SELECT_STREAM, 1, 1, 1, 3, false}, "hi\r\n"},
        {{SELECT_STREAM, 2, 0, 2, 4, false}, "ef\r\nghijkl\r\nmn\r\n"}, // ends given backwards
        {{SELECT_COLUMNS, 0, 1, 1, 3, false}, "bc\r\nhi\r\n"},
        {{SELECT_COLUMNS, 1, 2, 4, 30, false}, "kl\r\nqr\r\n"},
        {{SELECT_LINES, 1, 2, 3, 1, false}, "ghijkl\r\nmnopqr\r\n"},
    };
    for (const Case& c : cases) {
        session.mSetSelection(c.selection);
        EXPECT_EQ(session.mPlainText(), c.text) << "mode " << c.selection.mode;
    }
}

TEST_F(SessionFilesTest, ExtensionChoosesTheForm) {
    struct Case {
        std::string name;
        bool rich;
    };
    std::filesystem::create_directories(folder / "a.rtf");
    const Case cases[] = {
        {"s.TXT", false}, {"s.rtf", true},  {"s.RtF", true},
        {"s.rtfx", true}, {"s.lis", false}, {"a.rtf/plain", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(session.mSaveTo((folder / c.name).string()), 1) << c.name;
        const std::string bytes = read(c.name);
        EXPECT_EQ(bytes.rfind("{\\rtf1", 0) == 0, c.rich) << c.name;
        if (!c.rich) {
            EXPECT_EQ(bytes, "abcdef\nghijkl\nmnopqr\n");
        }
    }
}

TEST_F(SessionFilesTest, LongLinesAreCutAt510Characters) {
    CmSession s(1000);
    s.mInsertOutput(std::string(515, 'x'), true);
    EXPECT_EQ(s.mPlainText(), std::string(510, 'x').append("\r\n"));
}

TEST_F(SessionFilesTest, SaveDialogNamesTheFileAndCancelWritesNothing) {
    host::FileDialogRequest seen;
    host::setFileDialogResponder([&](const host::FileDialogRequest& r) -> std::optional<std::string> {
        seen = r;
        return (folder / "chosen").string();
    });
    EXPECT_EQ(session.mSaveAs(), 1);
    EXPECT_EQ(seen.defaultExtension, "TXT");
    EXPECT_TRUE(seen.overwritePrompt);
    EXPECT_EQ(seen.filter.rfind("Kestrix Session (*.TXT)|*.txt|Rich Text Format (*.RTF)|*.rtf|", 0), 0u);
    EXPECT_EQ(read("chosen.TXT"), "abcdef\nghijkl\nmnopqr\n");
    host::setFileDialogResponder([](const host::FileDialogRequest&) { return std::optional<std::string>(); });
    EXPECT_EQ(session.mSaveAs(), 0);
}

TEST_F(SessionFilesTest, FailuresAreReportedAndNothingIsClaimedSaved) {
    EXPECT_EQ(session.mSaveTo((folder / "missing" / "s.txt").string()), 0);
    EXPECT_NE(g_MessageCollector.find(MSG_CANNOT_OPEN_FOR_WRITING), nullptr);
    mClearMessages();
    std::filesystem::create_directories(folder / "dir.txt");
    EXPECT_EQ(session.mSaveTo((folder / "dir.txt").string()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.txt"));
    EXPECT_TRUE(g_MessageCollector.find(MSG_CANNOT_OPEN_FOR_WRITING) ||
                g_MessageCollector.find(MSG_WRITE_ERROR));
}

} // namespace
