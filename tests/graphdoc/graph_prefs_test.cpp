// The graphics and graph-editing preferences: defaults and limits when loaded, the two pages'
// dialogs (what they show, refuse and take), commit, discard and save, and a round trip through
// the INI file between two stores.
#include "base/engine_text.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graphdoc_fixture.h"
#include "graphdoc/library_frame.h"
#include "host/win/window.h"

using namespace ksxtest;
using namespace ged;

namespace {

class GraphPrefsTest : public GraphLibraryTest {
protected:
    void TearDown() override {
        mSetInputDecimal('.');
        mSetOutputDecimal('.');
        GraphLibraryTest::TearDown();
    }
    static std::string text(host::WindowId dlg, uint32_t id) {
        return host::windowTitle(host::childById(dlg, id));
    }
    static void type(host::WindowId dlg, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(dlg, id), t);
    }
};

TEST_F(GraphPrefsTest, LoadTakesDefaultsAndLimitsTheGraphCount) {
    startLibrary();
    EXPECT_EQ(mGraphPrefs(), GraphPrefs{});
    EXPECT_EQ(mGraphPrefsEdit(), GraphPrefs{});
    struct Case {
        const char* value;
        INT4 maxGraphs;
    };
    for (const Case& c : {Case{"250", 100}, Case{"100", 100}, Case{"99", 99}, Case{"1", 1}}) {
        mResetGraphLibrary();
        mPREF_Terminate(store);
        startLibrary(std::string("[Graphics]\nMaxGraphCt=") + c.value +
                     "\nSuppressMetafileFormat=True\nCtBetweenResets=5\nMovementThreshold=0."
                     "5\nRetainToolAfterDrawing=Yes\n");
        EXPECT_EQ(mGraphPrefs().maxGraphs, c.maxGraphs) << c.value;
        EXPECT_FALSE(mWriteMetafileFormat());
        EXPECT_EQ(mGraphPrefs().closesBetweenResets, 5);
        EXPECT_DOUBLE_EQ(mGraphPrefs().movementThreshold, 0.5);
        EXPECT_TRUE(mGraphPrefs().retainToolAfterDrawing);
        EXPECT_EQ(mGraphPrefsEdit(), mGraphPrefs());
    }
    EXPECT_EQ(mDLLGraphicsDriverProc(7, store, nullptr), 0);
    EXPECT_EQ(mDLLGraphEdDriverProc(-1, store, nullptr), 0);
}

