// dBase tables: reading a table that R's foreign::write.dbf made, recognition, damaged headers,
// field names of the writer, and written tables that read back (and that R reads, see the
// comments with the expected values).
#include "base/is_number.h"
#include "base/missing_value.h"
#include "files/conversion/io_binding.h"
#include "io/io_formats.h"
#include "io_test_support.h"
#include "support/box_recorder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace iotest;

namespace {

// write.dbf(data.frame(Age = c(31, NA, 47.5), name = c("ann", "bob", NA),
//   when = as.Date(c("2000-12-31", NA, "1999-01-02")), ok = c(TRUE, FALSE, NA)), "r.dbf")
const std::string kFromR = std::string("\x03\x5f\x07\x1a\x03\x00\x00\x00\xa1\x00\x21\x00\x00\x00\x00\x00\x00"
                                       "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                       "\x41\x67\x65\x00\x00\x00\x00\x00\x00\x00\x00\x4e\x00\x00\x00\x00\x13"
                                       "\x0e\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                       "\x6e\x61\x6d\x65\x00\x00\x00\x00\x00\x00\x00\x43\x00\x00\x00\x00\x04"
                                       "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                       "\x77\x68\x65\x6e\x00\x00\x00\x00\x00\x00\x00\x44\x00\x00\x00\x00\x08"
                                       "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                       "\x6f\x6b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x4c\x00\x00\x00\x00\x01"
                                       "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                       "\x0d\x20\x20\x20\x33\x31\x2e\x30\x30\x30\x30\x30\x30\x30\x30\x30\x30"
                                       "\x30\x30\x30\x30\x61\x6e\x6e\x20\x32\x30\x30\x30\x31\x32\x33"
                                       "\x31\x54\x20\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a"
                                       "\x2a\x2a\x2a\x2a\x2a\x62\x6f\x62\x20\x30\x30\x30\x30\x30\x30"
                                       "\x30\x30\x46\x20\x20\x20\x34\x37\x2e\x35\x30\x30\x30\x30\x30\x30\x30"
                                       "\x30\x30\x30\x30\x30\x30\x00\x00\x00\x00\x31\x39\x39\x39\x30"
                                       "\x31\x30\x32\x3f",
                                       260);

std::string describeRead(const std::string& path, bool names) {
    _EFILEOPTIONS options{};
    options.bVarNames = names;
    received() = Received{};
    const INT2 code = ReadDBaseFile(path.c_str(), keepCell, 0, &options, true);
    std::string s = "code " + std::to_string(code) + ":";
    for (const _DATATYPE& c : received().cells) {
        s += " " + std::to_string(c.i4Row) + "," + std::to_string(c.i4Col) + "=";
        if (c.iType == DT_SIZE)
            s += "size";
        else if (c.iType == DT_REAL)
            s += c.u.dValue == kMissingValue ? std::string("*") : std::to_string(c.u.dValue).substr(0, 4);
        else
            s += "'" + std::string(c.u.szValue) + "'";
    }
    return s;
}

// The texts of a table are read in the code page its language driver (byte 29) names: "ann" with
// its first byte 0x82 is "\xe9nn" (é) in code page 850, and in code page 866 (Cyrillic) a letter
// Windows-1252 lacks, read as "?" and told.
TEST(DBaseReader, TextsInTheCodePageOfTheLanguageDriver) {
    const struct {
        unsigned char driver;
        const char* name;
        size_t boxes;
    } cases[] = {{0x02, "\xe9nn ", 0}, {0x65, "?nn ", 1}, {0x57, "\x82nn ", 0}, {0x00, "\x82nn ", 0}};
    for (const auto& c : cases) {
        std::string bytes = kFromR;
        bytes[29] = static_cast<char>(c.driver);
        const size_t at = bytes.find("ann ");
        ASSERT_NE(at, std::string::npos);
        bytes[at] = '\x82';
        const std::string path = writeFile("page.dbf", bytes);
        ksxtest::BoxRecorder boxes;
        const std::string read = describeRead(path, true);
        EXPECT_NE(read.find(std::string("1,1='") + c.name + "'"), std::string::npos) << read;
        EXPECT_EQ(boxes.boxes.size(), c.boxes) << int(c.driver);
    }
}

TEST(DBaseReader, ReadsATableOfR) {
    const std::string path = writeFile("r.dbf", kFromR);
    ASSERT_TRUE(IsDBaseFile(path.c_str()));
    EXPECT_EQ(
        describeRead(path, true),
        "code 0: 4,4=size 0,0='Age' 0,1='name' 0,2='when' 0,3='ok' 1,0=31.0 1,1='ann ' 1,2='12/31/2000' "
        "1,3=1.00 2,0=* 2,1='bob ' 2,3=0.00 3,0=47.5 3,1='' 3,2='01/02/1999' 3,3=*");
    EXPECT_EQ(describeRead(path, false).substr(0, 28), "code 0: 3,4=size 0,0=31.0 0,");
}

TEST(DBaseReader, DamagedTablesAreNotRecognised) {
    const struct {
        size_t at;
        char byte;
    } damages[] = {{0, '\x02'},
                   {10, '\x40'},
                   {8, '\x20'},
                   {8, '\xff'},
                   {48, '\0'},
                   {4, '\x7f'},
                   // a record count below the records the file holds (0, and one fewer)
                   {4, '\0'},
                   {4, static_cast<char>(kFromR[4] - 1)}};
    for (const auto& d : damages) {
        std::string bytes = kFromR;
        bytes[d.at] = d.byte;
        const std::string path = writeFile("damaged.dbf", bytes);
        EXPECT_FALSE(IsDBaseFile(path.c_str())) << d.at;
        _EFILEOPTIONS options{};
        received() = Received{};
        EXPECT_EQ(ReadDBaseFile(path.c_str(), keepCell, 0, &options, true), EFERR_INVALID_FILE_TYPE);
    }
    EXPECT_FALSE(IsDBaseFile(writeFile("short.dbf", kFromR.substr(0, 40)).c_str()));
    EXPECT_FALSE(IsDBaseFile(writeFile("cut.dbf", kFromR.substr(0, 200)).c_str()));
}

TEST(DBaseReader, NumbersWithACommaAndDeletedRecords) {
    std::string bytes = kFromR;
    const size_t firstRecord = 0xa1;
    bytes[firstRecord] = '*';                  // deleted: still read
    bytes[bytes.find('.', firstRecord)] = ','; // "31,000" reads after the period form fails
    const std::string path = writeFile("comma.dbf", bytes);
    const std::string read = describeRead(path, false);
    EXPECT_NE(read.find("0,0=31.0"), std::string::npos) << read;
}

// What is not read as plain data is told: records marked as deleted (read like the others) and
// fields of a type that cannot be read (left out), once a read.
TEST(DBaseReader, DeletedRecordsAndUnreadableFieldsAreTold) {
    std::string bytes = kFromR;
    bytes[0xa1] = '*';
    bytes[32 * 4 + 11] = 'X'; // the type of the field "ok"
    const std::string path = writeFile("told.dbf", bytes);
    ksxtest::BoxRecorder boxes;
    const std::string read = describeRead(path, true);
    EXPECT_EQ(read.substr(0, 28), "code 0: 4,3=size 0,0='Age' 0") << read;
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text,
              "1 of the 3 records of this table are marked as deleted; they were read like the others.");
    EXPECT_EQ(boxes.boxes[1].text, "Fields of a type that cannot be read were left out: ok (type X).");
    boxes.boxes.clear();
    received() = Received{};
    _EFILEOPTIONS options{};
    EXPECT_EQ(ReadDBaseFile(path.c_str(), keepCell, 0, &options, false), EFERR_NONE);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(describeRead(writeFile("plain.dbf", kFromR), true).starts_with("code 0"));
    EXPECT_TRUE(boxes.boxes.empty());
}

