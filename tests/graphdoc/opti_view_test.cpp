// A response-optimizer plot's scrolled view: the scroll rule of each bar action, the windows and
// cameras of its three parts, and scrolling that moves the cameras by whole panels.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graphdoc_fixture.h"
#include "graphdoc/opti_view.h"
#include "host/gfx/gfx.h"

using namespace ksxtest;
namespace gfx = host::gfx;

namespace {

TEST(OptiScrollRule, EachActionMovesTheBlockAsFarAsItMay) {
    struct Case {
        INT4 code, position, visible, total, thumb, expected;
    };
    const Case cases[] = {
        {0, 0, 4, 10, 0, 0}, // line up at the top: stays
        {0, 3, 4, 10, 0, 2}, // line up
        {1, 5, 4, 10, 0, 6}, // line down
        {1, 6, 4, 10, 0, 6}, // line down at the end: 4 + 6 is not less than 10
        {3, 0, 4, 10, 0, 3}, // page down by visible - 1
        {3, 3, 4, 10, 0, 6}, // and again
        {3, 6, 4, 10, 0, 6}, // and no further
        {3, 1, 6, 8, 0, 2},  // page down held at the last block
        {2, 2, 6, 8, 0, 0},  // page up from below a page: to the start
        {2, 7, 4, 10, 0, 4}, // page up by visible - 1
        {4, 1, 4, 10, 5, 5}, // thumb let go
        {5, 1, 4, 10, 5, 1}, // thumb dragged: nothing yet
        {8, 1, 4, 10, 5, 1}, // end of scrolling
        {1, 0, 6, 6, 0, 0},  // everything shows: no line down
    };
    for (const Case& c : cases)
        EXPECT_EQ(ged::mOptiScrollTarget(c.code, c.position, c.visible, c.total, c.thumb), c.expected)
            << "code " << c.code << " at " << c.position << " of " << c.visible << "/" << c.total;
}

class OptiView : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        doc = std::make_unique<CmGraphDoc>();
        doc->mSetSegmentNumber(4);
        doc->mSetAspectRatio(0.75f);
        base = doc->mGetHoopsSegmentName().str() + "/Figure1/optiplot";
        gfx::createSegment(base);
        gfx::openSegment(doc->mGetHoopsSegmentName().str());
        gfx::setUserOptions("OptiPlot = 1, OptiNumFactors = 8, OptiNumResps = 10, OptiVisFactors = 6, "
                            "OptiVisResps = 4");
        gfx::closeSegment();
    }
    void TearDown() override {
        doc.reset();
        GraphLibraryTest::TearDown();
    }
    gfx::Camera camera(const char* part) const {
        gfx::openSegment(base + "/" + part);
        const gfx::Camera c = *gfx::showNetCamera();
        gfx::closeSegment();
        return c;
    }
    gfx::Window window(const char* part) const {
        gfx::openSegment(base + "/" + part);
        const gfx::Window w = *gfx::showWindow();
        gfx::closeSegment();
        return w;
    }

    std::unique_ptr<CmGraphDoc> doc;
    std::string base;
};

TEST_F(OptiView, PartsShowTheFirstBlockOfPanels) {
    doc->mInitOptiView(6, 4, 8, 10);
    // panels: 6 columns of the 8 from x 0, rows 10 - 3 .. 10 from the top
    const gfx::Camera plot = camera("plot");
    EXPECT_FLOAT_EQ(plot.target.x, 3);
    EXPECT_FLOAT_EQ(plot.target.y, 9); // 10 - 4 / 2 + 1
    EXPECT_FLOAT_EQ(plot.position.z, -50);
    EXPECT_FLOAT_EQ(plot.width, 6);
    EXPECT_FLOAT_EQ(plot.height, 4);
    EXPECT_EQ(plot.projection, "stretched");
    const gfx::Window w = window("plot");
    EXPECT_FLOAT_EQ(w.left, -0.7f);
    EXPECT_FLOAT_EQ(w.right, 0.995f);
    EXPECT_FLOAT_EQ(w.bottom, -0.995f);
    EXPECT_FLOAT_EQ(w.top, 0.7f);
    const gfx::Camera rows = camera("xlabels"), columns = camera("ylabels");
    EXPECT_FLOAT_EQ(rows.target.x, 0);
    EXPECT_FLOAT_EQ(rows.target.y, 9);
    EXPECT_FLOAT_EQ(rows.height, 4);
    EXPECT_FLOAT_EQ(columns.target.x, 3);
    EXPECT_FLOAT_EQ(columns.width, 6);
    EXPECT_FLOAT_EQ(columns.height, 0.75f);
}