TEST_F(GraphPrefsTest, GraphicsDialogRefusesBadCountsAndTakesTheControls) {
    startLibrary();
    struct Step {
        const char* typed;
        bool refused;
    };
    std::vector<std::string> shownCount;
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_EQ(host::dialogTemplate(dlg), "GraphicsPrefDlg");
        shownCount.push_back(text(dlg, 12142));
        EXPECT_TRUE(host::isChecked(dlg, 12031)); // prompt before close: edited graphs only
        EXPECT_TRUE(host::isChecked(dlg, 12033));
        EXPECT_TRUE(host::isChecked(dlg, 12040)); // gamma correction
        for (const Step& s : {Step{"0", true}, Step{"101", true}, Step{"abc", true}, Step{"", true},
                              Step{"12x", true}, Step{" 20 ", false}}) {
            const std::size_t before = boxes->boxes.size();
            type(dlg, 12142, s.typed);
            host::setCheck(dlg, 12032, true);
            host::setCheck(dlg, 12034, true);
            host::setCheck(dlg, 12036, true);
            host::setCheck(dlg, 12040, false);
            host::clickButton(dlg, host::IDOK);
            EXPECT_EQ(boxes->boxes.size(), before + (s.refused ? 1 : 0)) << s.typed;
            EXPECT_EQ(host::isDialogEnded(dlg), !s.refused) << s.typed;
        }
    });
    GraphPrefShowRequest request;
    EXPECT_EQ(mDLLGraphicsDriverProc(GPREF_SHOW, store, &request), 1);
    ASSERT_EQ(shownCount, std::vector<std::string>{"15"});
    ASSERT_FALSE(boxes->boxes.empty());
    EXPECT_EQ(boxes->boxes[0].text,
              "The maximum number of graphs must be an integer between 1 and 100 inclusive.");
    EXPECT_EQ(boxes->boxes[0].caption, "KESTRIX");
    EXPECT_EQ(boxes->boxes[0].type, host::MB_OK | host::MB_ICONEXCLAMATION);
    // The working copy took the controls; the values in effect wait for the commit.
    EXPECT_EQ(mGraphPrefsEdit().maxGraphs, 20);
    EXPECT_EQ(mGraphPrefsEdit().promptBeforeClose, 2);
    EXPECT_EQ(mGraphPrefsEdit().whenTooManyGraphs, 1);
    EXPECT_TRUE(mGraphPrefsEdit().printTextBlack);
    EXPECT_FALSE(mGraphPrefsEdit().gammaCorrection);
    EXPECT_EQ(mGraphPrefs().maxGraphs, 15);

    // Shown again before the commit, the dialog shows the accepted working copy.
    host::setDialogResponder([&](host::WindowId dlg) {
        shownCount.push_back(text(dlg, 12142));
        EXPECT_TRUE(host::isChecked(dlg, 12032));
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_EQ(mDLLGraphicsDriverProc(GPREF_SHOW, store, &request), 0);
    EXPECT_EQ(shownCount.back(), "20");

    mDLLGraphicsDriverProc(GPREF_COMMIT, store, nullptr);
    EXPECT_EQ(mGraphPrefs().maxGraphs, 20);
}

TEST_F(GraphPrefsTest, SaveWritesOnlyAfterAnAcceptedAndCommittedDialog) {
    startLibrary("[Graphics]\nMaxGraphCt=7\n");
    const std::string original = fileText("KSX13.INI");
    // Nothing accepted: commit and save change nothing.
    mGraphPrefsEdit().maxGraphs = 40;
    mDLLGraphicsDriverProc(GPREF_COMMIT, store, nullptr);
    mDLLGraphicsDriverProc(GPREF_SAVE, store, nullptr);
    mDLLGraphEdDriverProc(GPREF_SAVE, store, nullptr);
    EXPECT_EQ(fileText("KSX13.INI"), original);
    // Discard puts the values in effect back into the working copy.
    mGraphPrefsEdit().maxGraphs = 41;
    mDLLGraphicsDriverProc(GPREF_DISCARD, store, nullptr);
    EXPECT_EQ(mGraphPrefsEdit().maxGraphs, 40);
}

TEST_F(GraphPrefsTest, BothPagesRoundTripThroughTheFileBetweenTwoStores) {
    startLibrary();
    mSetOutputDecimal(',');
    mSetInputDecimal(',');
    host::setDialogResponder([&](host::WindowId dlg) {
        if (host::dialogTemplate(dlg) == "GraphicsPrefDlg") {
            type(dlg, 12142, "33");
            host::setCheck(dlg, 12030, true);
            host::setCheck(dlg, 12035, true);
            host::setCheck(dlg, 12037, true);
            host::setCheck(dlg, 12039, true);
            host::setCheck(dlg, 12041, false);
            host::setCheck(dlg, 12042, true);
        } else {
            EXPECT_EQ(text(dlg, 12044), "0,1"); // the session's decimal character
            EXPECT_EQ(text(dlg, 12045), "0,0125");
            type(dlg, 12044, "0,25");
            type(dlg, 12045, "0,05");
            host::setCheck(dlg, 12042, true);
        }
        host::clickButton(dlg, host::IDOK);
    });
    GraphPrefShowRequest request;
    EXPECT_EQ(mDLLGraphicsDriverProc(GPREF_SHOW, store, &request), 1);
    EXPECT_EQ(mDLLGraphEdDriverProc(GPREF_SHOW, store, &request), 1);
    for (auto proc : {&mDLLGraphicsDriverProc, &mDLLGraphEdDriverProc}) {
        proc(GPREF_COMMIT, store, nullptr);
        proc(GPREF_SAVE, store, nullptr);
    }
    EXPECT_DOUBLE_EQ(mDragThresholdSquared(), 0.05 * 0.05);
    EXPECT_TRUE(mRetainTool());
    const GraphPrefs saved = mGraphPrefs();
    const std::string file = fileText("KSX13.INI");
    // The tuning keys are never written.
    for (const char* key :
         {"CtBetweenResets", "GDIRequired", "MinRealMemoryRequired", "SuppressMetafileFormat"})
        EXPECT_EQ(file.find(key), std::string::npos) << key;
    EXPECT_NE(file.find("MaxGraphCt=33"), std::string::npos);
    EXPECT_NE(file.find("SelectionProximity=0.25"), std::string::npos);
    mPREF_Terminate(store);

    // A second store on the same file, as the next run of the program opens it.
    mResetGraphLibrary();
    startLibrary();
    EXPECT_EQ(mGraphPrefs(), saved);
    EXPECT_EQ(mGraphPrefs().maxGraphs, 33);
    EXPECT_EQ(mGraphPrefs().promptBeforeClose, 0);
    EXPECT_EQ(mGraphPrefs().whenTooManyGraphs, 2);
    EXPECT_TRUE(mGraphPrefs().printFillsBlackOnWhite && mGraphPrefs().printMarkersBlack);
    EXPECT_FALSE(mGraphPrefs().printTextBlack || mGraphPrefs().confirmCloseAll);
    EXPECT_TRUE(mGraphPrefs().printUsingMetafiles);
    EXPECT_DOUBLE_EQ(mGraphPrefs().selectionProximity, 0.25);
    EXPECT_DOUBLE_EQ(mGraphPrefs().movementThreshold, 0.05);
    EXPECT_TRUE(mGraphPrefs().retainToolAfterDrawing);
}

TEST_F(GraphPrefsTest, EditingDialogKeepsAFieldThatHoldsNoNumber) {
    startLibrary();
    host::setDialogResponder([&](host::WindowId dlg) {
        type(dlg, 12044, "near");
        type(dlg, 12045, "0.02");
        host::clickButton(dlg, host::IDOK);
    });
    GraphPrefShowRequest request;
    EXPECT_EQ(mDLLGraphEdDriverProc(GPREF_SHOW, store, &request), 1);
    EXPECT_DOUBLE_EQ(mGraphPrefsEdit().selectionProximity, 0.1);
    EXPECT_DOUBLE_EQ(mGraphPrefsEdit().movementThreshold, 0.02);
}

TEST_F(GraphPrefsTest, ColoursAreStoredAsThreeNumbers) {
    startLibrary("[Graphics]\nBrushColor=255,0,0\nColor17=10,20,30\nColor18=junk\n");
    EXPECT_EQ(mGetProfileColor(STR_GPREF_SECTION, STR_GPREF_BRUSH_COLOR, mRgb(0, 128, 0)), mRgb(255, 0, 0));
    EXPECT_EQ(mGetProfileColor(STR_GPREF_SECTION, STR_GPREF_COLOR16, mRgb(1, 2, 3)), mRgb(1, 2, 3));
    EXPECT_EQ(mGetProfileColor(STR_GPREF_SECTION, STR_GPREF_COLOR16 + 2, mRgb(1, 2, 3)), mRgb(1, 2, 3));
    // Custom colours come in when graphics start and go out when they end.
    INT4 result = 0;
    hmInitializeHoops(result);
    INT4 r = 0, g = 0, b = 0;
    mGEGetColorRGB(17, r, g, b);
    EXPECT_EQ((std::array<INT4, 3>{r, g, b}), (std::array<INT4, 3>{10, 20, 30}));
    mGEGetColorRGB(16, r, g, b);
    EXPECT_EQ((std::array<INT4, 3>{r, g, b}), (std::array<INT4, 3>{128, 128, 128}));
    mTerminateGraphics();
    const std::string file = fileText("KSX13.INI");
    EXPECT_NE(file.find("Color17=10,20,30"), std::string::npos);
    EXPECT_NE(file.find("Color31=128,128,128"), std::string::npos);
}

TEST_F(GraphPrefsTest, CustomColoursComeWithThePreferencesAndGoBackBeforeTheStoreCloses) {
    // The program hands the library its preference store and takes it back at the end: the
    // custom colours the user made in between are kept, whether graphics ever started or not.
    startLibrary("[Graphics]\nColor20=200,100,50\n");
    INT4 r = 0, g = 0, b = 0;
    mGEGetColorRGB(20, r, g, b);
    EXPECT_EQ((std::array<INT4, 3>{r, g, b}), (std::array<INT4, 3>{200, 100, 50}));
    std::array<GraphRgb, 16> custom{};
    for (std::size_t j = 0; j < custom.size(); ++j)
        custom[j] = mGraphColorTable()[kFirstCustomColor + j];
    custom[1] = {0, 192.0f / 255.0f, 0};
    mGEUpdateCustomColors(custom, false);
    mGEThunkRelease();
    const std::string file = fileText("KSX13.INI");
    EXPECT_NE(file.find("Color17=0,192,0"), std::string::npos);
    EXPECT_NE(file.find("Color20=200,100,50"), std::string::npos);
}

} // namespace
