// The geometry of a dendrogram: the order of the leaves along the horizontal axis and the lines
// of every amalgamation step. At each step the block of leaves of the smaller cluster moves next
// to the block of the larger one, keeping its inner order, so that every cluster's leaves stay
// side by side. Leaf position r (from 1) has x = r; a merge is drawn at its level as a bar
// between its two clusters' x positions and a vertical line down from each to the level of that
// cluster's previous merge (0 for a single object).
#pragma once
#include "base/types.h"
#include "stats/cluster/cluster_core.h"

#include <vector>

struct DendrogramLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    bool operator==(const DendrogramLine&) const = default;
};

// The object (1..n) at each leaf position, from the left.
std::vector<INT4> mOrderDendrogramLeaves(INT4 n, const Agglomeration& a);
// The lines of steps 1..n-1 in step order: bar, then the vertical of the survivor J and of the
// absorbed cluster I.
std::vector<DendrogramLine> mDendrogramLines(INT4 n, const Agglomeration& a, const std::vector<INT4>& order);
// The height of the tree: the level of the last step, or for the average, centroid, median and
// Ward linkages (whose levels need not rise) the largest level of all steps.
double mDendrogramHeight(INT4 linkage, const Agglomeration& a);
