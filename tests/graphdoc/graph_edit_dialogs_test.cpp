// The graph-edit dialogs driven as a user drives them: what each shows, what it refuses with
// which message, and what it gives back; and the frame of a selected palette cell.
#include "bitmap_surface.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/truetype_faces.h"
#include "graphdoc_fixture.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"

#include <string>
#include <vector>

namespace {

using ksxtest::GraphLibraryTest;

class GraphEditDialogs : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        startLibrary();
        helps.clear();
        useExport(
            "mWinHelp",
            +[](UINT4 context, UINT4 command, const char*) { helps.emplace_back(context, command); });
    }
    static void type(host::WindowId dlg, uint32_t id, const std::string& text) {
        host::setWindowText(host::childById(dlg, id), text);
    }
    static std::string field(host::WindowId dlg, uint32_t id) {
        return host::windowTitle(host::childById(dlg, id));
    }
    static std::vector<std::pair<UINT4, UINT4>> helps;
};
std::vector<std::pair<UINT4, UINT4>> GraphEditDialogs::helps;

TEST_F(GraphEditDialogs, RotateTakesAnglesFrom0To360AndRefusesTheRest) {
    struct Case {
        const char* typed;
        bool accepted;
        float angle;
    };
    const Case cases[] = {{"360", true, 360},
                          {"0", true, 0},
                          {" 45.5 ", true, 45.5f},
                          {"360.5", false, 0},
                          {"-1", false, 0},
                          {"abc", false, 0},
                          {"*", false, 0},
                          {"", false, 0},
                          {"1e400", false, 0},
                          {"12x", false, 0},
                          {"90.000000000009", true, 90}}; // the field takes 11 characters
    for (const Case& c : cases) {
        ged::ROTATEDLGINFO info;
        std::snprintf(info.szCaption, sizeof info.szCaption, "%s", "Rotate Left");
        info.lHelpContext = 55409;
        const std::size_t boxesBefore = boxes->boxes.size();
        bool endedOnOk = false;
        host::setDialogResponder([&](host::WindowId dlg) {
            EXPECT_EQ(host::dialogTemplate(dlg), "RotateDlg");
            EXPECT_EQ(host::windowTitle(dlg), "Rotate Left");
            EXPECT_EQ(field(dlg, ged::kGedEdit), "0");
            int start = -1, length = -1;
            ASSERT_TRUE(host::editSelection(dlg, ged::kGedEdit, start, length));
            EXPECT_EQ(start, 0);
            EXPECT_EQ(length, 1);
            host::clickButton(dlg, ged::kGedHelpButton);
            type(dlg, ged::kGedEdit, c.typed);
            host::clickButton(dlg, host::IDOK);
            endedOnOk = host::isDialogEnded(dlg);
            if (!endedOnOk) {
                EXPECT_EQ(host::focusWindow(), host::childById(dlg, ged::kGedEdit)) << c.typed;
                host::clickButton(dlg, host::IDCANCEL);
            }
        });
        const INT4 result = ged::mGERotateDialog(0, info);
        EXPECT_EQ(endedOnOk, c.accepted) << c.typed;
        EXPECT_EQ(result, c.accepted ? 1 : 0) << c.typed;
        if (c.accepted) {
            EXPECT_FLOAT_EQ(info.fAngle, c.angle) << c.typed;
            EXPECT_EQ(boxes->boxes.size(), boxesBefore) << c.typed;
        } else {
            EXPECT_FLOAT_EQ(info.fAngle, 0) << c.typed;
            ASSERT_EQ(boxes->boxes.size(), boxesBefore + 1) << c.typed;
            EXPECT_EQ(boxes->boxes.back().text, "Enter a numeric value between 0 and 360.");
            EXPECT_EQ(boxes->boxes.back().caption, "KESTRIX");
        }
    }
    ASSERT_FALSE(helps.empty());
    EXPECT_EQ(helps[0], (std::pair<UINT4, UINT4>{55409, 1}));
}

