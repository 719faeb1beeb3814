// Excel reading: workbooks written by another program (python3-xlwt), and small worksheets and
// workbooks built record by record for what that program does not write.
#include "host/sys/temp_files.h"
#include "io/excel/excel_records.h"
#include "io/excel/ole_messages.h"
#include "io/excel/shared_strings.h"
#include "io/io_formats.h"
#include "io/sheet_test_support.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ksxtest;

namespace {

// Reads into `sink` (the sink that lives last receives the cells).
INT2 readExcel(const std::string& path, [[maybe_unused]] CellSink& sink, IoDateTime* time = nullptr) {
    TestTime own;
    return ReadExcelWks(time ? time : &own, path.c_str(), &CellSink::callback, 0);
}

// A BIFF2 worksheet: BOF, the given records, EOF.
std::string biff2(const Records& body) {
    Records r;
    r.add(0x0009, u16(0) + u16(0x10));
    r.bytes += body.bytes;
    r.add(0x000A, "");
    return r.bytes;
}

// A BIFF8 workbook stream: globals (BOF, the given global records, EOF), then one sheet.
std::string biff8(const Records& globals, const Records& sheet) {
    Records r;
    r.add(0x0809, u16(0x0600) + u16(0x0005) + u16(0) + u16(0));
    r.bytes += globals.bytes;
    r.add(0x000A, "");
    r.add(0x0809, u16(0x0600) + u16(0x0010) + u16(0) + u16(0));
    r.bytes += sheet.bytes;
    r.add(0x000A, "");
    return r.bytes;
}

std::string cellHead8(uint16_t row, uint16_t col, uint16_t xf) {
    return u16(row) + u16(col) + u16(xf);
}
std::string dims8(uint32_t rows, uint16_t cols) {
    return u32(0) + u32(rows) + u16(0) + u16(cols) + u16(0);
}

class ExcelReadTest : public ::testing::Test {
protected:
    void SetUp() override { mResetTimeState(); }
    TempFolder folder;
    CellSink sink;
    BoxRecorder boxes;
};

TEST_F(ExcelReadTest, WorkbookOfAnotherProgramPutsItsSheetsSideBySide) {
    ASSERT_EQ(readExcel(fixture("xlwt_sheets.xls"), sink), EFERR_NONE);
    const std::string longText(117, 'x');
    // What python3-xlrd reads from this file, sheet after sheet: People (3 columns), Flags (2)
    // and Numbers (4). The reader puts them in columns 0-2, 3-4 and 5-8.
    const std::vector<Cell> expected = {
        size(4, 9),
        text(0, 0, "Name"),
        text(0, 1, "Score"),
        text(0, 2, "When"),
        text(1, 0, "alpha"),
        real(1, 1, 1.5),
        date(1, 2, 36526),
        text(2, 0, "beta"),
        real(2, 1, 42),
        date(2, 2, 36526.75),
        text(3, 0, "caf\xE9 \x80"),
        real(3, 1, -0.25),
        date(3, 2, 0.75),
        real(0, 3, 1),
        real(0, 4, 0),
        {DT_EMPTY, 1, 3, 0, {}},
        {DT_EMPTY, 1, 4, 0, {}},
        real(0, 5, 1e300),
        real(0, 6, 123456789.125),
        real(0, 7, 100000000),
        real(0, 8, 0.01),
        text(1, 8, longText),
    };
    EXPECT_EQ(sink.cells, expected);
    EXPECT_TRUE(IsExcelWks(fixture("xlwt_sheets.xls").c_str()));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ExcelReadTest, DateFormatsChooseThePatternOfTheDateObject) {
    TestTime time;
    ASSERT_EQ(ReadExcelWks(&time, fixture("xlwt_sheets.xls").c_str(), &CellSink::callback, 0), EFERR_NONE);
    // The last date cell read has format 20, "h:mm".
    EXPECT_EQ(time.mPatternText(), "h:mm");
}

TEST_F(ExcelReadTest, Workbook1904DatesGetTheOffsetUnlessTheyArePureTimes) {
    ASSERT_EQ(readExcel(fixture("xlwt_1904.xls"), sink), EFERR_NONE);
    const std::vector<Cell> expected = {size(2, 1), date(0, 0, 0.25), date(1, 0, 1463)};
    EXPECT_EQ(sink.cells, expected);
}

TEST_F(ExcelReadTest, Biff2CellsFormatsAndFormulaResults) {
    Records r;
    r.add(0x0000, u16(0) + u16(3) + u16(0) + u16(4));                          // DIMENSIONS
    r.add(0x001E, u8(7) + "General").add(0x001E, u8(6) + "m/d/yy");            // formats 0 and 1
    r.add(0x0002, u16(0) + u16(0) + u8(0) + u8(0) + u8(0) + u16(65535));       // INTEGER
    r.add(0x0003, u16(0) + u16(1) + u8(0) + u8(1) + u8(0) + f64(36526.5));     // NUMBER, format 1: a date
    r.add(0x0004, u16(0) + u16(2) + u8(0) + u8(0) + u8(0) + u8(3) + "abc");    // LABEL
    r.add(0x0005, u16(0) + u16(3) + u8(0) + u8(0) + u8(0) + u8(1) + u8(0));    // BOOLERR TRUE
    r.add(0x0005, u16(1) + u16(3) + u8(0) + u8(0) + u8(0) + u8(0x2A) + u8(1)); // #N/A: nothing
    r.add(0x0001, u16(1) + u16(0) + u8(0) + u8(0) + u8(0));                    // BLANK
    const std::string textResult = std::string(6, '\0') + "\xFF\xFF";
    r.add(0x0006, u16(1) + u16(1) + u8(0) + u8(0) + u8(0) + textResult + u8(0) + u8(0));
    r.add(0x0007, u8(5) + "hello"); // its STRING record
    const std::string boolResult = std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8);
    r.add(0x0006, u16(2) + u16(0) + u8(0) + u8(0) + u8(0) + boolResult + u8(0) + u8(0));
    r.add(0x0006, u16(2) + u16(1) + u8(0) + u8(0) + u8(0) + f64(2.5) + u8(0) + u8(0));
    const std::string path = folder.write("biff2.xls", biff2(r));
    ASSERT_TRUE(IsExcelWks(path.c_str()));
    ASSERT_EQ(readExcel(path, sink), EFERR_NONE);
    const std::vector<Cell> expected = {
        size(3, 4),      real(0, 0, 65535),       date(0, 1, 36526.5), text(0, 2, "abc"),
        real(0, 3, 1),   {DT_BLANK, 1, 0, 0, {}}, text(1, 1, "hello"), {DT_INTEGER, 2, 0, 1, {}},
        real(2, 1, 2.5),
    };
    EXPECT_EQ(sink.cells, expected);
}