TEST_F(OptiView, FewerPanelsThanTheBlockShrinkThePlotsWindow) {
    doc->mInitOptiView(6, 4, 2, 2);
    // two factors count as five; two responses fill half the rows
    const gfx::Window w = window("plot");
    EXPECT_NEAR(w.right, 1 - 1.7 / 6 - 0.005, 1e-6);
    EXPECT_NEAR(w.bottom, 1.7 * 2 / 4 - 1 + 0.005, 1e-6);
    const gfx::Camera plot = camera("plot");
    EXPECT_FLOAT_EQ(plot.target.x, 2.5f);
    EXPECT_FLOAT_EQ(plot.target.y, 2); // 2 / 2 + 1
    EXPECT_FLOAT_EQ(plot.width, 5);
    EXPECT_FLOAT_EQ(plot.height, 2);
}

TEST_F(OptiView, ScrollingMovesTheCamerasByWholePanels) {
    doc->mInitOptiView(6, 4, 8, 10);
    // vertical page down three times: 3, 6, then nothing
    EXPECT_TRUE(doc->mScrollOptiWindow(1, 0, 3, 0));
    EXPECT_EQ(doc->mGetOptiScrollPosition(1), 3);
    EXPECT_TRUE(doc->mScrollOptiWindow(1, 3, 3, 0));
    EXPECT_EQ(doc->mGetOptiScrollPosition(1), 6);
    EXPECT_FALSE(doc->mScrollOptiWindow(1, 6, 3, 0));
    EXPECT_EQ(doc->mGetOptiScrollPosition(1), 6);
    EXPECT_FLOAT_EQ(camera("plot").target.y, 3); // later rows lie lower
    EXPECT_FLOAT_EQ(camera("xlabels").target.y, 3);
    EXPECT_FLOAT_EQ(camera("ylabels").target.y, 0);
    // horizontal: line right twice, then page left from 2 back to 0
    EXPECT_TRUE(doc->mScrollOptiWindow(0, 0, 1, 0));
    EXPECT_TRUE(doc->mScrollOptiWindow(0, 1, 1, 0));
    EXPECT_FALSE(doc->mScrollOptiWindow(0, 2, 1, 0)); // 6 + 2 is not less than 8
    EXPECT_FLOAT_EQ(camera("plot").target.x, 5);
    EXPECT_FLOAT_EQ(camera("ylabels").target.x, 5);
    EXPECT_TRUE(doc->mScrollOptiWindow(0, 2, 2, 0));
    EXPECT_EQ(doc->mGetOptiScrollPosition(0), 0);
    EXPECT_FLOAT_EQ(camera("plot").target.x, 3);
    EXPECT_FLOAT_EQ(camera("ylabels").target.x, 3);
    EXPECT_FLOAT_EQ(camera("xlabels").target.x, 0);
    // drawn again, the parts start over and take the bars' positions
    doc->mInitOptiView(6, 4, 8, 10);
    doc->mApplyOptiScroll();
    EXPECT_FLOAT_EQ(camera("plot").target.y, 3);
    EXPECT_FLOAT_EQ(camera("plot").target.x, 3);
}

TEST_F(OptiView, UserOptionsThatDoNotReadGiveTheDefaultBlock) {
    INT4 f = 0, r = 0, vf = 0, vr = 0;
    CmGraphDoc::mGetOptiUserOptions(doc->mGetHoopsSegmentName().str(), f, r, vf, vr);
    EXPECT_EQ(f, 8);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(vf, 6);
    EXPECT_EQ(vr, 4);
    CmGraphDoc::mGetOptiUserOptions("/no/such/graph", f, r, vf, vr);
    EXPECT_EQ(f, 6);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(vf, 6);
    EXPECT_EQ(vr, 4);
}

} // namespace
