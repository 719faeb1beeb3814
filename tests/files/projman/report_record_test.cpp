// The report pad's record and files: the compressed record written and read back, headers that
// do not describe their part refused with the report kept, the older plain form, the report's
// RTF file replaced in one step, and no temporary file left behind on any path.
#include "app/startup/engine_reset.h"
#include "base/istream.h"
#include "files/projman/report_doc.h"
#include "files/worksheet_file/memory_stream.h"
#include "host/bytes/little_endian.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"
#include "support/owned_memory_stream.h"

#include "host/resource/strings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Rich text as the report's control writes it (what it reads comes back the same).
std::string canonical(const std::string& rtf) {
    host::RichDocument doc;
    EXPECT_TRUE(host::readRichTextRtf(rtf, doc));
    return host::writeRichTextRtf(doc);
}

const std::string kOld = canonical("{\\rtf1\\ansi kept report\\par}");

std::string sampleRtf(std::size_t lines) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n";
    for (std::size_t i = 0; i < lines; ++i)
        rtf += "\\pard Line " + std::to_string(i) +
               " of the session output, with some numbers 1.25 3.5\\par\r\n";
    return canonical(rtf + "}\r\n");
}

// The report's temporary files now in the temporary folder.
int temporaryFiles() {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(host::temporaryFolder(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kReportTempPrefix, 0) == 0 && name.size() == 9)
            ++n;
    }
    return n;
}

class ReportRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder of this process alone, so that the count of leftovers is its own.
        if (const char* old = std::getenv("TMPDIR"))
            savedTmp = old;
        tmp = fs::temp_directory_path() / ("ksx-report-tmp-" + std::to_string(::getpid()));
        fs::create_directories(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        mResetEngineState();
        before = temporaryFiles();
    }
    void TearDown() override {
        EXPECT_EQ(temporaryFiles(), before) << "a record transfer left a temporary file";
        mResetEngineState();
        if (savedTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        fs::remove_all(tmp);
    }

    // A record of the report holding `rtf`.
    static std::string record(const std::string& rtf) {
        CmReportDoc doc;
        EXPECT_TRUE(doc.mSetRtf(rtf));
        MemoryStream s;
        EXPECT_EQ(doc.mWriteRecord(s.stream), 0);
        return s.raw->bytes();
    }

    // Reads the bytes into a report that holds kOld; the result.
    static INT4 readInto(CmReportDoc& doc, const std::string& bytes) {
        EXPECT_TRUE(doc.mSetRtf(kOld));
        MemoryStream s(bytes);
        return doc.mReadRecord(s.stream);
    }

    int before = 0;
    fs::path tmp;
    std::string savedTmp;
};

TEST_F(ReportRecordTest, RecordCarriesItsSizesAndComesBack) {
    for (const std::size_t lines : {std::size_t{0}, std::size_t{3}, std::size_t{5000}}) {
        const std::string rtf = sampleRtf(lines);
        const std::string bytes = record(rtf);
        ASSERT_GE(bytes.size(), 16u);
        EXPECT_EQ(host::le::getU32(bytes.data() + 0), 16u);
        EXPECT_EQ(host::le::getU32(bytes.data() + 4), 4u);
        EXPECT_EQ(host::le::getU32(bytes.data() + 8), rtf.size());
        EXPECT_EQ(bytes.size(), 16u + host::le::getU32(bytes.data() + 12));
        if (lines == 5000) {
            EXPECT_LT(host::le::getU32(bytes.data() + 12), rtf.size() / 4) << "the text is compressed";
        }
        CmReportDoc doc;
        EXPECT_EQ(readInto(doc, bytes), 0);
        EXPECT_EQ(doc.mGetRtf(), rtf);
    }
}

TEST_F(ReportRecordTest, LongerHeaderAndStoredRecordsAreRead) {
    const std::string rtf = sampleRtf(4);
    // A header of 20 bytes: 4 more bytes before the data are passed over.
    std::string bytes = record(rtf);
    bytes.insert(16, "\x01\x02\x03\x04", 4);
    host::le::setU32(bytes, 0, 20);
    CmReportDoc doc;
    EXPECT_EQ(readInto(doc, bytes), 0);
    EXPECT_EQ(doc.mGetRtf(), rtf);
    // Level 0: the text follows the header as it is.
    std::string stored(16, '\0');
    host::le::setU32(stored, 0, 16);
    host::le::setU32(stored, 4, 0);
    host::le::setU32(stored, 8, static_cast<uint32_t>(rtf.size()));
    host::le::setU32(stored, 12, static_cast<uint32_t>(rtf.size()));
    EXPECT_EQ(readInto(doc, stored + rtf), 0);
    EXPECT_EQ(doc.mGetRtf(), rtf);
}

