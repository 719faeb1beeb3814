// Running the postfix program of a LET statement: the operand stack, operand preparation, the
// lengths of results, arithmetic, comparisons and logic, subscripts and the assignment. Whole
// columns are worked at once; temporary results keep their storage between statements.
#include "data/let/let_eval_internal.h"
#include "numeric/whole_power.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double M = kMissingValue;

// out[i] = f(a[i], b[i]) over n rows, with loops specialised by the operands' steps so that the
// compiler can vectorise the common cases.
template <class F> void binaryLoop(const LetValues& a, const LetValues& b, INT4 n, double* out, F f) {
    const double *x = a.data, *y = b.data;
    if (a.step == 1 && b.step == 1) {
        for (INT4 i = 0; i < n; ++i)
            out[i] = f(x[i], y[i]);
    } else if (a.step == 1) {
        const double v = y[0];
        for (INT4 i = 0; i < n; ++i)
            out[i] = f(x[i], v);
    } else if (b.step == 1) {
        const double v = x[0];
        for (INT4 i = 0; i < n; ++i)
            out[i] = f(v, y[i]);
    } else {
        const double u = x[0], v = y[0];
        for (INT4 i = 0; i < n; ++i)
            out[i] = f(u, v);
    }
}

#if defined(__SSE2__)
struct Sse2Add {
    __m128d operator()(__m128d x, __m128d y) const { return _mm_add_pd(x, y); }
};
struct Sse2Subtract {
    __m128d operator()(__m128d x, __m128d y) const { return _mm_sub_pd(x, y); }
};
struct Sse2Multiply {
    __m128d operator()(__m128d x, __m128d y) const { return _mm_mul_pd(x, y); }
};
#else
struct Sse2Add {};
struct Sse2Subtract {};
struct Sse2Multiply {};
#endif

// out[i] = op(a[i], b[i]) over n rows, M where either operand is M: two rows at a time with no
// branch, where the processor can (the same values as one at a time; out may be an operand's own
// storage, each row read before it is written).
template <class F, class V>
void arithmeticLoop(const LetValues& a, const LetValues& b, INT4 n, double* out, F op,
                    [[maybe_unused]] V pair) {
    INT4 i = 0;
#if defined(__SSE2__)
    if (n >= 2 && (a.step == 1 || b.step == 1)) {
        const __m128d missing = _mm_set1_pd(M);
        const __m128d u = _mm_set1_pd(a.data[0]), v = _mm_set1_pd(b.data[0]);
        const auto two = [&](__m128d x, __m128d y) {
            const __m128d skip = _mm_or_pd(_mm_cmpeq_pd(x, missing), _mm_cmpeq_pd(y, missing));
            return _mm_or_pd(_mm_and_pd(skip, missing), _mm_andnot_pd(skip, pair(x, y)));
        };
        if (a.step == 1 && b.step == 1)
            for (; i + 2 <= n; i += 2)
                _mm_storeu_pd(out + i, two(_mm_loadu_pd(a.data + i), _mm_loadu_pd(b.data + i)));
        else if (a.step == 1)
            for (; i + 2 <= n; i += 2)
                _mm_storeu_pd(out + i, two(_mm_loadu_pd(a.data + i), v));
        else
            for (; i + 2 <= n; i += 2)
                _mm_storeu_pd(out + i, two(u, _mm_loadu_pd(b.data + i)));
    }
#endif
    for (; i < n; ++i) {
        const double x = a.at(i), y = b.at(i);
        out[i] = x == M || y == M ? M : op(x, y);
    }
}

// The largest absolute nonmissing value of an operand (0 when none); of a block of a column,
// the whole column's.
double scaleOf(const LetValues& v, INT4 n) {
    if (v.wholeScale >= 0.0)
        return v.wholeScale;
    double s = 0.0;
    const INT4 rows = v.step == 0 ? 1 : n;
    for (INT4 i = 0; i < rows; ++i) {
        const double x = v.at(i);
        if (x != M)
            s = std::max(s, std::fabs(x));
    }
    return s;
}

} // namespace

// ---- State helpers ----

