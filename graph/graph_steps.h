// The steps of the graph layout that the request records provide: counting and loading the
// current graph's records of a code, the fill and line state and the fill attributes of a group,
// and the per-graph resets.
#pragma once

void mInstallGraphRecordSteps();
