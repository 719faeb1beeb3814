// The graph colour table shared by every graph window and the attribute palette: 32 entries, 16
// fixed and 16 custom (which the preferences keep), and the conversions between a table index
// and red, green and blue.
#pragma once
#include "base/types.h"

#include <array>
#include <string>

namespace ged {

constexpr INT4 MAX_COLOR_INDEX = 32;
constexpr INT4 kFirstCustomColor = 16;

struct GraphRgb {
    float r = 0, g = 0, b = 0; // 0..1
    bool operator==(const GraphRgb&) const = default;
};

// The table (one per process).
const std::array<GraphRgb, MAX_COLOR_INDEX>& mGraphColorTable();
// Back to the sixteen fixed colours and sixteen mid-grey custom ones.
void mResetGraphColorTable();

// The entry times 255, truncated. An index outside 0..31 is reported and gives black.
void mGEGetColorRGB(INT4 index, INT4& red, INT4& green, INT4& blue);
// The first entry within 1/255 of the colour in every component; else the nearest of entries
// 1..31 by the sum of the differences (lowest index on a tie). White (0) is found only exactly.
INT4 mGEGetColorIndexFromRGB(float red, float green, float blue);
// Takes sixteen custom colours into entries 16..31; with `push` the driver's colour map follows.
void mGEUpdateCustomColors(const std::array<GraphRgb, 16>& colours, bool push);
// The driver segment's colour map of all 32 entries, as the kit takes it.
std::string mColorMapText();
// Sets the colour map of "?driver" to the table.
void mPushColorMap();

} // namespace ged
