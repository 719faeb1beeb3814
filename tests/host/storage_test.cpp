#include "host/storage/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-storage-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char *name) const { return dir + "/" + name; }
    std::string dir;
};

const host::ClassId kWorksheetClass = host::ClassId::fromText("{DE9268E2-30F8-11D0-9A73-00A024C92FF4}");

TEST(ClassIdTest, TextRoundTripAndStoredByteOrder) {
    EXPECT_EQ(kWorksheetClass.text(), "{DE9268E2-30F8-11D0-9A73-00A024C92FF4}");
    EXPECT_EQ(kWorksheetClass.bytes[0], 0xE2);
    EXPECT_EQ(kWorksheetClass.bytes[3], 0xDE);
    EXPECT_EQ(kWorksheetClass.bytes[4], 0xF8);
    EXPECT_EQ(kWorksheetClass.bytes[8], 0x9A);
    EXPECT_TRUE(host::ClassId::fromText("{DE9268E2-30F8-11D0-9A73-00A024C92FF}").isNull());
    EXPECT_TRUE(host::ClassId::fromText("{DE9268E2-30F8-11D0-9A73-00A024C92FFG}").isNull());
}

TEST_F(StorageTest, TreeOfStoragesAndStreamsSurvivesTheFile) {
    host::Storage *root = nullptr;
    ASSERT_EQ(
        host::createStorageFile(path("p.kpj"), host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &root),
        host::S_OK);
    ASSERT_EQ(root->setClass(kWorksheetClass), host::S_OK);
    host::Stream *index = nullptr;
    ASSERT_EQ(root->createStream("Index", host::STGM_READWRITE, &index), host::S_OK);
    std::string big(100000, 'x');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    ASSERT_EQ(index->write(big.data(), static_cast<uint32_t>(big.size()), nullptr), host::S_OK);
    index->release();
    host::Storage *sheets = nullptr;
    ASSERT_EQ(root->createStorage("Worksheets", host::STGM_READWRITE, &sheets), host::S_OK);
    host::Storage *sheet = nullptr;
    ASSERT_EQ(sheets->createStorage("Sheet \xE9", host::STGM_READWRITE, &sheet), host::S_OK);
    host::Stream *data = nullptr;
    ASSERT_EQ(sheet->createStream("Worksheet", host::STGM_READWRITE, &data), host::S_OK);
    ASSERT_EQ(data->write("abc", 3, nullptr), host::S_OK);
    data->release();
    host::Storage *empty = nullptr;
    ASSERT_EQ(root->createStorage("UI", host::STGM_READWRITE, &empty), host::S_OK);
    empty->release();
    sheet->release();
    sheets->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();

    EXPECT_EQ(host::isStorageFile(path("p.kpj")), host::S_OK);
    ASSERT_EQ(host::openStorageFile(path("p.kpj"), host::STGM_READ, &root), host::S_OK);
    EXPECT_EQ(root->classId(), kWorksheetClass);
    auto elements = root->elements();
    ASSERT_EQ(elements.size(), 3u);
    ASSERT_EQ(root->openStream("index", host::STGM_READ, &index), host::S_OK); // names ignore case
    EXPECT_EQ(index->size(), big.size());
    std::string back(big.size(), '\0');
    uint32_t got = 0;
    EXPECT_EQ(index->read(back.data(), static_cast<uint32_t>(back.size()), &got), host::S_OK);
    EXPECT_EQ(back, big);
    EXPECT_EQ(index->read(back.data(), 1, &got), host::S_FALSE);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(index->write("a", 1, nullptr), host::STG_E_ACCESSDENIED);
    index->release();
    ASSERT_EQ(root->openStorage("Worksheets", host::STGM_READ, &sheets), host::S_OK);
    ASSERT_EQ(sheets->openStorage("Sheet \xE9", host::STGM_READ, &sheet), host::S_OK);
    ASSERT_EQ(sheet->openStream("Worksheet", host::STGM_READ, &data), host::S_OK);
    char abc[4] = {};
    EXPECT_EQ(data->read(abc, 3, nullptr), host::S_OK);
    EXPECT_STREQ(abc, "abc");
    data->release();
    sheet->release();
    sheets->release();
    ASSERT_EQ(root->openStorage("UI", host::STGM_READ, &empty), host::S_OK);
    EXPECT_TRUE(empty->elements().empty());
    empty->release();
    EXPECT_EQ(root->createStream("New", host::STGM_READWRITE, &data), host::STG_E_ACCESSDENIED);
    root->release();
}

