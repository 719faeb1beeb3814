#include "stats/timeseries/arima_command.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/timeseries/arima_graphs.h"
#include "stats/timeseries/arima_model.h"
#include "stats/timeseries/correlation.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"
#include "worksheet/temp_columns.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 TITLE_ARIMA = 29005;
constexpr INT4 kArimaCommandMaxSubcommandLines = 30000;
constexpr INT4 kMaxOrder = 5;
constexpr INT4 kMaxParameters = 10;
constexpr INT4 kMaxForecasts = 150;
constexpr double kHuge = 1.001e18;

struct CmArimaSettings {
    INT4 p = 0, d = 0, q = 0, P = 0, D = 0, Q = 0, S = 0;
    INT4 series = 0;
    INT4 storage = 0, residuals = 0, fits = 0, coefficients = 0;
    bool constant = true;
    INT4 startColumn = 0;
    bool forecast = false;
    INT4 forecasts = 1, origin = 0;
    std::vector<INT4> forecastColumns;
    bool originIllegal = false;
    INT4 detail = 0;
    bool cancelled = false;
    bool graphSeries = false, graphAcf = false, graphPacf = false, graphHistogram = false,
         graphNormal = false, graphFits = false, graphOrder = false, graphVariables = false;
    std::vector<INT4> variables;
    bool tempResiduals = false, tempFits = false;
};
CmArimaSettings A;

double big(double x) {
    return std::fabs(x) >= kHuge ? kMissingValue : x;
}

// x in a field of `width` columns whose first column stays blank.
void putSeparated(double x, INT4 width, INT4 decimals) {
    mLineSkip(1);
    mLinePutFixed(x, width - 1, decimals);
}

bool takeForecasts() {
    const INT4 count = g_StatementState.iArgCount;
    INT4 numbers = 0;
    while (numbers < count && mGetArgKind(numbers + 1) <= ARG_CONSTANT)
        ++numbers;
    const INT4 columns = count - numbers;
    bool ok = numbers >= 1 && numbers <= 2 && (columns == 0 || columns == 1 || columns == 3);
    for (INT4 i = numbers + 1; i <= count && ok; ++i)
        ok = mGetArgKind(i) == ARG_COLUMN;
    if (!ok) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return false;
    }
    if (numbers == 2) {
        A.origin = static_cast<INT4>(std::lround(mGetArgReal(1)));
        if ((A.P > 0 || A.Q > 0 || A.D > 0) && A.origin <= A.D * A.S + A.d + A.P * A.S + A.p)
            A.originIllegal = true;
    }
    const double h = mGetArgReal(numbers);
    if (h > kMaxForecasts) {
        mLinePutText("* ERROR * " + mStringText(MSG_THE_NUMBER_OF_FORECASTS_CANNOT_EXCEED_150));
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    A.forecasts = static_cast<INT4>(std::lround(h));
    A.forecast = true;
    A.forecastColumns.clear();
    for (INT4 i = numbers + 1; i <= count; ++i)
        A.forecastColumns.push_back(mGetArgId(i));
    if (!A.forecastColumns.empty())
        mSetSeverityLevel(4);
    return true;
}

SubcommandStep takeArimaKeyword(const SubcommandLine& line) {
    switch (line.entry()) {
    case 1:
        A.constant = true;
        break;
    case 2:
        A.constant = false;
        break;
    case 3:
        A.startColumn = mGetArgId(1);
        break;
    case 4:
        if (!takeForecasts())
            return SubcommandStep::Stop;
        break;
    case 13: {
        INT4 level = static_cast<INT4>(std::lround(mGetArgReal(1)));
        level = std::clamp(level, 0, 6);
        A.detail = level;
        break;
    }
    case 5:
        A.graphSeries = true;
        break;
    case 6:
        A.graphAcf = true;
        break;
    case 7:
        A.graphPacf = true;
        break;
    default: {
        // the residual plots: the residuals (and fits) go to temporary columns when none is named
        const INT4 entry = line.entry();
        if (A.residuals == 0) {
            mAllocTempColumn(A.residuals);
            A.tempResiduals = A.residuals > 0;
            A.storage = std::max(A.storage, 1);
        }
        if (entry == 10 && A.fits == 0) {
            mAllocTempColumn(A.fits);
            A.tempFits = A.fits > 0;
            A.storage = std::max(A.storage, 2);
        }
        if (entry == 8)
            A.graphHistogram = true;
        else if (entry == 9)
            A.graphNormal = true;
        else if (entry == 10)
            A.graphFits = true;
        else if (entry == 11)
            A.graphOrder = true;
        else if (entry == 12) {
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, A.series);
            std::vector<INT4> list;
            bool ok = true;
            for (INT4 i = 1; i <= g_StatementState.iArgCount; ++i) {
                list.push_back(mGetArgId(i));
                if (mGetRCRowCtByRef(COLUMN_VARIABLE, list.back()) != rows)
                    ok = false;
            }
            if (!ok) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            } else {
                A.graphVariables = true;
                A.variables = list;
            }
        }
        break;
    }
    }
    return SubcommandStep::Next;
}

