#include "stats/reliability/probit_likelihood.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>

namespace {

// G, g = G' and g' of the link at eta.
struct LinkValues {
    double G, g, gSlope;
};

LinkValues link(INT4 code, double eta) {
    switch (code) {
    case PROBIT_LOGISTIC: {
        const double G = mStdLogisticCdf(eta);
        const double g = G * (1.0 - G);
        return {G, g, g * (1.0 - 2.0 * G)};
    }
    case PROBIT_GOMPIT: {
        const double e = mExpOrMissing(eta);
        if (mIsLifeMissing(e))
            return {1.0, 0.0, 0.0};
        const double G = -std::expm1(-e);
        const double g = e * (1.0 - G);
        return {G, g, g - e * g};
    }
    default: {
        const double phi = mStdNormalDensity(eta);
        return {mStdNormalCdf(eta), phi, -eta * phi};
    }
    }
}

// Per entry (row i, category e from 1): P*, its gradient and Hessian over the n parameters.
struct Entry {
    double P;
    std::vector<double> d;  // dP*/dtheta
    std::vector<double> dd; // packed d2P*/dtheta2
};

void entry(const ProbitData& data, const std::vector<double>& theta, INT4 i, INT4 e, Entry& out,
           bool second) {
    const INT4 K = data.categories, q = data.predictors;
    const INT4 n = static_cast<INT4>(theta.size());
    const double C = theta[n - 1];
    double xb = 0.0;
    for (INT4 j = 0; j < q; ++j)
        xb += data.x[static_cast<std::size_t>(i) * q + j] * theta[K - 1 + j];
    // the upper (e) and lower (e - 1) cumulative ends of the category
    LinkValues up{1.0, 0.0, 0.0}, low{0.0, 0.0, 0.0};
    if (e <= K - 1)
        up = link(data.link, theta[e - 1] + xb);
    if (e >= 2)
        low = link(data.link, theta[e - 2] + xb);
    const double P = up.G - low.G;
    out.P = (e == 1 ? C : 0.0) + (1.0 - C) * P;
    out.d.assign(n, 0.0);
    // dP/dtheta (without the rate)
    std::vector<double> dP(n, 0.0);
    if (e <= K - 1)
        dP[e - 1] += up.g;
    if (e >= 2)
        dP[e - 2] -= low.g;
    for (INT4 j = 0; j < q; ++j)
        dP[K - 1 + j] = (up.g - low.g) * data.x[static_cast<std::size_t>(i) * q + j];
    for (INT4 j = 0; j < n - 1; ++j)
        out.d[j] = (1.0 - C) * dP[j];
    out.d[n - 1] = (e == 1 ? 1.0 : 0.0) - P;
    if (!second)
        return;
    out.dd.assign(static_cast<std::size_t>(n) * (n + 1) / 2, 0.0);
    // d2P/dthetaj dthetak: the second derivatives of G at both ends
    std::vector<double> a(n - 1, 0.0), b(n - 1, 0.0); // d eta_e / dtheta, d eta_(e-1) / dtheta
    if (e <= K - 1)
        a[e - 1] = 1.0;
    if (e >= 2)
        b[e - 2] = 1.0;
    for (INT4 j = 0; j < q; ++j) {
        const double xv = data.x[static_cast<std::size_t>(i) * q + j];
        if (e <= K - 1)
            a[K - 1 + j] = xv;
        if (e >= 2)
            b[K - 1 + j] = xv;
    }
    for (INT4 k = 1; k <= n - 1; ++k)
        for (INT4 j = 1; j <= k; ++j)
            out.dd[mPackedAt(j, k)] =
                (1.0 - C) * (up.gSlope * a[j - 1] * a[k - 1] - low.gSlope * b[j - 1] * b[k - 1]);
    for (INT4 j = 1; j <= n - 1; ++j)
        out.dd[mPackedAt(j, n)] = -dP[j - 1];
}

} // namespace

double mProbitLogLikelihood(const ProbitData& data, const std::vector<double>& theta) {
    double L = 0.0;
    Entry en;
    for (INT4 i = 0; i < data.rows(); ++i)
        for (INT4 e = 1; e <= data.categories; ++e) {
            const double r = data.counts[static_cast<std::size_t>(i) * data.categories + e - 1];
            if (r == 0.0)
                continue;
            entry(data, theta, i, e, en, false);
            L += r * mSafeLn(en.P);
        }
    return L;
}

