// The PDF printer: the file it writes is a well-formed PDF (every cross-reference offset points at
// its object), pages come out as started, text is escaped, and a failed write is reported.
#include "host/gdi/pdf_printer.h"
#include "host/gdi/recording_surface.h"
#include "host/sys/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using host::gdi::FontSpec;
using host::gdi::PdfPrinter;

std::filesystem::path tempFolder() {
    auto dir = std::filesystem::temp_directory_path() /
               ("ksx_pdf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Checks the cross-reference table: each entry's offset starts "N 0 obj".
void expectValidXref(const std::string& pdf) {
    ASSERT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    const std::size_t start = pdf.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(start + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::size_t at = pdf.find('\n', xref + 5) + 1; // after "0 N"
    const std::size_t count = std::stoul(pdf.substr(xref + 7));
    at += 20; // the free entry
    for (std::size_t object = 1; object < count; ++object, at += 20) {
        const std::size_t offset = std::stoul(pdf.substr(at, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"),
                  0)
            << "object " << object;
    }
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

TEST(PdfPrinter, WritesPagesWithEscapedTextAndValidCrossReferences) {
    const auto path = tempFolder() / "out.pdf";
    PdfPrinter printer(path.string());
    FontSpec spec{"Courier New", 40, host::gdi::FONT_BOLD};
    const auto font = printer.createFont(spec);
    ASSERT_NE(font, 0);
    EXPECT_EQ(printer.charWidth(font, 'W'), 24); // 600/1000 of 40 units
    ASSERT_TRUE(printer.startDoc("job"));
    ASSERT_TRUE(printer.startPage());
    printer.drawText(300, 300, "a (b) \\c", font, 0, 0xFFFFFF);
    ASSERT_TRUE(printer.endPage());
    ASSERT_TRUE(printer.startPage());
    printer.drawText(300, 300, "second", font, 0, 0xFFFFFF);
    ASSERT_TRUE(printer.endDoc());
    EXPECT_EQ(printer.pageCount(), 2);
    std::string pdf;
    ASSERT_EQ(host::readWholeFile(path.string(), pdf), 0);
    EXPECT_EQ(pdf, printer.document());
    expectValidXref(pdf);
    EXPECT_NE(pdf.find("(a \\(b\\) \\\\c) Tj"), std::string::npos);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/F2 "), std::string::npos); // the bold face
    std::filesystem::remove_all(path.parent_path());
}

TEST(PdfPrinter, PagesNeedAJobAndAFailedWriteIsReported) {
    PdfPrinter printer("/nonexistent-folder/x/out.pdf");
    EXPECT_FALSE(printer.startPage());
    ASSERT_TRUE(printer.startDoc("job"));
    EXPECT_FALSE(printer.startDoc("again"));
    ASSERT_TRUE(printer.startPage());
    EXPECT_FALSE(printer.startPage());
    EXPECT_FALSE(printer.endDoc());
}

TEST(RecordingSurface, MetricsFollowTheFontHeightAndCallsAreLogged) {
    host::gdi::RecordingSurface surface;
    EXPECT_EQ(surface.createFont({"Arial", 0, 0}), 0);
    const auto font = surface.createFont({"Arial", 15, 0});
    host::gdi::TextMetrics m;
    ASSERT_TRUE(surface.textMetrics(font, m));
    EXPECT_EQ(m.height, 15);
    EXPECT_EQ(m.ascent, 12);
    EXPECT_EQ(surface.textWidth(font, "abcd"), 28);
    EXPECT_TRUE(surface.findFontFamily("arial").found);
    EXPECT_EQ(surface.findFontFamily("No Such Face").charset, 255);
    surface.drawText(1, 2, "x", font, 0, 0);
    surface.invalidate(nullptr);
    surface.beep(64);
    EXPECT_EQ(surface.log(), (std::vector<std::string>{"text 1,2 f1 'x'", "invalidate all", "beep 64"}));
    surface.deleteFont(font);
    EXPECT_EQ(surface.liveFonts(), 0);
}

} // namespace
