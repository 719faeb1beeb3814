// The related documents' records: the list comes back whole (a path with characters outside
// Windows-1252 with its name on disk), removals keep the indexes valid, and a list whose counts or
// lengths do not fit its records is refused with the list kept.
#include "app/startup/engine_reset.h"
#include "base/istream.h"
#include "files/projman/projman_notify.h"
#include "files/projman/related_docs.h"
#include "files/worksheet_file/memory_stream.h"
#include "files/workspace/workspace.h"
#include "host/bytes/little_endian.h"
#include "host/sys/disk_names.h"
#include "support/owned_memory_stream.h"

#include <gtest/gtest.h>

namespace {

class RelatedDocsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static CmRelatedDocList& other(const std::string& path) {
        static CmRelatedDocList list;
        list.mClear();
        list.mAppend(RELATED_DOC_FILE, path, "");
        return list;
    }
    static std::string written(CmRelatedDocList& list) {
        MemoryStream s;
        list.mWrite(&s.stream);
        return s.raw->bytes();
    }
};

TEST_F(RelatedDocsTest, ListComesBackWhole) {
    CmRelatedDocList list;
    list.mAppend(RELATED_DOC_FILE, "/data/plan.doc", "the plan\r\nwith two lines");
    list.mAppend(RELATED_DOC_ADDRESS, "http://example.org", "");
    list.mAppend(RELATED_DOC_FILE, std::string("bin\0ary", 7), "x");
    const std::string b = written(list);
    // List record: header, count; each entry: header, kind, two counted texts.
    EXPECT_EQ(b.size(),
              12u + 4 + (12 + 4 + 4 + 14 + 4 + 24) + (12 + 4 + 4 + 18 + 4) + (12 + 4 + 4 + 7 + 4 + 1));
    mProjManSetExists(true);
    mProjManResetHintCounts();
    CmRelatedDocList back;
    back.mAppend(RELATED_DOC_FILE, "replaced by the read", "");
    MemoryStream s(b);
    back.mRead(&s.stream);
    EXPECT_EQ(mProjManHintCount(18), 2) << "the append and the read";
    ASSERT_EQ(back.mGetCount(), 3);
    for (INT4 i = 0; i < 3; ++i) {
        EXPECT_EQ(back.mGetPath(i), list.mGetPath(i));
        EXPECT_EQ(back.mGetDescription(i), list.mGetDescription(i));
    }
    EXPECT_EQ(back.mGetPath(1), "http://example.org");
}

TEST_F(RelatedDocsTest, ADocumentNamedInAnotherScriptKeepsItsNameOnDiskForTheNextSession) {
    // The file dialog gave the path; the program's text of it has '?'.
    const std::string program = host::programPath("/data/报告/Ελλάδα.doc");
    ASSERT_EQ(program, "/data/?\?/??????.doc");
    CmRelatedDocList list;
    list.mAppend(RELATED_DOC_FILE, program, "");
    list.mAppend(RELATED_DOC_FILE, "/data/plan.doc", "");
    const std::string b = written(list);
    // The entry with '?' carries the path on disk as a third text; the other entry is as before.
    const std::string onDisk = "/data/报告/Ελλάδα.doc";
    EXPECT_EQ(b.size(),
              12u + 4 + (12 + 4 + 4 + program.size() + 4 + 4 + onDisk.size()) + (12 + 4 + 4 + 14 + 4));
    // The next session, which was given no such name, reads it back and reaches that file.
    mResetEngineState();
    EXPECT_EQ(host::diskPath(program), program);
    CmRelatedDocList back;
    MemoryStream s(b);
    back.mRead(&s.stream);
    ASSERT_EQ(back.mGetCount(), 2);
    EXPECT_EQ(back.mGetPath(0), program);
    EXPECT_EQ(host::diskPath(back.mGetPath(0)), onDisk);
    EXPECT_EQ(back.mGetPath(1), "/data/plan.doc");
    // A tail another writer left that is no text is skipped with the record read.
    {
        std::string record = written(other("/x/a.doc"));
        const std::string tail = "\xFF\xFF\xFF\x7F";
        record.insert(record.size(), tail);
        const uint64_t listLength = record.size(), entryLength = record.size() - 16;
        for (int i = 0; i < 8; ++i) {
            record[static_cast<std::size_t>(i)] = static_cast<char>(listLength >> (8 * i));
            record[static_cast<std::size_t>(16 + i)] = static_cast<char>(entryLength >> (8 * i));
        }
        MemoryStream t(record);
        CmRelatedDocList read;
        read.mRead(&t.stream);
        ASSERT_EQ(read.mGetCount(), 1);
        EXPECT_EQ(read.mGetPath(0), "/x/a.doc");
    }
    // A path whose '?' are its own stays so, and a third text that is not the path's name on disk
    // is not taken for it.
    for (const std::string& tail : {std::string("/x/??.doc"), std::string("/y/中国.doc")}) {
        mResetEngineState();
        std::string record = written(other("/x/??.doc"));
        const std::size_t at = record.rfind("/x/??.doc");
        ASSERT_NE(at, std::string::npos);
        record.replace(at, 9, tail.substr(0, 9));
        MemoryStream t(record);
        CmRelatedDocList read;
        read.mRead(&t.stream);
        EXPECT_EQ(host::diskPath("/x/??.doc"), "/x/??.doc") << tail;
    }
}

