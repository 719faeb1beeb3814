// The main frame's Help menu and F1 on the help service, print mode's open, print and close,
// and the printable area inside the margins.
#include "app/windows/context_help.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/printable_area.h"
#include "host/gdi/pdf_printer.h"
#include "host/gdi/print_dialog.h"
#include "host/help/help_service.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "shell_fixture.h"

#include <algorithm>
#include <filesystem>

using namespace host;

namespace {

class FrameHelpTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        setHelpViewer([this](const HelpRequest& r) {
            shown.push_back(r);
            return true;
        });
    }
    void TearDown() override {
        setHelpViewer({});
        ClearDialogHelp();
        ShellTest::TearDown();
    }
    void command(uint32_t id) { sendMessage(frame()->window(), WM_COMMAND, id, 0); }
    void drain() {
        Message m;
        while (peekMessage(m, true))
            dispatchMessage(m);
    }
    std::vector<HelpRequest> shown;
};

TEST_F(FrameHelpTest, HelpMenuItemsOpenTheirFiles) {
    struct Case {
        uint32_t id;
        unsigned command;
        uint32_t context;
        const char* file;
    };
    // Every help file the menu names is served from the help book: none gives a box.
    const Case cases[] = {
        {43005, HELP_CONTENTS, 0, "KSX13.HLP"},      {43020, HELP_CONTEXT, 49168, "KSX13.HLP"},
        {43025, HELP_PARTIALKEY, 0, "KSX13.HLP"},    {43030, HELP_HELPONHELP, 0, "KSX13.HLP"},
        {43026, HELP_CONTENTS, 0, "KSX13SC.HLP"},    {40766, HELP_PARTIALKEY, 0, "KSX13SC.HLP"},
        {43027, HELP_CONTENTS, 0, "KSX13LU.HLP"},    {40763, HELP_PARTIALKEY, 0, "KSX13LU.HLP"},
        {40764, HELP_CONTENTS, 0, "KSX13US.HLP"},    {40706, HELP_CONTENTS, 0, "KSX13TUT.HLP"},
        {40765, HELP_PARTIALKEY, 0, "KSX13TUT.HLP"},
    };
    for (const Case& c : cases) {
        shown.clear();
        boxes.boxes.clear();
        command(c.id);
        ASSERT_EQ(shown.size(), 1u) << c.id;
        EXPECT_EQ(shown[0].command, c.command) << c.id;
        EXPECT_EQ(shown[0].context, c.context) << c.id;
        EXPECT_EQ(shown[0].file, c.file) << c.id;
        EXPECT_TRUE(boxes.boxes.empty()) << c.id;
    }
}

TEST_F(FrameHelpTest, F1ShowsTheDialogTopicElseTheContentsOverTheProgramsWindows) {
    SetDialogHelp("Print Setup");
    command(57670);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].context, 13955u);
    EXPECT_EQ(shown[0].command, HELP_CONTEXT);
    ClearDialogHelp();
    activate(app->m_pSessionView);
    command(57670);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].command, HELP_CONTENTS);
    app->m_bSessionRunning = false; // no window of the session counts as active
    command(57670);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(FrameHelpTest, IdWithoutMenuItemReportsAFailedPrecondition) {
    command(44109);
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"false"}));
}

TEST_F(FrameHelpTest, MoreWindowsActivatesTheChosenWindowAndRestoresIt) {
    for (int i = 0; i < 10; ++i)
        app->mOpenWorksheetWindow();
    const WindowId last = app->m_pWorksheetView->frame()->window();
    setWindowText(last, "Worksheet 11 ***");
    activate(app->m_pSessionView);
    setShowState(last, ShowState::Minimized);
    std::vector<std::string> listed;
    int selected = -2;
    setDialogResponder([&](WindowId dlg) {
        EXPECT_EQ(windowTitle(dlg), "Activate a Window");
        listed = listItems(dlg, 14026);
        selected = listSelection(dlg, 14026);
        const auto at = std::find(listed.begin(), listed.end(), "Worksheet 11 ***");
        listSetSelection(dlg, 14026, static_cast<int>(at - listed.begin()));
        sendMessage(dlg, WM_COMMAND, 14026 | (LBN_DBLCLK << 16), 0);
    });
    command(65279);
    setDialogResponder({});
    ASSERT_GE(listed.size(), 12u); // all the windows, not only the nine of the menu
    EXPECT_EQ(listed[0], "Session");
    EXPECT_EQ(selected, 0); // the active window
    EXPECT_EQ(activeMdiChild(frame()->mdiClient()), last);
    EXPECT_NE(showState(last), ShowState::Minimized);
}

TEST_F(FrameHelpTest, PrintSetupShowsThePrintDialogWithItsHelpTopic) {
    UINT4 contextWhileUp = 0;
    int shownCount = 0;
    host::gdi::setPrintDialogProvider([&](bool) {
        ++shownCount;
        contextWhileUp = mGetDialogHelpContext();
        return host::gdi::PrintChoice{};
    });
    command(41025);
    host::gdi::setPrintDialogProvider({});
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(contextWhileUp, 13955u);
    EXPECT_EQ(mGetDialogHelpContext(), 0u);
    EXPECT_EQ(mLastDialogCommand(), 41025);
}

