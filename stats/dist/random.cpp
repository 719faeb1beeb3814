// Random data of the RANDOM command: fills each output column with values drawn from the
// distribution the subcommand names. Every uniform number comes from the engine's one
// generator (mRandomUniform), so the data are fully determined by the base; the kind and
// order of the uniform draws of each method below fix the generated values.
//
// The rejection samplers give up after kMaxRejectionAttempts attempts for one value (possible
// with extreme shapes, where almost every attempt is rejected): the command then stops with
// message 24 and the rest of the output is missing.
#include "services/random.h"
#include "base/missing_checks.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "numeric/guarded.h"
#include "numeric/prob_helpers.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/yield_loop.h"
#include "stats/dist/dist_command.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kLn4 = 1.386294361;
constexpr double kE = std::numbers::e;
constexpr double kTooLarge = 1.001E18;
constexpr double kGammaTailProb = 0.009572265;
// The yield loop runs after this many stored values (it pumps at most every 100 ms anyway).
constexpr INT4 kYieldEvery = 1024;

double uniform() {
    INT4 unused = 0;
    return mRandomUniform(unused);
}

// A failed rejection sampler: the value that marks it.
constexpr double kFailed = -HUGE_VAL;

// One polar pair of standard normal values.
void polarPair(double& z1, double& z2) {
    double b1 = 0.0, b2 = 0.0, s = 0.0;
    do {
        b1 = 2.0 * uniform() - 1.0;
        b2 = 2.0 * uniform() - 1.0;
        s = b1 * b1 + b2 * b2;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    z1 = f * b1;
    z2 = f * b2;
}

// Thrown out of the generating loops when the user breaks (Ctrl+C, the windows' Break).
struct BreakRequested {};

// The destination of the generated values: the output columns in order, each filled from row 1.
// Every kYieldEvery rows the windows are served and a user break is looked for.
class ColumnWriter {
public:
    ColumnWriter(INT4 offset, INT4 rows) : offset_(offset), rows_(rows) {}
    INT4 rows() const { return rows_; }
    void put(INT4 row, double value) {
        g_CellStore.setReal(offset_ + row, value);
        if (row % kYieldEvery == 0) {
            mYieldAndCheckBreak();
            if (g_bBreakLatched != 0)
                throw BreakRequested{};
        }
    }
    // The rows from `row` on become missing (after a failed sampler).
    void fillMissing(INT4 row) {
        for (INT4 r = row; r <= rows_; ++r)
            g_CellStore.setReal(offset_ + r, kMissingValue);
    }

private:
    INT4 offset_;
    INT4 rows_;
};

// ---- inversion methods ----

double inversionValue(double u) {
    const double half = u - 0.5;
    const bool centre = std::fabs(half) < kDistEps;
    switch (g_DistCommandState.distribution) {
    case DIST_CAUCHY:
        return centre ? 0.0 : std::tan(std::numbers::pi * half);
    case DIST_LAPLACE:
        return centre ? 0.0 : u <= 0.5 ? mSafeLn(2.0 * u) : mSafeLn(0.5 / (1.0 - u));
    case DIST_EXPONENTIAL:
        return mSafeLn(1.0 / (1.0 - u));
    case DIST_EXTREME_VALUE: {
        const double l = mSafeLn(u);
        return mIsMissingValue(l) ? kMissingValue : mSafeLn(-1.0 / l);
    }
    case DIST_LAMBDA: {
        const double lambda = g_DistParameters.A;
        if (centre)
            return 0.0;
        if (std::fabs(lambda) < kDistEps)
            return std::log(u) - std::log(1.0 - u);
        if (lambda == 1.0)
            return 2.0 * u - 1.0;
        if (lambda == 2.0)
            return u - 0.5;
        const double a = mSafePower(u, lambda), b = mSafePower(1.0 - u, lambda);
        return mIsMissingValue(a) || mIsMissingValue(b) ? kMissingValue : (a - b) / lambda;
    }
    case DIST_LOGISTIC: {
        if (centre)
            return 0.0;
        const double a = mSafeLn(u), b = mSafeLn(1.0 - u);
        return mIsMissingValue(a) || mIsMissingValue(b) ? kMissingValue : a - b;
    }
    case DIST_WEIBULL: {
        const double l = mSafeLn(1.0 - u);
        return mIsMissingValue(l) ? kMissingValue : mSafePower(-l, 1.0 / g_DistParameters.A);
    }
    default: // continuous uniform
        return u;
    }
}

void fillByInversion(ColumnWriter& column) {
    const double limit = (kTooLarge - g_DistParameters.C) / g_DistParameters.D;
    for (INT4 r = 1; r <= column.rows(); ++r) {
        const double x = inversionValue(uniform());
        double cell = kMissingValue;
        if (mIsMissingValue(x)) {
            cell = kMissingValue;
        } else if (limit <= x) {
            mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
        } else {
            cell = g_DistParameters.C + g_DistParameters.D * x;
        }
        column.put(r, cell);
    }
}

// ---- beta, F and t: Cheng's algorithms BB and BC ----

class BetaSampler {
public:
    BetaSampler(double a, double b) : a_(a) {
        const double lo = std::min(a, b), hi = std::max(a, b);
        alpha_ = a + b;
        bc_ = lo <= 1.0;
        if (bc_) {
            ap_ = hi;
            bp_ = lo;
            beta_ = 1.0 / bp_;
            const double delta = 1.0 + ap_ - bp_;
            k1_ = delta * (0.0138889 + 0.0416667 * bp_) / (ap_ * beta_ - 0.777778);
            k2_ = 0.25 + (0.5 + 0.25 / delta) * bp_;
        } else {
            ap_ = lo;
            bp_ = hi;
            beta_ = std::sqrt((alpha_ - 2.0) / (2.0 * ap_ * bp_ - alpha_));
            gamma_ = ap_ + 1.0 / beta_;
        }
        limit_ = ap_ > 1.0 ? 86.0 - std::log(ap_) : 86.0;
    }

    // One beta variate, or kFailed.
    double draw() const {
        for (INT4 attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
            const double u1 = uniform(), u2 = uniform();
            const double v = beta_ * std::log(u1 / (1.0 - u1));
            if (v > limit_ || v < -limit_)
                continue;
            const double w = ap_ * std::exp(v);
            if (bc_ ? acceptBC(u1, u2, v, w) : acceptBB(u1, u2, v, w))
                return std::fabs(ap_ - a_) <= kDistEps ? w / (bp_ + w) : bp_ / (bp_ + w);
        }
        return kFailed;
    }

private:
    bool acceptBB(double u1, double u2, double v, double w) const {
        const double z = u1 * u1 * u2;
        const double r = gamma_ * v - kLn4;
        const double s = ap_ + r - w;
        if (s + 2.609437912 >= 5.0 * z)
            return true;
        const double t = std::log(z);
        if (s >= t)
            return true;
        return !(r + alpha_ * std::log(alpha_ / (bp_ + w)) < t);
    }

    bool acceptBC(double u1, double u2, double v, double w) const {
        double z = 0.0;
        if (u1 < 0.5) {
            const double y = u1 * u2;
            z = u1 * y;
            if (0.25 * u2 + z - y >= k1_)
                return false;
        } else {
            z = u1 * u1 * u2;
            if (z <= 0.25)
                return true;
            if (z >= k2_)
                return false;
        }
        return !(alpha_ * (std::log(alpha_ / (bp_ + w)) + v) - kLn4 < std::log(z));
    }

    double a_;
    double alpha_ = 0.0, ap_ = 0.0, bp_ = 0.0, beta_ = 0.0, gamma_ = 0.0, k1_ = 0.0, k2_ = 0.0, limit_ = 0.0;
    bool bc_ = false;
};

bool fillBetaFamily(ColumnWriter& column) {
    double a = g_DistParameters.A, b = g_DistParameters.B;
    if (g_DistCommandState.distribution == DIST_F) {
        a = g_DistParameters.A / 2.0;
        b = g_DistParameters.B / 2.0;
    } else if (g_DistCommandState.distribution != DIST_BETA) {
        a = 0.5;
        b = g_DistParameters.A / 2.0;
    }
    const BetaSampler sampler(a, b);
    for (INT4 r = 1; r <= column.rows(); ++r) {
        const double beta = sampler.draw();
        if (beta == kFailed) {
            column.fillMissing(r);
            return false;
        }
        double x = beta;
        if (g_DistCommandState.distribution != DIST_BETA) {
            const double ratio = std::fabs(beta - 1.0) <= kDistEps ? 1.0 : beta / (1.0 - beta);
            x = ratio * b / a;
            if (g_DistCommandState.distribution != DIST_F) {
                x = std::sqrt(x);
                if (uniform() >= 0.5)
                    x = -x;
            }
        }
        column.put(r, x * g_DistParameters.D + g_DistParameters.C);
    }
    return true;
}

// ---- gamma and chi-square ----

class GammaSampler {
public:
    explicit GammaSampler(double a) : a_(a) {
        if (std::fabs(a - 1.0) <= kDistEps) {
            regime_ = Regime::Exponential;
        } else if (a < 1.0) {
            regime_ = Regime::Small;
            b_ = (a + kE) / kE;
        } else if (a < 4.0 + kDistEps) {
            regime_ = Regime::Medium;
            r_ = a - 1.0;
            s_ = (std::sqrt(4.0 * r_ + 1.0) - 1.0) / (2.0 * r_);
            t_ = 1.0 - s_;
            w_ = std::pow(t_, r_);
            v_ = w_ * r_ + std::exp(-r_ * s_) / s_;
            z_ = r_ * w_ / v_;
        } else {
            regime_ = Regime::Large;
            r_ = a - 1.0;
            c_ = a + std::sqrt(8.0 * a / 3.0);
            k_ = std::sqrt(6.0 * c_);
            m_ = k_ + r_;
            K_ = -std::log(std::sqrt(2.0 * std::numbers::pi) * kGammaTailProb / (1.0 - kGammaTailProb));
        }
    }

    // One standard gamma variate, or kFailed.
    double draw() {
        switch (regime_) {
        case Regime::Exponential:
            return -std::log(uniform());
        case Regime::Small:
            return drawSmall();
        case Regime::Medium:
            return drawMedium();
        default:
            return drawLarge();
        }
    }

private:
    enum class Regime { Exponential, Small, Medium, Large };

    // Ahrens and Dieter's algorithm GS.
    double drawSmall() const {
        for (INT4 attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
            const double p = b_ * uniform();
            if (p <= 1.0) {
                const double x = std::pow(p, 1.0 / a_);
                if (std::exp(-x) >= uniform())
                    return x;
            } else {
                const double x = -std::log((b_ - p) / a_);
                if (std::pow(x, a_ - 1.0) >= uniform())
                    return x;
            }
        }
        return kFailed;
    }

    double drawMedium() const {
        for (INT4 attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
            const double u1 = uniform();
            const double e = -std::log(uniform());
            if (u1 <= z_) {
                const double x = v_ * u1 / w_;
                if (r_ * std::log(2.0) - x > e)
                    continue;
                if (r_ * std::log(r_) - r_ - r_ * std::log(x) + x > e)
                    continue;
                return x;
            }
            const double x = -std::log((1.0 - u1) * s_ * v_) / s_;
            const double y = x * t_;
            if (r_ * std::log(r_ / y) + y - r_ > e)
                continue;
            return x;
        }
        return kFailed;
    }

    double normal() {
        if (haveSpare_) {
            haveSpare_ = false;
            return spare_;
        }
        double z = 0.0;
        polarPair(z, spare_);
        haveSpare_ = true;
        return z;
    }

    double drawLarge() {
        for (INT4 attempt = 0; attempt < kMaxRejectionAttempts; ++attempt) {
            if (uniform() <= kGammaTailProb) {
                const double x = m_ * (1.0 - std::log(uniform()) / k_);
                const double bound =
                    r_ * (std::log(x / r_) + 2.0 - x / m_) + K_ - m_ - std::log(k_ * std::sqrt(c_) / m_);
                if (std::log(uniform()) <= bound)
                    return x;
                continue;
            }
            const double z = normal();
            const double x = z * std::sqrt(c_) + r_;
            if (x < 0.0 || x > m_)
                continue;
            const double u = uniform();
            const double h = z * z / 2.0;
            const double squeeze = z < 0.0 ? 1.0 - h * ((1.0 - 2.0 * z / std::sqrt(a_)) * c_ / r_ - 1.0)
                                           : 1.0 - h * (c_ / r_ - 1.0);
            if (u <= squeeze || std::log(u) <= r_ * (1.0 + std::log(x / r_)) - x + h)
                return x;
        }
        return kFailed;
    }

    double a_;
    Regime regime_ = Regime::Exponential;
    double b_ = 0.0, r_ = 0.0, s_ = 0.0, t_ = 0.0, w_ = 0.0, v_ = 0.0, z_ = 0.0;
    double c_ = 0.0, k_ = 0.0, m_ = 0.0, K_ = 0.0;
    bool haveSpare_ = false;
    double spare_ = 0.0;
};

// ---- normal and lognormal ----

void fillNormal(ColumnWriter& column) {
    const bool lognormal = g_DistCommandState.distribution == DIST_LOGNORMAL;
    const INT4 n = column.rows();
    for (INT4 r = 1; r <= n; r += 2) {
        double z1 = 0.0, z2 = 0.0;
        polarPair(z1, z2);
        column.put(r, lognormal ? mSafeExp(g_DistParameters.A + g_DistParameters.B * z1)
                                : z1 * g_DistParameters.D + g_DistParameters.C);
        if (r < n)
            column.put(r + 1, lognormal ? mSafeExp(g_DistParameters.A + g_DistParameters.B * z2)
                                        : z2 * g_DistParameters.D + g_DistParameters.C);
    }
}

// ---- discrete distributions ----

class DiscreteSampler {
public:
    DiscreteSampler() {
        if (g_DistCommandState.distribution != DIST_DISCRETE)
            return;
        const INT4 rows = mGetRCRowCtByRef(ARG_COLUMN, g_DistParameters.valuesColumn);
        const INT4 v = mGetVarOffsetByRef(ARG_COLUMN, g_DistParameters.valuesColumn);
        const INT4 q = mGetVarOffsetByRef(ARG_COLUMN, g_DistParameters.probsColumn);
        double total = 0.0;
        for (INT4 r = 1; r <= rows; ++r)
            total += g_CellStore.real(q + r);
        double sum = 0.0;
        for (INT4 r = 1; r <= rows; ++r) {
            sum += g_CellStore.real(q + r);
            values_.push_back(g_CellStore.real(v + r));
            cumulative_.push_back(sum / total);
        }
    }

    double draw() const {
        switch (g_DistCommandState.distribution) {
        case DIST_BINOMIAL:
        case DIST_BERNOULLI_TRIALS:
        case DIST_BERNOULLI: {
            double successes = 0.0;
            for (INT4 k = 1; k <= g_DistParameters.trials; ++k)
                if (uniform() < g_DistParameters.p)
                    successes += 1.0;
            return successes;
        }
        case DIST_INTEGER: {
            const double lo = std::round(static_cast<double>(g_DistParameters.low)),
                         hi = std::round(static_cast<double>(g_DistParameters.high));
            return lo + std::floor(uniform() * (hi - lo + 1.0));
        }
        case DIST_POISSON: {
            double k = kMissingValue;
            mPoissonInverseRef(uniform(), g_DistParameters.mu, k);
            return k;
        }
        case DIST_HYPERGEOMETRIC:
            return hypergeometric();
        default: {
            const double u = uniform();
            const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), u);
            return it == cumulative_.end() ? values_.back()
                                           : values_[static_cast<std::size_t>(it - cumulative_.begin())];
        }
        }
    }

