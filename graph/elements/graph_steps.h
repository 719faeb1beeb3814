// The steps of the graph layout that the request records provide: counting and loading the
// current graph's records of a code, the fill and line state and the fill attributes of a group,
// the per-graph resets, the axis scales, the page annotation, the frame's tick drawer, the fit of
// a matrix panel and the start of a figure's legend; and the reset of the whole graph kit.
#pragma once

void mInstallGraphRecordSteps();
// The graph windows, the kit and every kit, region and layout state back to the start.
void mResetGraphKit();
