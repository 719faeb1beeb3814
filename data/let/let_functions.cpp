// The LET function library: per-element functions, whole-column functions, the pair functions
// MOD, IGAMMA and FTP, and the row functions with the rounding functions.
#include "command/macro/macro_tokenizer.h"
#include "data/let/let_eval_internal.h"
#include "numeric/dist_eval.h"
#include "numeric/guarded.h"
#include "numeric/numeric_helpers.h"
#include "numeric/sorting.h"
#include "numeric/special_functions.h"
#include "services/decimals.h"
#include "services/engine_support.h"
#include "services/output_line.h"
#include "session/output_functions.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

constexpr double kMissing = kMissingValue;
constexpr double kLetFunctionsE = 2.718281828459045;

LetOperand at(const LetToken& t) {
    LetOperand op;
    op.column = t.column;
    op.line = t.line;
    return op;
}

bool isWhole(double x) {
    return std::fabs(x - std::round(x)) <= 1E-12;
}

// Ranks of the nonmissing values of v (n rows) into rank[i]; missing rows get kMissing. Ties within
// 1E-12 of their neighbour share the mean of their ranks. Returns the count of nonmissing values.
INT4 rankValues(const LetValues& v, INT4 n, std::vector<double>& rank) {
    std::vector<double> values;
    std::vector<INT4> rows;
    values.reserve(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i)
        if (v.at(i) != kMissing) {
            values.push_back(v.at(i));
            rows.push_back(i);
        }
    const INT4 m = static_cast<INT4>(values.size());
    rank.assign(static_cast<std::size_t>(n), kMissing);
    if (m == 0)
        return 0;
    std::vector<INT4> index(static_cast<std::size_t>(m));
    mIndexSort(values.data(), m, index.data());
    for (INT4 i = 0; i < m;) {
        INT4 j = i;
        while (j + 1 < m &&
               std::fabs(values[static_cast<std::size_t>(index[static_cast<std::size_t>(j + 1)] - 1)] -
                         values[static_cast<std::size_t>(index[static_cast<std::size_t>(j)] - 1)]) <= 1E-12)
            ++j;
        const double mean = (i + 1 + j + 1) / 2.0;
        for (INT4 k = i; k <= j; ++k)
            rank[static_cast<std::size_t>(
                rows[static_cast<std::size_t>(index[static_cast<std::size_t>(k)] - 1)])] = mean;
        i = j + 1;
    }
    return m;
}

// The text of a number as CHAR writes it: one layout for the whole argument.
std::vector<std::string> numbersToText(const LetValues& v, INT4 n, INT4& width) {
    double largest = 0.0;
    bool negative = false;
    std::vector<double> present;
    for (INT4 i = 0; i < n; ++i) {
        const double x = v.at(i);
        if (x == kMissing)
            continue;
        largest = std::max(largest, std::fabs(x));
        negative = negative || x < 0;
        present.push_back(x);
    }
    INT4 integerDigits = 1, decimals = 0;
    mFormatNumber(largest, 6, &integerDigits, &decimals);
    INT4 exponent = 0;
    if (!present.empty())
        mDecimalsForValue(present.data(), 1, static_cast<INT4>(present.size()), exponent, largest);
    decimals = std::clamp<INT4>(std::min(decimals, std::max<INT4>(-exponent, 0)), 0, 7);
    width = std::max<INT4>(integerDigits, 1) + (decimals > 0 ? decimals + 1 : 0) + (negative ? 1 : 0);
    width = std::min<INT4>(width, 8);
    std::vector<std::string> out(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i) {
        const double x = v.at(i);
        if (x == kMissing) {
            out[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(width), ' ');
            continue;
        }
        char buffer[64];
        mFOutData(x, width, decimals, buffer);
        out[static_cast<std::size_t>(i)].assign(buffer, static_cast<std::size_t>(width));
    }
    return out;
}

