// Graph files: a picture written by the graph-file command reads back into a new window as the
// same tree; an optimizer plot is recognised; a file that cannot be read cancels the graph.
#include "graph/files/brushing.h"
#include "graph/files/graph_export.h"
#include "graph/files/kit_graph_files.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graphdoc/graph_doc.h"
#include "host/gfx/gfx.h"
#include "support/session_fixture.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace gfx = host::gfx;

namespace {

class GraphFilesTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        file = ::testing::TempDir() + "ksx_graph_files_" + std::to_string(::getpid()) + ".kgf";
        std::remove(file.c_str());
    }
    void TearDown() override {
        std::remove(file.c_str());
        SessionFixture::TearDown();
    }
    std::string file;
};

TEST_F(GraphFilesTest, APictureReadsBackAsTheSameTree) {
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    mSetupGraphLayout();
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    const double x[2] = {0.3, 0.7}, y[2] = {0.4, 0.6};
    mDrawMarker(2, x, y);
    mDrawTextAt(0.5, 0.5, "Label", 5);
    mCloseDrawingSegment();
    mCreateGraphSegments();
    // The lights of the picture travel in the file and come back into the graph read.
    gfx::openSegment("/driver/msw/kestrix0/Include/Lights");
    gfx::insertDistantLight(1, 1, -1);
    gfx::closeSegment();
    const std::string written = gfx::dumpTree("/driver/msw/kestrix0");
    mArchiveGraph(file, 1);
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(gfx::dumpTree("/driver/msw/kestrix0"), written); // the picture is left as it was

    OptiPlotCounts counts;
    EXPECT_EQ(mReadOptiPlotInfo(file, counts), 0);
    EXPECT_EQ(gfx::segmentKey("/Temp"), 0);
    mCreateGraphWindow();
    mFinishGraphFromFile(file, 0);
    ASSERT_EQ(mGetErrorCount(), 0);
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_TRUE(mGraphWindows()[1].done);
    // The new window has its own settings; the figure comes back as written.
    EXPECT_EQ(gfx::dumpTree("/driver/msw/kestrix1/Figure1"), gfx::dumpTree("/driver/msw/kestrix0/Figure1"));
    EXPECT_NE(gfx::segmentKey("/driver/msw/kestrix1/Include/Lights"), 0);
}

TEST_F(GraphFilesTest, OptimizerPlotsAreRecognised) {
    mInitGraphicsKit();
    mCreateOptiPlotWindow({3, 2, 2, 1}, 17);
    mArchiveGraph(file, 1);
    mCloseAllSegments();
    OptiPlotCounts counts;
    EXPECT_EQ(mReadOptiPlotInfo(file, counts), 1);
    EXPECT_EQ(counts.factors, 3);
    EXPECT_EQ(counts.responses, 2);
    EXPECT_EQ(counts.visibleFactors, 2);
    EXPECT_EQ(counts.visibleResponses, 1);
    EXPECT_EQ(gfx::showNetAt("/driver/msw/kestrix0", "user options", "SessionLine"), "17");
}

