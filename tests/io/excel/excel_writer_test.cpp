// Excel writing: the three writers' files against copies that python3-xlrd and R's readxl have
// read (tests/io/data/ours_*.xls), read back by our reader, and the writers' limits and formats.
#include "host/sys/temp_files.h"
#include "io/excel/le_bytes.h"
#include "io/io_formats.h"
#include "io/sheet_test_support.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace ksxtest;

namespace {

using Writer = INT2 (*)(IoDateTime*, const char*, EFILE_WRITE_FN, INT4);

struct Format {
    const char* name;
    Writer writer;
    const char* stream; // "" for a plain file
    const char* golden;
};
const Format kBiff2{"BIFF2", &CreateExcelWks, "", "ours_biff2.xls"};
const Format kBiff5{"BIFF5", &CreateExcel95Wks, "Book", "ours_biff5.xls"};
const Format kBiff8{"BIFF8", &CreateExcel97Wks, "Workbook", "ours_biff8.xls"};

Cell integer(INT4 row, INT4 col, INT4 v) {
    return {DT_INTEGER, row, col, static_cast<double>(v), {}};
}
Cell boolean(INT4 row, INT4 col, bool v) {
    return {DT_BOOLEAN, row, col, v ? 1.0 : 0.0, {}};
}

// The data set of the golden files.
std::vector<std::vector<Cell>> dataSet() {
    return {
        {text(0, 0, "Name"), text(0, 1, "Value"), text(0, 2, "When"), text(0, 3, "Count")},
        {text(1, 0, "alpha"), real(1, 1, 1.5), date(1, 2, 36526), integer(1, 3, 7)},
        {text(2, 0, "caf\xE9 \x80"), real(2, 1, -2.25), date(2, 2, 0.5), boolean(2, 3, true)},
        {text(3, 0, "gamma"), real(3, 1, 1e300), date(3, 2, 36526.75), {DT_BLANK, 3, 3, 0, {}}},
    };
}

INT2 write(const Format& format, const std::string& path, const std::vector<std::vector<Cell>>& rows,
           IoDateTime* time = nullptr) {
    CellSource source(rows);
    TestTime own;
    return format.writer(time ? time : &own, path.c_str(), &CellSource::callback, 0);
}

std::vector<Cell> readBack(const std::string& path) {
    CellSink sink;
    TestTime time;
    EXPECT_EQ(ReadExcelWks(&time, path.c_str(), &CellSink::callback, 0), EFERR_NONE);
    return sink.cells;
}

// The bytes that make the file: the whole file, or the workbook stream of a compound file.
std::string content(const Format& format, const std::string& path) {
    return *format.stream ? compoundStream(path, format.stream) : readBytes(path);
}

class ExcelWriteTest : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override { mResetTimeState(); }
    TempFolder folder;
    BoxRecorder boxes;
};

