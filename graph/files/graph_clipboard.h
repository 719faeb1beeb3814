// Copies of a graph on the clipboard: every rendering of its data object (graph_data_object.h):
// the graph itself as a native graph block (registered format "Kestrix Graph Object"), its
// object descriptor and embeddable compound file, and its picture as a colour PNG image
// (registered format "PNG") at the size of its window, which the report and other pasting
// windows take.
#pragma once
#include <cstddef>

class CmGraphDoc;

// Graph window `window` (an index into mGraphWindows()); false when there is no such graph or
// its picture could not be made (the clipboard is then left as it was).
bool mCopyGraphWindowToClipboard(std::size_t window);
// The graph of a graph document: the window at the document's position among the open graphs.
bool mCopyGraphToClipboard(const CmGraphDoc* graph);
