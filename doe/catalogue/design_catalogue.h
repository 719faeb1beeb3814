// The two design catalogues of the design commands: the two-level fractional factorial designs
// ("KSX13FF.DES": one line per base run count and factor count, with the generators of the added
// columns and the block generators) and the Plackett-Burman generator rows ("KSX13PB.DES").
// Both are authored as readable sources under resources/designs/ and compiled by the build-time
// tool tools/descat, which proves every design before it writes the run-time files. This unit
// holds what the tool and the engine share: the source reader, the proofs, the run-time writers
// and readers, and the constructions the proofs run. It depends on the standard library only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace designcat {

// A word is a bit mask of factors: bit f - 1 for factor f (bit 0 = A). Factor letters skip I:
// factors 1 to 8 are A to H, 9 to 15 are J to P.
char factorLetter(int factor); // factor from 1
int letterFactor(char letter); // 0 when the letter names no factor
std::string wordText(uint32_t word);
int wordLength(uint32_t word);

// One line of the two-level catalogue.
struct TwoLevelEntry {
    int runs = 0;    // 4 to 128
    int factors = 0; // 2 to 15
    // Generators of the added factors: masks of basic factors (bit 0 = A).
    std::vector<uint32_t> generators;
    // Block generators by block count: groups[g - 1] holds the g words for 2^g blocks (masks of
    // factors, basic and added).
    std::vector<std::vector<uint32_t>> blockGroups;
    // Stated properties the proof checks.
    int resolution = 0;                // 0: full factorial (no defining word)
    std::vector<int> wordLengthCounts; // index L: number of defining words of L letters
    int maxBlocks() const { return 1 << blockGroups.size(); }
};

struct PlackettBurmanEntry {
    int runs = 0;
    std::vector<std::string> rows; // sign rows: one for the cyclic designs, nine for 28 runs
};

// The line of the run-time file that holds a run count and factor count (from 1), 0 when none.
int twoLevelLineNumber(int runs, int factors);

// The design columns (runs x factors, entries -1 and +1) of a catalogue line: the full factorial
// of the basic factors in standard order (A alternating fastest) and the generated columns.
std::vector<std::vector<int>> twoLevelColumns(const TwoLevelEntry& entry);

// The defining words of a set of generators (k basic factors): every product of the generator
// words, each generator word being its mask with the bit of its own factor.
std::vector<uint32_t> definingWords(int basicFactors, const std::vector<uint32_t>& generators);

// Plackett-Burman design columns (runs - 1 columns of `runs` entries) built from the sign rows
// by the cyclic construction (the 40-run design from the 20-run row, the 28-run design from its
// nine rows).
std::vector<std::vector<int>> plackettBurmanColumns(int runs, const std::vector<std::string>& rows);

// Readers of the authored sources; on failure `error` names the line and the fault.
bool readTwoLevelSource(const std::string& text, std::vector<TwoLevelEntry>& out, std::string& error);
bool readPlackettBurmanSource(const std::string& text, std::vector<PlackettBurmanEntry>& out,
                              std::string& error);

// Minimum aberration: searches every regular fraction of `factors` factors in `runs` runs (every
// choice of distinct interaction columns of the basic factors as generators, up to a relabelling
// of the basic factors) for a word-length pattern better than `counts` (fewer words at the first
// length where the two differ). The search prunes a partial choice as soon as its words can no
// longer give a better pattern. `nodeLimit` bounds the choices visited.
struct AberrationSearch {
    enum Outcome { None, Found, TooLarge } outcome = None;
    std::vector<uint32_t> better;  // generators of the better design, when found
    std::vector<int> betterCounts; // its word-length pattern
    long nodes = 0;                // partial choices visited
};
AberrationSearch searchBetterAberration(int runs, int factors, const std::vector<int>& counts,
                                        long nodeLimit);

// The lines the proof searches for minimum aberration: every line of up to 32 runs, the 64-run
// lines of up to 13 factors and the 128-run lines of up to 12 factors. The longer searches (64
// runs with 14 or 15 factors: seconds; 128 runs with 13 to 15 factors: minutes and more) are left
// out of the build. `kAberrationNodeLimit` bounds each search.
bool aberrationSearched(int runs, int factors);
constexpr long kAberrationNodeLimit = 5000000;

// Blocks: the fewest two-factor interactions any choice of `blockWords` block generators for the
// line (a set of 2^blockWords blocks) confounds with blocks, among the choices confounded neither
// with the mean nor with a main effect; -1 when no such choice exists. Every choice (every
// subspace of the design's columns of that dimension) is tried. `confoundedTwoFactor` counts
// those of one choice (-1 when it is confounded with the mean or a main effect).
int fewestBlockTwoFactor(const TwoLevelEntry& entry, int blockWords);
int confoundedTwoFactor(const TwoLevelEntry& entry, const std::vector<uint32_t>& blockGenerators);

// The proofs. Each returns the faults found (empty when the design is proven).
std::vector<std::string> proveTwoLevel(const std::vector<TwoLevelEntry>& entries);
std::vector<std::string> proveTwoLevelDesign(const TwoLevelEntry& entry); // one line of it
std::vector<std::string> provePlackettBurman(const std::vector<PlackettBurmanEntry>& entries);

// The run-time files: fixed-column text as the design commands read it.
std::string writeTwoLevelFile(const std::vector<TwoLevelEntry>& entries);
std::string writePlackettBurmanFile(const std::vector<PlackettBurmanEntry>& entries);

// The Plackett-Burman run counts and the line of each in the run-time file (the 28-run design
// takes lines 6 to 14; 40 runs are built from the 20-run line).
int plackettBurmanLineNumber(int runs);

} // namespace designcat