private:
    static double hypergeometric() {
        INT4 x = 0;
        double remaining = g_DistParameters.N;
        for (INT4 j = 1; j <= g_DistParameters.n; ++j) {
            const INT4 left = g_DistParameters.M - x;
            if (left == 0)
                break;
            if (remaining == left) {
                x += g_DistParameters.n - j + 1;
                break;
            }
            if (uniform() < left / remaining)
                ++x;
            remaining -= 1.0;
        }
        return x;
    }

    std::vector<double> values_;
    std::vector<double> cumulative_; // normalised running sums in worksheet order
};

bool randomIsDiscrete() {
    return g_DistCommandState.distribution >= DIST_BINOMIAL;
}

// An output column as it was before the command, put back when the user breaks: the values of a
// numeric or text column, or nothing for a column that held no data.
struct ColumnBefore {
    INT4 column = 0;
    INT4 rows = 0;
    INT4 width = 0;
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

ColumnBefore keep(INT4 column) {
    ColumnBefore before;
    before.column = column;
    before.rows = mGetRCRowCt(ARG_COLUMN, column);
    before.text = before.rows > 0 && mIsRCVarAlpha(ARG_COLUMN, column) != 0;
    if (before.text) {
        before.width = mGetRCCharCt(ARG_COLUMN, column);
        std::vector<char> buffer(static_cast<std::size_t>(before.width) + 2);
        before.texts.reserve(static_cast<std::size_t>(before.rows));
        for (INT4 r = 1; r <= before.rows; ++r) {
            mGetAlphaCell(column, r, 0, buffer.data(), static_cast<INT4>(buffer.size()));
            before.texts.emplace_back(buffer.data());
        }
    } else {
        before.numbers.reserve(static_cast<std::size_t>(before.rows));
        for (INT4 r = 1; r <= before.rows; ++r)
            before.numbers.push_back(mGetNumericCell(column, r));
    }
    return before;
}

void restore(const ColumnBefore& before) {
    if (before.rows == 0) {
        mEraseData(ARG_COLUMN, before.column);
    } else if (before.text) {
        mAllocateAlphaColumn(before.column, before.rows, before.width);
        for (INT4 r = 1; r <= before.rows; ++r)
            mSetAlphaCell(before.column, r, before.texts[static_cast<std::size_t>(r - 1)].c_str());
    } else {
        mAllocateColumn(before.column, before.rows, 0, 0);
        mSetNumericCells(before.column, 1, before.rows, before.numbers.data());
    }
}

void fillColumns(INT4 n, INT4 k);

} // namespace