void LetEvaluator::State::record(INT4 code, INT4 severity, INT4 times) {
    if (times <= 0)
        return;
    mRecordLetError(*errors, code, severity);
    // Further repeats raise the counts only (the entry, when listed, is the one just touched).
    errors->total += times - 1;
    if (severity == 4)
        errors->fatal += times - 1;
    for (LetErrorEntry& e : errors->entries)
        if (e.code == code && e.column == errors->column && e.line == errors->line)
            e.repeat += times - 1;
    if (severity == 4)
        stopped = true;
}

void LetEvaluator::State::recordAt(INT4 code, INT4 severity, INT4 column, INT4 line) {
    const INT4 c = errors->column, l = errors->line;
    errors->column = column;
    errors->line = line;
    record(code, severity);
    errors->column = c;
    errors->line = l;
}

void LetEvaluator::State::prepare(const LetOperand& op, LetValues& v) {
    v = LetValues{};
    v.column = op.column;
    v.line = op.line;
    v.sourceKind = op.kind;
    v.sourceNumber = mTruncToInt4(op.value);
    switch (op.kind) {
    case LetOperand::COLUMN:
    case LetOperand::ELEMENT: {
        const INT4 n = mTruncToInt4(op.value);
        if (n < 1 || n > 4000) {
            recordAt(14, 4, op.column, op.line);
            return;
        }
        const INT4 rows = ws->columnRows(n);
        const INT4 width = ws->columnWidth(n);
        if (op.kind == LetOperand::ELEMENT) {
            if (op.row >= 1 && op.row <= rows) {
                v.length = 1;
                v.width = width;
                if (width > 0) {
                    v.texts.push_back(ws->columnText(n, op.row));
                } else {
                    v.single = ws->columnNumbers(n)[op.row - 1];
                    v.data = &v.single;
                }
            } else if (rows == 0) {
                v.length = 0;
            } else if (width > 0) {
                recordAt(5, 4, op.column, op.line);
            } else {
                v.length = 1;
                v.single = M;
                v.data = &v.single;
            }
            return;
        }
        if (windowLength >= 0) { // block-wise run: numeric columns of one length only
            v.length = windowLength;
            v.step = windowLength == 1 ? 0 : 1;
            v.data = ws->columnNumbers(n) + windowStart;
            v.wholeScale = columnScale(n);
            return;
        }
        v.length = rows;
        v.width = width;
        v.step = rows == 1 ? 0 : 1;
        if (width > 0) {
            v.texts.reserve(static_cast<std::size_t>(rows));
            for (INT4 r = 1; r <= rows; ++r)
                v.texts.push_back(ws->columnText(n, r));
        } else {
            v.data = ws->columnNumbers(n);
        }
        return;
    }
    case LetOperand::CONSTANT: {
        const INT4 k = mTruncToInt4(op.value);
        if (k < 0) {
            const std::string& text = program->literals[static_cast<std::size_t>(-k - 1)];
            v.length = 1;
            v.width = std::max<INT4>(static_cast<INT4>(text.size()), 1);
            v.texts.push_back(text);
            return;
        }
        if (k < 1 || k > 1000) {
            recordAt(14, 4, op.column, op.line);
            return;
        }
        const LetConstantValue c = ws->constant(k);
        if (c.state == LetConstantValue::NUMBER) {
            v.length = 1;
            v.single = c.number;
            v.data = &v.single;
        } else if (c.state == LetConstantValue::TEXT) {
            v.length = 1;
            v.width = std::max<INT4>(static_cast<INT4>(c.text.size()), 1);
            v.texts.push_back(c.text);
        }
        return;
    }
    case LetOperand::NUMBER:
        v.length = 1;
        v.single = op.value;
        v.data = &v.single;
        return;
    case LetOperand::TEMPORARY: {
        const INT4 slot = mTruncToInt4(op.value);
        LetTemporary& t = temps[slot];
        t.used = false;
        v.slot = slot;
        v.length = t.length;
        v.width = t.width;
        v.step = t.length == 1 ? 0 : 1;
        if (t.width > 0)
            v.texts = std::move(t.texts);
        else
            v.data = t.numbers.data.get();
        return;
    }
    default:
        v.length = 0;
        return;
    }
}

