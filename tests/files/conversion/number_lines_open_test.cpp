// A text file's lines of plain numbers are stored together, not cell by cell: the worksheet and
// the session's notes are those of the same file read one field at a time (each field after a
// space, which no line of numbers starts with, so every line is read field by field).
#include "base/missing_value.h"
#include "files/conversion/io_binding.h"
#include "files/conversion/worksheet_file_options.h"
#include "files/worksheet_open_save.h"
#include "support/box_recorder.h"
#include "support/conversion_file_fixture.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

class NumberLinesOpenTest : public ConversionFileFixture {
protected:
    // Opens the bytes as a CSV file with the options: the session's lines and the notes of the
    // open and every column of the worksheet written out, the bits of its numbers.
    std::string open(const std::string& bytes, void (*options)(CmOpenFileOptions&)) {
        const std::string name = "in" + std::to_string(++m_opened) + ".csv";
        std::ofstream(path(name), std::ios::binary) << bytes;
        const size_t before = sessionText().size();
        boxes.boxes.clear();
        CmOpenFileOptions o;
        o.sFileName = path(name);
        o.enFileType = FILE_TEXT;
        if (options)
            options(o);
        std::string out = mOpenWorksheetDialog(true, &o) ? "opened\n" : "not opened\n";
        const std::string session = sessionText().substr(before);
        out += session.substr(std::min(session.find_first_not_of('\n'), session.size())) + "\n";
        for (const auto& box : boxes.boxes)
            out += box.text + "\n";
        for (size_t at; (at = out.find(name)) != std::string::npos;)
            out.replace(at, name.size(), "in.csv");
        for (INT4 c = 1; c <= mGetRCLastInUse(3); ++c) {
            char label[64] = {};
            mGetVarLabel(3, c, sizeof label, label, 0, 0);
            const INT4 rows = mGetRCRowCt(3, c);
            const bool alpha = mIsRCVarAlpha(3, c) != 0;
            UINT4 pattern[3] = {};
            mGetVarTimePattern(3, c, pattern);
            out += "C" + std::to_string(c) + " " + label + (alpha ? " text" : " numeric") + " rows " +
                   std::to_string(rows) + " missing " + std::to_string(mGetRCMissingCt(3, c)) + " width " +
                   std::to_string(mGetRCCharCt(3, c)) + " format " +
                   std::to_string(mGetVarFormatClass(3, c)) + " " + std::to_string(pattern[0]) + "/" +
                   std::to_string(pattern[1]) + "/" + std::to_string(pattern[2]) + ":";
            for (INT4 r = 1; r <= rows; ++r) {
                if (alpha) {
                    char text[128] = {};
                    mGetAlphaCell(c, r, 0, text, sizeof text);
                    out += " \"" + std::string(text) + "\"";
                } else {
                    out += " " + std::to_string(std::bit_cast<std::uint64_t>(mGetNumericCell(c, r)));
                }
            }
            out += "\n";
        }
        return out;
    }

    // Each field of every line after a space.
    static std::string spaced(const std::string& bytes) {
        std::string out = " ";
        for (size_t i = 0; i < bytes.size(); ++i) {
            out += bytes[i];
            if ((bytes[i] == ',' || bytes[i] == '\n') && i + 1 < bytes.size())
                out += ' ';
        }
        return out;
    }

    ksxtest::BoxRecorder boxes;

private:
    int m_opened = 0;
};

// Lines of `columns` numbers from row `first` to `last` (1 up), each different.
std::string numberLines(int first, int last, int columns) {
    std::string out;
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < columns; ++c)
            out += std::to_string(r * 7 + c) + "." + std::to_string((r * 31 + c * 17) % 1000) +
                   (c + 1 < columns ? "," : "\n");
    return out;
}

