// 1-2-3 files: WK1 and WK3 worksheets built record by record, and the WKS writer read back.
#include "host/win/accel.h"
#include "io/io_formats.h"
#include "io/lotus/lotus_numbers.h"
#include "io/sheet_test_support.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ksxtest;

namespace {

// A 10-byte number of the value.
std::string ten(double v) {
    if (v == 0)
        return std::string(10, '\0');
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, m in [0.5, 1)
    const auto mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
    std::string s;
    kio::putU32(s, static_cast<uint32_t>(mantissa & 0xFFFFFFFFu));
    kio::putU32(s, static_cast<uint32_t>(mantissa >> 32));
    kio::putU16(s, static_cast<uint16_t>((v < 0 ? 0x8000 : 0) | (e - 1 + 16383)));
    return s;
}

std::string wk1Cell(uint8_t format, uint16_t col, uint16_t row) {
    return u8(format) + u16(col) + u16(row);
}
std::string wk3Address(uint16_t row, uint8_t sheet, uint8_t col) {
    return u16(row) + u8(sheet) + u8(col);
}

class LotusTest : public ::testing::Test {
protected:
    void TearDown() override { host::resetKeyboard(); }
    INT2 read(const std::string& path) { return ReadLotusWks(path.c_str(), &CellSink::callback, 0); }
    TempFolder folder;
    CellSink sink;
    BoxRecorder boxes;
};

TEST_F(LotusTest, Wk1CellsDatesAndLabelPrefixes) {
    Records r;
    r.add(0x0000, u16(0x0406));
    r.add(0x0006, u16(0) + u16(0) + u16(2) + u16(2));      // RANGE: columns 0-2, rows 0-2
    r.add(0x000D, wk1Cell(0xF2, 0, 0) + u16(36526));       // INTEGER, date code 2
    r.add(0x000E, wk1Cell(0x72, 1, 0) + f64(36526));       // NUMBER, date code 2
    r.add(0x000F, wk1Cell(0x00, 2, 0) + "'Total" + u8(0)); // LABEL with its prefix
    r.add(0x000F, wk1Cell(0x00, 0, 1) + "Net" + u8(0));    // LABEL without one
    r.add(0x000F, wk1Cell(0x00, 1, 1) + "^mid" + u8(0));
    r.add(0x0010, wk1Cell(0x72, 2, 1) + f64(2.5) + u16(3) + "abc");      // FORMULA: never a date
    r.add(0x000D, wk1Cell(0x78, 0, 2) + u16(1));                         // INTEGER, time code 8
    r.add(0x000D, wk1Cell(0x02, 1, 2) + u16(static_cast<uint16_t>(-5))); // fixed, 2 decimals
    r.add(0x000C, wk1Cell(0x00, 2, 2));                                  // BLANK: nothing
    r.add(0x0001, "");
    r.add(0x000E, wk1Cell(0x00, 0, 3) + f64(9)); // after the EOF: not read
    const std::string path = folder.write("cells.wk1", r.bytes);
    ASSERT_TRUE(IsLotusWks(path.c_str()));
    ASSERT_EQ(read(path), EFERR_NONE);
    // A date of an INTEGER cell keeps its day number, as one of a NUMBER cell does.
    const std::vector<Cell> expected = {
        size(3, 3),        date(0, 0, 36526), date(0, 1, 36526), text(0, 2, "Total"), text(1, 0, "Net"),
        text(1, 1, "mid"), real(1, 2, 2.5),   date(2, 0, 1),     real(2, 1, -5),
    };
    EXPECT_EQ(sink.cells, expected);
}

// A damaged RANGE (fewer rows or columns than the cells use, or none) drops no cell: the size
// grows to take every cell record's place.
TEST_F(LotusTest, Wk1RangeSmallerThanTheCellsGrowsToTakeThem) {
    struct Case {
        const char* what;
        uint16_t lastColumn, lastRow;
    };
    for (const Case& c : {Case{"as written", 2, 9}, Case{"rows short", 2, 1}, Case{"no rows", 2, 0},
                          Case{"columns short", 0, 9}}) {
        SCOPED_TRACE(c.what);
        Records r;
        r.add(0x0000, u16(0x0406));
        r.add(0x0006, u16(0) + u16(0) + u16(c.lastColumn) + u16(c.lastRow));
        r.add(0x000E, wk1Cell(0x00, 0, 0) + f64(1));
        r.add(0x000E, wk1Cell(0x00, 2, 9) + f64(2));
        r.add(0x0001, "");
        const std::string path = folder.write("range.wk1", r.bytes);
        sink.cells.clear();
        ASSERT_EQ(read(path), EFERR_NONE);
        EXPECT_EQ(sink.cells, (std::vector<Cell>{size(10, 3), real(0, 0, 1), real(9, 2, 2)}));
    }
}

std::string wk3File(std::vector<std::string> extra) {
    Records r;
    // BOF: version, then the first (row 0, sheet 0, column 0) and last used cell (row 9, sheet 2,
    // column 3): 3 sheets of 10 rows and 4 columns.
    r.add(0x0000, u16(0x1000) + u16(0) + wk3Address(0, 0, 0) + wk3Address(9, 2, 3) + u16(0));
    r.add(0x0017, wk3Address(5, 2, 1) + ten(1.0));
    r.add(0x0018, wk3Address(0, 0, 0) + u16(0x0065)); // 6 x 0.05
    r.add(0x0016, wk3Address(0, 0, 3) + "'hi" + u8(0));
    for (const std::string& record : extra)
        r.bytes += record;
    r.add(0x0001, "");
    return r.bytes;
}

TEST_F(LotusTest, Wk3SheetsSideBySideOrStacked) {
    const std::string path = folder.write("sheets.wk3", wk3File({}));
    ASSERT_TRUE(IsLotusWks(path.c_str()));
    ASSERT_EQ(read(path), EFERR_NONE);
    EXPECT_EQ(sink.cells,
              (std::vector<Cell>{size(10, 12), real(5, 9, 1), real(0, 0, 6 * 0.05), text(0, 3, "hi")}));

    sink.cells.clear();
    host::setKeyDown(host::VK_CONTROL, true);
    host::setKeyDown(host::VK_SHIFT, true);
    ASSERT_EQ(read(path), EFERR_NONE);
    EXPECT_EQ(sink.cells,
              (std::vector<Cell>{size(30, 4), real(25, 1, 1), real(0, 0, 6 * 0.05), text(0, 3, "hi")}));
}

TEST_F(LotusTest, Wk3FormatRecordsMarkDateCells) {
    Records formats;
    // Sheet 1, row 3, a list: General for 2 columns (4, 5), then a date format for 3 (6, 7, 8).
    formats.add(0x0013, u8(1) + u8(0) + u16(3) + u8(0x75) + u8(0) + u8(0) + u8(0x80) + u8(1) + u8(0x72) +
                            u8(0) + u8(0) + u8(0x80) + u8(2));
    formats.add(0x0017, wk3Address(3, 1, 1) + ten(36526));
    formats.add(0x0017, wk3Address(3, 1, 2) + ten(36526));
    formats.add(0x0018, wk3Address(3, 1, 3) + u16(0x0002));           // small number 1
    formats.add(0x0017, wk3Address(3, 1, 4) + std::string(10, '\0')); // zero: never a date
    // Sheet 0, row 4: a single time format for its first cell.
    formats.add(0x0013, u8(0) + u8(1) + u16(4) + u8(0x7B));
    formats.add(0x0019, wk3Address(4, 0, 0) + ten(0.5) + "formula");
    // Sheet 1, row 6 repeats the formats of row 3: three notes, from the sheet's first column.
    formats.add(0x0013, u8(1) + u8(2) + u16(6) + u16(0) + u16(3));
    formats.add(0x0017, wk3Address(6, 1, 0) + ten(2));
    formats.add(0x0017, wk3Address(6, 1, 3) + ten(3));
    const std::string path = folder.write("formats.wk3", wk3File({formats.bytes}));
    ASSERT_EQ(read(path), EFERR_NONE);
    const std::vector<Cell> expected = {
        size(10, 12),      real(5, 9, 1),     real(0, 0, 6 * 0.05), text(0, 3, "hi"),
        real(3, 5, 36526), date(3, 6, 36526), date(3, 7, 1),        real(3, 8, 0),
        date(4, 0, 0.5),   date(6, 4, 2),     real(6, 7, 3),
    };
    EXPECT_EQ(sink.cells, expected);
}

TEST(LotusNumbers, ExtendedAndSmallNumbers) {
    struct Case {
        std::string bytes;
        bool cell;
        double value;
    } cases[] = {
        {ten(1.0), true, 1.0},
        {ten(-1234.5625), true, -1234.5625},
        {ten(1e-300), true, 1e-300},
        {std::string(10, '\0'), true, 0},
        {std::string(7, '\0') + "\xC0\xFF\xFF", false, 0},             // error
        {std::string(7, '\0') + "\xD0\xFF\xFF", false, 0},             // not available
        {std::string(8, '\0') + "\xFF\xFF", false, 0},                 // all-zero mantissa
        {std::string(7, '\0') + "\x80" + u16(16383 + 2000), false, 0}, // beyond a double
    };
    for (const Case& c : cases) {
        double value = -1;
        bool zero = false;
        EXPECT_EQ(kio::decodeLotusExtended(reinterpret_cast<const uint8_t*>(c.bytes.data()), value, zero),
                  c.cell);
        if (c.cell) {
            EXPECT_EQ(value, c.value);
        }
    }
    struct Small {
        uint16_t word;
        double value;
    } smalls[] = {{0x0065, 0.3},  {0x000A, 5},     {0xFFFE, -1},
                  {0x0011, 5000}, {0xFFF1, -5000}, {0x001F, 0.015625}};
    for (const Small& s : smalls)
        EXPECT_DOUBLE_EQ(kio::decodeLotusSmall(s.word), s.value) << std::hex << s.word;
}

TEST_F(LotusTest, DamagedFilesEndWithTheirCode) {
    std::string cut = wk3File({});
    cut.resize(cut.size() - 8);
    Records shortCell;
    shortCell.add(0x0000, u16(0x0406)).add(0x000E, wk1Cell(0, 0, 0) + u16(1));
    Records shortBof;
    shortBof.add(0x0000, u16(0x1000) + u16(0));
    struct Case {
        std::string name, bytes;
        INT2 code;
    } cases[] = {
        {"cut.wk3", cut, EFERR_INVALID_FILE_TYPE},
        {"short.wk1", shortCell.bytes, EFERR_INVALID_FILE_TYPE},
        {"bof.wk3", shortBof.bytes, EFERR_INVALID_FILE_TYPE},
        {"text.wk1", "1,2,3\n", EFERR_INVALID_FILE_TYPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(folder.write(c.name, c.bytes)), c.code) << c.name;
    EXPECT_EQ(read(folder.file("none.wk1")), EFERR_FILE_NOT_FOUND);
    EXPECT_FALSE(IsLotusWks(folder.file("text.wk1").c_str()));
}

// A file cut at a record boundary reads as far as it goes and says that it ends early; a whole
// file says nothing.
TEST_F(LotusTest, AFileWithoutItsEndRecordIsToldToEndEarly) {
    std::string whole = wk3File({});
    ASSERT_EQ(read(folder.write("whole.wk3", whole)), EFERR_NONE);
    EXPECT_TRUE(boxes.boxes.empty());
    whole.resize(whole.size() - 4); // the end record
    const std::string path = folder.write("cut.wk3", whole);
    sink.cells.clear();
    ASSERT_EQ(read(path), EFERR_NONE);
    EXPECT_EQ(sink.cells.size(), 4u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The file ends before its end record: it may have been cut short.  Only the values up to there "
              "were read.");
    // Once a conversion: the next pass of the same file says it no more.
    ASSERT_EQ(read(path), EFERR_NONE);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(LotusTest, WksWriterIsReadBack) {
    const std::string path = folder.file("out.wks");
    {
        CellSource source({
            {text(0, 0, "Name"), real(0, 1, 1.5), {DT_INTEGER, 0, 2, 7, {}}},
            {date(1, 0, 36526.75),
             date(1, 1, 0.75),
             {DT_DATETIME_TEXT, 1, 2, 0, "1/1/2000"},
             {DT_BOOLEAN, 1, 3, 1, {}}},
        });
        ASSERT_EQ(CreateLotusWks(path.c_str(), &CellSource::callback, 0), EFERR_NONE);
    }
    const std::string bytes = readBytes(path);
    // BOF 0x0404 and a RANGE of columns 0-2 and rows 0-1; the date keeps its day and its time of
    // day with format 0xF9.
    EXPECT_EQ(bytes.substr(0, 18), std::string("\0\0\x02\0\x04\x04\x06\0\x08\0\0\0\0\0\x02\0\x01\0", 18));
    EXPECT_NE(bytes.find(std::string("\x0E\0\x0D\0\xF9\0\0\x01\0", 9) + f64(36526.75)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x0E\0\x0D\0\xFB\x01\0\x01\0", 9) + f64(0.75)), std::string::npos);
    ASSERT_EQ(read(path), EFERR_NONE);
    const std::vector<Cell> expected = {
        size(2, 3),           text(0, 0, "Name"), real(0, 1, 1.5),       real(0, 2, 7),
        date(1, 0, 36526.75), date(1, 1, 0.75),   text(1, 2, "1/1/2000")};
    EXPECT_EQ(sink.cells, expected);
}

TEST_F(LotusTest, WriterLeavesOutRowsBeyondItsLimitWithOneMessage) {
    std::vector<std::vector<Cell>> rows;
    for (INT4 r = 0; r < 9000; ++r)
        rows.push_back({real(r, 0, r), real(r, 1, r)});
    const std::string path = folder.file("long.wks");
    {
        CellSource source(rows);
        ASSERT_EQ(CreateLotusWks(path.c_str(), &CellSource::callback, 0), EFERR_NONE);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Maximum number of Lotus 1-2-3 rows is 8192.\nRemaining rows ignored.");
    ASSERT_EQ(read(path), EFERR_NONE);
    EXPECT_EQ(sink.cells.size(), 1u + 2 * 8192);
    EXPECT_EQ(sink.cells[0], size(8192, 2));
    CellSource one({{real(0, 0, 1)}});
    EXPECT_EQ(CreateLotusWks(folder.file("missing/x.wks").c_str(), &CellSource::callback, 0),
              EFERR_CANNOT_CREATE);
}

} // namespace
