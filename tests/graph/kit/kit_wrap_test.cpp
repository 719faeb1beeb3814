// The engine's kit wrappers: text arguments, the tiles of a mesh, the text extent and the host
// services the graph library looks up by name.
#include "app/startup/engine_reset.h"
#include "graph/kit/kit_wrap.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "services/ksx_message.h"
#include "worksheet/engine_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

class KitWrap : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(KitWrap, EngineTextsKeepTheirCountAndTrailingBlanks) {
    char field[20];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, "abc", 3);
    FSTRING f{field, 20};
    EXPECT_EQ(GrText(f, 0).text, "");
    EXPECT_EQ(GrText(f, 7).text, "abc    ");
    EXPECT_EQ(GrText(f, 99).text, std::string("abc") + std::string(17, ' ')); // never past the field
}

TEST_F(KitWrap, MeshTilesShareTheirBorders) {
    struct Case {
        INT4 points;
        std::vector<INT4> sizes;
    } cases[] = {{21, {21}}, {22, {12, 11}}, {41, {21, 21}}, {42, {15, 15, 14}}, {2, {2}}};
    for (const Case& c : cases) {
        MeshTiles t = mComputeMeshTiles(c.points);
        std::vector<INT4> sizes;
        for (INT4 i = 0; i < t.count; ++i)
            sizes.push_back(t.base + (i < t.rest ? 2 : 1));
        EXPECT_EQ(sizes, c.sizes) << c.points;
    }
    // 22 x 21 points: two tiles of rows 12 and 11 sharing row 12, each its own subsegment.
    std::vector<double> p;
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 21; ++c)
            p.insert(p.end(), {double(c), double(r), 0.0});
    host::gfx::openSegment("/mesh");
    mGrInsertMeshTiled(22, 21, p.data());
    host::gfx::closeSegment();
    host::gfx::beginContentsSearch("/mesh/*", "meshes");
    ASSERT_EQ(host::gfx::showContentsCount(), 2);
    host::gfx::ContentsItem item;
    host::gfx::findContents(item);
    auto first = host::gfx::showGeometry(item.key);
    host::gfx::findContents(item);
    auto second = host::gfx::showGeometry(item.key);
    host::gfx::endContentsSearch();
    EXPECT_EQ(first->rows, 12);
    EXPECT_EQ(second->rows, 11);
    EXPECT_EQ(first->points.back().y, 11);
    EXPECT_EQ(second->points.front().y, 11);
}

TEST_F(KitWrap, TextExtentHeightLeavesOutTheLineSpacing) {
    host::gfx::openSegment("/driver/null/t");
    host::gfx::setTextFont("size = 1 sru");
    double w = 0, h = 0;
    mGrComputeTextExtent(GrText("."), GrText("X"), w, h);
    host::gfx::closeSegment();
    EXPECT_NEAR(h, 1.0, 1e-6); // 1.22 high in the kit, the line spacing taken out
}

TEST_F(KitWrap, HostServices) {
    mRegisterKitExports();
    auto lst = host::findExportAs<INT4 (*)(char*, INT4)>("mGetLstCmd");
    ASSERT_NE(lst, nullptr);
    char buffer[100];
    EXPECT_EQ(lst(buffer, 100), 0); // a blank command buffer

    auto err = host::findExportAs<void (*)(const INT4*, const INT4*)>("mWriteError");
    ASSERT_NE(err, nullptr);
    INT4 id = 24, sev = 1;
    err(&id, &sev); // severity 1 counts as an error
    EXPECT_EQ(mGetErrorCount(), 1);
    EXPECT_EQ(host::findExportAs<INT4 (*)()>("mQueryKsxError")(), 1);
    EXPECT_EQ(mUnitsInTTY(), mGetTerminalUnit());
}

TEST_F(KitWrap, GraphFileBringsItsLightsIntoTheCurrentGraph) {
    namespace gfx = host::gfx;
    gfx::openSegment("/include library/kestrix/lights");
    gfx::insertDistantLight(0, 0, -1);
    gfx::closeSegment();
    gfx::openSegment("/src");
    gfx::includeSegment("/include library/kestrix/lights");
    gfx::closeSegment();
    auto file = ::testing::TempDir() + "ksx_lights_" + std::to_string(::getpid()) + ".kgf";
    ASSERT_TRUE(gfx::writeMetafile("/src", file, "overwrite, follow cross-references"));
    gfx::deleteSegment("/include library/kestrix");
    gfx::defineAlias("?Current", "/driver/msw/kestrix0");
    mGrReadGraphFile(GrText(file), GrText("?Current"), GrText(""));
    EXPECT_NE(gfx::segmentKey("/driver/msw/kestrix0/Include/Lights"), 0);
    EXPECT_EQ(gfx::segmentKey("/include library/kestrix/lights"), 0);
}

GeThunkData* g_handed = nullptr;
int g_registryUpdates = 0;

TEST_F(KitWrap, StartUpHandsTheHostContextToTheGraphLibrary) {
    host::registerExport("mGraphUpdateRegistry",
                         reinterpret_cast<host::ExportedFunction>(+[] { ++g_registryUpdates; }));
    host::registerExport("mGEThunkInit",
                         reinterpret_cast<host::ExportedFunction>(+[](GeThunkData* d) { g_handed = d; }));
    g_GeThunkData.reserved = 77;
    mGethWndFrame({1, 2, 3, 4, 0, 5});
    EXPECT_EQ(g_registryUpdates, 1);
    ASSERT_EQ(g_handed, &g_GeThunkData);
    EXPECT_EQ(g_handed->mainWindow, 2u);
    EXPECT_EQ(g_handed->reserved, 77u); // left untouched
    EXPECT_EQ(g_handed->accelTable, 0u);
    EXPECT_EQ(g_handed->graphDocTemplate, 5u);
    host::registerExport("mGraphUpdateRegistry", nullptr);
    host::registerExport("mGEThunkInit", nullptr);
    mGethWndFrame({}); // nothing to call: the missing parts are reported, nothing fails
    EXPECT_EQ(g_registryUpdates, 1);
}

} // namespace
