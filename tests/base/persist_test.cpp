#include "base/cmstring.h"
#include "base/istream.h"
#include "base/persist.h"
#include "host/storage/storage.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A stream whose calls give scripted results.
class FailingStream final : public host::Stream {
public:
    host::HRESULT readResult = host::S_OK, writeResult = host::S_OK, seekResult = host::S_OK;
    host::HRESULT read(void*, uint32_t, uint32_t*) override { return readResult; }
    host::HRESULT write(const void*, uint32_t, uint32_t*) override { return writeResult; }
    host::HRESULT seek(int64_t, uint32_t, uint64_t*) override { return seekResult; }
    host::HRESULT setSize(uint64_t) override { return host::S_OK; }
    uint64_t size() const override { return 0; }
    bool* destroyed = nullptr;
    ~FailingStream() override {
        if (destroyed)
            *destroyed = true;
    }
};

TEST(IStreamTest, FailuresThrowWithTheirCodesAndShowTheirMessages) {
    ksxtest::BoxRecorder boxes;
    auto* raw = new FailingStream;
    CmIStream stream(raw);
    char buffer[4];
    raw->readResult = host::S_FALSE;
    try {
        stream.Read(buffer, 4);
        FAIL();
    } catch (CmIStreamReadException& e) {
        EXPECT_EQ(e.mGetErrorCode(), 1);
        EXPECT_EQ(e.mHandleException(), 1);
    }
    raw->writeResult = host::STG_E_MEDIUMFULL;
    try {
        stream.Write(buffer, 4);
        FAIL();
    } catch (CmIStreamWriteException& e) {
        EXPECT_EQ(e.mGetErrorCode(), host::STG_E_MEDIUMFULL);
        e.mHandleException();
    }
    raw->seekResult = host::STG_E_ACCESSDENIED;
    try {
        stream.Seek(0, ZSTREAM_SEEK_SET);
        FAIL();
    } catch (CmIStreamException& e) {
        EXPECT_NE(dynamic_cast<CmIStreamWriteException*>(&e), nullptr);
        EXPECT_EQ(e.mGetErrorCode(), 1);
        e.mHandleException();
    }
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "* ERROR * The read operation was not completed due to a disk error.");
    EXPECT_EQ(boxes.boxes[1].text, "* ERROR * There is no space left on the storage device. ");
    EXPECT_EQ(boxes.boxes[2].text, "* ERROR * The write operation was not completed due to a disk error.");
    EXPECT_EQ(boxes.boxes[0].caption, "Kestrix");
    EXPECT_EQ(boxes.boxes[0].type, 0x40u);
}

TEST(IStreamTest, MessagesChosenByCode) {
    ksxtest::BoxRecorder boxes;
    struct Case {
        host::HRESULT code;
        const char* read;
        const char* write;
    };
    const Case cases[] = {
        {0, "* ERROR * End of file reached.", "* ERROR * End of file reached."},
        {host::STG_E_ACCESSDENIED, "Insufficient permissions to open file.",
         "* ERROR * Insufficient permissions to save worksheet."},
        {host::STG_E_WRITEFAULT, "* ERROR * The read operation was not completed due to a disk error.",
         "* ERROR * The write operation was not completed due to a disk error."},
    };
    for (const auto& c : cases) {
        CmIStreamReadException(c.code).mHandleException();
        EXPECT_EQ(boxes.boxes.back().text, c.read);
        CmIStreamWriteException(c.code).mHandleException();
        EXPECT_EQ(boxes.boxes.back().text, c.write);
    }
}

