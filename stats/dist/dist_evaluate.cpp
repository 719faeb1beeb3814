// Evaluation of the cumulative, density and inverse cumulative commands: the loop over the
// input arguments, the discrete distributions with the bracketing answer of their inverse, the
// tables of whole discrete distributions and the printed layout.
#include "base/missing_checks.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "numeric/dist_eval.h"
#include "numeric/prob_helpers.h"
#include "numeric/special_functions.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/dist/dist_command.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPrintThreshold = 5.0E-5;
constexpr double kTableEnd = 0.99995;
constexpr double kDistEvaluateLargestExpArgument = 709.0;
constexpr INT4 kPoissonTableSteps = 5000;
constexpr double kDistEvaluateIntegerLimit = 2147000000.0;

bool isDiscrete() {
    return g_DistCommandState.distribution >= DIST_BINOMIAL;
}

void noteOutOfBounds() {
    mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
}

INT4 clampToInt(double x) {
    return static_cast<INT4>(std::clamp(x, -kDistEvaluateIntegerLimit, kDistEvaluateIntegerLimit));
}

double cumulativeBinomial(INT4 k) {
    double r = kMissingValue;
    mBinomialCdfRef(k, g_DistParameters.trials, g_DistParameters.p, r);
    return r;
}

double cumulativePoisson(INT4 k) {
    double r = kMissingValue;
    mPoissonCdfRef(k, g_DistParameters.mu, r);
    return r;
}

// The upper value k of an inverse with its cumulative probability, and the pair below it.
void bracket(double k, double upperCdf, double lowerCdf, double& result, double& upperProb,
             double& lowerValue, double& lowerProb) {
    result = k;
    upperProb = upperCdf;
    if (k >= 1.0 - kDistEps && lowerCdf >= 0.0) {
        lowerValue = k - 1.0;
        lowerProb = lowerCdf;
    } else {
        lowerValue = kEmptyMarker;
        lowerProb = 0.0;
    }
}

void binomialValue(double x, double& result, double& upperProb, double& lowerValue, double& lowerProb) {
    const INT4 n = g_DistParameters.trials;
    switch (g_DistCommandState.commandCode) {
    case DIST_CUMULATIVE:
        result = x < 0.0 ? 0.0 : x >= n ? 1.0 : cumulativeBinomial(static_cast<INT4>(std::floor(x)));
        return;
    case DIST_DENSITY: {
        result = 0.0;
        if (x < 0.0 || x > n)
            return;
        const double k = std::round(x);
        if (std::fabs(x - k) <= kDistEps * x)
            mBinomialPmfRef(static_cast<INT4>(k), n, g_DistParameters.p, result);
        return;
    }
    case DIST_INVERSE: {
        if (x < 0.0 || x > 1.0) {
            noteOutOfBounds();
            result = kMissingValue;
            return;
        }
        double k = kMissingValue;
        mBinomialInverseRef(x, n, g_DistParameters.p, k);
        if (mIsMissingValue(k)) {
            result = kMissingValue;
            return;
        }
        const INT4 ik = static_cast<INT4>(k);
        bracket(k, cumulativeBinomial(ik), ik >= 1 ? cumulativeBinomial(ik - 1) : -1.0, result, upperProb,
                lowerValue, lowerProb);
        return;
    }
    default:
        mPutInternalError("CDF     ", "199578");
        return;
    }
}

void poissonValue(double x, double& result, double& upperProb, double& lowerValue, double& lowerProb) {
    const double mu = g_DistParameters.mu;
    switch (g_DistCommandState.commandCode) {
    case DIST_CUMULATIVE:
        result = x < 0.0 ? 0.0 : cumulativePoisson(clampToInt(std::trunc(x)));
        return;
    case DIST_DENSITY: {
        result = 0.0;
        const double r = std::round(x);
        if (std::fabs(x - r) <= kDistEps * x && r >= 0.0)
            result = mPoissonMassRaw(r, mu);
        return;
    }
    case DIST_INVERSE: {
        const double f0 = cumulativePoisson(0);
        if (x >= 0.0 && x <= f0) {
            bracket(0.0, f0, -1.0, result, upperProb, lowerValue, lowerProb);
            return;
        }
        if (!(x > 0.0 && x < 1.0)) {
            noteOutOfBounds();
            result = kMissingValue;
            return;
        }
        double k = kMissingValue;
        mPoissonInverseRef(x, mu, k);
        if (mIsMissingValue(k)) {
            result = kMissingValue;
            return;
        }
        const INT4 ik = static_cast<INT4>(k);
        bracket(k, cumulativePoisson(ik), ik >= 1 ? cumulativePoisson(ik - 1) : -1.0, result, upperProb,
                lowerValue, lowerProb);
        return;
    }
    default:
        mPutInternalError("CDF     ", "199591");
        return;
    }
}

