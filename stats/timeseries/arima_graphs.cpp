#include "stats/timeseries/arima_graphs.h"

#include "base/missing_value.h"
#include "graph/requests/graph_request.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string requestText(std::string text, std::size_t length) {
    if (text.size() > length - 1)
        text.resize(length - 1);
    return text + "<";
}

double roundNearest(double x) {
    return std::floor(x + 0.5);
}

} // namespace

INT4 mTickIncrement(INT4 N) {
    auto e = [&](double divisor) { return std::max(roundNearest(std::log10(N / divisor) + 0.5), 0.0); };
    return static_cast<INT4>(
        std::min({std::pow(10.0, e(16.0)), 2.0 * std::pow(10.0, e(32.0)), 5.0 * std::pow(10.0, e(80.0))}));
}

INT4 mTimeTickStep(INT4 N, INT4 S) {
    INT4 b = 0;
    if (S == 3 || S == 6 || S == 12)
        b = N <= 15 ? 1 : N <= 45 ? 3 : N <= 90 ? 6 : 12 * static_cast<INT4>(roundNearest(N / 192.0 + 0.5));
    else if (S == 7)
        b = N <= 14 ? 1 : 7 * static_cast<INT4>(roundNearest(N / 112.0 + 0.5));
    else if (S == 5)
        b = mTickIncrement(N) == 2 ? 5 : mTickIncrement(N);
    else
        b = mTickIncrement(N);
    if (b > N)
        b = N <= 15 ? 1 : N <= 24 ? 2 : N <= 60 ? 5 : 10 * static_cast<INT4>(roundNearest(N / 120.0 + 0.5));
    return std::max(b, 1);
}

std::vector<double> mResidualAcfLimits(const std::vector<double>& r, INT4 n) {
    std::vector<double> limits;
    double c = 0.0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        // the sum of squares of the autocorrelations below lag k + 1
        limits.push_back(2.0 * std::sqrt((1.0 + 2.0 * c) / n));
        c += r[k] * r[k];
    }
    return limits;
}

