// The frame of the graph document library: the host context it is handed once, the start,
// configuration, reset and shutdown of the graphics kit, the kit's error handler, and the
// switches of "IndicatorSwitch". The library runs in whichever program hosts it and reaches back
// into that program only by name (graphdoc/host_calls.h).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

namespace ged {

// The host context, in the order the host fills it. The words that hold handles are
// pointer-sized here. The library keeps the cursor stack, the instance, the preference store,
// the accelerator table and the document template; it finds the main window itself.
struct _geTHUNKDATA {
    void* pCursorStack = nullptr;
    UINT4 hWndMain = 0;
    void* hInstance = nullptr;
    UINT4 lReserved = 0;
    ZHANDLE pPrefStore = nullptr;
    void* hAccelTable = nullptr; // null in the graph editor program
    void* pGraphDocTemplate = nullptr;
};

// Keeps the context, loads every graph preference from its store (the custom colours too) and
// fills the library's TrueType face table (`faces`: the display's faces; none: the built-in
// list).
void mGEThunkInit(const _geTHUNKDATA* context, const std::vector<std::string>& faces = {});
const _geTHUNKDATA& mThunkData();
// Writes the custom colours to the store and forgets the context (the host is about to close
// its preference store): the library then reads and writes no preferences until it is handed
// one again.
void mGEThunkRelease();
ZHANDLE mGraphPrefStore();

// Starts the graphics once (later calls do nothing) and stores 1 in `result`.
void hmInitializeHoops(INT4& result);
bool mStartGraphics();
bool mGraphicsStarted();
// Points the kit at the user's settings, its debug option, error handler, colour map, the
// alias "?Current", the frameless driver window and the library's include segment.
void mConfigureGraphicsKit();
// Closes every graph and shuts the kit down (nothing when graphics never started).
void mTerminateGraphics();
// Closes every graph, counting the closes, and has the host restart brushing.
void mRestartGraphics();
// With no graph open: shuts the kit down and configures it again (returns its memory).
void mResetGraphicsKitIfIdle();
// A graph window closed: counts it and resets the kit when the count reached the preference
// "CtBetweenResets" and no graph is left open.
void mNoteGraphWindowClosed();
INT4 mClosesSinceKitReset();
// Sets the count (a memory shortage sets it to "CtBetweenResets", so that the next close that
// leaves no graph resets the kit).
void mSetClosesSinceKitReset(INT4 count);

// The kit's error handler: information is ignored, two font warnings are dropped, code 143 goes
// to the host only, everything else to the host and to the kit's own reporter.
void mHandleKitError(int category, int code, int severity, const std::vector<std::string>& messages);
// Reports handed on to the kit's own reporter (the stand-in kit only counts them).
INT4 mKitOwnReportCount();

// The kit's debug word after configuration (its initial 0x8400 with the registry's values).
unsigned long mKitDebugValue();
// The driver version of the display as read at start (times 1.000001).
double mDriverVersion();
// The file that holds the registry's values of the kit (key "Kestrix" as a section).
const char* mRegistryFileName();

// Switch `n` of "IndicatorSwitch" (section "General"): on when the text has a character at
// position n and it is not '0'. The text is read once.
bool mGetIndicatorSwitch(INT4 n);

// The open graph documents.
INT4 mOpenGraphCount();

// Forgets every static of the library (tests).
void mResetGraphLibrary();

} // namespace ged
