// The common fixed format of a set of numbers: the decimals every value needs, read from its
// print with 15 decimals rounded to the 17th character, so that the binary error of a value
// (15.86 prints as 15.859999999999999, 123.456 as 123.456000000000003) gives no decimals.
#include "command/common_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string printed(const std::vector<double>& values, double value) {
    std::string format;
    mGetCommonFormatString(values.data(), static_cast<INT4>(values.size()), format);
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

TEST(CommonFormatTest, DecimalsEveryValueNeeds) {
    struct Case {
        std::vector<double> values;
        double shown;
        const char* text;
    };
    const Case cases[] = {
        {{1.5, 2.25}, 1.5, "1.50"},
        {{3.0}, 3.0, "3"},
        {{}, 2.0, "2"},
        {{-0.125, 4}, 4, "4.000"},
        {{123.456}, 123.456, "123.456"},
        {{1000.7, 10}, 10, "10.0"},
        {{0.1, 0.3}, 0.3, "0.3"},
        {{1e-5}, 1e-5, "0.00001"},
        {{15.86, 44.14}, 44.14, "44.14"},
        {{1.0 / 3}, 1.0 / 3, "0.33333333333333"},
        {{-1.0 / 19}, -1.0 / 19, "-0.05263157894737"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(c.values, c.shown), c.text) << c.shown;
    EXPECT_EQ(mFormatWithCommonFormat(20.5), "20.5");
}

} // namespace