TEST_F(RelatedDocsTest, RemovingTheSelectionKeepsIndexesValidAndMarksTheProject) {
    CmRelatedDocList list;
    for (const char* p : {"a", "b", "c", "d"})
        list.mAppend(RELATED_DOC_FILE, p, "");
    mGetWorkSpace().mSetSavedState(true);
    list.mRemoveSelection({1, 3});
    ASSERT_EQ(list.mGetCount(), 2);
    EXPECT_EQ(list.mGetPath(0), "a");
    EXPECT_EQ(list.mGetPath(1), "c");
    EXPECT_FALSE(mGetWorkSpace().mIsSaved());
    mGetWorkSpace().mSetSavedState(true);
    list.mSetPath(0, "a");
    EXPECT_TRUE(mGetWorkSpace().mIsSaved()) << "the same path changes nothing";
    list.mSetPath(0, "A");
    EXPECT_FALSE(mGetWorkSpace().mIsSaved());
    list.mRemove(5); // refused with an assertion
    EXPECT_EQ(list.mGetCount(), 2);
}

TEST_F(RelatedDocsTest, CountsAndLengthsThatDoNotFitAreRefused) {
    CmRelatedDocList list;
    list.mAppend(RELATED_DOC_FILE, "/data/plan.doc", "the plan");
    list.mAppend(RELATED_DOC_ADDRESS, "http://example.org", "site");
    const std::string good = written(list);
    const std::size_t entry = 16;              // first entry record
    const std::size_t path = entry + 16;       // its path length
    const std::size_t description = path + 18; // its description length
    const struct {
        const char* what;
        std::size_t at;
        uint32_t value;
    } cases[] = {
        {"negative count", 12, 0xFFFFFFFFu},
        {"count past the record", 12, 3},
        {"count far past the part", 12, 0x10000000u},
        {"list length past the part", 0, 5000},
        {"entry shorter than its fields", entry, 20},
        {"entry past the list", entry, 4000},
        {"path longer than its entry", path, 100},
        {"negative path length", path, 0xFFFFFFF0u},
        {"description longer than its entry", description, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = good;
        host::le::setU32(b, c.at, c.value);
        CmRelatedDocList kept;
        kept.mAppend(RELATED_DOC_FILE, "kept", "");
        MemoryStream s(b);
        EXPECT_THROW(kept.mRead(&s.stream), CmIStreamReadException);
        ASSERT_EQ(kept.mGetCount(), 1);
        EXPECT_EQ(kept.mGetPath(0), "kept");
    }
}

} // namespace
