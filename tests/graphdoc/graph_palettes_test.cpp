// The tool and attribute palettes that all graph windows share: made with the first graph and
// destroyed with the last, shown and hidden with the edit mode and their commands, the tool
// chosen by a button, the attribute palette's sections, buttons, menus and colour swatches, and
// the custom colour choice.
#include "bitmap_surface.h"
#include "graphdoc/attribute_palette.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/palette_pictures.h"
#include "graphdoc/tool_palette.h"
#include "graphdoc_fixture.h"
#include "host/gdi/color_dialog.h"
#include "host/gfx/gfx.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ksxtest::GraphLibraryTest;
namespace gfx = host::gfx;

class GraphPalettes : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        host::resetWindowModel();
        startLibrary();
        main = host::createWindow({host::WindowKind::TopLevel,
                                   0,
                                   "Main",
                                   "Kestrix",
                                   0,
                                   0,
                                   {0, 0, 1000, 700},
                                   true,
                                   [this](const host::Message& m) -> host::LRESULT {
                                       if (m.message == host::WM_COMMAND)
                                           mainCommands.push_back(static_cast<uint32_t>(m.wParam & 0xFFFF));
                                       return 0;
                                   }});
        host::setMainWindow(main);
        host::setActiveWindow(main, "Kestrix");
    }
    void TearDown() override {
        host::setPopupMenuResponder({});
        host::gdi::setColorDialogResponder({});
        while (!CmGraphDoc::vcmGraphs.empty())
            delete CmGraphDoc::vcmGraphs.back();
        CmGraphDoc::mResetGraphDocuments();
        host::resetWindowModel();
        GraphLibraryTest::TearDown();
    }
    // An open graph with a view window that records the commands it gets.
    CmGraphDoc* openGraph() {
        auto* doc = new CmGraphDoc();
        doc->mBeginEditingGraphWindow();
        const host::WindowId view =
            host::createWindow({host::WindowKind::View,
                                main,
                                "View",
                                "",
                                0,
                                0,
                                {},
                                true,
                                [this](const host::Message& m) -> host::LRESULT {
                                    if (m.message == host::WM_COMMAND)
                                        viewCommands.push_back(static_cast<uint32_t>(m.wParam & 0xFFFF));
                                    return 0;
                                }});
        doc->mSetViewWindow(view);
        CmGraphDoc::mSetCurrentGraph(doc);
        return doc;
    }
    static host::WindowId toolWindow() { return CmGraphDoc::mGetToolPalette()->mGetWindow(); }
    static host::WindowId attWindow() { return CmGraphDoc::mGetAttPalette()->mGetWindow(); }
    static bool buttonEnabled(uint32_t id) { return host::isWindowEnabled(host::childById(attWindow(), id)); }

    host::WindowId main = 0;
    std::vector<uint32_t> mainCommands, viewCommands;
};

TEST_F(GraphPalettes, PalettesComeWithTheFirstGraphAndGoWithTheLast) {
    EXPECT_EQ(CmGraphDoc::mGetToolPalette(), nullptr);
    CmGraphDoc* first = openGraph();
    ASSERT_NE(CmGraphDoc::mGetToolPalette(), nullptr);
    ASSERT_NE(CmGraphDoc::mGetAttPalette(), nullptr);
    const host::WindowId tools = toolWindow(), attributes = attWindow();
    EXPECT_EQ(host::windowTitle(tools), "Tools");
    EXPECT_EQ(host::windowTitle(attributes), "Attributes");
    EXPECT_FALSE(host::isWindowShown(tools));
    EXPECT_FALSE(host::isWindowShown(attributes));
    EXPECT_EQ(host::ownerWindow(tools), main);
    // Placed where the preferences say (568, 32 and 568, 170 by default).
    EXPECT_EQ(host::windowRect(tools).left, 568);
    EXPECT_EQ(host::windowRect(tools).top, 32);
    EXPECT_EQ(host::windowRect(attributes).top, 170);
    EXPECT_EQ(host::windowTitle(host::childById(tools, IDC_TOOL_POLYGON)), "Tool Polygon");
    EXPECT_EQ(host::windowTitle(host::childById(attributes, IDC_ATT_MARK_SIZE)), "Attribute Marker Size");
    // Made disabled: no section is offered before a tool or selection asks for one.
    EXPECT_FALSE(buttonEnabled(IDC_ATT_TEXT_FONT));

    CmGraphDoc* second = openGraph();
    EXPECT_EQ(toolWindow(), tools); // one palette for all graphs
    delete first;
    EXPECT_TRUE(host::isWindow(tools));
    delete second;
    EXPECT_EQ(CmGraphDoc::mGetToolPalette(), nullptr);
    EXPECT_EQ(CmGraphDoc::mGetAttPalette(), nullptr);
    EXPECT_FALSE(host::isWindow(tools));
    EXPECT_FALSE(host::isWindow(attributes));
    openGraph();
    EXPECT_NE(CmGraphDoc::mGetToolPalette(), nullptr);
}

