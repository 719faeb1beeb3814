// The 2,968-byte settings record of one mixture plot (contour, surface, response trace, simplex
// design plot, overlaid contour), kept in the worksheet's design state and written with its file
// byte for byte: decoded into the settings the command text reads, with the hold choices, the
// chosen and defaults flags and the reference kind of the dialogs; encoding over a base record
// keeps every byte it does not set.
#pragma once
#include "base/types.h"
#include "doe/core/mixture_plot_command_text.h"

#include <vector>

// The design state's record types of the mixture plots.
inline constexpr INT4 kSimplexPlotRecord = 33, kTracePlotRecord = 34, kMixContourRecord = 35,
                      kMixSurfaceRecord = 36, kMixOverlaidRecord = 40;
inline constexpr INT4 kMixPlotRecordSize = 2968;

struct MixPlotRecord {
    MixturePlotSettings settings;
    INT4 referenceKind = 0;       // trace: 0 centroid, 1 a row, 2 typed coordinates
    INT4 processHoldChoice = 0;   // 0 middle, 1 high, 2 low
    INT4 componentHoldChoice = 0; // 0 middle, 1 upper bound, 2 lower bound
    bool chosen = false;          // contour and surface: chosen in their dialog
    bool defaultsApplied = false;
};

// A record of any length is read as if padded with zeros.
MixPlotRecord mDecodeMixPlotRecord(const CmDOEBlock& record);
CmDOEBlock mEncodeMixPlotRecord(const MixPlotRecord& plot, const CmDOEBlock& base);

// The fields the mixture contour/surface and trace dialogs share with the contour plot settings
// of the other designs (levels choice and text, the two line flags, the X and Y limits with their
// flags, the title and the surface colours), copied from one plot's settings to another's.
void mCopyPlotSettingsOut(const MixturePlotSettings& from, MixturePlotSettings& to);
void mCopyPlotSettingsIn(MixturePlotSettings& to, const MixturePlotSettings& from);

// The same fields put into fresh contour plot settings of `kind` (10 mixture contour, 11 mixture
// surface, 12 response trace), so that the contour-level, wireframe and axis-scaling pages of the
// other designs edit a mixture plot, and copied back when such a page ends with OK.
SurfacePlotSettings mCopyMixPlotToContourPlot(const MixturePlotSettings& from, INT4 kind);
void mCopyContourPlotToMixPlot(const SurfacePlotSettings& from, MixturePlotSettings& to);
