#include "doe/oadesign/oa_catalogue.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace oacat {

namespace {

struct Shape {
    INT4 runs, levels1, factors1, levels2, factors2;
};
constexpr std::array<Shape, 21> kShapes{{
    {4, 2, 3, 0, 0},   {8, 2, 7, 0, 0},   {8, 4, 1, 2, 4},  {9, 3, 4, 0, 0},   {12, 2, 11, 0, 0},
    {16, 2, 15, 0, 0}, {16, 4, 5, 0, 0},  {16, 4, 4, 2, 3}, {16, 4, 3, 2, 6},  {16, 4, 2, 2, 9},
    {16, 4, 1, 2, 12}, {16, 8, 1, 2, 8},  {18, 2, 1, 3, 7}, {18, 6, 1, 3, 6},  {25, 5, 6, 0, 0},
    {27, 3, 13, 0, 0}, {32, 2, 31, 0, 0}, {32, 2, 1, 4, 9}, {36, 2, 3, 3, 13}, {36, 2, 11, 3, 12},
    {54, 2, 1, 3, 25},
}};

const std::string kHyphens(21, '-');
const std::string kTildes(21, '~');

// Whole numbers of a line, at most `limit`, separated by blanks.
INT4 scanIntegers(const std::string& line, INT4 limit, std::vector<INT4>& out) {
    out.clear();
    std::istringstream s(line);
    long value = 0;
    while (static_cast<INT4>(out.size()) < limit && s >> value)
        out.push_back(static_cast<INT4>(value));
    return static_cast<INT4>(out.size());
}

// The prime and the power of a level count that is a prime power (2, 3, 4, 5, 7, 8, 9).
bool primePower(INT4 levels, INT4& prime, INT4& power) {
    for (INT4 p : {2, 3, 5, 7}) {
        INT4 k = 0, q = 1;
        while (q < levels) {
            q *= p;
            ++k;
        }
        if (q == levels && k > 0) {
            prime = p;
            power = k;
            return true;
        }
    }
    return false;
}

} // namespace

INT4 mDesignTypeOf(const CmOAArrayHeader& h) {
    for (std::size_t i = 0; i < kShapes.size(); ++i) {
        const Shape& s = kShapes[i];
        if (s.runs == h.runs && s.levels1 == h.levels1 && s.factors1 == h.factors1 &&
            s.levels2 == h.levels2 && s.factors2 == h.factors2)
            return static_cast<INT4>(i + 1);
    }
    return 0;
}

std::string mArrayName(INT4 runs, INT4 levels1, INT4 factors1, INT4 levels2, INT4 factors2) {
    char buffer[96];
    if (levels2 != 0 && factors2 != 0)
        std::snprintf(buffer, sizeof buffer, "L%d(%d**%d %d**%d)", runs, levels1, factors1, levels2,
                      factors2);
    else
        std::snprintf(buffer, sizeof buffer, "L%d(%d**%d)", runs, levels1, factors1);
    return buffer;
}

bool mGetLine(std::istream& in, std::string& line, bool& tooLong) {
    tooLong = false;
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (static_cast<INT4>(line.size()) > kMaxLine) {
        tooLong = true;
        return false;
    }
    return true;
}

bool mReadNextHeader(std::istream& in, CmOAArrayHeader& header) {
    std::string line;
    bool tooLong = false;
    for (;;) {
        if (!mGetLine(in, line, tooLong))
            return false;
        if (line.find(kHyphens) != std::string::npos)
            break;
    }
    if (!mGetLine(in, line, tooLong) || line.find_first_not_of(" \t") == std::string::npos)
        return false;
    header = CmOAArrayHeader{};
    std::vector<INT4> n;
    scanIntegers(line, 5, n);
    n.resize(5, 0);
    header.runs = n[0];
    header.levels1 = n[1];
    header.factors1 = n[2];
    header.levels2 = n[3];
    header.factors2 = n[4];
    return true;
}

bool mMatchHeader(const OARequest& r, CmOAArrayHeader& h, INT4& designType) {
    if (r.runs != h.runs)
        return false;
    const bool emptyGroup = (r.levels1 > 0 && r.factors1 == 0) || (r.levels2 > 0 && r.factors2 == 0);
    if (r.levels1 == h.levels1 && r.levels2 == h.levels2) {
        if (r.factors1 > h.factors1 || r.factors2 > h.factors2 || emptyGroup)
            return false;
        h.swap = false;
    } else if (r.levels1 == h.levels2 && r.levels2 == h.levels1) {
        if (r.factors1 > h.factors2 || r.factors2 > h.factors1 || emptyGroup)
            return false;
        h.swap = true;
    } else {
        return false;
    }
    designType = mDesignTypeOf(h);
    return designType != 0;
}