TEST(IStreamTest, CopiesOwnTheirOwnReference) {
    bool destroyed = false;
    auto* raw = new FailingStream;
    raw->destroyed = &destroyed;
    {
        CmIStream a(raw);
        CmIStream b = a;
        CmIStream c;
        c = b;
        a.Release();
        b.Release();
        EXPECT_EQ(b.mGetStream(), nullptr);
        EXPECT_EQ(c.mGetStream(), raw);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

// A record with two fields in version 1 and a third since version 2.
struct Point : CmPersist {
    INT4 x = 0, y = 0, z = 0;
    bool newLayout = false;
    void mWrite(CmIStream* s) override {
        mBeginWrite(s);
        if (newLayout)
            mNewVersion();
        s->Write(&x, 4);
        s->Write(&y, 4);
        if (newLayout)
            s->Write(&z, 4);
        mEndWrite(s);
    }
    // The old reader knows only x.
    void mRead(CmIStream* s) override {
        mBeginRead(s);
        s->Read(&x, 4);
        mEndRead(s);
    }
};

class PersistTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-persist-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir + "/records.ksw";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    CmIStream create() {
        host::Storage* root = nullptr;
        EXPECT_EQ(host::createStorageFile(file, host::STGM_READWRITE | host::STGM_CREATE, &root), host::S_OK);
        CmIStream s;
        EXPECT_EQ(root->createStream("Worksheet", host::STGM_READWRITE, s.mGetStreamPointer()), host::S_OK);
        root->release();
        return s;
    }
    CmIStream open() {
        host::Storage* root = nullptr;
        EXPECT_EQ(host::openStorageFile(file, host::STGM_READ, &root), host::S_OK);
        CmIStream s;
        EXPECT_EQ(root->openStream("Worksheet", host::STGM_READ, s.mGetStreamPointer()), host::S_OK);
        root->release();
        return s;
    }
    std::string dir, file;
};

TEST_F(PersistTest, NewerRecordsAreSkippedByOlderReaders) {
    {
        CmIStream s = create();
        Point a;
        a.newLayout = true;
        a.x = 1, a.y = 2, a.z = 3;
        a.mWrite(&s);
        EXPECT_EQ(a.mGetVersion(), 2u);
        Point b;
        b.x = 10, b.y = 20;
        b.mWrite(&s);
        EXPECT_EQ(b.mGetVersion(), 1u);
        CmString("after").mWrite(&s);
    } // releasing the stream writes the file

    CmIStream s = open();
    unsigned char header[12];
    s.Read(header, 12);
    EXPECT_EQ(header[0], 24); // length including the header
    EXPECT_EQ(header[8], 2);  // version
    s.Seek(0, ZSTREAM_SEEK_SET);

    Point a, b;
    a.mRead(&s);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.mGetVersion(), 2u);
    b.mRead(&s); // lands exactly on the second record
    EXPECT_EQ(b.x, 10);
    CmString text;
    EXPECT_EQ(text.mRead(&s), 0);
    EXPECT_EQ(text, "after");
    EXPECT_THROW(text.mRead(&s), CmIStreamReadException); // end of stream
    EXPECT_EQ(text, "after");
}

TEST_F(PersistTest, UnknownRecordsAreSkippedWhole) {
    {
        CmIStream s = create();
        Point a;
        a.newLayout = true;
        a.mWrite(&s);
        CmString("next").mWrite(&s);
    }
    CmIStream s = open();
    CmPersistUnknown unknown;
    unknown.mRead(&s);
    EXPECT_EQ(unknown.mGetStorageSize(), 12u);
    CmString text;
    text.mRead(&s);
    EXPECT_EQ(text, "next");

    ksxtest::BoxRecorder boxes;
    unknown.mWrite(&s);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(PersistTest, AReaderThatReadsPastTheRecordFindsTheFileDamaged) {
    {
        CmIStream s = create();
        Point a;
        a.mWrite(&s);
        INT4 extra = 5;
        s.Write(&extra, 4);
    }
    struct Greedy : Point {
        void mRead(CmIStream* s) override {
            mBeginRead(s);
            INT4 v[3];
            s->Read(v, sizeof v);
            mEndRead(s);
        }
    } greedy;
    // The file is damaged (not the disk, and not the program): a read exception that says so.
    ksxtest::BoxRecorder boxes;
    CmIStream s = open();
    try {
        greedy.mRead(&s);
        FAIL();
    } catch (CmIStreamReadException& e) {
        EXPECT_EQ(e.mGetErrorCode(), kStreamDamaged);
        EXPECT_EQ(e.mHandleException(), 1);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "* ERROR * The file is damaged: a part of it holds other data than its length says.");
    uint64_t at = 0;
    s.Seek(0, ZSTREAM_SEEK_CUR, &at);
    EXPECT_EQ(at, 24u); // left where the reader stopped
}

TEST_F(PersistTest, StringFormOnRawStreams) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(file, host::STGM_READWRITE | host::STGM_CREATE, &root), host::S_OK);
    host::Stream* raw = nullptr;
    ASSERT_EQ(root->createStream("S", host::STGM_READWRITE, &raw), host::S_OK);
    EXPECT_EQ(CmString("").mWrite(raw), 0);
    EXPECT_EQ(CmString("caf\xE9").mWrite(raw), 0);
    EXPECT_EQ(raw->size(), 12u);
    // A damaged length that claims more than the stream holds.
    unsigned char huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    raw->write(huge, 4, nullptr);
    raw->write("ab", 2, nullptr);
    raw->seek(0, host::STREAM_SEEK_SET, nullptr);
    CmString a("x"), b, c("keep");
    EXPECT_EQ(a.mRead(raw), 0);
    EXPECT_EQ(a, "");
    EXPECT_EQ(b.mRead(raw), 0);
    EXPECT_EQ(b, "caf\xE9");
    EXPECT_EQ(c.mRead(raw), host::S_FALSE);
    EXPECT_EQ(c, "keep");
    raw->release();
    root->release();
}

} // namespace