void mProbitScoreInformation(const ProbitData& data, const std::vector<double>& theta, std::vector<double>& g,
                             std::vector<double>& info) {
    const INT4 n = static_cast<INT4>(theta.size());
    g.assign(n, 0.0);
    info.assign(static_cast<std::size_t>(n) * (n + 1) / 2, 0.0);
    Entry en;
    for (INT4 i = 0; i < data.rows(); ++i)
        for (INT4 e = 1; e <= data.categories; ++e) {
            const double r = data.counts[static_cast<std::size_t>(i) * data.categories + e - 1];
            if (r == 0.0)
                continue;
            entry(data, theta, i, e, en, true);
            const double w = r / en.P;
            for (INT4 k = 1; k <= n; ++k) {
                g[k - 1] += w * en.d[k - 1];
                for (INT4 j = 1; j <= k; ++j)
                    info[mPackedAt(j, k)] +=
                        w * en.d[j - 1] * en.d[k - 1] / en.P - w * en.dd[mPackedAt(j, k)];
            }
        }
}

void mProbitKeepRateInRange(bool estimated, const std::vector<double>& theta0, std::vector<double>& theta,
                            std::vector<double>& delta, bool& wentNegative, bool& atBoundary) {
    wentNegative = false;
    atBoundary = false;
    if (!estimated)
        return;
    const std::size_t c = theta.size() - 1;
    atBoundary = std::fabs(theta0[c]) <= mRangeTolerance(-0.0, 1.0);
    double factor = 1.0;
    if (theta[c] < 0.0) {
        wentNegative = true;
        factor = 0.5 * std::fabs(theta0[c] / delta[c]);
    } else if (theta[c] >= 1.0) {
        factor = 0.5 * std::fabs((1.0 - theta0[c]) / delta[c]);
    } else {
        return;
    }
    for (std::size_t j = 0; j < theta.size(); ++j) {
        delta[j] *= factor;
        theta[j] = theta0[j] + delta[j];
    }
}

void ProbitModel::keepInRange(const std::vector<double>& theta0, std::vector<double>& theta,
                              std::vector<double>& delta, bool& wentNegative, bool& atBoundary) {
    mProbitKeepRateInRange(data_.estimateRate, theta0, theta, delta, wentNegative, atBoundary);
}

bool mProbitPrepareStart(const ProbitData& data, INT4 maxIterations, bool rateGiven, double rate,
                         const std::vector<double>& typed, std::vector<double>& theta,
                         std::vector<double>& rowTotals) {
    if (maxIterations == 0 && data.estimateRate && !rateGiven) {
        for (const char* text : {"* ERROR * If you specify 0 iterations and optimize the natural",
                                 "        * response rate, you must set a starting value for it.", ""}) {
            mLinePutText(text);
            mLineEndAsError();
        }
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    const INT4 n = data.categories - 1 + data.predictors + 1;
    theta.assign(static_cast<std::size_t>(n), 0.0);
    double C = 0.0;
    if (rateGiven) {
        C = rate;
    } else if (data.estimateRate) {
        double lo = kMissingValue, hi = -kMissingValue, maxN = 0.0;
        for (INT4 i = 0; i < data.rows(); ++i) {
            const double N = data.trials[i];
            if (N > 0.0) {
                const double p = data.counts[static_cast<std::size_t>(i) * data.categories] / N;
                lo = std::min(lo, p);
                hi = std::max(hi, p);
            }
            maxN = std::max(maxN, N);
        }
        C = std::fabs(lo) <= mRangeTolerance(lo, hi) && maxN > 0.0 ? 1.0 / (2.0 * maxN) : lo;
    }
    theta[n - 1] = C;
    rowTotals.assign(static_cast<std::size_t>(data.rows()), 0.0);
    for (INT4 i = 0; i < data.rows(); ++i)
        for (INT4 e = 0; e < data.categories; ++e)
            rowTotals[i] += data.counts[static_cast<std::size_t>(i) * data.categories + e];
    if (!typed.empty()) {
        if (static_cast<INT4>(typed.size()) != n - 1) {
            mPutErrorLine(mStringText(MSG_INCORRECT_NUMBER_OF_STARTING_VALUES_2));
            return false;
        }
        std::copy(typed.begin(), typed.end(), theta.begin());
    }
    return true;
}
