// The design catalogue compiler: reads the readable sources of the two-level and Plackett-Burman
// catalogues, proves every design in them and writes the run-time files that the design commands
// read. Any fault fails the build. For each two-level line it proves: balanced, orthogonal
// columns; the stated resolution and defining-relation word lengths equal to those computed from
// the generators; the defining relation complete (the products of the generator words are
// exactly the words constant in the design's runs); minimum aberration (no other choice of
// generators has a better word-length pattern: an exhaustive search, for every line of up to 32
// runs, the 64-run lines of up to 13 factors and the 128-run lines of up to 12); blocks
// confounded neither with the mean nor with a main effect, and with no more two-factor
// interactions than the best choice of block generators for that block count (every choice
// tried). Every Plackett-Burman design (also 40 runs) is a balanced, orthogonal array.
//
//   ksx_descat --ff SOURCE OUTPUT --pb SOURCE OUTPUT
#include "doe/catalogue/design_catalogue.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int fail(const std::string& source, const std::vector<std::string>& faults) {
    for (const std::string& f : faults)
        std::fprintf(stderr, "%s: %s\n", source.c_str(), f.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string ffSource, ffOut, pbSource, pbOut;
    for (int i = 1; i + 2 < argc; i += 3) {
        const std::string option = argv[i];
        if (option == "--ff") {
            ffSource = argv[i + 1];
            ffOut = argv[i + 2];
        } else if (option == "--pb") {
            pbSource = argv[i + 1];
            pbOut = argv[i + 2];
        }
    }
    if (ffSource.empty() || pbSource.empty()) {
        std::fprintf(stderr, "usage: ksx_descat --ff SOURCE OUTPUT --pb SOURCE OUTPUT\n");
        return 2;
    }
    std::string text, error;
    std::vector<designcat::TwoLevelEntry> ff;
    if (!readFile(ffSource, text) || !designcat::readTwoLevelSource(text, ff, error))
        return fail(ffSource, {error.empty() ? "cannot read the file" : error});
    if (auto faults = designcat::proveTwoLevel(ff); !faults.empty())
        return fail(ffSource, faults);
    std::vector<designcat::PlackettBurmanEntry> pb;
    if (!readFile(pbSource, text) || !designcat::readPlackettBurmanSource(text, pb, error))
        return fail(pbSource, {error.empty() ? "cannot read the file" : error});
    if (auto faults = designcat::provePlackettBurman(pb); !faults.empty())
        return fail(pbSource, faults);
    if (!writeFile(ffOut, designcat::writeTwoLevelFile(ff)) ||
        !writeFile(pbOut, designcat::writePlackettBurmanFile(pb))) {
        std::fprintf(stderr, "ksx_descat: cannot write the catalogues\n");
        return 1;
    }
    return 0;
}
