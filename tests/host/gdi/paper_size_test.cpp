// The default paper of printing: the PAPERSIZE variable, the user's papersize file, the system's,
// then the locale; A4 when none says. A PDF job's page is that paper.
#include "host/gdi/paper_size.h"
#include "host/gdi/pdf_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets (or unsets) an environment variable for the life of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

TEST(PaperSize, NamesOfPapers) {
    host::gdi::PaperSize size;
    ASSERT_TRUE(host::gdi::paperSizeNamed("A4", size));
    EXPECT_EQ(size, (host::gdi::PaperSize{210, 297}));
    ASSERT_TRUE(host::gdi::paperSizeNamed("letter", size));
    EXPECT_DOUBLE_EQ(size.widthMm, 215.9);
    EXPECT_DOUBLE_EQ(size.heightMm, 279.4);
    ASSERT_TRUE(host::gdi::paperSizeNamed("Legal", size));
    EXPECT_DOUBLE_EQ(size.heightMm, 355.6);
    EXPECT_FALSE(host::gdi::paperSizeNamed("napkin", size));
}

TEST(PaperSize, TheVariableThenTheUsersFileDecide) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ksx-paper-size-test";
    std::filesystem::create_directories(folder);
    const EnvironmentValue config("XDG_CONFIG_HOME", folder.c_str());
    {
        const EnvironmentValue paper("PAPERSIZE", "letter");
        EXPECT_DOUBLE_EQ(host::gdi::systemPaperSize().widthMm, 215.9);
        // A PDF job's page is that paper: 8.5 by 11 inches.
        host::gdi::PdfPrinter printer((folder / "x.pdf").string());
        EXPECT_EQ(printer.pageWidth(), host::gdi::PdfPrinter::kUnitsPerInch * 17 / 2);
        EXPECT_EQ(printer.pageHeight(), host::gdi::PdfPrinter::kUnitsPerInch * 11);
    }
    const EnvironmentValue paper("PAPERSIZE", nullptr);
    std::ofstream(folder / "papersize") << "# the user's paper\n  legal\n";
    EXPECT_DOUBLE_EQ(host::gdi::systemPaperSize().heightMm, 355.6);
    std::ofstream(folder / "papersize") << "a4\n";
    EXPECT_EQ(host::gdi::systemPaperSize(), (host::gdi::PaperSize{210, 297}));
    host::gdi::PdfPrinter printer((folder / "x.pdf").string());
    EXPECT_EQ(printer.pageWidth(), std::lround(210 / 25.4 * host::gdi::PdfPrinter::kUnitsPerInch));
    EXPECT_EQ(printer.pageHeight(), std::lround(297 / 25.4 * host::gdi::PdfPrinter::kUnitsPerInch));
    std::filesystem::remove_all(folder);
}

} // namespace
