#include "graph/mesh_interpolation.h"

#include "graph/graph_type_messages.h"
#include "graph/triangulation.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

INT4 internalError(const char* label) {
    mPutInternalError("GCGRID  ", label);
    return 1;
}

bool increasing(const double* v, INT4 n) {
    for (INT4 i = 1; i < n; ++i)
        if (!(v[i] > v[i - 1]))
            return false;
    return true;
}

struct Cell {
    double x1, x2, y1, y2;
};

} // namespace

INT4 mInterpolateMesh(const INT4& n, const double* x, const double* y, const double* z, const INT4& nx,
                      const INT4& ny, const double* xm, const double* ym, double* zm, const INT4& ld) {
    if (n < 3)
        return internalError("512500");
    if (nx < 1)
        return internalError("513000");
    if (ny < 1)
        return internalError("513500");
    if (ld < nx)
        return internalError("514000");
    if (!increasing(xm, nx))
        return internalError("519000");
    if (!increasing(ym, ny))
        return internalError("523000");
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
    // each triangle's bounding box first, so that a node tries few triangles
    std::vector<Cell> boxes;
    boxes.reserve(t.triangles.size());
    for (const auto& tri : t.triangles) {
        const double xs[3] = {x[tri[0] - 1], x[tri[1] - 1], x[tri[2] - 1]};
        const double ys[3] = {y[tri[0] - 1], y[tri[1] - 1], y[tri[2] - 1]};
        boxes.push_back({*std::min_element(xs, xs + 3), *std::max_element(xs, xs + 3),
                         *std::min_element(ys, ys + 3), *std::max_element(ys, ys + 3)});
    }
    double span = 0;
    for (INT4 i = 0; i < n; ++i)
        span = std::max({span, std::fabs(x[i]), std::fabs(y[i])});
    const double slack = 1e-12 * std::max(span, 1.0);
    for (INT4 j = 0; j < ny; ++j)
        for (INT4 i = 0; i < nx; ++i) {
            const double px = xm[i], py = ym[j];
            for (std::size_t k = 0; k < t.triangles.size(); ++k) {
                const Cell& b = boxes[k];
                if (px < b.x1 - slack || px > b.x2 + slack || py < b.y1 - slack || py > b.y2 + slack)
                    continue;
                const INT4 a = t.triangles[k][0] - 1, c = t.triangles[k][1] - 1, d = t.triangles[k][2] - 1;
                const double area = (x[c] - x[a]) * (y[d] - y[a]) - (y[c] - y[a]) * (x[d] - x[a]);
                if (area <= 0)
                    continue;
                // barycentric weights of the node
                const double wa = ((x[c] - px) * (y[d] - py) - (y[c] - py) * (x[d] - px)) / area;
                const double wc = ((x[d] - px) * (y[a] - py) - (y[d] - py) * (x[a] - px)) / area;
                const double wd = 1.0 - wa - wc;
                const double tol = -1e-10;
                if (wa < tol || wc < tol || wd < tol)
                    continue;
                zm[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)] =
                    wa * z[a] + wc * z[c] + wd * z[d];
                break;
            }
        }
    return 0;
}
