// The data window's printout: pages of the worksheet's cells as text, and the job on a PDF
// printer.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "host/gdi/pdf_printer.h"
#include "worksheet/access.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class WorksheetPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        ASSERT_NE(mCreateDeditWindow(), 0u);
        view = g_pCurrentWorksheet->mGetView();
        ASSERT_NE(view, nullptr);
        // C1: 1.5 3 * 6 7.5; C2 hidden; C3: texts in rows 1-2.
        for (INT4 r = 1; r <= 5; ++r)
            mSetNumericCell(1, r, r * 1.5);
        mSetNumericCell(1, 3, kMissingValue);
        mSetNumericCell(2, 1, 99);
        mSetAlphaCell(3, 1, "abc");
        mSetAlphaCell(3, 2, "longer text");
        view->mShowColumns(2, 2, true);
    }
    void TearDown() override { mResetEngineState(); }
    CmWorksheetView* view = nullptr;
};

TEST_F(WorksheetPrintTest, PagesHoldTheShownColumnsUnderTheirHeadings) {
    const std::string title = g_pCurrentWorksheet->mGetTitle().str();
    // Six lines a page: the four heading lines and two rows.
    const auto pages = mLayoutWorksheetPages(*g_pCurrentWorksheet, view, 6, 80);
    ASSERT_EQ(pages.size(), 3u);
    // Cells as the data window shows them (the column's display format).
    std::string shown[5];
    for (INT4 r = 1; r <= 5; ++r)
        mFormatGridCell(*g_pCurrentWorksheet, 1, r, shown[r - 1]);
    const auto cell = [](const std::string& text) { return std::string(6 - text.size(), ' ') + text; };
    const std::vector<std::string> first = {
        title,
        "",
        "          C1           C3",
        std::string(25, ' '),
        "     1" + cell(shown[0]) + "          abc",
        "     2" + cell(shown[1]) + "  longer text",
    };
    EXPECT_EQ(pages[0], first);
    EXPECT_EQ(pages[1][4], "     3     *             ");
    ASSERT_EQ(pages[2].size(), 5u); // row 5 alone
    EXPECT_EQ(pages[2][4], "     5" + cell(shown[4]) + std::string(13, ' '));
    for (const auto& page : pages)
        EXPECT_EQ(page[0], title);
}

TEST_F(WorksheetPrintTest, ColumnsThatDoNotFitPrintOnFurtherPages) {
    // 20 characters: the row numbers and C1, then C3 on its own pages.
    const auto pages = mLayoutWorksheetPages(*g_pCurrentWorksheet, view, 20, 20);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][2], "          C1");
    EXPECT_EQ(pages[1][2], "                   C3");
    EXPECT_EQ(pages[1].size(), 9u);
    // An empty worksheet: one page of its heading.
    mResetEngineState();
    ASSERT_NE(mCreateDeditWindow(), 0u);
    const auto empty = mLayoutWorksheetPages(*g_pCurrentWorksheet, g_pCurrentWorksheet->mGetView(), 20, 80);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].size(), 4u);
}

TEST_F(WorksheetPrintTest, TheWindowsPrintOptionsLeaveOutRowNumbersLabelsAndNames) {
    g_pCurrentWorksheet->mSetTitle("Sheet", false);
    mSetNumericCell(1, 1, 4);
    for (INT4 r = 2; r <= 5; ++r)
        mSetNumericCell(1, r, kMissingValue);
    view->mShowColumns(3, 3, true);
    const struct {
        bool rowLabels, columnLabels, names;
        std::vector<std::string> first; // the first page, for six lines a page
    } cases[] = {
        {true, true, true, {"Sheet", "", "          C1", "            ", "     1     4", "     2     *"}},
        {false, true, true, {"Sheet", "", "C1", "  ", " 4", " *"}},
        {true, false, true, {"Sheet", "", "            ", "     1     4", "     2     *", "     3     *"}},
        {true, true, false, {"Sheet", "", "          C1", "     1     4", "     2     *", "     3     *"}},
        {false, false, false, {"Sheet", "", " 4", " *", " *", " *"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowLabels << c.columnLabels << c.names);
        CmDataWindowSettings& options = g_pCurrentWorksheet->mGetWindowSettings();
        options.bPrintRowLabels = c.rowLabels;
        options.bPrintColumnLabels = c.columnLabels;
        options.bPrintColumnNames = c.names;
        const auto pages = mLayoutWorksheetPages(*g_pCurrentWorksheet, view, 6, 80);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages[0], c.first);
    }
}

TEST_F(WorksheetPrintTest, PrintsOnAPdfPrinter) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ksx_ws_print_" + std::to_string(getpid()) + ".pdf"))
            .string();
    {
        host::gdi::PdfPrinter printer(path);
        EXPECT_TRUE(mPrintWorksheetCells(*g_pCurrentWorksheet, view, printer, "KESTRIX - Worksheet 1"));
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("longer text"), std::string::npos);
    std::filesystem::remove(path);
    // A printer that cannot be written: the job fails.
    host::gdi::PdfPrinter bad("/nonexistent/dir/x.pdf");
    EXPECT_FALSE(mPrintWorksheetCells(*g_pCurrentWorksheet, view, bad, "job"));
}

} // namespace