// "Save current palette layout" in the editing preferences records where the palettes are and
// whether they show when the page is committed; without it, or without palettes, nothing moves.
TEST_F(GraphPalettes, SavedLayoutTakesThePalettesPlaces) {
    const auto runEditingPage = [this](bool saveLayout) {
        host::setDialogResponder([saveLayout](host::WindowId dlg) {
            host::setCheck(dlg, 12043, saveLayout);
            host::clickButton(dlg, host::IDOK);
        });
        ged::GraphPrefShowRequest request;
        ASSERT_EQ(ged::mDLLGraphEdDriverProc(ged::GPREF_SHOW, store, &request), 1);
        ged::mDLLGraphEdDriverProc(ged::GPREF_COMMIT, store, nullptr);
        host::setDialogResponder({});
    };
    // No palettes yet: the values stay as they were.
    runEditingPage(true);
    EXPECT_EQ(ged::mGraphPrefs().xToolPalette, 568);
    EXPECT_TRUE(ged::mGraphPrefs().toolPaletteVisible);

    openGraph();
    host::moveWindow(toolWindow(), {100, 50, 160, 250});
    host::moveWindow(attWindow(), {300, 60, 380, 300});
    host::showWindow(toolWindow(), true);
    host::showWindow(attWindow(), false);
    runEditingPage(false);
    EXPECT_EQ(ged::mGraphPrefs().xToolPalette, 568);
    runEditingPage(true);
    const ged::GraphPrefs& p = ged::mGraphPrefs();
    EXPECT_EQ(p.xToolPalette, 100);
    EXPECT_EQ(p.yToolPalette, 50);
    EXPECT_TRUE(p.toolPaletteVisible);
    EXPECT_EQ(p.xAttributePalette, 300);
    EXPECT_EQ(p.yAttributePalette, 60);
    EXPECT_FALSE(p.attributePaletteVisible);
    // The brush palette is the host's: asked for by name, absent here.
    EXPECT_EQ(p.widthBrushPalette, 90);
}

