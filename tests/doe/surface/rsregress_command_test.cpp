// RSREGRESS as typed, on 10^5 rows: the full quadratic model in three continuous factors leaves
// 99990 degrees of freedom to the residual error (every row a design point of its own, so no
// pure error and no lack of fit), printed under their heading.
#include "commands/command_registration.h"
#include "support/command_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

class RsRegressCommandTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
};

// The line of `lines` that starts with `prefix`, or -1.
int lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

// The first whole number after `skip` characters of the line.
long firstNumber(const std::string& line, std::size_t skip) {
    std::istringstream in(line.substr(skip));
    long n = -1;
    in >> n;
    return n;
}

TEST_F(RsRegressCommandTest, ResidualDegreesOfFreedomOfAHundredThousandRows) {
    constexpr INT4 kRows = 100000;
    std::vector<double> y, x1, x2, x3;
    uint64_t state = 20261217;
    auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (INT4 r = 0; r < kRows; ++r) {
        const double a = 2.0 * uniform() - 1.0, b = 2.0 * uniform() - 1.0, c = 2.0 * uniform() - 1.0;
        x1.push_back(a);
        x2.push_back(b);
        x3.push_back(c);
        y.push_back(10.0 + a - 2.0 * b + 0.5 * c - a * a + 0.3 * b * c + (uniform() - 0.5));
    }
    setColumn(1, y);
    setColumn(2, x1);
    setColumn(3, x2);
    setColumn(4, x3);
    const std::vector<std::string> out = run({"RSREGRESS C1 = C2 C3 C4 C2*C2 C3*C3 C4*C4 C2*C3 C2*C4 C3*C4"});
    const int heading = lineStarting(out, "Source ");
    const int residual = lineStarting(out, "Residual Error");
    const int total = lineStarting(out, "Total");
    ASSERT_NE(heading, -1) << joined(out);
    ASSERT_NE(residual, -1) << joined(out);
    ASSERT_NE(total, -1) << joined(out);
    const std::string& head = out[static_cast<std::size_t>(heading)];
    const std::size_t df = head.find("DF") + 2;
    EXPECT_EQ(firstNumber(out[static_cast<std::size_t>(residual)], 14), 99990);
    EXPECT_EQ(firstNumber(out[static_cast<std::size_t>(total)], 5), 99999);
    // the degrees of freedom end where their heading ends
    for (const int at : {residual, total}) {
        const std::string& line = out[static_cast<std::size_t>(at)];
        ASSERT_GT(line.size(), df) << line;
        EXPECT_NE(line[df - 1], ' ') << head << "\n" << line;
        EXPECT_EQ(line[df], ' ') << head << "\n" << line;
    }
    // no point is repeated: neither lack of fit nor pure error
    EXPECT_EQ(lineStarting(out, "  Lack-of-Fit"), -1) << joined(out);
    EXPECT_EQ(lineStarting(out, "  Pure Error"), -1) << joined(out);
}

} // namespace
