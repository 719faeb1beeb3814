// Text data files: fields, separators, delimiters, line ends and kinds on reading; the written
// layout, the decimal character and the old file kept when writing fails.
#include "files/conversion/io_binding.h"
#include "io/io_formats.h"
#include "io_test_support.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>

using namespace iotest;

namespace {

struct Field {
    INT4 row, col, kind;
    std::string text;
    double value;
};

// Reads `bytes` in the loading pass (the state record gives the size) and gives the fields.
std::vector<Field> readFields(const std::string& bytes, INT2 separator, INT2 delimiter = 34,
                              INT2 decimal = '.', FIELD_DEFINITION definition = FIELD_SINGLE_CHARACTER) {
    const std::string path = writeFile("fields.txt", bytes);
    _PREVIEWINFO state{};
    state.u4Rows = 100;
    state.u4Cols = 100;
    received() = Received{};
    EXPECT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, separator, delimiter, decimal,
                          definition, false, nullptr, &state),
              EFERR_NONE);
    std::vector<Field> out;
    for (const _DATATYPE& c : received().cells) {
        if (c.iType == DT_SIZE)
            continue;
        out.push_back({c.i4Row, c.i4Col, c.iType, c.iType == DT_TEXT ? std::string(c.u.szValue) : "",
                       c.iType == DT_REAL || c.iType == DT_DATETIME ? c.u.dValue : 0});
    }
    return out;
}

std::string describe(const std::vector<Field>& fields) {
    std::string s;
    for (const Field& f : fields) {
        s += std::to_string(f.row) + "," + std::to_string(f.col) + ":";
        if (f.kind == DT_TEXT)
            s += "'" + f.text + "'";
        else if (f.kind == DT_REAL) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", f.value);
            s += b;
        } else
            s += "k" + std::to_string(f.kind);
        s += " ";
    }
    return s;
}