// A per-element numeric function of one value; `code` set to 8 or 15 for a reported missing.
double elementValue(INT4 fn, double x, double scale, INT4& code) {
    code = 0;
    switch (fn) {
    case 1:
        return std::fabs(x);
    case 2:
        return x > 1E-12 ? 1.0 : x < -1E-12 ? -1.0 : 0.0;
    case 3:
        if (x < 0) {
            code = 8;
            return kMissing;
        }
        return std::sqrt(x);
    case 5:
    case 6:
        if (x == 0) {
            code = 15;
            return kMissing;
        }
        if (x < 0) {
            code = 8;
            return kMissing;
        }
        return fn == 5 ? std::log(x) : std::log10(x);
    case 7:
        // below e^-86 still a double (down to the smallest subnormal, then 0)
        if (x >= 86.0) {
            code = 15;
            return kMissing;
        }
        return std::exp(x);
    case 8: {
        const double r = mLetPower(10.0, x, code);
        return r;
    }
    case 11:
    case 12:
        if (std::fabs(x) > 823549.0) {
            code = 15;
            return kMissing;
        }
        return fn == 11 ? std::sin(x) : std::cos(x);
    case 13:
        if (std::fabs(x) > 823549.0 || std::fabs(std::cos(x)) <= 2E-5) {
            code = 15;
            return kMissing;
        }
        return std::tan(x);
    case 14:
        if (std::fabs(x) > 1.0) {
            code = 15;
            return kMissing;
        }
        if (std::fabs(std::fabs(x) - 1.0) <= 1E-12)
            return std::copysign(std::numbers::pi / 2, x);
        return std::asin(x);
    case 15:
        if (std::fabs(x) > 1.0) {
            code = 15;
            return kMissing;
        }
        if (std::fabs(x) <= 1E-12)
            return std::numbers::pi / 2;
        return std::acos(x);
    case 16:
        return std::atan(x);
    case 21:
        return mLetNonzero(x, 0.01 * scale) ? 0.0 : 1.0;
    case 22:
        return -x;
    case 45:
    case 46: {
        double sign = 1.0;
        const double lg = mLogAbsGamma(x, sign);
        if (lg == kMissing) {
            code = 15;
            return kMissing;
        }
        if (fn == 46)
            return lg;
        if (lg > 86.0) {
            code = 15;
            return kMissing;
        }
        const double g = sign * std::exp(lg);
        return isWhole(x) ? std::round(g) : g;
    }
    case 47:
        return std::numbers::pi * x / 180.0;
    case 48:
        return x * 180.0 / std::numbers::pi;
    case 51:
        if (x >= 0 && isWhole(x))
            return (std::sqrt(x) + std::sqrt(x + 1.0)) / 2.0;
        code = 15;
        return kMissing;
    default:
        return kMissing;
    }
}

// The functions of no argument (the clock, the constants, the decimal and list separators):
// their value pushed; false for every other function.
bool pushConstantFunction(LetEvaluator::State& s, INT4 fn, const LetOperand& where) {
    switch (fn) {
    case 25:
    case 26:
    case 27: {
        double value = kMissing;
        if (fn == 25)
            mNowF(value);
        else if (fn == 26)
            mTodayF(value);
        else
            mTimeOfDayF(value);
        s.pushNumber(value, where);
        return true;
    }
    case 42:
        s.pushNumber(std::numbers::pi, where);
        return true;
    case 43:
        s.pushNumber(kLetFunctionsE, where);
        return true;
    case 44:
        s.pushNumber(kMissing, where);
        return true;
    case 49:
    case 50: {
        char c = ' ';
        if (fn == 49)
            mGetOutputDecimalByRef(c);
        else
            mGetOutputListSeparatorByRef(c);
        s.pushText({std::string(1, c)}, 1, where);
        return true;
    }
    default:
        return false;
    }
}

// Text to number: each text that is one number becomes it, every other one missing.
void pushTextsAsNumbers(LetEvaluator::State& s, const LetValues& v, const LetOperand& where) {
    const INT4 n = v.length;
    if (!v.isText()) {
        s.record(34, 4);
        return;
    }
    const INT4 slot = s.newTemporary(n, 0, v.slot);
    if (slot < 0)
        return;
    double* out = s.temps[slot].numbers.data.get();
    INT4 bad = 0;
    for (INT4 i = 0; i < n; ++i) {
        const std::string& t = v.text(i);
        const INT4 end = static_cast<INT4>(t.size());
        INT4 p = 1, type = 0, length = 0;
        double value = 0.0;
        char token1[1];
        mMacroNextToken(t.data(), p, end, type, token1, length, 0, value);
        INT4 q = p;
        INT4 type2 = 0;
        double ignored = 0.0;
        mMacroNextToken(t.data(), q, end, type2, token1, length, 0, ignored);
        if (type == MACRO_TOKEN_NUMBER && type2 == MACRO_TOKEN_END) {
            out[i] = value;
        } else {
            out[i] = kMissing;
            ++bad;
        }
    }
    s.record(33, 2, bad);
    s.pushNumeric(slot, where);
}

