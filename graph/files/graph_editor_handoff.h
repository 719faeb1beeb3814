// Handing a graph to the graph editor program ksx13ge: a copy of the graph's file is written to
// the temporary folder and the editor, beside this program, is started on it; the graph in this
// session stays as it is (what the editor saves is a graph file the session can open again).
#pragma once
#include <cstddef>
#include <string>

// The editor program: the one the environment variable KSX13_GRAPH_EDITOR names (tests), else
// "ksx13ge" in this program's folder.
std::string mGraphEditorProgram();
// Graph `window` (an index into mGraphWindows()) opened in the graph editor; false, after telling
// the user why, when there is no such graph, its copy could not be written or the editor could
// not be started.
bool mEditGraphInEditor(std::size_t window);
// The same for the current graph; false when there is none.
bool mEditCurrentGraphInEditor();