double LetEvaluator::State::columnScale(INT4 column) {
    for (const auto& [number, scale] : columnScales)
        if (number == column)
            return scale;
    const double* x = ws->columnNumbers(column);
    const INT4 rows = ws->columnRows(column);
    double scale = 0.0;
    for (INT4 i = 0; i < rows; ++i)
        if (x[i] != M)
            scale = std::max(scale, std::fabs(x[i]));
    columnScales.emplace_back(column, scale);
    return scale;
}

bool LetEvaluator::State::pop(LetValues& v) {
    if (stack.empty()) {
        mPutInternalError("LETCMND ", "230300");
        stopped = true;
        return false;
    }
    const LetOperand op = stack.back();
    stack.pop_back();
    if (op.kind == LetOperand::MARKER) {
        mPutInternalError("LETCMND ", "230700");
        stopped = true;
        return false;
    }
    prepare(op, v);
    return !fatal();
}

INT4 LetEvaluator::State::newTemporary(INT4 length, INT4 width, INT4 reuse) {
    INT4 slot = -1;
    if (reuse >= 0 && !temps[reuse].used)
        slot = reuse;
    for (INT4 i = 0; slot < 0 && i < kLetMaxTemporaries; ++i)
        if (!temps[i].used)
            slot = i;
    if (slot < 0) {
        record(26, 4);
        return -1;
    }
    LetTemporary& t = temps[slot];
    t.used = true;
    t.length = length;
    t.width = width;
    if (width == 0)
        t.numbers.ensure(static_cast<std::size_t>(std::max<INT4>(length, 1)));
    return slot;
}

void LetEvaluator::State::pushNumeric(INT4 slot, const LetOperand& where) {
    LetTemporary& t = temps[slot];
    if (t.length == 1) {
        t.used = false;
        pushNumber(t.numbers.data[0], where);
        return;
    }
    LetOperand op = where;
    op.kind = LetOperand::TEMPORARY;
    op.value = slot;
    stack.push_back(op);
}

void LetEvaluator::State::pushNumber(double value, const LetOperand& where) {
    LetOperand op = where;
    op.kind = LetOperand::NUMBER;
    op.value = value;
    stack.push_back(op);
}

void LetEvaluator::State::pushText(std::vector<std::string> texts, INT4 width, const LetOperand& where) {
    const INT4 slot = newTemporary(static_cast<INT4>(texts.size()), std::max<INT4>(width, 1));
    if (slot < 0)
        return;
    temps[slot].texts = std::move(texts);
    LetOperand op = where;
    op.kind = LetOperand::TEMPORARY;
    op.value = slot;
    stack.push_back(op);
}

double* LetEvaluator::State::beginBinary(LetValues& a, LetValues& b, INT4& n, INT4& slot) {
    if (!pop(b) || !pop(a))
        return nullptr;
    if (a.isText() || b.isText()) {
        record(32, 4);
        return nullptr;
    }
    n = resultLength(a, b);
    if (n == 0)
        return nullptr;
    slot = newTemporary(n, 0, a.slot >= 0 ? a.slot : b.slot);
    if (slot < 0)
        return nullptr;
    return temps[slot].numbers.data.get();
}

INT4 LetEvaluator::State::resultLength(const LetValues& a, const LetValues& b) {
    if (a.length == 0 || b.length == 0) {
        if (a.length == 0)
            recordAt(9, 4, a.column, a.line);
        if (b.length == 0)
            recordAt(9, 4, b.column, b.line);
        return 0;
    }
    if (a.length == b.length || b.length == 1)
        return a.length;
    if (a.length == 1)
        return b.length;
    record(4, 2);
    return std::min(a.length, b.length);
}

// ---- Arithmetic, comparisons, logic ----

bool mLetIsElementFunction(INT4 fn) {
    return (fn >= 1 && fn <= 8 && fn != 4) || (fn >= 11 && fn <= 16) || (fn >= 45 && fn <= 48) || fn == 51;
}

