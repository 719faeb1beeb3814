// Graphs outside their windows: the native graph block and the stream "CONTENTS" read back what
// they write, at each compression level, and blocks, streams and clipboard data whose lengths or
// counts do not fit the bytes that are there open nothing.
#include "base/compress.h"
#include "graph/files/graph_clipboard.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "host/bytes/little_endian.h"
#include "host/clipboard/clipboard.h"
#include "host/gfx/gfx.h"
#include "host/storage/storage.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace gfx = host::gfx;

namespace {

std::string le(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}
std::string nativeBlock(uint32_t header, uint32_t length, const std::string& title, const std::string& file) {
    std::string b = le(header) + le(length) + title;
    b.resize(136, '\0');
    return b + file;
}
// The current form of "CONTENTS": a zero, the 148-byte header, the data.
std::string streamBytes(uint32_t level, uint32_t length, const std::string& data) {
    std::string h = le(148) + std::string(128, '\0') + le(level) + std::string(8, '\0') + le(length);
    return le(0) + h + data;
}

class GraphTransferTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        host::clipboard::reset();
        file = (std::filesystem::path(::testing::TempDir()) /
                ("ksx_graph_transfer_" + std::to_string(::getpid()) + ".stg"))
                   .string();
    }
    void TearDown() override {
        std::filesystem::remove(file);
        host::clipboard::reset();
        SessionFixture::TearDown();
    }
    // A finished graph: two markers and a label in the data region.
    static void drawGraph() {
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        mOpenDrawingSegment("Object/Data");
        const double x[2] = {0.3, 0.7}, y[2] = {0.4, 0.6};
        mDrawMarker(2, x, y);
        mDrawTextAt(0.5, 0.5, "Label", 5);
        mCloseDrawingSegment();
        mCreateGraphSegments();
    }
    // A stream of a new compound file holding `bytes`, its position at the start.
    host::Stream* streamOf(const std::string& bytes) {
        host::Storage* root = nullptr;
        EXPECT_EQ(host::createStorageFile(
                      file, host::STGM_CREATE | host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &root),
                  host::S_OK);
        host::Stream* s = nullptr;
        EXPECT_EQ(root->createStream(
                      "S", host::STGM_CREATE | host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &s),
                  host::S_OK);
        root->release();
        uint32_t done = 0;
        s->write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
        s->seek(0, host::STREAM_SEEK_SET, nullptr);
        return s;
    }
    std::string file;
};

TEST_F(GraphTransferTest, TheNativeBlockCarriesTheTitleAndTheGraphFileAndOpensAsANewGraph) {
    drawGraph();
    ASSERT_TRUE(mSetGraphWindowTitle(0, "Plot of C2 * C1"));
    const std::string block = mGraphWriteNativeClipFormat(0);
    const std::string graphFile = mGraphFileText(0);
    ASSERT_FALSE(graphFile.empty());
    ASSERT_EQ(block.size(), 136 + graphFile.size());
    EXPECT_EQ(host::le::getU32(block.data()), 136u);
    EXPECT_EQ(host::le::getU32(block.data() + 4), graphFile.size());
    EXPECT_EQ(std::string(block.c_str() + 8), "Plot of C2 * C1");
    EXPECT_EQ(block.substr(136), graphFile);
    EXPECT_TRUE(mGraphWriteNativeClipFormat(5).empty());

    ASSERT_TRUE(mGraphCreateFromClipFmt(block, false));
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_EQ(mGraphWindows()[1].title, "Plot of C2 * C1");
    EXPECT_EQ(gfx::dumpTree("/driver/msw/kestrix1/Figure1"), gfx::dumpTree("/driver/msw/kestrix0/Figure1"));
    EXPECT_EQ(gfx::openSegmentCount(), 0);
}

// A block is taken only when its header size is 136 and the graph file it announces is all there;
// a title that fills its field without a zero is cut at the field's end.
TEST_F(GraphTransferTest, BlocksWhoseHeaderDoesNotFitTheirBytesOpenNothing) {
    drawGraph();
    const std::string graphFile = mGraphFileText(0);
    const uint32_t n = static_cast<uint32_t>(graphFile.size());
    struct Case {
        const char* what;
        std::string block;
        bool parses;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"header cut short", nativeBlock(136, n, "T", graphFile).substr(0, 135), false},
        {"other header size", nativeBlock(137, n, "T", graphFile), false},
        {"file one byte short", nativeBlock(136, n, "T", graphFile).substr(0, 136 + n - 1), false},
        {"length beyond any block", nativeBlock(136, 0xFFFFFFFFu, "T", graphFile), false},
        {"length past the end by 2^32 - 136", nativeBlock(136, 0xFFFFFF78u, "T", graphFile), false},
        {"whole", nativeBlock(136, n, "T", graphFile), true},
        {"extra bytes after the file", nativeBlock(136, n, "T", graphFile) + "xyz", true},
        {"title without its zero", nativeBlock(136, n, std::string(128, 'A'), graphFile), true},
    };
    for (const Case& c : cases) {
        NativeGraphBlock parts;
        EXPECT_EQ(mParseNativeGraphBlock(c.block, parts), c.parses) << c.what;
        if (c.parses) {
            EXPECT_EQ(parts.file, graphFile) << c.what;
            EXPECT_LE(parts.title.size(), 128u) << c.what;
        } else {
            EXPECT_FALSE(mGraphCreateFromClipFmt(c.block, false)) << c.what;
        }
    }
    EXPECT_EQ(mGraphWindows().size(), 1u);
    // A whole block whose graph file does not read: told, and no window is left.
    ksxtest::BoxRecorder boxes;
    const std::string broken = ";; HMF\n(segment \"x\" (marker 1 2";
    EXPECT_FALSE(
        mGraphCreateFromClipFmt(nativeBlock(136, static_cast<uint32_t>(broken.size()), "T", broken), false));
    EXPECT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
}

