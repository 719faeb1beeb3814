#include "base/compress.h"

#include "base/codec_engine.h"
#include "codec_test_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using codec_test::Bytes;

namespace {

Bytes compressOrFail(const Bytes& input, INT2 level) {
    void* block = reinterpret_cast<void*>(1);
    LONG32 length = -1;
    LONG32 status = mCompress(input.data(), static_cast<LONG32>(input.size()), &block, &length, level);
    EXPECT_EQ(status, 1);
    if (status != 1)
        return {};
    Bytes out(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + length);
    zulDeAlloc(block);
    return out;
}

// Expands and gives the status; the data goes to `out`.
LONG32 expandStream(const Bytes& stream, INT2 level, Bytes& out, LONG32 expected = -1) {
    void* block = nullptr;
    LONG32 length = -1;
    LONG32 status =
        mUncompress(stream.data(), static_cast<LONG32>(stream.size()), &block, &length, level, expected);
    out.clear();
    if (status == 1) {
        if (length > 0) {
            out.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + length);
        } else {
            EXPECT_EQ(block, nullptr);
        }
        zulDeAlloc(block);
    }
    return status;
}

struct Sample {
    const char* name;
    Bytes data;
};

std::vector<Sample> samples() {
    std::vector<Sample> s;
    s.push_back({"empty", {}});
    s.push_back({"one byte", {0x41}});
    s.push_back({"two bytes", {0x00, 0xFF}});
    s.push_back({"run of zeros", Bytes(100000, 0)});
    s.push_back({"run of one byte", Bytes(40000, 'x')});
    s.push_back({"random", codec_test::randomBytes(70000, 1)});
    s.push_back({"small random", codec_test::randomBytes(300, 2)});
    s.push_back({"text", codec_test::textBytes(90000)});
    s.push_back({"worksheet cells", codec_test::worksheetBytes(200000)});
    // Lengths around the window sizes and the end of the first window's pass.
    for (std::size_t n : {259u, 260u, 261u, 1023u, 1024u, 1025u, 1284u, 1285u, 16384u, 16645u, 16700u})
        s.push_back({"text around a window size", codec_test::textBytes(n)});
    Bytes mixed = codec_test::randomBytes(5000, 3);
    Bytes zeros(3000, 0);
    mixed.insert(mixed.end(), zeros.begin(), zeros.end());
    Bytes again = codec_test::randomBytes(5000, 3);
    mixed.insert(mixed.end(), again.begin(), again.end());
    s.push_back({"random, zeros, the same random again", mixed});
    return s;
}

TEST(BlockCompression, EmptyInputGivesTheSevenByteEndStream) {
    Bytes stream = compressOrFail({}, 2);
    EXPECT_EQ(stream, (Bytes{0x00, 0x01, 0x00, 0x00, 0x1F, 0xE0, 0x00}));
    Bytes out{1, 2, 3};
    EXPECT_EQ(expandStream(stream, 2, out), 1);
    EXPECT_TRUE(out.empty());
}

TEST(BlockCompression, RoundTripsAtEveryLevel) {
    for (const Sample& sample : samples()) {
        for (INT2 level = -1; level <= 4; level++) {
            SCOPED_TRACE(std::string(sample.name) + " size " + std::to_string(sample.data.size()) +
                         " level " + std::to_string(level));
            Bytes stream = compressOrFail(sample.data, level);
            if (level == ZUL_LEVEL_STORED) {
                EXPECT_EQ(stream, sample.data);
            }
            Bytes out;
            ASSERT_EQ(expandStream(stream, level, out, static_cast<LONG32>(sample.data.size())), 1);
            EXPECT_TRUE(out == sample.data);
            ASSERT_EQ(expandStream(stream, level, out), 1);
            EXPECT_TRUE(out == sample.data);
        }
    }
}

TEST(BlockCompression, CompressesRepetitiveData) {
    Bytes zeros(100000, 0);
    EXPECT_LT(compressOrFail(zeros, 0).size(), 200u);
    Bytes cells = codec_test::worksheetBytes(200000);
    EXPECT_LT(compressOrFail(cells, 4).size(), cells.size() / 2);
}

