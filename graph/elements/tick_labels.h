// The labels of one TICK element on one axis and side: their texts (from the element's label
// source, the categories or the tick values in one common numeric format), their place beside the
// tick marks, and the room they take, which the axis labels step past.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// A tick inside the data area: its position and the place (from 1) its value has in the list of
// tick values as they were chosen.
struct CountedTick {
    double position = 0.0;
    INT4 place = 0;
};

// Writes the labels of the ticks that count (ascending), with the current text settings.
// `firstCounted` is the number, in ascending order of all values, of the first tick that counts.
void mDrawTickLabels(const INT4& axis, const INT4& side, const std::vector<CountedTick>& ticks,
                     const std::vector<double>& values, const INT4& firstCounted);
// Where the label of the k-th tick that counts goes.
void mPlaceTickLabel(const INT4& axis, const INT4& side, const INT4& k, double& x, double& y);
// Text size and direction for a row of n labels like `sample` (length L): mode 1 turns labels that
// are wider than their spacing (45 degrees below 26 labels, else 90) and then uses the size limit
// 31; mode 0 only the size limit 21. `rowFlag` 1 moves the subgroup row with the turn.
void mFitTickLabelText(const std::string& sample, const INT4& length, const INT4& n, const INT4& rowFlag,
                       double& sizeFactor, double& angle, double& rowPosition, const INT4& mode);
// The numeric labels of a list of values: one width and number of decimals for all (6 significant
// digits, at most 7 decimals and 8 characters), each text left-aligned and trimmed.
std::vector<std::string> mFormatTickValues(const std::vector<double>& values);
// Height in figure units of the test text "#()[]gy" in the current text settings: its extent
// upper minus lower, turned from window units through the current clip region's fractions.
double mMeasureTextHeight();
// Long names on the second axis of a box plot or dotplot: the left edge of the data region that
// lets the widest name (measured in the labels' font and size) fit between the picture's edge and
// the axis, up to 0.4 of the figure; names wider than that are drawn smaller, to 0.6 of their
// size at least (`g_CategoryNameScale`, which the labels of the second axis take).
double mDataRegionLeftForNames(const std::vector<std::string>& names);
// Names under the first axis (upright boxes): the bottom edge of the data region that lets them
// stand side by side under their ticks, or, when the widest does not fit its share of the axis,
// turned to read upwards (`g_CategoryNamesTurned`); up to 0.4 of the figure, past that they are
// drawn smaller as beside the second axis.
double mDataRegionBottomForNames(const std::vector<std::string>& names);
// How far below a matrix panel's first axis its scale labels can reach, slanted by 30 degrees as
// the panels draw them: the widest number a scale label shows (eight digits) at the labels'
// default size; `nameHeight` gets the height of a line of the axis name under them (figure units).
double mMatrixScaleLabelReach(double& nameHeight);
// The share of the current text size at which the name of a matrix panel's axis (first axis:
// along its width, second: along its height, as the name reads) fits the panel's length along
// that axis (figure units): 1 when it fits, else smaller, down to 0.4.
double mMatrixNameScale(const std::string& text, INT4 axis, double length);
extern double g_CategoryNameScale;
extern bool g_CategoryNamesTurned;
