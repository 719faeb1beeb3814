#include "graph/surfaces/prism_faces.h"

#include <cmath>

std::vector<PrismFace> mPrismFaces(const double& zLow, const double& zHigh) {
    const double sin60 = std::sqrt(3.0) / 2;
    // the vertices as (plane y, plane x): A the first component's, B the second's, C the third's
    const double a[2] = {sin60, 0.5}, b[2] = {0, 0}, c[2] = {0, 1};
    auto upright = [&](const char* name, const double* p, const double* q, INT4 flag) {
        return PrismFace{
            name, {{p[0], p[1], zLow}, {q[0], q[1], zLow}, {q[0], q[1], zHigh}, {p[0], p[1], zHigh}}, flag};
    };
    return {
        upright("BCFace", c, b, 0),
        upright("ACFace", a, c, 3),
        upright("ABFace", b, a, 1),
        {"ZMin", {{a[0], a[1], zLow}, {c[0], c[1], zLow}, {b[0], b[1], zLow}}, 2},
        {"ZMax", {{a[0], a[1], zHigh}, {b[0], b[1], zHigh}, {c[0], c[1], zHigh}}, 5},
    };
}
