#include "graph/surfaces/mesh_interpolation.h"

#include "graph/kit/graph_type_messages.h"
#include "graph/surfaces/triangulation.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

INT4 meshInternalError(const char* label) {
    mPutInternalError("GCGRID  ", label);
    return 1;
}

bool increasing(const double* v, INT4 n) {
    for (INT4 i = 1; i < n; ++i)
        if (!(v[i] > v[i - 1]))
            return false;
    return true;
}

} // namespace

INT4 mInterpolateMesh(const INT4& n, const double* x, const double* y, const double* z, const INT4& nx,
                      const INT4& ny, const double* xm, const double* ym, double* zm, const INT4& ld) {
    if (n < 3)
        return meshInternalError("512500");
    if (nx < 1)
        return meshInternalError("513000");
    if (ny < 1)
        return meshInternalError("513500");
    if (ld < nx)
        return meshInternalError("514000");
    if (!increasing(xm, nx))
        return meshInternalError("519000");
    if (!increasing(ym, ny))
        return meshInternalError("523000");
    std::vector<std::pair<double, double>> points(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i)
        points[static_cast<std::size_t>(i)] = {x[i], y[i]};
    std::sort(points.begin(), points.end());
    if (std::adjacent_find(points.begin(), points.end()) != points.end()) {
        mQueueMessage(kMsgDuplicatePoints, ERROR_MSG);
        return 1;
    }
    INT4 ier = 0;
    const Triangulation t = mTriangulatePoints(n, x, y, ier);
    if (ier == 2) {
        mQueueMessage(kMsgPointsCollinear, ERROR_MSG);
        return 1;
    }
    double span = 0;
    for (INT4 i = 0; i < n; ++i)
        span = std::max({span, std::fabs(x[i]), std::fabs(y[i])});
    const double slack = 1e-12 * std::max(span, 1.0);
    // each triangle in turn gives its value to the nodes of its bounding box that lie in it and
    // have none yet (a node on an edge takes the first triangle's)
    std::vector<char> done(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);
    for (const auto& tri : t.triangles) {
        const INT4 a = tri[0] - 1, c = tri[1] - 1, d = tri[2] - 1;
        const double area = (x[c] - x[a]) * (y[d] - y[a]) - (y[c] - y[a]) * (x[d] - x[a]);
        if (area <= 0)
            continue;
        const double bx1 = std::min({x[a], x[c], x[d]}) - slack, bx2 = std::max({x[a], x[c], x[d]}) + slack;
        const double by1 = std::min({y[a], y[c], y[d]}) - slack, by2 = std::max({y[a], y[c], y[d]}) + slack;
        const INT4 i1 = static_cast<INT4>(std::lower_bound(xm, xm + nx, bx1) - xm);
        const INT4 i2 = static_cast<INT4>(std::upper_bound(xm, xm + nx, bx2) - xm);
        const INT4 j1 = static_cast<INT4>(std::lower_bound(ym, ym + ny, by1) - ym);
        const INT4 j2 = static_cast<INT4>(std::upper_bound(ym, ym + ny, by2) - ym);
        for (INT4 j = j1; j < j2; ++j)
            for (INT4 i = i1; i < i2; ++i) {
                const std::size_t node =
                    static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(nx);
                if (done[node] != 0)
                    continue;
                const double px = xm[i], py = ym[j];
                // barycentric weights of the node
                const double wa = ((x[c] - px) * (y[d] - py) - (y[c] - py) * (x[d] - px)) / area;
                const double wc = ((x[d] - px) * (y[a] - py) - (y[d] - py) * (x[a] - px)) / area;
                const double wd = 1.0 - wa - wc;
                const double tol = -1e-10;
                if (wa < tol || wc < tol || wd < tol)
                    continue;
                done[node] = 1;
                zm[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)] =
                    wa * z[a] + wc * z[c] + wd * z[d];
            }
    }
    return 0;
}
