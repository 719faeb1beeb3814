// Compound files of the large form (4096-byte sectors): written when the streams pass the
// thresholds, which the tests lower so that small files take that form; read back bit-exact in both
// ways a file is opened; the directory's trees kept in the order and colours other readers rely
// on; damage refused without a crash.
#include "host/bytes/little_endian.h"
#include "host/storage/storage.h"
#include "support/storage_contents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const host::ClassId kOtherClass = host::ClassId::fromText("{01234567-89AB-CDEF-0123-456789ABCDEF}");

class LargeCompoundFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-large-form-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        saved = host::compoundFormThresholds();
        host::setCompoundFormThresholds({1000, 1000});
    }
    void TearDown() override {
        host::setCompoundFormThresholds(saved);
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void putBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string dir;
    host::CompoundFormThresholds saved;
};

// Every stream of a storage, read through the interface: name -> bytes; storages as "name/".
void collect(host::Storage* storage, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (const host::StorageElement& e : storage->elements()) {
        if (e.isStorage) {
            host::Storage* inner = nullptr;
            ASSERT_EQ(storage->openStorage(e.name, host::STGM_READ, &inner), host::S_OK) << e.name;
            out[prefix + e.name + "/"] = inner->classId().text();
            collect(inner, prefix + e.name + "/", out);
            inner->release();
            continue;
        }
        host::Stream* s = nullptr;
        ASSERT_EQ(storage->openStream(e.name, host::STGM_READ, &s), host::S_OK) << e.name;
        std::string bytes(e.size, '\0');
        uint32_t done = 0;
        // Read in two pieces: a small one through the read-ahead window, then the rest at once.
        const uint32_t first = static_cast<uint32_t>(std::min<uint64_t>(e.size, 10));
        ASSERT_EQ(s->read(bytes.data(), first, &done), host::S_OK);
        ASSERT_EQ(s->read(bytes.data() + first, static_cast<uint32_t>(e.size - first), &done), host::S_OK);
        EXPECT_EQ(done, e.size - first);
        out[prefix + e.name] = bytes;
        s->release();
    }
}

std::map<std::string, std::string> readBack(const std::string& file, uint32_t mode) {
    std::map<std::string, std::string> out;
    host::Storage* root = nullptr;
    EXPECT_EQ(host::openStorageFile(file, mode, &root), host::S_OK) << file;
    if (!root)
        return out;
    out["/"] = root->classId().text();
    collect(root, "", out);
    root->release();
    return out;
}

// Sizes around the small-block size, the small-stream cutoff and the sector size.
const std::size_t kSizes[] = {0, 1, 63, 64, 65, 4095, 4096, 4097, 8192, 100000, 300001};

std::string streamName(std::size_t i) {
    return "S" + std::to_string(100 + i);
}

TEST_F(LargeCompoundFileTest, OnePassFileTakesTheLargeFormAndReadsBackBitExact) {
    std::map<std::string, std::string> expected{{"/", kClass.text()}};
    uint64_t total = 0;
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        expected[streamName(i)] = contents(kSizes[i], static_cast<unsigned>(i));
        total += kSizes[i];
    }
    const host::HRESULT hr = host::writeStorageFileInOnePass(
        path("one.ksw"),
        [&](host::Storage* root) {
            EXPECT_EQ(root->setClass(kClass), host::S_OK);
            for (std::size_t i = 0; i < std::size(kSizes); ++i) {
                host::Stream* s = nullptr;
                EXPECT_EQ(root->createStream(streamName(i), host::STGM_READWRITE, &s), host::S_OK);
                const std::string& text = expected[streamName(i)];
                // In pieces of mixed sizes, across the cutoff.
                for (std::size_t at = 0, piece = 3; at < text.size();
                     at += piece, piece = piece * 5 % 7919 + 1)
                    EXPECT_EQ(s->write(text.data() + at,
                                       static_cast<uint32_t>(std::min(piece, text.size() - at)), nullptr),
                              host::S_OK);
                s->release();
            }
            return host::S_OK;
        },
        nullptr, total);
    ASSERT_EQ(hr, host::S_OK);
    const std::string file = bytesOf("one.ksw");
    ASSERT_GE(file.size(), 4096u);
    const auto* header = reinterpret_cast<const unsigned char*>(file.data());
    EXPECT_EQ(host::le::getU16(header + 0x1A), 4);     // format version
    EXPECT_EQ(host::le::getU16(header + 0x1E), 12);    // 4096-byte sectors
    EXPECT_EQ(host::le::getU32(header + 0x38), 4096u); // small-stream cutoff
    EXPECT_EQ(file.size() % 4096, 0u);
    EXPECT_EQ(readBack(path("one.ksw"), host::STGM_READ), expected);
    EXPECT_EQ(readBack(path("one.ksw"), host::STGM_READWRITE), expected);
}