TEST_F(StorageTest, ReleasingAChangedFileWritesIt) {
    host::Storage *root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("w.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream *s = nullptr;
    ASSERT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
    root->release(); // the stream still holds the file
    s->write("12345", 5, nullptr);
    s->release();
    ASSERT_EQ(host::openStorageFile(path("w.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    ASSERT_EQ(root->openStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
    EXPECT_EQ(s->size(), 5u);
    s->release();
    EXPECT_EQ(root->destroyElement("Worksheet"), host::S_OK);
    EXPECT_EQ(root->destroyElement("Worksheet"), host::STG_E_FILENOTFOUND);
    root->release();
    ASSERT_EQ(host::openStorageFile(path("w.ksw"), host::STGM_READ, &root), host::S_OK);
    EXPECT_TRUE(root->elements().empty());
    root->release();
    // No temporary files are left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

TEST_F(StorageTest, ErrorsByTheirCodes) {
    host::Storage *root = nullptr;
    EXPECT_EQ(host::openStorageFile(path("none"), host::STGM_READ, &root), host::STG_E_FILENOTFOUND);
    std::ofstream(path("text.txt")) << "not a compound file at all, just some text";
    EXPECT_EQ(host::openStorageFile(path("text.txt"), host::STGM_READ, &root), host::STG_E_INVALIDHEADER);
    EXPECT_EQ(host::isStorageFile(path("text.txt")), host::S_FALSE);
    EXPECT_EQ(host::isStorageFile(path("none")), host::STG_E_FILENOTFOUND);
    EXPECT_EQ(host::createStorageFile(path("text.txt"), host::STGM_READWRITE, &root),
              host::STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(host::createStorageFile(path("no/such/folder.ksw"), host::STGM_READWRITE, &root),
              host::STG_E_PATHNOTFOUND);
    EXPECT_EQ(root, nullptr);
    // A damaged compound file: the signature and then garbage.
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes += std::string(600, '\xFF');
    std::ofstream(path("bad.ksw"), std::ios::binary) << bytes;
    EXPECT_NE(host::openStorageFile(path("bad.ksw"), host::STGM_READ, &root), host::S_OK);
    EXPECT_EQ(host::openStorageFile(dir, host::STGM_READ, &root), host::STG_E_ACCESSDENIED);

    ASSERT_EQ(host::createStorageFile(path("text.txt"), host::STGM_READWRITE | host::STGM_CREATE, &root),
              host::S_OK);
    host::Stream *s = nullptr;
    EXPECT_EQ(root->createStream(std::string(32, 'n'), host::STGM_READWRITE, &s), host::STG_E_INVALIDNAME);
    EXPECT_EQ(root->createStream("a/b", host::STGM_READWRITE, &s), host::STG_E_INVALIDNAME);
    ASSERT_EQ(root->createStream("S", host::STGM_READWRITE, &s), host::S_OK);
    s->release();
    EXPECT_EQ(root->createStream("s", host::STGM_READWRITE, &s), host::STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->openStorage("S", host::STGM_READ, &root), host::STG_E_FILENOTFOUND);
    ASSERT_EQ(root->createStream("s", host::STGM_READWRITE | host::STGM_CREATE, &s), host::S_OK);
    EXPECT_EQ(s->seek(-1, host::STREAM_SEEK_SET, nullptr), host::STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->seek(0, 7, nullptr), host::STG_E_INVALIDFUNCTION);
    uint64_t at = 0;
    EXPECT_EQ(s->seek(10, host::STREAM_SEEK_END, &at), host::S_OK);
    EXPECT_EQ(at, 10u);
    EXPECT_EQ(s->write("z", 1, nullptr), host::S_OK);
    EXPECT_EQ(s->size(), 11u);
    // The gap, and room added by setSize, read as zeros even where the memory held other bytes.
    {
        std::vector<char> used(3000, 'g'); // memory that setSize may be given again
        volatile char keep = used.back();
        (void)keep;
    }
    ASSERT_EQ(s->setSize(3000), host::S_OK);
    std::string back(3000, 'x');
    ASSERT_EQ(s->seek(0, host::STREAM_SEEK_SET, nullptr), host::S_OK);
    ASSERT_EQ(s->read(back.data(), 3000, nullptr), host::S_OK);
    EXPECT_EQ(back, std::string(10, '\0') + "z" + std::string(2989, '\0'));
    EXPECT_EQ(s->seek(0x7FFFFFFF, host::STREAM_SEEK_SET, nullptr), host::S_OK);
    EXPECT_EQ(s->write("z", 1, nullptr), host::STG_E_MEDIUMFULL);
    s->release();
    root->release();
}

// A stream whose directory entry claims more bytes than its blocks (or the whole file) hold is
// damage: the file is refused or the stream left out, and no room is made for the size claimed.
TEST_F(StorageTest, StreamClaimingMoreThanItHoldsIsRefused) {
    host::Storage *root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("s.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream *s = nullptr;
    ASSERT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
    const std::string cells(5000, 'c');
    ASSERT_EQ(s->write(cells.data(), static_cast<uint32_t>(cells.size()), nullptr), host::S_OK);
    s->release();
    root->release();
    std::ifstream in(path("s.ksw"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The directory entry: the name in UTF-16, the stream size 120 bytes after its start.
    const std::string name("W\0o\0r\0k\0s\0h\0e\0e\0t\0", 18);
    const size_t entry = bytes.find(name);
    ASSERT_NE(entry, std::string::npos);
    ASSERT_EQ(bytes.substr(entry + 120, 4), std::string("\x88\x13\0\0", 4)); // 5000
    const auto little = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    for (const uint32_t claimed : {uint32_t{6000}, static_cast<uint32_t>(bytes.size()), uint32_t{0x7FFFFFF0}}) {
        SCOPED_TRACE(claimed);
        bytes.replace(entry + 120, 4, little(claimed));
        std::ofstream(path("s.ksw"), std::ios::binary | std::ios::trunc) << bytes;
        root = nullptr;
        if (host::openStorageFile(path("s.ksw"), host::STGM_READ, &root) != host::S_OK) {
            EXPECT_EQ(root, nullptr);
            continue;
        }
        s = nullptr;
        EXPECT_NE(root->openStream("Worksheet", host::STGM_READ, &s), host::S_OK);
        root->release();
    }
}

TEST_F(StorageTest, FailedSaveKeepsTheOldFile) {
    host::Storage *root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("keep.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream *s = nullptr;
    root->createStream("Worksheet", host::STGM_READWRITE, &s);
    s->write("old", 3, nullptr);
    s->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    if (::geteuid() == 0) {
        root->release();
        GTEST_SKIP() << "permissions do not stop root";
    }
    std::filesystem::permissions(dir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    root->openStream("Worksheet", host::STGM_READWRITE, &s);
    s->write("new", 3, nullptr);
    s->release();
    EXPECT_EQ(root->commit(), host::STG_E_ACCESSDENIED);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    root->release(); // the changes are written now that the folder is writable again
    ASSERT_EQ(host::openStorageFile(path("keep.ksw"), host::STGM_READ, &root), host::S_OK);
    root->openStream("Worksheet", host::STGM_READ, &s);
    char text[4] = {};
    s->read(text, 3, nullptr);
    EXPECT_STREQ(text, "new");
    s->release();
    root->release();
}

} // namespace