TEST_F(GraphTransferTest, TheContentsStreamReadsBackAtEachLevel) {
    drawGraph();
    ASSERT_TRUE(mSetGraphWindowTitle(0, "Histogram"));
    const std::string block = mGraphWriteNativeClipFormat(0);
    struct Case {
        INT4 level;
        uint32_t storedLevel; // a level the codec has not falls back to none
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{9, 0}, Case{-1, 0}}) {
        host::Storage* root = nullptr;
        ASSERT_EQ(host::createStorageFile(
                      file, host::STGM_CREATE | host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &root),
                  host::S_OK);
        ASSERT_TRUE(mGraphWriteToStorage(root, 0, c.level)) << c.level;
        ASSERT_EQ(root->commit(), host::S_OK);
        root->release();
        // Read back in another open of the file.
        ASSERT_EQ(host::openStorageFile(file, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &root),
                  host::S_OK);
        host::Stream* s = nullptr;
        ASSERT_EQ(root->openStream("CONTENTS", host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &s), host::S_OK);
        std::string raw(static_cast<size_t>(s->size()), '\0');
        uint32_t done = 0;
        s->read(raw.data(), static_cast<uint32_t>(raw.size()), &done);
        s->release();
        ASSERT_GE(raw.size(), 152u);
        EXPECT_EQ(host::le::getU32(raw.data()), 0u);
        EXPECT_EQ(host::le::getU32(raw.data() + 4), 148u);
        EXPECT_EQ(std::string(raw.c_str() + 8), "Histogram");
        EXPECT_EQ(host::le::getU32(raw.data() + 136), c.storedLevel) << c.level;
        EXPECT_EQ(host::le::getU32(raw.data() + 152 - 4), raw.size() - 152) << c.level;
        if (c.storedLevel == 0)
            EXPECT_EQ(raw.substr(152), block) << c.level;
        else
            EXPECT_LT(raw.size() - 152, block.size()) << c.level;
        std::string back;
        EXPECT_TRUE(mGraphReadFromStorage(root, back)) << c.level;
        EXPECT_EQ(back, block) << c.level;
        root->release();
    }
    EXPECT_FALSE(mGraphWriteToStorage(nullptr, 0, 0));
    EXPECT_FALSE(mGraphWriteToStream(nullptr, 0, 0));
}

// Streams whose words do not fit the bytes that follow are refused before anything is allocated
// for them; the earlier form (a nonzero length first) still reads.
TEST_F(GraphTransferTest, StreamsWithLengthsBeyondTheirBytesAreRefused) {
    const std::string payload = "0123456789";
    void* packed = nullptr;
    LONG32 packedLength = 0;
    ASSERT_EQ(mCompress(payload.data(), static_cast<LONG32>(payload.size()), &packed, &packedLength, 2), 1);
    const std::string compressed(static_cast<const char*>(packed), static_cast<size_t>(packedLength));
    zulDeAlloc(packed);
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
        std::string block;
    };
    const Case cases[] = {
        {"empty", "", false, ""},
        {"first word cut short", std::string("\0\0", 2), false, ""},
        {"earlier form", le(10) + payload, true, payload},
        {"earlier form one byte short", le(11) + payload, false, ""},
        {"earlier form length of 4 GB", le(0xFFFFFFFFu) + payload, false, ""},
        {"header cut short", streamBytes(0, 10, payload).substr(0, 100), false, ""},
        {"zero length", streamBytes(0, 0, payload), false, ""},
        {"length beyond the end", streamBytes(0, 11, payload), false, ""},
        {"length of 4 GB", streamBytes(0, 0xFFFFFFFFu, payload), false, ""},
        {"stored", streamBytes(0, 10, payload), true, payload},
        {"compressed", streamBytes(2, static_cast<uint32_t>(compressed.size()), compressed), true, payload},
        {"compressed data that does not expand", streamBytes(2, 10, std::string(10, '\xFF')), false, ""},
        {"unknown level", streamBytes(7, 10, payload), false, ""},
    };
    for (const Case& c : cases) {
        host::Stream* s = streamOf(c.bytes);
        ASSERT_NE(s, nullptr);
        std::string block = "left over";
        EXPECT_EQ(mGraphReadFromStream(s, block), c.reads) << c.what;
        EXPECT_EQ(block, c.block) << c.what;
        s->release();
    }
    std::string block;
    EXPECT_FALSE(mGraphReadFromStream(nullptr, block));
}

TEST_F(GraphTransferTest, AGraphCopiedToTheClipboardPastesAsANewGraphAndBadClipboardDataOpensNothing) {
    drawGraph();
    ASSERT_TRUE(mCopyGraphWindowToClipboard(0));
    const auto native = host::clipboard::registerFormat("Kestrix Graph Object");
    ASSERT_TRUE(host::clipboard::hasData(native));
    EXPECT_TRUE(host::clipboard::hasData(host::clipboard::registerFormat("PNG")));
    ASSERT_TRUE(mPasteGraphFromClipboard(false));
    EXPECT_EQ(mGraphWindows().size(), 2u);

    std::string block;
    ASSERT_TRUE(host::clipboard::getData(native, block));
    for (const std::string& bad : {block.substr(0, block.size() - 1), block.substr(0, 100), std::string()}) {
        host::clipboard::empty();
        host::clipboard::setData(native, bad);
        EXPECT_FALSE(mPasteGraphFromClipboard(false)) << bad.size();
    }
    host::clipboard::empty();
    EXPECT_FALSE(mPasteGraphFromClipboard(false));
    EXPECT_EQ(mGraphWindows().size(), 2u);
}

} // namespace