// A palette's saved place is taken while its caption shows on the screen (to drag it by); a place off the
// screen (saved on a larger or another screen) falls back to the nearest place wholly on it.
TEST_F(GraphPalettes, SavedPlacesOffTheScreenFallBackToVisibleOnes) {
    struct Case {
        INT4 x, y;         // saved place of both palettes
        INT4 wantX, wantY; // where the tool palette stands (-1: the saved place)
    };
    const host::Rect screen = host::screenRect();
    const Case cases[] = {
        {568, 60, -1, -1},                                    // on the screen
        {screen.right - 24, 100, -1, -1},                     // 24 pixels of it show: still reachable
        {screen.right - 10, 100, screen.right - 2 * 28, 100}, // too little shows
        {5000, 4000, screen.right - 2 * 28, screen.bottom - 4 * 28},
        {-3000, -200, 0, 0},
        {300, -20, 300, 0}, // its caption would be above the screen
    };
    for (const Case& c : cases) {
        // The places as if read from the preference file.
        auto& prefs = const_cast<ged::GraphPrefs&>(ged::mGraphPrefs());
        prefs.xToolPalette = prefs.xAttributePalette = c.x;
        prefs.yToolPalette = prefs.yAttributePalette = c.y;
        openGraph();
        const host::Rect tool = host::windowRect(toolWindow());
        EXPECT_EQ(tool.left, c.wantX < 0 ? c.x : c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(tool.top, c.wantY < 0 ? c.y : c.wantY) << c.x << "," << c.y;
        const host::Rect attributes = host::windowRect(attWindow());
        if (c.wantX >= 0) {
            EXPECT_GE(attributes.left, screen.left);
            EXPECT_LE(attributes.right, screen.right);
            EXPECT_GE(attributes.top, screen.top);
            EXPECT_LE(attributes.bottom, screen.bottom);
        } else {
            EXPECT_EQ(attributes.left, c.x);
            EXPECT_EQ(attributes.top, c.y);
        }
        while (!CmGraphDoc::vcmGraphs.empty())
            delete CmGraphDoc::vcmGraphs.back();
        ASSERT_EQ(CmGraphDoc::mGetToolPalette(), nullptr);
    }
}

TEST_F(GraphPalettes, EditModeShowsBothPalettesExceptForAnOptimizerPlot) {
    CmGraphDoc* doc = openGraph();
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_TRUE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_TRUE(CmGraphDoc::mIsAttributePaletteVisible());
    EXPECT_EQ(host::focusWindow(), doc->mGetViewWindow());
    doc->mSwitchModes(GRAPH_MODE_VIEW);
    EXPECT_FALSE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_FALSE(CmGraphDoc::mIsAttributePaletteVisible());

    CmGraphDoc* opti = openGraph();
    opti->mSetOptiPlot(3);
    opti->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_FALSE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_FALSE(CmGraphDoc::mIsAttributePaletteVisible());
}

TEST_F(GraphPalettes, AToolButtonPutsAViewModeGraphInEditModeWithThatTool) {
    CmGraphDoc* doc = openGraph();
    doc->mAddToSelection({11, 12, 0, 3});
    ASSERT_TRUE(doc->mIsViewMode());
    const INT4 redraws = CmGraphDoc::mGetToolPalette()->mRedrawCount();
    host::clickButton(toolWindow(), IDC_TOOL_POLYGON);
    EXPECT_TRUE(doc->mIsEditMode());
    EXPECT_EQ(doc->mGetTool(), 7);
    EXPECT_TRUE(doc->mGetSelection().empty());
    EXPECT_GT(CmGraphDoc::mGetToolPalette()->mRedrawCount(), redraws);
    // The polygon tool offers fills and edges.
    EXPECT_TRUE(buttonEnabled(IDC_ATT_FILL_COLOR));
    EXPECT_TRUE(buttonEnabled(IDC_ATT_LINE_TYPE));
    EXPECT_FALSE(buttonEnabled(IDC_ATT_LINE_ARROW));

    // Setting the tool that is current redraws nothing; another tool redraws the buttons.
    const INT4 before = CmGraphDoc::mGetToolPalette()->mRedrawCount();
    doc->mSetTool(7);
    EXPECT_EQ(CmGraphDoc::mGetToolPalette()->mRedrawCount(), before);
    doc->mSetTool(4);
    EXPECT_EQ(CmGraphDoc::mGetToolPalette()->mRedrawCount(), before + 1);
    EXPECT_EQ(doc->mGetTool(), 4);
}

TEST_F(GraphPalettes, ToolButtonPicturesFollowTheCurrentTool) {
    struct Case {
        INT4 item, tool;
        const char* picture;
    };
    const Case cases[] = {{0, 0, "BArrowd"},   {0, 3, "BArrow"},    {2, 2, "BRectangd"},
                          {2, 0, "BRectangl"}, {6, 6, "BPolylind"}, {7, 7, "BPolygond"},
                          {7, 1, "BPolygon"},  {8, 8, nullptr},     {20, 0, nullptr}};
    for (const Case& c : cases) {
        const char* picture = CmToolPalette::mPictureName(c.item, c.tool);
        if (c.picture == nullptr)
            EXPECT_EQ(picture, nullptr) << c.item;
        else
            EXPECT_STREQ(picture, c.picture) << c.item;
    }
    EXPECT_TRUE(boxes->assertions().empty());
    EXPECT_EQ(CmToolPalette::mPictureName(21, 0), nullptr);
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"iItemId >= 0 && iItemId <= 20"});

    // A button drawn pressed selects its tool.
    CmGraphDoc* doc = openGraph();
    ksxtest::BitmapSurface surface(40, 40);
    ged::DrawItemRequest item;
    item.itemId = IDC_TOOL_ARROW + 5;
    item.state = ged::ODS_SELECTED;
    item.rect = {0, 0, 28, 28};
    item.surface = &surface;
    EXPECT_STREQ(CmGraphDoc::mGetToolPalette()->mDrawItem(item), "BMarkerd");
    EXPECT_EQ(doc->mGetTool(), 5);
    EXPECT_TRUE(doc->mIsEditMode());
}

