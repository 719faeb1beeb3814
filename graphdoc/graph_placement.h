// Where graph windows go: a size fitted to a graph's aspect ratio, the cascade of new graph
// windows down and to the right of the last one, and the tiling of chosen graphs over the main
// window's client area.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <vector>

namespace ged {

// Fits (width, height) to `ratio` (height over width) on a display whose horizontal and vertical
// aspect numbers are `ax` and `ay`: only one side changes, the one that is too long.
void mFitSizeToAspect(INT4& width, INT4& height, double ratio, INT4 ax = 1, INT4 ay = 1);

// The cascade of new graph windows: the first window of the process opens at (0, 0) and fixes
// the step; each later one opens one step further right and down. A coordinate that would put
// the window past the right or bottom edge of the client area starts again at 0; a negative one
// becomes the client extent less the window's.
struct GraphCascade {
    INT4 x = 0, y = 0;
    INT4 step = 0;
    bool first = true;
};
// The rectangle (client coordinates) of the next window of size `width` by `height` in a client
// area of `clientWidth` by `clientHeight`; `firstStep` is the step the first window fixes (the
// caption's height plus the frame's, less the border's).
host::Rect mNextCascadePlace(GraphCascade& cascade, INT4 width, INT4 height, INT4 clientWidth,
                             INT4 clientHeight, INT4 firstStep);
GraphCascade& mGraphCascade();

// The tiles of `count` windows: ceil(sqrt(n)) columns and as many rows as needed (floor(sqrt(n)),
// one more when those do not hold n), each client width / columns by client height / rows, row by
// row from the top, left to right.
std::vector<host::Rect> mTileRects(size_t count, INT4 clientWidth, INT4 clientHeight);

// Tiles the frames of the open graphs at `positions` (their places in the list of open graphs;
// others are skipped) over the client area `client` (screen coordinates): a maximised one is
// restored first, a minimised one too; each frame is moved to its tile and raised, and the last
// one is activated. The message pump runs after each move.
void mTileGraphs(const std::vector<INT4>& positions, const host::Rect& client);

} // namespace ged
