// The graph library's frame: what the host bindings answer with and without the host's
// functions, starting the kit once, its debug option from the registry, the kit's error handler,
// the kit reset after enough closes, and the switches of "IndicatorSwitch".
#include "graphdoc/graphdoc_fixture.h"
#include "graphdoc/host_calls.h"

#include <vector>

using namespace ksxtest;
namespace gfx = host::gfx;

namespace {

class LibraryFrame : public GraphLibraryTest {};

std::vector<std::pair<INT4, INT4>> g_errors;
void fakeKsxError(const INT4* id, const INT4* severity) {
    g_errors.emplace_back(*id, *severity);
}
INT4 answerZero() {
    return 0;
}
INT4 answerSeven(INT4) {
    return 7;
}
int lineNine(CmSessionSection*) {
    return 9;
}
INT4 lastCommand(char* buffer, INT4 size) {
    const char text[] = "HISTOGRAM C1";
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
    return static_cast<INT4>(sizeof text - 1);
}

TEST_F(LibraryFrame, MissingHostFunctionsGiveTheirFixedAnswers) {
    // The graph editor program exports only three names; every other binding falls back.
    for (const char* name :
         {"mIsKsxCommandAllowed", "mOKToDisplayPopupMenu", "mNowInPopupMenu", "mShouldPrintingContinue",
          "mSessionGetLineFromSection", "mQueryKsxError", "mUnitsInUnit", "mUnitsInTTY", "mGetLstCmd",
          "mCGetCurrentWorksheetHandle", "mCGetSpecWorksheetTitle", "mIsBrushingInitialized",
          "mGetLucidoraGraphID", "mGetBrushPalette", "mKsxError", "mGESetIndexBrush"})
        useExport(name, static_cast<void (*)()>(nullptr));
    EXPECT_EQ(ged::mIsKsxCommandAllowed(), 1);
    EXPECT_EQ(ged::mOKToDisplayPopupMenu(), 1);
    EXPECT_EQ(ged::mNowInPopupMenu(0), 1);
    EXPECT_EQ(ged::mShouldPrintingContinue(), 1);
    EXPECT_EQ(ged::mSessionGetLineFromSection(nullptr), -1);
    EXPECT_EQ(ged::mQueryKsxError(), 0);
    EXPECT_EQ(ged::mUnitsInUnit(), 0);
    EXPECT_EQ(ged::mUnitsInTTY(), 0);
    EXPECT_EQ(ged::mGetLstCmd(), "");
    EXPECT_EQ(ged::mCGetCurrentWorksheetHandle(), nullptr);
    EXPECT_EQ(ged::mCGetSpecWorksheetTitle(nullptr), "");
    EXPECT_EQ(ged::mIsBrushingInitialized(), 0);
    EXPECT_EQ(ged::mGetLucidoraGraphID(), 0);
    EXPECT_EQ(ged::mGetBrushPalette(), nullptr);
    ged::mKsxError(1, 2); // nothing to call: nothing happens
    ged::mGESetIndexBrush(3);
}

TEST_F(LibraryFrame, PresentHostFunctionsAreCalledWithTheirArguments) {
    g_errors.clear();
    useExport("mKsxError", &fakeKsxError);
    useExport("mIsKsxCommandAllowed", &answerZero);
    useExport("mNowInPopupMenu", &answerSeven);
    useExport("mSessionGetLineFromSection", &lineNine);
    useExport("mGetLstCmd", &lastCommand);
    ged::mKsxError(5, 3);
    EXPECT_EQ(g_errors, (std::vector<std::pair<INT4, INT4>>{{5, 3}}));
    EXPECT_EQ(ged::mIsKsxCommandAllowed(), 0);
    EXPECT_EQ(ged::mNowInPopupMenu(1), 7);
    EXPECT_EQ(ged::mSessionGetLineFromSection(nullptr), 9);
    EXPECT_EQ(ged::mGetLstCmd(), "HISTOGRAM C1");
    // Looked up at each call: a name removed later falls back at once.
    useExport("mIsKsxCommandAllowed", static_cast<void (*)()>(nullptr));
    EXPECT_EQ(ged::mIsKsxCommandAllowed(), 1);
}

INT4 g_brushIndex = -1;
void fakeSetIndexBrush(INT4 index) {
    g_brushIndex = index;
}

TEST_F(LibraryFrame, StartsTheKitOnceAndConfiguresIt) {
    g_brushIndex = -1;
    useExport("mGESetIndexBrush", &fakeSetIndexBrush);
    startLibrary("[Graphics]\nBrushColor=255,0,0\n");
    EXPECT_FALSE(ged::mGraphicsStarted());
    INT4 result = 0;
    ged::hmInitializeHoops(result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(ged::mGraphicsStarted());
    EXPECT_EQ(g_brushIndex, 2); // the brush colour's nearest table entry: red
    EXPECT_NE(gfx::segmentKey("/include library/kestrix"), 0);
    EXPECT_EQ(gfx::segmentKey("/driver/null/picture"), 0); // the default picture is gone
    EXPECT_EQ(gfx::showAlias("?Current"), "?Picture");
    EXPECT_EQ(gfx::showNetAt("/driver", "window frame"), std::optional<std::string>("off"));
    EXPECT_EQ(gfx::showNetAt("/driver", "driver options", "debug"), std::optional<std::string>("33792"));
    EXPECT_NE(fileText(ged::mRegistryFileName()).find("HOOPS_PICTURE=msw/window0"), std::string::npos);

    // A second start configures nothing again.
    gfx::deleteSegment("/include library/kestrix");
    g_brushIndex = -1;
    ged::hmInitializeHoops(result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(gfx::segmentKey("/include library/kestrix"), 0);
    EXPECT_EQ(g_brushIndex, -1);
}

TEST_F(LibraryFrame, DebugOptionCombinesTheRegistryValues) {
    struct Case {
        const char* registry;
        unsigned long expect;
    };
    for (const Case& c :
         {Case{"", 0x8400}, Case{"HOOPS_DEBUG_ON=4\nHOOPS_DEBUG_OFF=1024\n", 32772},
          Case{"HOOPS_DEBUG_ON=\nHOOPS_DEBUG_OFF=x\n", 0x8400}, Case{"HOOPS_DEBUG_OFF=32768\n", 0x0400}}) {
        ged::mResetGraphLibrary();
        gfx::resetKit();
        writeFile(ged::mRegistryFileName(), std::string("[Kestrix]\n") + c.registry);
        ged::mConfigureGraphicsKit();
        EXPECT_EQ(ged::mKitDebugValue(), c.expect) << c.registry;
        EXPECT_EQ(gfx::showNetAt("/driver", "driver options", "debug"),
                  std::optional<std::string>(std::to_string(c.expect)))
            << c.registry;
    }
}

TEST_F(LibraryFrame, KitErrorsReachTheHostAndTheKitsReporter) {
    useExport("mKsxError", &fakeKsxError);
    const std::string vspace = "If a font is scaleable, 'vspace' should be the vspace-to-Aheight ratio";
    const std::string specific = "A scaleable font (Aheight=0) should not have a 'specific' name";
    struct Case {
        int code, severity;
        std::vector<std::string> messages;
        std::size_t hostReports;
        INT4 kitReports;
    };
    const Case cases[] = {
        {5, 0, {"information"}, 0, 0},   {5, -1, {"information"}, 0, 0},
        {2, 1, {"font", vspace}, 0, 0},  {2, 2, {"font", specific}, 0, 0},
        {2, 1, {"font", "other"}, 1, 1}, {2, 1, {vspace}, 1, 1},
        {143, 2, {"x"}, 1, 0},           {201, 2, {"No segment"}, 1, 1},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        const INT4 before = ged::mKitOwnReportCount();
        ged::mHandleKitError(1, c.code, c.severity, c.messages);
        EXPECT_EQ(g_errors.size(), c.hostReports) << c.code << " " << c.messages.back();
        if (!g_errors.empty()) {
            EXPECT_EQ(g_errors[0], (std::pair<INT4, INT4>{0, 3}));
        }
        EXPECT_EQ(ged::mKitOwnReportCount() - before, c.kitReports) << c.code << " " << c.messages.back();
    }
    // Once configured, the kit's own reports come through the handler.
    ged::mConfigureGraphicsKit();
    g_errors.clear();
    gfx::closeSegment(); // none open: an error of the kit
    EXPECT_EQ(g_errors.size(), 1u);
}

TEST_F(LibraryFrame, KitIsResetAfterEnoughClosesOnceNoGraphIsOpen) {
    startLibrary("[Graphics]\nCtBetweenResets=3\n");
    ged::mConfigureGraphicsKit();
    gfx::createSegment("/marker of the old kit");
    ged::mNoteGraphWindowClosed();
    ged::mNoteGraphWindowClosed();
    EXPECT_EQ(ged::mClosesSinceKitReset(), 2);
    EXPECT_NE(gfx::segmentKey("/marker of the old kit"), 0);
    ged::mNoteGraphWindowClosed();
    EXPECT_EQ(ged::mClosesSinceKitReset(), 0);
    EXPECT_EQ(gfx::segmentKey("/marker of the old kit"), 0);
    EXPECT_NE(gfx::segmentKey("/include library/kestrix"), 0); // configured again
}

TEST_F(LibraryFrame, IndicatorSwitchesAreReadOnce) {
    struct Case {
        const char* ini;
        bool switch5, switch8, switch0;
    };
    for (const Case& c :
         {Case{"[General]\nIndicatorSwitch=000001\n", true, false, false},
          Case{"[General]\nIndicatorSwitch=\n", false, false, false}, Case{"", false, false, false},
          Case{"[General]\nIndicatorSwitch=100000001\n", false, true, true}}) {
        ged::mResetGraphLibrary();
        if (store)
            mPREF_Terminate(store);
        std::filesystem::remove(dir + "/kestrix/KSX13.INI");
        startLibrary(c.ini);
        EXPECT_EQ(ged::mGetIndicatorSwitch(5), c.switch5) << c.ini;
        EXPECT_EQ(ged::mGetIndicatorSwitch(8), c.switch8) << c.ini;
        EXPECT_EQ(ged::mGetIndicatorSwitch(0), c.switch0) << c.ini;
        EXPECT_FALSE(ged::mGetIndicatorSwitch(-1));
        EXPECT_FALSE(ged::mGetIndicatorSwitch(300));
    }
    // Read once: a later change of the file is not seen.
    writeFile("KSX13.INI", "[General]\nIndicatorSwitch=11111111111\n");
    EXPECT_FALSE(ged::mGetIndicatorSwitch(5));
}

} // namespace
