// Annotation of a graph: the markers, lines, polygons and texts that annotation subcommands
// place, the graph's titles and footnotes, and the default titles and footnotes of contour,
// response-surface and mixture plots. Each primitive goes into the next numbered segment
// "Annotation/Marker<n>", "Annotation/Line<n>", "Annotation/Polygon<n>" or "Annotation/Text<n>"
// under the segment open when the annotations are drawn.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"
#include "graph/requests/annotation_state.h"

#include <string>

// Text kinds of mDrawPlotTitles.
enum : INT4 { ANNOT_TEXT = 1, ANNOT_TITLE = 2, ANNOT_FOOTNOTE = 3, ANNOT_DEFAULT_FOOTNOTE = 4 };

// The line record (0: none) drawn without the points in the middle of its stretches of one value
// (a point whose value is that of the points on either side): a control chart's data line, whose
// record holds every point for its symbols and the graph's values to read, draws only the ends of
// its level stretches. The chart sets it while its request runs.
extern INT4 g_LevelThinnedLineRecord;

// What the default titles and footnotes take from the design and mixture plots, installed at
// start-up (mInstallAnnotationTextSteps, graph/surfaces/graph_type_drivers.h); while they are not,
// a response trace is in Cox's direction and a design plot's footnote has no hold or covariate line.
struct AnnotationTextSteps {
    bool (*traceInPiepelDirection)() = nullptr; // the last response trace followed Piepel's direction
    std::string (*designHoldNote)() = nullptr;  // the design plot's held factor settings ("" none)
    std::string (*designCovariatesNote)() = nullptr;
};
extern AnnotationTextSteps g_AnnotationTextSteps;
// All annotation records of the current graph and the default titles.
void mDrawAnnotations();
// The record just loaded into the per-graph state.
void mDrawAnnotationMarkers();
void mDrawAnnotationLine();
void mDrawAnnotationPolygon();
void mDrawPlotTitles(const INT4& kind);
// Heights of the title (kind 2) or footnote (kind 3) block; the footnote line and title line.
double mMeasureTextBlock(const INT4& kind);
void mMeasureFootnotes();
void mMeasureTitles();
// Back to the start. For tests and the engine reset.
void mResetAnnotationState();
