// The system's own worksheet files in the conversion library: the portable form read cell by
// cell (either line end), its description texts, and the recognition of the flat form.
#include "io/io_formats.h"
#include "io_test_support.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

using namespace iotest;

namespace {

std::string line80(std::string text) {
    text.resize(79, ' ');
    return text + ".";
}

std::string header(int type, int number, int count, int width, const std::string& name) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%%%7d%7d%7d%7d %-31s", type, number, count, width, name.c_str());
    return line80(buffer);
}

std::string portable(const std::string& eol) {
    std::string s = line80("Kestrix Portable Worksheet P1.1             20240109 Rel    13.2") + eol;
    s += header(3, 1, 3, 0, "Height") + eol;
    s += line80(" 1.500000000E+00 2.000000000E+00               *") + eol;
    s += header(3, 2, 2, -3, "") + eol;
    s += line80("abc xy") + eol;
    s += header(2, 1, 1, 0, "") + eol;
    s += line80(" 5.000000000E+00") + eol;
    s += header(100, 0, 1, 1, "") + eol;
    s += line80("Made by a test") + eol;
    return s;
}

TEST(PortableReader, ReadsEitherLineEnd) {
    for (const std::string eol : {"\r\n", "\n"}) {
        const std::string path = writeFile("p.KSP", portable(eol));
        ASSERT_TRUE(IsKestrixPortableWks(path.c_str()));
        EXPECT_EQ(IsKestrixWks(path.c_str()), 0);
        _EFILEOPTIONS options{};
        received() = Received{};
        ksxtest::BoxRecorder boxes;
        ASSERT_EQ(ReadKestrixPortableWks(path.c_str(), keepCell, 0, &options, nullptr, true), EFERR_NONE);
        std::string s;
        for (const _DATATYPE& c : received().cells) {
            s += std::to_string(c.i4Row) + "," + std::to_string(c.i4Col) + ":";
            s += c.iType == DT_SIZE   ? "size"
                 : c.iType == DT_TEXT ? std::string(c.u.szValue)
                                      : std::to_string(c.u.dValue);
            s += " ";
        }
        EXPECT_EQ(s, "4,2:size 0,0:Height 1,0:1.500000 2,0:2.000000 1,1:abc 2,1:xy  ");
        EXPECT_TRUE(options.bVarNames);
        EXPECT_EQ(options.i4FirstDataRow, 1);
        EXPECT_EQ(options.enFileType, FILE_KSP);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Constants in worksheet ignored.");
    }
}

TEST(PortableReader, DescriptionsAndDamage) {
    const std::string path = writeFile("d.KSP", portable("\n"));
    CmDescriptionInfo info;
    EXPECT_EQ(mIOGetKSPDescription(path.c_str(), &info), EFERR_NONE);
    EXPECT_EQ(info.creator.str(),
              "Made by a test                                                                 .");
    std::string damaged = portable("\n");
    damaged[81] = '#'; // the first record is no header line
    const std::string bad = writeFile("bad.KSP", damaged);
    _EFILEOPTIONS options{};
    received() = Received{};
    EXPECT_EQ(ReadKestrixPortableWks(bad.c_str(), keepCell, 0, &options, nullptr, true),
              EFERR_INVALID_FILE_TYPE);
    // A count that runs past the end of the file.
    std::string cut = line80("Kestrix Portable Worksheet P1.1") + "\n" + header(3, 1, 500, 0, "x") + "\n";
    EXPECT_EQ(ReadKestrixPortableWks(writeFile("cut.KSP", cut).c_str(), keepCell, 0, &options, nullptr, true),
              EFERR_INVALID_FILE_TYPE);
}

TEST(PortableReader, AFileCutShortIsRefusedWhereverItEnds) {
    const std::string full = portable("\n");
    _EFILEOPTIONS options{};
    ksxtest::BoxRecorder boxes;
    const auto readText = [&](const char* name, const std::string& text) {
        received() = Received{};
        return ReadKestrixPortableWks(writeFile(name, text).c_str(), keepCell, 0, &options, nullptr, true);
    };
    // Cut at a record's end before the descriptions, or inside the last line.
    const size_t descriptions = full.find(header(100, 0, 1, 1, ""));
    ASSERT_NE(descriptions, std::string::npos);
    EXPECT_EQ(readText("c1.KSP", full.substr(0, descriptions)), EFERR_INVALID_FILE_TYPE);
    EXPECT_EQ(readText("c2.KSP", full.substr(0, full.size() - 20)), EFERR_INVALID_FILE_TYPE);
    // A text constant wider than seventeen characters counts its groups, yet takes one line; a
    // text matrix is its header line alone.
    std::string wide = full;
    wide.insert(descriptions, header(5, 2, 15, -60, "") + "\n" + line80(std::string(60, 't')) + "\n" +
                                  header(4, 1, 6, -2, "") + "\n");
    EXPECT_EQ(readText("c3.KSP", wide), EFERR_NONE);
}