_CINFO column(const char* name, TYPE type, INT4 width = 10) {
    _CINFO c{};
    std::snprintf(c.szName, sizeof c.szName, "%s", name);
    c.iType = type;
    c.i4Width = width;
    return c;
}

std::vector<_CINFO>& columns() {
    static std::vector<_CINFO> c;
    return c;
}

bool giveColumn(UINT4 index, _CINFO** out) {
    if (index >= columns().size())
        return false;
    *out = &columns()[index];
    return true;
}

TEST(DBaseWriter, FieldNamesAreMadeValidAndUnique) {
    columns() = {column("Age", DT_REAL),          column("age", DT_REAL),           column("1st", DT_REAL),
                 column("TwelveLetter", DT_REAL), column("TwelveLetterX", DT_REAL), column(" a b ", DT_TEXT)};
    table().rows = {{number(1), number(2), number(3), number(4), number(5), text("x")}};
    _PREVIEWINFO state{};
    state.u4Cols = static_cast<UINT4>(columns().size());
    _EFILEOPTIONS options{};
    const std::string path = scratchFile("names.dbf");
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), path.c_str(), giveCell, 0, &options, &state, giveColumn),
              EFERR_NONE);
    const char* expected[] = {"AGE", "AGE_0", "C_1ST", "TWELVELETT", "TWELVELET0", "A_B"};
    for (size_t i = 0; i < columns().size(); ++i)
        EXPECT_STREQ(columns()[i].szName, expected[i]);
}

