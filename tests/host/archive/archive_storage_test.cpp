// The archive storages behind the block codec.
#include "host/archive/archive_storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace host::archive;

TEST(ArchiveStorage, MemoryReadsTheCallersBytesInPieces) {
    const char text[] = "0123456789";
    MemoryStorage in(text, 10);
    char buf[4];
    EXPECT_EQ(in.read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(in.read(buf, 4), 4);
    EXPECT_EQ(in.read(buf, 4), 2);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(in.read(buf, 4), 0);
    EXPECT_EQ(in.write("x", 1), STORAGE_WRITE_ERROR);
}

TEST(ArchiveStorage, MemoryGrowsAndHandsOverAnExactBlock) {
    MemoryStorage out;
    std::vector<unsigned char> expected;
    for (int i = 0; i < 5000; i++) {
        unsigned char chunk[7];
        std::memset(chunk, i & 0xFF, sizeof chunk);
        ASSERT_EQ(out.write(chunk, sizeof chunk), STORAGE_OK);
        expected.insert(expected.end(), chunk, chunk + sizeof chunk);
    }
    EXPECT_EQ(out.close(), STORAGE_OK);
    ASSERT_EQ(out.size(), expected.size());
    void* block = out.release();
    EXPECT_EQ(std::memcmp(block, expected.data(), expected.size()), 0);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(out.release(), nullptr);
    std::free(block);

    MemoryStorage empty;
    empty.write("abc", 0);
    EXPECT_EQ(empty.close(), STORAGE_OK);
    EXPECT_EQ(empty.release(), nullptr);
}

TEST(ArchiveStorage, FileWritesAndReadsBack) {
    std::string path = ::testing::TempDir() + "ksx_archive_storage_" + std::to_string(::getpid());
    {
        FileStorage out;
        ASSERT_EQ(out.open(path.c_str(), FileStorage::Mode::Write), STORAGE_OK);
        std::vector<char> data(10000, 'k');
        EXPECT_EQ(out.write(data.data(), data.size()), STORAGE_OK);
        EXPECT_EQ(out.close(), STORAGE_OK);
        EXPECT_EQ(out.written(), 10000u);
    }
    FileStorage in;
    ASSERT_EQ(in.open(path.c_str(), FileStorage::Mode::Read), STORAGE_OK);
    std::vector<char> buf(6000);
    EXPECT_EQ(in.read(buf.data(), buf.size()), 6000);
    EXPECT_EQ(in.read(buf.data(), buf.size()), 4000);
    EXPECT_EQ(in.read(buf.data(), buf.size()), 0);
    std::remove(path.c_str());

    FileStorage missing;
    EXPECT_EQ(missing.open((path + "-missing").c_str(), FileStorage::Mode::Read), STORAGE_OPEN_ERROR);
    EXPECT_EQ(missing.open(nullptr, FileStorage::Mode::Read), STORAGE_OPEN_ERROR);
    EXPECT_EQ(missing.write("x", 1), STORAGE_WRITE_ERROR);
}
