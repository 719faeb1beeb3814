// Annotation of a graph: the markers, lines, polygons and texts that annotation subcommands
// place, the graph's titles and footnotes, and the default titles and footnotes of contour,
// response-surface and mixture plots. Each primitive goes into the next numbered segment
// "Annotation/Marker<n>", "Annotation/Line<n>", "Annotation/Polygon<n>" or "Annotation/Text<n>"
// under the segment open when the annotations are drawn.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

// Text kinds of mDrawPlotTitles.
enum : INT4 { ANNOT_TEXT = 1, ANNOT_TITLE = 2, ANNOT_FOOTNOTE = 3, ANNOT_DEFAULT_FOOTNOTE = 4 };

// Where titles and footnotes go and the plot kinds that have default titles.
struct AnnotationState {
    double titleLine = 0.0;              // top of the next title line (figure units)
    double footnoteLine = kMissingValue; // the footnote line; missing until the footnotes are measured
    double lineGap = 0.01;               // between two lines of one block
    double annotationScale = 1.0;
    double defaultOffset[2] = {0.0, 0.0};
    INT4 simplexDesign = 0; // a simplex design plot
    INT4 designUnits = 0;   // 3 pseudocomponents, 2 proportions, otherwise amounts
    INT4 titleSeen = 0, footnoteSeen = 0;
};
extern AnnotationState g_Annotation;

// The line record (0: none) drawn without the points in the middle of its stretches of one value
// (a point whose value is that of the points on either side): a control chart's data line, whose
// record holds every point for its symbols and the graph's values to read, draws only the ends of
// its level stretches. The chart sets it while its request runs.
extern INT4 g_LevelThinnedLineRecord;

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
