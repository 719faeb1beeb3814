// The drawing plan of a dendrogram: the step matrix W that ties every amalgamation step to the
// leaf positions of its two clusters, and from it the graphs, the parts of each graph (the final
// clusters, or the whole tree) and the lines of each part in data units (x the leaf position,
// y the merge level).
//
// W has n rows and n columns. Column 1 holds the leaf order (the object at each position).
// Column s + 1 holds, for the two clusters merged at step s, their sizes before the merge in the
// rows of their names (a cluster is named after its lowest object); 0 elsewhere. Once the rows are
// aligned, row r holds the entries of the object at leaf position r, so the first leaf of a
// single object is its row. A part that has been drawn has the entries of its rows negated from
// its top column on, so that the search for the next final cluster passes over it.
#pragma once
#include "base/types.h"
#include "stats/cluster/cluster_core.h"
#include "stats/cluster/dendrogram_layout.h"

#include <vector>

struct DendrogramWork {
    INT4 n = 0;
    std::vector<INT4> w;          // column by column: entry (r, c) at (c - 1) * n + r - 1
    std::vector<double> level;    // level of step s at level[s - 1]
    std::vector<double> midpoint; // per column: x of the cluster made at that step
    std::vector<INT4> membership; // final cluster of each object (1..k)
    INT4& at(INT4 row, INT4 column) { return w[static_cast<std::size_t>(column - 1) * n + row - 1]; }
    INT4 at(INT4 row, INT4 column) const { return w[static_cast<std::size_t>(column - 1) * n + row - 1]; }
};

// W with its leaf order and step columns filled and its rows aligned to the leaf order; false
// (internal error "288900" of module "CLUO") when an object of the order has no row.
bool mInitDendrogramWork(INT4 n, const Agglomeration& a, DendrogramWork& work);
// Permutes the rows of columns 2..n so that row r holds the entries of the object at leaf
// position r; false when an object of column 1 is not one of 1..n.
bool mAlignStepRows(DendrogramWork& work);

// The first leaf position of the cluster of `row` before the step of `column`: the lowest row
// that the steps of the earlier columns joined to it.
INT4 mFirstLeafOfCluster(const DendrogramWork& work, INT4 row, INT4 column);
// The x position of the cluster of `row` before the step of `column`: the midpoint of its latest
// earlier merge, or its leaf position when it has none.
double mClusterX(const DendrogramWork& work, INT4 row, INT4 column);
// The level of the latest step before `column` with an entry in `row`; 0.0 when there is none.
double mChildLevel(const DendrogramWork& work, INT4 row, INT4 column);
// Negates the entries of rows first..last from `top` to the last column.
void mRetireLeafRange(DendrogramWork& work, INT4 first, INT4 last, INT4 top);

// The lines of the steps of columns firstColumn..lastColumn among rows firstRow..lastRow, in
// drawing order: for each step the bar (a point when only one cluster lies in the rows), then a
// vertical down to each child's previous level (for group 0 only when that level is above 0).
// Stores the midpoint of each step whose clusters both lie in the rows.
std::vector<DendrogramLine> mDendrogramBranchLines(DendrogramWork& work, INT4 firstColumn, INT4 lastColumn,
                                                   INT4 firstRow, INT4 lastRow, INT4 group);

struct DendrogramPart {
    INT4 first = 0, last = 0; // leaf positions
    INT4 group = 0;           // final cluster number of the first leaf
    INT4 top = 0;             // the column of the step that joins the part to the rest
    bool whole = false;       // the part is the whole tree
    std::vector<DendrogramLine> lines;
};
struct DendrogramGraph {
    double xLow = 0.0, xHigh = 0.0; // data range of the leaves' axis
    std::vector<DendrogramPart> parts;
    std::vector<DendrogramLine> above; // one page, k > 1: the tree above the cut, group 0
};
// The graphs of a tree cut into k final clusters: one page (pageMode 1) holds every part in one
// graph, multiple pages (2) one graph per final cluster. A tree that is not cut is one part, the
// whole tree, in either mode.
std::vector<DendrogramGraph> mPlanDendrogramGraphs(DendrogramWork& work, INT4 k, INT4 pageMode);
