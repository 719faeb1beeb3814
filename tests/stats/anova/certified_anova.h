// The certified one-way analysis-of-variance data sets (SiRstv, SmLs01-09, AtmWtAg): their
// certified results and their data, read from the copies under tests/stats/strd.
#pragma once
#include "support/test_paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ksxtest {

struct Results {
    double ssb, sse, msb, mse, f, r2;
};

// The exact analysis (SSB, SSE, MSB, MSE, F, R-squared) of the stored doubles of SmLs07-09,
// computed once in rational arithmetic.
inline constexpr Results kExactSmLs07 = {1.6801562694014696,   1.8000978373345875, 0.2100195336751837,
                                         0.010000543540747708, 21.00081188781877,  0.4827682743479894};
inline constexpr Results kExactSmLs08 = {16.081914284204238,   18.00097824625708,  2.0102392855255298,
                                         0.010000543470142823, 201.01300409594845, 0.4718471083353959};
inline constexpr Results kExactSmLs09 = {160.09949443572512,   180.00978232919425, 20.01243680446564,
                                         0.010000543462733014, 2001.1349262209505, 0.47072957244381347};

// The folder of the certified sets; empty when they are not there.
inline std::filesystem::path dataFolder() {
    const std::filesystem::path p = std::filesystem::path(ksxtest::testSourceDir()) / "stats/strd";
    return std::filesystem::exists(p / "SmLs01.dat") ? p : std::filesystem::path{};
}

// The certified results and the data (treatment, response) of a file.
inline bool readSet(const std::filesystem::path& file, Results& certified, std::vector<double>& treatment,
                    std::vector<double>& response) {
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    std::size_t dataStart = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string first, second;
        words >> first >> second;
        if (first == "Between" || first == "Within") {
            double df = 0.0, ss = 0.0, ms = 0.0, f = 0.0;
            words >> df >> ss >> ms;
            (first == "Between" ? certified.ssb : certified.sse) = ss;
            (first == "Between" ? certified.msb : certified.mse) = ms;
            if (first == "Between" && (words >> f))
                certified.f = f;
        }
        if (first == "Certified" && second == "R-Squared")
            words >> certified.r2;
        if (first == "Data:")
            dataStart = i + 1;
    }
    for (std::size_t i = dataStart; i < lines.size(); ++i) {
        std::istringstream values(lines[i]);
        double t = 0.0, y = 0.0;
        if (values >> t >> y) {
            treatment.push_back(t);
            response.push_back(y);
        }
    }
    return !response.empty() && certified.sse > 0.0;
}

// The digits that agree: the log relative error, at most 15.
inline double digits(double value, double reference) {
    if (value == reference)
        return 15.0;
    return std::min(15.0, -std::log10(std::fabs(value - reference) / std::fabs(reference)));
}

} // namespace ksxtest
