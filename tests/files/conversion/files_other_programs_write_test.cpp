// Files as R, Python and spreadsheets write them, opened with the default settings: each column's
// kind and values are those R's read.csv (read.csv2, foreign::read.dbf) gives, kept in the tables
// below as R printed them; what the reading changes is told in a note per column; files of forms
// that cannot be read are refused with their form named.
#include "base/missing_value.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "files/conversion/worksheet_file_options.h"
#include "files/file_manager.h"
#include "files/worksheet_open_save.h"
#include "support/box_recorder.h"
#include "support/conversion_file_fixture.h"
#include "worksheet/access.h"
#include "worksheet/time_value.h"

#include <charconv>
#include <fstream>

namespace {

class FilesOtherProgramsWrite : public ConversionFileFixture {
protected:
    // Opens the bytes as the file `name` with WOPEN's defaults (no FIELD, DECSEP or FTYPE).
    bool openBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        CmOpenFileOptions options;
        options.sFileName = path(name);
        // The type WOPEN takes from the name: text for .csv, dBase for .dbf, else none.
        const bool csv = name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0;
        const bool dbf = name.size() > 4 && name.compare(name.size() - 4, 4, ".dbf") == 0;
        options.enFileType = csv ? FILE_TEXT : dbf ? FILE_DBASE : FILE_UNKNOWN;
        return mOpenWorksheetDialog(true, &options);
    }
    // A column as R's str() shows it: "chr", "num" or "date", then the values, NA for missing.
    static std::string column(INT4 c) {
        const INT4 rows = mGetRCRowCt(3, c);
        std::string s = mIsRCVarAlpha(3, c) ? "chr" : "num";
        for (INT4 r = 1; r <= rows; ++r) {
            if (mIsRCVarAlpha(3, c)) {
                char buffer[128] = {};
                mGetAlphaCell(c, r, 0, buffer, sizeof buffer);
                std::string text = buffer;
                s += text.find_first_not_of(' ') == std::string::npos ? " NA" : " \"" + text + "\"";
            } else {
                const double v = mGetNumericCell(c, r);
                char buffer[64];
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
                s += v == kMissingValue ? std::string(" NA") : " " + std::string(buffer, end);
            }
        }
        return s;
    }
    // The session's text with the notes' wrapped lines joined again.
    static std::string joinedSessionText() {
        std::string text = sessionText();
        for (size_t at; (at = text.find("\n       * ")) != std::string::npos;)
            text.replace(at, 10, " ");
        return text;
    }
    std::string notes() const {
        std::string s;
        for (const auto& box : boxes.boxes)
            s += box.text + "|";
        return s;
    }
    ksxtest::BoxRecorder boxes;
};

struct RFileCase {
    const char* name;
    const char* bytes;
    // R's str(read.csv(name)) (read.csv2 for the semicolon file), column by column.
    std::vector<const char*> columns;
};

