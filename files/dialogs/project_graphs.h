// Graphs taken out of a project file by the graph document library's Open Graph command: the
// list of a project's graphs to choose from, and opening the chosen one as a graph window.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>

// The graph's name in an item text "Graph: 'name'": the text between the apostrophes, or the
// text from its eighth character when the apostrophes are missing.
std::string mEmbeddedGraphName(const std::string& item);
// Opens the project's chosen graph item as a graph window; 1 when opened, else 0 (the failure
// queued as a message of severity 4).
INT4 mOpenEmbeddedGraph(const char* path);
// The project item dialog listing the graphs of a project file: its answer, 0 when the file is
// not a project.
INT4 mShowEmbeddedGraphs(host::WindowId parent, const char* path);
// Registers both under their names for the graph document library.
void mRegisterEmbeddedGraphExports();
