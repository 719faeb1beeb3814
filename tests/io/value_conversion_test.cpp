// Value conversion and the file-type utilities: numeric text, casts between kinds, the text of a
// value, and file types from names and filter texts.
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "files/conversion/io_binding.h"
#include "io/io_formats.h"
#include "io/value_conversion.h"
#include "support/box_recorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class DecimalGuard {
public:
    explicit DecimalGuard(char d) : m_saved(mGetInputDecimal()) { mSetInputDecimal(d); }
    ~DecimalGuard() { mSetInputDecimal(m_saved); }

private:
    char m_saved;
};

_DATATYPE real(double v) {
    _DATATYPE c{};
    c.iType = DT_REAL;
    c.u.dValue = v;
    return c;
}

_DATATYPE textCell(const char* s) {
    _DATATYPE c{};
    mSetCellText(c, s, std::strlen(s), DT_TEXT);
    return c;
}

TEST(IsNumericString, AcceptsAndRefusesByTheNumberSyntax) {
    DecimalGuard period('.');
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {{"1", true},     {"-1", true},    {"+.5", true},     {".5", true},   {"1.", true},
                 {"1e5", true},   {"1d5", true},   {"+1.5e-3", true}, {"1E", true},   {"1e+", true},
                 {"1 ", true},    {"1e5  ", true}, {".", false},      {"-", false},   {"-.", false},
                 {" 1", false},   {"1 2", false},  {"1.2.3", false},  {"1-", false},  {"--1", false},
                 {"1e5x", false}, {"1e 5", false}, {"", false},       {"1,5", false}, {"abc", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNumericString(c.text), c.numeric) << c.text;
    DecimalGuard comma(',');
    EXPECT_TRUE(IsNumericString("1,5"));
}

TEST(CastToType, TextToNumberReadsNumericTextOnly) {
    DecimalGuard period('.');
    _DATATYPE cell = textCell("12.5");
    EXPECT_EQ(CastToType(&mConversionTime(), DT_REAL, &cell, "%g"), 1);
    EXPECT_EQ(cell.iType, DT_REAL);
    EXPECT_DOUBLE_EQ(cell.u.dValue, 12.5);

    _DATATYPE letters = textCell("12x");
    EXPECT_EQ(CastToType(&mConversionTime(), DT_REAL, &letters, "%g"), 0);
    EXPECT_EQ(letters.iType, DT_TEXT);
    EXPECT_STREQ(letters.u.szValue, "12x");

    // An exponent letter with no digits reads as the mantissa.
    _DATATYPE bare = textCell("3e");
    EXPECT_EQ(CastToType(&mConversionTime(), DT_REAL, &bare, "%g"), 1);
    EXPECT_DOUBLE_EQ(bare.u.dValue, 3.0);
}

TEST(CastToType, OtherKindsAndTargets) {
    _DATATYPE integer{};
    integer.iType = DT_INTEGER;
    integer.u.i4Value = -7;
    EXPECT_EQ(CastToType(&mConversionTime(), DT_REAL, &integer, "%g"), 1);
    EXPECT_DOUBLE_EQ(integer.u.dValue, -7.0);

    _DATATYPE empty{};
    EXPECT_EQ(CastToType(&mConversionTime(), DT_REAL, &empty, "%g"), 0);
    _DATATYPE anything = real(1);
    EXPECT_EQ(CastToType(&mConversionTime(), 3, &anything, "%g"), 0);

    _DATATYPE toText = real(2.5);
    EXPECT_EQ(CastToType(&mConversionTime(), DT_TEXT, &toText, "%g"), 1);
    EXPECT_STREQ(toText.u.szValue, "2.5");

    _DATATYPE toDate = real(36526.0);
    EXPECT_EQ(CastToType(&mConversionTime(), DT_DATETIME, &toDate, "%g"), 1);
    EXPECT_EQ(toDate.iType, DT_DATETIME);
    EXPECT_DOUBLE_EQ(toDate.u.dValue, 36526.0);
}

TEST(ConvertDataToString, TextOfEachKind) {
    DecimalGuard period('.');
    char buffer[118];
    const struct {
        _DATATYPE cell;
        TYPE column;
        const char* expected;
    } cases[] = {{real(2.5), DT_TEXT, "2.5"},
                 {real(3.0), DT_TEXT, "3"},
                 {real(-0.125), DT_TEXT, "-0.125"},
                 // A number in a text column keeps every digit it has, and no more.
                 {real(0.1), DT_TEXT, "0.1"},
                 {real(1.2345678901234), DT_TEXT, "1.2345678901234"},
                 {real(1e-300), DT_TEXT, "1e-300"},
                 {real(1e40), DT_TEXT, "1e+40"},
                 {real(1e171), DT_TEXT, "1e+171"},
                 {real(-0.0), DT_TEXT, "0"},
                 {real(2.5), DT_REAL, "2.50"},
                 {textCell("abc"), DT_REAL, "abc"},
                 {_DATATYPE{}, DT_REAL, "           *"},
                 {_DATATYPE{}, DT_TEXT, " "}};
    for (const auto& c : cases) {
        ASSERT_TRUE(
            ConvertDataToString(&mConversionTime(), &c.cell, c.column, buffer, sizeof buffer, "%.2f"));
        EXPECT_STREQ(buffer, c.expected);
    }
    DecimalGuard comma(',');
    ASSERT_TRUE(
        ConvertDataToString(&mConversionTime(), &cases[1].cell, DT_TEXT, buffer, sizeof buffer, "%g"));
    EXPECT_STREQ(buffer, "3");
    ASSERT_TRUE(
        ConvertDataToString(&mConversionTime(), &cases[0].cell, DT_TEXT, buffer, sizeof buffer, "%g"));
    EXPECT_STREQ(buffer, "2,5"); // the input decimal character
    // A text that does not fit the buffer is refused and the buffer stays.
    ksxtest::BoxRecorder boxes;
    std::strcpy(buffer, "keep");
    _DATATYPE wide = textCell("a long text");
    EXPECT_FALSE(ConvertDataToString(&mConversionTime(), &wide, DT_TEXT, buffer, 5, "%g"));
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(boxes.assertions().size(), 1u);
    // A number too wide for its column's format is shown in exponent form, with no assertion.
    _DATATYPE huge = real(1e171);
    ASSERT_TRUE(ConvertDataToString(&mConversionTime(), &huge, DT_REAL, buffer, sizeof buffer, "%.2f"));
    EXPECT_STREQ(buffer, "1e+171");
    EXPECT_EQ(boxes.assertions().size(), 1u);
}

TEST(FileTypeFromName, TheLastExtensionDecides) {
    const struct {
        const char* name;
        FILETYPES type;
    } cases[] = {{"a.ksw", FILE_KSW},
                 {"b.KSP", FILE_KSP},
                 {"c.xls", FILE_EXCEL},
                 {"d.wk1", FILE_LOTUS},
                 {"e.wr1", FILE_LOTUS},
                 {"f.wq1", FILE_QUATTRO},
                 {"g.dbf", FILE_DBASE},
                 {"h.txt", FILE_TEXT},
                 {"i.DAT", FILE_TEXT},
                 {"j.csv", FILE_TEXT},
                 {"noext", FILE_UNKNOWN},
                 {"a.xls.txt", FILE_TEXT},
                 {"/data.dat/x", FILE_UNKNOWN},
                 {"/x.xls/y.dbf", FILE_DBASE},
                 {"report.datafile", FILE_UNKNOWN},
                 // Tab-separated files as R's write.table and pandas' to_csv(sep="\t") name them.
                 {"k.tsv", FILE_TEXT},
                 {"l.TAB", FILE_TEXT}};
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeFromName(c.name), c.type) << c.name;
}

