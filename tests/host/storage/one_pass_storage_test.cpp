// Compound files written in one pass: the same file as the in-memory tree commits, the order in
// which streams must come, and the old file kept whatever way the write fails.
#include "host/storage/storage.h"
#include "support/storage_contents.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class OnePassStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-one-pass-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return dir + "/" + name; }
    std::string bytesOf(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string dir;
};

// Streams of a root as worksheet and project files hold them, in name order: small ones (kept in
// the small blocks), one of exactly the size where a stream stops being small, and one large
// enough that the file needs more than the header's table of allocation sectors.
struct StreamCase {
    const char* name;
    std::size_t size;
};
const StreamCase kStreams[] = {
    {"Alpha", 100}, {"beta", 0}, {"Edge", 4096}, {"Medium", 5000}, {"Worksheet", 8000000}};

// Writes the streams through `root`, each in pieces of mixed sizes (fields, then long runs).
void writeStreams(host::Storage* root) {
    ASSERT_EQ(root->setClass(kClass), host::S_OK);
    unsigned seed = 0;
    for (const StreamCase& c : kStreams) {
        host::Stream* s = nullptr;
        ASSERT_EQ(root->createStream(c.name, host::STGM_READWRITE | host::STGM_CREATE, &s), host::S_OK);
        const std::string text = contents(c.size, ++seed);
        std::size_t at = 0;
        for (std::size_t piece = 4; at < text.size(); piece = piece < 1000000 ? piece * 7 : 4) {
            const std::size_t n = std::min(piece, text.size() - at);
            uint32_t done = 0;
            ASSERT_EQ(s->write(text.data() + at, static_cast<uint32_t>(n), &done), host::S_OK);
            ASSERT_EQ(done, n);
            at += n;
        }
        EXPECT_EQ(s->size(), c.size);
        s->release();
    }
}

TEST_F(OnePassStorageTest, GivesTheFileTheTreeCommits) {
    host::Storage* tree = nullptr;
    ASSERT_EQ(host::createStorageFile(path("tree.cf"), host::STGM_READWRITE, &tree), host::S_OK);
    writeStreams(tree);
    ASSERT_EQ(tree->commit(), host::S_OK);
    tree->release();
    bool created = false;
    ASSERT_EQ(host::writeStorageFileInOnePass(
                  path("pass.cf"),
                  [](host::Storage* root) {
                      writeStreams(root);
                      EXPECT_EQ(root->elements().size(), std::size(kStreams));
                      return host::S_OK;
                  },
                  &created),
              host::S_OK);
    EXPECT_TRUE(created);
    const std::string expected = bytesOf("tree.cf");
    ASSERT_GT(expected.size(), 8000000u);
    EXPECT_TRUE(bytesOf("pass.cf") == expected);
    EXPECT_EQ(names(), (std::vector<std::string>{"pass.cf", "tree.cf"}));
    // The file reads back as any other.
    host::Storage* read = nullptr;
    ASSERT_EQ(host::openStorageFile(path("pass.cf"), host::STGM_READ, &read), host::S_OK);
    EXPECT_EQ(read->classId(), kClass);
    host::Stream* s = nullptr;
    ASSERT_EQ(read->openStream("worksheet", host::STGM_READ, &s), host::S_OK);
    std::string back(static_cast<std::size_t>(s->size()), '\0');
    ASSERT_EQ(s->read(back.data(), static_cast<uint32_t>(back.size()), nullptr), host::S_OK);
    EXPECT_TRUE(back == contents(8000000, 5));
    s->release();
    read->release();
}

