// Engine words for class code: small functions that read and set the state of the command
// reader, the output and the session, and the session-state record that a project keeps in its
// "StateVariables" stream (20 words and 8 doubles).
#pragma once
#include "base/types.h"

#include <vector>

// Engine state without another owner.
struct EngineWords {
    INT4 graphRequestActive = 0; // 1 while a generated graph-request text is executed
    INT4 layoutMode = 0;         // 1 while a graph layout is open
    INT4 engineSwitch = 0;
    INT4 pendingSwitch = 1;             // cleared by the input pump when it posts pending session work
    std::vector<INT4> trackedFileUnits; // open command-file units
    INT4 hasTrackedFileUnits = 0;
};

extern EngineWords g_EngineWords;
// The class code's copy of the BRIEF level (kept in step by mSyncBriefLevel).
extern INT4 g_iClassBriefLevel;

INT4 mIsInteractive();
INT4 mQueryInteractive();
INT4 mGetArgCount();
INT4 mGetArgIdC(const INT4& n);
INT4 mGetCommandNameC(char* out);
INT4 mGetCommandWord2C(char* out);
INT4 mIsSemicolonNext();
INT4 mGetScanTokenKind();
double mGetScanTokenValue();
INT4 mGetScanPosition();
void mSetScanOption(const INT4& option);
INT4 mGetInputLineText(char* out); // `out` holds 2050 characters
void mSetScanTextC(const char* text, const INT4& length);
INT4 mIsCommandEnd();
INT4 mGetReaderLineKind();
void mSetReaderMode(const INT4& mode);
INT4 mGetTerminalUnit();
INT4 mGetInputUnit();
INT4 mIsInputFromFile();
INT4 mGetOutputUnit();
INT4 mIsOutputToFile();
INT4 mGetCommandLineWidthE();
INT4 mGetOutputWidthE();
INT4 mGetBriefLevel();
void mSetBriefLevel(INT4& level);
INT4 mSyncBriefLevel(const INT4& toClassCode);
INT4 mGetLastCommandTextE(char* out); // `out` holds 80 characters
INT4 mGetCommandFileNameC(char* out); // `out` holds 261 characters
INT4 mIsGraphRequestActive();
INT4 mIsLayoutMode();
INT4 mIsProfessionalGraphics();
INT4 mGetMacroLevel();
void mTrackFileUnit(const INT4& unit, const INT4& mode);
INT4 mHasTrackedFileUnits();
INT4 mSetEngineSwitch(const INT4& code);
INT4 mGetPendingSwitch();
void mSetPendingSwitch(const INT4& on);
void mSetLargestRowCount(const INT4& rows);
INT4 mGetFreeCellsC();
INT4 mReturnTrue(const INT4& ignored);

// The session-state record.
inline constexpr INT4 kEngineStateWords = 20;
// The input width (IW) a session starts with.
inline constexpr INT4 kDefaultInputWidth = 160;
inline constexpr INT4 kEngineStateCells = 8;
void mSaveEngineState(INT4 words[kEngineStateWords]);
void mRestoreEngineState(const INT4 words[kEngineStateWords]);
// Copy out / in up to 8 doubles; a larger count is cut to 8 and written back.
void mSaveEngineCells(double* cells, INT4& count);
void mRestoreEngineCells(const double* cells, INT4& count);

// Start values of these words (session start; tests).
void mResetEngineWords();
