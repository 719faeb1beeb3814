// The stepwise selection engine: the cross-product matrix of the usable rows in the form it has
// after a sweep on the constant, the full-model mean square for C-p, and pages of steps that
// first carry out the caller's requests and then remove or enter one predictor per step.
#include "stats/regression/stepwise_engine.h"
#include "stats/fitting/report_lines.h"

#include "base/missing_value.h"
#include "numeric/prob_helpers.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCollinear = 0.9999;     // R-squared with the model above it: not a candidate
constexpr double kSingularFull = 1e-4;    // singularity test of the full model
constexpr double kConstantColumn = 2e-21; // centred sum of squares at most this part of the raw one
constexpr double kTolerance = 1e-12;      // SSE tolerance factor, PRESS leverage limit
constexpr double kZeroAlpha = 1e-5;       // alpha values at or below it count as 0
constexpr double kUnreachableF = 1.001e18;

enum : INT4 { ERR_NOT_ENOUGH_DATA = 18, ERR_IDENTICAL = 19, ERR_SINGULAR = 1406 };

using regline::isMissing;

bool inModel(INT4 status) {
    return status != STEP_OUT && status != STEP_EXCLUDED;
}

class Stepper {
public:
    Stepper(const StepwiseCallbacks& cb, StepwiseSettings& st, StepwiseEngine& e) : cb_(cb), st_(st), e_(e) {}

    bool buildMatrix(INT4 rows);
    // One page; false when the engine must return to its caller.
    bool runPage();

private:
    const StepwiseCallbacks& cb_;
    StepwiseSettings& st_;
    StepwiseEngine& e_;

    INT4 y() const { return e_.p; }
    INT4 pages() const {
        return std::clamp(st_.stepsPerPage, 1, e_.params.empty() ? 1 : st_.maxStepsPerPage);
    }
    void sweep(INT4 k) { mSweep(e_.a.data(), e_.p + 1, k); }
    double collinearity(INT4 j) const { return 1.0 - e_.at(j, j) / e_.initial[j]; }
    void noteEntry(INT4 j) {
        if (std::find(e_.entryOrder.begin(), e_.entryOrder.end(), j) == e_.entryOrder.end())
            e_.entryOrder.push_back(j);
    }
    void fillColumn(INT4 s, bool afterEntry);
    double press();
    bool tryRemove(INT4 s, double fOut);
    // 1 entered, 0 nothing to enter, -1 error 18
    INT4 tryEnter(INT4 s, double fIn);
    bool applyRequests(bool& changed);
};