TEST_F(NumberLinesOpenTest, TheWorksheetOfCellsOneByOne) {
    using Options = void (*)(CmOpenFileOptions&);
    const Options namesOff = [](CmOpenFileOptions& o) { o.i4NamesRow = -1; };
    const Options namesAmongData = [](CmOpenFileOptions& o) {
        o.i4NamesRow = 7;
        o.i4FirstDataRow = 1;
    };
    const Options someRows = [](CmOpenFileOptions& o) {
        o.i4FirstDataRow = 50;
        o.i4Rows = 20;
    };
    const Options codeMissing = [](CmOpenFileOptions& o) {
        o.bNumericCodeGiven = true;
        o.dFromValue = -99;
        o.dToValue = kMissingValue;
    };
    const Options emptyIsZero = [](CmOpenFileOptions& o) {
        o.bNumericCodeGiven = true;
        o.dFromValue = kMissingValue;
        o.dToValue = 0;
    };
    const Options textIsNumber = [](CmOpenFileOptions& o) {
        o.bNumericCodeGiven = true;
        o.bFromIsNumber = false;
        o.sFromText = "x";
        o.dToValue = -1;
    };
    const Options noBlankRows = [](CmOpenFileOptions& o) { o.bIgnoreBlankRows = true; };
    const Options secondAsText = [](CmOpenFileOptions& o) { o.columns.push_back({2, "", DT_TEXT, 0}); };
    const Options firstAsDates = [](CmOpenFileOptions& o) { o.columns.push_back({1, "", DT_DATETIME, 0}); };
    const std::string header = "\"a\",\"b\",\"c\"\n";
    const struct {
        std::string bytes;
        Options options;
    } cases[] = {
        // Names, numbers on many records' worth of lines, a missing value, an empty field and a
        // number beyond the worksheet's limit among them.
        {header + numberLines(1, 400, 3) + "NA,,1e400\n" + numberLines(402, 30000, 3), nullptr},
        // A column that turns from numbers to texts past the preview's rows, and back.
        {header + numberLines(1, 300, 3) + "1,x,3\n" + numberLines(302, 600, 3), nullptr},
        // A column of texts that the preview saw, and one whose first value is missing.
        {header + "NA,t,1\n" + numberLines(2, 200, 3) + "1,2,u\n", nullptr},
        // No names row: the first line names the columns; or none at all.
        {numberLines(1, 500, 3), nullptr},
        {numberLines(1, 500, 3), namesOff},
        // The names on a line among the numbers, the data from the first line.
        {numberLines(1, 500, 3), namesAmongData},
        {header + numberLines(1, 500, 3), someRows},
        // Numbers named missing, empty fields given a number.
        {header + numberLines(1, 200, 3) + "-99,5,6\n" + numberLines(202, 300, 3), codeMissing},
        {header + numberLines(1, 200, 3) + ",5,\n" + numberLines(202, 300, 3), emptyIsZero},
        {header + numberLines(1, 200, 3) + "x,5,NA\n" + numberLines(202, 300, 3), textIsNumber},
        // Lines of other counts of fields: a column that starts late, lines that end early.
        {header + numberLines(1, 150, 3) + numberLines(151, 300, 5) + numberLines(301, 400, 2), nullptr},
        // Dates among numbers, blank lines, line ends of two bytes.
        {header + "2024-01-05,1,2\n" + numberLines(2, 300, 3) + "\n\n" + numberLines(301, 350, 3), nullptr},
        {header + numberLines(1, 120, 3) + "\n\n" + numberLines(121, 300, 3), noBlankRows},
        {"\"a\",\"b\"\r\n1,2\r\n3,4\r\n5,6\r\n", nullptr},
        // A column asked for as text or as dates.
        {header + numberLines(1, 300, 3), secondAsText},
        {header + numberLines(1, 300, 3), firstAsDates},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string together = open(c.bytes, c.options);
        const std::string oneByOne = open(spaced(c.bytes), c.options);
        EXPECT_EQ(together, oneByOne);
        EXPECT_NE(together.find("C1 "), std::string::npos) << together.substr(0, 2000);
    }
}

} // namespace
