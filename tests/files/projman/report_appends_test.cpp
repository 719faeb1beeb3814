// Appends to the report: a session section's text, a graph's picture with two empty lines after
// it, and the main window disabled only while the clipboard is in use.
#include "app/startup/engine_reset.h"
#include "files/projman/report_doc.h"
#include "graphdoc/graph_doc.h"
#include "host/clipboard/clipboard.h"
#include "host/exports/exports.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "session/line_store.h"
#include "session/session_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ReportAppendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        mResetEngineState();
        host::resetWindowModel();
        host::clipboard::reset();
        mSessionView().mEnableCommands(1);
        host::WindowSpec spec;
        spec.text = "main";
        mainWindow = host::createWindow(spec);
        host::setMainWindow(mainWindow);
        mGetReportDoc().mStartNewReport();
    }
    void TearDown() override {
        mSetFlushEveryLine(false);
        host::clipboard::reset();
        host::resetWindowModel();
        mResetEngineState();
    }
    // Writes a section with its title and lines into the session; its first line.
    static INT4 section(const std::string& title, const std::vector<std::string>& lines) {
        mSetFlushEveryLine(true);
        mStartSessionSection(title, 0);
        for (const std::string& l : lines)
            mAppendPendingOutput(l.c_str(), static_cast<INT4>(l.size()), 1);
        mSessionView().mFlushPendingOutput();
        const CmSession& s = mSessionView();
        for (INT4 i = s.lineCount() - 1; i >= 0; --i)
            if (s.mSectionAt(i) != nullptr)
                return i;
        return -1;
    }
    host::WindowId mainWindow = 0;
};

TEST_F(ReportAppendTest, SectionTextGoesToTheEndOfTheReport) {
    const INT4 first = section("Descriptive Statistics: C1", {"Variable   N   Mean", "C1         3  2.000"});
    ASSERT_GE(first, 0);
    CmReportDoc& doc = mGetReportDoc();
    doc.mControl().setSelection(0, 0); // the append goes to the end wherever the caret is
    doc.mAppendSection(first, mSessionView().lineCount() - 1);
    const std::string text = doc.mControl().text();
    EXPECT_EQ(text.rfind("Kestrix Project Report\r\r", 0), 0u) << text;
    const std::size_t title = text.find("Descriptive Statistics: C1\r");
    ASSERT_NE(title, std::string::npos) << text;
    EXPECT_NE(text.find("\rVariable   N   Mean\rC1         3  2.000\r", title), std::string::npos) << text;
    EXPECT_TRUE(host::isWindowEnabled(mainWindow));
    // Lines outside the session change nothing.
    doc.mAppendSection(100000, 100001);
    EXPECT_EQ(doc.mControl().text(), text);
}

TEST_F(ReportAppendTest, PasteAtTheEndCanAddTwoEmptyLines) {
    CmReportDoc& doc = mGetReportDoc();
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x08\0\0\0\x04", 24);
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::registerFormat("PNG"), png);
    const std::size_t before = doc.mControl().length();
    doc.mPasteAtEnd(true, true);
    const std::string text = doc.mControl().text();
    EXPECT_EQ(text.substr(before), "\x01\r\r");
    const host::RichDocument& d = doc.mControl().document();
    ASSERT_GE(d.paragraphs.size(), 3u);
    const host::RichParagraph& withPicture = d.paragraphs[d.paragraphs.size() - 3];
    ASSERT_EQ(withPicture.runs.size(), 1u);
    ASSERT_TRUE(withPicture.runs[0].picture);
    EXPECT_EQ(withPicture.runs[0].picture->width, 8);
    // The picture travels in the report's rich text.
    const std::string rtf = doc.mGetRtf();
    EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
    CmReportDoc back;
    ASSERT_TRUE(back.mSetRtf(rtf));
    EXPECT_EQ(back.mControl().document(), d);
}

TEST_F(ReportAppendTest, GraphWithoutAPictureStillBringsItsSectionText) {
    CmGraphDoc graph("Sheet 1");
    const INT4 first = section("Histogram of C1", {"  (a graph section with a note)"});
    ASSERT_GE(first, 0);
    mSessionView().mSectionAt(first)->graph = true;
    mSessionView().mSectionAt(first)->graphDoc = &graph;
    CmReportDoc& doc = mGetReportDoc();
    // The graph library reaches the append by its export's name.
    mRegisterReportExports();
    const auto append = host::findExportAs<void (*)(CmGraphDoc*)>("mAppendGraphToReport");
    ASSERT_NE(append, nullptr);
    append(&graph);
    const std::string text = doc.mControl().text();
    const std::size_t title = text.find("Histogram of C1\r");
    ASSERT_NE(title, std::string::npos) << text;
    EXPECT_NE(text.find("\r  (a graph section with a note)\r", title), std::string::npos) << text;
    EXPECT_TRUE(host::isWindowEnabled(mainWindow));
    const std::string kept = doc.mControl().text();
    doc.mAppendGraph(nullptr, -1);
    EXPECT_EQ(doc.mControl().text(), kept);
}

} // namespace
