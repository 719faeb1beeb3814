#include "stats/timeseries/arima_model.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/matrix_inverses.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kArimaModelHuge = 1.001e18;
constexpr INT4 kMaxLag = 100;

void nonstationary(CmArimaModel& model) {
    if (model.failed)
        return;
    model.failed = true;
    mLinePutText("* ERROR * Fitted model may be nonstationary ");
    mLinePutText("or noninvertible.");
    mLineEndAsError();
    mLinePutText("          Completion of computation impossible.");
    mLineEndAsError();
    mQueueMessage(0, ERROR_MSG);
}

void setCoefficients(CmArimaModel& model, const std::vector<double>& beta) {
    for (auto* list : {&model.arTerms, &model.maTerms})
        for (CmArimaModel::Term& t : *list)
            t.coef = t.second < 0 ? beta[static_cast<std::size_t>(t.first)]
                                  : -beta[static_cast<std::size_t>(t.first)] *
                                        beta[static_cast<std::size_t>(t.second)];
}

void buildTerms(std::vector<CmArimaModel::Term>& terms, const CmArimaModel& model, INT4 plainBlock,
                INT4 seasonalBlock) {
    std::vector<INT4> plain, seasonal;
    for (INT4 i = 0; i < model.m(); ++i) {
        if (model.block[static_cast<std::size_t>(i)] == plainBlock)
            plain.push_back(i);
        else if (model.block[static_cast<std::size_t>(i)] == seasonalBlock)
            seasonal.push_back(i);
    }
    for (INT4 i : plain)
        terms.push_back({model.lag[static_cast<std::size_t>(i)], i, -1, 0.0});
    for (INT4 j : seasonal)
        terms.push_back({model.lag[static_cast<std::size_t>(j)], j, -1, 0.0});
    for (INT4 i : plain)
        for (INT4 j : seasonal)
            terms.push_back(
                {model.lag[static_cast<std::size_t>(i)] + model.lag[static_cast<std::size_t>(j)], i, j, 0.0});
}

double sumOf(const CmArimaModel& model, const std::vector<double>& beta, INT4 blk) {
    double s = 0.0;
    for (INT4 i = 0; i < model.m(); ++i)
        if (model.block[static_cast<std::size_t>(i)] == blk)
            s += beta[static_cast<std::size_t>(i)];
    return s;
}

} // namespace

double mMeanToConstant(const CmArimaModel& model, double mu, const std::vector<double>& beta) {
    return mu * (1.0 - sumOf(model, beta, ARIMA_AR)) * (1.0 - sumOf(model, beta, ARIMA_SAR));
}

double mArimaModelConstant(const CmArimaModel& model) {
    if (!model.constant)
        return 0.0;
    return mMeanToConstant(model, model.wbar + model.beta.back(), model.beta);
}

