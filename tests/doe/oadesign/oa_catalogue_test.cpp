// The orthogonal-array catalogue: the authored source proves (every array balanced and orthogonal,
// every interaction table entry a column that holds the pair's interaction), the proof catches the
// faults it is there for, the reader follows the file's layout (title, hyphen and tilde lines, short
// lines), requests find their arrays (straight and swapped), and the column search keeps every
// requested interaction estimable: the model of all main effects and the requested interactions
// has full rank on the stored design, for each kind of search.
#include "doe/oadesign/oa_catalogue.h"
#include "doe/oadesign/oadesign_command.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace oacat;

std::string source() {
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/../resources/designs/taguchi.des");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<CatalogueArray> catalogue() {
    std::vector<CatalogueArray> arrays;
    std::string error;
    EXPECT_TRUE(mReadCatalogue(source(), arrays, error)) << error;
    return arrays;
}

TEST(OACatalogue, TheAuthoredSourceProvesWithOneArrayOfEachType) {
    const std::vector<CatalogueArray> arrays = catalogue();
    ASSERT_EQ(arrays.size(), 21u);
    for (std::size_t i = 0; i < arrays.size(); ++i)
        EXPECT_EQ(mDesignTypeOf(arrays[i].header), static_cast<INT4>(i + 1));
    const std::vector<std::string> faults = mProveCatalogue(arrays);
    EXPECT_TRUE(faults.empty()) << faults.front();
    // the published L8 and L9
    EXPECT_EQ(arrays[1].rows[2], (std::vector<double>{1, 2, 2, 1, 1, 2, 2}));
    EXPECT_EQ(arrays[3].rows[4], (std::vector<double>{2, 2, 3, 1}));
    EXPECT_EQ(mLookupInteraction(arrays[1].tables[0], 1, 2), 3);
    EXPECT_EQ(mLookupInteraction(arrays[1].tables[0], 4, 2), 6);
    std::vector<INT4> cells;
    EXPECT_EQ(mLookupInteractionCells(arrays[15].tables[0], 1, 2, 2, cells), 2);
    EXPECT_EQ(cells, (std::vector<INT4>{3, 4}));
}

const char* kSmall = "Taguchi Design Arrays (test)\n"
                     "---------------------\n"
                     "4 2 3 0 0\n"
                     "1 1 1\n"
                     "1 2 2\n"
                     "2 1 2\n"
                     "2 2 1\n"
                     "~~~~~~~~~~~~~~~~~~~~~\n"
                     "1 2 3\n"
                     "0 3 2\n"
                     "0 0 1\n";

std::vector<std::string> faultsOf(const std::string& text) {
    std::vector<CatalogueArray> arrays;
    std::string error;
    if (!mReadCatalogue(text, arrays, error))
        return {error};
    std::vector<std::string> faults = mProveCatalogue(arrays);
    // only the faults of the arrays given, not the missing types
    faults.erase(std::remove_if(faults.begin(), faults.end(),
                                [](const std::string& f) { return f.rfind("design type", 0) == 0; }),
                 faults.end());
    return faults;
}