// The observed stretch of the series: the values from the first non-missing row; false after
// the message when a value inside it is missing.
bool readSeries(std::vector<double>& x, INT4& leading) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, A.series);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, A.series);
    INT4 n = 0;
    for (INT4 r = 1; r <= rows; ++r)
        n += mIsRowInMask(r) != 0 && g_CellStore.real(offset + r) < kMissingValue ? 1 : 0;
    leading = 0;
    while (leading < rows && !(g_CellStore.real(offset + leading + 1) < kMissingValue))
        ++leading;
    x.clear();
    for (INT4 i = 1; i <= n; ++i) {
        const double v = g_CellStore.real(offset + leading + i);
        if (leading + i > rows || !(v < kMissingValue)) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return false;
        }
        x.push_back(v);
    }
    return true;
}

void putLagBlock(const CmArimaModel& model, const std::vector<double>& v, INT4 from) {
    const INT4 perLine = std::max((mGetOutputWidthE() - 19) / 9, 1);
    for (INT4 start = from; start <= 0; start += perLine) {
        const INT4 end = std::min(start + perLine - 1, 0);
        mLinePutText("Lag");
        mLinePutInteger(start, 5);
        mLinePutText(" -");
        mLinePutInteger(end, 5);
        mLineSkip(3);
        for (INT4 t = start; t <= end; ++t)
            mLinePutFixed(big(model.at(v, t)), 8, 3);
        mLineEnd();
    }
}

