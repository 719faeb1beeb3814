#include "host/gdi/font_objects.h"

#include <gtest/gtest.h>

#include <string>

using namespace host::gdi;

namespace {

class FontObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFontObjects();
        installed(
            "Liberation Sans;Liberation Serif;Liberation Mono;DejaVu Sans;DejaVu Serif;DejaVu Sans Mono");
    }
    void TearDown() override {
        setInstalledFamiliesForTests(nullptr);
        resetFontObjects();
    }
    static void installed(const std::string& families) { setInstalledFamiliesForTests(&families); }
    static LogicalFont font(const char* face, int32_t height, int32_t weight = FW_NORMAL, int32_t width = 0) {
        LogicalFont f;
        f.face = face;
        f.height = height;
        f.weight = weight;
        f.width = width;
        return f;
    }
};

TEST_F(FontObjectsTest, WindowsFacesAreDrawnByTheirMetricCompatibleFacesElseDejaVu) {
    struct Case {
        const char* installed;
        const char* face;
        const char* drawnBy;
    };
    const Case cases[] = {
        {"Liberation Sans;Liberation Mono;Liberation Serif;DejaVu Sans", "Courier New", "Liberation Mono"},
        {"Liberation Sans;Liberation Mono;Liberation Serif", "courier", "Liberation Mono"},
        {"Liberation Sans;Liberation Mono;Liberation Serif", "Arial", "Liberation Sans"},
        {"Liberation Sans;Liberation Mono;Liberation Serif", "MS Sans Serif", "Liberation Sans"},
        {"Liberation Sans;Liberation Mono;Liberation Serif", "System", "Liberation Sans"},
        {"Liberation Sans;Liberation Mono;Liberation Serif", "Times New Roman", "Liberation Serif"},
        {"DejaVu Sans;DejaVu Serif;DejaVu Sans Mono", "Courier New", "DejaVu Sans Mono"},
        {"DejaVu Sans;DejaVu Serif;DejaVu Sans Mono", "Times New Roman", "DejaVu Serif"},
        {"DejaVu Sans;DejaVu Serif;DejaVu Sans Mono", "Arial", "DejaVu Sans"},
        {"DejaVu Sans", "DejaVu Sans", "DejaVu Sans"},
        {"DejaVu Sans", "Wingdings", "DejaVu Sans"},
        {"Liberation Sans", "Wingdings", "Liberation Sans"},
        {"", "Arial", "Liberation Sans"}, // nothing known: the preferred face, for the toolkit to find
    };
    for (const Case& c : cases) {
        installed(c.installed);
        EXPECT_EQ(installedFace(c.face), c.drawnBy) << c.face << " with " << c.installed;
    }
}

// Reference values: the faces' OS/2 and head tables read with Python from the installed files
// (/usr/share/fonts/truetype/liberation2 and dejavu), scaled as the system scales them.
TEST_F(FontObjectsTest, MetricsAreThoseOfTheFaceThatDrawsTheFont) {
    struct Case {
        const char* installed;
        LogicalFont spec;
        int32_t height, ascent, internalLeading, averageWidth;
    };
    const Case cases[] = {
        {"Liberation Mono", font("Courier", -13, FW_NORMAL, 8), 15, 11, 2, 8},
        {"Liberation Sans", font("Arial", -16), 17, 14, 1, 9},
        {"Liberation Sans", font("MS Sans Serif", -13, FW_SEMIBOLD), 15, 12, 2, 8},
        {"Liberation Serif", font("Times New Roman", -12), 14, 11, 2, 7},
        {"DejaVu Sans", font("Arial", -16), 19, 15, 3, 8},
        {"Liberation Sans", font("Arial", 16, FW_BOLD), 16, 13, 2, 9}, // a cell height
    };
    for (const Case& c : cases) {
        installed(c.installed);
        TextMetrics tm;
        ASSERT_TRUE(fontObjectMetrics(createFontObject(c.spec), tm));
        EXPECT_EQ(tm.height, c.height) << c.spec.face << " " << c.spec.height;
        EXPECT_EQ(tm.ascent, c.ascent) << c.spec.face << " " << c.spec.height;
        EXPECT_EQ(tm.internalLeading, c.internalLeading) << c.spec.face << " " << c.spec.height;
        EXPECT_EQ(tm.averageWidth, c.averageWidth) << c.spec.face << " " << c.spec.height;
    }
}

TEST_F(FontObjectsTest, TheStockSystemFontIsABoldSixteenPixelCellThatCannotBeDeleted) {
    installed("Liberation Sans");
    const FontObject stock = stockSystemFont();
    EXPECT_EQ(stockSystemFont(), stock);
    LogicalFont spec;
    ASSERT_TRUE(fontObjectSpec(stock, spec));
    EXPECT_EQ(spec.face, "System");
    EXPECT_EQ(spec.weight, FW_BOLD);
    TextMetrics tm;
    ASSERT_TRUE(fontObjectMetrics(stock, tm));
    EXPECT_EQ(tm.height, 16);
    EXPECT_EQ(tm.ascent, 13);
    EXPECT_FALSE(deleteFontObject(stock));
    EXPECT_TRUE(isFontObject(stock));
}

TEST_F(FontObjectsTest, DeletedHandlesAreNoFontsAndAreNotGivenAgain) {
    const FontObject a = createFontObject(font("Arial", -13));
    const FontObject b = createFontObject(font("Arial", -13));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(fontObjectCount(), 2u);
    EXPECT_TRUE(deleteFontObject(a));
    EXPECT_FALSE(deleteFontObject(a));
    EXPECT_FALSE(deleteFontObject(0));
    LogicalFont spec;
    TextMetrics tm;
    EXPECT_FALSE(fontObjectSpec(a, spec));
    EXPECT_FALSE(fontObjectMetrics(a, tm));
    resetFontObjects();
    const FontObject c = createFontObject(font("Arial", -13));
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(isFontObject(b));
}

TEST_F(FontObjectsTest, PointSizesAndPixelHeightsOnTheScreen) {
    EXPECT_EQ(heightForPoints(100), -13); // 10 points
    EXPECT_EQ(heightForPoints(80), -11);
    EXPECT_EQ(heightForPoints(120), -16);
    EXPECT_EQ(pointsForHeight(-13), 98);
    EXPECT_EQ(pointsForHeight(16), 120);
}

} // namespace
