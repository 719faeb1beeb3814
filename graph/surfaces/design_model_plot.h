// The contour (RSContour) and surface (RSSurface) plots of a fitted design model. The model is not
// refitted: it is read from a stored model column, either the quadratic model column of a
// response-surface fit or, with FACTORIAL, the factorial model column of a factorial analysis.
// Two factors span the axes while the others (and covariates) are held at fixed settings (HIGH,
// LOW, MIDDLE or HOLD values); each graph's mesh holds the model's fitted values at the grid
// points and is handed to the contour or surface drawer.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// A level or hold value of a subcommand: a number or a text.
struct DesignPlotValue {
    bool text = false;
    double number = 0.0;
    std::string word;
};

// The settings of the current design plot command (reset by every reader).
struct DesignModelPlotSettings {
    INT4 holdMode = 3; // 1 HIGH, 2 LOW, 3 MIDDLE, 4 HOLD
    INT4 pairMode = 1; // 1 single pair, 2 all pairs
    INT4 singleColumns[2] = {0, 0};
    bool factorial = false;
    INT4 inUnit[2] = {-1, -1};           // the two INUNIT values as given (-1: not given)
    std::vector<DesignPlotValue> levels; // FLEVELS: low, high per factor
    std::vector<DesignPlotValue> hold;   // HOLD values (constants or one column's values)
    INT4 subcommands = 0;                // design subcommands read so far (FACTORIAL must be first)
};
extern DesignModelPlotSettings g_DesignModelPlotSettings;

// The model read from its column, the factors' columns and their hold values.
struct DesignModel {
    bool factorial = false;
    INT4 factors = 0;
    INT4 order = 2; // highest order of a factorial model
    std::vector<INT4> factorColumns;
    double constant = 0.0;
    std::vector<double> linear, square, cross; // quadratic model: b_i, b_ii, b_ij (i < j)
    std::vector<double> terms;                 // factorial model: main effects, then every k-combination
    std::vector<INT4> covariateColumns;
    std::vector<double> covariateCoefficients, covariateHold;
    std::vector<bool> textFactor; // factorial: the factor has text FLEVELS
};

// The model's value at the factor settings x (one per factor).
double mEvalQuadraticModel(const DesignModel& m, const std::vector<double>& x);
double mEvalFactorialModel(const DesignModel& m, const std::vector<double>& x);
// The quadratic model of a quadratic model column's values; "" or the refusal's text.
std::string mDecodeQuadraticColumn(const std::vector<double>& column, DesignModel& m);
// The factorial model of a factorial model column's values; "" or the refusal's text.
std::string mDecodeFactorialColumn(const std::vector<double>& column, DesignModel& m);
// The pair of factors (from 0) of graph g (from 1) of the all-pairs plot of f factors.
void mDesignPlotPair(INT4 f, INT4 g, INT4& first, INT4& second);
// Converts a factor value between coded and uncoded units: `toUncoded` true from coded (-1..1)
// to uncoded (low..high), false the other way.
double mConvertFactorUnits(double low, double high, double x, bool toUncoded);

// The design keywords that follow the contour or surface keywords of the two commands.
inline constexpr INT4 kDesignPlotKeywordCount = 9;
extern const char kDesignPlotKeywordWords[kDesignPlotKeywordCount][5];
extern const INT4 kDesignPlotKeywordCodes[kDesignPlotKeywordCount];
void mResetDesignModelPlot();
// The model column, known before the subcommands are read (FLEVELS and HOLD count its factors).
void mSetDesignPlotModelColumn(INT4 column);
// The model column of the design plot read last (0 when none was read).
INT4 mDesignPlotModelColumn();
// Runs the design keyword at `position` (1 HIGH, 2 LOW, 3 MIDD, 4 HOLD, 5 ALLP, 6 SING, 7 FACT,
// 8 INUN, 9 FLEV) on the scanned arguments.
void mApplyDesignPlotKeyword(const INT4& position, INT4& ignored, INT4& abort);

// After the subcommands: reads and checks the model column and the factor columns and sets the
// hold values; the number of graphs is returned (0 when a message ended the command).
INT4 mPrepareDesignPlot(INT4 modelColumn, INT4 responseColumn, bool surface);
// Fills the mesh of graph g into three work areas of the cell store (x, y, fitted value, x
// running fastest); false when the graph is skipped. `offsets` receive the areas' offsets
// (values at offset + 1 .. offset + nx ny), `columns` the x and y factor columns.
bool mFillDesignPlotMesh(INT4 g, INT4 offsets[3], INT4& nx, INT4& ny, INT4 columns[2]);
// The last graph's mesh values (tests).
struct DesignPlotMeshValues {
    std::vector<double> x, y, z;
    INT4 nx = 0, ny = 0;
    INT4 first = 0, second = 0; // factors (from 0) on the x and y axes
};
const DesignPlotMeshValues& mLastDesignPlotMesh();
// The footnote text of the held factors ("" unless HOLD was given and there are more than two
// factors) and of the covariates.
std::string mDesignPlotHoldNote();
std::string mDesignPlotCovariatesNote();
