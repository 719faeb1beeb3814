#include "graph/surfaces/contour_mesh.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "graph/kit/graph_type_messages.h"
#include "graph/regions/axis_scale.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

std::vector<double> distinct(const std::vector<double>& v) {
    std::vector<double> out;
    for (double d : v)
        if (d != kMissingValue)
            out.push_back(d);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

DistinctPoints mAverageDuplicatePoints(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& z) {
    DistinctPoints out;
    std::map<std::pair<double, double>, std::size_t> seen; // point -> its place in `out`
    std::vector<double> sums;
    std::vector<INT4> counts;
    for (std::size_t r = 0; r < x.size(); ++r) {
        const auto [it, added] = seen.emplace(std::pair{x[r], y[r]}, out.rows.size());
        if (added) {
            out.rows.push_back(static_cast<INT4>(r));
            out.x.push_back(x[r]);
            out.y.push_back(y[r]);
            sums.push_back(z[r]);
            counts.push_back(1);
        } else {
            sums[it->second] += z[r];
            ++counts[it->second];
        }
    }
    for (std::size_t k = 0; k < sums.size(); ++k)
        out.z.push_back(counts[k] == 1 ? sums[k] : sums[k] / counts[k]);
    return out;
}

bool mIsCompleteGrid(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t nx = distinct(x).size(), ny = distinct(y).size();
    std::set<std::pair<double, double>> points;
    for (std::size_t r = 0; r < x.size(); ++r)
        points.emplace(x[r], y[r]);
    return points.size() == nx * ny;
}

bool mGridAxisValues(const std::vector<double>& v, std::vector<double>& mesh) {
    mesh = distinct(v);
    if (mesh.size() == 1) {
        mQueueMessage(kMsgPointsCollinear, ERROR_MSG);
        return false;
    }
    if (mesh.size() < 2 || mesh.size() > 101) {
        mQueueMessage(kMsgMeshValueCount, ERROR_MSG);
        return false;
    }
    return true;
}

bool mEvenMeshValues(const double& low, const double& high, const INT4& count, std::vector<double>& mesh) {
    mesh.clear();
    if (high - low < 1e-12) {
        mQueueMessage(kMsgPointsCollinear, ERROR_MSG);
        return false;
    }
    const double step = (high - low) / (count - 1);
    for (INT4 k = 0; k < count; ++k)
        mesh.push_back(low + k * step);
    return true;
}

bool mBuildContourMesh(const std::vector<double>& x, const std::vector<double>& y, MeshRequest& request,
                       std::vector<double>& meshX, std::vector<double>& meshY) {
    if (request.regular != 0 && !mIsCompleteGrid(x, y)) {
        mLinePutText("* NOTE * " + mStringText(MSG_NOTE_GRID_IS_IRREGULAR));
        mLineEnd();
        request.regular = 0;
    }
    if (request.regular != 0)
        return mGridAxisValues(x, meshX) && mGridAxisValues(y, meshY);
    for (INT4 axis = 0; axis < 2; ++axis) {
        std::vector<double>& mesh = axis == 0 ? meshX : meshY;
        const std::vector<double>& data = axis == 0 ? x : y;
        if (!request.values[axis].empty()) {
            mesh = request.values[axis];
            continue;
        }
        const std::vector<double> d = distinct(data);
        double low = d.empty() ? 0.0 : d.front(), high = d.empty() ? 0.0 : d.back();
        if (request.minimum[axis] != kMissingValue)
            low = request.minimum[axis];
        if (request.maximum[axis] != kMissingValue)
            high = request.maximum[axis];
        if (!mEvenMeshValues(low, high, request.count[axis] > 0 ? request.count[axis] : 15, mesh))
            return false;
    }
    return true;
}

std::vector<double> mChooseContourLevels(const double& zmin, const double& zmax, const INT4& levelCount,
                                         const std::vector<double>& explicitLevels) {
    std::vector<double> levels;
    if (!explicitLevels.empty()) {
        levels = explicitLevels;
        levels.push_back(std::max(explicitLevels.back(), zmax) + 1.0);
        return levels;
    }
    ScaleSettings s;
    s.NMIN = levelCount >= 2 ? levelCount + 1 : 4;
    s.NMAX = levelCount >= 2 ? levelCount + 1 : 7;
    s.closeness = 1e-12;
    const ScaleResult r = mComputeAxisScale(s, zmin, zmax);
    for (INT4 k = 1; k <= r.NTIC; ++k) {
        double level = r.TMIN + k * r.TINC;
        if (std::fabs(level) < std::fabs(r.TINC) * 1e-12)
            level = 0.0;
        levels.push_back(level);
    }
    return levels;
}
