// File paths split into their parts and checked with the program's messages; file streams whose
// failures throw.
#include "services/file_path.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(FilePath, Parts) {
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
        const char* extension;
        const char* fileName;
    };
    const Case cases[] = {
        {"/data/run.txt", "/data/", "run", ".txt", "run.txt"},
        {"/data/run", "/data/", "run", "", "run"},
        {"run.tar.gz", "", "run.tar", ".gz", "run.tar.gz"},
        {"/data.d/run", "/data.d/", "run", "", "run"},
        {"/home/u/.profile", "/home/u/", ".profile", "", ".profile"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const CmFilePath p(c.path);
        EXPECT_EQ(p.mGetFolder(), c.folder) << c.path;
        EXPECT_EQ(p.mGetDirectory(), c.folder) << c.path;
        EXPECT_EQ(p.mGetBaseName(), c.base) << c.path;
        EXPECT_EQ(p.mGetExtension(), c.extension) << c.path;
        EXPECT_EQ(p.mGetFileName(), c.fileName) << c.path;
        EXPECT_EQ(p.mGetDrive(), "");
    }
    const std::string here = CmFilePath::mGetCurrentDirectory();
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(here.back(), '/');
}

TEST(FilePath, ChecksReportOnceWhenAsked) {
    char pattern[] = "/tmp/ksx-path-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/data.txt";
    std::ofstream(file) << "12345";
    mClearMessages();

    CmFilePath p;
    EXPECT_TRUE(p.mSetAndCheck(file, true));
    EXPECT_EQ(p.mGetAccess(), 3);
    EXPECT_EQ(p.mGetFileSize(), 5u);
    EXPECT_NE(p.mGetFileTime(), 0u);

    EXPECT_FALSE(p.mSetAndCheck(dir + "/missing.txt", false));
    EXPECT_EQ(mHasQueuedMessages(), 0);
    EXPECT_FALSE(p.mSetAndCheck(dir + "/missing.txt", true));
    EXPECT_FALSE(p.mSetAndCheck(dir + "/missing.txt", true));
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u); // queued once
    EXPECT_EQ(g_MessageCollector.queue[0].id, 40u);
    EXPECT_FALSE(CmFilePath().mCheck(true));
    mClearMessages();

    if (::geteuid() != 0) { // the superuser may read and write any file
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        EXPECT_EQ(CmFilePath(file).mGetAccess(), 4);
        std::filesystem::permissions(file, std::filesystem::perms::none);
        EXPECT_EQ(CmFilePath(file).mGetAccess(), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(FStream, FailuresThrowAndTheEndOfTheFileDoesNot) {
    char pattern[] = "/tmp/ksx-stream-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/s.bin";
    {
        CmFStream out;
        out.mOpen(file, std::ios::out | std::ios::binary);
        out.mWrite("abc", 3);
        out.mClose();
        EXPECT_EQ(out.mGetState(), 0);
    }
    CmFStream in;
    in.mOpen(file, std::ios::in | std::ios::binary);
    char buffer[8] = {};
    in.mRead(buffer, 8); // stops at the end of the file
    EXPECT_EQ(in.mGetState(), 1);
    EXPECT_EQ(in.mLastCount(), 3);
    in.mOpen(file, std::ios::in); // already open
    EXPECT_TRUE(in.mFailed());

    CmFStream missing;
    missing.mOpen(dir + "/none/x.bin", std::ios::in);
    EXPECT_TRUE(missing.mFailed());
    EXPECT_THROW(missing.mRead(buffer, 1), CmFStreamReadException);
    EXPECT_THROW(missing.mWrite("x", 1), CmFStreamWriteException);

    ksxtest::BoxRecorder boxes;
    EXPECT_TRUE(CmFStreamReadException(1).mHandleException());
    EXPECT_TRUE(CmFStreamWriteException(6).mHandleException());
    EXPECT_TRUE(CmFStreamReadException(0).mHandleException());
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "* ERROR * End of file reached.");
    EXPECT_EQ(boxes.boxes[1].text, "* ERROR * The write operation was not completed due to a disk error.");
    std::filesystem::remove_all(dir);
}

} // namespace