const RFileCase kRFiles[] = {
    // writeLines(c("x,y", "NA,1", "2,NA", "3,3"), "na.csv"): x int NA 2 3, y int 1 NA 3.
    {"na.csv", "x,y\nNA,1\n2,NA\n3,3\n", {"num NA 2 3", "num 1 NA 3"}},
    // write.csv(data.frame(id = 1:4, note = c("plain", "first line\nsecond line", "tab\tin",
    // "say \"hi\""), v = c(1.5, 2.5, 3.5, 4.5)), row.names = FALSE)
    {"r_quoted.csv",
     "\"id\",\"note\",\"v\"\n1,\"plain\",1.5\n2,\"first line\nsecond line\",2.5\n3,\"tab\tin\",3.5\n"
     "4,\"say \"\"hi\"\"\",4.5\n",
     {"num 1 2 3 4", "chr \"plain\" \"first line\nsecond line\" \"tab\tin\" \"say \"hi\"\"",
      "num 1.5 2.5 3.5 4.5"}},
    // What pandas' to_csv writes of a text column holding numbers: no quotes.
    {"mixed.csv",
     "code,v\n007,1\n1.2345678901234,2\n1e-300,3\n1e40,4\n1e171,5\nabc,6\n",
     {"chr \"007\" \"1.2345678901234\" \"1e-300\" \"1e40\" \"1e171\" \"abc\"", "num 1 2 3 4 5 6"}},
    // write.csv2(data.frame(a = c(1.5, 3.25, -0.5), b = c(2, 4, NA), s = c("x", "y", "z")),
    // row.names = FALSE), read with the defaults.
    {"r_euro.csv",
     "\"a\";\"b\";\"s\"\n1,5;2;\"x\"\n3,25;4;\"y\"\n-0,5;NA;\"z\"\n",
     {"num 1.5 3.25 -0.5", "num 2 4 NA", "chr \"x\" \"y\" \"z\""}},
    // R's write.csv of an empty text and NA in a text column: both missing.
    {"texts.csv",
     "\"s\",\"n\"\n\"a\",1\n\"\",2\nNA,3\n\"NA x\",4\n",
     {"chr \"a\" NA NA \"NA x\"", "num 1 2 3 4"}},
    // foreign::write.dbf(data.frame(name = c("Zürich", "Genève", "naïve"), ok = c(TRUE, NA, FALSE),
    // v = c(1.5, NA, 3)), "r.dbf"): texts in UTF-8 (language driver 0), a logical NA as "?".
    {"r.dbf",
     "\x03\x5f\x07\x1a\x03\x00\x00\x00\x81\x00\x1c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
     "\x00\x00\x00\x00\x00\x00\x00\x6e\x61\x6d\x65\x00\x00\x00\x00\x00\x00\x00\x43\x00\x00\x00\x00\x07\x00"
     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x6f\x6b\x00\x00\x00\x00\x00\x00\x00\x00\x00"
     "\x4c\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x76\x00\x00\x00"
     "\x00\x00\x00\x00\x00\x00\x00\x4e\x00\x00\x00\x00\x13\x0f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
     "\x00\x00\x00\x0d\x20\x5a\xc3\xbc\x72\x69\x63\x68\x54\x20\x20\x31\x2e\x35\x30\x30\x30\x30\x30\x30\x30"
     "\x30\x30\x30\x30\x30\x30\x30\x20\x47\x65\x6e\xc3\xa8\x76\x65\x3f\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a"
     "\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x2a\x20\x6e\x61\xc3\xaf\x76\x65\x20\x46\x20\x20\x33\x2e\x30\x30"
     "\x30\x30\x30\x30\x30\x30\x30\x30\x30\x30\x30\x30\x30",
     {"chr \"Z\xfcrich\" \"Gen\xe8ve\" \"na\xefve\"", "num 1 NA 0", "num 1.5 NA 3"}},
};

TEST_F(FilesOtherProgramsWrite, ReadAsRReadsThem) {
    for (const RFileCase& c : kRFiles) {
        const std::string bytes = std::string(c.name) == "r.dbf" ? std::string(c.bytes, 213) : c.bytes;
        ASSERT_TRUE(openBytes(c.name, bytes)) << c.name << ": " << notes();
        for (size_t k = 0; k < c.columns.size(); ++k)
            EXPECT_EQ(column(static_cast<INT4>(k) + 1), c.columns[k]) << c.name << " column " << k + 1;
    }
}

TEST_F(FilesOtherProgramsWrite, DatesOfISOFormAreDates) {
    // R: as.numeric(as.Date(x$day) - as.Date("1899-12-30")) and the date-times in days.
    ASSERT_TRUE(openBytes("dates.csv",
                          "day,stamp\n1973-05-01,1973-05-01T14:30:00\n1973-05-02,1973-05-02 08:15:30\n"));
    EXPECT_EQ(column(1), "num 26785 26786");
    EXPECT_FALSE(mIsRCVarAlpha(3, 2));
    EXPECT_NEAR(mGetNumericCell(2, 1), 26785.6041666667, 1e-9);
    EXPECT_NEAR(mGetNumericCell(2, 2), 26786.3440972222, 1e-9);
}