void printResults(CmArimaModel& model, const ArimaEstimation& est, double ms, INT4 df) {
    const INT4 m = model.m();
    if (model.notDyingOut) {
        mLineEnd();
        mLinePutText("* WARNING * " + mStringText(MSG_WARNING_BACK_FORECASTS_NOT_DYING_OUT_RAPIDLY));
        mLineEnd();
        mLineEnd();
    }
    if (model.t1 <= 0 && (A.detail >= 4 || (A.detail >= 2 && model.notDyingOut))) {
        std::vector<double> back(model.w);
        if (model.constant)
            for (INT4 t = model.t1; t <= 0; ++t)
                model.at(back, t) += model.wbar;
        mLinePutText("Back forecasts (after differencing)");
        mLineEnd();
        putLagBlock(model, back, model.t1);
        mLinePutText("Back forecast residuals");
        mLineEnd();
        putLagBlock(model, model.a, model.t1);
    }
    std::vector<double> V(est.inverse);
    for (double& v : V)
        v *= ms;
    auto var = [&](INT4 i) { return V[static_cast<std::size_t>(i * m + i)]; };
    mLinePageControl(m + 9);
    mLineEnd();
    mLinePutText("Final Estimates of Parameters");
    mLineEnd();
    mLinePutText("Type          Coef     SE Coef         T        P");
    mLineEnd();
    static const char* const kTypes[] = {"AR ", "SAR", "MA ", "SMA"};
    auto putTP = [&](double t) {
        mLinePutFixed(t, 10, 2);
        mLinePutFixed(mTTestP(t, df), 9, 3);
    };
    for (INT4 i = 0; i < m; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        if (model.block[u] == ARIMA_CONSTANT)
            continue;
        const double se = mStandardError(var(i));
        mLinePutText(kTypes[model.block[u]]);
        mLinePutInteger(model.lag[u], 3);
        mLinePutFixed(big(model.beta[u]), 12, 4);
        mLinePutFixed(big(se), 12, 4);
        putTP(se > 0.0 ? model.beta[u] / se : kMissingValue);
        mLineEnd();
    }
    if (model.constant) {
        const double mu = model.wbar + model.beta.back();
        const double seMu = std::sqrt(std::max(var(m - 1), 0.0));
        const double C = mArimaModelConstant(model);
        const double seC = mu != 0.0 ? seMu * C / mu : kMissingValue;
        INT4 digits = 0, dec = 0;
        mFormatNumberEngine(std::max(C / 100.0, seC < kMissingValue ? seC : 0.0), 4, digits, dec);
        dec = std::max(dec, 0);
        // Each number keeps a blank before it: one that needs its whole field (many decimals
        // for a constant near 0, or the exponent form) is narrowed by one character instead of
        // running into the label or its neighbour.
        mLinePutText("Constant");
        putSeparated(big(C), 10, dec);
        putSeparated(big(seC), 12, dec);
        putTP(seMu > 0.0 ? mu / seMu : kMissingValue);
        mLineEnd();
        if (model.d + model.D == 0) {
            mFormatNumberEngine(std::max(mu / 100.0, seMu), 4, digits, dec);
            dec = std::max(dec, 0);
            mLinePutText("Mean   ");
            putSeparated(big(mu), 11, dec);
            putSeparated(big(seMu), 12, dec);
            mLineEnd();
        }
    }
    mLineEnd();
    mLinePageControl(4);
    if (model.d + model.D > 0) {
        mLinePutText("Differencing: ");
        mLinePutInteger(model.d, 0);
        mLinePutText(" regular");
        if (model.D > 0) {
            mLinePutText(", ");
            mLinePutInteger(model.D, 0);
            mLinePutText(" seasonal of order ");
            mLinePutInteger(model.S, 0);
        } else {
            mLinePutText(model.d > 1 ? " differences" : " difference");
        }
        mLineEnd();
    }
    mLinePutText("Number of observations:  ");
    if (model.d + model.D > 0) {
        mLinePutText("Original series ");
        mLinePutInteger(model.n, 0);
        mLinePutText(", after differencing ");
        mLinePutInteger(model.nw, 0);
    } else {
        mLinePutInteger(model.n, 0);
    }
    mLineEnd();
    INT4 w = 0, dec = 0;
    mFormatNumberEngine(est.sse, 6, w, dec);
    dec = std::max(dec, 0);
    mLinePutText("Residuals:    SS = ");
    mLinePutFixed(big(est.sse), w + dec + 2, dec);
    mLinePutText("  (backforecasts excluded)");
    mLineEnd();
    mLinePutText("              MS =");
    mLinePutFixed(big(ms), w + dec + 2, dec);
    mLinePutText("  DF = ");
    mLinePutInteger(df, 0);
    mLineEnd();
    // Ljung-Box statistics of the observed residuals
    const INT4 nw = model.nw;
    std::vector<double> observed;
    for (INT4 t = 1; t <= nw; ++t)
        observed.push_back(model.at(model.a, t));
    double mean = 0.0;
    for (INT4 t = 1; t <= nw; ++t)
        mean += model.at(model.a, t);
    mean /= nw;
    double s0 = 0.0;
    for (INT4 t = 1; t <= nw; ++t)
        s0 += (model.at(model.a, t) - mean) * (model.at(model.a, t) - mean);
    if (s0 == 0.0) {
        mLinePutText(" * Residuals all zero");
        mLineEnd();
    } else {
        mLineEnd();
        mLinePutText("Modified Box-Pierce (Ljung-Box) Chi-Square statistic");
        mLineEnd();
        mLinePutText("Lag");
        mLineSetPosition(19);
        mLinePutText("12        24        36        48");
        mLineEnd();
        double P[4];
        mLinePutText("Chi-Square");
        for (INT4 g = 1; g <= 4; ++g) {
            const INT4 k = 12 * g;
            if (k - m > 0 && k < nw) {
                const double q = mLjungBox(observed, k);
                mLinePutFixed(q, 10, 1);
                P[g - 1] = mChiSqUpperTail(k - m, q);
            } else {
                mLineSkip(9);
                mLinePutChar('*');
                P[g - 1] = kMissingValue;
            }
        }
        mLineEnd();
        mLinePutText("DF        ");
        for (INT4 g = 1; g <= 4; ++g) {
            if (P[g - 1] < kMissingValue) {
                mLinePutInteger(12 * g - m, 10);
            } else {
                mLineSkip(9);
                mLinePutChar('*');
            }
        }
        mLineEnd();
        mLinePutText("P-Value   ");
        for (INT4 g = 1; g <= 4; ++g)
            mLinePutFixed(P[g - 1], 10, 3);
        mLineEnd();
    }
    mLineEnd();
    if (A.detail >= 3 && m > 1) {
        mLineEnd();
        mLinePutText("Correlation matrix of the estimated parameters");
        mLineEnd();
        mLineSkip(3);
        for (INT4 j = 1; j <= m - 1; ++j) {
            mLinePutInteger(j, 8);
            if (j % 9 == 0 && j != m - 1) {
                mLineEnd();
                mLineSkip(3);
            }
        }
        mLineEnd();
        for (INT4 i = 2; i <= m; ++i) {
            mLinePutInteger(i, 3);
            for (INT4 j = 1; j <= i - 1; ++j) {
                const double vi = var(i - 1), vj = var(j - 1);
                const double rij = vi > 0.0 && vj > 0.0
                                       ? V[static_cast<std::size_t>((i - 1) * m + j - 1)] / std::sqrt(vi * vj)
                                       : kMissingValue;
                mLinePutFixed(rij, 8, 3);
                if (j % 9 == 0 && j != i - 1) {
                    mLineEnd();
                    mLineSkip(3);
                }
            }
            mLineEnd();
        }
    }
}

