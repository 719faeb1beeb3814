// The design catalogues: every authored design is proven, and the proofs catch the faults they are
// there for (a wrong stated resolution or word count, a generator that repeats a column, blocks
// confounded with a main effect or the mean, a Plackett-Burman row that breaks orthogonality).
#include "doe/catalogue/design_catalogue.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace designcat;

std::string readResource(const std::string& name) {
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/../resources/designs/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<TwoLevelEntry> twoLevelEntries() {
    std::vector<TwoLevelEntry> out;
    std::string error;
    EXPECT_TRUE(readTwoLevelSource(readResource("two_level.des"), out, error)) << error;
    return out;
}

std::vector<PlackettBurmanEntry> plackettBurman() {
    std::vector<PlackettBurmanEntry> out;
    std::string error;
    EXPECT_TRUE(readPlackettBurmanSource(readResource("plackett_burman.des"), out, error)) << error;
    return out;
}

TEST(DesignCatalogueTest, AuthoredCataloguesAreProven) {
    const auto ff = twoLevelEntries();
    ASSERT_EQ(ff.size(), 49u);
    EXPECT_EQ(proveTwoLevel(ff), std::vector<std::string>{});
    const auto pb = plackettBurman();
    EXPECT_EQ(proveTwoLevel(ff).size(), 0u);
    EXPECT_EQ(provePlackettBurman(pb), std::vector<std::string>{});
}

TEST(DesignCatalogueTest, BestResolutionsAndBlockCounts) {
    // runs, factors, resolution, largest block count
    struct Case {
        int runs, factors, resolution, blocks;
    };
    const Case cases[] = {{4, 3, 3, 1},    {8, 4, 4, 4},    {8, 7, 3, 1},     {16, 5, 5, 4},   {16, 8, 4, 8},
                          {16, 15, 3, 1},  {32, 6, 6, 16},  {32, 15, 4, 8},   {64, 7, 7, 16},  {64, 8, 5, 16},
                          {128, 8, 8, 32}, {128, 9, 6, 16}, {128, 11, 5, 16}, {128, 15, 4, 16}};
    const auto ff = twoLevelEntries();
    for (const Case& c : cases) {
        const auto& e = ff[static_cast<std::size_t>(twoLevelLineNumber(c.runs, c.factors) - 1)];
        EXPECT_EQ(e.runs, c.runs);
        EXPECT_EQ(e.factors, c.factors);
        EXPECT_EQ(e.resolution, c.resolution) << c.runs << " runs " << c.factors << " factors";
        EXPECT_EQ(e.maxBlocks(), c.blocks) << c.runs << " runs " << c.factors << " factors";
    }
}

TEST(DesignCatalogueTest, LineNumbersOfTheRunTimeFile) {
    EXPECT_EQ(twoLevelLineNumber(4, 2), 1);
    EXPECT_EQ(twoLevelLineNumber(8, 7), 7);
    EXPECT_EQ(twoLevelLineNumber(16, 8), 12);
    EXPECT_EQ(twoLevelLineNumber(32, 5), 20);
    EXPECT_EQ(twoLevelLineNumber(128, 15), 49);
    EXPECT_EQ(twoLevelLineNumber(8, 8), 0);
    EXPECT_EQ(plackettBurmanLineNumber(28), 6);
    EXPECT_EQ(plackettBurmanLineNumber(40), 4);
    EXPECT_EQ(plackettBurmanLineNumber(48), 18);
}

TEST(DesignCatalogueTest, ProofsCatchFaults) {
    const auto good = twoLevelEntries();
    auto at = [](int runs, int factors) {
        return static_cast<std::size_t>(twoLevelLineNumber(runs, factors) - 1);
    };
    {
        auto bad = good; // stated resolution V for a resolution IV design
        bad[at(16, 6)].resolution = 5;
        EXPECT_FALSE(proveTwoLevelDesign(bad[at(16, 6)]).empty());
    }
    {
        auto bad = good;                        // the word lengths no longer match the generators
        bad[at(32, 7)].generators[0] = 0b00111; // F = ABC
        EXPECT_FALSE(proveTwoLevelDesign(bad[at(32, 7)]).empty());
    }
    {
        auto bad = good; // a generated column equal to a basic one breaks orthogonality
        bad[at(8, 4)].generators[0] = 0b001;
        EXPECT_FALSE(proveTwoLevelDesign(bad[at(8, 4)]).empty());
    }
    {
        auto bad = good; // 2 blocks on factor A: confounded with a main effect
        bad[at(16, 5)].blockGroups[0] = {0b1};
        EXPECT_FALSE(proveTwoLevelDesign(bad[at(16, 5)]).empty());
    }
    {
        auto bad = good; // 4 blocks whose generators multiply to a main effect
        bad[at(16, 4)].blockGroups[1] = {0b0011, 0b0010};
        EXPECT_FALSE(proveTwoLevelDesign(bad[at(16, 4)]).empty());
    }
    {
        auto bad = good; // two lines swapped: out of the run-time file's order
        std::swap(bad[0], bad[1]);
        EXPECT_FALSE(proveTwoLevel(bad).empty());
    }
    auto pb = plackettBurman();
    pb[1].rows[0][3] = pb[1].rows[0][3] == '+' ? '-' : '+';
    EXPECT_FALSE(provePlackettBurman(pb).empty());
    auto pb28 = plackettBurman();
    pb28[5].rows[4][0] = pb28[5].rows[4][0] == '+' ? '-' : '+';
    EXPECT_FALSE(provePlackettBurman(pb28).empty());
}

TEST(DesignCatalogueTest, PlackettBurmanConstructions) {
    const auto pb = plackettBurman();
    // 12 runs: each column is the previous one shifted down one row; the last row is all minus.
    const auto c12 = plackettBurmanColumns(12, pb[1].rows);
    ASSERT_EQ(c12.size(), 11u);
    for (std::size_t c = 1; c < 11; ++c) {
        EXPECT_EQ(c12[c][0], c12[c - 1][10]);
        for (std::size_t r = 1; r < 11; ++r)
            EXPECT_EQ(c12[c][r], c12[c - 1][r - 1]);
        EXPECT_EQ(c12[c][11], -1);
    }
    // 40 runs: column 20 splits the runs into halves.
    const auto c40 = plackettBurmanColumns(40, pb[3].rows);
    ASSERT_EQ(c40.size(), 39u);
    for (int r = 0; r < 40; ++r)
        EXPECT_EQ(c40[19][static_cast<std::size_t>(r)], r < 20 ? 1 : -1);
}

TEST(DesignCatalogueTest, RunTimeFileLayout) {
    const std::string ff = writeTwoLevelFile(twoLevelEntries());
    std::istringstream in(ff);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[0].substr(10, 1), ";");  // a full factorial has no generators
    EXPECT_EQ(lines[11].substr(7, 2), " 8"); // 16 runs, 8 factors: 8 blocks
    EXPECT_EQ(lines[48].substr(7, 2), "16");
    const std::string pb = writePlackettBurmanFile(plackettBurman());
    EXPECT_EQ(pb.substr(0, 14), " + + + - + - -");
}

} // namespace