TEST(FileExtFromFilterText, MapsTheDisplayTextAndUpperCasesIt) {
    const struct {
        const char* text;
        const char* ext;
        FILETYPES type;
    } cases[] = {{"Excel 97", ".XLS", FILE_EXCEL97},    {"Excel 5.0 - 7.0", ".XLS", FILE_EXCEL95},
                 {"Excel (*.xls)", ".XLS", FILE_EXCEL}, {"Kestrix Portable", ".KSP", FILE_KSP},
                 {"dBase", ".DBF", FILE_DBASE},         {"Data (*.dat)", ".DAT", FILE_TEXT},
                 {"Kestrix 11", ".KSW", FILE_KSW11},    {"Kestrix Project", ".KPJ", FILE_KPJ},
                 {"CSV (*.csv)", ".CSV", FILE_TEXT},    {"whatever", ".KSW", FILE_KSW}};
    for (const auto& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        char ext[8] = "";
        FILETYPES type = FILE_UNKNOWN;
        FileExtFromFilterText(text, ext, &type);
        EXPECT_STREQ(ext, c.ext) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
    }
    char text[] = "Excel 97";
    char ext[8];
    FileExtFromFilterText(text, ext, nullptr);
    EXPECT_STREQ(text, "EXCEL 97");
}

TEST(FileTypeUtilities, NamesAndForeignTypes) {
    CmString name;
    ASSERT_TRUE(GetFileTypeNameFromFileType(FILE_EXCEL, &name));
    EXPECT_EQ(name.str(), "Excel");
    ASSERT_TRUE(GetFileTypeNameFromFileType(FILE_UNKNOWN, &name));
    EXPECT_EQ(name.str(), "supported");
    for (FILETYPES t :
         {FILE_TEXT, FILE_EXCEL, FILE_LOTUS, FILE_QUATTRO, FILE_DBASE, FILE_EXCEL95, FILE_EXCEL97})
        EXPECT_TRUE(AlienFileType(t));
    for (FILETYPES t : {FILE_UNKNOWN, FILE_KSP, FILE_KSW11, FILE_KSW, FILE_KPJ})
        EXPECT_FALSE(AlienFileType(t));
    EXPECT_EQ(GetTypeFromTypeName("numeric"), DT_REAL);
    EXPECT_EQ(GetTypeFromTypeName("TEXT"), DT_TEXT);
    EXPECT_EQ(GetTypeFromTypeName("date/time"), DT_DATETIME);
    EXPECT_EQ(GetTypeFromTypeName("other"), 0);
    UINT2 s = 0x1234;
    SwapBytes(&s);
    EXPECT_EQ(s, 0x3412);
    UINT4 w = 0x12345678;
    SwapWords(&w);
    EXPECT_EQ(w, 0x78563412u);
    double d = 1.5, back = d;
    SwapDouble(&back);
    SwapDouble(&back);
    EXPECT_EQ(back, d);
}

} // namespace
