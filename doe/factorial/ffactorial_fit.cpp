#include "doe/factorial/ffactorial_fit.h"

#include "host/sys/cpu.h"
#include "services/user_break.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Column = std::vector<double>;

// Every pass of the fit over the rows goes with a dot product: the break point of the fit.
double dot(const Column& a, const Column& b) {
    mBreakPoint(2 * static_cast<int64_t>(a.size()));
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// Whether every value of x is -1 or +1.
bool isSigns(const Column& x) {
    return std::all_of(x.begin(), x.end(), [](double v) { return v == 1.0 || v == -1.0; });
}

// ---- kernels. Each has a plain form and one for processors with more (a bit count instruction,
// 256-bit registers), chosen when it runs: the same operations on the same values in the same
// order (vector lanes only hold sums that are kept apart anyway), so both give the same numbers
// bit for bit.

// The set bits of a word by the bit trick (the build assumes no bit count instruction).
int bitCountPlain(uint64_t w) {
    w = w - ((w >> 1) & 0x5555555555555555ull);
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

// The set bits of a ^ b over `words` words (b null: of a alone).
int64_t differingBitsPlain(const uint64_t* a, const uint64_t* b, std::size_t words) {
    int64_t count = 0;
    for (std::size_t w = 0; w < words; ++w)
        count += bitCountPlain(a[w] ^ (b != nullptr ? b[w] : uint64_t{0}));
    return count;
}

#if defined(__x86_64__)
// The same with the processor's bit count.
__attribute__((target("popcnt"))) inline int64_t differingBitsCounted(const uint64_t* a, const uint64_t* b,
                                                                      std::size_t words) {
    int64_t count = 0;
    if (b == nullptr)
        for (std::size_t w = 0; w < words; ++w)
            count += __builtin_popcountll(a[w]);
    else
        for (std::size_t w = 0; w < words; ++w)
            count += __builtin_popcountll(a[w] ^ b[w]);
    return count;
}

__attribute__((target("popcnt"))) void differingBitsCountedOf(const uint64_t* a, const uint64_t* bits,
                                                              std::size_t words,
                                                              const std::vector<INT4>& others,
                                                              std::vector<int64_t>& counts) {
    for (std::size_t m = 0; m < others.size(); ++m)
        counts[m] = differingBitsCounted(a, bits + static_cast<std::size_t>(others[m]) * words, words);
}
#endif

int64_t differingBits(const uint64_t* a, const uint64_t* b, std::size_t words) {
#if defined(__x86_64__)
    if (host::hasBitCount())
        return differingBitsCounted(a, b, words);
#endif
    return differingBitsPlain(a, b, words);
}

// The same of column `t` against each of the columns `others` (columns of `words` words from
// `bits`), into counts.
void differingBitsOf(const uint64_t* bits, std::size_t words, std::size_t t, const std::vector<INT4>& others,
                     std::vector<int64_t>& counts) {
    counts.resize(others.size());
    const uint64_t* a = bits + t * words;
#if defined(__x86_64__)
    if (host::hasBitCount()) {
        differingBitsCountedOf(a, bits, words, others, counts);
        return;
    }
#endif
    for (std::size_t m = 0; m < others.size(); ++m)
        counts[m] = differingBitsPlain(a, bits + static_cast<std::size_t>(others[m]) * words, words);
}

// The sign bits of a column of -1 and +1 (a bit for each -1), 64 rows a word.
std::vector<uint64_t> signBits(const Column& x) {
    std::vector<uint64_t> bits((x.size() + 63) / 64, 0);
    for (std::size_t w = 0; w < bits.size(); ++w) {
        uint64_t word = 0;
        const std::size_t begin = 64 * w, end = std::min(x.size(), begin + 64);
        std::size_t i = begin;
#if defined(__SSE2__)
        for (; i + 2 <= end; i += 2)
            word |= static_cast<uint64_t>(_mm_movemask_pd(_mm_loadu_pd(x.data() + i))) << (i - begin);
#endif
        for (; i < end; ++i)
            word |= (std::bit_cast<uint64_t>(x[i]) >> 63) << (i - begin);
        bits[w] = word;
    }
    return bits;
}

typedef double Pair __attribute__((vector_size(16)));
#if defined(__x86_64__)
typedef double Quad __attribute__((vector_size(32)));
#endif

// Sums over the rows lane by lane: out[u] = the sum over rows i (in order) of
// byRow[i * stride + u] * x[i], for NV vectors of lanes (byRow readable for all of them).
template <class V, int NV>
[[gnu::always_inline]] inline void laneSums(const double* byRow, std::size_t stride, std::size_t n,
                                            const double* x, double* out) {
    V acc[NV] = {};
    for (std::size_t i = 0; i < n; ++i, byRow += stride) {
        const double xi = x[i];
        for (int v = 0; v < NV; ++v) {
            V q;
            std::memcpy(&q, byRow + v * (sizeof(V) / sizeof(double)), sizeof q);
            acc[v] += q * xi;
        }
    }
    std::memcpy(out, acc, sizeof acc);
}

// The same for `vectors` vectors (at most 8).
template <class V>
[[gnu::always_inline]] inline void laneSumsOf(std::size_t vectors, const double* byRow, std::size_t stride,
                                              std::size_t n, const double* x, double* out) {
    switch (vectors) {
    case 1:
        return laneSums<V, 1>(byRow, stride, n, x, out);
    case 2:
        return laneSums<V, 2>(byRow, stride, n, x, out);
    case 3:
        return laneSums<V, 3>(byRow, stride, n, x, out);
    case 4:
        return laneSums<V, 4>(byRow, stride, n, x, out);
    case 5:
        return laneSums<V, 5>(byRow, stride, n, x, out);
    case 6:
        return laneSums<V, 6>(byRow, stride, n, x, out);
    case 7:
        return laneSums<V, 7>(byRow, stride, n, x, out);
    default:
        return laneSums<V, 8>(byRow, stride, n, x, out);
    }
}

// The lanes of one call: eight registers of sums over the rows at a time.
constexpr std::size_t kPlainLanes = 16, kWideLanes = 32;

void laneSumsPlain(const double* byRow, std::size_t stride, std::size_t n, std::size_t width, const double* x,
                   double* out) {
    laneSumsOf<Pair>((width + 1) / 2, byRow, stride, n, x, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void laneSumsWide(const double* byRow, std::size_t stride, std::size_t n,
                                                  std::size_t width, const double* x, double* out) {
    laneSumsOf<Quad>((width + 3) / 4, byRow, stride, n, x, out);
}
#endif

// out[u] = sum over rows i of byRow[i * stride + u] * x[i] for u < width, each in row order;
// every row holds at least width rounded up to 4 readable values.
void rowSums(const double* byRow, std::size_t stride, std::size_t n, std::size_t width, const double* x,
             double* out) {
    double buffer[kWideLanes];
#if defined(__x86_64__)
    if (host::hasWideVectorRegisters()) {
        for (std::size_t u = 0; u < width; u += kWideLanes) {
            const std::size_t w = std::min(kWideLanes, width - u);
            laneSumsWide(byRow + u, stride, n, w, x, buffer);
            std::copy_n(buffer, w, out + u);
        }
        return;
    }
#endif
    for (std::size_t u = 0; u < width; u += kPlainLanes) {
        const std::size_t w = std::min(kPlainLanes, width - u);
        laneSumsPlain(byRow + u, stride, n, w, x, buffer);
        std::copy_n(buffer, w, out + u);
    }
}

// s[j] -= r * v[j] and s[j] += r * v[j] for j < length.
template <class V>
[[gnu::always_inline]] inline void scaledUpdate(double* s, const double* v, double r, std::size_t length,
                                                bool subtract) {
    constexpr std::size_t L = sizeof(V) / sizeof(double);
    std::size_t j = 0;
    for (; j + L <= length; j += L) {
        V a, b;
        std::memcpy(&a, s + j, sizeof a);
        std::memcpy(&b, v + j, sizeof b);
        if (subtract)
            a -= r * b;
        else
            a += r * b;
        std::memcpy(s + j, &a, sizeof a);
    }
    for (; j < length; ++j)
        if (subtract)
            s[j] -= r * v[j];
        else
            s[j] += r * v[j];
}

void scaledUpdatePlain(double* s, const double* v, double r, std::size_t length, bool subtract) {
    scaledUpdate<Pair>(s, v, r, length, subtract);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void scaledUpdateWide(double* s, const double* v, double r,
                                                      std::size_t length, bool subtract) {
    scaledUpdate<Quad>(s, v, r, length, subtract);
}
#endif

void scaledUpdates(double* s, const double* v, double r, std::size_t length, bool subtract) {
#if defined(__x86_64__)
    if (host::hasWideVectorRegisters()) {
        scaledUpdateWide(s, v, r, length, subtract);
        return;
    }
#endif
    scaledUpdatePlain(s, v, r, length, subtract);
}

// The sums over the rows of a sign pattern's +-a (a minus where the pattern's bit is set), in row
// order, kept by pattern: in a regular two-level design the products of two columns are few
// distinct columns, so that most projections of a new column are sums already made. A pattern is
// the exclusive or of two columns' sign bits; its hash is linear in the bits (the exclusive or of
// a random word for each set bit, rotated by the bit's word), so that the hash of a pair is the
// exclusive or of the two columns' hashes. Keys are compared whole: the hash only finds them.
class PatternSums {
public:
    explicit PatternSums(std::size_t words = 0) : m_words(words) {}
    static uint64_t hash(const uint64_t* bits, std::size_t words) {
        const auto& table = byteWords();
        uint64_t h = 0;
        for (std::size_t w = 0; w < words; ++w) {
            uint64_t mixed = 0;
            for (std::size_t b = 0; b < 8; ++b)
                mixed ^= table[b][(bits[w] >> (8 * b)) & 0xFF];
            h ^= std::rotl(mixed, static_cast<int>((w * 29) % 64));
        }
        return h;
    }
    // The sum kept for the pattern a ^ b with hash h, or null.
    const double* find(const uint64_t* a, const uint64_t* b, uint64_t h) const {
        if (m_slots.empty())
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t s = slotOf(h);; s = (s + 1) & mask) {
            const int32_t e = m_slots[s];
            if (e < 0)
                return nullptr;
            if (m_hashes[static_cast<std::size_t>(e)] == h) {
                const uint64_t* key = m_keys.data() + static_cast<std::size_t>(e) * m_words;
                const std::size_t words = m_words;
                uint64_t differ = 0, differ2 = 0;
                std::size_t w = 0;
                for (; w + 2 <= words; w += 2) {
                    differ |= a[w] ^ b[w] ^ key[w];
                    differ2 |= a[w + 1] ^ b[w + 1] ^ key[w + 1];
                }
                if (w < words)
                    differ |= a[w] ^ b[w] ^ key[w];
                if ((differ | differ2) == 0)
                    return &m_values[static_cast<std::size_t>(e)];
            }
        }
    }
    void insert(const uint64_t* a, const uint64_t* b, uint64_t h, double value) {
        if (find(a, b, h) != nullptr)
            return;
        // at most 2 MB of keys: past that, sums are made again instead of kept
        if ((m_values.size() + 1) * m_words > (std::size_t{1} << 18))
            return;
        if (2 * (m_values.size() + 1) > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        std::size_t s = slotOf(h);
        while (m_slots[s] >= 0)
            s = (s + 1) & mask;
        m_slots[s] = static_cast<int32_t>(m_values.size());
        m_hashes.push_back(h);
        for (std::size_t w = 0; w < m_words; ++w)
            m_keys.push_back(a[w] ^ b[w]);
        m_values.push_back(value);
    }
    void clear() {
        m_slots = {};
        m_hashes = {};
        m_keys = {};
        m_values = {};
        m_bits = 0;
    }

private:
    static const std::array<std::array<uint64_t, 256>, 8>& byteWords() {
        // a random word for each bit of a word (splitmix64), each byte value's word the exclusive
        // or of its bits' words
        static const auto table = [] {
            std::array<std::array<uint64_t, 256>, 8> t{};
            uint64_t state = 0x2545F4914F6CDD1Dull;
            for (auto& row : t)
                for (std::size_t bit = 0; bit < 8; ++bit) {
                    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
                    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
                    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
                    z ^= z >> 31;
                    for (std::size_t v = 0; v < 256; ++v)
                        if ((v >> bit) & 1)
                            row[v] ^= z;
                }
            return t;
        }();
        return table;
    }
    // the slot from the hash's bits mixed (the hash itself is linear)
    std::size_t slotOf(uint64_t h) const {
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
    }
    void grow() {
        m_bits = std::max(m_bits + 1, 6);
        m_slots.assign(std::size_t{1} << m_bits, -1);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t e = 0; e < m_values.size(); ++e) {
            std::size_t s = slotOf(m_hashes[e]);
            while (m_slots[s] >= 0)
                s = (s + 1) & mask;
            m_slots[s] = static_cast<int32_t>(e);
        }
    }

    std::size_t m_words = 0;
    int m_bits = 0; // log2 of the slots
    std::vector<int32_t> m_slots;
    std::vector<uint64_t> m_hashes, m_keys;
    std::vector<double> m_values;
};

// An orthonormal basis grown one column at a time (Gram-Schmidt, orthogonalised twice), with the
// triangular factor R of the columns taken, so that coefficients, (X'X)^-1 and leverages follow.
//
// The columns of a two-level design are -1 and +1 and mostly orthogonal: each basis column is
// then +-a (a = 1/sqrt(rows), the same for all) and a new column's projections on it are sums of
// +-a whose rounding leaves the column's values at +-1. While that holds, the projections of both
// passes are the same sums, so they are taken once, and the column is not changed: the same
// numbers as the two passes, without them. Such a sum depends only on the rows where the two
// columns' signs differ (where the products are -a), so it is made once for each pattern of
// those rows (the sums of new patterns together, rows outermost, each sum still in row order);
// the column's own sums (its length, its sum about its mean) are whole numbers, counted.
class Basis {
public:
    explicit Basis(INT4 rows) : m_rows(rows), m_words(wordsOf(rows)), m_sums(m_words) {}
    // A basis that starts with the constant: a column (nearly) constant is not taken either.
    Basis(INT4 rows, double dependence, double constant)
        : m_rows(rows), m_dependence(dependence), m_constant(constant), m_checkConstant(true),
          m_words(wordsOf(rows)), m_sums(m_words) {}

    // Adds x when it is not (nearly) a combination of the columns already taken; returns whether
    // it was taken.
    bool add(const Column& x) { return add(x, isSigns(x)); }
    // The same, `signs` telling whether every value of x is -1 or +1.
    bool add(const Column& x, bool signs) {
        if (!m_signs || !signs)
            return addGeneral(x);
        const std::vector<uint64_t> bits = signBits(x);
        return add(x, bits.data());
    }
    // The same for a column of -1 and +1 whose sign bits (signBits) are known.
    bool add(const Column& x, const uint64_t* bits) {
        if (!m_signs)
            return addGeneral(x);
        std::vector<double> coef;
        const uint64_t hash = PatternSums::hash(bits, m_words);
        if (projectSigns(x, bits, hash, coef))
            return addSigns(x, bits, hash, std::move(coef));
        return addGeneral(x);
    }
    // The residual of x after the basis.
    Column residual(const Column& x) const {
        Column r = x;
        for (int pass = 0; pass < 2; ++pass)
            for (const Column& q : m_q) {
                const double c = dot(q, r);
                for (INT4 i = 0; i < m_rows; ++i)
                    r[static_cast<std::size_t>(i)] -= c * q[static_cast<std::size_t>(i)];
            }
        return r;
    }
    // The projections of y on the basis columns, each dot(q(k), y): four sums at a time, each
    // over the rows in order.
    std::vector<double> projections(const Column& y) const {
        const std::size_t p = m_q.size(), n = static_cast<std::size_t>(m_rows);
        std::vector<double> z(p, 0.0);
        std::size_t k = 0;
        for (; k + 4 <= p; k += 4) {
            mBreakPoint(8 * static_cast<int64_t>(n));
            const double *q0 = m_q[k].data(), *q1 = m_q[k + 1].data(), *q2 = m_q[k + 2].data(),
                         *q3 = m_q[k + 3].data();
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                s0 += q0[i] * y[i];
                s1 += q1[i] * y[i];
                s2 += q2[i] * y[i];
                s3 += q3[i] * y[i];
            }
            z[k] = s0;
            z[k + 1] = s1;
            z[k + 2] = s2;
            z[k + 3] = s3;
        }
        for (; k < p; ++k)
            z[k] = dot(m_q[k], y);
        return z;
    }
    // The leverage of each row: the sum of the squares of its basis values, in column order (in
    // a basis of +-a columns the same sum of a^2 for every row).
    std::vector<double> leverages() const {
        if (m_signs) {
            double h = 0.0;
            for (std::size_t k = 0; k < m_q.size(); ++k)
                h += m_magnitude * m_magnitude;
            return std::vector<double>(static_cast<std::size_t>(m_rows), h);
        }
        std::vector<double> h(static_cast<std::size_t>(m_rows), 0.0);
        for (const Column& q : m_q) {
            mBreakPoint(static_cast<int64_t>(m_rows));
            for (std::size_t i = 0; i < h.size(); ++i)
                h[i] += q[i] * q[i];
        }
        return h;
    }
    std::size_t size() const { return m_q.size(); }
    const Column& q(std::size_t k) const { return m_q[k]; }
    // Solves R b = z.
    std::vector<double> solve(const std::vector<double>& z) const {
        const std::size_t p = m_q.size();
        std::vector<double> b(p, 0.0);
        for (std::size_t k = p; k-- > 0;) {
            double s = z[k];
            for (std::size_t j = k + 1; j < p; ++j)
                s -= m_r[j][k] * b[j];
            b[k] = s / m_r[k][k];
        }
        return b;
    }
    // (X'X)^-1 = R^-1 R^-T. Column j of R^-1 solves R b = e_j by back substitution (its entries
    // below j zero); its rows are made together, row k after the rows below it, each entry's
    // terms still subtracted in the order of the substitution. Each element of the product is
    // then summed over the columns of R^-1 in order; the lower triangle mirrors the upper one.
    // A term with a zero factor is left out (the sums start at +0 and so are never -0, which a
    // zero term would leave unchanged), while every value of R^-1 is finite: in an orthogonal
    // design R and its inverse are mostly zeros.
    std::vector<std::vector<double>> inverseCrossProducts() const {
        const std::size_t p = m_q.size();
        std::vector<double> B(p * p, 0.0), s(p, 0.0);
        bool finite = true;
        for (std::size_t k = p; k-- > 0;) {
            mBreakPoint(static_cast<int64_t>(p - k) * 4);
            std::fill(s.begin() + static_cast<std::ptrdiff_t>(k), s.end(), 0.0);
            s[k] = 1.0;
            for (std::size_t i = k + 1; i < p; ++i) {
                const double r = m_r[i][k];
                if (r == 0.0 && finite)
                    continue;
                mBreakPoint(static_cast<int64_t>(p - i));
                scaledUpdates(s.data() + i, B.data() + i * p + i, r, p - i, true);
            }
            const double d = m_r[k][k];
            for (std::size_t j = k; j < p; ++j) {
                B[k * p + j] = s[j] / d;
                finite = finite && std::isfinite(B[k * p + j]);
            }
        }
        // the columns of R^-1 from their diagonals up: Bt[k * p + a] = B[a * p + k]
        std::vector<double> Bt(p * p, 0.0);
        for (std::size_t a = 0; a < p; ++a)
            for (std::size_t k = a; k < p; ++k)
                Bt[k * p + a] = B[a * p + k];
        std::vector<std::vector<double>> inverse(p, std::vector<double>(p, 0.0));
        for (std::size_t a = 0; a < p; ++a) {
            mBreakPoint(static_cast<int64_t>(p - a) * 4);
            double* row = inverse[a].data();
            for (std::size_t k = a; k < p; ++k) {
                const double c = B[a * p + k];
                if (c == 0.0 && finite)
                    continue;
                mBreakPoint(static_cast<int64_t>(k - a + 1));
                scaledUpdates(row + a, Bt.data() + k * p + a, c, k - a + 1, false);
            }
        }
        for (std::size_t a = 0; a < p; ++a)
            for (std::size_t b = 0; b < a; ++b)
                inverse[a][b] = inverse[b][a];
        return inverse;
    }

private:
    static std::size_t wordsOf(INT4 rows) { return (static_cast<std::size_t>(std::max(rows, 0)) + 63) / 64; }

    // The projections of the +-1 column x (its sign bits `bits`) on a basis of +-a columns, into
    // coef (both passes' sum, each pass the sum over the rows in order): false when a projection
    // would change a value of x, so that the passes must be run.
    bool projectSigns(const Column& x, const uint64_t* bits, uint64_t hash, std::vector<double>& coef) {
        const std::size_t p = m_q.size(), n = static_cast<std::size_t>(m_rows), W = m_words;
        coef.assign(p, 0.0);
        mBreakPoint(2 * static_cast<int64_t>(p * W));
        m_missing.clear();
        for (std::size_t k = 0; k < p; ++k) {
            if (const double* sum = m_sums.find(m_bits.data() + k * W, bits, m_hashOf[k] ^ hash))
                coef[k] = *sum;
            else
                m_missing.push_back(k);
        }
        // The new patterns' sums: the basis columns' +-a times the column's +-1 (exact products)
        // summed over the rows in order, up to kWideLanes together laid out row by row, or a few
        // column by column.
        double sums[kWideLanes];
        for (std::size_t m0 = 0; m0 < m_missing.size(); m0 += kWideLanes) {
            const std::size_t width = std::min(kWideLanes, m_missing.size() - m0);
            mBreakPoint(3 * static_cast<int64_t>(width * n));
            if (width < 8) {
                for (std::size_t u = 0; u < width; ++u)
                    sums[u] = dot(m_q[m_missing[m0 + u]], x);
            } else {
                const std::size_t stride = (width + 3) / 4 * 4;
                m_panel.resize(stride * n);
                for (std::size_t u = 0; u < stride; ++u) {
                    const double* q = u < width ? m_q[m_missing[m0 + u]].data() : nullptr;
                    for (std::size_t i = 0; i < n; ++i)
                        m_panel[i * stride + u] = q != nullptr ? q[i] : 0.0;
                }
                rowSums(m_panel.data(), stride, n, width, x.data(), sums);
            }
            for (std::size_t u = 0; u < width; ++u) {
                const std::size_t k = m_missing[m0 + u];
                coef[k] = sums[u];
                m_sums.insert(m_bits.data() + k * W, bits, m_hashOf[k] ^ hash, sums[u]);
            }
        }
        for (std::size_t k = 0; k < p; ++k) {
            const double t = coef[k] * m_magnitude;
            if (1.0 - t != 1.0 || 1.0 + t != 1.0)
                return false;
            coef[k] += coef[k];
        }
        return true;
    }

    // Takes the +-1 column x with its projections: its squared length is the number of rows and
    // its sum the rows' count less twice its negative rows, both exact in the sums of its values.
    bool addSigns(const Column& x, const uint64_t* bits, uint64_t hash, std::vector<double> coef) {
        const std::size_t n = static_cast<std::size_t>(m_rows);
        mBreakPoint(2 * static_cast<int64_t>(n));
        const double whole = static_cast<double>(n);
        const double norm = std::sqrt(whole);
        const double size = norm;
        if (!(norm * norm > m_dependence * std::max(whole, 1e-300)) || size == 0.0)
            return false;
        if (m_checkConstant && !m_q.empty()) {
            const int64_t negative = differingBits(bits, nullptr, m_words);
            const double mean =
                static_cast<double>(static_cast<int64_t>(n) - 2 * negative) / static_cast<double>(n);
            double about = whole; // each (v - 0)^2 is 1
            if (mean != 0.0) {
                about = 0.0;
                for (double v : x)
                    about += (v - mean) * (v - mean);
            }
            if (!(about > m_constant * whole))
                return false;
        }
        // x / norm is +-(1 / norm), a times x
        const double a = 1.0 / norm;
        Column r(n);
        for (std::size_t i = 0; i < n; ++i)
            r[i] = a * x[i];
        m_magnitude = a;
        m_bits.insert(m_bits.end(), bits, bits + m_words);
        m_hashOf.push_back(hash);
        m_q.push_back(std::move(r));
        coef.push_back(norm);
        m_r.push_back(std::move(coef)); // column k of R: entries 0..k
        return true;
    }

    bool addGeneral(const Column& x) {
        Column r = x;
        std::vector<double> coef(m_q.size(), 0.0);
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t k = 0; k < m_q.size(); ++k) {
                const double c = dot(m_q[k], r);
                coef[k] += c;
                for (INT4 i = 0; i < m_rows; ++i)
                    r[static_cast<std::size_t>(i)] -= c * m_q[k][static_cast<std::size_t>(i)];
            }
        const double norm = std::sqrt(dot(r, r));
        const double whole = dot(x, x);
        const double size = std::sqrt(whole);
        if (!(norm * norm > m_dependence * std::max(whole, 1e-300)) || size == 0.0)
            return false;
        if (m_checkConstant && !m_q.empty()) {
            const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
            double about = 0.0;
            for (double v : x)
                about += (v - mean) * (v - mean);
            if (!(about > m_constant * whole))
                return false;
        }
        for (double& v : r)
            v /= norm;
        if (m_signs) { // the basis is no longer all +-a
            m_signs = false;
            m_bits = {};
            m_hashOf = {};
            m_sums.clear();
            m_missing = {};
            m_panel = {};
        }
        m_q.push_back(std::move(r));
        coef.push_back(norm);
        m_r.push_back(std::move(coef)); // column k of R: entries 0..k
        return true;
    }

    INT4 m_rows;
    double m_dependence = 1e-18, m_constant = 2e-21;
    bool m_checkConstant = false;
    std::vector<Column> m_q;
    std::vector<std::vector<double>> m_r;
    // While every basis column is +-a: that a, the columns' sign bits (m_words words a column)
    // and their hashes, the sums made by sign pattern, and the scratch space of the projections.
    bool m_signs = true;
    double m_magnitude = 0.0;
    std::size_t m_words;
    std::vector<uint64_t> m_bits, m_hashOf;
    PatternSums m_sums;
    std::vector<std::size_t> m_missing;
    std::vector<double> m_panel;
};

double residualSS(const std::vector<Column>& columns, const Column& y, INT4 rows) {
    Basis b(rows);
    for (const Column& c : columns)
        b.add(c);
    const Column r = b.residual(y);
    return dot(r, r);
}

// b_G' (V_GG)^-1 b_G over the columns G of a source: the coefficients b and V = (X'X)^-1 of the
// full model (Gaussian elimination with partial pivoting on the small block); 0 when the block is
// singular.
double sourceSS(const std::vector<std::vector<double>>& inverse, const std::vector<double>& b,
                const std::vector<INT4>& columns) {
    const std::size_t k = columns.size();
    std::vector<std::vector<double>> a(k, std::vector<double>(k + 1, 0.0));
    for (std::size_t i = 0; i < k; ++i) {
        const auto ci = static_cast<std::size_t>(columns[i]);
        for (std::size_t j = 0; j < k; ++j)
            a[i][j] = inverse[ci][static_cast<std::size_t>(columns[j])];
        a[i][k] = b[ci];
    }
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < k; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[pivot][c]))
                pivot = i;
        if (a[pivot][c] == 0.0)
            return 0.0;
        std::swap(a[c], a[pivot]);
        for (std::size_t i = c + 1; i < k; ++i) {
            const double f = a[i][c] / a[c][c];
            for (std::size_t j = c; j <= k; ++j)
                a[i][j] -= f * a[c][j];
        }
    }
    std::vector<double> u(k, 0.0); // (V_GG)^-1 b_G
    for (std::size_t i = k; i-- > 0;) {
        double v = a[i][k];
        for (std::size_t j = i + 1; j < k; ++j)
            v -= a[i][j] * u[j];
        u[i] = v / a[i][i];
    }
    double ss = 0.0;
    for (std::size_t i = 0; i < k; ++i)
        ss += b[static_cast<std::size_t>(columns[i])] * u[i];
    return ss;
}