bool mReadArrayRows(std::istream& in, const CmOAArrayHeader& header, std::vector<std::vector<double>>& rows) {
    const INT4 columns = header.mColumns();
    rows.assign(static_cast<std::size_t>(std::max<INT4>(header.runs, 0)),
                std::vector<double>(static_cast<std::size_t>(std::max<INT4>(columns, 0)), 0.0));
    std::string line;
    bool tooLong = false;
    for (auto& row : rows) {
        if (!mGetLine(in, line, tooLong))
            return false;
        std::istringstream s(line);
        std::string item;
        INT4 count = 0;
        while (s >> item) {
            if (count < columns) {
                char* end = nullptr;
                const double v = std::strtod(item.c_str(), &end);
                row[static_cast<std::size_t>(count)] = (end != nullptr && *end == '\0') ? v : 0.0;
            }
            ++count;
        }
        if (count == 0)
            return false;
    }
    return true;
}

bool mReadInteractionHeader(std::istream& in, CmOAInteractionTable& table) {
    std::string line;
    bool tooLong = false;
    for (;;) {
        if (!mGetLine(in, line, tooLong))
            return false;
        if (line.find(kTildes) != std::string::npos)
            break;
    }
    if (!mGetLine(in, line, tooLong))
        return false;
    std::vector<INT4> n;
    scanIntegers(line, 3, n);
    n.resize(3, 0);
    table = CmOAInteractionTable{};
    table.cells = n[0];
    table.rows = n[1];
    table.columns = n[2];
    return true;
}

bool mReadInteractionRows(std::istream& in, CmOAInteractionTable& table) {
    if (table.cells < 0 || table.rows < 0 || table.columns < 0 || table.cells * table.rows > 100000 ||
        table.columns > 1000)
        return false;
    table.table.mResize(table.cells * table.rows, table.columns);
    std::string line;
    bool tooLong = false;
    std::vector<INT4> n;
    for (INT4 r = 0; r < table.cells * table.rows; ++r) {
        if (!mGetLine(in, line, tooLong))
            return false;
        scanIntegers(line, table.columns, n);
        for (std::size_t c = 0; c < n.size(); ++c)
            table.table(r, static_cast<INT4>(c)) = n[c];
    }
    return true;
}

namespace {
bool pairInside(const CmOAInteractionTable& t, INT4 lo, INT4 hi, INT4 n) {
    return lo >= 1 && hi >= 1 && t.table.mRows() >= n * lo && t.table.mColumns() >= hi;
}
} // namespace

INT4 mLookupInteraction(const CmOAInteractionTable& t, INT4 a, INT4 b) {
    const INT4 lo = std::min(a, b), hi = std::max(a, b);
    return pairInside(t, lo, hi, 1) ? t.table(lo - 1, hi - 1) : 0;
}

INT4 mLookupInteractionCells(const CmOAInteractionTable& t, INT4 a, INT4 b, INT4 n, std::vector<INT4>& out) {
    const INT4 lo = std::min(a, b), hi = std::max(a, b);
    if (n <= 0 || !pairInside(t, lo, hi, n))
        return 0;
    for (INT4 k = 0; k < n; ++k)
        out.push_back(t.table(n * (lo - 1) + k, hi - 1));
    return n;
}

bool mReadCatalogue(const std::string& text, std::vector<CatalogueArray>& arrays, std::string& error) {
    std::istringstream in(text);
    std::string line;
    bool tooLong = false;
    if (!mGetLine(in, line, tooLong) || line.find(kTitle) == std::string::npos) {
        error = "the first line does not hold the title \"" + std::string(kTitle) + "\"";
        return false;
    }
    arrays.clear();
    CmOAArrayHeader header;
    while (mReadNextHeader(in, header)) {
        CatalogueArray a;
        a.header = header;
        const std::string name =
            mArrayName(header.runs, header.levels1, header.factors1, header.levels2, header.factors2);
        if (header.runs <= 0 || header.runs > 10000 || header.mColumns() <= 0 || header.mColumns() > 1000) {
            error = name + ": header out of range";
            return false;
        }
        if (!mReadArrayRows(in, header, a.rows)) {
            error = name + ": fewer run lines than runs";
            return false;
        }
        const INT4 tableCount = header.factors2 > 0 ? 2 : 1;
        for (INT4 t = 0; t < tableCount; ++t) {
            CmOAInteractionTable table;
            if (!mReadInteractionHeader(in, table)) {
                error = name + ": interaction table " + std::to_string(t + 1) + " missing";
                return false;
            }
            if (!table.mEmpty() && !mReadInteractionRows(in, table)) {
                error = name + ": interaction table " + std::to_string(t + 1) + " short";
                return false;
            }
            a.tables.push_back(table);
        }
        arrays.push_back(std::move(a));
    }
    return true;
}