TEST(OACatalogue, TheProofCatchesBadArraysAndTables) {
    EXPECT_TRUE(faultsOf(kSmall).empty());
    struct Case {
        const char* what;
        std::string from, to, fault;
    } cases[] = {
        {"a level changed", "2 2 1\n~", "2 2 2\n~", "not balanced"},
        {"a level out of range", "1 2 2\n", "1 3 2\n", "out of range"},
        {"a wrong interaction column", "0 3 2\n", "0 3 1\n", "column 1 out of range"},
        {"an entry that is no sum", "0 0 1\n", "0 0 3\n", "out of range"},
        {"no table", "~~~~~~~~~~~~~~~~~~~~~\n1 2 3\n0 3 2\n0 0 1\n", "", "table 1 missing"},
        {"no title", "Taguchi Design Arrays", "Arrays", "title"},
        {"a run line missing", "2 2 1\n~~~~~~~~~~~~~~~~~~~~~\n1 2 3\n0 3 2\n0 0 1\n", "2 2 1\n",
         "table 1 missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kSmall;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        const std::vector<std::string> faults = faultsOf(text);
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
    // a sum that is no interaction of the two: in L8 the pair 1x2 lies in 3, not in 5
    std::string l8 = source();
    const std::size_t at = l8.find("0 3 2 5 4 7 6");
    ASSERT_NE(at, std::string::npos);
    l8.replace(at, 13, "0 5 2 5 4 7 6");
    std::vector<CatalogueArray> arrays;
    std::string error;
    ASSERT_TRUE(mReadCatalogue(l8, arrays, error));
    const std::vector<std::string> faults = mProveCatalogue(arrays);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(
        faults[0],
        "L8(2**7): table 1 pair 1x2: column 5 does not hold their interaction (no modular sum of the two)");
}

TEST(OACatalogue, TheReaderFollowsTheLayout) {
    std::istringstream in(std::string(kSmall).replace(std::string(kSmall).find("1 2 2\n"), 6, "1 2\n"));
    std::string line;
    bool tooLong = false;
    ASSERT_TRUE(mGetLine(in, line, tooLong));
    CmOAArrayHeader h;
    ASSERT_TRUE(mReadNextHeader(in, h));
    EXPECT_EQ(h.runs, 4);
    EXPECT_EQ(h.levels1, 2);
    EXPECT_EQ(h.factors1, 3);
    std::vector<std::vector<double>> rows;
    ASSERT_TRUE(mReadArrayRows(in, h, rows));
    EXPECT_EQ(rows[1], (std::vector<double>{1, 2, 0})); // a short line gives 0
    CmOAInteractionTable t;
    ASSERT_TRUE(mReadInteractionHeader(in, t));
    ASSERT_TRUE(mReadInteractionRows(in, t));
    EXPECT_EQ(mLookupInteraction(t, 2, 3), 1);
    EXPECT_EQ(mLookupInteraction(t, 3, 4), 0); // outside the table
    // an empty line after the hyphens ends the search as the end of the file does
    std::istringstream empty("---------------------\n\n4 2 3 0 0\n");
    EXPECT_FALSE(mReadNextHeader(empty, h));
    // a line longer than 511 characters is not read
    std::istringstream longLine(std::string(600, '1') + "\n");
    EXPECT_FALSE(mGetLine(longLine, line, tooLong));
    EXPECT_TRUE(tooLong);
}

TEST(OACatalogue, RequestsFindTheirArrays) {
    struct Case {
        OARequest request;
        CmOAArrayHeader header;
        bool fits, swap;
        INT4 type;
    } cases[] = {
        {{8, 2, 3, 0, 0}, {8, 2, 0, 7, 0}, true, false, 2},
        {{8, 4, 1, 2, 1}, {8, 4, 2, 1, 4}, true, false, 3},
        {{8, 2, 1, 4, 1}, {8, 4, 2, 1, 4}, true, true, 3},
        {{8, 3, 3, 0, 0}, {8, 2, 0, 7, 0}, false, false, 0},
        {{18, 2, 0, 3, 4}, {18, 2, 3, 1, 7}, false, false, 0},
        {{8, 2, 5, 4, 1}, {8, 4, 2, 1, 4}, false, false, 0},
        {{8, 4, 1, 2, 4}, {8, 2, 4, 4, 1}, false, false, 0}, // the same array written the other way
    };
    for (const Case& c : cases) {
        CmOAArrayHeader h = c.header;
        INT4 type = 0;
        EXPECT_EQ(mMatchHeader(c.request, h, type), c.fits) << c.request.runs << " " << c.request.levels1;
        if (c.fits) {
            EXPECT_EQ(h.swap, c.swap);
            EXPECT_EQ(type, c.type);
        }
    }
}

TEST(IntTable, AddressesResizesAndCopiesRows) {
    CmIntTable t(3, 5);
    t(2, 4) = 7;
    t(1, 0) = 6;
    EXPECT_EQ(t.mCount(), 15);
    CmIntTable same = t;
    same.mResize(3, 5);
    EXPECT_EQ(same(2, 4), 7);
    same.mResize(5, 3);
    EXPECT_EQ(same(4, 2), 0);
    EXPECT_EQ(same(0, 0), 0);
    CmIntTable row = t.mGetRow(1);
    EXPECT_EQ(row.mRows(), 1);
    EXPECT_EQ(row(0, 0), 6);
    row(0, 0) = 9;
    EXPECT_EQ(t(1, 0), 6);
}

// ---- the column search ----

// The rank of the columns (Gram-Schmidt with a tolerance).
int rankOf(std::vector<std::vector<double>> columns) {
    int rank = 0;
    std::vector<std::vector<double>> basis;
    for (auto& v : columns) {
        for (const auto& b : basis) {
            double dot = 0;
            for (std::size_t i = 0; i < v.size(); ++i)
                dot += v[i] * b[i];
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] -= dot * b[i];
        }
        double norm = 0;
        for (double x : v)
            norm += x * x;
        if (norm > 1e-9) {
            norm = std::sqrt(norm);
            for (double& x : v)
                x /= norm;
            basis.push_back(v);
            ++rank;
        }
    }
    return rank;
}

// Indicator contrasts (level l against level 1) of a design column.
std::vector<std::vector<double>> contrasts(const std::vector<std::vector<double>>& design, std::size_t f,
                                           INT4 levels) {
    std::vector<std::vector<double>> out;
    for (INT4 l = 2; l <= levels; ++l) {
        std::vector<double> c;
        for (const auto& row : design)
            c.push_back(row[f] == l ? 1.0 : 0.0);
        out.push_back(c);
    }
    return out;
}

struct SearchCase {
    const char* what;
    OARequest request;
    std::vector<std::pair<INT4, INT4>> pairs;
    INT4 type;
};

TEST(OAColumnSearch, EveryRequestedInteractionStaysEstimable) {
    const std::vector<CatalogueArray> arrays = catalogue();
    const SearchCase cases[] = {
        {"L4", {4, 2, 2, 0, 0}, {{1, 2}}, 1},
        {"L8 three factors", {8, 2, 3, 0, 0}, {{1, 2}}, 2},
        {"L8 four factors", {8, 2, 4, 0, 0}, {{1, 2}, {1, 3}}, 2},
        {"L16 five factors", {16, 2, 5, 0, 0}, {{1, 2}, {1, 3}, {2, 3}, {4, 5}}, 6},
        {"L16 eight factors", {16, 2, 8, 0, 0}, {{1, 2}, {1, 3}, {1, 4}}, 6},
        {"L32", {32, 2, 8, 0, 0}, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 8}}, 17},
        {"L16 four-level", {16, 4, 2, 0, 0}, {{1, 2}}, 7},
        {"L25", {25, 5, 2, 0, 0}, {{1, 2}}, 15},
        {"L27", {27, 3, 4, 0, 0}, {{1, 2}, {1, 3}}, 16},
        {"L27 five factors", {27, 3, 5, 0, 0}, {{1, 2}, {1, 3}}, 16},
        {"L8 mixed", {8, 4, 1, 2, 1}, {{1, 2}}, 3},
        {"L8 mixed two-level first", {8, 2, 1, 4, 1}, {{1, 2}}, 3},
        {"L16 four/two", {16, 4, 1, 2, 2}, {{1, 2}}, 8},
        {"L16 four/two, two four-level", {16, 4, 2, 2, 2}, {{3, 4}}, 8},
        {"L16 four/two search from 4", {16, 4, 1, 2, 4}, {{2, 3}}, 9},
        {"L16 two-phase", {16, 4, 1, 2, 10}, {{2, 3}}, 11},
        {"L16 eight-level", {16, 8, 1, 2, 1}, {{1, 2}}, 12},
        {"L18", {18, 2, 1, 3, 4}, {{1, 2}}, 13},
        {"L18 three-level first", {18, 3, 3, 2, 1}, {{4, 2}}, 13},
        {"L32 mixed", {32, 2, 1, 4, 3}, {{1, 2}}, 18},
        {"L36 two-level pair", {36, 2, 2, 3, 4}, {{1, 2}}, 19},
        {"L36 with a three-level factor", {36, 2, 2, 3, 4}, {{1, 3}, {2, 3}}, 19},
        {"L54 with the two-level factor", {54, 2, 1, 3, 5}, {{1, 2}, {1, 3}}, 21},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogueArray* match = nullptr;
        CmOAArrayHeader h;
        INT4 type = 0;
        for (const CatalogueArray& a : arrays) {
            h = a.header;
            if (mMatchHeader(c.request, h, type)) {
                match = &a;
                break;
            }
        }
        ASSERT_NE(match, nullptr);
        ASSERT_EQ(type, c.type);
        CmOADesignCommand work;
        work.mSetForSearch(c.request, h, type, match->rows, match->tables[0],
                           match->tables.size() > 1 ? match->tables[1] : CmOAInteractionTable{}, c.pairs);
        ASSERT_TRUE(work.mAssignColumns());
        // the stored design: each factor its assigned array column
        const INT4 f = c.request.mFactors();
        std::vector<std::vector<double>> design(match->rows.size(),
                                                std::vector<double>(static_cast<std::size_t>(f)));
        std::vector<INT4> seen;
        for (INT4 s = 0; s < f; ++s) {
            const INT4 column = work.mAssignment()[static_cast<std::size_t>(s)];
            ASSERT_GE(column, 1);
            ASSERT_LE(column, h.mColumns());
            EXPECT_EQ(std::count(seen.begin(), seen.end(), column), 0) << "column " << column << " twice";
            seen.push_back(column);
            for (std::size_t r = 0; r < design.size(); ++r)
                design[r][static_cast<std::size_t>(s)] = match->rows[r][static_cast<std::size_t>(column - 1)];
        }
        auto levelsOf = [&c](INT4 factor) {
            return factor <= c.request.factors1 ? c.request.levels1 : c.request.levels2;
        };
        std::vector<std::vector<double>> model{std::vector<double>(design.size(), 1.0)};
        INT4 df = 1;
        for (INT4 s = 0; s < f; ++s)
            for (auto& v : contrasts(design, static_cast<std::size_t>(s), levelsOf(s + 1))) {
                model.push_back(v);
                ++df;
            }
        for (const auto& [a, b] : c.pairs) {
            const auto ca = contrasts(design, static_cast<std::size_t>(a - 1), levelsOf(a));
            const auto cb = contrasts(design, static_cast<std::size_t>(b - 1), levelsOf(b));
            for (const auto& u : ca)
                for (const auto& v : cb) {
                    std::vector<double> w(u.size());
                    for (std::size_t i = 0; i < u.size(); ++i)
                        w[i] = u[i] * v[i];
                    model.push_back(w);
                    ++df;
                }
        }
        EXPECT_EQ(rankOf(model), df);
    }
}