TEST_F(LargeCompoundFileTest, OnePassFileBelowTheThresholdsKeepsTheSmallForm) {
    ASSERT_EQ(host::writeStorageFileInOnePass(
                  path("small.ksw"),
                  [](host::Storage* root) {
                      host::Stream* s = nullptr;
                      EXPECT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
                      EXPECT_EQ(s->write("abc", 3, nullptr), host::S_OK);
                      s->release();
                      return host::S_OK;
                  },
                  nullptr, 3),
              host::S_OK);
    const std::string file = bytesOf("small.ksw");
    EXPECT_EQ(host::le::getU16(reinterpret_cast<const unsigned char*>(file.data()) + 0x1E), 9);
}

// A tree of storages (the form of project files) with many elements per storage.
void buildTree(host::Storage* root, std::map<std::string, std::string>& expected) {
    ASSERT_EQ(root->setClass(kClass), host::S_OK);
    expected["/"] = kClass.text();
    unsigned seed = 0;
    for (const char* storageName : {"Worksheets", "UI", "Graphs"}) {
        host::Storage* storage = nullptr;
        ASSERT_EQ(root->createStorage(storageName, host::STGM_READWRITE, &storage), host::S_OK);
        ASSERT_EQ(storage->setClass(kOtherClass), host::S_OK);
        expected[std::string(storageName) + "/"] = kOtherClass.text();
        // Names of different lengths and cases, so that the directory's order (length first) and
        // the names' order differ.
        for (int i = 0; i < 37; ++i) {
            std::string name = (i % 3 == 0   ? "a"
                                : i % 3 == 1 ? "Bb"
                                             : "ccc") +
                               std::to_string(i * 7919 % 1000);
            host::Stream* s = nullptr;
            ASSERT_EQ(storage->createStream(name, host::STGM_READWRITE, &s), host::S_OK);
            const std::string text = contents((i * 997) % 9000, ++seed);
            ASSERT_EQ(s->write(text.data(), static_cast<uint32_t>(text.size()), nullptr), host::S_OK);
            expected[std::string(storageName) + "/" + name] = text;
            s->release();
        }
        storage->release();
    }
    host::Stream* s = nullptr;
    ASSERT_EQ(root->createStream("Index", host::STGM_READWRITE, &s), host::S_OK);
    ASSERT_EQ(s->write("\xE9t\xE9", 3, nullptr), host::S_OK);
    expected["Index"] = "\xE9t\xE9";
    s->release();
}

struct DirectoryEntry {
    std::u16string name;
    uint8_t type, colour;
    uint32_t left, right, child;
};

std::vector<DirectoryEntry> directoryOf(const std::string& file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const uint32_t sector = uint32_t{1} << host::le::getU16(bytes + 0x1E);
    std::vector<uint32_t> table;
    for (uint32_t i = 0; i < host::le::getU32(bytes + 0x2C); ++i) {
        const uint32_t id = host::le::getU32(bytes + 0x4C + 4 * i);
        for (uint32_t k = 0; k < sector / 4; ++k)
            table.push_back(host::le::getU32(bytes + (id + 1) * sector + 4 * k));
    }
    std::vector<DirectoryEntry> entries;
    for (uint32_t at = host::le::getU32(bytes + 0x30); at < 0xFFFFFFFA; at = table.at(at))
        for (uint32_t e = 0; e < sector / 128; ++e) {
            const unsigned char* p = bytes + (at + 1) * sector + 128 * e;
            DirectoryEntry entry{{},
                                 p[0x42],
                                 p[0x43],
                                 host::le::getU32(p + 0x44),
                                 host::le::getU32(p + 0x48),
                                 host::le::getU32(p + 0x4C)};
            for (uint32_t c = 0; c + 1 < host::le::getU16(p + 0x40) / 2u; ++c)
                entry.name.push_back(static_cast<char16_t>(host::le::getU16(p + 2 * c)));
            entries.push_back(entry);
        }
    return entries;
}

std::u16string upper(std::u16string s) {
    for (char16_t& c : s)
        if (c < 0x80)
            c = static_cast<char16_t>(std::toupper(c));
    return s;
}

// Checks the tree of siblings under `top`: names in the directory's order (shorter first, then
// in upper case), no red node with a red child, the same count of black nodes on every path.
// Returns that count; appends the names in order.
int checkTree(const std::vector<DirectoryEntry>& entries, uint32_t top, bool parentRed,
              std::vector<std::u16string>& names) {
    if (top == 0xFFFFFFFF)
        return 0;
    const DirectoryEntry& e = entries.at(top);
    const bool red = e.colour == 0;
    EXPECT_FALSE(red && parentRed) << "two red nodes in a row";
    const int left = checkTree(entries, e.left, red, names);
    names.push_back(upper(e.name));
    const int right = checkTree(entries, e.right, red, names);
    EXPECT_EQ(left, right) << "black heights differ";
    return left + (red ? 0 : 1);
}

