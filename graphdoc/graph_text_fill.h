// The text of a text box broken into lines that fit the box's width: a line ends at the last
// space before the word that would not fit, at a carriage return (a hard break; a line feed
// alone counts as a space), or after a single word wider than the box, which widens the box to
// hold it.
#pragma once
#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

class CmGraphDoc;

namespace ged {

struct FilledText {
    std::vector<std::string> lines;
    std::string normalised;   // tabs and lone line feeds made spaces
    float widestLine = 0;     // the widest line's width
    float widestOverflow = 0; // the available width, or the widest word wider than it
};

// Breaks text into lines of at most `available` wide as `measure` tells widths.
FilledText mBreakTextIntoLines(const std::string& text, float available,
                               const std::function<float(const std::string&)>& measure);

// Fills the text into lines inside the open text object's segment: one text item per line at
// the left edge, the first hanging from `top`, lines 1.5 line heights apart; sets the object's
// user values "Polygon", "LineCt" and "CharCt". Gives the box's bottom, widens `right` to a word
// too wide for the box, hands back the normalised text and answers the widest line's width.
float mFillText(CmGraphDoc* doc, std::string& text, float top, float left, float& bottom, float& right);

} // namespace ged