TEST_F(GraphEditDialogs, SizeLimitsFollowTheAttributeClass) {
    struct Case {
        INT4 attributeClass;
        const char* typed;
        bool accepted;
        const char* caption;
        const char* refusal;
        UINT4 help;
    };
    const char* markerLimits = "Invalid size -- limits are: 0.1 to 300.0.";
    const Case cases[] = {
        {1, "0.1", true, "Marker Size", nullptr, 55425},
        {1, "300", true, "Marker Size", nullptr, 55425},
        {1, "0.05", false, "Marker Size", markerLimits, 55425},
        {1, "300.01", false, "Marker Size", markerLimits, 55425},
        {1, "big", false, "Marker Size", markerLimits, 55425},
        {0, "0.4", true, "Text Size", nullptr, 55423},
        {0, "50.5", false, "Text Size", "Invalid size -- limits are: 0.4 to 50.0.", 55423},
        {2, "3000", true, "Line and Edge Size", nullptr, 55424},
        {4, "0.5", false, "Line and Edge Size", "Invalid size -- limits are: 1.0 to 3000.0.", 55424},
    };
    for (const Case& c : cases) {
        helps.clear();
        const std::size_t boxesBefore = boxes->boxes.size();
        host::setDialogResponder([&](host::WindowId dlg) {
            EXPECT_EQ(host::dialogTemplate(dlg), "SizeDlg");
            EXPECT_EQ(host::windowTitle(dlg), c.caption);
            EXPECT_EQ(field(dlg, ged::kGedEdit), "1");
            host::clickButton(dlg, ged::kGedHelpButton);
            type(dlg, ged::kGedEdit, c.typed);
            host::clickButton(dlg, host::IDOK);
            if (!host::isDialogEnded(dlg))
                host::clickButton(dlg, host::IDCANCEL);
        });
        float value = -1;
        EXPECT_EQ(ged::mGEAskSize(c.attributeClass, value), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_FLOAT_EQ(value, std::stof(c.typed));
            EXPECT_EQ(boxes->boxes.size(), boxesBefore);
        } else {
            EXPECT_EQ(value, -1);
            ASSERT_EQ(boxes->boxes.size(), boxesBefore + 1) << c.typed;
            EXPECT_EQ(boxes->boxes.back().text, c.refusal);
        }
        EXPECT_EQ(helps, (std::vector<std::pair<UINT4, UINT4>>{{c.help, 1}})) << c.typed;
    }
    // A class without sizes is an internal error and asks nothing.
    bool asked = false;
    host::setDialogResponder([&](host::WindowId dlg) {
        asked = true;
        host::endDialog(dlg, host::IDOK);
    });
    float value = 7;
    EXPECT_FALSE(ged::mGEAskSize(3, value));
    EXPECT_FALSE(asked);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"false"});
}

