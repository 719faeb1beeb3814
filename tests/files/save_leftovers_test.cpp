// Temporary files left behind by saves that were killed part-way: the next save in that folder
// removes them, leaves alone those a running save still holds, and never touches the user's own
// files; the saved file is whole.
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "host/sys/file_claims.h"
#include "host/sys/safe_file.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SaveLeftoversTest : public FileSessionFixture {
protected:
    void write(const std::string& name, const std::string& text = std::string(4096, 'x')) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.insert(entry.path().filename().string());
        return found;
    }
    // Retrieves the worksheet file `name` into a fresh project and returns cell (1, 1).
    double firstCellOf(const std::string& name) {
        mCloseCurrentProject();
        if (mOpenWorksheetFile(name.c_str(), static_cast<INT4>(name.size()), 0) != 0)
            return -1;
        return mGetNumericCell(1, 1);
    }

    ksxtest::BoxRecorder boxes;
};

// A process that claims `name`, starts the replace file beside it as a save does, and is killed.
void killedSave(const std::string& name) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (host::claimNewFile(name) != 0)
            ::_exit(2);
        const std::string temp = name + ".ksxnew-XXXXXX";
        std::string pattern = temp;
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0 || host::tryLockFile(fd) != 0 || ::write(fd, "partial", 7) != 7)
            ::_exit(3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST_F(SaveLeftoversTest, TheNextSaveInTheFolderRemovesTheFilesOfASaveKilledPartWay) {
    ASSERT_TRUE(mSetNumericCell(1, 1, 1.5));
    ASSERT_EQ(mSaveWorksheetFile(path("data.KSW"), 13), 0);
    // What a killed save over data.KSW leaves: TMP0.KSW and its replace file; a killed first save
    // of new.KSW leaves new.KSW's replace file. The user's own files lie beside them.
    killedSave(path("TMP0.KSW"));
    write("TMP0.KSW.ksxnew-aB3xY9", std::string(1 << 20, 'p'));
    write("data.KSW.ksxnew-Qw12Er");
    killedSave(path("TMP1.KSW"));
    for (const char* mine : {"notes.txt", "TMP0.txt", "TMP.KSW", "TMPA.KSW", "TMP0.KSW.bak",
                             "other.KSW.ksxnew-aB3xY9", "data.KSW.backup1", "TMP0.KSWx"})
        write(mine);
    const std::set<std::string> users = {"notes.txt",        "TMP0.txt",     "TMP.KSW",
                                         "TMPA.KSW",         "TMP0.KSW.bak", "other.KSW.ksxnew-aB3xY9",
                                         "data.KSW.backup1", "TMP0.KSWx"};

    ASSERT_TRUE(mSetNumericCell(1, 1, 2.5));
    ASSERT_EQ(mSaveWorksheetFile(path("data.KSW"), 13), 0);

    std::set<std::string> expected = users;
    expected.insert("data.KSW");
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(firstCellOf("data.KSW"), 2.5);
}

TEST_F(SaveLeftoversTest, FilesOfASaveStillRunningElsewhereAreLeftAlone) {
    ASSERT_TRUE(mSetNumericCell(1, 1, 7));
    ASSERT_EQ(mSaveWorksheetFile(path("data.KSW"), 13), 0);
    // Another session is saving over its own file in this folder: it holds TMP0.KSW.
    ASSERT_EQ(host::claimNewFile(path("TMP0.KSW")), 0);
    ASSERT_EQ(host::replaceFile(path("TMP0.KSW"), "their new file"), 0);

    ASSERT_TRUE(mSetNumericCell(1, 1, 8));
    ASSERT_EQ(mSaveWorksheetFile(path("data.KSW"), 13), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"data.KSW", "TMP0.KSW"}));
    std::ifstream in(path("TMP0.KSW"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "their new file");
    host::releaseClaim(path("TMP0.KSW"));
    EXPECT_EQ(firstCellOf("data.KSW"), 8);
}

TEST_F(SaveLeftoversTest, ProjectAndPortableSavesRemoveTheLeftoversOfTheirKinds) {
    ASSERT_TRUE(mSetNumericCell(1, 1, 3));
    write("work.KPJ", "old project");
    killedSave(path("TMP0.KPJ"));
    write("TMP3.kpj.ksxnew-Zz9Yy8");
    ASSERT_EQ(mSaveProject(path("work.KPJ"), false), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"work.KPJ"}));

    write("sheet.KSP", "old portable");
    killedSave(path("TMP0.KSP"));
    killedSave(path("TMP12.KSP"));
    ASSERT_TRUE(mSavePortableWorksheet(path("sheet.KSP")));
    EXPECT_EQ(names(), (std::set<std::string>{"work.KPJ", "sheet.KSP"}));
    EXPECT_GT(fs::file_size(path("sheet.KSP")), 20u);
}

