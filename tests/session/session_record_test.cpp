// The session's record in a project: text, font ids, title lines and paragraph ids come back at
// every compression level, and the sections come back on their lines.
#include "app/startup/engine_reset.h"
#include "base/compress.h"
#include "base/istream.h"
#include "files/worksheet_file/memory_stream.h"
#include "session/line_store.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SessionRecordTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override {
        mDeleteWorkBook();
        mResetEngineState();
    }

    // A session with a title line carrying a section, output, and a graph section.
    static void fill(CmSession& s) {
        s.mInsertOutput("Descriptive Statistics: C1\n\nC1   3\nGraph of C1\n\nlast", true);
        s.mSetLineFont(0, 1);
        s.mSetLineFont(3, 1);
        s.mSetLineParagraph(2, 3);
        CmSessionSection plain;
        plain.kind = 7;
        plain.title = "Descriptive Statistics: C1";
        s.mSetSectionAt(0, plain);
        CmSessionSection graph;
        graph.kind = 12;
        graph.title = "Graph of C1";
        graph.graph = true;
        s.mSetSectionAt(3, graph);
    }

    static std::string write(CmSession& s, INT4 level) {
        auto* stream = new CmMemoryStream;
        s.mWriteRecord(stream, level);
        std::string bytes = stream->bytes();
        stream->release();
        return bytes;
    }

    static INT4 read(CmSession& s, const std::string& bytes) {
        auto* stream = new CmMemoryStream(bytes);
        const INT4 result = s.mReadRecord(stream);
        stream->release();
        return result;
    }
};

TEST_F(SessionRecordTest, TextFontsTitlesAndSectionsComeBackAtEachLevel) {
    for (const INT4 level : {0, 4}) {
        CmSession out(1000);
        fill(out);
        const std::string bytes = write(out, level);
        CmSession in(1000);
        ASSERT_EQ(read(in, bytes), 0) << level;
        ASSERT_EQ(in.lineCount(), out.lineCount());
        for (INT4 i = 0; i < out.lineCount(); ++i) {
            EXPECT_EQ(in.line(i).text, out.line(i).text);
            EXPECT_EQ(in.line(i).font, out.line(i).font);
            EXPECT_EQ(in.line(i).attribute & LINE_TITLE, out.line(i).attribute & LINE_TITLE);
            EXPECT_EQ(in.line(i).paragraph, out.line(i).paragraph);
        }
        const auto sections = in.mListSections();
        ASSERT_EQ(sections.size(), 2u) << level;
        EXPECT_EQ(sections[0].first, 0);
        EXPECT_EQ(sections[0].second.kind, 7);
        EXPECT_EQ(sections[0].second.title, "Descriptive Statistics: C1");
        EXPECT_FALSE(sections[0].second.graph);
        EXPECT_EQ(sections[1].first, 3);
        EXPECT_EQ(sections[1].second.title, "Graph of C1");
        EXPECT_TRUE(sections[1].second.graph);
        EXPECT_EQ(in.mSectionKind(4), 0);
        EXPECT_EQ(in.mFindSectionAbove(5)->kind, 12);
        EXPECT_EQ(in.mLineOfSection(in.mFindSectionAbove(2)), 0);
    }
}

TEST_F(SessionRecordTest, SectionRecordLayoutAndWorksheetFoundByName) {
    mAddWorksheet(1);
    mFindWorksheet(1)->mSetTitle("Sales", false);
    CmSessionSection section;
    section.worksheet = 1;
    section.kind = 5;
    section.title = "Tally";
    auto* stream = new CmMemoryStream;
    section.mWrite(stream);
    const std::string bytes = stream->bytes();
    stream->release();
    const std::string expected = std::string("\0\0\0\0\5\0\0\0\5\0Tally\5\0Sales\0\xff\xff\xff\xff", 27);
    EXPECT_EQ(bytes, expected);

    auto* in = new CmMemoryStream(bytes);
    CmSessionSection back;
    back.mRead(in);
    in->release();
    EXPECT_EQ(back.worksheet, 0u);
    EXPECT_EQ(back.worksheetName, "Sales");
    EXPECT_EQ(back.kind, 5);
    back.worksheetName = "SALES"; // found ignoring case
    EXPECT_TRUE(back.mResolveWorksheet());
    EXPECT_EQ(back.worksheet, 1u);
}

TEST_F(SessionRecordTest, SectionPastTheEndEndsTheListKeepingThoseBefore) {
    CmSession out(1000);
    fill(out);
    std::string bytes = write(out, 0);
    // The second section's line number (just after the first section's record) is made too large.
    const std::size_t marker = bytes.find("CmSessionSection2");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t second = marker + 17 + 4 + 4 + (4 + 4 + 2 + 26 + 2 + 0 + 1 + 4);
    ASSERT_EQ(bytes[second], 3);
    bytes[second] = 99;
    CmSession in(1000);
    ASSERT_EQ(read(in, bytes), 0);
    const auto sections = in.mListSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].first, 0);
}

TEST_F(SessionRecordTest, RecordWithoutTheMarkerKeepsItsText) {
    CmSession out(1000);
    fill(out);
    std::string bytes = write(out, 0);
    bytes.resize(bytes.find("CmSessionSection2"));
    bytes += "something else";
    CmSession in(1000);
    ASSERT_EQ(read(in, bytes), 0);
    EXPECT_EQ(in.line(2).text, "C1   3");
    EXPECT_TRUE(in.mListSections().empty());
}

// A compressed block that expands to fewer bytes than its own length fields need (4 to 7 bytes,
// the length word claiming more text than there is) is refused, not read past its end.
TEST_F(SessionRecordTest, CompressedBlockShorterThanItsFieldsIsRefused) {
    for (const std::string& block :
         {std::string("\x01\0\0\0", 4), std::string("\x01\0\0\0x", 5), std::string("\xff\xff\0\0xy", 6),
          std::string("\x03\0\0\0abc", 7), std::string("\x01\0\0\0x\x05\0\0", 8)}) {
        void* packed = nullptr;
        LONG32 packedLength = 0;
        ASSERT_EQ(mCompress(block.data(), static_cast<LONG32>(block.size()), &packed, &packedLength, 4), 1);
        std::string bytes("\x04\0\0\0", 4);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((static_cast<UINT4>(packedLength) >> shift) & 0xFF));
        bytes.append(static_cast<const char*>(packed), static_cast<std::size_t>(packedLength));
        zulDeAlloc(packed);
        CmSession in(1000);
        EXPECT_EQ(read(in, bytes), 1) << block.size();
    }
}

} // namespace