TEST_F(GraphPalettes, ClosingAPaletteForgetsItOnlyForTheCurrentGraph) {
    CmGraphDoc* first = openGraph();
    CmGraphDoc* second = openGraph();
    second->mSwitchModes(GRAPH_MODE_EDIT);
    first->mSwitchModes(GRAPH_MODE_EDIT);
    CmGraphDoc::mSetCurrentGraph(first);
    first->mShowPalettesOnActivation(true);
    host::sendMessage(toolWindow(), host::WM_CLOSE, 0, 0);
    host::sendMessage(attWindow(), host::WM_CLOSE, 0, 0);
    EXPECT_FALSE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_FALSE(CmGraphDoc::mIsAttributePaletteVisible());
    EXPECT_FALSE(first->mIsToolPaletteWanted());
    EXPECT_FALSE(first->mIsAttPaletteWanted());
    EXPECT_TRUE(second->mIsToolPaletteWanted());

    // The other graph, activated in edit mode, still wants them.
    second->mShowPalettesOnActivation(true);
    EXPECT_TRUE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_TRUE(CmGraphDoc::mIsAttributePaletteVisible());
    // Back to the first: hidden again; its view-to-edit switch wants them once more.
    first->mShowPalettesOnActivation(true);
    EXPECT_FALSE(CmGraphDoc::mIsToolPaletteVisible());
    first->mSwitchModes(GRAPH_MODE_VIEW);
    first->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_TRUE(first->mIsToolPaletteWanted());
    EXPECT_TRUE(CmGraphDoc::mIsToolPaletteVisible());
    // Deactivated in favour of another window, a graph hides both.
    first->mShowPalettesOnActivation(false);
    EXPECT_FALSE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_FALSE(CmGraphDoc::mIsAttributePaletteVisible());
}

TEST_F(GraphPalettes, ShowPaletteCommandsToggleThePalettesAndTheGraphsWish) {
    CmGraphDoc* doc = openGraph();
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_TRUE(doc->mDoMenuCommand(48110));
    EXPECT_FALSE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_FALSE(doc->mIsToolPaletteWanted());
    EXPECT_TRUE(doc->mDoMenuCommand(48110));
    EXPECT_TRUE(CmGraphDoc::mIsToolPaletteVisible());
    EXPECT_TRUE(doc->mIsToolPaletteWanted());
    EXPECT_TRUE(doc->mDoMenuCommand(48115));
    EXPECT_FALSE(CmGraphDoc::mIsAttributePaletteVisible());
    EXPECT_FALSE(doc->mIsAttPaletteWanted());
    EXPECT_FALSE(doc->mDoMenuCommand(12345)); // not a command the graph knows yet
}