double normalQuantileApprox(double p) {
    if (p > 1.0)
        return 1e35;
    if (p <= 0.0)
        return -1e35;
    const double q = p < 0.5 ? p : 1.0 - p;
    const double t = std::sqrt(std::log(1.0 / (q * q)));
    double z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                       (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    if (p <= 0.5)
        z = -z;
    return z;
}

// The forecasts from the origin; false after the error when the operators are too long.
bool computeForecasts(const CmArimaModel& model, const std::vector<double>& x, INT4 leading, double ms,
                      ArimaForecasts& out) {
    constexpr INT4 kOperator = 150;
    std::vector<double> phi(kOperator + 1, 0.0), theta(kOperator + 1, 0.0);
    INT4 pStar = 0, qStar = 0;
    for (const CmArimaModel::Term& t : model.arTerms) {
        phi[static_cast<std::size_t>(t.lag)] += t.coef;
        pStar = std::max(pStar, t.lag);
    }
    for (const CmArimaModel::Term& t : model.maTerms) {
        theta[static_cast<std::size_t>(t.lag)] += t.coef;
        qStar = std::max(qStar, t.lag);
    }
    const INT4 order = pStar + model.D * model.S + model.d;
    if (std::max(order, qStar) > kOperator) {
        mPutErrorLine(37, "Forecasts not possible for this model");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    // the AR polynomial -1, phi_1 .. phi_p times (1 - B^k)
    std::vector<double> poly(kOperator + 1, 0.0);
    poly[0] = -1.0;
    for (INT4 j = 1; j <= pStar; ++j)
        poly[static_cast<std::size_t>(j)] = phi[static_cast<std::size_t>(j)];
    INT4 current = pStar;
    auto multiply = [&](INT4 k) {
        std::vector<double> next(poly);
        for (INT4 j = k; j <= current + k; ++j)
            next[static_cast<std::size_t>(j)] =
                poly[static_cast<std::size_t>(j)] - poly[static_cast<std::size_t>(j - k)];
        poly.swap(next);
        current += k;
    };
    for (INT4 i = 0; i < model.D; ++i)
        multiply(model.S);
    for (INT4 i = 0; i < model.d; ++i)
        multiply(1);
    for (INT4 j = 1; j <= kOperator; ++j)
        phi[static_cast<std::size_t>(j)] = poly[static_cast<std::size_t>(j)];
    pStar = current;
    const INT4 h = A.forecasts;
    out.psi = mPsiWeights(phi, theta, h);
    const INT4 origin = A.origin == 0 ? leading + model.n : A.origin;
    const INT4 k0 = origin - leading;
    const INT4 Lstar = std::max(pStar, qStar);
    const INT4 shift = model.d + model.D * model.S;
    const double C = mArimaModelConstant(model);
    std::vector<double> xs(static_cast<std::size_t>(k0 + h) + 1, 0.0), es(xs.size(), 0.0);
    for (INT4 i = 1; i <= k0; ++i) {
        xs[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i - 1)];
        const INT4 t = i - shift;
        es[static_cast<std::size_t>(i)] =
            t >= 1 - CmArimaModel::kPreSample && t <= model.nw ? model.at(model.a, t) : 0.0;
    }
    auto X = [&](INT4 i) { return i >= 1 ? xs[static_cast<std::size_t>(i)] : 0.0; };
    auto E = [&](INT4 i) { return i >= 1 ? es[static_cast<std::size_t>(i)] : 0.0; };
    const double z = normalQuantileApprox(1.0 - (1.0 - 0.95) / 2.0);
    double v = ms;
    for (INT4 l = 1; l <= h; ++l) {
        const INT4 s = k0 + l;
        double f = C;
        for (INT4 j = 1; j <= Lstar; ++j)
            f += phi[static_cast<std::size_t>(j)] * X(s - j) - theta[static_cast<std::size_t>(j)] * E(s - j);
        xs[static_cast<std::size_t>(s)] = f;
        const double half = z * std::sqrt(v);
        out.forecast.push_back(f);
        out.lower.push_back(f - half);
        out.upper.push_back(f + half);
        out.actual.push_back(s <= model.n ? x[static_cast<std::size_t>(s - 1)] : kMissingValue);
        v = std::max(v + out.psi[static_cast<std::size_t>(l)] * out.psi[static_cast<std::size_t>(l)] * ms,
                     0.0);
    }
    return true;
}

void printForecasts(const ArimaForecasts& f, INT4 origin, INT4 lastObserved) {
    double r = 0.0;
    for (std::size_t l = 0; l < f.forecast.size(); ++l) {
        if (f.lower[l] < kMissingValue)
            r = std::max(r, -f.lower[l]);
        if (f.upper[l] < kMissingValue)
            r = std::max(r, f.upper[l]);
    }
    INT4 digits = 0, dec = 0;
    mFormatNumberEngine(r, 6, digits, dec);
    dec = std::max(dec, 0);
    const INT4 h = static_cast<INT4>(f.forecast.size());
    mLinePageControl(h + 4);
    mLineEnd();
    mLinePutText("Forecasts from period ");
    mLinePutInteger(origin, 0);
    mLineEnd();
    mLineSkip(27);
    mLinePutInteger(static_cast<INT4>(100.0 * 0.95 + 0.01), 4);
    mLinePutText(" Percent Limits");
    mLineEnd();
    mLinePutText("Period      Forecast        Lower        Upper       Actual");
    mLineEnd();
    for (INT4 l = 1; l <= h; ++l) {
        const std::size_t u = static_cast<std::size_t>(l - 1);
        mLinePutInteger(origin + l, 4);
        mLineSkip(3);
        mLinePutFixed(big(f.forecast[u]), 13, dec);
        mLinePutFixed(big(f.lower[u]), 13, dec);
        mLinePutFixed(big(f.upper[u]), 13, dec);
        if (origin + l <= lastObserved)
            mLinePutFixed(big(f.actual[u]), 13, dec);
        mLineEnd();
    }
    if (A.detail >= 5) {
        mLineEnd();
        mLinePutText("Psi coefficients");
        mLineEnd();
        for (INT4 i = 1; i <= h; ++i) {
            mLinePutFixed(big(f.psi[static_cast<std::size_t>(i)]), 8, 3);
            if (i % 8 == 0 || i == h)
                mLineEnd();
        }
    }
}

// The residuals (or the fits) laid out row by row like the series column.
std::vector<double> residualRows(const CmArimaModel& model, INT4 leading, const std::vector<double>& x,
                                 bool fits) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, A.series);
    std::vector<double> out(static_cast<std::size_t>(rows), kMissingValue);
    const INT4 shift = model.d + model.D * model.S;
    for (INT4 t = 1; t <= model.nw; ++t) {
        const INT4 i = t + shift; // observation number
        const std::size_t row = static_cast<std::size_t>(leading + i - 1);
        const double a = big(model.at(model.a, t));
        out[row] = !fits ? a : a < kMissingValue ? x[static_cast<std::size_t>(i - 1)] - a : kMissingValue;
    }
    return out;
}