// ---- the distribution given by two columns ----

struct TwoColumns {
    std::vector<double> values, probs;
    // The distinct values in increasing order with the running sums of their probabilities.
    std::vector<double> ordered, orderedCdf, orderedProb;
};

TwoColumns g_two;

void loadTwoColumns() {
    const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, g_DistParameters.valuesColumn);
    const INT4 v = mGetVarOffsetByRef(ARG_COLUMN, g_DistParameters.valuesColumn);
    const INT4 q = mGetVarOffsetByRef(ARG_COLUMN, g_DistParameters.probsColumn);
    g_two = TwoColumns{};
    for (INT4 r = 1; r <= rows; ++r) {
        g_two.values.push_back(g_CellStore.real(v + r));
        g_two.probs.push_back(g_CellStore.real(q + r));
    }
}

// Orders the distinct values: repeatedly the smallest value above the previous one (its first
// occurrence). False when some value repeats.
bool orderTwoColumns() {
    const std::size_t m = g_two.values.size();
    double previous = -HUGE_VAL;
    double sum = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        std::size_t best = m;
        for (std::size_t j = 0; j < m; ++j)
            if (g_two.values[j] > previous && (best == m || g_two.values[j] < g_two.values[best]))
                best = j;
        if (best == m)
            return false;
        previous = g_two.values[best];
        sum += g_two.probs[best];
        g_two.ordered.push_back(previous);
        g_two.orderedProb.push_back(g_two.probs[best]);
        g_two.orderedCdf.push_back(sum);
    }
    return true;
}

// The whole table of a discrete distribution given by two columns.
void twoColumnTable() {
    const std::size_t m = g_two.values.size();
    for (std::size_t i = 0; i < m; ++i) {
        double result = 0.0;
        if (g_DistCommandState.commandCode == DIST_DENSITY)
            result = g_two.probs[i];
        else if (g_DistCommandState.commandCode == DIST_CUMULATIVE)
            mGivenDiscreteValue(g_two.values[i], result);
        else
            mPutInternalError("CDF     ", "280400");
        mLinePutFixed(g_two.values[i], 10, 2);
        mLineSkip(6);
        mLinePutFixed(result, 8, 4);
        mLineEnd();
    }
}

// ---- printed rows ----

void putTableLine(double value, double prob) {
    if (g_DistCommandState.distribution == DIST_DISCRETE)
        mLinePutFixed(value, 10, 2);
    else
        mLinePutInteger(clampToInt(std::round(value)), 10);
    mLineSkip(6);
    mLinePutFixed(prob, 8, 4);
    mLineEnd();
}

void putRow(double x, double result, double upperProb, double lowerValue, double lowerProb) {
    if (!isDiscrete()) {
        mLineSkip(2);
        mLinePutFixed(x, 8, 4);
        mLineSkip(6);
        mLinePutFixed(result, 8, 4);
        mLineEnd();
        return;
    }
    if (mIsMissingValue(result))
        return;
    if (g_DistCommandState.commandCode != DIST_INVERSE) {
        mLineSkip(2);
        mLinePutFixed(x, 8, 2);
        mLineSkip(6);
        mLinePutFixed(result, 8, 4);
        mLineEnd();
        return;
    }
    const bool none = lowerValue <= kEmptyMarker;
    const double shownLower = none ? result : lowerValue;
    const auto putValue = [](double v) {
        if (g_DistCommandState.distribution == DIST_DISCRETE)
            mLinePutFixed(v, 10, 2);
        else
            mLinePutInteger(clampToInt(std::round(v)), 10);
    };
    putValue(shownLower);
    mLineSkip(6);
    mLinePutFixed(none ? 0.0 : lowerProb, 8, 4);
    mLineSkip(6);
    putValue(result);
    mLineSkip(6);
    mLinePutFixed(upperProb, 8, 4);
    mLineEnd();
}

// ---- tables ----

