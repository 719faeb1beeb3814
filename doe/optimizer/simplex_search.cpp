#include "doe/optimizer/simplex_search.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double mSimplexMaximize(const std::function<double(const std::vector<double>&)>& f, std::vector<double>& t,
                        const std::vector<double>& scales, double size, INT4 iterations) {
    const std::size_t m = t.size();
    std::vector<std::vector<double>> points{t};
    for (std::size_t i = 0; i < m; ++i) {
        std::vector<double> p = t;
        p[i] += size * scales[i];
        // A step that leaves the region is tried the other way.
        if (!std::isfinite(f(p)))
            p[i] = t[i] - size * scales[i];
        points.push_back(p);
    }
    std::vector<double> values;
    for (const std::vector<double>& p : points)
        values.push_back(f(p));
    std::vector<std::size_t> order(points.size());
    for (INT4 iteration = 0; iteration < iterations; ++iteration) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
        const std::size_t best = order.front(), worst = order.back(), second = order[order.size() - 2];
        double spread = 0.0;
        for (const std::vector<double>& p : points)
            for (std::size_t i = 0; i < m; ++i)
                spread = std::max(spread, std::fabs(p[i] - points[best][i]) / scales[i]);
        if (spread < 1e-11 || (spread < 1e-7 && std::isfinite(values[worst]) &&
                               values[best] - values[worst] <= 1e-15 * std::fabs(values[best])))
            break;
        std::vector<double> centroid(m, 0.0);
        for (std::size_t k = 0; k < points.size(); ++k)
            if (k != worst)
                for (std::size_t i = 0; i < m; ++i)
                    centroid[i] += points[k][i] / static_cast<double>(m);
        const auto along = [&](double s) {
            std::vector<double> p(m);
            for (std::size_t i = 0; i < m; ++i)
                p[i] = centroid[i] + s * (points[worst][i] - centroid[i]);
            return p;
        };
        const std::vector<double> reflected = along(-1.0);
        const double fr = f(reflected);
        if (fr > values[best]) {
            const std::vector<double> expanded = along(-2.0);
            const double fe = f(expanded);
            points[worst] = fe > fr ? expanded : reflected;
            values[worst] = std::max(fe, fr);
            continue;
        }
        if (fr > values[second]) {
            points[worst] = reflected;
            values[worst] = fr;
            continue;
        }
        const std::vector<double> contracted = fr > values[worst] ? along(-0.5) : along(0.5);
        const double fc = f(contracted);
        if (fc > std::max(fr, values[worst])) {
            points[worst] = contracted;
            values[worst] = fc;
            continue;
        }
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (k == best)
                continue;
            for (std::size_t i = 0; i < m; ++i)
                points[k][i] = points[best][i] + 0.5 * (points[k][i] - points[best][i]);
            values[k] = f(points[k]);
        }
    }
    const std::size_t best =
        static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    t = points[best];
    return values[best];
}