bool Stepper::buildMatrix(INT4 rows) {
    const INT4 p = e_.p, c = e_.c, dim = p + 1;
    e_.rows = rows;
    e_.row.assign(static_cast<std::size_t>(dim), 0.0);
    std::vector<double> sums(static_cast<std::size_t>(dim), 0.0);
    e_.n = 0;
    for (INT4 r = 1; r <= rows; ++r) {
        mBreakPoint(dim);
        if (!cb_.readRow(r, e_.row))
            continue;
        ++e_.n;
        if (c == 1)
            for (INT4 i = 0; i < dim; ++i)
                sums[i] += e_.row[i];
        else
            sums[y()] += e_.row[y()];
    }
    if (e_.n <= 2) {
        st_.error = ERR_NOT_ENOUGH_DATA;
        return false;
    }
    const double n = e_.n;
    e_.means.assign(static_cast<std::size_t>(dim), 0.0);
    const double ybar = sums[y()] / n;
    if (c == 1)
        for (INT4 i = 0; i < dim; ++i)
            e_.means[i] = sums[i] / n;
    e_.a.assign(static_cast<std::size_t>(dim) * dim, 0.0);
    double ssAboutMean = 0.0;
    for (INT4 r = 1; r <= rows; ++r) {
        mBreakPoint(int64_t{dim} * dim);
        if (!cb_.readRow(r, e_.row))
            continue;
        for (INT4 i = c; i < dim; ++i) {
            const double di = e_.row[i] - e_.means[i];
            for (INT4 j = c; j < dim; ++j)
                e_.at(i, j) += di * (e_.row[j] - e_.means[j]);
        }
        if (c == 0)
            ssAboutMean += (e_.row[y()] - ybar) * (e_.row[y()] - ybar);
    }
    if (c == 1) {
        e_.at(0, 0) = 1.0 / n;
        for (INT4 j = 1; j < dim; ++j) {
            e_.at(0, j) = e_.means[j];
            e_.at(j, 0) = -e_.means[j];
        }
    }
    // Residual sums of squares below 1e-12 of the response's sum of squares about its mean count
    // as 0. The sums are taken about the means, so their rounding is that of the centred values:
    // a tolerance of the raw sum of squares took every fit of a response on a large offset (1E9
    // plus values in units) for an exact one (S 0, R-Sq 100%, no T-values).
    e_.rawSquares = e_.at(y(), y()) + n * e_.means[y()] * e_.means[y()];
    e_.sseTolerance = kTolerance * e_.at(y(), y());
    e_.initial.resize(static_cast<std::size_t>(dim));
    for (INT4 i = 0; i < dim; ++i)
        e_.initial[i] = e_.at(i, i);
    // The constant's own diagonal is 1/n and says nothing about variation. A column is constant
    // when its sum of squared deviations is at most 2e-21 of its raw sum of squares (that sum plus
    // n times the squared mean), the test by which REGRESS finds an (essentially) constant
    // predictor: it does not depend on the column's units (values near 1e-7 vary as much as the
    // same values in units), and a column on a large offset (1E9 plus values in units) that
    // varies by as little as 1e-8 of its mean is not constant.
    for (INT4 i = c; i < dim; ++i) {
        if (i < p && st_.status[i] == STEP_EXCLUDED)
            continue;
        if (e_.at(i, i) <= kConstantColumn * (e_.at(i, i) + n * e_.means[i] * e_.means[i])) {
            st_.error = ERR_IDENTICAL;
            return false;
        }
    }
    e_.sst = (c == 0 && st_.sstAboutMean) ? ssAboutMean : e_.at(y(), y());
    // The mean square of the model with every candidate, for C-p. The sweeps work on a copy, so
    // that the matrix the steps use carries no rounding of a sweep and its undoing.
    e_.fullMeanSquare = 0.0;
    if (e_.n - p > 0) {
        std::vector<double> full = e_.a;
        auto at = [&full, dim](INT4 i, INT4 j) { return full[static_cast<std::size_t>(i) * dim + j]; };
        bool singular = false;
        for (INT4 i = c; i < p; ++i) {
            if (st_.status[i] == STEP_EXCLUDED)
                continue;
            if (at(i, i) <= kSingularFull * e_.initial[i]) {
                singular = true;
                break;
            }
            mSweep(full.data(), dim, i);
            mBreakPoint(int64_t{dim} * dim);
        }
        if (!singular) {
            const double rss = at(y(), y());
            e_.fullMeanSquare = rss < e_.sseTolerance ? 0.0 : rss / (e_.n - p);
        }
    }
    return true;
}

double Stepper::press() {
    const INT4 p = e_.p;
    std::vector<INT4> model;
    for (INT4 i = 0; i < p; ++i)
        if (inModel(st_.status[i]))
            model.push_back(i);
    if (model.empty())
        return kMissingValue;
    double sum = 0.0;
    for (INT4 r = 1; r <= e_.rows; ++r) {
        mBreakPoint(static_cast<int64_t>(model.size() * model.size()) + p);
        if (!cb_.readRow(r, e_.row))
            continue;
        double fitted = 0.0, h = 0.0;
        for (INT4 i : model) {
            fitted += e_.at(i, y()) * e_.row[i];
            for (INT4 j : model)
                h += e_.row[i] * e_.at(j, i) * e_.row[j];
        }
        if (h >= 1.0 - kTolerance)
            return kMissingValue;
        const double residual = (e_.row[y()] - fitted) / (1.0 - h);
        sum += residual * residual;
    }
    return sum;
}

