// The dendrogram of a hierarchical clustering drawn through the graph engine: one graph holding
// the final clusters (each in its group's line attributes, the tree above the cut in the plain
// line colour), or one graph per final cluster labelled "Cluster NN"; the leaves' tick labels
// (object numbers or variable names, sized by how many leaves there are), the four ticks of the
// height axis labelled as similarities or distances, the title and the axis titles; each graph
// saved as a graph file when GSAV asked for it.
#pragma once
#include "base/types.h"
#include "stats/cluster/cluster_core.h"

#include <string>
#include <vector>

// Draws the tree of n objects (kind 1 observations, 2 variables) with the settings of the
// dendrogram subcommands. `columns` are the variables' columns (empty for a given distance
// matrix, whose objects are labelled by number); dmax turns heights into similarities.
void mDrawDendrogram(INT4 kind, INT4 n, INT4 linkage, const Agglomeration& a, double dmax,
                     const std::vector<INT4>& columns);

// The labels of the height axis at h*t/3, t = 0..3: the distance, or in similarity mode
// 100*(1 - d/dmax), each in 8 characters with 2 decimals.
std::vector<std::string> mDendrogramHeightLabels(double h, double dmax, INT4 axisMode);
// The "Cluster NN" label of final cluster g in a graph of its own.
std::string mDendrogramClusterLabel(INT4 g);

// How the leaves of a graph of m leaves are labelled.
struct LeafLabelStyle {
    bool labels = true;             // none above 80 leaves
    bool names = false;             // variable names instead of object numbers
    double size = 1.0;              // text size as a multiple of the base size
    double offset = 0.0;            // tick label offset, as a multiple of the base size (0: default)
    double alignment[2] = {-9, -9}; // -9: the default placement
    bool pendingMode = false;       // the pending text mode (1, 0)
    double titleY = 0.1;            // the y of "Observations" or "Variables"
};
LeafLabelStyle mLeafLabelStyle(INT4 kind, INT4 m, bool namesAvailable);