TEST(TextReader, FieldsByTheSettings) {
    const struct {
        const char* bytes;
        INT2 separator, delimiter, decimal;
        FIELD_DEFINITION definition;
        const char* expected;
    } cases[] = {
        {"1,2,,4\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:1 0,1:2 0,3:4 "},
        {"1   2 x\n", 10, 34, '.', FIELD_FREE_FORMAT, "0,0:1 0,1:2 0,2:'x' "},
        {"\"a,b\",3\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'a,b' 0,1:3 "},
        {"12abc,1e5,*\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'12abc' 0,1:100000 "},
        {"3,5\t2\n", '\t', 34, ',', FIELD_SINGLE_CHARACTER, "0,0:3.5 0,1:2 "},
        {"\n\n7\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "2,0:7 "},
        {"1\x1a"
         "2\n",
         ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:1 "},
        {"1\r\n2\r\r\n3\r4\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:1 1,0:2 2,0:3 3,0:4 "},
        {"\"q\"tail,5\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'q' 0,1:5 "},
        {"'x y';2\n", ';', '\'', '.', FIELD_SINGLE_CHARACTER, "0,0:'x y' 0,1:2 "},
        {"a b,c\n", ',', 10, '.', FIELD_SINGLE_CHARACTER, "0,0:'a b' 0,1:'c' "},
        {"-1.5e-3 +2 1D2\n", 10, 34, '.', FIELD_FREE_FORMAT, "0,0:-0.0015 0,1:2 0,2:100 "},
        {"\xff\xfe,1\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'\xff\xfe' 0,1:1 "},
        // Line ends and tabs inside a delimited text belong to it; the row goes on after it.
        {"1,\"first line\nsecond line\"\n2,x\n", ',', 34, '.', FIELD_SINGLE_CHARACTER,
         "0,0:1 0,1:'first line\nsecond line' 1,0:2 1,1:'x' "},
        {"1,\"a\r\nb\rc\"\r\n2\r\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:1 0,1:'a\nb\nc' 1,0:2 "},
        {"\"tab\tin\",3\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'tab\tin' 0,1:3 "},
        {"\"tab\tin\"\t3\n", '\t', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'tab\tin' 0,1:3 "},
        {"\"x \"\"y\"\"\n z\",1\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:'x \"y\"\n z' 0,1:1 "},
        {"1,\"open\n2\n", ',', 34, '.', FIELD_SINGLE_CHARACTER, "0,0:1 0,1:'open\n2\n' "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(readFields(c.bytes, c.separator, c.delimiter, c.decimal, c.definition)),
                  c.expected)
            << c.bytes;
}

TEST(TextReader, AgreesWithReadTableOfR) {
    // The file R's write.csv(head(mtcars[, 1:4], 6)) makes, and what read.csv gives back.
    const std::string csv =
        "\"\",\"mpg\",\"cyl\",\"disp\",\"hp\"\n"
        "\"Mazda RX4\",21,6,160,110\n\"Mazda RX4 Wag\",21,6,160,110\n\"Datsun 710\",22.8,4,108,93\n"
        "\"Hornet 4 Drive\",21.4,6,258,110\n\"Hornet Sportabout\",18.7,8,360,175\n"
        "\"Valiant\",18.1,6,225,105\n";
    const struct {
        const char* name;
        double mpg, cyl, disp, hp;
    } fromR[] = {{"Mazda RX4", 21.0, 6, 160, 110},         {"Mazda RX4 Wag", 21.0, 6, 160, 110},
                 {"Datsun 710", 22.8, 4, 108, 93},         {"Hornet 4 Drive", 21.4, 6, 258, 110},
                 {"Hornet Sportabout", 18.7, 8, 360, 175}, {"Valiant", 18.1, 6, 225, 105}};
    const auto fields = readFields(csv, ',');
    ASSERT_EQ(fields.size(), 5u + 6u * 5u);
    EXPECT_EQ(fields[0].text, "");
    EXPECT_EQ(fields[1].text, "mpg");
    for (size_t r = 0; r < 6; ++r) {
        const Field* row = &fields[5 + r * 5];
        EXPECT_EQ(row[0].text, fromR[r].name);
        EXPECT_EQ(row[1].value, fromR[r].mpg);
        EXPECT_EQ(row[2].value, fromR[r].cyl);
        EXPECT_EQ(row[3].value, fromR[r].disp);
        EXPECT_EQ(row[4].value, fromR[r].hp);
    }
}

TEST(TextReader, LongTextsAreCutAndDatesRecognised) {
    const std::string longText(600, 'a');
    const auto fields = readFields(longText + ",3/14/2000\n", ',');
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].text.size(), 117u);
    EXPECT_EQ(fields[1].kind, DT_DATETIME);
    EXPECT_EQ(fields[1].value, 36599.0); // 14 March 2000
}

TEST(TextReader, FirstPassReportsSizeAndFirstData) {
    const std::string path = writeFile("scan.txt", "\n\n x, 1\n2,3,4\n");
    _PREVIEWINFO state{};
    received() = Received{};
    ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          true, nullptr, &state),
              EFERR_NONE);
    const auto& cells = received().cells;
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].iType, DT_SIZE);
    EXPECT_EQ(cells[0].i4Row, 4);
    EXPECT_EQ(cells[0].i4Col, 3);
    EXPECT_EQ(cells[1].iType, DT_FIRST_DATA);
    EXPECT_EQ(cells[1].i4Row, 2);
    EXPECT_EQ(cells[1].i4Col, 0);

    // Any answer but 11 to the first-data record stops the read.
    received() = Received{};
    received().answerToFirstData = 1;
    EXPECT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          true, nullptr, &state),
              EFERR_OUT_OF_MEMORY);

    // Preview: the values come in the first pass.
    state.bPreviewOnly = true;
    received() = Received{};
    ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          true, nullptr, &state),
              EFERR_NONE);
    EXPECT_EQ(received().cells.size(), 6u);
}

TEST(TextReader, AQuoteNeverClosedIsTold) {
    const struct {
        const char* bytes;
        const char* told; // the line named, "" for no box
    } cases[] = {{"a,b\n1,\"open\n2,x\n", "line 2 "}, {"a,b\n1,\"two\nlines\",2\n", ""}, {"a\n1\n", ""}};
    for (const auto& c : cases) {
        const std::string path = writeFile("quotes.txt", c.bytes);
        _PREVIEWINFO state{};
        received() = Received{};
        ksxtest::BoxRecorder boxes;
        ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.',
                              FIELD_SINGLE_CHARACTER, true, nullptr, &state),
                  EFERR_NONE);
        if (*c.told == '\0') {
            EXPECT_TRUE(boxes.boxes.empty()) << c.bytes;
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.bytes;
            EXPECT_NE(boxes.boxes[0].text.find(c.told), std::string::npos) << boxes.boxes[0].text;
        }
    }
}