TEST(DesignCatalogueTest, MinimumAberrationAndCompleteRelation) {
    const auto good = twoLevelEntries();
    auto at = [](int runs, int factors) {
        return static_cast<std::size_t>(twoLevelLineNumber(runs, factors) - 1);
    };
    // Lines that resolve and word-count correctly but are not minimum aberration: the search finds
    // a better choice and the proof names it.
    struct Case {
        int runs, factors;
        std::vector<uint32_t> generators;
        int resolution;
    };
    const Case cases[] = {
        {32, 7, {0b00111, 0b01011}, 4},   // F=ABC G=ABD: 4:3, not 4:1 5:2
        {16, 6, {0b0011, 0b0101}, 3},     // E=AB F=AC: resolution III where IV exists
        {64, 8, {0b000111, 0b001011}, 4}, // G=ABC H=ABD: 4:3, not 5:2 6:1
        {8, 5, {0b011, 0b111}, 3},        // D=AB E=ABC: another choice with the best pattern
    };
    for (const Case& c : cases) {
        auto bad = good;
        auto& e = bad[at(c.runs, c.factors)];
        e.generators = c.generators;
        e.resolution = c.resolution;
        e.blockGroups.clear();
        // State the word lengths the generators really give, so only aberration can fail.
        e.wordLengthCounts.assign(static_cast<std::size_t>(c.factors + 1), 0);
        for (uint32_t w : definingWords(static_cast<int>(std::log2(c.runs)), c.generators))
            ++e.wordLengthCounts[static_cast<std::size_t>(wordLength(w))];
        const auto faults = proveTwoLevelDesign(e);
        const bool maFault = std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
            return f.find("not of minimum aberration") != std::string::npos;
        });
        if (c.runs == 8)
            EXPECT_FALSE(maFault) << "8 runs, 5 factors: every choice has the same pattern";
        else
            EXPECT_TRUE(maFault) << c.runs << " runs, " << c.factors << " factors";
    }
    // The search itself: a pattern worse than the best is beaten, the best one is not.
    const auto found = searchBetterAberration(32, 7, {0, 0, 0, 0, 3, 0, 0, 0}, kAberrationNodeLimit);
    EXPECT_EQ(found.outcome, AberrationSearch::Found);
    ASSERT_EQ(found.betterCounts.size(), 8u);
    EXPECT_LT(found.betterCounts[4], 3);
    const auto none = searchBetterAberration(32, 7, {0, 0, 0, 0, 1, 2, 0, 0}, kAberrationNodeLimit);
    EXPECT_EQ(none.outcome, AberrationSearch::None);
    const auto bounded = searchBetterAberration(64, 15, good[at(64, 15)].wordLengthCounts, 1000);
    EXPECT_EQ(bounded.outcome, AberrationSearch::TooLarge);
    EXPECT_TRUE(aberrationSearched(64, 13));
    EXPECT_FALSE(aberrationSearched(64, 14));
    EXPECT_TRUE(aberrationSearched(128, 12));
    EXPECT_FALSE(aberrationSearched(128, 13));
}

