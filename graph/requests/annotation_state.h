// Where a graph's titles and footnotes go and the plot kinds whose annotation has default titles:
// set by the graph-level readers and the layout, read and advanced by the annotation drawer
// (graph/elements/annotation.h).
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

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
