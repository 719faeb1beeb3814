// What a graph takes over from the per-graph state when it is prepared: the default drawing
// attributes become the kit tools' default sets, and the kit tools' attribute ranges become the
// limits of the attribute selection. Also the figure's linear size on the page, by which the
// texts of a figure are scaled.
#pragma once
#include "base/types.h"

// Default marker, line, text and face sets 1 to 4 from the current default attributes.
void mDefineDefaultAttrSets();
// The kit tools' ranges of marker types, line types, fill patterns, fonts and colours as the
// limits of the attribute selection.
void mLoadAttributeLimits();
// Square root of (page width x figure width x page height x figure height), the page's sides
// scaled so that the larger is 1.
double mFigureScale();
// The text scale of the current figure, within its own window (which is already its share of
// the page's height): on the page its texts shrink by 0.83 for a quarter of the page, by 0.66
// at most for smaller figures, not at all for a half; never beyond 1.3 times the figure's share.
// 1 for a whole-page figure or a figure drawn over the whole page.
double mFigureTextScale();