double mLetPower(double a, double b, INT4& code) {
    code = 0;
    if (b == 0.0)
        return 1.0;
    if (a > 0.0) {
        const double t = b * std::log(a);
        if (t > 86.0) {
            code = 15;
            return M;
        }
        return std::pow(a, b); // a small power stays a double down to the smallest subnormal
    }
    if (a == 0.0) {
        if (b > 0.0)
            return 0.0;
        code = 15;
        return M;
    }
    const double t = b * std::log(-a);
    if (t > 86.0) {
        code = 15;
        return M;
    }
    const double whole = std::round(b);
    if (std::fabs(b - whole) <= 1E-12 * std::max(1.0, std::fabs(b)))
        return std::pow(a, whole);
    const double k = std::round(1.0 / b);
    if (k != 0.0 && 1.0 / k == b) {
        if (std::fmod(std::fabs(k), 2.0) == 1.0)
            return -std::pow(-a, b);
    }
    code = 8;
    return M;
}

void mLetArithmetic(LetEvaluator::State& s, INT4 op, const LetToken& token) {
    LetValues b, a;
    INT4 n = 0, slot = -1;
    double* out = s.beginBinary(a, b, n, slot);
    if (out == nullptr)
        return;
    INT4 divideByZero = 0, bounds = 0, negative = 0;
    switch (op) {
    case 1:
        arithmeticLoop(
            a, b, n, out, [](double x, double y) { return x + y; }, Sse2Add{});
        break;
    case 2:
        arithmeticLoop(
            a, b, n, out, [](double x, double y) { return x - y; }, Sse2Subtract{});
        break;
    case 3:
        arithmeticLoop(
            a, b, n, out, [](double x, double y) { return x * y; }, Sse2Multiply{});
        break;
    case 4:
        binaryLoop(a, b, n, out, [&](double x, double y) {
            if (x == M || y == M)
                return M;
            if (y == 0.0) {
                ++divideByZero;
                return M;
            }
            return x / y;
        });
        break;
    default: {
        const auto power = [&](double x, double y) {
            if (x == M || y == M)
                return M;
            INT4 code = 0;
            const double r = mLetPower(x, y, code);
            bounds += code == 15;
            negative += code == 8;
            return r;
        };
        const double y = b.data[0];
        if (b.step != 0 || y == M || y == 0.0 || !std::isfinite(y)) {
            binaryLoop(a, b, n, out, power);
            break;
        }
        // One exponent (x**3): a base whose logarithm times the exponent is well inside the
        // limits of +-86 that mLetPower tests takes the power that mLetPower would take, without
        // the logarithm; any other base goes through mLetPower.
        const double reach = std::min(85.0 / std::fabs(y), 700.0); // the bounds stay finite
        const double low = std::exp(-reach), high = std::exp(reach);
        const double whole = std::round(y);
        const bool integral = std::fabs(y - whole) <= 1E-12 * std::max(1.0, std::fabs(y));
        const auto one = [&](double x, double) {
            const double size = std::fabs(x);
            if (size >= low && size <= high && x != M && (x > 0.0 || integral))
                return std::pow(x, x > 0.0 ? y : whole);
            return power(x, y);
        };
        // A column squared or cubed: a block's powers that take no pow at once, then the others.
        // The block's bases are copied first, as the result may take the column's own storage.
        if (a.step == 1 && (y == 2.0 || y == 3.0) && M > high) {
            constexpr INT4 kBlock = 1024;
            double bases[kBlock];
            for (INT4 from = 0; from < n; from += kBlock) {
                const INT4 count = std::min(kBlock, n - from);
                std::copy_n(a.data + from, count, bases);
                mWholePowersWithoutPow(bases, count, static_cast<int>(y), low, high, out + from);
                for (INT4 i = 0; i < count; ++i)
                    if (std::isnan(out[from + i]))
                        out[from + i] = one(bases[i], y);
            }
            break;
        }
        binaryLoop(a, b, n, out, one);
    }
    }
    s.record(15, 2, divideByZero + bounds);
    s.record(8, 2, negative);
    LetOperand where;
    where.column = token.column;
    where.line = token.line;
    s.pushNumeric(slot, where);
}