// The groups of rows with equal covariates, block, factor levels and row class, numbered in the
// order of their first rows, into group (by row); returns their number. The rows' keys are kept
// in a table by hash (equal values equal keys, -0 as 0), so that many rows stay fast.
INT4 pureErrorGroups(const FactorialData& d, std::vector<INT4>& group) {
    const std::size_t N = static_cast<std::size_t>(d.rows);
    std::vector<const std::vector<double>*> columns;
    for (const auto& c : d.coded)
        columns.push_back(&c);
    for (const auto& c : d.covariates)
        columns.push_back(&c);
    auto centre = [&](std::size_t i) { return d.centre.empty() ? 0.0 : static_cast<double>(d.centre[i]); };
    auto block = [&](std::size_t i) { return d.block.empty() ? 0.0 : static_cast<double>(d.block[i]); };
    auto mix = [](uint64_t h, double v) {
        const uint64_t b = v == 0.0 ? 0 : std::bit_cast<uint64_t>(v);
        h = (h ^ b) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 29);
    };
    auto same = [&](std::size_t i, std::size_t j) {
        if (centre(i) != centre(j) || block(i) != block(j))
            return false;
        for (const auto* c : columns)
            if ((*c)[i] != (*c)[j])
                return false;
        return true;
    };
    group.assign(N, -1);
    std::size_t slots = 64;
    while (slots < 2 * N)
        slots *= 2;
    std::vector<int64_t> first(slots, -1); // a group's first row by slot
    INT4 groups = 0;
    for (std::size_t i = 0; i < N; ++i) {
        mBreakPoint(static_cast<int64_t>(columns.size()) + 4);
        uint64_t h = mix(mix(0x9E3779B97F4A7C15ull, centre(i)), block(i));
        for (const auto* c : columns)
            h = mix(h, (*c)[i]);
        std::size_t s = h & (slots - 1);
        while (first[s] >= 0 && !same(static_cast<std::size_t>(first[s]), i))
            s = (s + 1) & (slots - 1);
        if (first[s] < 0) {
            first[s] = static_cast<int64_t>(i);
            group[i] = groups++;
        } else {
            group[i] = group[static_cast<std::size_t>(first[s])];
        }
    }
    return groups;
}

