#include "stats/reliability/life_start_values.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/givens.h"
#include "numeric/guarded.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/life_reading.h"
#include "stats/reliability/life_utilities.h"

#include <cmath>

namespace {

// The time of a case on which its likelihood term rests: the end for a left-censored case.
double responseOf(const LifeCase& c) {
    return c.kind == LIFE_LEFT ? c.end : c.start;
}

double fixedSigma(const LifeStartRequest& r) {
    const double v = r.fixedValues.size() == 1 ? r.fixedValues[0] : r.fixedValues[r.problem - 1];
    return r.distribution == LIFE_WEIBULL ? 1.0 / v : v;
}

} // namespace

void mLifeLeastSquaresStart(const std::vector<double>& x, INT4 k, const std::vector<double>& y,
                            const std::vector<double>& w, std::vector<double>& b, double& scale) {
    std::vector<double> r(static_cast<std::size_t>(k) * (k + 1) / 2, 0.0), z(k, 0.0), c(k), s(k), row(k);
    double rho = 0.0;
    const std::size_t m = y.size();
    for (std::size_t i = 0; i < m; ++i) {
        const double root = std::sqrt(w.empty() ? 1.0 : w[i]);
        for (INT4 j = 0; j < k; ++j)
            row[j] = x[i * k + j] * root;
        mAddObservationToFactor(r.data(), k, k, row.data(), z.data(), y[i] * root, rho, c.data(), s.data());
    }
    b = z;
    INT4 info = 0;
    mSolvePackedTriangular(1, r.data(), k, k, b.data(), info);
    if (info != 0)
        std::fill(b.begin(), b.end(), 0.0);
    scale = static_cast<INT4>(m) > k ? std::sqrt(rho * rho / static_cast<double>(static_cast<INT4>(m) - k))
                                     : kMissingValue;
}

