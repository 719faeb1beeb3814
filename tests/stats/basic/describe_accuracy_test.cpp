// Accuracy of the mean and standard deviation of DESC on the certified univariate reference
// sets: the digits reached (minus log10 of the relative error) must reach the floor of each set.
#include "stats/basic/describe.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Certified {
    std::vector<double> data;
    double mean = 0.0, sd = 0.0;
};

// The values after the header lines (which start with '#') and the certified mean and sd.
Certified readSet(const std::string& path) {
    Certified c;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') {
            if (const std::size_t at = line.find("ybar:"); at != std::string::npos)
                c.mean = std::stod(line.substr(at + 5));
            else if (const std::size_t s = line.find(" s:"); s != std::string::npos)
                c.sd = std::stod(line.substr(s + 3));
            continue;
        }
        std::istringstream fields(line);
        double x = 0.0;
        while (fields >> x)
            c.data.push_back(x);
    }
    return c;
}

// The folder of these tests; the reference sets lie in tests/stats/strd, shared with the
// regression tests.
std::string sourceFolder() {
    return std::string(ksxtest::testSourceDir()) + "/stats/basic";
}

double digits(double actual, double certified) {
    const double error = std::fabs(actual - certified) / std::fabs(certified);
    return error == 0.0 ? 17.0 : std::min(17.0, -std::log10(error));
}

TEST(DescribeAccuracy, CertifiedMeanAndStandardDeviation) {
    const struct {
        const char* name;
        double meanDigits, sdDigits;
    } sets[] = {{"PiDigits", 14, 12}, {"Lottery", 14, 12},  {"Lew", 14, 12},
                {"Mavro", 14, 12},    {"Michelso", 14, 12}, {"NumAcc1", 14, 12},
                {"NumAcc2", 14, 12},  {"NumAcc3", 14, 9},   {"NumAcc4", 14, 8}};
    for (const auto& set : sets) {
        Certified c = readSet(sourceFolder() + "/../strd/" + set.name + ".dat");
        ASSERT_FALSE(c.data.empty()) << set.name;
        const DescribeRecord r = mDescribeValues(c.data.data(), static_cast<INT4>(c.data.size()));
        const double meanDigits = digits(r[DESC_MEAN - 1], c.mean);
        const double sdDigits = digits(r[DESC_STDEV - 1], c.sd);
        std::printf("%-9s mean %5.1f digits   sd %5.1f digits\n", set.name, meanDigits, sdDigits);
        EXPECT_GE(meanDigits, set.meanDigits) << set.name;
        EXPECT_GE(sdDigits, set.sdDigits) << set.name;
    }
}

} // namespace
