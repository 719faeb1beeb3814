// The settings and fit results of one REGRESS command: the reader fills the settings, the
// executor the fit; output, diagnostics, predictions, lack-of-fit tests and residual graphs read
// both. Everything is rebuilt by the next REGRESS.
#pragma once
#include "base/types.h"

#include <array>
#include <vector>

// One PREDICT subcommand: K values (a number, or the missing value and the data offset of the
// column it came from), the number of new observations and the option targets.
struct PredictEntry {
    double level = 95.0;
    std::vector<double> values;
    std::vector<INT4> offsets; // 0 for a number or stored constant
    INT4 count = 1;            // new observations
    INT4 climLower = 0, climUpper = 0, plimLower = 0, plimUpper = 0, pfit = 0, psdf = 0;
};

inline constexpr INT4 kMaxPredicts = 10;

struct RegressSettings {
    INT4 response = 0;
    INT4 K = 0;
    std::vector<INT4> predictors;
    bool constant = true;
    INT4 weight = 0;
    // storage targets (0 = none)
    INT4 fits = 0, sres = 0, resi = 0, tres = 0, hi = 0, cook = 0, dfits = 0;
    INT4 coef = 0, seco = 0, mse = 0, stde = 0, xpxi = 0, rmat = 0;
    bool xlof = false, pure = false, vif = false, dw = false, press = false;
    // removal tolerance of a correlated predictor, note tolerance of correlation, removal
    // tolerance of a constant predictor, note tolerance of a nearly constant one
    std::array<double, 4> tolerances{1e-18, 1e-16, 2e-21, 2e-20};
    std::vector<PredictEntry> predicts;
    INT4 rtype = 1;
    bool ghis = false, gnor = false, gfit = false, gord = false, gvar = false;
    std::vector<INT4> gvarColumns;
    INT4 brief = 2;
    bool tempFits = false, tempSres = false, tempResi = false, tempTres = false;
    bool abort = false;
};

// The fitted model. The factor R is packed upper-triangular: element (i, j), 0-based i <= j, at
// i + j (j + 1) / 2.
struct RegressFit {
    INT4 n = 0, nused = 0, nskip = 0, p = 0, cons = 1, dfe = 0;
    bool weighted = false;
    INT4 yOffset = 0, wOffset = 0;
    std::vector<INT4> xOffsets;
    std::vector<char> inMask; // row r (from 1) at r - 1: 1 when the row mask admits it
    // block b (of kRegressBlockRows rows) at b: 1 when the fit used every row of it (filled by
    // the fit from cross products, empty otherwise)
    std::vector<char> completeBlocks;
    // For a listing of unusual observations alone: the rows that may be unusual, picked while
    // the fit read the data, with a provisional fit from the first rows (b, and the factor of
    // its cross products scaled to the whole data) and the bounds the final fit must meet for
    // the choice to hold: the largest ratio of final to provisional leverage, the largest
    // distance of the final coefficients from the provisional ones in that factor's norm, and
    // the smallest s.
    struct Screen {
        bool active = false;
        bool diagonal = false; // leverages from means and standard deviations (mean, invSd)
        std::vector<double> R, b, mean, invSd;
        double ratio = 0.0, distance = 0.0, sLow = 0.0;
        std::vector<INT4> rows;
    } screen;
    std::vector<double> R, z, b, se, d, ss, vif;
    std::vector<double> centre, scale;
    double SSR = 0.0, SSE = 0.0, SST = 0.0, s = 0.0, r = 0.0;
    double press = 0.0;
    bool removed = false; // a predictor was removed: no predictions
};

extern RegressSettings g_RegressSettings;
extern RegressFit g_RegressFit;

inline std::size_t mRegressPackedIndex(INT4 i, INT4 j) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * (static_cast<std::size_t>(j) + 1) / 2;
}

// Settings and fit back to their start (engine reset; tests).
void mResetRegressState();
