// The graph-level subcommands that set a graph's frame and page directly: MARGIN, MINIMUM,
// MAXIMUM, ASPECT and WTIT, read from the subcommand line whose arguments the subcommand reader
// has checked against the keyword's pattern; and the checks of the AXIS and TICK arguments.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

#include <string>

class CellStore;

// The per-graph settings these readers write.
struct FrameSettings {
    double axisMinimum[3] = {kMissingValue, kMissingValue, kMissingValue};
    double axisMaximum[3] = {kMissingValue, kMissingValue, kMissingValue};
    INT4 transposed = 0;
    INT4 majorTicks = 0, minorTicks = 0; // the current tick counts of NUMB, NMAJ and NMIN
    INT4 legendClip = 1;                 // LEGEND's clipping (0 once a LEGEND region is given)
    INT4 xySame = 0;                     // XYSAME: both axes get one scale
    INT4 timeSeriesFrameElement = 0;     // a time series plot was given AXIS or TICK
    // Categorical axes of directions 1 and 2 and their category columns (charts and boxplots
    // set them before their subcommands are read).
    INT4 categorical[2] = {0, 0};
    INT4 categoryColumn[2] = {0, 0};
};
extern FrameSettings g_FrameSettings;
// The settings of a new graph command, with the graph-level switches and the XY limits.
void mResetFrameSettings();

void mReadMarginSubcmd(INT4& ignored, INT4& abort, CellStore& store);
void mReadAxisMinimum(INT4& ignored, INT4& abort, CellStore& store);
void mReadAxisMaximum(INT4& ignored, INT4& abort, CellStore& store);
void mReadAspectSubcmd(INT4& ignored, INT4& abort, CellStore& store);
void mReadWindowTitle(INT4& ignored, INT4& abort, CellStore& store);
// AXIS's low and high ends (arguments 2 and 3): exactly both or neither, low below high.
void mCheckAxisEnds(INT4& ignored, INT4& abort);
// A tick count sub-subcommand (NUMB k [m], NMAJ k, NMIN m) against the current counts: the new
// major and minor counts, or ignored. `categorical` 1 when the tick direction is a categorical axis.
void mReadTickCounts(const INT4& word, const INT4& categorical, INT4& major, INT4& minor, INT4& ignored,
                     INT4& abort);
enum : INT4 { TICK_NUMB = 1, TICK_NMAJ = 2, TICK_NMIN = 3 };
