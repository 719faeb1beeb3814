#include "graphdoc/host_calls.h"

#include "host/exports/exports.h"
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <cstdint>

#include <cstring>
#include <utility>

namespace ged {
namespace {

// Calls the host's function `name` of type R(Args...) with `args`; `missing` when there is none.
template <typename R, typename... Args> R callOr(const char* name, R missing, Args... args) {
    if (auto fn = host::findExportAs<R (*)(Args...)>(name))
        return fn(args...);
    return missing;
}

template <typename... Args> void callIfThere(const char* name, Args... args) {
    if (auto fn = host::findExportAs<void (*)(Args...)>(name))
        fn(args...);
}

} // namespace

void mKsxError(INT4 id, INT4 severity) {
    callIfThere<const INT4*, const INT4*>("mKsxError", &id, &severity);
}
INT4 mQueryKsxError() {
    return callOr<INT4>("mQueryKsxError", 0);
}
void mResetIERROR() {
    callIfThere("mResetIERROR");
}
INT4 mUnitsInUnit() {
    return callOr<INT4>("mUnitsInUnit", 0);
}
INT4 mUnitsInTTY() {
    return callOr<INT4>("mUnitsInTTY", 0);
}

std::string mGetLstCmd() {
    char buffer[256] = {};
    const INT4 n = callOr<INT4, char*, INT4>("mGetLstCmd", 0, buffer, static_cast<INT4>(sizeof buffer));
    if (n <= 0)
        return std::string();
    return std::string(buffer, ::strnlen(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), 255)));
}

INT4 mSessionGetLineFromSection(CmSessionSection* section) {
    return callOr<int, CmSessionSection*>("mSessionGetLineFromSection", -1, section);
}
void mSessionGoToSection(CmSessionSection* section) {
    callIfThere<CmSessionSection*>("mSessionGoToSection", section);
}
void mSessionInsertGraphTitle(CmGraphDoc* graph, INT4 lucidora, const std::string& title) {
    callIfThere<CmGraphDoc*, int, const char*>("mSessionInsertGraphTitle", graph, static_cast<int>(lucidora),
                                               title.c_str());
}
void mSessionRemoveLinkToGraph(CmGraphDoc* graph, CmSessionSection* section) {
    callIfThere<CmGraphDoc*, CmSessionSection*>("mSessionRemoveLinkToGraph", graph, section);
}
void mProjManUpdateGraphInfo() {
    callIfThere("mProjManUpdateGraphInfo");
}
void mAppendGraphToReport(CmGraphDoc* graph) {
    callIfThere<CmGraphDoc*>("mAppendGraphToReport", graph);
}
INT4 mGetLucidoraGraphID() {
    return callOr<INT4>("mGetLucidoraGraphID", 0);
}
void mDisplayLucidoraID(INT4 id) {
    callIfThere<INT4>("mDisplayLucidoraID", id);
}

INT4 mIsKsxCommandAllowed() {
    return callOr<INT4>("mIsKsxCommandAllowed", 1);
}
INT4 mOKToDisplayPopupMenu() {
    return callOr<INT4>("mOKToDisplayPopupMenu", 1);
}
INT4 mNowInPopupMenu(INT4 value) {
    return callOr<INT4, INT4>("mNowInPopupMenu", 1, value);
}
INT4 mShouldPrintingContinue() {
    return callOr<INT4>("mShouldPrintingContinue", 1);
}

void* mCGetCurrentWorksheetHandle() {
    return callOr<void*>("mCGetCurrentWorksheetHandle", nullptr);
}

