// The engine's fixed values, and the getters through which engine routines and class code read
// them.
#pragma once
#include "base/engine_limits.h"
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <numbers>

struct EngineConstants {
    INT4 charsPerCell = 8;
    INT4 largestRowCount = 200; // largest row count given to a column or matrix
    INT4 maxColumn = 4000;
    INT4 constantCount = 1000; // base of literal locations; doubled, the top of the guard zone
    double expLimit = 709.0;
    double pi = std::numbers::pi;
    double e = 2.718281828459045;
    double guardedExpLimit = kGuardedExpLimit;
    double emptyMarker = kEmptyMarker;
    double sineBound = kSineBound;
    double tolerance = kEngineTolerance;
    double cellLimit = kCellValueLimit;
    double missingValue = kMissingValue;
    double bigValue = 1.001E18;
    double smallTolerance = 1E-15;
    INT4 matrixCount = 100;
};

extern EngineConstants g_EngineConstants;

// Engine getters.
double mGetPi();
double mGetE();
double mGetConstsXEps();
double mGetXMiss();
double mGetXBig();
// `x` rounded to the nearest whole number, halves away from zero.
double mNearestInteger(const double& x);

// Class-code getters.
double mGetConstsXMiss();
double mGetConstsXBig();
double mGetConstsXNegBig();
double mGetConstsXEpsC();

// Puts the constants back to their load-time values (session start; tests).
void mResetEngineConstants();