// The date and time functions of texts or numbers.
void pushDateTimeValues(LetEvaluator::State& s, INT4 fn, const LetValues& v, const LetOperand& where) {
    const INT4 n = v.length;
    const INT4 slot = s.newTemporary(n, 0, v.slot);
    if (slot < 0)
        return;
    double* out = s.temps[slot].numbers.data.get();
    INT4 bad = 0;
    for (INT4 i = 0; i < n; ++i) {
        double value = kMissing;
        LONG32 ok = 0;
        const std::string text = v.isText() ? v.text(i) : std::string();
        const LONG32 mode = v.isText() ? 1 : 2;
        const double x = v.isText() ? 0.0 : v.at(i);
        const LONG32 length = static_cast<LONG32>(text.size());
        if (fn == 28)
            mTimeValueF(mode, text.data(), length, x, value, ok);
        else if (fn == 29)
            mTimeDateF(mode, text.data(), length, x, value, ok);
        else
            mTimeClockF(mode, text.data(), length, x, value, ok);
        if (ok == 0 || value == kMissing) {
            value = kMissing;
            ++bad;
        }
        out[i] = value;
    }
    s.record(36, 2, bad);
    s.pushNumeric(slot, where);
}

// The functions over the whole argument (ranks, normal scores, lag, sort, running products and
// sums) into `out`.
void wholeArgumentValues(INT4 fn, const LetValues& v, double* out) {
    const INT4 n = v.length;
    switch (fn) {
    case 9:
    case 17: {
        std::vector<double> rank;
        const INT4 m = rankValues(v, n, rank);
        for (INT4 i = 0; i < n; ++i) {
            const double r = rank[static_cast<std::size_t>(i)];
            if (fn == 17 || r == kMissing) {
                out[i] = r;
            } else {
                double z = kMissing;
                mNormalQuantile((r - 0.375) / (m + 0.25), z);
                out[i] = z;
            }
        }
        break;
    }
    case 10:
        out[0] = kMissing;
        for (INT4 i = 1; i < n; ++i)
            out[i] = v.at(i - 1);
        break;
    case 18: {
        INT4 m = 0;
        for (INT4 i = 0; i < n; ++i)
            if (v.at(i) != kMissing)
                out[m++] = v.at(i);
        std::sort(out, out + m);
        std::fill(out + m, out + n, kMissing);
        break;
    }
    default: {
        double acc = fn == 19 ? 1.0 : 0.0;
        for (INT4 i = 0; i < n; ++i) {
            const double x = v.at(i);
            if (acc != kMissing && x != kMissing && (fn == 20 || std::fabs(acc) < std::exp(86.0)))
                acc = fn == 19 ? acc * x : acc + x;
            else
                acc = kMissing;
            out[i] = acc;
        }
        break;
    }
    }
}

// A function of each element into `out`, with the counts of the values out of its domain (8)
// and of those it cannot give (15) recorded.
void elementValues(LetEvaluator::State& s, INT4 fn, const LetValues& v, double* out) {
    const INT4 n = v.length;
    const double scale = fn == 21 ? [&] {
        double sc = 0.0;
        for (INT4 i = 0; i < n; ++i)
            if (v.at(i) != kMissing)
                sc = std::max(sc, std::fabs(v.at(i)));
        return sc;
    }()
                                  : 0.0;
    INT4 count8 = 0, count15 = 0;
    if (fn == 3) { // the common case, kept simple enough to vectorise
        const double* x = v.data;
        if (v.step == 1) {
            for (INT4 i = 0; i < n; ++i) {
                const double a = x[i];
                count8 += a < 0;
                out[i] = a == kMissing ? kMissing : a < 0 ? kMissing : std::sqrt(a);
            }
        } else {
            out[0] = x[0] == kMissing ? kMissing : x[0] < 0 ? kMissing : std::sqrt(x[0]);
            count8 = x[0] < 0;
        }
    } else if (v.step == 1 && (fn == 1 || fn == 5 || fn == 7)) {
        // ABSO, LOGE and EXPO of a column: their rules written out in one loop each, the
        // values those of elementValue
        const double* x = v.data;
        if (fn == 1) {
            for (INT4 i = 0; i < n; ++i)
                out[i] = x[i] == kMissing ? kMissing : std::fabs(x[i]);
        } else if (fn == 5) {
            for (INT4 i = 0; i < n; ++i) {
                const double a = x[i];
                const bool zero = a == 0, negative = a < 0;
                count15 += zero;
                count8 += negative;
                out[i] = a == kMissing || zero || negative ? kMissing : std::log(a);
            }
        } else {
            for (INT4 i = 0; i < n; ++i) {
                const double a = x[i];
                const bool missing = a == kMissing, large = !missing && a >= 86.0;
                count15 += large;
                out[i] = missing || large ? kMissing : std::exp(a);
            }
        }
    } else {
        for (INT4 i = 0; i < n; ++i) {
            const double x = v.at(i);
            if (x == kMissing) {
                out[i] = kMissing;
                continue;
            }
            INT4 code = 0;
            out[i] = elementValue(fn, x, scale, code);
            count8 += code == 8;
            count15 += code == 15;
        }
    }
    s.record(8, 2, count8);
    s.record(15, 2, count15);
}

} // namespace

