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
// The text scale of the current figure: its linear size relative to that of a figure that fills
// the page (1 for a whole-page figure, 0.5 for a quarter of the page).
double mFigureTextScale();