void storeResults(const CmArimaModel& model, INT4 leading, const std::vector<double>& x,
                  const ArimaForecasts* f) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, A.series);
    if (A.residuals != 0 || A.fits != 0) {
        const std::vector<double> residuals = residualRows(model, leading, x, false);
        const std::vector<double> fits = residualRows(model, leading, x, true);
        if (A.residuals != 0 && !mStoreColumn(A.residuals, residuals.data(), rows))
            return;
        if (A.fits != 0 && !mStoreColumn(A.fits, fits.data(), rows))
            return;
    }
    if (A.coefficients != 0) {
        std::vector<double> c;
        for (INT4 i = 0; i < model.m(); ++i)
            c.push_back(model.block[static_cast<std::size_t>(i)] == ARIMA_CONSTANT
                            ? mArimaModelConstant(model)
                            : model.beta[static_cast<std::size_t>(i)]);
        if (!mStoreColumn(A.coefficients, c.data(), model.m()))
            return;
    }
    if (f != nullptr) {
        const std::vector<double>* sources[3] = {&f->forecast, &f->lower, &f->upper};
        for (std::size_t k = 0; k < A.forecastColumns.size(); ++k) {
            std::vector<double> v(*sources[k]);
            for (double& value : v)
                value = big(value);
            if (!mStoreColumn(A.forecastColumns[k], v.data(), static_cast<INT4>(v.size())))
                return;
        }
    }
}

} // namespace