bool mSetupArimaModel(CmArimaModel& model, const std::vector<double>& observations, const double starts[4][5],
                      double constantStart) {
    model.n = static_cast<INT4>(observations.size());
    std::vector<double> x(observations);
    for (INT4 k = 0; k < model.D; ++k) {
        std::vector<double> y;
        for (std::size_t t = 0; t + static_cast<std::size_t>(model.S) < x.size(); ++t)
            y.push_back(x[t + static_cast<std::size_t>(model.S)] - x[t]);
        x.swap(y);
    }
    for (INT4 k = 0; k < model.d; ++k) {
        std::vector<double> y;
        for (std::size_t t = 0; t + 1 < x.size(); ++t)
            y.push_back(x[t + 1] - x[t]);
        x.swap(y);
    }
    model.nw = static_cast<INT4>(x.size());
    model.wbar = 0.0;
    for (double v : x)
        model.wbar += v;
    model.wbar /= std::max(model.nw, 1);
    double spread = 0.0;
    for (double v : x)
        spread += (v - model.wbar) * (v - model.wbar);
    spread = model.nw > 0 ? std::sqrt(spread / model.nw) : 0.0;
    model.scale = spread > 0.0 && std::isfinite(spread) ? spread : 1.0;
    const std::size_t size = static_cast<std::size_t>(model.nw + CmArimaModel::kPreSample);
    model.w.assign(size, 0.0);
    model.a.assign(size, 0.0);
    model.e.assign(size, 0.0);
    for (INT4 t = 1; t <= model.nw; ++t)
        model.at(model.w, t) = x[static_cast<std::size_t>(t - 1)];
    // the parameters block by block with their lags
    const INT4 orders[4] = {model.p, model.P, model.q, model.Q};
    const INT4 blocks[4] = {ARIMA_AR, ARIMA_SAR, ARIMA_MA, ARIMA_SMA};
    model.beta.clear();
    model.lag.clear();
    model.block.clear();
    for (INT4 b = 0; b < 4; ++b) {
        for (INT4 i = 1; i <= orders[b]; ++i) {
            const bool seasonal = blocks[b] == ARIMA_SAR || blocks[b] == ARIMA_SMA;
            model.beta.push_back(starts[b][i - 1]);
            model.lag.push_back(seasonal ? model.S * i : i);
            model.block.push_back(blocks[b]);
        }
    }
    if (model.constant) {
        for (INT4 t = 1; t <= model.nw; ++t)
            model.at(model.w, t) -= model.wbar;
        double start = 0.0;
        if (constantStart != 1.0e10) {
            const double f =
                (1.0 - sumOf(model, model.beta, ARIMA_AR)) * (1.0 - sumOf(model, model.beta, ARIMA_SAR));
            if (f == 0.0) {
                mPutErrorLine(44, "Illegal start values. Sum of autoregressive ");
                mLinePutText("          parameters is equal to one.");
                mLineEndAsError();
                return false;
            }
            start = constantStart / f - model.wbar;
        }
        model.beta.push_back(start);
        model.lag.push_back(0);
        model.block.push_back(ARIMA_CONSTANT);
    }
    model.arTerms.clear();
    model.maTerms.clear();
    buildTerms(model.arTerms, model, ARIMA_AR, ARIMA_SAR);
    buildTerms(model.maTerms, model, ARIMA_MA, ARIMA_SMA);
    model.L = 0;
    for (const auto* list : {&model.arTerms, &model.maTerms})
        for (const CmArimaModel::Term& t : *list)
            model.L = std::max(model.L, t.lag);
    if (model.L > kMaxLag) {
        mPutErrorLine(43, "Too many parameters or differences in model");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    model.t1 = 1;
    return true;
}

bool mArimaResiduals(CmArimaModel& model, const std::vector<double>& beta, bool reuseBackForecasts) {
    setCoefficients(model, beta);
    const double c = model.constant ? beta.back() : 0.0;
    const INT4 first = 1 - CmArimaModel::kPreSample, nw = model.nw, L = model.L;
    // three passes over the series, each term costing a value
    mBreakPoint(int64_t{nw - first + 1} *
                (3 + 2 * static_cast<int64_t>(model.arTerms.size() + model.maTerms.size())));
    for (INT4 t = first; t <= nw; ++t) {
        model.at(model.w, t) -= c;
        if (std::fabs(model.at(model.w, t)) > kArimaModelHuge) {
            nonstationary(model);
            break;
        }
    }
    bool ok = !model.failed;
    if (ok && !reuseBackForecasts) {
        std::fill(model.e.begin(), model.e.end(), 0.0);
        model.notDyingOut = true;
        INT4 stop = first;
        for (INT4 t = nw - L; t >= first && ok; --t) {
            double s = 0.0;
            for (const CmArimaModel::Term& k : model.arTerms)
                s -= k.coef * model.at(model.w, t + k.lag);
            for (const CmArimaModel::Term& k : model.maTerms)
                s += k.coef * model.at(model.e, t + k.lag);
            if (t >= 1) {
                const double et = model.at(model.w, t) + s;
                if (std::fabs(et) > kArimaModelHuge) {
                    nonstationary(model);
                    ok = false;
                    break;
                }
                model.at(model.e, t) = et;
                continue;
            }
            const double back = -s;
            if (std::fabs(back) > kArimaModelHuge) {
                nonstationary(model);
                ok = false;
                break;
            }
            model.at(model.w, t) = back;
            model.at(model.e, t) = 0.0;
            if (std::fabs(back) < 0.001 * model.scale) {
                stop = t;
                model.notDyingOut = false;
                break;
            }
        }
        if (ok) {
            if (nw - L < first)
                stop = first;
            for (INT4 t = first; t < stop; ++t) {
                model.at(model.w, t) = 0.0;
                model.at(model.a, t) = 0.0;
            }
            model.t1 = std::max(std::min(stop, 1), L + 1 - CmArimaModel::kPreSample);
        }
    }
    if (ok) {
        for (INT4 t = first; t < model.t1; ++t)
            model.at(model.a, t) = 0.0;
        for (INT4 t = model.t1; t <= nw; ++t) {
            double at = model.at(model.w, t);
            for (const CmArimaModel::Term& k : model.arTerms)
                at -= k.coef * model.at(model.w, t - k.lag);
            for (const CmArimaModel::Term& k : model.maTerms)
                at += k.coef * model.at(model.a, t - k.lag);
            if (std::fabs(at) > kArimaModelHuge) {
                nonstationary(model);
                ok = false;
                break;
            }
            model.at(model.a, t) = at;
        }
    }
    for (INT4 t = first; t <= nw; ++t)
        model.at(model.w, t) += c;
    return ok;
}

double mArimaSumOfSquares(CmArimaModel& model, const std::vector<double>& beta) {
    if (!mArimaResiduals(model, beta, false))
        return kMissingValue;
    // The sum stops adding once it is past any sum of squares a fit could accept: 1e20, in the
    // squared units of the series when its spread is above 1 (a series of values near 1e11
    // has sums of squares above 1e20 at its best fit, and a fixed bound left every trial with
    // the same capped sum, so that the estimates never moved from their start).
    const double bound = 1e20 * std::max(1.0, model.scale * model.scale);
    double sse = 0.0;
    for (INT4 t = model.t1; t <= model.nw && sse <= bound; ++t)
        sse += model.at(model.a, t) * model.at(model.a, t);
    return sse;
}

double mVectorAngle(const std::vector<double>& u, const std::vector<double>& v) {
    double uv = 0.0, uu = 0.0, vv = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        uv += u[i] * v[i];
        uu += u[i] * u[i];
        vv += v[i] * v[i];
    }
    const double c = uu == 0.0 || vv == 0.0 ? 0.0 : uv / std::sqrt(uu * vv);
    const double ac = std::fabs(c);
    double angle = ac > 1.0 ? 0.0
                            : std::sqrt(1.0 - ac) * (1.5707288 - 0.2121144 * ac + 0.074261 * ac * ac -
                                                     0.0187293 * ac * ac * ac);
    if (c < 0.0)
        angle = 3.141596 - angle;
    return angle * 57.2958;
}

