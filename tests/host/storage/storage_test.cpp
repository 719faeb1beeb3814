#include "host/storage/storage.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-storage-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return dir + "/" + name; }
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
    host::Storage* root = nullptr;
    ASSERT_EQ(
        host::createStorageFile(path("p.kpj"), host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &root),
        host::S_OK);
    ASSERT_EQ(root->setClass(kWorksheetClass), host::S_OK);
    host::Stream* index = nullptr;
    ASSERT_EQ(root->createStream("Index", host::STGM_READWRITE, &index), host::S_OK);
    std::string big(100000, 'x');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    ASSERT_EQ(index->write(big.data(), static_cast<uint32_t>(big.size()), nullptr), host::S_OK);
    index->release();
    host::Storage* sheets = nullptr;
    ASSERT_EQ(root->createStorage("Worksheets", host::STGM_READWRITE, &sheets), host::S_OK);
    host::Storage* sheet = nullptr;
    ASSERT_EQ(sheets->createStorage("Sheet \xE9", host::STGM_READWRITE, &sheet), host::S_OK);
    host::Stream* data = nullptr;
    ASSERT_EQ(sheet->createStream("Worksheet", host::STGM_READWRITE, &data), host::S_OK);
    ASSERT_EQ(data->write("abc", 3, nullptr), host::S_OK);
    data->release();
    host::Storage* empty = nullptr;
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
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("w.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* s = nullptr;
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
    host::Storage* root = nullptr;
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
    host::Stream* s = nullptr;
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
    // Past what a file can hold, the write is refused as too large (not as a full device).
    EXPECT_EQ(s->seek(static_cast<int64_t>(host::kMaxLargeCompoundStreams), host::STREAM_SEEK_SET, nullptr),
              host::S_OK);
    EXPECT_EQ(s->write("z", 1, nullptr), host::STG_E_DOCFILETOOLARGE);
    EXPECT_EQ(s->setSize(host::kMaxLargeCompoundStreams + 1), host::STG_E_DOCFILETOOLARGE);
    s->release();
    root->release();
}