void integerUniformTable() {
    const double h = static_cast<double>(g_DistParameters.high) - g_DistParameters.low + 1.0;
    const double w = 1.0 / h;
    bool printed = false;
    for (double k = g_DistParameters.low; k <= g_DistParameters.high; k += 1.0) {
        const double prob =
            g_DistCommandState.commandCode == DIST_CUMULATIVE ? (k - g_DistParameters.low + 1.0) * w : w;
        if (prob > kPrintThreshold) {
            putTableLine(k, prob);
            printed = true;
        }
    }
    if (!printed) {
        mLineEnd();
        mLineSkip(4);
        mLinePutText("All probabilities < .00005");
        mLineEnd();
    }
}

// Prints the lines of a table built by a recursion over the values: from the first printed
// probability of at least 5.0E-5 (with the line of the value before it) until one falls below
// it again, or (when the recursion starts at 0) until one reaches 0.99995.
class RecursionPrinter {
public:
    explicit RecursionPrinter(bool fromZero) : fromZero_(fromZero) {}

    // Takes the next value; false once printing has ended.
    bool take(double value, double prob) {
        if (!started_) {
            if (prob < kPrintThreshold) {
                havePrevious_ = true;
                previousValue_ = value;
                previousProb_ = prob;
                return true;
            }
            started_ = true;
            if (havePrevious_)
                putTableLine(previousValue_, previousProb_);
            putTableLine(value, prob);
            return !(fromZero_ && prob >= kTableEnd);
        }
        putTableLine(value, prob);
        return !(prob < kPrintThreshold || (fromZero_ && prob >= kTableEnd));
    }

    bool printedAny() const { return started_; }

private:
    bool fromZero_;
    bool started_ = false;
    bool havePrevious_ = false;
    double previousValue_ = 0.0, previousProb_ = 0.0;
};

void noProbabilities() {
    mLineEnd();
    mLinePutText(" * No probabilities greater than 5.0e-5");
    mLineEnd();
    mLineEnd();
}

// The first count of a table: 0, or for a mean whose e^-mu underflows a count far enough below
// the mean that no probability before it prints (each term is then computed as such).
INT4 firstTableCount(double mean, double sd) {
    return static_cast<INT4>(std::max(0.0, std::floor(mean - 12.0 * sd - 10.0)));
}

void poissonTable() {
    const double mu = g_DistParameters.mu;
    double t = std::exp(-mu);
    INT4 first = 0;
    double sum = 0.0;
    if (t == 0.0) {
        first = firstTableCount(mu, std::sqrt(mu));
        t = mPoissonMassRaw(first, mu);
        sum = first > 0 ? mPoissonCdf(first - 1, mu) : 0.0;
    }
    RecursionPrinter printer(true);
    for (INT4 k = first; k <= first + kPoissonTableSteps; ++k) {
        if (k > first)
            t = t * mu / k;
        sum += t;
        if (!printer.take(k, g_DistCommandState.commandCode == DIST_DENSITY ? t : sum))
            break;
    }
    if (!printer.printedAny())
        noProbabilities();
}

void binomialTable() {
    const INT4 n = g_DistParameters.trials;
    double p = g_DistParameters.p, q = 1.0 - g_DistParameters.p;
    bool fromZero = !(n * std::log(q) < -kDistEvaluateLargestExpArgument);
    INT4 first = 0;
    double t = 0.0, sum = 0.0;
    if (!fromZero && n * std::log(p) < -kDistEvaluateLargestExpArgument) {
        // both ends underflow: from a count far below the mean, each term as such
        fromZero = true;
        first = firstTableCount(n * p, std::sqrt(n * p * q));
        t = std::exp(mLogBinomialMassRaw(first, n, p, q));
        sum = first > 0 ? mBinomialCdf(first - 1, n, p, false) : 0.0;
    } else {
        if (!fromZero)
            std::swap(p, q);
        t = std::pow(q, n);
    }
    RecursionPrinter printer(fromZero);
    for (INT4 k = first; k <= n; ++k) {
        if (k > first)
            t = t * (n + 1.0 - k) * p / (k * q);
        double prob = t;
        if (g_DistCommandState.commandCode == DIST_CUMULATIVE)
            prob = fromZero ? sum + t : 1.0 - sum;
        sum += t;
        if (!printer.take(fromZero ? k : n - k, prob))
            break;
    }
    if (!printer.printedAny())
        noProbabilities();
}