namespace {

void mLetCompareNumbers(LetEvaluator::State& s, INT4 kind, INT4 op, const LetValues& a, const LetValues& b,
                        INT4 n, double* out) {
    const double sa = scaleOf(a, n), sb = scaleOf(b, n);
    const double scale = 0.01 * std::max(sa, sb);
    const double za = 0.01 * sa, zb = 0.01 * sb;
    auto nonzeroA = [&](double x) { return mLetNonzero(x, za); };
    auto nonzeroB = [&](double x) { return mLetNonzero(x, zb); };
    if (kind == LET_OR) {
        binaryLoop(a, b, n, out, [&](double x, double y) {
            if (x != M && y != M)
                return nonzeroA(x) || nonzeroB(y) ? 1.0 : 0.0;
            if (x == M && y == M)
                return M;
            return (x == M ? nonzeroB(y) : nonzeroA(x)) ? 1.0 : M;
        });
        return;
    }
    if (kind == LET_AND) {
        binaryLoop(a, b, n, out, [&](double x, double y) {
            if (x != M && y != M)
                return nonzeroA(x) && nonzeroB(y) ? 1.0 : 0.0;
            if (x == M && y == M)
                return M;
            return (x == M ? nonzeroB(y) : nonzeroA(x)) ? M : 0.0;
        });
        return;
    }
    (void)s;
    binaryLoop(a, b, n, out, [&](double x, double y) { return mLetCompareValues(op, x, y, scale); });
}

// Text comparison op (1 =, 2 ~=, 3 >=, 4 >, 5 <=, 6 <) of a and b, element by element, as 1 or 0.
void mLetCompareText(LetEvaluator::State& s, INT4 op, const LetValues& a, const LetValues& b, INT4 n,
                     double* out) {
    for (INT4 i = 0; i < n; ++i) {
        const INT4 c = s.ws->compareText(a.text(a.step ? i : 0), b.text(b.step ? i : 0));
        bool r = false;
        switch (op) {
        case 1:
            r = c == 0;
            break;
        case 2:
            r = c != 0;
            break;
        case 3:
            r = c >= 0;
            break;
        case 4:
            r = c > 0;
            break;
        case 5:
            r = c <= 0;
            break;
        default:
            r = c < 0;
        }
        out[i] = r ? 1.0 : 0.0;
    }
}

void compare(LetEvaluator::State& s, const LetToken& token) {
    LetValues b, a;
    if (!s.pop(b) || !s.pop(a))
        return;
    if (a.isText() != b.isText()) {
        s.record(32, 4);
        return;
    }
    if (a.isText() && token.kind != LET_COMPARE) {
        s.record(31, 4);
        return;
    }
    const INT4 n = s.resultLength(a, b);
    if (n == 0)
        return;
    const INT4 slot = s.newTemporary(n, 0, a.slot >= 0 ? a.slot : b.slot);
    if (slot < 0)
        return;
    double* out = s.temps[slot].numbers.data.get();
    const INT4 op = static_cast<INT4>(token.value);
    if (a.isText())
        mLetCompareText(s, op, a, b, n, out);
    else
        mLetCompareNumbers(s, token.kind, op, a, b, n, out);
    LetOperand where;
    where.column = token.column;
    where.line = token.line;
    s.pushNumeric(slot, where);
}

void subscript(LetEvaluator::State& s, const LetToken& token) {
    if (s.stack.size() < 2) {
        mPutInternalError("LETCMND ", "230300");
        s.stopped = true;
        return;
    }
    const LetOperand rowOp = s.stack.back();
    s.stack.pop_back();
    LetOperand& col = s.stack.back();
    double value = M;
    if (rowOp.kind == LetOperand::NUMBER) {
        value = rowOp.value;
    } else if (rowOp.kind == LetOperand::CONSTANT && rowOp.value > 0) {
        const LetConstantValue c = s.ws->constant(static_cast<INT4>(rowOp.value));
        value = c.state == LetConstantValue::NUMBER ? c.number : M;
    } else {
        if (rowOp.kind == LetOperand::TEMPORARY)
            s.temps[static_cast<INT4>(rowOp.value)].used = false;
        s.recordAt(25, 4, token.column, token.line);
        return;
    }
    INT4 row = -1;
    if (value != M) {
        const double r = std::round(value);
        if (r >= 1 && r <= 2147000000.0 && std::fabs(r - value) <= 1E-12)
            row = static_cast<INT4>(r);
    }
    if (col.kind != LetOperand::COLUMN) {
        s.record(17, 4);
        return;
    }
    col.kind = LetOperand::ELEMENT;
    col.row = row;
}

// Stores a numeric result into column n and sets its display format from how it was computed.
// Sets the display format of column n from how its numeric value was computed.
void setStoredFormat(LetEvaluator::State& s, INT4 n, INT4 sourceKind, INT4 sourceNumber) {
    LetWorkspace& ws = *s.ws;
    ws.setColumnFormat(n, LET_FORMAT_NUMERIC);
    if (sourceKind == LetOperand::COLUMN)
        ws.copyColumnFormat(sourceNumber, n);
    else if (s.lastFunction == LET_FN_NOW || s.lastFunction == LET_FN_WHEN)
        ws.setColumnFormat(n, LET_FORMAT_DATE_TIME);
    else if (s.lastFunction == LET_FN_TODAY || s.lastFunction == LET_FN_DATE)
        ws.setColumnFormat(n, LET_FORMAT_DATE);
    else if (s.lastFunction == LET_FN_CTIME || s.lastFunction == LET_FN_TIME)
        ws.setColumnFormat(n, LET_FORMAT_TIME);
}

bool storeNumbers(LetEvaluator::State& s, INT4 n, const double* values, INT4 rows, INT4 sourceKind,
                  INT4 sourceNumber) {
    if (!s.ws->storeColumn(n, values, rows))
        return false;
    setStoredFormat(s, n, sourceKind, sourceNumber);
    return true;
}

void assign(LetEvaluator::State& s) {
    if (s.stack.size() < 2) {
        mPutInternalError("LETCMND ", "230300");
        s.stopped = true;
        return;
    }
    const LetOperand valueOp = s.stack.back();
    LetValues v;
    if (!s.pop(v))
        return;
    const LetOperand target = s.stack.back();
    s.stack.pop_back();
    if (v.length == 0) {
        s.recordAt(9, 4, v.column, v.line);
        return;
    }
    LetWorkspace& ws = *s.ws;
    const INT4 n = static_cast<INT4>(target.value);
    if (s.windowLength >= 0) {
        double* out = s.resultData + s.windowStart;
        for (INT4 i = 0; i < s.windowLength; ++i)
            out[i] = v.at(v.step ? i : 0);
        s.resultSourceKind = valueOp.kind;
        s.resultSourceNumber = mTruncToInt4(valueOp.value);
        return;
    }
    bool stored = true;
    switch (target.kind) {
    case LetOperand::COLUMN:
        if (v.isText()) {
            std::vector<std::string> texts(static_cast<std::size_t>(v.length));
            for (INT4 i = 0; i < v.length; ++i)
                texts[static_cast<std::size_t>(i)] = v.text(i);
            stored = ws.storeTextColumn(n, texts, v.width);
        } else {
            stored = storeNumbers(s, n, v.data, v.length, valueOp.kind, mTruncToInt4(valueOp.value));
        }
        break;
    case LetOperand::CONSTANT:
        if (n < 0) {
            s.record(10, 4);
            return;
        }
        if (v.length > 1) {
            s.record(23, 4);
            return;
        }
        if (v.isText())
            ws.storeTextConstant(n, v.text(0));
        else
            ws.storeConstant(n, v.at(0));
        break;
    case LetOperand::ELEMENT: {
        if (v.length > 1) {
            s.record(23, 4);
            return;
        }
        const INT4 rows = ws.columnRows(n);
        if (rows > 0 && ws.columnWidth(n) > 0 && !v.isText()) {
            s.record(38, 4);
            return;
        }
        if (rows > 0 && ws.columnWidth(n) == 0 && v.isText()) {
            s.record(39, 4);
            return;
        }
        if (target.row < 1) {
            s.recordAt(5, 4, target.column, target.line);
            return;
        }
        stored =
            v.isText() ? ws.setTextCell(n, target.row, v.text(0)) : ws.setNumericCell(n, target.row, v.at(0));
        break;
    }
    default:
        s.record(17, 4);
        return;
    }
    if (!stored) {
        s.errors->workAreaFailed = true;
        ++s.errors->total;
        ++s.errors->fatal;
        s.stopped = true;
    }
}

} // namespace

