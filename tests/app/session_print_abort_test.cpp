// Printing the session window from its menu command: the copies chosen in the print dialog, the
// abort window up while pages go out ("Now printing Session window."), and Cancel in it stopping
// the job without a file.
#include "app/windows/quasi_modal.h"
#include "host/gdi/pdf_printer.h"
#include "host/gdi/print_dialog.h"
#include "session_view_fixture.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace host;

namespace {

// What a watched printer saw; the printer itself goes with the print job.
struct PrintRecord {
    int pages = 0;
    int cancelOnPage = 0;
    bool sawContinue = true;
    std::vector<std::string> abortTexts;
    std::vector<std::vector<std::string>> pageTexts;
};

// A printer that notes the abort window at each page and can press its Cancel on a page.
class WatchedPrinter : public gdi::PdfPrinter {
public:
    WatchedPrinter(const std::string& path, PrintRecord& record) : PdfPrinter(path), m_record(record) {}
    bool startPage() override {
        const bool ok = PdfPrinter::startPage();
        ++m_record.pages;
        const WindowId abort = mStartAbort("unused"); // the window already up
        for (WindowId child : childWindows(abort))
            if (windowClass(child) == "Static")
                m_record.abortTexts.push_back(windowTitle(child));
        m_record.sawContinue = m_record.sawContinue && mShouldPrintingContinue();
        if (m_record.pages == m_record.cancelOnPage)
            sendMessage(abort, WM_COMMAND, 2, 0);
        return ok;
    }
    bool endDoc() override {
        m_record.pageTexts = pageTexts();
        return PdfPrinter::endDoc();
    }

private:
    PrintRecord& m_record;
};

class SessionPrintAbortTest : public SessionViewTest {
protected:
    void SetUp() override {
        SessionViewTest::SetUp();
        path = std::filesystem::temp_directory_path() /
               ("ksx_print_abort_" + std::to_string(::getpid()) + ".pdf");
    }
    void TearDown() override {
        gdi::setPrintDialogProvider({});
        mEndAbort();
        std::filesystem::remove(path);
        SessionViewTest::TearDown();
    }
    // The print dialog answers with a watched printer and `copies`.
    void choose(int copies, int cancelOnPage = 0) {
        record.cancelOnPage = cancelOnPage;
        const std::string file = path.string();
        gdi::setPrintDialogProvider([this, file, copies](bool) {
            gdi::PrintChoice c;
            c.device = std::make_unique<WatchedPrinter>(file, record);
            c.copies = copies;
            return c;
        });
    }
    PrintRecord record;
    std::filesystem::path path;
};

TEST_F(SessionPrintAbortTest, CopiesPrintOnPagesOfTheirOwnWithTheAbortWindowUp) {
    session().mInsertOutput("alpha\nbeta\n", true);
    choose(2);
    app->routeCommand(41020);
    ASSERT_EQ(record.pageTexts.size(), 2u);
    EXPECT_EQ(record.pageTexts[0], record.pageTexts[1]);
    EXPECT_EQ(record.pageTexts[0][0], "alpha");
    EXPECT_EQ(record.abortTexts,
              (std::vector<std::string>{"Now printing Session window.", "Now printing Session window."}));
    EXPECT_TRUE(record.sawContinue);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The abort window is gone afterwards; the main window takes input again.
    EXPECT_TRUE(mShouldPrintingContinue());
    EXPECT_TRUE(isWindowEnabled(frame()->window()));
}

TEST_F(SessionPrintAbortTest, CancelInTheAbortWindowStopsTheJob) {
    session().mInsertOutput("alpha\nbeta\n", true);
    choose(5, 2);
    app->routeCommand(41020);
    EXPECT_EQ(record.pages, 2); // the second copy's page was begun, then printing stopped
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(mShouldPrintingContinue());
}

} // namespace