TEST(DBaseWriter, WrittenTableReadsBack) {
    columns() = {column("x", DT_REAL), column("label", DT_TEXT, 5), column("day", DT_DATETIME)};
    table().rows = {{text("x"), text("label"), text("day")},
                    {number(1.5), text("abcdefgh"), ofKind(DT_DATETIME)},
                    {ofKind(DT_EMPTY), text("b"), ofKind(DT_EMPTY)},
                    {ofKind(DT_SKIP_ROW)},
                    {number(-2), ofKind(DT_EMPTY), ofKind(DT_EMPTY)}};
    table().rows[1][2].u.dValue = 36891; // 31 December 2000
    _PREVIEWINFO state{};
    state.u4Cols = 3;
    _EFILEOPTIONS options{};
    options.bVarNames = true;
    const std::string path = scratchFile("back.dbf");
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), path.c_str(), giveCell, 0, &options, &state, giveColumn),
              EFERR_NONE);
    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4], 3);  // three records: the left-out row does not count
    EXPECT_EQ(bytes[29], 3); // the code page of its texts: Windows-1252
    EXPECT_EQ(bytes.back(), '\x1a');
    // R: read.dbf("back.dbf") gives X = 1.5, NA, -2; LABEL = "abcde", "b", NA; DAY = 2000-12-31, NA, NA.
    EXPECT_EQ(describeRead(path, true),
              "code 0: 4,3=size 0,0='X' 0,1='LABEL' 0,2='DAY' 1,0=1.50 1,1='abcde' 1,2='12/31/2000' 2,0=* "
              "2,1='b    ' 3,0=-2.0 3,1='     '");
}

// Numbers a numeric field cannot hold as they are (more than 5 decimals, or too wide for 19
// characters) are counted and told once the table is written.
TEST(DBaseWriter, NumbersTheFieldsChangeAreTold) {
    columns() = {column("x", DT_REAL)};
    table().rows = {{number(0.1)}, {number(1.0 / 3.0)}, {number(1e15)}, {number(-2.123456)}, {number(42)}};
    _PREVIEWINFO state{};
    state.u4Cols = 1;
    _EFILEOPTIONS options{};
    ksxtest::BoxRecorder boxes;
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), scratchFile("told.dbf").c_str(), giveCell, 0, &options,
                              &state, giveColumn),
              EFERR_NONE);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The numeric fields of a dBase table hold 19 characters with 5 decimals: 2 numbers "
              "were rounded to 5 decimals, and 1 numbers too wide for the field were written "
              "as asterisks (they read back as missing).");
    boxes.boxes.clear();
    table().rows = {{number(0.5)}, {number(-7)}};
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), scratchFile("exact.dbf").c_str(), giveCell, 0, &options,
                              &state, giveColumn),
              EFERR_NONE);
    EXPECT_TRUE(boxes.boxes.empty());
}

