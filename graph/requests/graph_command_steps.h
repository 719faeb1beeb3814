// The steps every graph command runs around its graphs, as the graph types that read their own
// subcommands reach them: the graph commands (graph/commands/graph_commands.h) install them at
// start-up (mInstallGraphCommandSteps). Begin: the per-command state reset (the cell-store top it
// returns is given to the end step). Read: the command's subcommand lines, when the command line
// ended with ";", into the subcommand records, with the keyword set given; false when ABORT or a
// refusal stopped the command. End: the command's graph and subcommand records released. While
// they are not installed a command begins at 0, reads nothing (and stops) and ends doing nothing.
#pragma once
#include "base/types.h"

// The keyword sets that a graph command's subcommand lines are read with: the graph-level
// keywords alone, or with the level and mesh keywords of contour and surface plots.
enum : INT4 {
    GRAPH_KEYWORDS_PLAIN = 0,
    GRAPH_KEYWORDS_CONTOUR = 105,
    GRAPH_KEYWORDS_3DPLOT = 106,
    GRAPH_KEYWORDS_SURFACE = 107,
    GRAPH_KEYWORDS_DESIGN_CONTOUR = 108,  // the contour keywords, then the design plot's
    GRAPH_KEYWORDS_DESIGN_SURFACE = 109,  // the surface keywords, then the design plot's
    GRAPH_KEYWORDS_SIMPLEX = 110,         // the simplex design plot's keywords
    GRAPH_KEYWORDS_MIXTURE_CONTOUR = 111, // the contour keywords, then the mixture contour plot's
    GRAPH_KEYWORDS_MIXTURE_SURFACE = 112, // the surface keywords, then the mixture surface plot's
    GRAPH_KEYWORDS_MIXTURE_TRACE = 113    // the graph keywords, then the response trace plot's
};

struct GraphCommandSteps {
    INT4 (*begin)() = nullptr;
    bool (*readSubcommands)(const INT4& keywords) = nullptr;
    void (*end)(const INT4& top) = nullptr;
};
extern GraphCommandSteps g_GraphCommandSteps;

inline INT4 mBeginGraphCommandStep() {
    return g_GraphCommandSteps.begin != nullptr ? g_GraphCommandSteps.begin() : 0;
}
inline bool mReadGraphSubcommandsStep(const INT4& keywords) {
    return g_GraphCommandSteps.readSubcommands != nullptr && g_GraphCommandSteps.readSubcommands(keywords);
}
inline void mEndGraphCommandStep(const INT4& top) {
    if (g_GraphCommandSteps.end != nullptr)
        g_GraphCommandSteps.end(top);
}
