// The subcommands that follow "DEND", the last subcommand of the hierarchical clustering
// commands: the dendrogram's title, page and axis modes, save request and line attributes.
#pragma once
#include "base/types.h"

struct DendrogramSettings {
    INT4 pageMode = 1; // 1 one page, 2 one graph per final cluster
    INT4 axisMode = 1; // 1 similarity, 2 distance
};
extern DendrogramSettings g_DendrogramSettings;

void mResetDendrogramSettings();
// Reads the dendrogram subcommands when the "DEND" line did not end the command; true when they
// were read without error.
bool mReadDendrogramSubcommands(INT4 lastLine);