TEST(BlockCompression, IllegalLevelIsRefusedInBothDirections) {
    Bytes data = codec_test::textBytes(100);
    for (INT2 level : {5, -2, 100}) {
        void* block = nullptr;
        LONG32 length = 77;
        EXPECT_EQ(mCompress(data.data(), 100, &block, &length, level), CODEC_ILLEGAL_LEVEL);
        EXPECT_EQ(mUncompress(data.data(), 100, &block, &length, level), CODEC_ILLEGAL_LEVEL);
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(length, 77);
    }
}

TEST(BlockCompression, BadArgumentsAreRefused) {
    void* block = nullptr;
    LONG32 length = 0;
    Bytes data(10, 1);
    EXPECT_EQ(mCompress(nullptr, 10, &block, &length, 1), CODEC_BAD_ARGUMENT);
    EXPECT_EQ(mCompress(data.data(), -1, &block, &length, 1), CODEC_BAD_ARGUMENT);
    EXPECT_EQ(mCompress(data.data(), 10, nullptr, &length, 1), CODEC_BAD_ARGUMENT);
    EXPECT_EQ(mUncompress(data.data(), 10, &block, nullptr, 1), CODEC_BAD_ARGUMENT);
    zulDeAlloc(nullptr);
}

TEST(BlockCompression, LargerLevelExpandsSmallerLevelsStreams) {
    Bytes data = codec_test::worksheetBytes(50000);
    Bytes stream = compressOrFail(data, 1);
    Bytes out;
    for (INT2 level : {1, 2, 3, 4}) {
        ASSERT_EQ(expandStream(stream, level, out), 1);
        EXPECT_TRUE(out == data);
    }
}

// A match that reaches farther back than the smaller window is refused instead of expanding to
// wrong data.
TEST(BlockCompression, SmallerLevelRefusesMatchesBeyondItsWindow) {
    Bytes part = codec_test::randomBytes(3000, 5);
    Bytes data = part;
    data.insert(data.end(), part.begin(), part.end()); // repeats 3000 bytes back
    Bytes stream = compressOrFail(data, 2);
    Bytes out;
    EXPECT_EQ(expandStream(stream, 0, out), CODEC_CORRUPT_DATA);
    EXPECT_EQ(expandStream(stream, 1, out), CODEC_CORRUPT_DATA);
    EXPECT_EQ(expandStream(stream, 2, out), 1);
}

TEST(BlockCompression, ExpandedSizeMustMatchTheStoredSize) {
    Bytes data = codec_test::textBytes(5000);
    for (INT2 level : {-1, 0, 3}) {
        Bytes stream = compressOrFail(data, level);
        Bytes out;
        EXPECT_EQ(expandStream(stream, level, out, 5000), 1);
        EXPECT_EQ(expandStream(stream, level, out, 4999), CODEC_CORRUPT_DATA);
        EXPECT_EQ(expandStream(stream, level, out, 5001), CODEC_CORRUPT_DATA);
        EXPECT_EQ(expandStream(stream, level, out, 0), CODEC_CORRUPT_DATA);
    }
}

// Every proper prefix of a stream is refused: a cut stream never expands to a part of the data.
TEST(BlockCompression, StreamCutShortIsAnError) {
    for (const Bytes& data :
         {Bytes{}, Bytes{'a'}, codec_test::textBytes(3000), codec_test::worksheetBytes(20000)}) {
        for (INT2 level : {0, 4}) {
            Bytes stream = compressOrFail(data, level);
            for (std::size_t cut = 0; cut < stream.size(); cut++) {
                Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
                Bytes out;
                ASSERT_EQ(expandStream(prefix, level, out), CODEC_CORRUPT_DATA) << "cut at " << cut;
            }
        }
    }
}

TEST(BlockCompression, BytesAfterTheEndCodeAreIgnored) {
    Bytes data = codec_test::textBytes(2000);
    Bytes stream = compressOrFail(data, 1);
    stream.push_back(0xAB);
    Bytes out;
    ASSERT_EQ(expandStream(stream, 1, out, 2000), 1);
    EXPECT_TRUE(out == data);
}