std::string mCGetSpecWorksheetTitle(void* worksheet) {
    char buffer[256] = {};
    callIfThere<void*, char*, INT4>("mCGetSpecWorksheetTitle", worksheet, buffer,
                                    static_cast<INT4>(sizeof buffer));
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

INT4 mIsBrushingInitialized() {
    return callOr<INT4>("mIsBrushingInitialized", 0);
}
void mGESetIndexBrush(INT4 colourIndex) {
    callIfThere<INT4>("mGESetIndexBrush", colourIndex);
}
bool mHostBeginBrushing() {
    const auto begin = host::findExportAs<void (*)()>("mBeginBrushing");
    if (begin == nullptr)
        return false;
    begin();
    return true;
}
bool mHostEndBrushing(bool toEdit) {
    const auto end = host::findExportAs<void (*)(bool)>("mEndBrushing");
    if (end == nullptr)
        return false;
    end(toEdit);
    return true;
}
void mRestartBrushing() {
    callIfThere("mRestartBrushing");
}
void mTerminateBrushing() {
    callIfThere("mTerminateBrushing");
}
void* mGetBrushPalette() {
    return callOr<void*>("mGetBrushPalette", nullptr);
}

bool mIsBrushPaletteVisible() {
    const void* palette = mGetBrushPalette();
    return palette != nullptr &&
           host::isWindowVisible(static_cast<host::WindowId>(reinterpret_cast<std::uintptr_t>(palette)));
}
void mResetHostMenuBar() {
    callOr<bool>("mResetMenuBar", false);
}
void mUpdateHostToolbar(INT4 kind) {
    callOr<bool, INT4>("mUpdateToolbar", false, kind);
}
// Each host function is called through a pointer of the type it was registered with (the palette
// functions return the palette as a pointer-sized handle, the brushing dialogs whether they were
// confirmed); a call through another function type is undefined behaviour.
void mShowBrushPalette() {
    callOr<void*>("mShowBrushPalette", nullptr);
}
void mHideBrushPalette() {
    callOr<void*>("mHideBrushPalette", nullptr);
}
void mGESetBrushIDVars() {
    callOr<bool>("mGESetBrushIDVars", false);
}
void mGESetBrushingColor() {
    callOr<bool>("mGESetBrushingColor", false);
}
void mGBCreateIndicatorVariable() {
    callIfThere("mGBCreateIndicatorVariable");
}

void mOptiPlotCmnd(INT4 code) {
    callIfThere<INT4>("mOptiPlotCmnd", code);
}

void SetDialogHelp(const std::string& title) {
    callIfThere<const char*>("SetDialogHelp", title.c_str());
}
void ClearDialogHelp() {
    callIfThere("ClearDialogHelp");
}

bool mGetPrintableArea(const host::gdi::PrintDevice& printer, INT4 leftMargin, INT4 rightMargin,
                       INT4 topMargin, INT4 bottomMargin, INT4& left, INT4& top, INT4& width, INT4& height) {
    left = top = 0;
    width = printer.pageWidth() - 2 * printer.offsetX();
    height = printer.pageHeight() - 2 * printer.offsetY();
    using Fn = bool (*)(const host::gdi::PrintDevice&, INT4, INT4, INT4, INT4, INT4&, INT4&, INT4&, INT4&);
    if (auto fn = host::findExportAs<Fn>("mGetPrintableArea"))
        return fn(printer, leftMargin, rightMargin, topMargin, bottomMargin, left, top, width, height);
    return false;
}
void mStartAbort(const std::string& text) {
    callIfThere<const char*>("mStartAbort", text.c_str());
}
void mEndAbort() {
    callIfThere("mEndAbort");
}

INT4 mAreWorkQuestionsAnswered() {
    return callOr<INT4>("mAreWorkQuestionsAnswered", 0);
}

void mWinHelp(UINT4 context, UINT4 command) {
    callIfThere<UINT4, UINT4, const char*>("mWinHelp", context, command, nullptr);
}

INT4 mIsOptiDeleteActive() {
    return callOr<INT4>("mIsOptiDeleteActive", 0);
}

bool mGetOptiPlotInfo(INT4& visibleFactors, INT4& factors, INT4& visibleResponses, INT4& responses) {
    auto fn = host::findExportAs<void (*)(INT4*, INT4*, INT4*, INT4*)>("mGetOptiPlotInfo");
    if (!fn)
        return false;
    fn(&visibleFactors, &factors, &visibleResponses, &responses);
    return true;
}

} // namespace ged
