#include "doe/taguchi/taguchi_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taguchi {

namespace {

double meanOf(const std::vector<double>& y) {
    double s = 0;
    for (double v : y)
        s += v;
    return s / static_cast<double>(y.size());
}

bool varianceOf(const std::vector<double>& y, double& variance) {
    if (y.size() < 2)
        return false;
    const double m = meanOf(y);
    double ss = 0;
    for (double v : y)
        ss += (v - m) * (v - m);
    variance = ss / static_cast<double>(y.size() - 1);
    return true;
}

} // namespace

bool mStaticSN(const std::vector<double>& y, INT4 kind, double& sn) {
    if (y.empty())
        return false;
    double variance = 0;
    switch (kind) {
    case SN_LARGER_IS_BETTER: {
        double s = 0;
        for (double v : y) {
            if (v == 0)
                return false;
            s += 1.0 / (v * v);
        }
        sn = -10.0 * std::log10(s / static_cast<double>(y.size()));
        return true;
    }
    case SN_SMALLER_IS_BETTER: {
        double s = 0;
        for (double v : y)
            s += v * v;
        if (s == 0)
            return false;
        sn = -10.0 * std::log10(s / static_cast<double>(y.size()));
        return true;
    }
    case SN_NOMINAL_2: {
        if (!varianceOf(y, variance) || variance <= 0)
            return false;
        const double m = meanOf(y);
        if (m == 0)
            return false;
        sn = 10.0 * std::log10(m * m / variance);
        return true;
    }
    default:
        if (!varianceOf(y, variance) || variance <= 0)
            return false;
        sn = -10.0 * std::log10(variance);
        return true;
    }
}

StaticRun mStaticRun(const std::vector<double>& y, INT4 kind) {
    StaticRun r;
    if (y.empty())
        return r;
    r.mean = meanOf(y);
    double variance = 0;
    if (varianceOf(y, variance)) {
        r.hasStdev = true;
        r.stdev = std::sqrt(variance);
        r.lnStdev = r.stdev > 0 ? std::log(r.stdev) : 0;
        r.cv = r.mean != 0 ? r.stdev / r.mean : 0;
    }
    r.hasSN = mStaticSN(y, kind, r.sn);
    return r;
}

bool mDynamicRun(const std::vector<double>& signal, const std::vector<double>& y, bool useReference,
                 double yRef, double sRef, DynamicRun& out) {
    out = DynamicRun{};
    const std::size_t n = std::min(signal.size(), y.size());
    if (n < 2)
        return false;
    double sxx = 0, sxy = 0;
    if (useReference) {
        for (std::size_t i = 0; i < n; ++i) {
            sxx += (signal[i] - sRef) * (signal[i] - sRef);
            sxy += (signal[i] - sRef) * (y[i] - yRef);
        }
        if (sxx == 0)
            return false;
        out.slope = sxy / sxx;
        out.intercept = yRef - out.slope * sRef;
    } else {
        double mx = 0, my = 0;
        for (std::size_t i = 0; i < n; ++i) {
            mx += signal[i];
            my += y[i];
        }
        mx /= static_cast<double>(n);
        my /= static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) {
            sxx += (signal[i] - mx) * (signal[i] - mx);
            sxy += (signal[i] - mx) * (y[i] - my);
        }
        if (sxx == 0)
            return false;
        out.slope = sxy / sxx;
        out.intercept = my - out.slope * mx;
    }
    const std::size_t df = n - (useReference ? 1 : 2);
    if (df > 0) {
        double sse = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double e = y[i] - out.intercept - out.slope * signal[i];
            sse += e * e;
        }
        const double mse = sse / static_cast<double>(df);
        out.hasRmse = true;
        out.rmse = std::sqrt(mse);
        out.lnRmse = out.rmse > 0 ? std::log(out.rmse) : 0;
        if (mse > 0 && out.slope != 0) {
            out.hasSN = true;
            out.sn = 10.0 * std::log10(out.slope * out.slope / mse);
        }
    }
    return true;
}

ResponseTable mResponseTable(const std::vector<std::vector<double>>& factors,
                             const std::vector<double>& statistic, const std::vector<bool>& present) {
    ResponseTable t;
    for (const auto& factor : factors) {
        std::vector<double> levels;
        for (std::size_t r = 0; r < factor.size() && r < statistic.size(); ++r)
            if (present[r] && std::find(levels.begin(), levels.end(), factor[r]) == levels.end())
                levels.push_back(factor[r]);
        std::sort(levels.begin(), levels.end());
        std::vector<double> means;
        for (double level : levels) {
            double s = 0;
            INT4 n = 0;
            for (std::size_t r = 0; r < factor.size() && r < statistic.size(); ++r)
                if (present[r] && factor[r] == level) {
                    s += statistic[r];
                    ++n;
                }
            means.push_back(s / n);
        }
        const double delta = means.empty() ? 0.0
                                           : *std::max_element(means.begin(), means.end()) -
                                                 *std::min_element(means.begin(), means.end());
        t.levelValues.push_back(levels);
        t.means.push_back(means);
        t.delta.push_back(delta);
    }
    for (std::size_t i = 0; i < t.delta.size(); ++i) {
        INT4 rank = 1;
        for (std::size_t j = 0; j < t.delta.size(); ++j)
            if (t.delta[j] > t.delta[i])
                ++rank;
        t.rank.push_back(rank);
    }
    return t;
}

std::vector<std::string> mFormatResponseTable(const std::string& title, const std::vector<std::string>& names,
                                              const ResponseTable& table, INT4 decimals) {
    std::vector<std::string> lines{title, ""};
    constexpr int kWidth = 9;
    auto cell = [](const std::string& text) {
        std::string c = text.substr(0, kWidth - 1);
        return std::string(static_cast<std::size_t>(kWidth) - c.size(), ' ') + c;
    };
    auto number = [decimals](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), v);
        return std::string(buffer);
    };
    std::string head = "Level";
    for (const std::string& n : names)
        head += cell(n);
    lines.push_back(head);
    std::size_t levels = 0;
    for (const auto& m : table.means)
        levels = std::max(levels, m.size());
    for (std::size_t l = 0; l < levels; ++l) {
        char label[32];
        std::snprintf(label, sizeof label, "%-5lu", static_cast<unsigned long>(l + 1));
        std::string line = label;
        for (const auto& m : table.means)
            line += cell(l < m.size() ? number(m[l]) : std::string());
        lines.push_back(line);
    }
    std::string delta = "Delta", rank = "Rank ";
    for (std::size_t f = 0; f < table.delta.size(); ++f) {
        delta += cell(number(table.delta[f]));
        rank += cell(std::to_string(table.rank[f]));
    }
    lines.push_back(delta);
    lines.push_back(rank);
    return lines;
}

} // namespace taguchi