TEST(OAColumnSearch, ImpossibleRequestsFail) {
    const std::vector<CatalogueArray> arrays = catalogue();
    const SearchCase cases[] = {
        {"L18 between three-level factors", {18, 2, 1, 3, 3}, {{2, 3}}, 13},
        {"L8 mixed with two two-level factors", {8, 4, 1, 2, 2}, {{1, 2}}, 3},
        {"L27 two pairs without a common factor", {27, 3, 5, 0, 0}, {{1, 2}, {3, 4}}, 16},
        {"L36 with the third two-level column held", {36, 2, 3, 3, 2}, {{1, 2}}, 19},
        {"L36 between three-level factors", {36, 2, 1, 3, 3}, {{2, 3}}, 19},
        {"L54 three interactions of the two-level factor", {54, 2, 1, 3, 4}, {{1, 2}, {1, 3}, {1, 4}}, 21},
        {"L54 three-level pairs without a common factor", {54, 2, 1, 3, 5}, {{1, 2}, {2, 3}, {4, 5}}, 21},
        {"L16 four/two where the columns run out", {16, 4, 1, 2, 3}, {{1, 2}, {2, 3}}, 8},
        {"L16 four-by-two beside a second four-level factor", {16, 4, 2, 2, 2}, {{1, 3}}, 8},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogueArray* match = nullptr;
        CmOAArrayHeader h;
        INT4 type = 0;
        for (const CatalogueArray& a : arrays) {
            h = a.header;
            if (mMatchHeader(c.request, h, type)) {
                match = &a;
                break;
            }
        }
        ASSERT_NE(match, nullptr);
        ASSERT_EQ(type, c.type);
        CmOADesignCommand work;
        work.mSetForSearch(c.request, h, type, match->rows, match->tables[0],
                           match->tables.size() > 1 ? match->tables[1] : CmOAInteractionTable{}, c.pairs);
        EXPECT_FALSE(work.mAssignColumns());
    }
}

