// The extent, description, data window and link records: exact layouts, the window record with
// and without its optional tail, capped columns, and lengths that lie.
#include "files/worksheet_file/sheet_records.h"
#include "services/pref_column_width.h"
#include "support/records_fixture.h"
#include "worksheet_file_fixture.h"

using namespace ksxtest;

namespace {

class SheetRecordTest : public RecordsTest {
protected:
    template <class Record>
    host::HRESULT readInto(Record& record, const std::string& bytes, std::string* rest = nullptr) {
        MemoryIStream io(bytes + "NEXT");
        record.mSetWorksheet(sheet);
        const host::HRESULT result = record.mRead(&io.stream, 0);
        if (rest) {
            rest->resize(4);
            UINT4 done = 0;
            io.raw->read(rest->data(), 4, &done);
            rest->resize(done);
        }
        return result;
    }
    // A window record body up to the print flags, with the texts given.
    static std::string windowBody(int32_t column, const std::string& font) {
        return le4(1) + le4(0) + le4(1) + le4(column) + le4(7) + le4(3) + le4(2) + le4(12) + le4(FONT_BOLD) +
               le4(FONT_ITALIC) + le4(9) + le4(11) + counted(font) + counted("Arial") + counted("") + le4(2) +
               le4(0) + le4(1) + le4(0) + le4(1);
    }
};

TEST_F(SheetRecordTest, DescriptionRecord) {
    struct Case {
        const char* what;
        std::string body;
        host::HRESULT result;
        const char* creator;
    };
    const Case cases[] = {
        {"four empty texts", le4(0) + le4(0) + le4(0) + le4(0), 0, ""},
        {"texts", counted("T") + counted("Ann") + counted("2026") + counted("ok"), 0, "Ann"},
        {"spare bytes skipped", counted("T") + counted("Ann") + le4(0) + le4(0) + "xyz", 0, "Ann"},
        {"a length past the record", counted("T") + le4(500) + "Ann" + le4(0) + le4(0), 1, nullptr},
        {"a negative length", counted("T") + le4(-3) + le4(0) + le4(0), 1, nullptr},
        {"texts missing", counted("T"), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->mSetCreator("before");
        CmWorksheetDescriptionRecord record;
        std::string rest;
        EXPECT_EQ(readInto(record, ksxtest::record(6, c.body), &rest), c.result);
        EXPECT_EQ(sheet->mGetCreator(), c.creator ? c.creator : "before");
        if (c.result == 0) {
            EXPECT_EQ(rest, "NEXT");
        }
    }
    // An empty description writes 28 bytes.
    sheet->mSetTitle("", false);
    sheet->mClearDescription();
    CmWorksheetDescriptionRecord empty;
    empty.mSetWorksheet(sheet);
    MemoryIStream io;
    ASSERT_EQ(empty.mWrite(&io.stream, 0), 0);
    EXPECT_EQ(io.bytes().size(), 12u + 16u + sheet->mGetTitle().GetLength());
    // The description alone, without touching the worksheet.
    CmFileDescription description;
    MemoryIStream in(record(6, counted("T") + counted("C") + counted("D") + counted("E")));
    CmWorksheetDescriptionRecord only;
    ASSERT_EQ(only.mReadDescriptionOnly(&in.stream, description), 0);
    EXPECT_EQ(description.sComments, "E");
    EXPECT_NE(sheet->mGetComments(), "E");
}

TEST_F(SheetRecordTest, WindowRecordWithAndWithoutItsTail) {
    mSetPrefColumnWidth(8);
    sheet->mGetWindowSettings().bUseAllColumns = false;
    struct Case {
        const char* what;
        std::string body;
        INT4 column;
        double width;
        bool useAll;
    };
    const Case cases[] = {
        {"no tail", windowBody(5, "Courier"), 5, 12, false},
        {"width tail only", windowBody(5, "Courier") + le8(12.75), 5, 12.75, false},
        {"full tail", windowBody(5, "Courier") + le8(9.5) + le4(1), 5, 9.5, true},
        {"column capped", windowBody(5000, "Courier"), 4000, 12, false},
        {"negative column", windowBody(-7, "Courier"), 0, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CmWorksheetWindowRecord record;
        std::string rest;
        ASSERT_EQ(readInto(record, ksxtest::record(7, c.body), &rest), 0);
        EXPECT_EQ(rest, "NEXT");
        const CmDataWindowSettings& s = sheet->mGetWindowSettings();
        EXPECT_EQ(s.i4CurrentColumn, c.column);
        EXPECT_EQ(s.sDataFont, "Courier");
        EXPECT_EQ(s.i4DataFontStyle, FONT_BOLD);
        EXPECT_EQ(s.i4NameJustification, 2);
        EXPECT_FALSE(s.bEntryDown);
        EXPECT_TRUE(s.bPrintGridLines);
        // The file's width is the worksheet's own; the preference of new worksheets stays.
        EXPECT_EQ(s.dStandardWidth, c.width);
        EXPECT_EQ(mGetPrefColumnWidth(), 8);
        EXPECT_EQ(s.bUseAllColumns, c.useAll);
        sheet->mGetWindowSettings().bUseAllColumns = false;
    }
    CmWorksheetWindowRecord damaged;
    std::string body = windowBody(5, "Courier");
    body.replace(48, 4, le4(1 << 30)); // the typeface's length
    EXPECT_EQ(readInto(damaged, record(7, body)), 1);
}

TEST_F(SheetRecordTest, WindowRecordBytes) {
    mSetPrefColumnWidth(11);
    CmDataWindowSettings& s = sheet->mGetWindowSettings();
    s = CmDataWindowSettings{};
    s.dStandardWidth = 9.25;
    s.sMissingText = CmString("NA");
    CmWorksheetWindowRecord record;
    record.mSetWorksheet(sheet);
    MemoryIStream io;
    ASSERT_EQ(record.mWrite(&io.stream, 0), 0);
    const std::string expected = ksxtest::record(
        7, le4(1) + le4(1) + le4(0) + le4(1) + le4(1) + le4(1) + le4(1) + le4(9) + le4(0) + le4(0) + le4(10) +
               le4(10) + counted("Arial") + counted("Arial") + counted("NA") + le4(0) + le4(1) + le4(1) +
               le4(1) + le4(0) + le8(9.25) + le4(1));
    EXPECT_EQ(io.bytes(), expected);
    EXPECT_EQ(io.bytes().size(), 104u + 12u);
}

TEST_F(SheetRecordTest, ExtentRecord) {
    const double v[] = {1, 2, 3};
    variable(7, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(3, 1, v, true);
    variable(2, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(3, 1, v, true);
    variable(9, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 4, true);
    variable(12, COLUMN_VARIABLE); // an object without content
    CmWorksheetExtentRecord record;
    record.mSetWorksheet(sheet);
    MemoryIStream io;
    ASSERT_EQ(record.mWrite(&io.stream, 0), 0);
    EXPECT_EQ(io.bytes(), ksxtest::record(5, le4(7) + le4(3) + le4(21) + le4(9) + le4(2)));
    CmWorksheetExtentRecord back;
    EXPECT_EQ(readInto(back, ksxtest::record(5, le4(7) + le4(3))), 1); // too short for its fields
}

TEST_F(SheetRecordTest, LinkRecordLengths) {
    std::string body(kLinkRecordSize, '\0');
    body[0] = 'S';
    body[kLinkRecordSize - 1] = 'Z';
    struct Case {
        const char* what;
        std::string bytes;
        char last;
    };
    const Case cases[] = {
        {"exact", record(18, body), 'Z'},
        {"longer: the rest skipped", record(18, body + "extra bytes"), 'Z'},
        {"shorter: zero-completed", record(18, body.substr(0, 100)), '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CmLinkRecord link;
        std::string rest;
        ASSERT_EQ(readInto(link, c.bytes, &rest), 0);
        EXPECT_EQ(rest, "NEXT");
        EXPECT_EQ(link.mGetLink()[0], 'S');
        EXPECT_EQ(link.mGetLink()[kLinkRecordSize - 1], static_cast<uint8_t>(c.last));
    }
    std::string title(kLinkRecordSize, '\0');
    title.replace(kLinkTitleOffset, 5, "Sheet");
    EXPECT_EQ(CmLinkRecord::mGetLinkTitle(reinterpret_cast<const uint8_t*>(title.data())), "Sheet");
    std::fill(title.begin() + kLinkTitleOffset, title.end(), 'x'); // no terminator
    EXPECT_EQ(CmLinkRecord::mGetLinkTitle(reinterpret_cast<const uint8_t*>(title.data())).GetLength(),
              kLinkRecordSize - kLinkTitleOffset);
}

} // namespace