namespace {

// The base-p digits of a level (from 1) of a column of p**k levels.
std::vector<INT4> digits(INT4 level, INT4 prime, INT4 power) {
    std::vector<INT4> d;
    INT4 v = level - 1;
    for (INT4 i = 0; i < power; ++i) {
        d.push_back(v % prime);
        v /= prime;
    }
    return d;
}

// Whether the interaction of columns a and b lies in column c: some non-zero combination of c's
// digits is an affine combination, over GF(p), of the digits of a and b that depends on both. For
// a column of prime levels this says that c is a modular sum of a and b (c = alpha a + beta b +
// gamma); a column of four or eight levels holds several such sums, one per component.
bool isModularSum(const CatalogueArray& array, const std::vector<INT4>& levels, INT4 a, INT4 b, INT4 c) {
    INT4 pa = 0, ka = 0, pb = 0, kb = 0, pc = 0, kc = 0;
    if (!primePower(levels[static_cast<std::size_t>(a)], pa, ka) ||
        !primePower(levels[static_cast<std::size_t>(b)], pb, kb) ||
        !primePower(levels[static_cast<std::size_t>(c)], pc, kc) || pa != pb || pa != pc)
        return false;
    const INT4 p = pa;
    auto power = [p](INT4 n) {
        INT4 out = 1;
        for (INT4 i = 0; i < n; ++i)
            out *= p;
        return out;
    };
    auto vectorOf = [p](INT4 code, INT4 size) {
        std::vector<INT4> v(static_cast<std::size_t>(size));
        for (auto& e : v) {
            e = code % p;
            code /= p;
        }
        return v;
    };
    std::vector<std::vector<INT4>> x, y;
    for (const auto& row : array.rows) {
        std::vector<INT4> xr = digits(static_cast<INT4>(row[static_cast<std::size_t>(a)]), p, ka);
        const std::vector<INT4> xb = digits(static_cast<INT4>(row[static_cast<std::size_t>(b)]), p, kb);
        xr.insert(xr.end(), xb.begin(), xb.end());
        x.push_back(xr);
        y.push_back(digits(static_cast<INT4>(row[static_cast<std::size_t>(c)]), p, kc));
    }
    const INT4 unknowns = ka + kb + 1;
    for (INT4 dcode = 1; dcode < power(kc); ++dcode) {
        const std::vector<INT4> delta = vectorOf(dcode, kc);
        for (INT4 code = 0; code < power(unknowns); ++code) {
            const std::vector<INT4> co = vectorOf(code, unknowns);
            bool onA = false, onB = false;
            for (INT4 i = 0; i < ka; ++i)
                onA = onA || co[static_cast<std::size_t>(i)] != 0;
            for (INT4 i = ka; i < ka + kb; ++i)
                onB = onB || co[static_cast<std::size_t>(i)] != 0;
            if (!onA || !onB)
                continue;
            bool all = true;
            for (std::size_t r = 0; r < x.size() && all; ++r) {
                INT4 s = co.back(), t = 0;
                for (INT4 i = 0; i < ka + kb; ++i)
                    s += co[static_cast<std::size_t>(i)] * x[r][static_cast<std::size_t>(i)];
                for (INT4 i = 0; i < kc; ++i)
                    t += delta[static_cast<std::size_t>(i)] * y[r][static_cast<std::size_t>(i)];
                all = s % p == t % p;
            }
            if (all)
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> mProveCatalogue(const std::vector<CatalogueArray>& arrays) {
    std::vector<std::string> faults;
    std::map<INT4, INT4> typesSeen;
    for (const CatalogueArray& a : arrays) {
        const CmOAArrayHeader& h = a.header;
        const std::string name = mArrayName(h.runs, h.levels1, h.factors1, h.levels2, h.factors2);
        auto fault = [&faults, &name](const std::string& text) { faults.push_back(name + ": " + text); };
        const INT4 type = mDesignTypeOf(h);
        if (type == 0) {
            fault("not a shape of the catalogue");
            continue;
        }
        ++typesSeen[type];
        const INT4 cols = h.mColumns();
        std::vector<INT4> levels(static_cast<std::size_t>(cols));
        for (INT4 j = 0; j < cols; ++j)
            levels[static_cast<std::size_t>(j)] = j < h.factors1 ? h.levels1 : h.levels2;
        bool levelsOk = true;
        for (std::size_t r = 0; r < a.rows.size(); ++r)
            for (INT4 j = 0; j < cols; ++j) {
                const double v = a.rows[r][static_cast<std::size_t>(j)];
                if (v != static_cast<double>(static_cast<INT4>(v)) || v < 1 ||
                    v > levels[static_cast<std::size_t>(j)]) {
                    fault("run " + std::to_string(r + 1) + " column " + std::to_string(j + 1) +
                          ": level out of range");
                    levelsOk = false;
                }
            }
        if (!levelsOk)
            continue;
        // balance of each column, then orthogonality of each pair
        for (INT4 j = 0; j < cols; ++j) {
            const INT4 lj = levels[static_cast<std::size_t>(j)];
            if (h.runs % lj != 0) {
                fault("column " + std::to_string(j + 1) + ": runs not a multiple of the levels");
                continue;
            }
            std::vector<INT4> count(static_cast<std::size_t>(lj), 0);
            for (const auto& row : a.rows)
                ++count[static_cast<std::size_t>(row[static_cast<std::size_t>(j)]) - 1];
            for (INT4 n : count)
                if (n != h.runs / lj) {
                    fault("column " + std::to_string(j + 1) + " is not balanced");
                    break;
                }
        }
        for (INT4 i = 0; i < cols; ++i)
            for (INT4 j = i + 1; j < cols; ++j) {
                const INT4 li = levels[static_cast<std::size_t>(i)], lj = levels[static_cast<std::size_t>(j)];
                std::vector<INT4> count(static_cast<std::size_t>(li * lj), 0);
                for (const auto& row : a.rows)
                    ++count[static_cast<std::size_t>(
                        (static_cast<INT4>(row[static_cast<std::size_t>(i)]) - 1) * lj +
                        static_cast<INT4>(row[static_cast<std::size_t>(j)]) - 1)];
                for (INT4 n : count)
                    if (n * li * lj != h.runs) {
                        fault("columns " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                              " are not orthogonal");
                        break;
                    }
            }
        const std::size_t tablesWanted = h.factors2 > 0 ? 2 : 1;
        if (a.tables.size() != tablesWanted)
            fault("has " + std::to_string(a.tables.size()) + " interaction tables");
        for (std::size_t t = 0; t < a.tables.size(); ++t) {
            const CmOAInteractionTable& table = a.tables[t];
            const std::string which = "table " + std::to_string(t + 1);
            if (t == 0 && table.mEmpty()) {
                fault(which + " is empty");
                continue;
            }
            if (table.mEmpty())
                continue;
            if (table.columns > cols || table.rows > cols) {
                fault(which + " is wider than the array");
                continue;
            }
            for (INT4 r = 0; r < table.table.mRows(); ++r)
                for (INT4 c = 0; c < table.table.mColumns(); ++c) {
                    const INT4 e = table.table(r, c);
                    if (e == 0)
                        continue;
                    const INT4 first = r / table.cells + 1, second = c + 1;
                    const std::string pair =
                        which + " pair " + std::to_string(first) + "x" + std::to_string(second);
                    if (first >= second) {
                        fault(pair + ": entry below the diagonal");
                        continue;
                    }
                    if (e < 1 || e > cols || e == first || e == second) {
                        fault(pair + ": column " + std::to_string(e) + " out of range");
                        continue;
                    }
                    if (!isModularSum(a, levels, first - 1, second - 1, e - 1))
                        fault(pair + ": column " + std::to_string(e) +
                              " does not hold their interaction (no modular sum of the two)");
                }
        }
    }
    for (INT4 type = 1; type <= static_cast<INT4>(kShapes.size()); ++type)
        if (typesSeen[type] == 0)
            faults.push_back("design type " + std::to_string(type) + " has no array");
    return faults;
}

} // namespace oacat
