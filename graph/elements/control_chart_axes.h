// What the frame and tick-label routines know of a control chart: the subgroup-labelling state
// that the control-chart drawer sets before its frame is drawn, the chart's default axis texts
// (asked of the control charts through a hook, since they live above the graph engine), and the
// "Subgroup" caption written left of the subgroup row under the first axis.
#pragma once
#include "base/types.h"

#include <string>

struct ControlChartAxisState {
    INT4 numbering = 0;       // the chart numbers its subgroups (non-zero: on)
    INT4 labelsOn = 0;        // subgroup labels on
    INT4 captionWritten = 0;  // the caption was written for this graph
    double captionOffset = 0; // figure units left of the data region
    double rowPosition = 0;   // the subgroup row, in second-axis scale units
    double rowTickLength = 0; // figure units
};
extern ControlChartAxisState g_ControlChartAxis;

// The control charts' text for an axis (80 characters, blank-padded) and its length; installed
// at start-up by the control charts. Without it an axis has no control-chart text.
using ControlChartAxisLabelHook = void (*)(INT4 axis, std::string& text, INT4& length);
extern ControlChartAxisLabelHook g_ControlChartAxisLabelHook;

void mGetControlChartAxisLabel(const INT4& axis, std::string& text, INT4& length);
// True while a control chart that numbers its subgroups with the labels on is drawn.
bool mControlChartLabelsSubgroups();
// The subgroup row's tick length becomes the largest of itself and the given major and minor
// lengths that are set (missing ones are skipped); only for the first axis's low side of a chart
// that labels its subgroups, before the caption is written.
void mRaiseSubgroupTickLength(const INT4& axis, const INT4& side, const double& major, const double& minor);
// The "Subgroup" caption at height y beside the first axis's low side; y moves one text height
// away from the axis and the row position follows it. Nothing on other axes and sides, in other
// graphs, or once the caption is written for this graph.
void mLabelSubgroupRow(const INT4& axis, const INT4& side, double& y);
// Back to no control chart (the per-graph reset and the tests).
void mResetControlChartAxisState();