TEST_F(ReportRecordTest, HeadersThatDoNotFitThePartFailAndKeepTheReport) {
    const std::string rtf = sampleRtf(50);
    const std::string good = record(rtf);
    const uint32_t stored = host::le::getU32(good.data() + 12);
    struct Case {
        const char* what;
        std::size_t at;
        uint32_t value;
        std::size_t cutTo; // 0: the whole record
    };
    const Case cases[] = {
        {"stored size 0", 12, 0, 0},
        {"stored size past the part", 12, stored + 1, 0},
        {"stored size far past the part", 12, 0x7FFFFFF0u, 0},
        {"raw size one more than the expansion", 8, static_cast<uint32_t>(rtf.size() + 1), 0},
        {"raw size one less than the expansion", 8, static_cast<uint32_t>(rtf.size() - 1), 0},
        {"raw size 0", 8, 0, 0},
        {"raw size beyond any text", 8, 0xFFFFFFFFu, 0},
        {"unknown level", 4, 5, 0},
        {"negative level", 4, 0xFFFFFFFFu, 0},
        {"header shorter than its fields", 0, 12, 0},
        {"header longer than the part", 0, 0x10000, 0},
        {"data cut short", 12, stored, good.size() - 1},
        {"header cut short", 0, 16, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        host::le::setU32(bytes, c.at, c.value);
        if (c.cutTo != 0)
            bytes.resize(c.cutTo);
        CmReportDoc doc;
        EXPECT_EQ(readInto(doc, bytes), 1);
        EXPECT_EQ(doc.mGetRtf(), kOld);
    }
    // Stored plain with sizes that disagree, and a stored text that is not rich text.
    std::string plain(16, '\0');
    host::le::setU32(plain, 0, 16);
    host::le::setU32(plain, 4, 0);
    host::le::setU32(plain, 8, 5);
    host::le::setU32(plain, 12, 6);
    CmReportDoc doc;
    EXPECT_EQ(readInto(doc, plain + "{\\rtf}"), 1);
    host::le::setU32(plain, 8, 6);
    EXPECT_EQ(readInto(doc, plain + "hello!"), 1);
    EXPECT_EQ(doc.mGetRtf(), kOld);
}

TEST_F(ReportRecordTest, OlderFormIsThePlainText) {
    CmReportDoc doc;
    const std::string rtf = sampleRtf(2000);
    ASSERT_TRUE(doc.mSetRtf(rtf));
    MemoryStream out;
    EXPECT_EQ(doc.mWriteRtfStream(out.stream), 0);
    EXPECT_EQ(out.raw->bytes(), rtf);
    CmReportDoc back;
    MemoryStream in(rtf);
    EXPECT_EQ(back.mReadRtfStream(in.stream), 0);
    EXPECT_EQ(back.mGetRtf(), rtf);
    MemoryStream notRtf("plain words");
    EXPECT_EQ(back.mReadRtfStream(notRtf.stream), 1);
    EXPECT_EQ(back.mGetRtf(), rtf);
}

TEST_F(ReportRecordTest, ReportFileIsReplacedWholeAndFailuresAreReported) {
    const fs::path folder = fs::temp_directory_path() / ("ksx-report-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "report.rtf").string();
    ASSERT_EQ(host::replaceFile(path, "old contents of the file"), 0);
    CmReportDoc doc;
    ASSERT_TRUE(doc.mSetRtf(sampleRtf(3)));
    UINT4 size = 0;
    EXPECT_EQ(doc.mWriteRtfFile(path, &size), 1);
    EXPECT_EQ(size, doc.mGetRtf().size());
    std::string text;
    ASSERT_EQ(host::readWholeFile(path, text), 0);
    EXPECT_EQ(text, doc.mGetRtf());
    // A folder that does not exist: failure, nothing left beside it.
    EXPECT_EQ(doc.mWriteRtfFile((folder / "missing" / "r.rtf").string(), &size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(doc.mOnSaveDocument(""));
    // Opening: rich text replaces the report, anything else is refused.
    CmReportDoc opened;
    EXPECT_TRUE(opened.mOnOpenDocument(path));
    EXPECT_EQ(opened.mGetRtf(), doc.mGetRtf());
    ASSERT_EQ(host::replaceFile(path, "not rich text"), 0);
    EXPECT_FALSE(opened.mOnOpenDocument(path));
    EXPECT_FALSE(opened.mOnOpenDocument((folder / "none.rtf").string()));
    EXPECT_EQ(opened.mGetRtf(), doc.mGetRtf());
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 1) << "only the report file itself";
    fs::remove_all(folder);
}

TEST_F(ReportRecordTest, NewReportHasTheTitleInTheSessionFonts) {
    CmReportDoc& doc = mGetReportDoc();
    EXPECT_FALSE(doc.mHasText());
    doc.mStartNewReport();
    // The title in the Title font (11 points, bold, variable pitch swiss), centred; then two
    // empty left-aligned paragraphs in the Comment font, which is also the default.
    const host::RichDocument& d = doc.mControl().document();
    ASSERT_EQ(d.paragraphs.size(), 3u);
    ASSERT_EQ(d.paragraphs[0].runs.size(), 1u);
    const host::RichRun& title = d.paragraphs[0].runs[0];
    EXPECT_EQ(title.text, "Kestrix Project Report");
    EXPECT_EQ(title.format.face, "Arial");
    EXPECT_EQ(title.format.height, 220);
    EXPECT_TRUE(title.format.bold);
    EXPECT_EQ(title.format.pitchFamily, 0x22);
    EXPECT_EQ(d.paragraphs[0].format.align, host::RichAlign::Centre);
    for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
        EXPECT_TRUE(d.paragraphs[i].runs.empty());
        EXPECT_EQ(d.paragraphs[i].format.align, host::RichAlign::Left);
        EXPECT_EQ(d.paragraphs[i].endFormat, doc.mControl().defaultCharFormat());
    }
    EXPECT_EQ(doc.mControl().defaultCharFormat().face, "Times New Roman");
    EXPECT_EQ(doc.mControl().defaultCharFormat().height, 200);
    EXPECT_EQ(doc.mControl().defaultCharFormat().pitchFamily, 0x12);
    EXPECT_FALSE(doc.mControl().canUndo());
    const std::string rtf = doc.mGetRtf();
    EXPECT_TRUE(CmReportDoc::mIsRichText(rtf));
    EXPECT_NE(rtf.find("\\pard \\qc \\plain \\f0 \\fs22 \\b Kestrix"), std::string::npos) << rtf;
    EXPECT_TRUE(doc.mHasText());
}

} // namespace