bool mLifeStartValues(const LifeStartRequest& request, const LifeFitData& data, std::vector<double>& theta) {
    const INT4 code = request.distribution;
    const INT4 s = mScaleParameterCount(code);
    const INT4 k = data.designColumns;
    const INT4 n = k + s;
    theta.assign(static_cast<std::size_t>(n), 0.0);

    if (!request.typed.empty()) {
        const std::vector<double>& v =
            request.typed.size() == 1 ? request.typed[0] : request.typed[request.problem - 1];
        if (request.problem == 1) {
            std::vector<INT4> lengths;
            for (const std::vector<double>& t : request.typed)
                lengths.push_back(static_cast<INT4>(t.size()));
            // in common-scale mode each column is that of one problem's own model
            if (!mLifeCheckStartCounts(request.lastFixed, lengths, request.common ? 1 + s : n))
                return false;
            // a distribution's (shape, scale) or (location, scale), also each problem's in
            // common-scale mode; a regression's coefficients take any value, its last shape or
            // scale must be positive
            if ((k == 1 || request.common) && !mCheckStartingValues(code, request.typed, false))
                return false;
            for (const std::vector<double>& t : request.typed)
                if (k > 1 && s == 1 && !request.lastFixed && static_cast<INT4>(t.size()) == n &&
                    !(t.back() > 0.0)) {
                    mPutErrorLine(code == LIFE_WEIBULL ? "Starting value for shape parameter must be > 0."
                                                       : "Starting value for scale parameter must be > 0.");
                    return false;
                }
        }
        if (request.common && s == 1) {
            double contributions = 0.0;
            for (INT4 j = 0; j < request.problems && j < k; ++j) {
                const std::vector<double>& c =
                    request.typed.size() == 1 ? request.typed[0] : request.typed[j];
                const double A = c[0], B = c.size() > 1 ? c[1] : 1.0;
                theta[j] = code == LIFE_WEIBULL ? mSafeLn(B) : A;
                contributions += code == LIFE_WEIBULL ? 1.0 / A : B;
                if (j > 0)
                    theta[j] -= theta[0];
            }
            theta.back() = contributions / static_cast<double>(request.problems);
            return true;
        }
        if (k == 1 && code == LIFE_WEIBULL && !request.lastFixed && v.size() >= 2) {
            theta[0] = mSafeLn(v[1]);
            theta[1] = 1.0 / v[0];
        } else if (k == 1 && (code == LIFE_EXPONENTIAL || (code == LIFE_WEIBULL && request.lastFixed))) {
            theta[0] = mSafeLn(v.back());
        } else {
            for (std::size_t j = 0; j < v.size() && j < theta.size(); ++j)
                theta[j] = v[j];
            if (code == LIFE_WEIBULL && !request.lastFixed && v.size() == theta.size())
                theta.back() = 1.0 / v.back();
        }
        if (request.lastFixed && s == 1)
            theta.back() = fixedSigma(request);
        return true;
    }

    // candidate 1: least squares of the responses on the design rows, weighted by the counts
    std::vector<double> x, y, w;
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        mBreakPoint(int64_t{k} * k + 4);
        for (INT4 j = 0; j < k; ++j)
            x.push_back(data.x(i, j));
        y.push_back(responseOf(data.cases[i]));
        w.push_back(data.cases[i].count);
    }
    std::vector<double> b;
    double scale = 0.0;
    const bool ml = request.method == LIFE_MAXIMUM_LIKELIHOOD;
    if (ml) {
        mLifeLeastSquaresStart(x, k, y, w, b, scale);
        std::copy(b.begin(), b.end(), theta.begin());
        if (s == 1) {
            if (request.lastFixed)
                theta.back() = fixedSigma(request);
            else
                theta.back() = mIsLifeMissing(scale) || scale <= 1e-12 ? 1.0 : scale;
        }
    }
    if (!request.compare || k > 1 || request.failureTimes.empty())
        return true;
    double L1 = 0.0;
    const bool exists1 = ml && mLifeLogLikelihood(data, code, s, theta, L1);

    // candidate 2: the failure times on their plotting-position scores
    std::vector<double> second(theta.size(), 0.0);
    const std::size_t m = request.failureTimes.size();
    std::vector<double> cw(request.counts);
    if (request.lastFixed && s == 1) {
        const double sigma = fixedSigma(request);
        double sum = 0.0, total = 0.0;
        for (std::size_t i = 0; i < m; ++i) {
            const double c = cw.empty() ? 1.0 : cw[i];
            sum += c * (request.failureTimes[i] - sigma * request.scores[i]);
            total += c;
        }
        if (total < 1.0) {
            mPutInternalError("LIFEMLEU", "107250");
            return false;
        }
        second[0] = sum / total;
        second[1] = sigma;
    } else if (code == LIFE_EXPONENTIAL) {
        // time on score through the origin, on the time scale
        std::vector<double> xs, ys;
        for (std::size_t i = 0; i < m; ++i) {
            xs.push_back(request.scores[i]);
            ys.push_back(std::exp(request.failureTimes[i]));
        }
        std::vector<double> slope;
        double unused = 0.0;
        mLifeLeastSquaresStart(xs, 1, ys, cw, slope, unused);
        second[0] = mSafeLn(slope[0]);
    } else {
        std::vector<double> xs;
        for (std::size_t i = 0; i < m; ++i) {
            xs.push_back(1.0);
            xs.push_back(request.scores[i]);
        }
        std::vector<double> ab;
        double unused = 0.0;
        mLifeLeastSquaresStart(xs, 2, request.failureTimes, cw, ab, unused);
        second[0] = ab[0];
        if (s == 1)
            second[1] = ab[1];
    }
    double L2 = 0.0;
    const bool exists2 = !ml || mLifeLogLikelihood(data, code, s, second, L2);
    if (exists2 && (!ml || !exists1 || L2 > L1))
        theta = second;
    return true;
}

bool mLifeCheckStartColumns(INT4 startColumns, INT4 fixedCount, bool fixedIsShape, INT4 problems) {
    if (startColumns != 0 && startColumns != 1 && startColumns != problems) {
        regline::forcedLine("* ERROR * Specify one column of starting values or");
        regline::forcedLine("        * a column for each problem.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (fixedCount != 0 && fixedCount != 1 && fixedCount != problems) {
        regline::forcedLine(fixedIsShape ? "* ERROR * Specify one shape parameter or a shape parameter"
                                         : "* ERROR * Specify one scale parameter or a scale parameter");
        regline::forcedLine("        * for each problem.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    return true;
}

bool mLifeCheckStartCounts(bool lastFixed, const std::vector<INT4>& lengths, INT4 parameters) {
    for (INT4 length : lengths) {
        if (lastFixed && length != parameters && length != parameters - 1) {
            regline::forcedLine("* ERROR * Specify an equal number of starting values as");
            regline::forcedLine("        * the number of estimated parameters or parameters.");
            regline::forcedLine("");
            mQueueMessage(0, ERROR_MSG);
            return false;
        }
        if (!lastFixed && length != parameters) {
            mPutErrorLine(mStringText(MSG_SPECIFY_A_STARTING_VALUE_FOR_EACH_2));
            return false;
        }
    }
    return true;
}