double mLetElementValue(INT4 fn, double x, INT4& code) {
    // The scale matters to NOT alone, which is no function of one element.
    return elementValue(fn, x, 0.0, code);
}

void mApplyLetFunction(LetEvaluator::State& s, INT4 fn, const LetToken& token) {
    LetValues v;
    if (!s.pop(v))
        return;
    const LetOperand where = at(token);
    if (pushConstantFunction(s, fn, where))
        return;
    const INT4 n = v.length;
    if (n == 0) {
        s.recordAt(9, 4, v.column, v.line);
        return;
    }
    if (fn == 23) { // text to number
        pushTextsAsNumbers(s, v, where);
        return;
    }
    if (fn == 28 || fn == 29 || fn == 30) { // date and time
        pushDateTimeValues(s, fn, v, where);
        return;
    }
    if (v.isText()) {
        s.record(37, 2, n);
        const INT4 slot = s.newTemporary(n, 0);
        if (slot < 0)
            return;
        std::fill_n(s.temps[slot].numbers.data.get(), n, kMissing);
        s.pushNumeric(slot, where);
        return;
    }
    if (fn == 24) { // number to text
        INT4 width = 1;
        std::vector<std::string> texts = numbersToText(v, n, width);
        s.pushText(std::move(texts), width, where);
        return;
    }

    // Functions over the whole argument compute into a fresh slot; per-element ones in place.
    const bool wholeArgument = fn == 9 || fn == 10 || fn == 17 || fn == 18 || fn == 19 || fn == 20;
    const INT4 slot = s.newTemporary(n, 0, wholeArgument ? -1 : v.slot);
    if (slot < 0)
        return;
    double* out = s.temps[slot].numbers.data.get();
    if (wholeArgument)
        wholeArgumentValues(fn, v, out);
    else
        elementValues(s, fn, v, out);
    s.pushNumeric(slot, where);
}