// ---- The execution loop ----

LetEvaluator::LetEvaluator() : state_(new State) {}
LetEvaluator::~LetEvaluator() {
    delete state_;
}

namespace {

constexpr INT4 kBlockRows = 2048;

// The common length of the program's columns when it can run block by block: an assignment to
// a whole column of arithmetic, element-wise functions and comparisons of two columns, numbers
// or constants, over numeric columns of one length (at least two blocks), numbers and numeric
// constants. 0 when it cannot.
INT4 blockedLength(const LetProgram& program, const LetWorkspace& ws) {
    const std::vector<LetToken>& p = program.postfix;
    if (p.size() < 4 || p.front().kind != LET_COLUMN || p[p.size() - 2].kind != LET_ASSIGN ||
        p.back().kind != LET_END)
        return 0;
    INT4 length = 0;
    for (std::size_t i = 1; i + 2 < p.size(); ++i) {
        const LetToken& t = p[i];
        switch (t.kind) {
        case LET_COLUMN: {
            const INT4 n = static_cast<INT4>(t.value);
            if (n < 1 || n > 4000 || ws.columnWidth(n) != 0)
                return 0;
            const INT4 rows = ws.columnRows(n);
            if (rows < 2 * kBlockRows || (length != 0 && rows != length))
                return 0;
            length = rows;
            break;
        }
        case LET_CONSTANT:
            if (t.value < 1 || ws.constant(static_cast<INT4>(t.value)).state != LetConstantValue::NUMBER)
                return 0;
            break;
        case LET_NUMBER:
        case LET_ADDITIVE:
        case LET_MULTIPLICATIVE:
        case LET_POWER:
            break;
        case LET_FUNCTION:
            if (!mLetIsElementFunction(static_cast<INT4>(t.value)))
                return 0;
            break;
        case LET_PREFIX:
            if (t.value != 2)
                return 0;
            break;
        case LET_COMPARE: {
            // of two columns, numbers or constants, whose whole columns give the tolerance
            const auto direct = [](const LetToken& o) {
                return o.kind == LET_COLUMN || o.kind == LET_NUMBER || o.kind == LET_CONSTANT;
            };
            if (i < 3 || !direct(p[i - 1]) || !direct(p[i - 2]))
                return 0;
            break;
        }
        default:
            return 0;
        }
    }
    return length;
}

} // namespace

