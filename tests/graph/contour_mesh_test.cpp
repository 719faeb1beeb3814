// The preparation of contour data: equal points averaged, the mesh of a complete grid or of
// evenly spaced values, and the contour levels.
#include "graph/surfaces/contour_mesh.h"
#include "services/ksx_message.h"
#include "support/missing.h"
#include "support/session_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ContourMeshTest = SessionFixture;

TEST_F(ContourMeshTest, EqualPointsBecomeOneWithTheMeanZ) {
    const DistinctPoints d =
        mAverageDuplicatePoints({0, 1, 0, 2, 1, 0}, {0, 1, 0, 2, 1, 0}, {1, 5, 3, 7, 6, 8});
    EXPECT_EQ(d.rows, (std::vector<INT4>{0, 1, 3}));
    EXPECT_EQ(d.x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(d.z, (std::vector<double>{4, 5.5, 7}));
}

TEST_F(ContourMeshTest, GridMeshAndTheIrregularNote) {
    struct Case {
        std::vector<double> x, y;
        INT4 regularAfter;
        std::vector<double> meshX; // 15 evenly spaced values when the grid is irregular
        bool note;
    } cases[] = {
        // a 3 x 2 grid in any order
        {{2, 0, 1, 0, 1, 2}, {5, 5, 5, 7, 7, 7}, 1, {0, 1, 2}, false},
        // one combination missing: the note, then even values from 0 to 2
        {{0, 1, 2, 0, 1}, {5, 5, 5, 7, 7}, 0, {}, true},
    };
    std::size_t notes = 0;
    for (const Case& c : cases) {
        MeshRequest request;
        request.minimum[0] = request.minimum[1] = request.maximum[0] = request.maximum[1] = M;
        std::vector<double> mx, my;
        ASSERT_TRUE(mBuildContourMesh(c.x, c.y, request, mx, my));
        EXPECT_EQ(request.regular, c.regularAfter);
        if (!c.meshX.empty()) {
            EXPECT_EQ(mx, c.meshX);
            EXPECT_EQ(my, (std::vector<double>{5, 7}));
        } else {
            ASSERT_EQ(mx.size(), 15u);
            EXPECT_EQ(mx.front(), 0);
            EXPECT_DOUBLE_EQ(mx[7], 1.0);
            EXPECT_EQ(mx.back(), 2);
        }
        const std::string text = sessionText();
        std::size_t count = 0;
        for (std::size_t at = text.find("Grid is irregular."); at != std::string::npos;
             at = text.find("Grid is irregular.", at + 1))
            ++count;
        notes += c.note ? 1 : 0;
        EXPECT_EQ(count, notes);
    }
}

TEST_F(ContourMeshTest, EvenMeshTakesCountsExplicitValuesAndAxisLimits) {
    MeshRequest request;
    request.regular = 0;
    request.count[0] = 3;
    request.values[1] = {0, 0.5, 4};
    request.minimum[0] = -2;
    request.maximum[0] = M;
    request.minimum[1] = request.maximum[1] = M;
    std::vector<double> mx, my;
    ASSERT_TRUE(mBuildContourMesh({0, 1, 2, 0}, {0, 0, 1, 3}, request, mx, my));
    EXPECT_EQ(mx, (std::vector<double>{-2, 0, 2}));
    EXPECT_EQ(my, (std::vector<double>{0, 0.5, 4}));
}

TEST_F(ContourMeshTest, MeshErrors) {
    struct Case {
        std::vector<double> x;
        INT4 regular;
    } cases[] = {
        {{3, 3, 3}, 0}, // all x equal: collinear
        {{3, 3, 3}, 1}, // the same as a grid of one x value
    };
    for (const Case& c : cases) {
        MeshRequest request;
        request.regular = c.regular;
        request.minimum[0] = request.minimum[1] = request.maximum[0] = request.maximum[1] = M;
        std::vector<double> mx, my;
        EXPECT_FALSE(mBuildContourMesh(c.x, {1, 2, 3}, request, mx, my));
        EXPECT_GT(mGetErrorCount(), 0);
        mSetErrorCount(0);
    }
    // 102 distinct values on a grid axis
    std::vector<double> v, mesh;
    for (int i = 0; i < 102; ++i)
        v.push_back(i);
    EXPECT_FALSE(mGridAxisValues(v, mesh));
    EXPECT_GT(mGetErrorCount(), 0);
    mSetErrorCount(0);
    v.pop_back();
    EXPECT_TRUE(mGridAxisValues(v, mesh));
    EXPECT_EQ(mesh.size(), 101u);
}

TEST_F(ContourMeshTest, Levels) {
    // explicit levels get one more above the data
    EXPECT_EQ(mChooseContourLevels(0, 50, 0, {10, 20, 30}), (std::vector<double>{10, 20, 30, 51}));
    EXPECT_EQ(mChooseContourLevels(0, 5, 0, {10, 20}), (std::vector<double>{10, 20, 21}));
    // default levels: ticks 1 increment on from the first; the last closes the top band
    const std::vector<double> d = mChooseContourLevels(0, 1, 0, {});
    ASSERT_GE(d.size(), 4u);
    ASSERT_LE(d.size(), 7u);
    for (std::size_t k = 1; k < d.size(); ++k)
        EXPECT_NEAR(d[k] - d[k - 1], d[1] - d[0], 1e-12);
    EXPECT_GT(d.front(), 0);
    // NLEV 5: exactly 6 ticks, so six levels
    EXPECT_EQ(mChooseContourLevels(0, 1, 5, {}).size(), 6u);
    // a level that comes out as rounding noise is exactly 0
    const std::vector<double> around = mChooseContourLevels(-0.3, 0.3, 0, {});
    EXPECT_NE(std::find(around.begin(), around.end(), 0.0), around.end());
}

} // namespace
