// Quattro Pro files: WQ1 and WB1 worksheets built record by record, and the WQ1 writer read back.
#include "io/io_formats.h"
#include "io/sheet_test_support.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ksxtest;

namespace {

std::string wq1Cell(uint8_t format, uint8_t col, uint16_t row) {
    return u8(format) + u8(col) + u8(0) + u16(row);
}
std::string wb1Cell(uint8_t col, uint8_t page, uint16_t row, uint16_t format) {
    return u8(col) + u8(page) + u16(row) + u16(format);
}

class QuattroTest : public ::testing::Test {
protected:
    INT2 read(const std::string& path) { return ReadQuattroProWks(path.c_str(), &CellSink::callback, 0); }
    TempFolder folder;
    CellSink sink;
    BoxRecorder boxes;
};

TEST_F(QuattroTest, Wq1CellsDatesAndSpecialValues) {
    Records r;
    r.add(0x0000, u16(0x5120));
    r.add(0x0006, u16(0) + u16(0) + u16(1) + u16(3)); // DIMENSIONS: columns 0-1, rows 0-3
    r.add(0x000D, wq1Cell(0x72, 0, 0) + u16(36526));  // INTEGER, type 7 code 2: a date
    r.add(0x000D, wq1Cell(0x02, 1, 0) + u16(12));     // fixed: a number
    r.add(0x000E, wq1Cell(0x00, 0, 1) + f64(1e300));
    const double specials[] = {1e308, -1e308, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::nan("")};
    for (double v : specials)
        r.add(0x000E, wq1Cell(0x00, 1, 1) + f64(v));                   // error values: no cell
    r.add(0x0010, wq1Cell(0x51, 0, 2) + f64(36526.5) + u16(2) + "ab"); // FORMULA, type 5 code 1
    r.add(0x000F, wq1Cell(0xFF, 1, 2) + "'" + u8(5) + "label");
    r.add(0x0033, wq1Cell(0xFF, 0, 3) + "'" + u8(3) + "str");
    r.add(0x0001, "");
    r.add(0x000D, wq1Cell(0x00, 1, 3) + u16(4)); // after the EOF, still read
    const std::string path = folder.write("cells.wq1", r.bytes);
    ASSERT_TRUE(IsQuattroProWks(path.c_str()));
    ASSERT_EQ(read(path), EFERR_NONE);
    const std::vector<Cell> expected = {
        size(4, 2),          date(0, 0, 36526),   real(0, 1, 12),    real(1, 0, 1e300),
        date(2, 0, 36526.5), text(2, 1, "label"), text(3, 0, "str"), real(3, 1, 4),
    };
    EXPECT_EQ(sink.cells, expected);
}

// A damaged WQ1 range (fewer rows or columns than the cells use, or none) drops no cell.
TEST_F(QuattroTest, Wq1RangeSmallerThanTheCellsGrowsToTakeThem) {
    struct Case {
        const char* what;
        uint16_t lastColumn, lastRow;
    };
    for (const Case& c : {Case{"as written", 2, 9}, Case{"rows short", 2, 1}, Case{"columns short", 0, 9}}) {
        SCOPED_TRACE(c.what);
        Records r;
        r.add(0x0000, u16(0x5120));
        r.add(0x0006, u16(0) + u16(0) + u16(c.lastColumn) + u16(c.lastRow));
        r.add(0x000E, wq1Cell(0x00, 0, 0) + f64(1));
        r.add(0x000E, wq1Cell(0x00, 2, 9) + f64(2));
        r.add(0x0001, "");
        const std::string path = folder.write("range.wq1", r.bytes);
        sink.cells.clear();
        ASSERT_EQ(read(path), EFERR_NONE);
        EXPECT_EQ(sink.cells, (std::vector<Cell>{size(10, 3), real(0, 0, 1), real(9, 2, 2)}));
    }
}

TEST_F(QuattroTest, Wb1PagesSideBySideAndNoDates) {
    Records r;
    r.add(0x0000, u16(0x1001));
    // DIMENSIONS: first column, page, row; last column 4, last page 1, last row 1.
    r.add(0x0006, u8(0) + u8(0) + u16(0) + u8(4) + u8(1) + u16(1));
    r.add(0x000D, wb1Cell(0, 0, 0, 0x72) + u16(static_cast<uint16_t>(-12))); // never a date in a notebook
    r.add(0x000E, wb1Cell(2, 0, 1, 0) + f64(2.5));
    r.add(0x00CB, u16(1));
    r.add(0x000F, wb1Cell(0, 1, 0, 0) + "'" + "page two" + u8(0) + "rest");
    r.add(0x0010, wb1Cell(4, 1, 1, 0) + f64(7) + "formula");
    const std::string path = folder.write("pages.wb1", r.bytes);
    ASSERT_TRUE(IsQuattroProWks(path.c_str()));
    ASSERT_EQ(read(path), EFERR_NONE);
    const std::vector<Cell> expected = {size(2, 10), real(0, 0, -12), real(1, 2, 2.5), text(0, 3, "page two"),
                                        real(1, 7, 7)};
    EXPECT_EQ(sink.cells, expected);
}

TEST_F(QuattroTest, DamagedFilesEndWithTheirCode) {
    Records longLabel;
    longLabel.add(0x0000, u16(0x5120)).add(0x000F, wq1Cell(0, 0, 0) + "'" + u8(200) + "short");
    Records shortNumber;
    shortNumber.add(0x0000, u16(0x1001)).add(0x000E, wb1Cell(0, 0, 0, 0) + u16(1));
    std::string cut = shortNumber.bytes.substr(0, shortNumber.bytes.size() - 1);
    struct Case {
        std::string name, bytes;
        INT2 code;
    } cases[] = {
        {"label.wq1", longLabel.bytes, EFERR_INVALID_FILE_TYPE},
        {"number.wb1", shortNumber.bytes, EFERR_INVALID_FILE_TYPE},
        {"cut.wb1", cut, EFERR_INVALID_FILE_TYPE},
        {"lotus.wq1", Records().add(0x0000, u16(0x0406)).bytes, EFERR_INVALID_FILE_TYPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(folder.write(c.name, c.bytes)), c.code) << c.name;
    EXPECT_EQ(read(folder.file("none.wq1")), EFERR_FILE_NOT_FOUND);
    EXPECT_FALSE(IsQuattroProWks(folder.file("lotus.wq1").c_str()));
}

TEST_F(QuattroTest, Wq1WriterIsReadBack) {
    const std::string path = folder.file("out.wq1");
    {
        CellSource source({
            {real(0, 0, 12), real(0, 1, 12.5), real(0, 2, 40000), real(0, 3, -32767), real(0, 4, -32768)},
            {date(1, 0, 0.5), date(1, 1, 36526.5), text(1, 2, "label"), {DT_INTEGER, 1, 3, 9, {}}},
        });
        ASSERT_EQ(CreateQuattroProWks(path.c_str(), &CellSource::callback, 0), EFERR_NONE);
    }
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.substr(0, 18), std::string("\0\0\x02\0\x20\x51\x06\0\x08\0\0\0\0\0\x04\0\x01\0", 18));
    EXPECT_NE(bytes.find(std::string("\x0D\0\x07\0\0\0\0\0\0", 9) + u16(12)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x0E\0\x0D\0\0\x01\0\0\0", 9) + f64(12.5)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x0E\0\x0D\0\x7B\0\0\x01\0", 9) + f64(0.5)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x0E\0\x0D\0\x79\x01\0\x01\0", 9) + f64(36526.5)), std::string::npos);
    ASSERT_EQ(read(path), EFERR_NONE);
    const std::vector<Cell> expected = {
        size(2, 5),         real(0, 0, 12),  real(0, 1, 12.5),    real(0, 2, 40000),   real(0, 3, -32767),
        real(0, 4, -32768), date(1, 0, 0.5), date(1, 1, 36526.5), text(1, 2, "label"), real(1, 3, 9),
    };
    EXPECT_EQ(sink.cells, expected);
}

TEST_F(QuattroTest, WriterLeavesOutColumnsBeyondItsLimitWithOneMessage) {
    std::vector<std::vector<Cell>> rows(3);
    for (INT4 r = 0; r < 3; ++r)
        for (INT4 c = 0; c < 260; ++c)
            rows[r].push_back(real(r, c, c));
    const std::string path = folder.file("wide.wq1");
    {
        CellSource source(rows);
        ASSERT_EQ(CreateQuattroProWks(path.c_str(), &CellSource::callback, 0), EFERR_NONE);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Maximum number of Quattro Pro columns is 256.\nRemaining columns ignored.");
    ASSERT_EQ(read(path), EFERR_NONE);
    EXPECT_EQ(sink.cells.size(), 1u + 3 * 256);
    EXPECT_EQ(sink.cells[0], size(3, 256));
}

} // namespace