TEST_F(GraphPalettes, EachToolEnablesItsSectionsOfTheAttributePalette) {
    CmGraphDoc* doc = openGraph();
    const std::vector<uint32_t> all = {IDC_ATT_TEXT_FONT,  IDC_ATT_TEXT_COLOR, IDC_ATT_TEXT_SIZE,
                                       IDC_ATT_LINE_TYPE,  IDC_ATT_LINE_COLOR, IDC_ATT_LINE_SIZE,
                                       IDC_ATT_LINE_ARROW, IDC_ATT_FILL_TYPE,  IDC_ATT_FILL_COLOR,
                                       IDC_ATT_MARK_TYPE,  IDC_ATT_MARK_COLOR, IDC_ATT_MARK_SIZE};
    struct Case {
        INT4 tool;
        std::vector<uint32_t> enabled;
    };
    const std::vector<uint32_t> edgeAndFill = {IDC_ATT_LINE_TYPE, IDC_ATT_LINE_COLOR, IDC_ATT_LINE_SIZE,
                                               IDC_ATT_FILL_TYPE, IDC_ATT_FILL_COLOR};
    const std::vector<uint32_t> line = {IDC_ATT_LINE_TYPE, IDC_ATT_LINE_COLOR, IDC_ATT_LINE_SIZE,
                                        IDC_ATT_LINE_ARROW};
    const Case cases[] = {
        {1, {IDC_ATT_TEXT_FONT, IDC_ATT_TEXT_COLOR, IDC_ATT_TEXT_SIZE}},
        {2, edgeAndFill},
        {3, edgeAndFill},
        {4, line},
        {5, {IDC_ATT_MARK_TYPE, IDC_ATT_MARK_COLOR, IDC_ATT_MARK_SIZE}},
        {6, line},
        {7, edgeAndFill},
    };
    for (const Case& c : cases) {
        doc->mEnablePalettesForTool(c.tool);
        for (uint32_t id : all) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(buttonEnabled(id), want) << "tool " << c.tool << " button " << id;
        }
    }
    // The select tool changes nothing.
    doc->mEnablePalettesForTool(0);
    EXPECT_TRUE(buttonEnabled(IDC_ATT_FILL_COLOR));
    EXPECT_FALSE(buttonEnabled(IDC_ATT_TEXT_FONT));
    // A graph window losing the activation disables the whole palette.
    doc->mGESetCurrentGraphWindow(false);
    EXPECT_FALSE(buttonEnabled(IDC_ATT_FILL_COLOR));
}

TEST_F(GraphPalettes, ColourMenusOpenBesideTheTextColourButtonAndSetTheTarget) {
    openGraph();
    const host::Rect textColour = host::windowRect(host::childById(attWindow(), IDC_ATT_TEXT_COLOR));
    const host::Rect markType = host::windowRect(host::childById(attWindow(), IDC_ATT_MARK_TYPE));
    uint32_t answer = 0;
    host::setPopupMenuResponder([&](const host::PopupMenuRequest&) { return answer; });
    struct Case {
        uint32_t button;
        INT4 target;
        uint32_t chosen;
    };
    const Case cases[] = {{IDC_ATT_FILL_COLOR, 3, 51025},
                          {IDC_ATT_TEXT_COLOR, 0, 51025},
                          {IDC_ATT_MARK_COLOR, 1, 51040},
                          {IDC_ATT_LINE_COLOR, 2, 51055}};
    for (const Case& c : cases) {
        answer = c.chosen;
        const std::size_t shown = host::shownPopupMenus().size();
        viewCommands.clear();
        host::clickButton(attWindow(), c.button);
        EXPECT_EQ(mGetAttributeTarget(), c.target) << c.button;
        ASSERT_EQ(host::shownPopupMenus().size(), shown + 1);
        const host::PopupMenuRequest& menu = host::shownPopupMenus().back();
        EXPECT_EQ(menu.x, textColour.right) << c.button;
        EXPECT_EQ(menu.y, textColour.top) << c.button;
        EXPECT_EQ(menu.items.size(), 33u);
        // The choice reaches the current graph's view.
        EXPECT_EQ(viewCommands, std::vector<uint32_t>{c.chosen}) << c.button;
    }
    // A picture menu opens beside its own button; its choice goes to the main window's routing.
    answer = 51203;
    mainCommands.clear();
    host::clickButton(attWindow(), IDC_ATT_MARK_TYPE);
    const host::PopupMenuRequest& symbols = host::shownPopupMenus().back();
    EXPECT_EQ(symbols.x, markType.right);
    EXPECT_EQ(symbols.y, markType.top);
    EXPECT_EQ(symbols.owner, attWindow());
    EXPECT_EQ(mGetAttributeTarget(), 1);
    EXPECT_EQ(mainCommands, std::vector<uint32_t>{51203});
}