void mDrawArimaGraph(INT4 kind, INT4 series, const std::vector<double>& y,
                     const ArimaGraphForecasts* forecasts, INT4 period, INT4 n) {
    if (kind < ARIMA_GRAPH_SERIES || kind > ARIMA_GRAPH_PACF) {
        mPutInternalError("TSERIES", "448900");
        return;
    }
    const std::string name = mVariableName(COLUMN_VARIABLE, series).substr(0, 8);
    static const char* const kLong[] = {"", "Time Series Plot for ", "ACF of Residuals for ",
                                        "PACF of Residuals for "};
    static const char* const kShort[] = {"", "Time Series Plot for ", "ACF of Res for ", "PACF of Res for "};
    static const char* const kY[] = {"", "", "Autocorrelation", "Partial Autocorrelation"};
    const INT4 N = static_cast<INT4>(y.size());
    mOpenGraphRequest(-1);
    if (mCheckWorkSpace(3 * N + 500) < 0) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        mCloseGraphRequest();
        return;
    }
    mMarkRequestText(requestText(kShort[kind] + name, 50));
    std::vector<double> x(static_cast<std::size_t>(N));
    for (INT4 i = 0; i < N; ++i)
        x[static_cast<std::size_t>(i)] = i + 1;
    mStoreTempColumn(x.data(), N);
    const INT4 temp = mStoreTempColumn(y.data(), N);
    mResetGraphRequest();
    mAddGraphToRequest(kind == ARIMA_GRAPH_SERIES ? series : 0, temp, N, kind);
    // the scales
    const bool withForecasts =
        kind == ARIMA_GRAPH_SERIES && forecasts != nullptr && forecasts->forecast != nullptr;
    INT4 span = N;
    if (withForecasts)
        span = std::max(N, forecasts->origin + static_cast<INT4>(forecasts->forecast->size()));
    g_GraphState.xMinimum = 1.0 - 0.01 * span;
    g_GraphState.xMaximum = 1.01 * span;
    if (kind == ARIMA_GRAPH_SERIES) {
        double lo = kMissingValue, hi = kMissingValue;
        for (double v : y) {
            if (v >= kMissingValue)
                continue;
            lo = lo >= kMissingValue ? v : std::min(lo, v);
            hi = hi >= kMissingValue ? v : std::max(hi, v);
        }
        g_GraphState.yMinimum = g_GraphState.yMaximum = kMissingValue;
        if (withForecasts && lo < kMissingValue) {
            double low = lo, high = hi;
            for (double v : *forecasts->lower)
                if (v < kMissingValue)
                    low = std::min(low, v);
            for (double v : *forecasts->upper)
                if (v < kMissingValue)
                    high = std::max(high, v);
            if (low < lo || high > hi) {
                g_GraphState.yMinimum = low - 0.05 * (high - low);
                g_GraphState.yMaximum = high + 0.05 * (high - low);
            }
        }
    } else {
        g_GraphState.yMinimum = -1.08;
        g_GraphState.yMaximum = 1.08;
    }
    mBeginRequestRecords();
    mAddRegionRecord(GREC_PAGE_REGION, 0, 1, 0, 1);
    if (kind == ARIMA_GRAPH_SERIES)
        mAddRegionRecord(GREC_DATA_REGION, 0.16, 0.9, 0.2, 0.8);
    else
        mAddRegionRecord(GREC_DATA_REGION, 0.14, 0.95, 0.2, 0.8);
    mAddTextRecord(requestText(kLong[kind] + name, 50));
    mAddValueListItem(1072, {1.3});
    if (kind != ARIMA_GRAPH_SERIES || withForecasts) {
        static const char* const kSub[] = {"", "(with forecasts and their 95% confidence limits)<",
                                           "(with 95% confidence limits for the autocorrelations)<",
                                           "(with 95% confidence limits for the partial autocorrelations)<"};
        mAddTextRecord(kSub[kind]);
        mAddValueListItem(1072, {0.9});
    }
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem(requestText(kind == ARIMA_GRAPH_SERIES ? "Time" : "Lag", 40));
    mAddValueListItem(1072, {1.1});
    mAddCodedItem(1076, 0, -0.07);
    mAddCode26Record(2, kMissingValue, kMissingValue);
    mAddTextItem(requestText(kind == ARIMA_GRAPH_SERIES ? name : kY[kind], 40));
    mAddValueListItem(1072, {1.1});
    const INT4 step = mTimeTickStep(N, period);
    std::vector<double> ticks;
    for (INT4 t = step; t <= N; t += step)
        ticks.push_back(t);
    mAddCode28Record(1, ticks);
    mAddValueListItem(1072, {0.85});
    mAddCodedItem(1076, 0, -0.027);
    if (kind == ARIMA_GRAPH_SERIES) {
        mAddCode28Record(2);
    } else {
        std::vector<double> yTicks;
        for (INT4 i = 0; i <= 10; ++i)
            yTicks.push_back(1.0 - 0.2 * i);
        mAddCode28Record(2, yTicks);
    }
    mAddValueListItem(1072, {0.85});
    mAddCodedItem(1076, -0.02, 0);
    mAddCodedItem(281, 0.015, 0.0075);
    if (kind != ARIMA_GRAPH_SERIES)
        mAddValueListRecord(2, {0.0});
    if (kind == ARIMA_GRAPH_SERIES) {
        mAddTwoWordRecord(GREC_CONNECT_ELEMENT, 0, 0);
    } else {
        mAddTwoWordRecord(GREC_PROJECT, 0, 0);
        mAddValueListItem(105, {2});
        mAddValueListItem(551, {0});
    }
    mAddTwoWordRecord(GREC_SYMBOL_ELEMENT, 0, 0);
    mAddCode505ListItem({kind == ARIMA_GRAPH_SERIES ? 6.0 : 0.0});
    if (kind == ARIMA_GRAPH_SERIES) {
        mAddValueListItem(506, {1});
        mAddValueListItem(507, {0.7});
    }
    if (withForecasts) {
        const INT4 h = static_cast<INT4>(forecasts->forecast->size());
        std::vector<double> xs;
        for (INT4 l = 1; l <= h; ++l)
            xs.push_back(forecasts->origin + l);
        const std::vector<double>* lines[3] = {forecasts->forecast, forecasts->lower, forecasts->upper};
        for (INT4 k = 0; k < 3; ++k) {
            const double style = k == 0 ? 2.0 : 4.0;
            mAddArrayPairRecord(GREC_LINES, h, xs.data(), lines[k]->data());
            mAddValueListItem(104, {style});
            mAddArrayPairRecord(GREC_SYMBOLS, h, xs.data(), lines[k]->data());
            mAddValueListItem(100, {20});
            mAddValueListItem(101, {style});
            mAddValueListItem(102, {0.8});
        }
    }
    if (kind != ARIMA_GRAPH_SERIES) {
        std::vector<double> lags, upper, lower;
        if (kind == ARIMA_GRAPH_ACF) {
            upper = mResidualAcfLimits(y, n);
            for (INT4 k = 1; k <= N; ++k)
                lags.push_back(k);
        } else {
            const double limit = 2.0 / std::sqrt(static_cast<double>(n));
            lags = {1.0, static_cast<double>(N)};
            upper = {limit, limit};
        }
        for (double u : upper)
            lower.push_back(-u);
        for (const std::vector<double>* limits : {&upper, &lower}) {
            mAddArrayPairRecord(GREC_LINES, static_cast<INT4>(lags.size()), lags.data(), limits->data());
            mAddValueListItem(104, {2});
            mAddValueListItem(105, {2});
            mAddValueListItem(103, {1});
        }
    }
    // the scatter-plot drawer of the request's elements: the series joined by its line, the
    // autocorrelations as spikes from 0
    mRunPlotElementsRequest();
    mCloseGraphRequest();
}