bool isMainEffect(const FactorialData& d, INT4 term) {
    return d.terms[static_cast<std::size_t>(term)].size() == 1;
}

} // namespace

double mLenthPseudoStandardError(const std::vector<double>& effects) {
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    };
    std::vector<double> a;
    for (double e : effects)
        a.push_back(std::fabs(e));
    const double s0 = 1.5 * median(a);
    std::vector<double> small;
    for (double v : a)
        if (v < 2.5 * s0)
            small.push_back(v);
    return 1.5 * median(small);
}

namespace {

// One fit of mFitFactorialModel: its data's sizes and the coded terms, made once.
struct FactorialWork {
    explicit FactorialWork(const FactorialData& data)
        : d(data), n(data.rows), N(static_cast<std::size_t>(data.rows)),
          nc(static_cast<INT4>(data.covariates.size())), nb(data.blocks >= 2 ? data.blocks - 1 : 0),
          nt(static_cast<INT4>(data.terms.size())), W((N + 63) / 64), centreColumn(N, 0.0) {
        for (std::size_t i = 0; i < N; ++i)
            centreColumn[i] = d.centre.empty() || d.centre[i] == 0 ? 0.0 : 1.0;
    }
    const FactorialData& d;
    INT4 n;
    std::size_t N;
    INT4 nc, nb, nt; // covariates, block columns, terms
    std::size_t W;   // words of a term's sign bits
    Column centreColumn;
    std::vector<Column> coded;      // the coded terms
    std::vector<char> codedSigns;   // whether each is all -1 and +1
    std::vector<uint64_t> termBits; // W words a term, when all factors are -1 and +1