void mGenerateRandomData() {
    const INT4 n = g_CellStore.integer(g_DistCommandState.argumentIds);
    const INT4 k = g_DistCommandState.argumentCount;
    int64_t cells = int64_t{k - 1} * n;
    if (g_DistCommandState.distribution == DIST_DISCRETE)
        cells += mGetRCRowCtByRef(ARG_COLUMN, g_DistParameters.valuesColumn);
    const INT4 severe = mGetSevereErrorCount();
    mReserveWorkCells(static_cast<INT4>(std::min<int64_t>(cells, kCellLimit)));
    if (mGetSevereErrorCount() > severe) {
        g_DistCommandState.stopFlag = 1;
        return;
    }
    // What the output columns held, to be put back if the user breaks.
    std::vector<ColumnBefore> before;
    for (INT4 i = 2; i <= k; ++i)
        before.push_back(keep(g_CellStore.integer(g_DistCommandState.argumentIds + i - 1)));
    for (INT4 i = 2; i <= k; ++i) {
        const INT4 column = g_CellStore.integer(g_DistCommandState.argumentIds + i - 1);
        mAllocColumnStorage(n, column, 0, 0, g_CellStore);
        if (mGetSevereErrorCount() == severe && mGetVarOffsetByRef(ARG_COLUMN, column) < kGuardCells)
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG); // no worksheet holds the column
        if (mGetSevereErrorCount() > severe) {
            g_DistCommandState.stopFlag = 1;
            return;
        }
    }
    try {
        fillColumns(n, k);
    } catch (const BreakRequested&) {
        // Stopped by the user: the worksheet is left as it was before the command (the session
        // then says that the command was cancelled).
        for (auto it = before.rbegin(); it != before.rend(); ++it)
            restore(*it);
        g_DistCommandState.stopFlag = 1;
    }
}