TEST_F(GraphEditDialogs, FontDialogListsTheFacesAndNeedsAChoice) {
    ged::mGEBuildTrueTypeTable({"Zeta Sans", "Alpha Serif", "Mid Mono"});
    INT4 position = -1;
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_EQ(host::windowTitle(dlg), "Choose Font");
        EXPECT_EQ(host::listItems(dlg, ged::kFontList),
                  (std::vector<std::string>{"Alpha Serif", "Mid Mono", "Zeta Sans"}));
        host::clickButton(dlg, host::IDOK); // nothing chosen: the dialog stays
        EXPECT_FALSE(host::isDialogEnded(dlg));
        host::listSetSelection(dlg, ged::kFontList, 1);
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_EQ(ged::mGEFontDialog(0, position), 1);
    EXPECT_EQ(position, 1);
    EXPECT_STREQ(ged::mGEGetTrueTypeName(position), "Mid Mono");

    host::setDialogResponder([&](host::WindowId dlg) { host::doubleClickListItem(dlg, ged::kFontList, 2); });
    EXPECT_EQ(ged::mGEFontDialog(0, position), 1);
    EXPECT_EQ(position, 2);

    host::setDialogResponder([&](host::WindowId dlg) {
        host::listSetSelection(dlg, ged::kFontList, 0);
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_EQ(ged::mGEFontDialog(0, position), 0);
    EXPECT_EQ(position, 2);
}

TEST_F(GraphEditDialogs, TextDialogShowsTheTextAndKeepsAtMost250Characters) {
    std::string text = "Old title";
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_EQ(host::windowTitle(dlg), "Text");
        EXPECT_EQ(field(dlg, ged::kGedEdit), "Old title");
        int start = -1, length = -1;
        host::editSelection(dlg, ged::kGedEdit, start, length);
        EXPECT_EQ(length, 9);
        host::clickButton(dlg, ged::kGedHelpButton);
        type(dlg, ged::kGedEdit, std::string(300, 'x'));
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_EQ(ged::mGETextDialog(0, text), 1);
    EXPECT_EQ(text, std::string(250, 'x'));
    EXPECT_EQ(helps, (std::vector<std::pair<UINT4, UINT4>>{{55480, 1}}));

    host::setDialogResponder([&](host::WindowId dlg) {
        type(dlg, ged::kGedEdit, "thrown away");
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_EQ(ged::mGETextDialog(0, text), 0);
    EXPECT_EQ(text, std::string(250, 'x'));
}

TEST_F(GraphEditDialogs, AlignShowsTheSettingsAndGreysTheRadiosOfAnUncheckedDirection) {
    ged::ALIGNDLGINFO info;
    info.iRelativeToPage = 1;
    info.iHorizontal = 2;
    info.iVertical = 1;
    info.bHorizontal = false;
    info.bVertical = true;
    auto enabled = [](host::WindowId dlg, uint32_t id) {
        return host::isWindowEnabled(host::childById(dlg, id));
    };
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_TRUE(host::isChecked(dlg, ged::kAlignPage));
        EXPECT_FALSE(host::isChecked(dlg, ged::kAlignEachOther));
        EXPECT_TRUE(host::isChecked(dlg, ged::kAlignHCenter));
        EXPECT_TRUE(host::isChecked(dlg, ged::kAlignBottom));
        for (uint32_t id : {ged::kAlignLeft, ged::kAlignHCenter, ged::kAlignRight})
            EXPECT_FALSE(enabled(dlg, id)) << id;
        for (uint32_t id : {ged::kAlignTop, ged::kAlignVCenter, ged::kAlignBottom})
            EXPECT_TRUE(enabled(dlg, id)) << id;
        // Checking "horizontally" brings its radios back, unchecking "vertically" greys its own.
        host::clickButton(dlg, ged::kAlignHorizontally);
        host::clickButton(dlg, ged::kAlignVertically);
        EXPECT_TRUE(enabled(dlg, ged::kAlignRight));
        EXPECT_FALSE(enabled(dlg, ged::kAlignTop));
        host::clickButton(dlg, ged::kAlignEachOther);
        host::clickButton(dlg, ged::kAlignRight);
        host::clickButton(dlg, ged::kGedHelpButton);
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_EQ(ged::mGEAlignDialog(0, info), 1);
    EXPECT_EQ(info.iRelativeToPage, 0);
    EXPECT_TRUE(info.bHorizontal);
    EXPECT_FALSE(info.bVertical);
    EXPECT_EQ(info.iHorizontal, 3);
    EXPECT_EQ(info.iVertical, 1);
    EXPECT_EQ(helps, (std::vector<std::pair<UINT4, UINT4>>{{55411, 1}}));

    // A direction with neither of its first two radios checked gives 3.
    ged::ALIGNDLGINFO top;
    top.iVertical = 3;
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_TRUE(host::isChecked(dlg, ged::kAlignTop));
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_EQ(ged::mGEAlignDialog(0, top), 1);
    EXPECT_EQ(top.iVertical, 3);
    EXPECT_EQ(top.iHorizontal, 1);

    // A choice outside 1..3 is an internal error.
    ged::ALIGNDLGINFO bad;
    bad.iHorizontal = 4;
    host::setDialogResponder([&](host::WindowId dlg) { host::clickButton(dlg, host::IDCANCEL); });
    EXPECT_EQ(ged::mGEAlignDialog(0, bad), 0);
    EXPECT_EQ(boxes->assertions(),
              std::vector<std::string>{"info.iHorizontal >= 1 && info.iHorizontal <= 3"});
}

TEST_F(GraphEditDialogs, GridsShowsTheRecordAndTakesTheControls) {
    ged::GRIDINFO info;
    info.bSnapX = true;
    info.iLinesPerDivision = 8;
    info.iMarkEvery = 4;
    info.iUnit = 1;
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_EQ(host::dialogTemplate(dlg), "GridsDlg");
        const std::vector<std::string> items = host::listItems(dlg, ged::kGridLinesList);
        ASSERT_EQ(items.size(), 16u);
        EXPECT_EQ(items.front(), "1");
        EXPECT_EQ(items.back(), "16");
        EXPECT_EQ(host::listSelection(dlg, ged::kGridLinesList), 7);
        EXPECT_EQ(host::listSelection(dlg, ged::kGridMarkList), 3);
        EXPECT_TRUE(host::isChecked(dlg, ged::kGridSnapX));
        EXPECT_FALSE(host::isChecked(dlg, ged::kGridSnapY));
        EXPECT_TRUE(host::isChecked(dlg, ged::kGridCentimeter));
        EXPECT_FALSE(host::isChecked(dlg, ged::kGridShow));
        host::clickButton(dlg, ged::kGridSnapY);
        host::clickButton(dlg, ged::kGridShow);
        host::clickButton(dlg, ged::kGridInch);
        host::listSetSelection(dlg, ged::kGridLinesList, 15);
        host::listSetSelection(dlg, ged::kGridMarkList, 0);
        host::clickButton(dlg, ged::kGedHelpButton);
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_EQ(ged::mGEGridsDialog(0, info), 1);
    EXPECT_TRUE(info.bSnapX);
    EXPECT_TRUE(info.bSnapY);
    EXPECT_TRUE(info.bShowGrid);
    EXPECT_EQ(info.iUnit, 0);
    EXPECT_EQ(info.iLinesPerDivision, 16);
    EXPECT_EQ(info.iMarkEvery, 1);
    EXPECT_EQ(helps, (std::vector<std::pair<UINT4, UINT4>>{{0, 3}}));
}

TEST_F(GraphEditDialogs, PaletteCellFrameMarksAndErasesTheSelection) {
    ksxtest::BitmapSurface surface(20, 20);
    ged::DrawItemRequest item;
    item.rect = {0, 0, 20, 20};
    item.surface = &surface;
    ged::mGEPaletteCellFrame(item, true);
    EXPECT_EQ(surface.at(0, 0), 0x00FF00FFu); // the cell's own edge is left alone
    EXPECT_EQ(surface.at(1, 1), ged::kBlack);
    EXPECT_EQ(surface.at(2, 10), ged::kWhite);
    EXPECT_EQ(surface.at(10, 3), ged::kWhite);
    EXPECT_EQ(surface.at(18, 18), ged::kBlack);
    EXPECT_EQ(surface.at(10, 10), 0x00FF00FFu); // no fill
    ged::mGEPaletteCellFrame(item, false);
    for (int i : {1, 2, 3})
        EXPECT_EQ(surface.at(i, 10), ged::kLightGrey) << i;
    EXPECT_EQ(surface.at(10, 10), 0x00FF00FFu);
}

} // namespace