std::vector<double> mPsiWeights(const std::vector<double>& phiStar, const std::vector<double>& thetaStar,
                                INT4 h) {
    const INT4 order = static_cast<INT4>(std::min(phiStar.size(), thetaStar.size())) - 1;
    std::vector<double> psi(static_cast<std::size_t>(h) + 1, 0.0);
    psi[0] = 1.0;
    for (INT4 i = 1; i <= h; ++i) {
        double s = i <= order ? -thetaStar[static_cast<std::size_t>(i)] : 0.0;
        for (INT4 j = 1; j <= std::min(i, order); ++j)
            s += phiStar[static_cast<std::size_t>(j)] * psi[static_cast<std::size_t>(i - j)];
        psi[static_cast<std::size_t>(i)] = s;
    }
    return psi;
}

double mLjungBox(const std::vector<double>& residuals, INT4 lag) {
    const INT4 nw = static_cast<INT4>(residuals.size());
    double mean = 0.0, s0 = 0.0;
    mMeanAndSquares(residuals, mean, s0);
    double q = 0.0;
    for (INT4 k = 1; k <= lag && k < nw; ++k) {
        double s = 0.0;
        for (INT4 t = 0; t + k < nw; ++t)
            s += (residuals[static_cast<std::size_t>(t)] - mean) *
                 (residuals[static_cast<std::size_t>(t + k)] - mean);
        const double r = s / s0;
        q += r * r / (nw - k);
    }
    return nw * (nw + 2.0) * q;
}

void mParseArima() {
    A = CmArimaSettings{};
    mSetSeverityLevel(3);
    A.detail = mGetBriefLevel();
    const INT4 count = mGetArgCount();
    const bool seasonal = count >= 8;
    A.storage = count - 4 - (seasonal ? 4 : 0);
    if (A.storage < 0 || A.storage > 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        A.cancelled = true;
        return;
    }
    if (A.storage > 0)
        mSetSeverityLevel(4);
    A.p = mGetArgInteger(1);
    A.d = mGetArgInteger(2);
    A.q = mGetArgInteger(3);
    if (seasonal) {
        A.P = mGetArgInteger(4);
        A.D = mGetArgInteger(5);
        A.Q = mGetArgInteger(6);
        A.S = mGetArgInteger(7);
    }
    if (mGetErrorCount() > 0) {
        A.cancelled = true;
        return;
    }
    if (A.d + A.D > 0)
        A.constant = false;
    const INT4 seriesArg = seasonal ? 8 : 4;
    for (INT4 i = seriesArg; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            A.cancelled = true;
            return;
        }
    }
    A.series = mGetArgId(seriesArg);
    A.residuals = A.storage >= 1 ? mGetArgId(seriesArg + 1) : 0;
    A.fits = A.storage >= 2 ? mGetArgId(seriesArg + 2) : 0;
    A.coefficients = A.storage >= 3 ? mGetArgId(seriesArg + 3) : 0;
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "CONSNOCOSTARFOREGSERGACFGPACGHISGNORGFITGORDGVARBRIE";
    static constexpr INT4 kCodes[] = {0, 0, 1120, 1941, 0, 0, 0, 0, 0, 0, 0, 1920, 1115};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 13,
        .maxLines = kArimaCommandMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeArimaKeyword,
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Stopped)
        A.cancelled = true;
}