TEST_F(ExcelReadTest, Biff3UserDateFormatChoosesThePatternByValue) {
    Records r;
    r.add(0x0209, u16(0) + u16(0x10)); // BOF of BIFF3
    r.add(0x001E, u8(7) + "General").add(0x001E, u8(8) + "mm/dd/yy");
    r.add(0x0243, u8(0) + u8(0) + std::string(10, '\0')); // XF 0: format 0
    r.add(0x0243, u8(0) + u8(1) + std::string(10, '\0')); // XF 1: format 1
    r.add(0x0203, u16(0) + u16(0) + u16(1) + f64(36526));
    r.add(0x0203, u16(1) + u16(0) + u16(0) + f64(36526));
    r.add(0x027E, u16(2) + u16(0) + u16(1) + u32((36527u << 2) | 2)); // RK integer
    r.add(0x000A, "");
    const std::string path = folder.write("biff3.xls", r.bytes);
    TestTime time;
    ASSERT_EQ(readExcel(path, sink, &time), EFERR_NONE);
    const std::vector<Cell> expected = {date(0, 0, 36526), real(1, 0, 36526), date(2, 0, 36527)};
    EXPECT_EQ(sink.cells, expected);
}

TEST(ExcelRecords, RkValues) {
    struct Case {
        uint32_t rk;
        double value;
    } cases[] = {
        {(5u << 2) | 2, 5},                       // integer
        {static_cast<uint32_t>(-7 << 2) | 2, -7}, // negative integer
        {(1234u << 2) | 3, 12.34},                // integer / 100
        {0x3FF00000u, 1.0},                       // upper half of 1.0
        {0x3FF00000u | 1, 0.01},                  // 1.0 / 100
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(kio::decodeRk(c.rk), c.value) << std::hex << c.rk;
}

TEST(ExcelRecords, Biff5NamesRecordsByTheLowByteOfTheirType) {
    EXPECT_EQ(kio::classifyXlsRecord(kio::BIFF5, 0x0406), kio::XlsRecord::Formula);
    EXPECT_EQ(kio::classifyXlsRecord(kio::BIFF8, 0x0406), kio::XlsRecord::Other);
    EXPECT_EQ(kio::classifyXlsRecord(kio::BIFF4, 0x0406), kio::XlsRecord::Formula);
    EXPECT_EQ(kio::classifyXlsRecord(kio::BIFF2, 0x0203), kio::XlsRecord::Other);
}

TEST(SharedStrings, StringContinuingInANewRecordSwitchesTo16BitCharacters) {
    // "abc" whole; "hello" in 8-bit characters "he", then "llo" in 16-bit characters after the
    // CONTINUE record's option byte; then one that starts at the start of the next record.
    const std::string sst = u32(3) + u32(3) + u16(3) + u8(0) + "abc" + u16(5) + u8(0) + "he";
    const std::string next = u8(1) + std::string("l\0l\0o\0", 6);
    const std::string third = u16(2) + u8(1) + std::string("\xAC\x20z\0", 4); // euro sign, z
    std::vector<std::vector<uint8_t>> segments = {
        {sst.begin(), sst.end()}, {next.begin(), next.end()}, {third.begin(), third.end()}};
    std::vector<std::string> out;
    ASSERT_TRUE(kio::readSharedStrings(segments, out));
    EXPECT_EQ(out, (std::vector<std::string>{"abc", "hello", "\x80z"}));
}

TEST(SharedStrings, RunsAndPhoneticDataArePassedOverAndShortTablesFail) {
    const std::string sst =
        u32(2) + u32(2) + u16(2) + u8(0x0C) + u16(1) + u32(3) + "ab" + u32(0) + "PHO" + u16(1) + u8(0) + "c";
    std::vector<std::vector<uint8_t>> segments = {{sst.begin(), sst.end()}};
    std::vector<std::string> out;
    ASSERT_TRUE(kio::readSharedStrings(segments, out));
    EXPECT_EQ(out, (std::vector<std::string>{"ab", "c"}));
    const std::string shortTable = u32(5) + u32(5) + u16(3) + u8(0) + "ab";
    segments = {{shortTable.begin(), shortTable.end()}};
    EXPECT_FALSE(kio::readSharedStrings(segments, out));
}

TEST_F(ExcelReadTest, Biff8RecordsWrittenByHand) {
    Records globals;
    globals.add(0x00E0, u16(0) + u16(0) + std::string(16, '\0'));  // XF 0: General
    globals.add(0x00E0, u16(0) + u16(14) + std::string(16, '\0')); // XF 1: format 14, a date
    const std::string sst = u32(2) + u32(2) + u16(5) + u8(0) + "he";
    globals.add(0x00FC, sst).add(0x003C, u8(1) + std::string("l\0l\0o\0", 6));
    globals.bytes += Records().add(0x003C, u16(3) + u8(0) + "abc").bytes; // the second string
    Records sheet;
    sheet.add(0x0200, dims8(3, 4));
    sheet.add(0x00FD, cellHead8(0, 0, 0) + u32(0));
    sheet.add(0x00FD, cellHead8(0, 1, 0) + u32(1));
    // MULRK: columns 1 and 2 of row 1; the second with XF 1 (a date).
    sheet.add(0x00BD,
              u16(1) + u16(1) + u16(0) + u32((3u << 2) | 2) + u16(1) + u32((36526u << 2) | 2) + u16(2));
    sheet.add(0x00BE, u16(2) + u16(0) + u16(0) + u16(0) + u16(1)); // MULBLANK of columns 0 and 1
    const std::string textResult = std::string(6, '\0') + "\xFF\xFF";
    sheet.add(0x0006, cellHead8(2, 2, 0) + textResult + u16(0) + u32(0) + u16(0));
    sheet.add(0x04BC, "shared formula"); // passed over on the way to the text
    sheet.add(0x0207, u16(2) + u8(1) + std::string("\xE9\0\xAC\x20", 4));
    sheet.add(0x0205, cellHead8(2, 3, 0) + u8(7) + u8(1)); // #DIV/0!: nothing
    // A LABEL with formatting runs: their count comes before the characters, the runs after.
    sheet.add(0x0204, cellHead8(2, 3, 0) + u16(3) + u8(0x08) + u16(1) + "run" + u32(0));
    const std::string path = folder.file("hand.xls");
    writeCompoundFile(path, "Workbook", biff8(globals, sheet));
    ASSERT_TRUE(IsExcelWks(path.c_str()));
    ASSERT_EQ(readExcel(path, sink), EFERR_NONE);
    const std::vector<Cell> expected = {
        size(3, 4),        text(0, 0, "hello"),     text(0, 1, "abc"),       real(1, 1, 3),
        date(1, 2, 36526), {DT_EMPTY, 2, 0, 0, {}}, {DT_EMPTY, 2, 1, 0, {}}, text(2, 2, "\xE9\x80"),
        text(2, 3, "run"),
    };
    EXPECT_EQ(sink.cells, expected);
}

TEST_F(ExcelReadTest, RowCountBeyondWhatCellsCanNameIsCut) {
    Records sheet;
    sheet.add(0x0200, dims8(0x7FFFFFFF, 2)).add(0x0203, cellHead8(65535, 1, 0) + f64(4));
    const std::string path = folder.file("rows.xls");
    writeCompoundFile(path, "Workbook", biff8(Records(), sheet));
    ASSERT_EQ(readExcel(path, sink), EFERR_NONE);
    EXPECT_EQ(sink.cells, (std::vector<Cell>{size(65536, 2), real(65535, 1, 4)}));
}

// A damaged size record (DIMENSIONS stating fewer rows or columns than the cells hold, or none)
// does not drop cells: the size read grows to take every cell the sheet's records hold.
TEST_F(ExcelReadTest, ASizeRecordSmallerThanTheCellsGrowsToTakeThem) {
    struct Case {
        const char* what;
        uint16_t rows, columns;
    };
    for (const Case& c : {Case{"as written", 10, 3}, Case{"rows short", 3, 3}, Case{"no rows", 0, 3},
                          Case{"columns short", 10, 1}, Case{"nothing", 0, 0}}) {
        SCOPED_TRACE(c.what);
        Records r;
        r.add(0x0000, u16(0) + u16(c.rows) + u16(0) + u16(c.columns));
        r.add(0x0003, u16(0) + u16(0) + u8(0) + u8(0) + u8(0) + f64(1));
        r.add(0x0003, u16(9) + u16(2) + u8(0) + u8(0) + u8(0) + f64(2));
        const std::string path = folder.write("dims.xls", biff2(r));
        sink.cells.clear();
        ASSERT_EQ(readExcel(path, sink), EFERR_NONE);
        EXPECT_EQ(sink.cells, (std::vector<Cell>{size(10, 3), real(0, 0, 1), real(9, 2, 2)}));
        // The same in a workbook's sheet.
        Records sheet;
        sheet.add(0x0200, dims8(c.rows, c.columns))
            .add(0x0203, cellHead8(0, 0, 0) + f64(1))
            .add(0x0203, cellHead8(9, 2, 0) + f64(2));
        const std::string book = folder.file("dims8.xls");
        writeCompoundFile(book, "Workbook", biff8(Records(), sheet));
        sink.cells.clear();
        ASSERT_EQ(readExcel(book, sink), EFERR_NONE);
        EXPECT_EQ(sink.cells, (std::vector<Cell>{size(10, 3), real(0, 0, 1), real(9, 2, 2)}));
    }
}

TEST_F(ExcelReadTest, EmptySheetOfAWorkbookCountsNoColumns) {
    Records sheet;
    sheet.add(0x0200, dims8(0, 256));
    const std::string path = folder.file("empty.xls");
    writeCompoundFile(path, "Book", biff8(Records(), sheet));
    ASSERT_EQ(readExcel(path, sink), EFERR_NONE);
    EXPECT_EQ(sink.cells, (std::vector<Cell>{size(0, 0)}));
}

// A file cut at a record boundary, and a workbook whose directory lists more sheets than it
// holds, read as far as they go and say that they end early; whole files say nothing.
TEST_F(ExcelReadTest, FilesCutShortAreToldToEndEarly) {
    const std::string cell = u16(0) + u16(0) + u8(0) + u8(0) + u8(0) + f64(1);
    std::string cut = biff2(Records().add(0x0003, cell).add(0x0003, cell));
    const std::string whole = folder.write("whole.xls", cut);
    cut.resize(cut.size() - 4); // the end-of-file record
    const std::string noEnd = folder.write("noend.xls", cut);

    const auto sheetEntry = [](const std::string& name) {
        return u32(0) + u8(0) + u8(0) + u8(static_cast<uint8_t>(name.size())) + u8(0) + name;
    };
    Records oneListed, twoListed, sheet;
    oneListed.add(0x0085, sheetEntry("A"));
    twoListed.add(0x0085, sheetEntry("A")).add(0x0085, sheetEntry("B"));
    sheet.add(0x0200, dims8(1, 1)).add(0x0203, cellHead8(0, 0, 0) + f64(2));
    const std::string book = folder.file("book.xls");
    writeCompoundFile(book, "Workbook", biff8(oneListed, sheet));
    const std::string lacking = folder.file("lacking.xls");
    writeCompoundFile(lacking, "Workbook", biff8(twoListed, sheet));

    const struct {
        std::string path;
        std::size_t values;
        bool told;
    } cases[] = {{whole, 2, false}, {noEnd, 2, true}, {book, 1, false}, {lacking, 1, true}};
    for (const auto& c : cases) {
        boxes.boxes.clear();
        mForgetInputFile();
        CellSink cells;
        ASSERT_EQ(readExcel(c.path, cells), EFERR_NONE) << c.path;
        std::size_t values = 0;
        for (const Cell& got : cells.cells)
            values += got.kind == DT_REAL;
        EXPECT_EQ(values, c.values) << c.path;
        ASSERT_EQ(boxes.boxes.size(), c.told ? 1u : 0u) << c.path;
        if (c.told) {
            EXPECT_EQ(boxes.boxes[0].text,
                      "The file ends before its end record: it may have been cut short.  "
                      "Only the values up to there were read.");
        }
    }
}

TEST_F(ExcelReadTest, FailuresEndWithTheirCode) {
    Records protectedSheet;
    protectedSheet.add(0x0200, dims8(1, 1))
        .add(0x002F, std::string(6, '\0'))
        .add(0x0203, cellHead8(0, 0, 0) + f64(1));
    const std::string password = folder.file("password.xls");
    writeCompoundFile(password, "Workbook", biff8(Records(), protectedSheet));

    Records badIndex;
    badIndex.add(0x0200, dims8(1, 1)).add(0x00FD, cellHead8(0, 0, 0) + u32(7));
    const std::string missingString = folder.file("sst.xls");
    writeCompoundFile(missingString, "Workbook", biff8(Records(), badIndex));

    Records shortCell;
    shortCell.add(0x0003, u16(0) + u16(0)); // a NUMBER without its value
    const std::string shortRecord = folder.write("short.xls", biff2(shortCell));
    std::string cut = biff2(Records().add(0x0003, u16(0) + u16(0) + u8(0) + u8(0) + u8(0) + f64(1)));
    cut.resize(cut.size() - 9); // the file ends inside the NUMBER record
    const std::string truncated = folder.write("cut.xls", cut);
    const std::string plainText = folder.write("text.xls", "a,b\n1,2\n");

    struct Case {
        std::string path;
        INT2 code;
    } cases[] = {
        {password, EFERR_PASSWORD},
        {missingString, EFERR_INVALID_FILE_TYPE},
        {shortRecord, EFERR_INVALID_FILE_TYPE},
        {truncated, EFERR_INVALID_FILE_TYPE},
        {plainText, EFERR_INVALID_FILE_TYPE},
        {folder.file("none.xls"), EFERR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        CellSink cells;
        EXPECT_EQ(readExcel(c.path, cells), c.code) << c.path;
        for (const Cell& cell : cells.cells)
            EXPECT_EQ(cell.kind, DT_SIZE) << c.path; // no cell of a file that fails
    }
    EXPECT_FALSE(IsExcelWks(plainText.c_str()));
    EXPECT_TRUE(boxes.boxes.empty()); // none of these is a compound file that fails
    TestTime time;
    EXPECT_EQ(ReadExcelWks(&time, password.c_str(), nullptr, 0), EFERR_INVALID_PARAMETERS);
}

TEST_F(ExcelReadTest, CallbackStopsTheReadWithCode2) {
    sink.stopAfter = 3;
    EXPECT_EQ(readExcel(fixture("xlwt_sheets.xls"), sink), EFERR_OUT_OF_MEMORY);
    EXPECT_EQ(sink.cells.size(), 3u);
}

TEST_F(ExcelReadTest, TheWorkbookCopyIsRemovedAfterTheRead) {
    OwnTemporaryFolder temporary;
    sink.stopAfter = 2;
    EXPECT_EQ(readExcel(fixture("xlwt_sheets.xls"), sink), EFERR_OUT_OF_MEMORY);
    sink.stopAfter = 0;
    EXPECT_EQ(readExcel(fixture("xlwt_sheets.xls"), sink), EFERR_NONE);
    EXPECT_EQ(temporary.count("ksxxls"), 0);
}

TEST_F(ExcelReadTest, AFailedWriteOfTheWorkbookCopyIsShownAndEndsTheRead) {
    Records globals;
    for (int i = 0; i < 4; ++i)
        globals.add(0x00EF, std::string(8000, 'x'));
    Records sheet;
    sheet.add(0x0200, dims8(1, 1));
    sheet.add(0x0203, cellHead8(0, 0, 0) + f64(1.5));
    const std::string path = folder.file("big.xls");
    writeCompoundFile(path, "Workbook", biff8(globals, sheet));
    ASSERT_EQ(readExcel(path, sink), EFERR_NONE);
    ASSERT_TRUE(boxes.boxes.empty());
    // A child process whose files may not grow past 4096 bytes cannot write the copy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const INT2 code = readExcel(path, sink);
        const bool shown = boxes.boxes.size() == 1 && boxes.boxes[0].text == "File read/write error" &&
                           boxes.boxes[0].caption == "KESTRIX";
        ::_exit(code == EFERR_CANNOT_CREATE && shown ? 0 : 10 + code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ExcelReadTest, RecordReadsAndWritesMoveWholeElements) {
    const std::string path = folder.file("elements.bin");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const uint16_t words[3] = {1, 2, 3};
    EXPECT_EQ(XLSfwrite(words, 2, 3, out, XLS_BUF_UINT2), 3u);
    EXPECT_EQ(XLSfwrite(nullptr, 2, 3, out, XLS_BUF_UINT2), 0u);
    EXPECT_EQ(XLSfwrite(words, SIZE_MAX / 2, 3, out, XLS_BUF_UINT1), 0u);
    std::fclose(out);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    uint32_t four[2] = {};
    EXPECT_EQ(XLSfread(four, 4, 2, in, XLS_BUF_UINT4), 1u); // six bytes hold one whole element
    EXPECT_EQ(four[0], 0x00020001u);
    EXPECT_EQ(XLSfread(four, 4, 1, nullptr, XLS_BUF_UINT4), 0u);
    std::fclose(in);
}

TEST_F(ExcelReadTest, DamagedCompoundFileIsShownAsAnOleErrorAndIsNoExcelFile) {
    const std::string path = folder.file("damaged.xls");
    writeCompoundFile(path, "Workbook", std::string(5000, 'x'));
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 1024u);
    bytes.resize(600); // the header stays, the sectors it names are gone
    folder.write("damaged.xls", bytes);
    EXPECT_FALSE(IsExcelWks(path.c_str()));
    EXPECT_EQ(readExcel(path, sink), EFERR_INVALID_FILE_TYPE);
    EXPECT_TRUE(sink.cells.empty());
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text.rfind("OLE error opening storage file.  ", 0), 0u) << boxes.boxes[0].text;
}

TEST(ExcelOleMessages, ReasonOfAResultCode) {
    EXPECT_EQ(kio::oleReasonId(host::STG_E_FILENOTFOUND), STR_IO_OLE_FILE_NOT_FOUND);
    EXPECT_EQ(kio::oleReasonId(static_cast<host::HRESULT>(0x8007000E)), STR_IO_OLE_OUT_OF_MEMORY);
    EXPECT_EQ(kio::oleReasonId(static_cast<host::HRESULT>(0x80031234)), STR_IO_OLE_UNRECOGNIZED);
}

} // namespace