void Stepper::fillColumn(INT4 s, bool afterEntry) {
    const INT4 p = e_.p;
    const std::size_t base = static_cast<std::size_t>(s) * p;
    e_.params[s] = e_.k + e_.c;
    double sse = e_.at(y(), y());
    if (sse < 0.0 || sse < e_.sseTolerance)
        sse = 0.0;
    const INT4 df = e_.n - e_.k - e_.c;
    double ms = df > 0 ? sse / df : kMissingValue;
    if (afterEntry && df < 0.5)
        ms = kMissingValue;
    e_.meanSquare[s] = ms;
    e_.rsq[s] = e_.sst > 0.0 ? 1.0 - sse / e_.sst : kMissingValue;
    e_.pressValue[s] = st_.press ? press() : kMissingValue;
    for (INT4 i = 0; i < p; ++i) {
        const double b = inModel(st_.status[i]) ? e_.at(i, y()) : kMissingValue;
        e_.coef[base + i] = b;
        double t = kMissingValue;
        if (!isMissing(b) && !isMissing(ms)) {
            const double root = std::sqrt(std::max(ms * e_.at(i, i), 0.0));
            if (root != 0.0)
                t = b / root;
        }
        e_.tvalue[base + i] = t;
    }
    e_.lastT.assign(e_.tvalue.begin() + static_cast<std::ptrdiff_t>(base),
                    e_.tvalue.begin() + static_cast<std::ptrdiff_t>(base + p));
    e_.haveLast = true;
}

bool Stepper::tryRemove(INT4 s, double fOut) {
    if (e_.at(y(), y()) <= 0.0 || !e_.haveLast)
        return false;
    INT4 chosen = -1;
    double smallest = 0.0;
    for (INT4 i = 0; i < e_.p; ++i) {
        if (st_.status[i] != STEP_IN)
            continue;
        const double t = e_.lastT[i];
        const double t2 = isMissing(t) ? kMissingValue : t * t;
        if (chosen < 0 || t2 < smallest) {
            chosen = i;
            smallest = t2;
        }
    }
    if (chosen < 0 || smallest > fOut)
        return false;
    st_.status[chosen] = STEP_OUT;
    --e_.k;
    sweep(chosen);
    fillColumn(s, false);
    return true;
}

INT4 Stepper::tryEnter(INT4 s, double fIn) {
    const double syy = e_.at(y(), y());
    if (syy <= 0.0)
        return 0;
    std::vector<double> r2(static_cast<std::size_t>(e_.p), -1.0);
    bool any = false;
    for (INT4 j = 0; j < e_.p; ++j) {
        if (st_.status[j] != STEP_OUT || collinearity(j) > kCollinear)
            continue;
        const double ajy = e_.at(j, y());
        r2[j] = ajy * ajy / (syy * e_.at(j, j));
        any = true;
    }
    if (!any)
        return 0;
    if (e_.n <= e_.k + e_.c + 1) {
        st_.error = ERR_NOT_ENOUGH_DATA;
        return -1;
    }
    INT4 chosen = -1;
    for (INT4 j = 0; j < e_.p; ++j)
        if (r2[j] >= 0.0 && (chosen < 0 || r2[j] > r2[chosen]))
            chosen = j;
    const double df = e_.n - e_.k - e_.c - 1;
    const double rc = r2[chosen];
    const double f = rc >= 1.0 ? kMissingValue : rc * df / (1.0 - rc);
    if (f < fIn)
        return 0;
    // The next-best candidates, with the T-value each would have on entering.
    const std::size_t slots = static_cast<std::size_t>(s) * kStepwiseBestSlots;
    std::vector<bool> taken(static_cast<std::size_t>(e_.p), false);
    taken[chosen] = true;
    for (INT4 slot = 0; slot < st_.best && slot < kStepwiseBestSlots; ++slot) {
        INT4 next = -1;
        for (INT4 j = 0; j < e_.p; ++j)
            if (r2[j] >= 0.0 && !taken[j] && (next < 0 || r2[j] > r2[next]))
                next = j;
        if (next < 0)
            break;
        taken[next] = true;
        const double r = r2[next];
        double t = kMissingValue;
        if ((1.0 - r) * e_.sst >= e_.sseTolerance && r < 1.0) {
            t = std::sqrt(std::max(r * df / (1.0 - r), 0.0));
            if (e_.at(next, y()) < 0.0)
                t = -t;
        }
        e_.bestIndex[slots + slot] = next + 1;
        e_.bestValue[slots + slot] = t;
    }
    ++e_.k;
    noteEntry(chosen);
    st_.status[chosen] += 1;
    sweep(chosen);
    fillColumn(s, true);
    return 1;
}