TEST_F(FilesOtherProgramsWrite, ChangedValuesAreToldColumnByColumn) {
    std::string rows = "n,t\n1,short\n";
    rows += "2e18," + std::string(90, 'L') + "\n";
    for (int i = 0; i < 120; ++i)
        rows += "3,s\n";
    rows += "x,y\n1.7976931348623157E308,z\n";
    ASSERT_TRUE(openBytes("changed.csv", rows));
    EXPECT_FALSE(mIsRCVarAlpha(3, 1)); // the text beyond the preview's rows does not make it text
    EXPECT_EQ(mGetNumericCell(1, 2), kMissingValue);
    EXPECT_EQ(mGetNumericCell(1, 123), kMissingValue);
    EXPECT_EQ(mGetRCMissingCt(3, 1), 3);
    char buffer[128] = {};
    mGetAlphaCell(2, 2, 0, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::string(80, 'L'));
    const std::string out = joinedSessionText();
    EXPECT_NE(
        out.find("Column C1 (n) holds missing values (*) in place of 1 text(s) that are no number "
                 "(first \"x\", row 123) and 2 number(s) of size 1.0E+18 or more (first 2e+18, row 2)."),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("Column C2 (t): 1 text(s) longer than 80 characters cut to 80 (first in row 2)."),
              std::string::npos)
        << out;
}

TEST_F(FilesOtherProgramsWrite, FormsThatCannotBeReadAreRefusedByName) {
    const struct {
        const char* name;
        std::string bytes;
        const char* form;
    } cases[] = {
        {"data.xlsx", std::string("PK\x03\x04", 4) + "....[Content_Types].xml....xl/workbook.xml",
         "an xlsx workbook"},
        {"data.ods",
         std::string("PK\x03\x04", 4) + "....mimetypeapplication/vnd.oasis.opendocument.spreadsheet",
         "an ods spreadsheet"},
        {"data.zip", std::string("PK\x03\x04", 4) + "....notes.txt", "a zip archive"},
        {"data.csv.gz", std::string("\x1f\x8b\x08\x00", 4) + "xyz", "compressed with gzip"},
        {"data.sav", "$FL2@(#) system file", "a .sav system file"},
        {"utf16.csv", std::string("\xff\xfex\0,\0y\0\n\0001\0,\0002\0\n\0", 18), "UTF-16 text"},
        {"utf16-nobom.csv", std::string("x\0,\0y\0\n\0001\0,\0002\0\n\0", 16), "UTF-16 text"},
        {"paper.pdf", "%PDF-1.4\n%....", "a PDF document"},
        {"data.bin", std::string("ab\0\0\x01\x02\0cd", 9), "binary data"},
    };
    for (const auto& c : cases) {
        boxes.boxes.clear();
        EXPECT_FALSE(openBytes(c.name, c.bytes)) << c.name;
        const std::string told = notes();
        EXPECT_NE(told.find(path(c.name)), std::string::npos) << told;
        EXPECT_NE(told.find(c.form), std::string::npos) << c.name << ": " << told;
        EXPECT_EQ(told.find("Try to read as TEXT"), std::string::npos) << told;
    }
    // Plain text of another name still gets the question, with the name as it is written.
    boxes.boxes.clear();
    openBytes("Notes.Log", "a b\n1 2\n");
    EXPECT_NE(notes().find(path("Notes.Log") + "\n\nThis file does not appear"), std::string::npos)
        << notes();
}

TEST_F(FilesOtherProgramsWrite, MissingCodesOfTheMissingSubcommand) {
    const std::string bytes = "x,y\n-99,1\n2,-99\nNA,3\n";
    const struct {
        bool fromNumber;
        double from, to;
        const char* x;
        const char* y;
    } cases[] = {
        {true, -99, kMissingValue, "num NA 2 NA", "num 1 NA 3"}, // NUMERIC -99. and NUMERIC -99 -99.
        {true, -99, 0, "num 0 2 NA", "num 1 0 3"},               // NUMERIC -99 0.
        {true, kMissingValue, 5, "num -99 2 5", "num 1 -99 3"},  // NUMERIC "*" 5.
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "codes" + std::to_string(++n) + ".csv";
        std::ofstream(path(name), std::ios::binary) << bytes;
        CmOpenFileOptions options;
        options.sFileName = path(name);
        options.enFileType = FILE_TEXT;
        options.bNumericCodeGiven = true;
        options.bFromIsNumber = c.fromNumber;
        options.dFromValue = c.from;
        options.dToValue = c.to;
        ASSERT_TRUE(mOpenWorksheetDialog(true, &options));
        EXPECT_EQ(column(1), c.x) << c.from << " to " << c.to;
        EXPECT_EQ(column(2), c.y) << c.from << " to " << c.to;
    }
}

} // namespace
