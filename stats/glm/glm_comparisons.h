// Multiple comparisons of least squares means of a general linear model: all pairs of cells of a
// term (Tukey, Bonferroni, Sidak) and every cell against a control cell (Dunnett, Bonferroni,
// Sidak), with simultaneous intervals, t values and adjusted P values, and their tables with
// character interval plots.
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <vector>

// The comparisons of one term for one kind (pairwise or with a control).
struct GlmComparedTerm {
    INT4 term = 0;        // model term (from 0)
    bool eligible = true; // no random factor in it or crossed with it
    bool valid = true;    // its control cell exists
    std::vector<std::vector<INT4>> cells;
    INT4 control = 0;           // control cell (from 0)
    std::vector<INT4> from, to; // comparison c: cell to[c] minus cell from[c]
    std::vector<std::vector<double>> contrasts;
    std::vector<double> v;      // variance factors l'(X'X)^-1 l
    std::vector<double> lambda; // Dunnett's product correlation
    double critical[3] = {0.0, 0.0, 0.0};
    // per response: estimates and standard errors (m each), and per method lower, upper,
    // t values and adjusted P values (m each).
    std::vector<std::vector<double>> D, SE;
    std::vector<std::vector<double>> lower[3], upper[3], T[3], P[3];
};

struct GlmComparisons {
    bool control = false;
    bool methods[3] = {false, false, false}; // Bonferroni, Sidak, Tukey or Dunnett
    double alpha = 0.05;
    INT4 alternative = 0;
    std::vector<GlmComparedTerm> terms;
};

// Computes the comparisons of the request (control false: PAIR, true: CONT) for every response.
bool mComputeGlmComparisons(const GlmModel& model, const GlmFit& fit, bool control, GlmComparisons& out);
// Prints them.
void mPutGlmComparisons(const GlmModel& model, const GlmComparisons& c);