namespace {

void fillColumns(INT4 n, INT4 k) {
    const INT4 dist = g_DistCommandState.distribution;
    GammaSampler gamma(dist == DIST_CHI_SQUARE ? g_DistParameters.A / 2.0 : g_DistParameters.A);
    if (dist == DIST_CHI_SQUARE)
        g_DistParameters.D *= 2.0;
    const DiscreteSampler discrete;
    for (INT4 i = 2; i <= k; ++i) {
        const INT4 column = g_CellStore.integer(g_DistCommandState.argumentIds + i - 1);
        ColumnWriter out(mGetVarOffsetByRef(ARG_COLUMN, column), n);
        bool ok = true;
        if (randomIsDiscrete()) {
            for (INT4 r = 1; r <= n; ++r)
                out.put(r, discrete.draw());
        } else if (dist == DIST_NORMAL || dist == DIST_LOGNORMAL) {
            fillNormal(out);
        } else if (dist == DIST_BETA || dist == DIST_F || dist == DIST_STUDENT || dist == DIST_T) {
            ok = fillBetaFamily(out);
        } else if (dist == DIST_GAMMA || dist == DIST_CHI_SQUARE) {
            for (INT4 r = 1; r <= n && ok; ++r) {
                const double x = gamma.draw();
                if (x == kFailed) {
                    out.fillMissing(r);
                    ok = false;
                } else {
                    out.put(r, x * g_DistParameters.D + g_DistParameters.C);
                }
            }
        } else {
            fillByInversion(out);
        }
        if (!ok) {
            for (INT4 later = i + 1; later <= k; ++later)
                ColumnWriter(mGetVarOffsetByRef(
                                 ARG_COLUMN, g_CellStore.integer(g_DistCommandState.argumentIds + later - 1)),
                             n)
                    .fillMissing(1);
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            g_DistCommandState.stopFlag = 1;
            return;
        }
    }
}

} // namespace