    // The columns, coded and in the data's units.
    Column codedTerm(INT4 t) const {
        Column c(N, 1.0);
        for (INT4 f : d.terms[static_cast<std::size_t>(t)])
            for (std::size_t i = 0; i < N; ++i)
                c[i] *= d.coded[static_cast<std::size_t>(f)][i];
        return c;
    }
    Column unitTerm(INT4 t) const {
        Column c(N, 1.0);
        for (INT4 f : d.terms[static_cast<std::size_t>(t)]) {
            const auto [lo, hi] = d.units[static_cast<std::size_t>(f)];
            for (std::size_t i = 0; i < N; ++i)
                c[i] *= 0.5 * (lo + hi) + 0.5 * (hi - lo) * d.coded[static_cast<std::size_t>(f)][i];
        }
        return c;
    }
    Column blockColumn(INT4 j) const {
        Column c(N, 0.0);
        for (std::size_t i = 0; i < N; ++i) {
            const INT4 level = d.block[i];
            c[i] = level == j + 1 ? 1.0 : level == d.blocks ? -1.0 : 0.0;
        }
        return c;
    }
};

// Computes the coded terms, with whether each is all -1 and +1.
void computeCodedTerms(FactorialWork& w) {
    const FactorialData& d = w.d;
    const INT4 nt = w.nt;
    const std::size_t N = w.N, W = w.W;
    // The coded terms, made once, with whether each is all -1 and +1. When every factor is -1
    // and +1 on every row, so is every term: its sign bits (a bit for each -1) are the factors'
    // combined, and its values (exact products of -1 and +1) follow from them.
    std::vector<Column>& coded = w.coded;
    std::vector<char>& codedSigns = w.codedSigns;
    std::vector<uint64_t>& termBits = w.termBits;
    coded.assign(static_cast<std::size_t>(nt), Column{});
    codedSigns.assign(static_cast<std::size_t>(nt), 0);
    {
        std::vector<char> used(d.coded.size(), 0);
        for (const auto& term : d.terms)
            for (INT4 f : term)
                used[static_cast<std::size_t>(f)] = 1;
        bool factorSigns = nt > 0;
        for (std::size_t f = 0; f < d.coded.size() && factorSigns; ++f)
            factorSigns = used[f] == 0 || isSigns(d.coded[f]);
        if (factorSigns) {
            std::vector<std::vector<uint64_t>> factorBits(d.coded.size());
            for (std::size_t f = 0; f < d.coded.size(); ++f)
                if (used[f] != 0)
                    factorBits[f] = signBits(d.coded[f]);
            termBits.assign(W * static_cast<std::size_t>(nt), 0);
            for (std::size_t t = 0; t < static_cast<std::size_t>(nt); ++t) {
                uint64_t* bits = termBits.data() + t * W;
                for (INT4 f : d.terms[t])
                    for (std::size_t word = 0; word < W; ++word)
                        bits[word] ^= factorBits[static_cast<std::size_t>(f)][word];
                Column c(N);
                for (std::size_t word = 0; word < W; ++word) { // 1.0 with the sign bit of the row
                    const uint64_t signs = bits[word];
                    const std::size_t begin = 64 * word, end = std::min(N, begin + 64);
                    for (std::size_t i = begin; i < end; ++i)
                        c[i] = std::bit_cast<double>(0x3FF0000000000000ull |
                                                     (((signs >> (i - begin)) & 1) << 63));
                }
                coded[t] = std::move(c);
                codedSigns[t] = 1;
            }
        } else {
            for (INT4 t = 0; t < nt; ++t) {
                coded[static_cast<std::size_t>(t)] = w.codedTerm(t);
                codedSigns[static_cast<std::size_t>(t)] = isSigns(coded[static_cast<std::size_t>(t)]) ? 1 : 0;
            }
        }
    }
}

// Finds the terms confounded with the constant, the blocks or an earlier term, on the factorial
// (not centre-point) runs; when the design is not orthogonal, the terms that cannot be estimated.
// False when the fit's error is set (a main effect among them).
bool findConfoundedTerms(FactorialWork& w, FactorialFit& fit, const std::vector<std::string>& factorNames,
                         double tolerance) {
    const FactorialData& d = w.d;
    const INT4 nb = w.nb, nt = w.nt;
    const std::size_t N = w.N;
    const std::vector<Column>& coded = w.coded;
    const std::vector<char>& codedSigns = w.codedSigns;
    const std::vector<uint64_t>& termBits = w.termBits;
    const auto blockColumn = [&w](INT4 j) { return w.blockColumn(j); };
    // ---- confounding, on the factorial (not centre-point) runs
    std::vector<std::size_t> fact;
    for (std::size_t i = 0; i < N; ++i)
        if (d.centre.empty() || d.centre[i] == 0)
            fact.push_back(i);
    const double nf = static_cast<double>(fact.size());
    auto restrict = [&](const Column& c) {
        Column r;
        r.reserve(fact.size());
        for (std::size_t i : fact)
            r.push_back(c[i]);
        return r;
    };
    const INT4 nfr = static_cast<INT4>(fact.size());
    Basis blockBasis(nfr, d.dependence, d.constant);
    blockBasis.add(Column(fact.size(), 1.0), true);
    for (INT4 j = 0; j < nb; ++j)
        blockBasis.add(restrict(blockColumn(j)));
    // the terms on the factorial runs: the coded terms themselves without centre points
    std::vector<Column> restricted;
    std::vector<char> restrictedSigns;
    if (fact.size() != N) {
        restricted.resize(static_cast<std::size_t>(nt));
        restrictedSigns.resize(static_cast<std::size_t>(nt));
        for (std::size_t t = 0; t < static_cast<std::size_t>(nt); ++t) {
            restricted[t] = restrict(coded[t]);
            restrictedSigns[t] = isSigns(restricted[t]) ? 1 : 0;
        }
    }
    const std::vector<Column>& termF = fact.size() != N ? restricted : coded;
    const std::vector<char>& termSigns = fact.size() != N ? restrictedSigns : codedSigns;
    const double tol = tolerance * std::max(nf, 1.0);
    auto near = [&](double a, double b) { return std::fabs(a - b) <= tol; };
    // Columns of -1 and +1 are compared as bits (a bit for each -1): their sums and products are
    // whole numbers, which the sums of their values give exactly too.
    const bool signs = std::all_of(termSigns.begin(), termSigns.end(), [](char s) { return s != 0; });
    const std::size_t words = (fact.size() + 63) / 64;
    std::vector<uint64_t> bits;
    if (signs && fact.size() == N && !termBits.empty()) {
        bits = termBits;
    } else if (signs) {
        bits.assign(words * static_cast<std::size_t>(nt), 0);
        for (std::size_t t = 0; t < static_cast<std::size_t>(nt); ++t) {
            const std::vector<uint64_t> b = signBits(termF[t]);
            std::copy(b.begin(), b.end(), bits.begin() + static_cast<std::ptrdiff_t>(t * words));
        }
    }
    const auto columnSum = [&](std::size_t t) { // the sum of t's values
        return nf - 2.0 * static_cast<double>(differingBits(bits.data() + t * words, nullptr, words));
    };
    std::vector<INT4> keptTerms;
    std::vector<int64_t> keptCounts;
    for (INT4 t = 0; t < nt && !fit.nonOrthogonal; ++t) {
        const Column& x = termF[static_cast<std::size_t>(t)];
        const auto ut = static_cast<std::size_t>(t);
        const double sum = signs ? columnSum(ut) : std::accumulate(x.begin(), x.end(), 0.0);
        const double length = signs ? nf : dot(x, x);
        if (!near(length, nf)) { // a column that is not all -1 and +1 (a botched run)
            fit.nonOrthogonal = true;
            break;
        }
        if (near(std::fabs(sum), nf)) {
            fit.aliasConstant.push_back(t);
            fit.termRemoved[static_cast<std::size_t>(t)] = 1;
            continue;
        }
        if (!near(sum, 0.0)) {
            fit.nonOrthogonal = true;
            break;
        }
        if (nb > 0) {
            const Column r = blockBasis.residual(x);
            const double left = dot(r, r);
            if (near(left, 0.0)) {
                if (isMainEffect(d, t)) {
                    fit.error = {"Factor " + factorNames[static_cast<std::size_t>(d.terms[t][0])] +
                                     " is confounded with blocks",
                                 "         No calculations were done."};
                    return false;
                }
                fit.aliasBlocks.push_back(t);
                fit.termRemoved[static_cast<std::size_t>(t)] = 1;
                continue;
            }
            if (!near(left, length)) {
                fit.nonOrthogonal = true;
                break;
            }
        }
        bool removed = false;
        if (signs) // the sums of t times each kept term
            differingBitsOf(bits.data(), words, ut, keptTerms, keptCounts);
        for (std::size_t m = 0; m < keptTerms.size(); ++m) {
            const INT4 k = keptTerms[m];
            const double c = signs ? nf - 2.0 * static_cast<double>(keptCounts[m])
                                   : dot(termF[static_cast<std::size_t>(k)], x);
            if (near(std::fabs(c), nf)) {
                if (isMainEffect(d, t) && isMainEffect(d, k)) {
                    fit.error = {"Factors " + factorNames[static_cast<std::size_t>(d.terms[k][0])] + " and " +
                                     factorNames[static_cast<std::size_t>(d.terms[t][0])] +
                                     " are totally confounded.",
                                 "         No calculations were done."};
                    return false;
                }
                fit.aliasPairs.emplace_back(k, t);
                fit.termRemoved[static_cast<std::size_t>(t)] = 1;
                removed = true;
                break;
            }
            if (!near(c, 0.0)) {
                fit.nonOrthogonal = true;
                break;
            }
        }
        if (fit.nonOrthogonal)
            break;
        if (!removed)
            keptTerms.push_back(t);
    }
    if (fit.nonOrthogonal) {
        // Terms that are combinations of the constant, the blocks and earlier terms cannot be
        // estimated; a main effect among them ends the analysis.
        fit.aliasConstant.clear();
        fit.aliasBlocks.clear();
        fit.aliasPairs.clear();
        std::fill(fit.termRemoved.begin(), fit.termRemoved.end(), 0);
        Basis b = blockBasis;
        for (INT4 t = 0; t < nt; ++t) {
            const bool taken = signs ? b.add(termF[static_cast<std::size_t>(t)], bits.data() + t * words)
                                     : b.add(termF[static_cast<std::size_t>(t)],
                                             termSigns[static_cast<std::size_t>(t)] != 0);
            if (taken)
                continue;
            if (isMainEffect(d, t)) {
                fit.error = {"Factor " + factorNames[static_cast<std::size_t>(d.terms[t][0])] +
                                 " is highly correlated with other terms.",
                             "         No calculations were done."};
                return false;
            }
            fit.notEstimable.push_back(t);
            fit.termRemoved[static_cast<std::size_t>(t)] = 1;
        }
    }
    return true;
}

// Builds the model's columns in model order on every row of the fit, after checking that the
// blocks, the kept terms, the covariates and the centre point are estimable together; without
// covariates `modelBasis` receives the basis of that check. False when the fit's error is set.
bool buildModelColumns(FactorialWork& w, FactorialFit& fit, const std::vector<std::string>& covariateNames,
                       std::optional<Basis>& modelBasis) {
    const FactorialData& d = w.d;
    const INT4 n = w.n, nc = w.nc, nb = w.nb, nt = w.nt;
    const std::size_t N = w.N;
    std::vector<Column>& coded = w.coded;
    const std::vector<char>& codedSigns = w.codedSigns;
    const std::vector<uint64_t>& termBits = w.termBits;
    const std::size_t W = w.W;
    const Column& centreColumn = w.centreColumn;
    const auto blockColumn = [&w](INT4 j) { return w.blockColumn(j); };
    const auto unitTerm = [&w](INT4 t) { return w.unitTerm(t); };
    // ---- the model columns, in model order, on every row of the fit
    for (INT4 k = -1; k < nc; ++k)
        fit.columns.push_back(
            {k < 0 ? FactorialColumnKind::Constant : FactorialColumnKind::Covariate, std::max(k, 0)});
    for (INT4 j = 0; j < nb; ++j)
        fit.columns.push_back({FactorialColumnKind::Block, j});
    for (INT4 t = 0; t < nt; ++t)
        fit.columns.push_back({FactorialColumnKind::Term, t});
    if (d.fitc == 1)
        fit.columns.push_back({FactorialColumnKind::Centre, 0});
    auto build = [&](const FactorialColumn& c, bool units) {
        switch (c.kind) {
        case FactorialColumnKind::Constant:
            return Column(N, 1.0);
        case FactorialColumnKind::Covariate:
            return d.covariates[static_cast<std::size_t>(c.index)];
        case FactorialColumnKind::Block:
            return blockColumn(c.index);
        case FactorialColumnKind::Term:
            return units ? unitTerm(c.index) : coded[static_cast<std::size_t>(c.index)];
        case FactorialColumnKind::Centre:
            break;
        }
        return centreColumn;
    };
    // Covariates and the centre point must stay estimable beside the terms. Without covariates
    // the basis of this check takes the model's columns in model order, so the fit below goes on
    // with it rather than building the same basis again.
    {
        Basis b(n, d.dependence, d.constant);
        b.add(Column(N, 1.0), true);
        for (INT4 j = 0; j < nb; ++j)
            if (!b.add(blockColumn(j))) {
                fit.error = {"The design matrix is collinear.", "         No calculations were done."};
                return false;
            }
        for (INT4 t = 0; t < nt; ++t)
            if (fit.termRemoved[static_cast<std::size_t>(t)] == 0 &&
                !(termBits.empty() ? b.add(coded[static_cast<std::size_t>(t)],
                                           codedSigns[static_cast<std::size_t>(t)] != 0)
                                   : b.add(coded[static_cast<std::size_t>(t)], termBits.data() + t * W))) {
                fit.error = {"The design matrix is collinear.", "         No calculations were done."};
                return false;
            }
        for (INT4 k = 0; k < nc; ++k)
            if (!b.add(d.covariates[static_cast<std::size_t>(k)])) {
                fit.error = {"Covariate  " + covariateNames[static_cast<std::size_t>(k)] +
                                 " is highly correlated with other terms.",
                             "         No calculations were done."};
                return false;
            }
        if (d.fitc == 1 && !b.add(centreColumn)) {
            fit.error = {"The center point is highly correlated with other terms.",
                         "         No calculations were done."};
            return false;
        }
        if (nc == 0)
            modelBasis.emplace(std::move(b));
    }
    for (std::size_t k = 0; k < fit.columns.size(); ++k) {
        const FactorialColumn& c = fit.columns[k];
        if (c.kind == FactorialColumnKind::Term && fit.termRemoved[static_cast<std::size_t>(c.index)] != 0)
            continue;
        fit.kept.push_back(static_cast<INT4>(k));
        fit.design.push_back(build(c, d.uncoded));
        if (c.kind == FactorialColumnKind::Term) // the coded term is not needed again
            fit.codedDesign.push_back(std::move(coded[static_cast<std::size_t>(c.index)]));
        else
            fit.codedDesign.push_back(build(c, false));
    }
    return true;
}

// Computes the sources of the analysis of variance and their degrees of freedom, with the groups of
// the pure error (equal covariates, block, factor levels and row class).
void computeSources(const FactorialWork& w, FactorialFit& fit, bool& curvatureInError,
                    std::vector<INT4>& group, INT4& groups) {
    const FactorialData& d = w.d;
    const INT4 n = w.n, nc = w.nc, nb = w.nb, nt = w.nt;
    const INT4 p = static_cast<INT4>(fit.kept.size());
    // ---- sources of the analysis of variance
    auto keptIndex = [&](INT4 column) {
        return static_cast<INT4>(std::find(fit.kept.begin(), fit.kept.end(), column) - fit.kept.begin());
    };
    INT4 highest = 0;
    for (const auto& t : d.terms)
        highest = std::max<INT4>(highest, static_cast<INT4>(t.size()));
    if (nc > 0) {
        FactorialSource s{FactorialSource::Covariates, 0, nc, {}};
        for (INT4 k = 0; k < nc; ++k)
            s.columns.push_back(keptIndex(1 + k));
        fit.sources.push_back(s);
    }
    if (d.blocks >= 1 && !d.block.empty()) {
        FactorialSource s{FactorialSource::Blocks, 0, nb, {}};
        for (INT4 j = 0; j < nb; ++j)
            s.columns.push_back(keptIndex(1 + nc + j));
        fit.sources.push_back(s);
    }
    for (INT4 o = 1; o <= highest; ++o) {
        FactorialSource s{FactorialSource::Order, o, 0, {}};
        for (INT4 t = 0; t < nt; ++t)
            if (static_cast<INT4>(d.terms[static_cast<std::size_t>(t)].size()) == o &&
                fit.termRemoved[static_cast<std::size_t>(t)] == 0)
                s.columns.push_back(keptIndex(1 + nc + nb + t));
        s.df = static_cast<INT4>(s.columns.size());
        fit.sources.push_back(s);
    }
    if (d.fitc == 1)
        fit.sources.push_back({FactorialSource::Curvature, 0, 1, {p - 1}});
    const std::size_t S = fit.sources.size();
    fit.df.assign(S + 5, 0);
    INT4 dfModel = 0;
    for (std::size_t s = 0; s < S; ++s) {
        fit.df[s] = fit.sources[s].df;
        dfModel += fit.sources[s].df;
    }
    fit.df[S] = n - 1 - dfModel;
    fit.df[S + 4] = n - 1;
    curvatureInError = d.fitc == -1 && n >= p + 1;
    if (curvatureInError)
        fit.df[S + 1] = 1;

    // ---- pure error groups: equal covariates, block, factor levels and row class
    groups = pureErrorGroups(d, group);
    fit.df[S + 3] = n - groups;
    fit.df[S + 2] = fit.df[S] - fit.df[S + 1] - fit.df[S + 3];
    fit.dfError = fit.df[S];
}

// Fits each response: coefficients, sequential and adjusted sums of squares with curvature, lack of
// fit and pure error, standard errors, the coefficients in the data's units, fits and residuals.
// False when the fit's error is set.
bool fitResponses(const FactorialWork& w, FactorialFit& fit, std::optional<Basis>& modelBasis,
                  bool curvatureInError, const std::vector<INT4>& group, INT4 groups) {
    const FactorialData& d = w.d;
    const INT4 n = w.n;
    const std::size_t N = w.N;
    const INT4 p = static_cast<INT4>(fit.kept.size());
    const std::size_t S = fit.sources.size();
    const Column& centreColumn = w.centreColumn;
    // ---- each response
    Basis basis(n);
    if (modelBasis)
        basis = std::move(*modelBasis);
    else
        for (const Column& c : fit.codedDesign)
            basis.add(c);
    if (static_cast<INT4>(basis.size()) != p) {
        fit.error = {"The design matrix is collinear.", "         No calculations were done."};
        return false;
    }
    // (X'X)^-1 = R^-1 R^-T (upper triangular R^-1)
    fit.inverse = basis.inverseCrossProducts();
    std::vector<double> inv(static_cast<std::size_t>(p), 0.0);
    for (std::size_t a = 0; a < static_cast<std::size_t>(p); ++a)
        inv[a] = fit.inverse[a][a];
    const std::vector<double> leverage = basis.leverages(); // the same for every response
    std::vector<Column> withCentre; // the model's columns and the centre point, when it is pooled
    if (curvatureInError) {
        withCentre = fit.codedDesign;
        withCentre.push_back(centreColumn);
    }
    std::optional<Basis> uncodedBasis; // the model's columns in the data's units
    if (d.uncoded) {
        uncodedBasis.emplace(n);
        for (const Column& c : fit.design)
            uncodedBasis->add(c);
    }
    for (const Column& y : d.responses) {
        FactorialResponseFit r;
        r.mean = std::accumulate(y.begin(), y.end(), 0.0) / std::max(n, 1);
        const std::vector<double> z = basis.projections(y);
        r.coef = basis.solve(z);
        const Column res = basis.residual(y);
        const double rss = dot(res, res);
        double total = 0.0;
        for (double v : y)
            total += (v - r.mean) * (v - r.mean);
        r.seqSS.assign(S + 5, 0.0);
        r.adjSS.assign(S + 5, 0.0);
        r.adjMS.assign(S + 5, 0.0);
        for (std::size_t s = 0; s < S; ++s)
            for (INT4 k : fit.sources[s].columns)
                r.seqSS[s] += z[static_cast<std::size_t>(k)] * z[static_cast<std::size_t>(k)];
        r.seqSS[S] = rss;
        if (curvatureInError)
            r.seqSS[S + 1] = std::max(0.0, rss - residualSS(withCentre, y, n));
        // pure error
        std::vector<double> cnt(static_cast<std::size_t>(groups), 0.0), sum(cnt), sq(cnt);
        mBreakPoint(2 * static_cast<int64_t>(N));
        for (std::size_t i = 0; i < N; ++i) {
            const double v = y[i] - r.mean;
            const std::size_t g = static_cast<std::size_t>(group[i]);
            cnt[g] += 1.0;
            sum[g] += v;
            sq[g] += v * v;
        }
        double pure = 0.0;
        for (std::size_t g = 0; g < cnt.size(); ++g)
            pure += sq[g] - sum[g] * sum[g] / cnt[g];
        r.seqSS[S + 3] = std::max(0.0, pure);
        r.seqSS[S + 2] = std::max(0.0, rss - r.seqSS[S + 1] - r.seqSS[S + 3]);
        r.seqSS[S + 4] = total;
        // adjusted sums of squares: the loss when a source leaves the model, b_G' (V_GG)^-1 b_G
        // of the source's coefficients b_G and their block V_GG of (X'X)^-1 (no model refitted)
        for (std::size_t s = 0; s < S; ++s) {
            if (fit.sources[s].df <= 0)
                continue;
            r.adjSS[s] = std::max(0.0, sourceSS(fit.inverse, r.coef, fit.sources[s].columns));
            r.adjMS[s] = r.adjSS[s] / fit.sources[s].df;
        }
        for (std::size_t s = S; s < S + 4; ++s) {
            r.adjSS[s] = r.seqSS[s];
            r.adjMS[s] = fit.df[s] > 0 ? r.seqSS[s] / fit.df[s] : 0.0;
        }
        // Sums of squares and coefficients below the rounding of the data are zero (a constant
        // response fits exactly; its rounding noise must not print as a value).
        double raw = 0.0, largest = 0.0;
        for (double v : y) {
            raw += v * v;
            largest = std::max(largest, std::fabs(v));
        }
        for (std::size_t s = 0; s < S + 5; ++s) {
            if (r.seqSS[s] <= 1e-13 * raw)
                r.seqSS[s] = 0.0;
            if (r.adjSS[s] <= 1e-13 * raw) {
                r.adjSS[s] = 0.0;
                r.adjMS[s] = 0.0;
            }
        }
        for (double& b : r.coef)
            if (std::fabs(b) <= 1e-13 * largest)
                b = 0.0;
        const double mse = fit.dfError > 0 ? r.seqSS[S] / fit.dfError : 0.0;
        r.se.assign(static_cast<std::size_t>(p), 0.0);
        if (fit.dfError > 0)
            for (INT4 k = 0; k < p; ++k)
                r.se[static_cast<std::size_t>(k)] = std::sqrt(inv[static_cast<std::size_t>(k)] * mse);
        if (d.uncoded) {
            const Basis& u = *uncodedBasis;
            if (static_cast<INT4>(u.size()) == p) {
                std::vector<double> zu(static_cast<std::size_t>(p));
                for (INT4 k = 0; k < p; ++k)
                    zu[static_cast<std::size_t>(k)] = dot(u.q(static_cast<std::size_t>(k)), y);
                r.coefUncoded = u.solve(zu);
            } else {
                r.coefUncoded = r.coef;
            }
        } else {
            r.coefUncoded = r.coef;
        }
        r.fits.assign(N, 0.0);
        r.residuals = res;
        r.leverage = leverage;
        for (std::size_t i = 0; i < N; ++i)
            r.fits[i] = y[i] - res[i];
        fit.response.push_back(std::move(r));
    }
    return true;
}

} // namespace

