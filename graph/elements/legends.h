// Legend entries: when an element is drawn by groups, the graph's legend shows one entry per
// group, a key that looks like the element (a marker, a short line or a small box) and beside it
// one text per grouping column with the group's value. The entries of an element are placed in
// two passes: mPlaceTextLines measures every entry text, records the row of each group and the
// start, width and decimals of each text column, and grows the legend's extent (which the legend
// box then surrounds); mPlaceTextBlock draws one group's key and texts. Lengths are figure units.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

// The legend's own text settings (per graph).
struct LegendTextSettings {
    double size = 1.0; // times the graph's default text height
    INT4 font = 2, color = 1;
    double direction[2] = {1.0, 0.0};
    double offset[2] = {0.0, 0.0}; // x offset, y offset
    INT4 alignment[2] = {-9, -9};
};
extern LegendTextSettings g_LegendTextSettings;
extern double g_LegendKeyLength; // K, 0.04
extern INT4 g_LegendClipping;    // CLIP on the LEGEND region
// Back to the defaults of a new graph.
void mResetLegendSettings();

// Element kinds of the legend keys: 1 marker; 2, 3 and 7 line; 4, 5 and 6 box.
enum : INT4 { LEGEND_MARKER = 1, LEGEND_LINE = 2, LEGEND_BOX = 4 };

// One grouping column as the legend sees it: the value of each group (numbers, or texts of a
// text column), groups numbered from 1 in drawing order.
struct LegendColumn {
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// The legend position table of one element.
struct LegendPositions {
    std::vector<double> rowY;    // per group, the y offset included
    std::vector<double> columnX; // per column, where its texts start
    std::vector<INT4> width;     // per column, the text width in characters
    std::vector<INT4> decimals;  // per column, decimals of its numeric values
    double textScale = 1.0;      // the texts' size as a share of the legend's (below 1 where they
                                 // would pass the figure's right edge)
};

// 1 when legend entries are drawn for the current graph, else 0.
INT4 mShouldDrawText();
// The legend text height (the legend size times the graph's default text height).
double mLegendTextHeight();
// Width and decimals of a numeric column's texts from the values of its groups (missing values
// ignored), and its widest text.
void mLegendNumberField(const std::vector<double>& values, INT4& width, INT4& decimals, std::string& widest);
// Measures the entry texts of an element of `kind` and fills `table`; grows g_LegendExtent.
void mPlaceTextLines(const INT4& kind, const std::vector<LegendColumn>& columns, LegendPositions& table);
// Writes lines of text below the legend's entries, from its left edge, and grows the legend's
// extent around them (a note such as the settings a plot holds).
void mPlaceLegendNoteLines(const std::vector<std::string>& lines);
// Draws the key and texts of entry `group` (from 1) in the open legend segment. `last` is the
// caller's last entry number (in a contour-type graph that entry gets only its key);
// `symbolText` the one-character symbol of a text-symbol element ("" for markers).
void mPlaceTextBlock(const INT4& kind, const INT4& group, const INT4& last, std::string_view symbolText,
                     const std::vector<LegendColumn>& columns, const LegendPositions& table);
// Mode 1 installs the legend's text settings, mode 2 puts the graph's own back.
void mSwapLegendTextAttrs(const INT4& mode);
// The text of group `group` in column `column` (from 0): a text column's value without trailing
// blanks and one blank after it (at most 80 characters); a numeric column's value written with
// the table's width and decimals and left-aligned when `format` is 1, else "".
// The width in figure units that a legend of these columns needs from its anchor to its box's
// right border, its texts at the least share of the legend's size that long entries are written
// at: what a data region leaves beside it.
double mLegendWidthNeeded(const std::vector<LegendColumn>& columns);
std::string mFormatLegendEntryText(const INT4& format, const std::vector<LegendColumn>& columns,
                                   const INT4& group, const INT4& column, const LegendPositions& table);