namespace {

struct Trace {
    INT4 detail = 0;
    INT4 decimals = 0;
    void line(const CmArimaModel& model, INT4 k, double sse, const std::vector<double>& beta) const {
        if (detail < 2)
            return;
        mLinePutInteger(k, 5);
        // the sum of squares keeps a blank after the iteration number: one whose decimals fill
        // the 16 columns (a series of tiny values) takes the exponent form with 6 digits
        const double value = std::fabs(sse) >= kArimaModelHuge ? kMissingValue : sse;
        char field[16];
        INT4 status = 0;
        mFixedField(value, 16, decimals, field, status);
        if (status == 0 && field[0] == ' ') {
            mLinePutString(16, std::string_view(field, 16));
        } else {
            mLineSkip(1);
            mLinePutExponent(value, 15, 6);
        }
        const INT4 perLine = std::clamp((mGetOutputWidthE() - 22) / 9, 1, 9);
        INT4 onLine = 0;
        for (INT4 i = 0; i < model.m(); ++i) {
            double v = beta[static_cast<std::size_t>(i)];
            if (model.block[static_cast<std::size_t>(i)] == ARIMA_CONSTANT)
                v = mMeanToConstant(model, model.wbar + v, beta);
            if (onLine == perLine) {
                mLineEnd();
                mLineSkip(21);
                onLine = 0;
            }
            mLineSkip(1);
            // the constant of a series of tiny values keeps digits of its own where 3 decimals
            // would show 0.000
            const double shown = std::fabs(v) >= kArimaModelHuge ? kMissingValue : v;
            if (model.block[static_cast<std::size_t>(i)] == ARIMA_CONSTANT)
                mLinePutNonzero(shown, 8, 3);
            else
                mLinePutFixed(shown, 8, 3);
            ++onLine;
        }
        mLineEnd();
    }
};

void unableToReduce(INT4 detail) {
    if (detail >= 1) {
        mLinePutText("Unable to reduce sum of squares any further");
        mLineEnd();
    }
}

constexpr double kArimaCriterion = 0.001, kArimaDamping = 0.01, kArimaFactor = 10.0;

// The derivatives of the residuals by central differences: X[i] holds, for parameter i, the
// residuals' change over twice its step delta[i]; `start` becomes the first time every residual
// series covers. False when a residual computation failed.
bool arimaResidualDerivatives(CmArimaModel& model, std::vector<std::vector<double>>& X,
                              std::vector<double>& delta, INT4& start) {
    const INT4 m = model.m();
    std::vector<double>& beta = model.beta;
    const std::size_t window = X.empty() ? 0 : X.front().size();
    start = 1 - CmArimaModel::kPreSample;
    for (INT4 i = 0; i < m; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        delta[u] = 0.02 * beta[u];
        const double keep = beta[u];
        beta[u] = keep + delta[u];
        if (!mArimaResiduals(model, beta, false))
            return false;
        start = std::max(start, model.t1);
        std::vector<double> plus(model.a);
        beta[u] = keep - delta[u];
        if (!mArimaResiduals(model, beta, false))
            return false;
        start = std::max(start, model.t1);
        for (std::size_t t = 0; t < window; ++t)
            X[u][t] = model.a[t] - plus[t];
        beta[u] = keep;
    }
    if (!mArimaResiduals(model, beta, false))
        return false;
    start = std::max(start, model.t1);
    return true;
}

// The search for a smaller sum of squares: the damping and the angle of the last step, which
// go on from one iteration to the next, and the normal equations of the iteration with its
// trial step.
struct ArimaSearch {
    explicit ArimaSearch(CmArimaModel& m, INT4 d) : model(m), detail(d) {}
    CmArimaModel& model;
    INT4 detail = 0;
    double lambda = kArimaDamping;
    double angle = 90.0;
    // of the iteration: the gradient, the cross products and their scales (scaled to a
    // correlation form), the step's length factor, the change and the trial's parameters
    std::vector<double> g, A, D;
    double K = 0.95;
    std::vector<double> change, trialBeta;
};

// The gradient and the cross products of the derivatives over the times from `start`, scaled by
// their diagonal; false when a diagonal is (nearly) 0.
bool arimaNormalEquations(ArimaSearch& s, const std::vector<std::vector<double>>& X,
                          const std::vector<double>& delta, INT4 start) {
    const CmArimaModel& model = s.model;
    const INT4 m = model.m();
    std::vector<double>& g = s.g;
    std::vector<double>& A = s.A;
    std::vector<double>& D = s.D;
    g.assign(static_cast<std::size_t>(m), 0.0);
    A.assign(static_cast<std::size_t>(m * m), 0.0);
    for (INT4 i = 0; i < m; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        for (INT4 t = start; t <= model.nw; ++t)
            g[u] += model.at(X[u], t) * model.at(model.a, t);
        g[u] /= 2.0 * delta[u];
        for (INT4 j = 0; j <= i; ++j) {
            mBreakPoint(model.nw - start + 1);
            const std::size_t v = static_cast<std::size_t>(j);
            double sum = 0.0;
            for (INT4 t = start; t <= model.nw; ++t)
                sum += model.at(X[u], t) * model.at(X[v], t);
            sum /= 4.0 * delta[u] * delta[v];
            A[u * static_cast<std::size_t>(m) + v] = A[v * static_cast<std::size_t>(m) + u] = sum;
        }
    }
    D.assign(static_cast<std::size_t>(m), 0.0);
    for (INT4 i = 0; i < m; ++i)
        D[static_cast<std::size_t>(i)] = std::sqrt(A[static_cast<std::size_t>(i * m + i)]);
    for (INT4 i = 0; i < m; ++i) {
        for (INT4 j = 0; j <= i; ++j) {
            const double dd = D[static_cast<std::size_t>(i)] * D[static_cast<std::size_t>(j)];
            if (!(dd >= 1e-20))
                return false;
            A[static_cast<std::size_t>(i * m + j)] /= dd;
            A[static_cast<std::size_t>(j * m + i)] = A[static_cast<std::size_t>(i * m + j)];
        }
    }
    for (INT4 i = 0; i < m; ++i)
        g[static_cast<std::size_t>(i)] /= D[static_cast<std::size_t>(i)];
    return true;
}

// One damped trial from `beta`: the change, the trial's parameters and the angle between the
// step and the gradient; answers the trial's sum of squares (1e35 when it cannot be had).
double arimaTrial(ArimaSearch& s, const std::vector<double>& beta, double damping) {
    CmArimaModel& model = s.model;
    const INT4 m = model.m();
    const std::vector<double>& g = s.g;
    const std::vector<double>& D = s.D;
    std::vector<double> M(s.A);
    for (INT4 i = 0; i < m; ++i)
        M[static_cast<std::size_t>(i * m + i)] = 1.0 + damping;
    if (mGaussJordanInverse(m, M, 1e-8) < m) {
        if (s.detail >= 4) {
            mLinePutText("Singular matrix encountered");
            mLineEnd();
        }
        return 1e35;
    }
    std::vector<double> h(static_cast<std::size_t>(m), 0.0);
    for (INT4 i = 0; i < m; ++i)
        for (INT4 j = 0; j < m; ++j)
            h[static_cast<std::size_t>(i)] +=
                M[static_cast<std::size_t>(i * m + j)] * g[static_cast<std::size_t>(j)];
    double H = 0.0;
    for (INT4 i = 0; i < m; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        s.change[u] = s.K * h[u] / D[u];
        if (model.block[u] != ARIMA_CONSTANT)
            H = std::max(H, std::fabs(s.change[u]));
    }
    const double J = H > 0.15 ? 0.15 / H : 1.0;
    s.K *= J;
    s.trialBeta = beta;
    for (INT4 i = 0; i < m; ++i)
        s.trialBeta[static_cast<std::size_t>(i)] += J * s.change[static_cast<std::size_t>(i)];
    double trialSse = mArimaSumOfSquares(model, s.trialBeta);
    if (model.failed)
        trialSse = 1e35;
    s.angle = mVectorAngle(h, g);
    return trialSse;
}

// The damped trials of an iteration until one lowers the sum of squares `sse`: first with less
// damping, then with more (or a shorter step). Answers 1 when one did (its parameters in
// s.trialBeta), 0 when none did, -1 when the model failed.
int arimaDampedStep(ArimaSearch& s, const std::vector<double>& beta, double sse) {
    CmArimaModel& model = s.model;
    s.K = 0.95;
    s.change.assign(static_cast<std::size_t>(model.m()), 0.0);
    s.trialBeta.clear();
    if (s.lambda >= 1e-5) {
        const double trialSse = arimaTrial(s, beta, s.lambda / kArimaFactor);
        if (model.failed)
            return -1;
        if (trialSse <= sse) {
            s.lambda /= kArimaFactor;
            return 1;
        }
    }
    for (INT4 attempt = 0; attempt < 16; ++attempt) {
        const double trialSse = arimaTrial(s, beta, s.lambda);
        if (model.failed)
            return -1;
        if (trialSse <= sse)
            return 1;
        if (s.angle >= 30.0) {
            s.lambda *= kArimaFactor;
            s.K = 0.95;
        } else {
            s.K *= 0.5;
        }
    }
    return 0;
}

// Whether every estimate changed by less than the criterion (relative, with a small absolute
// term).
bool arimaChangesSmall(const CmArimaModel& model, const std::vector<double>& change) {
    const INT4 m = model.m();
    const std::vector<double>& beta = model.beta;
    bool small = true;
    for (INT4 i = 0; i < m; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        const double ref = model.block[u] == ARIMA_CONSTANT ? model.wbar + beta[u] : beta[u];
        // the absolute term of the test is 1e-5, for the constant in the series' units when
        // their spread is below 0.02 (below it the constant's changes were always "small")
        const double absolute =
            model.block[u] == ARIMA_CONSTANT ? 1e-5 * std::min(1.0, 50.0 * model.scale) : 1e-5;
        if (!(std::fabs(change[u]) < kArimaCriterion * std::fabs(ref) + absolute))
            small = false;
    }
    return small;
}

// The derivative cross products at the final estimates, inverted; false when a residual
// computation failed.
bool arimaFinalCrossProducts(CmArimaModel& model, ArimaEstimation& result) {
    const INT4 m = model.m();
    std::vector<double>& beta = model.beta;
    const std::size_t window = static_cast<std::size_t>(model.nw + CmArimaModel::kPreSample);
    std::vector<std::vector<double>> Y(static_cast<std::size_t>(m));
    std::vector<double> delta(static_cast<std::size_t>(m));
    for (INT4 i = 0; i < m; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        delta[u] = 0.05 * beta[u];
        const double keep = beta[u];
        beta[u] = keep - delta[u];
        if (!mArimaResiduals(model, beta, true))
            return false;
        std::vector<double> minus(model.a);
        beta[u] = keep + delta[u];
        if (!mArimaResiduals(model, beta, true))
            return false;
        Y[u].resize(window);
        for (std::size_t t = 0; t < window; ++t)
            Y[u][t] = minus[t] - model.a[t];
        beta[u] = keep;
    }
    if (!mArimaResiduals(model, beta, true))
        return false;
    result.inverse.assign(static_cast<std::size_t>(m * m), 0.0);
    for (INT4 i = 0; i < m; ++i) {
        for (INT4 j = 0; j < m; ++j) {
            double s = 0.0;
            for (INT4 t = 1; t <= model.nw; ++t)
                s +=
                    model.at(Y[static_cast<std::size_t>(i)], t) * model.at(Y[static_cast<std::size_t>(j)], t);
            result.inverse[static_cast<std::size_t>(i * m + j)] =
                s / (4.0 * delta[static_cast<std::size_t>(i)] * delta[static_cast<std::size_t>(j)]);
        }
    }
    result.rank = mInverseOfScaledMatrix(m, result.inverse, 1e-8);
    return true;
}

} // namespace