// ---- the loop ----

// Valid probabilities of the inverse of a continuous distribution: every probability whose
// quantile is finite, however far out in a tail (each quantile is computed on the tail that holds
// p, so its digits are kept).
bool validProbability(double p) {
    switch (g_DistCommandState.distribution) {
    case DIST_BETA:
    case DIST_UNIFORM:
        return p >= 0.0 && p <= 1.0;
    case DIST_CHI_SQUARE:
    case DIST_EXPONENTIAL:
    case DIST_F:
    case DIST_GAMMA:
    case DIST_LOGNORMAL:
    case DIST_WEIBULL:
        return p >= 0.0 && p < 1.0;
    default:
        return p > 0.0 && p < 1.0;
    }
}

struct Output {
    INT4 kind = 0; // 0 printed, ARG_CONSTANT or ARG_COLUMN
    INT4 id = 0;
    INT4 offset = 0;
};

void store(const Output& out, INT4 row, double value) {
    if (out.kind == ARG_COLUMN)
        g_CellStore.setReal(out.offset + row, value);
    else if (out.kind == ARG_CONSTANT)
        mSetConstantByRef(out.id, value);
}

// The input values of argument i.
std::vector<double> inputValues(INT4 i) {
    const INT4 kind = g_CellStore.integer(g_DistCommandState.argumentKinds + i - 1);
    const INT4 id = g_CellStore.integer(g_DistCommandState.argumentIds + i - 1);
    if (kind == ARG_COLUMN) {
        const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, id);
        const INT4 at = mGetVarOffsetByRef(ARG_COLUMN, id);
        std::vector<double> values(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
        for (INT4 r = 1; r <= rows; ++r)
            values[static_cast<std::size_t>(r - 1)] = g_CellStore.real(at + r);
        return values;
    }
    double value = g_CellStore.real(g_DistCommandState.argumentValues + i - 1);
    if (kind == ARG_CONSTANT)
        mGetConstantByRef(id, value);
    return {value};
}

struct Hypergeometric {
    std::vector<double> result, upper, lower;
};

Hypergeometric hypergeometricValues(const std::vector<double>& x) {
    Hypergeometric h;
    const INT4 count = static_cast<INT4>(x.size());
    h.result.assign(x.size(), kMissingValue);
    h.upper.assign(x.size(), 0.0);
    h.lower.assign(x.size(), 0.0);
    if (count == 0)
        return h;
    switch (g_DistCommandState.commandCode) {
    case DIST_CUMULATIVE:
        mHypergeometricCdfRef(x.data(), count, g_DistParameters.N, g_DistParameters.M, g_DistParameters.n,
                              h.result.data());
        break;
    case DIST_DENSITY:
        mHypergeometricPdfRef(x.data(), count, g_DistParameters.N, g_DistParameters.M, g_DistParameters.n,
                              h.result.data());
        break;
    default:
        mHypergeometricInverseRef(x.data(), count, g_DistParameters.N, g_DistParameters.M, g_DistParameters.n,
                                  h.result.data(), h.upper.data(), h.lower.data(), 1);
        break;
    }
    return h;
}

// Evaluates one value; false when the evaluation stopped the command.
double evaluate(double x, double& upperProb, double& lowerValue, double& lowerProb) {
    double result = kMissingValue;
    upperProb = 0.0;
    lowerValue = kEmptyMarker;
    lowerProb = 0.0;
    if (isDiscrete()) {
        if (g_DistCommandState.distribution == DIST_DISCRETE) {
            if (g_DistCommandState.commandCode == DIST_INVERSE)
                mGivenDiscreteQuantile(x, result, upperProb, lowerValue, lowerProb);
            else
                mGivenDiscreteValue(x, result);
        } else {
            mDiscreteValue(x, result, upperProb, lowerValue, lowerProb);
        }
        return result;
    }
    if (g_DistCommandState.commandCode == DIST_INVERSE) {
        if (!validProbability(x)) {
            noteOutOfBounds();
            return result;
        }
        mContinuousQuantile(x, result, g_DistParameters.A, g_DistParameters.B, g_DistParameters.E,
                            g_DistParameters.once);
        if (g_DistCommandState.stopFlag == 0 && !mIsMissingValue(result))
            result = result * g_DistParameters.D + g_DistParameters.C;
        return result;
    }
    const double z = (x - g_DistParameters.C) / g_DistParameters.D;
    mContinuousCdfPdf(z, result, g_DistParameters.A, g_DistParameters.B, g_DistParameters.E,
                      g_DistParameters.D, g_DistParameters.once);
    return result;
}