TEST_F(LargeCompoundFileTest, TreeOfStoragesIsWrittenInTheLargeFormWithSoundDirectoryTrees) {
    std::map<std::string, std::string> expected;
    {
        host::Storage* root = nullptr;
        ASSERT_EQ(host::createStorageFile(path("p.KPJ"), host::STGM_READWRITE | host::STGM_CREATE, &root),
                  host::S_OK);
        buildTree(root, expected);
        ASSERT_EQ(root->commit(), host::S_OK);
        root->release();
    }
    const std::string file = bytesOf("p.KPJ");
    ASSERT_EQ(host::le::getU16(reinterpret_cast<const unsigned char*>(file.data()) + 0x1E), 12);
    EXPECT_EQ(readBack(path("p.KPJ"), host::STGM_READ), expected);

    const std::vector<DirectoryEntry> entries = directoryOf(file);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].type, 5);
    int storages = 0;
    for (const DirectoryEntry& e : entries) {
        if (e.type != 1 && e.type != 5)
            continue;
        ++storages;
        std::vector<std::u16string> names;
        if (e.child != 0xFFFFFFFF) {
            EXPECT_EQ(entries.at(e.child).colour, 1) << "a tree's root is black";
        }
        checkTree(entries, e.child, false, names);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }));
    }
    EXPECT_EQ(storages, 4);

    // Opened for writing and committed with the thresholds back where they were, the same tree
    // goes back to the small form.
    host::setCompoundFormThresholds(saved);
    {
        host::Storage* root = nullptr;
        ASSERT_EQ(host::openStorageFile(path("p.KPJ"), host::STGM_READWRITE, &root), host::S_OK);
        ASSERT_EQ(root->commit(), host::S_OK);
        root->release();
    }
    EXPECT_EQ(host::le::getU16(reinterpret_cast<const unsigned char*>(bytesOf("p.KPJ").data()) + 0x1E), 9);
    EXPECT_EQ(readBack(path("p.KPJ"), host::STGM_READ), expected);
}

// A damaged file of the large form is refused as unreadable, never read out of bounds.
TEST_F(LargeCompoundFileTest, DamagedFilesAreRefused) {
    std::map<std::string, std::string> expected;
    {
        host::Storage* root = nullptr;
        ASSERT_EQ(host::createStorageFile(path("good.KPJ"), host::STGM_READWRITE | host::STGM_CREATE, &root),
                  host::S_OK);
        buildTree(root, expected);
        root->release();
    }
    const std::string good = bytesOf("good.KPJ");
    ASSERT_EQ(host::le::getU16(reinterpret_cast<const unsigned char*>(good.data()) + 0x1E), 12);
    const auto* header = reinterpret_cast<const unsigned char*>(good.data());
    const uint32_t directory = host::le::getU32(header + 0x30);
    const std::size_t rootEntry = (directory + 1) * std::size_t{4096};
    const uint32_t firstTable = host::le::getU32(header + 0x4C);
    const std::size_t table = (firstTable + 1) * std::size_t{4096};
    auto setU32 = [](std::string& bytes, std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    // Two streams of the directory's first sector held in sectors, and two in small blocks: a
    // second one pointed at the first one's start claims the same sectors or blocks again.
    std::vector<std::size_t> large, small;
    for (std::size_t e = 0; e < 4096 / 128; ++e) {
        const std::size_t at = rootEntry + 128 * e;
        const uint64_t size = host::le::getU64(header + at + 0x78);
        if (header[at + 0x42] == 2 && size > 0)
            (size >= 4096 ? large : small).push_back(at);
    }
    ASSERT_GE(large.size(), 2u);
    ASSERT_GE(small.size(), 2u);
    struct Case {
        const char* what;
        std::size_t at; // where a 32-bit value is put (npos: the file is cut to `value` bytes)
        uint32_t value;
    };
    const Case cases[] = {
        {"two streams in the same sectors", large[1] + 0x74, host::le::getU32(header + large[0] + 0x74)},
        {"two small streams in the same blocks", small[1] + 0x74, host::le::getU32(header + small[0] + 0x74)},
        {"a stream in the directory's sectors", large[0] + 0x74, directory},
        {"table sectors beyond the file", 0x2C, 0x00FFFFFF},
        {"a table sector beyond the file", 0x4C, 0x00FFFFFF},
        {"directory beyond the file", 0x30, 0x00FFFFFF},
        {"directory chain looping on itself", table + 4 * directory, directory},
        {"root entry's first child beyond the directory", rootEntry + 0x4C, 0x00FFFFFF},
        {"root entry its own child", rootEntry + 0x4C, 0},
        {"the small-block container larger than the file", rootEntry + 0x78, 0x7FFFFFFF},
        {"the small-block container's high size word", rootEntry + 0x7C, 1},
        {"the root entry not a root", rootEntry + 0x40, 0x00010016},
        {"cut to the header", std::string::npos, 4096},
        {"cut inside the tables", std::string::npos, static_cast<uint32_t>(good.size() - 4096)},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        if (c.at == std::string::npos)
            bad.resize(c.value);
        else
            setU32(bad, c.at, c.value);
        putBytes("bad.KPJ", bad);
        for (uint32_t mode : {host::STGM_READ, host::STGM_READWRITE}) {
            host::Storage* root = nullptr;
            EXPECT_EQ(host::openStorageFile(path("bad.KPJ"), mode, &root), host::STG_E_READFAULT) << c.what;
            if (root)
                root->release();
        }
    }
}

} // namespace