namespace {

void drawGraphs(const CmArimaModel& model, INT4 leading, const std::vector<double>& x,
                const ArimaForecasts* f, INT4 origin) {
    if (A.graphSeries) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, A.series);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, A.series);
        std::vector<double> y;
        for (INT4 r = 1; r <= rows; ++r)
            y.push_back(g_CellStore.real(offset + r));
        ArimaGraphForecasts g{f != nullptr ? &f->forecast : nullptr, f != nullptr ? &f->lower : nullptr,
                              f != nullptr ? &f->upper : nullptr, origin};
        mDrawArimaGraph(ARIMA_GRAPH_SERIES, A.series, y, f != nullptr ? &g : nullptr,
                        model.D > 0 ? model.S : 12, model.nw);
    }
    if (A.graphAcf || A.graphPacf) {
        std::vector<double> r = residualRows(model, leading, x, false);
        while (!r.empty() && r.back() >= kMissingValue)
            r.pop_back();
        std::size_t first = 0;
        while (first < r.size() && r[first] >= kMissingValue)
            ++first;
        r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(first));
        if (r.empty())
            return;
        const INT4 n = static_cast<INT4>(r.size());
        double mean = 0.0;
        for (double v : r)
            mean += v / n;
        double s0 = 0.0;
        for (double v : r)
            s0 += (v - mean) * (v - mean);
        if (s0 == 0.0) {
            if (A.detail >= 1) {
                mLinePutText(" * Residuals all zero");
                mLineEnd();
                return;
            }
        } else {
            INT4 K = 0;
            mDefaultAcfLags(n, true, K);
            std::vector<double> acf(static_cast<std::size_t>(K));
            mAutocorrelations(r.data(), n, acf.data(), K, mean, s0);
            if (A.graphAcf)
                mDrawArimaGraph(ARIMA_GRAPH_ACF, A.series, acf, nullptr, 12, n);
            if (A.graphPacf) {
                std::vector<double> pacf(static_cast<std::size_t>(K));
                mPartialAutocorrelations(K, acf.data(), pacf.data());
                mDrawArimaGraph(ARIMA_GRAPH_PACF, A.series, pacf, nullptr, 12, n);
            }
        }
    }
    if (A.graphHistogram)
        mPlotResidualHistogram(ARG_COLUMN, A.residuals, A.series, 1);
    if (A.graphNormal)
        mPlotResidualNormal(ARG_COLUMN, A.residuals, A.series, 1);
    if (A.graphFits)
        mPlotResidualsVsFits(A.residuals, A.fits, A.series, 1);
    if (A.graphOrder)
        mPlotResidualsVsOrder(0, A.residuals, A.series, 1);
    if (A.graphVariables)
        mPlotResidualsVsVariable(1, A.residuals, A.series, static_cast<INT4>(A.variables.size()),
                                 A.variables.data());
}