// Damaged streams never crash and never report success with a result of another size.
TEST(BlockCompression, DamagedStreamsFailOrKeepTheirSize) {
    Bytes data = codec_test::worksheetBytes(6000);
    Bytes stream = compressOrFail(data, 2);
    for (std::size_t bit = 0; bit < stream.size() * 8; bit += 3) {
        Bytes damaged = stream;
        damaged[bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
        Bytes out;
        LONG32 status = expandStream(damaged, 2, out, 6000);
        if (status == 1)
            EXPECT_EQ(out.size(), 6000u);
        else
            EXPECT_LT(status, 0);
    }
}

class BlockCompressionFiles : public ::testing::Test {
protected:
    // Tests run in parallel processes: names carry the process and the test's name.
    std::string path(const char* name) {
        return ::testing::TempDir() + "ksx_codec_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
    }
    void writeFile(const std::string& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    Bytes readFile(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    void TearDown() override {
        for (const char* n : {"raw", "packed", "back"})
            std::remove(path(n).c_str());
    }
};

TEST_F(BlockCompressionFiles, RoundTripsAndMatchesTheMemoryForm) {
    Bytes data = codec_test::worksheetBytes(123457);
    writeFile(path("raw"), data);
    for (INT2 level : {-1, 0, 2, 4}) {
        int size = -1;
        ASSERT_TRUE(mCompress(path("raw").c_str(), path("packed").c_str(), level, &size));
        Bytes packed = readFile(path("packed"));
        EXPECT_EQ(static_cast<std::size_t>(size), packed.size());
        EXPECT_TRUE(packed == compressOrFail(data, level));
        ASSERT_TRUE(mUncompress(path("packed").c_str(), path("back").c_str(), level));
        EXPECT_TRUE(readFile(path("back")) == data);
        EXPECT_TRUE(mUncompress(path("packed").c_str(), path("back").c_str(), level, 123457));
        EXPECT_FALSE(mUncompress(path("packed").c_str(), path("back").c_str(), level, 123456));
    }
}

TEST_F(BlockCompressionFiles, FailuresAreReported) {
    int size = -1;
    EXPECT_FALSE(mCompress(path("missing").c_str(), path("packed").c_str(), 1, &size));
    EXPECT_EQ(size, 0);
    writeFile(path("raw"), codec_test::textBytes(100));
    EXPECT_FALSE(mCompress(path("raw").c_str(), path("packed").c_str(), 5, &size));
    EXPECT_FALSE(mCompress(path("raw").c_str(), "/nonexistent-folder/x", 1, &size));
    ASSERT_TRUE(mCompress(path("raw").c_str(), path("packed").c_str(), 1, &size));
    Bytes packed = readFile(path("packed"));
    packed.pop_back();
    writeFile(path("packed"), packed);
    EXPECT_FALSE(mUncompress(path("packed").c_str(), path("back").c_str(), 1));
}

} // namespace

namespace {

uint64_t fnv1a(const Bytes& b) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t c : b)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The compressor's output is fixed byte for byte: a faster match search must find the same
// matches. Digests (FNV-1a) and sizes of the streams of three samples at each level.
TEST(BlockCompression, OutputBytesStayTheSame) {
    struct Case {
        const char* name;
        Bytes data;
        std::size_t size[5];
        uint64_t digest[5];
    } cases[] = {
        {"worksheet cells",
         codec_test::worksheetBytes(300000),
         {133279, 131500, 131357, 131101, 130760},
         {0x7b3b56a3893e2f08ull, 0xaecde841a7ff1d82ull, 0x32f052df002f102dull, 0xaac9b9211a2efca5ull,
          0xe9b74c9a5464d79full}},
        {"text",
         codec_test::textBytes(100000),
         {18169, 16400, 15497, 15028, 14967},
         {0x268850bddfec1bd8ull, 0xe3a725d92d8fea63ull, 0xb00c0d2324b460feull, 0xe1dd448c0421e16dull,
          0xa69617b8b096edb6ull}},
        {"random",
         codec_test::randomBytes(40000, 9),
         {40238, 40242, 40249, 40267, 40279},
         {0x1b2da4d284817fb0ull, 0xa67d6ab2773e6fc5ull, 0xf47014efa1d67de4ull, 0x56eb746f5f0fdb2cull,
          0x6d24a8869ae54107ull}},
    };
    for (const Case& c : cases) {
        for (INT2 level = 0; level <= 4; level++) {
            SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(level));
            Bytes stream = compressOrFail(c.data, level);
            EXPECT_EQ(stream.size(), c.size[level]);
            EXPECT_EQ(fnv1a(stream), c.digest[level]);
        }
    }
}

} // namespace
