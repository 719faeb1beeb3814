// The quadratic form b' V^-1 b of a covariance block and a coefficient vector (a Wald statistic),
// through the Cholesky factor of the block.
#pragma once

#include <vector>

// b' V^-1 b for the symmetric q-by-q V (row-major; only its lower triangle is read) and the q
// values b. False when V is not positive definite: a pivot of its factor is not above
// `relativePivot` times its diagonal element, or not above 0.
bool mInverseQuadraticForm(std::vector<double> V, std::vector<double> b, double relativePivot,
                           double& result);