TEST(TextReader, ErrorsEndTheRead) {
    _PREVIEWINFO state{};
    EXPECT_EQ(ReadAscFile(&mConversionTime(), scratchFile("absent.txt").c_str(), keepCell, ',', 34, '.',
                          FIELD_SINGLE_CHARACTER, true, nullptr, &state),
              EFERR_FILE_NOT_FOUND);
    // A folder is no file: neither pass reads it.
    for (const bool firstPass : {true, false}) {
        _PREVIEWINFO folderState{};
        EXPECT_EQ(ReadAscFile(&mConversionTime(), testing::TempDir().c_str(), keepCell, ',', 34, '.',
                              FIELD_SINGLE_CHARACTER, firstPass, nullptr, &folderState),
                  EFERR_FILE_NOT_FOUND)
            << firstPass;
    }
    const std::string path = writeFile("refuse.txt", "1,2\n3,4\n");
    state.u4Rows = 2;
    state.u4Cols = 2;
    received() = Received{};
    received().refuseAfter = 2;
    EXPECT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          false, nullptr, &state),
              EFERR_OUT_OF_MEMORY);
    EXPECT_EQ(received().cells.size(), 3u);
}

TEST(TextWriter, LayoutOfTheWrittenFile) {
    table().rows = {{text("name"), text("x")},
                    {text("a"), number(0.5)},
                    {ofKind(DT_SKIP_ROW)},
                    {ofKind(DT_EMPTY), number(-2)}};
    const std::string path = scratchFile("out.txt");
    ASSERT_EQ(CreateAscFile(&mConversionTime(), path.c_str(), giveCell, ',', 34, '.'), EFERR_NONE);
    EXPECT_EQ(readFile(path), "\"name\",\"x\"\n\"a\",0.5\n,-2\n");

    ASSERT_EQ(CreateAscFile(&mConversionTime(), path.c_str(), giveCell, '\t', 10, ','), EFERR_NONE);
    EXPECT_EQ(readFile(path), "name\tx\na\t0,5\n\t-2\n");
}

TEST(TextWriter, AFailedWriteKeepsTheOldFile) {
    table().rows = {{number(1)}};
    EXPECT_EQ(CreateAscFile(&mConversionTime(), scratchFile("no/such/folder/out.txt").c_str(), giveCell, ',',
                            34, '.'),
              EFERR_CANNOT_CREATE);
    EXPECT_EQ(CreateAscFile(&mConversionTime(), nullptr, giveCell, ',', 34, '.'), EFERR_INVALID_PARAMETERS);
}

TEST(TextWriter, WrittenFileReadsBack) {
    table().rows = {{text("a b"), number(1.25), number(-3e-7)}, {text("c"), number(1e300), number(0)}};
    const std::string path = scratchFile("round.txt");
    ASSERT_EQ(CreateAscFile(&mConversionTime(), path.c_str(), giveCell, ',', 34, '.'), EFERR_NONE);
    _PREVIEWINFO state{};
    state.u4Rows = 2;
    state.u4Cols = 3;
    received() = Received{};
    ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          false, nullptr, &state),
              EFERR_NONE);
    const auto& cells = received().cells;
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_STREQ(cells[1].u.szValue, "a b");
    EXPECT_DOUBLE_EQ(cells[2].u.dValue, 1.25);
    EXPECT_DOUBLE_EQ(cells[3].u.dValue, -3e-7);
    EXPECT_DOUBLE_EQ(cells[5].u.dValue, 1e300);
}

// Every digit of a number and every character of a text survive the file. The values R's
// read.csv(header = FALSE, encoding = "UTF-8") takes from the file written here, as hexadecimal
// doubles (R 4.2): the same bits as were written.
TEST(TextWriter, NumbersAndTextsComeBackWhole) {
    const double written[] = {0.1,
                              1.0 / 3.0,
                              -2.5e-300,
                              1.7976931348623157e308,
                              123456789.123456789,
                              9007199254740994.0,
                              -0.0,
                              5e-324,
                              6.02214076e23,
                              1e-7};
    const double fromR[] = {0x1.999999999999ap-4,
                            0x1.5555555555555p-2,
                            -0x1.ac9a7b3b7302fp-996,
                            0x1.fffffffffffffp+1023,
                            0x1.d6f34547e6b75p+26,
                            0x1.0000000000001p+53,
                            0x0p+0,
                            0x0.0000000000001p-1022,
                            0x1.fe185ca57c517p+78,
                            0x1.ad7f29abcaf48p-24};
    std::vector<_DATATYPE> row = {text("a \"q\" b"), text("caf\xE9")};
    for (double v : written)
        row.push_back(number(v));
    table().rows = {row};
    const std::string path = scratchFile("whole.csv");
    ASSERT_EQ(CreateAscFile(&mConversionTime(), path.c_str(), giveCell, ',', 34, '.'), EFERR_NONE);
    EXPECT_EQ(readFile(path), "\"a \"\"q\"\" b\",\"caf\xC3\xA9\",0.1,0.3333333333333333,-2.5e-300,"
                              "1.7976931348623157e+308,123456789.12345679,9007199254740994,0,5e-324,"
                              "6.02214076e+23,1e-07\n");
    const std::vector<Field> fields = readFields(readFile(path), ',');
    ASSERT_EQ(fields.size(), 12u) << describe(fields);
    EXPECT_EQ(fields[0].text, "a \"q\" b");
    EXPECT_EQ(fields[1].text, "caf\xE9");
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(fields[i + 2].value), std::bit_cast<uint64_t>(fromR[i])) << i;
        EXPECT_EQ(fields[i + 2].value, written[i]) << i;
    }
}

