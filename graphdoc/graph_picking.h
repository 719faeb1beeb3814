// Picking in a graph: which of the graph's objects lie under a point of the window or inside a
// rectangle. The graph's segment families are searched in a fixed order (annotation, labels, the
// figures' data and frames, legends, the figures, factorial lines, the optimizer's curves); the
// keys of everything found go into one selection queue, nearest first within each family, which
// the document's selection code reads and empties.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

namespace ged {

// ---- the selection queue ----
const std::vector<INT4>& mSelectionQueue();
bool mAnyQueuedSelection();
void mEmptySelectionQueue();
// The point of a marker list that each queued key stands for (its index in the list); -1 for an
// object picked as a whole.
const std::vector<INT4>& mSelectionQueuePoints();
// The queued objects as keys that can be selected (the first one only with `firstOnly`, as a
// click takes it; each key once). The points of a plot drawn as a marker list are picked one by
// one: each point picked is taken out of its list into a point segment of its own holding its
// marker and its row, as the points of a small plot are drawn (the list keeps the others), and
// its marker is answered, to be selected, styled, moved and deleted by itself. A list picked
// whole (an area that holds every point of it) is answered as it is, and keeps its memory.
std::vector<INT4> mTakeQueuedObjects(bool firstOnly);

// The pick tolerance of a click in the outer window's units (-1..1): the "SelectionProximity"
// preference, in centimetres on the screen (96 pixels an inch), measured along the window's
// shorter side; a window of width x height pixels.
float mPickProximity(double centimetres, INT4 width, INT4 height);

// The objects at client pixel (x, y) of the current graph's window; with `segment` given only
// in that segment. Each family is searched only where the point lies inside its window. Answers
// the number of keys queued.
INT4 mGenerateSelectionByPoint(INT4 x, INT4 y, const std::string& segment = {});
// The objects inside the rectangle of two corners in the picture's outer window coordinates
// (-1 to 1 across the window, y up), clipped to each family's window. Answers the number queued.
INT4 mGenerateSelectionByArea(float x0, float y0, float x1, float y1);

// Client pixels of the current graph's window as its outer window coordinates.
void mClientToOuterWindow(INT4 x, INT4 y, float& fx, float& fy);

// Opens the owner segment of an object and answers the owner's key (0, nothing opened, when the
// key is unknown).
INT4 mOpenOwnerByKey(INT4 key);

} // namespace ged
