// The session control state: exec-file nesting, the journal and the session switches that
// session commands set.
#pragma once
#include "base/types.h"

struct SessionControl {
    static constexpr INT4 iExecDepthMax = 10;
    INT4 iExecDepth = 0;
    INT4 aiExecUnit[iExecDepthMax + 1] = {};
    INT4 aiExecPass[iExecDepthMax + 1] = {};
    INT4 aiExecRepeat[iExecDepthMax + 1] = {};
    INT4 iSavedDetailLevel = 0;
    INT4 iJournalUnit = 0;
    INT4 bProfessionalGraphics = 1; // GPRO / GSTD
    INT4 bEchoExecLines = 0;        // ECHO / NOECHO
    INT4 bOutfileEcho = 1;          // an output file receives a copy of the session
    INT4 bFitConstant = 1;          // CONSTANT / NOCONSTANT
    INT4 bConfirmPrompts = 1;
    INT4 bShowTitles = 1;    // TITLE / NOTITLE
    INT4 iGraphWidth = 57;   // character-graph width (WIDTH)
    INT4 iGraphHeight = 17;  // character-graph height (HEIGHT)
    INT4 iFieldsPerLine = 6; // 12-column fields per line of some printed tables (from OW)
};

extern SessionControl g_SessionControl;