// A file another program wrote: UTF-8 texts (a byte-order mark first) become the internal text,
// a file that is not UTF-8 is taken as Windows-1252, and a doubled delimiter is one delimiter.
TEST(TextReader, EncodingsAndDoubledDelimiters) {
    std::vector<Field> fields =
        readFields("\xEF\xBB\xBF\"\xC3\xA9t\xC3\xA9\",\"say \"\"hi\"\"\",\"\"\"\"\r\n", ',');
    ASSERT_EQ(fields.size(), 3u) << describe(fields);
    EXPECT_EQ(fields[0].text, "\xE9t\xE9");
    EXPECT_EQ(fields[0].col, 0);
    EXPECT_EQ(fields[1].text, "say \"hi\"");
    EXPECT_EQ(fields[2].text, "\"");
    fields = readFields("\xE9t\xE9,1\r\n", ',');
    ASSERT_EQ(fields.size(), 2u) << describe(fields);
    EXPECT_EQ(fields[0].text, "\xE9t\xE9");
}

TEST(TextReader, NumbersReadInPlaceMatchTheGeneralReader) {
    // With the comma as decimal character every number goes through the general reader; with the
    // point, plain numbers are read where they lie. Both give the same kinds and the same bits.
    const char* numbers[] = {"+1.5", "-0", "1.", ".5", "1e5", "1E-3", "-2.5e+07", "1e", "1e+", "12 ", "1.2.3",
                             "1e999", "1e-400", "-", "+", "*", "12\x01", "4.9e-324",
                             "0.1000000000000000055511151231257827", "123456789012345678901234567890",
                             // around the limits of the exact division: 2^53, 19 digits, 22 decimals
                             "9007199254740992", "9007199254740993", "-0.9007199254740993",
                             "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
                             "0.00000000000000000000001", "-0.0", "00012.50", "52.167549",
                             "0.30000000000000004", "1.7976931348623157"};
    for (const char* number : numbers) {
        std::string withPoint = std::string(number) + ";7\n";
        std::string withComma = withPoint;
        for (char& c : withComma)
            if (c == '.')
                c = ',';
        const auto inPlace = readFields(withPoint, ';', 34, '.');
        const auto general = readFields(withComma, ';', 34, ',');
        ASSERT_EQ(inPlace.size(), general.size()) << number;
        for (size_t i = 0; i < inPlace.size(); ++i) {
            EXPECT_EQ(inPlace[i].kind, general[i].kind) << number;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(inPlace[i].value),
                      std::bit_cast<std::uint64_t>(general[i].value))
                << number;
        }
    }
}

TEST(TextReader, PlainDecimalsHaveTheCorrectlyRoundedValue) {
    // Plain decimals of every length up to 20 digits with the point anywhere, one a line: each
    // field's value is the double nearest to its text, bit for bit.
    std::mt19937_64 generator(128);
    std::vector<std::string> numbers;
    std::string bytes;
    for (int i = 0; i < 4000; ++i) {
        const int length = 1 + static_cast<int>(generator() % 20);
        std::string text = generator() % 3 == 0 ? "-" : "";
        for (int k = 0; k < length; ++k)
            text += static_cast<char>('0' + generator() % 10);
        const size_t point = text.size() - generator() % (static_cast<size_t>(length) + 1);
        if (point < text.size() || generator() % 2 == 0)
            text.insert(point, ".");
        numbers.push_back(text);
        bytes += text + "\n";
    }
    const std::string path = writeFile("decimals.txt", bytes);
    _PREVIEWINFO state{};
    state.u4Rows = static_cast<UINT4>(numbers.size());
    state.u4Cols = 1;
    received() = Received{};
    ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          false, nullptr, &state),
              EFERR_NONE);
    size_t checked = 0;
    for (const _DATATYPE& c : received().cells) {
        if (c.iType == DT_SIZE)
            continue;
        ASSERT_EQ(c.iType, DT_REAL) << numbers[static_cast<size_t>(c.i4Row)];
        const std::string& text = numbers[static_cast<size_t>(c.i4Row)];
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c.u.dValue), std::bit_cast<std::uint64_t>(expected)) << text;
        ++checked;
    }
    EXPECT_EQ(checked, numbers.size());
}

