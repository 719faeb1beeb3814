#include "worksheet/engine_words.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/random.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/test_defaults.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"

#include <algorithm>
#include <cstring>
#include <string>

EngineWords g_EngineWords;
INT4 g_iClassBriefLevel = 2;

namespace {

constexpr INT4 kCellLimitWord = 2147000000;

INT4 clampBrief(INT4 level) {
    return std::clamp<INT4>(level, 0, 6);
}

// Length of a fixed text without its trailing blanks.
INT4 trimmedLength(const char* text, INT4 length) {
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

// The character of the input line after the scan position, or a blank.
char charAfterScanPosition() {
    const INT4 index = g_FreeReadState.scanPosition; // 0-based index of the next position
    if (index < 0 || index >= static_cast<INT4>(sizeof g_FreeReadState.lineBuffer))
        return ' ';
    return g_FreeReadState.lineBuffer[index];
}

} // namespace

INT4 mIsInteractive() {
    return mSessionIsInteractive() ? 1 : 0;
}

INT4 mQueryInteractive() {
    return mSessionIsInteractive() ? 1 : 0;
}

INT4 mGetArgCount() {
    return g_StatementState.iArgCount;
}

INT4 mGetArgIdC(const INT4& n) {
    return mGetArgId(n);
}

INT4 mGetCommandNameC(char* out) {
    INT4 copied = 0;
    while (copied < 4) {
        const char ch = g_StatementState.szCommandWord[copied];
        out[copied++] = ch;
        if (ch == ' ')
            break;
    }
    return copied;
}

INT4 mGetCommandWord2C(char* out) {
    for (INT4 i = 0; i < 4 && g_FreeReadState.lastCommandWord[i] != ' '; ++i)
        out[i] = g_FreeReadState.lastCommandWord[i];
    return 4;
}

INT4 mIsSemicolonNext() {
    return charAfterScanPosition() == ';' ? 1 : 0;
}

INT4 mGetScanTokenKind() {
    return g_FreeReadState.tokenKind;
}

double mGetScanTokenValue() {
    return g_FreeReadState.tokenValue;
}

INT4 mGetScanPosition() {
    return g_FreeReadState.scanPosition;
}

void mSetScanOption(const INT4& option) {
    g_FreeReadState.scanOption = option;
}

INT4 mGetInputLineText(char* out) {
    constexpr INT4 n = sizeof g_FreeReadState.lineBuffer;
    std::memcpy(out, g_FreeReadState.lineBuffer, n);
    return trimmedLength(out, n);
}

void mSetScanTextC(const char* text, const INT4& length) {
    mSetScanText(text, length);
}

INT4 mIsCommandEnd() {
    return charAfterScanPosition() == '.' || g_StatementState.bEndOfInput > 0 || mGetErrorCount() > 0 ? 1 : 0;
}

INT4 mGetReaderLineKind() {
    return g_FreeReadState.promptNumber;
}

void mSetReaderMode(const INT4& mode) {
    g_StatementState.iReaderMode = mode;
}

INT4 mGetTerminalUnit() {
    return g_OutputState.iTerminalInputUnit;
}

INT4 mGetInputUnit() {
    return g_OutputState.iInputUnit;
}

INT4 mIsInputFromFile() {
    return mInputAtTerminal() ? 0 : 1;
}

INT4 mGetOutputUnit() {
    return g_OutputState.iOutputUnit;
}

INT4 mIsOutputToFile() {
    return g_OutputState.iOutputUnit != g_OutputState.iTerminalUnit ? 1 : 0;
}

INT4 mGetCommandLineWidthE() {
    return g_FreeReadState.lineLength;
}

INT4 mGetOutputWidthE() {
    return g_OutputState.iOutputWidth;
}

INT4 mGetBriefLevel() {
    return g_OutputState.iDetailLevel;
}

void mSetBriefLevel(INT4& level) {
    level = clampBrief(level);
    g_OutputState.iDetailLevel = level;
}

INT4 mSyncBriefLevel(const INT4& toClassCode) {
    if (toClassCode == 1) {
        g_iClassBriefLevel = g_OutputState.iDetailLevel;
    } else {
        g_OutputState.iDetailLevel = clampBrief(g_iClassBriefLevel);
    }
    return g_OutputState.iDetailLevel;
}

INT4 mGetLastCommandTextE(char* out) {
    constexpr INT4 n = sizeof g_StatementState.szRequestText;
    std::memcpy(out, g_StatementState.szRequestText, n);
    return trimmedLength(out, n);
}

INT4 mGetCommandFileNameC(char* out) {
    const INT4 n = std::clamp<INT4>(g_FreeReadState.fileNameLength, 0, sizeof g_FreeReadState.fileNameText);
    std::memcpy(out, g_FreeReadState.fileNameText, static_cast<std::size_t>(n));
    out[n] = '\0';
    return n;
}

INT4 mIsGraphRequestActive() {
    return g_EngineWords.graphRequestActive;
}

INT4 mIsLayoutMode() {
    return g_EngineWords.layoutMode;
}

INT4 mIsProfessionalGraphics() {
    return g_SessionControl.bProfessionalGraphics;
}

INT4 mGetMacroLevel() {
    return g_iMacroLevel;
}

void mTrackFileUnit(const INT4& unit, const INT4& mode) {
    std::vector<INT4>& units = g_EngineWords.trackedFileUnits;
    if (mode == 1) {
        units.push_back(unit);
    } else {
        const auto it = std::find(units.begin(), units.end(), unit);
        if (it != units.end())
            units.erase(it);
    }
    g_EngineWords.hasTrackedFileUnits = units.empty() ? 0 : 1;
}

INT4 mHasTrackedFileUnits() {
    return g_EngineWords.hasTrackedFileUnits;
}

INT4 mSetEngineSwitch(const INT4& code) {
    if (code == 0 || code == 1)
        g_EngineWords.engineSwitch = code;
    else if (code == 3)
        g_EngineWords.engineSwitch = g_EngineWords.engineSwitch ? 0 : 1;
    return g_EngineWords.engineSwitch;
}

INT4 mGetPendingSwitch() {
    return g_EngineWords.pendingSwitch;
}

void mSetPendingSwitch(const INT4& on) {
    g_EngineWords.pendingSwitch = on != 0 ? 1 : 0;
}

void mSetLargestRowCount(const INT4& rows) {
    g_EngineConstants.largestRowCount = std::max<INT4>(rows, 1);
}

INT4 mGetFreeCellsC() {
    return mGetFreeCellCount() - 10;
}

INT4 mReturnTrue(const INT4& /*ignored*/) {
    return 1;
}

void mSaveEngineState(INT4 words[kEngineStateWords]) {
    words[0] = g_OutputState.iDetailLevel;
    words[1] = g_SessionControl.bShowTitles;
    words[2] = g_SessionControl.bEchoExecLines;
    words[3] = g_OutputState.iBatchHeight;
    words[4] = g_OutputState.iScreenHeight;
    words[5] = g_OutputState.iOutputWidth;
    words[6] = g_FreeReadState.lineLength;
    words[7] = g_SessionControl.bFitConstant;
    words[8] = g_OutputState.bInteractive;
    words[9] = g_MacroSwitches.errorSwitch;
    words[10] = g_MacroSwitches.startNotice;
    words[11] = g_SessionControl.iGraphWidth;
    words[12] = g_SessionControl.iGraphHeight;
    words[13] = g_SessionControl.bProfessionalGraphics;
    words[14] = kCellLimitWord;
    words[15] = kCellLimitWord;
    words[16] = g_MacroSwitches.lineTrace;
    words[17] = g_RandomState.x;
    words[18] = g_RandomState.y;
    words[19] = g_RandomState.z;
}

namespace {

// A saved width outside the range its session command takes is damage: the session's default is
// taken instead, with a note (a width clamped to its end would leave the session unusable: at 9
// every command longer than that is refused).
INT4 savedWidth(INT4 saved, INT4 lowest, INT4 highest, INT4 usual, const char* what) {
    if (saved >= lowest && saved <= highest)
        return saved;
    mLinePutText("* NOTE * " +
                 mFormatMessagePlaceholders(
                     mStringText(MSG_NOTE_PROJECT_SAVED_SETTING_OUT_OF_RANGE),
                     {what, int64_t{saved}, int64_t{lowest}, int64_t{highest}, int64_t{usual}}));
    mLineEnd();
    return usual;
}

} // namespace

// The words come from a project file: those that size output or input must lie within the
// ranges that the session commands allow, so a damaged file cannot make them unusable.
void mRestoreEngineState(const INT4 words[kEngineStateWords]) {
    g_OutputState.iDetailLevel = clampBrief(words[0]);
    g_SessionControl.bShowTitles = words[1];
    g_SessionControl.bEchoExecLines = words[2];
    g_OutputState.iBatchHeight = std::max<INT4>(words[3], 0);
    g_OutputState.iScreenHeight = std::max<INT4>(words[4], 0);
    g_OutputState.iPageLength = g_OutputState.iScreenHeight;
    g_OutputState.iOutputWidth = savedWidth(words[5], 30, 132, OutputState{}.iOutputWidth, "output width");
    g_OutputState.iRestoredOutputWidth = g_OutputState.iOutputWidth;
    g_FreeReadState.lineLength = savedWidth(words[6], 9, 512, kDefaultInputWidth, "input width");
    g_SessionControl.bFitConstant = words[7];
    g_OutputState.bInteractive = words[8];
    g_MacroSwitches.errorSwitch = words[9];
    g_MacroSwitches.startNotice = words[10];
    g_SessionControl.iGraphWidth = words[11];
    g_SessionControl.iGraphHeight = words[12];
    g_SessionControl.bProfessionalGraphics = words[13];
    g_MacroSwitches.lineTrace = words[16];
}

void mSaveEngineCells(double* cells, INT4& count) {
    count = std::clamp<INT4>(count, 0, kEngineStateCells);
    std::copy_n(g_DefaultTestParameters, count, cells);
}

void mRestoreEngineCells(const double* cells, INT4& count) {
    count = std::clamp<INT4>(count, 0, kEngineStateCells);
    std::copy_n(cells, count, g_DefaultTestParameters);
}

void mResetEngineWords() {
    g_EngineWords = EngineWords{};
    g_iClassBriefLevel = 2;
}