void LetEvaluator::run(const LetProgram& program, LetWorkspace& workspace, LetErrors& errors) {
    State& s = *state_;
    s.program = &program;
    s.ws = &workspace;
    s.errors = &errors;
    s.stopped = false;
    s.windowStart = 0;
    s.windowLength = -1;
    s.columnScales.clear();
    const INT4 length = blockedLength(program, workspace);
    if (length == 0) {
        mRunLetPostfix(s);
        return;
    }
    // Element-wise programs run block by block, so that their intermediate results stay in the
    // cache. The value goes straight into the target column, or, when the target is also an
    // operand, into a buffer stored at the end.
    const INT4 target = static_cast<INT4>(program.postfix.front().value);
    const bool targetRead =
        std::any_of(program.postfix.begin() + 1, program.postfix.end(), [&](const LetToken& t) {
            return t.kind == LET_COLUMN && static_cast<INT4>(t.value) == target;
        });
    s.resultData = targetRead ? s.result.ensure(static_cast<std::size_t>(length))
                              : workspace.prepareColumn(target, length);
    if (s.resultData == nullptr) {
        errors.workAreaFailed = true;
        ++errors.total;
        ++errors.fatal;
        return;
    }
    INT4 done = 0; // rows whose blocks ran through
    for (INT4 start = 0; start < length && !s.stopped && !s.fatal(); start += kBlockRows) {
        s.windowStart = start;
        s.windowLength = std::min(kBlockRows, length - start);
        mRunLetPostfix(s);
        if (!s.stopped && !s.fatal()) {
            done = start + s.windowLength;
            if (!targetRead)
                workspace.notePreparedRows(start, s.windowLength);
        }
    }
    s.windowLength = -1;
    if (s.stopped || s.fatal()) {
        // The rows not reached are missing.
        std::fill(s.resultData + done, s.resultData + length, M);
        return;
    }
    const LetToken& assignment = program.postfix[program.postfix.size() - 2];
    errors.column = assignment.column;
    errors.line = assignment.line;
    s.lastFunction = program.postfix[program.postfix.size() - 3].kind == LET_FUNCTION
                         ? static_cast<INT4>(program.postfix[program.postfix.size() - 3].value)
                         : 0;
    if (!targetRead) {
        setStoredFormat(s, target, s.resultSourceKind, s.resultSourceNumber);
    } else if (!storeNumbers(s, target, s.resultData, length, s.resultSourceKind, s.resultSourceNumber)) {
        errors.workAreaFailed = true;
        ++errors.total;
        ++errors.fatal;
    }
}