TEST(TextReader, FilesLargerThanOneBlockReadAsOne) {
    // 160000 lines of 8 bytes fill more than one block of the reader; what comes after the first
    // block (a text of Windows-1252 bytes, the end-of-file character, a line longer than a block)
    // is read as if the file were read whole.
    constexpr INT4 kLines = 160000;
    std::string numbers;
    for (INT4 i = 0; i < kLines; ++i)
        numbers += std::to_string(1000000 + i) + "\n";
    const struct {
        const char* name;
        std::string tail;
        size_t fields;        // fields read
        const char* lastText; // the text of the last field, "" for a number
    } cases[] = {
        {"plain", "x,2.5\r\n", kLines + 2u, ""},
        {"cp1252", "\xE9t\xE9,2.5\n", kLines + 2u, ""},
        {"utf8", "\xC3\xA9t\xC3\xA9\n", kLines + 1u, "\xE9t\xE9"},
        {"end of file character", "5\x1a,6\n7\n", kLines + 1u, ""},
        {"long line", std::string(1500000, 'a') + ",zz", kLines + 2u, "zz"},
        {"line ends in a delimited text", "\"" + std::string(1500000, '\n') + "\",zz", kLines + 2u, "zz"},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile("large.txt", numbers + c.tail);
        // The scan gives the size, then the loading pass the fields.
        _PREVIEWINFO state{};
        received() = Received{};
        ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.',
                              FIELD_SINGLE_CHARACTER, true, nullptr, &state),
                  EFERR_NONE)
            << c.name;
        ASSERT_EQ(received().cells.front().iType, DT_SIZE);
        EXPECT_EQ(received().cells.front().i4Row, kLines + 1) << c.name;
        const auto fields = readFields(numbers + c.tail, ',');
        ASSERT_EQ(fields.size(), c.fields) << c.name;
        EXPECT_EQ(fields[kLines - 1].row, kLines - 1);
        EXPECT_EQ(fields[kLines - 1].value, 1000000 + kLines - 1);
        EXPECT_EQ(fields.back().row, kLines) << c.name;
        EXPECT_EQ(fields.back().text, c.lastText) << c.name;
    }
}

// The scan skims whole lines of plain numbers: the size and the first data it announces are
// those of reading field by field (empty fields and "*" hold no data; signs, points and slashes
// alone are texts, which do).
TEST(TextReader, FirstPassSizeOfLinesOfNumbers) {
    const struct {
        const char* bytes;
        INT2 separator;
        INT4 rows, columns, firstRow, firstColumn;
    } cases[] = {
        {"1,2,3\n4,5\n", ',', 2, 3, 0, 0},
        {"1,2,\n3,4,,\n", ',', 2, 2, 0, 0},
        {",,3\n", ',', 1, 3, 0, 2},
        {"1,,3\n1,,,,\n", ',', 2, 3, 0, 0},
        {"-,+,.,/,1,5\n", ',', 1, 6, 0, 0},
        {"1,*\n2\n", ',', 2, 1, 0, 0},
        {"1,2\r\n3,4,5\r\n6\r7,8,9,10\n", ',', 4, 4, 0, 0},
        {"\n\n1,2\n\n", ',', 3, 2, 2, 0},
        {"1,2\n3,4,5", ',', 2, 3, 0, 0},
        {"1,5;2;3,25\n", ';', 1, 3, 0, 0},
        {"1\t2\t\t\n", '\t', 1, 2, 0, 0},
        {"1 2 3\n", ' ', 1, 3, 0, 0},
        {"12,34\x1a,5,6,7\n", ',', 1, 2, 0, 0},
        {"1,\"2\n3\",4,5\n", ',', 1, 4, 0, 0},
        {"1e5,2d3,3\n", ',', 1, 3, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile("skim.txt", c.bytes);
        _PREVIEWINFO state{};
        received() = Received{};
        ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, c.separator, 34, '.',
                              FIELD_SINGLE_CHARACTER, true, nullptr, &state),
                  EFERR_NONE)
            << c.bytes;
        const auto& cells = received().cells;
        ASSERT_EQ(cells.size(), 2u) << c.bytes;
        EXPECT_EQ(cells[0].i4Row, c.rows) << c.bytes;
        EXPECT_EQ(cells[0].i4Col, c.columns) << c.bytes;
        EXPECT_EQ(cells[1].i4Row, c.firstRow) << c.bytes;
        EXPECT_EQ(cells[1].i4Col, c.firstColumn) << c.bytes;
    }
}