TEST(PrintKind, ByTheFilesExtension) {
    const std::pair<const char*, INT4> cases[] = {{"data.ksw", 1},  {"/tmp/A.KSP", 2}, {"plot.kgf", 3},
                                                  {"x.ksw.kgf", 1}, {"notes.txt", 0},  {"KSW", 0}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(mPrintKindOfFile(name), kind) << name;
}

TEST_F(FrameHelpTest, PrintModeOpensPrintsAndCloses) {
    // A file that cannot be printed: the box, and the program closes through Exit.
    const std::string unknown = "notes.txt";
    sendMessage(frame()->window(), WM_KSX_PRINT_OPEN, 0, reinterpret_cast<LPARAM>(&unknown));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "notes.txt");
    EXPECT_EQ(boxes.boxes[0].caption, "Kestrix Print Failed");
    EXPECT_EQ(frame()->m_iPendingPrintKind, 0);
    drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].second, "Stop.\n");

    // A graph file: its kind waits for the input wait, which asks for the print and close.
    queued.clear();
    const std::string graph = "/nonexistent/plot.KGF";
    sendMessage(frame()->window(), WM_KSX_PRINT_OPEN, 0, reinterpret_cast<LPARAM>(&graph));
    EXPECT_EQ(frame()->m_iPendingPrintKind, 3);
    sendMessage(frame()->window(), WM_KSX_PRINT_AND_CLOSE, 3, 0);
    drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].second, "Stop.\n");
    // No file named: nothing happens.
    queued.clear();
    sendMessage(frame()->window(), WM_KSX_PRINT_OPEN, 0, 0);
    drain();
    EXPECT_TRUE(queued.empty());
}

TEST(PrintableArea, MarginsLessWhatThePrinterCannotPrint) {
    // A page of 2550 x 3300 pixels printable from (75, 75) over 2400 x 3150 (203 x 267 mm).
    const PrinterPageGeometry letter{true, 2550, 3300, 75, 75, 2400, 3150, 203, 267};
    // Unprintable margins of 200 pixels (about 16.9 mm) on every side.
    const PrinterPageGeometry wide{true, 2550, 3300, 200, 200, 2150, 2900, 182, 246};
    struct Case {
        PrinterPageGeometry page;
        INT4 left, right, top, bottom;
        bool ok;
        PrintableArea area;
    };
    const Case cases[] = {
        // Margins inside the unprintable ones: the whole printable area.
        {wide, 63, 63, 127, 127, true, {0, 0, 2150, 2900}},
        {letter, 0, 0, 0, 0, true, {0, 0, 2400, 3150}},
        // 254 tenths of a millimetre is 300 pixels across and 299 down (truncated), less the 75
        // the printer leaves on each side.
        {letter, 254, 254, 254, 254, true, {225, 224, 1950, 2702}},
        {letter, 63, 63, 127, 127, true, {0, 74, 2400, 3002}},
        // Margins that leave nothing: the whole printable area, and false.
        {letter, 1100, 1100, 100, 100, false, {0, 0, 2400, 3150}},
        // The printer did not answer the escapes.
        {PrinterPageGeometry{false, 0, 0, 0, 0, 2400, 3150, 203, 267},
         100,
         100,
         100,
         100,
         false,
         {0, 0, 2400, 3150}},
    };
    for (const Case& c : cases) {
        PrintableArea area;
        EXPECT_EQ(mComputePrintableArea(c.page, c.left, c.right, c.top, c.bottom, area), c.ok) << c.left;
        EXPECT_EQ(area, c.area) << c.left << " " << c.top;
    }
}

TEST(PrintableArea, OfThePdfPrinter) {
    host::gdi::PdfPrinter printer("/nonexistent/unused.pdf");
    const PrinterPageGeometry g = mPrinterPageGeometry(printer);
    EXPECT_EQ(g.horzRes, 2400);
    EXPECT_EQ(g.vertRes, 3150);
    EXPECT_EQ(g.horzSizeMm, 203);
    EXPECT_EQ(g.vertSizeMm, 267);
    INT4 left = -1, top = -1, width = -1, height = -1;
    EXPECT_TRUE(mGetPrintableArea(printer, 254, 254, 254, 254, left, top, width, height));
    EXPECT_EQ(left, 225);
    EXPECT_EQ(top, 224);
    EXPECT_EQ(width, 1950);
    EXPECT_EQ(height, 2702);
}

} // namespace

namespace {

TEST(PlatformHelpers, EditSelection) {
    host::resetWindowModel();
    const WindowId edit = host::createEditControl(0, 1, 0, "twelve chars");
    struct Case {
        INT4 start, end, wantStart, wantEnd;
    };
    const Case cases[] = {{-1, -1, 12, 12}, {2, 5, 2, 5}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        mEditSetSelection(edit, c.start, c.end, false);
        int start = -9, end = -9;
        host::editGetSelection(edit, start, end);
        EXPECT_EQ(start, c.wantStart) << c.start;
        EXPECT_EQ(end, c.wantEnd) << c.start;
        WindowId window = 0;
        INT4 selectionEnd = -9;
        mEditGetSelection(edit, &window, &selectionEnd);
        EXPECT_EQ(window, edit);
        EXPECT_EQ(selectionEnd, c.wantEnd);
    }
    mEditGetSelection(edit, nullptr, nullptr); // no addresses: nothing stored, no fault
    host::resetWindowModel();
}

TEST(PlatformHelpers, TemporaryFileNames) {
    std::string name;
    EXPECT_EQ(mGetTempFileName("KSXWORK", 0x2AF, name), 0x2AFu);
    EXPECT_EQ(name.substr(name.rfind('/') + 1), "KSX2AF.TMP");
    EXPECT_FALSE(std::filesystem::exists(name)); // a given number makes no file
    std::string first, second;
    const UINT4 a = mGetTempFileName("ab", 0, first);
    const UINT4 b = mGetTempFileName("ab", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(first.substr(first.rfind('/') + 1, 2), "ab");
    std::filesystem::remove(first);
    std::filesystem::remove(second);
    EXPECT_EQ(mGetFreeResources(0), 100);
}

} // namespace
