// Multivariate analysis of variance of a balanced design: for each requested hypothesis the
// hypothesis and error matrices of sums of squares and cross products of the responses, the
// eigenvalues of E^-1 H and Wilks', Lawley-Hotelling, Pillai's and Roy's tests; on request the
// matrices, the partial correlations of the error matrix and the eigen analysis.
#pragma once
#include "base/types.h"
#include "stats/anova/balanced_output.h"

#include <functional>
#include <string>
#include <vector>

// The tests of one hypothesis: eigenvalues in descending order with their eigenvectors (column
// after column, responses x responses).
struct ManovaTests {
    std::vector<double> eigenvalues, eigenvectors;
    double wilks = 0.0, lawley = 0.0, pillai = 0.0, roy = 0.0;
    double fWilks = 0.0, fLawley = 0.0, fPillai = 0.0;
    INT4 df1Wilks = 0, df2Wilks = 0, df1 = 0, df2Lawley = 0, df2Pillai = 0;
    INT4 s = 0;
    double m = 0.0, n = 0.0;
};

// Solves the eigenproblem of E^-1 H (full p x p matrices, column after column) and forms the
// statistics for a hypothesis of q degrees of freedom against an error of ve. False (with the
// error line) when E cannot be factored or an eigenvalue is negative.
bool mComputeManovaTests(const std::vector<double>& H, const std::vector<double>& E, INT4 p, INT4 q, INT4 ve,
                         ManovaTests& t);

// What the MANOVA needs of a fitted model. Matrices are full p x p over the responses, column
// after column.
struct ManovaModel {
    std::vector<INT4> responseColumns;
    INT4 terms = 0;
    std::function<std::string(INT4)> label; // of term t (from 1)
    // terms + 2 matrices (terms, error, total): each term's matrix with every other term in the
    // model first (adjusted); in a balanced design sequential and adjusted coincide.
    std::vector<std::vector<double>> sscp;
    // The general model only: each term's sequential matrix, used when a request names its error.
    std::vector<std::vector<double>> sequential;
    std::vector<INT4> df;         // terms, error, total
    std::vector<INT4> errorTerms; // per term its error term when factors are random; else empty
    bool general = false;         // the general linear model: titles say adjusted or sequential
};

// Runs every MANOVA request of g_GlmState on the model; failures are left in the message
// collector.
void mRunManova(const ManovaModel& m);

// The MANOVA requests of the command (ANOV): sscp holds the terms + 2 full matrices over the
// responses, df their degrees of freedom; errorTerms the error term of every term when random
// factors exist (empty otherwise).
void mRunBalancedManova(const BalancedModelView& v, const std::vector<std::vector<double>>& sscp,
                        const std::vector<INT4>& df, const std::vector<INT4>& errorTerms);
