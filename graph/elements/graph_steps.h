// The steps of the graph layout that the request records provide: counting and loading the
// current graph's records of a code, the fill and line state and the fill attributes of a group,
// the per-graph resets, the axis scales, the page annotation, the frame's tick drawer, a matrix
// panel's fit and the start of a figure's legend.
#pragma once

void mInstallGraphRecordSteps();