bool mIterateArima(CmArimaModel& model, INT4 detail, INT4 series, ArimaEstimation& result) {
    constexpr INT4 kLimit = 25;
    const INT4 m = model.m();
    std::vector<double>& beta = model.beta;
    for (INT4 i = 0; i < m; ++i) {
        // the constant is in the series' units
        const double unit = model.block[static_cast<std::size_t>(i)] == ARIMA_CONSTANT ? model.scale : 1.0;
        double& b = beta[static_cast<std::size_t>(i)];
        if (std::fabs(b) < 0.005 * unit)
            b = 0.1 * unit;
    }
    if (detail >= 1) {
        mLinePutText("ARIMA model for ");
        mLinePutVarName(COLUMN_VARIABLE, series, 0, 0, 0);
        mLineEnd();
        mLineEnd();
    }
    if (detail >= 2) {
        mLinePutText("Estimates at each iteration");
        mLineEnd();
        mLinePutText("Iteration        SSE     Parameters");
        mLineEnd();
    }
    ArimaSearch search(model, detail);
    double sse = mArimaSumOfSquares(model, beta);
    if (model.failed)
        return false;
    Trace trace;
    trace.detail = detail;
    INT4 integerDigits = 0;
    mFormatNumberEngine(sse, 6, integerDigits, trace.decimals);
    trace.decimals = std::max(trace.decimals, 0);
    trace.line(model, 0, sse, beta);
    const std::size_t window = static_cast<std::size_t>(model.nw + CmArimaModel::kPreSample);
    std::vector<std::vector<double>> X(static_cast<std::size_t>(m), std::vector<double>(window, 0.0));
    bool converged = false;
    INT4 k = 1;
    for (; k <= kLimit; ++k) {
        std::vector<double> delta(static_cast<std::size_t>(m));
        INT4 start = 0;
        if (!arimaResidualDerivatives(model, X, delta, start))
            return false;
        if (!arimaNormalEquations(search, X, delta, start)) {
            unableToReduce(detail);
            break;
        }
        const int step = arimaDampedStep(search, beta, sse);
        if (step < 0)
            return false;
        if (step == 0) {
            unableToReduce(detail);
            break;
        }
        beta = search.trialBeta;
        sse = mArimaSumOfSquares(model, beta);
        if (model.failed)
            return false;
        trace.line(model, k, sse, beta);
        if (sse < 1e-30)
            break;
        if (arimaChangesSmall(model, search.change)) {
            converged = true;
            if (detail >= 2) {
                mLinePutText("Relative change in each estimate less than");
                mLinePutFixed(kArimaCriterion, 8, 4);
                mLineEnd();
            }
            break;
        }
    }
    if (!converged && k > kLimit && detail >= 1) {
        mLinePutText("** Convergence criterion not met after ");
        mLinePutInteger(kLimit, 0);
        mLinePutText(" iterations");
        mLineEnd();
    }
    // the final sum of squares and the derivative cross products
    result.sse = mArimaSumOfSquares(model, beta);
    if (model.failed)
        return false;
    return arimaFinalCrossProducts(model, result);
}