bool Stepper::applyRequests(bool& changed) {
    changed = false;
    for (INT4 i = 0; i < e_.p; ++i) {
        if (st_.status[i] != STEP_REMOVE)
            continue;
        sweep(i);
        st_.status[i] = STEP_OUT;
        --e_.k;
        changed = true;
    }
    for (INT4 i = 0; i < e_.p; ++i) {
        const INT4 s = st_.status[i];
        if (s != STEP_ENTER && s != STEP_FORCE)
            continue;
        if (e_.n <= e_.k + e_.c + 1) {
            st_.error = ERR_NOT_ENOUGH_DATA;
            return false;
        }
        if (collinearity(i) > kCollinear) {
            st_.error = ERR_SINGULAR;
            return false;
        }
        sweep(i);
        st_.status[i] = s == STEP_ENTER ? STEP_IN : STEP_FORCED;
        ++e_.k;
        noteEntry(i);
        changed = true;
    }
    if (changed && e_.n - e_.k - e_.c <= 0) {
        st_.error = ERR_NOT_ENOUGH_DATA;
        return false;
    }
    return true;
}

bool Stepper::runPage() {
    const INT4 steps = pages();
    std::fill(e_.bestIndex.begin(), e_.bestIndex.end(), 0);
    std::fill(e_.bestValue.begin(), e_.bestValue.end(), kMissingValue);
    bool changed = false;
    if (!applyRequests(changed)) {
        st_.done = true;
        return false;
    }
    INT4 filled = 0;
    if (changed)
        fillColumn(filled++, false);
    for (INT4 s = filled; s < steps; ++s) {
        mBreakPoint(int64_t{e_.p + 1} * (e_.p + 1));
        const INT4 dfIn = e_.n - e_.k - e_.c - 1, dfOut = e_.n - e_.k - e_.c;
        double fIn = st_.fEnter, fOut = st_.fRemove;
        if (st_.alphaMode) {
            fIn = (st_.alphaEnter <= kZeroAlpha || dfIn <= 0)
                      ? kUnreachableF
                      : mNoncentralFInverse(1.0 - st_.alphaEnter, 1.0, dfIn, 0.0);
            if (st_.alphaRemove <= kZeroAlpha)
                fOut = kUnreachableF;
            else if (dfOut <= 0)
                fOut = 0.0;
            else
                fOut = mNoncentralFInverse(1.0 - st_.alphaRemove, 1.0, dfOut, 0.0);
        }
        if (tryRemove(s, fOut)) {
            ++filled;
            continue;
        }
        const INT4 entered = tryEnter(s, fIn);
        if (entered <= 0)
            break;
        ++filled;
    }
    e_.stepsInPage = filled;
    e_.totalSteps += filled;
    if (filled > 0 && cb_.page)
        cb_.page(e_, st_);
    if (cb_.broken && cb_.broken()) {
        st_.done = true;
        return false;
    }
    if (st_.error != 0) {
        st_.done = true;
        return false;
    }
    if (filled == steps && !st_.interactive)
        return true;
    st_.done = !st_.interactive;
    if (e_.firstPage && e_.totalSteps == 0) {
        mLineEnd();
        mLinePutText(" No variables entered or removed");
        mLineEnd();
        mLineEnd();
        mLineEnd();
    }
    e_.firstPage = false;
    return false;
}

} // namespace

