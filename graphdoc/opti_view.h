// The scroll rule of a response-optimizer plot's view: which block of panels a scroll bar action
// shows next.
#pragma once
#include "base/types.h"

namespace ged {
// The new position of a scroll bar at `position` of a view that shows `visible` of `total`
// columns (or rows) after action `code`: 0 line up/left, 1 line down/right, 2 page up/left, 3 page
// down/right, 4 thumb position (`thumb`); every other action keeps the position.
INT4 mOptiScrollTarget(INT4 code, INT4 position, INT4 visible, INT4 total, INT4 thumb);
} // namespace ged
