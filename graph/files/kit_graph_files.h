// The graph files of the graph-file commands: writing the picture, finding out whether a file
// holds an optimizer plot, and reading one into a new window.
#pragma once
#include "base/types.h"
#include "graph/kit/graph_windows.h"

#include <string_view>

// Writes the picture as a graph file (format 1) under name; other formats go to image export.
void mArchiveGraph(std::string_view name, const INT4& format);
// 1 when the graph file is an optimizer plot (its counts in `counts`), else 0.
INT4 mReadOptiPlotInfo(std::string_view file, OptiPlotCounts& counts);
// Reads a graph file into the picture of the window just created and finishes the graph; a file
// that cannot be read cancels it with an error line.
void mFinishGraphFromFile(std::string_view file, const INT4& optimizer);