// ---- the row-sampling command ----

void mReadSampleRowsCommand(INT4& result) {
    result = 0;
    constexpr INT4 kMaxSubcommandLines = 5000;
    constexpr char kWords[] = "REPL";
    constexpr INT4 kCodes[] = {120}; // no argument or one column
    const INT4 count = g_StatementState.iArgCount;
    if (count < 3) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    if (count % 2 == 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    g_DistCommandState.distribution = count / 2;
    const double rows = mGetArgReal(1);
    if (mIsMissingValue(rows)) {
        mQueueMessage(MSG_UNDEFINED_CONSTANT, ERROR_MSG);
        return;
    }
    // Beyond the engine's integer range the count is held at its limit; the executor judges it.
    g_DistCommandState.commandCode =
        static_cast<INT4>(std::clamp(std::round(rows), -2147000000.0, 2147000000.0));
    for (INT4 i = 2; i <= count; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
    g_DistCommandState.valuePairCount = 0;
    g_DistCommandState.subcommandsGiven = 0;
    mAllocWorkArea(count, WORK_INTEGER, g_DistCommandState.stopFlag);
    if (mGetErrorCount() > 0)
        return;
    for (INT4 i = 1; i <= count; ++i)
        g_CellStore.setInteger(g_DistCommandState.stopFlag + i - 1, mGetArgId(i));
    if (mLastNonBlankCharacter() != ';')
        return;
    // A refused line (the end of the input among them) comes before a typed ABORT: at the
    // terminal the user may type it again, elsewhere the command does not run.
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 1,
        .maxLines = kMaxSubcommandLines,
        .abortFirst = false,
        .helpEndsAtListEnd = true,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .refusedMessage = 0,
        .onKeyword =
            [](const SubcommandLine&) {
                g_DistCommandState.valuePairCount = 1;
                if (g_StatementState.iArgCount == 1)
                    g_DistCommandState.subcommandsGiven = mGetArgId(1);
                return SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        mQueueMessage(0, ERROR_MSG); // abort: the command does not run
}