// What a first save of a new name killed part-way leaves: only temporary files (the name asked
// for appears when the file is complete), which the next start-up removes whatever their name.
TEST_F(SaveLeftoversTest, AKilledFirstSaveLeavesNoFileUnderItsNameAndStartUpRemovesItsLeftovers) {
    ASSERT_TRUE(mSetNumericCell(1, 1, 4));
    std::string written = path("fresh.KSW");
    bool replaced = true;
    ASSERT_TRUE(mMakeSafeSaveName(written, replaced));
    EXPECT_FALSE(replaced);
    EXPECT_NE(written, path("fresh.KSW"));
    EXPECT_FALSE(fs::exists(path("fresh.KSW")));
    host::releaseClaim(written, true);

    killedSave(path("TMP0.KSW"));
    write("fresh.KSW.ksxnew-Ab12Cd", std::string(1 << 20, 'p'));
    killedSave(path("graph.png"));
    for (const char* mine : {"notes.txt", "fresh.KSW.ksxnew-", "fresh.KSW.ksxnew-toolong1", "TMPA.KSW",
                             "notes.txt.ksxnew-aaaaaa"})
        write(mine);
    // A save running elsewhere holds its replace file: it stays.
    ASSERT_EQ(host::claimNewFile(path("busy.KSW")), 0);
    const std::string busy = path("busy.KSW.ksxnew-XXXXXX");
    std::string pattern = busy;
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(host::tryLockFile(fd), 0);

    // Start-up removes only what it can tell is its own: the replace files beside a file a save
    // claimed. Another may be the user's own (notes.txt.ksxnew-aaaaaa); a leftover of a first
    // save (fresh.KSW.ksxnew-Ab12Cd) goes with the next save of its name.
    mRemoveStaleSaveFiles(folder.string());
    std::set<std::string> expected = {"notes.txt",
                                      "fresh.KSW.ksxnew-",
                                      "fresh.KSW.ksxnew-toolong1",
                                      "TMPA.KSW",
                                      "notes.txt.ksxnew-aaaaaa",
                                      "fresh.KSW.ksxnew-Ab12Cd",
                                      "graph.png",
                                      "busy.KSW",
                                      fs::path(pattern).filename().string()};
    EXPECT_EQ(names(), expected);
    ::close(fd);
    host::releaseClaim(path("busy.KSW"), true);
    ASSERT_EQ(mSaveWorksheetFile(path("fresh.KSW"), 13), 0);
    EXPECT_FALSE(fs::exists(path("fresh.KSW.ksxnew-Ab12Cd")));
    EXPECT_TRUE(fs::exists(path("notes.txt.ksxnew-aaaaaa")));
}

// Files of the user's own that happen to have the save's temporary naming are no leftovers: no
// save, project save or start-up removes them, and the save writes beside them.
TEST_F(SaveLeftoversTest, TheUsersOwnFilesOfTheTemporaryNamingAreKept) {
    const std::set<std::string> users = {"TMP0.KSW", "TMP7.KSW", "TMP0.KPJ", "TMP12.KSP", "tmp3.ksw"};
    for (const std::string& name : users)
        write(name, "mine: " + name);
    ASSERT_TRUE(mSetNumericCell(1, 1, 6));
    ASSERT_EQ(mSaveWorksheetFile(path("data.KSW"), 13), 0);
    ASSERT_EQ(mSaveWorksheetFile(path("data.KSW"), 13), 0);
    ASSERT_EQ(mSaveProject(path("work.KPJ"), false), 0);
    ASSERT_EQ(mSaveProject(path("work.KPJ"), false), 0);
    ASSERT_TRUE(mSavePortableWorksheet(path("sheet.KSP")));
    ASSERT_TRUE(mSavePortableWorksheet(path("sheet.KSP")));
    mRemoveStaleSaveFiles(folder.string());

    std::set<std::string> expected = users;
    expected.insert({"data.KSW", "work.KPJ", "sheet.KSP"});
    EXPECT_EQ(names(), expected);
    for (const std::string& name : users) {
        std::ifstream in(path(name));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine: " + name);
    }
    EXPECT_EQ(firstCellOf("data.KSW"), 6);
}

} // namespace