// Runs the loop over one input argument (or the table); false when the command stopped.
bool evaluateArgument(INT4 i) {
    const bool print = g_DistCommandState.valuePairCount <= 0;
    std::vector<double> x = inputValues(i);
    const INT4 rows = static_cast<INT4>(x.size());
    Output out;
    if (!print) {
        const INT4 o = g_DistCommandState.valuePairCount + i;
        out.kind = g_CellStore.integer(g_DistCommandState.argumentKinds + o - 1);
        out.id = g_CellStore.integer(g_DistCommandState.argumentIds + o - 1);
        if (out.kind == ARG_COLUMN) {
            const INT4 severe = mGetSevereErrorCount();
            mAllocColumnStorage(rows, out.id, 0, 0, g_CellStore);
            out.offset = mGetVarOffsetByRef(ARG_COLUMN, out.id);
            if (mGetSevereErrorCount() == severe && rows > 0 && out.offset < kGuardCells)
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG); // no worksheet holds the column
            if (mGetSevereErrorCount() > severe)
                return false;
        }
    }
    Hypergeometric hyper;
    if (g_DistCommandState.distribution == DIST_HYPERGEOMETRIC)
        hyper = hypergeometricValues(x);
    for (INT4 r = 1; r <= rows; ++r) {
        const double xr = x[static_cast<std::size_t>(r - 1)];
        double result = kMissingValue, upperProb = 0.0, lowerValue = kEmptyMarker, lowerProb = 0.0;
        if (!mIsMissingValue(xr)) {
            if (g_DistCommandState.distribution == DIST_HYPERGEOMETRIC) {
                const std::size_t k = static_cast<std::size_t>(r - 1);
                result = hyper.result[k];
                if (g_DistCommandState.commandCode == DIST_INVERSE && !mIsMissingValue(result)) {
                    upperProb = hyper.upper[k];
                    lowerProb = hyper.lower[k];
                    lowerValue = std::max(result - 1.0, 0.0);
                    if (result < 1.0)
                        lowerValue = kEmptyMarker;
                }
            } else {
                result = evaluate(xr, upperProb, lowerValue, lowerProb);
            }
            g_DistParameters.once = 1;
            if (g_DistCommandState.stopFlag != 0) {
                for (INT4 later = r; later <= rows; ++later) {
                    store(out, later, kMissingValue);
                    mQueueMessage(MSG_OUT_OF_BOUNDS, ERROR_MSG);
                }
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                return false;
            }
        }
        store(out, r, result);
        if (print)
            putRow(xr, result, upperProb, lowerValue, lowerProb);
    }
    return true;
}

void putColumnName(INT4 column) {
    char field[32];
    INT4 length = 0;
    mFormatVarName(ARG_COLUMN, column, VARNAME_LEFT, field, sizeof field, length);
    mLinePutText(
        std::string_view(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, sizeof field))));
}

void putHeader() {
    mEchoPendingCommand();
    mPutDistributionTitle();
    mPutDistributionHeading();
}

} // namespace

// ---- discrete values ----

void mDiscreteValue(const double& x, double& result, double& upperProb, double& lowerValue,
                    double& lowerProb) {
    switch (g_DistCommandState.distribution) {
    case DIST_BINOMIAL:
        binomialValue(x, result, upperProb, lowerValue, lowerProb);
        return;
    case DIST_POISSON:
        poissonValue(x, result, upperProb, lowerValue, lowerProb);
        return;
    case DIST_INTEGER:
        mIntegerUniformValue(x, result, upperProb, lowerValue, lowerProb);
        return;
    default:
        mPutInternalError("CDF     ", "202100");
        return;
    }
}