TEST_F(GraphPalettes, MenusHoldTheirItemsInTheirColumns) {
    auto columnStarts = [](host::MenuHandle menu) {
        std::vector<uint32_t> starts;
        for (const host::MenuItem& item : host::menuItems(menu))
            if (item.flags & MF_MENUBREAK)
                starts.push_back(item.id);
        return starts;
    };
    struct Case {
        uint32_t button;
        std::size_t count;
        uint32_t firstId, lastId;
        const char* firstText;
        std::vector<uint32_t> breaks;
    };
    const Case cases[] = {
        {IDC_ATT_LINE_TYPE, 8, 51080, 51087, "LINE_TYPE0", {}},
        {IDC_ATT_LINE_SIZE, 6, 51060, 51065, "LINE_SIZE0", {}},
        {IDC_ATT_LINE_ARROW, 8, 51076, 51075, "ARROW_TYPENONE", {}},
        {IDC_ATT_FILL_TYPE, 10, 51090, 51099, "FILL_TYPE0", {51095}},
        {IDC_ATT_MARK_TYPE, 30, 51200, 51229, "MARKER_TYPE0", {51205, 51210, 51215, 51220, 51225}},
        {IDC_ATT_TEXT_FONT, 6, 49308, 49313, "&Times New Roman", {}},
        {IDC_ATT_TEXT_SIZE, 9, 49314, 49322, "0.5", {}},
        {IDC_ATT_MARK_SIZE, 9, 49323, 49331, "0.3", {}},
        {IDC_ATT_FILL_COLOR, 33, 51020, 51055, "", {51024, 51028, 51032}},
    };
    for (const Case& c : cases) {
        const host::MenuHandle menu = mBuildAttributeMenu(c.button);
        const std::vector<host::MenuItem> items = host::menuItems(menu);
        ASSERT_EQ(items.size(), c.count) << c.button;
        EXPECT_EQ(items.front().id, c.firstId) << c.button;
        EXPECT_EQ(items.back().id, c.lastId) << c.button;
        EXPECT_EQ(items.front().text, c.firstText) << c.button;
        EXPECT_EQ(columnStarts(menu), c.breaks) << c.button;
        host::destroyMenu(menu);
    }
    // The swatches: each column four standard colours, then four custom ones.
    const host::MenuHandle colours = mBuildColorMenu();
    const std::vector<host::MenuItem> items = host::menuItems(colours);
    EXPECT_EQ(items[4].id, 51036u);
    EXPECT_EQ(items[8].id, 51024u);
    EXPECT_EQ(items[31].id, 51051u);
    EXPECT_TRUE(items[0].flags & MF_OWNERDRAW);
    host::destroyMenu(colours);
    // The separator of the arrow heads lies before the fourth style.
    const host::MenuHandle arrows = mBuildAttributeMenu(IDC_ATT_LINE_ARROW);
    EXPECT_TRUE(host::menuItems(arrows)[4].isSeparator());
    EXPECT_EQ(host::menuItems(arrows)[5].id, 51073u);
    host::destroyMenu(arrows);
}