void LetEvaluator::mRunLetPostfix(State& s) {
    const LetProgram& program = *s.program;
    LetErrors& errors = *s.errors;
    s.stack.clear();
    s.stack.reserve(kLetMaxOperands + 2);
    for (LetTemporary& t : s.temps) {
        t.used = false;
        t.texts.clear();
    }
    s.lastFunction = 0;

    for (const LetToken& t : program.postfix) {
        if (s.stopped || s.fatal())
            break;
        errors.column = t.column;
        errors.line = t.line;
        if (static_cast<INT4>(s.stack.size()) > kLetMaxOperands) {
            s.record(26, 4);
            break;
        }
        const INT4 previousFunction = s.lastFunction;
        s.lastFunction = 0;
        LetOperand where;
        where.column = t.column;
        where.line = t.line;
        switch (t.kind) {
        case LET_COLUMN:
        case LET_CONSTANT:
        case LET_NUMBER:
        case LET_LIST_MARKER:
            where.kind = t.kind == LET_COLUMN     ? LetOperand::COLUMN
                         : t.kind == LET_CONSTANT ? LetOperand::CONSTANT
                         : t.kind == LET_NUMBER   ? LetOperand::NUMBER
                                                  : LetOperand::MARKER;
            where.value = t.value;
            s.stack.push_back(where);
            break;
        case LET_ADDITIVE:
            mLetArithmetic(s, t.value == 1 ? 1 : 2, t);
            break;
        case LET_MULTIPLICATIVE:
            mLetArithmetic(s, t.value == 1 ? 3 : 4, t);
            break;
        case LET_POWER:
            mLetArithmetic(s, 5, t);
            break;
        case LET_FUNCTION: {
            const INT4 fn = static_cast<INT4>(t.value);
            if (fn >= LET_FN_COUNT && fn <= LET_FN_DTYPE)
                mLetColumnStatistic(s, fn, t);
            else
                mApplyLetFunction(s, fn, t);
            s.lastFunction = fn;
            break;
        }
        case LET_PAIR:
            mLetPairFunction(s, static_cast<INT4>(t.value), t);
            break;
        case LET_ROW_FUNCTION:
            mLetRowFunction(s, static_cast<INT4>(t.value), t);
            break;
        case LET_SEPARATOR:
            s.lastFunction = previousFunction;
            break;
        case LET_OR:
        case LET_AND:
        case LET_COMPARE:
            compare(s, t);
            break;
        case LET_PREFIX:
            mApplyLetFunction(s, t.value == 1 ? LET_FN_NOT : LET_FN_NEGATE, t);
            break;
        case LET_OPEN:
            subscript(s, t);
            break;
        case LET_ASSIGN:
            s.lastFunction = previousFunction;
            assign(s);
            break;
        case LET_MATRIX:
        case LET_TRANSPOSE:
            s.record(17, 4);
            break;
        default:
            break; // end or close: the program is done
        }
    }
    if (!s.fatal() && !s.stopped)
        for (const LetTemporary& t : s.temps)
            errors.leftoverTemporaries += t.used ? 1 : 0;
}
