#include "graphdoc/library_frame.h"

#include "base/preferences.h"
#include "graphdoc/attribute_palette.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/library_helpers.h"
#include "graphdoc/truetype_faces.h"
#include "graphdoc/user_options.h"
#include "host/gfx/gfx.h"
#include "host/profile/profile.h"
#include "messages/message_ids.h"

#include <cstdlib>
#include <cstring>

namespace ged {

namespace gfx = host::gfx;

namespace {

constexpr unsigned long kInitialDebugWord = 0x8400;
constexpr const char* kRegistryFile = "KSX13REG.INI";
constexpr const char* kRegistryKey = "Kestrix";

struct FrameState {
    _geTHUNKDATA thunk;
    bool started = false;
    INT4 closesSinceReset = 0;
    unsigned long debugWord = kInitialDebugWord;
    unsigned long debugOffMask = 0;
    double driverVersion = 0;
    std::string indicatorSwitch;
    bool indicatorSwitchRead = false;
    INT4 kitOwnReports = 0;
};

FrameState& frameState() {
    static FrameState s;
    return s;
}

// A registry value of the kit's key read as an unsigned decimal number; none when it is
// missing, empty or not a number.
bool registryNumber(const char* name, unsigned long& value) {
    const std::string text = host::readProfileString(kRegistryKey, name, "", kRegistryFile, 255);
    if (text.empty())
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    value = v;
    return true;
}

void installErrorHandler() {
    gfx::setErrorHandler([](int category, int code, int severity, const std::vector<std::string>& lines) {
        mHandleKitError(category, code, severity, lines);
    });
}

void removeErrorHandler() {
    gfx::setErrorHandler({});
}

void readDriverVersion() {
    std::string text;
    if (gfx::openSegment("?Picture")) {
        gfx::setVisibility("windows = off");
        text = gfx::showNet("driver options", "driver version").value_or("");
        gfx::setVisibility("windows = on");
        gfx::closeSegment();
    }
    // The kit's text always holds '.', which is how it is read here.
    frameState().driverVersion = mReadKitReal(text) * 1.000001;
}

} // namespace

void mGEThunkInit(const _geTHUNKDATA* context, const std::vector<std::string>& faces) {
    if (context)
        frameState().thunk = *context;
    mDLLGraphicsDriverProc(GPREF_LOAD, frameState().thunk.pPrefStore, nullptr);
    mDLLGraphEdDriverProc(GPREF_LOAD, frameState().thunk.pPrefStore, nullptr);
    // The custom colours the user made are kept with the preferences.
    if (frameState().thunk.pPrefStore != nullptr)
        mLoadCustomColors();
    mGEBuildTrueTypeTable(faces);
}

void mGEThunkRelease() {
    if (frameState().thunk.pPrefStore != nullptr)
        mSaveCustomColors();
    frameState().thunk = {};
}

const _geTHUNKDATA& mThunkData() {
    return frameState().thunk;
}

ZHANDLE mGraphPrefStore() {
    return frameState().thunk.pPrefStore;
}

void hmInitializeHoops(INT4& result) {
    mStartGraphics();
    result = 1;
}

bool mStartGraphics() {
    FrameState& s = frameState();
    if (s.started)
        return true;
    s.started = true;
    mLoadCustomColors();
    const UINT4 brush = mGetProfileColor(STR_GPREF_SECTION, STR_GPREF_BRUSH_COLOR, mRgb(0, 128, 0));
    mGESetIndexBrush(mGEGetColorIndexFromRGB(static_cast<float>(brush & 0xFF) / 255.0f,
                                             static_cast<float>((brush >> 8) & 0xFF) / 255.0f,
                                             static_cast<float>((brush >> 16) & 0xFF) / 255.0f));
    mConfigureGraphicsKit();
    readDriverVersion();
    gfx::deleteSegment("?Picture");
    return true;
}

bool mGraphicsStarted() {
    return frameState().started;
}

void mConfigureGraphicsKit() {
    FrameState& s = frameState();
    host::writeProfileString(kRegistryKey, "HOOPS_PICTURE", "msw/window0", kRegistryFile);
    gfx::takeSettingsFromRegistry();
    unsigned long value = 0;
    if (registryNumber("HOOPS_DEBUG_OFF", value))
        s.debugOffMask = value;
    if (registryNumber("HOOPS_DEBUG_ON", value))
        s.debugWord |= value;
    if (mOpenKitDriver()) {
        gfx::setDriverOptions("debug = " + std::to_string(s.debugWord & ~s.debugOffMask));
        gfx::closeSegment();
    }
    gfx::defineSystemOptions("no message limit");
    installErrorHandler();
    gfx::defineSystemOptions("no info");
    gfx::defineSystemOptions("info");
    mPushColorMap();
    gfx::defineAlias("?Current", "?Picture");
    if (mOpenKitDriver()) {
        gfx::setWindowFrame("off");
        gfx::closeSegment();
    }
    gfx::createSegment("?Include Library/kestrix");
}

void mTerminateGraphics() {
    FrameState& s = frameState();
    if (!s.started)
        return;
    mDiscardAllGraphWindows(false, false, false);
    mTerminateBrushing();
    mSaveCustomColors();
    removeErrorHandler();
    gfx::shutdownKit();
}

void mRestartGraphics() {
    mDiscardAllGraphWindows(true, false, false);
    mRestartBrushing();
}

void mResetGraphicsKitIfIdle() {
    if (mOpenGraphCount() > 0)
        return;
    frameState().closesSinceReset = 0;
    removeErrorHandler();
    gfx::shutdownKit();
    mConfigureGraphicsKit();
    gfx::deleteSegment("?Picture");
}

void mNoteGraphWindowClosed() {
    FrameState& s = frameState();
    ++s.closesSinceReset;
    if (s.closesSinceReset >= mGraphPrefs().closesBetweenResets)
        mResetGraphicsKitIfIdle();
}

INT4 mClosesSinceKitReset() {
    return frameState().closesSinceReset;
}

void mSetClosesSinceKitReset(INT4 count) {
    frameState().closesSinceReset = count;
}

void mHandleKitError(int, int code, int severity, const std::vector<std::string>& messages) {
    if (severity <= 0)
        return;
    if (code == 2 && messages.size() > 1 &&
        (messages[1] == "If a font is scaleable, 'vspace' should be the vspace-to-Aheight ratio" ||
         messages[1] == "A scaleable font (Aheight=0) should not have a 'specific' name"))
        return;
    mKsxError(0, 3);
    if (code != 143)
        ++frameState().kitOwnReports; // the kit's own reporter: the stand-in kit keeps no more than a count
}

INT4 mKitOwnReportCount() {
    return frameState().kitOwnReports;
}

unsigned long mKitDebugValue() {
    return frameState().debugWord & ~frameState().debugOffMask;
}

double mDriverVersion() {
    return frameState().driverVersion;
}

const char* mRegistryFileName() {
    return kRegistryFile;
}

bool mGetIndicatorSwitch(INT4 n) {
    FrameState& s = frameState();
    if (!s.indicatorSwitchRead) {
        s.indicatorSwitchRead = true;
        _PREFDATA data{};
        data.iType = PREF_TEXT;
        if (mPREF_GetItemValue(mGraphPrefStore(), STR_PREF_GENERAL_SECTION, STR_PREF_INDICATOR_SWITCH_KEY,
                               &data) == PREF_DONE)
            s.indicatorSwitch.assign(data.value.szText, ::strnlen(data.value.szText, 255));
    }
    return n >= 0 && static_cast<std::size_t>(n) < s.indicatorSwitch.size() &&
           s.indicatorSwitch[static_cast<std::size_t>(n)] != '0';
}

INT4 mOpenGraphCount() {
    return CmGraphDoc::nGraphs();
}

void mResetGraphLibrary() {
    frameState() = FrameState{};
    mResetGraphWindowList();
    mResetLibraryHelpers();
    CmGraphFrame::mResetPlacement();
    mSetAttributeTarget(0);
    CmGraphDoc::mSetMenuCommandHandler(nullptr);
    mResetGraphColorTable();
    mResetGraphPrefs();
}

} // namespace ged