TEST_F(GraphFilesTest, AnOptimizerPlotWindowHoldsOnlyItsFigure) {
    // The plot draws its own panels: no data region box, legend or axis scales of a data graph.
    mBeginOptiPlot({3, 2, 2, 1}, 17);
    ASSERT_EQ(mGetErrorCount(), 0);
    const std::string tree = gfx::dumpTree("/driver/msw/kestrix0");
    EXPECT_NE(tree.find("Figure"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("Data Box"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("Legend"), std::string::npos) << tree;
    mEndOptiPlot();
}

// A graph file brings the help topic of the output it was drawn by: a nonzero "LucidoraID" is the
// opened graph's, while a file without one, or with 0, leaves the graph the topic its window got.
TEST_F(GraphFilesTest, AFileNamingAHelpTopicGivesItToTheGraph) {
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    g_StatementState.iLucidoraGraphId = 21051;
    mSetupGraphLayout();
    mCreateGraphSegments();
    mArchiveGraph(file, 1);
    ASSERT_EQ(mGetErrorCount(), 0);
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string written = "(attr \"user options\" \"lucidoraid\" \"21051\")";
    ASSERT_NE(text.find(written), std::string::npos);
    const auto opened = [&](const std::string& option) {
        std::string edited = text;
        edited.replace(edited.find(written), written.size(), option);
        std::ofstream(file, std::ios::trunc) << edited;
        g_StatementState.iLucidoraGraphId = 7;
        EXPECT_TRUE(mOpenGraphFile(file, false));
        return mGraphWindows().back().doc->mLucidoraID();
    };
    EXPECT_EQ(opened(written), 21051);
    EXPECT_EQ(opened("(attr \"user options\" \"lucidoraid\" \"0\")"), 7);
    EXPECT_EQ(opened(""), 7);
}

// A graph takes its drawing conventions from its file: a graph of version 4 reads back as one,
// can still be edited, and does not follow its worksheet to a new title (the brush styles of such
// graphs are kept for all worksheets at once); one of version 6 does. An optimizer plot reads back
// as a picture of version 1.
TEST_F(GraphFilesTest, TheGraphsVersionComesWithItsFile) {
    // The graphs go with the current worksheet, which has a title.
    mRegisterBrushingExports();
    ASSERT_TRUE(mAddWorksheet(1));
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    mSetupGraphLayout();
    mCreateGraphSegments();
    mArchiveGraph(file, 1);
    ASSERT_EQ(mGetErrorCount(), 0);
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string six = "(attr \"user options\" \"graphicsversion\" \"6\")";
    ASSERT_NE(text.find(six), std::string::npos);
    ASSERT_TRUE(mOpenGraphFile(file, false));
    CmGraphDoc* current = mGraphWindows().back().doc;
    std::string older = text;
    older.replace(older.find(six), six.size(), "(attr \"user options\" \"graphicsversion\" \"4\")");
    std::ofstream(file, std::ios::trunc) << older;
    ASSERT_TRUE(mOpenGraphFile(file, false));
    CmGraphDoc* old = mGraphWindows().back().doc;
    EXPECT_EQ(current->mGetGraphicsVersion(), 6.0f);
    EXPECT_EQ(old->mGetGraphicsVersion(), 4.0f);
    EXPECT_TRUE(old->mIsEditable());
    const CmString title = old->mGetWorksheetTitle();
    ASSERT_FALSE(title.IsEmpty());
    CmGraphDoc::mSynchBrushedGraphs(CmString("Trial"), title);
    EXPECT_EQ(current->mGetWorksheetTitle().str(), "Trial");
    EXPECT_EQ(old->mGetWorksheetTitle().str(), title.str());

    mCreateOptiPlotWindow({3, 2, 2, 1}, 17);
    mArchiveGraph(file, 1);
    mCloseAllSegments();
    ASSERT_TRUE(mOpenGraphFile(file, false));
    EXPECT_EQ(mGraphWindows().back().doc->mGetGraphicsVersion(), 1.0f);
}

TEST_F(GraphFilesTest, AnUnreadableFileCancelsTheGraph) {
    std::ofstream(file) << "(segment \"x\" (marker 1 2))";
    mInitGraphicsKit();
    mCreateGraphWindow();
    mFinishGraphFromFile(file, 0);
    EXPECT_TRUE(mGraphWindows().empty());
    EXPECT_NE(sessionText().find("* ERROR * The file may be corrupted or may not be a Kestrix "
                                 "graphics file."),
              std::string::npos)
        << sessionText();
}

// A picture of many points is written to its file in pieces as its text is made: the file holds
// the whole text, in order; a file that cannot be written is reported and leaves no file.
TEST_F(GraphFilesTest, APictureOfManyPointsIsWrittenWhole) {
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    mSetupGraphLayout();
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    std::vector<double> x(60000), y(60000);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i) / 60000, y[i] = 0.5 + 0.4 * std::sin(static_cast<double>(i) / 997);
    mDrawMarkers(static_cast<INT4>(x.size()), x.data(), y.data()); // a marker list
    mDrawConnectLine(static_cast<INT4>(x.size()), x.data(), y.data());
    mCloseDrawingSegment();
    mCreateGraphSegments();
    const std::string expected =
        gfx::metafileText("/driver/msw/kestrix0", "overwrite, follow cross-references");
    ASSERT_GT(expected.size(), std::size_t{2} << 20); // several pieces
    mArchiveGraph(file, 1);
    ASSERT_EQ(mGetErrorCount(), 0);
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written == expected) << written.size() << " bytes written of " << expected.size();
    const std::string nowhere =
        ::testing::TempDir() + "ksx_no_such_folder_" + std::to_string(::getpid()) + "/g.kgf";
    mArchiveGraph(nowhere, 1);
    EXPECT_NE(sessionText().find("* ERROR * Error in archiving graphics file"), std::string::npos)
        << sessionText();
    EXPECT_FALSE(std::ifstream(nowhere).good());
}

} // namespace
