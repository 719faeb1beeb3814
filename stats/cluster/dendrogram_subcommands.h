// The subcommands that follow "DEND", the last subcommand of the hierarchical clustering
// commands: the dendrogram's title, page and axis modes, save request and line attributes.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct DendrogramSettings {
    INT4 pageMode = 1; // 1 one page, 2 one graph per final cluster
    INT4 axisMode = 1; // 1 similarity, 2 distance
    bool titleGiven = false;
    std::string title;
    // line type, colour and size lists: entry g (cycling) for the subtree of final cluster g
    std::vector<double> lineTypes, lineColors, lineSizes;
    bool save = false; // the graphs are saved as graph files
    bool saveNameGiven = false;
    std::string saveName;
};
extern DendrogramSettings g_DendrogramSettings;

void mResetDendrogramSettings();
// Reads the dendrogram subcommands when the "DEND" line did not end the command; true when they
// were read without error.
bool mReadDendrogramSubcommands(INT4 lastLine);