void mIntegerUniformValue(const double& x, double& result, double& upperProb, double& lowerValue,
                          double& lowerProb) {
    const double lo = g_DistParameters.low, hi = g_DistParameters.high;
    const double h = hi - lo + 1.0, w = 1.0 / h;
    switch (g_DistCommandState.commandCode) {
    case DIST_CUMULATIVE: {
        const double k = std::floor(x);
        result = k < lo ? 0.0 : k > hi ? 1.0 : (k - lo + 1.0) * w;
        return;
    }
    case DIST_DENSITY: {
        const double k = std::trunc(x);
        const double tolerance = (std::fabs(x) + 0.02) * kDistEps + 1.0E-9;
        const bool whole = std::fabs(x - std::round(x)) <= tolerance;
        result = k < lo || k > hi || !whole ? 0.0 : w;
        return;
    }
    default: {
        if (x < 0.0 || x > 1.0) {
            noteOutOfBounds();
            result = kMissingValue;
            return;
        }
        // The smallest k with P(X <= k) = (k - lo + 1) / h at least p, as for the binomial and
        // the Poisson: floor(h p + lo) is one above it where h p is whole (a die's median came
        // out as 4 with P(X <= 3) = 0.5). Rounding noise in h p is not a step.
        const double steps = h * x;
        const double k = std::clamp(std::ceil(steps - 1E-9 * std::max(1.0, steps)) + lo - 1.0, lo, hi);
        result = k;
        upperProb = (k - lo + 1.0) * w;
        if (k > lo) {
            lowerValue = k - 1.0;
            lowerProb = (k - lo) * w;
        } else {
            lowerValue = kEmptyMarker;
            lowerProb = 0.0;
        }
        return;
    }
    }
}

void mGivenDiscreteValue(const double& x, double& result) {
    if (g_DistParameters.once == 0 || g_two.values.empty())
        loadTwoColumns();
    const std::size_t m = g_two.values.size();
    if (g_DistCommandState.commandCode == DIST_DENSITY) {
        result = 0.0;
        for (std::size_t j = 0; j < m; ++j)
            if (std::fabs(g_two.values[j] - x) < kDistEps) {
                result = g_two.probs[j];
                return;
            }
        return;
    }
    double sum = 0.0;
    for (std::size_t j = 0; j < m; ++j)
        if (g_two.values[j] <= x + kDistEps)
            sum += g_two.probs[j];
    result = sum;
}

void mGivenDiscreteQuantile(const double& p, double& result, double& upperProb, double& lowerValue,
                            double& lowerProb) {
    if (g_DistParameters.once == 0 || g_two.values.empty()) {
        loadTwoColumns();
        if (!orderTwoColumns()) {
            g_DistCommandState.stopFlag = 1;
            return;
        }
    }
    if (p < 0.0 || p > 1.0) {
        noteOutOfBounds();
        result = kMissingValue;
        return;
    }
    const std::vector<double>&s = g_two.ordered, &F = g_two.orderedCdf;
    if (p <= F[0]) {
        result = s[0];
        upperProb = F[0];
        lowerValue = kEmptyMarker;
        lowerProb = 0.0;
        return;
    }
    // Beyond the total (possible within the tolerance of the sum check) the largest value answers.
    std::size_t i = 1;
    while (i + 1 < s.size() && F[i] + kDistEps < p)
        ++i;
    result = s[i];
    upperProb = F[i];
    lowerValue = s[i - 1];
    lowerProb = F[i] - g_two.orderedProb[i];
}

// ---- layout ----

