#include "stats/control_charts/special_causes.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

constexpr char kLinesNote[] = "        (on one side of CL).";

// Marks every point whose run (counted by `step` over the present points) reaches k.
template <typename Step> void runs(const std::vector<INT4>& at, INT4 k, INT4 bit, INT4* flags, Step step) {
    INT4 run = 0;
    for (std::size_t j = 0; j < at.size(); ++j) {
        run = step(j, run);
        if (run >= k)
            flags[at[j]] |= bit;
    }
}

int sign(double d) {
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

} // namespace

void mPutPointNumber(INT4 n) {
    // the field's width as mLinePutFixed works it out for n + 0.1 and no decimals
    const double x = static_cast<double>(n) + 0.1;
    INT4 integerDigits = 1, unused = 0;
    mFormatNumberEngine(x, 6, integerDigits, unused);
    const INT4 digits6 = integerDigits;
    mFormatNumberEngine(x, digits6, integerDigits, unused);
    const INT4 width = std::min(integerDigits, 12);
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    const auto count = static_cast<INT4>(end - digits);
    if (n < 0 || error != std::errc() || count > width) {
        mLinePutInteger(n, 0); // (not a point's number)
        return;
    }
    // its digits at the field's right end, blanks before them, as mFixedField writes them
    char field[12];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field + (width - count), digits, static_cast<std::size_t>(count));
    mLinePutString(width, std::string_view(field, static_cast<std::size_t>(width)));
}

void mEvaluateSpecialCauseTests(const double* x, INT4 n, double c, double s, const std::vector<INT4>& tests,
                                const double* K, bool unequal, INT4* flags) {
    for (INT4 i = 0; i < n; ++i)
        flags[i] = 0;
    if (tests.empty())
        return;
    if (unequal) {
        mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_TEST_S_NOT_PERFORMED_BECAUSE));
        mLinePutText(" LCL and/or UCL are not constant");
        mLineEndAsError();
        return;
    }
    std::vector<INT4> at; // the present points
    at.reserve(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i)
        if (x[i] < kMissingValue)
            at.push_back(i);
    auto v = [&](std::size_t j) { return x[at[j]]; };
    const std::size_t m = at.size();
    for (INT4 t : tests) {
        if (t < 1 || t > 8)
            continue;
        const INT4 bit = 1 << (t - 1);
        const double k = K[t - 1];
        const INT4 ki = static_cast<INT4>(std::lround(k));
        mBreakPoint(static_cast<int64_t>(m));
        switch (t) {
        case 1:
            for (std::size_t j = 0; j < m; ++j)
                if (v(j) > c + k * s || v(j) < c - k * s)
                    flags[at[j]] |= bit;
            break;
        case 2: {
            int side = 0;
            runs(at, ki, bit, flags, [&](std::size_t j, INT4 run) {
                const int now = sign(v(j) - c);
                run = now != 0 && now == side ? run + 1 : now != 0 ? 1 : 0;
                side = now;
                return run;
            });
            break;
        }
        case 3: {
            int direction = 0;
            runs(at, ki, bit, flags, [&](std::size_t j, INT4 run) {
                const int now = j == 0 ? 0 : sign(v(j) - v(j - 1));
                run = now != 0 && now == direction ? run + 1 : now != 0 ? 1 : 0;
                direction = now;
                return run;
            });
            break;
        }
        case 4: {
            int direction = 0;
            runs(at, ki, bit, flags, [&](std::size_t j, INT4 run) {
                const int now = j == 0 ? 0 : sign(v(j) - v(j - 1));
                run = now != 0 && now == -direction ? run + 1 : now != 0 ? 1 : 0;
                direction = now;
                return run;
            });
            break;
        }
        case 5:
        case 6: {
            const double limit = (t == 5 ? 2.0 : 1.0) * s;
            auto side = [&](std::size_t j) { return v(j) > c + limit ? 1 : v(j) < c - limit ? -1 : 0; };
            INT4 above = 0, below = 0; // over the last K + 1 points
            for (std::size_t j = 0; j < m; ++j) {
                const int now = side(j);
                above += now == 1;
                below += now == -1;
                if (j >= static_cast<std::size_t>(ki) + 1) {
                    const int old = side(j - static_cast<std::size_t>(ki) - 1);
                    above -= old == 1;
                    below -= old == -1;
                }
                const bool window =
                    j >= static_cast<std::size_t>(ki) || j + 1 == static_cast<std::size_t>(ki);
                if (window && ((now == 1 && above >= ki) || (now == -1 && below >= ki)))
                    flags[at[j]] |= bit;
            }
            break;
        }
        case 7:
        case 8:
            runs(at, ki, bit, flags, [&](std::size_t j, INT4 run) {
                const bool within = v(j) >= c - s && v(j) <= c + s;
                return within == (t == 7) ? run + 1 : 0;
            });
            break;
        }
    }
}

INT4 mLowestFailedTest(INT4 flags) {
    for (INT4 t = 1; t <= 8; ++t)
        if ((flags & (1 << (t - 1))) != 0)
            return t;
    return 0;
}

void mReportTestFailures(const std::vector<INT4>& tests, const double* K, const std::vector<INT4>& flags) {
    for (INT4 t : tests) {
        if (t < 1 || t > 8)
            continue;
        const INT4 bit = 1 << (t - 1);
        bool header = false;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            mBreakPoint();
            if ((flags[i] & bit) == 0)
                continue;
            if (!header) {
                header = true;
                const INT4 k = static_cast<INT4>(std::lround(K[t - 1]));
                mLinePutText("TEST ");
                mLinePutInteger(t, 0);
                mLinePutText(". ");
                switch (t) {
                case 1:
                    mLinePutText("One point more than ");
                    mLinePutGeneral(K[0], 0, 3);
                    mLinePutText(" sigmas from center line.");
                    break;
                case 2:
                    mLinePutInteger(k, 0);
                    mLinePutText(" points in a row on same side of center line.");
                    break;
                case 3:
                    mLinePutInteger(k, 0);
                    mLinePutText(" points in a row all increasing or all decreasing.");
                    break;
                case 4:
                    mLinePutInteger(k, 0);
                    mLinePutText(" points in a row alternating up and down.");
                    break;
                case 5:
                case 6:
                    mLinePutInteger(k, 0);
                    mLinePutText(" out of ");
                    mLinePutInteger(k + 1, 0);
                    mLinePutText(t == 5 ? " points more than 2 sigmas from center line"
                                        : " points more than 1 sigma from center line");
                    mLineEnd();
                    mLinePutText(kLinesNote);
                    break;
                case 7:
                    mLinePutInteger(k, 0);
                    mLinePutText(" points within 1 sigma of center line (above and below CL).");
                    break;
                default:
                    mLinePutInteger(k, 0);
                    mLinePutText(" points in a row more than 1 sigma from center line");
                    mLineEnd();
                    mLinePutText("        (above and below CL).");
                    break;
                }
                mLineEnd();
                mLinePutText("Test Failed at points: ");
            }
            if (!mLineHasRoom(9))
                mLineEnd();
            mPutPointNumber(static_cast<INT4>(i + 1));
            mLinePutText(" ");
        }
        if (header) {
            mLineEnd();
            mLineEnd();
        }
    }
}