// A stream whose directory entry claims more bytes than its blocks (or the whole file) hold is
// damage, and no room is made for the size claimed. A file opened for writing (read into memory)
// is refused or the stream left out; in one opened for reading the stream is left out or the read
// that reaches past its blocks fails.
// The compound-file library's own complaints about a damaged file (its directory's chains cut)
// never reach standard error: the program's error says the file is damaged.
TEST_F(StorageTest, TheLibrarysLinesAboutADamagedFileAreNotWritten) {
    const std::string damaged =
        std::string(ksxtest::testSourceDir()) + "/sessions/data/damaged/directory.KPJ";
    const std::string caught = path("stderr.txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    host::Storage* root = nullptr;
    if (host::openStorageFile(damaged, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &root) == host::S_OK) {
        host::Storage* ui = nullptr;
        if (root->openStorage("UI", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &ui) == host::S_OK)
            ui->release();
        root->release();
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    std::ifstream in(caught);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
}

TEST_F(StorageTest, StreamClaimingMoreThanItHoldsIsRefused) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("s.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* s = nullptr;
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
    for (const uint32_t claimed :
         {uint32_t{6000}, static_cast<uint32_t>(bytes.size()), uint32_t{0x7FFFFFF0}}) {
        SCOPED_TRACE(claimed);
        bytes.replace(entry + 120, 4, little(claimed));
        std::ofstream(path("s.ksw"), std::ios::binary | std::ios::trunc) << bytes;
        root = nullptr;
        if (host::openStorageFile(path("s.ksw"), host::STGM_READWRITE, &root) == host::S_OK) {
            EXPECT_NE(root->openStream("Worksheet", host::STGM_READ, &s), host::S_OK);
            root->release();
        }
        const host::HRESULT opened = host::openStorageFile(path("s.ksw"), host::STGM_READ, &root);
        if (claimed > bytes.size()) {
            // More than the whole file holds: the file is refused before it is read.
            EXPECT_NE(opened, host::S_OK);
            continue;
        }
        ASSERT_EQ(opened, host::S_OK);
        if (root->openStream("Worksheet", host::STGM_READ, &s) == host::S_OK) {
            EXPECT_EQ(s->size(), claimed);
            std::string back(std::min<size_t>(claimed, 1 << 20), '\0');
            EXPECT_EQ(s->read(back.data(), static_cast<uint32_t>(back.size()), nullptr),
                      host::STG_E_READFAULT);
            s->release();
        }
        root->release();
    }
}

// A file opened for reading leaves its streams' bytes in the file: reads of every size, in any
// order, from two streams opened on the same element, give the bytes written; a read that the
// file can no longer give (the file was cut short) fails instead of giving other bytes.
TEST_F(StorageTest, StreamsReadFromTheFileGiveTheirBytes) {
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 131 + i / 977);
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("r.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* s = nullptr;
    ASSERT_EQ(root->createStream("Big", host::STGM_READWRITE, &s), host::S_OK);
    ASSERT_EQ(s->write(big.data(), static_cast<uint32_t>(big.size()), nullptr), host::S_OK);
    s->release();
    ASSERT_EQ(root->createStream("Small", host::STGM_READWRITE, &s), host::S_OK);
    ASSERT_EQ(s->write(big.data(), 1000, nullptr), host::S_OK);
    s->release();
    root->release();

    ASSERT_EQ(host::openStorageFile(path("r.ksw"), host::STGM_READ, &root), host::S_OK);
    host::Stream *a = nullptr, *b = nullptr;
    ASSERT_EQ(root->openStream("Big", host::STGM_READ, &a), host::S_OK);
    ASSERT_EQ(root->openStream("Big", host::STGM_READ, &b), host::S_OK);
    // (stream, position, count): small reads, reads across the read-ahead and past the end.
    const struct {
        host::Stream* stream;
        uint64_t at;
        uint32_t count;
    } reads[] = {{a, 0, 4},      {a, 4, 12},     {b, 65530, 20},  {a, 16, 65536},  {a, 65550, 1},
                 {b, 1, 3},      {a, 200000, 7}, {a, 131070, 10}, {b, 299990, 20}, {a, 299999, 1},
                 {b, 300000, 5}, {a, 3, 70000},  {b, 120000, 9}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.at);
        ASSERT_EQ(r.stream->seek(static_cast<int64_t>(r.at), host::STREAM_SEEK_SET, nullptr), host::S_OK);
        std::string back(r.count, '\0');
        uint32_t done = 0;
        const uint64_t expected =
            std::min<uint64_t>(r.count, big.size() - std::min<uint64_t>(r.at, big.size()));
        EXPECT_EQ(r.stream->read(back.data(), r.count, &done),
                  expected == r.count ? host::S_OK : host::S_FALSE);
        ASSERT_EQ(done, expected);
        EXPECT_EQ(back.substr(0, done), big.substr(r.at, done));
    }
    host::Stream* small = nullptr;
    ASSERT_EQ(root->openStream("Small", host::STGM_READ, &small), host::S_OK);
    std::string head(1000, '\0');
    EXPECT_EQ(small->read(head.data(), 1000, nullptr), host::S_OK);
    EXPECT_EQ(head, big.substr(0, 1000));
    small->release();

    std::filesystem::resize_file(path("r.ksw"), 100000);
    std::string back(100000, '\0');
    ASSERT_EQ(b->seek(150000, host::STREAM_SEEK_SET, nullptr), host::S_OK);
    EXPECT_EQ(b->read(back.data(), 100000, nullptr), host::STG_E_READFAULT);
    ASSERT_EQ(a->seek(250000, host::STREAM_SEEK_SET, nullptr), host::S_OK);
    EXPECT_EQ(a->read(back.data(), 8, nullptr), host::STG_E_READFAULT);
    a->release();
    b->release();
    root->release();
}

TEST_F(StorageTest, FailedSaveKeepsTheOldFile) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("keep.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* s = nullptr;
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

// The bytes of a saved file are pinned: a tree of storages and streams as worksheet and project
// files hold it (a large stream written record by record, past the size at which the file needs
// more than the header's table of allocation sectors; small streams; a stream rewritten in
// place and one grown through a gap) gives the same file as it always has. A change here is a
// change of the file format.
TEST_F(StorageTest, SavedBytesArePinned) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("pinned.ksw"), host::STGM_READWRITE, &root), host::S_OK);
    ASSERT_EQ(root->setClass(kWorksheetClass), host::S_OK);
    host::Stream* big = nullptr;
    ASSERT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, &big), host::S_OK);
    uint64_t x = 88172645463325252ULL;
    for (int column = 0; column < 10; ++column) {
        const int32_t head[3] = {3, 12 + 8 * 100000, column + 1};
        ASSERT_EQ(big->write(head, sizeof head, nullptr), host::S_OK);
        std::vector<double> values(100000);
        for (double& v : values) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            v = static_cast<double>(x % 2000000) / 100.0;
        }
        // one column in a single write, the next value by value
        if (column % 2 == 0) {
            ASSERT_EQ(big->write(values.data(), static_cast<uint32_t>(values.size() * 8), nullptr),
                      host::S_OK);
        } else {
            for (const double& v : values)
                ASSERT_EQ(big->write(&v, 8, nullptr), host::S_OK);
        }
    }
    ASSERT_EQ(big->seek(4, host::STREAM_SEEK_SET, nullptr), host::S_OK);
    const int32_t patched = 77;
    ASSERT_EQ(big->write(&patched, 4, nullptr), host::S_OK);
    big->release();
    host::Stream* small = nullptr;
    ASSERT_EQ(root->createStream("Small", host::STGM_READWRITE, &small), host::S_OK);
    ASSERT_EQ(small->write("a small stream", 14, nullptr), host::S_OK);
    ASSERT_EQ(small->seek(100, host::STREAM_SEEK_SET, nullptr), host::S_OK);
    ASSERT_EQ(small->write("after a gap", 11, nullptr), host::S_OK);
    small->release();
    host::Storage* sub = nullptr;
    ASSERT_EQ(root->createStorage("Graphs", host::STGM_READWRITE, &sub), host::S_OK);
    ASSERT_EQ(sub->setClass(host::ClassId::fromText("{00020906-0000-0000-C000-000000000046}")), host::S_OK);
    for (const char* name : {"Empty", "Medium"}) {
        host::Stream* s = nullptr;
        ASSERT_EQ(sub->createStream(name, host::STGM_READWRITE, &s), host::S_OK);
        if (std::string(name) == "Medium") {
            const std::string text(5000, 'm');
            ASSERT_EQ(s->write(text.data(), static_cast<uint32_t>(text.size()), nullptr), host::S_OK);
            ASSERT_EQ(s->setSize(4500), host::S_OK);
        }
        s->release();
    }
    sub->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();

    std::ifstream in(path("pinned.ksw"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    EXPECT_EQ(bytes.size(), 8071680u);
    EXPECT_EQ(hash, 12694700337543230444ULL);
}

} // namespace