void runArima() {
    mImportantOutput();
    // checks before estimation
    const bool seasonalTerms = A.P > 0 || A.Q > 0;
    if (A.p < 0 || A.p > kMaxOrder || A.q < 0 || A.q > kMaxOrder || A.P < 0 || A.P > kMaxOrder || A.Q < 0 ||
        A.Q > kMaxOrder || A.d < 0 || A.D < 0 || (A.D > 0 && A.S < 2) || (seasonalTerms && A.S < 1) ||
        (A.forecast && A.forecasts < 1)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return;
    }
    const INT4 m0 = A.p + A.q + A.P + A.Q;
    const INT4 m = m0 + (A.constant ? 1 : 0);
    if (m0 == 0) {
        mLinePutText("* ERROR * " + mStringText(MSG_MODEL_CONTAINS_NO_AR_OR_MA_TERM));
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    if (m > kMaxParameters) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return;
    }
    bool tooFewStarts = false;
    std::vector<double> startValues;
    if (A.startColumn != 0) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, A.startColumn);
        if (rows < m0 || rows < m) {
            tooFewStarts = true;
        } else {
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, A.startColumn);
            for (INT4 r = 1; r <= rows; ++r)
                startValues.push_back(g_CellStore.real(offset + r));
        }
    }
    INT4 first = 0, last = 0;
    mGetRowRange(COLUMN_VARIABLE, A.series, first, last);
    for (INT4 r = first; r <= last && r >= 1; ++r) {
        if (mIsRowInMask(r) == 0) {
            mPutErrorLine(40, "Subset must consist of consecutive rows.");
            return;
        }
    }
    std::vector<double> x;
    INT4 leading = 0;
    if (!readSeries(x, leading))
        return;
    const INT4 n = static_cast<INT4>(x.size());
    const INT4 span = A.d + A.D * A.S;
    // the residuals must leave the estimates error degrees of freedom
    if (n <= span + 3 || n - span - m < 1) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    if (A.forecast) {
        const INT4 origin = A.origin == 0 ? leading + n : A.origin;
        if (origin <= leading + span || origin > leading + n || origin < A.P * A.S + A.p + span + 1) {
            mPutErrorLine(24, "Illegal forecast origin.");
            return;
        }
    }
    double starts[4][5];
    for (auto& row : starts)
        for (double& v : row)
            v = 0.1;
    double constantStart = 1.0e10;
    if (!startValues.empty()) {
        INT4 k = 0;
        const INT4 orders[4] = {A.p, A.P, A.q, A.Q};
        for (INT4 b = 0; b < 4; ++b)
            for (INT4 i = 0; i < orders[b]; ++i)
                starts[b][i] = startValues[static_cast<std::size_t>(k++)];
        if (A.constant && static_cast<INT4>(startValues.size()) >= m)
            constantStart = startValues[static_cast<std::size_t>(m - 1)];
    }
    if (A.detail >= 1)
        mLineEnd();
    CmArimaModel model;
    model.p = A.p;
    model.d = A.d;
    model.q = A.q;
    model.P = A.P;
    model.D = A.D;
    model.Q = A.Q;
    model.S = A.S;
    model.constant = A.constant;
    // The user's break may stop the estimation and the forecasts; the results are stored after.
    CmBreakableWork breakable;
    if (!mSetupArimaModel(model, x, starts, constantStart))
        return;
    // a constant starting at 0 starts at 0.0001, in the series' units when their spread is below
    // 1 (a series of tiny values would otherwise start far from its mean)
    if (model.constant && model.beta.back() == 0.0)
        model.beta.back() = 0.0001 * std::min(1.0, model.scale);
    mSetTitleOneList(TITLE_ARIMA, &A.series, 1);
    mEchoPendingCommand();
    if (tooFewStarts) {
        mLinePutText("* Too few start values. Start column ignored.");
        mLineEndAsError();
        mLineEndAsError();
    }
    ArimaEstimation est;
    if (!mIterateArima(model, A.detail, A.series, est))
        return;
    double sse = 0.0;
    for (INT4 t = 1; t <= model.nw; ++t)
        sse += model.at(model.a, t) * model.at(model.a, t);
    est.sse = sse;
    const INT4 df = model.nw - m;
    const double ms = sse / df;
    if (est.rank < m) {
        mPutErrorLine(41, "Model cannot be estimated with these data");
        return;
    }
    ArimaForecasts forecasts;
    bool forecasted = false;
    bool storeAndPrint = true;
    if (A.forecast) {
        if (!computeForecasts(model, x, leading, ms, forecasts)) {
            storeAndPrint = false;
        } else if (A.originIllegal) {
            if (A.detail >= 1) {
                mLineEnd();
                mLinePutText("* Illegal forecast origin");
                mLineEnd();
                mLineEnd();
            }
        } else {
            forecasted = true;
        }
    }
    breakable.mEnd();
    if (storeAndPrint && (A.storage > 0 || !A.forecastColumns.empty()))
        storeResults(model, leading, x, forecasted ? &forecasts : nullptr);
    if (!A.originIllegal && A.detail >= 1) {
        printResults(model, est, ms, df);
        if (forecasted)
            printForecasts(forecasts, A.origin == 0 ? leading + n : A.origin, leading + n);
        mLineEnd();
    }
    if (storeAndPrint)
        drawGraphs(model, leading, x, forecasted ? &forecasts : nullptr,
                   A.origin == 0 ? leading + n : A.origin);
}

} // namespace

void mExecArima() {
    // the temporary columns of the residual plots go whatever happened, a break included
    struct FreeTemporaryColumns {
        ~FreeTemporaryColumns() {
            if (A.tempResiduals)
                mFreeTempColumn(A.residuals);
            if (A.tempFits)
                mFreeTempColumn(A.fits);
            A.tempResiduals = A.tempFits = false;
        }
    } freeTemporary;
    if (!A.cancelled && mGetErrorCount() == 0)
        runArima();
}
