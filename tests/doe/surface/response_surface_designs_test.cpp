// The response-surface designs equal their published constructions: the point sets (coded units,
// compared as sets; centre points counted) of Box-Behnken designs of 3 to 5 factors and of central
// composite designs of 2 and 3 factors, as R builds them (published_designs_r.R made the tables).
#include "commands/command_registration.h"
#include "support/command_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct PublishedDesign {
    const char* kind;
    int factors;
    std::vector<std::string> points;
};

const PublishedDesign kPublished[] = {
    {"BBD",
     3,
     {
         "-1 -1 0",
         "-1 0 -1",
         "-1 0 1",
         "-1 1 0",
         "0 -1 -1",
         "0 -1 1",
         "0 0 0",
         "0 0 0",
         "0 0 0",
         "0 1 -1",
         "0 1 1",
         "1 -1 0",
         "1 0 -1",
         "1 0 1",
         "1 1 0",
     }},
    {"BBD",
     4,
     {
         "-1 -1 0 0", "-1 0 -1 0", "-1 0 0 -1", "-1 0 0 1",  "-1 0 1 0", "-1 1 0 0", "0 -1 -1 0",
         "0 -1 0 -1", "0 -1 0 1",  "0 -1 1 0",  "0 0 -1 -1", "0 0 -1 1", "0 0 0 0",  "0 0 0 0",
         "0 0 0 0",   "0 0 1 -1",  "0 0 1 1",   "0 1 -1 0",  "0 1 0 -1", "0 1 0 1",  "0 1 1 0",
         "1 -1 0 0",  "1 0 -1 0",  "1 0 0 -1",  "1 0 0 1",   "1 0 1 0",  "1 1 0 0",
     }},
    {"BBD",
     5,
     {
         "-1 -1 0 0 0", "-1 0 -1 0 0", "-1 0 0 -1 0", "-1 0 0 0 -1", "-1 0 0 0 1",  "-1 0 0 1 0",
         "-1 0 1 0 0",  "-1 1 0 0 0",  "0 -1 -1 0 0", "0 -1 0 -1 0", "0 -1 0 0 -1", "0 -1 0 0 1",
         "0 -1 0 1 0",  "0 -1 1 0 0",  "0 0 -1 -1 0", "0 0 -1 0 -1", "0 0 -1 0 1",  "0 0 -1 1 0",
         "0 0 0 -1 -1", "0 0 0 -1 1",  "0 0 0 0 0",   "0 0 0 0 0",   "0 0 0 0 0",   "0 0 0 0 0",
         "0 0 0 0 0",   "0 0 0 0 0",   "0 0 0 1 -1",  "0 0 0 1 1",   "0 0 1 -1 0",  "0 0 1 0 -1",
         "0 0 1 0 1",   "0 0 1 1 0",   "0 1 -1 0 0",  "0 1 0 -1 0",  "0 1 0 0 -1",  "0 1 0 0 1",
         "0 1 0 1 0",   "0 1 1 0 0",   "1 -1 0 0 0",  "1 0 -1 0 0",  "1 0 0 -1 0",  "1 0 0 0 -1",
         "1 0 0 0 1",   "1 0 0 1 0",   "1 0 1 0 0",   "1 1 0 0 0",
     }},
    {"CCD",
     2,
     {
         "-1 -1",
         "-1 1",
         "-1.414214 0",
         "0 -1.414214",
         "0 0",
         "0 0",
         "0 0",
         "0 0",
         "0 0",
         "0 1.414214",
         "1 -1",
         "1 1",
         "1.414214 0",
     }},
    {"CCD",
     3,
     {
         "-1 -1 -1",     "-1 -1 1", "-1 1 -1", "-1 1 1", "-1.681793 0 0", "0 -1.681793 0", "0 0 -1.681793",
         "0 0 0",        "0 0 0",   "0 0 0",   "0 0 0",  "0 0 0",         "0 0 0",         "0 0 1.681793",
         "0 1.681793 0", "1 -1 -1", "1 -1 1",  "1 1 -1", "1 1 1",         "1.681793 0 0",
     }},
};

class ResponseSurfaceDesignsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
};

std::string number(double x) {
    const double r = std::round(x * 1e6) / 1e6;
    char text[32];
    if (r == std::floor(r))
        std::snprintf(text, sizeof text, "%.0f", r);
    else
        std::snprintf(text, sizeof text, "%.6f", r);
    std::string s = text;
    if (s.find('.') != std::string::npos)
        while (s.back() == '0')
            s.pop_back();
    return s == "-0" ? "0" : s;
}

TEST_F(ResponseSurfaceDesignsTest, PointSetsEqualThePublishedConstructions) {
    for (const PublishedDesign& d : kPublished) {
        SCOPED_TRACE(std::string(d.kind) + " " + std::to_string(d.factors));
        const std::string command = std::string(d.kind) + "ESIGN " + std::to_string(d.factors) + ";";
        const std::string columns = "XMATRIX C1-C" + std::to_string(d.factors) + ".";
        run({command, "BRIEF 0;", columns});
        std::vector<std::vector<double>> values;
        for (int c = 1; c <= d.factors; ++c)
            values.push_back(column(c));
        ASSERT_EQ(values[0].size(), d.points.size());
        std::vector<std::string> got;
        for (std::size_t r = 0; r < values[0].size(); ++r) {
            std::string row;
            for (int c = 0; c < d.factors; ++c)
                row += (c > 0 ? " " : "") + number(values[static_cast<std::size_t>(c)][r]);
            got.push_back(row);
        }
        std::vector<std::string> expected = d.points;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

} // namespace
