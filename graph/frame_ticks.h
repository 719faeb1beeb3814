// The tick part of a graph's frame, in place of the whole frame drawer until axes, grid and
// reference lines are drawn: every TICK element of the request in record order, then the default
// ticks of the first and the second axis.
#pragma once

// Nothing without a frame (NOFRAME 1), with errors pending or for an overlaid graph after the
// first. Default ticks go on the low side of an axis that no element ticked there; when an
// element ticked only its high side, the low side's values are still recorded but neither marks
// nor labels are drawn. NOFRAME leaves out the defaults.
void mDrawGraphFrame();
