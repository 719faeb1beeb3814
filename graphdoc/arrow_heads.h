// The arrow heads of a line: small polygons at its ends, pointing outward, in one of three
// styles (two notched heads of different depth and a plain triangle). What the graph draws for a
// line with arrow heads and what the attribute palette's arrow menu shows come from here.
#pragma once
#include "base/types.h"
#include "graphdoc/graph_attributes.h"
#include "host/gfx/gfx.h"

#include <vector>

namespace ged {

// The heads of the stretch from p to q: the head at q when allowed there and the direction is
// 1 (forward) or 3 (both), the one at p when allowed there and the direction is 2 (backward) or
// 3. Style 2 is a triangle; styles 0 and 1 a notched head of four points (1 deeper). The
// geometry is worked in stretched coordinates (x times sx, y times sy) so that a head keeps its
// shape in a window that is not square; every point gets depth z. An empty polygon is a head
// not drawn.
struct ArrowHeads {
    std::vector<host::gfx::Point> atQ, atP;
};
ArrowHeads mArrowHeadPolygons(host::gfx::Point p, host::gfx::Point q, bool allowAtQ, bool allowAtP,
                              INT4 direction, INT4 style, float sx = 1, float sy = 1, float z = 0);

// The arrow heads of line or polyline `key`, into the open segment (the line's own): the heads
// drawn before (the polygons its user values "forward arrow" and "backward arrow" name) are
// removed, then the heads the line record asks for are drawn, stretched to the current graph's
// window. A line of two points may have a head at either end; a longer polyline gets its
// backward head on its first stretch and its forward head on its last. The new heads' keys go
// to "forward arrow" (at the last point) and "backward arrow" (at the first), 0 for none.
void mDrawArrowHeads(host::gfx::Key key, const LINEATTRIBUTE& line);

} // namespace ged