std::string le4(UINT4 v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

TEST(NativeDetectors, FlatDescriptions) {
    std::string header = "WORKSHEET STORED BY KESTRIX VERSION";
    header.resize(80, ' ');
    header[64] = 'E';
    const auto record = [](UINT4 type, const std::string& text) {
        const UINT4 words = static_cast<UINT4>((text.size() + 3) / 4);
        std::string body = text;
        body.resize(4 * words, '\0');
        return le4(type) + le4(0) + le4(words) + le4(0) + le4(0) + le4(0) + body;
    };
    const std::string full =
        header + record(3, "") + record(100, "Ann") + record(101, "2024") + record(102, "note");
    CmDescriptionInfo info;
    // Other records are passed over; the comments end the reading.
    EXPECT_EQ(mIOGetWKSDescription(writeFile("desc.KSW", full).c_str(), &info), EFERR_NONE);
    EXPECT_EQ(info.creator.str(), "Ann");
    EXPECT_EQ(info.dates.str(), "2024");
    EXPECT_EQ(info.comments.str(), "note");
    // Without the comments record the texts found so far stay, and the code says what was met.
    CmDescriptionInfo part;
    EXPECT_EQ(mIOGetWKSDescription(
                  writeFile("desc2.KSW", header + record(3, "") + record(100, "Ann")).c_str(), &part),
              EFERR_INVALID_FILE_TYPE);
    EXPECT_EQ(part.creator.str(), "Ann");
    EXPECT_EQ(mIOGetWKSDescription(writeFile("desc3.KSW", header + record(100, "Ann")).c_str(), &part),
              EFERR_NO_DESCRIPTION);
    // A record longer than the file ends the reading.
    EXPECT_EQ(mIOGetWKSDescription(writeFile("desc4.KSW", header + record(100, "Ann").substr(0, 26)).c_str(),
                                   &part),
              EFERR_INVALID_FILE_TYPE);
    std::string narrow = header;
    narrow[64] = ' ';
    CmDescriptionInfo untouched;
    untouched.creator = "kept";
    EXPECT_EQ(mIOGetWKSDescription(writeFile("narrow.KSW", narrow).c_str(), &untouched),
              EFERR_NO_DESCRIPTION);
    EXPECT_EQ(untouched.creator.str(), "kept");
}

TEST(NativeDetectors, AFlatFileCutBeforeItsWindowSettingsIsRefused) {
    std::string header = "WORKSHEET STORED BY KESTRIX VERSION";
    header.resize(80, ' ');
    header[64] = 'E';
    header[65] = 'A';
    const auto record = [](UINT4 type, UINT4 number, UINT4 words) {
        return le4(type) + le4(number) + le4(words) + le4(0) + std::string(8, ' ') +
               std::string(4 * words, '\0');
    };
    const std::string data = header + record(3, 1, 2) + record(3, 2, 3);
    _EFILEOPTIONS options{};
    ksxtest::BoxRecorder boxes;
    received() = Received{};
    EXPECT_EQ(ReadKestrixWks(writeFile("cut.KSW", data).c_str(), keepCell, 0, &options, nullptr, true),
              EFERR_INVALID_FILE_TYPE);
    received() = Received{};
    EXPECT_EQ(ReadKestrixWks(writeFile("whole.KSW", data + record(128, 0, 15)).c_str(), keepCell, 0, &options,
                             nullptr, true),
              EFERR_NONE);
}

TEST(NativeDetectors, FlatHeaderAndOthers) {
    std::string flat = "WORKSHEET STORED BY KESTRIX RELEASE 13";
    flat.resize(80, ' ');
    EXPECT_EQ(IsKestrixWks(writeFile("f.KSW", flat).c_str()), 3);
    EXPECT_EQ(IsKestrixWks(writeFile("t.txt", "1,2\n").c_str()), 0);
    EXPECT_EQ(IsKestrixWks(scratchFile("none.KSW").c_str()), 0);
    EXPECT_FALSE(IsKestrixPortableWks(writeFile("t2.txt", std::string(200, 'x')).c_str()));
}

// The portable form is told by its first line and the line end after it alone.
TEST(NativeDetectors, PortableFormByItsFirstLine) {
    const std::string first = portable("\n").substr(0, 80);
    const struct {
        std::string bytes;
        bool portable;
    } cases[] = {{first + "\n", true},         {first + "\r\n", true},   {first + "\r\n\r\n", false},
                 {first + "\n\n\n", false},    {first, false},           {first.substr(0, 79), false},
                 {first + "\nanything", true}, {portable("\r\n"), true}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsKestrixPortableWks(writeFile("head.KSP", c.bytes).c_str()), c.portable) << c.bytes.size();
    EXPECT_FALSE(IsKestrixPortableWks(scratchFile("none.KSP").c_str()));
}

} // namespace
