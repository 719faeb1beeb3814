// The term codes of a terms column: factor numbers as decimal digits, factors 10 to 15 as two
// digits, the sign and the position deciding where a 1 could begin either.
#include "doe/factorial/ffactorial_model.h"

#include <gtest/gtest.h>

namespace {

TEST(TermCodeTest, DecodesTheFactorsOfEachCode) {
    struct Case {
        double code;
        INT4 k;
        std::vector<INT4> factors;
    };
    const Case cases[] = {
        {12, 3, {1, 2}},        {13, 3, {1, 3}},    {23, 3, {2, 3}},         {123, 3, {1, 2, 3}},
        {1112, 15, {11, 12}},   {112, 15, {1, 12}}, {110, 15, {1, 10}},      {-1215, 15, {12, 15}},
        {1215, 15, {1, 2, 15}}, {19, 9, {1, 9}},    {210, 10, {2, 10}},      {111, 15, {1, 11}},
        {11, 15, {11}},         {-10, 10, {10}},    {2345, 5, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<INT4> got;
        EXPECT_TRUE(mDecodeTermCode(c.code, c.k, got)) << c.code;
        EXPECT_EQ(got, c.factors) << c.code;
    }
    for (double wrong : {21.0, 0.0, 1000000.0, 1.0, -1.0, 32.0, 124.0, 101.0}) {
        std::vector<INT4> got;
        EXPECT_FALSE(mDecodeTermCode(wrong, 3, got)) << wrong;
    }
}

} // namespace
