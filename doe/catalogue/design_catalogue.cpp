#include "doe/catalogue/design_catalogue.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace designcat {

namespace {

constexpr const char* kLetters = "ABCDEFGHJKLMNOP";
constexpr int kMaxFactors = 15;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The mask of a word of factor letters; false when a letter names no factor, is repeated or lies
// beyond `limit` factors.
bool parseWord(const std::string& text, int limit, uint32_t& mask) {
    mask = 0;
    if (text.empty())
        return false;
    for (char c : text) {
        const int f = letterFactor(c);
        if (f == 0 || f > limit || (mask >> (f - 1) & 1u) != 0)
            return false;
        mask |= 1u << (f - 1);
    }
    return true;
}

int romanValue(const std::string& text) {
    static const char* kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
    for (int i = 0; i < 8; ++i)
        if (text == kRoman[i])
            return i + 1;
    return text == "-" ? 0 : -1;
}

int basicFactorsOf(int runs) {
    int k = 0;
    while ((1 << k) < runs)
        ++k;
    return k;
}

// The column of a word (factor mask) in the design given by its factor columns.
std::vector<int> wordColumn(const std::vector<std::vector<int>>& columns, uint32_t word, int runs) {
    std::vector<int> out(static_cast<std::size_t>(runs), 1);
    for (std::size_t f = 0; f < columns.size(); ++f)
        if ((word >> f & 1u) != 0)
            for (int r = 0; r < runs; ++r)
                out[static_cast<std::size_t>(r)] *= columns[f][static_cast<std::size_t>(r)];
    return out;
}

long catalogueDot(const std::vector<int>& a, const std::vector<int>& b) {
    long s = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

long total(const std::vector<int>& a) {
    long s = 0;
    for (int v : a)
        s += v;
    return s;
}

std::string where(int runs, int factors) {
    return std::to_string(runs) + " runs, " + std::to_string(factors) + " factors: ";
}

} // namespace

char factorLetter(int factor) {
    return factor >= 1 && factor <= kMaxFactors ? kLetters[factor - 1] : '?';
}

int letterFactor(char letter) {
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    for (int i = 0; i < kMaxFactors; ++i)
        if (kLetters[i] == letter)
            return i + 1;
    return 0;
}

std::string wordText(uint32_t word) {
    std::string out;
    for (int f = 1; f <= kMaxFactors; ++f)
        if ((word >> (f - 1) & 1u) != 0)
            out += factorLetter(f);
    return out;
}

int wordLength(uint32_t word) {
    return std::popcount(word);
}

int twoLevelLineNumber(int runs, int factors) {
    struct Range {
        int runs, first, last, offset;
    };
    static const Range kRanges[] = {{4, 2, 3, -1},   {8, 3, 7, 0},    {16, 4, 15, 4},
                                    {32, 5, 15, 15}, {64, 6, 15, 25}, {128, 7, 15, 34}};
    for (const Range& r : kRanges)
        if (r.runs == runs && factors >= r.first && factors <= r.last)
            return factors + r.offset;
    return 0;
}

int plackettBurmanLineNumber(int runs) {
    switch (runs) {
    case 8:
        return 1;
    case 12:
        return 2;
    case 16:
        return 3;
    case 20:
    case 40:
        return 4;
    case 24:
        return 5;
    case 28:
        return 6;
    case 32:
        return 15;
    case 36:
        return 16;
    case 44:
        return 17;
    case 48:
        return 18;
    default:
        return 0;
    }
}

std::vector<std::vector<int>> twoLevelColumns(const TwoLevelEntry& entry) {
    const int k = basicFactorsOf(entry.runs);
    std::vector<std::vector<int>> columns;
    for (int j = 0; j < k; ++j) {
        std::vector<int> c(static_cast<std::size_t>(entry.runs));
        for (int r = 0; r < entry.runs; ++r)
            c[static_cast<std::size_t>(r)] = (r >> j & 1) != 0 ? 1 : -1;
        columns.push_back(c);
    }
    for (uint32_t g : entry.generators)
        columns.push_back(wordColumn(columns, g, entry.runs));
    return columns;
}

std::vector<uint32_t> definingWords(int basicFactors, const std::vector<uint32_t>& generators) {
    std::vector<uint32_t> base;
    for (std::size_t i = 0; i < generators.size(); ++i)
        base.push_back(generators[i] | (1u << (basicFactors + static_cast<int>(i))));
    std::vector<uint32_t> out;
    const uint32_t count = 1u << base.size();
    for (uint32_t m = 1; m < count; ++m) {
        uint32_t w = 0;
        for (std::size_t i = 0; i < base.size(); ++i)
            if ((m >> i & 1u) != 0)
                w ^= base[i];
        out.push_back(w);
    }
    return out;
}

std::vector<std::vector<int>> plackettBurmanColumns(int runs, const std::vector<std::string>& rows) {
    auto sign = [](char c) { return c == '+' ? 1 : -1; };
    std::vector<std::vector<int>> columns;
    if (runs == 40) {
        const auto half = plackettBurmanColumns(20, rows);
        if (half.size() != 19)
            return {};
        for (int c = 0; c < 39; ++c) {
            std::vector<int> col(40);
            for (int r = 0; r < 40; ++r) {
                const int hr = r % 20;
                if (c < 19)
                    col[static_cast<std::size_t>(r)] =
                        half[static_cast<std::size_t>(c)][static_cast<std::size_t>(hr)];
                else if (c == 19)
                    col[static_cast<std::size_t>(r)] = r < 20 ? 1 : -1;
                else
                    col[static_cast<std::size_t>(r)] =
                        (r < 20 ? 1 : -1) *
                        half[static_cast<std::size_t>(c - 20)][static_cast<std::size_t>(hr)];
            }
            columns.push_back(col);
        }
        return columns;
    }
    const int m = runs - 1;
    if (runs == 28) {
        if (rows.size() != 9)
            return {};
        std::vector<std::vector<int>> x(28, std::vector<int>(27, -1));
        for (int r = 0; r < 9; ++r) {
            if (static_cast<int>(rows[static_cast<std::size_t>(r)].size()) != 27)
                return {};
            for (int c = 0; c < 27; ++c)
                x[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    sign(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
        for (int r = 9; r < 27; ++r)
            for (int c = 0; c < 27; ++c)
                x[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    x[static_cast<std::size_t>(r - 9)][static_cast<std::size_t>((c + 18) % 27)];
        for (int c = 0; c < 27; ++c) {
            std::vector<int> col(28);
            for (int r = 0; r < 28; ++r)
                col[static_cast<std::size_t>(r)] =
                    x[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            columns.push_back(col);
        }
        return columns;
    }
    if (rows.size() != 1 || static_cast<int>(rows[0].size()) != m)
        return {};
    std::vector<int> col(static_cast<std::size_t>(runs), -1);
    for (int r = 0; r < m; ++r)
        col[static_cast<std::size_t>(r)] = sign(rows[0][static_cast<std::size_t>(r)]);
    for (int c = 0; c < m; ++c) {
        columns.push_back(col);
        std::vector<int> next(col);
        next[0] = col[static_cast<std::size_t>(m - 1)];
        for (int r = 1; r < m; ++r)
            next[static_cast<std::size_t>(r)] = col[static_cast<std::size_t>(r - 1)];
        col = next;
    }
    return columns;
}

bool readTwoLevelSource(const std::string& text, std::vector<TwoLevelEntry>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        if (words(line).empty())
            continue;
        const auto fields = split(line, '|');
        if (fields.size() != 3) {
            error = where + "expected three fields separated by '|'";
            return false;
        }
        const auto head = words(fields[0]);
        TwoLevelEntry e;
        if (head.size() < 3) {
            error = where + "expected runs, factors and resolution";
            return false;
        }
        e.runs = std::atoi(head[0].c_str());
        e.factors = std::atoi(head[1].c_str());
        e.resolution = romanValue(head[2]);
        if (twoLevelLineNumber(e.runs, e.factors) == 0 || e.resolution < 0) {
            error = where + "no such run count, factor count or resolution";
            return false;
        }
        e.wordLengthCounts.assign(static_cast<std::size_t>(e.factors + 1), 0);
        for (std::size_t i = 3; i < head.size(); ++i) {
            const auto colon = head[i].find(':');
            const int length = colon == std::string::npos ? 0 : std::atoi(head[i].substr(0, colon).c_str());
            if (length < 1 || length > e.factors) {
                error = where + "bad word-length count '" + head[i] + "'";
                return false;
            }
            e.wordLengthCounts[static_cast<std::size_t>(length)] =
                std::atoi(head[i].substr(colon + 1).c_str());
        }
        const int k = basicFactorsOf(e.runs);
        int next = k + 1;
        for (const std::string& g : words(fields[1])) {
            uint32_t mask = 0;
            if (g.size() < 3 || g[1] != '=' || letterFactor(g[0]) != next ||
                !parseWord(g.substr(2), k, mask)) {
                error = where + "generator '" + g + "' must define the next factor from basic factors";
                return false;
            }
            e.generators.push_back(mask);
            ++next;
        }
        if (next - 1 != e.factors) {
            error = where + "the generators do not define every factor";
            return false;
        }
        if (!words(fields[2]).empty()) {
            for (const std::string& group : split(fields[2], '/')) {
                std::vector<uint32_t> g;
                for (const std::string& w : words(group)) {
                    uint32_t mask = 0;
                    if (!parseWord(w, e.factors, mask)) {
                        error = where + "block generator '" + w + "' names no factors of the design";
                        return false;
                    }
                    g.push_back(mask);
                }
                if (g.size() != e.blockGroups.size() + 1) {
                    error = where + "the block generators for 2^g blocks must be g words";
                    return false;
                }
                e.blockGroups.push_back(g);
            }
        }
        out.push_back(e);
    }
    return true;
}

bool readPlackettBurmanSource(const std::string& text, std::vector<PlackettBurmanEntry>& out,
                              std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const auto w = words(line);
        if (w.empty())
            continue;
        if (w.size() != 2 || w[1].find_first_not_of("+-") != std::string::npos) {
            error = "line " + std::to_string(number) + ": expected a run count and a row of signs";
            return false;
        }
        const int runs = std::atoi(w[0].c_str());
        if (!out.empty() && out.back().runs == runs)
            out.back().rows.push_back(w[1]);
        else
            out.push_back(PlackettBurmanEntry{runs, {w[1]}});
    }
    return true;
}

namespace {

// True when `a` is a better word-length pattern than `b`: fewer words at the first length where
// they differ.
bool betterPattern(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

struct AberrationWalk {
    int k = 0, p = 0;
    std::vector<uint32_t> columns; // interaction columns of the basic factors, two letters or more
    std::vector<int> target;
    long nodeLimit = 0;
    std::vector<uint32_t> chosen;
    std::vector<uint32_t> words; // the defining words of the choice so far
    std::vector<int> counts;
    AberrationSearch result;

    // Adds generator `column` for the next factor: its word, then its products with every word
    // so far; returns the count of words added. The words double with each generator: they are
    // written into the grown vector directly rather than appended one at a time.
    std::size_t add(uint32_t column) {
        const uint32_t base = column | (1u << (k + static_cast<int>(chosen.size())));
        const std::size_t before = words.size();
        words.resize(2 * before + 1);
        uint32_t* word = words.data();
        int* count = counts.data();
        word[before] = base;
        ++count[wordLength(base)];
        for (std::size_t i = 0; i < before; ++i) {
            const uint32_t w = word[i] ^ base;
            word[before + 1 + i] = w;
            ++count[wordLength(w)];
        }
        chosen.push_back(column);
        return before + 1;
    }
    void remove(std::size_t added) {
        const std::size_t kept = words.size() - added;
        const uint32_t* word = words.data();
        int* count = counts.data();
        for (std::size_t i = kept; i < words.size(); ++i)
            --count[wordLength(word[i])];
        words.resize(kept);
        chosen.pop_back();
    }

    // Extends the choice with columns from index `from` on; true to stop the search.
    bool extend(std::size_t from) {
        if (++result.nodes > nodeLimit) {
            result.outcome = AberrationSearch::TooLarge;
            return true;
        }
        if (static_cast<int>(chosen.size()) == p) {
            if (betterPattern(counts, target)) {
                result.outcome = AberrationSearch::Found;
                result.better = chosen;
                result.betterCounts = counts;
                return true;
            }
            return false;
        }
        // Words only accumulate: once the partial pattern is no better than the target, no
        // completion of it is better.
        if (!chosen.empty() && !betterPattern(counts, target))
            return false;
        for (std::size_t i = from; i < columns.size(); ++i) {
            if (std::find(chosen.begin(), chosen.end(), columns[i]) != chosen.end())
                continue;
            const std::size_t added = add(columns[i]);
            const bool stop = extend(i + 1);
            remove(added);
            if (stop)
                return true;
        }
        return false;
    }
};

} // namespace

bool aberrationSearched(int runs, int factors) {
    return runs <= 32 || (runs == 64 && factors <= 13) || (runs == 128 && factors <= 12);
}

AberrationSearch searchBetterAberration(int runs, int factors, const std::vector<int>& counts,
                                        long nodeLimit) {
    AberrationWalk walk;
    walk.k = basicFactorsOf(runs);
    walk.p = factors - walk.k;
    walk.target = counts;
    walk.target.resize(static_cast<std::size_t>(factors + 1), 0);
    walk.counts.assign(static_cast<std::size_t>(factors + 1), 0);
    walk.nodeLimit = nodeLimit;
    if (walk.p <= 0)
        return walk.result;
    for (uint32_t c = 1; c < (1u << walk.k); ++c)
        if (wordLength(c) >= 2)
            walk.columns.push_back(c);
    // A relabelling of the basic factors keeps the word-length pattern and turns any one column
    // of L letters into the first L basic factors: every design is equivalent to one whose first
    // chosen generator is such a column.
    for (int length = 2; length <= walk.k; ++length) {
        const uint32_t first = (1u << length) - 1;
        const std::size_t added = walk.add(first);
        const bool stop = walk.extend(0);
        walk.remove(added);
        if (stop)
            break;
    }
    return walk.result;
}

namespace {

// The column of each factor as a mask of basic factors, and of a word as their product.
std::vector<uint32_t> factorColumns(const TwoLevelEntry& e) {
    std::vector<uint32_t> col;
    for (int i = 0; i < basicFactorsOf(e.runs); ++i)
        col.push_back(1u << i);
    for (uint32_t g : e.generators)
        col.push_back(g);
    return col;
}

// Two-factor interactions confounded with the blocks spanned by `basis` (columns as masks of
// basic factors); -1 when the span holds the mean or a main effect.
int spanTwoFactor(const std::vector<uint32_t>& col, int k, const std::vector<uint32_t>& basis) {
    std::vector<char> inSpan(static_cast<std::size_t>(1u << k), 0);
    for (uint32_t m = 1; m < (1u << basis.size()); ++m) {
        uint32_t c = 0;
        for (std::size_t i = 0; i < basis.size(); ++i)
            if ((m >> i & 1u) != 0)
                c ^= basis[i];
        if (c == 0 || std::find(col.begin(), col.end(), c) != col.end())
            return -1;
        inSpan[c] = 1;
    }
    int n = 0;
    for (std::size_t i = 0; i < col.size(); ++i)
        for (std::size_t j = i + 1; j < col.size(); ++j)
            n += inSpan[col[i] ^ col[j]];
    return n;
}

} // namespace

int confoundedTwoFactor(const TwoLevelEntry& entry, const std::vector<uint32_t>& blockGenerators) {
    const auto col = factorColumns(entry);
    std::vector<uint32_t> basis;
    for (uint32_t w : blockGenerators) {
        uint32_t c = 0;
        for (std::size_t f = 0; f < col.size(); ++f)
            if ((w >> f & 1u) != 0)
                c ^= col[f];
        basis.push_back(c);
    }
    return spanTwoFactor(col, basicFactorsOf(entry.runs), basis);
}

int fewestBlockTwoFactor(const TwoLevelEntry& entry, int blockWords) {
    const int k = basicFactorsOf(entry.runs);
    const auto col = factorColumns(entry);
    int best = -1;
    if (blockWords < 1 || blockWords > k)
        return best;
    // Every subspace once, by its basis in reduced echelon form: pivot bits p0 > p1 > ..., each
    // basis word holds its pivot, no other pivot, and any bits below its pivot.
    std::vector<int> pivots;
    auto visit = [&]() {
        uint32_t pivotMask = 0;
        for (int p : pivots)
            pivotMask |= 1u << p;
        std::vector<std::vector<int>> free(pivots.size());
        int total = 0;
        for (std::size_t i = 0; i < pivots.size(); ++i) {
            for (int q = 0; q < pivots[i]; ++q)
                if ((pivotMask >> q & 1u) == 0)
                    free[i].push_back(q);
            total += static_cast<int>(free[i].size());
        }
        for (uint32_t a = 0; a < (1u << total); ++a) {
            std::vector<uint32_t> basis;
            int t = 0;
            for (std::size_t i = 0; i < pivots.size(); ++i) {
                uint32_t row = 1u << pivots[i];
                for (int q : free[i])
                    if ((a >> t++ & 1u) != 0)
                        row |= 1u << q;
                basis.push_back(row);
            }
            const int n = spanTwoFactor(col, k, basis);
            if (n >= 0 && (best < 0 || n < best))
                best = n;
        }
    };
    auto choose = [&](auto&& self, int from, int left) -> void {
        if (left == 0) {
            visit();
            return;
        }
        for (int p = from; p >= left - 1; --p) {
            pivots.push_back(p);
            self(self, p - 1, left - 1);
            pivots.pop_back();
        }
    };
    choose(choose, k - 1, blockWords);
    return best;
}

std::vector<std::string> proveTwoLevel(const std::vector<TwoLevelEntry>& entries) {
    std::vector<std::string> faults;
    // Every run count and factor count once, in the order of the run-time file.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (twoLevelLineNumber(entries[i].runs, entries[i].factors) != static_cast<int>(i) + 1)
            faults.push_back(where(entries[i].runs, entries[i].factors) + "out of order or repeated");
    if (entries.size() != 49)
        faults.push_back("the catalogue must hold 49 designs, not " + std::to_string(entries.size()));
    for (const TwoLevelEntry& e : entries) {
        const auto more = proveTwoLevelDesign(e);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    return faults;
}

std::vector<std::string> proveTwoLevelDesign(const TwoLevelEntry& e) {
    std::vector<std::string> faults;
    {
        const std::string at = where(e.runs, e.factors);
        const int k = basicFactorsOf(e.runs);
        const auto columns = twoLevelColumns(e);
        // Balance and orthogonality of the main-effect columns.
        for (std::size_t a = 0; a < columns.size(); ++a) {
            if (total(columns[a]) != 0)
                faults.push_back(at + "column " + factorLetter(static_cast<int>(a) + 1) + " is not balanced");
            for (std::size_t b = a + 1; b < columns.size(); ++b)
                if (catalogueDot(columns[a], columns[b]) != 0)
                    faults.push_back(at + "columns " + factorLetter(static_cast<int>(a) + 1) + " and " +
                                     factorLetter(static_cast<int>(b) + 1) + " are not orthogonal");
        }
        // The defining relation computed from the generators, and what the design's columns say.
        const auto dw = definingWords(k, e.generators);
        std::vector<int> counts(static_cast<std::size_t>(e.factors + 1), 0);
        int resolution = 0;
        for (uint32_t w : dw) {
            const int len = wordLength(w);
            ++counts[static_cast<std::size_t>(len)];
            resolution = resolution == 0 ? len : std::min(resolution, len);
            const auto col = wordColumn(columns, w, e.runs);
            if (std::abs(total(col)) != e.runs)
                faults.push_back(at + "the defining word " + wordText(w) + " is not constant in the design");
        }
        if (resolution != e.resolution)
            faults.push_back(at + "stated resolution " + std::to_string(e.resolution) + ", computed " +
                             std::to_string(resolution));
        if (counts != e.wordLengthCounts)
            faults.push_back(at +
                             "the stated word lengths of the defining relation differ from those computed");
        // The number of defining words is exactly what the fraction needs: no word beyond them.
        if (static_cast<long>(dw.size()) != (1L << (e.factors - k)) - 1)
            faults.push_back(at + "wrong number of defining words");
        // The defining relation is complete: the words constant in the design (found from its
        // runs, every product of factors tried) are exactly the products of the generator words.
        {
            std::vector<uint32_t> minus(static_cast<std::size_t>(e.runs), 0);
            for (std::size_t f = 0; f < columns.size(); ++f)
                for (int r = 0; r < e.runs; ++r)
                    if (columns[f][static_cast<std::size_t>(r)] < 0)
                        minus[static_cast<std::size_t>(r)] |= 1u << f;
            std::set<uint32_t> stated(dw.begin(), dw.end());
            const uint32_t all = 1u << e.factors;
            for (uint32_t w = 1; w < all; ++w) {
                const int parity0 = wordLength(w & minus[0]) & 1;
                bool constant = true;
                for (int r = 1; r < e.runs && constant; ++r)
                    constant = (wordLength(w & minus[static_cast<std::size_t>(r)]) & 1) == parity0;
                if (constant && stated.count(w) == 0)
                    faults.push_back(at + "the word " + wordText(w) +
                                     " is constant in the design but missing from the defining relation");
            }
        }
        // Minimum aberration: no other choice of generators gives a better word-length pattern.
        if (aberrationSearched(e.runs, e.factors)) {
            const auto search = searchBetterAberration(e.runs, e.factors, counts, kAberrationNodeLimit);
            if (search.outcome == AberrationSearch::Found) {
                std::string gens, pattern;
                for (std::size_t i = 0; i < search.better.size(); ++i)
                    gens += std::string(i > 0 ? " " : "") + factorLetter(k + static_cast<int>(i) + 1) + "=" +
                            wordText(search.better[i]);
                for (std::size_t L = 1; L < search.betterCounts.size(); ++L)
                    if (search.betterCounts[L] > 0) {
                        pattern += ' ';
                        pattern += std::to_string(L);
                        pattern += ':';
                        pattern += std::to_string(search.betterCounts[L]);
                    }
                faults.push_back(at + "not of minimum aberration: the generators " + gens +
                                 " give the better word lengths" + pattern);
            } else if (search.outcome == AberrationSearch::TooLarge) {
                faults.push_back(at + "the minimum-aberration search passed its bound of " +
                                 std::to_string(kAberrationNodeLimit) + " choices");
            }
        }
        // Blocks: every product of the block generators of each block count varies, is balanced
        // and is confounded neither with the mean nor with a main effect.
        for (std::size_t g = 0; g < e.blockGroups.size(); ++g) {
            const auto& gens = e.blockGroups[g];
            const uint32_t count = 1u << gens.size();
            for (uint32_t m = 1; m < count; ++m) {
                uint32_t w = 0;
                for (std::size_t i = 0; i < gens.size(); ++i)
                    if ((m >> i & 1u) != 0)
                        w ^= gens[i];
                const auto col = wordColumn(columns, w, e.runs);
                const std::string blocks = std::to_string(count) + " blocks: block word " + wordText(w);
                if (total(col) != 0)
                    faults.push_back(at + blocks + " is confounded with the mean");
                for (std::size_t f = 0; f < columns.size(); ++f)
                    if (std::abs(catalogueDot(col, columns[f])) == e.runs)
                        faults.push_back(at + blocks + " is confounded with main effect " +
                                         factorLetter(static_cast<int>(f) + 1));
            }
            // The fewest two-factor interactions confounded with blocks that any choice allows.
            const int confounded = confoundedTwoFactor(e, gens);
            const int fewest = fewestBlockTwoFactor(e, static_cast<int>(gens.size()));
            if (confounded >= 0 && fewest >= 0 && confounded > fewest)
                faults.push_back(at + std::to_string(count) + " blocks: the block generators confound " +
                                 std::to_string(confounded) + " two-factor interactions with blocks where " +
                                 std::to_string(fewest) + " is possible");
        }
    }
    return faults;
}

std::vector<std::string> provePlackettBurman(const std::vector<PlackettBurmanEntry>& entries) {
    std::vector<std::string> faults;
    static const int kRuns[] = {8, 12, 16, 20, 24, 28, 32, 36, 44, 48};
    if (entries.size() != std::size(kRuns))
        faults.push_back("the catalogue must hold the generators of 8 to 48 runs");
    for (std::size_t i = 0; i < entries.size() && i < std::size(kRuns); ++i)
        if (entries[i].runs != kRuns[i])
            faults.push_back("entry " + std::to_string(i + 1) + " must be of " + std::to_string(kRuns[i]) +
                             " runs");
    std::vector<int> designs;
    for (const auto& e : entries)
        designs.push_back(e.runs);
    designs.push_back(40);
    for (int runs : designs) {
        std::vector<std::string> rows;
        for (const auto& e : entries)
            if (e.runs == (runs == 40 ? 20 : runs))
                rows = e.rows;
        const auto columns = plackettBurmanColumns(runs, rows);
        const std::string at = std::to_string(runs) + " runs: ";
        if (static_cast<int>(columns.size()) != runs - 1) {
            faults.push_back(at + "wrong number or length of sign rows");
            continue;
        }
        for (std::size_t a = 0; a < columns.size(); ++a) {
            if (total(columns[a]) != 0)
                faults.push_back(at + "column " + std::to_string(a + 1) + " is not balanced");
            for (std::size_t b = a + 1; b < columns.size(); ++b)
                if (catalogueDot(columns[a], columns[b]) != 0)
                    faults.push_back(at + "columns " + std::to_string(a + 1) + " and " +
                                     std::to_string(b + 1) + " are not orthogonal");
        }
    }
    return faults;
}

std::string writeTwoLevelFile(const std::vector<TwoLevelEntry>& entries) {
    std::string out;
    for (const TwoLevelEntry& e : entries) {
        char head[16];
        std::snprintf(head, sizeof head, "%3d %3d%2d ", e.runs, e.factors, e.maxBlocks());
        std::string line = head;
        for (std::size_t i = 0; i < e.generators.size(); ++i) {
            if (i > 0)
                line += ' ';
            line += wordText(e.generators[i]);
        }
        line += ';';
        bool first = true;
        for (const auto& g : e.blockGroups)
            for (uint32_t w : g) {
                if (!first)
                    line += ' ';
                line += wordText(w);
                first = false;
            }
        out += line + "\n";
    }
    return out;
}

std::string writePlackettBurmanFile(const std::vector<PlackettBurmanEntry>& entries) {
    std::string out;
    for (const auto& e : entries)
        for (const std::string& row : e.rows) {
            for (char c : row) {
                out += ' ';
                out += c;
            }
            out += '\n';
        }
    return out;
}

} // namespace designcat