void mLetColumnStatistic(LetEvaluator::State& s, INT4 fn, const LetToken& token) {
    LetValues v;
    if (!s.pop(v))
        return;
    const LetOperand where = at(token);
    const INT4 n = v.length;
    if (fn == LET_FN_DTYPE) {
        INT4 code = 2;
        if (token.argKind == -1) {
            code = 0;
        } else if (token.argKind == 2) {
            const LetConstantValue c = s.ws->constant(token.argNumber);
            code = c.state == LetConstantValue::TEXT    ? 0
                   : c.state == LetConstantValue::EMPTY ? 10
                                                        : (isWhole(c.number) ? 2 : 1);
        } else if (token.argKind == 3 || token.argKind == 4) {
            code = s.ws->dataTypeCode(token.argKind, token.argNumber);
        } else if (v.isText()) {
            code = 0;
        } else {
            for (INT4 i = 0; i < n && code == 2; ++i)
                if (v.at(i) != kMissing && !isWhole(v.at(i)))
                    code = 1;
        }
        s.pushNumber(code, where);
        return;
    }
    if (n == 0) {
        s.recordAt(9, 4, v.column, v.line);
        return;
    }
    const bool countOnly = fn == 31 || fn == 39 || fn == 40;
    if (v.isText() && !countOnly) {
        s.record(32, 4);
        return;
    }
    auto missing = [&](INT4 i) {
        if (v.isText())
            return v.text(i).find_first_not_of(' ') == std::string::npos;
        return v.at(i) == kMissing;
    };
    INT4 present = 0;
    double sum = 0.0, ssq = 0.0, lo = kMissing, hi = kMissing;
    for (INT4 i = 0; i < n; ++i) {
        if (missing(i))
            continue;
        ++present;
        if (v.isText())
            continue;
        const double x = v.at(i);
        sum += x;
        ssq += x * x;
        lo = lo == kMissing ? x : std::min(lo, x);
        hi = hi == kMissing ? x : std::max(hi, x);
    }
    double r = kMissing;
    switch (fn) {
    case 31:
        r = n;
        break;
    case 32:
        r = sum;
        break;
    case 33:
        r = present > 0 ? sum / present : kMissing;
        break;
    case 34:
        if (present >= 2) {
            const double mean = sum / present;
            double d = 0.0;
            for (INT4 i = 0; i < n; ++i)
                if (v.at(i) != kMissing)
                    d += (v.at(i) - mean) * (v.at(i) - mean);
            r = std::sqrt(d / (present - 1));
        }
        break;
    case 35:
        if (present > 0) {
            std::vector<double> values;
            for (INT4 i = 0; i < n; ++i)
                if (v.at(i) != kMissing)
                    values.push_back(v.at(i));
            std::sort(values.begin(), values.end());
            const std::size_t h = values.size() / 2;
            r = values.size() % 2 ? values[h] : (values[h - 1] + values[h]) / 2.0;
        }
        break;
    case 36:
        r = hi;
        break;
    case 37:
        r = lo;
        break;
    case 38:
        r = ssq;
        break;
    case 39:
        r = present;
        break;
    case 40:
        r = n - present;
        break;
    default:
        break;
    }
    s.pushNumber(r, where);
}

void mLetPairFunction(LetEvaluator::State& s, INT4 fn, const LetToken& token) {
    LetValues b, a;
    INT4 n = 0, slot = -1;
    double* out = s.beginBinary(a, b, n, slot);
    if (out == nullptr)
        return;
    INT4 bounds = 0;
    for (INT4 i = 0; i < n; ++i) {
        const double x = a.at(a.step ? i : 0), y = b.at(b.step ? i : 0);
        if (x == kMissing || y == kMissing) {
            out[i] = kMissing;
            continue;
        }
        if (fn == 1) {
            if (!isWhole(x) || !isWhole(y)) {
                s.record(27, 4);
                return;
            }
            const double d = std::round(y);
            if (d == 0.0) {
                out[i] = kMissing;
                ++bounds;
            } else {
                out[i] = std::fmod(std::round(x), d);
            }
        } else if (fn == 2) {
            out[i] = x < 0 || y <= 0 ? kMissing : mIncompleteGammaC(x, y, false);
        } else {
            const double trials = x, successes = y;
            if (trials >= 1 && isWhole(trials) && isWhole(successes) && successes >= 0 && successes <= trials)
                out[i] = 0.5 * (std::asin(std::sqrt(successes / (trials + 1))) +
                                std::asin(std::sqrt((successes + 1) / (trials + 1))));
            else {
                out[i] = kMissing;
                ++bounds;
            }
        }
    }
    s.record(15, 2, bounds);
    s.pushNumeric(slot, at(token));
}

// The operands of a row function: those above the list marker, all numeric and not empty;
// `length` is the longest. False (the problem recorded) when they cannot be used.
bool mLetRowFunctionArgs(LetEvaluator::State& s, std::vector<LetValues>& args, INT4& length) {
    // The arguments are the operands above the list marker.
    std::size_t marker = s.stack.size();
    while (marker > 0 && s.stack[marker - 1].kind != LetOperand::MARKER)
        --marker;
    if (marker == 0) {
        const std::string_view text = "ERROR1 IN YCHECK";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        s.stopped = true;
        return false;
    }
    const INT4 count = static_cast<INT4>(s.stack.size() - marker);
    if (count > kLetMaxRowArguments) {
        const std::string_view text = "Too many operands";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        s.stopped = true;
        return false;
    }
    args.assign(static_cast<std::size_t>(count), LetValues());
    for (INT4 i = count - 1; i >= 0; --i)
        if (!s.pop(args[static_cast<std::size_t>(i)]))
            return false;
    s.stack.pop_back(); // the marker
    length = 0;
    for (const LetValues& v : args) {
        if (v.isText()) {
            s.record(37, 4);
            return false;
        }
        if (v.length == 0) {
            s.recordAt(9, 4, v.column, v.line);
            return false;
        }
        length = std::max(length, v.length);
    }
    return true;
}