namespace {

// The counts and sizes a compound file declares are checked against the file before anything is
// allocated for them: a damaged file is refused, whatever it claims.
TEST_F(StorageTest, DeclaredSizesBeyondTheFileAreRefusedBeforeReading) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("d.ksp"), host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* s = nullptr;
    ASSERT_EQ(root->createStream("Small", host::STGM_READWRITE, &s), host::S_OK);
    ASSERT_EQ(s->write("abc", 3, nullptr), host::S_OK);
    s->release();
    root->release();
    std::ifstream in(path("d.ksp"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t rootEntry = good.find(std::string("R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0", 20));
    ASSERT_NE(rootEntry, std::string::npos);
    const auto little = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } damages[] = {
        {"allocation table sectors", 0x2C, 0x10000},
        {"small-block table sectors", 0x40, 0x10000},
        {"extension sectors", 0x48, 0x10000},
        {"first table sector", 0x4C, 0x7FFFFFF0},
        {"first directory sector", 0x30, 0x7FFFFFF0},
        {"size of the small-block container", rootEntry + 120, 0x2000000},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        bytes.replace(d.at, 4, little(d.value));
        std::ofstream(path("d.ksp"), std::ios::binary | std::ios::trunc) << bytes;
        root = nullptr;
        EXPECT_NE(host::openStorageFile(path("d.ksp"), host::STGM_READ, &root), host::S_OK);
        EXPECT_EQ(root, nullptr);
    }
    std::ofstream(path("d.ksp"), std::ios::binary | std::ios::trunc) << good;
    ASSERT_EQ(host::openStorageFile(path("d.ksp"), host::STGM_READ, &root), host::S_OK);
    root->release();
}

} // namespace
