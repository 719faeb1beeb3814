#include "doe/mixture/mixture_region_centroid.h"

#include "doe/mixture/mixture_geometry.h"
#include "services/ksx_message.h"

#include <cstddef>

namespace {
// The vertices are listed by way of the 2^(q-1) corners of the bounds: beyond this many
// components the listing is not tried.
constexpr std::size_t kMostComponents = 14;
constexpr INT4 kMostVertices = 20000;
} // namespace

bool mMixRegionCentroid(const std::vector<double>& low, const std::vector<double>& high,
                        const std::vector<std::vector<double>>& lines, std::vector<double>& centroid) {
    const std::size_t q = low.size();
    centroid.clear();
    if (q < 2 || high.size() != q || q > kMostComponents)
        return false;
    std::vector<MixtureConstraint> constraints;
    for (const std::vector<double>& line : lines) {
        if (line.size() != q + 2)
            return false;
        MixtureConstraint c;
        c.lower = line.front();
        c.upper = line.back();
        c.c.assign(line.begin() + 1, line.end() - 1);
        constraints.push_back(c);
    }
    std::vector<double> L = low, U = high;
    INT4 adjusted = 0;
    // the listing reports its own failures as errors; a plot only falls back to another blend
    const INT4 errors = mGetErrorCount();
    const ExtremeVertices region =
        mComputeExtremeVertices(static_cast<INT4>(q), constraints, 1.0, L, U, adjusted, kMostVertices);
    if (region.tooMany || region.points.empty() || mGetErrorCount() != errors) {
        mSetErrorCount(errors);
        return false;
    }
    centroid.assign(q, 0.0);
    for (const std::vector<double>& p : region.points)
        for (std::size_t k = 0; k < q && k < p.size(); ++k)
            centroid[k] += p[k] / static_cast<double>(region.points.size());
    return true;
}

bool mMixRegionCentroidExport(const std::vector<double>* low, const std::vector<double>* high,
                              const std::vector<std::vector<double>>* lines, std::vector<double>* centroid) {
    return low != nullptr && high != nullptr && lines != nullptr && centroid != nullptr &&
           mMixRegionCentroid(*low, *high, *lines, *centroid);
}
