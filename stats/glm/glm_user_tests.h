// User-specified tests of a general linear model (TEST terms / error terms): the error mean
// square synthesized as a combination of the model's mean squares, its Satterthwaite degrees of
// freedom, the F ratio of each tested term, and the printed table.
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <vector>

struct GlmUserTest {
    std::vector<INT4> terms;      // tested terms (from 0)
    std::vector<INT4> errorTerms; // error components (from 0)
    std::vector<double> errorCoefs;
    bool withError = false; // the model's error mean square is one more component
    double errorCoef = 1.0; // its signed coefficient
    // per response
    std::vector<double> errorMS, errorDf;
    std::vector<double> F; // per response and tested term (response-major); missing when no test
};

// The error term of test k of the work state, from the mean squares of the SS type given.
GlmUserTest mSynthesizeErrorTerm(const GlmFit& fit, INT4 k, INT4 ssType);
// Prints test `test` for response r (from 1) with Source width w and decimals d.
void mPutGlmUserTests(const GlmModel& model, const GlmFit& fit, const GlmUserTest& test, INT4 r, INT4 ssType,
                      INT4 w, INT4 d);
