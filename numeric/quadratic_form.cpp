#include "numeric/quadratic_form.h"

#include <cmath>
#include <cstddef>

bool mInverseQuadraticForm(std::vector<double> V, std::vector<double> b, double relativePivot,
                           double& result) {
    const std::size_t q = b.size();
    if (V.size() < q * q)
        return false;
    // The factor L overwrites the lower triangle of V column by column.
    double* L = V.data();
    for (std::size_t j = 0; j < q; ++j) {
        double d = L[j * q + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= L[j * q + k] * L[j * q + k];
        if (!(d > relativePivot * std::fabs(L[j * q + j])) || d <= 0.0)
            return false;
        L[j * q + j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < q; ++i) {
            double t = L[i * q + j];
            for (std::size_t k = 0; k < j; ++k)
                t -= L[i * q + k] * L[j * q + k];
            L[i * q + j] = t / L[j * q + j];
        }
    }
    // The squared length of L^-1 b.
    double w = 0.0;
    for (std::size_t i = 0; i < q; ++i) {
        for (std::size_t k = 0; k < i; ++k)
            b[i] -= L[i * q + k] * b[k];
        b[i] /= L[i * q + i];
        w += b[i] * b[i];
    }
    result = w;
    return true;
}