TEST(OAColumnSearch, InteractionsArePossibleByShape) {
    EXPECT_FALSE(mOADEInteractionsPossible({4, 2, 3, 0, 0}));
    EXPECT_TRUE(mOADEInteractionsPossible({4, 2, 2, 0, 0}));
    EXPECT_FALSE(mOADEInteractionsPossible({8, 2, 7, 0, 0}));
    EXPECT_FALSE(mOADEInteractionsPossible({8, 2, 2, 4, 1}));
    EXPECT_TRUE(mOADEInteractionsPossible({8, 2, 1, 4, 1}));
    EXPECT_FALSE(mOADEInteractionsPossible({12, 2, 3, 0, 0}));
    EXPECT_FALSE(mOADEInteractionsPossible({16, 4, 3, 0, 0}));
    EXPECT_FALSE(mOADEInteractionsPossible({16, 2, 9, 4, 2}));
    EXPECT_FALSE(mOADEInteractionsPossible({16, 8, 1, 2, 2}));
    EXPECT_TRUE(mOADEInteractionsPossible({16, 8, 1, 2, 1}));
    EXPECT_FALSE(mOADEInteractionsPossible({18, 3, 4, 6, 1}));
    EXPECT_FALSE(mOADEInteractionsPossible({36, 3, 12, 2, 5}));
    EXPECT_TRUE(mOADEInteractionsPossible({36, 3, 13, 2, 3}));
    EXPECT_TRUE(mOADEInteractionsPossible({54, 2, 1, 3, 25}));
}

} // namespace