void mSweep(double* a, INT4 n, INT4 k) {
    auto at = [a, n](INT4 i, INT4 j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
    const double pivot = 1.0 / at(k, k);
    at(k, k) = pivot;
    for (INT4 j = 0; j < n; ++j)
        if (j != k)
            at(k, j) *= pivot;
    for (INT4 i = 0; i < n; ++i) {
        if (i == k)
            continue;
        const double aik = at(i, k);
        for (INT4 j = 0; j < n; ++j)
            if (j != k)
                at(i, j) -= aik * at(k, j);
        at(i, k) = -aik * pivot;
    }
}

void mStepwiseSetStatus(INT4 request, INT4& status) {
    if (status == STEP_EXCLUDED) {
        mPutInternalError("STEPWISE", "734150");
        return;
    }
    if (request != STEP_REMOVE && request != STEP_ENTER && request != STEP_FORCE) {
        mPutInternalError("STEPWISE", "738300");
        return;
    }
    switch (status) {
    case STEP_OUT:
        status = request == STEP_REMOVE ? STEP_OUT : request;
        break;
    case STEP_IN:
        status = request == STEP_REMOVE ? STEP_REMOVE : request == STEP_ENTER ? STEP_IN : STEP_FORCED;
        break;
    case STEP_FORCED:
        status = request == STEP_REMOVE ? STEP_REMOVE : STEP_FORCED;
        break;
    case STEP_REMOVE:
        status = request == STEP_REMOVE ? STEP_REMOVE : request == STEP_ENTER ? STEP_IN : STEP_FORCED;
        break;
    case STEP_ENTER:
        status = request == STEP_REMOVE ? STEP_OUT : request;
        break;
    case STEP_FORCE:
        status = request == STEP_REMOVE ? STEP_OUT : STEP_FORCE;
        break;
    default:
        break;
    }
}

void mStepwiseSelect(const StepwiseCallbacks& callbacks, INT4 rows, StepwiseSettings& settings,
                     StepwiseEngine& engine) {
    settings.error = 0;
    Stepper stepper(callbacks, settings, engine);
    if (settings.firstPass) {
        settings.firstPass = false;
        engine = StepwiseEngine{};
        engine.c = settings.constant ? 1 : 0;
        engine.p = settings.m + engine.c;
        const INT4 pages = std::max(settings.maxStepsPerPage, 1);
        const std::size_t p = static_cast<std::size_t>(engine.p);
        engine.coef.assign(p * pages, kMissingValue);
        engine.tvalue.assign(p * pages, kMissingValue);
        engine.meanSquare.assign(pages, kMissingValue);
        engine.rsq.assign(pages, kMissingValue);
        engine.pressValue.assign(pages, kMissingValue);
        engine.params.assign(pages, 0);
        engine.bestIndex.assign(static_cast<std::size_t>(kStepwiseBestSlots) * pages, 0);
        engine.bestValue.assign(engine.bestIndex.size(), kMissingValue);
        settings.status.resize(p, STEP_OUT);
        if (!stepper.buildMatrix(rows) || mGetErrorCount() > 0) {
            settings.done = true;
            return;
        }
        if (engine.c == 1)
            settings.status[0] = STEP_FORCED;
        if (callbacks.header)
            callbacks.header(engine, settings);
        if (mGetErrorCount() > 0) {
            settings.done = true;
            return;
        }
    }
    while (stepper.runPage()) {
    }
}
