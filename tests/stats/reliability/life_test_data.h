// R data sets used by the reliability tests: survival::lung (time in days, 1 = died) and
// survival::aml (time in weeks, 1 = relapsed).
#pragma once
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_engine.h"
#include "support/missing.h"

#include <algorithm>
#include <cmath>
#include <vector>

inline const std::vector<double> kLungTime = {
    306, 455, 1010, 210, 883, 1022, 310, 361, 218, 166, 170, 654, 728, 71,  567, 144, 613, 707, 61,  88,  301,
    81,  624, 371,  394, 520, 574,  118, 390, 12,  473, 26,  533, 107, 53,  122, 814, 965, 93,  731, 460, 153,
    433, 145, 583,  95,  303, 519,  643, 765, 735, 189, 53,  246, 689, 65,  5,   132, 687, 345, 444, 223, 175,
    60,  163, 65,   208, 821, 428,  230, 840, 305, 11,  132, 226, 426, 705, 363, 11,  176, 791, 95,  196, 167,
    806, 284, 641,  147, 740, 163,  655, 239, 88,  245, 588, 30,  179, 310, 477, 166, 559, 450, 364, 107, 177,
    156, 529, 11,   429, 351, 15,   181, 283, 201, 524, 13,  212, 524, 288, 363, 442, 199, 550, 54,  558, 207,
    92,  60,  551,  543, 293, 202,  353, 511, 267, 511, 371, 387, 457, 337, 201, 404, 222, 62,  458, 356, 353,
    163, 31,  340,  229, 444, 315,  182, 156, 329, 364, 291, 179, 376, 384, 268, 292, 142, 413, 266, 194, 320,
    181, 285, 301,  348, 197, 382,  303, 296, 180, 186, 145, 269, 300, 284, 350, 272, 292, 332, 285, 259, 110,
    286, 270, 81,   131, 225, 269,  225, 243, 279, 276, 135, 79,  59,  240, 202, 235, 105, 224, 239, 237, 173,
    252, 221, 185,  92,  13,  222,  192, 183, 211, 175, 197, 203, 116, 188, 191, 105, 174, 177};
inline const std::vector<double> kLungDied = {
    1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1,
    1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1,
    1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0,
    0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0,
    0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
inline const std::vector<double> kAmlTime = {9, 13, 13, 18, 23, 28, 31, 34, 45, 48, 161, 5,
                                             5, 8,  8,  12, 16, 23, 27, 30, 33, 43, 45};
inline const std::vector<double> kAmlStatus = {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1,
                                               1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};

namespace lifetest {

// Start and end as R's Surv(type = "interval2") takes them: a missing start is left censored,
// a missing end right censored, equal values exact.
struct Interval2 {
    std::vector<double> t1, t2;
};

inline Interval2 lungDays() {
    Interval2 d;
    for (std::size_t i = 0; i < kLungTime.size(); ++i) {
        d.t1.push_back(kLungTime[i]);
        d.t2.push_back(kLungDied[i] == 1 ? kLungTime[i] : NA);
    }
    return d;
}

// lung in months: a death in month m lies in [m, m + 1), in month 0 before 1; a censored time
// is right censored at m (0.5 for month 0).
inline Interval2 lungMonths() {
    Interval2 d;
    for (std::size_t i = 0; i < kLungTime.size(); ++i) {
        const double m = std::floor(kLungTime[i] / 30.44);
        if (kLungDied[i] == 1) {
            d.t1.push_back(m == 0 ? NA : m);
            d.t2.push_back(m + 1);
        } else {
            d.t1.push_back(std::max(m, 0.5));
            d.t2.push_back(NA);
        }
    }
    return d;
}

// lung with the deaths up to day 200 known only to lie before day 200: exact, left and right
// censored times.
inline Interval2 lungEarlyDeathsBefore200() {
    Interval2 d;
    for (std::size_t i = 0; i < kLungTime.size(); ++i) {
        const bool died = kLungDied[i] == 1, early = died && kLungTime[i] <= 200;
        d.t1.push_back(early ? NA : kLungTime[i]);
        d.t2.push_back(!died ? NA : early ? 200.0 : kLungTime[i]);
    }
    return d;
}

inline Interval2 amlWeeks() {
    Interval2 d;
    for (std::size_t i = 0; i < kAmlTime.size(); ++i) {
        d.t1.push_back(kAmlTime[i]);
        d.t2.push_back(kAmlStatus[i] == 1 ? kAmlTime[i] : NA);
    }
    return d;
}

inline double toModel(INT4 code, double t) {
    if (code == LIFE_LOGNORMAL10)
        return std::log10(t);
    return mIsLogLocationScale(code) ? std::log(t) : t;
}

inline LifeFitData cases(const Interval2& d, INT4 code, double unit) {
    LifeFitData data;
    for (std::size_t i = 0; i < d.t1.size(); ++i) {
        LifeCase c;
        const bool s = d.t1[i] != NA, e = d.t2[i] != NA;
        c.kind = !s ? LIFE_LEFT : !e ? LIFE_RIGHT : d.t1[i] == d.t2[i] ? LIFE_EXACT : LIFE_INTERVAL;
        c.start = s ? toModel(code, d.t1[i] / unit) : 0.0;
        c.end = e ? toModel(code, d.t2[i] / unit) : c.start;
        data.cases.push_back(c);
    }
    return data;
}

// Mean and standard deviation of the midpoints as a start.
inline std::vector<double> crudeStart(const LifeFitData& data, INT4 code) {
    double s = 0, ss = 0;
    for (const LifeCase& c : data.cases) {
        const double y = c.kind == LIFE_LEFT       ? c.end
                         : c.kind == LIFE_INTERVAL ? (c.start + c.end) / 2
                                                   : c.start;
        s += y;
        ss += y * y;
    }
    const double n = static_cast<double>(data.cases.size());
    const double mean = s / n, sd = std::sqrt(ss / n - mean * mean);
    if (code == LIFE_EXPONENTIAL || code == LIFE_EXTREME_VALUE1)
        return {mean};
    return {mean, sd};
}

// Fits the cases with tight tolerances; false when the engine refused.
inline bool fit(const LifeFitData& data, INT4 code, std::vector<double>& theta, LifeFitResult& result) {
    LifeLocationScaleModel model(data, code, false);
    theta = crudeStart(data, code);
    LifeFitOptions options;
    options.llTolerance = 1e-10;
    options.parameterTolerance = 1e-10;
    options.maxIterations = 50;
    LifeDamping damping;
    return mLifeMaxLikelihood(model, options, damping, theta, result);
}

} // namespace lifetest