// The values of v rounded to `digits` decimal digits: to the nearest (fn 12), up (13) or down.
void mLetRoundToDigits(const LetValues& v, INT4 fn, double digits, INT4 length, double* out) {
    const INT4 d = static_cast<INT4>(std::clamp(digits, -400.0, 400.0));
    const INT4 negD = -d;
    for (INT4 i = 0; i < length; ++i) {
        const double x = v.at(i);
        if (x == kMissing || x == 0.0) {
            out[i] = x;
            continue;
        }
        if (std::fabs(std::log(std::fabs(x)) + digits * std::log(10.0)) > 709.0) {
            out[i] = kMissing;
            continue;
        }
        const double y = mScaleByPowerOfTen(x, d);
        const double r = fn == 12 ? std::floor(y + 0.5) : fn == 13 ? std::ceil(y) : std::floor(y);
        out[i] = mScaleByPowerOfTen(r, negD);
    }
}

// The statistic fn (1 to 11) of one row: `row` holds its values that are not missing, `have`
// counts the operands that reach the row.
double mLetRowStatistic(INT4 fn, std::vector<double>& row, INT4 have) {
    const INT4 m = static_cast<INT4>(row.size());
    double r = kMissing;
    switch (fn) {
    case 1:
        r = have;
        break;
    case 2:
        r = m;
        break;
    case 3:
        r = have - m;
        break;
    case 4:
        if (m > 0)
            r = std::accumulate(row.begin(), row.end(), 0.0);
        break;
    case 5:
        if (m > 0)
            r = std::accumulate(row.begin(), row.end(), 0.0) / m;
        break;
    case 6:
        if (m >= 2) {
            const double mean = std::accumulate(row.begin(), row.end(), 0.0) / m;
            double d = 0.0;
            for (double x : row)
                d += (x - mean) * (x - mean);
            r = std::sqrt(d / (m - 1));
        }
        break;
    case 7:
        if (m > 0) {
            std::sort(row.begin(), row.end());
            const std::size_t h = row.size() / 2;
            r = row.size() % 2 ? row[h] : (row[h - 1] + row[h]) / 2.0;
        }
        break;
    case 8:
        if (m > 0)
            r = *std::min_element(row.begin(), row.end());
        break;
    case 9:
        if (m > 0)
            r = *std::max_element(row.begin(), row.end());
        break;
    case 10:
        if (m >= 2)
            r = *std::max_element(row.begin(), row.end()) - *std::min_element(row.begin(), row.end());
        break;
    case 11:
        if (m > 0) {
            r = 0.0;
            for (double x : row)
                r += x * x;
        }
        break;
    default:
        break;
    }
    return r;
}

void mLetRowFunction(LetEvaluator::State& s, INT4 fn, const LetToken& token) {
    std::vector<LetValues> args;
    INT4 length = 0;
    if (!mLetRowFunctionArgs(s, args, length))
        return;
    const INT4 count = static_cast<INT4>(args.size());
    const bool rounding = fn >= 12;
    double digits = 0.0;
    if (rounding) {
        if (count > 2 || (count == 2 && args[1].length > 1)) {
            s.record(14, 4);
            return;
        }
        if (count == 2) {
            digits = args[1].at(0);
            if (digits == kMissing || std::fabs(digits - std::round(digits)) > 0.01) {
                s.record(40, 4);
                return;
            }
            digits = std::round(digits);
        }
        length = args[0].length;
    }
    const INT4 slot = s.newTemporary(length, 0);
    if (slot < 0)
        return;
    double* out = s.temps[slot].numbers.data.get();
    if (rounding) {
        mLetRoundToDigits(args[0], fn, digits, length, out);
        s.pushNumeric(slot, at(token));
        return;
    }
    std::vector<double> row;
    row.reserve(args.size());
    for (INT4 i = 0; i < length; ++i) {
        row.clear();
        INT4 have = 0;
        for (const LetValues& v : args) {
            if (v.length > 1 && i >= v.length)
                continue;
            ++have;
            const double x = v.at(v.length == 1 ? 0 : i);
            if (x != kMissing)
                row.push_back(x);
        }
        out[i] = mLetRowStatistic(fn, row, have);
    }
    s.pushNumeric(slot, at(token));
}