void mPutDistributionTitle() {
    const auto G = [](double x) { mLinePutGeneral(x, 0, 6); };
    const auto GI = [](double x) { mLinePutGeneralOrInteger(x, 0, 6); };
    const auto I = [](INT4 n) { mLinePutInteger(n, 0); };
    const auto text = [](const char* t) { mLinePutText(t); };
    bool line = true;
    switch (g_DistCommandState.distribution) {
    case DIST_BETA:
        text("Beta with first shape parameter = "), G(g_DistParameters.A), text(" and second = "),
            G(g_DistParameters.B);
        break;
    case DIST_CAUCHY:
        text("Cauchy with location = "), G(g_DistParameters.C), text(" and scale = "), G(g_DistParameters.D);
        break;
    case DIST_CHI_SQUARE:
    case DIST_STUDENT:
    case DIST_T:
        text(g_DistCommandState.distribution == DIST_CHI_SQUARE ? "Chi-Square with "
                                                                : "Student's t distribution with ");
        GI(g_DistParameters.A), text(" DF");
        if (g_DistParameters.E != 0.0)
            text(" and noncentrality parameter "), mLinePutFitted(g_DistParameters.E, 0, 6);
        break;
    case DIST_LAPLACE:
        text("Laplace with location = "), G(g_DistParameters.C), text(" and scale = "), G(g_DistParameters.D);
        break;
    case DIST_EXPONENTIAL:
        text("Exponential with mean = "), G(g_DistParameters.D);
        break;
    case DIST_F:
        text("F distribution with "), GI(g_DistParameters.A), text(" DF in numerator and "),
            GI(g_DistParameters.B), text(" DF in denominator");
        if (g_DistParameters.E != 0.0) {
            mLineEnd();
            text("Noncentrality parameter "), mLinePutFitted(g_DistParameters.E, 0, 6);
        }
        break;
    case DIST_GAMMA:
        text("Gamma with a = "), G(g_DistParameters.A), text(" and b = "), G(g_DistParameters.D);
        break;
    case DIST_LOGISTIC:
        text("Logistic with location = "), G(g_DistParameters.C), text(" and scale = "),
            G(g_DistParameters.D);
        break;
    case DIST_LOGNORMAL:
        text("Lognormal with location = "), G(g_DistParameters.A), text(" and scale = "),
            G(g_DistParameters.B);
        break;
    case DIST_NORMAL:
        text("Normal with mean = "), G(g_DistParameters.C), text(" and standard deviation = "),
            G(g_DistParameters.D);
        break;
    case DIST_UNIFORM:
        text("Continuous uniform on "), G(g_DistParameters.C), text(" to "),
            G(g_DistParameters.C + g_DistParameters.D);
        break;
    case DIST_WEIBULL:
        text("Weibull with first shape parameter = "), G(g_DistParameters.A), text(" and second = "),
            G(g_DistParameters.D);
        break;
    case DIST_BINOMIAL:
        text("Binomial with n = "), I(g_DistParameters.trials), text(" and p = "), G(g_DistParameters.p);
        break;
    case DIST_DISCRETE:
        text("Discrete distribution using values in ");
        putColumnName(g_DistParameters.valuesColumn);
        text(" and probabilities in ");
        putColumnName(g_DistParameters.probsColumn);
        break;
    case DIST_INTEGER:
        text("Discrete uniform on "), I(g_DistParameters.low), text(" to "), I(g_DistParameters.high);
        break;
    case DIST_POISSON:
        text("Poisson with mu = "), G(g_DistParameters.mu);
        break;
    case DIST_HYPERGEOMETRIC:
        text("Hypergeometric with N = "), I(g_DistParameters.N), text(", X = "), I(g_DistParameters.M),
            text(", and n = "), I(g_DistParameters.n);
        break;
    default:
        line = false;
        break;
    }
    if (line)
        mLineEnd();
    mLineEnd();
}

void mPutDistributionHeading() {
    if (g_DistCommandState.commandCode == DIST_INVERSE)
        mLinePutText(isDiscrete() ? "         x    P( X <= x )      "
                                    "        x    P( X <= x )"
                                  : "P( X <= x )          x   ");
    else if (g_DistCommandState.commandCode == DIST_DENSITY)
        mLinePutText(isDiscrete() ? "         x     P( X = x )" : "         x        f( x )");
    else
        mLinePutText("         x    P( X <= x )");
    mLineEnd();
}

void mPutDistributionTable() {
    switch (g_DistCommandState.distribution) {
    case DIST_DISCRETE:
        loadTwoColumns();
        g_DistParameters.once = 1;
        twoColumnTable();
        return;
    case DIST_INTEGER:
        integerUniformTable();
        return;
    case DIST_BINOMIAL:
        binomialTable();
        return;
    case DIST_POISSON:
        poissonTable();
        return;
    default:
        mPutInternalError("CDF     ", "202100");
        return;
    }
}

void mEvaluateDistribution(const std::vector<INT4>& skip) {
    if (g_DistCommandState.valuePairCount < 0) {
        putHeader();
        mPutDistributionTable();
        if (g_DistCommandState.stopFlag == 0)
            mLineEnd();
        return;
    }
    const INT4 inputs = std::max<INT4>(g_DistCommandState.valuePairCount, 1);
    const bool print = g_DistCommandState.valuePairCount == 0;
    for (INT4 i = 1; i <= inputs; ++i) {
        if (skip[static_cast<std::size_t>(i)] != 0)
            continue;
        if (print)
            putHeader();
        if (!evaluateArgument(i)) {
            g_DistCommandState.stopFlag = 1;
            return;
        }
    }
    if (print)
        mLineEnd();
}