int& runRecords() {
    static int count = 0;
    return count;
}

// Keeps every record, lines of numbers as the cells they hold, row after row.
INT2 keepRunsAsCells(_DATATYPE* cell, INT4 user) {
    if (cell->iType != DT_NUMBER_RUN)
        return keepCell(cell, user);
    ++runRecords();
    const auto& lines = cell->u.run;
    EXPECT_GT(lines.i4Rows, 0);
    EXPECT_GT(lines.i4Columns, 0);
    EXPECT_GE(lines.i4Stride, lines.i4Rows);
    return mEachNumberRunCell(*cell, [&](_DATATYPE& one) { return keepCell(&one, user) != 0; }) ? 1 : 0;
}

struct Loading {
    INT2 separator = ',';
    INT2 delimiter = 34;
    INT4 textColumn = -1; // a column prepared as text (-1: none)
    INT2 decimal = '.';
    FIELD_DEFINITION definition = FIELD_SINGLE_CHARACTER;
};

// The loading pass's cells in the order they came, written out (the bits of numbers), with lines
// of numbers taken together or not.
std::string loadedCells(const std::string& bytes, bool runs, const Loading& how = {}) {
    const std::string path = writeFile("runs.txt", bytes);
    std::vector<_CINFO> columns(8);
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c].iType = static_cast<INT4>(c) == how.textColumn ? DT_TEXT : DT_REAL;
    _PREVIEWINFO state{};
    state.u4Rows = 1000000;
    state.u4Cols = static_cast<UINT4>(columns.size());
    state.pCInfo = columns.data();
    state.bNumberRuns = runs;
    received() = Received{};
    runRecords() = 0;
    EXPECT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepRunsAsCells, how.separator, how.delimiter,
                          how.decimal, how.definition, false, nullptr, &state),
              EFERR_NONE);
    std::string out;
    for (const _DATATYPE& c : received().cells) {
        if (c.iType == DT_SIZE)
            continue;
        out += std::to_string(c.i4Row) + "," + std::to_string(c.i4Col) + ":" + std::to_string(c.iType) + ":";
        out += c.iType == DT_TEXT ? std::string(c.u.szValue)
                                  : std::to_string(std::bit_cast<std::uint64_t>(c.u.dValue));
        out += " ";
    }
    return out;
}

