// Where graph windows go: sizes fitted to an aspect ratio, the cascade of new windows with its
// wrap at the client area's edges, the tiles of n windows, and tiling the frames of open graphs.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_placement.h"
#include "host/win/window.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphPlacement, SizesAreFittedToTheAspectRatioOnOneSide) {
    struct Case {
        INT4 width, height;
        double ratio;
        INT4 ax, ay;
        INT4 wantWidth, wantHeight;
    };
    const Case cases[] = {
        {600, 400, 0.5, 1, 1, 600, 300},  // too high: the height shrinks
        {600, 200, 0.5, 1, 1, 400, 200},  // too wide: the width shrinks
        {400, 400, 1.0, 1, 1, 400, 400},  // fits
        {600, 400, 0.5, 2, 1, 400, 400},  // tall display pixels: v = 200
        {600, 400, 0.5, 1, 2, 600, 150},  // wide display pixels: u = 300
        {100, 100, 0.333, 1, 1, 100, 33}, // rounded to the nearest pixel
        {600, 400, 0.0, 1, 1, 600, 400},  // no ratio: unchanged
    };
    for (const Case& c : cases) {
        INT4 w = c.width, h = c.height;
        ged::mFitSizeToAspect(w, h, c.ratio, c.ax, c.ay);
        EXPECT_EQ(w, c.wantWidth) << c.width << "x" << c.height << " " << c.ratio;
        EXPECT_EQ(h, c.wantHeight) << c.width << "x" << c.height << " " << c.ratio;
    }
}

TEST(GraphPlacement, NewWindowsCascadeAndWrapAtTheClientEdges) {
    ged::GraphCascade cascade;
    std::vector<std::pair<INT4, INT4>> places;
    for (int i = 0; i < 6; ++i) {
        const host::Rect r = ged::mNextCascadePlace(cascade, 50, 40, 100, 80, 20);
        EXPECT_EQ(r.width(), 50);
        EXPECT_EQ(r.height(), 40);
        places.emplace_back(r.left, r.top);
    }
    // The first opens at (0, 0); the fourth would cross both edges and starts again.
    EXPECT_EQ(places,
              (std::vector<std::pair<INT4, INT4>>{{0, 0}, {20, 20}, {40, 40}, {0, 0}, {20, 20}, {40, 40}}));
    EXPECT_EQ(cascade.step, 20);
    // Only one edge crossed: only that coordinate starts again.
    ged::GraphCascade wide{40, 0, 20, false};
    const host::Rect r = ged::mNextCascadePlace(wide, 50, 40, 100, 80, 99);
    EXPECT_EQ(r, (host::Rect{0, 20, 50, 60}));
    // A negative coordinate goes to the far side.
    ged::GraphCascade behind{-30, -30, 10, false};
    const host::Rect far = ged::mNextCascadePlace(behind, 50, 40, 100, 80, 10);
    EXPECT_EQ(far, (host::Rect{50, 40, 100, 80}));
}

TEST(GraphPlacement, TilesFillTheClientAreaRowByRow) {
    struct Case {
        size_t count;
        INT4 columns, rows;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 2, 2}, Case{4, 2, 2}, Case{5, 3, 2},
                         Case{7, 3, 3}, Case{10, 4, 3}}) {
        const std::vector<host::Rect> tiles = ged::mTileRects(c.count, 1200, 600);
        ASSERT_EQ(tiles.size(), c.count);
        const INT4 w = 1200 / c.columns, h = 600 / c.rows;
        for (size_t i = 0; i < c.count; ++i) {
            const INT4 row = static_cast<INT4>(i) / c.columns, column = static_cast<INT4>(i) % c.columns;
            EXPECT_EQ(tiles[i], (host::Rect{column * w, row * h, column * w + w, row * h + h}))
                << c.count << " " << i;
        }
    }
    EXPECT_TRUE(ged::mTileRects(0, 1200, 600).empty());
}

TEST(GraphPlacement, TilingMovesTheChosenGraphsFramesAndActivatesTheLast) {
    host::resetWindowModel();
    const host::WindowId main = host::createWindow({});
    host::WindowSpec clientSpec;
    clientSpec.kind = host::WindowKind::MdiClient;
    clientSpec.parent = main;
    const host::WindowId client = host::createWindow(clientSpec);
    std::vector<host::WindowId> frames;
    for (int i = 0; i < 3; ++i) {
        host::WindowSpec spec;
        spec.kind = host::WindowKind::MdiChild;
        spec.parent = client;
        spec.rect = {5, 5, 105, 105};
        frames.push_back(host::createWindow(spec));
        auto* doc = new CmGraphDoc();
        doc->mSetFrameWindow(frames.back());
    }
    host::setShowState(frames[2], host::ShowState::Maximized);
    host::setShowState(frames[0], host::ShowState::Minimized);
    ged::mTileGraphs({0, 2, 7}, {100, 50, 700, 450});
    // Two tiles: two columns, one row; the graph at position 1 and the missing one are left alone.
    EXPECT_EQ(host::windowRect(frames[0]), (host::Rect{100, 50, 400, 450}));
    EXPECT_EQ(host::windowRect(frames[2]), (host::Rect{400, 50, 700, 450}));
    EXPECT_EQ(host::windowRect(frames[1]), (host::Rect{5, 5, 105, 105}));
    EXPECT_EQ(host::showState(frames[0]), host::ShowState::Normal);
    EXPECT_EQ(host::showState(frames[2]), host::ShowState::Normal);
    EXPECT_EQ(host::activeMdiChild(client), frames[2]);
    while (!CmGraphDoc::vcmGraphs.empty())
        delete CmGraphDoc::vcmGraphs.back();
    CmGraphDoc::mResetGraphDocuments();
    host::resetWindowModel();
}

} // namespace
