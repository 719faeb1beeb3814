// Printing the session: every line inside the margins, long lines continued, new pages when the
// page is full, the selection alone, and the printer's problems reported.
#include "app/startup/engine_reset.h"
#include "host/gdi/pdf_printer.h"
#include "host/gdi/recording_surface.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class SessionPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        path = std::filesystem::temp_directory_path() /
               ("ksx_print_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf");
    }
    void TearDown() override {
        std::filesystem::remove(path);
        mResetEngineState();
    }
    std::filesystem::path path;
};

TEST_F(SessionPrintTest, EveryLinePrintsAndLongLinesContinue) {
    CmSession s(1000);
    host::gdi::RecordingSurface window;
    s.mStartEditor(&window);
    // 9-point Courier at 300 units per inch: 37 units high, 23 wide; 6 inches of text: 78 characters.
    s.mInsertOutput("first\n\n" + std::string(100, 'x') + "\nlast", true);
    host::gdi::PdfPrinter printer(path.string());
    ASSERT_TRUE(s.mPrintWindow(&printer, false));
    ASSERT_EQ(printer.pageCount(), 1);
    EXPECT_EQ(printer.pageTexts()[0],
              (std::vector<std::string>{"first", std::string(78, 'x'), std::string(22, 'x'), "last"}));
    EXPECT_TRUE(std::filesystem::exists(path));
    // The window's fonts are made again on the window afterwards.
    EXPECT_EQ(s.mGetFont(0).fontSurface, &window);
    EXPECT_EQ(window.liveFonts(), 3);
}

TEST_F(SessionPrintTest, FullPageStartsANewOne) {
    CmSession s(1000);
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    s.mInsertOutput(text, true);
    host::gdi::PdfPrinter printer(path.string());
    ASSERT_TRUE(s.mPrintWindow(&printer, false));
    // 9 inches inside the margins hold 72 lines 37 units high.
    ASSERT_EQ(printer.pageCount(), 1);
    std::size_t printed = 0;
    for (const auto& page : printer.pageTexts())
        printed += page.size();
    EXPECT_EQ(printed, 60u);
    s.margins().top = 4.0;
    s.margins().bottom = 4.0;
    host::gdi::PdfPrinter second(path.string());
    ASSERT_TRUE(s.mPrintWindow(&second, false));
    EXPECT_EQ(second.pageCount(), 3); // 3 inches of page: 24 lines a page
    EXPECT_EQ(second.pageTexts()[1].front(), "line 24");
}

TEST_F(SessionPrintTest, SelectionAloneAndEmptySelectionPrintsNothing) {
    CmSession s(1000);
    s.mInsertOutput("abcdef\nghijkl\nmnopqr", true);
    host::gdi::PdfPrinter printer(path.string());
    s.mSetSelection({SELECT_STREAM, 0, 1, 2, 3, false});
    ASSERT_TRUE(s.mPrintWindow(&printer, true));
    EXPECT_EQ(printer.pageTexts()[0], (std::vector<std::string>{"cdef", "ghi"}));
    s.mSetSelection({SELECT_COLUMNS, 0, 2, 1, 3, false});
    host::gdi::PdfPrinter columns(path.string());
    ASSERT_TRUE(s.mPrintWindow(&columns, true));
    EXPECT_EQ(columns.pageTexts()[0], (std::vector<std::string>{"bc", "hi", "no"}));
    s.mSetSelection({SELECT_STREAM, 1, 1, 2, 2, false});
    host::gdi::PdfPrinter none(path.string());
    EXPECT_TRUE(s.mPrintWindow(&none, true));
    EXPECT_EQ(none.pageCount(), 0);
}

TEST_F(SessionPrintTest, RangesStartOnNewPages) {
    CmSession s(1000);
    s.mInsertOutput("a\nb\nc\nd", true);
    host::gdi::PdfPrinter printer(path.string());
    ASSERT_TRUE(s.mPrintRanges(&printer, {{0, 1}, {3, 3}}));
    ASSERT_EQ(printer.pageCount(), 2);
    EXPECT_EQ(printer.pageTexts()[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(printer.pageTexts()[1], (std::vector<std::string>{"d"}));
}

TEST_F(SessionPrintTest, PrinterProblemsAreReported) {
    CmSession s(1000);
    s.mInsertOutput("text", true);
    EXPECT_FALSE(s.mPrintWindow(nullptr, false));
    EXPECT_NE(g_MessageCollector.find(MSG_PRINT_DC_ERROR), nullptr);
    s.margins().left = 5;
    s.margins().right = 5;
    host::gdi::PdfPrinter printer(path.string());
    EXPECT_FALSE(s.mPrintWindow(&printer, false));
    EXPECT_NE(g_MessageCollector.find(MSG_PRINT_MARGIN_TOO_BIG), nullptr);
    s.margins() = PageMargins{};
    host::gdi::PdfPrinter unwritable("/nonexistent-folder/x.pdf");
    EXPECT_FALSE(s.mPrintWindow(&unwritable, false));
    EXPECT_NE(g_MessageCollector.find(MSG_WRITE_ERROR), nullptr);
}

} // namespace
