// Data symbols: one marker (or one text character) per plotted point of a data element, in groups
// when grouping columns are given, with the matching legend entries, and the user options by
// which the graph becomes brushable (each point segment carries its worksheet row). Segments of
// one element: "Object/Data/SymbolN/Points" (with grouping one "GroupK" per group there) and,
// while legends are drawn, "Region/Legend/SymbolN" with one "GroupK" per group.
#pragma once
#include "base/types.h"
#include "graph/elements/legends.h"

#include <string>
#include <vector>

// One grouping column: the value of each point (numbers, or texts of a text column). A text
// column whose value order is not alphabetical gives each point its level's place in that order
// (`ranks`), so that its groups come in the column's own order.
struct GroupingColumn {
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<double> ranks;
    bool operator==(const GroupingColumn&) const = default;
};

// The grouping of the last SYMBOL element that placed legend entries in figure `figure`: a line
// element grouped the same way in the same figure adds no entries of its own (its groups are the
// levels the symbols' entries already list).
struct SymbolLegendGroups {
    INT4 figure = 0;
    std::vector<GroupingColumn> groups;
};
extern SymbolLegendGroups g_SymbolLegendGroups;
// Whether the symbols' legend of the current figure lists these groups already.
bool mSymbolLegendListsGroups(const std::vector<GroupingColumn>& groups);

// The points of one data element in data coordinates; the missing value leaves a point out.
struct SymbolPoints {
    std::vector<double> x, y;
    std::vector<INT4> rows; // the worksheet row of each point (empty: 1, 2, ...)
    std::vector<GroupingColumn> groups;
    // the data label of each point ("" leaves a point unlabelled); none at all: no labels segment
    std::vector<std::string> labels;
};

// The per-graph symbol settings the drawer reads.
struct SymbolSettings {
    double xRange[2] = {0.0, 1.0}, yRange[2] = {0.0, 1.0}; // data ranges mapped onto the data area
    INT4 textSymbols = 0;                                  // symbols drawn as text characters
    std::string symbolText = "*";                          // their character
};
extern SymbolSettings g_SymbolSettings;
void mResetSymbolSettings();

// The default marker set of the graph being drawn: 2 for time series plots, 4 for matrix plots
// of more than 10 rows or columns of panels (else 3), 1 for the others.
INT4 mDefaultMarkerSet();
// True when data clipping is off, or (x, y) lies in the data ranges.
bool mIsInsideDataRegion(const double& x, const double& y);
// 1-based position of `value` in `list`: 1 for an empty list, one past the end when absent.
INT4 mGroupPosition(const double& value, const std::vector<double>& list);
// The groups of the points: each point's group number (from 1; 0 for a point without a complete
// grouping) and, per column, the value of each group, groups in ascending order of their values.
void mFormGroups(const std::vector<GroupingColumn>& columns, std::vector<INT4>& pointGroup,
                 std::vector<LegendColumn>& groupValues);
// With a point segment open: its user value becomes the row when a marker is drawn.
void mSetPointRow(const INT4& row);
// "BrushRows" of "?Picture" raised to at least `rows`.
void mRaiseBrushRows(const INT4& rows);
// On the open segment: "CanBrush" 1, "BrushSetup" 0, "Grouping" 1 when `groups` > 0; and
// "BrushRows" of "?Picture" raised to `rows`.
void mMarkBrushable(const INT4& rows, const INT4& groups);
// The element's type, colour and size lists as the marker attribute lists.
void mTakeGroupSymbolLists();
// Draws the labels of the points `which` in the open labels segment (`IsData` 0 on it): each
// present point inside the data region with a non-empty label gets its text at the point moved by
// the label offset, in the label's font, colour, size, angle and alignment (below the point,
// centred, when no alignment was given).
void mDrawDataLabels(const SymbolPoints& points, const std::vector<std::size_t>& which);
// Draws the symbols, legend entries and data labels of one data element (the figure segment
// open). The labels go to "Object/Data/Labels/SymbolN" (in the data's window), one "GroupK" per
// group.
void mDrawSymbolsAndLegend(const INT4& brushable, const SymbolPoints& points);
// The same with the data values placed on the axes' scales (the ends the frame's ticks use).
void mDrawSymbolsOnTheScales(const INT4& brushable, const SymbolPoints& points);