// A date field holds the date alone: date/time values with a time of day are counted and told,
// dates at midnight and missing values are not.
TEST(DBaseWriter, TimesOfDayTheDateFieldsDropAreTold) {
    columns() = {column("when", DT_DATETIME)};
    table().rows = {{ofKind(DT_DATETIME)}, {ofKind(DT_DATETIME)}, {ofKind(DT_DATETIME)}, {ofKind(DT_EMPTY)}};
    const double values[] = {36891.5625, 36892, 36893.25};
    for (int i = 0; i < 3; ++i)
        table().rows[static_cast<size_t>(i)][0].u.dValue = values[i];
    _PREVIEWINFO state{};
    state.u4Cols = 1;
    _EFILEOPTIONS options{};
    ksxtest::BoxRecorder boxes;
    const std::string path = scratchFile("times.dbf");
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), path.c_str(), giveCell, 0, &options, &state, giveColumn),
              EFERR_NONE);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The date fields of a dBase table hold the date alone: the time of day of 2 "
              "date/time values was not written.");
    EXPECT_EQ(describeRead(path, false),
              "code 0: 4,1=size 0,0='12/31/2000' 1,0='01/01/2001' 2,0='01/02/2001'");
    boxes.boxes.clear();
    table().rows = {{ofKind(DT_DATETIME)}};
    table().rows[0][0].u.dValue = 36891;
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), scratchFile("midnight.dbf").c_str(), giveCell, 0, &options,
                              &state, giveColumn),
              EFERR_NONE);
    EXPECT_TRUE(boxes.boxes.empty());
    // with numbers changed as well, one box tells both
    columns() = {column("x", DT_REAL), column("when", DT_DATETIME)};
    table().rows = {{number(1.0 / 3.0), ofKind(DT_DATETIME)}};
    table().rows[0][1].u.dValue = 36891.75;
    state.u4Cols = 2;
    ASSERT_EQ(CreateDBaseFile(&mConversionTime(), scratchFile("both.dbf").c_str(), giveCell, 0, &options,
                              &state, giveColumn),
              EFERR_NONE);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The numeric fields of a dBase table hold 19 characters with 5 decimals: 1 numbers were "
              "rounded to 5 decimals, and 0 numbers too wide for the field were written as asterisks "
              "(they read back as missing).  The date fields of a dBase table hold the date alone: the "
              "time of day of 1 date/time values was not written.");
}

TEST(DBaseWriter, FailuresLeaveNoFileAndKeepTheOldOne) {
    columns() = {column("x", DT_REAL)};
    table().rows = {{number(1)}};
    _PREVIEWINFO state{};
    state.u4Cols = 1;
    _EFILEOPTIONS options{};
    const std::string path = writeFile("kept.dbf", "old contents");
    EXPECT_EQ(CreateDBaseFile(&mConversionTime(), path.c_str(), nullptr, 0, &options, &state, giveColumn),
              EFERR_INVALID_PARAMETERS);
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(CreateDBaseFile(&mConversionTime(), scratchFile("none/x.dbf").c_str(), giveCell, 0, &options,
                              &state, giveColumn),
              EFERR_CANNOT_CREATE);
}

} // namespace

