#include "doe/doe_menu.h"

#include "base/assert.h"
#include "host/win/msgbox.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

DOENoteHook g_note = nullptr;

// An entry whose dialogs are missing: the user is told, nothing changes.
void unavailable(const char* entry) {
    if (g_note != nullptr) {
        g_note(entry);
        return;
    }
    mMessageBox(kDesignNotAvailable, "KESTRIX", host::MB_OK | host::MB_ICONINFORMATION);
}

} // namespace

void mSetDOENoteHook(DOENoteHook hook) {
    g_note = hook;
}

bool mDOEEntryNoted(const char* entry) {
    if (g_note == nullptr)
        return false;
    g_note(entry);
    return true;
}

INT4 mGetDOEDesignType(const CmWorksheet* worksheet, DOEDesignState* state) {
    if (state != nullptr) {
        *state = DOEDesignState{};
        state->hasData = worksheet != nullptr && worksheet->mHasData();
        state->hasTaguchi = worksheet != nullptr && worksheet->mGetDesign().mHasTaguchiDesign();
        state->hasTaguchiAnalysis = state->hasTaguchi && !worksheet->mGetDesign().taguchiAnalysis.empty();
    }
    return -1;
}

void mDoCreateDesign(INT4) {
    unavailable("mDoCreateDesign");
}
bool mDoDefineCustomDesign(INT4) {
    unavailable("mDoDefineCustomDesign");
    return false;
}
void mDoAnalyzeDesign(INT4) {
    unavailable("mDoAnalyzeDesign");
}
void mDoContourSurfacePlot(INT4) {
    unavailable("mDoContourSurfacePlot");
}
void mDoOverlaidContour(INT4) {
    unavailable("mDoOverlaidContour");
}
void mDoResponseOptimizer(INT4) {
    unavailable("mDoResponseOptimizer");
}
void mDoFactorialPlots() {
    unavailable("mDoFactorialPlots");
}
void mDoSelectOptimalDesign() {
    unavailable("mDoSelectOptimalDesign");
}
void mDoSimplexDesignPlot() {
    unavailable("mDoSimplexDesignPlot");
}
void mDoResponseTracePlot() {
    unavailable("mDoResponseTracePlot");
}
void mDoModifyDesign() {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (g_note == nullptr && worksheet != nullptr && !worksheet->mGetDesign().mHasDesign() &&
        mDoTaguchiModify())
        return;
    unavailable("mDoModifyDesign");
}
void mDoDisplayDesign() {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (g_note == nullptr && worksheet != nullptr && !worksheet->mGetDesign().mHasDesign() &&
        mDoTaguchiDisplay())
        return;
    unavailable("mDoDisplayDesign");
}