// The picture menus' entries are pictures drawn by the graph renderer from the attribute each
// sets: no two entries of a menu look alike (but forward in the default style and that style), a hidden line
// or face shows nothing, heavier lines cover more, the backward head is the forward one turned round, and the
// kit is left as it was.
TEST_F(GraphPalettes, PictureEntriesShowWhatTheirAttributeDraws) {
    using host::raster::Raster;
    auto count = [](const Raster& r, auto&& wanted) {
        int n = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                n += wanted(r.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto dark = [](host::raster::Rgb c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    auto grey = [](host::raster::Rgb c) { return c.r > 100 && c.r < 160 && c.r == c.g && c.g == c.b; };
    const gfx::Key openBefore = gfx::openSegmentCount();
    std::map<uint32_t, Raster> pictures;
    std::set<std::string> names;
    for (const uint32_t button :
         {IDC_ATT_LINE_TYPE, IDC_ATT_LINE_SIZE, IDC_ATT_LINE_ARROW, IDC_ATT_FILL_TYPE, IDC_ATT_MARK_TYPE}) {
        const host::MenuHandle menu = mBuildAttributeMenu(button);
        std::vector<uint32_t> ids;
        for (const host::MenuItem& item : host::menuItems(menu)) {
            if (item.isSeparator())
                continue;
            const auto picture = mAttributeMenuPicture(item.id);
            // "Other..." opens the size dialog: a text, no picture.
            EXPECT_EQ((item.flags & host::MF_BITMAP) != 0, picture.has_value()) << item.id;
            if (!picture)
                continue;
            // Each picture is named in words, no two alike.
            const std::string name = mAttributeMenuPictureName(item.id);
            EXPECT_FALSE(name.empty()) << item.id;
            EXPECT_TRUE(names.insert(name).second) << name;
            // (The forward head of the middle style is the one the direction entries show.)
            for (const uint32_t other : ids) {
                if (!(item.id == 51074 && other == 51070)) {
                    EXPECT_NE(pictures.at(other).data(), picture->data())
                        << item.id << " looks like " << other;
                }
            }
            if (item.id == 51074) {
                EXPECT_EQ(pictures.at(51070).data(), picture->data());
            }
            ids.push_back(item.id);
            pictures.emplace(item.id, *picture);
        }
        host::destroyMenu(menu);
    }
    EXPECT_EQ(pictures.size(), 8u + 5u + 7u + 10u + 30u);
    EXPECT_EQ(count(pictures.at(51080), dark), 0); // line type "none"
    EXPECT_GT(count(pictures.at(51081), dark), 0);
    for (uint32_t id = 51061; id <= 51064; ++id)
        EXPECT_GT(count(pictures.at(id), dark), count(pictures.at(id - 1), dark)) << id;
    EXPECT_EQ(count(pictures.at(51090), grey), 0); // fill "none": the edge alone
    EXPECT_GT(count(pictures.at(51091), grey), 100);
    const Raster& forward = pictures.at(51070);
    const Raster& backward = pictures.at(51071);
    int mirrored = 0;
    for (int y = 0; y < forward.height(); ++y)
        for (int x = 0; x < forward.width(); ++x)
            mirrored += dark(forward.pixel(x, y)) == dark(backward.pixel(forward.width() - 1 - x, y)) ? 1 : 0;
    EXPECT_GT(mirrored, forward.width() * forward.height() * 97 / 100);
    EXPECT_GT(count(forward, dark), count(pictures.at(51076), dark)); // a head on the plain line
    EXPECT_EQ(gfx::openSegmentCount(), openBefore);
    EXPECT_EQ(gfx::segmentKey("/include library/palette picture"), 0);
    EXPECT_FALSE(mAttributeMenuPicture(51065).has_value());
    EXPECT_FALSE(mAttributeMenuPicture(51020).has_value());
}

TEST_F(GraphPalettes, SwatchItemsAreMeasuredAndDrawnInTheirColours) {
    const std::map<uint32_t, int32_t> heights = {{51020, 23}, {51036, 24}, {51040, 24}, {51044, 24},
                                                 {51048, 24}, {51037, 23}, {51051, 23}, {51055, 23}};
    for (const auto& [id, height] : heights) {
        ged::MeasureItemRequest m{id, 0, 0};
        mMeasureColorItem(m);
        EXPECT_EQ(m.width, 9) << id;
        EXPECT_EQ(m.height, height) << id;
    }
    ged::MeasureItemRequest outside{51056, 0, 0};
    mMeasureColorItem(outside);
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"false"});

    // Colour 2 of the table in a middle-column cell: grey cell, black-framed swatch, no line.
    ksxtest::BitmapSurface surface(40, 40);
    ged::DrawItemRequest item;
    item.itemId = 51020 + 5;
    item.action = ged::ODA_DRAWENTIRE;
    item.rect = {10, 0, 30, 23};
    item.surface = &surface;
    mDrawColorItem(item);
    INT4 r = 0, g = 0, b = 0;
    ged::mGEGetColorRGB(5, r, g, b);
    EXPECT_EQ(surface.at(9, 10), ged::kLightGrey); // one pixel left of a later column
    EXPECT_EQ(surface.at(14, 4), ged::kBlack);     // the swatch's frame at top + 4
    EXPECT_EQ(surface.at(20, 10), ged::kRgb(r, g, b));
    EXPECT_EQ(surface.at(20, 0), ged::kLightGrey);
    // The first custom colour of a later column: the swatch one pixel lower, the dividing line on top.
    ksxtest::BitmapSurface custom(40, 40);
    item.itemId = 51020 + 20;
    item.surface = &custom;
    mDrawColorItem(item);
    EXPECT_EQ(custom.at(9, 0), ged::kBlack);
    EXPECT_EQ(custom.at(14, 4), ged::kLightGrey);
    EXPECT_EQ(custom.at(14, 5), ged::kBlack);
    // Selecting it frames the cell from one pixel lower.
    item.action = ged::ODA_SELECT;
    item.state = ged::ODS_SELECTED;
    mDrawColorItem(item);
    EXPECT_EQ(custom.at(11, 2), ged::kBlack);
    EXPECT_EQ(custom.at(13, 4), ged::kWhite);
}

TEST_F(GraphPalettes, CustomColourChoiceAppliesOnlyAColourAmongTheCustomOnes) {
    openGraph();
    const ged::GraphRgb grey = ged::mGraphColorTable()[20];
    struct Case {
        bool ok;
        uint32_t edited;  // the colour the user puts at custom position 4 (0: no edit)
        uint32_t chosen;  // the colour picked
        INT4 index;       // what applies
        bool tableEdited; // the edit reached the colour table
    };
    const Case cases[] = {
        {true, ged::kRgb(255, 0, 0), ged::kRgb(255, 0, 0), 20, true},
        {true, ged::kRgb(0, 0, 255), ged::kRgb(1, 2, 3), -1, true},
        {false, ged::kRgb(0, 255, 0), ged::kRgb(0, 255, 0), -1, false},
        // Picked a mid grey that every unedited custom colour has: the last one counts.
        {true, 0, ged::kRgb(128, 128, 128), 31, false},
    };
    for (const Case& c : cases) {
        ged::mResetGraphColorTable();
        host::WindowId owner = 0;
        host::gdi::setColorDialogResponder([&](host::gdi::ColorDialogRequest& request) {
            owner = request.owner;
            EXPECT_TRUE(request.fullOpen);
            EXPECT_EQ(request.initial, 0u);
            EXPECT_EQ((*request.custom)[4], ged::kRgb(128, 128, 128));
            if (c.edited != 0)
                (*request.custom)[4] = c.edited;
            return c.ok ? std::optional<host::gdi::Colour>(c.chosen) : std::nullopt;
        });
        EXPECT_EQ(mGEDefineCustomColor(), c.index);
        EXPECT_EQ(owner, attWindow());
        const ged::GraphRgb now = ged::mGraphColorTable()[20];
        const bool changed = std::fabs(now.r - grey.r) > 0.01f || std::fabs(now.g - grey.g) > 0.01f ||
                             std::fabs(now.b - grey.b) > 0.01f;
        EXPECT_EQ(changed, c.tableEdited) << c.index;
    }
}

} // namespace