// Numeric fields are read to the same value, bit for bit, as the general number reader reads
// their text: the forms R and other writers use, random numbers of many digits, and the forms
// that are no plain number (read by the general reader, or missing).
TEST(DBaseReader, NumericFieldsReadAsTheGeneralReaderReadsThem) {
    std::vector<std::string> texts = {"   55.27710000000000",
                                      "-0.28772500000000000",
                                      "                   ",
                                      "0",
                                      "-0",
                                      "+5",
                                      "+.5",
                                      "-.5",
                                      ".5",
                                      "5.",
                                      "-",
                                      "+",
                                      ".",
                                      "-.",
                                      "1.2.3",
                                      "1e5",
                                      "2.5E-3",
                                      "*",
                                      "*12",
                                      "3,25",
                                      "1 2",
                                      "\t7 ",
                                      "12345678901234567890",
                                      "0.000000000000000001234",
                                      "1,000.5",
                                      "  99999999999999999.9",
                                      "-000123.4500",
                                      "0.1",
                                      "7\r",
                                      "4x"};
    std::mt19937_64 generator(20261217);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    char text[64];
    for (int i = 0; i < 3000; ++i) {
        const double v = uniform(generator) / std::pow(10.0, i % 9);
        if (i % 3 == 0) // as R writes numbers
            std::snprintf(text, sizeof text, "%19.14f", v);
        else if (i % 3 == 1)
            std::snprintf(text, sizeof text, "%.*f", i % 17, v);
        else
            std::snprintf(text, sizeof text, "%24.*f", i % 23, v);
        texts.push_back(text);
    }
    constexpr size_t kLength = 24;
    std::string bytes(32, '\0');
    bytes[0] = 3;
    const auto put = [&bytes](size_t at, size_t value, int count) {
        for (int k = 0; k < count; ++k)
            bytes[at + static_cast<size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    put(4, texts.size(), 4);
    put(8, 32 + 32 + 1, 2);
    put(10, kLength + 1, 2);
    std::string descriptor(32, '\0');
    descriptor.replace(0, 1, "X");
    descriptor[11] = 'N';
    descriptor[16] = static_cast<char>(kLength);
    bytes += descriptor + '\x0D';
    for (const std::string& t : texts) {
        std::string field = t.substr(0, kLength);
        field.resize(kLength, ' ');
        bytes += ' ' + field;
    }
    const std::string path = writeFile("numbers.dbf", bytes);
    _EFILEOPTIONS options{};
    received() = Received{};
    ASSERT_EQ(ReadDBaseFile(path.c_str(), keepCell, 0, &options, true), EFERR_NONE);
    ASSERT_EQ(received().cells.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string field = texts[i].substr(0, kLength); // as the field holds it
        double expected = kMissingValue;
        if (!mIsNumber(field.c_str(), &expected, nullptr, false, false)) {
            // the comma forms are read by the dBase reader's own second try
            const size_t comma = field.find(',');
            if (comma == std::string::npos ||
                !mIsNumber(field.replace(comma, 1, ".").c_str(), &expected, nullptr, false, false))
                expected = kMissingValue;
        }
        const _DATATYPE& cell = received().cells[i + 1];
        ASSERT_EQ(cell.iType, DT_REAL) << texts[i];
        EXPECT_EQ(std::memcmp(&cell.u.dValue, &expected, sizeof expected), 0)
            << "'" << texts[i] << "': " << cell.u.dValue << " against " << expected;
    }
}

// A table of several megabytes is read a block of records at a time: every record once, in
// order, whatever block it falls in, and the deleted ones counted across the blocks.
TEST(DBaseReader, LargeTableReadsEveryRecordOnce) {
    constexpr size_t kRecords = 130000, kLength = 8;
    std::string bytes(32, '\0');
    bytes[0] = 3;
    const auto put = [&bytes](size_t at, size_t value, int count) {
        for (int k = 0; k < count; ++k)
            bytes[at + static_cast<size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    put(4, kRecords, 4);
    put(8, 32 + 32 + 1, 2);
    put(10, kLength + 1, 2);
    std::string descriptor(32, '\0');
    descriptor.replace(0, 1, "N");
    descriptor[11] = 'N';
    descriptor[16] = static_cast<char>(kLength);
    bytes += descriptor + '\x0D';
    char text[16];
    for (size_t i = 0; i < kRecords; ++i) {
        std::snprintf(text, sizeof text, "%c%8zu", i % 1000 == 999 ? '*' : ' ', i);
        bytes += text;
    }
    bytes += '\x1A';
    const std::string path = writeFile("large.dbf", bytes);
    ksxtest::BoxRecorder boxes;
    _EFILEOPTIONS options{};
    received() = Received{};
    ASSERT_EQ(ReadDBaseFile(path.c_str(), keepCell, 0, &options, true), EFERR_NONE);
    ASSERT_EQ(received().cells.size(), kRecords + 1);
    size_t wrong = 0;
    for (size_t i = 0; i < kRecords; ++i) {
        const _DATATYPE& c = received().cells[i + 1];
        wrong +=
            c.i4Row == static_cast<INT4>(i) && c.i4Col == 0 && c.u.dValue == static_cast<double>(i) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(
        boxes.boxes[0].text,
        "130 of the 130000 records of this table are marked as deleted; they were read like the others.");
    // Cut short, the file cannot hold the records its header announces: no table.
    const std::string cut = writeFile("cut.dbf", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(IsDBaseFile(cut.c_str()));
    EXPECT_EQ(ReadDBaseFile(cut.c_str(), keepCell, 0, &options, false), EFERR_INVALID_FILE_TYPE);
}