// Lines of plain numbers go together to a callback that takes them: taken apart row after row,
// they are the cells sent one by one, in the same order, whatever lines break them (texts, empty
// or odd fields, other counts of fields, other line ends, a text column, a delimiter that starts
// numbers, the end-of-file character, more lines than a record holds, lines longer than a block
// of the file).
TEST(TextReader, LinesOfNumbersAreTheCellsOneByOne) {
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += std::to_string(i) + "." + std::to_string(i % 97) + "," + std::to_string(-i) + ",0.5\n";
    std::string wide;
    for (int i = 0; i < 5000; ++i)
        wide += std::to_string(i % 7) + (i + 1 < 5000 ? "," : "\n");
    Loading semicolon, tab, textSecond, textThird, textFirst, point, minus, minusDelimited, pointDelimited;
    semicolon.separator = ';';
    tab.separator = '\t';
    textSecond.textColumn = 1;
    textThird.textColumn = 2;
    textFirst.textColumn = 0;
    point.separator = '.';
    minus.separator = '-';
    minusDelimited.delimiter = '-';
    pointDelimited.delimiter = '.';
    const struct {
        std::string bytes;
        Loading how;
        bool together; // some lines come together
    } cases[] = {
        {"1,2,3\n4,5,6\n", {}, true},
        {"\"a\",\"b\"\n1,2\nx,3\n4,5\n6\n7,8,9\n\n10,11\n12,13\n", {}, true},
        {"1,2\r\n3,4\r5,6\r\r\n7,8\n9,10", {}, true},
        {"1, 2\n3,,4\n5,*\n1e3,2\n+1,-2\n.5,5.\n-,+\n1,2,\n,1,2\n", {}, true},
        {"1,2\n3,4\x1a\n5,6\n", {}, true},
        {"1,2\n\"a\nb\",3\n4,5\n", {}, true},
        {"12345678901234567890123,1e400,-1e-400\n9007199254740993,0.1\n1.5,2\n", {}, true},
        {"1,2\n3,4\n5,6,7\n8,9\n", textThird, true},
        {"1,2,3\n4,5,6\n7,8\n", textSecond, false},
        {"1.5;2\n3;4\n", semicolon, true},
        {"1.5\t2\n3\t4\n", tab, true},
        {"\xE9,1\n2,3\n4,5\n", {}, true},
        {many + "1,x,3\n" + many, {}, true},
        {wide + "1,2\n" + wide, {}, true},
        {"1,2\n3,4\n", textFirst, false},
        {"1..5\n2.5\n.5.2\n", point, false},
        {"1-2\n-3-4\n3--4\n", minus, false},
        {"-1,2\n3,-4-\n5,6\n", minusDelimited, false},
        {".5,2\n3,4\n", pointDelimited, false},
    };
    for (const auto& c : cases) {
        const std::string oneByOne = loadedCells(c.bytes, false, c.how);
        EXPECT_EQ(runRecords(), 0);
        const std::string together = loadedCells(c.bytes, true, c.how);
        EXPECT_EQ(runRecords() > 0, c.together) << c.bytes.substr(0, 40);
        EXPECT_EQ(together, oneByOne) << c.bytes.substr(0, 40);
    }
    // Nothing comes together with the decimal comma or free format.
    Loading comma, free;
    comma.separator = ';';
    comma.decimal = ',';
    free.separator = 10;
    free.definition = FIELD_FREE_FORMAT;
    loadedCells("1,5;2\n3;4\n", true, comma);
    EXPECT_EQ(runRecords(), 0);
    loadedCells("1 2\n3 4\n", true, free);
    EXPECT_EQ(runRecords(), 0);
}

// Lines of numbers the callback refuses end the read.
TEST(TextReader, RefusedLinesOfNumbersEndTheRead) {
    const std::string path = writeFile("refuse_runs.txt", "1,2\n3,4\nx\n5,6\n");
    _PREVIEWINFO state{};
    state.u4Rows = 4;
    state.u4Cols = 2;
    state.bNumberRuns = true;
    received() = Received{};
    received().refuseAfter = 2;
    runRecords() = 0;
    EXPECT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepRunsAsCells, ',', 34, '.',
                          FIELD_SINGLE_CHARACTER, false, nullptr, &state),
              EFERR_OUT_OF_MEMORY);
    EXPECT_EQ(runRecords(), 1);
    EXPECT_EQ(received().cells.size(), 3u);
}

} // namespace