FactorialFit mFitFactorialModel(const FactorialData& d, const std::vector<std::string>& factorNames,
                                const std::vector<std::string>& covariateNames, double tolerance) {
    FactorialFit fit;
    FactorialWork w(d);
    fit.termRemoved.assign(static_cast<std::size_t>(w.nt), 0);
    computeCodedTerms(w);
    std::optional<Basis> modelBasis;
    if (!findConfoundedTerms(w, fit, factorNames, tolerance) ||
        !buildModelColumns(w, fit, covariateNames, modelBasis))
        return fit;
    bool curvatureInError = false;
    std::vector<INT4> group;
    INT4 groups = 0;
    computeSources(w, fit, curvatureInError, group, groups);
    fitResponses(w, fit, modelBasis, curvatureInError, group, groups);
    return fit;
}

AliasStructure mFactorialAliasStructure(const FactorialData& d, const FactorialFit& fit, INT4 order) {
    AliasStructure a;
    const INT4 f = static_cast<INT4>(d.coded.size());
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.rows); ++i)
        if (d.centre.empty() || d.centre[i] == 0)
            rows.push_back(i);
    auto rounded = [](double v) { return std::round(v); };
    // the kept term positions in model order
    std::vector<Column> termCols;
    for (std::size_t k = 0; k < fit.kept.size(); ++k) {
        const FactorialColumn& c = fit.columns[static_cast<std::size_t>(fit.kept[k])];
        if (c.kind != FactorialColumnKind::Term)
            continue;
        a.termIds.push_back(c.index);
        termCols.push_back(fit.codedDesign[k]);
    }
    a.terms.assign(termCols.size(), {});
    const INT4 nb = d.blocks >= 2 ? d.blocks - 1 : 0;
    std::vector<INT4> idx;
    for (INT4 r = 1; r <= std::min(order, f); ++r) {
        idx.resize(static_cast<std::size_t>(r));
        std::iota(idx.begin(), idx.end(), 0);
        for (;;) {
            Column prod(rows.size(), 1.0);
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (INT4 x : idx)
                    prod[i] *= rounded(d.coded[static_cast<std::size_t>(x)][rows[i]]);
            bool done = false;
            auto compare = [&](const Column& c, std::vector<AliasEntry>& into, bool fullColumn) {
                INT4 same = 0, differ = 0;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const double v = fullColumn ? rounded(c[rows[i]]) : c[i];
                    (v == prod[i] ? same : differ) += 1;
                }
                if (same != 0 && differ != 0 && same != differ) {
                    a.partial = true;
                    return true;
                }
                if (same != differ) {
                    into.push_back({idx, same == 0});
                    return true;
                }
                return false;
            };
            done = compare(Column(static_cast<std::size_t>(d.rows), 1.0), a.constant, true);
            for (INT4 j = 0; j < nb && !done; ++j) {
                double s = 0.0;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const INT4 level = d.block[rows[i]];
                    s += prod[i] * (level == j + 1 ? 1.0 : level == d.blocks ? -1.0 : 0.0);
                }
                if (std::fabs(s) > 1e-9) {
                    a.blocks.push_back({idx, false});
                    done = true;
                }
            }
            for (std::size_t t = 0; t < termCols.size() && !done; ++t)
                done = compare(termCols[t], a.terms[t], true);
            if (a.partial)
                return a;
            // next combination
            INT4 k = r - 1;
            while (k >= 0 && idx[static_cast<std::size_t>(k)] == f - r + k)
                --k;
            if (k < 0)
                break;
            ++idx[static_cast<std::size_t>(k)];
            for (INT4 m = k + 1; m < r; ++m)
                idx[static_cast<std::size_t>(m)] = idx[static_cast<std::size_t>(m - 1)] + 1;
        }
    }
    return a;
}
