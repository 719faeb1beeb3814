// Output and graph titles. Output titles fill a string-table template ("Regression Analysis:
// %1 versus %2") with lists of column names, shortened so that the whole title stays within
// about 80 characters, and make the result the title of the running command's output section.
// Graph titles name what a graph plots ("Plot " + y + " * " + x) and go to the graph request
// being built.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CmVariable;

// Name widths tried, in order, and the most lists in one title.
inline constexpr INT4 kTitleNameWidths[] = {31, 16, 12};
inline constexpr INT4 kMaxTitleLists = 5;

// A variable's name for a title: its name, or C (K, M) and its number when it has none; inside a
// local macro an unnamed variable goes by the macro's name for it (X, Z.2) when it has one.
std::string mTitleName(const CmVariable& variable);
// The name of column `number` of the current worksheet.
std::string mTitleColumnName(INT4 number);

// Joins the names with the list separator at the first width (31, 16, 12) whose total fits
// `width`, else at 12.
void mFitNameList(const std::vector<const CmVariable*>& variables, INT4 width, std::string& out);
void mFitVariableList(const INT4* numbers, INT4 count, INT4 width, std::string& out);
// Fills template `templateId` with up to 5 lists of column numbers ("%1" to "%5").
void mFormatTitleLists(INT4 templateId, const std::vector<std::vector<INT4>>& lists, std::string& out);

// The wrappers: each makes its result the command's title.
void mSetTitleOneList(INT4 templateId, const INT4* numbers, INT4 count);
void mSetTitleFirstList(INT4 templateId, const INT4* numbers, INT4 count);
void mSetTitleTwoLists(INT4 templateId, const INT4* first, INT4 firstCount, const INT4* second,
                       INT4 secondCount);
void mSetTitleOneVersusList(INT4 templateId, INT4 variable, const INT4* second, INT4 secondCount);
void mSetTitleOneVersusLists(INT4 templateId, INT4 variable, const INT4* first, INT4 firstCount,
                             const INT4* second, INT4 secondCount, INT4 optional1, INT4 optional2);
void mSetTitleListObject(INT4 templateId, const std::vector<const CmVariable*>& variables);
// Column statistics 1 to 11: Sum, Mean, StDev, Maximum, Minimum, Rows, Range, Missings, Sum of
// Squares, Nonmissings, Column Type.
void mSetColumnStatisticTitle(INT4 function, INT4 column);

// ---- graph titles ----

// Hands a title to the graph request being built, unless a generated graph request text is
// running (it sets its own title). The graph engine installs where titles go.
using GraphTitleSink = void (*)(const std::string& requestText);
void mSetGraphTitleSink(GraphTitleSink sink);
void mAddGraphTitle(const std::string& title);

std::string mPlotTitle(INT4 y, INT4 x);
// A histogram's title to the graph request being built: "Histogram " and the first column's
// label (the second's when the graph is transposed).
void mPutHistogramTitle(const INT4& second, const INT4& first, const INT4& transposed);
std::string mHistogramTitle(INT4 first, INT4 second, bool useSecond);
// Chart kinds 1 to 11: X-bar, S, R, P, NP, U, C, Moving Average, I, Moving Range, EWMA.
std::string mControlChartTitle(INT4 kind, INT4 column);
std::string mBoxplotTitle(INT4 y, INT4 group, bool swap);
// Functions 1 to 10: Sum, Mean, StDev, Median, Minimum, Maximum, SSq, Count, N, NMissing.
std::string mChartTitle(INT4 function, INT4 y, INT4 x, bool swap);
std::string mTimeSeriesTitle(INT4 first, INT4 second, bool useSecond);
std::string mThreeColumnTitle(const std::string& prefix, INT4 z, INT4 y, INT4 x);
std::string mSurfaceTitle(INT4 kind, INT4 column); // 1 RSSurface, 2 mixture contour, 3 mixture surface
std::string mSimplexTitle(const INT4 columns[3]);
std::string mContourTitle(INT4 z, INT4 y, INT4 x);