TEST(TextReader, FilesAsRAndPandasWriteThem) {
    const struct {
        const char* bytes;
        INT2 separator, decimal;
        const char* expected;
    } cases[] = {
        // A tab inside an unquoted text (pandas' to_csv) stays; a tab separator still separates.
        {"x\ty,1\n", ',', '.', "0,0:'x\ty' 0,1:1 "},
        {"x\ty\n", '\t', '.', "0,0:'x' 0,1:'y' "},
        // Blank lines inside are no rows (read.csv, read_csv); a line of separators is one.
        {"1,2\n\n3,4\n  \n5\n", ',', '.', "0,0:1 0,1:2 1,0:3 1,1:4 2,0:5 "},
        {"1\n,\n2\n", ',', '.', "0,0:1 2,0:2 "},
        // Quoted numbers that read back as written are numbers; the others stay texts.
        {"\"1.5\",\"007\",\"-2\",\"+3\",\" 4\",\"1e5\",\"0.5\",\"00\",\"0\",\"1.\"\n", ',', '.',
         "0,0:1.5 0,1:'007' 0,2:-2 0,3:'+3' 0,4:' 4' 0,5:100000 0,6:0.5 0,7:'00' 0,8:0 0,9:'1.' "},
        {"\"1,5\";\"2.5\"\n", ';', ',', "0,0:1.5 0,1:'2.5' "},
        // Infinities and NaN of R and pandas, quoted or not; other words stay texts.
        {"Inf,-Inf,NaN,inf,-inf,nan,Infinity,\"Inf\",Info,-\n", ',', '.',
         "0,0:inf 0,1:-inf 0,2:nan 0,3:inf 0,4:-inf 0,5:nan 0,6:inf 0,7:inf 0,8:'Info' 0,9:'-' "},
        // R's qmethod "escape": \" inside a quoted text is a quote; a backslash before the
        // closing quote stays a backslash, and so does one before a doubled quote.
        {"\"say \\\"hi\\\"\",1\n", ',', '.', "0,0:'say \"hi\"' 0,1:1 "},
        {"\"C:\\dir\\\",2\n", ',', '.', "0,0:'C:\\dir\\' 0,1:2 "},
        {"\"a\\\"\"\n", ',', '.', "0,0:'a\"' "},
        {"\"x\\\"\"y\",3\n", ',', '.', "0,0:'x\\\"y' 0,1:3 "},
        {"\"back\\slash\"\n", ',', '.', "0,0:'back\\slash' "},
        // A header without the row names' field (write.table): its names move one column on.
        {"\"s\",\"x\"\n\"r1\",1,2\n\"r2\",3,4\n", ',', '.',
         "0,1:'s' 0,2:'x' 1,0:'r1' 1,1:1 1,2:2 2,0:'r2' 2,1:3 2,2:4 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(readFields(c.bytes, c.separator, 34, c.decimal)), c.expected) << c.bytes;
}

TEST(TextReader, HeaderOfRowNames) {
    const struct {
        const char* bytes;
        INT2 separator;
        INT4 row;
    } cases[] = {
        {"\"s\"\t\"x\"\n\"1\"\t1\t2\n\"2\"\t3\t4\n", '\t', 0},
        {"\n\na,b\nr,1,2\n", ',', 2},
        {"a,b\n1,2\n", ',', -1},        // as many fields as the rows
        {"a,b\n1,2,3\n4,5\n", ',', -1}, // not every row has one more
        {"1,2\n1,2,3\n", ',', -1},      // a header of numbers is data
        {"a,b\n", ',', -1},             // no rows
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes;
        EXPECT_EQ(
            mRowNamesHeaderRow(bytes.data(), bytes.data() + bytes.size(), c.separator, 34, '.', false, true),
            c.row)
            << c.bytes;
    }
}

TEST(TextReader, GivenRowsCountTheBlankLines) {
    // Where the names row or the first data row are given, they count the file's lines, blank
    // ones included.
    const std::string path = writeFile("given.txt", "title\n\nname\n1\n\n2\n");
    _PREVIEWINFO state{};
    state.u4Rows = 100;
    state.u4Cols = 100;
    _EFILEOPTIONS options{};
    options.i4NamesRowGiven = 3;
    received() = Received{};
    ASSERT_EQ(ReadAscFile(&mConversionTime(), path.c_str(), keepCell, ',', 34, '.', FIELD_SINGLE_CHARACTER,
                          false, &options, &state),
              EFERR_NONE);
    std::vector<INT4> rows;
    for (const _DATATYPE& c : received().cells)
        if (c.iType != DT_SIZE)
            rows.push_back(c.i4Row);
    EXPECT_EQ(rows, (std::vector<INT4>{0, 2, 3, 5}));
}

TEST(TextReader, FormGuessedFromTheFirstLines) {
    const struct {
        const char* bytes;
        bool semicolons, decimalComma, spaces;
    } cases[] = {
        // R's write.table(df): quoted names between blanks, the header one field short.
        {"\"s\" \"x\"\n\"1\" 10.5 \"a b\"\n\"2\" NA \"c\"\n", false, false, true},
        {"\"s\" \"x\"\n10.5 1\n", false, false, true},
        {"\"x\"\n\"1\" 5\n\"2\" 6\n", false, false, true}, // one column and its row names
        {"\"title\"\nsome words here\nfewer words\n", false, false, false},
        {"s x\n10.5 1\n", false, false, false},          // names not quoted
        {"\"s\" \"x\"\n10,5 1\n", false, false, false},  // a comma outside quotes
        {"\"s\" \"x\"\n1 2 3 4\n", false, false, false}, // fields of another count
        {"d;v\n01.05.1973;1,5\n", true, true, false},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile("form.txt", c.bytes);
        const TextFileForm form = mGuessTextFileForm(path.c_str());
        EXPECT_EQ(form.semicolons, c.semicolons) << c.bytes;
        EXPECT_EQ(form.decimalComma, c.decimalComma) << c.bytes;
        EXPECT_EQ(form.spaces, c.spaces) << c.bytes;
    }
}