TEST(DesignCatalogueTest, BlocksConfoundTheFewestTwoFactorInteractions) {
    const auto good = twoLevelEntries();
    auto at = [&good](int runs, int factors) {
        return good[static_cast<std::size_t>(twoLevelLineNumber(runs, factors) - 1)];
    };
    // Block generators that confound no main effect but more two-factor interactions than needed.
    {
        auto bad = at(32, 6);
        bad.blockGroups[0] = {0b11}; // 2 blocks on AB: one interaction where none is needed
        const auto faults = proveTwoLevelDesign(bad);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], "32 runs, 6 factors: 2 blocks: the block generators confound 1 two-factor "
                             "interactions with blocks where 0 is possible");
    }
    {
        auto bad = at(16, 6);
        bad.blockGroups[1] = {0b000011, 0b000101}; // 4 blocks on AB and AC (and BC)
        EXPECT_FALSE(proveTwoLevelDesign(bad).empty());
    }
    // The searched minimum: a full 2^3 in 4 blocks always confounds three interactions; no block
    // word of the saturated 8-run design avoids every main effect.
    EXPECT_EQ(fewestBlockTwoFactor(at(8, 3), 2), 3);
    EXPECT_EQ(fewestBlockTwoFactor(at(8, 7), 1), -1);
    EXPECT_EQ(fewestBlockTwoFactor(at(64, 7), 3), 0);
    EXPECT_EQ(confoundedTwoFactor(at(16, 5), {0b1}), -1); // block on a main effect
}