TEST_F(OnePassStorageTest, StreamsComeInNameOrderFromStartToEnd) {
    ASSERT_EQ(host::writeStorageFileInOnePass(
                  path("rules.cf"),
                  [](host::Storage* root) {
                      host::Stream* first = nullptr;
                      host::Stream* other = nullptr;
                      EXPECT_EQ(root->createStream("Bravo", host::STGM_READWRITE, &first), host::S_OK);
                      EXPECT_EQ(first->write("abc", 3, nullptr), host::S_OK);
                      uint64_t at = 9;
                      EXPECT_EQ(first->seek(0, host::STREAM_SEEK_CUR, &at), host::S_OK);
                      EXPECT_EQ(at, 3u);
                      EXPECT_EQ(first->seek(3, host::STREAM_SEEK_SET, nullptr), host::S_OK);
                      EXPECT_EQ(first->seek(0, host::STREAM_SEEK_SET, nullptr), host::STG_E_INVALIDFUNCTION);
                      EXPECT_EQ(first->setSize(1), host::STG_E_INVALIDFUNCTION);
                      char buffer[3];
                      EXPECT_EQ(first->read(buffer, 3, nullptr), host::STG_E_INVALIDFUNCTION);
                      EXPECT_EQ(root->createStream("alpha", host::STGM_READWRITE, &other),
                                host::STG_E_INVALIDFUNCTION);
                      EXPECT_EQ(root->createStream("BRAVO", host::STGM_READWRITE, &other),
                                host::STG_E_FILEALREADYEXISTS);
                      EXPECT_EQ(root->createStream("bad/name", host::STGM_READWRITE, &other),
                                host::STG_E_INVALIDNAME);
                      EXPECT_EQ(root->openStream("bravo", host::STGM_READWRITE, &other),
                                host::STG_E_INVALIDFUNCTION);
                      EXPECT_EQ(root->openStream("Zulu", host::STGM_READWRITE, &other),
                                host::STG_E_FILENOTFOUND);
                      host::Storage* inner = nullptr;
                      EXPECT_EQ(root->createStorage("Inner", host::STGM_READWRITE, &inner),
                                host::STG_E_INVALIDFUNCTION);
                      EXPECT_EQ(inner, nullptr);
                      EXPECT_EQ(root->createStream("Charlie", host::STGM_READWRITE, &other), host::S_OK);
                      // The stream before is ended.
                      EXPECT_EQ(first->write("d", 1, nullptr), host::STG_E_INVALIDFUNCTION);
                      EXPECT_EQ(other->write("xyz", 3, nullptr), host::S_OK);
                      first->release();
                      other->release();
                      return host::S_OK;
                  }),
              host::S_OK);
    host::Storage* read = nullptr;
    ASSERT_EQ(host::openStorageFile(path("rules.cf"), host::STGM_READ, &read), host::S_OK);
    const std::vector<host::StorageElement> elements = read->elements();
    read->release();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].name, "Bravo");
    EXPECT_EQ(elements[0].size, 3u);
    EXPECT_EQ(elements[1].name, "Charlie");
    EXPECT_EQ(elements[1].size, 3u);
}

// Each way a write can fail leaves the old file as it was and nothing beside it.
TEST_F(OnePassStorageTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_EQ(host::writeStorageFileInOnePass(
                  path("keep.cf"),
                  [](host::Storage* root) {
                      host::Stream* s = nullptr;
                      EXPECT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
                      EXPECT_EQ(s->write("old", 3, nullptr), host::S_OK);
                      s->release();
                      return host::S_OK;
                  }),
              host::S_OK);
    const std::string old = bytesOf("keep.cf");
    const auto halfWritten = [](host::Storage* root) {
        host::Stream* s = nullptr;
        EXPECT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, &s), host::S_OK);
        const std::string text = contents(3000000, 1);
        s->write(text.data(), static_cast<uint32_t>(text.size()), nullptr);
        s->release();
    };
    // The writer gives up.
    EXPECT_EQ(host::writeStorageFileInOnePass(path("keep.cf"),
                                              [&](host::Storage* root) {
                                                  halfWritten(root);
                                                  return host::STG_E_INSUFFICIENTMEMORY;
                                              }),
              host::STG_E_INSUFFICIENTMEMORY);
    EXPECT_TRUE(bytesOf("keep.cf") == old);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.cf"});
    // The writer throws.
    EXPECT_THROW(host::writeStorageFileInOnePass(path("keep.cf"),
                                                 [&](host::Storage* root) -> host::HRESULT {
                                                     halfWritten(root);
                                                     throw std::runtime_error("stop");
                                                 }),
                 std::runtime_error);
    EXPECT_TRUE(bytesOf("keep.cf") == old);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.cf"});
    // The file cannot be created: the writer is never called.
    bool created = true, called = false;
    EXPECT_EQ(host::writeStorageFileInOnePass(
                  dir + "/missing/keep.cf",
                  [&](host::Storage*) {
                      called = true;
                      return host::S_OK;
                  },
                  &created),
              host::STG_E_PATHNOTFOUND);
    EXPECT_FALSE(created);
    EXPECT_FALSE(called);
    // The disk refuses the bytes (a child process whose files may not grow past 1 MB), and the
    // writer does not look at what its writes gave: the file fails all the same.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const host::HRESULT result =
            host::writeStorageFileInOnePass(path("keep.cf"), [&](host::Storage* root) {
                halfWritten(root);
                return host::S_OK;
            });
        ::_exit(result == host::STG_E_MEDIUMFULL ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(bytesOf("keep.cf") == old);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.cf"});
}

} // namespace