TEST_P(ExcelWriteTest, FileMatchesTheCopyOtherReadersRead) {
    const Format& format = GetParam();
    const std::string path = folder.file("out.xls");
    ASSERT_EQ(write(format, path, dataSet()), EFERR_NONE);
    if (const char* keep = std::getenv("KSX13_SHEET_GOLDEN_OUT"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / format.golden,
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(content(format, path), content(format, fixture(format.golden)));

    // What python3-xlrd reads from the copies (tests/io/data/read_ours_elsewhere.sh): the texts
    // (Windows-1252 named for BIFF2 and BIFF5), the numbers, the dates as day numbers with the
    // formats "m/d/yy" (36526) and "h:mm:ss AM/PM" (0.5 and 36526.75), the integer 7 and the
    // boolean TRUE only in BIFF2. R's readxl reads the BIFF5 and BIFF8 copies as the texts, the
    // numbers and the times 2000-01-01, 1899-12-31 12:00:00 and 2000-01-01 18:00:00. Our reader
    // reads them the same.
    const bool biff2 = format.writer == &CreateExcelWks;
    std::vector<Cell> expected = {
        size(4, 4),          text(0, 0, "Name"),  text(0, 1, "Value"), text(0, 2, "When"),
        text(0, 3, "Count"), text(1, 0, "alpha"), real(1, 1, 1.5),     date(1, 2, 36526),
    };
    if (biff2)
        expected.push_back(real(1, 3, 7));
    for (const Cell& c : {text(2, 0, "caf\xE9 \x80"), real(2, 1, -2.25), date(2, 2, 0.5)})
        expected.push_back(c);
    if (biff2)
        expected.push_back(real(2, 3, 1));
    for (const Cell& c : {text(3, 0, "gamma"), real(3, 1, 1e300), date(3, 2, 36526.75)})
        expected.push_back(c);
    EXPECT_EQ(readBack(fixture(format.golden)), expected);
    EXPECT_EQ(readBack(path), expected);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(ExcelWriteTest, RowsMarkedToLeaveOutAreLeftOutAndLaterRowsMoveUp) {
    const Format& format = GetParam();
    const std::string path = folder.file("skip.xls");
    ASSERT_EQ(write(format, path, {{real(0, 0, 1)}, {{DT_SKIP_ROW, 1, 0, 0, {}}}, {real(2, 0, 3)}}),
              EFERR_NONE);
    EXPECT_EQ(readBack(path), (std::vector<Cell>{size(2, 1), real(0, 0, 1), real(1, 0, 3)}));
}

TEST_P(ExcelWriteTest, EmptyDataSetWritesAnEmptySheet) {
    const Format& format = GetParam();
    const std::string path = folder.file("empty.xls");
    ASSERT_EQ(write(format, path, {}), EFERR_NONE);
    EXPECT_EQ(readBack(path), (std::vector<Cell>{size(0, 0)}));
}

TEST_P(ExcelWriteTest, ColumnsBeyond256AreLeftOutWithOneMessage) {
    const Format& format = GetParam();
    std::vector<std::vector<Cell>> rows(2);
    for (INT4 r = 0; r < 2; ++r)
        for (INT4 c = 0; c < 300; ++c)
            rows[r].push_back(real(r, c, c));
    const std::string path = folder.file("wide.xls");
    ASSERT_EQ(write(format, path, rows), EFERR_NONE);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Maximum number of Excel columns is 256.\nRemaining columns ignored.");
    const std::vector<Cell> cells = readBack(path);
    ASSERT_EQ(cells.size(), 1u + 2 * 256);
    EXPECT_EQ(cells[0], size(2, 300)); // the widest row asked
    EXPECT_EQ(cells.back(), real(1, 255, 255));
}

TEST_P(ExcelWriteTest, DateFormatFollowsThePatternOfTheDateObject) {
    const Format& format = GetParam();
    TestTime time;
    ASSERT_TRUE(time.mSetPattern("dd-mmm-yy"));
    ASSERT_EQ(time.mPatternText(), "dd-mmm-yy");
    const std::string path = folder.file("dates.xls");
    ASSERT_EQ(write(format, path, {{date(0, 0, 36526)}}, &time), EFERR_NONE);
    // The style of "dd-mmm-yy": XF 2 in BIFF2 (with format 13), 23 in BIFF5, 24 in BIFF8.
    const std::string bytes = content(format, path);
    const std::string number = format.writer == &CreateExcelWks ? std::string("\x03\x00\x0F\x00", 4)
                                                                : std::string("\x03\x02\x0E\x00", 4);
    const std::size_t at = bytes.rfind(number);
    ASSERT_NE(at, std::string::npos);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at + 4;
    if (format.writer == &CreateExcelWks) {
        EXPECT_EQ(p[4], 2);
        EXPECT_EQ(p[5], 13);
    } else {
        EXPECT_EQ(kio::getU16(p + 4), format.writer == &CreateExcel95Wks ? 23 : 24);
    }
    EXPECT_EQ(readBack(path), (std::vector<Cell>{size(1, 1), date(0, 0, 36526)}));
}

TEST_P(ExcelWriteTest, FileThatCannotBeCreatedIsReportedAndNoTemporaryFileStays) {
    const Format& format = GetParam();
    OwnTemporaryFolder temporary;
    EXPECT_EQ(write(format, folder.file("missing/out.xls"), dataSet()), EFERR_CANNOT_CREATE);
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing/out.xls")));
    EXPECT_EQ(write(format, folder.file("made.xls"), dataSet()), EFERR_NONE);
    EXPECT_EQ(temporary.count("ksxbook"), 0);
    CellSource source({});
    TestTime time;
    EXPECT_EQ(format.writer(&time, nullptr, &CellSource::callback, 0), EFERR_INVALID_PARAMETERS);
    EXPECT_EQ(format.writer(&time, folder.file("x.xls").c_str(), nullptr, 0), EFERR_INVALID_PARAMETERS);
}

INSTANTIATE_TEST_SUITE_P(Versions, ExcelWriteTest, ::testing::Values(kBiff2, kBiff5, kBiff8),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelWorkbookWriter, GlobalsEndWhereTheSheetPositionPoints) {
    TempFolder folder;
    for (const Format& format : {kBiff5, kBiff8}) {
        const std::string path = folder.file(std::string(format.name) + ".xls");
        ASSERT_EQ(write(format, path, dataSet()), EFERR_NONE);
        const std::string stream = compoundStream(path, format.stream);
        const std::size_t globals = format.writer == &CreateExcel95Wks ? 1247 : 1748;
        ASSERT_GT(stream.size(), globals + 8);
        const auto* p = reinterpret_cast<const uint8_t*>(stream.data());
        EXPECT_EQ(kio::getU16(p + globals), 0x0809) << format.name;
        EXPECT_EQ(kio::getU16(p + globals + 6), 0x0010) << format.name; // a worksheet
        EXPECT_EQ(kio::getU16(p + globals - 4), 0x000A) << format.name; // after the globals' EOF
    }
}

TEST(ExcelWorkbookWriter, RowsBeyondTheLimitOfTheVersionAreLeftOut) {
    TempFolder folder;
    std::vector<std::vector<Cell>> rows;
    for (INT4 r = 0; r < 20000; ++r)
        rows.push_back({real(r, 0, r)});
    for (const Format& format : {kBiff5, kBiff8}) {
        BoxRecorder boxes;
        const std::string path = folder.file(std::string(format.name) + ".xls");
        ASSERT_EQ(write(format, path, rows), EFERR_NONE);
        const std::vector<Cell> cells = readBack(path);
        if (format.writer == &CreateExcel95Wks) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "Maximum number of Excel rows is 16384.\nRemaining rows ignored.");
            EXPECT_EQ(cells.size(), 1u + 16384);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(cells.size(), 1u + 20000);
        }
    }
}

TEST(ExcelWorkbookWriter, DateWithoutAStyleOfItsPatternTakesOneByItsValue) {
    mResetTimeState();
    TempFolder folder;
    TestTime time;
    ASSERT_TRUE(time.mSetPattern("yyyy"));
    const std::string path = folder.file("time.xls");
    ASSERT_EQ(write(kBiff8, path, {{date(0, 0, 0.5)}}, &time), EFERR_NONE);
    const std::string stream = compoundStream(path, "Workbook");
    const std::size_t at = stream.rfind(std::string("\x03\x02\x0E\x00", 4));
    ASSERT_NE(at, std::string::npos);
    // 0.5 chooses the time pattern of the date object, "h:mm:ss AM/PM" in English (United
    // States): style 6.
    EXPECT_EQ(kio::getU16(reinterpret_cast<const uint8_t*>(stream.data()) + at + 8), 6 + 22);
}

} // namespace
