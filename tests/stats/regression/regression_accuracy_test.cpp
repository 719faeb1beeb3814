// Accuracy of the stored REGRESS coefficients on the certified linear least-squares data sets
// (Norris, Pontius, NoInt1, NoInt2, Longley, Wampler1-5, Filip): the number of significant
// digits that agree with the certified values is printed and must reach 9 (7 for Filip). The
// data files are looked up beside the repository; the test is skipped when they are absent.
#include "regression_session.h"
#include "support/test_paths.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ksxtest;

namespace {

struct CertifiedSet {
    const char* name;
    INT4 degree; // polynomial in the single x column; 0: the data's own predictor columns
    bool constant;
    double minimumDigits;
};

const CertifiedSet kSets[] = {
    {"Norris", 1, true, 9},   {"Pontius", 2, true, 9},  {"NoInt1", 1, false, 9},  {"NoInt2", 1, false, 9},
    {"Longley", 0, true, 9},  {"Wampler1", 5, true, 9}, {"Wampler2", 5, true, 9}, {"Wampler3", 5, true, 9},
    {"Wampler4", 5, true, 9}, {"Wampler5", 5, true, 9}, {"Filip", 10, true, 7},
};

std::filesystem::path dataFolder() {
    if (const char* folder = std::getenv("KSX13_STRD"))
        return folder;
    // the repository root is the folder above the tests' folder
    const std::filesystem::path root = std::filesystem::path(ksxtest::testSourceDir()).parent_path();
    // The copies kept beside the tests, so that every run checks them.
    for (const char* candidate : {"tests/stats/strd", "../shared/data/strd", "../../shared/data/strd"}) {
        const std::filesystem::path p = root / candidate;
        if (std::filesystem::exists(p / "Norris.dat"))
            return p;
    }
    return {};
}

struct FileData {
    std::vector<double> certified;
    std::vector<std::vector<double>> columns; // y, then the x columns
};

bool readSet(const std::filesystem::path& file, FileData& out) {
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    INT4 first = 0, last = 0, number = 0;
    bool inData = false;
    while (std::getline(in, line)) {
        ++number;
        if (first == 0 && line.find("Data ") != std::string::npos && line.find("(lines") != std::string::npos)
            std::sscanf(line.c_str() + line.find("(lines"), "(lines %d to %d)", &first, &last);
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (!inData && word.size() >= 2 && word[0] == 'B' &&
            std::isdigit(static_cast<unsigned char>(word[1]))) {
            double value = 0.0;
            if (words >> value)
                out.certified.push_back(value);
        }
        if (first > 0 && number >= first && number <= last) {
            inData = true;
            std::istringstream values(line);
            std::vector<double> row;
            double v = 0.0;
            while (values >> v)
                row.push_back(v);
            if (out.columns.empty())
                out.columns.resize(row.size());
            for (std::size_t j = 0; j < row.size() && j < out.columns.size(); ++j)
                out.columns[j].push_back(row[j]);
        }
    }
    return !out.certified.empty() && !out.columns.empty();
}

class RegressionAccuracyTest : public RegressionSessionTest,
                               public ::testing::WithParamInterface<CertifiedSet> {};

TEST_P(RegressionAccuracyTest, CertifiedCoefficients) {
    const CertifiedSet& set = GetParam();
    const std::filesystem::path folder = dataFolder();
    if (folder.empty())
        GTEST_SKIP() << "certified data sets not found";
    FileData data;
    ASSERT_TRUE(readSet(folder / (std::string(set.name) + ".dat"), data)) << set.name;
    setColumn(1, data.columns[0]);
    INT4 k = 0;
    if (set.degree == 0) {
        for (std::size_t j = 1; j < data.columns.size(); ++j)
            setColumn(static_cast<INT4>(j) + 1, data.columns[j]);
        k = static_cast<INT4>(data.columns.size()) - 1;
    } else {
        const std::vector<double>& x = data.columns[1];
        for (INT4 d = 1; d <= set.degree; ++d) {
            std::vector<double> power;
            for (double v : x)
                power.push_back(std::pow(v, d));
            setColumn(d + 1, power);
        }
        k = set.degree;
    }
    std::string command = "REGRESS C1 " + std::to_string(k);
    for (INT4 j = 1; j <= k; ++j)
        command += " C" + std::to_string(j + 1);
    std::vector<std::string> lines = {command + ";"};
    if (!set.constant)
        lines.push_back("NOCONSTANT;");
    lines.push_back("COEF C50.");
    const std::string out = joined(run(lines));
    const std::vector<double> b = column(50);
    ASSERT_EQ(b.size(), data.certified.size()) << out;
    double digits = 16.0;
    for (std::size_t j = 0; j < b.size(); ++j) {
        const double c = data.certified[j];
        const double err = std::fabs(b[j] - c);
        const double d = err == 0.0 ? 16.0 : -std::log10(err / (c == 0.0 ? 1.0 : std::fabs(c)));
        digits = std::min(digits, d);
    }
    std::printf("[ digits   ] %-9s %.1f\n", set.name, digits);
    EXPECT_GE(digits, set.minimumDigits) << set.name;
}

INSTANTIATE_TEST_SUITE_P(Certified, RegressionAccuracyTest, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
