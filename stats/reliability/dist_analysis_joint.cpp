#include "stats/reliability/dist_analysis_joint.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_start_values.h"

#include <cmath>

namespace {} // namespace

double mJointCovariance(const JointFit& fit, INT4 i, INT4 j) {
    if (i > j)
        std::swap(i, j);
    return fit.covariance[mPackedAt(i, j)];
}

bool mFitCommonScale(const JointFitInput& in, LifeDamping& damping, JointFit& fit) {
    fit = JointFit{};
    const INT4 k = static_cast<INT4>(in.problems.size());
    const INT4 d = in.distribution;
    // every problem needs a plot point; least squares needs two in some problem
    bool twoPoints = false;
    for (const LifePlotPoints* p : in.points) {
        if (p->times.empty()) {
            mQueueMessage(in.method == LIFE_LEAST_SQUARES ? 897 : 896, ERROR_MSG);
            return false;
        }
        twoPoints = twoPoints || p->times.size() > 1;
    }
    if (!twoPoints && in.method == LIFE_LEAST_SQUARES) {
        mQueueMessage(MSG_LIFE_NO_PLOT_POINTS_LS, ERROR_MSG);
        return false;
    }
    // the joint data: every problem's cases with the constant and the problem indicators
    LifeFitData data;
    data.designColumns = k;
    for (INT4 p = 1; p <= k; ++p)
        for (const LifeCase& c : in.problems[p - 1]->cases) {
            data.cases.push_back(c);
            for (INT4 j = 1; j <= k; ++j)
                data.design.push_back(j == 1 || j == p ? 1.0 : 0.0);
        }
    // start: least squares of the plotted times on their scores with the problem indicators
    std::vector<double> x, y, w;
    std::vector<double> meanTime(k, 0.0);
    for (INT4 p = 1; p <= k; ++p) {
        const LifePlotPoints& points = *in.points[p - 1];
        double sum = 0.0;
        INT4 n = 0;
        for (std::size_t i = 0; i < points.times.size(); ++i) {
            if (mIsLifeMissing(points.positions[i]))
                continue;
            const double t = mTimeToModelScale(d, points.times[i]);
            sum += t;
            ++n;
            for (INT4 j = 1; j <= k; ++j)
                x.push_back(j == 1 || j == p ? 1.0 : 0.0);
            x.push_back(points.positions[i]);
            y.push_back(t);
            w.push_back(1.0);
        }
        meanTime[p - 1] = n > 0 ? sum / n : 0.0;
    }
    std::vector<double> theta(k + 1, 0.0);
    if (static_cast<INT4>(in.starts.size()) == k) {
        // the user's values: problem 1's location, the others' shifts from it, problem 1's scale
        for (INT4 p = 1; p <= k; ++p)
            theta[p - 1] = p == 1 ? in.starts[0][0] : in.starts[p - 1][0] - in.starts[0][0];
        theta[k] = in.starts[0].size() > 1 ? in.starts[0][1] : 1.0;
    } else if (twoPoints) {
        std::vector<double> b;
        double scale = kMissingValue;
        mLifeLeastSquaresStart(x, k + 1, y, w, b, scale);
        theta = b;
    }
    if (static_cast<INT4>(in.starts.size()) != k && (!twoPoints || !(theta.back() > 0.0))) {
        if (in.method == LIFE_LEAST_SQUARES) {
            mQueueMessage(MSG_LIFE_NO_PLOT_POINTS_LS, ERROR_MSG);
            return false;
        }
        theta[0] = meanTime[0];
        for (INT4 p = 2; p <= k; ++p)
            theta[p - 1] = meanTime[p - 1] - meanTime[0];
        theta[k] = 1.0;
    }
    LifeLocationScaleModel model(data, d, false);
    LifeFitOptions options = in.options;
    options.startCheck = in.method;
    if (in.method == LIFE_LEAST_SQUARES)
        options.maxIterations = 0;
    LifeFitResult result;
    if (!mLifeMaxLikelihood(model, options, damping, theta, result))
        return false;
    fit.theta = theta;
    fit.covariance = result.covariance;
    fit.L = result.L;
    return true;
}

void mProblemFromJointFit(const JointFit& fit, INT4 p, std::vector<double>& theta,
                          std::vector<double>& covariance) {
    const INT4 s = static_cast<INT4>(fit.theta.size());
    const auto C = [&fit](INT4 i, INT4 j) { return mJointCovariance(fit, i, j); };
    double mu = fit.theta[0], varMu = C(1, 1), covMuSigma = C(1, s);
    if (p > 1) {
        mu += fit.theta[p - 1];
        varMu += 2.0 * C(1, p) + C(p, p);
        covMuSigma += C(p, s);
    }
    theta = {mu, fit.theta[s - 1]};
    covariance = {varMu, covMuSigma, C(s, s)};
}
